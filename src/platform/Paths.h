#pragma once
// Program folder and file-system helpers. Names are matched without regard to case, as on the
// desktop file systems the record files come from: "X.T21" finds "x.t21".
#include <QString>
#include <QStringList>

namespace paths {

// VELMARINE_HOME when set; otherwise the executable's folder when writable and not an
// installed program's (a portable copy); otherwise $XDG_DATA_HOME/velmarine (default
// ~/.local/share/velmarine), created if missing.
QString programFolder();

// The executable's folder belongs to an installation (/usr/bin, /usr/local/bin, <prefix>/bin):
// a folder named "bin" beside the install's "share/velmarine". Such a folder is never the
// program folder, even for root, who could write into it.
bool isInstalledExecutableFolder(const QString& folder);

// $XDG_DATA_HOME and $XDG_CONFIG_HOME, read at each call (defaults ~/.local/share, ~/.config;
// a relative value is ignored, as the base-directory rules say).
QString xdgDataHome();
QString xdgConfigHome();

// folder + "/" + name, without a doubled slash; an empty folder gives the name alone.
QString join(const QString& folder, const QString& name);

// The path itself when it exists; otherwise the existing path that matches it without regard
// to case, component by component; otherwise the path unchanged.
QString resolveCase(const QString& path);

// A regular file (or a link to one), found without regard to case. An empty path is no file.
bool fileExists(const QString& path);
// A file or a folder, found without regard to case.
bool pathExists(const QString& path);

// "*.T21" style wildcards ("*" any run, "?" one character) without regard to case; several
// patterns may be separated by ";" ("*.rtf;*.txt").
bool matchesPattern(const QString& fileName, const QString& pattern);
// Names of the files of a folder that match the pattern, sorted by name without regard to case.
QStringList listFiles(const QString& folder, const QString& pattern);

// Read-only attribute: the owner-write permission bit is clear (tests run as root, so this looks
// at the bits, never at whether a write would succeed). A missing path is not read-only.
bool isReadOnly(const QString& path);
// Clears every write bit, or sets the owner-write bit back; false when the path is missing or
// its mode could not be changed.
bool setReadOnly(const QString& path, bool readOnly);

} // namespace paths
