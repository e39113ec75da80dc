#pragma once
// The window's command line, the desktop's way: a record path, a scripted session, --help and
// --version; anything else starting with a dash is refused.
#include <QString>
#include <QStringList>

namespace commandline {

enum class Action {
    OpenWindow, // start the window, with the record path when one is given
    ShowHelp,   // print usage() on standard output, exit 0
    ShowVersion,// print versionText() on standard output, exit 0
    Refuse,     // print the error and usage() on standard error, exit 2
};

struct Options {
    Action action = Action::OpenWindow;
    QString script;
    QString log;
    QString recordPath; // the arguments joined by blanks, double quotes removed
    QString error;      // French, for Refuse
};

// arguments[0] is the program. Qt's own options (-platform, -style, ...) are accepted and
// left to the toolkit.
Options parse(const QStringList& arguments);

// The French usage of every option, batch reports included, one line per option.
QString usage();
// "velmarine 5.3.43"
QString versionText();

} // namespace commandline
