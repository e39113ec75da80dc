/*
 * Checks the formulas of OBS_Calculs (risks, ages from measurements and from dates, nuchal ratios,
 * week counts) against reference values. Most slots are data-driven: a _data slot lists rows, and
 * the slot of the same name fetches one row and compares. Decimal references are checked with
 * agrees at the precision they are quoted with, and the age-risk rows are also checked through
 * their rounded one-in-N denominator. The failure reporter is installed first and sends formula
 * errors to the message-box layer, where a ScriptedPromptGuard records them, so the date tests can
 * check both the box shown on bad input and the absence of any box on good input.
 */
#include "model/TextForms.h"
#include "platform/ScriptedPrompts.h"
#include "model/OBS_Calculs.h"

#include <QtTest>

#include <cmath>

// Agreement to the number of decimals a reference value is quoted with.
static bool agrees(double actual, double expected, int decimals)
{
    // Half a unit in the last quoted decimal: with 4 decimals the tolerance is 0.00005, so 0.22004
    // agrees with 0.2200 and 0.22006 does not.
    return std::fabs(actual - expected) <= 0.5 * std::pow(10.0, -decimals);
}

static long long denominator(double p)
{
    // 1/p rounded by roundHalfEven at zero decimals gives the one-in-N form of a risk; for p =
    // 0.00258728, 1/p is about 386.51, which gives 387.
    return static_cast<long long>(textforms::roundHalfEven(1 / p, 0));
}

class TstObsCalculs : public QObject {
    Q_OBJECT

private slots:
    // As the program does: the formulas' failures are message boxes.
    void initTestCase()
    {
        // The formulas' reported failures become error boxes through the prompt layer, where each
        // test's ScriptedPromptGuard records them; invalidDatesShowTheRoutineError depends on this
        // route.
        OBS_Calculs::setFailureReporter([](const QString& description, const QString& title) {
            prompts::msgBox(description, title, prompts::Icon::Error);
        });
    }
    void ageRiskAtTerm_data();
    void ageRiskAtTerm();
    void gestationalFactor_data();
    void gestationalFactor();
    void crlAgeDays_data();
    void crlAgeDays();
    void crlAgeWeeksDays_data();
    void crlAgeWeeksDays();
    void medianNuchal_data();
    void medianNuchal();
    void mom();
    void nuchalLikelihoodRatio_data();
    void nuchalLikelihoodRatio();
    void likelihoodRatioPassesCapBetween25And3();
    void power_data();
    void power();
    void ageInDays_data();
    void ageInDays();
    void ageText_data();
    void ageText();
    void invalidDatesShowTheRoutineError_data();
    void invalidDatesShowTheRoutineError();
    void decimalWeeks_data();
    void decimalWeeks();
    void gestationalAgeToday_data();
    void gestationalAgeToday();
};

void TstObsCalculs::ageRiskAtTerm_data()
{
    QTest::addColumn<double>("age");
    QTest::addColumn<double>("probability"); // NaN when only the denominator is quoted
    QTest::addColumn<long long>("denominator");
    QTest::newRow("20") << 20.0 << 0.00066066 << 1514LL;
    QTest::newRow("30") << 30.0 << 0.00107976 << 926LL;
    QTest::newRow("35") << 35.0 << 0.00258728 << 387LL;
    QTest::newRow("40") << 40.0 << 0.00925544 << 108LL;
    QTest::newRow("45") << 45.0 << 0.03426855 << 29LL;
    // Ages as the birth-date rule computes them: days / 365.
    QTest::newRow("35 calendar years, 12784 days") << 12784 / 365.0 << qQNaN() << 384LL;
    // 12784/365 is about 35.025, and 7305/365 and 7304/365 are about 20.014 and 20.011, so these
    // ages sit just past the whole years and their denominators, 384 and 1513, fall below those of
    // ages 35.0 and 20.0.
    QTest::newRow("20 calendar years, 7305 days") << 7305 / 365.0 << qQNaN() << 1513LL;
    QTest::newRow("20 calendar years, 7304 days") << 7304 / 365.0 << qQNaN() << 1513LL;
}

void TstObsCalculs::ageRiskAtTerm()
{
    QFETCH(double, age);
    QFETCH(double, probability);
    QFETCH(long long, denominator);
    // Rows with a NaN probability skip the eight-decimal check, so for them only the denominator
    // is compared.
    const double p = OBS_Calculs::ageRiskAtTerm(age);
    if (!std::isnan(probability))
        QVERIFY2(agrees(p, probability, 8), qPrintable(QString::number(p, 'g', 17)));
    QCOMPARE(::denominator(p), denominator);
}

