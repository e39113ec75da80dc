/*
 * Drives Qt controls the way a user would, so the controls' own signals and rules run. setValue
 * changes a value through the control's user-facing path and emits the signals a user edit emits.
 * click, doubleClick and rightClick synthesise mouse events aimed at the control, or at the
 * current cell of a list or grid. dropFiles sends a drag entering, a drag move and a drop carrying
 * file URLs. sendKeys turns a key description into a key event, offering it to the shortcut system
 * before the control. Each public function returns an empty text on success and an error text
 * otherwise.
 */
#include "core/script/WidgetDriver.h"

#include "model/TextForms.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

// Qt's own entry for shortcut matching (what QtTest uses): lets a scripted key reach the
// menu shortcuts as a user's key does.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace scripting {

namespace {

QWidget* asWidget(QObject* o)
{
    return qobject_cast<QWidget*>(o);
}

// setText does not emit editingFinished, so handlers tied to leaving the field would not run
// without this emit.
void leaveField(QLineEdit* edit)
{
    // Leaving the field: what a user's Tab does after typing.
    emit edit->editingFinished();
}

QPoint centre(QWidget* w)
{
    // In the widget's own coordinates, as the mouse events need.
    return w->rect().center();
}

// A grid or list takes the mouse on its viewport, at its current cell (its centre when none).
QWidget* mouseTarget(QWidget* w, QPoint* at)
{
    *at = centre(w);
    // A control that is not an item view takes the mouse itself, at its centre.
    auto* view = qobject_cast<QAbstractItemView*>(w);
    if (!view)
        return w;
    QWidget* viewport = view->viewport();
    // With no current index the rectangle is invalid, so the viewport's centre is used instead.
    const QRect cell = view->visualRect(view->currentIndex());
    *at = cell.isValid() ? cell.center() : viewport->rect().center();
    return viewport;
}

void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button)
{
    QPoint at;
    QWidget* w = mouseTarget(target, &at);
    const QPointF local = at;
    // The global position is computed from the widget that actually receives the event, which may
    // be the viewport.
    const QPointF global = w->mapToGlobal(local);
    // On release the buttons state holds no button, as after a real release; press and
    // double-click carry the pressed button.
    QMouseEvent event(type, local, global, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Makes the window active and waits until it is: a key sent before the activation has
// arrived would miss the window's shortcuts, and the activation would move the focus after it.
void activate(QWidget* window)
{
    // A hidden window cannot become active and an active one needs nothing, so neither waits.
    if (!window->isVisible() || window->isActiveWindow())
        return;
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    // Waits at most 2000 ms, processing events for up to 20 ms per pass; if activation never
    // arrives, the action goes ahead anyway.
    while (!window->isActiveWindow() && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What a user's click or Tab does before typing or choosing: the window comes to the front and
// the control takes the focus, so the field left and the field entered run their rules first.
void focusFirst(QObject* target)
{
    QWidget* w = asWidget(target);
    if (!w)
        return;
    activate(w->window());
    // The window itself, a hidden or disabled control, or one that takes no focus gets only the
    // window activation.
    if (w == w->window() || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return;
    if (!w->hasFocus())
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace

QString setValue(QObject* target, const QString& value)
{
    focusFirst(target);
    if (auto* e = qobject_cast<QLineEdit*>(target)) {
        e->setText(value);
        leaveField(e);
        return {};
    }
    if (auto* c = qobject_cast<QComboBox*>(target)) {
        // MatchFixedString compares without case, so the exact check below rejects "abc" against
        // an entry "ABC": an editable list then takes the text as typed and a fixed list fails.
        const int index = c->findText(value, Qt::MatchFixedString);
        if (index >= 0 && c->itemText(index) == value) {
            c->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, the signal of a user's choice; it is
            // emitted here even when the entry was already current.
            emit c->activated(index);
        } else if (c->isEditable()) {
            c->setEditText(value);
        } else {
            return QStringLiteral("\"%1\" n'est pas dans la liste").arg(value);
        }
        // An editable list also leaves its inner line edit, as after typing into it.
        if (c->isEditable() && c->lineEdit())
            leaveField(c->lineEdit());
        return {};
    }
    if (auto* d = qobject_cast<QDateEdit*>(target)) {
        const auto date = textforms::parseDate(value);
        // An unreadable date fails without touching the picker.
        if (!date)
            return QStringLiteral("date invalide: %1").arg(value);
        d->setDate(*date);
        return {};
    }
    if (auto* s = qobject_cast<QAbstractSlider*>(target)) {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok)
            return QStringLiteral("nombre invalide: %1").arg(value);
        // A move of the user's, as a drag gives: the slider's action, then its value, even
        // when it already stood there.
        s->setSliderPosition(v);
        s->triggerAction(QAbstractSlider::SliderMove);
        return {};
    }
    if (auto* b = qobject_cast<QRadioButton*>(target)) {
        // An option can only be chosen; it is cleared by choosing another one in its group.
        if (value != QStringLiteral("1"))
            return QStringLiteral("une option se choisit avec 1");
        // Choosing an option that is already chosen emits nothing.
        if (!b->isChecked())
            b->click();
        return {};
    }
    // Options were handled above, so this branch takes the other checkable buttons, such as check
    // boxes; a button that is not checkable falls through to the error at the end.
    if (auto* b = qobject_cast<QAbstractButton*>(target); b && b->isCheckable()) {
        if (value != QStringLiteral("0") && value != QStringLiteral("1"))
            return QStringLiteral("une case se coche avec 0 ou 1");
        // Clicked only when the state differs, so "1" on a ticked box leaves it ticked.
        if (b->isChecked() != (value == QStringLiteral("1")))
            b->click();
        return {};
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(target)) {
        t->setPlainText(value);
        return {};
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(target); view && view->model()) {
        // "row,col" makes that cell the current one, as the arrow keys do.
        const QStringList at = value.split(QLatin1Char(','));
        bool rowOk = false, colOk = false;
        // "3, 2" gives row 3 and column 2; "3" or "3,2,1" gives -1 and an invalid index. The index
        // is taken under the view's root index.
        const int row = at.size() == 2 ? at[0].trimmed().toInt(&rowOk) : -1;
        const int col = at.size() == 2 ? at[1].trimmed().toInt(&colOk) : -1;
        const QModelIndex index = view->model()->index(row, col, view->rootIndex());
        if (!rowOk || !colOk || !index.isValid())
            return QStringLiteral("cellule invalide: %1").arg(value);
        view->setCurrentIndex(index);
        return {};
    }
    if (auto* t = qobject_cast<QTextEdit*>(target)) {
        t->setPlainText(value);
        return {};
    }
    return QStringLiteral("ce contrôle ne prend pas de valeur");
}

QString click(QObject* target)
{
    if (auto* a = qobject_cast<QAction*>(target)) {
        if (!a->isEnabled())
            return QStringLiteral("commande désactivée");
        a->trigger();
        return {};
    }
    if (auto* b = qobject_cast<QAbstractButton*>(target)) {
        if (!b->isEnabled())
            return QStringLiteral("bouton désactivé");
        b->click();
        return {};
    }
    // Any other widget gets a left press and release at its centre, or at a view's current cell.
    if (QWidget* w = asWidget(target)) {
        sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
        return {};
    }
    return QStringLiteral("rien à cliquer");
}

QString doubleClick(QObject* target)
{
    // Press, release, double-click, release: the order in which Qt delivers a real double click,
    // so a control reacting to the press or to the double-click sees both.
    QWidget* w = asWidget(target);
    if (!w)
        return QStringLiteral("rien à double-cliquer");
    // A line edit inside a date picker or list receives the mouse; the control itself decides.
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
    return {};
}

QString dropFiles(QObject* target, const QStringList& files)
{
    QWidget* w = asWidget(target);
    if (!w)
        return QStringLiteral("rien où déposer");
    QPoint at;
    QWidget* receiver = mouseTarget(w, &at);
    // For an item view this checks the viewport, which is the widget that receives the drag
    // events.
    if (!receiver->acceptDrops())
        return QStringLiteral("ne prend pas de dépôt");
    QMimeData data;
    QList<QUrl> urls;
    // Relative paths are resolved against the current directory before becoming URLs.
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    data.setUrls(urls);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    // A refused entry stops here, as a real drag never reaches the drop in that case.
    if (!enter.isAccepted())
        return QStringLiteral("dépôt refusé");
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
    // Whether the receiver accepted the drop decides success.
    return drop.isAccepted() ? QString() : QStringLiteral("dépôt refusé");
}

QString rightClick(QObject* target)
{
    QWidget* w = asWidget(target);
    if (!w)
        return QStringLiteral("rien à cliquer");
    // The mouse events may go to a view's viewport at its current cell, but the context-menu event
    // goes to the control itself at its centre.
    sendMouse(w, QEvent::MouseButtonPress, Qt::RightButton);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, centre(w), w->mapToGlobal(centre(w)));
    QApplication::sendEvent(w, &menu);
    return {};
}

QString sendKeys(QObject* target, const QString& keys)
{
    QWidget* w = asWidget(target);
    if (!w)
        return QStringLiteral("les touches vont à une fenêtre ou un champ");
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // A single character names its own key by its upper-case code, while the text keeps the
    // character as written: "a" sends Qt::Key_A with the text "a".
    if (keys.size() == 1) {
        const QChar c = keys.at(0);
        // A single character is its own key: "+" is Qt::Key_Plus, "a" is Qt::Key_A.
        key = int(c.toUpper().unicode());
        text = keys;
    } else {
        // Parsed in QKeySequence's portable format; only the first key is sent, so "Ctrl+K,
        // Ctrl+S" sends Ctrl+K alone.
        const QKeySequence seq(keys);
        if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown)
            return QStringLiteral("touches inconnues: %1").arg(keys);
        key = seq[0].key();
        modifiers = seq[0].keyboardModifiers();
        // The text is what typing the key produces: character 27 for Escape, "\r" for Return, a
        // control character for Ctrl plus a letter (Ctrl+C: 'C' - 'A' + 1 = 3), the character
        // itself for a printable key with at most Shift, and no text otherwise.
        if (key == Qt::Key_Escape)
            text = QString(QChar(27));
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (modifiers & Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QString(QChar(key - Qt::Key_A + 1));
        else if (!(modifiers & ~Qt::ShiftModifier) && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
            text = QString(QChar(key));
    }
    focusFirst(w);
    // True when a shortcut took the key; the control then gets no key press or release.
    if (qt_sendShortcutOverrideEvent(w, 0, key, modifiers, text, false, 1))
        return {};
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
    return {};
}

} // namespace scripting
