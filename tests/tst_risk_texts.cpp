// Texts, bands and arithmetic of the risk frames.
#include "model/RiskTexts.h"
#include "risk/BandColours.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace risktexts;

// These registrations let Band and SerumEntry::Kind be used as data-table columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(risktexts::Band)
Q_DECLARE_METATYPE(risktexts::SerumEntry::Kind)

class TstRiskTexts : public QObject {
    Q_OBJECT

private slots:
    void denominators_data();
    void denominators();
    void dividedDenominators_data();
    void dividedDenominators();
    void rowTexts();
    void ageBands_data();
    void ageBands();
    void nuchalBands_data();
    void nuchalBands();
    void ratioBands_data();
    void ratioBands();
    void bandColours();
    void weeksTags_data();
    void weeksTags();
    void weeksRows_data();
    void weeksRows();
    void tripleTestAges_data();
    void tripleTestAges();
    void deliveryDates_data();
    void deliveryDates();
    void nuchalLabels();
    void serumEntries_data();
    void serumEntries();
    void serumIntegration_data();
    void serumIntegration();
    void serumRatios_data();
    void serumRatios();
    void advice();
};

// denominator turns a probability p into the N of 1/N by rounding 1/p half to even. For example,
// 1/0.0026017… ≈ 384.36 gives 384; 2.5 gives 2 and 3.5 gives 4. A probability at or above 1 gives
// 1, and zero, negative or NaN give 0.
void TstRiskTexts::denominators_data()
{
    QTest::addColumn<double>("probability");
    QTest::addColumn<long long>("expected");
    QTest::newRow("age 35") << 0.0026017636468658625 << 384LL;
    QTest::newRow("age 20") << 0.0006607604502032552 << 1513LL;
    QTest::newRow("half goes even, down") << 0.4 << 2LL;    // 2.5
    QTest::newRow("half goes even, up") << 1.0 / 3.5 << 4LL; // 3.5
    QTest::newRow("certainty") << 1.0 << 1LL;
    QTest::newRow("above certainty reads 1/1") << 2.60176364686586 << 1LL;
    QTest::newRow("far above certainty") << 1000.0 << 1LL;
    QTest::newRow("no risk") << 0.0 << 0LL;
    QTest::newRow("negative") << -0.5 << 0LL;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0LL;
}

void TstRiskTexts::denominators()
{
    QFETCH(double, probability);
    QFETCH(long long, expected);
    QCOMPARE(denominator(probability), expected);
}

// dividedDenominator rounds a denominator that has already been divided, half to even, but never
// below 1. So zero and NaN give 1 here, where denominator gives 0. For example, 1000 / 0.21996 ≈
// 4546.4 gives 4546.
void TstRiskTexts::dividedDenominators_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<long long>("expected");
    QTest::newRow("serum 1000 / LR 0.22") << 1000 / 0.21995548865777464 << 4546LL;
    QTest::newRow("half even down") << 4546.5 << 4546LL;
    QTest::newRow("half even up") << 4545.5 << 4546LL;
    QTest::newRow("below one") << 0.001 << 1LL;
    QTest::newRow("zero") << 0.0 << 1LL;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1LL;
}

void TstRiskTexts::dividedDenominators()
{
    QFETCH(double, value);
    QFETCH(long long, expected);
    QCOMPARE(dividedDenominator(value), expected);
}

// Whole weeks appear without a decimal part. The age and nuchal rows begin with a lower-case a,
// while the integrated row uses a capital A.
void TstRiskTexts::rowTexts()
{
    QCOMPARE(atTermText(384), QStringLiteral("1/384 a terme"));
    QCOMPARE(atTermText(1), QStringLiteral("1/1 a terme"));
    QCOMPARE(atWeeksText(QStringLiteral("12,3"), 269, Row::AgeOrNuchal), QStringLiteral("a 12,3 S.A = 1/269"));
    QCOMPARE(atWeeksText(QStringLiteral("12"), 1223, Row::AgeOrNuchal), QStringLiteral("a 12 S.A = 1/1223"));
    QCOMPARE(atWeeksText(QStringLiteral("17,1"), 3000, Row::Integrated), QStringLiteral("A 17,1 S.A = 1/3000"));
}

