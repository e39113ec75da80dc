// Batch reports: the real executable run on record files without a display, compared with the
// reports of the same record opened in the main window; exit codes and messages of the
// failures; and no file changed but the report.
#include "ReadyProgram.h"
#include "ScriptSession.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "platform/SingleInstance.h"
#include "records/RecordCommands.h"
#include "reports/BatchReports.h"
#include "reports/HprimReport.h"
#include "reports/HtmlReport.h"
#include "reports/TextReport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// One fixed clock value for every batch run and for the window program, so dates in both sets of
// reports agree.
const QString kNow = QStringLiteral("15/06/2009 10:00:00");

BatchRun runBatch(const Sandbox& sandbox, const QStringList& args)
{
    return testsupport::runBatch(sandbox, args, kNow);
}

// Every entry under a folder: relative path -> bytes of a file, "<dossier>" or "<autre>".
QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> entries;
    // Hidden and System entries are listed as well, so dot files, links and named pipes that the
    // tests create are part of the snapshot.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Keys are relative to the root, so snapshots taken before and after a run compare key by
        // key. Only regular files are read; a named pipe becomes "<autre>" and is never opened,
        // because opening it for reading would wait for a writer.
        entries.insert(QDir(root).relativeFilePath(path),
                       info.isFile() ? readBytes(path) : QByteArray(info.isDir() ? "<dossier>" : "<autre>"));
    }
    return entries;
}

// A sandbox set up as a used installation (work folder, settings, last record pointing at the
// record), with a copy of a record of tests/data/batch/ in its work folder.
struct BatchSandbox {
    Sandbox sandbox;
    QString work;
    QString record;

