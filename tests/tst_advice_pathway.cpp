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
#include <QtTest>

using namespace testsupport;
using risktexts::AdviceRules;

namespace {

const QString kKaryotype = QStringLiteral("Caryotype foetal à proposer (ADNlc possible d'abord)");
const QString kCellFreeDna = QStringLiteral("ADNlc T21 à proposer");
const QString kNothing = QStringLiteral("Pas de test complémentaire proposé par ce risque");

// The historical advice of a row, from its thresholds (red up to 1/250, orange up to 1/800).
QString historicalAdvice(long long n)
{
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
    const int historical = int(AdviceRules::Historical), pathway = int(AdviceRules::Pathway2018);
    for (long long n : {50LL, 51LL, 1000LL, 1001LL})
        QTest::addRow("historical 1/%lld", n) << historical << n << historicalAdvice(n);
    QTest::newRow("2018 1/50") << pathway << 50LL << kKaryotype;
    QTest::newRow("2018 1/51") << pathway << 51LL << kCellFreeDna;
    QTest::newRow("2018 1/1000") << pathway << 1000LL << kCellFreeDna;
    QTest::newRow("2018 1/1001") << pathway << 1001LL << kNothing;
    QTest::newRow("2018 1/1") << pathway << 1LL << kKaryotype;
}

void TestAdvicePathway::bands()
{
    QFETCH(int, rules);
    QFETCH(long long, n);
    QFETCH(QString, advice);
    Sandbox sandbox;
    QVERIFY(risktexts::setAdviceRules(AdviceRules(rules)));
    QCOMPARE(risktexts::adviceRules(), AdviceRules(rules));
    QCOMPARE(risktexts::shownAdvice(risktexts::nuchalBand(n), n), advice);
}

void TestAdvicePathway::throughMainWindowAndReports_data()
{
    QTest::addColumn<bool>("pathway");
    QTest::addColumn<long long>("n");
    QTest::addColumn<QString>("advice"); // with the 2018 pathway
    for (bool pathway : {false, true}) {
        const char* name = pathway ? "2018" : "historical";
        QTest::addRow("%s 1/50", name) << pathway << 50LL << kKaryotype;
        QTest::addRow("%s 1/51", name) << pathway << 51LL << kCellFreeDna;
        QTest::addRow("%s 1/1000", name) << pathway << 1000LL << kCellFreeDna;
        QTest::addRow("%s 1/1001", name) << pathway << 1001LL << kNothing;
    }
}

void TestAdvicePathway::throughMainWindowAndReports()
{
    QFETCH(bool, pathway);
    QFETCH(long long, n);
    QFETCH(QString, advice);
    ReadyProgram p(false);
    if (pathway)
        QVERIFY(risktexts::setAdviceRules(AdviceRules::Pathway2018));
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    w.dt_DDN->setDate(w.DT_DATE->date().addYears(-35));
    w.sb_CN->setValue(25);
    w.button_sero->click();
    w.DT_SERO->setDate(w.DT_DDG->date().addDays(98));
    // The laboratory's result whose integrated risk at the triple test is 1/n.
    bool found = false;
    for (int lab = 1; lab <= 10000 && !found; ++lab) {
        w.rr_MS->setText(QString::number(lab));
        found = std::llround(form.snapshot().integratedDenominatorAtTripleTest) == n;
    }
    QVERIFY2(found, "no laboratory result gives that risk");
    QCOMPARE(w.rr_ri_2->text().section(QLatin1Char('/'), -1).toLongLong(), n);

    const PregnancySnapshot s = form.snapshot();
    const QString shown = form.statusPanel(QStringLiteral("MSG"));
    const QStringList after = reports::htmlAfterTripleTestLines(s);
    const QStringList before = reports::htmlBeforeTripleTestLines(s);
    const QStringList text = reports::textReportLines(s);
    const QString historicalAfter =
        QStringLiteral("<H3>L'amniocentèse est recommandée si le chiffre final est inférieur a 250</H3></CENTER>");
    const QString historicalBefore = QStringLiteral("<H3>L'amniocentèse est recommandée si le chiffre est inféreur à 250 (0,4%)</h3>");
    if (pathway) {
        QCOMPARE(shown, advice);
        QVERIFY(after.contains(QStringLiteral("<H3>") + advice + QStringLiteral("</H3>")));
        QVERIFY(!after.contains(historicalAfter));
        QVERIFY(after.contains(QStringLiteral("<H3>") + risktexts::pathwayRuleText() + QStringLiteral("</H3></CENTER>")));
        QVERIFY(!before.contains(historicalBefore));
        QVERIFY(text.contains(QStringLiteral("Conseil : ") + advice));
    } else {
        // The row at the triple test writes only an orange band's advice: the row at the
        // ultrasound gives it.
        QCOMPARE(shown, historicalAdvice(std::llround(s.integratedDenominatorAtUltrasound)));
        QVERIFY(after.contains(historicalAfter));
        QVERIFY(before.contains(historicalBefore));
        QCOMPARE(text.size(), 12);
    }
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
    p.prompts->clear();
    if (pathway)
        p.prompts->queue(QStringLiteral("ok"));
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
    form.action(QStringLiteral("mnuDEBUG"))->trigger();
    auto* console = form.findChild<tools::OptionsConsole*>(QStringLiteral("frm_DEBUG"));
    QVERIFY(console);
    auto* historical = console->findChild<QRadioButton*>(QStringLiteral("CONSEIL(0)"));
    auto* pathway = console->findChild<QRadioButton*>(QStringLiteral("CONSEIL(1)"));
    QVERIFY(historical && pathway && historical->isChecked());
    QCOMPARE(risktexts::adviceRules(), AdviceRules::Historical);
    pathway->click();
    QCOMPARE(ApiRegKey::read(QStringLiteral("CONSEIL_AFFICHE")), QStringLiteral("PARCOURS_2018"));
    QCOMPARE(risktexts::adviceRules(), AdviceRules::Pathway2018);
    historical->click();
    QCOMPARE(risktexts::adviceRules(), AdviceRules::Historical);
    form.close();
}

void TestAdvicePathway::principleNamesBothRules()
{
    const QString text = formulas::principleText();
    for (const char* part : {"règles de 2009", "Parcours 2018 (ADNlc)", "14 décembre 2018", "1/1000 à 1/51", "à partir de 1/50"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
}

QTEST_MAIN(TestAdvicePathway)
#include "tst_advice_pathway.moc"