// Age bands: red below 250, orange from 250 to 750 inclusive, green from 751.
void TstRiskTexts::ageBands_data()
{
    QTest::addColumn<long long>("n");
    QTest::addColumn<Band>("band");
    QTest::newRow("1") << 1LL << Band::Red;
    QTest::newRow("249") << 249LL << Band::Red;
    QTest::newRow("250") << 250LL << Band::Orange;
    QTest::newRow("384") << 384LL << Band::Orange;
    QTest::newRow("750") << 750LL << Band::Orange;
    QTest::newRow("751") << 751LL << Band::Green;
    QTest::newRow("1513") << 1513LL << Band::Green;
}

void TstRiskTexts::ageBands()
{
    QFETCH(long long, n);
    QFETCH(Band, band);
    QCOMPARE(ageBand(n), band);
}

// The nuchal bands sit one step higher than the age bands: red up to and including 250, orange up
// to 800, green from 801.
void TstRiskTexts::nuchalBands_data()
{
    QTest::addColumn<long long>("n");
    QTest::addColumn<Band>("band");
    QTest::newRow("1") << 1LL << Band::Red;
    QTest::newRow("250") << 250LL << Band::Red;
    QTest::newRow("251") << 251LL << Band::Orange;
    QTest::newRow("800") << 800LL << Band::Orange;
    QTest::newRow("801") << 801LL << Band::Green;
}

void TstRiskTexts::nuchalBands()
{
    QFETCH(long long, n);
    QFETCH(Band, band);
    QCOMPARE(nuchalBand(n), band);
}

// The serum/age ratio is read with a decimal comma. Below 1 is green, exactly 1 is orange and
// above 1 is red. The unknown marker ? counts as green.
void TstRiskTexts::ratioBands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Band>("band");
    QTest::newRow("unknown") << QStringLiteral("?") << Band::Green;
    QTest::newRow("0,3") << QStringLiteral("0,3") << Band::Green;
    QTest::newRow("0,99") << QStringLiteral("0,99") << Band::Green;
    QTest::newRow("exactly 1") << QStringLiteral("1") << Band::Orange;
    QTest::newRow("1,01") << QStringLiteral("1,01") << Band::Red;
    QTest::newRow("3,02") << QStringLiteral("3,02") << Band::Red;
}

void TstRiskTexts::ratioBands()
{
    QFETCH(QString, text);
    QFETCH(Band, band);
    QCOMPARE(serumRatioBand(text), band);
}

// Red and orange backgrounds carry white text, and green carries black. These QColors match the
// hex strings the session tests compare.
void TstRiskTexts::bandColours()
{
    QCOMPARE(bandBackground(Band::Red), QColor(255, 0, 0));
    QCOMPARE(bandBackground(Band::Orange), QColor(255, 128, 0));
    QCOMPARE(bandBackground(Band::Green), QColor(0, 255, 0));
    QCOMPARE(bandText(Band::Red), QColor(255, 255, 255));
    QCOMPARE(bandText(Band::Orange), QColor(255, 255, 255));
    QCOMPARE(bandText(Band::Green), QColor(0, 0, 0));
}

// The tag is the weeks value to one decimal with a decimal comma, and whole weeks drop the ,0. The
// float 17.1f is not exactly 17.1 once widened to double, yet it must still read 17,1.
void TstRiskTexts::weeksTags_data()
{
    QTest::addColumn<double>("weeks");
    QTest::addColumn<QString>("tag");
    QTest::newRow("weeks.days") << 12.3 << QStringLiteral("12,3");
    QTest::newRow("whole") << 12.0 << QStringLiteral("12");
    QTest::newRow("single precision decimal weeks") << double(17.1f) << QStringLiteral("17,1");
    QTest::newRow("negative") << -0.1 << QStringLiteral("-0,1");
}

void TstRiskTexts::weeksTags()
{
    QFETCH(double, weeks);
    QFETCH(QString, tag);
    QCOMPARE(weeksTag(weeks), tag);
}

