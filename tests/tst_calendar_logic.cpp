// The calendar's plain logic: the consultations grid from the start of pregnancy (month-end
// rule, styles, colours), the reference leave table, the patient's leave dates from the rank
// of the child and the number of fetuses, and the CONGES section of a record file.
#include "TestSupport.h"

#include "calendar/GestationalDates.h"
#include "calendar/LeaveSection.h"
#include "calendar/MaternityLeave.h"
#include "platform/Ini.h"

#include <QtTest>

using namespace calendar;
using namespace testsupport;

namespace {

// Parses day/month/year text with a two-digit day and month; text that names no real day, such as
// "31/02/2024", gives an invalid QDate.
QDate d(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

// Row of the consultations grid holding `name` in its item columns, -1 when none.
int rowOf(const SheetGrid& g, const QString& name)
{
    // The search starts at row 1 to skip the header row and looks only at columns 0 to 2, the
    // visit, ultrasound and blood-test columns. It returns the first matching row, so an item name
    // must appear only once for a lookup to be unambiguous.
    for (int r = 1; r < g.rows; ++r)
        for (int c = 0; c < 3; ++c)
            if (g.at(r, c).text == name)
                return r;
    return -1;
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without the suffix,
// following the QtTest data-driven convention.
class TestCalendarLogic : public QObject {
    Q_OBJECT
private slots:
    void milestones_data();
    void milestones();
    void termAndPrematurity_data();
    void termAndPrematurity();
    void gridShapeAndStyles();
    void invalidStartOfPregnancy();
    void personalLeave_data();
    void personalLeave();
    void referenceTableIgnoresThePatient();
    void leaveSectionCodec();
    void leaveFollowsTheRecordsDating_data();
    void leaveFollowsTheRecordsDating();
};

// Each row gives a start of pregnancy, the item's text in the grid, and the expected text of
// column 3 ("A partir du") and column 4 ("Au plus tard"). An empty "to" means the item has no end
// date and its cell stays empty.
void TestCalendarLogic::milestones_data()
{
    QTest::addColumn<QDate>("ddg");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Month-end rule: 31 January + 3 months is 30 April; + 4 months − 1 day is 30 May.
    QTest::newRow("31/01 visit of month 4") << d("31/01/2024") << QStringLiteral("Visite du 4° mois") << QStringLiteral("30/04/2024")
                                            << QStringLiteral("30/05/2024");
    // Month arithmetic clamps to the month's last day: 31/01 plus 5 months falls in June, which
    // has 30 days, so the window opens on 30/06.
    QTest::newRow("31/01 diabetes test") << d("31/01/2024") << QStringLiteral("Test Diabète") << QStringLiteral("30/06/2024")
                                         << QStringLiteral("31/07/2024");
    QTest::newRow("31/01 visit of month 6") << d("31/01/2024") << QStringLiteral("Visite du 6° mois") << QStringLiteral("30/06/2024")
                                            << QStringLiteral("30/07/2024");
    // August has 31 days, so 31/01 plus 7 months needs no clamping; the window closes 15 days
    // later.
    QTest::newRow("31/01 visit of month 8") << d("31/01/2024") << QStringLiteral("Visite du 8° mois") << QStringLiteral("31/08/2024")
                                            << QStringLiteral("15/09/2024");
    // Week-based items count days, not months: 29/01 is 28 days (4 weeks) after 01/01/2024, and
    // 25/03 is 84 days (12 weeks) after it, since February 2024 has 29 days.
    QTest::newRow("01/01 declaration") << d("01/01/2024") << QStringLiteral("Déclaration") << QStringLiteral("29/01/2024")
                                       << QStringLiteral("25/03/2024");
    // The triple test opens on the 84th day, the same day the declaration window closes.
    QTest::newRow("01/01 triple test") << d("01/01/2024") << QStringLiteral("TriploTest") << QStringLiteral("25/03/2024")
                                       << QStringLiteral("21/04/2024");
    // 04/03 is 63 days (9 weeks) after 01/01/2024 and 18/03 is 77 days (11 weeks); PAPP-a below
    // opens on the same day.
    QTest::newRow("01/01 screening") << d("01/01/2024") << QStringLiteral("Dépistage T21") << QStringLiteral("04/03/2024")
                                     << QStringLiteral("18/03/2024");
    QTest::newRow("01/01 PAPP-a") << d("01/01/2024") << QStringLiteral("PAPP-a + b-HCG") << QStringLiteral("04/03/2024")
                                  << QStringLiteral("24/03/2024");
    // Morphology ends 10 weeks after it starts, the day the third-trimester ultrasound begins.
    QTest::newRow("01/01 morphology") << d("01/01/2024") << QStringLiteral("Morphologie") << QStringLiteral("20/05/2024")
                                      << QStringLiteral("29/07/2024");
    // 29/07 is 210 days (30 weeks) after 01/01/2024, and 70 days after the morphology start of
    // 20/05 (140 days, 20 weeks).
    QTest::newRow("01/01 third trimester") << d("01/01/2024") << QStringLiteral("Echo 3° trimestre") << QStringLiteral("29/07/2024")
                                           << QString();
    // The anti-D start is 6 calendar months after the start of pregnancy and has no end date.
    QTest::newRow("01/01 anti-D") << d("01/01/2024") << QStringLiteral("Injection Rhophyllac") << QStringLiteral("01/07/2024")
                                  << QString();
    // As with month 8, the window closes 15 days after it opens: 01/09 to 16/09.
    QTest::newRow("01/01 visit of month 9") << d("01/01/2024") << QStringLiteral("Visite du 9° mois") << QStringLiteral("01/09/2024")
                                            << QStringLiteral("16/09/2024");
    // A leap day reached by months: 29 February + 3 months.
    QTest::newRow("30/11/2023 visit of month 4") << d("30/11/2023") << QStringLiteral("Visite du 4° mois")
                                                 << QStringLiteral("29/02/2024") << QStringLiteral("29/03/2024");
}

// Finds the item's row by name, then checks its two date cells against the expected text.
void TestCalendarLogic::milestones()
{
    QFETCH(QDate, ddg);
    QFETCH(QString, item);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const SheetGrid g = CalculeDates(ddg).consultations;
    const int row = rowOf(g, item);
    // rowOf gives -1 or a row of at least 1, so this fails only when the item is missing, and the
    // failure message names it.
    QVERIFY2(row > 0, qPrintable(item));
    QCOMPARE(g.at(row, 3).text, from);
    QCOMPARE(g.at(row, 4).text, to);
}

// dpa is the start plus 9 calendar months, with the same month-end clamp. terme is 245 days (35
// weeks) after the start in all three rows. For example, 31/05/2023 plus 245 days is 214 days to
// the end of 2023 plus 31 days, which gives 31/01/2024.
void TestCalendarLogic::termAndPrematurity_data()
{
    QTest::addColumn<QDate>("ddg");
    QTest::addColumn<QDate>("dpa");
    QTest::addColumn<QDate>("terme");
    QTest::newRow("31/01/2024") << d("31/01/2024") << d("31/10/2024") << d("02/10/2024");
    QTest::newRow("01/01/2024") << d("01/01/2024") << d("01/10/2024") << d("02/09/2024");
    // Nine months from 31/05/2023 lands in February 2024, and the clamp gives the leap day.
    QTest::newRow("31/05/2023, short month") << d("31/05/2023") << d("29/02/2024") << d("31/01/2024");
}

void TestCalendarLogic::termAndPrematurity()
{
    QFETCH(QDate, ddg);
    QFETCH(QDate, dpa);
    QFETCH(QDate, terme);
    // calendarTerm must give the same term as the full computation, so the two computations have
    // to stay in step.
    const GestationalDates dates = CalculeDates(ddg);
    QCOMPARE(dates.dpa, dpa);
    QCOMPARE(dates.terme, terme);
    QCOMPARE(calendarTerm(ddg), dpa);
}

// The grid is 19 rows by 7 columns. Row 0 holds the headers, bold except for the "R.V." column.
void TestCalendarLogic::gridShapeAndStyles()
{
    const SheetGrid g = CalculeDates(d("01/01/2024")).consultations;
    QCOMPARE(g.rows, 19);
    QCOMPARE(g.cols, 7);
    const QStringList headers{QStringLiteral("Visites médicales"), QStringLiteral("Echographies"), QStringLiteral("Prises de sang"),
                              QStringLiteral("A partir du"),       QStringLiteral("Au plus tard"), QStringLiteral("Remarque"),
                              QStringLiteral("R.V.")};
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(g.at(0, c).text, headers.at(c));
        QCOMPARE(g.at(0, c).bold, c != 6);
    }
    // Each item in its own column: visits 0, ultrasounds 1, blood tests 2; rows 17 and 18 empty.
    QCOMPARE(g.at(2, 1).text, QStringLiteral("Dépistage T21"));
    QCOMPARE(g.at(4, 2).text, QStringLiteral("TriploTest"));
    QCOMPARE(g.at(16, 0).text, QStringLiteral("Consultation Anesthésiste"));
    // Rows 17 and 18 exist but hold nothing in any column.
    for (int r = 17; r < 19; ++r)
        for (int c = 0; c < 7; ++c)
            QVERIFY(g.at(r, c).text.isEmpty());
    // Column 6 ("R.V.") is left blank on every item row.
    for (int r = 1; r < 19; ++r)
        QVERIFY(g.at(r, 6).text.isEmpty());

    // Dates bold when the row has an end date, and the third-trimester start; rows 6, 11, 16
    // regular.
    QVERIFY(g.at(1, 3).bold && g.at(1, 4).bold);
    // Row 14 has a bold start even though the plain rule ties bold dates to an end date.
    QVERIFY(g.at(14, 3).bold);
    for (int r : {6, 11, 16})
        QVERIFY2(!g.at(r, 3).bold, qPrintable(QString::number(r)));
    // Item cells are bold in the item's own column: column 1 (ultrasounds) for rows 2 and 7, and
    // column 2 (blood tests) for rows 3 and 4.
    for (int r : {2, 3, 4, 7})
        QVERIFY(g.at(r, r == 2 || r == 7 ? 1 : 2).bold);
    QVERIFY(!g.at(1, 0).bold);
    // Rows 6 and 16 of the visits column are italic, row 5 is not; row 16 holds the anaesthetist
    // consultation.
    QVERIFY(g.at(6, 0).italic && g.at(16, 0).italic && !g.at(5, 0).italic);

    // Imperative windows white on blue, the morphology's delay white on red, others plain.
    for (int r : {2, 3, 4}) {
        QCOMPARE(g.at(r, 5).text, QStringLiteral("Dates Impératives"));
        QCOMPARE(g.at(r, 5).back, QColor(0, 0, 255));
        QCOMPARE(g.at(r, 5).fore, QColor(255, 255, 255));
    }
    QCOMPARE(g.at(7, 5).text, QStringLiteral("Attention délais"));
    QCOMPARE(g.at(7, 5).back, QColor(255, 0, 0));
    QCOMPARE(g.at(7, 5).fore, QColor(255, 255, 255));
    QCOMPARE(g.at(11, 5).text, QStringLiteral("Si Rhésus Négatif"));
    // A default-constructed QColor is invalid, so an invalid back colour means the cell has no
    // colour of its own.
    QVERIFY(!g.at(11, 5).back.isValid());
    QCOMPARE(g.at(6, 5).text, QStringLiteral("Sage-Femme"));
    QCOMPARE(g.at(15, 5).text, QStringLiteral("Maternité"));
}

// An invalid start still yields the full 19-row grid with empty date cells. The leave dates are
// invalid, and the CONGES section text for them is empty.
void TestCalendarLogic::invalidStartOfPregnancy()
{
    const GestationalDates dates = CalculeDates(QDate());
    QVERIFY(!dates.dpa.isValid());
    QCOMPARE(dates.consultations.rows, 19);
    QVERIFY(dates.consultations.at(1, 3).text.isEmpty());
    const LeaveDates leave = leaveDatesFromDdg(QDate(), QStringLiteral("1"), QStringLiteral("1"));
    QVERIFY(!leave.prenatal.isValid());
    QCOMPARE(calendar::leaveSection(leave).prenatal, QString());
}

// All rows use the term 01/10/2024. For a first or second child the leave runs 6 weeks before the
// term (20/08 is 42 days earlier) and 10 weeks after it (10/12 is 70 days later). For a third
// child it runs 8 weeks before (06/08) and 18 weeks after (04/02/2025).
void TestCalendarLogic::personalLeave_data()
{
    QTest::addColumn<QString>("pare");
    QTest::addColumn<QString>("foetus");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<QString>("prePatho");
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("postPatho");
    // Term 01/10/2024 (start of pregnancy 01/01/2024). The parity counts the child to be born:
    // Pare 1 or 2 is a first or second child, Pare 3 a third.
    QTest::newRow("pare 1") << "1" << "1" << "20/08/2024" << "06/08/2024" << "10/12/2024" << "07/01/2025";
    QTest::newRow("pare 2") << "2" << "1" << "20/08/2024" << "06/08/2024" << "10/12/2024" << "07/01/2025";
    // Any parity of 3 or more gives the third-child durations; 7 behaves like 3.
    QTest::newRow("pare 3") << "3" << "1" << "06/08/2024" << "23/07/2024" << "04/02/2025" << "04/03/2025";
    QTest::newRow("pare 7") << "7" << "1" << "06/08/2024" << "23/07/2024" << "04/02/2025" << "04/03/2025";
    // A leading zero or a leading blank still reads as 3.
    QTest::newRow("pare 03") << "03" << "1" << "06/08/2024" << "23/07/2024" << "04/02/2025" << "04/03/2025";
    QTest::newRow("pare with a blank") << " 3" << "1" << "06/08/2024" << "23/07/2024" << "04/02/2025" << "04/03/2025";
    // Not a parity: the record's default, a first child.
    QTest::newRow("pare empty") << "" << "1" << "20/08/2024" << "06/08/2024" << "10/12/2024" << "07/01/2025";
    QTest::newRow("pare not a number") << "trois" << "1" << "20/08/2024" << "06/08/2024" << "10/12/2024" << "07/01/2025";
    // With two fetuses the parity no longer matters: 12 weeks before the term (09/07) and 22 weeks
    // after it (04/03/2025), for parity 1 or 5.
    QTest::newRow("twins, pare 1") << "1" << "2" << "09/07/2024" << "25/06/2024" << "04/03/2025" << "01/04/2025";
    QTest::newRow("twins, pare 5") << "5" << "2" << "09/07/2024" << "25/06/2024" << "04/03/2025" << "01/04/2025";
    // Three or more fetuses share one set of dates: 24 weeks before the term (16/04) and the same
    // 22 weeks after as twins.
    QTest::newRow("triplets") << "1" << "3" << "16/04/2024" << "02/04/2024" << "04/03/2025" << "01/04/2025";
    QTest::newRow("triplets, pare 4") << "4" << "3" << "16/04/2024" << "02/04/2024" << "04/03/2025" << "01/04/2025";
    QTest::newRow("ten fetuses") << "3" << "10" << "16/04/2024" << "02/04/2024" << "04/03/2025" << "01/04/2025";
    QTest::newRow("fetuses empty") << "2" << "" << "16/04/2024" << "02/04/2024" << "04/03/2025" << "01/04/2025";
}

void TestCalendarLogic::personalLeave()
{
    QFETCH(QString, pare);
    QFETCH(QString, foetus);
    QFETCH(QString, pre);
    QFETCH(QString, prePatho);
    QFETCH(QString, post);
    QFETCH(QString, postPatho);
    // Computes the leave from the term and formats each date with sheetDate for comparison with
    // the expected text.
    const LeaveDates leave = CalculeCongesPersos(d("01/10/2024"), pare, foetus);
    QCOMPARE(sheetDate(leave.prenatal), pre);
    QCOMPARE(sheetDate(leave.prenatalPatho), prePatho);
    QCOMPARE(sheetDate(leave.postnatal), post);
    QCOMPARE(sheetDate(leave.postnatalPatho), postPatho);
    // The letters' computation from the start of pregnancy gives the same dates.
    const LeaveDates fromDdg = leaveDatesFromDdg(d("01/01/2024"), pare, foetus);
    QCOMPARE(fromDdg.prenatal, leave.prenatal);
    QCOMPARE(fromDdg.prenatalPatho, leave.prenatalPatho);
    QCOMPARE(fromDdg.postnatal, leave.postnatal);
    QCOMPARE(fromDdg.postnatalPatho, leave.postnatalPatho);
    // The pathological prenatal leave is always 14 days longer, the postnatal 4 weeks.
    QCOMPARE(leave.prenatalPatho.daysTo(leave.prenatal), 14);
    QCOMPARE(leave.postnatal.daysTo(leave.postnatalPatho), 28);
}

// The reference table takes only the term, not the parity or the fetus count, and shows every
// case. It has 4 rows and 9 columns: one label column, then a pair of columns, duration then date,
// for each case.
void TestCalendarLogic::referenceTableIgnoresThePatient()
{
    const SheetGrid g = CalculeConges(d("01/10/2024"));
    QCOMPARE(g.rows, 4);
    QCOMPARE(g.cols, 9);
    const QStringList rowHeads{QStringLiteral("Prénatal Normal"), QStringLiteral("Prénatal Pathologique"), QStringLiteral("PostNatal")};
    for (int r = 1; r < 4; ++r)
        QCOMPARE(g.at(r, 0).text, rowHeads.at(r - 1));
    // Each case's header spans its pair of columns as two words, for example "1er ou 2°" over
    // "Enfant"; the twins' second cell is empty.
    const QStringList colHeads{QStringLiteral("1er ou 2°"), QStringLiteral("Enfant"),  QStringLiteral("3° enfant"),
                               QStringLiteral("ou plus"),   QStringLiteral("Jumeaux"), QString(),
                               QStringLiteral("Triplets"),  QStringLiteral("ou plus")};
    for (int c = 1; c < 9; ++c)
        QCOMPARE(g.at(0, c).text, colHeads.at(c - 1));
    // The dates match personalLeave for the same term. For example, "12 s" with 09/07/2024 is the
    // twins' prenatal start.
    const QStringList row1{"6 s", "20/08/2024", "8 s", "06/08/2024", "12 s", "09/07/2024", "24 s", "16/04/2024"};
    const QStringList row2{"14 j", "06/08/2024", "14 j", "23/07/2024", "14 j", "25/06/2024", "14 j", "02/04/2024"};
    // The postnatal durations are 10, 18 and 22 weeks; twins and triplets share 22 weeks.
    const QStringList row3{"10 s", "10/12/2024", "18 s", "04/02/2025", "22 s", "04/03/2025", "22 s", "04/03/2025"};
    const QList<QStringList> rows{row1, row2, row3};
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 9; ++c) {
            QCOMPARE(g.at(r, c).text, rows.at(r - 1).at(c - 1));
            // Even columns hold the dates and are bold; odd columns hold the durations and are
            // regular.
            QCOMPARE(g.at(r, c).bold, c % 2 == 0);
        }
}

// Writes the leave into a record that has no CONGES section, then reads it back.
void TestCalendarLogic::leaveSectionCodec()
{
    // An earlier record: every line outside CONGES is kept byte for byte.
    const QByteArray before = "[IDENTITE]\r\nNOM=MARTIN\r\n[T21]\r\nDOSSIER=MARTIN\r\nDDG=01/01/2024\r\n[DOSSIER]\r\nGESTE=3\r\n";
    model::PregnancyRecord record;
    record.load(before);
    // Without a CONGES section, readLeaveSection gives an empty optional.
    QVERIFY(!readLeaveSection(record));
    const LeaveDates leave = CalculeCongesPersos(d("01/10/2024"), QStringLiteral("3"), QStringLiteral("1"));
    QVERIFY(record.setValues(leaveValues(leave)));
    // The section is appended after the last one with CRLF line ends. It holds only the normal
    // PRENATAL and POSTNATAL dates, not the pathological ones.
    QCOMPARE(record.bytes(), before + "[CONGES]\r\nPRENATAL=06/08/2024\r\nPOSTNATAL=04/02/2025\r\n");
    const std::optional<StoredLeave> stored = readLeaveSection(record);
    QVERIFY(stored);
    QCOMPARE(stored->prenatal, QStringLiteral("06/08/2024"));
    QCOMPARE(stored->postnatal, QStringLiteral("04/02/2025"));

    // Rewritten in place, not added twice.
    QVERIFY(record.setValues(leaveValues(CalculeCongesPersos(d("01/10/2024"), QStringLiteral("1"), QStringLiteral("1")))));
    // A second write replaces the values inside the existing section, so the byte count grows only
    // by the new dates and the file keeps one section.
    QCOMPARE(record.bytes(), before + "[CONGES]\r\nPRENATAL=20/08/2024\r\nPOSTNATAL=10/12/2024\r\n");
}

// Each row is a record text and the expected leave text. GESTE never changes the result, PARE sets
// the rank of the child and NOMBRE the number of fetuses. An empty prenatal value marks a record
// that yields no leave at all.
void TestCalendarLogic::leaveFollowsTheRecordsDating_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("prenatal");
    QTest::addColumn<QString>("postnatal");
    // Term 01/10/2024 (start of pregnancy + 9 months): the third child counts 8 + 18 weeks,
    // twins 12 + 22 weeks. The rank of the child is the parity, whatever the pregnancies.
    QTest::newRow("third child") << QByteArray("[T21]\r\nDOSSIER=MARTIN\r\nDDG=01/01/2024\r\n[DOSSIER]\r\nGESTE=3\r\nPARE=3\r\n")
                                 << "06/08/2024" << "04/02/2025";
    QTest::newRow("3G1P: first child after two miscarriages")
        << QByteArray("[T21]\r\nDOSSIER=MARTIN\r\nDDG=01/01/2024\r\n[DOSSIER]\r\nGESTE=3\r\nPARE=1\r\n") << "20/08/2024"
        << "10/12/2024";
    QTest::newRow("5G2P: second child")
        << QByteArray("[T21]\r\nDOSSIER=MARTIN\r\nDDG=01/01/2024\r\n[DOSSIER]\r\nGESTE=5\r\nPARE=2\r\n") << "20/08/2024"
        << "10/12/2024";
    QTest::newRow("no parity stored") << QByteArray("[T21]\r\nDOSSIER=MARTIN\r\nDDG=01/01/2024\r\n[DOSSIER]\r\nGESTE=4\r\n")
                                      << "20/08/2024" << "10/12/2024";
    QTest::newRow("twins") << QByteArray("[T21]\r\nDOSSIER=MARTIN\r\nDDG=01/01/2024\r\n[DOSSIER]\r\nGESTE=1\r\nNOMBRE=2\r\n")
                           << "09/07/2024" << "04/03/2025";
    QTest::newRow("twins, third child")
        << QByteArray("[T21]\r\nDOSSIER=MARTIN\r\nDDG=01/01/2024\r\n[DOSSIER]\r\nGESTE=3\r\nPARE=3\r\nNOMBRE=2\r\n")
        << "09/07/2024" << "04/03/2025";
    // A record without DOSSIER yields no leave, and neither does one whose DDG is not a real date,
    // such as 31/02.
    QTest::newRow("no name") << QByteArray("[T21]\r\nDDG=01/01/2024\r\n") << QString() << QString();
    QTest::newRow("damaged start") << QByteArray("[T21]\r\nDOSSIER=MARTIN\r\nDDG=31/02/2024\r\n") << QString() << QString();
}

void TestCalendarLogic::leaveFollowsTheRecordsDating()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, prenatal);
    QFETCH(QString, postnatal);
    model::PregnancyRecord r;
    r.load(record);
    // leaveFromRecord reads the start, parity and fetus count straight from the loaded record.
    const std::optional<LeaveDates> leave = leaveFromRecord(r);
    // Whether a value exists must match whether the row expects dates.
    QCOMPARE(leave.has_value(), !prenatal.isEmpty());
    if (leave) {
        QCOMPARE(leaveSection(*leave).prenatal, prenatal);
        QCOMPARE(leaveSection(*leave).postnatal, postnatal);
    }
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, which is enough here because no widget is created.
QTEST_GUILESS_MAIN(TestCalendarLogic)
#include "tst_calendar_logic.moc"