    // serum.t21 unless a test names another file from tests/data/batch/.
    explicit BatchSandbox(const QString& dataFile = QStringLiteral("serum.t21"))
        : work(sandbox.path(QStringLiteral("work")))
        , record(work + QLatin1Char('/') + dataFile)
    {
        // The subfolders of the work folder exist before any snapshot, so a run that creates them
        // shows up as a change.
        for (const char* sub : {"/DATA", "/CONFIG", "/DOCUMENTS", "/MODELES"})
            QDir().mkpath(work + QLatin1String(sub));
        // These folders are also made before the snapshot, so none of them counts as a change made
        // by a run.
        for (const char* sub : {"cwd", "tmp", "xdg-runtime"})
            QDir().mkpath(sandbox.path(QLatin1String(sub)));
        // Owner-only access, mode 0700, which is the mode the XDG base directory rules ask for in
        // a runtime folder.
        QFile::setPermissions(sandbox.path(QStringLiteral("xdg-runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The settings use CRLF line ends, name the work folder and the last record, and set
        // StartUp_MODE=Faux.
        writeBytes(sandbox.configHome() + QStringLiteral("/CORVANE/VELMARINE.ini"),
                   (QStringLiteral("[VELMARINE]\r\nDossier de Travail=%1\r\nDERNIER=%2\r\nStartUp_MODE=Faux\r\n")
                        .arg(work, record))
                       .toUtf8());
        writeBytes(sandbox.programFolder() + QStringLiteral("/velmarine.ini"), "[VELMARINE]\r\nVERSION=5.3.43\r\n");
        writeBytes(record, readBytes(dataPath(QStringLiteral("batch/") + dataFile)));
    }
    // Only builds the path; the out folder is not created here.
    QString output(const QString& name) const { return sandbox.path(QStringLiteral("out/") + name); }
};

// What the main window shows once the record is opened in it (start-up, then the open dialog's
// choice), taken in a program of its own.
ReportSnapshot openedInTheWindow(const QString& dataFile)
{
    // The window side runs with the same fixed time, parsed with the day-first pattern that kNow
    // is written in.
    ReadyProgram program(true, QDateTime::fromString(kNow, QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    Form1 form;
    // Start-up runs before the record is opened, as it would when a user opens the record.
    form.startUp();
    const QString path = program.work + QLatin1Char('/') + dataFile;
    // The record is copied into the window program's own work folder, so the batch sandbox is
    // never touched.
    writeBytes(path, readBytes(dataPath(QStringLiteral("batch/") + dataFile)));
    form.records()->openChosen(path);
    // The reports functions in these tests turn this snapshot into the expected bytes.
    return form.snapshot();
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void textReport();
    void htmlSheets_data();
    void htmlSheets();
    void hprimFile();
    void damagedRecord();
    void failures_data();
    void failures();
    void terminalControlsFiltered();
};

void TestBatch::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    const QString f = QStringLiteral("F.t21");
    // The kind column holds the enum as an int; text reports take no output, so output stays
    // empty.
    QTest::newRow("text") << QStringList{QStringLiteral("--report"), f} << true << int(batch::Kind::Text) << QString() << QString();
    QTest::newRow("html") << QStringList{QStringLiteral("--html"), f, QStringLiteral("D")} << true << int(batch::Kind::Html)
                          << QStringLiteral("D") << QString();
    QTest::newRow("hprim") << QStringList{QStringLiteral("--hprim"), f, QStringLiteral("O.HPM")} << true
                           << int(batch::Kind::Hprim) << QStringLiteral("O.HPM") << QString();
    // The messages here are parse's own; the runner adds "velmarine: " in front and a usage text
    // after them, as the BadArguments rows of failures show.
    QTest::newRow("text without file") << QStringList{QStringLiteral("--report")} << false << 0 << QString()
                                       << QStringLiteral("--report attend un fichier .t21");
    QTest::newRow("html without folder") << QStringList{QStringLiteral("--html"), f} << false << 0 << QString()
                                         << QStringLiteral("--html attend un fichier .t21 et un dossier");
    // An empty file name counts as no file at all.
    QTest::newRow("empty file name") << QStringList{QStringLiteral("--report"), QString()} << false << 0 << QString()
                                     << QStringLiteral("--report attend un fichier .t21");
    // A value that is itself an option is refused, so --report is not taken as the .HPM file name.
    QTest::newRow("option as a value") << QStringList{QStringLiteral("--hprim"), f, QStringLiteral("--report")} << false << 0
                                       << QString() << QStringLiteral("--hprim attend un fichier .t21 et un fichier .HPM");
    QTest::newRow("extra argument") << QStringList{QStringLiteral("--report"), f, QStringLiteral("x")} << false << 0
                                    << QString() << QStringLiteral("argument inattendu : x");
    // Only one option per run; the second option is reported as an unexpected argument.
    QTest::newRow("two options") << QStringList{QStringLiteral("--report"), f, QStringLiteral("--html"), f, QStringLiteral("D")}
                                 << false << 0 << QString() << QStringLiteral("argument inattendu : --html");
    // The batch option has to come first: "velmarine --script s --report F.t21" still counts as a
    // batch request, but parse rejects it and names --script.
    QTest::newRow("option after another argument") << QStringList{QStringLiteral("--script"), QStringLiteral("s"), QStringLiteral("--report"), f}
                                                   << false << 0 << QString() << QStringLiteral("argument inattendu : --script");
}

void TestBatch::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, valid);
    QFETCH(int, kind);
    QFETCH(QString, output);
    QFETCH(QString, error);
    // The program name comes first, as in argv.
    const QStringList full = QStringList{QStringLiteral("velmarine")} + args;
    // Every row, even a bad one, must count as a batch request, so that a bad row reaches parse
    // and gets a message.
    QVERIFY(batch::requested(full));
    QString why;
    const std::optional<batch::Request> r = batch::parse(full, &why);
    QCOMPARE(r.has_value(), valid);
    if (!valid) {
        QCOMPARE(why, error);
        return;
    }
    QCOMPARE(int(r->kind), kind);
    // The record path is kept exactly as given on the command line.
    QCOMPARE(r->record, QStringLiteral("F.t21"));
    QCOMPARE(r->output, output);
}

void TestBatch::textReport()
{
    // The expected output is the window's text report plus a final CRLF, encoded as UTF-8.
    const QByteArray expected = (reports::textReport(openedInTheWindow(QStringLiteral("serum.t21"))) + QStringLiteral("\r\n")).toUtf8();
    BatchSandbox s;
    // A program already running holds the single-instance lock: a batch run does not care.
    SingleInstance running;
    QVERIFY(running.tryAcquire());
    // Taken before the run, so files that the program would add or rewrite, such as settings, show
    // up as differences.
    const QMap<QString, QByteArray> before = tree(s.sandbox.root());

    // The record named with another case of its extension is the same record.
    const BatchRun r = runBatch(s.sandbox, {QStringLiteral("--report"), s.work + QStringLiteral("/SERUM.T21")});
    // A successful run prints nothing on standard error, and its standard output is byte for byte
    // the window's report.
    QCOMPARE(r.exitCode, int(batch::Success));
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, expected);
    const QStringList lines = QString::fromUtf8(r.out).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 13); // twelve lines, each ended by CR LF
    QCOMPARE(lines.at(3), QStringLiteral("Date de référence : 15/09/2009"));
    QCOMPARE(lines.at(4), QStringLiteral("Antécédent de Trisomie : Non"));
    QCOMPARE(lines.at(8), QStringLiteral("Risque du Triplo-Test : 1/1000"));
    // Nothing anywhere under the sandbox root changed.
    QCOMPARE(tree(s.sandbox.root()), before);
}

