// The desktop installation: `cmake --install` into a temporary prefix gives the program, its
// desktop entry, metainfo, mime type, icons and manual, which the desktop's validators accept;
// the Debian package built by CPack holds the same files and computed dependencies.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one child process. exitCode stays -1 when the process timed out or did not exit
// normally, so a caller comparing it with 0 fails in both cases.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to completion under LC_ALL=C.UTF-8. The messages that later checks search (the
// words "error" and "warning", the manual's text, the dpkg-deb listing) therefore come in one
// fixed locale. The default wait of 240000 ms is four minutes, long enough for a CPack run.
Run run(const QString& program, const QStringList& arguments, int timeoutMs = 240000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    // On timeout the process is killed and waited for before returning, so no child outlives the
    // call. Its output is dropped, and err says "timed out" so the failure message names the
    // cause.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // After a crash the exit code carries no meaning, so -1 is stored in its place.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Relative paths, under the prefix, of the files the installation must produce. installsEveryFile
// checks them on disk and debianPackage checks them in the package listing, so one list keeps both
// checks in step. The list is built on the first call.
const QStringList& installedFiles()
{
    static const QStringList files = {
        "bin/velmarine",
        "lib/velmarine/modules/velmarine_pdfviewer.so",
        "lib/velmarine/modules/velmarine_mail.so",
        "share/applications/fr.corvane.Velmarine.desktop",
        "share/metainfo/fr.corvane.Velmarine.metainfo.xml",
        "share/mime/packages/velmarine.xml",
        "share/icons/hicolor/scalable/apps/velmarine.svg",
        "share/icons/hicolor/16x16/apps/velmarine.png",
        "share/icons/hicolor/32x32/apps/velmarine.png",
        "share/icons/hicolor/48x48/apps/velmarine.png",
        "share/icons/hicolor/64x64/apps/velmarine.png",
        "share/icons/hicolor/128x128/apps/velmarine.png",
        "share/icons/hicolor/256x256/apps/velmarine.png",
        "share/man/man1/velmarine.1",
        "share/man/fr/man1/velmarine.1",
    };
    return files;
}

} // namespace

// Every slot except initTestCase inspects the one temporary prefix that initTestCase fills. QTest
// runs initTestCase first, and the other slots rely on it having succeeded.
class TstInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installsEveryFile();
    void validatorsAccept_data();
    void validatorsAccept();
    void mimeTypeByNameAndContent();
    void manualRenders();
    void debianPackage();

private:
    // Joins a path relative to the prefix: "bin/velmarine" becomes "<prefix>/bin/velmarine".
    QString at(const QString& relative) const { return m_prefix.filePath(relative); }
    QTemporaryDir m_prefix;
};

void TstInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // VELMARINE_CMAKE and VELMARINE_BUILD_DIR are compile-time definitions. The install copies
    // from the existing build tree into the temporary prefix.
    const Run r = run(QStringLiteral(VELMARINE_CMAKE),
                      {"--install", VELMARINE_BUILD_DIR, "--prefix", m_prefix.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
}

void TstInstall::installsEveryFile()
{
    for (const QString& file : installedFiles())
        QVERIFY2(QFileInfo(at(file)).isFile(), qPrintable(file));
    // isFile only proves the file is present. The program must also carry the execute permission
    // so that it can be started below.
    QVERIFY(QFileInfo(at("bin/velmarine")).isExecutable());
    // The share/velmarine folder marks the installation: its bin folder is never the program folder.
    QVERIFY(QFileInfo(at("share/velmarine/APPS")).isDir());
    // Starting the installed binary and reading its --version line shows that it runs from the
    // prefix, not merely that it was copied there.
    const Run version = run(at("bin/velmarine"), {"--version"});
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.startsWith("velmarine "));
}

void TstInstall::validatorsAccept_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    // Each row names a validator looked up on PATH, the options that come before the file, and the
    // file's path relative to the prefix.
    QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList{}
                                   << "share/applications/fr.corvane.Velmarine.desktop";
    QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net"}
                              << "share/metainfo/fr.corvane.Velmarine.metainfo.xml";
    QTest::newRow("mime package") << "xmllint" << QStringList{"--noout"} << "share/mime/packages/velmarine.xml";
}

void TstInstall::validatorsAccept()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        QSKIP(qPrintable(tool + " is not installed"));
    // arguments is a copy fetched from the row, so appending the file's path leaves the row itself
    // unchanged.
    const Run r = run(program, arguments << at(file));
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // Standard output is also scanned, in any case, so a run that exits with 0 but prints an error
    // or a warning still fails.
    QVERIFY2(!r.out.contains("error", Qt::CaseInsensitive) && !r.out.contains("warning", Qt::CaseInsensitive),
             qPrintable(r.out));
}

