// The risk chain through the real program: scripted sessions that type a birth date, move the
// sliders and enter the laboratory's result, and read the texts, colours and messages.
#include "ReadyProgram.h"
#include "ScriptSession.h"
#include "TestSupport.h"

#include <QtTest>

using namespace testsupport;

namespace {

// Colours are compared as the lower-case #rrggbb strings that a dump line reports in its back and
// fore fields. Red, orange and green are the band backgrounds; white and black are their text
// colours.
const QString kRed = QStringLiteral("#ff0000");
const QString kOrange = QStringLiteral("#ff8000");
const QString kGreen = QStringLiteral("#00ff00");
const QString kWhite = QStringLiteral("#ffffff");
const QString kBlack = QStringLiteral("#000000");

// Picks the text field out of the dump line recorded for the named control. back and fore below
// differ only in the field they read.
QString text(const SessionResult& r, const QString& name)
{
    return SessionResult::field(r.dump(name), QStringLiteral("text"));
}

QString back(const SessionResult& r, const QString& name)
{
    return SessionResult::field(r.dump(name), QStringLiteral("back"));
}

QString fore(const SessionResult& r, const QString& name)
{
    return SessionResult::field(r.dump(name), QStringLiteral("fore"));
}

} // namespace

// Each slot builds its own ReadyProgram and runs one script in its sandbox, so nothing carries
// over between slots or data rows. A script line either sets a control's value, sends a key,
// clicks, queues an answer or dumps a control's fields. An answer is placed before the step that
// opens the dialog it replies to.
class TestRiskSessions : public QObject {
    Q_OBJECT
private slots:
    void motherOf35();
    void nuchalCases_data();
    void nuchalCases();
    void ageLimits_data();
    void ageLimits();
    void serumEntry_data();
    void serumEntry();
    void historyOfTrisomy();
    void firstKeyReachesTheWindow();
    void typedResultReplacesTheSelection_data();
    void typedResultReplacesTheSelection();
    void clipboardReport_data();
    void clipboardReport();
    void valuesNotEnteredAdviseNothing_data();
    void valuesNotEnteredAdviseNothing();
};

// The birth date 15/06/1974 makes the mother 35. That gives an age risk of 1/384 at term, which
// falls in the orange band (250 to 750) with white text. CRL 60 places the pregnancy at 12,3
// weeks, where the same age gives 1/269.
void TestRiskSessions::motherOf35()
{
    ReadyProgram p(false);
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "set dt_DDN 15/06/1974\n"
        "set sb_LCC 60\n"
        "dump rr_AGE\ndump rr_age_1\ndump label_sa_cn\ndump Age\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(text(r, QStringLiteral("rr_AGE")), QStringLiteral("1/384 a terme"));
    QCOMPARE(back(r, QStringLiteral("rr_AGE")), kOrange);
    QCOMPARE(fore(r, QStringLiteral("rr_AGE")), kWhite);
    QCOMPARE(text(r, QStringLiteral("label_sa_cn")), QStringLiteral("12,3 S.A"));
    QCOMPARE(text(r, QStringLiteral("rr_age_1")), QStringLiteral("a 12,3 S.A = 1/269"));
    QCOMPARE(back(r, QStringLiteral("rr_age_1")), kOrange);
    // The age label keeps a trailing space after "ans", so the comparison includes it.
    QCOMPARE(text(r, QStringLiteral("Age")), QStringLiteral("35 ans "));
}

// NT is the slider value in tenths of a millimetre, so 15 means 1,5 mm. Expected colours follow
// the nuchal bands: red up to 1/250, orange up to 1/800 and green beyond. So 1/1747 is green,
// while 1/228 and 1/32 are red.
void TestRiskSessions::nuchalCases_data()
{
    QTest::addColumn<int>("crl");
    QTest::addColumn<int>("nt");
    QTest::addColumn<QString>("rrCN");
    QTest::addColumn<QString>("colour");
    QTest::newRow("CRL 55 NT 1.5") << 55 << 15 << QStringLiteral("1/1747 a terme") << kGreen;
    QTest::newRow("CRL 55 NT 3.0") << 55 << 30 << QStringLiteral("1/32 a terme") << kRed;
    QTest::newRow("CRL 62 NT 2.5") << 62 << 25 << QStringLiteral("1/228 a terme") << kRed;
    // A likelihood ratio of 1000 takes the risk past certainty: shown "1/1", never "1/0".
    QTest::newRow("CRL 45 NT 6.0") << 45 << 60 << QStringLiteral("1/1 a terme") << kRed;
}