void TestBatch::htmlSheets_data()
{
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("name");
    // The sheet file names start with this name.
    QTest::newRow("with serum test") << QStringLiteral("serum.t21") << QStringLiteral("MARTIN HÉLÈNE 2009 2G1P");
    // The window would ask for a name; the batch takes the file's own name.
    QTest::newRow("record without a name") << QStringLiteral("sans_nom.t21") << QStringLiteral("sans_nom");
}

void TestBatch::htmlSheets()
{
    QFETCH(QString, dataFile);
    QFETCH(QString, name);
    ReportSnapshot expected = openedInTheWindow(dataFile);
    // The window leaves the name empty for a nameless record; the file's base name is filled in,
    // as the batch does, so sans_nom.t21 gives sans_nom.
    if (expected.recordName.isEmpty())
        expected.recordName = name;
    BatchSandbox s(dataFile);
    const QString out = s.sandbox.path(QStringLiteral("out"));
    // The output folder has to exist; a missing folder fails with OutputFailed, as a row of
    // failures shows. It is created before the snapshot, so it is not counted as a change.
    QDir().mkpath(out);
    const QMap<QString, QByteArray> before = tree(s.sandbox.root());

    const BatchRun r = runBatch(s.sandbox, {QStringLiteral("--html"), s.record, out});
    QCOMPARE(r.exitCode, int(batch::Success));
    QCOMPARE(r.err, QString());
    const QString first = QDir(out).filePath(name + QStringLiteral("_POST_NUQUE.HTML"));
    const QString second = QDir(out).filePath(name + QStringLiteral("_POST_TRIPLO.HTML"));
    // Standard output lists the two paths written, before-triple-test sheet first, each ended by
    // LF alone.
    QCOMPARE(QString::fromUtf8(r.out), first + QLatin1Char('\n') + second + QLatin1Char('\n'));
    QCOMPARE(readBytes(first), reports::htmlBeforeTripleTest(expected));
    QCOMPARE(readBytes(second), reports::htmlAfterTripleTest(expected));
    // Only the two sheets are written, with no other files beside them.
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 2);

    QMap<QString, QByteArray> after = tree(s.sandbox.root());
    // After the two sheets are removed from the later snapshot, everything else must match the
    // earlier one.
    for (const QString& written : {first, second})
        after.remove(QDir(s.sandbox.root()).relativeFilePath(written));
    QCOMPARE(after, before);
}

void TestBatch::hprimFile()
{
    const ReportSnapshot expected = openedInTheWindow(QStringLiteral("serum.t21"));
    BatchSandbox s;
    const QString out = s.output(QStringLiteral("martin.hpm"));
    QDir().mkpath(QFileInfo(out).path());
    // An older export is already there, so the run must replace its content.
    writeBytes(out, "ancien export");
    const QByteArray recordBytes = readBytes(s.record);

    const BatchRun r = runBatch(s.sandbox, {QStringLiteral("--hprim"), s.record, out});
    QCOMPARE(r.exitCode, int(batch::Success));
    QCOMPARE(r.err, QString());
    // Unlike the other kinds, an HPRIM run prints nothing on standard output.
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(readBytes(out), reports::hprimFile(expected));
    // The record itself is only read.
    QCOMPARE(readBytes(s.record), recordBytes);
}

