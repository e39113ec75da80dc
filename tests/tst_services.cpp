/*
 * Tests the clock, desktop, printing and single-instance services. The same executable also serves
 * as the second process: main checks the mode variable before starting QTest, so child::start can
 * spawn this binary in a given mode, pass it extra environment and read what it prints. Tests that
 * depend on process start-up or on another process holding a lock go through child::run. Printing
 * tests point the output folder at a temporary directory through PrintDir, and single-instance
 * tests run inside a testsupport::Sandbox. cleanup clears any fixed clock after each test.
 */
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DesktopApps.h"
#include "platform/Print.h"
#include "platform/RecordingDesktop.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SingleInstance.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

// The test executable doubles as the "other process" of the process tests: with
// VELMARINE_TST_CHILD set, it does one thing and exits.
namespace child {

// Read by main to choose the child role, and set by start for each spawned child, so a test run
// without it runs the tests.
constexpr const char* kModeVariable = "VELMARINE_TST_CHILD";

// Chooses the child's action from the mode and reports the result on stdout, where start reads it.
// "clock" and "desktop" each do one fixed job. Every other mode ("lock", "lock-and-die",
// "lock-and-wait") tries the single-instance lock and prints "acquired" or "refused". The last two
// then either drop the lock without cleanup or hold it open.
int run(const QByteArray& mode)
{
    QTextStream out(stdout);
    // Prints the service's current time in ISO form, such as "2003-02-01T04:05:06", which
    // fakeNowFromEnvironment compares with the fake time it passed in.
    if (mode == "clock") {
        out << clock_service::now().toString(Qt::ISODate) << Qt::endl;
        return 0;
    }
    // The path holds a space and the second argument is "y z", so the recorded log shows how
    // spaces in arguments come out: recordDesktopFromEnvironment expects "startProgram prog x y
    // z".
    if (mode == "desktop") {
        desktop::shellOpen(QStringLiteral("/tmp/a b.pdf"));
        desktop::service().startProgram(QStringLiteral("prog"), {QStringLiteral("x"), QStringLiteral("y z")});
        desktop::service().startCalculator();
        return 0;
    }
    // Lives until run returns, so a lock taken here is held through the waiting modes.
    SingleInstance instance;
    const bool acquired = instance.tryAcquire();
    out << (acquired ? "acquired" : "refused") << Qt::endl;
    // std::_Exit skips destructors, so the SingleInstance object never releases what it took.
    if (mode == "lock-and-die")
        std::_Exit(0); // leaves the lock file behind, as a crash would
    // Blocks until the parent writes a line or closes stdin, keeping this process alive and its
    // lock held for oldLockOfLiveProcessHolds.
    if (mode == "lock-and-wait")
        QTextStream(stdin).readLine();
    return 0;
}

// Runs this executable in `mode` with extra environment; returns its standard output.
QString start(const QByteArray& mode, const QStringList& env = {}, QProcess* keep = nullptr)
{
    // Without a caller-supplied process, start uses this local one and waits for it to end. With
    // one, the caller owns the still-running child.
    QProcess local;
    QProcess& p = keep ? *keep : local;
    // Starts from the parent's whole environment, so the child inherits variables the test set
    // with qputenv, such as PATH or the sandbox's lock folder.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QLatin1String(kModeVariable), QString::fromLatin1(mode));
    // Splits each "NAME=value" at the first '='. section(…, 1) keeps everything after it, so a
    // value that holds '=' survives, and "VELMARINE_FAKE_NOW=01/02/2003 04:05:06" gives the name
    // and the full date text.
    for (const QString& kv : env)
        e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(e);
    // No arguments are passed; the child only needs the mode from its environment and returns
    // before QTest would parse any.
    p.start(QCoreApplication::applicationFilePath(), {});
    // Returns after the first line only: "acquired" or "refused", which the child prints before it
    // blocks on stdin.
    if (keep) {
        // Waits for the first line only: the child keeps running.
        if (!p.waitForReadyRead(30000))
            return {};
        return QString::fromUtf8(p.readLine()).trimmed();
    }
    // After the child ends, or after up to 30 s, all of stdout is trimmed, so "acquired\n"
    // compares equal to "acquired".
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace child

namespace {

// Counts page objects by matching "/Type /Page" followed by any character except 's', so the
// "/Type /Pages" tree node is not counted. Latin-1 maps each byte to one character, so binary
// streams in the PDF cannot break the conversion.
int countPages(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

// A small window with something visible on it.
class Sample : public QWidget {
public:
    // The palette sets the window colour to red, and autoFillBackground makes the widget paint it,
    // so the printed image has content and the PDF embeds an image object.
    Sample()
    {
        resize(200, 100);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::red);
        setPalette(p);
    }
};

// Points the print-output variable at a fresh temporary folder for the object's lifetime. dir is
// built before the constructor body runs, so its path is ready to export. The destructor body
// unsets the variable before dir is destroyed.
class PrintDir {
public:
    PrintDir() { qputenv("VELMARINE_PRINT_DIR", dir.path().toUtf8()); }
    ~PrintDir() { qunsetenv("VELMARINE_PRINT_DIR"); }
    QString file(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

// QTest runs each private slot as a test. An xxx_data slot supplies the rows that xxx reads with
// QFETCH.
class tst_Services : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void parseFixed_data();
    void parseFixed();
    void fixedClock();
    void fakeNowFromEnvironment_data();
    void fakeNowFromEnvironment();

    void recordingLines();
    void recordingResults();
    void shellOpenFallsBack_data();
    void shellOpenFallsBack();
    void desktopGuardRestores();
    void recordDesktopFromEnvironment();
    void calculatorSearch_data();
    void calculatorSearch();
    void nothingOpensSaysSo_data();
    void nothingOpensSaysSo();
    void execArguments_data();
    void execArguments();
    void defaultApplication_data();
    void defaultApplication();

    void imageRect_data();
    void imageRect();
    void printsOnePagePdf();
    void printNamesFollowEachOther();
    void printerNameIsNextFile();
    void callerNamedPdf();
    void sharedPrinterWhenNoneGiven();
    void printWithoutWidgetFails();
    void printFilesPrivateAndNew();

    void secondInstanceInSameProcess();
    void secondInstanceInOtherProcess();
    void oldLockOfLiveProcessHolds();
    void staleLockIsTakenOver();
    void unusableLockFolderDoesNotBlock();
    void lockFolderFromEnvironment();
};

// QTest calls this after every test function, even after a failed one, so a fixed time set by one
// test never leaks into the next. Passing an invalid QDateTime turns the fixed clock off, as
// fixedClock checks.
void tst_Services::cleanup()
{
    clock_service::setFixed({});
}

// --- clock -------------------------------------------------------------------------------

void tst_Services::parseFixed_data()
{
    // The accepted form is day/month/year with an optional time of hours:minutes or
    // hours:minutes:seconds. Surrounding blanks are ignored, and a date alone means midnight.
    // Impossible dates, ISO text, month-first text and empty text give an invalid QDateTime. For
    // example, "12/31/2024" would need month 31.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("date and time") << "15/03/2024 10:20:30" << QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30));
    QTest::newRow("minutes") << "15/03/2024 10:20" << QDateTime(QDate(2024, 3, 15), QTime(10, 20));
    QTest::newRow("date is midnight") << "01/01/2000" << QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    QTest::newRow("blanks around") << " 29/02/2024 " << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    QTest::newRow("no such day") << "31/02/2024" << QDateTime();
    QTest::newRow("iso form") << "2024-03-15" << QDateTime();
    QTest::newRow("month first is not read") << "12/31/2024" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void tst_Services::parseFixed()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(clock_service::parseFixed(text), expected);
}

// While a time is fixed, now returns exactly that time and today returns its date. Clearing it
// makes fixed() invalid, and now returns the real time again.
void tst_Services::fixedClock()
{
    const QDateTime t(QDate(2009, 8, 14), QTime(23, 59, 59));
    clock_service::setFixed(t);
    QCOMPARE(clock_service::now(), t);
    QCOMPARE(clock_service::today(), QDate(2009, 8, 14));
    QCOMPARE(clock_service::fixed(), t);
    clock_service::setFixed({});
    QVERIFY(!clock_service::fixed().isValid());
    QVERIFY(clock_service::now().isValid());
    // Holds only because the real clock is not at 2009-08-14 23:59:59 when this runs.
    QVERIFY(clock_service::now() != t);
}

void tst_Services::fakeNowFromEnvironment_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date and time") << "01/02/2003 04:05:06" << "2003-02-01T04:05:06";
    QTest::newRow("date") << "25/12/2010" << "2010-12-25T00:00:00";
}

// Runs in a child so the fake-time variable affects only that process and is present from its
// start. A date-only value such as "25/12/2010" comes back as midnight, "2010-12-25T00:00:00".
void tst_Services::fakeNowFromEnvironment()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(child::start("clock", {QStringLiteral("VELMARINE_FAKE_NOW=") + value}), expected);
}

// --- desktop -----------------------------------------------------------------------------

void tst_Services::recordingLines()
{
    // Each call adds one line: the method name, then its arguments separated by single spaces
    // without quotes. startProgram with no arguments records the program alone. clear empties the
    // list.
    desktop::RecordingDesktopService d;
    d.openDocument(QStringLiteral("/p/rapport.html"));
    d.openWith(QStringLiteral("/p/x.doc"));
    d.startProgram(QStringLiteral("/apps/calc.exe"), {QStringLiteral("-a"), QStringLiteral("b c")});
    d.startProgram(QStringLiteral("/apps/viewer"), {});
    d.exploreFolder(QStringLiteral("/p"));
    d.openInTextEditor(QStringLiteral("/p/memo.txt"));
    d.openInRichTextEditor(QStringLiteral("/p/lettre.rtf"));
    d.startCalculator();
    d.openManual(QStringLiteral("/prog/aide.html"));
    QCOMPARE(d.calls(), (QStringList{
                            "openDocument /p/rapport.html",
                            "openWith /p/x.doc",
                            "startProgram /apps/calc.exe -a b c",
                            "startProgram /apps/viewer",
                            "exploreFolder /p",
                            "openInTextEditor /p/memo.txt",
                            "openInRichTextEditor /p/lettre.rtf",
                            "startCalculator",
                            "openManual /prog/aide.html",
                        }));
    d.clear();
    QVERIFY(d.calls().isEmpty());
}

void tst_Services::recordingResults()
{
    // Results start out true, as the first startProgram and the untouched exploreFolder show. The
    // setters change only what is returned, and calls are recorded either way: five calls give
    // five lines.
    desktop::RecordingDesktopService d;
    QVERIFY(d.startProgram(QStringLiteral("x"), {}));
    d.setStartProgramResult(false);
    d.setStartCalculatorResult(false);
    d.setOpenManualResult(false);
    QVERIFY(!d.startProgram(QStringLiteral("x"), {}));
    QVERIFY(!d.startCalculator());
    QVERIFY(!d.openManual(QStringLiteral("m")));
    QVERIFY(d.exploreFolder(QStringLiteral("f")));
    QCOMPARE(d.calls().size(), 5);
}

void tst_Services::shellOpenFallsBack_data()
{
    // shellOpen first tries the default program. It calls openWith only when openDocument returns
    // false, so the "open with" row records both lines and the other row records one.
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("default program") << true << QStringList{"openDocument /d/f.pdf"};
    QTest::newRow("open with") << false << QStringList{"openDocument /d/f.pdf", "openWith /d/f.pdf"};
}

void tst_Services::shellOpenFallsBack()
{
    QFETCH(bool, opens);
    QFETCH(QStringList, expected);
    // For its scope, the guard installs a recording service as the one desktop::service returns.
    // Its -> operator reaches that recorder.
    desktop::RecordingDesktopGuard guard;
    guard->setOpenDocumentResult(opens);
    desktop::shellOpen(QStringLiteral("/d/f.pdf"));
    QCOMPARE(guard->calls(), expected);
}

void tst_Services::desktopGuardRestores()
{
    // Leaving the inner scope destroys the guard, which must put back the service installed before
    // it, pointer for pointer.
    desktop::DesktopService* before = desktop::installed();
    {
        desktop::RecordingDesktopGuard guard;
        QCOMPARE(&desktop::service(), &guard.service());
    }
    QCOMPARE(desktop::installed(), before);
}

void tst_Services::recordDesktopFromEnvironment()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("desktop.log"));
    // The log is pre-filled with "earlier\n" so the comparison proves the child appends to an
    // existing log rather than replacing it.
    QVERIFY(testsupport::writeBytes(log, "earlier\n"));
    child::start("desktop", {QStringLiteral("VELMARINE_RECORD_DESKTOP=") + log});
    QCOMPARE(QString::fromUtf8(testsupport::readBytes(log)),
             QStringLiteral("earlier\n"
                            "openDocument /tmp/a b.pdf\n"
                            "startProgram prog x y z\n"
                            "startCalculator\n"));
}

