/*
 * Derives the calendar's dates and its consultations grid from the DDG. Each milestone puts a name
 * in one of the first three columns and a date window built from Offsets. apply adds each Offset
 * to the DDG, months first and then weeks and days. sheetDate formats every date and blanks
 * invalid ones. tripleTestWindow and the grid's TriploTest row share the same two offsets, so both
 * give the same window.
 */
#include "calendar/GestationalDates.h"

#include "model/TextForms.h"

namespace calendar {

namespace {

// DDG + months, then + weeks and days.
struct Offset {
    int months = 0;
    int weeks = 0;
    int days = 0;
    // Set only by none: the milestone has no end date, and its "Au plus tard" cell stays empty.
    bool none = false;
};

constexpr Offset none{0, 0, 0, true};
constexpr Offset weeks(int w, int d = 0) { return {0, w, d, false}; }
constexpr Offset months(int m, int d = 0) { return {m, 0, d, false}; }

constexpr Offset kTripleTestFrom = weeks(12);
// 16 weeks minus one day: 7 × 16 − 1 = 111 days after the DDG.
constexpr Offset kTripleTestTo = weeks(16, -1);

enum class Remark { Plain, Blue, Red };

struct Milestone {
    int row;
    int col;              // 0 visits, 1 ultrasounds, 2 blood tests and injections
    const char* name;
    bool boldName;
    bool italicName;
    Offset from;
    Offset to;
    bool boldFrom;        // the start date's weight when there is no end date
    const char* remark;
    Remark remarkColour;
};

// clang-format off
const Milestone kMilestones[] = {
    {1,  0, "Déclaration",                false, false, weeks(4),     weeks(12),     false, "", Remark::Plain},
    {2,  1, "Dépistage T21",              true,  false, weeks(9),     weeks(11),     false, "Dates Impératives", Remark::Blue},
    {3,  2, "PAPP-a + b-HCG",             true,  false, weeks(9),     weeks(12, -1), false, "Dates Impératives", Remark::Blue},
    {4,  2, "TriploTest",                 true,  false, kTripleTestFrom, kTripleTestTo, false, "Dates Impératives", Remark::Blue},
    {5,  0, "Visite du 4° mois",          false, false, months(3),    months(4, -1), false, "", Remark::Plain},
    {6,  0, "(Entretien Pénatal)",        false, true,  months(4),    none,          false, "Sage-Femme", Remark::Plain},
    {7,  1, "Morphologie",                true,  false, weeks(20),    weeks(30),     false, "Attention délais", Remark::Red},
    {8,  0, "Visite du 5° mois",          false, false, months(4),    months(5, -1), false, "", Remark::Plain},
    {9,  2, "Test Diabète",               false, false, months(5),    months(6),     false, "", Remark::Plain},
    {10, 0, "Visite du 6° mois",          false, false, months(5),    months(6, -1), false, "", Remark::Plain},
    {11, 2, "Injection Rhophyllac",       false, false, weeks(26),    none,          false, "Si Rhésus Négatif", Remark::Plain},
    {12, 0, "Visite du 7° mois",          false, false, months(6),    months(7, -1), false, "", Remark::Plain},
    {13, 0, "Visite du 8° mois",          false, false, months(7),    months(7, 15), false, "", Remark::Plain},
    {14, 1, "Echo 3° trimestre",          false, false, weeks(30),    none,          true,  "", Remark::Plain},
    {15, 0, "Visite du 9° mois",          false, false, months(8),    months(8, 15), false, "Maternité", Remark::Plain},
    {16, 0, "Consultation Anesthésiste",  false, true,  months(8),    none,          false, "Maternité", Remark::Plain},
};
// clang-format on

const char* const kHeaders[kConsultationCols] = {"Visites médicales", "Echographies", "Prises de sang", "A partir du",
                                                 "Au plus tard",      "Remarque",     "R.V."};

QDate apply(const QDate& ddg, const Offset& o)
{
    // Months go through textforms::addMonths before the days are added, so months(8, 15) is eight
    // calendar months and then 15 days; the week product is taken as long long for addDays.
    return textforms::addMonths(ddg, o.months).addDays(7LL * o.weeks + o.days);
}

} // namespace

QString sheetDate(const QDate& d)
{
    // An invalid date gives an empty text, which leaves its cell or label blank.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

DateWindow tripleTestWindow(const QDate& ddg)
{
    if (!ddg.isValid())
        return {};
    return {apply(ddg, kTripleTestFrom), apply(ddg, kTripleTestTo)};
}

QDate calendarTerm(const QDate& ddg)
{
    return textforms::addMonths(ddg, 9);
}

GestationalDates CalculeDates(const QDate& ddg)
{
    GestationalDates out;
    out.consultations = SheetGrid(kConsultationRows, kConsultationCols);
    SheetGrid& grid = out.consultations;
    for (int c = 0; c < kConsultationCols; ++c) {
        grid.at(0, c).text = QString::fromUtf8(kHeaders[c]);
        // Every header but the last (R.V.) is bold.
        grid.at(0, c).bold = c != kConsultationCols - 1;
    }
    if (!ddg.isValid())
        return out;
    out.dpa = calendarTerm(ddg);
    // 35 weeks = 245 days after the DDG.
    out.terme = ddg.addDays(35 * 7);

    const QColor white(255, 255, 255);
    // Rows 1 to 16 are written; rows 17 and 18 and the R.V. column stay empty.
    for (const Milestone& m : kMilestones) {
        GridCell& name = grid.at(m.row, m.col);
        name.text = QString::fromUtf8(m.name);
        name.bold = m.boldName;
        name.italic = m.italicName;
        GridCell& from = grid.at(m.row, 3);
        from.text = sheetDate(apply(ddg, m.from));
        // The start of a window is bold; a single date is bold only with boldFrom, so the date for
        // Echo 3° trimestre is bold and the one for Injection Rhophyllac is not.
        from.bold = !m.to.none || m.boldFrom;
        if (!m.to.none) {
            GridCell& to = grid.at(m.row, 4);
            to.text = sheetDate(apply(ddg, m.to));
            to.bold = true;
        }
        GridCell& remark = grid.at(m.row, 5);
        remark.text = QString::fromUtf8(m.remark);
        // Coloured remarks get white text on blue or red; plain ones keep invalid colours, so
        // fillGrid leaves them at the grid's defaults.
        if (m.remarkColour != Remark::Plain) {
            remark.fore = white;
            remark.back = m.remarkColour == Remark::Blue ? QColor(0, 0, 255) : QColor(255, 0, 0);
        }
    }
    return out;
}

} // namespace calendar
