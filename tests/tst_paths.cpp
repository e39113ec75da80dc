// Program folder, path joining, case-insensitive lookup, patterns, listing and the read-only bit.
#include "platform/Paths.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using testsupport::writeBytes;

// Each test runs against a fresh temporary folder built by init. It holds four files and one
// folder named like a record, in mixed case, so the case-insensitive functions have something to
// get wrong. cleanup clears every environment variable the tests set.
class TstPaths : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void programFolder();
    void installedExecutableFolder_data();
    void installedExecutableFolder();
    void xdgFolders();

    void join_data();
    void join();

    void resolveCase_data();
    void resolveCase();
    void existence_data();
    void existence();

    void matchesPattern_data();
    void matchesPattern();
    void listFiles();

    void readOnly();

private:
    // Joins a relative path onto the temporary folder without resolving its case, so tests can
    // hand wrongly-cased paths to the code under test.
    QString at(const QString& relative) const { return m_dir->filePath(relative); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstPaths::init()
{
    // Replacing the unique_ptr destroys the previous QTemporaryDir, which removes its folder, so
    // every test starts from the same five entries.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeBytes(at("Data/Patients/DUPONT Marie.T21"), "x"));
    QVERIFY(writeBytes(at("Data/Patients/b.t21"), "x"));
    QVERIFY(writeBytes(at("Data/Patients/a.T21"), "x"));
    QVERIFY(writeBytes(at("Data/Patients/notes.txt"), "x"));
    // A folder carrying the .t21 extension checks that folders are not taken for files by
    // fileExists and listFiles.
    QVERIFY(QDir().mkpath(at("Data/Patients/Folder.t21")));
}

void TstPaths::cleanup()
{
    // cleanup runs even after a failed QVERIFY has returned early, so a variable left set cannot
    // leak into the next test.
    qunsetenv("VELMARINE_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

void TstPaths::programFolder()
{
    // When VELMARINE_HOME is set it wins outright; once it is unset, the executable's own folder
    // is used.
    qputenv("VELMARINE_HOME", at("home").toUtf8());
    QCOMPARE(paths::programFolder(), at("home"));
    qunsetenv("VELMARINE_HOME");
    // The test runs from a writable build folder: a portable install.
    QCOMPARE(paths::programFolder(), QCoreApplication::applicationDirPath());
}

// An installed program keeps its settings under $XDG_DATA_HOME whoever runs it; a copy in any
// other writable folder stays portable.
void TstPaths::installedExecutableFolder_data()
{
    // As these rows expect, a folder is installed only when it is named bin and has a sibling
    // share/velmarine that is a folder. A trailing slash on the folder does not change the answer.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<bool>("installed");
    QTest::newRow("prefix layout") << QStringList{"usr/bin", "usr/share/velmarine"} << "usr/bin" << true;
    QTest::newRow("trailing slash") << QStringList{"usr/bin", "usr/share/velmarine"} << "usr/bin/" << true;
    QTest::newRow("bin without the share folder") << QStringList{"opt/bin", "opt/share/other"} << "opt/bin" << false;
    QTest::newRow("portable copy") << QStringList{"velmarine", "share/velmarine"} << "velmarine" << false;
    QTest::newRow("share/velmarine is a file") << QStringList{"p/bin", "p/share"} << "p/bin" << false;
}

void TstPaths::installedExecutableFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, executableFolder);
    QFETCH(bool, installed);
    for (const QString& f : folders)
        QVERIFY(QDir().mkpath(at(f)));
    // Only this row needs a file in place of the folder. p/share already exists here, so
    // writeBytes only adds the file.
    if (QString(QTest::currentDataTag()) == "share/velmarine is a file")
        QVERIFY(writeBytes(at("p/share/velmarine"), "x"));
    QCOMPARE(paths::isInstalledExecutableFolder(at(executableFolder)), installed);
}

void TstPaths::xdgFolders()
{
    qputenv("XDG_DATA_HOME", at("share").toUtf8());
    qputenv("XDG_CONFIG_HOME", at("conf").toUtf8());
    QCOMPARE(paths::xdgDataHome(), at("share"));
    QCOMPARE(paths::xdgConfigHome(), at("conf"));
    // A relative XDG_DATA_HOME is ignored just as an unset one is, and both fall back to the
    // home-based defaults.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(paths::xdgDataHome(), QDir::homePath() + "/.local/share");
    QCOMPARE(paths::xdgConfigHome(), QDir::homePath() + "/.config");
}

void TstPaths::join_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // One slash always separates the parts, whatever slashes each side brings. An empty folder
    // yields the name alone, with no leading slash.
    QTest::newRow("plain") << "/a/b" << "c.ini" << "/a/b/c.ini";
    QTest::newRow("folder with slash") << "/a/b/" << "c.ini" << "/a/b/c.ini";
    QTest::newRow("name with slash") << "/a/b" << "/c.ini" << "/a/b/c.ini";
    QTest::newRow("both") << "/a/b/" << "/CONFIG" << "/a/b/CONFIG";
    QTest::newRow("root") << "/" << "tmp" << "/tmp";
    QTest::newRow("empty folder") << "" << "c.ini" << "c.ini";
    QTest::newRow("subpath") << "/a" << "DATA/DUPONT" << "/a/DATA/DUPONT";
}