void tst_Services::calculatorSearch_data()
{
    // The rows fix a preference order: gnome-calculator before kcalc and xcalc, kcalc before
    // galculator, and xcalc when it is the only one. With none installed, calculatorProgram
    // returns an empty string.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("only xcalc") << QStringList{"xcalc"} << "xcalc";
    QTest::newRow("gnome first") << QStringList{"xcalc", "kcalc", "gnome-calculator"} << "gnome-calculator";
    QTest::newRow("kcalc before galculator") << QStringList{"galculator", "kcalc"} << "kcalc";
}

void tst_Services::calculatorSearch()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QTemporaryDir bin;
    // Creates empty, owner-executable files, which is enough for a search of PATH to treat them as
    // programs.
    for (const QString& name : installed) {
        QFile f(bin.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray savedPath = qgetenv("PATH");
    // PATH holds only the temporary folder, so calculators installed on the machine cannot be
    // found.
    qputenv("PATH", bin.path().toUtf8());
    const QString found = desktop::calculatorProgram();
    // Restored before QCOMPARE, because a failing QCOMPARE returns at once and would otherwise
    // leave PATH changed for later tests.
    qputenv("PATH", savedPath);
    QCOMPARE(found, expected.isEmpty() ? QString() : bin.filePath(expected));
}

void tst_Services::nothingOpensSaysSo_data()
{
    // After both ways of opening fail, a first prompt asks whether to show the containing folder.
    // Answering "yes" calls exploreFolder on the parent folder "/d". If that also fails, a second
    // prompt says so, which gives two prompts in the last row.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("fileManager");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("boxes");
    const QStringList tried{"openDocument /d/f.rtf", "openWith /d/f.rtf"};
    QTest::newRow("folder shown") << QStringLiteral("yes") << true << tried + QStringList{"exploreFolder /d"} << 1;
    QTest::newRow("folder not shown") << QStringLiteral("no") << true << tried << 1;
    QTest::newRow("no file manager either") << QStringLiteral("yes") << false << tried + QStringList{"exploreFolder /d"} << 2;
}

void tst_Services::nothingOpensSaysSo()
{
    QFETCH(QString, answer);
    QFETCH(bool, fileManager);
    QFETCH(QStringList, calls);
    QFETCH(int, boxes);
    desktop::RecordingDesktopGuard guard;
    prompts::ScriptedPromptGuard prompts;
    guard->setOpenDocumentResult(false);
    guard->setOpenWithResult(false);
    guard->setExploreFolderResult(fileManager);
    // Scripted answer for the first prompt; no question is shown on screen.
    prompts->queue(answer);
    QVERIFY(!desktop::shellOpen(QStringLiteral("/d/f.rtf")));
    QCOMPARE(guard->calls(), calls);
    QCOMPARE(prompts->records().size(), boxes);
    if (boxes == 2)
        QCOMPARE(prompts->records().last().text, QStringLiteral("Aucun gestionnaire de fichiers ne peut afficher ce dossier :\n/d"));
    QCOMPARE(prompts->records().first().text,
             QStringLiteral("Aucun programme ne peut ouvrir ce fichier :\n/d/f.rtf\n\nAfficher le dossier qui le contient ?"));
    // The editors the notes and memos use say so the same way.
    guard->clear();
    // The second half reuses the same guard and prompts after clearing both. openText goes through
    // openInTextEditor, and answering "no" keeps it to one prompt whose text holds the path on a
    // line of its own.
    prompts->clear();
    guard->setOpenInTextEditorResult(false);
    prompts->queue(QStringLiteral("no"));
    QVERIFY(!desktop::openText(QStringLiteral("/p/velmarine_notes.txt")));
    QCOMPARE(prompts->records().size(), 1);
    QVERIFY(prompts->records().first().text.contains(QStringLiteral("\n/p/velmarine_notes.txt\n")));
}

void tst_Services::execArguments_data()
{
    // Rows follow desktop-entry Exec field codes. %f becomes the path, and %U becomes a file URL
    // with the space encoded as %20. Without a code, the path is appended. %i, %c and %k are
    // dropped, while %F here yields the path. Double quotes group words and \" inside them is a
    // literal quote, and %% becomes %. An unclosed quote or an empty Exec gives an empty list.
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("expected");
    const QString f = QStringLiteral("/p/a b.pdf");
    QTest::newRow("file code") << "evince %f" << QStringList{"evince", f};
    QTest::newRow("URL code") << "okular %U" << QStringList{"okular", "file:///p/a%20b.pdf"};
    QTest::newRow("no code: the file last") << "xpdf -q" << QStringList{"xpdf", "-q", f};
    QTest::newRow("icon and caption codes dropped") << "app %i %c %k %F" << QStringList{"app", f};
    QTest::newRow("quoted program") << R"("/opt/My App/bin/app" --open %f)" << QStringList{"/opt/My App/bin/app", "--open", f};
    QTest::newRow("escaped quote in quotes") << R"(sh "say \"hi\"" %f)" << QStringList{"sh", "say \"hi\"", f};
    QTest::newRow("percent") << "app --ratio=50%% %f" << QStringList{"app", "--ratio=50%", f};
    QTest::newRow("soffice") << "libreoffice --writer %U" << QStringList{"libreoffice", "--writer", "file:///p/a%20b.pdf"};
    QTest::newRow("unclosed quote") << R"(app "x %f)" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_Services::execArguments()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, expected);
    QCOMPARE(desktop::execArguments(exec, QStringLiteral("/p/a b.pdf")), expected);
}

