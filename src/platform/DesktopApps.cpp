/*
 * Finds which desktop entry opens a file and turns that entry's Exec line into a program and
 * argument list. commandForFile picks MIME type names from the MIME database and passes each one
 * to defaultCommand. defaultCommand gathers candidate entry ids from mimeapps.list groups and
 * mimeinfo.cache files, drops the removed ones, and asks entryCommand for each id in order until
 * one gives a usable program. entryCommand reads the entry's Desktop Entry group with readGroup
 * and builds its arguments through execArguments, which runs unescapeValue, then splitExec, then
 * expandField. The folder lists are rebuilt from the environment on every call.
 */
#include "platform/DesktopApps.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace desktop {

namespace {

// Splits a colon-separated list taken from the environment, or from `fallback` when the variable
// is unset; empty and relative entries are dropped, so "/x::rel:/y" gives "/x" and "/y".
QStringList environmentFolders(const char* variable, const QString& fallback)
{
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable(variable, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QFileInfo(folder).isAbsolute())
            folders << folder;
    return folders;
}

// The values of one group of a desktop or list file: key -> value, escapes of the value kept.
QHash<QString, QString> readGroup(const QString& path, const QString& group)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool inGroup = false;
    // Lines are split on LF only; trimmed() then strips a trailing CR, so a CRLF file reads the
    // same.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every header changes the state, so only lines between the exact "[group]" header and
            // the next header are read; a group that appears twice is read both times.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals <= 0 skips lines without "=" as well as lines that start with it, which would
        // give an empty key.
        if (!inGroup || line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!values.contains(key)) // the first of a repeated key counts
            values.insert(key, line.mid(equals + 1).trimmed());
    }
    return values;
}

// The escapes of a desktop file's string value: \s \n \t \r \\.
QString unescapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash in last position has nothing to escape and is copied as it is.
        if (value.at(i) != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value.at(i);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        // The pair "\\" lands here and is copied whole, so its second backslash is never reread as
        // the start of another escape.
        default: out += QLatin1Char('\\'); out += next; break; // Exec's own quoting reads the rest
        }
    }
    return out;
}

// The Exec value split into arguments, its quoting undone; nullopt for an unclosed quote.
std::optional<QStringList> splitExec(const QString& exec)
{
    QStringList words;
    QString word;
    // inWord marks an argument that has started, so "" gives one empty argument while a run of
    // blanks gives none.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote makes the whole value unreadable, and execArguments then returns an empty
    // list.
    if (quoted)
        return std::nullopt;
    if (inWord)
        words << word;
    return words;
}

// The file's place in one argument: %f %F the path, %u %U its URL, %% a "%"; other codes go.
QString expandField(const QString& word, const QString& file, bool* named)
{
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // A trailing "%" is copied; an unknown code inside a longer word loses both the "%" and
        // its letter.
        if (word.at(i) != QLatin1Char('%') || i + 1 == word.size()) {
            out += word.at(i);
            continue;
        }
        const QChar code = word.at(++i);
        if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
            out += file;
            *named = true;
        } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
            out += QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
            *named = true;
        } else if (code == QLatin1Char('%')) {
            out += QLatin1Char('%');
        }
    }
    return out;
}

