/*
 * Computes maternity leave dates as the term date shifted by whole weeks. leaveWeeks picks the
 * four offsets from parity and fetus count, and CalculeCongesPersos applies them to a term date.
 * leaveDatesFromDdg first derives the term from the start of pregnancy with calendarTerm.
 * CalculeConges builds the reference grid for every case from the term alone, using its own table
 * of offsets.
 */
#include "calendar/MaternityLeave.h"

#include "calendar/GestationalDates.h"
#include "model/TextForms.h"

namespace calendar {

namespace {

QDate plusWeeks(const QDate& term, int weeks)
{
    // An invalid term gives an invalid date for every offset.
    return term.isValid() ? term.addDays(7LL * weeks) : QDate();
}

} // namespace

LeaveWeeks leaveWeeks(const QString& pare, const QString& nombreFoetus)
{
    LeaveWeeks w;
    // Empty or non-numeric parity counts as 1. With "3" and a term of 1 June 2024, the prenatal
    // start is 8 weeks (56 days) earlier: 6 April 2024.
    if (textforms::parseWhole(pare).value_or(1) >= 3)
        w = {-8, -10, 18, 22};
    else
        w = {-6, -8, 10, 14};
    // More than one fetus replaces all four offsets whatever the parity. An empty NombreFoetus is
    // not "1" or "2", so it is treated as triplets: -24 and -26 weeks.
    if (nombreFoetus != QStringLiteral("1")) {
        if (nombreFoetus == QStringLiteral("2"))
            w.prenatal = -12, w.prenatalPatho = -14;
        else
            w.prenatal = -24, w.prenatalPatho = -26;
        w.postnatal = 22;
        w.postnatalPatho = 26;
    }
    return w;
}

LeaveDates CalculeCongesPersos(const QDate& term, const QString& pare, const QString& nombreFoetus)
{
    const LeaveWeeks w = leaveWeeks(pare, nombreFoetus);
    return {plusWeeks(term, w.prenatal), plusWeeks(term, w.prenatalPatho), plusWeeks(term, w.postnatal),
            plusWeeks(term, w.postnatalPatho)};
}

LeaveDates leaveDatesFromDdg(const QDate& ddg, const QString& pare, const QString& nombreFoetus)
{
    return CalculeCongesPersos(ddg.isValid() ? calendarTerm(ddg) : QDate(), pare, nombreFoetus);
}

SheetGrid CalculeConges(const QDate& term)
{
    SheetGrid grid(kLeaveRows, kLeaveCols);
    const char* const rowHeads[] = {"Prénatal Normal", "Prénatal Pathologique", "PostNatal"};
    for (int r = 1; r < kLeaveRows; ++r)
        grid.at(r, 0).text = QString::fromUtf8(rowHeads[r - 1]);
    const char* const colHeads[] = {"1er ou 2°", "Enfant", "3° enfant", "ou plus", "Jumeaux", "", "Triplets", "ou plus"};
    for (int c = 1; c < kLeaveCols; ++c)
        grid.at(0, c).text = QString::fromUtf8(colHeads[c - 1]);

    // One case per pair of columns: the duration shown, then the date.
    struct Case {
        const char* duration;
        int weeks;
    };
    // Rows follow the grid rows: normal prenatal, pathological prenatal, postnatal. Columns follow
    // the cases of leaveWeeks. The pathological row is the normal start minus two weeks, shown as
    // "14 j". Only the normal postnatal end appears in the grid.
    const Case table[3][4] = {
        {{"6 s", -6}, {"8 s", -8}, {"12 s", -12}, {"24 s", -24}},
        {{"14 j", -8}, {"14 j", -10}, {"14 j", -14}, {"14 j", -26}},
        {{"10 s", 10}, {"18 s", 18}, {"22 s", 22}, {"22 s", 22}},
    };
    for (int r = 1; r < kLeaveRows; ++r)
        for (int k = 0; k < 4; ++k) {
            const Case& c = table[r - 1][k];
            // Case k fills column 1+2k with its duration and 2+2k with its date, so k 0 to 3
            // covers columns 1 to 8 of the 9.
            grid.at(r, 1 + 2 * k).text = QString::fromUtf8(c.duration);
            GridCell& date = grid.at(r, 2 + 2 * k);
            date.text = sheetDate(plusWeeks(term, c.weeks));
            date.bold = true;
        }
    return grid;
}

} // namespace calendar