void tst_Services::defaultApplication_data()
{
    // Lookup order shown by the rows: the user's default beats the system's. Entries are skipped
    // when their program is missing, when they are Hidden=true, or when they are Terminal=true and
    // no terminal can be found. Added Associations and the cached declaration are also used, and a
    // Removed Associations line takes away the cached one, leaving none.
    QTest::addColumn<QString>("userList");   // the user's mimeapps.list, "" for none
    QTest::addColumn<QString>("systemList"); // the system's
    QTest::addColumn<QString>("expected");   // the program chosen, "" for none
    QTest::newRow("the user's default") << "[Default Applications]\napplication/rtf=writer.desktop;\n"
                                        << "[Default Applications]\napplication/rtf=editor.desktop\n" << "writer";
    QTest::newRow("the system's default") << "" << "[Default Applications]\napplication/rtf=editor.desktop\n" << "editor";
    QTest::newRow("a missing program passed over") << "[Default Applications]\napplication/rtf=gone.desktop;writer.desktop\n"
                                                   << "" << "writer";
    QTest::newRow("a hidden entry passed over") << "[Default Applications]\napplication/rtf=hidden.desktop;editor.desktop\n"
                                                << "" << "editor";
    QTest::newRow("an added association") << "[Added Associations]\napplication/rtf=editor.desktop;\n" << "" << "editor";
    QTest::newRow("declared by an application") << "" << "" << "cached";
    QTest::newRow("a terminal program without a terminal passed over")
        << "[Default Applications]\napplication/rtf=vi.desktop;editor.desktop\n" << "" << "editor";
    QTest::newRow("removed association") << "[Removed Associations]\napplication/rtf=cached.desktop;\n" << "" << "";
}

