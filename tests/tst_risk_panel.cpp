// The risk frames driven like a user: fields set, sliders moved, buttons clicked, and the
// texts, colours, messages and status panels that follow.
#include "tst_risk_host.h"

#include "model/TextForms.h"
#include "core/WidgetProps.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/ScriptedPrompts.h"
#include "risk/RiskPanel.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include "SliderMoves.h"
#include <QtTest>

namespace {

// The date the clock is fixed to in initTestCase; every default date checked below counts back
// from it.
const QDate kToday(2010, 6, 15);

// "red", "orange" or "green" from the colours of a field, or the colours themselves.
QString band(const QWidget* w)
{
    // Colours are compared by name as #rrggbb; a pair that is none of the three bands is returned
    // as back/fore so a failing comparison shows the real colours.
    const QString back = widgetprops::backColour(w).name();
    const QString fore = widgetprops::foreColour(w).name();
    if (back == QLatin1String("#ff0000") && fore == QLatin1String("#ffffff"))
        return QStringLiteral("red");
    if (back == QLatin1String("#ff8000") && fore == QLatin1String("#ffffff"))
        return QStringLiteral("orange");
    if (back == QLatin1String("#00ff00") && fore == QLatin1String("#000000"))
        return QStringLiteral("green");
    return back + QLatin1Char('/') + fore;
}

QLineEdit* innerLine(QWidget* w)
{
    // Date edits and editable combo boxes draw their text in an inner QLineEdit; clicks meant for
    // the text are sent to the first one findChild returns.
    return w->findChild<QLineEdit*>();
}

// One blank record in a panel, as the main window has it after start-up.
struct Session {
    // Members are built in declaration order: the host and the prompt guard exist before the panel
    // is constructed with the host, and w is bound only after the panel.
    FakeRiskHost host;
    prompts::ScriptedPromptGuard prompts;
    RiskPanel panel{host};
    const RiskWidgets& w = panel.widgets();

    Session() { panel.applyDefaults(); }

    prompts::ScriptedPromptService& service() { return prompts.service(); }

    // A mother of 35 calendar years on the date of the measurement (12784 days: 1/384).
    void mother35() { w.dt_DDN->setDate(w.DT_DATE->date().addYears(-35)); }
    // The serum frame shown by the triple-test button, with the test at 16 weeks, after an
    // ultrasound whose translucency was measured at the median.
    void serumAt16Weeks()
    {
        // The translucency is set to 1.5 mm, the median for the default 55 mm, before the button
        // shows the serum frame; 98 days after DT_DDG plus the 14 the panel adds make 112 days, 16
        // weeks.
        testsupport::dragSlider(w.sb_CN, 15);
        w.button_sero->click();
        w.DT_SERO->setDate(w.DT_DDG->date().addDays(98));
    }
    // Return ends the editing of a field, which is when the tests expect names to be capitalised
    // and the record name rebuilt.
    void leave(QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }
};

} // namespace

class TstRiskPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void defaults();
    void ageLimits_data();
    void ageLimits();
    void ageAtUltrasoundWithDecimalComma();
    void historyOfTrisomy_data();
    void historyOfTrisomy();
    void nuchalRisk_data();
    void nuchalRisk();
    void crlOutsideWindow();
    void serumResult_data();
    void serumResult();
    void serumAboveScaleRecomputesNothing();
    void serumWithHistory();
    void integratedRowsAndAdvice();
    void tripleTestCaption();
    void tripleTestTagOnlyChangeRefreshes();
    void deliveryDate_data();
    void deliveryDate();
    void startFromDdr();
    void measurementDateRule();
    void dateClicks();
    void tripleTestButton();
    void serumViewCommand();
    void frameDoubleClicks();
    void nuchalViewCommand();
    void plusMinusKeys_data();
    void plusMinusKeys();
    void scaleButtons_data();
    void scaleButtons();
    void identityFields();
    void firstNameList();
    void laboratoryList();
    void addressWrittenToRecord();
    void markers();
    void chainRunsEachRefreshOnce();
};

// Fixing the clock at kToday makes every default date reproducible; cleanupTestCase passes a null
// date time.
void TstRiskPanel::initTestCase()
{
    clock_service::setFixed(QDateTime(kToday, QTime(10, 0)));
}

void TstRiskPanel::cleanupTestCase()
{
    clock_service::setFixed(QDateTime());
}

