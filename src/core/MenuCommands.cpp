/*
 * Creates named QActions and adds them to a menu or directly to a window's menu bar. The object
 * name lets a command be found by name later.
 */
#include "core/MenuCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

QAction* addMenuCommand(QObject* owner, QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(name);
    a->setShortcut(keys);
    menu->addAction(a);
    return a;
}

QAction* addMenuCommand(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys)
{
    // The menu owns the action, so it is deleted with the menu.
    return addMenuCommand(menu, menu, name, caption, keys);
}

QAction* addMenuBarCommand(QMainWindow* window, const QString& name, const QString& caption)
{
    auto* a = new QAction(caption, window);
    a->setObjectName(name);
    window->menuBar()->addAction(a);
    return a;
}