void TstObsCalculs::gestationalFactor_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<double>("factor");
    QTest::newRow("-3") << -3 << 1.0;
    QTest::newRow("0") << 0 << 1.0;
    QTest::newRow("10") << 10 << 1.0;
    QTest::newRow("11") << 11 << 1.48567;
    QTest::newRow("12") << 12 << 1.42904;
    QTest::newRow("13") << 13 << 1.38103;
    QTest::newRow("14") << 14 << 1.33983;
    QTest::newRow("15") << 15 << 1.30410;
    QTest::newRow("16") << 16 << 1.27283;
    QTest::newRow("17") << 17 << 1.24525;
    QTest::newRow("18") << 18 << 1.22077;
    QTest::newRow("19") << 19 << 1.19891;
    QTest::newRow("20") << 20 << 1.0;
    QTest::newRow("40") << 40 << 1.0;
}

void TstObsCalculs::gestationalFactor()
{
    QFETCH(int, weeks);
    QFETCH(double, factor);
    // Weeks are passed as int16_t, the type the function takes.
    const double f = OBS_Calculs::gestationalFactor(int16_t(weeks));
    QVERIFY2(agrees(f, factor, 5), qPrintable(QString::number(f, 'g', 17)));
    // Rows quoted as 1.0, here those before 11 weeks and those from 20 weeks, must be exactly 1.0
    // and not only within 0.000005.
    if (factor == 1.0)
        QCOMPARE(f, 1.0);
}

void TstObsCalculs::crlAgeDays_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("days");
    // Lengths of zero or below give -1 instead of an age.
    QTest::newRow("negative") << -5 << -1;
    QTest::newRow("0") << 0 << -1;
    QTest::newRow("38") << 38 << 75;
    QTest::newRow("45") << 45 << 79;
    QTest::newRow("55") << 55 << 84;
    QTest::newRow("60") << 60 << 87;
    QTest::newRow("70") << 70 << 90;
    QTest::newRow("84") << 84 << 94;
    // The result stays an int16_t: the row expects its minimum, -32768, which the test widens to
    // int before comparing.
    QTest::newRow("far out of range stays 16-bit") << 30000 << -32768;
}

void TstObsCalculs::crlAgeDays()
{
    QFETCH(int, length);
    QFETCH(int, days);
    QCOMPARE(int(OBS_Calculs::crlAgeDays(int16_t(length))), days);
}

void TstObsCalculs::crlAgeWeeksDays_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("weeksDays");
    // weeks.days, not a decimal fraction: 75 days are 10 weeks and 5 days, giving 10.5; 79 are 11
    // and 2, giving 11.2; 94 are 13 and 3, giving 13.3.
    QTest::newRow("38: 75 days") << 38 << 10.5;
    QTest::newRow("45: 79 days") << 45 << 11.2;
    QTest::newRow("55: 84 days") << 55 << 12.0;
    QTest::newRow("84: 94 days") << 84 << 13.3;
}

void TstObsCalculs::crlAgeWeeksDays()
{
    QFETCH(int, length);
    QFETCH(double, weeksDays);
    // QCOMPARE on double is a fuzzy relative compare, so 10.5 matches the computed value without
    // needing equal bits.
    QCOMPARE(OBS_Calculs::crlAgeWeeksDays(int16_t(length)), weeksDays);
}

void TstObsCalculs::medianNuchal_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<float>("median");
    QTest::newRow("38") << 38 << 1.1f;
    QTest::newRow("45") << 45 << 1.2f;
    QTest::newRow("55") << 55 << 1.5f;
    QTest::newRow("60") << 60 << 1.6f;
    QTest::newRow("62") << 62 << 1.6f;
    QTest::newRow("70") << 70 << 1.8f;
    QTest::newRow("84") << 84 << 2.0f;
}

void TstObsCalculs::medianNuchal()
{
    QFETCH(int, length);
    QFETCH(float, median);
    // Exactly the single nearest the one-decimal text.
    QCOMPARE(OBS_Calculs::medianNuchal(int16_t(length)), median);
}

void TstObsCalculs::mom()
{
    // Measurement over median: 3.0 over 1.5 gives 2.0, and equal values give 1.0.
    QCOMPARE(OBS_Calculs::mom(1.5f, 1.5f), 1.0);
    QCOMPARE(OBS_Calculs::mom(3.0f, 1.5f), 2.0);
    QCOMPARE(OBS_Calculs::mom(2.5f, 1.6f), double(2.5f) / double(1.6f));
    // Double precision: not the single quotient.
    QVERIFY(OBS_Calculs::mom(1.0f, 1.5f) != double(1.0f / 1.5f));
}

