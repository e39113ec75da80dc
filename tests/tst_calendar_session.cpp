// The gestational calendar through the real program, driven by its names: the menu command,
// the prescriber's prompts, the grids read by dump, a click and double clicks on cells,
// Escape, and the printed sheet.
#include "ReadyProgram.h"
#include "ScriptSession.h"
#include "TestSupport.h"

#include "platform/Settings.h"

#include <QDir>
#include <QtTest>

using namespace testsupport;

namespace {

// The calendar asks for the prescriber again.
void forgetPrescriber()
{
    // Removing both stored prescriber keys makes the next opening of the calendar prompt for the
    // name and then the address.
    ApiRegKey::remove(QStringLiteral("MEDECIN_NOM"));
    ApiRegKey::remove(QStringLiteral("MEDECIN_ADR"));
}

} // namespace

// Drives the built program with a text script and checks its log. "answer" lines queue replies to
// prompts, "dump" lines log a named object's properties, "set" selects a grid cell and "key" sends
// a key press.
class TestCalendarSession : public QObject {
    Q_OBJECT
private slots:
    void calendarByItsNames();
    void printedByItsMenu();
};

void TestCalendarSession::calendarByItsNames()
{
    // The program is prepared before the stored prescriber is removed, so the calendar opened by
    // the script asks for both.
    ReadyProgram p(false);
    forgetPrescriber();
    const QString record = p.copyEarlierRecord();
    // The script runs with a fixed clock and the copied record as the command-line argument. The
    // first "answer ok" meets the prompt of the record shown at start-up; the next two answer the
    // name and address prompts. The last two "answer ok" are consumed by the double clicks on
    // cells 0,1 and 2,1.
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "# the record named on the command line is shown first\n"
        "answer ok\n"
        "answer Dr SESSION\n"
        "answer ok\n"
        "click mnu_Ordo_CAL\n"
        "dump Frm_CAL\n"
        "dump Form1\n"
        "dump MSFlexGrid1\n"
        "dump MSFlexGrid2\n"
        "dump conges_pre\n"
        "dump Label_med_1\n"
        "dump Label_med_2\n"
        "set MSFlexGrid1 2,1\n"
        "click MSFlexGrid1\n"
        "dump Frm_CAL\n"
        "answer ok\n"
        "set MSFlexGrid1 0,1\n"
        "dblclick MSFlexGrid1\n"
        "dump Form1\n"
        "answer ok\n"
        "set MSFlexGrid1 2,1\n"
        "dblclick MSFlexGrid1\n"
        "dump Form1\n"
        "key Frm_CAL Escape\n"
        "dump Form1\n"
        "quit\n"), QStringLiteral("15/09/2009 10:00:00"), {record});
    // On failure, the whole session log and error output go into the message.
    QVERIFY2(r.exitCode == 0, qPrintable(r.log.join(QLatin1Char('\n')) + r.errors));
    QStringList prompts = r.linesStartingWith(QStringLiteral("prompt"));
    // Five prompts are expected: the start-up one, which is dropped, then the name, the address
    // and one per double click, each double click showing the cell's text.
    QCOMPARE(prompts.size(), 5);
    prompts.removeFirst();
    QVERIFY(prompts.at(0).contains(QStringLiteral("title=\"SAISIE DU NOM DU MEDECIN\"")));
    QVERIFY(prompts.at(1).contains(QStringLiteral("title=\"SAISIE DE L'ADRESSE DU MEDECIN\"")));
    QVERIFY(prompts.at(2).contains(QStringLiteral("text=\"Echographies\"")));
    QVERIFY(prompts.at(3).contains(QStringLiteral("text=\"Dépistage T21\"")));

    const QStringList frames = r.linesStartingWith(QStringLiteral("dump Frm_CAL "));
    // The frame is dumped twice, once after opening and once after the single click on cell 2,1.
    QCOMPARE(frames.size(), 2);
    QCOMPARE(SessionResult::field(frames.at(0), QStringLiteral("text")), QStringLiteral("Calendrier Gestationnel"));
    QCOMPARE(SessionResult::field(frames.at(0), QStringLiteral("visible")), QStringLiteral("1"));
    // A click puts the cell's text in the caption.
    QCOMPARE(SessionResult::field(frames.at(1), QStringLiteral("text")), QStringLiteral("Dépistage T21"));

    const QString grid = QStringLiteral("MSFlexGrid1");
    QCOMPARE(r.dumped(grid, QStringLiteral("rows")), QStringLiteral("19"));
    QCOMPARE(r.dumped(grid, QStringLiteral("cols")), QStringLiteral("7"));
    QCOMPARE(r.dumped(grid, QStringLiteral("cell(0,0)")), QStringLiteral("Visites médicales"));
    QCOMPARE(r.dumped(grid, QStringLiteral("cell(1,3)")), QStringLiteral("01/08/2009"));
    QCOMPARE(r.dumped(grid, QStringLiteral("cell(4,2)")), QStringLiteral("TriploTest"));
    QCOMPARE(r.dumped(grid, QStringLiteral("cell(4,4)")), QStringLiteral("23/10/2009"));
    QCOMPARE(r.dumped(QStringLiteral("MSFlexGrid2"), QStringLiteral("cell(3,2)")), QStringLiteral("13/06/2010"));
    QCOMPARE(r.dumped(QStringLiteral("conges_pre"), QStringLiteral("text")), QStringLiteral("21/02/2010"));
    QCOMPARE(r.dumped(QStringLiteral("Label_med_1"), QStringLiteral("text")), QStringLiteral("Dr SESSION"));
    // "Paris" is the proposed address that the script accepts with "ok".
    QCOMPARE(r.dumped(QStringLiteral("Label_med_2"), QStringLiteral("text")), QStringLiteral("Paris"));

    // The main window: hidden while the calendar is open, shown by "Dépistage T21" and Escape.
    const QStringList mains = r.linesStartingWith(QStringLiteral("dump Form1 "));
    // The main window is dumped after opening (hidden), after the double click on the header
    // (hidden), after the one on "Dépistage T21" (shown) and after Escape (shown).
    QCOMPARE(mains.size(), 4);
    const QStringList visible{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(SessionResult::field(mains.at(i), QStringLiteral("visible")), visible.at(i));
    // Looking at the calendar changes nothing: the record's file is as it was.
    QVERIFY(!readBytes(record).contains("[CONGES]"));
}

