#pragma once
// The dates of the gestational calendar, from the start of pregnancy (DDG): the term date
// (DDG + 9 months), the end of prematurity (DDG + 35 weeks, 37 SA) and the consultations grid
// of 19 rows and 7 columns with its texts, weights and colours.
#include "calendar/SheetGrid.h"

#include <QDate>
#include <QString>

namespace calendar {

constexpr int kConsultationRows = 19;
constexpr int kConsultationCols = 7;

// Every date text of the calendar: dd/mm/yyyy.
QString sheetDate(const QDate& d);

// DDG + 9 calendar months (a day missing from the target month becomes its last day).
QDate calendarTerm(const QDate& ddg);

struct GestationalDates {
    QDate dpa;      // calendar term date
    QDate terme;    // end of prematurity
    SheetGrid consultations;
};

// The triple test's sampling window: from 14 weeks of amenorrhoea (DDG + 12 weeks) to 17 weeks
// and 6 days (DDG + 16 weeks - 1 day). The calendar's row, the consent and the HTML report all
// take it from here. Both dates are invalid for an invalid DDG.
struct DateWindow {
    QDate first;
    QDate last;
};
DateWindow tripleTestWindow(const QDate& ddg);

// The grid is empty (only its header) for an invalid DDG.
GestationalDates CalculeDates(const QDate& ddg);

} // namespace calendar
