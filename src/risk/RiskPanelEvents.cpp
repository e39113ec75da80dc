// Mouse and keyboard commands of the risk frames: double and right clicks on the date pickers,
// labels, frames and lists, and the "+" / "-" keys that move the sliders.
#include "risk/RiskPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// The editing line of a date picker or a drop-down list receives its mouse events.
QLineEdit* innerLine(QWidget* w)
{
    // For an editable combo box, lineEdit() gives the field that receives the mouse events; for a
    // non-editable one it gives null, and only the combo itself is then filtered.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    // For the date pickers, this is the first QLineEdit found among their children; findChild
    // gives null when there is none.
    return w->findChild<QLineEdit*>();
}

// Only a left-button double click counts, so a right double click goes on to the right-click test
// instead.
bool isDoubleClick(const QEvent* e)
{
    return e->type() == QEvent::MouseButtonDblClick
        && static_cast<const QMouseEvent*>(e)->button() == Qt::LeftButton;
}

bool isRightClick(const QEvent* e)
{
    // A context-menu event also counts as a right click, so callers can swallow both the right
    // press and the menu that would follow it.
    if (e->type() == QEvent::ContextMenu)
        return true;
    return e->type() == QEvent::MouseButtonPress && static_cast<const QMouseEvent*>(e)->button() == Qt::RightButton;
}

// A double click on a frame itself, not on one of its controls.
bool isBackgroundDoubleClick(QGroupBox* frame, const QObject* watched, const QEvent* e)
{
    if (watched != frame || !isDoubleClick(e))
        return false;
    // The position is in the frame's own coordinates because the watched object is the frame
    // itself.
    const QPoint pos = static_cast<const QMouseEvent*>(e)->position().toPoint();
    // A double click on a caption label also reaches the frame, because labels do not take mouse
    // clicks, but childAt finds the label there, so only empty background counts.
    return frame->childAt(pos) == nullptr;
}

// +1 for "+", -1 for "-", 0 for any other key.
int plusMinus(const QEvent* e)
{
    // The typed text is compared, not the key code, so the "+" of the keypad and of the main
    // keyboard both step the slider.
    const QString text = static_cast<const QKeyEvent*>(e)->text();
    if (text == QLatin1String("+"))
        return 1;
    if (text == QLatin1String("-"))
        return -1;
    return 0;
}

// A key that would type or erase something.
bool isTypingKey(const QEvent* e)
{
    const auto* k = static_cast<const QKeyEvent*>(e);
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
        return true;
    const QString text = k->text();
    // Backspace and Delete give no printable text, so they are tested apart; Tab, Enter and Escape
    // fall through and keep their own handling.
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

// Runs after the frames are built, since it uses every widget pointer; pickers and lists are
// filtered both on themselves and on their inner field, where their clicks actually land.
void RiskPanel::installFilters()
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_w.dt_DDN, m_w.dt_DDR, m_w.DT_DDG, m_w.DT_DATE, m_w.DT_SERO, m_w.Prenom, m_w.listLABOS}) {
        w->installEventFilter(this);
        if (QLineEdit* line = innerLine(w))
            line->installEventFilter(this);
    }
    // These plain fields, labels and frames receive their own events, so one filter on each is
    // enough.
    for (QObject* o : std::initializer_list<QObject*>{m_w.Nom, m_w.rr_MS, m_w.LCC, m_w.CN, m_w.Label12, m_w.Frame1,
                                                      m_w.FrameCN, m_w.FrameSERO, m_w.alphaFP, m_w.betaHCG, m_w.Estriol})
        o->installEventFilter(this);
}