void TestCalendarSession::printedByItsMenu()
{
    ReadyProgram p(false);
    forgetPrescriber();
    const QString record = p.copyEarlierRecord();
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "# the record named on the command line is shown first\n"
        "answer ok\n"
        "answer Dr SESSION\n"
        "answer ok\n"
        "click mnu_Ordo_CAL\n"
        "answer ok\n"
        "key Frm_CAL Ctrl+I\n"
        "dump Frm_CAL\n"
        "dump Form1\n"
        "quit\n"), QStringLiteral("15/09/2009 10:00:00"), {record});
    QVERIFY2(r.exitCode == 0, qPrintable(r.log.join(QLatin1Char('\n')) + r.errors));
    // Two message prompts are expected: the start-up one and the print question.
    const QStringList prompts = r.linesStartingWith(QStringLiteral("prompt message"));
    QCOMPARE(prompts.size(), 2);
    // The session log writes line breaks as a backslash and n, so the expected text holds escaped
    // backslashes.
    QVERIFY(prompts.at(1).contains(QStringLiteral("Voulez-vous imprimer le formulaire ?\\n\\n=> ")));
    QCOMPARE(r.dumped(QStringLiteral("Frm_CAL"), QStringLiteral("visible")), QStringLiteral("0"));
    QCOMPARE(r.dumped(QStringLiteral("Form1"), QStringLiteral("visible")), QStringLiteral("1"));
    // Exactly one PDF is expected in the sandbox print folder.
    QCOMPARE(QDir(p.sandbox.path(QStringLiteral("prints"))).entryList({QStringLiteral("*.pdf")}).size(), 1);
}

QTEST_GUILESS_MAIN(TestCalendarSession)
#include "tst_calendar_session.moc"