void TstRiskPanel::defaults()
{
    Session s;
    const RiskWidgets& w = s.w;
    // applyDefaults must show no prompt.
    QVERIFY(s.service().records().isEmpty());

    QCOMPARE(w.DT_DATE->date(), kToday);
    QCOMPARE(w.dt_DDN->date(), kToday.addYears(-20));
    // The defaults count back from kToday: birth 20 years, DDR 42 days (the "6 SA" status panel),
    // DDG 28 days; the due date is DDG plus nine months, 18/05/2010 to 18/02/2011.
    QCOMPARE(w.dt_DDR->date(), kToday.addDays(-42));
    QCOMPARE(w.DT_DDG->date(), kToday.addDays(-28));
    QCOMPARE(w.Label_DPA->text(), QStringLiteral("18/02/2011"));
    QCOMPARE(s.host.panels.value(QStringLiteral("SA")), QStringLiteral("6 SA"));
    QCOMPARE(s.host.panels.value(QStringLiteral("MED")), s.host.doctor);

    QCOMPARE(w.Age->text(), QStringLiteral("20 ans "));
    // The tooltip counts days: 20 years with the five leap days between them make 7305.
    QCOMPARE(w.Age->toolTip(), QStringLiteral("7305 j."));
    QCOMPARE(w.rr_AGE->text(), QStringLiteral("1/1513 a terme"));
    QCOMPARE(widgetprops::tag(w.rr_AGE), QStringLiteral("1513"));
    QCOMPARE(band(w.rr_AGE), QStringLiteral("green"));

    QCOMPARE(w.sb_LCC->value(), 55);
    QCOMPARE(w.LCC->text(), QStringLiteral("55 mm"));
    QCOMPARE(w.labelCN50->text(), QStringLiteral("Nuque Médiane d'un Embryon de 55 mm = 1,5 mm"));
    QCOMPARE(w.sb_CN->value(), 15);
    QCOMPARE(w.CN->text(), QStringLiteral("1,5 mm"));
    QCOMPARE(w.LabelMOM->text(), QStringLiteral("- MoM     = 1 (Mesure Rapportée a la Médiane)"));
    QCOMPARE(w.LabelDELTA->text(), QStringLiteral("- DELTA = 0 (Différence avec la Médiane)"));
    QCOMPARE(w.LabelLR->text(), QStringLiteral("- Rapport de vraisemblance : (LR) = 0,22"));
    // 55 mm gives 84 days, 12 weeks; JG and the post-ultrasound start are 14 days fewer, 70 days
    // before 15/06/2010, hence 06/04/2010.
    QCOMPARE(w.JG->text(), QStringLiteral("70 j."));
    QCOMPARE(w.Label_DDG_PostEcho->text(), QStringLiteral("mardi 06 avr. 2010"));
    QCOMPARE(w.label_sa_cn->text(), QStringLiteral("12 S.A"));
    QCOMPARE(widgetprops::tag(w.label_sa_cn), QStringLiteral("12"));
    // DT_SERO is three months after that start, 06/07; from DDG on 18/05 that is 49 days, plus 14
    // makes 63, 9 weeks, outside the triple-test window, so the caption says Hors Normes while the
    // tag keeps 9.
    QCOMPARE(w.DT_SERO->date(), QDate(2010, 7, 6));
    QCOMPARE(w.Label_sa_TRI->text(), QStringLiteral("Hors Normes: 14 < SA < 17"));
    QCOMPARE(widgetprops::tag(w.Label_sa_TRI), QStringLiteral("9"));
    QCOMPARE(w.rr_age_1->text(), QStringLiteral("a 12 S.A = 1/1059"));

    QCOMPARE(w.sb_MS->value(), 250);
    QCOMPARE(w.rr_MS->text(), QStringLiteral("250"));
    QVERIFY(w.FrameSERO->isHidden());
    QVERIFY(!w.button_sero->isHidden());
    QVERIFY(!w.chk_marqueurs_nonfaits->isHidden());
    // The triple-test row stays hidden as long as the serum frame is.
    QVERIFY(w.rr_age_2->isHidden());
    QVERIFY(!s.panel.serumViewAction()->isChecked());
    QVERIFY(s.panel.nuchalViewAction()->isChecked());
    QCOMPARE(s.panel.serumViewAction()->shortcut(), QKeySequence(Qt::Key_F4));
    QVERIFY(w.atcd_T21_Non->isChecked());
    QCOMPARE(w.Geste->currentText(), QStringLiteral("1"));
    QCOMPARE(w.alphaFP->text(), QStringLiteral("0.00"));
    QCOMPARE(w.Estriol->text(), QStringLiteral("0.00"));

    // The two history buttons are named as one indexed group, Oui at 0 and Non at 1.
    QCOMPARE(w.atcd_T21_Oui->objectName(), QStringLiteral("atcd_T21(0)"));
    QCOMPARE(w.atcd_T21_Non->objectName(), QStringLiteral("atcd_T21(1)"));
}

void TstRiskPanel::ageLimits_data()
{
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("extraDays");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("yearsAfter"); // the birth date afterwards, in years before DT_DATE
    QTest::addColumn<QString>("risk");
    QTest::addColumn<QString>("riskBand");

    QTest::newRow("20 years") << 20 << 0 << QString() << QString() << 20 << "1/1513 a terme" << "green";
    QTest::newRow("35 years") << 35 << 0 << QString() << QString() << 35 << "1/384 a terme" << "orange";
    // Above 45 years the birth date is refused with an information prompt and moved to 45 years
    // before the measurement; a 17-year-old is moved to 20 years, although 18 is accepted as
    // typed.
    QTest::newRow("47 years") << 47 << 0 << "MERE TROP AGEE" << "L'AGE DOIT ETRE DE 45 ANS AU PLUS" << 45
                              << "1/29 a terme" << "red";
    QTest::newRow("46 years 100 days") << 46 << 100 << "MERE TROP AGEE" << "L'AGE DOIT ETRE DE 45 ANS AU PLUS" << 45
                                       << "1/29 a terme" << "red";
    QTest::newRow("17 years") << 17 << 0 << "MERE TROP JEUNE" << "L'AGE DOIT ETRE DE 20 ANS AU MOINS" << 20
                              << "1/1513 a terme" << "green";
    QTest::newRow("18 years accepted") << 18 << 0 << QString() << QString() << 18 << "1/1537 a terme" << "green";
}

void TstRiskPanel::ageLimits()
{
    QFETCH(int, years);
    QFETCH(int, extraDays);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, yearsAfter);
    QFETCH(QString, risk);
    QFETCH(QString, riskBand);

    Session s;
    // Only refused ages bring a prompt, so the scripted answer is queued for those rows alone.
    if (!title.isEmpty())
        s.service().queue(QStringLiteral("ok"));
    const QDate reference = s.w.DT_DATE->date();
    s.w.dt_DDN->setDate(reference.addYears(-years).addDays(-extraDays));

    const auto& records = s.service().records();
    if (title.isEmpty()) {
        QVERIFY(records.isEmpty());
        QCOMPARE(s.w.dt_DDN->date(), reference.addYears(-years).addDays(-extraDays));
    } else {
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].title, title);
        QCOMPARE(records[0].text, text);
        QCOMPARE(records[0].icon, prompts::Icon::Information);
        QCOMPARE(s.w.dt_DDN->date(), reference.addYears(-yearsAfter));
    }
    QVERIFY(s.service().failures().isEmpty());
    QCOMPARE(s.w.rr_AGE->text(), risk);
    QCOMPARE(band(s.w.rr_AGE), riskBand);
}

void TstRiskPanel::ageAtUltrasoundWithDecimalComma()
{
    Session s;
    s.mother35();
    testsupport::dragSlider(s.w.sb_LCC, 60); // 87 days: 12 weeks 3 days
    QCOMPARE(s.w.label_sa_cn->text(), QStringLiteral("12,3 S.A"));
    QCOMPARE(widgetprops::tag(s.w.label_sa_cn), QStringLiteral("12,3"));
    QCOMPARE(s.w.rr_AGE->text(), QStringLiteral("1/384 a terme"));
    // The risk at 12,3 weeks is higher than at term, 1/269 against 1/384, which puts it in the
    // orange band.
    QCOMPARE(s.w.rr_age_1->text(), QStringLiteral("a 12,3 S.A = 1/269"));
    QCOMPARE(band(s.w.rr_age_1), QStringLiteral("orange"));
    QCOMPARE(s.panel.values().ageInDays, 12784);
}

