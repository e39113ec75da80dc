// File association: the mime package and desktop entry written under XDG_DATA_HOME, the
// quoting of odd program paths, and the desktop tools called with argument lists.
#include "platform/FileAssociation.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Resolves a path relative to the sandbox's data folder, which is where associate() is expected to
// write, so each test reads back exactly what its call produced.
QString dataFile(const testsupport::Sandbox& sandbox, const QString& relative)
{
    return sandbox.path(QStringLiteral("data/") + relative);
}

// Installs stand-ins for the desktop tools that record their arguments, one per line.
QString installRecordingTools(const testsupport::Sandbox& sandbox, int exitCode)
{
    const QString bin = sandbox.path(QStringLiteral("bin"));
    // Both tools get the same script, so one helper covers the mime database update and the
    // default-application call.
    for (const char* tool : {"update-mime-database", "xdg-mime"}) {
        const QString script = bin + '/' + tool;
        // Each script appends every argument on its own line to calls-<tool> in the sandbox and
        // then exits with exitCode. For example, a call "xdg-mime default a.desktop b/c" leaves
        // "default\na.desktop\nb/c\n", so a test sees the exact argument list, and a non-zero
        // exitCode makes the tool fail.
        const QByteArray body = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \""
            + sandbox.path(QStringLiteral("calls-")).toUtf8() + tool + "\"\nexit "
            + QByteArray::number(exitCode) + "\n";
        // An empty return tells the caller that set-up failed; the callers check for it with
        // QVERIFY before changing PATH.
        if (!writeBytes(script, body))
            return {};
        // The script is only found and run through PATH if the owner execute bit is set.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return bin;
}

} // namespace

// init builds a fresh sandbox before every slot and cleanup undoes every environment change, so
// rows and tests cannot see each other's files or variables.
class TstAssociation : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void execArgument_data();
    void execArgument();
    void writesMimePackage();
    void writesDesktopEntry();
    void refusesUnsafeInput_data();
    void refusesUnsafeInput();
    void runsDesktopToolsWithArguments();
    void reportsFailingTool();
    void recognisesSystemWideAssociation_data();
    void recognisesSystemWideAssociation();

private:
    // Recreated in init and reset in cleanup, so each test starts with empty folders.
    std::unique_ptr<testsupport::Sandbox> m_sandbox;
    // PATH as it was before the test; two tests put the recording scripts first in PATH, and
    // cleanup puts it back.
    QByteArray m_path;
};

void TstAssociation::init()
{
    m_sandbox = std::make_unique<testsupport::Sandbox>();
    m_path = qgetenv("PATH");
    // Set for every test; only the two tests that install recording scripts unset it, and only
    // those expect tool calls.
    qputenv("VELMARINE_NO_MIME_TOOLS", "1");
}

void TstAssociation::cleanup()
{
    qputenv("PATH", m_path);
    qunsetenv("VELMARINE_NO_MIME_TOOLS");
    // Set only by recognisesSystemWideAssociation, and cleared here so that later tests search the
    // default system folders.
    qunsetenv("XDG_DATA_DIRS");
    m_sandbox.reset();
}

void TstAssociation::execArgument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/opt/velmarine/velmarine" << "\"/opt/velmarine/velmarine\"";
    QTest::newRow("blanks") << "/home/dr x/Velmarine 5/velmarine" << "\"/home/dr x/Velmarine 5/velmarine\"";
    // A double quote comes out as two backslashes and the quote: one backslash escapes it inside
    // the quoted Exec argument, and escaping the entry's string value doubles that backslash.
    QTest::newRow("double quote") << "/a\"b" << "\"/a\\\\\"b\"";
    QTest::newRow("dollar and backquote") << "/a$HOME`id`" << "\"/a\\\\$HOME\\\\`id\\\\`\"";
    // Both escaping steps double a backslash, so one backslash in the path becomes four.
    QTest::newRow("backslash") << "/a\\b" << "\"/a\\\\\\\\b\"";
    // Each percent sign is doubled so that the path's "%f" is not taken as a field code.
    QTest::newRow("percent") << "/100%/%f" << "\"/100%%/%%f\"";
    // A single quote needs no escape inside double quotes.
    QTest::newRow("single quote") << "/l'app" << "\"/l'app\"";
}

void TstAssociation::execArgument()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(fileassoc::execArgument(path), expected);
}

