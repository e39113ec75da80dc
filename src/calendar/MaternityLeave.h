#pragma once
// Maternity leave: the reference table of the statutory durations for every case, and the
// patient's own dates from her parity (`Pare`) and her number of fetuses (`NombreFoetus`).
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

// The leave follows the children born, not the pregnancies: `Pare` counts the current
// pregnancy (a first pregnancy is 1G1P), so a third child or more is `Pare` 3 or more, read as
// a whole number; any other text (empty, "2", "deux") is a first or second child.
// `NombreFoetus`, compared as a text, overrides it when other than "1": "2" as twins, anything
// else as triplets or more.
LeaveWeeks leaveWeeks(const QString& pare, const QString& nombreFoetus);

// The patient's leave dates from the calendar term date (CalculeCongesPersos).
LeaveDates CalculeCongesPersos(const QDate& term, const QString& pare, const QString& nombreFoetus);

// The same from the start of pregnancy, for callers without the calendar (the letters).
LeaveDates leaveDatesFromDdg(const QDate& ddg, const QString& pare, const QString& nombreFoetus);

// The reference table, 4 rows × 9 columns, from the term date alone (CalculeConges).
SheetGrid CalculeConges(const QDate& term);

} // namespace calendar