void TstRiskPanel::historyOfTrisomy_data()
{
    QTest::addColumn<int>("years");
    QTest::addColumn<QString>("withHistory");
    QTest::addColumn<QString>("withHistoryBand");
    QTest::addColumn<QString>("without");
    QTest::newRow("20 years") << 20 << "1/123 a terme" << "red" << "1/1513 a terme";
    QTest::newRow("35 years") << 35 << "1/99 a terme" << "red" << "1/384 a terme";
}

void TstRiskPanel::historyOfTrisomy()
{
    QFETCH(int, years);
    QFETCH(QString, withHistory);
    QFETCH(QString, withHistoryBand);
    QFETCH(QString, without);

    Session s;
    s.w.dt_DDN->setDate(s.w.DT_DATE->date().addYears(-years));
    s.w.atcd_T21_Oui->click();
    // A history adds 0.0075 to the probability at term: about 1/1513 becomes 1/122.5, shown as
    // 1/123, and 1/384 becomes about 1/99; clicking Non takes the increment back to 0.
    QCOMPARE(s.panel.values().historyIncrement, 0.0075f);
    QCOMPARE(s.w.rr_AGE->text(), withHistory);
    QCOMPARE(band(s.w.rr_AGE), withHistoryBand);
    s.w.atcd_T21_Non->click();
    QCOMPARE(s.panel.values().historyIncrement, 0.0f);
    QCOMPARE(s.w.rr_AGE->text(), without);
}

void TstRiskPanel::nuchalRisk_data()
{
    QTest::addColumn<int>("crl");
    QTest::addColumn<int>("ntTenths");
    QTest::addColumn<QString>("median");
    QTest::addColumn<QString>("mom");
    QTest::addColumn<QString>("lr");
    QTest::addColumn<QString>("risk");
    QTest::addColumn<QString>("riskBand");
    QTest::addColumn<QString>("atUltrasound");

    // A translucency at the median gives MoM 1 and a ratio of 0.22, so the risk at term is about
    // 384/0.22, 1/1747, for the mother of 35.
    QTest::newRow("CRL 55, NT 1.5") << 55 << 15 << "Nuque Médiane d'un Embryon de 55 mm = 1,5 mm"
                                    << "- MoM     = 1 (Mesure Rapportée a la Médiane)"
                                    << "- Rapport de vraisemblance : (LR) = 0,22" << "1/1747 a terme" << "green"
                                    << "a 12 S.A = 1/1223";
    QTest::newRow("CRL 55, NT 3.0") << 55 << 30 << "Nuque Médiane d'un Embryon de 55 mm = 1,5 mm"
                                    << "- MoM     = 2 (Mesure Rapportée a la Médiane)"
                                    << "- Rapport de vraisemblance : (LR) = 11,87" << "1/32 a terme" << "red"
                                    << "a 12 S.A = 1/23";
    // 1.0 mm against a 1.5 mm median is a MoM of about 0.67, floored to 0.78 before the ratio.
    QTest::newRow("CRL 55, NT 1.0: MoM floored") << 55 << 10 << "Nuque Médiane d'un Embryon de 55 mm = 1,5 mm"
                                                 << "- MoM     = 0,78 (Mesure Rapportée a la Médiane)"
                                                 << "- Rapport de vraisemblance : (LR) = 0,16" << "1/2352 a terme"
                                                 << "green" << "a 12 S.A = 1/1646";
    QTest::newRow("CRL 62, NT 2.5") << 62 << 25 << "Nuque Médiane d'un Embryon de 62 mm = 1,6 mm"
                                    << "- MoM     = 1,56 (Mesure Rapportée a la Médiane)"
                                    << "- Rapport de vraisemblance : (LR) = 1,68" << "1/228 a terme" << "red"
                                    << "a 12,3 S.A = 1/160";
    // The ratio is capped at 1000, so the risk comes out as 1/1, never below one.
    QTest::newRow("CRL 45, NT 6.0: above certainty") << 45 << 60 << "Nuque Médiane d'un Embryon de 45 mm = 1,2 mm"
                                                     << "- MoM     = 5 (Mesure Rapportée a la Médiane)"
                                                     << "- Rapport de vraisemblance : (LR) = 1000" << "1/1 a terme"
                                                     << "red" << "a 11,2 S.A = 1/1";
}

void TstRiskPanel::nuchalRisk()
{
    QFETCH(int, crl);
    QFETCH(int, ntTenths);
    QFETCH(QString, median);
    QFETCH(QString, mom);
    QFETCH(QString, lr);
    QFETCH(QString, risk);
    QFETCH(QString, riskBand);
    QFETCH(QString, atUltrasound);

    Session s;
    s.mother35();
    testsupport::dragSlider(s.w.sb_LCC, crl);
    testsupport::dragSlider(s.w.sb_CN, ntTenths);
    QCOMPARE(s.w.labelCN50->text(), median);
    QCOMPARE(s.w.LabelMOM->text(), mom);
    QCOMPARE(s.w.LabelLR->text(), lr);
    QCOMPARE(s.w.rr_CN->text(), risk);
    QCOMPARE(band(s.w.rr_CN), riskBand);
    QCOMPARE(s.w.rr_cn_1->text(), atUltrasound);
    // The tag holds the denominator alone, taken here from between the slash and the first space
    // of the text.
    QCOMPARE(widgetprops::tag(s.w.rr_CN), risk.section(QLatin1Char('/'), 1).section(QLatin1Char(' '), 0, 0));
    QVERIFY(s.service().records().isEmpty());
}

