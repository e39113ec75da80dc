// The advice shown by the historical rules and by the 2018 pathway: the bands at 1/50, 1/51,
// 1/1000 and 1/1001 through the main window's status bar and the reports, the notice on the
// laboratory's combined risk once per session, and the choice in the options console.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "platform/Settings.h"
#include "reports/HtmlReport.h"
#include "reports/TextReport.h"
#include "model/AdviceRules.h"
#include "risk/FormulaPages.h"
#include "risk/RiskPanel.h"
#include "tools/OptionsConsole.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include "SliderMoves.h"
#include <QtTest>

using namespace testsupport;
using risktexts::AdviceRules;

namespace {

// The expected advice texts of the 2018 pathway bands: from 1/50 upwards, from 1/1000 to 1/51, and
// beyond 1/1000.
const QString kKaryotype = QStringLiteral("Caryotype foetal à proposer (ADNlc possible d'abord)");
const QString kCellFreeDna = QStringLiteral("ADNlc T21 à proposer");
const QString kNothing = QStringLiteral("Pas de test complémentaire proposé par ce risque");

// The historical advice of a row, from its thresholds (red up to 1/250, orange up to 1/800).
QString historicalAdvice(long long n)
{
    // n is the denominator of 1/n, so a smaller n means a higher risk: up to 250 is red, 251 to
    // 800 is orange, and above 800 advises no amniocentesis.
    if (n <= 250)
        return QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!");
    if (n <= 800)
        return QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE");
    return QStringLiteral("L'amniocentèse ne semble pas justifiée par ce risque.");
}

} // namespace

class TestAdvicePathway : public QObject {
    Q_OBJECT
private slots:
    void bands_data();
    void bands();
    void throughMainWindowAndReports_data();
    void throughMainWindowAndReports();
    void pathwayFollowsTheLaboratory_data();
    void pathwayFollowsTheLaboratory();
    void combinedRiskNoticeOncePerSession_data();
    void combinedRiskNoticeOncePerSession();
    void chosenInTheConsole();
    void principleNamesBothRules();
};

void TestAdvicePathway::bands_data()
{
    QTest::addColumn<int>("rules");
    QTest::addColumn<long long>("n");
    QTest::addColumn<QString>("advice");
    // The enum is cast so it can travel through an int column.
    const int historical = int(AdviceRules::Historical), pathway = int(AdviceRules::Pathway2018);
    // The boundary pairs 50/51 and 1000/1001 sit on each side of the 2018 cut-offs. Under the
    // historical rules, 50 and 51 both give the red advice, and 1000 and 1001 both advise no
    // amniocentesis.
    for (long long n : {50LL, 51LL, 1000LL, 1001LL})
        QTest::addRow("historical 1/%lld", n) << historical << n << historicalAdvice(n);
    QTest::newRow("2018 1/50") << pathway << 50LL << kKaryotype;
    QTest::newRow("2018 1/51") << pathway << 51LL << kCellFreeDna;
    QTest::newRow("2018 1/1000") << pathway << 1000LL << kCellFreeDna;
    QTest::newRow("2018 1/1001") << pathway << 1001LL << kNothing;
    // 1/1, the highest possible risk, still gives the karyotype advice.
    QTest::newRow("2018 1/1") << pathway << 1LL << kKaryotype;
}

void TestAdvicePathway::bands()
{
    QFETCH(int, rules);
    QFETCH(long long, n);
    QFETCH(QString, advice);
    // The sandbox points the settings at a temporary folder before the rules are changed.
    Sandbox sandbox;
    QVERIFY(risktexts::setAdviceRules(AdviceRules(rules)));
    QCOMPARE(risktexts::adviceRules(), AdviceRules(rules));
    // nuchalBand(n) picks the band, and shownAdvice applies the rules set above.
    QCOMPARE(risktexts::shownAdvice(risktexts::nuchalBand(n), n), advice);
}

void TestAdvicePathway::throughMainWindowAndReports_data()
{
    QTest::addColumn<long long>("n");
    for (long long n : {50LL, 51LL, 1000LL, 1001LL})
        QTest::addRow("1/%lld", n) << n;
}

