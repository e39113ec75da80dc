/*
 * Registers a file extension for the current user by writing a shared-mime-info package and a
 * desktop entry, then updating the desktop's MIME database. It also looks for an equivalent
 * association already installed in the system data folders. associate checks its inputs, builds
 * the XML with mimePackage and the entry text with desktopEntry, which quotes the program path
 * through execArgument and desktopString, and writes both through filewrites. It then runs
 * update-mime-database and xdg-mime unless the environment disables them. Every name is derived
 * from the lower-cased extension, so "T21" and "t21" map to the same files. systemWideAssociation
 * only reads files.
 */
#include "platform/FileAssociation.h"

#include "platform/FileWrites.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace fileassoc {

namespace {

// A tool gets 30 seconds; after that it is killed and counted as failed.
constexpr int kToolTimeoutMs = 30000;

bool isPlainExtension(const QString& ext)
{
    // A letter or digit followed by letters, digits, "_", "+" or "-": "tar-gz" passes, while
    // ".gz", "a b" and "" fail, so the name can go into file names, a glob and a type name without
    // escaping.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_+-]*$"));
    return plain.match(ext).hasMatch();
}

bool hasControlCharacter(const QString& text)
{
    // Any code below 0x20 counts, including NUL, tab and newline.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// A string value of a desktop entry: backslash and control characters escaped, a leading blank
// kept as "\s".
QString desktopString(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c; break;
        }
    }
    // Only a leading blank needs "\s", because readers trim values, as readGroup in DesktopApps
    // does; inner blanks stay literal.
    if (out.startsWith(u' '))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folders are made first; an empty return from replace counts as success.
    return filewrites::makePath(QFileInfo(path).absolutePath()) && filewrites::replace(path, bytes).isEmpty();
}

// Runs an installed desktop tool with an argument list; a tool that is not installed is skipped.
bool runTool(const QString& name, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    // A missing tool counts as success, so associate can still return true where these tools are
    // absent.
    if (program.isEmpty())
        return true;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Standard input is the null device, so a tool that prompts reads end-of-file instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        // After kill, this second wait collects the process before the QProcess is destroyed.
        process.waitForFinished();
        return false;
    }
    // A crash or a nonzero exit code is a failure.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList systemDataFolders()
{
    // A variable that is set but empty also falls back to the defaults; cleanPath then turns
    // "/usr/share/" into "/usr/share".
    QString value = qEnvironmentVariable("XDG_DATA_DIRS");
    if (value.isEmpty())
        value = QStringLiteral("/usr/local/share/:/usr/share/");
    QStringList folders;
    for (const QString& folder : value.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
    return folders;
}

// A shared-mime-info package that declares the type.
bool declaresMimeType(const QString& packageFile, const QString& type)
{
    QFile file(packageFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    // A read error also ends the loop through atEnd, so malformed XML gives false.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"mime-type"
            && xml.attributes().value(QStringLiteral("type")) == type)
            return true;
    }
    return false;
}

// A desktop entry that opens the type: its MimeType key lists it and it is not hidden.
bool opensMimeType(const QString& desktopFile, const QString& type)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    bool lists = false;
    while (!file.atEnd()) {
        // Keys are compared exactly, so a localized key such as "MimeType[fr]" is ignored. A later
        // MimeType line replaces an earlier one, and Hidden=true anywhere in the group rejects the
        // entry.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"MimeType")
            lists = value.split(u';', Qt::SkipEmptyParts).contains(type);
        else if (key == u"Hidden" && value == u"true")
            return false;
    }
    return lists;
}

} // namespace