void TestRiskSessions::nuchalCases()
{
    QFETCH(int, crl);
    QFETCH(int, nt);
    QFETCH(QString, rrCN);
    QFETCH(QString, colour);
    ReadyProgram p(false);
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "set dt_DDN 15/06/1974\nset sb_LCC %1\nset sb_CN %2\ndump rr_CN\ndump rr_cn_1\n").arg(crl).arg(nt));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(text(r, QStringLiteral("rr_CN")), rrCN);
    QCOMPARE(back(r, QStringLiteral("rr_CN")), colour);
    // The weeks row must never read 1/0, even when the ratio saturates as it does in the NT 6 mm
    // row.
    QVERIFY(!text(r, QStringLiteral("rr_cn_1")).contains(QStringLiteral("1/0")));
}

void TestRiskSessions::ageLimits_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("correctedBirth");
    // Both rows fall outside the accepted 20 to 45 years. Each should raise one information prompt
    // and move the birth date to the nearest accepted age: 1962 becomes 1964 (45 years) and 1992
    // becomes 1989 (20 years).
    QTest::newRow("47 years") << QStringLiteral("15/06/1962") << QStringLiteral("MERE TROP AGEE")
                              << QStringLiteral("L'AGE DOIT ETRE DE 45 ANS AU PLUS") << QStringLiteral("15/06/1964");
    QTest::newRow("17 years") << QStringLiteral("15/06/1992") << QStringLiteral("MERE TROP JEUNE")
                              << QStringLiteral("L'AGE DOIT ETRE DE 20 ANS AU MOINS") << QStringLiteral("15/06/1989");
}

void TestRiskSessions::ageLimits()
{
    QFETCH(QString, birth);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, correctedBirth);
    ReadyProgram p(false);
    // "answer ok" comes first so the reply is ready for the prompt that typing the date opens.
    const SessionResult r = runSession(p.sandbox, QStringLiteral("answer ok\nset dt_DDN %1\ndump dt_DDN\ndump rr_AGE\n").arg(birth));
    QCOMPARE(r.exitCode, 0);
    const QStringList prompts = r.linesStartingWith(QStringLiteral("prompt "));
    // Exactly one prompt is expected, so a second warning for the same date fails the test.
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(SessionResult::field(prompts.at(0), QStringLiteral("title")), title);
    QCOMPARE(SessionResult::field(prompts.at(0), QStringLiteral("text")), message);
    QVERIFY(prompts.at(0).contains(QStringLiteral("icon=information")));
    QCOMPARE(text(r, QStringLiteral("dt_DDN")), correctedBirth);
    // Once the date is corrected, the age row still shows a risk at term.
    QVERIFY(text(r, QStringLiteral("rr_AGE")).endsWith(QStringLiteral(" a terme")));
}

