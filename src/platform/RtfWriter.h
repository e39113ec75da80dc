#pragma once
// Writes a QTextDocument as RTF: one font table and colour table, then the paragraphs and tables
// with their formats. A control word only stands where the format changes, so a run of equally
// formatted text is always contiguous in the source (text replacement in the source relies on
// it). Characters of Windows-1252 outside ASCII are written as "\'hh", others as "\uN?".
#include <QByteArray>
#include <QStringView>

class QTextDocument;

namespace rtf {

QByteArray write(const QTextDocument& document);

// `text` as it stands in RTF source: "\", "{" and "}" escaped, a tab as "\tab", a line end as
// "\par", a line separator as "\line", non-ASCII characters as "\'hh" (Windows-1252) or "\uN?".
// Also used to insert a plain value into existing RTF source.
QByteArray escapeText(QStringView text);

} // namespace rtf
