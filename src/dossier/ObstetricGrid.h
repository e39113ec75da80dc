#pragma once
#include <QString>

// Moving through the obstetric-history grid: row 0 holds the titles and column 0 the row
// numbers, so the editable cells are rows 1..last and columns 1..last.
namespace dossier {

struct GridCell {
    int row = 1;
    int column = 1;
    bool operator==(const GridCell&) const = default;
};

// After validation: the next column; after the last column, column 1 of the next row; after
// the last cell, row 1, column 1.
GridCell nextCell(GridCell cell, int rows, int columns);
// Back one column; from column 1 to the last column of the same row.
GridCell previousColumn(GridCell cell, int columns);
// One row up, not above row 1; one row down, not below the last row.
GridCell rowUp(GridCell cell);
GridCell rowDown(GridCell cell, int rows);

// The column of the pregnancy's date, and what it takes: nothing, a year ("2005"), a month
// ("03/2005") or a day ("12/03/2005") that exists.
inline constexpr int kDateColumn = 1;
bool isHistoryDate(const QString& text);
QString historyDateRefusal(const QString& text);

} // namespace dossier