void TestRiskSessions::serumEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("rrMS");
    QTest::addColumn<QString>("rrRI");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("advice");
    // These rows use CRL 55 and NT 1,5 mm, the same likelihood ratio as lr1 in tst_risk_texts
    // (about 0,22). The laboratory denominator is divided by it: 1000 gives 4546 (green), 100
    // gives 455 (orange). Text that is not a number, and a refused negative, both leave 1, which
    // gives 1/5 (red). Only the negative row opens a dialog, and it is answered with ok.
    QTest::newRow("1000") << QStringLiteral("1000") << QStringList() << QStringLiteral("1000")
                          << QStringLiteral("1/4546 a terme") << kGreen
                          << QStringLiteral("L'amniocentèse ne semble pas justifiée par ce risque.");
    QTest::newRow("100") << QStringLiteral("100") << QStringList() << QStringLiteral("100")
                         << QStringLiteral("1/455 a terme") << kOrange << QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE");
    QTest::newRow("abc counts as 1") << QStringLiteral("abc") << QStringList() << QStringLiteral("1")
                                     << QStringLiteral("1/5 a terme") << kRed << QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!");
    QTest::newRow("negative refused") << QStringLiteral("-5") << QStringList{QStringLiteral("ok")} << QStringLiteral("1")
                                      << QStringLiteral("1/5 a terme") << kRed << QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!");
}

void TestRiskSessions::serumEntry()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, answers);
    QFETCH(QString, rrMS);
    QFETCH(QString, rrRI);
    QFETCH(QString, colour);
    QFETCH(QString, advice);
    ReadyProgram p(false);
    // F4 on the main window shows the serum frame and checks its menu item before the result is
    // typed. The queued answers come after it so they are ready for any prompt the typed value
    // opens.
    QString script = QStringLiteral("set dt_DDN 15/06/1974\nset sb_LCC 55\nset sb_CN 15\nkey Form1 F4\n");
    for (const QString& a : answers)
        script += QStringLiteral("answer ") + a + QLatin1Char('\n');
    script += QStringLiteral("set rr_MS %1\ndump rr_MS\ndump rr_RI\ndump StatusBar1/MSG\ndump mnuVIEWSERO\n").arg(typed);
    const SessionResult r = runSession(p.sandbox, script);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(text(r, QStringLiteral("rr_MS")), rrMS);
    QCOMPARE(text(r, QStringLiteral("rr_RI")), rrRI);
    QCOMPARE(back(r, QStringLiteral("rr_RI")), colour);
    QCOMPARE(text(r, QStringLiteral("StatusBar1/MSG")), advice);
    QCOMPARE(SessionResult::field(r.dump(QStringLiteral("mnuVIEWSERO")), QStringLiteral("checked")), QStringLiteral("1"));
    if (!answers.isEmpty()) {
        // If no prompt was recorded, value(0) returns an empty string, so the field checks fail
        // instead of an out-of-range access.
        const QString prompt = r.linesStartingWith(QStringLiteral("prompt ")).value(0);
        QCOMPARE(SessionResult::field(prompt, QStringLiteral("title")), QStringLiteral("Nombre trop petit"));
        QCOMPARE(SessionResult::field(prompt, QStringLiteral("text")),
                 QStringLiteral("Un risque inférieur a 1 n'est pas géré par ce programme"));
    }
}

// Ticking the first trisomy-history box raises the age risk to 1/123 (red) before any date is
// typed. With the same history, a laboratory result of 1000 becomes 1/536, which matches the
// history row of serumIntegration.
void TestRiskSessions::historyOfTrisomy()
{
    ReadyProgram p(false);
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "set atcd_T21(0) 1\ndump rr_AGE\n"
        "set dt_DDN 15/06/1974\nset sb_LCC 55\nset sb_CN 15\nkey Form1 F4\nset rr_MS 1000\ndump rr_RI\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(text(r, QStringLiteral("rr_AGE")), QStringLiteral("1/123 a terme"));
    QCOMPARE(back(r, QStringLiteral("rr_AGE")), kRed);
    QCOMPARE(text(r, QStringLiteral("rr_RI")), QStringLiteral("1/536 a terme"));
}