void tst_Services::defaultApplication()
{
    QFETCH(QString, userList);
    QFETCH(QString, systemList);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // Builds a private XDG tree: bin holds the executables, share and usr/share hold the user's
    // and system's applications, and config and etc hold configuration.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    for (const char* name : {"writer", "editor", "cached", "hidden", "vi"}) {
        QFile f(bin + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString user = dir.filePath(QStringLiteral("share/applications"));
    const QString system = dir.filePath(QStringLiteral("usr/share/applications"));
    QDir().mkpath(user);
    QDir().mkpath(system);
    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    QDir().mkpath(dir.filePath(QStringLiteral("etc")));
    // Writes name.desktop whose Exec runs bin/name with %f. A failing QVERIFY here returns from
    // the lambda only, after recording the failure.
    const auto entry = [&](const QString& folder, const char* name, const QByteArray& extra = {}) {
        QVERIFY(testsupport::writeBytes(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".desktop"),
                                        "[Desktop Entry]\nType=Application\nExec=" + QFile::encodeName(bin) + "/" + name
                                            + " %f\n" + extra));
    };
    entry(user, "writer");
    entry(system, "editor");
    entry(system, "cached");
    entry(system, "hidden", "Hidden=true\n");
    // gone.desktop names bin/gone, which the loop above never created, so its program is missing.
    entry(system, "gone");
    entry(system, "vi", "Terminal=true\n");
    QFile::remove(bin + QStringLiteral("/gone"));
    // Declares cached.desktop for RTF, which is the source for the "declared by an application"
    // row and what the "removed association" row cancels.
    testsupport::writeBytes(system + QStringLiteral("/mimeinfo.cache"), "[MIME Cache]\napplication/rtf=cached.desktop;\n");
    if (!userList.isEmpty())
        testsupport::writeBytes(dir.filePath(QStringLiteral("config/mimeapps.list")), userList.toUtf8());
    if (!systemList.isEmpty())
        testsupport::writeBytes(system + QStringLiteral("/mimeapps.list"), systemList.toUtf8());
    // qgetenv gives a null array for an unset variable, so the restore loop can unset it again
    // instead of leaving it set but empty. Restoring happens before any QCOMPARE.
    const QList<QByteArray> names{"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "PATH"};
    QList<QByteArray> saved;
    for (const QByteArray& name : names)
        saved << qgetenv(name.constData());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("etc")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("usr/share")).toUtf8());
    // With no terminal emulator on this PATH, the Terminal=true entry for vi cannot run, so lookup
    // passes over it.
    qputenv("PATH", bin.toUtf8()); // no terminal here
    const desktop::Command command = desktop::defaultCommand(QStringLiteral("application/rtf"), QStringLiteral("/p/n.rtf"));
    for (qsizetype i = 0; i < names.size(); ++i)
        saved.at(i).isNull() ? qunsetenv(names.at(i).constData()) : qputenv(names.at(i).constData(), saved.at(i));
    if (expected.isEmpty()) {
        QVERIFY(command.isEmpty());
        return;
    }
    // Exec "bin/name %f" yields the program's full path and the file as its only argument.
    QCOMPARE(command.program, bin + QLatin1Char('/') + expected);
    QCOMPARE(command.arguments, QStringList{QStringLiteral("/p/n.rtf")});
}