QString systemWideAssociation(const QString& extensionWithoutDot)
{
    if (!isPlainExtension(extensionWithoutDot))
        return {};
    const QString type = mimeType(extensionWithoutDot);
    const QStringList folders = systemDataFolders();
    // A declaring package in any data folder is enough; the entry found next may come from a
    // different folder.
    const bool declared = std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
        const QDir packages(paths::join(folder, QStringLiteral("mime/packages")));
        const QStringList names = packages.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        return std::any_of(names.begin(), names.end(), [&](const QString& name) {
            return declaresMimeType(packages.filePath(name), type);
        });
    });
    if (!declared)
        return {};
    // The entries are searched folder by folder and then by name, and the first one that lists the
    // type wins.
    for (const QString& folder : folders) {
        const QDir applications(paths::join(folder, QStringLiteral("applications")));
        for (const QString& name : applications.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name))
            if (opensMimeType(applications.filePath(name), type))
                return applications.filePath(name);
    }
    return {};
}

QString mimeType(const QString& extensionWithoutDot)
{
    return QStringLiteral("application/x-velmarine-") + extensionWithoutDot.toLower();
}

QString desktopFileName(const QString& extensionWithoutDot)
{
    return QStringLiteral("velmarine-%1.desktop").arg(extensionWithoutDot.toLower());
}

QString mimePackageFileName(const QString& extensionWithoutDot)
{
    return QStringLiteral("velmarine-%1.xml").arg(extensionWithoutDot.toLower());
}

QByteArray mimePackage(const QString& extensionWithoutDot, const QString& description)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeStartElement(QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), mimeType(extensionWithoutDot));
    w.writeTextElement(QStringLiteral("comment"), description);
    // The attributes written next go onto this empty glob element; the two writeEndElement calls
    // close mime-type and then mime-info.
    w.writeEmptyElement(QStringLiteral("glob"));
    // The pattern is lower case and marked case-insensitive, so "*.T21" files match as well.
    w.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + extensionWithoutDot.toLower());
    w.writeAttribute(QStringLiteral("case-sensitive"), QStringLiteral("false"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

QString execArgument(const QString& programPath)
{
    // For /opt/a"b%c the steps give "/opt/a\"b%c", then "/opt/a\\"b%c", then "/opt/a\\"b%%c".
    QString quoted;
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return quoted;
}

QByteArray desktopEntry(const QString& extensionWithoutDot, const QString& programPath,
                        const QString& description)
{
    // Exec ends in %f so the opener passes the file path as one argument; NoDisplay keeps the
    // entry out of menus. The type name goes in unescaped.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2 %f\n"
                                        "MimeType=%3;\n"
                                        "NoDisplay=true\n"
                                        "Terminal=false\n")
                             .arg(desktopString(description), execArgument(programPath),
                                  mimeType(extensionWithoutDot));
    return text.toUtf8();
}

bool associate(const QString& extensionWithoutDot, const QString& programPath,
               const QString& description)
{
    // Any control character is refused, not just line breaks, because a newline would start a new
    // key in the entry.
    if (!isPlainExtension(extensionWithoutDot) || programPath.isEmpty()
        || hasControlCharacter(programPath))
        return false;
    const QString dataHome = paths::xdgDataHome();
    const QString mimeFolder = paths::join(dataHome, QStringLiteral("mime"));
    const QString packageFile =
        paths::join(mimeFolder, QStringLiteral("packages/") + mimePackageFileName(extensionWithoutDot));
    const QString desktopFile = paths::join(
        dataHome, QStringLiteral("applications/") + desktopFileName(extensionWithoutDot));

    // The package is written first, and it stays in place when the entry write fails.
    if (!writeFile(packageFile, mimePackage(extensionWithoutDot, description))
        || !writeFile(desktopFile, desktopEntry(extensionWithoutDot, programPath, description)))
        return false;

    if (qEnvironmentVariableIsSet("VELMARINE_NO_MIME_TOOLS"))
        return true;
    // Both tools run even when the first one fails; the result is true only when each one succeeds
    // or is absent. update-mime-database is given the user's mime folder, not its packages
    // subfolder.
    const bool mimeUpdated = runTool(QStringLiteral("update-mime-database"), {mimeFolder});
    const bool defaultSet = runTool(QStringLiteral("xdg-mime"),
                                    {QStringLiteral("default"), desktopFileName(extensionWithoutDot),
                                     mimeType(extensionWithoutDot)});
    return mimeUpdated && defaultSet;
}

} // namespace fileassoc