// F4 sent as the very first line of a session must still reach the window and check the serum menu
// item. FrameSERO is dumped but not asserted.
void TestRiskSessions::firstKeyReachesTheWindow()
{
    ReadyProgram p(false);
    const SessionResult r = runSession(p.sandbox, QStringLiteral("key Form1 F4\ndump mnuVIEWSERO\ndump FrameSERO\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(SessionResult::field(r.dump(QStringLiteral("mnuVIEWSERO")), QStringLiteral("checked")), QStringLiteral("1"));
}

// Both ways of showing the serum entry must leave its starting text selected. The four keystrokes
// then replace it and read 1000, instead of being appended to the 250 the field starts with.
void TestRiskSessions::typedResultReplacesTheSelection_data()
{
    QTest::addColumn<QString>("show");
    QTest::newRow("F4") << QStringLiteral("key Form1 F4");
    QTest::newRow("triple test received") << QStringLiteral("click button_sero");
}

void TestRiskSessions::typedResultReplacesTheSelection()
{
    QFETCH(QString, show);
    ReadyProgram p(false);
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "set dt_DDN 15/06/1974\n%1\nkey rr_MS 1\nkey rr_MS 0\nkey rr_MS 0\nkey rr_MS 0\ndump rr_MS\ndump rr_RI\n").arg(show));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(text(r, QStringLiteral("rr_MS")), QStringLiteral("1000"));
}

// Every phrase in "said" must appear in the copy prompt's text, and none in "neverSaid" may. When
// nothing was measured, the report must say so rather than print slider defaults, 1/250 or a
// nuchal risk.
void TestRiskSessions::clipboardReport_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("neverSaid");
    QTest::newRow("markers not done") << QStringLiteral("set chk_marqueurs_nonfaits 1\n")
                                      << QStringList{QStringLiteral("Marqueurs sériques non faits")}
                                      << QStringList{QStringLiteral("1/250")};
    // Nothing of the sliders' starting values, nor of the age risk standing in for a result.
    QTest::newRow("nothing measured") << QStringLiteral("set dt_DDN 15/06/1974\nkey Form1 F4\n")
                                      << QStringList{QStringLiteral("» LCC et CN : non renseignées"),
                                                     QStringLiteral("Risque du Triplo-Test : non renseigné")}
                                      << QStringList{QStringLiteral("LCC : 55"), QStringLiteral("1/250"),
                                                     QStringLiteral("1/1747"), QStringLiteral("1,5 mm")};
}

void TestRiskSessions::clipboardReport()
{
    QFETCH(QString, script);
    QFETCH(QStringList, said);
    QFETCH(QStringList, neverSaid);
    ReadyProgram p(false);
    // "answer cancel" is queued before Ctrl+C so the copy prompt is closed with cancel. Only the
    // text the prompt displayed is checked.
    const SessionResult r = runSession(p.sandbox, script + QStringLiteral("answer cancel\nkey Form1 Ctrl+C\n"));
    QCOMPARE(r.exitCode, 0);
    const QString prompt = r.linesStartingWith(QStringLiteral("prompt ")).value(0);
    QCOMPARE(SessionResult::field(prompt, QStringLiteral("title")), QStringLiteral("COPIER LES CALCULS DANS LE PRESSE PAPIER"));
    // On failure, a missing phrase prints the whole prompt, while an unwanted phrase prints only
    // that phrase.
    for (const QString& text : said)
        QVERIFY2(prompt.contains(text), qPrintable(prompt));
    for (const QString& text : neverSaid)
        QVERIFY2(!prompt.contains(text), qPrintable(text));
}