void TestBatch::damagedRecord()
{
    BatchSandbox s(QStringLiteral("abime.t21"));
    const QMap<QString, QByteArray> before = tree(s.sandbox.root());
    const BatchRun r = runBatch(s.sandbox, {QStringLiteral("--report"), s.record});
    // The window would show the failure and go on with what it could read: so does the batch.
    QCOMPARE(r.exitCode, int(batch::Success));
    // Standard error holds the load failure, yet the exit code stays Success.
    QVERIFY2(r.err.startsWith(QStringLiteral("velmarine: CHARGER VALEURS : Incompatibilité de type")), qPrintable(r.err));
    // Even from a damaged record, the report keeps all its lines.
    QCOMPARE(QString::fromUtf8(r.out).split(QStringLiteral("\r\n")).size(), 13);
    QCOMPARE(tree(s.sandbox.root()), before);
}

void TestBatch::failures_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("args"); // %R is the record, %S the sandbox
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // An empty situation means nothing is prepared, so the named record does not exist.
    QTest::newRow("missing record") << QStringLiteral("") << QStringList{QStringLiteral("--report"), QStringLiteral("%S/absente.t21")}
                                    << int(batch::RecordUnreadable) << QStringLiteral("velmarine: fiche introuvable : ");
    QTest::newRow("folder named as a record") << QStringLiteral("folder") << QStringList{QStringLiteral("--report"), QStringLiteral("%S/dossier.t21")}
                                              << int(batch::RecordUnreadable) << QStringLiteral("velmarine: ce n'est pas un fichier : ");
    QTest::newRow("named pipe as a record") << QStringLiteral("pipe") << QStringList{QStringLiteral("--report"), QStringLiteral("%S/tube.t21")}
                                            << int(batch::RecordUnreadable) << QStringLiteral("velmarine: ce n'est pas un fichier : ");
    QTest::newRow("unreadable record") << QStringLiteral("unreadable") << QStringList{QStringLiteral("--report"), QStringLiteral("%R")}
                                       << int(batch::RecordUnreadable) << QStringLiteral("velmarine: fiche illisible : ");
    // A readable file that is not a record gives no report of a made-up patient.
    QTest::newRow("binary file as a record") << QStringLiteral("binary") << QStringList{QStringLiteral("--report"), QStringLiteral("%R")}
                                             << int(batch::RecordUnreadable) << QStringLiteral("velmarine: ce n'est pas une fiche T21 : ");
    // The .HPM file must not be created when the record is refused.
    QTest::newRow("empty file as a record") << QStringLiteral("empty") << QStringList{QStringLiteral("--hprim"), QStringLiteral("%R"), QStringLiteral("%S/x.HPM")}
                                            << int(batch::RecordUnreadable) << QStringLiteral("velmarine: ce n'est pas une fiche T21 : ");
    // Written below as a sectioned text with identity and file sections; being readable and
    // well-formed is not enough to count as a record.
    QTest::newRow("patient folder index as a record") << QStringLiteral("index") << QStringList{QStringLiteral("--html"), QStringLiteral("%R"), QStringLiteral("%S/cwd")}
                                                      << int(batch::RecordUnreadable) << QStringLiteral("velmarine: ce n'est pas une fiche T21 : ");
    // For bad arguments, parse's message comes with the program prefix and is followed by the
    // usage text.
    QTest::newRow("missing argument") << QString() << QStringList{QStringLiteral("--html"), QStringLiteral("%R")}
                                      << int(batch::BadArguments) << QStringLiteral("velmarine: --html attend un fichier .t21 et un dossier\nUsage :");
    QTest::newRow("extra argument") << QString() << QStringList{QStringLiteral("--report"), QStringLiteral("%R"), QStringLiteral("plus")}
                                    << int(batch::BadArguments) << QStringLiteral("velmarine: argument inattendu : plus\nUsage :");
    QTest::newRow("html into a missing folder") << QString() << QStringList{QStringLiteral("--html"), QStringLiteral("%R"), QStringLiteral("%S/nulle-part")}
                                                << int(batch::OutputFailed) << QStringLiteral("velmarine: dossier introuvable : ");
    QTest::newRow("hprim into a missing folder") << QString() << QStringList{QStringLiteral("--hprim"), QStringLiteral("%R"), QStringLiteral("%S/nulle-part/x.HPM")}
                                                 << int(batch::OutputFailed) << QStringLiteral("velmarine: impossible d'écrire ");
    const QString clash = QStringLiteral("velmarine: un fichier du même nom à la casse près existe déjà : ");
    // An existing file whose name differs from the output only in letter case blocks the write
    // rather than being taken as the same file.
    QTest::newRow("html sheet differing only in case") << QStringLiteral("case html") << QStringList{QStringLiteral("--html"), QStringLiteral("%R"), QStringLiteral("%S/out")}
                                                       << int(batch::OutputFailed) << clash;
    QTest::newRow("hprim file differing only in case") << QStringLiteral("case hprim") << QStringList{QStringLiteral("--hprim"), QStringLiteral("%R"), QStringLiteral("%S/SORTIE.HPM")}
                                                       << int(batch::OutputFailed) << clash;
    // The output name is a symbolic link; the write is refused and the link's target keeps its
    // bytes.
    QTest::newRow("hprim onto a link") << QStringLiteral("link") << QStringList{QStringLiteral("--hprim"), QStringLiteral("%R"), QStringLiteral("%S/lien.HPM")}
                                       << int(batch::OutputFailed) << QStringLiteral("velmarine: impossible d'écrire ");
    // The first sheet is not written when the second cannot be.
    QTest::newRow("second html sheet onto a read-only file") << QStringLiteral("read-only second sheet") << QStringList{QStringLiteral("--html"), QStringLiteral("%R"), QStringLiteral("%S/out")}
                                                            << int(batch::OutputFailed) << QStringLiteral("velmarine: impossible d'écrire ");
    QTest::newRow("second html sheet onto a link") << QStringLiteral("linked second sheet") << QStringList{QStringLiteral("--html"), QStringLiteral("%R"), QStringLiteral("%S/out")}
                                                   << int(batch::OutputFailed) << QStringLiteral("velmarine: impossible d'écrire ");
    QTest::newRow("hprim onto a read-only file") << QStringLiteral("read-only output") << QStringList{QStringLiteral("--hprim"), QStringLiteral("%R"), QStringLiteral("%S/protege.HPM")}
                                                 << int(batch::OutputFailed) << QStringLiteral("velmarine: impossible d'écrire ");
}

