/*
 * Cell moves and the date check of the obstetric-history grid as pure functions, with row 0 and
 * column 0 kept out of editing.
 */
#include "dossier/ObstetricGrid.h"

#include <QDate>
#include <QRegularExpression>

namespace dossier {

// With 4 rows (titles and 3) and 8 columns: {1,7} gives {2,1}, {3,7} wraps to {1,1}.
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

// Empty is accepted; "03/2005" fills only capture 1, so the month 3 is range-checked; "31/02/2005"
// fails QDate.
bool isHistoryDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    static const QRegularExpression form(QStringLiteral("^(?:(\\d{1,2})/)?(?:(\\d{1,2})/)?(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return false;
    const int year = m.captured(3).toInt();
    if (m.captured(2).isEmpty()) {
        // A year, or a month and a year.
        return m.captured(1).isEmpty() || (m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 12);
    }
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

QString historyDateRefusal(const QString& text)
{
    return QStringLiteral("Date : \"%1\" n'est pas une date (jj/mm/aaaa, mm/aaaa ou aaaa).").arg(text.trimmed().left(40));
}

} // namespace dossier
