#pragma once
// A printed grid as plain values: each cell's text, weight, slant and colours, row by row.
#include <QColor>
#include <QList>
#include <QString>

namespace calendar {

struct GridCell {
    QString text;
    bool bold = false;
    bool italic = false;
    QColor fore;   // invalid: the grid's own colour
    QColor back;   // invalid: the grid's own colour
};

struct SheetGrid {
    int rows = 0;
    int cols = 0;
    QList<QList<GridCell>> cells;   // rows × cols

    SheetGrid() = default;
    SheetGrid(int rowCount, int colCount)
        : rows(rowCount), cols(colCount), cells(rowCount, QList<GridCell>(colCount)) {}
    GridCell& at(int row, int col) { return cells[row][col]; }
    const GridCell& at(int row, int col) const { return cells.at(row).at(col); }
};

} // namespace calendar
