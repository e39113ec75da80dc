#include "core/script/ObjectLookup.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace scripting {

namespace {

QObject* findIn(QObject* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    // Widgets before actions: a control and a command never share a name in the program, but
    // a menu's own action carries the menu's name too.
    if (auto* w = root->findChild<QWidget*>(name))
        return w;
    return root->findChild<QObject*>(name);
}

QList<QWidget*> windowsInSearchOrder()
{
    QList<QWidget*> visible, hidden;
    for (QWidget* w : QApplication::topLevelWidgets())
        (w->isVisible() ? visible : hidden) << w;
    return visible + hidden;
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
        return container->findChild<QObject*>(inner);
    }
    for (QWidget* window : windowsInSearchOrder())
        if (QObject* o = findIn(window, name))
            return o;
    return nullptr;
}

} // namespace scripting
