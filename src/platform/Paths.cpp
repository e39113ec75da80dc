/*
 * Provides file-system helpers built on case-insensitive lookup. resolveCase walks a path one
 * component at a time and replaces each missing part with a directory entry that differs only by
 * case. fileExists, pathExists, listFiles, isReadOnly and setReadOnly pass their path through it
 * before touching the disk. The wildcard matcher serves matchesPattern and, through it, listFiles.
 * The read-only pair works on raw mode bits through lstat and chmod.
 */
#include "platform/Paths.h"

#include "platform/FileWrites.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace paths {

namespace {

// A variable that is set but relative counts as unset, and the fallback is built under the home
// folder. For example, XDG_DATA_HOME=data gives ~/.local/share.
QString xdgBase(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return join(QDir::homePath(), fallbackUnderHome);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Classic wildcard match with one backtracking point: linear in practice, no recursion.
bool matchesOnePattern(QStringView name, QStringView pattern)
{
    // starP and starN remember the last "*" and the name position it started at. On a mismatch the
    // star swallows one more character and matching resumes after it. For "ab.t21" against
    // "*.T21", the star first takes nothing, "." fails against "a" and then "b", and it matches at
    // n=2.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc" matches "abc*".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

QString xdgDataHome()
{
    return xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString xdgConfigHome()
{
    return xdgBase("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString programFolder()
{
    const QString home = qEnvironmentVariable("VELMARINE_HOME");
    if (!home.isEmpty())
        return home;
    // applicationDirPath needs the application object, so without one only the VELMARINE_HOME and
    // XDG choices remain.
    if (QCoreApplication::instance()) {
        const QString exeFolder = QCoreApplication::applicationDirPath();
        const QFileInfo info(exeFolder);
        if (info.isDir() && info.isWritable() && !isInstalledExecutableFolder(exeFolder))
            return exeFolder;
    }
    const QString folder = join(xdgDataHome(), QStringLiteral("velmarine"));
    filewrites::makePath(folder);
    return folder;
}

bool isInstalledExecutableFolder(const QString& folder)
{
    const QDir bin(folder);
    // This name test is case-sensitive, unlike the path lookups.
    if (bin.dirName() != u"bin")
        return false;
    return QFileInfo(bin.absoluteFilePath(QStringLiteral("../share/velmarine"))).isDir();
}

QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    QStringView rest(name);
    // Leading slashes of the name are dropped, so join("/a", "/b") gives "/a/b" rather than the
    // absolute "/b".
    while (rest.startsWith(u'/'))
        rest = rest.mid(1);
    if (folder.endsWith(u'/'))
        return folder + rest.toString();
    return folder + u'/' + rest.toString();
}

QString resolveCase(const QString& path)
{
    // An existing path comes back exactly as given, which skips the directory scans.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString candidate = join(current, part);
        // "." and ".." are kept as typed, and a component that exists exactly is kept without
        // listing its folder.
        if (part == u"." || part == u".." || QFileInfo::exists(candidate)) {
            current = candidate;
            continue;
        }
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        // Entries come in name order, so when several differ only by case the first in that order
        // is chosen each time.
        const QStringList entries = dir.entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        const auto match = std::find_if(entries.begin(), entries.end(),
                                        [&](const QString& e) { return sameName(e, part); });
        // When one component has no match, the whole original path comes back rather than a
        // half-resolved one.
        if (match == entries.end())
            return path;
        current = join(current, *match);
    }
    return current;
}

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(resolveCase(path)).isFile();
}

bool pathExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(resolveCase(path));
}

bool matchesPattern(const QString& fileName, const QString& pattern)
{
    // Empty pieces from ";;" or a trailing ";" are dropped and each piece is trimmed, so "*.rtf;
    // *.txt" works. An empty pattern matches nothing.
    const auto patterns = QStringView(pattern).split(u';', Qt::SkipEmptyParts);
    return std::any_of(patterns.begin(), patterns.end(), [&](QStringView p) {
        return matchesOnePattern(fileName, p.trimmed());
    });
}

QStringList listFiles(const QString& folder, const QString& pattern)
{
    const QDir dir(resolveCase(folder));
    QStringList names;
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (matchesPattern(name, pattern))
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that are equal apart from case fall back to a case-sensitive comparison, which
        // keeps the order total and the same on every run.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool isReadOnly(const QString& path)
{
    // The link itself, never its target: a write through a link is refused anyway, and a link's
    // target may be any file of the user's.
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(resolveCase(path)).constData(), &st) != 0)
        return false;
    // Only a regular file can report read-only, so a folder or a link without write bits gives
    // false.
    return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

bool setReadOnly(const QString& path, bool readOnly)
{
    const QByteArray native = QFile::encodeName(resolveCase(path));
    struct stat st {};
    // Only a regular file: chmod would follow a link to its target.
    if (path.isEmpty() || ::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Keeps the permission and special bits and drops the file-type bits. Setting read-only clears
    // all three write bits, while clearing it restores only the owner's: 0664 becomes 0444, then
    // 0644.
    mode_t mode = st.st_mode & 07777;
    if (readOnly)
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    return ::chmod(native.constData(), mode) == 0;
}

} // namespace paths