// weeksRow reads a tag back. An empty tag clears the row, and 0 or a non-number keeps it. A number
// is computed with its weeks rounded half to even, so 12,5 gives 12, 13,5 gives 14 and 12,6 gives
// 13.
void TstRiskTexts::weeksRows_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("weeks");
    const int clear = int(WeeksRow::Kind::Clear), keep = int(WeeksRow::Kind::Keep), compute = int(WeeksRow::Kind::Compute);
    QTest::newRow("empty") << QString() << clear << 0;
    QTest::newRow("zero") << QStringLiteral("0") << keep << 0;
    QTest::newRow("not a number") << QStringLiteral("abc") << keep << 0;
    QTest::newRow("12,3") << QStringLiteral("12,3") << compute << 12;
    QTest::newRow("12,6") << QStringLiteral("12,6") << compute << 13;
    QTest::newRow("12,5 half even") << QStringLiteral("12,5") << compute << 12;
    QTest::newRow("13,5 half even") << QStringLiteral("13,5") << compute << 14;
    QTest::newRow("17,1") << QStringLiteral("17,1") << compute << 17;
}

void TstRiskTexts::weeksRows()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(int, weeks);
    const WeeksRow r = weeksRow(tag);
    QCOMPARE(int(r.kind), kind);
    // weeks is only checked for Compute rows, because the other kinds carry no weeks to compare.
    if (r.kind == WeeksRow::Kind::Compute)
        QCOMPARE(int(r.weeks), weeks);
}

// days is the calendar gap plus 14, and the tag is days/7 to one decimal. For example, 1 March to
// 15 June is 106 days; adding 14 gives 120, and 120/7 ≈ 17.14 gives 17,1. Only 13 to 18 weeks
// inclusive get an "S.A" caption. 90 days (12,9), 127 days (18,1) and a test 30 days before the
// start (−16 days, −2,3) all get kTripleOutOfRange.
void TstRiskTexts::tripleTestAges_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("test");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("caption");
    const QDate start(2009, 3, 1);
    QTest::newRow("17,1") << start << QDate(2009, 6, 15) << 120 << QStringLiteral("17,1") << QStringLiteral("17,1 S.A");
    QTest::newRow("12,9 is out") << start << start.addDays(76) << 90 << QStringLiteral("12,9") << kTripleOutOfRange;
    QTest::newRow("13 is in") << start << start.addDays(77) << 91 << QStringLiteral("13") << QStringLiteral("13 S.A");
    QTest::newRow("18 is in") << start << start.addDays(112) << 126 << QStringLiteral("18") << QStringLiteral("18 S.A");
    QTest::newRow("18,1 is out") << start << start.addDays(113) << 127 << QStringLiteral("18,1") << kTripleOutOfRange;
    QTest::newRow("test before the start") << start << start.addDays(-30) << -16 << QStringLiteral("-2,3") << kTripleOutOfRange;
}

void TstRiskTexts::tripleTestAges()
{
    QFETCH(QDate, start);
    QFETCH(QDate, test);
    QFETCH(int, days);
    QFETCH(QString, tag);
    QFETCH(QString, caption);
    const TripleTestAge a = tripleTestAge(start, test);
    QCOMPARE(int(a.days), days);
    QCOMPARE(a.tag, tag);
    QCOMPARE(a.caption, caption);
}

// The expected date is nine months after the start, written as dd/MM/yyyy. 31 May becomes 28
// February because the target month is shorter.
void TstRiskTexts::deliveryDates_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("expected");
    QTest::newRow("15/09/2009") << QDate(2009, 9, 15) << QStringLiteral("15/06/2010");
    QTest::newRow("15/01/2010") << QDate(2010, 1, 15) << QStringLiteral("15/10/2010");
    QTest::newRow("end of month clamped") << QDate(2010, 5, 31) << QStringLiteral("28/02/2011");
}

void TstRiskTexts::deliveryDates()
{
    QFETCH(QDate, start);
    QFETCH(QString, expected);
    QCOMPARE(deliveryDateText(start), expected);
}