void TstRiskPanel::crlOutsideWindow()
{
    Session s;
    s.mother35();
    testsupport::dragSlider(s.w.sb_CN, 20);
    const QString cn = s.w.CN->text();
    const QString median = s.w.labelCN50->text();
    const QString risk = s.w.rr_CN->text();

    // 44 mm is below the accepted 45: the status message asks for a new appointment and every
    // caption, the translucency and the 55 mm kept in values stay as they were.
    testsupport::dragSlider(s.w.sb_LCC, 44);
    QCOMPARE(s.host.panels.value(QStringLiteral("MSG")), QStringLiteral("RECONVOQUER => L'Embryon doit mesurer PLUS DE 45 mm!!!"));
    QCOMPARE(s.w.LCC->text(), QStringLiteral("55 mm"));
    QCOMPARE(s.w.labelCN50->text(), median);
    QCOMPARE(s.w.sb_CN->value(), 20);
    QCOMPARE(s.w.CN->text(), cn);
    QCOMPARE(s.w.rr_CN->text(), risk);
    QCOMPARE(s.panel.values().crownRumpLength, int16_t(55));
    QCOMPARE(s.w.JG->text(), QStringLiteral("70 j."));

    testsupport::dragSlider(s.w.sb_LCC, 38);
    QCOMPARE(s.host.panels.value(QStringLiteral("MSG")), QStringLiteral("RECONVOQUER => L'Embryon doit mesurer PLUS DE 45 mm!!!"));
    // 84 mm is accepted and dates to 13 weeks 3 days.
    testsupport::dragSlider(s.w.sb_LCC, 84);
    QCOMPARE(s.w.LCC->text(), QStringLiteral("84 mm"));
    QCOMPARE(s.w.label_sa_cn->text(), QStringLiteral("13,3 S.A"));
}

void TstRiskPanel::serumResult_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("integrated");
    QTest::addColumn<QString>("integratedBand");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("ratioBand");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<bool>("refused");

    const QString green = QStringLiteral("L'amniocentèse ne semble pas justifiée par ce risque.");
    const QString orange = QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE");
    const QString red = QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!");
    // The integrated risk is the serum denominator over the nuchal ratio (about 1000/0.22,
    // 1/4546), and the ratio column is the age denominator at the triple test, 301.97, over the
    // serum result: 1000 gives 0,3; the advice follows the band of the integrated risk.
    QTest::newRow("1000") << "1000" << "1000" << "1/4546 a terme" << "green" << "0,3" << "green" << green << false;
    QTest::newRow("100") << "100" << "100" << "1/455 a terme" << "orange" << "3,02" << "red" << orange << false;
    // Text that is not a number, zero and negative values all become 1; only a negative value also
    // brings an error prompt, and a decimal comma rounds to the nearest whole number.
    QTest::newRow("abc") << "abc" << "1" << "1/5 a terme" << "red" << "301,97" << "red" << red << false;
    QTest::newRow("0") << "0" << "1" << "1/5 a terme" << "red" << "301,97" << "red" << red << false;
    QTest::newRow("-5") << "-5" << "1" << "1/5 a terme" << "red" << "301,97" << "red" << red << true;
    QTest::newRow("decimal comma") << "999,6" << "1000" << "1/4546 a terme" << "green" << "0,3" << "green" << green << false;
}

void TstRiskPanel::serumResult()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, integrated);
    QFETCH(QString, integratedBand);
    QFETCH(QString, ratio);
    QFETCH(QString, ratioBand);
    QFETCH(QString, advice);
    QFETCH(bool, refused);

    Session s;
    s.mother35();
    s.serumAt16Weeks();
    QCOMPARE(s.w.rr_age_2->text(), QStringLiteral("a 16 S.A = 1/302"));
    // Queued only for the row that expects the error prompt.
    if (refused)
        s.service().queue(QStringLiteral("ok"));

    s.w.rr_MS->setText(typed);
    QCOMPARE(s.w.rr_MS->text(), shown);
    // The slider follows the accepted value, not the typed text.
    QCOMPARE(s.w.sb_MS->value(), shown.toInt());
    QCOMPARE(s.w.rr_RI->text(), integrated);
    QCOMPARE(band(s.w.rr_RI), integratedBand);
    QCOMPARE(s.w.RV_MS->text(), ratio);
    QCOMPARE(band(s.w.RV_MS), ratioBand);
    QCOMPARE(s.host.panels.value(QStringLiteral("MSG")), advice);
    if (refused) {
        QCOMPARE(s.service().records().size(), 1);
        QCOMPARE(s.service().records()[0].title, QStringLiteral("Nombre trop petit"));
        QCOMPARE(s.service().records()[0].text, QStringLiteral("Un risque inférieur a 1 n'est pas géré par ce programme"));
        QCOMPARE(s.service().records()[0].icon, prompts::Icon::Error);
    } else {
        QVERIFY(s.service().records().isEmpty());
    }
    QVERIFY(s.service().failures().isEmpty());
}

void TstRiskPanel::serumAboveScaleRecomputesNothing()
{
    Session s;
    s.mother35();
    s.serumAt16Weeks();
    s.w.rr_MS->setText(QStringLiteral("1000"));
    const QString integrated = s.w.rr_RI->text();
    const QString ratio = s.w.RV_MS->text();

    // A result above the slider's 10000 stays in the field but is taken up nowhere: the slider,
    // the stored denominator and the rows keep the values of 1000.
    s.w.rr_MS->setText(QStringLiteral("20000"));
    QCOMPARE(s.w.rr_MS->text(), QStringLiteral("20000"));
    QCOMPARE(s.w.sb_MS->value(), 1000);
    QCOMPARE(s.w.rr_RI->text(), integrated);
    QCOMPARE(s.w.RV_MS->text(), ratio);
    QCOMPARE(s.panel.values().serumDenominator, 1000);
}

void TstRiskPanel::serumWithHistory()
{
    Session s;
    s.mother35();
    s.serumAt16Weeks();
    s.w.rr_MS->setText(QStringLiteral("1000"));
    s.w.atcd_T21_Oui->click();
    // With a history the serum denominator takes the 0.0075 as well: 1/1000 plus 0.0075 is 0.0085,
    // about 1/118, and 118/0.22 gives the integrated 1/536.
    QCOMPARE(s.panel.values().serumDenominator, 118);
    QCOMPARE(s.w.rr_RI->text(), QStringLiteral("1/536 a terme"));
    QCOMPARE(band(s.w.rr_RI), QStringLiteral("orange"));
}

