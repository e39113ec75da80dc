#pragma once
// Maternity leave: the reference table of the statutory durations for every case, and the
// patient's own dates from her number of pregnancies (`Geste`) and of fetuses (`NombreFoetus`).
// Every date is the calendar term date plus or minus whole weeks. The window and the letters
// both take the patient's dates from leaveDates(), so they always agree.
#include "calendar/SheetGrid.h"

#include <QDate>
#include <QString>

namespace calendar {

constexpr int kLeaveRows = 4;
constexpr int kLeaveCols = 9;

// Weeks from the term date (negative: before it).
struct LeaveWeeks {
    int prenatal = 0;
    int prenatalPatho = 0;
    int postnatal = 0;
    int postnatalPatho = 0;
};

struct LeaveDates {
    QDate prenatal;        // conges_pre
    QDate prenatalPatho;   // conges_prepatho
    QDate postnatal;       // conges_post
    QDate postnatalPatho;  // conges_postpatho
};

// Both inputs are compared as texts: `Geste` "1" or "2" is a first or second child, any other
// text (empty, "3", "abc") a third or more; `NombreFoetus` other than "1" overrides it, "2" as
// twins, anything else as triplets or more.
LeaveWeeks leaveWeeks(const QString& geste, const QString& nombreFoetus);

// The patient's leave dates from the calendar term date (CalculeCongesPersos).
LeaveDates CalculeCongesPersos(const QDate& term, const QString& geste, const QString& nombreFoetus);

// The same from the start of pregnancy, for callers without the calendar (the letters).
LeaveDates leaveDatesFromDdg(const QDate& ddg, const QString& geste, const QString& nombreFoetus);

// The reference table, 4 rows × 9 columns, from the term date alone (CalculeConges).
SheetGrid CalculeConges(const QDate& term);

} // namespace calendar