// Ratios are written with a decimal comma and at most two decimals, with trailing zeros dropped:
// 1.5625 gives 1,56, 1.0 gives 1, 0.21995… gives 0,22, and 1000 gives 1000. A float difference
// such as 1.6f − 1.5f must still read 0,1.
void TstRiskTexts::nuchalLabels()
{
    QCOMPARE(medianText(55, 1.5f), QStringLiteral("Nuque Médiane d'un Embryon de 55 mm = 1,5 mm"));
    QCOMPARE(medianText(62, 1.6f), QStringLiteral("Nuque Médiane d'un Embryon de 62 mm = 1,6 mm"));
    QCOMPARE(momText(1.0), QStringLiteral("- MoM     = 1 (Mesure Rapportée a la Médiane)"));
    QCOMPARE(momText(1.5625), QStringLiteral("- MoM     = 1,56 (Mesure Rapportée a la Médiane)"));
    QCOMPARE(momText(0.78), QStringLiteral("- MoM     = 0,78 (Mesure Rapportée a la Médiane)"));
    QCOMPARE(deltaText(1.0f - 1.5f), QStringLiteral("- DELTA = -0,5 (Différence avec la Médiane)"));
    QCOMPARE(deltaText(1.6f - 1.5f), QStringLiteral("- DELTA = 0,1 (Différence avec la Médiane)"));
    QCOMPARE(likelihoodRatioText(0.21995548865777464), QStringLiteral("- Rapport de vraisemblance : (LR) = 0,22"));
    QCOMPARE(likelihoodRatioText(11.872901406892886), QStringLiteral("- Rapport de vraisemblance : (LR) = 11,87"));
    QCOMPARE(likelihoodRatioText(1000), QStringLiteral("- Rapport de vraisemblance : (LR) = 1000"));
    QCOMPARE(millimetresText(1.5f), QStringLiteral("1,5 mm"));
    QCOMPARE(millimetresText(6.0f), QStringLiteral("6 mm"));
    QCOMPARE(daysText(70), QStringLiteral("70 j."));
}

// readSerumEntry trims blanks and accepts a decimal comma, rounding half to even (250,5 gives
// 250). Empty, non-numeric, decimal-point and zero input all become 1 and stay Accepted. A
// negative also becomes 1 but is flagged Negative. 10000 is accepted and 20000 is TooLarge.
// Over-long input keeps its typed text, while n becomes 10^15.
void TstRiskTexts::serumEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SerumEntry::Kind>("kind");
    QTest::addColumn<long long>("n");
    QTest::addColumn<QString>("shown");
    const auto ok = SerumEntry::Kind::Accepted;
    QTest::newRow("1000") << QStringLiteral("1000") << ok << 1000LL << QStringLiteral("1000");
    QTest::newRow("blanks") << QStringLiteral(" 250 ") << ok << 250LL << QStringLiteral("250");
    QTest::newRow("decimal comma rounds half even") << QStringLiteral("250,5") << ok << 250LL << QStringLiteral("250");
    QTest::newRow("not a number") << QStringLiteral("abc") << ok << 1LL << QStringLiteral("1");
    QTest::newRow("empty") << QString() << ok << 1LL << QStringLiteral("1");
    QTest::newRow("decimal point is not a number") << QStringLiteral("2.5") << ok << 1LL << QStringLiteral("1");
    QTest::newRow("zero") << QStringLiteral("0") << ok << 1LL << QStringLiteral("1");
    QTest::newRow("negative") << QStringLiteral("-5") << SerumEntry::Kind::Negative << 1LL << QStringLiteral("1");
    QTest::newRow("10000") << QStringLiteral("10000") << ok << 10000LL << QStringLiteral("10000");
    QTest::newRow("20000") << QStringLiteral("20000") << SerumEntry::Kind::TooLarge << 20000LL << QStringLiteral("20000");
    QTest::newRow("huge stays as typed") << QStringLiteral("99999999999999999999") << SerumEntry::Kind::TooLarge
                                         << 1000000000000000LL << QStringLiteral("99999999999999999999");
}

void TstRiskTexts::serumEntries()
{
    QFETCH(QString, text);
    QFETCH(SerumEntry::Kind, kind);
    QFETCH(long long, n);
    QFETCH(QString, shown);
    const SerumEntry e = readSerumEntry(text);
    QCOMPARE(e.kind, kind);
    QCOMPARE(e.n, n);
    QCOMPARE(e.rewrittenText, shown);
}