void TstRiskPanel::integratedRowsAndAdvice()
{
    Session s;
    s.mother35();
    s.serumAt16Weeks();
    s.w.rr_MS->setText(QStringLiteral("1000"));
    // The row at the ultrasound scales the integrated denominator to 12 weeks, the row at the test
    // to 16; both stay green.
    QCOMPARE(s.w.rr_ri_1->text(), QStringLiteral("A 12 S.A = 1/3181"));
    QCOMPARE(s.w.rr_ri_2->text(), QStringLiteral("A 16 S.A = 1/3572"));
    QCOMPARE(band(s.w.rr_ri_1), QStringLiteral("green"));
    QCOMPARE(band(s.w.rr_ri_2), QStringLiteral("green"));

    // At 17 weeks the row at the triple test has the larger denominator: its orange band
    // overrides the advice of a red row at the ultrasound.
    s.w.DT_SERO->setDate(s.w.DT_DDG->date().addDays(105));
    // 105 days plus the 14 added make 119, 17 weeks.
    QCOMPARE(widgetprops::tag(s.w.Label_sa_TRI), QStringLiteral("17"));
    s.w.rr_MS->setText(QStringLiteral("75"));
    QCOMPARE(s.w.rr_RI->text(), QStringLiteral("1/341 a terme"));
    QCOMPARE(s.w.rr_ri_1->text(), QStringLiteral("A 12 S.A = 1/239"));
    QCOMPARE(s.w.rr_ri_2->text(), QStringLiteral("A 17 S.A = 1/274"));
    QCOMPARE(band(s.w.rr_RI), QStringLiteral("orange"));
    QCOMPARE(band(s.w.rr_ri_1), QStringLiteral("red"));
    QCOMPARE(band(s.w.rr_ri_2), QStringLiteral("orange"));
    QCOMPARE(s.host.panels.value(QStringLiteral("MSG")), QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE"));

    // Otherwise the advice is that of the row at the ultrasound.
    s.w.rr_MS->setText(QStringLiteral("286"));
    QCOMPARE(s.w.rr_RI->text(), QStringLiteral("1/1300 a terme"));
    QCOMPARE(s.w.rr_ri_2->text(), QStringLiteral("A 17 S.A = 1/1044"));
    QCOMPARE(s.host.panels.value(QStringLiteral("MSG")), QStringLiteral("L'amniocentèse ne semble pas justifiée par ce risque."));
    // With 220 the row at the test turns green above 800, yet the advice stays the orange of the
    // row at the ultrasound.
    s.w.rr_MS->setText(QStringLiteral("220"));
    QCOMPARE(s.w.rr_RI->text(), QStringLiteral("1/1000 a terme"));
    QCOMPARE(s.w.rr_ri_1->text(), QStringLiteral("A 12 S.A = 1/700"));
    QCOMPARE(s.w.rr_ri_2->text(), QStringLiteral("A 17 S.A = 1/803"));
    QCOMPARE(band(s.w.rr_RI), QStringLiteral("green"));
    QCOMPARE(band(s.w.rr_ri_1), QStringLiteral("orange"));
    QCOMPARE(band(s.w.rr_ri_2), QStringLiteral("green"));
    QCOMPARE(s.host.panels.value(QStringLiteral("MSG")), QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE"));

    // With CRL 45 and NT 6.0 every integrated row is certain: 1/1, never 1/0.
    testsupport::dragSlider(s.w.sb_LCC, 45);
    testsupport::dragSlider(s.w.sb_CN, 60);
    s.w.rr_MS->setText(QStringLiteral("1"));
    // 1 divided by the capped ratio of 1000 rounds to 0 and is raised to 1, so every row reads
    // 1/1.
    QCOMPARE(s.w.rr_RI->text(), QStringLiteral("1/1 a terme"));
    QCOMPARE(s.w.rr_ri_1->text(), QStringLiteral("A 11,2 S.A = 1/1"));
    QCOMPARE(band(s.w.rr_RI), QStringLiteral("red"));
    QCOMPARE(s.host.panels.value(QStringLiteral("MSG")), QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!"));
}

void TstRiskPanel::tripleTestCaption()
{
    Session s;
    s.w.DT_DDG->setDate(QDate(2009, 3, 1));
    s.w.DT_SERO->setDate(QDate(2009, 6, 15));
    // From 01/03 to 15/06/2009 is 106 days, 120 with the 14 added; 120 days are 17.14 weeks, so
    // the tag is in tenths of a week, "17,1".
    QCOMPARE(s.w.Label_sa_TRI->text(), QStringLiteral("17,1 S.A"));
    QCOMPARE(widgetprops::tag(s.w.Label_sa_TRI), QStringLiteral("17,1"));
    QCOMPARE(s.w.rr_age_2->text(), QStringLiteral("a 17,1 S.A = 1/1215"));

    s.w.DT_SERO->setDate(QDate(2009, 3, 1).addDays(112));
    // 112 plus 14 days give exactly 18 weeks, shown without a decimal.
    QCOMPARE(s.w.Label_sa_TRI->text(), QStringLiteral("18 S.A"));
    s.w.DT_SERO->setDate(QDate(2009, 3, 1).addDays(76));
    QCOMPARE(s.w.Label_sa_TRI->text(), QStringLiteral("Hors Normes: 14 < SA < 17"));
    // 76 plus 14 days is 90, 12.86 weeks rounded to "12,9": outside the window the caption changes
    // but the tag keeps the term.
    QCOMPARE(widgetprops::tag(s.w.Label_sa_TRI), QStringLiteral("12,9"));
}

void TstRiskPanel::tripleTestTagOnlyChangeRefreshes()
{
    // 11 and 12 weeks share the caption "Hors Normes": the risks at the triple test still follow.
    Session s;
    s.mother35();
    s.w.DT_SERO->setDate(s.w.DT_DDG->date().addDays(63));
    QCOMPARE(s.w.Label_sa_TRI->text(), QStringLiteral("Hors Normes: 14 < SA < 17"));
    // 63 plus 14 days is 11 weeks.
    QCOMPARE(s.w.rr_age_2->text(), QStringLiteral("a 11 S.A = 1/259"));
    s.w.DT_SERO->setDate(s.w.DT_DDG->date().addDays(70));
    QCOMPARE(s.w.Label_sa_TRI->text(), QStringLiteral("Hors Normes: 14 < SA < 17"));
    // 70 plus 14 days is 12 weeks: only the tag changed, yet the row at the test was refreshed.
    QCOMPARE(s.w.rr_age_2->text(), QStringLiteral("a 12 S.A = 1/269"));
}

void TstRiskPanel::deliveryDate_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("expected");
    // Nine months after 31/05/2010 has no 31st, so the date falls back to the last day of
    // February.
    QTest::newRow("31/05/2010") << QDate(2010, 5, 31) << QStringLiteral("28/02/2011");
    QTest::newRow("15/09/2009") << QDate(2009, 9, 15) << QStringLiteral("15/06/2010");
}

void TstRiskPanel::deliveryDate()
{
    QFETCH(QDate, start);
    QFETCH(QString, expected);
    Session s;
    s.w.DT_DDG->setDate(start);
    QCOMPARE(s.w.Label_DPA->text(), expected);
}

void TstRiskPanel::startFromDdr()
{
    Session s;
    s.w.dt_DDR->setDate(QDate(2010, 1, 1));
    // Command6 puts DDG 14 days after the DDR, and the due date follows DDG.
    s.w.Command6->click();
    QCOMPARE(s.w.DT_DDG->date(), QDate(2010, 1, 15));
    QCOMPARE(s.w.Label_DPA->text(), QStringLiteral("15/10/2010"));

    // Mouse clicks need the panel shown and exposed.
    s.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.panel));
    s.w.dt_DDR->setDate(QDate(2010, 2, 1));
    // A double click on the DDR text does the same as Command6 and leaves the DDR itself
    // unchanged.
    QTest::mouseDClick(innerLine(s.w.dt_DDR), Qt::LeftButton);
    QCOMPARE(s.w.DT_DDG->date(), QDate(2010, 2, 15));
    QCOMPARE(s.w.dt_DDR->date(), QDate(2010, 2, 1));
}

