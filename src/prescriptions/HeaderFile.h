#pragma once
// The practice's letterhead, ENTETE.INI of the configuration folder (section ENTETE): eight
// lines, each with its text and font, and the place name printed before the date.
#include <QFont>
#include <QString>

#include <array>

namespace prescriptions {

inline constexpr int kHeaderLines = 8;
// The place printed before the date while none is stored.
inline const QString kDefaultPlace = QStringLiteral("Lyon");

struct HeaderLine {
    QString text;
    QString fontName = QStringLiteral("Arial");
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    QFont font() const;
};

using Header = std::array<HeaderLine, kHeaderLines>;

// configFolder + "/ENTETE.INI" (an existing file found without regard to case).
QString headerFilePath(const QString& configFolder);

// The eight lines with their defaults: empty text, Arial 8, no style. A style flag is set only
// when stored exactly "Vrai"; a size that is not a number reads as 8.
Header readHeader(const QString& configFolder);
// The stored place, or the default place when none (or an empty one) is stored.
QString readPlace(const QString& configFolder);

// Each write is one replace of the file; false when it could not be written.
bool writeLineText(const QString& configFolder, int line, const QString& text);
// The keys i_FONT, i_SIZE (decimal comma), i_B, i_I, i_U and i_S ("Vrai" or "Faux").
bool writeLineFont(const QString& configFolder, int line, const QFont& font);
bool writePlace(const QString& configFolder, const QString& place);

// The line's font as a font dialog chooses it, back into a header line (text kept).
HeaderLine withFont(HeaderLine line, const QFont& font);

} // namespace prescriptions