void TestBatch::failures()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A fresh sandbox for each row, so one row's prepared files never reach another.
    BatchSandbox s;
    if (situation == QStringLiteral("folder"))
        QDir().mkpath(s.sandbox.path(QStringLiteral("dossier.t21")));
    if (situation == QStringLiteral("unreadable")) {
        // Root reads a file whatever its permissions; a file no one can read stands in.
        if (::geteuid() == 0)
            args.last() = QStringLiteral("/proc/self/mem");
        else
            QFile::setPermissions(s.record, QFileDevice::Permissions());
    }
    if (situation == QStringLiteral("binary")) {
        // Bytes that cannot be read as a record; subtracting one from sizeof drops the literal's
        // final null, while the null bytes inside it are kept.
        static const char junk[] = "\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe[\x01]=\r\n\x89PNG";
        writeBytes(s.record, QByteArray(junk, sizeof junk - 1));
    }
    if (situation == QStringLiteral("empty"))
        writeBytes(s.record, QByteArray());
    if (situation == QStringLiteral("index"))
        writeBytes(s.record, "[IDENTITE]\r\nNOM=DUPONT\r\nPRENOM=MARIE\r\nDATE_NAISS=12/03/1980\r\n"
                             "[FICHIER]\r\nDATE=15/06/2009 10:00:00\r\n");
    if (situation == QStringLiteral("pipe"))
        QVERIFY(::mkfifo(QFile::encodeName(s.sandbox.path(QStringLiteral("tube.t21"))).constData(), 0600) == 0);
    if (situation == QStringLiteral("read-only output")) {
        writeBytes(s.sandbox.path(QStringLiteral("protege.HPM")), "protégé");
        QFile::setPermissions(s.sandbox.path(QStringLiteral("protege.HPM")), QFileDevice::ReadOwner);
    }
    if (situation == QStringLiteral("case html")) {
        // Only the second sheet clashes: the first is not written either.
        QDir().mkpath(s.sandbox.path(QStringLiteral("out")));
        // The lower-case spelling of the second sheet's name for serum.t21.
        writeBytes(s.sandbox.path(QStringLiteral("out/martin hélène 2009 2g1p_post_triplo.html")), "feuille d'un autre jour");
    }
    // Where the second sheet for serum.t21 would be written in the out folder.
    const QString secondSheet = s.sandbox.path(QStringLiteral("out/MARTIN HÉLÈNE 2009 2G1P_POST_TRIPLO.HTML"));
    // Both second-sheet rows need the out folder to exist.
    if (situation.endsWith(QStringLiteral("second sheet")))
        QDir().mkpath(s.sandbox.path(QStringLiteral("out")));
    if (situation == QStringLiteral("read-only second sheet")) {
        writeBytes(secondSheet, "feuille protégée");
        QFile::setPermissions(secondSheet, QFileDevice::ReadOwner);
    }
    if (situation == QStringLiteral("linked second sheet")) {
        // A link to a dot file; the tree snapshot reads through the link, so any write to the
        // target would show.
        writeBytes(s.sandbox.path(QStringLiteral(".profile")), "PATH=$HOME/bin:$PATH\n");
        QVERIFY(QFile::link(s.sandbox.path(QStringLiteral(".profile")), secondSheet));
    }
    // Differs from the requested SORTIE.HPM only in letter case.
    if (situation == QStringLiteral("case hprim"))
        writeBytes(s.sandbox.path(QStringLiteral("Sortie.hpm")), "export d'un autre jour");
    if (situation == QStringLiteral("link")) {
        writeBytes(s.sandbox.path(QStringLiteral(".bashrc")), "alias ll='ls -l'\n");
        QVERIFY(QFile::link(s.sandbox.path(QStringLiteral(".bashrc")), s.sandbox.path(QStringLiteral("lien.HPM"))));
    }
    // Placeholders are replaced after set-up; in the root case of the unreadable row, the last
    // argument is already /proc/self/mem and is left as it is.
    for (QString& a : args)
        a.replace(QStringLiteral("%R"), s.record).replace(QStringLiteral("%S"), s.sandbox.root());
    // Taken after set-up, so the prepared files are part of the before state; a failing run must
    // not add, remove or change anything, not even a first sheet or an empty .HPM.
    const QMap<QString, QByteArray> before = tree(s.sandbox.root());

    const BatchRun r = runBatch(s.sandbox, args);
    QCOMPARE(r.exitCode, exitCode);
    // Only the start is compared, because the path in question follows the message.
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    // On failure, nothing is printed on standard output.
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(tree(s.sandbox.root()), before);
}

