#include "dossier/ObstetricGrid.h"

namespace dossier {

GridCell nextCell(GridCell cell, int rows, int columns)
{
    if (cell.column + 1 < columns)
        return {cell.row, cell.column + 1};
    if (cell.row + 1 < rows)
        return {cell.row + 1, 1};
    return {1, 1};
}

GridCell previousColumn(GridCell cell, int columns)
{
    if (cell.column > 1)
        return {cell.row, cell.column - 1};
    return {cell.row, columns - 1};
}

GridCell rowUp(GridCell cell)
{
    return {cell.row > 1 ? cell.row - 1 : 1, cell.column};
}

GridCell rowDown(GridCell cell, int rows)
{
    return {cell.row + 1 < rows ? cell.row + 1 : cell.row, cell.column};
}

} // namespace dossier