// integrateSerum returns the laboratory denominator after any history increment, which turns 1000
// into 118. It also returns that denominator divided by the ultrasound likelihood ratio: 1000
// gives 4546, 100 gives 455 and 118 gives 536. A ratio of 0 leaves the integrated value equal to
// the laboratory value, and a ratio of 1000 applied to 1 stays at 1.
void TstRiskTexts::serumIntegration_data()
{
    QTest::addColumn<long long>("n");
    QTest::addColumn<float>("increment");
    QTest::addColumn<double>("lr");
    QTest::addColumn<int>("serumDenominator");
    QTest::addColumn<int>("integrated");
    const double lr1 = 0.21995548865777464; // MoM 1
    QTest::newRow("1000") << 1000LL << 0.0f << lr1 << 1000 << 4546;
    QTest::newRow("100") << 100LL << 0.0f << lr1 << 100 << 455;
    QTest::newRow("history, 1000") << 1000LL << kHistoryIncrement << lr1 << 118 << 536;
    QTest::newRow("no translucency yet") << 250LL << 0.0f << 0.0 << 250 << 250;
    QTest::newRow("capped ratio never below 1") << 1LL << 0.0f << 1000.0 << 1 << 1;
}

void TstRiskTexts::serumIntegration()
{
    QFETCH(long long, n);
    QFETCH(float, increment);
    QFETCH(double, lr);
    QFETCH(int, serumDenominator);
    QFETCH(int, integrated);
    const SerumResult r = integrateSerum(n, increment, lr);
    QCOMPARE(r.serumDenominator, serumDenominator);
    QCOMPARE(r.integratedTerm, integrated);
}

// serumRatioText divides the serum risk by the age risk at the triple test. Here ageAt16 ≈
// 0.0033116 (about 1/302), so 0.001 gives 0.302, shown as 0,3, and 0.01 gives 3.0197, shown as
// 3,02. Equal risks give 1, and an age risk of 0 gives ?.
void TstRiskTexts::serumRatios_data()
{
    QTest::addColumn<double>("serumRisk");
    QTest::addColumn<double>("ageRisk");
    QTest::addColumn<QString>("text");
    const double ageAt16 = 0.0026017636468658625 * 1.27283;
    QTest::newRow("1000 against 1/302") << 0.001 << ageAt16 << QStringLiteral("0,3");
    QTest::newRow("100 against 1/302") << 0.01 << ageAt16 << QStringLiteral("3,02");
    QTest::newRow("equal risks") << 0.004 << 0.004 << QStringLiteral("1");
    QTest::newRow("no age risk at the triple test") << 0.001 << 0.0 << QStringLiteral("?");
}

void TstRiskTexts::serumRatios()
{
    QFETCH(double, serumRisk);
    QFETCH(double, ageRisk);
    QFETCH(QString, text);
    QCOMPARE(serumRatioText(serumRisk, ageRisk), text);
}

// integratedAdvice has a text for every band. tripleTestAdvice returns text only for orange and no
// value for red or green. feuxLevel counts 2, 1 and 0 from red to green.
void TstRiskTexts::advice()
{
    QCOMPARE(integratedAdvice(Band::Red), QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!"));
    QCOMPARE(integratedAdvice(Band::Orange), QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE"));
    QCOMPARE(integratedAdvice(Band::Green), QStringLiteral("L'amniocentèse ne semble pas justifiée par ce risque."));
    QCOMPARE(tripleTestAdvice(Band::Orange).value_or(QString()), QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE"));
    QVERIFY(!tripleTestAdvice(Band::Red));
    QVERIFY(!tripleTestAdvice(Band::Green));
    QCOMPARE(feuxLevel(Band::Red), 2);
    QCOMPARE(feuxLevel(Band::Orange), 1);
    QCOMPARE(feuxLevel(Band::Green), 0);
}

QTEST_GUILESS_MAIN(TstRiskTexts)
#include "tst_risk_texts.moc"