// --- printing ----------------------------------------------------------------------------

void tst_Services::imageRect_data()
{
    QTest::addColumn<QSizeF>("logical");
    QTest::addColumn<qreal>("screenDpi");
    QTest::addColumn<qreal>("printerDpi");
    QTest::addColumn<QRectF>("page");
    QTest::addColumn<QRectF>("expected");
    // The logical size is scaled by printerDpi/screenDpi and placed at the page's top-left corner.
    // If it is too large, it shrinks to fit with its shape kept. For example, 96×48 at 96→1200 dpi
    // scales by 12.5 to 1200×600. 960 wide becomes 12000, which is more than 9000, so everything
    // scales by 0.75 to 9000×900. 1920 tall becomes 24000, so the factor is 13000/24000 and the
    // width becomes 650.
    const QRectF a4At1200(0, 0, 9000, 13000);
    QTest::newRow("natural size") << QSizeF(96, 48) << 96.0 << 1200.0 << a4At1200 << QRectF(0, 0, 1200, 600);
    QTest::newRow("other screen dpi") << QSizeF(120, 60) << 120.0 << 600.0 << QRectF(0, 0, 5000, 7000)
                                      << QRectF(0, 0, 600, 300);
    QTest::newRow("page offset kept") << QSizeF(96, 96) << 96.0 << 300.0 << QRectF(10, 20, 2000, 3000)
                                      << QRectF(10, 20, 300, 300);
    QTest::newRow("too wide shrinks") << QSizeF(960, 96) << 96.0 << 1200.0 << a4At1200 << QRectF(0, 0, 9000, 900);
    QTest::newRow("too tall shrinks") << QSizeF(96, 1920) << 96.0 << 1200.0 << a4At1200 << QRectF(0, 0, 650, 13000);
    QTest::newRow("empty image") << QSizeF(0, 0) << 96.0 << 1200.0 << a4At1200 << QRectF(0, 0, 0, 0);
}

