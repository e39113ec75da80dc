// The window's command line: record paths as the desktop passes them, scripted sessions,
// --help / --version without a window, unknown options refused.
#include "TestSupport.h"
#include "mainwindow/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

using commandline::Action;

// Each private slot is a Qt Test function. A slot that has a matching _data slot runs once for
// each row that the _data slot adds.
class TstCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void usageNamesEveryOption();
    void program_data();
    void program();
};

void TstCommandLine::parses_data()
{
    // Every row gives the arguments that follow the program name, the expected action as an int,
    // then the expected record path, script, log and error text. An empty string means that field
    // must come out empty.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("recordPath");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("error");

    // Actions go into the table as ints, and parses() casts the parsed action the same way before
    // comparing the two.
    const int open = int(Action::OpenWindow);
    const int refuse = int(Action::Refuse);
    QTest::newRow("nothing") << QStringList{} << open << "" << "" << "" << "";
    QTest::newRow("record path") << QStringList{"/data/DUPONT.t21"} << open << "/data/DUPONT.t21" << "" << "" << "";
    // The surrounding quotes are removed, so the stored path has none.
    QTest::newRow("quoted path") << QStringList{"\"/data/MME DUPONT.t21\""} << open << "/data/MME DUPONT.t21" << "" << "" << "";
    // A quoted path that contains blanks can arrive split across several arguments. The parser
    // joins the pieces with one space and drops the quotes, which gives a single record path.
    QTest::newRow("path split at blanks") << QStringList{"\"/data/MME", "DUPONT.t21\""} << open
                                          << "/data/MME DUPONT.t21" << "" << "" << "";
    QTest::newRow("relative path") << QStringList{"fiches/A.T21"} << open << "fiches/A.T21" << "" << "" << "";
    // After "--", an argument that begins with a dash is taken as a path and is not refused as an
    // option.
    QTest::newRow("path after --") << QStringList{"--", "-x.t21"} << open << "-x.t21" << "" << "" << "";
    QTest::newRow("script and log") << QStringList{"--script", "s.txt", "--log", "l.txt"} << open << "" << "s.txt"
                                    << "l.txt" << "";
    QTest::newRow("script and record") << QStringList{"--script", "s.txt", "/d/A.t21"} << open << "/d/A.t21"
                                       << "s.txt" << "" << "";
    // The toolkit option and its value are passed over without a refusal, and the path that
    // follows them is still picked up.
    QTest::newRow("toolkit option") << QStringList{"-platform", "offscreen", "/d/A.t21"} << open << "/d/A.t21" << ""
                                    << "" << "";
    QTest::newRow("help") << QStringList{"--help"} << int(Action::ShowHelp) << "" << "" << "" << "";
    QTest::newRow("short help") << QStringList{"-h"} << int(Action::ShowHelp) << "" << "" << "" << "";
    // Help takes precedence over a record path given before it.
    QTest::newRow("help after path") << QStringList{"/d/A.t21", "--help"} << int(Action::ShowHelp) << "" << ""
                                     << "" << "";
    QTest::newRow("version") << QStringList{"--version"} << int(Action::ShowVersion) << "" << "" << "" << "";
    QTest::newRow("short version") << QStringList{"-v"} << int(Action::ShowVersion) << "" << "" << "" << "";
    QTest::newRow("unknown long") << QStringList{"--foo"} << refuse << "" << "" << "" << "option inconnue : --foo";
    QTest::newRow("unknown short") << QStringList{"-x"} << refuse << "" << "" << "" << "option inconnue : -x";
    // In the error text, the control character inside the unknown option is replaced by '?', and
    // the rest of the argument is shown as given.
    QTest::newRow("control character shown as ?") << QStringList{"--a\x1b[2J"} << refuse << "" << "" << ""
                                                   << "option inconnue : --a?[2J";
    // An option that needs a file but comes last gets its own message instead of the
    // unknown-option one.
    QTest::newRow("script without file") << QStringList{"--script"} << refuse << "" << "" << ""
                                         << "--script attend un fichier";
    QTest::newRow("log without file") << QStringList{"--script", "s", "--log"} << refuse << "" << "" << ""
                                      << "--log attend un fichier";
}

void TstCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, recordPath);
    QFETCH(QString, script);
    QFETCH(QString, log);
    QFETCH(QString, error);
    // parse() receives the whole argv, so each row gets the program name in front of its
    // arguments. That first argument is never reported as the record path.
    arguments.prepend(QStringLiteral("velmarine"));
    const commandline::Options o = commandline::parse(arguments);
    QCOMPARE(int(o.action), action);
    // The error is checked on every row, so any row that is not refused must produce an empty
    // error.
    QCOMPARE(o.error, error);
    // The path, script and log are compared only when the window would open. For help, version and
    // refusal they are not part of the expected result.
    if (o.action == Action::OpenWindow) {
        QCOMPARE(o.recordPath, recordPath);
        QCOMPARE(o.script, script);
        QCOMPARE(o.log, log);
    }
}

void TstCommandLine::usageNamesEveryOption()
{
    const QString usage = commandline::usage();
    // Each fragment must appear word for word in the usage text. The fragment is also the failure
    // message, so it names the one that is missing.
    for (const char* option : {"--script FICHIER", "--log FICHIER", "--report", "--html", "--hprim", "--rtf-text",
                               "--help", "--version", "FICHE.t21"})
        QVERIFY2(usage.contains(QLatin1String(option)), option);
    QVERIFY(usage.startsWith(QStringLiteral("Usage : velmarine")));
    // The anchored pattern requires the version text to be only the program name, a space and
    // three dot-separated numbers.
    QVERIFY(commandline::versionText().contains(QRegularExpression(QStringLiteral("^velmarine \\d+\\.\\d+\\.\\d+$"))));
}

// The real program, without any display: help and version print and end, an unknown option
// is refused, and none of them gets as far as the window (which would end with code 3).
void TstCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // A non-empty "out" must be a prefix of stdout, and a non-empty "err" must occur somewhere in
    // stderr. An empty expectation requires the stream to be empty.
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage : velmarine" << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << commandline::versionText() << "";
    QTest::newRow("unknown") << QStringList{"--foo"} << 2 << "" << "velmarine: option inconnue : --foo\nUsage : velmarine";
    // A bare record path goes on to the window. With no display, that path ends with code 3 and
    // its message on stderr, which shows the path was not treated as an option.
    QTest::newRow("record path still goes to the window") << QStringList{"/nowhere/A.t21"} << 3 << ""
                                                          << "aucun affichage graphique";
}

void TstCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The child gets a copy of this environment with the display variables removed, so it cannot
    // reach any display. Reaching the window therefore shows up as an exit code and a message, not
    // an open window.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess p;
    p.setProcessEnvironment(env);
    // QProcess adds the program name itself, so the row's arguments are passed as they are.
    p.start(testsupport::programPath(), arguments);
    // The wait is limited to 30 seconds, so a child that blocks makes the test fail instead of
    // hanging the run.
    QVERIFY(p.waitForFinished(30000));
    // Both streams are read once the child has ended, and they are decoded as UTF-8 so accented
    // messages compare correctly.
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), exitCode);
    // The captured stream is used as the failure message, so an unexpected output appears in the
    // test log.
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    if (err.isEmpty())
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    else
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_command_line.moc"