// The applications an association file lists for the type in `group`.
QStringList listed(const QString& path, const QString& group, const QString& mimeType)
{
    // A missing file, group or key gives an empty list; ids keep their order, and repeats are not
    // merged.
    return readGroup(path, group).value(mimeType).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Gives the first folder, in applicationFolders order, that holds the id as a regular file, so a
// user entry hides a system entry with the same id.
QString entryPath(const QString& id)
{
    for (const QString& folder : applicationFolders()) {
        const QString path = paths::join(folder, id);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// Each early return gives an empty Command, which defaultCommand takes as a reason to try the next
// candidate.
Command entryCommand(const QString& id, const QString& file)
{
    // The id is trimmed because list values may have blanks around their ";" separators.
    const QString path = entryPath(id.trimmed());
    if (path.isEmpty())
        return {};
    const QHash<QString, QString> entry = readGroup(path, QStringLiteral("Desktop Entry"));
    if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return {};
    const QStringList words = execArguments(entry.value(QStringLiteral("Exec")), file);
    if (words.isEmpty())
        return {};
    // A bare program name is looked up on PATH; an absolute one is used as given but must still be
    // executable.
    const QString program = QFileInfo(words.first()).isAbsolute() ? words.first()
                                                                     : QStandardPaths::findExecutable(words.first());
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return {};
    if (entry.value(QStringLiteral("Terminal")) != QLatin1String("true"))
        return {program, words.mid(1)};
    // A program of the terminal shows nothing started alone: it runs in the desktop's terminal.
    const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (terminal.isEmpty())
        return {};
    // Exec "vim %f" with Terminal=true gives the terminal's path with {"-e", "/usr/bin/vim",
    // "/tmp/a"}.
    return {terminal, QStringList{QStringLiteral("-e"), program} + words.mid(1)};
}

} // namespace

QStringList execArguments(const QString& exec, const QString& file)
{
    const std::optional<QStringList> words = splitExec(unescapeValue(exec));
    if (!words || words->isEmpty())
        return {};
    QStringList arguments;
    bool named = false;
    for (const QString& word : *words) {
        // A word that is exactly one field code other than %f %F %u %U %% is dropped whole, so
        // "%i" leaves no empty argument behind.
        const bool fieldAlone = word.size() == 2 && word.at(0) == QLatin1Char('%') && word.at(1) != QLatin1Char('%')
                                && !QStringLiteral("fFuU").contains(word.at(1));
        if (fieldAlone)
            continue; // %i, %c, %k... and the deprecated codes: no argument at all
        arguments << expandField(word, file, &named);
    }
    // With no file code in the value, the file is added last: "gedit" gives {"gedit", "/tmp/a"},
    // with the program as the first element.
    if (!named)
        arguments << file;
    return arguments;
}

QStringList associationFolders()
{
    QStringList folders;
    // List order is precedence, because defaultCommand reads earlier folders first.
    folders << paths::xdgConfigHome() << environmentFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders << applicationFolders();
    return folders;
}

QStringList applicationFolders()
{
    QStringList folders{paths::join(paths::xdgDataHome(), QStringLiteral("applications"))};
    for (const QString& data : environmentFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        folders << paths::join(data, QStringLiteral("applications"));
    return folders;
}

Command defaultCommand(const QString& mimeType, const QString& file)
{
    QStringList candidates;
    QStringList removed;
    // The Default Applications groups of all folders come before any Added Associations; the
    // mimeinfo.cache lists come last.
    const QStringList lists = associationFolders();
    for (const QString& folder : lists) {
        const QString path = paths::join(folder, QStringLiteral("mimeapps.list"));
        candidates << listed(path, QStringLiteral("Default Applications"), mimeType);
    }
    for (const QString& folder : lists) {
        const QString path = paths::join(folder, QStringLiteral("mimeapps.list"));
        candidates << listed(path, QStringLiteral("Added Associations"), mimeType);
        removed << listed(path, QStringLiteral("Removed Associations"), mimeType);
    }
    for (const QString& folder : applicationFolders())
        candidates << listed(paths::join(folder, QStringLiteral("mimeinfo.cache")), QStringLiteral("MIME Cache"), mimeType);
    for (const QString& id : candidates) {
        // A removal in any folder excludes the id everywhere, even a default named in a folder
        // read earlier.
        if (removed.contains(id))
            continue;
        if (const Command command = entryCommand(id, file); !command.isEmpty())
            return command;
    }
    return {};
}

namespace {

QMimeType typeOf(const QString& file)
{
    const QMimeDatabase database;
    // A folder is given inode/directory directly; any other file gets the database's match by name
    // and content.
    return QFileInfo(file).isDir() ? database.mimeTypeForName(QStringLiteral("inode/directory"))
                                   : database.mimeTypeForFile(file);
}

} // namespace

bool isRichText(const QString& file)
{
    // Either test is enough, so a ".RTF" name counts even when content matching finds another
    // type.
    return typeOf(file).inherits(QStringLiteral("text/rtf"))
           || QFileInfo(file).suffix().compare(QStringLiteral("rtf"), Qt::CaseInsensitive) == 0;
}

Command commandForFile(const QString& file, bool parentTypes)
{
    const QMimeType type = typeOf(file);
    QStringList names;
    if (parentTypes)
        names = type.allAncestors();
    else
        names << type.name() << type.aliases();
    for (const QString& name : names)
        if (const Command command = defaultCommand(name, file); !command.isEmpty())
            return command;
    return {};
}

} // namespace desktop
