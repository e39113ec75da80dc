#pragma once
// Association of a file extension with the program, per user, the freedesktop way: a
// shared-mime-info type and a desktop entry under $XDG_DATA_HOME, then the desktop's
// mime database and default application are updated.
#include <QByteArray>
#include <QString>

namespace fileassoc {

// Declares the type application/x-velmarine-<ext> for "*.<ext>" (any case) with the
// description as its comment, a desktop entry velmarine-<ext>.desktop that opens such files
// with the program, and makes it the type's default application (extension names are used in
// lower case). False when the extension is not a plain name, the program path holds a line
// break, a file could not be written, or a desktop tool failed.
//
// update-mime-database and xdg-mime are run (without a shell) only when they are installed and
// the environment variable VELMARINE_NO_MIME_TOOLS is not set; tests set it so that they
// neither depend on those tools nor touch the real desktop configuration.
bool associate(const QString& extensionWithoutDot, const QString& programPath,
               const QString& description);

// The system-wide association of the extension, as an installed package makes it: a desktop
// entry under a folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share) whose MimeType
// lists mimeType(ext), with a shared-mime-info package of the same folders declaring that type.
// Gives the desktop entry's path, or an empty text when there is none. The association step
// calls it first and leaves a system-wide association alone instead of writing a per-user copy.
QString systemWideAssociation(const QString& extensionWithoutDot);

// The pieces written by associate(), for the tests.
QString mimeType(const QString& extensionWithoutDot);        // application/x-velmarine-t21
QString desktopFileName(const QString& extensionWithoutDot); // velmarine-t21.desktop
QString mimePackageFileName(const QString& extensionWithoutDot); // velmarine-t21.xml
QByteArray mimePackage(const QString& extensionWithoutDot, const QString& description);
QByteArray desktopEntry(const QString& extensionWithoutDot, const QString& programPath,
                        const QString& description);
// The program path as one quoted argument of a desktop entry's Exec key: "\", '"', "`" and
// "$" escaped inside double quotes, then backslashes doubled for the string value, and "%"
// written "%%".
QString execArgument(const QString& programPath);

} // namespace fileassoc