void TstRiskPanel::measurementDateRule()
{
    Session s;
    s.mother35();
    QCOMPARE(s.w.rr_AGE->text(), QStringLiteral("1/384 a terme"));
    const int rebuilds = s.host.rebuilds;
    // A year later the same mother is 36: the age, the risk and the dating follow the new date.
    s.w.DT_DATE->setDate(kToday.addYears(1));
    QCOMPARE(s.w.Age->text(), QStringLiteral("36 ans "));
    QVERIFY(s.w.rr_AGE->text() != QStringLiteral("1/384 a terme"));
    // The ultrasound start stays 70 days, the 55 mm dating, before the new measurement date, and
    // DT_SERO three months after it; the record name is rebuilt as well.
    QCOMPARE(s.panel.values().ultrasoundStart, kToday.addYears(1).addDays(-70));
    QCOMPARE(s.w.DT_SERO->date(), textforms::addMonths(kToday.addYears(1).addDays(-70), 3));
    QVERIFY(s.host.rebuilds > rebuilds);
}

void TstRiskPanel::dateClicks()
{
    Session s;
    s.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.panel));

    s.w.DT_DATE->setDate(QDate(2010, 6, 1));
    // A double click or a right click on the measurement date puts back today's date from the
    // fixed clock.
    QTest::mouseDClick(innerLine(s.w.DT_DATE), Qt::LeftButton);
    QCOMPARE(s.w.DT_DATE->date(), kToday);

    s.w.DT_DATE->setDate(QDate(2010, 6, 1));
    QTest::mouseClick(innerLine(s.w.DT_DATE), Qt::RightButton);
    QCOMPARE(s.w.DT_DATE->date(), kToday);

    const QDate start = s.panel.values().ultrasoundStart;
    s.w.DT_SERO->setDate(QDate(2010, 1, 1));
    // On the serum date a double click restores three months after the ultrasound start, and on
    // DDG the start itself.
    QTest::mouseDClick(innerLine(s.w.DT_SERO), Qt::LeftButton);
    QCOMPARE(s.w.DT_SERO->date(), textforms::addMonths(start, 3));

    QTest::mouseDClick(innerLine(s.w.DT_DDG), Qt::LeftButton);
    QCOMPARE(s.w.DT_DDG->date(), start);

    // Clicks on the birth date are reported as signals, one per kind of click.
    QSignalSpy birthDouble(&s.panel, &RiskPanel::birthDateDoubleClicked);
    QSignalSpy birthRight(&s.panel, &RiskPanel::birthDateRightClicked);
    QTest::mouseDClick(innerLine(s.w.dt_DDN), Qt::LeftButton);
    QTest::mouseClick(innerLine(s.w.dt_DDN), Qt::RightButton);
    QCOMPARE(birthDouble.count(), 1);
    QCOMPARE(birthRight.count(), 1);
}

void TstRiskPanel::tripleTestButton()
{
    Session s;
    const int shows = s.host.shows;
    // A checked box of markers not done is unchecked and hidden by the button.
    s.w.chk_marqueurs_nonfaits->setChecked(true);
    s.w.button_sero->click();
    // The button puts DDG on the ultrasound start and DT_SERO three months later: 06/04 to 06/07
    // is 91 days, 105 with the 14 added, 15 weeks.
    const QDate start = s.panel.values().ultrasoundStart;
    QCOMPARE(s.w.DT_DDG->date(), start);
    QCOMPARE(s.w.DT_SERO->date(), textforms::addMonths(start, 3));
    QCOMPARE(s.w.Label_sa_TRI->text(), QStringLiteral("15 S.A"));
    QCOMPARE(widgetprops::tag(s.w.Label_sa_TRI), QStringLiteral("15"));
    QVERIFY(!s.w.FrameSERO->isHidden());
    QVERIFY(s.w.button_sero->isHidden());
    QVERIFY(s.w.chk_marqueurs_nonfaits->isHidden());
    QVERIFY(!s.w.chk_marqueurs_nonfaits->isChecked());
    QVERIFY(s.panel.serumViewAction()->isChecked());
    for (QLineEdit* f : {s.w.rr_age_2, s.w.rr_cn_2, s.w.rr_ri_2})
        QVERIFY(!f->isHidden());
    // The button also asks the host to show its main window.
    QVERIFY(s.host.shows > shows);
    QVERIFY(s.panel.values().serumFrameShown);
    // No laboratory's result yet: the field waits for it, no risk is integrated from the
    // slider's starting value.
    QCOMPARE(s.w.rr_MS->text(), QString());
    QCOMPARE(s.w.rr_RI->text(), QString());
    QCOMPARE(s.w.rr_ri_2->text(), QString());
    QCOMPARE(s.w.RV_MS->text(), QString());
    // Once typed, the integrated rows are filled.
    s.w.rr_MS->setText(QStringLiteral("250"));
    QCOMPARE(s.w.rr_RI->text(), QStringLiteral("1/1137 a terme"));
    QCOMPARE(s.w.rr_ri_2->text(), QStringLiteral("A 15 S.A = 1/872"));
}

