/*
 * Makes an editable combo box's open list follow the typed text instead of taking the keyboard.
 * One event filter watches both the combo and its pop-up view. Editing keys in the view are
 * forwarded to the line edit, and follow() highlights the first entry that starts with the new
 * text. Arrow keys set m_chosenWithArrows, so a following Enter takes the highlighted entry the
 * usual way. Enter without arrows closes the list with nothing selected. Typing, or the list or
 * combo being shown again, clears the flag. The filter is parented to the combo and dies with it.
 */
#include "core/ComboTyping.h"

#include "core/ListFiles.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace combotyping {

namespace {

class ListFollowsText : public QObject {
public:
    explicit ListFollowsText(QComboBox* combo)
        : QObject(combo)
        , m_combo(combo)
    {
        // view() creates the pop-up first, so this filter runs before the pop-up's own.
        m_combo->view()->installEventFilter(this);
        m_combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // On the combo itself only the flag is reset; its events go on untouched.
        if (watched == m_combo) {
            if (event->type() == QEvent::Show || event->type() == QEvent::FocusIn)
                m_chosenWithArrows = false;
            return false;
        }
        if (event->type() == QEvent::Show)
            m_chosenWithArrows = false; // the list opens again
        if (event->type() == QEvent::ShortcutOverride) {
            // The list takes Enter as a shortcut before the key itself arrives.
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Accepting the override and returning true consumes Enter before the view can commit
            // the highlighted row.
            if ((k == Qt::Key_Enter || k == Qt::Key_Return) && !m_chosenWithArrows) {
                closeKeepingText();
                event->accept();
                return true;
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Alt with an arrow passes through without counting as a choice.
            if (key->modifiers() & Qt::AltModifier)
                return false;
            m_chosenWithArrows = true;
            return false;
        case Qt::Key_Enter:
        case Qt::Key_Return:
            if (m_chosenWithArrows)
                return false;
            closeKeepingText();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Leaves the list and the field, keeping the text.
            closeKeepingText();
            // The Tab is re-sent to the combo so the focus moves on from the field as usual.
            QCoreApplication::sendEvent(m_combo, key);
            return true;
        // Escape and F4 go on to the view's own handling unchanged.
        case Qt::Key_Escape:
        case Qt::Key_F4:
            return false;
        default:
            break;
        }
        QLineEdit* line = m_combo->lineEdit();
        if (!line)
            return false;
        // Only keys that change the text or move the caret are taken. Others, such as shortcuts
        // with no printable text, reach the view.
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Home
            || key->key() == Qt::Key_End || (!key->text().isEmpty() && key->text().at(0).isPrint());
        if (!editing)
            return false;
        QCoreApplication::sendEvent(line, key);
        // Typing cancels an arrow choice, so Enter afterwards keeps the typed text.
        m_chosenWithArrows = false;
        follow(line->text());
        return true;
    }

private:
    // Closing a list with a highlighted entry would take it: nothing stays selected.
    void closeKeepingText()
    {
        m_combo->view()->selectionModel()->clear();
        m_combo->view()->setCurrentIndex(QModelIndex());
        m_combo->hidePopup();
    }

    void follow(const QString& text)
    {
        QAbstractItemView* view = m_combo->view();
        const int found = listfiles::firstStartingWith(m_combo, text);
        // With no entry starting with the text, nothing is highlighted.
        if (found < 0) {
            view->clearSelection();
            view->setCurrentIndex(QModelIndex());
            return;
        }
        // The index uses the combo's model column and root, so it names the row the view actually
        // shows.
        const QModelIndex index = m_combo->model()->index(found, m_combo->modelColumn(), m_combo->rootModelIndex());
        view->setCurrentIndex(index);
        view->scrollTo(index);
    }

    QComboBox* m_combo;
    bool m_chosenWithArrows = false;
};

} // namespace

void install(QComboBox* combo)
{
    if (!combo || !combo->isEditable())
        return;
    // Without a completer, nothing rewrites or completes what is typed.
    combo->setCompleter(nullptr);
    new ListFollowsText(combo);
}

} // namespace combotyping
