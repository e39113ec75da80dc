#pragma once
// The commands of a window's menus, found by name: an action with its object name, caption and
// shortcut, added to a menu or to the menu bar itself.
#include <QKeySequence>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QObject;

// A command of `menu`, owned by `owner`.
QAction* addMenuCommand(QObject* owner, QMenu* menu, const QString& name, const QString& caption,
                        const QKeySequence& keys = {});
// A command of `menu`, owned by the menu.
QAction* addMenuCommand(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys = {});
// A command standing in the window's menu bar ("[IMPRIMER]"), owned by the window.
QAction* addMenuBarCommand(QMainWindow* window, const QString& name, const QString& caption);
