// The risk frames against a computation of their own: over a sampled grid of maternal ages,
// crown-rump lengths, nuchal translucencies and serum results, every risk text and band the
// panel shows is compared with the one derived here, straight from the published formulas
// (nothing of the program's formulas or texts is called).
#include "tst_risk_host.h"

#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "risk/RiskPanel.h"
#include "core/WidgetProps.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include "SliderMoves.h"
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// ---- The formulas, written out independently --------------------------------------------

double ageRisk(double years)
{
    return 0.0005907 + std::exp(-5.182617 - 0.6321469 * years + 0.025215 * years * years - 0.0002285 * years * years * years);
}

// Outside 11 to 19 weeks the factor is 1, so a risk at such a term equals the risk at term.
double weeksFactor(int weeks)
{
    if (weeks <= 10 || weeks >= 20)
        return 1.0;
    const double l = std::log10(double(weeks));
    return std::pow(10.0, 0.2718 * l * l - 1.023 * l + 0.9425);
}

// Truncates toward minus infinity: with 55 mm the sum is about 84.9, giving 84 days, the 12 weeks
// the panel shows by default.
int crlDays(int mm)
{
    const double l = mm;
    return int(std::floor(35.72 + 1.082 * std::sqrt(l) + 1.472 * l - 0.09749 * l * l / std::sqrt(l)));
}

float medianTranslucency(int mm)
{
    const double m = std::pow(10.0, 0.0127 * mm - 0.3599 - 0.000058 * mm * mm);
    return float(std::floor(m * 10.0 + 0.5) / 10.0); // "0.0": one decimal, halves away from zero
}

// The ratio of two normal densities of log10 of the MoM, as the quotient of spreads and the
// exponent of squared standardised differences show; capped at 1000, which makes the nuchal and
// integrated risks 1/1 at large translucencies.
double likelihoodRatio(double mom)
{
    const double l = std::log10(mom);
    const double affected = (l - 0.305) / 0.235;
    const double unaffected = l / 0.12;
    return std::min(0.12 / 0.235 * std::exp(-0.5 * (affected * affected - unaffected * unaffected)), 1000.0);
}

// Nearest whole number, halves to even (the default rounding mode), never below 1.
long long fromProbability(double p)
{
    return std::max(1LL, (long long)std::nearbyint(1.0 / p));
}

long long atLeastOne(double v)
{
    return std::max(1LL, (long long)std::nearbyint(v));
}

// "12" or "12,3" from tenths.
QString tenthsText(long long tenths)
{
    // The sign is taken first so division and remainder work on the absolute value: 123 gives
    // "12,3", 120 gives "12", -5 gives "-0,5".
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    tenths = std::llabs(tenths);
    return sign + QString::number(tenths / 10) + (tenths % 10 ? QLatin1Char(',') + QString::number(tenths % 10) : QString());
}

QString ageBandName(long long n)
{
    // The age field turns red up to 1/249 and orange up to 1/750, while the nuchal and integrated
    // fields use 250 and 800, so the two thresholds live in separate functions.
    return n <= 249 ? QStringLiteral("#ff0000") : n <= 750 ? QStringLiteral("#ff8000") : QStringLiteral("#00ff00");
}

QString riskBandName(long long n)
{
    return n <= 250 ? QStringLiteral("#ff0000") : n <= 800 ? QStringLiteral("#ff8000") : QStringLiteral("#00ff00");
}

struct Expected {
    // back holds the expected background colour name, or stays empty for rows whose colour is not
    // compared.
    QString field, text, back;
};

} // namespace

class TstRiskGrid : public QObject {
    Q_OBJECT

private slots:
    // A fixed clock keeps the default measurement date, and with it every derived date, the same
    // from run to run; cleanupTestCase passes a null date time.
    void initTestCase() { clock_service::setFixed(QDateTime(QDate(2010, 6, 15), QTime(9, 0))); }
    void cleanupTestCase() { clock_service::setFixed(QDateTime()); }
    void matchesIndependentFormulas();
};