void TstRiskPanel::serumViewCommand()
{
    Session s;
    s.mother35();
    QAction* view = s.panel.serumViewAction();
    // Triggering the checkable action shows the frame; a second trigger hides it and brings back
    // the triple-test button.
    view->trigger();
    QVERIFY(view->isChecked());
    QVERIFY(!s.w.FrameSERO->isHidden());
    // Without a laboratory's result the field waits for one: the age risk is no result.
    QCOMPARE(s.w.rr_MS->text(), QString());
    QCOMPARE(s.w.rr_RI->text(), QString());
    // The nuchal risk at term is still shown while the serum field is empty.
    QCOMPARE(s.w.rr_CN->text(), QStringLiteral("1/1747 a terme"));

    view->trigger();
    QVERIFY(!view->isChecked());
    QVERIFY(s.w.FrameSERO->isHidden());
    QVERIFY(!s.w.button_sero->isHidden());
    QVERIFY(s.w.rr_ri_2->isHidden());

    // A double click on the label "DDG" of the nuchal frame is the same command.
    s.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.panel));
    QTest::mouseDClick(s.w.Label12, Qt::LeftButton);
    QVERIFY(view->isChecked());
    QVERIFY(!s.w.FrameSERO->isHidden());
}

void TstRiskPanel::frameDoubleClicks()
{
    Session s;
    s.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.panel));
    s.panel.MontreSERO();

    // On a control of the frame: nothing.
    QTest::mouseDClick(s.w.Label_sa_TRI, Qt::LeftButton);
    QVERIFY(!s.w.FrameSERO->isHidden());
    // On the frame itself: hidden.
    QTest::mouseDClick(s.w.FrameSERO, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(s.w.FrameSERO->isHidden());
    QVERIFY(!s.panel.serumViewAction()->isChecked());

    QTest::mouseDClick(s.w.FrameCN, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(s.w.FrameCN->isHidden());
    // Hiding the nuchal frame this way leaves its view action checked, unlike the serum frame.
    QVERIFY(s.panel.nuchalViewAction()->isChecked());

    QSignalSpy open(&s.panel, &RiskPanel::patientFrameDoubleClicked);
    QSignalSpy nom(&s.panel, &RiskPanel::nomDoubleClicked);
    // Double clicks on the patient frame and on the name field are reported through signals, once
    // each.
    QTest::mouseDClick(s.w.Frame1, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseDClick(s.w.Nom, Qt::LeftButton);
    QCOMPARE(open.count(), 1);
    QCOMPARE(nom.count(), 1);
}

void TstRiskPanel::nuchalViewCommand()
{
    Session s;
    QAction* view = s.panel.nuchalViewAction();
    // The nuchal frame starts shown, so the first trigger unchecks the action and hides the frame.
    view->trigger();
    QVERIFY(!view->isChecked());
    QVERIFY(s.w.FrameCN->isHidden());
    view->trigger();
    QVERIFY(view->isChecked());
    QVERIFY(!s.w.FrameCN->isHidden());
}

void TstRiskPanel::plusMinusKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("start");
    QTest::addColumn<char>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("LCC +") << "LCC" << "sb_LCC" << 55 << '+' << 56;
    QTest::newRow("LCC -") << "LCC" << "sb_LCC" << 55 << '-' << 54;
    // '+' and '-' move the slider by one and stop at its ends, 38 and 84 mm for the CRL and 1 and
    // 10000 for the serum; other keys leave it where it is.
    QTest::newRow("LCC + at the maximum") << "LCC" << "sb_LCC" << 84 << '+' << 84;
    QTest::newRow("LCC - at the minimum") << "LCC" << "sb_LCC" << 38 << '-' << 38;
    QTest::newRow("LCC other key") << "LCC" << "sb_LCC" << 55 << '7' << 55;
    QTest::newRow("CN +") << "CN" << "sb_CN" << 15 << '+' << 16;
    QTest::newRow("CN -") << "CN" << "sb_CN" << 15 << '-' << 14;
    QTest::newRow("rr_MS +") << "rr_MS" << "sb_MS" << 250 << '+' << 251;
    QTest::newRow("rr_MS -") << "rr_MS" << "sb_MS" << 250 << '-' << 249;
    QTest::newRow("rr_MS + at 10000") << "rr_MS" << "sb_MS" << 10000 << '+' << 10000;
    QTest::newRow("rr_MS - at 1") << "rr_MS" << "sb_MS" << 1 << '-' << 1;
}

void TstRiskPanel::plusMinusKeys()
{
    QFETCH(QString, field);
    QFETCH(QString, slider);
    QFETCH(int, start);
    QFETCH(char, key);
    QFETCH(int, expected);

    Session s;
    auto* line = s.panel.findChild<QLineEdit*>(field);
    auto* bar = s.panel.findChild<QScrollBar*>(slider);
    QVERIFY(line && bar);
    bar->setValue(start);
    const QString textBefore = line->text();
    QTest::keyClick(line, key);
    QCOMPARE(bar->value(), expected);
    // The serum field is rewritten from the slider; the other fields' texts are checked only when
    // the slider could not move.
    if (field == QLatin1String("rr_MS"))
        QCOMPARE(line->text(), QString::number(expected));
    else if (expected == start)
        QCOMPARE(line->text(), textBefore);
}

void TstRiskPanel::scaleButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("value");
    QTest::newRow("Command5") << "Command5" << "1";
    QTest::newRow("Command4") << "Command4" << "10";
    QTest::newRow("Command1") << "Command1" << "100";
    QTest::newRow("Command2") << "Command2" << "1000";
    QTest::newRow("Command3") << "Command3" << "10000";
}

void TstRiskPanel::scaleButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, value);
    Session s;
    // The serum frame is shown first; each button writes one power of ten to both the field and
    // the slider.
    s.panel.MontreSERO();
    s.panel.findChild<QPushButton*>(button)->click();
    QCOMPARE(s.w.rr_MS->text(), value);
    QCOMPARE(s.w.sb_MS->value(), value.toInt());
}