void TstPaths::join()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(paths::join(folder, name), expected);
}

void TstPaths::resolveCase_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("expected");
    // Each component is matched against the disk without regard to case. If any component is
    // missing, the whole path comes back exactly as asked. In the "missing stays as asked" row
    // even the existing folders keep their wrong case.
    QTest::newRow("exact") << "Data/Patients/b.t21" << "Data/Patients/b.t21";
    QTest::newRow("file name case") << "Data/Patients/B.T21" << "Data/Patients/b.t21";
    QTest::newRow("every component") << "data/PATIENTS/dupont marie.t21" << "Data/Patients/DUPONT Marie.T21";
    QTest::newRow("folder") << "DATA/patients" << "Data/Patients";
    QTest::newRow("missing stays as asked") << "data/patients/absent.t21" << "data/patients/absent.t21";
    QTest::newRow("missing folder stays as asked") << "nope/b.t21" << "nope/b.t21";
}

void TstPaths::resolveCase()
{
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    QCOMPARE(paths::resolveCase(at(asked)), at(expected));
}

void TstPaths::existence_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<bool>("exists");
    // fileExists is true only for files and pathExists for files and folders alike, both
    // case-insensitively. An empty path gives false for both.
    QTest::newRow("file") << "Data/Patients/a.T21" << true << true;
    QTest::newRow("file in another case") << "DATA/patients/A.t21" << true << true;
    QTest::newRow("folder") << "data/patients" << false << true;
    QTest::newRow("folder named like a record") << "Data/Patients/Folder.t21" << false << true;
    QTest::newRow("missing") << "Data/Patients/c.t21" << false << false;
}

void TstPaths::existence()
{
    QFETCH(QString, path);
    QFETCH(bool, isFile);
    QFETCH(bool, exists);
    QCOMPARE(paths::fileExists(at(path)), isFile);
    QCOMPARE(paths::pathExists(at(path)), exists);
    QVERIFY(!paths::fileExists(QString()));
    QVERIFY(!paths::pathExists(QString()));
}

void TstPaths::matchesPattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    // The match is case-insensitive, accented letters included, and must cover the whole name.
    // "dupont.t21.bak" fails "*.T21", a ? needs exactly one character, "; " separates
    // alternatives, and an empty pattern matches nothing.
    QTest::newRow("extension any case") << "dupont.t21" << "*.T21" << true;
    QTest::newRow("other extension") << "dupont.t21.bak" << "*.T21" << false;
    QTest::newRow("star alone") << "anything" << "*" << true;
    QTest::newRow("star-dot-star") << "a.b" << "*.*" << true;
    QTest::newRow("question mark") << "ab.txt" << "a?.TXT" << true;
    QTest::newRow("question mark needs a character") << "a.txt" << "a?.txt" << false;
    QTest::newRow("prefix") << "_POST_TRIPLO.HTML" << "_post_*.html" << true;
    QTest::newRow("several stars") << "COURRIER_2009_DUPONT.rtf" << "*_*_*.RTF" << true;
    QTest::newRow("backtracking") << "aXbXc" << "a*b*c" << true;
    QTest::newRow("no match") << "abc" << "a*d" << false;
    QTest::newRow("list of patterns") << "memo.txt" << "*.rtf; *.txt" << true;
    QTest::newRow("accented") << QString::fromUtf8("ÉCHO.pdf") << QString::fromUtf8("é*.PDF") << true;
    QTest::newRow("empty pattern") << "a" << "" << false;
}

void TstPaths::matchesPattern()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    QCOMPARE(paths::matchesPattern(name, pattern), expected);
}

void TstPaths::listFiles()
{
    // The folder's case is resolved, notes.txt and the folder Folder.t21 are left out, and the
    // order ignores case. In byte order "DUPONT Marie.T21" would sort before "a.T21".
    QCOMPARE(paths::listFiles(at("data/patients"), "*.t21"),
             (QStringList{"a.T21", "b.t21", "DUPONT Marie.T21"}));
    QCOMPARE(paths::listFiles(at("Data/Patients"), "*.TXT"), QStringList{"notes.txt"});
    // A missing folder gives an empty list rather than an error.
    QVERIFY(paths::listFiles(at("absent"), "*").isEmpty());
}

void TstPaths::readOnly()
{
    const QString file = at("Data/Patients/b.t21");
    // Fixes a known starting mode so the 0444 compared below follows only from setReadOnly.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0664) == 0);
    QVERIFY(!paths::isReadOnly(file));
    QVERIFY(paths::setReadOnly(file, true));
    QVERIFY(paths::isReadOnly(at("DATA/patients/B.T21")));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    // Every write bit is cleared, not just the owner's: 0664 becomes 0444.
    QCOMPARE(st.st_mode & 0777, mode_t(0444));
    QVERIFY(paths::setReadOnly(file, false));
    QVERIFY(!paths::isReadOnly(file));
    // A missing file reads as writable, and setReadOnly on it reports failure.
    QVERIFY(!paths::isReadOnly(at("absent")));
    QVERIFY(!paths::setReadOnly(at("absent"), true));
}

QTEST_GUILESS_MAIN(TstPaths)
#include "tst_paths.moc"
