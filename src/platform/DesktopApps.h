#pragma once
// The desktop's default application for a type of file, found as the freedesktop rules say
// (mimeapps.list of the user and the system, then the applications that declare the type), and
// the command line its desktop entry gives for one file. Nothing is started here.
#include <QString>
#include <QStringList>

namespace desktop {

// A desktop entry's command for one file: the program (a full path) and its arguments.
struct Command {
    QString program;
    QStringList arguments;
    bool isEmpty() const { return program.isEmpty(); }
};

// The arguments of a desktop entry's Exec value for `file`: quoting undone, %f %F given the
// path, %u %U its file URL, %% a "%", the other field codes dropped; the path added at the end
// when the value names no file. Empty when the value cannot be read.
QStringList execArguments(const QString& exec, const QString& file);

// The folders searched, in order: for the associations ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
// then $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/applications) and for the entries
// ($XDG_DATA_HOME/applications and $XDG_DATA_DIRS/applications), read at each call.
QStringList associationFolders();
QStringList applicationFolders();

// The command that opens `file` of MIME type `mimeType` with the first usable application the
// associations name for it (the defaults, then the added associations, then the applications
// that declare the type); an application whose entry is hidden or whose program is missing is
// passed over, and so is a terminal program without the desktop's terminal
// (x-terminal-emulator), in which it runs otherwise. Empty when none is found.
Command defaultCommand(const QString& mimeType, const QString& file);

// defaultCommand for the file's type as the MIME database gives it (for a folder,
// inode/directory) or one of its aliases; with `parentTypes`, for the types it derives from
// instead (an RTF file is also text/plain).
Command commandForFile(const QString& file, bool parentTypes = false);

// True when the file is an RTF document by its type or its name.
bool isRichText(const QString& file);

} // namespace desktop