// Each row gives a script, then the expected rr_CN text and whether its background is green, then
// the serum fields and the status-bar advice. A birth date alone leaves the nuchal row uncoloured
// and gives no advice. Moving either ultrasound slider counts as an entry, even when it returns to
// its starting value.
void TestRiskSessions::valuesNotEnteredAdviseNothing_data()
{
    // The sliders' starting values (CRL 55, NT 1,5, laboratory 250) stand for nothing entered.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("rrCN");
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<QString>("rrMS");
    QTest::addColumn<QString>("rrRI");
    QTest::addColumn<QString>("advice");
    const QString none = QString();
    const QString hidden = QStringLiteral("*"); // the serum frame is hidden: its rows are not read
    const QString noAdvice = QStringLiteral("L'amniocentèse ne semble pas justifiée par ce risque.");
    // With no birth date the nuchal risk is 1/6881. Typing the date gives 1/1747, which stays
    // uncoloured until an ultrasound value is entered.
    QTest::newRow("blank record") << QString() << QStringLiteral("1/6881 a terme") << false << QStringLiteral("250")
                                  << hidden << none;
    QTest::newRow("birth date typed") << QStringLiteral("set dt_DDN 15/06/1974\n") << QStringLiteral("1/1747 a terme") << false
                                      << QStringLiteral("250") << hidden << none;
    // Pressing + and then - on the length ends back at 55, but still counts as entered, so the row
    // is coloured and advice appears.
    QTest::newRow("length stepped with +") << QStringLiteral("set dt_DDN 15/06/1974\nkey LCC +\nkey LCC -\n")
                                           << QStringLiteral("1/1747 a terme") << true << QStringLiteral("250")
                                           << hidden << noAdvice;
    QTest::newRow("translucency slider moved") << QStringLiteral("set dt_DDN 15/06/1974\nset sb_CN 15\n")
                                               << QStringLiteral("1/1747 a terme") << true << QStringLiteral("250")
                                               << hidden << noAdvice;
    // Clicking button_sero empties the laboratory field instead of showing 250. With no result,
    // neither the integrated risk nor any advice appears.
    QTest::newRow("triple test received, no result") << QStringLiteral("set dt_DDN 15/06/1974\nclick button_sero\n")
                                                     << QStringLiteral("1/1747 a terme") << false << none << none << none;
    QTest::newRow("serum shown, no result, ultrasound entered")
        << QStringLiteral("set dt_DDN 15/06/1974\nset sb_LCC 55\nkey Form1 F4\n") << QStringLiteral("1/1747 a terme") << true
        << none << none << noAdvice;
    // A typed result without ultrasound still yields 1/4546, but gives no advice and no green on
    // the nuchal row.
    QTest::newRow("result typed, no ultrasound") << QStringLiteral("set dt_DDN 15/06/1974\nkey Form1 F4\nset rr_MS 1000\n")
                                                 << QStringLiteral("1/1747 a terme") << false << QStringLiteral("1000")
                                                 << QStringLiteral("1/4546 a terme") << none;
    // Erasing the typed result empties both serum fields. The advice from the entered ultrasound
    // remains.
    QTest::newRow("result typed then erased")
        << QStringLiteral("set dt_DDN 15/06/1974\nset sb_LCC 55\nkey Form1 F4\nset rr_MS 100\nset rr_MS \n")
        << QStringLiteral("1/1747 a terme") << true << none << none << noAdvice;
}

void TestRiskSessions::valuesNotEnteredAdviseNothing()
{
    QFETCH(QString, script);
    QFETCH(QString, rrCN);
    QFETCH(bool, coloured);
    QFETCH(QString, rrMS);
    QFETCH(QString, rrRI);
    QFETCH(QString, advice);
    ReadyProgram p(false);
    const SessionResult r = runSession(p.sandbox, script + QStringLiteral(
        "dump rr_CN\ndump rr_MS\ndump rr_RI\ndump StatusBar1/MSG\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(text(r, QStringLiteral("rr_CN")), rrCN);
    // "coloured" states whether the background equals the green band colour. A row marked false
    // passes with any other background.
    QCOMPARE(back(r, QStringLiteral("rr_CN")) == kGreen, coloured);
    QCOMPARE(text(r, QStringLiteral("rr_MS")), rrMS);
    // The * marker skips the rr_RI checks where the serum frame is hidden. In the other rows here,
    // rr_RI must not be green, even for a low risk such as 1/4546.
    if (rrRI != QLatin1String("*")) {
        QCOMPARE(text(r, QStringLiteral("rr_RI")), rrRI);
        QVERIFY(back(r, QStringLiteral("rr_RI")) != kGreen);
    }
    QCOMPARE(text(r, QStringLiteral("StatusBar1/MSG")), advice);
}

QTEST_GUILESS_MAIN(TestRiskSessions)
#include "tst_risk_sessions.moc"
