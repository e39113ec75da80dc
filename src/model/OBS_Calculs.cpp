/*
 * Obstetric formulas (age risk, gestational correction, crown-rump dating, nuchal median and
 * likelihood ratio) plus date arithmetic whose failures go to one reporter. The reporter lives in
 * a function-local static that setFailureReporter sets and showFailure calls; until one is set,
 * failures are dropped and the date functions return 0 or an empty string.
 */
#include "model/OBS_Calculs.h"

#include "model/TextForms.h"
#include <functional>

#include <cmath>
#include <limits>

namespace OBS_Calculs {

namespace {

// Descriptions of the runtime errors the date arithmetic can raise.
const char* const kTypeMismatch = "Incompatibilité de type";
const char* const kOverflow = "Dépassement de capacité";

std::function<void(const QString&, const QString&)>& failureReporter()
{
    static std::function<void(const QString&, const QString&)> reporter;
    return reporter;
}

// The description is decoded as UTF-8 because it holds accented text; the titles passed here are
// ASCII function names.
void showFailure(const char* description, const char* title)
{
    if (failureReporter())
        failureReporter()(QString::fromUtf8(description), QString::fromLatin1(title));
}

} // namespace

void setFailureReporter(std::function<void(const QString& description, const QString& title)> report)
{
    failureReporter() = std::move(report);
}

double ageRiskAtTerm(double a)
{
    return 0.0005907 + std::exp(-5.182617 - 0.6321469 * a + 0.025215 * a * a - 0.0002285 * a * a * a);
}

double gestationalFactor(int16_t weeks)
{
    if (weeks <= 10 || weeks >= 20)
        return 1;
    // Multiplying the natural logarithm by log10(e) gives the base-10 logarithm of the week count.
    const double l = std::log(double(weeks)) * 0.434294482;
    const double factor = power(10, 0.2718 * l * l - 1.023 * l + 0.9425);
    // A factor that comes out as zero is replaced by 1, so the risk is left unchanged rather than
    // wiped out.
    return factor == 0 ? 1 : factor;
}

int16_t crlAgeDays(int16_t lengthMm)
{
    if (lengthMm <= 0)
        return -1;
    const double L = lengthMm;
    const double root = std::sqrt(L);
    // floor drops the fraction, so the int16 cast below always takes a whole number of days.
    const double days = std::floor(35.72 + 1.082 * root + 1.472 * L - 0.09749 * L * L / root);
    // The curve turns negative for lengths far beyond the first trimester; keep it in range.
    if (days < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return int16_t(days);
}

double crlAgeWeeksDays(int16_t lengthMm)
{
    const int days = crlAgeDays(lengthMm);
    // Whole weeks go before the point and leftover days after it: 87 days gives 12 + 3/10 = 12.3;
    // the -1 of a non-positive length gives 0 + (-1)/10 = -0.1.
    return days / 7 + (days % 7) / 10.0;
}

float medianNuchal(int16_t lengthMm)
{
    const double L = lengthMm;
    const double m = power(10, 0.0127 * L - 0.3599 - 0.000058 * L * L);
    // The median is rounded to one decimal here, so mom() divides by the rounded value.
    return float(textforms::roundHalfAway(m, 1));
}

double mom(float measuredMm, float medianMm)
{
    return double(measuredMm) / double(medianMm);
}

double nuchalLikelihoodRatio(double x)
{
    const double l = 0.434294481903252 * std::log(x);
    const double za = (l - 0.305) / 0.235;
    const double zu = l / 0.12;
    return 0.5106382978723404 * std::exp(-0.5 * (power(za, 2) - power(zu, 2)));
}

double power(double x, double y)
{
    return std::pow(x, y);
}

int32_t ageInDays(const QDate& birth, const QDate& reference)
{
    // An invalid date is reported as a type mismatch and counts as 0 days.
    if (!birth.isValid() || !reference.isValid()) {
        showFailure(kTypeMismatch, "Jours_AGE");
        return 0;
    }
    const qint64 days = birth.daysTo(reference);
    // daysTo is 64-bit; spans outside int32 are reported as an overflow and give 0 instead of
    // being truncated.
    if (days > std::numeric_limits<int32_t>::max() || days < std::numeric_limits<int32_t>::min()) {
        showFailure(kOverflow, "Jours_AGE");
        return 0;
    }
    return int32_t(days);
}

QString ageText(const QDate& birth, const QDate& reference)
{
    if (!birth.isValid() || !reference.isValid()) {
        showFailure(kTypeMismatch, "Chaine_AGE");
        return {};
    }
    // Whole months are split into years and a remainder: 363 months gives "30 ans 3 m.", 360 gives
    // "30 ans ".
    const int months = textforms::monthBoundaries(birth, reference);
    QString text = QString::number(months / 12) + QStringLiteral(" ans ");
    if (months % 12 > 0)
        text += QString::number(months % 12) + QStringLiteral(" m.");
    return text;
}

float decimalWeeks(int16_t days)
{
    return float(textforms::roundHalfAway(days / 7.0, 1));
}

QString gestationalAgeToday(const QDate& startOfPregnancy, const QDate& today)
{
    if (!startOfPregnancy.isValid() || !today.isValid())
        return {};
    // Going back 14 days adds two weeks: 70 days after the start reads as 84 days, that is 12.0
    // weeks.
    const qint64 days = startOfPregnancy.addDays(-14).daysTo(today);
    const float weeks = float(double(days) / 7);
    return textforms::doubleText(textforms::roundHalfAway(weeks, 1)) + QStringLiteral(" SA");
}

} // namespace OBS_Calculs
