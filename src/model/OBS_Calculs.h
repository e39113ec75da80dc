#pragma once
// Obstetric and risk formulas: pure functions of their arguments.
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace OBS_Calculs {

// Where the date arithmetic's failures (an invalid date, an overflow) are told: the program
// shows them in a message box. Without one they are not told.
void setFailureReporter(std::function<void(const QString& description, const QString& title)> report);

// Probability of trisomy 21 at term for a mother of `ageYears` (fractional) years.
double ageRiskAtTerm(double ageYears);
// Factor turning a risk at term into the risk at `weeks` whole weeks (1 outside 11..19).
double gestationalFactor(int16_t weeks);
// Days of amenorrhoea for a crown-rump length in whole mm; -1 when length <= 0.
int16_t crlAgeDays(int16_t lengthMm);
// The same as weeks.days notation (12.3 = 12 weeks 3 days).
double crlAgeWeeksDays(int16_t lengthMm);
// Median nuchal translucency in mm for the length, a multiple of 0.1.
float medianNuchal(int16_t lengthMm);
// Measured / median, in double precision.
double mom(float measuredMm, float medianMm);
// Likelihood ratio of the nuchal translucency for a MoM (uncapped).
double nuchalLikelihoodRatio(double mom);
double power(double x, double y);
// Calendar days from the birth date to the reference date.
int32_t ageInDays(const QDate& birth, const QDate& reference);
// "<years> ans <months> m." by month boundaries ("30 ans " when months is a multiple of 12).
QString ageText(const QDate& birth, const QDate& reference);
// days / 7 rounded to one decimal (halves away from zero).
float decimalWeeks(int16_t days);
// "<weeks> SA" for today's gestational age from the start-of-pregnancy date, comma decimal.
QString gestationalAgeToday(const QDate& startOfPregnancy, const QDate& today);

} // namespace OBS_Calculs