void tst_Services::imageRect()
{
    QFETCH(QSizeF, logical);
    QFETCH(qreal, screenDpi);
    QFETCH(qreal, printerDpi);
    QFETCH(QRectF, page);
    QFETCH(QRectF, expected);
    QCOMPARE(printing::imageRectOnPage(logical, screenDpi, printerDpi, page), expected);
}

void tst_Services::printsOnePagePdf()
{
    // Creating PrintDir before printing is what sends the output to print-1.pdf in the temporary
    // folder. On failure, error carries the message QVERIFY2 shows.
    PrintDir dir;
    Sample w;
    QPrinter printer;
    QString error;
    QVERIFY2(printing::printWidgetImage(&w, &printer, &error), qPrintable(error));
    const QByteArray pdf = testsupport::readBytes(dir.file(QStringLiteral("print-1.pdf")));
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(countPages(pdf), 1);
    QVERIFY(pdf.contains("/Subtype /Image"));
}

void tst_Services::printNamesFollowEachOther()
{
    // An existing print-1.pdf is left untouched, and later prints take the next free numbers, 2
    // and then 3.
    PrintDir dir;
    QVERIFY(testsupport::writeBytes(dir.file(QStringLiteral("print-1.pdf")), "from an earlier run"));
    Sample w;
    QPrinter printer;
    QVERIFY(printing::printWidgetImage(&w, &printer));
    QVERIFY(printing::printWidgetImage(&w, &printer));
    QCOMPARE(testsupport::readBytes(dir.file(QStringLiteral("print-1.pdf"))), QByteArray("from an earlier run"));
    QVERIFY(testsupport::readBytes(dir.file(QStringLiteral("print-2.pdf"))).startsWith("%PDF"));
    QVERIFY(testsupport::readBytes(dir.file(QStringLiteral("print-3.pdf"))).startsWith("%PDF"));
}

