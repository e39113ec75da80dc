/*
 * Reads and writes the letterhead file through the ini helpers, all under section ENTETE. A line's
 * keys are its index plus a suffix. `readHeader` fills in defaults for anything missing or
 * malformed, and `HeaderLine::font` turns a line back into a `QFont`. The write functions refuse a
 * line index outside 0–7 or an empty configuration folder, and return false when they refuse.
 * `withFont` maps a font-dialog result back into a line so that it can be shown and written.
 */
#include "prescriptions/HeaderFile.h"

#include "model/TextForms.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

namespace prescriptions {

namespace {

const QString kSection = QStringLiteral("ENTETE");

// Builds a key from the line index and a suffix: `key(3)` is "3", and `key(3, "_FONT")` is
// "3_FONT".
QString key(int line, const char* suffix = "")
{
    return QString::number(line) + QString::fromLatin1(suffix);
}

QString read(const QString& path, const QString& k, const QString& defaultValue)
{
    return api_Profiles::readIniText(kSection, k, defaultValue, path);
}

// Only the exact word sets a style: "True", "vrai" or "1" leave it clear.
bool readStyle(const QString& path, int line, const char* suffix)
{
    // The comparison is case-sensitive, so "vrai" and "VRAI" also read as false.
    return read(path, key(line, suffix), QString()) == QLatin1String("Vrai");
}

} // namespace

QFont HeaderLine::font() const
{
    QFont f(fontName);
    // A size of zero or less falls back to 8, so the font never gets a non-positive point size.
    f.setPointSizeF(size > 0 ? size : 8);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    return f;
}

QString headerFilePath(const QString& configFolder)
{
    // Without a configuration folder there is no header file (never one in the current folder).
    if (configFolder.isEmpty())
        return {};
    return paths::resolveCase(paths::join(configFolder, QStringLiteral("ENTETE.INI")));
}

Header readHeader(const QString& configFolder)
{
    const QString path = headerFilePath(configFolder);
    Header header;
    for (int i = 0; i < kHeaderLines; ++i) {
        HeaderLine& line = header[std::size_t(i)];
        line.text = read(path, key(i), QString());
        line.fontName = read(path, key(i, "_FONT"), QStringLiteral("Arial"));
        const auto size = textforms::parseNumber(read(path, key(i, "_SIZE"), QStringLiteral("8")));
        // A missing number, or one that is not positive, gives 8: "abc", "0" and "-2" all read as
        // 8.
        line.size = size && *size > 0 ? *size : 8;
        line.bold = readStyle(path, i, "_B");
        line.italic = readStyle(path, i, "_I");
        line.underline = readStyle(path, i, "_U");
        line.strikeOut = readStyle(path, i, "_S");
    }
    return header;
}

QString readPlace(const QString& configFolder)
{
    const QString place = read(headerFilePath(configFolder), QStringLiteral("LOCALITE"), kDefaultPlace);
    // An empty LOCALITE stored in the file counts as none stored.
    return place.isEmpty() ? kDefaultPlace : place;
}

bool writeLineText(const QString& configFolder, int line, const QString& text)
{
    if (line < 0 || line >= kHeaderLines || configFolder.isEmpty())
        return false;
    return api_Profiles::writeIni(kSection, key(line), text, headerFilePath(configFolder));
}

bool writeLineFont(const QString& configFolder, int line, const QFont& font)
{
    if (line < 0 || line >= kHeaderLines || configFolder.isEmpty())
        return false;
    // All six font keys go in one write, so a line's font is saved as a whole.
    const QList<api_Profiles::IniValue> values = {
        {kSection, key(line, "_FONT"), font.family()},
        {kSection, key(line, "_SIZE"), textforms::singleText(font.pointSizeF())},
        {kSection, key(line, "_B"), textforms::flagText(font.bold())},
        {kSection, key(line, "_I"), textforms::flagText(font.italic())},
        {kSection, key(line, "_U"), textforms::flagText(font.underline())},
        {kSection, key(line, "_S"), textforms::flagText(font.strikeOut())},
    };
    return api_Profiles::writeIniValues(values, headerFilePath(configFolder));
}

bool writePlace(const QString& configFolder, const QString& place)
{
    if (configFolder.isEmpty())
        return false;
    return api_Profiles::writeIni(kSection, QStringLiteral("LOCALITE"), place, headerFilePath(configFolder));
}

HeaderLine withFont(HeaderLine line, const QFont& font)
{
    line.fontName = font.family();
    // `pointSizeF` is -1 for a font sized in pixels; the previous size is kept then.
    line.size = font.pointSizeF() > 0 ? font.pointSizeF() : line.size;
    line.bold = font.bold();
    line.italic = font.italic();
    line.underline = font.underline();
    line.strikeOut = font.strikeOut();
    return line;
}

} // namespace prescriptions
