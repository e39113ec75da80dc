/*
 * Small text helpers shared by the report builders: HTML escaping, percent formatting, flattening
 * control characters, assembling CR LF files in Windows-1252, making a file stem, and the
 * placeholder for a missing serum result. crlfFile passes every line through oneLine before
 * encoding.
 */
#include "reports/ReportForms.h"

#include "model/TextForms.h"
#include "core/Windows1252.h"

namespace reports {

QString htmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Only these three characters are replaced; quotes pass through unchanged.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

// Example: p = 0.7 gives 1/p ≈ 1.43, below 1.5, so the result is 100. A probability above 1 also
// lands here. p = 0.0026 gives 0.26 after rounding.
QString percentText(double probability)
{
    // 1/p below 1.5 rounds to the denominator 1 (half to even: exactly 1.5 gives 2).
    if (probability > 0 && 1.0 / probability < 1.5)
        return textforms::printForm(100);
    return textforms::printForm(textforms::roundHalfEven(probability * 100, 2));
}

QString oneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        // This covers C0, which includes tab, CR and LF, and also DEL, C1 and the two Unicode
        // separators.
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            c = u' ';
    }
    return line;
}

QByteArray crlfFile(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += oneLine(line) + QStringLiteral("\r\n");
    return windows1252::encode(text);
}

QString fileStem(const QString& recordName)
{
    QString stem = recordName;
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    return stem;
}

QString missingSerumResult(const ReportSnapshot& s)
{
    // "Markers not done" takes precedence over an empty result field.
    if (s.markersNotDone)
        return kMarkersNotDone;
    return s.rr_MS.isEmpty() ? kNotEntered : QString();
}

} // namespace reports