// Exactly one branch is chosen from the watched object; returning true consumes the event, and
// anything not handled reaches the base filter, which lets the event through.
bool RiskPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Matches the widget or its inner editing field, because both of them were given this filter.
    const auto on = [watched](QWidget* w) { return watched == w || watched == innerLine(w); };
    // Held for every filtered event, as in the entry commands, so each command below runs inside
    // one scope of the refresh chain.
    const RefreshChain::Scope scope(m_chain);

    // Date pickers.
    if (on(m_w.dt_DDN)) {
        if (isDoubleClick(event)) {
            emit birthDateDoubleClicked();
            return true;
        }
        if (isRightClick(event)) {
            // The signal goes out only on the press, and the context-menu event that follows is
            // swallowed without a second emit, so one right click emits once.
            if (event->type() == QEvent::MouseButtonPress)
                emit birthDateRightClicked();
            return true;
        }
    } else if (on(m_w.dt_DDR)) {
        if (isDoubleClick(event)) {
            ddgFromDdr();
            return true;
        }
    } else if (on(m_w.DT_DDG)) {
        if (isDoubleClick(event)) {
            ddgFromUltrasound();
            return true;
        }
    } else if (on(m_w.DT_DATE)) {
        if (isDoubleClick(event)) {
            // A double click runs the measurement-date rule even when the date is already today; a
            // right click (below) runs it only when the date changes.
            measurementDateToday(true);
            return true;
        }
        if (isRightClick(event)) {
            if (event->type() == QEvent::MouseButtonPress)
                measurementDateToday(false);
            return true;
        }
    } else if (on(m_w.DT_SERO)) {
        if (isDoubleClick(event)) {
            seroFromUltrasound();
            return true;
        }
    }

    // Lists reloaded from their files; the first-name list opens when reached from the keyboard.
    else if (on(m_w.Prenom)) {
        if (isDoubleClick(event)) {
            reloadList(m_w.Prenom, QStringLiteral("PRENOMS.TXT"));
            return true;
        }
        // Checked only on the combo itself, so one focus change opens the list once; a mouse click
        // opens nothing, and the event is not consumed, so the combo still takes the focus.
        if (event->type() == QEvent::FocusIn && watched == m_w.Prenom) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
                m_w.Prenom->showPopup();
        }
    } else if (on(m_w.listLABOS)) {
        if (isDoubleClick(event)) {
            reloadList(m_w.listLABOS, QStringLiteral("LABOS.TXT"));
            return true;
        }
    }

    // Text fields.
    else if (watched == m_w.Nom) {
        // The double click is not consumed, so the field still selects the word under the cursor.
        if (isDoubleClick(event))
            emit nomDoubleClicked();
    } else if (watched == m_w.rr_MS) {
        if (isDoubleClick(event)) {
            // Writes 10000, the top of sb_MS's range, as if it had been typed.
            m_w.rr_MS->setText(QStringLiteral("10000"));
            return true;
        }
        if (event->type() == QEvent::KeyPress && plusMinus(event) != 0) {
            // "+" and "-" step the serum slider by one instead of typing the sign; every other key
            // types normally in rr_MS.
            stepSlider(m_w.sb_MS, plusMinus(event));
            return true;
        }
    } else if (watched == m_w.LCC || watched == m_w.CN) {
        if (event->type() == QEvent::KeyPress) {
            if (plusMinus(event) != 0)
                stepSlider(watched == m_w.LCC ? m_w.sb_LCC : m_w.sb_CN, plusMinus(event));
            // LCC and CN are read-only; every key that would type or erase something is swallowed
            // here, so only "+" and "-" act, through the sliders.
            if (plusMinus(event) != 0 || isTypingKey(event))
                return true;
        }
    } else if (watched == m_w.alphaFP || watched == m_w.betaHCG || watched == m_w.Estriol) {
        if (event->type() == QEvent::FocusIn) {
            // After the field's own focus handling has placed the cursor.
            auto* field = static_cast<QLineEdit*>(watched);
            // Queued so that it runs after QLineEdit's own focus handling, which would otherwise
            // move the cursor; the range 0 to 4 covers all four characters of the "9.99" mask, for
            // example "1.25".
            QMetaObject::invokeMethod(field, [field] { field->setSelection(0, 4); }, Qt::QueuedConnection);
        }
    }

    // Labels and frames.
    else if (watched == m_w.Label12) {
        if (isDoubleClick(event)) {
            // Triggering the checkable Sérotest action toggles it exactly as F4 or its menu entry
            // would.
            m_mnuViewSero->trigger();
            return true;
        }
    } else if (isBackgroundDoubleClick(m_w.Frame1, watched, event)) {
        emit patientFrameDoubleClicked();
        return true;
    } else if (isBackgroundDoubleClick(m_w.FrameCN, watched, event)) {
        // The nuchal frame is hidden directly here, without going through the view action.
        m_w.FrameCN->hide();
        return true;
    } else if (isBackgroundDoubleClick(m_w.FrameSERO, watched, event)) {
        CacheSERO();
        return true;
    }
    // The base filter returns false, so the event goes on to its target.
    return QWidget::eventFilter(watched, event);
}
