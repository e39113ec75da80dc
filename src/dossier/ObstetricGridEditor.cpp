/*
 * Floats one line edit over the current cell of the grid, writes what is typed straight into that
 * cell's item, moves it on Tab, Shift+Tab and the arrows, and checks the date column whenever a
 * cell is left. m_placing marks the moves this class makes itself, so its textChanged and
 * currentCellChanged handlers do not react to them. m_placedText keeps a cell's text as it was
 * when the editor arrived, for putting back a refused date.
 */
#include "dossier/ObstetricGridEditor.h"


#include "platform/Prompts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTableWidget>

namespace dossier {

namespace {

// Column 0 holds the row numbers; columns 1 to 7 are the seven pregnancy values in order.
const char* const kTitles[] = {"N°", "Date", "Mode", "Terme", "Sexe", "Prénom", "Poids", "Note"};
constexpr int kColumns = 8;

// Creates a missing item first, so callers can always call setText on the result.
QTableWidgetItem* item(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* i = grid->item(row, column);
    if (!i) {
        i = new QTableWidgetItem;
        grid->setItem(row, column, i);
    }
    return i;
}

} // namespace

// The editor's background is the inactive window-text colour made four times lighter; the grid
// becomes this object's parent.
ObstetricGridEditor::ObstetricGridEditor(QTableWidget* grid, QLineEdit* editor)
    : QObject(grid)
    , m_grid(grid)
    , m_editor(editor)
{
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Inactive, QPalette::WindowText).lighter(400));
    m_editor->setPalette(pal);
    m_grid->installEventFilter(this);
    m_editor->installEventFilter(this);
    // Only typing reaches the cell: text set while placing, a hidden editor, or a title or number
    // cell is ignored.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& text) {
        const GridCell c = current();
        if (!m_placing && m_editor->isVisible() && c.row >= 1 && c.column >= 1)
            item(m_grid, c.row, c.column)->setText(text);
    });
    // A click on another cell while the editor is shown moves it there.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int previousColumn) {
        if (m_editor->isVisible() && !m_placing) {
            acceptLeftCell({previousRow, previousColumn});
            place();
        }
    });
}

// Two stored rows give three grid rows; a short stored row leaves its missing columns empty
// through value().
void ObstetricGridEditor::fill(const QList<QStringList>& rows)
{
    m_editor->hide();
    m_grid->setRowCount(static_cast<int>(rows.size()) + 1);
    m_grid->setColumnCount(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        QTableWidgetItem* title = item(m_grid, 0, c);
        title->setText(QString::fromUtf8(kTitles[c]));
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
    }
    for (int n = 1; n <= rows.size(); ++n) {
        item(m_grid, n, 0)->setText(QString::number(n));
        for (int c = 1; c < kColumns; ++c)
            item(m_grid, n, c)->setText(rows.at(n - 1).value(c - 1));
    }
}

// Columns 1 to 7 of each row below the titles; a cell never given an item reads as empty.
QList<QStringList> ObstetricGridEditor::rows() const
{
    QList<QStringList> out;
    for (int n = 1; n < m_grid->rowCount(); ++n) {
        QStringList row;
        for (int c = 1; c < kColumns; ++c) {
            const QTableWidgetItem* i = m_grid->item(n, c);
            row << (i ? i->text() : QString());
        }
        out << row;
    }
    return out;
}

GridCell ObstetricGridEditor::current() const
{
    return {m_grid->currentRow(), m_grid->currentColumn()};
}

// m_placing keeps setCurrentCell from running the click handler, so the move is not checked twice
// and place runs once.
void ObstetricGridEditor::moveTo(GridCell cell)
{
    m_placing = true;
    m_grid->setCurrentCell(cell.row, cell.column);
    m_placing = false;
    place();
}

// Needs at least one row below the titles; a current cell on a title or number is moved to row or
// column 1 first.
void ObstetricGridEditor::place()
{
    if (m_grid->rowCount() < 2)
        return;
    GridCell c = current();
    // The titles and the row numbers are never edited.
    if (c.row < 1 || c.column < 1) {
        c = {std::max(c.row, 1), std::max(c.column, 1)};
        m_placing = true;
        m_grid->setCurrentCell(c.row, c.column);
        m_placing = false;
    }
    QTableWidgetItem* cell = item(m_grid, c.row, c.column);
    m_grid->scrollToItem(cell);
    QRect r = m_grid->visualItemRect(cell);
    r.setHeight(std::max(r.height() - 1, 1)); // the cell's height less 5 twips
    m_placing = true;
    m_editor->setGeometry(r);
    m_editor->setText(cell->text());
    m_placedText = cell->text();
    m_placing = false;
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
}

// Only the date column is checked; a refused text is replaced by the one the cell had when the
// editor arrived, in the editor too when that cell is still current, and a warning names the
// refused text.
bool ObstetricGridEditor::acceptLeftCell(GridCell cell)
{
    if (cell.column != kDateColumn || cell.row < 1)
        return true;
    QTableWidgetItem* left = item(m_grid, cell.row, cell.column);
    if (isHistoryDate(left->text()))
        return true;
    const QString refused = left->text();
    left->setText(m_placedText);
    if (current() == cell) {
        m_placing = true;
        m_editor->setText(m_placedText);
        m_placing = false;
    }
    prompts::msgBox(historyDateRefusal(refused), QStringLiteral("Antécédents obstétricaux"), prompts::Icon::Warning);
    return false;
}

// Shift+Tab arrives as Backtab; Ctrl+Tab also goes back one column. A refused date keeps the
// editor on its cell, and returning false leaves other keys to the line edit.
bool ObstetricGridEditor::editorKey(int key, Qt::KeyboardModifiers modifiers)
{
    const int rows = m_grid->rowCount();
    const GridCell c = current();
    const bool move = key == Qt::Key_Backtab || key == Qt::Key_Tab || key == Qt::Key_Up || key == Qt::Key_Down;
    if (move && !acceptLeftCell(c)) {
        m_editor->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (modifiers & Qt::ControlModifier)))
        moveTo(previousColumn(c, kColumns));
    else if (key == Qt::Key_Tab)
        moveTo(nextCell(c, rows, kColumns));
    else if (key == Qt::Key_Up)
        moveTo(rowUp(c));
    else if (key == Qt::Key_Down)
        moveTo(rowDown(c, rows));
    else
        return false;
    return true;
}

// A grid focus-in places the editor; a leave caused by window activation or a popup is not treated
// as validation, while any other one checks the cell, makes the next cell current and hides the
// editor.
bool ObstetricGridEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn) {
        place();
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // A character typed while the grid itself has the focus goes to the end of the cell.
        auto* key = static_cast<QKeyEvent*>(event);
        const GridCell c = current();
        if (!key->text().isEmpty() && key->text().at(0).unicode() >= 29 && c.row >= 1 && c.column >= 1) {
            QTableWidgetItem* cell = item(m_grid, c.row, c.column);
            cell->setText(cell->text() + key->text());
            return true;
        }
    } else if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        return editorKey(key->key(), key->modifiers());
    } else if (watched == m_editor && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the editor validates the cell: the next one becomes current.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_placing) {
            acceptLeftCell(current());
            m_placing = true;
            const GridCell next = nextCell(current(), m_grid->rowCount(), kColumns);
            m_grid->setCurrentCell(next.row, next.column);
            m_placing = false;
            m_editor->hide();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dossier
