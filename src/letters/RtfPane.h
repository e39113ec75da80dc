#pragma once
// Shows an RTF file in a window's text pane.
#include <QString>

class QTextEdit;

namespace letters {

// Files above this size are not shown in a pane: reading one could hold the window for long.
inline constexpr qint64 kLargestShownRtf = 2 * 1024 * 1024;

// The pane shows the file; false, with the reason shown (unreadable, or too large to show here),
// when it cannot.
bool loadRtfInto(QTextEdit* pane, const QString& path);
// The refusal of a file of `bytes` bytes, naming it.
QString tooLargeToShow(const QString& path, qint64 bytes);

} // namespace letters