// Paths and record values reach the terminal without their control characters: an escape
// sequence in a folder or record name cannot move the cursor or rewrite the screen.
void TestBatch::terminalControlsFiltered()
{
    BatchSandbox s;
    // The folder name holds a title-setting sequence ended by BEL and a clear-screen sequence.
    const QString out = s.sandbox.path(QStringLiteral("out\x1b]0;titre\x07\x1b[2J"));
    QVERIFY(QDir().mkpath(out));
    const BatchRun html = runBatch(s.sandbox, {QStringLiteral("--html"), s.record, out});
    QCOMPARE(html.exitCode, int(batch::Success));
    QVERIFY2(!html.out.contains('\x1b') && !html.out.contains('\x07'), html.out.constData());
    QVERIFY(html.out.contains("out?]0;titre??[2J/MARTIN"));
    // Two line ends, one per sheet, so the control characters add no lines.
    QCOMPARE(html.out.count('\n'), 2);

    const BatchRun missing = runBatch(s.sandbox, {QStringLiteral("--report"), s.sandbox.path(QStringLiteral("\x1b[31mabsente\r.t21"))});
    QCOMPARE(missing.exitCode, int(batch::RecordUnreadable));
    QVERIFY(!missing.err.contains(QChar(0x1b)) && !missing.err.contains(QLatin1Char('\r')));
    // Both ESC and CR become '?', while the message's own final line end is kept.
    QVERIFY2(missing.err.contains(QStringLiteral("?[31mabsente?.t21\n")), qPrintable(missing.err));
}

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