void TstRiskPanel::identityFields()
{
    Session s;
    int rebuilds = s.host.rebuilds;
    // Each edit ended with Return, and each change of Geste or Pare, rebuilds the record name
    // once; the number of foetuses does not.
    s.w.Nom->setText(QStringLiteral("dupont"));
    s.leave(s.w.Nom);
    QCOMPARE(s.w.Nom->text(), QStringLiteral("DUPONT"));
    QCOMPARE(s.host.rebuilds, ++rebuilds);

    s.w.Geste->setCurrentIndex(2);
    QCOMPARE(s.host.rebuilds, ++rebuilds);
    s.w.Pare->setCurrentIndex(1);
    QCOMPARE(s.host.rebuilds, ++rebuilds);
    s.w.NombreFoetus->setCurrentIndex(1);
    QCOMPARE(s.host.rebuilds, rebuilds);

    // The name takes at most 30 characters, the code 10, and the title list starts with Mme.
    QCOMPARE(s.w.Nom->maxLength(), 30);
    QCOMPARE(s.w.Code->maxLength(), 10);
    QCOMPARE(s.w.TITRE->currentText(), QStringLiteral("Mme"));
    QCOMPARE(s.w.TITRE->itemText(1), QStringLiteral("Mlle"));
}

void TstRiskPanel::firstNameList()
{
    QTemporaryDir config;
    Session s;
    // The panel reads its lists from the host's configuration folder, here a fresh temporary one.
    s.host.config = config.path();
    int rebuilds = s.host.rebuilds;

    s.w.Prenom->setEditText(QStringLiteral("Claire"));
    s.leave(s.w.Prenom->lineEdit());
    QCOMPARE(s.w.Prenom->currentText(), QStringLiteral("CLAIRE"));
    QCOMPARE(s.w.Prenom->count(), 1);
    QVERIFY(s.host.rebuilds > rebuilds); // the name is built again from the first name taken
    // The first name is kept in capitals and added to the list once: the same name in small
    // letters adds nothing.
    s.w.Prenom->setEditText(QStringLiteral("claire"));
    s.leave(s.w.Prenom->lineEdit());
    QCOMPARE(s.w.Prenom->count(), 1);

    // A double click reloads the list from the configuration folder, sorted.
    QVERIFY(testsupport::writeBytes(config.path() + QStringLiteral("/PRENOMS.TXT"), "ZOE\r\nANNE\r\n\r\nMARIE\r\n"));
    s.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.panel));
    // The reload replaces the list: CLAIRE is gone, the blank line is skipped, and the three names
    // of the CRLF file come sorted.
    QTest::mouseDClick(s.w.Prenom->lineEdit(), Qt::LeftButton);
    QCOMPARE(s.w.Prenom->count(), 3);
    QCOMPARE(s.w.Prenom->itemText(0), QStringLiteral("ANNE"));
    QCOMPARE(s.w.Prenom->itemText(2), QStringLiteral("ZOE"));
}

void TstRiskPanel::laboratoryList()
{
    QTemporaryDir config;
    Session s;
    s.host.config = config.path();
    // With no LABOS.TXT the combo starts on the text Labo; a typed laboratory is capitalised and
    // added.
    QCOMPARE(s.w.listLABOS->currentText(), QStringLiteral("Labo"));
    s.w.listLABOS->setEditText(QStringLiteral("bio sud"));
    s.leave(s.w.listLABOS->lineEdit());
    QCOMPARE(s.w.listLABOS->currentText(), QStringLiteral("BIO SUD"));
    QCOMPARE(s.w.listLABOS->count(), 1);

    QVERIFY(testsupport::writeBytes(config.path() + QStringLiteral("/LABOS.TXT"), "CERBA\r\nBIOMNIS\r\n"));
    s.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.panel));
    QTest::mouseDClick(s.w.listLABOS->lineEdit(), Qt::LeftButton);
    // The file's two laboratories replace the list, sorted.
    QCOMPARE(s.w.listLABOS->count(), 2);
    QCOMPARE(s.w.listLABOS->itemText(0), QStringLiteral("CERBA"));

    // The defaults select the first laboratory.
    s.panel.applyDefaults();
    QCOMPARE(s.w.listLABOS->currentText(), QStringLiteral("CERBA"));
}

void TstRiskPanel::addressWrittenToRecord()
{
    QTemporaryDir dir;
    Session s;
    const QString record = dir.path() + QStringLiteral("/DUPONT.T21");
    s.host.recordFilePath = record;

    // The town is shown in capitals as it is typed; fields write no file, whatever is open.
    s.w.VILLE->setText(QStringLiteral("69000 lyon"));
    QCOMPARE(s.w.VILLE->text(), QStringLiteral("69000 LYON"));
    s.w.RUE->setText(QStringLiteral("3 rue des Lilas"));
    s.leave(s.w.RUE);
    QVERIFY(!QFile::exists(record));
}

void TstRiskPanel::markers()
{
    Session s;
    s.panel.MontreSERO();
    // The markers box is hidden until its check box is clicked, and a second click hides it again.
    QVERIFY(s.w.cadre_MARQUEURS->isHidden());
    s.w.chk_MARQUEURS->click();
    QVERIFY(!s.w.cadre_MARQUEURS->isHidden());
    s.w.betaHCG->setText(QStringLiteral("1.25"));
    // The betaHCG value keeps its decimal point as typed, with no change to a comma.
    QCOMPARE(s.w.betaHCG->text(), QStringLiteral("1.25"));
    s.w.chk_MARQUEURS->click();
    QVERIFY(s.w.cadre_MARQUEURS->isHidden());
}

void TstRiskPanel::chainRunsEachRefreshOnce()
{
    Session s;
    s.panel.MontreSERO();
    // A serum result is set first so the serum and integrated refreshes have a value to work on
    // during the drags.
    s.w.rr_MS->setText(QStringLiteral("1000"));
    for (int crl : {56, 57, 60}) {
        // refreshRuns counts the stage runs of the panel's refresh chain; holding each drag to
        // eight catches a refresh that runs more often than the re-runs allow.
        const long long before = s.panel.refreshRuns();
        testsupport::dragSlider(s.w.sb_LCC, crl);
        // Age, NT, nuchal, serum and integrated refreshes, plus the re-runs their own writes ask for.
        QVERIFY2(s.panel.refreshRuns() - before <= 8, qPrintable(QString::number(s.panel.refreshRuns() - before)));
    }
    const long long before = s.panel.refreshRuns();
    testsupport::dragSlider(s.w.sb_CN, 20);
    // A translucency change involves fewer stages, so at most five runs are allowed.
    QVERIFY(s.panel.refreshRuns() - before <= 5);
}

QTEST_MAIN(TstRiskPanel)
#include "tst_risk_panel.moc"
