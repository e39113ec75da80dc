#include "core/script/ObjectLookup.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace scripting {

namespace {

bool isOtherWindow(const QObject* o, const QObject* root)
{
    auto* w = qobject_cast<const QWidget*>(o);
    return w && w != root && w->isWindow();
}

// Breadth-first search of one window's own objects: the controls of a dialog owned by the
// window belong to the dialog, not to the window. Widgets win over other objects of the same
// name (a menu's own action carries the menu's name too).
QObject* findIn(QObject* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    QObject* nonWidget = nullptr;
    QList<QObject*> queue = root->children();
    while (!queue.isEmpty()) {
        QObject* o = queue.takeFirst();
        if (isOtherWindow(o, root))
            continue;
        if (o->objectName() == name) {
            if (o->isWidgetType())
                return o;
            if (!nonWidget)
                nonWidget = o;
        }
        queue += o->children();
    }
    return nonWidget;
}

// The active window (a modal one first), then the other shown windows, then the hidden ones.
QList<QWidget*> windowsInSearchOrder()
{
    QList<QWidget*> first, visible, hidden;
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == active)
            first << w;
        else
            (w->isVisible() ? visible : hidden) << w;
    }
    return first + visible + hidden;
}

} // namespace

QObject* findObject(const QString& name)
{
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash > 0) {
        QObject* container = findObject(name.left(slash));
        if (!container)
            return nullptr;
        const QString inner = name.mid(slash + 1);
        if (auto* w = qobject_cast<QWidget*>(container))
            for (QAction* a : w->actions())
                if (a->objectName() == inner)
                    return a;
        return findIn(container, inner);
    }
    for (QWidget* window : windowsInSearchOrder())
        if (QObject* o = findIn(window, name))
            return o;
    return nullptr;
}

} // namespace scripting