// The historical advice follows the integrated risk.
void TestAdvicePathway::throughMainWindowAndReports()
{
    QFETCH(long long, n);
    // false writes StartUp_MODE "Faux", so startUp opens no dialog.
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    // The patient is 35 years old on the exam date.
    w.dt_DDN->setDate(w.DT_DATE->date().addYears(-35));
    // 25 tenths of a millimetre, that is 2.5 mm.
    testsupport::dragSlider(w.sb_CN, 25);
    w.button_sero->click();
    // The serum date is 98 days, fourteen weeks, after DT_DDG's date.
    w.DT_SERO->setDate(w.DT_DDG->date().addDays(98));
    // The laboratory's result whose integrated risk at the triple test is 1/n.
    bool found = false;
    // Tries laboratory values from 1 to 10000 and stops at the first whose triple-test integrated
    // denominator rounds to n.
    for (int lab = 1; lab <= 10000 && !found; ++lab) {
        w.rr_MS->setText(QString::number(lab));
        found = std::llround(form.snapshot().integratedDenominatorAtTripleTest) == n;
    }
    QVERIFY2(found, "no laboratory result gives that risk");
    // The row's text ends in 1/n; the part after the last '/' is compared as a number.
    QCOMPARE(w.rr_ri_2->text().section(QLatin1Char('/'), -1).toLongLong(), n);

    const PregnancySnapshot s = form.snapshot();
    // The row at the triple test writes only an orange band's advice: the row at the
    // ultrasound gives it.
    QCOMPARE(form.statusPanel(QStringLiteral("MSG")), historicalAdvice(std::llround(s.integratedDenominatorAtUltrasound)));
    QVERIFY(reports::htmlAfterTripleTestLines(s).contains(
        QStringLiteral("<H3>L'amniocentèse est recommandée si le chiffre final est inférieur a 250</H3></CENTER>")));
    QVERIFY(reports::htmlBeforeTripleTestLines(s).contains(
        QStringLiteral("<H3>L'amniocentèse est recommandée si le chiffre est inféreur à 250 (0,4%)</h3>")));
    // Under the historical rules the text report has 12 lines for this case.
    QCOMPARE(reports::textReportLines(s).size(), 12);
    // The method label stays hidden under the historical rules; the 2018 case below expects it
    // shown.
    QVERIFY(w.label_RI_methode->isHidden());
    // The scripted prompts recorded no failures.
    QVERIFY(p.prompts->failures().isEmpty());
    form.close();
}

void TestAdvicePathway::pathwayFollowsTheLaboratory_data()
{
    QTest::addColumn<int>("nuchalTenths"); // the nuchal slider, tenths of a mm
    QTest::addColumn<QString>("laboratory"); // the combined risk typed, 1/N
    QTest::addColumn<QString>("advice");
    QTest::addColumn<bool>("integratedAdvisesOtherwise");
    // Every row from here to 1/1001 uses a 2.5 mm nuchal and changes only the typed laboratory
    // risk.
    QTest::newRow("1/50") << 25 << "50" << kKaryotype << false;
    QTest::newRow("1/51") << 25 << "51" << kCellFreeDna << false;
    QTest::newRow("1/1000") << 25 << "1000" << kCellFreeDna << false;
    QTest::newRow("1/1001") << 25 << "1001" << kNothing << false;
    // A thin nuchal translucency would take the integrated risk past 1/1000.
    QTest::newRow("1/789, thin nuchal") << 10 << "789" << kCellFreeDna << true;
    // A thick one would bring it into the cell-free DNA band.
    QTest::newRow("1/1500, nuchal 3.1 mm") << 31 << "1500" << kNothing << true;
}

// With the 2018 pathway the laboratory's combined risk already holds the nuchal translucency:
// the advice follows it as typed, and the integrated rows are labelled and advise nothing.
void TestAdvicePathway::pathwayFollowsTheLaboratory()
{
    QFETCH(int, nuchalTenths);
    QFETCH(QString, laboratory);
    QFETCH(QString, advice);
    QFETCH(bool, integratedAdvisesOtherwise);
    ReadyProgram p(false);
    QVERIFY(risktexts::setAdviceRules(AdviceRules::Pathway2018));
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    w.dt_DDN->setDate(w.DT_DATE->date().addYears(-35));
    testsupport::dragSlider(w.sb_LCC, 60);
    testsupport::dragSlider(w.sb_CN, nuchalTenths);
    w.button_sero->click();
    w.DT_SERO->setDate(w.DT_DDG->date().addDays(98));
    // Queued before typing, because the notice appears on the first entry of a laboratory risk.
    p.prompts->queue(QStringLiteral("ok")); // the notice on the laboratory's combined risk
    w.rr_MS->setFocus();
    // selectAll makes the typed keys replace the field's current text.
    w.rr_MS->selectAll();
    QTest::keyClicks(w.rr_MS, laboratory);
    QTest::keyClick(w.rr_MS, Qt::Key_Return);
    QCOMPARE(w.rr_MS->text(), laboratory);

    const PregnancySnapshot s = form.snapshot();
    // The integrated risk is still computed, even though the advice ignores it.
    const long long integrated = std::llround(s.integratedDenominatorAtTripleTest);
    QVERIFY(integrated > 0);
    // Where the integrated risk would have advised something else, the case shows the fault.
    if (integratedAdvisesOtherwise)
        QVERIFY(risktexts::pathwayAdvice(integrated) != advice);

    // The status bar's advice follows the typed laboratory risk.
    QCOMPARE(form.statusPanel(QStringLiteral("MSG")), advice);
    QVERIFY(w.label_RI_methode->isVisibleTo(form.panel()));
    QVERIFY(w.label_RI_methode->text().contains(QStringLiteral("méthode de 2009, sans conseil")));
    const QStringList after = reports::htmlAfterTripleTestLines(s);
    QVERIFY(after.contains(QStringLiteral("<H3>") + advice + QStringLiteral("</H3>")));
    QVERIFY(after.contains(QStringLiteral("<H3>RISQUE COMBINE DU LABORATOIRE POUR CETTE PATIENTE : 1/") + laboratory
                           + QStringLiteral("</H3>")));
    // The HTML report names no integrated risk for the patient.
    QVERIFY(!after.join(QString()).contains(QStringLiteral("RISQUE INTEGRE POUR CETTE PATIENTE")));
    QVERIFY(after.contains(QStringLiteral("<H3>") + risktexts::pathwayRuleText() + QStringLiteral("</H3></CENTER>")));
    QVERIFY(!after.contains(QStringLiteral("<H3>L'amniocentèse est recommandée si le chiffre final est inférieur a 250</H3></CENTER>")));
    const QStringList text = reports::textReportLines(s);
    QVERIFY(text.contains(QStringLiteral("Conseil : ") + advice));
    QVERIFY(text.contains(QStringLiteral("Risque Intégré (méthode de 2009, sans conseil : le conseil suit le risque du "
                                         "laboratoire) : ") + s.rr_RI));
    QVERIFY(p.prompts->failures().isEmpty());
    form.close();
}