// The compiled database has the type for "*.t21" in any case and the magic of a record's first
// section.
void TstInstall::mimeTypeByNameAndContent()
{
    const QString tool = QStandardPaths::findExecutable("update-mime-database");
    if (tool.isEmpty())
        QSKIP("update-mime-database is not installed");
    // A private database directory holding only this package. update-mime-database compiles it
    // alone, and the system database is never touched.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("mime/packages")));
    QVERIFY(QFile::copy(at("share/mime/packages/velmarine.xml"), dir.filePath("mime/packages/velmarine.xml")));
    const Run r = run(tool, {dir.filePath("mime")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QFile globs(dir.filePath("mime/globs2"));
    QVERIFY(globs.open(QIODevice::ReadOnly));
    const QString globLines = QString::fromUtf8(globs.readAll());
    // The glob must be followed by a field separator or a newline, so a pattern that only begins
    // with "*.t21", such as "*.t21x", does not pass.
    QVERIFY2(globLines.contains(QRegularExpression("application/x-velmarine-t21:\\*\\.t21(:|\\n)")), qPrintable(globLines));
    // "cs" is the case-sensitive flag of globs2 lines. Any occurrence anywhere in the file fails
    // the check, so no line may carry that flag.
    QVERIFY2(!globLines.contains("cs"), "the glob must match in any case");
    QFile magic(dir.filePath("mime/magic"));
    QVERIFY(magic.open(QIODevice::ReadOnly));
    // The magic file is binary, so it is searched as bytes. The type name and both section headers
    // must appear among its rules.
    const QByteArray magicBytes = magic.readAll();
    QVERIFY(magicBytes.contains("application/x-velmarine-t21"));
    QVERIFY(magicBytes.contains("[IDENTITE]"));
    QVERIFY(magicBytes.contains("[T21]"));
}

void TstInstall::manualRenders()
{
    const QString man = QStandardPaths::findExecutable("man");
    if (man.isEmpty())
        QSKIP("man is not installed");
    // --warnings makes man report formatting problems on standard error, which must stay empty. -l
    // formats the given file instead of searching the manual path.
    const Run r = run(man, {"--warnings", "-l", at("share/man/fr/man1/velmarine.1")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // Each option, environment variable and French section heading must appear in the rendered
    // French page.
    for (const char* part : {"--script", "--log", "--report", "--html", "--hprim", "--rtf-text", "--help",
                             "--version", "VELMARINE_HOME", "VELMARINE_PRINT_DIR", "XDG_DATA_HOME",
                             "SESSIONS SCRIPT", "RAPPORTS EN LOT", "ENVIRONNEMENT", "FICHIERS"})
        QVERIFY2(r.out.contains(QString::fromUtf8(part)), part);
}

void TstInstall::debianPackage()
{
    if (QStandardPaths::findExecutable("dpkg-shlibdeps").isEmpty() || QStandardPaths::findExecutable("dpkg-deb").isEmpty())
        QSKIP("dpkg-dev is not installed");
    QTemporaryDir out;
    // VELMARINE_BUILD_DIR "/CPackConfig.cmake" relies on literal concatenation, so that definition
    // must be a string literal. -B writes the package into the fresh temporary directory, so
    // exactly one .deb is expected there.
    const Run pack = run(QStringLiteral(VELMARINE_CPACK),
                         {"-G", "DEB", "--config", VELMARINE_BUILD_DIR "/CPackConfig.cmake", "-B", out.path()});
    QVERIFY2(pack.exitCode == 0, qPrintable(pack.out + pack.err));
    const QStringList debs = QDir(out.path()).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = QDir(out.path()).filePath(debs.first());

    const Run list = run("dpkg-deb", {"-c", deb});
    QCOMPARE(list.exitCode, 0);
    for (const QString& file : installedFiles())
        QVERIFY2(list.out.contains(" ./usr/" + file + "\n"), qPrintable(file + "\n" + list.out));
    // Any "tst_" in the listing fails the check, whatever folder it sits in.
    QVERIFY2(!list.out.contains("tst_"), "no test program in the package");

    const Run depends = run("dpkg-deb", {"-f", deb, "Depends"});
    QCOMPARE(depends.exitCode, 0);
    // Computed from the program's libraries, beside the ones loaded at run time.
    QVERIFY2(depends.out.contains("libqt6widgets6"), qPrintable(depends.out));
    QVERIFY2(depends.out.contains("libc6"), qPrintable(depends.out));
    QVERIFY2(depends.out.contains("qt6-qpa-plugins"), qPrintable(depends.out));
    // The modules' libraries, which the program loads only on first use.
    for (const char* library : {"libqt6pdfwidgets6", "libqt6network6", "libqt6keychain1"})
        QVERIFY2(depends.out.contains(QLatin1String(library)), qPrintable(depends.out));
}

// The test object builds no widgets, so a core application suffices and the test can run without a
// display.
QTEST_GUILESS_MAIN(TstInstall)
#include "tst_install.moc"
