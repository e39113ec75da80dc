/*
 * A QDateEdit that keeps the text as typed and applies a date only when typing is committed.
 * Printable keys go through datetyping::type on a Field copied from the line edit, and the result
 * is written back with the line edit's signals blocked. m_typing marks text typed since the date
 * was last shown, and m_autoSeparator carries the Field's flag between keys. commitTyping parses
 * the text on Enter, on arrow steps and on focus loss. It then either sets the date, or restores
 * the date and shows a message. A blank value is the minimum date, shown as a single space.
 */
#include "core/FrenchDateEdit.h"

#include "core/DateTyping.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

FrenchDateEdit::FrenchDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // A typed date takes effect when it is complete (Enter or leaving the field), so the rules
    // never run on half-typed dates.
    setKeyboardTracking(false);
    // The field places the cursor itself: the date editor's own handling would jump between
    // day, month and year and take half-typed dates.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
    lineEdit()->installEventFilter(this);
    // Any date change, typed or set by code, ends typing, so a later commit does not parse stale
    // text.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        m_typing = false;
        m_autoSeparator = false;
    });
}

void FrenchDateEdit::showDateText()
{
    m_typing = false;
    m_autoSeparator = false;
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(date().toString(displayFormat()));
}

bool FrenchDateEdit::commitTyping()
{
    // With nothing typed, there is nothing to check and the commit succeeds.
    if (!m_typing)
        return true;
    const QString typed = lineEdit()->text();
    const datetyping::Parsed parsed = datetyping::parse(typed);
    m_typing = false;
    m_autoSeparator = false;
    // The date is shown again before the message, so a refused text never stays in the field.
    if (parsed.problem != datetyping::Problem::None) {
        showDateText();
        prompts::msgBox(datetyping::problemText(parsed.problem, typed), datetyping::problemTitle(),
                        prompts::Icon::Information);
        return false;
    }
    // The same date typed differently, such as "1/3/2024" for "01/03/2024", is shown again in the
    // display format.
    if (parsed.date == date())
        showDateText();
    else
        setDate(parsed.date);
    return true;
}

void FrenchDateEdit::forwardToLine(QKeyEvent* event)
{
    const QSignalBlocker block(lineEdit());
    QCoreApplication::sendEvent(lineEdit(), event);
}

void FrenchDateEdit::keyPressEvent(QKeyEvent* event)
{
    // Shift and keypad do not count as modifiers, so shifted digits and keypad keys are typed as
    // text.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        commitTyping();
        // After the commit, Enter still goes to the base class.
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        // Escape while typing drops the typed text and selects the date; otherwise it reaches the
        // base class.
        if (m_typing) {
            showDateText();
            lineEdit()->selectAll();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // The line edit deletes directly, and the next separator is not absorbed.
        forwardToLine(event);
        m_typing = true;
        m_autoSeparator = false;
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        forwardToLine(event);
        m_autoSeparator = false;
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Arrow steps act on the date, so typed text is committed first; a refused text stops the
        // step.
        if (m_typing && !commitTyping()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo)) {
        forwardToLine(event);
        m_typing = true;
        m_autoSeparator = false;
        return;
    }
    const QString text = event->text();
    // Every printable key is consumed here. Keys that type() refuses, such as letters, are dropped
    // and never reach the base class.
    if (mods == Qt::NoModifier && text.size() == 1 && text.at(0).isPrint()) {
        QLineEdit* line = lineEdit();
        datetyping::Field f;
        f.text = line->text();
        f.cursor = line->cursorPosition();
        if (line->hasSelectedText()) {
            f.selectionStart = line->selectionStart();
            f.selectionLength = int(line->selectedText().size());
        }
        // An automatic "/" counts only while typing; after the date is shown again, none is
        // pending.
        f.autoSeparator = m_autoSeparator && m_typing;
        if (datetyping::type(f, text.at(0))) {
            const QSignalBlocker block(line);
            line->setText(f.text);
            line->setCursorPosition(f.cursor);
            m_typing = true;
            m_autoSeparator = f.autoSeparator;
        }
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void FrenchDateEdit::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Keyboard and program focus select the whole date, so typing replaces it.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
        || reason == Qt::OtherFocusReason) {
        const QSignalBlocker block(lineEdit());
        lineEdit()->selectAll();
    }
    // A mouse click selects only on release, in eventFilter, so a drag keeps its own selection.
    m_selectAfterClick = reason == Qt::MouseFocusReason && !m_typing;
}

bool FrenchDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && m_selectAfterClick) {
        m_selectAfterClick = false;
        // A drag chose its own selection; a plain click selects the date.
        if (!lineEdit()->hasSelectedText()) {
            const QSignalBlocker block(lineEdit());
            lineEdit()->selectAll();
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

void FrenchDateEdit::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason) {
        // The calendar opens: it shows the field's date, the typed text goes.
        if (m_typing)
            showDateText();
    } else if (m_typing && !commitTyping()) {
        // Back to the refused field once the focus change is over.
        QPointer<FrenchDateEdit> self(this);
        // The focus is taken back on the next event-loop pass, after the current change. The
        // QPointer guards against the field being deleted meanwhile.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible()) {
                self->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    QDateEdit::focusOutEvent(event);
}

bool FrenchDateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the field: day, month and year are not separate stops.
    return QWidget::focusNextPrevChild(next);
}

QValidator::State FrenchDateEdit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // Characters outside the date shape are refused outright. A possible prefix that does not
    // parse yet is Intermediate, so the spin box keeps it.
    if (!datetyping::isPossiblePrefix(input))
        return QValidator::Invalid;
    return datetyping::parse(input).problem == datetyping::Problem::None ? QValidator::Acceptable
                                                                         : QValidator::Intermediate;
}

QDateTime FrenchDateEdit::dateTimeFromText(const QString& text) const
{
    const datetyping::Parsed parsed = datetyping::parse(text);
    if (parsed.problem == datetyping::Problem::None)
        return QDateTime(parsed.date, QTime(0, 0));
    // Text the French rules cannot parse falls back to the base class.
    return QDateEdit::dateTimeFromText(text);
}

void FrenchDateEdit::allowBlank()
{
    m_blankAllowed = true;
    // The special-value text shows when the date equals minimumDate; a single space makes that
    // state look empty.
    setSpecialValueText(QStringLiteral(" "));
}

void FrenchDateEdit::clearBlank()
{
    // The minimum date shows as blank only after allowBlank.
    setDate(minimumDate());
}

QDate FrenchDateEdit::enteredDate() const
{
    // Without allowBlank, the minimum date is returned as a real date.
    return m_blankAllowed && date() == minimumDate() ? QDate() : date();
}