void TstAssociation::writesMimePackage()
{
    // The description holds <, & and >, so reading it back through an XML parser shows that these
    // characters were escaped.
    QVERIFY(fileassoc::associate("t21", "/opt/velmarine/velmarine", "Fichier Trisomie 21 <&>"));
    const QByteArray xml = readBytes(dataFile(*m_sandbox, "mime/packages/velmarine-t21.xml"));
    QXmlStreamReader reader(xml);
    QString type, comment, glob, caseSensitive;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Every start element must be in the shared-mime-info namespace; an element written
        // without it fails here.
        QCOMPARE(reader.namespaceUri().toString(),
                 QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
        // When an element repeats, its last value wins; the comparisons below then check one
        // mime-type, comment and glob.
        if (reader.name() == u"mime-type")
            type = reader.attributes().value("type").toString();
        else if (reader.name() == u"comment")
            comment = reader.readElementText();
        else if (reader.name() == u"glob") {
            glob = reader.attributes().value("pattern").toString();
            caseSensitive = reader.attributes().value("case-sensitive").toString();
        }
    }
    // A parse error, such as a bare & in the comment, stops the loop early, so this check runs
    // before the values are compared.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(type, QStringLiteral("application/x-velmarine-t21"));
    QCOMPARE(comment, QStringLiteral("Fichier Trisomie 21 <&>"));
    QCOMPARE(glob, QStringLiteral("*.t21"));
    // The glob is written case-insensitive, so *.t21 also matches a file named X.T21.
    QCOMPARE(caseSensitive, QStringLiteral("false"));
}

void TstAssociation::writesDesktopEntry()
{
    // Three cases in one call: the upper-case extension RTF must give lower-case file and type
    // names, the program path has a blank, and the description holds a non-ASCII letter that must
    // be written as UTF-8.
    QVERIFY(fileassoc::associate("RTF", "/usr/bin/my editor", QString::fromUtf8("Document RTF é")));
    const QString text =
        QString::fromUtf8(readBytes(dataFile(*m_sandbox, "applications/velmarine-rtf.desktop")));
    // Empty parts are skipped, so a trailing newline or a blank line does not count as a line.
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
    QVERIFY(lines.contains(QString::fromUtf8("Name=Document RTF é")));
    // The program path is quoted as execArgument quotes it, and %f passes the opened file.
    QVERIFY(lines.contains("Exec=\"/usr/bin/my editor\" %f"));
    QVERIFY(lines.contains("MimeType=application/x-velmarine-rtf;"));
    // A single associate call also writes the mime package for the same extension.
    QVERIFY(QFile::exists(dataFile(*m_sandbox, "mime/packages/velmarine-rtf.xml")));
}

void TstAssociation::refusesUnsafeInput_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("program");
    QTest::newRow("empty extension") << "" << "/p";
    QTest::newRow("extension with a slash") << "../x" << "/p";
    QTest::newRow("extension with a dot") << ".t21" << "/p";
    QTest::newRow("extension with a blank") << "t 21" << "/p";
    QTest::newRow("empty program") << "t21" << "";
    // Had the line break been written, X-Evil=1 would become a key of its own in the desktop
    // entry.
    QTest::newRow("line break in program") << "t21" << "/p\nX-Evil=1";
}

void TstAssociation::refusesUnsafeInput()
{
    QFETCH(QString, extension);
    QFETCH(QString, program);
    QVERIFY(!fileassoc::associate(extension, program, "d"));
    // A refused call leaves no desktop entry: the applications folder is either missing or empty.
    QVERIFY(!QDir(m_sandbox->path("data/applications")).exists()
            || QDir(m_sandbox->path("data/applications")).isEmpty());
}

void TstAssociation::runsDesktopToolsWithArguments()
{
    const QString bin = installRecordingTools(*m_sandbox, 0);
    QVERIFY(!bin.isEmpty());
    // The recording scripts come before the system folders, so they answer to the tool names.
    qputenv("PATH", bin.toUtf8() + ":/usr/bin:/bin");
    qunsetenv("VELMARINE_NO_MIME_TOOLS");
    QVERIFY(fileassoc::associate("t21", "/opt/velmarine/velmarine", "Fichier Trisomie 21"));
    // The mime database is rebuilt once, with the mime folder of the data directory as its only
    // argument.
    QCOMPARE(readBytes(m_sandbox->path("calls-update-mime-database")),
             m_sandbox->path("data/mime").toUtf8() + "\n");
    // The default is set with three separate arguments; a path with blanks would still stay whole
    // on one line.
    QCOMPARE(readBytes(m_sandbox->path("calls-xdg-mime")),
             QByteArray("default\nvelmarine-t21.desktop\napplication/x-velmarine-t21\n"));
}

