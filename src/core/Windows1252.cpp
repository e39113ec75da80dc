#include "core/Windows1252.h"

#include "platform/Ini.h"

namespace windows1252 {

// One conversion for every file of the program: the INI layer's.
QString decode(const QByteArray& bytes)
{
    return api_Profiles::fromWindows1252(bytes);
}

QByteArray encode(const QString& text)
{
    return api_Profiles::toWindows1252(text);
}

} // namespace windows1252
