#pragma once
// Conversion between the program's text and the Windows-1252 bytes of its files.
#include <QByteArray>
#include <QString>

namespace windows1252 {

QString decode(const QByteArray& bytes);
// Characters that Windows-1252 lacks become "?".
QByteArray encode(const QString& text);

} // namespace windows1252