void TestAdvicePathway::combinedRiskNoticeOncePerSession_data()
{
    QTest::addColumn<bool>("pathway");
    QTest::newRow("historical: no notice") << false;
    QTest::newRow("2018: once") << true;
}

void TestAdvicePathway::combinedRiskNoticeOncePerSession()
{
    QFETCH(bool, pathway);
    ReadyProgram p(false);
    if (pathway)
        QVERIFY(risktexts::setAdviceRules(AdviceRules::Pathway2018));
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    w.button_sero->click();
    // Clears earlier prompts, so the count below sees only the two entries.
    p.prompts->clear();
    if (pathway)
        p.prompts->queue(QStringLiteral("ok"));
    // Two laboratory entries. The 2018 rules show the notice only once per session, so one record
    // is expected; the historical rules show none.
    for (const char* lab : {"300", "1200"}) {
        w.rr_MS->setText(QString::fromLatin1(lab));
        QTest::keyClick(w.rr_MS, Qt::Key_Return);
    }
    QCOMPARE(p.prompts->records().size(), pathway ? 1 : 0);
    if (pathway) {
        QCOMPARE(p.prompts->records().first().title, risktexts::combinedRiskNoticeTitle());
        QVERIFY(p.prompts->records().first().text.contains(QStringLiteral("inclut déjà la clarté nucale")));
    }
    QVERIFY(p.prompts->failures().isEmpty());
    form.close();
}

void TestAdvicePathway::chosenInTheConsole()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    // mnuDEBUG opens the options console, named frm_DEBUG.
    form.action(QStringLiteral("mnuDEBUG"))->trigger();
    auto* console = form.findChild<tools::OptionsConsole*>(QStringLiteral("frm_DEBUG"));
    QVERIFY(console);
    // The two rule choices are found by the object names CONSEIL(0) and CONSEIL(1); the historical
    // one starts checked.
    auto* historical = console->findChild<QRadioButton*>(QStringLiteral("CONSEIL(0)"));
    auto* pathway = console->findChild<QRadioButton*>(QStringLiteral("CONSEIL(1)"));
    QVERIFY(historical && pathway && historical->isChecked());
    QCOMPARE(risktexts::adviceRules(), AdviceRules::Historical);
    pathway->click();
    // A click stores PARCOURS_2018 under CONSEIL_AFFICHE at once and switches the rules in use.
    QCOMPARE(ApiRegKey::read(QStringLiteral("CONSEIL_AFFICHE")), QStringLiteral("PARCOURS_2018"));
    QCOMPARE(risktexts::adviceRules(), AdviceRules::Pathway2018);
    historical->click();
    QCOMPARE(risktexts::adviceRules(), AdviceRules::Historical);
    form.close();
}

void TestAdvicePathway::principleNamesBothRules()
{
    const QString text = formulas::principleText();
    // Each expected phrase must appear in the principle page's text; a failure reports the missing
    // phrase.
    for (const char* part : {"règles de 2009", "Parcours 2018 (ADNlc)", "14 décembre 2018", "1/1000 à 1/51", "à partir de 1/50",
                             "le conseil suit le risque du laboratoire tel qu'il est saisi"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
}

// QTEST_MAIN supplies main, and the .moc include supplies the Q_OBJECT code for the test class.
QTEST_MAIN(TestAdvicePathway)
#include "tst_advice_pathway.moc"