void TstRiskGrid::matchesIndependentFormulas()
{
    FakeRiskHost host;
    prompts::ScriptedPromptGuard prompts;
    RiskPanel panel(host);
    panel.applyDefaults();
    // The triple-test rows are hidden until the serum frame is shown, so the frame is shown before
    // anything is compared.
    panel.MontreSERO();
    const RiskWidgets& w = panel.widgets();
    const QDate measurement = w.DT_DATE->date();
    const QDate start = w.DT_DDG->date();

    // Birth dates from 18 to 46 years (6570 to 16790 days) before the measurement.
    QList<int> ageDays;
    // Fifteen steps of 691 days from 6570 stay below 16790, and 16790 is added: 16 ages, each with
    // 120 combinations, give 1920 combinations and 17280 compared fields, which the final check of
    // at least 1800 guards.
    for (int d = 6570; d < 16790; d += 691)
        ageDays << d;
    ageDays << 16790;
    const int serums[] = {1, 2, 9, 47, 100, 250, 251, 801, 1000, 2718, 5000, 9999, 10000};

    QStringList mismatches;
    int checked = 0;
    int combination = 0;
    for (int i = 0; i < ageDays.size(); ++i) {
        const int days = ageDays[i];
        w.dt_DDN->setDate(measurement.addDays(-days));
        const double pAge = ageRisk(days / 365.0);
        for (int j = 0; j < 120; ++j) {
            // The different strides for i and j make neighbouring combinations differ in every
            // input rather than walking one input at a time.
            const int crl = 45 + (i * 7 + j * 4) % 40; // 45 .. 84
            const int ntTenths = 5 + (i * 11 + j * 17) % 56; // 5 .. 60
            const int serum = serums[(i + j * 3) % std::size(serums)];
            ++combination;
            testsupport::dragSlider(w.sb_LCC, crl);
            testsupport::dragSlider(w.sb_CN, ntTenths);
            w.rr_MS->setText(QString::number(serum));

            const int ddays = crlDays(crl);
            // The ultrasound tag is weeks and days: 87 days is 12 weeks 3 days, tenths 123,
            // "12,3"; usWeeks rounds 12.3 to 12 for the weeks factor.
            const QString usTag = tenthsText((ddays / 7) * 10 + ddays % 7);
            const int usWeeks = int(std::nearbyint((ddays / 7) + (ddays % 7) / 10.0));
            // The ultrasound start lies ddays minus 14 days before the measurement; the triple
            // test falls three months after it, and its term counts from DT_DDG with 14 days
            // added.
            const QDate ultrasoundStart = measurement.addDays(-(ddays - 14));
            const long long triDays = start.daysTo(ultrasoundStart.addMonths(3)) + 14;
            // Unlike the ultrasound tag, the triple-test tag is in tenths of a week, halves up: 90
            // days give 128.57, so "12,9", not 12 weeks 6 days.
            const long long triTenths = (long long)std::floor(triDays * 10.0 / 7.0 + 0.5);
            const QString triTag = tenthsText(triTenths);
            const int triWeeks = int(std::nearbyint(triTenths / 10.0));

            const float median = medianTranslucency(crl);
            const float measured = ntTenths / 10.0f;
            // The MoM is floored at 0.78 before the ratio, as the panel does for translucencies
            // well below the median.
            const double lr = likelihoodRatio(std::max(double(measured) / double(median), 0.78));
            const double pNuchal = lr * pAge;
            // The integrated denominator divides the serum result by the ratio, while the age and
            // nuchal rows multiply probabilities; the rr_ri rows then divide that denominator by
            // the weeks factor.
            const long long ri = atLeastOne(serum / lr);

            const long long nAge = fromProbability(pAge);
            const long long nNuchal = fromProbability(pNuchal);
            const QList<Expected> expected{
                {QStringLiteral("rr_AGE"), QStringLiteral("1/%1 a terme").arg(nAge), ageBandName(nAge)},
                {QStringLiteral("rr_age_1"), QStringLiteral("a %1 S.A = 1/%2").arg(usTag).arg(fromProbability(pAge * weeksFactor(usWeeks))), {}},
                {QStringLiteral("rr_age_2"), QStringLiteral("a %1 S.A = 1/%2").arg(triTag).arg(fromProbability(pAge * weeksFactor(triWeeks))), {}},
                {QStringLiteral("rr_CN"), QStringLiteral("1/%1 a terme").arg(nNuchal), riskBandName(nNuchal)},
                {QStringLiteral("rr_cn_1"), QStringLiteral("a %1 S.A = 1/%2").arg(usTag).arg(fromProbability(pNuchal * weeksFactor(usWeeks))), {}},
                {QStringLiteral("rr_cn_2"), QStringLiteral("a %1 S.A = 1/%2").arg(triTag).arg(fromProbability(pNuchal * weeksFactor(triWeeks))), {}},
                {QStringLiteral("rr_RI"), QStringLiteral("1/%1 a terme").arg(ri), riskBandName(ri)},
                {QStringLiteral("rr_ri_1"), QStringLiteral("A %1 S.A = 1/%2").arg(usTag).arg(atLeastOne(ri / weeksFactor(usWeeks))), {}},
                {QStringLiteral("rr_ri_2"), QStringLiteral("A %1 S.A = 1/%2").arg(triTag).arg(atLeastOne(ri / weeksFactor(triWeeks))), {}},
            };
            for (const Expected& e : expected) {
                const auto* field = panel.findChild<QLineEdit*>(e.field);
                ++checked;
                QString shown = field->text();
                QString wanted = e.text;
                // Only the fields at term carry a compared colour; it is appended to both strings
                // so one comparison covers text and band.
                if (!e.back.isEmpty()) {
                    shown += QLatin1Char(' ') + widgetprops::backColour(field).name();
                    wanted += QLatin1Char(' ') + e.back;
                }
                if (shown != wanted)
                    mismatches << QStringLiteral("age %1 d, CRL %2, NT %3, serum %4: %5 shows \"%6\", expected \"%7\"")
                                      .arg(days).arg(crl).arg(ntTenths).arg(serum).arg(e.field, shown, wanted);
            }
        }
    }
    // The test requires that no prompt appeared for any combination of the grid.
    QVERIFY(prompts->records().isEmpty());
    // Only the first ten mismatches are printed, keeping a failure message readable when many
    // fields disagree.
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY(combination >= 1800);
    qInfo("%d combinations, %d fields compared", combination, checked);
}

QTEST_MAIN(TstRiskGrid)
#include "tst_risk_grid.moc"