void TstAssociation::reportsFailingTool()
{
    const QString bin = installRecordingTools(*m_sandbox, 1);
    QVERIFY(!bin.isEmpty());
    qputenv("PATH", bin.toUtf8() + ":/usr/bin:/bin");
    qunsetenv("VELMARINE_NO_MIME_TOOLS");
    // When the tools exit with 1, associate reports failure, even though it has written its files.
    QVERIFY(!fileassoc::associate("t21", "/opt/velmarine/velmarine", "Fichier Trisomie 21"));
}


// The installed package's own files make a system-wide association; a type without a program,
// a program without the type, a hidden entry or a per-user association do not.
void TstAssociation::recognisesSystemWideAssociation_data()
{
    QTest::addColumn<QString>("mimePackage");  // under sys2/mime/packages/velmarine.xml
    QTest::addColumn<QString>("desktopEntry"); // under sys2/applications/fr.corvane.Velmarine.desktop
    QTest::addColumn<bool>("recognised");

    // The package files from the source tree are used as the installed package would have them.
    const QString distFolder = testsupport::sourcePath(QStringLiteral("dist/linux/"));
    const QString package = QString::fromUtf8(readBytes(distFolder + "velmarine.xml"));
    const QString entry = QString::fromUtf8(readBytes(distFolder + "fr.corvane.Velmarine.desktop"));
    // Without the files, every row would compare two empty results and prove nothing.
    QVERIFY(!package.isEmpty() && !entry.isEmpty());
    // Added at the end of the entry's text.
    const QString hidden = entry + "Hidden=true\n";
    QString otherType = entry;
    // The entry stays complete but now declares only text/plain.
    otherType.replace("application/x-velmarine-t21;", "text/plain;");
    QString entryInOtherGroup = entry;
    // The key is renamed in the entry's own group and added to a Desktop Action group instead, so
    // only MimeType in the main group may count.
    entryInOtherGroup.replace("MimeType=", "X-Other=").append("[Desktop Action x]\nMimeType=application/x-velmarine-t21;\n");

    QTest::newRow("installed package") << package << entry << true;
    QTest::newRow("no program") << package << "" << false;
    QTest::newRow("no type") << "" << entry << false;
    QTest::newRow("hidden entry") << package << hidden << false;
    QTest::newRow("entry for another type") << package << otherType << false;
    QTest::newRow("type listed outside the entry") << package << entryInOtherGroup << false;
    QTest::newRow("per-user association only") << "" << "" << false;
}

void TstAssociation::recognisesSystemWideAssociation()
{
    QFETCH(QString, mimePackage);
    QFETCH(QString, desktopEntry);
    QFETCH(bool, recognised);
    const QString sys1 = m_sandbox->path(QStringLiteral("sys1"));
    const QString sys2 = m_sandbox->path(QStringLiteral("sys2"));
    // The first folder is listed without a trailing slash and the second with one. The expected
    // result is sys2 + "/applications/...", so the lookup must not return a path with "//" in it.
    qputenv("XDG_DATA_DIRS", (sys1 + ":" + sys2 + "/").toUtf8());
    QVERIFY(QDir().mkpath(sys1 + "/applications"));
    // An unrelated entry in the first folder, for text/plain, must not be taken for the one
    // wanted.
    QVERIFY(writeBytes(sys1 + "/applications/other.desktop", "[Desktop Entry]\nType=Application\nMimeType=text/plain;\n"));
    // An empty column means that file is not installed at all.
    if (!mimePackage.isEmpty())
        QVERIFY(writeBytes(sys2 + "/mime/packages/velmarine.xml", mimePackage.toUtf8()));
    const QString desktopFile = sys2 + "/applications/fr.corvane.Velmarine.desktop";
    if (!desktopEntry.isEmpty())
        QVERIFY(writeBytes(desktopFile, desktopEntry.toUtf8()));
    // A per-user association is the user's own, never the system's.
    QVERIFY(fileassoc::associate(QStringLiteral("t21"), QStringLiteral("/opt/velmarine"), QStringLiteral("Fichier Trisomie 21")));

    // The lookup returns the desktop file's full path, or an empty string when there is no
    // system-wide association.
    QCOMPARE(fileassoc::systemWideAssociation(QStringLiteral("t21")), recognised ? desktopFile : QString());
    // The extension is matched regardless of case, so T21 gives the same result.
    QCOMPARE(fileassoc::systemWideAssociation(QStringLiteral("T21")), recognised ? desktopFile : QString());
}

QTEST_GUILESS_MAIN(TstAssociation)
#include "tst_association.moc"