void tst_Services::printerNameIsNextFile()
{
    PrintDir dir;
    Sample w;
    QPrinter printer;
    // printerName reports the file the next print would use without claiming it, so asking twice
    // gives the same name. Only an actual print moves on to print-2.pdf.
    const QString name = printing::printerName(printer);
    QCOMPARE(name, dir.file(QStringLiteral("print-1.pdf")));
    QCOMPARE(printing::printerName(printer), name); // asking again changes nothing
    QVERIFY(printing::printWidgetImage(&w, &printer));
    QVERIFY(QFile::exists(name));
    QCOMPARE(printing::printerName(printer), dir.file(QStringLiteral("print-2.pdf")));
}

void tst_Services::callerNamedPdf()
{
    PrintDir dir;
    Sample w;
    QPrinter printer;
    // A name given by the caller lands inside the print folder and does not use up a numbered
    // name, so print-1.pdf never appears.
    QCOMPARE(printing::preparePdfTarget(printer, QStringLiteral("ordonnance.pdf")),
             dir.file(QStringLiteral("ordonnance.pdf")));
    QVERIFY(printing::printWidgetImage(&w, &printer));
    QVERIFY(testsupport::readBytes(dir.file(QStringLiteral("ordonnance.pdf"))).startsWith("%PDF"));
    QVERIFY(!QFile::exists(dir.file(QStringLiteral("print-1.pdf"))));
}

void tst_Services::sharedPrinterWhenNoneGiven()
{
    PrintDir dir;
    // The same object is returned each time, so settings made on it carry over. printWidgetImage
    // without a printer uses it and keeps its landscape orientation.
    QCOMPARE(&printing::sharedPrinter(), &printing::sharedPrinter());
    printing::sharedPrinter().setPageOrientation(QPageLayout::Landscape);
    Sample w;
    QVERIFY(printing::printWidgetImage(&w));
    const QByteArray pdf = testsupport::readBytes(dir.file(QStringLiteral("print-1.pdf")));
    QCOMPARE(countPages(pdf), 1);
    QCOMPARE(printing::sharedPrinter().pageLayout().orientation(), QPageLayout::Landscape);
}

