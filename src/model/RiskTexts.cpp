/*
 * Turns risk probabilities and typed numbers into whole denominators, colour bands, weeks tags and
 * the report texts, and picks the historical advice for a band. Parsing and rounding go through
 * textforms. Conversions to whole numbers pass through roundedWhole, which clamps before
 * converting so the result stays within the integer range. Serum entries are read by
 * readSerumEntry, combined by integrateSerum with the history increment and the likelihood ratio,
 * and banded through serumRatioText and serumRatioBand.
 */
#include "model/RiskTexts.h"

#include "model/TextForms.h"
#include "model/OBS_Calculs.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

namespace risktexts {

namespace {

// Denominators beyond this are not meaningful and would overflow a whole number.
constexpr double kLargestDenominator = 1e15;

long long roundedWhole(double v)
{
    // Clamping to ±1e15 before rounding half to even keeps the cast to long long in range; 2.5
    // becomes 2 and 3.5 becomes 4.
    return static_cast<long long>(textforms::roundHalfEven(std::clamp(v, -kLargestDenominator, kLargestDenominator), 0));
}

} // namespace

long long denominator(double probability)
{
    // Written as !(p > 0), so NaN, zero and negatives all give 0.
    if (!(probability > 0))
        return 0;
    // For example, 0.004 gives 250; a probability above 1, such as 2, gives 0.5, which rounds to 0
    // and is then raised to 1.
    return std::max(1LL, roundedWhole(1.0 / probability));
}

long long dividedDenominator(double value)
{
    // NaN gives 1, and every result is at least 1, so the denominator is never 0 or negative.
    if (std::isnan(value))
        return 1;
    return std::max(1LL, roundedWhole(value));
}

QString atTermText(long long n)
{
    return QStringLiteral("1/") + QString::number(n) + QStringLiteral(" a terme");
}

QString atWeeksText(const QString& weeksTag, long long n, Row row)
{
    // Only the integrated row starts with a capital: with the tag "12" it reads "A 12 S.A = 1/300"
    // against "a 12 S.A = 1/300".
    const QString prefix = row == Row::Integrated ? QStringLiteral("A ") : QStringLiteral("a ");
    return prefix + weeksTag + QStringLiteral(" S.A = 1/") + QString::number(n);
}

Band ageBand(long long n)
{
    // Ranges are inclusive: 249 is red, 250 and 750 are orange, 751 is green; negative
    // denominators fall through to green.
    if (n >= 0 && n <= 249)
        return Band::Red;
    if (n >= 250 && n <= 750)
        return Band::Orange;
    return Band::Green;
}

Band nuchalBand(long long n)
{
    // The borders sit one higher than in ageBand: 250 is red here, and 251 to 800 is orange.
    if (n >= 0 && n <= 250)
        return Band::Red;
    if (n >= 251 && n <= 800)
        return Band::Orange;
    return Band::Green;
}

Band ratioBand(double roundedRatio)
{
    // Takes a ratio already rounded to two decimals: 0.99 or below is green, exactly 1.00 is
    // orange, and above 1 or negative is red.
    if (roundedRatio >= 0 && roundedRatio <= 0.99)
        return Band::Green;
    if (roundedRatio == 1.0)
        return Band::Orange;
    return Band::Red;
}

QString weeksTag(double weeks)
{
    return textforms::singleText(static_cast<float>(weeks));
}

std::optional<double> tagNumber(const QString& tag)
{
    const std::optional<double> v = textforms::parseNumber(tag);
    // Infinite and NaN parses are rejected as well as unparsable text.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<int> tagWeeks(const QString& tag)
{
    const std::optional<double> v = tagNumber(tag);
    if (!v)
        return std::nullopt;
    // The value is clamped to the int16 range, then rounded half to even: 12.5 gives 12 and 13.5
    // gives 14.
    const double w = textforms::roundHalfEven(std::clamp(*v, -32768.0, 32767.0), 0);
    return static_cast<int>(w);
}

WeeksRow weeksRow(const QString& tag)
{
    WeeksRow r;
    // An empty tag clears the row, whereas text that is not a number, or reads as 0, returns the
    // default-constructed row.
    if (tag.isEmpty()) {
        r.kind = WeeksRow::Kind::Clear;
        return r;
    }
    const std::optional<double> v = tagNumber(tag);
    if (!v || *v == 0)
        return r;
    r.kind = WeeksRow::Kind::Compute;
    // tagWeeks parses the same tag that tagNumber just accepted, so the optional holds a value.
    r.weeks = static_cast<int16_t>(*tagWeeks(tag));
    return r;
}

TripleTestAge tripleTestAge(const QDate& startOfPregnancy, const QDate& testDate)
{
    TripleTestAge a;
    // Adding 14 days counts from two weeks before the start; the day count is clamped to the int16
    // range before the cast.
    const qint64 days = startOfPregnancy.daysTo(testDate) + 14;
    a.days = static_cast<int16_t>(std::clamp<qint64>(days, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
    a.weeks = OBS_Calculs::decimalWeeks(a.days);
    a.tag = weeksTag(a.weeks);
    // Only 13.0 to 18.0 weeks inclusive gets the tag followed by " S.A". 114 days gives 16.3 weeks
    // and 126 days gives 18.0, both in range; 127 days gives 18.1 and the out-of-range text.
    a.caption = (a.weeks >= 13.0f && a.weeks <= 18.0f) ? a.tag + QStringLiteral(" S.A") : kTripleOutOfRange;
    return a;
}

QString deliveryDateText(const QDate& startOfPregnancy)
{
    return textforms::dateText(textforms::addMonths(startOfPregnancy, 9));
}

QString medianText(int crlMm, float medianMm)
{
    return QStringLiteral("Nuque Médiane d'un Embryon de ") + QString::number(crlMm) + QStringLiteral(" mm = ")
        + textforms::singleText(medianMm) + QStringLiteral(" mm");
}

QString momText(double mom)
{
    return QStringLiteral("- MoM     = ") + textforms::roundedText(mom, 2)
        + QStringLiteral(" (Mesure Rapportée a la Médiane)");
}

QString deltaText(float delta)
{
    return QStringLiteral("- DELTA = ") + textforms::roundedText(delta, 2)
        + QStringLiteral(" (Différence avec la Médiane)");
}

QString likelihoodRatioText(double lr)
{
    return QStringLiteral("- Rapport de vraisemblance : (LR) = ") + textforms::roundedText(lr, 2);
}

QString millimetresText(double mm)
{
    return textforms::singleText(static_cast<float>(mm)) + QStringLiteral(" mm");
}

QString daysText(long long days)
{
    return QString::number(days) + QStringLiteral(" j.");
}

double heldProbability(double p, int decimals)
{
    return textforms::roundHalfEven(p, decimals);
}

SerumEntry readSerumEntry(const QString& text)
{
    SerumEntry e;
    const std::optional<double> v = textforms::parseNumber(text);
    // Unparsable or NaN input keeps the default kind and n, and the field is set to show "1".
    if (!v || std::isnan(*v)) {
        e.rewrittenText = QStringLiteral("1");
        return e;
    }
    const long long n = roundedWhole(*v);
    // Rounding happens before the test, so 10000.4 is accepted as 10000, while 10000.6 becomes
    // 10001 and counts as too large.
    if (n > 10000) {
        // Above the scale nothing is computed; a number too large to write back stays as typed.
        e.kind = SerumEntry::Kind::TooLarge;
        e.n = n;
        // Values of 1e15 or more, which roundedWhole clamps, keep the user's text instead of the
        // clamped number.
        e.rewrittenText = *v < kLargestDenominator ? QString::number(n) : text;
        return e;
    }
    if (n < 0)
        e.kind = SerumEntry::Kind::Negative;
    // Zero and negatives become 1: "-5" gives Negative with n 1 and the text "1", while "0" keeps
    // the default kind with n 1.
    e.n = n > 0 ? n : 1;
    e.rewrittenText = QString::number(e.n);
    return e;
}

SerumResult integrateSerum(long long n, float historyIncrement, double likelihoodRatio)
{
    SerumResult r;
    // A likelihood ratio of 0 is treated as 1, so the division below never divides by zero.
    const double lr = likelihoodRatio == 0 ? 1.0 : likelihoodRatio;
    const double safeN = static_cast<double>(std::max(1LL, n));
    // For example, n 250 with increment 0 and ratio 2 gives a risk of 0.004, a serum denominator
    // of 250 and an integrated term of 125.
    r.serumRisk = textforms::roundHalfEven(1.0 / safeN, 12) + static_cast<double>(historyIncrement);
    r.serumDenominator = static_cast<int32_t>(roundedWhole(1.0 / r.serumRisk));
    r.integratedTerm = static_cast<int32_t>(dividedDenominator(r.serumDenominator / lr));
    return r;
}

QString serumRatioText(double serumRisk, double ageRiskTripleTest)
{
    // The test also catches NaN; serumRatioBand then reads the question mark as 0, which lands in
    // green.
    if (!(ageRiskTripleTest > 0))
        return QStringLiteral("?");
    return textforms::roundedText(serumRisk / ageRiskTripleTest, 2);
}

Band serumRatioBand(const QString& ratioText)
{
    const std::optional<double> v = textforms::parseNumber(ratioText);
    // Rounding again to two decimals lets a ratio such as 1.004 band as exactly 1.00, which is
    // orange.
    return ratioBand(v ? textforms::roundHalfEven(*v, 2) : 0.0);
}

int feuxLevel(Band b)
{
    switch (b) {
    case Band::Red:
        return 2;
    case Band::Orange:
        return 1;
    case Band::Green:
        break;
    }
    return 0;
}

QString integratedAdvice(Band b)
{
    switch (b) {
    case Band::Red:
        return QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!");
    case Band::Orange:
        return QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE");
    case Band::Green:
        break;
    }
    // Green, and any value outside the three bands, falls through to the reassuring text.
    return QStringLiteral("L'amniocentèse ne semble pas justifiée par ce risque.");
}

std::optional<QString> tripleTestAdvice(Band b)
{
    // Only orange has triple-test advice; red and green give no value.
    if (b == Band::Orange)
        return integratedAdvice(Band::Orange);
    return std::nullopt;
}

} // namespace risktexts