void TstObsCalculs::nuchalLikelihoodRatio_data()
{
    QTest::addColumn<double>("mom");
    QTest::addColumn<double>("ratio");
    // decimals is the number of places the reference is quoted with, and it sets the tolerance in
    // agrees.
    QTest::addColumn<int>("decimals");
    QTest::newRow("0.78") << 0.78 << 0.1634 << 4;
    QTest::newRow("1") << 1.0 << 0.2200 << 4;
    QTest::newRow("1.5") << 1.5 << 1.2893 << 4;
    QTest::newRow("1.5625") << 1.5625 << 1.68 << 2;
    QTest::newRow("2") << 2.0 << 11.8729 << 4;
    QTest::newRow("2.5") << 2.5 << 115.374 << 3;
    QTest::newRow("3") << 3.0 << 1057.87 << 2;
}

void TstObsCalculs::nuchalLikelihoodRatio()
{
    QFETCH(double, mom);
    QFETCH(double, ratio);
    QFETCH(int, decimals);
    const double lr = OBS_Calculs::nuchalLikelihoodRatio(mom);
    QVERIFY2(agrees(lr, ratio, decimals), qPrintable(QString::number(lr, 'g', 17)));
}

void TstObsCalculs::likelihoodRatioPassesCapBetween25And3()
{
    // From the reference rows, the ratio is about 115 at 2.5 and about 1058 at 3, so it crosses
    // 1000 between them.
    QVERIFY(OBS_Calculs::nuchalLikelihoodRatio(2.5) < 1000);
    QVERIFY(OBS_Calculs::nuchalLikelihoodRatio(3.0) > 1000);
}

void TstObsCalculs::power_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("expected");
    QTest::newRow("10^2") << 10.0 << 2.0 << 100.0;
    QTest::newRow("2^-1") << 2.0 << -1.0 << 0.5;
    // A negative base with a whole exponent gives a real result, and an exponent of 0.5 must equal
    // std::sqrt.
    QTest::newRow("negative base squared") << -3.0 << 2.0 << 9.0;
    QTest::newRow("square root") << 2.0 << 0.5 << std::sqrt(2.0);
}

void TstObsCalculs::power()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, expected);
    QCOMPARE(OBS_Calculs::power(x, y), expected);
}

void TstObsCalculs::ageInDays_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<int>("days");
    QTest::newRow("same day") << QDate(2009, 9, 15) << QDate(2009, 9, 15) << 0;
    // Day counts are the reference minus the birth: 30 within one month, 2 across a leap day, and
    // a negative count when the reference comes first.
    QTest::newRow("one month") << QDate(2009, 1, 1) << QDate(2009, 1, 31) << 30;
    QTest::newRow("over a leap day") << QDate(2008, 2, 28) << QDate(2008, 3, 1) << 2;
    // 7305 is 20 × 365 plus 5 leap days and 12784 is 35 × 365 plus 9; these are the day counts
    // that the age-risk rows divide by 365.
    QTest::newRow("20 calendar years") << QDate(1989, 9, 15) << QDate(2009, 9, 15) << 7305;
    QTest::newRow("35 calendar years") << QDate(1974, 9, 15) << QDate(2009, 9, 15) << 12784;
    QTest::newRow("reference before birth") << QDate(2009, 9, 15) << QDate(2009, 9, 10) << -5;
}

void TstObsCalculs::ageInDays()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, reference);
    QFETCH(int, days);
    prompts::ScriptedPromptGuard prompts;
    QCOMPARE(OBS_Calculs::ageInDays(birth, reference), days);
    // No record means the routine showed no error box on valid dates.
    QVERIFY(prompts->records().isEmpty());
}

void TstObsCalculs::ageText_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<QString>("expected");
    // The text gives whole years, then months, as "<years> ans <months> m."; the day of the month
    // is ignored, so going from the 31st to the 1st of the next month counts one month.
    QTest::newRow("30 years 4 months") << QDate(1979, 5, 20) << QDate(2009, 9, 15) << "30 ans 4 m.";
    // With zero months the text ends after "ans " with its space and no month part; a reference
    // before birth gives "0 ans " in the same way.
    QTest::newRow("exactly 360 months") << QDate(1979, 9, 20) << QDate(2009, 9, 1) << "30 ans ";
    QTest::newRow("31 january to 1 february") << QDate(1990, 1, 31) << QDate(2010, 2, 1) << "20 ans 1 m.";
    QTest::newRow("days do not count") << QDate(1990, 3, 1) << QDate(2010, 2, 28) << "19 ans 11 m.";
    QTest::newRow("under a year") << QDate(2009, 1, 15) << QDate(2009, 6, 1) << "0 ans 5 m.";
    QTest::newRow("reference before birth") << QDate(2009, 6, 1) << QDate(2009, 1, 15) << "0 ans ";
}