void tst_Services::printWithoutWidgetFails()
{
    PrintDir dir;
    QString error;
    // With no widget, printing fails with a non-empty message and creates no file in the print
    // folder.
    QVERIFY(!printing::printWidgetImage(nullptr, nullptr, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(dir.dir.path()).entryList(QDir::Files), QStringList());
}

// --- single instance ---------------------------------------------------------------------

void tst_Services::printFilesPrivateAndNew()
{
    // A link planted where the next print would go, leading to a file that does not exist yet.
    QTemporaryDir elsewhere;
    // The "impressions" folder does not exist yet; asking for the printer name creates it with
    // mode 0700, owner-only access.
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("impressions"));
    qputenv("VELMARINE_PRINT_DIR", folder.toUtf8());
    Sample w;
    QPrinter printer;
    QCOMPARE(printing::printerName(printer), folder + QStringLiteral("/print-1.pdf"));
    // Zero-initialised so the mode check does not read leftover values if stat fails.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
    const QString planted = elsewhere.filePath(QStringLiteral("form.pdf"));
    // The dangling link occupies print-1.pdf. Printing must fail with an error that names that
    // path, and must not create the link's target.
    QVERIFY(QFile::link(planted, folder + QStringLiteral("/print-1.pdf")));
    QString error;
    QVERIFY(!printing::printWidgetImage(&w, &printer, &error));
    QVERIFY2(error.contains(folder + QStringLiteral("/print-1.pdf")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(planted));
    // The next print takes the next free name, the link's included, and is the user's alone.
    QVERIFY(printing::printWidgetImage(&w, &printer, &error));
    // print-1.pdf is held by the link, so the retry goes to print-2.pdf. lstat checks that file
    // itself rather than any link target, and it must be a real file with mode 0600.
    const QString printed = folder + QStringLiteral("/print-2.pdf");
    QVERIFY(testsupport::readBytes(printed).startsWith("%PDF"));
    QCOMPARE(::lstat(QFile::encodeName(printed).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QVERIFY(!QFileInfo::exists(planted));
    qunsetenv("VELMARINE_PRINT_DIR");
}

void tst_Services::secondInstanceInSameProcess()
{
    // Under the Sandbox, the lock lives in the sandbox's run folder, as lockFolderFromEnvironment
    // checks. The lock belongs to one object, so a second object in the same process is refused
    // until the first releases it.
    testsupport::Sandbox sandbox;
    SingleInstance first;
    SingleInstance second;
    QVERIFY(first.tryAcquire());
    QVERIFY(first.isLocked());
    QVERIFY(!second.tryAcquire());
    QVERIFY(!second.isLocked());
    first.release();
    QVERIFY(second.tryAcquire());
}

void tst_Services::secondInstanceInOtherProcess()
{
    // The child inherits the sandbox environment, so it targets the same lock. It is refused while
    // mine holds the lock and succeeds once mine has been destroyed at the end of the block.
    testsupport::Sandbox sandbox;
    {
        SingleInstance mine;
        QVERIFY(mine.tryAcquire());
        QCOMPARE(child::start("lock"), QStringLiteral("refused"));
    }
    QCOMPARE(child::start("lock"), QStringLiteral("acquired"));
}

void tst_Services::oldLockOfLiveProcessHolds()
{
    // holder stays blocked on stdin while holding the lock. The lock file's modification time is
    // then set a day back to show that age alone does not make a live owner's lock stale. Writing
    // a line ends the child, after which the lock can be taken.
    testsupport::Sandbox sandbox;
    QProcess holder;
    QCOMPARE(child::start("lock-and-wait", {}, &holder), QStringLiteral("acquired"));
    // A program left open for hours keeps its lock.
    QFile lock(SingleInstance::lockPath());
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lock.close();
    SingleInstance mine;
    QVERIFY(!mine.tryAcquire());
    holder.write("\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(30000));
    QVERIFY(mine.tryAcquire());
}

void tst_Services::staleLockIsTakenOver()
{
    // The child ends through std::_Exit, so its lock file stays behind with no live owner.
    // tryAcquire must take it over rather than refuse.
    testsupport::Sandbox sandbox;
    QCOMPARE(child::start("lock-and-die"), QStringLiteral("acquired"));
    QVERIFY(QFile::exists(SingleInstance::lockPath()));
    SingleInstance mine;
    QVERIFY(mine.tryAcquire());
    QVERIFY(mine.isLocked());
}

void tst_Services::unusableLockFolderDoesNotBlock()
{
    // A folder below a plain file cannot be created. tryAcquire still returns true so start-up is
    // not blocked, but isLocked is false and problem explains why.
    testsupport::Sandbox sandbox;
    const QString file = sandbox.path(QStringLiteral("plain-file"));
    QVERIFY(testsupport::writeBytes(file, "x"));
    qputenv("VELMARINE_LOCK_DIR", (file + QStringLiteral("/sub")).toUtf8());
    SingleInstance instance;
    QVERIFY(instance.tryAcquire());
    QVERIFY(!instance.isLocked());
    QVERIFY(!instance.problem().isEmpty());
}

void tst_Services::lockFolderFromEnvironment()
{
    testsupport::Sandbox sandbox;
    // Sandbox sets the lock folder to its run directory. With that variable unset, an existing
    // XDG_RUNTIME_DIR is used. When that folder is missing, lockPath falls back to a folder under
    // the sandbox's config directory.
    QCOMPARE(SingleInstance::lockPath(), sandbox.path(QStringLiteral("run/velmarine.lock")));
    qunsetenv("VELMARINE_LOCK_DIR");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", sandbox.root().toUtf8());
    QCOMPARE(SingleInstance::lockPath(), sandbox.path(QStringLiteral("velmarine.lock")));
    qputenv("XDG_RUNTIME_DIR", sandbox.path(QStringLiteral("missing")).toUtf8());
    QCOMPARE(SingleInstance::lockPath(), sandbox.path(QStringLiteral("config/CORVANE/velmarine.lock")));
    // An empty saved value is treated as unset, so the variable is removed rather than set to an
    // empty string.
    if (savedRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

int main(int argc, char** argv)
{
    // Both roles build the QApplication first, because the widgets and printers used here need
    // one.
    QApplication app(argc, argv);
    const QByteArray mode = qgetenv(child::kModeVariable);
    if (!mode.isEmpty())
        return child::run(mode);
    tst_Services tests;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_services.moc"
