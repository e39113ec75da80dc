#pragma once
// The main window's menu bar and toolbars, described as tables.
#include <QString>
#include <QStringList>

class QMainWindow;
class QMenuBar;
class QToolBar;
class QAction;
class QIcon;

namespace mainmenus {

struct Command {
    const char* name;      // objectName of the QAction; "-" is a separator
    const char* caption;   // "&" marks the access key
    const char* shortcut;  // QKeySequence text, or empty
    bool hidden = false;
    bool checkable = false;
    bool checked = false;
};

struct Menu {
    const char* name;
    const char* caption;
    bool hidden;
    QList<Command> commands;
    QList<Menu> submenus; // inserted after the command of the same name (`after`)
    const char* after = "";
};

struct ToolButton {
    const char* key;
    const char* caption;
    const char* tooltip;
};

const QList<Menu>& menuBar();
const QList<ToolButton>& toolbar1();
const QList<ToolButton>& toolbar2();

// The icon of a command or toolbar button ("mnuSAVE", "Sauver"): the desktop theme's icon of
// its freedesktop name ("document-save") when the theme has one, else the program's fallback
// drawn by the style; a null icon for a command without one.
QString themeIconName(const char* name);
QIcon commandIcon(const char* name);

// Builds the menus into `window`'s menu bar; every action is a child of the window, named
// after its command. Actions whose command does not exist yet are disabled.
void build(QMainWindow* window);
// Builds a toolbar whose actions are named by key (the script's "Toolbar1/Nouveau").
QToolBar* buildToolbar(QMainWindow* window, const char* name, const QList<ToolButton>& buttons);

} // namespace mainmenus