void TstObsCalculs::ageText()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, reference);
    QFETCH(QString, expected);
    prompts::ScriptedPromptGuard prompts;
    QCOMPARE(OBS_Calculs::ageText(birth, reference), expected);
    QVERIFY(prompts->records().isEmpty());
}

void TstObsCalculs::invalidDatesShowTheRoutineError_data()
{
    QTest::addColumn<bool>("daysRoutine");
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString mismatch = QStringLiteral("Incompatibilité de type");
    // The box title names the routine that failed and its text names the kind of error; both
    // routines use the same type-mismatch text.
    QTest::newRow("days, invalid birth") << true << QDate() << QDate(2009, 9, 15) << "Jours_AGE" << mismatch;
    QTest::newRow("days, invalid reference") << true << QDate(1980, 1, 1) << QDate() << "Jours_AGE" << mismatch;
    // Ten million years apart is about 3.65 billion days, beyond the 2147483647 an int can hold,
    // hence the overflow text.
    QTest::newRow("days beyond 32 bits") << true << QDate(-5000000, 1, 1) << QDate(5000000, 1, 1) << "Jours_AGE"
                                         << QStringLiteral("Dépassement de capacité");
    QTest::newRow("text, invalid birth") << false << QDate() << QDate(2009, 9, 15) << "Chaine_AGE" << mismatch;
    QTest::newRow("text, invalid reference") << false << QDate(1980, 1, 1) << QDate() << "Chaine_AGE" << mismatch;
}

void TstObsCalculs::invalidDatesShowTheRoutineError()
{
    QFETCH(bool, daysRoutine);
    QFETCH(QDate, birth);
    QFETCH(QDate, reference);
    QFETCH(QString, title);
    QFETCH(QString, text);
    prompts::ScriptedPromptGuard prompts;
    // "ok" answers the single error box the routine shows.
    prompts->queue(QStringLiteral("ok"));
    if (daysRoutine)
        QCOMPARE(OBS_Calculs::ageInDays(birth, reference), 0);
    else
        QCOMPARE(OBS_Calculs::ageText(birth, reference), QString());
    // On failure ageInDays gives 0 and ageText an empty string, after exactly one box that has an
    // Ok button and an error icon.
    QCOMPARE(prompts->records().size(), 1);
    const prompts::PromptRecord& shown = prompts->records().first();
    QCOMPARE(shown.kind, QStringLiteral("message"));
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.icon, prompts::Icon::Error);
    QCOMPARE(shown.buttons, prompts::Buttons::Ok);
    QVERIFY(prompts->failures().isEmpty());
}

void TstObsCalculs::decimalWeeks_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<float>("weeks");
    QTest::newRow("0") << 0 << 0.0f;
    // Days over 7 to one decimal: 101 gives 14.43, shown as 14.4; 108 gives 15.43, shown as 15.4;
    // 110 gives 15.71, shown as 15.7; -10 gives -1.43, shown as -1.4.
    QTest::newRow("101") << 101 << 14.4f;
    QTest::newRow("105") << 105 << 15.0f;
    QTest::newRow("108: 15.43") << 108 << 15.4f;
    QTest::newRow("110: 15.71") << 110 << 15.7f;
    QTest::newRow("-10") << -10 << -1.4f;
}

void TstObsCalculs::decimalWeeks()
{
    QFETCH(int, days);
    QFETCH(float, weeks);
    // Days are passed as int16_t, the type the function takes, and the result is compared as
    // float.
    QCOMPARE(OBS_Calculs::decimalWeeks(int16_t(days)), weeks);
}

void TstObsCalculs::gestationalAgeToday_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    const QDate today(2009, 9, 15);
    // Weeks of amenorrhoea count from 14 days before the start of pregnancy.
    QTest::newRow("whole weeks") << today.addDays(14 - 84) << today << "12 SA";
    QTest::newRow("87 days: 12.43") << today.addDays(14 - 87) << today << "12,4 SA";
    QTest::newRow("89 days: 12.71") << today.addDays(14 - 89) << today << "12,7 SA";
    QTest::newRow("start of pregnancy today") << today << today << "2 SA";
    QTest::newRow("start in the future") << today.addDays(20) << today << "-0,9 SA";
    // An invalid start gives an empty string.
    QTest::newRow("invalid start") << QDate() << today << "";
}

void TstObsCalculs::gestationalAgeToday()
{
    QFETCH(QDate, start);
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    QCOMPARE(OBS_Calculs::gestationalAgeToday(start, today), expected);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TstObsCalculs)
#include "tst_obs_calculs.moc"
