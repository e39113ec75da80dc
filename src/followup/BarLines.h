#pragma once
// A multi-line text kept as one INI value: its lines joined by "|", the form every reader of
// the value knows, in which a "|" of the text reads back as a line break. A text holding a "|"
// is also kept exactly, in a value of its own: "\\" for a backslash, "\|" for a bar, "|"
// between lines.
#include <QString>

namespace followup::barlines {

// The lines (ended by CR LF, CR or LF) joined by "|".
QString joined(const QString& text);
// The exact form; empty when the text holds no "|" (the joined form then gives it back).
QString exact(const QString& text);
// The text from both forms, lines ended by "\n": the exact form when it agrees with the joined
// one (a program that knows only the joined value may have changed it since), else the joined
// form's bars as line breaks.
QString text(const QString& joined, const QString& exact);

} // namespace followup::barlines
