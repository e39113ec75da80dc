/*
 * Tests recordHistory, which files one section per record name holding the date of its last save.
 * It also tests recordStatistics, which files each record once under [DOSSIERS] and keeps a total,
 * a count, a mean, a minimum and a maximum of the translucency under [CN]. Each test works in its
 * own temporary configuration folder and reads the resulting INI files back through readIni,
 * keysOf and sectionsOf. The program is also its own child process: main runs saveRecords when
 * started with kChildMode, which twoProcessesLoseNothing uses to save from two processes at once.
 */
#include "records/SaveLogs.h"

#include "model/TextForms.h"
#include "platform/Ini.h"
#include "platform/LockFiles.h"
#include "TestSupport.h"

#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include <cstring>

using namespace records;

namespace {

const QDate kToday(2009, 9, 15);
const char kChildMode[] = "--save-records";

// The measured translucency of the i-th record a child saves, in mm.
double ntOf(int i)
{
    // Gives 0.5 for i = 0 up to 3.4 for i = 29, then starts over at 0.5, so 300 saves span the
    // whole 0.5 to 3.4 range that twoProcessesLoseNothing expects as minimum and maximum.
    return (5 + i % 30) / 10.0;
}

QString childRecordName(const QString& prefix, int i)
{
    // Prefix A and i = 7 give A PATIENTE 7 2009 1G1P; the prefix keeps the two children's names
    // apart.
    return QStringLiteral("%1 PATIENTE %2 2009 1G1P").arg(prefix).arg(i);
}

// Child process: saves `count` records named after `prefix` into the shared configuration folder.
int saveRecords(const QString& configFolder, const QString& prefix, int count)
{
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = childRecordName(prefix, i);
        QString error;
        // History is written first, and statistics only when it succeeds; any result other than
        // Counted is a failure, printed on stderr with the name.
        if (!recordHistory(configFolder, name, kToday, &error)
            || recordStatistics(configFolder, name, ntOf(i), 45 + i % 40, &error) != Counting::Counted) {
            fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
            ++failures;
        }
    }
    // Exit code 1 on any failure; the parent expects 0 from each child.
    return failures == 0 ? 0 : 1;
}

QString cn(const QString& config, const char* key)
{
    // Reads one key of the [CN] section of the statistics file, empty when it is missing.
    return api_Profiles::readIni("CN", key, "", statisticsFile(config));
}

// Keys of one section, in file order (enough for the files these tests write).
QStringList keysOf(const QString& path, const QString& section)
{
    QStringList keys;
    bool inside = false;
    // Split on LF only; trimming removes the CR of CR LF lines, and a key is the text before its
    // first equals sign.
    for (const QByteArray& line : testsupport::readBytes(path).split('\n')) {
        const QString l = api_Profiles::fromWindows1252(line).trimmed();
        // A section line switches inside on or off, so keys under any other section, or before the
        // first one, are skipped.
        if (l.startsWith(u'['))
            inside = l == u'[' + section + u']';
        else if (inside && l.contains(u'='))
            keys << l.section(u'=', 0, 0);
    }
    return keys;
}

QStringList sectionsOf(const QString& path)
{
    QStringList sections;
    for (const QByteArray& line : testsupport::readBytes(path).split('\n')) {
        const QString l = api_Profiles::fromWindows1252(line).trimmed();
        // The name is the text between the first and last characters, so the line is taken to end
        // with a closing bracket.
        if (l.startsWith(u'['))
            sections << l.mid(1, l.size() - 2);
    }
    return sections;
}

} // namespace

class TstRecordsSaveLogs : public QObject {
    Q_OBJECT

private slots:
    void historyOneLinePerRecord();
    void historyNeedsName();
    void firstCountedRecord();
    void meanOverCountedRecords_data();
    void meanOverCountedRecords();
    void countedOnce();
    void renamedCountsAgain();
    void storedValueNotANumber();
    void statisticsNeedName();
    void namesStayOneEntry_data();
    void namesStayOneEntry();
    void linkedLogsLeftAlone_data();
    void linkedLogsLeftAlone();
    void twoProcessesLoseNothing();
    void leftLocks_data();
    void leftLocks();
    void liveLockIsWaitedFor();
};

void TstRecordsSaveLogs::historyOneLinePerRecord()
{
    QTemporaryDir config;
    // Four saves of two names leave two sections, in order of first save; a later save replaces
    // the date, so MARTIN JEANNE shows 16/09/2009.
    QVERIFY(recordHistory(config.path(), "DUPONT MARIE 2009 1G1P", kToday));
    QVERIFY(recordHistory(config.path(), "MARTIN JEANNE 2009 2G1P", kToday));
    QVERIFY(recordHistory(config.path(), "DUPONT MARIE 2009 1G1P", kToday));
    QVERIFY(recordHistory(config.path(), "MARTIN JEANNE 2009 2G1P", kToday.addDays(1)));
    QCOMPARE(testsupport::readBytes(historyFile(config.path())),
             QByteArray("[DUPONT MARIE 2009 1G1P]\r\nDate=15/09/2009\r\n"
                        "[MARTIN JEANNE 2009 2G1P]\r\nDate=16/09/2009\r\n"));
}

void TstRecordsSaveLogs::historyNeedsName()
{
    QTemporaryDir config;
    QString error;
    // A name of nul text is refused with a message, and no history file is created.
    QVERIFY(!recordHistory(config.path(), api_Profiles::nulText(), kToday, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(historyFile(config.path())));
}

void TstRecordsSaveLogs::firstCountedRecord()
{
    QTemporaryDir config;
    QCOMPARE(recordStatistics(config.path(), "DUPONT MARIE 2009 1G1P", 1.5, 55), Counting::Counted);
    // One record gives NOMBRE 2, one more than the records filed, while MOYENNE divides TOTAL by
    // the records, 1,5 / 1. The record's line holds the translucency, a slash and the second
    // value.
    QCOMPARE(testsupport::readBytes(statisticsFile(config.path())),
             QByteArray("[DOSSIERS]\r\nDUPONT MARIE 2009 1G1P=1,5/55\r\n"
                        "[CN]\r\nTOTAL=1,5\r\nNOMBRE=2\r\nMOYENNE=1,5\r\nMIN=1,5\r\nMAX=1,5\r\n"));
    // The lock file is gone once the save is done.
    QVERIFY(!QFile::exists(statisticsLockFile(config.path())));
}

void TstRecordsSaveLogs::meanOverCountedRecords_data()
{
    QTest::addColumn<QList<double>>("translucencies");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    // Two records give TOTAL 1,5 + 2 = 3,5, NOMBRE 3 and MOYENNE 3,5 / 2 = 1,75; numbers use a
    // decimal comma and drop trailing zeros, as 2 for 2.0.
    QTest::newRow("two") << QList<double>{1.5, 2.0} << "3,5" << "3" << "1,75" << "1,5" << "2";
    QTest::newRow("three") << QList<double>{2.3, 0.9, 3.1} << "6,3" << "4" << "2,1" << "0,9" << "3,1";
    // A single zero is counted like any other value.
    QTest::newRow("zero") << QList<double>{0.0} << "0" << "2" << "0" << "0" << "0";
}

void TstRecordsSaveLogs::meanOverCountedRecords()
{
    QFETCH(QList<double>, translucencies);
    QFETCH(QString, total);
    QFETCH(QString, count);
    QFETCH(QString, mean);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QTemporaryDir config;
    for (int i = 0; i < translucencies.size(); ++i)
        QCOMPARE(recordStatistics(config.path(), QString("R%1").arg(i), translucencies[i], 60), Counting::Counted);
    QCOMPARE(cn(config.path(), "TOTAL"), total);
    QCOMPARE(cn(config.path(), "NOMBRE"), count);
    QCOMPARE(cn(config.path(), "MOYENNE"), mean);
    QCOMPARE(cn(config.path(), "MIN"), min);
    QCOMPARE(cn(config.path(), "MAX"), max);
}

void TstRecordsSaveLogs::countedOnce()
{
    QTemporaryDir config;
    QCOMPARE(recordStatistics(config.path(), "DUPONT MARIE 2009 1G1P", 1.5, 55), Counting::Counted);
    const QByteArray once = testsupport::readBytes(statisticsFile(config.path()));
    // A second save with other values, or with the same name in lower case, is not counted again
    // and leaves the file unchanged byte for byte.
    QCOMPARE(recordStatistics(config.path(), "DUPONT MARIE 2009 1G1P", 2.5, 70), Counting::AlreadyCounted);
    QCOMPARE(recordStatistics(config.path(), "dupont marie 2009 1g1p", 2.5, 70), Counting::AlreadyCounted);
    QCOMPARE(testsupport::readBytes(statisticsFile(config.path())), once);
}

void TstRecordsSaveLogs::renamedCountsAgain()
{
    QTemporaryDir config;
    QCOMPARE(recordStatistics(config.path(), "DUPONT MARIE 2009 1G1P", 1.5, 55), Counting::Counted);
    // A changed name is a new record: counted again, NOMBRE 3, and two lines under [DOSSIERS].
    QCOMPARE(recordStatistics(config.path(), "DUPONT MARIE 2009 2G1P", 1.5, 55), Counting::Counted);
    QCOMPARE(cn(config.path(), "NOMBRE"), QString("3"));
    QCOMPARE(keysOf(statisticsFile(config.path()), "DOSSIERS").size(), 2);
}

void TstRecordsSaveLogs::storedValueNotANumber()
{
    QTemporaryDir config;
    // TOTAL holds a decimal point, which is not read as a number.
    QVERIFY(testsupport::writeBytes(statisticsFile(config.path()),
                                    "[CN]\r\nTOTAL=1.5\r\nNOMBRE=2\r\nMOYENNE=1,5\r\nMIN=1,5\r\nMAX=1,5\r\n"));
    QString error;
    // The save reports Failed and names TOTAL, yet NOMBRE goes from 2 to 3, MAX to 2, and the
    // record is filed as 2/55; TOTAL and MOYENNE keep their stored text.
    QCOMPARE(recordStatistics(config.path(), "B", 2.0, 55, &error), Counting::Failed);
    QVERIFY(error.contains("TOTAL"));
    QCOMPARE(cn(config.path(), "TOTAL"), QString("1.5")); // left for the user to see
    QCOMPARE(cn(config.path(), "NOMBRE"), QString("3"));
    QCOMPARE(cn(config.path(), "MOYENNE"), QString("1,5"));
    QCOMPARE(cn(config.path(), "MAX"), QString("2"));
    QCOMPARE(api_Profiles::readIni("DOSSIERS", "B", "", statisticsFile(config.path())), QString("2/55"));
}

void TstRecordsSaveLogs::statisticsNeedName()
{
    QTemporaryDir config;
    QCOMPARE(recordStatistics(config.path(), api_Profiles::nulText(), 1.5, 55), Counting::Failed);
    // A configuration folder that does not exist fails as well.
    QCOMPARE(recordStatistics(config.path() + "/missing", "A", 1.5, 55), Counting::Failed);
    // Neither failure leaves a file, lock or folder behind.
    QVERIFY(QDir(config.path()).isEmpty());
}

void TstRecordsSaveLogs::namesStayOneEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored"); // the section and key the name is filed under
    // Each character that could start a section, key, comment or new line is replaced: = becomes
    // -, brackets become parentheses, a leading ; becomes -, and CR and LF each become a space.
    QTest::newRow("equals sign") << "martin=durand" << "martin-durand";
    QTest::newRow("section of its own") << "[CN] MARTIN ANNE" << "(CN) MARTIN ANNE";
    QTest::newRow("closing bracket") << "MARTIN] ANNE" << "MARTIN) ANNE";
    QTest::newRow("comment") << ";MARTIN ANNE" << "-MARTIN ANNE";
    QTest::newRow("line break") << "MARTIN\r\nANNE" << "MARTIN  ANNE";
}

// Saved three times, a name holding INI structure or a line break is one history section and
// one statistics line, and the counts stay right.
void TstRecordsSaveLogs::namesStayOneEntry()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QTemporaryDir config;
    // A first record makes the totals checkable: after the second one, TOTAL is 1 + 2 = 3, NOMBRE
    // 3 and MOYENNE 3 / 2 = 1,5.
    QCOMPARE(recordStatistics(config.path(), "DUPONT MARIE", 1.0, 50), Counting::Counted);
    for (int save = 0; save < 3; ++save) {
        QVERIFY(recordHistory(config.path(), name, kToday));
        QCOMPARE(recordStatistics(config.path(), name, 2.0, 60), save == 0 ? Counting::Counted : Counting::AlreadyCounted);
    }
    // The history holds the replaced name once, however many times it was saved.
    QCOMPARE(sectionsOf(historyFile(config.path())), QStringList{stored});
    QCOMPARE(sectionsOf(statisticsFile(config.path())), (QStringList{"DOSSIERS", "CN"}));
    QCOMPARE(keysOf(statisticsFile(config.path()), "DOSSIERS"), (QStringList{"DUPONT MARIE", stored}));
    QCOMPARE(api_Profiles::readIni("DOSSIERS", stored, "", statisticsFile(config.path())), QString("2/60"));
    QCOMPARE(cn(config.path(), "TOTAL"), QString("3"));
    QCOMPARE(cn(config.path(), "NOMBRE"), QString("3"));
    QCOMPARE(cn(config.path(), "MOYENNE"), QString("1,5"));
}

void TstRecordsSaveLogs::linkedLogsLeftAlone_data()
{
    QTest::addColumn<bool>("history");
    QTest::newRow("historique.ini") << true;
    QTest::newRow("statistiques.ini") << false;
}

// A log file made a symbolic link to a file outside the work folder (a shell start-up file) is
// refused with its path named; the link's target stays byte for byte.
void TstRecordsSaveLogs::linkedLogsLeftAlone()
{
    QFETCH(bool, history);
    QTemporaryDir config;
    QTemporaryDir home;
    const QString bashrc = home.filePath(".bashrc");
    const QByteArray before = "alias ll='ls -l'\n";
    QVERIFY(testsupport::writeBytes(bashrc, before));
    const QString log = history ? historyFile(config.path()) : statisticsFile(config.path());
    // The log's path is made a link to the file in the other temporary folder before any save.
    QVERIFY(QFile::link(bashrc, log));
    QString error;
    // A name with shell command syntax; the test checks only that the save fails and that the
    // target keeps its bytes.
    const QString name = "$(echo PWNED>>~/pwned)";
    if (history)
        QVERIFY(!recordHistory(config.path(), name, kToday, &error));
    else
        QCOMPARE(recordStatistics(config.path(), name, 1.5, 55, &error), Counting::Failed);
    // The error is expected to name the log's path and to say lien symbolique.
    QVERIFY2(error.contains(log) && error.contains("lien symbolique"), qPrintable(error));
    QCOMPARE(testsupport::readBytes(bashrc), before);
    // The link itself is neither removed nor replaced.
    QVERIFY(QFileInfo(log).isSymLink());
}

void TstRecordsSaveLogs::twoProcessesLoseNothing()
{
    // Two children of 300 saves each, on top of one existing record: 601 records in all.
    constexpr int perChild = 300;
    QTemporaryDir config;
    // Some records counted before, as in a practice's existing file.
    QCOMPARE(recordStatistics(config.path(), "ANCIENNE", 2.0, 60), Counting::Counted);

    QList<QProcess*> children;
    for (const QString& prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
        auto* child = new QProcess(this);
        // The children's stderr, where saveRecords prints failures, shows up in this test's
        // output.
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The test program starts itself in child mode, with the folder, prefix and count that
        // main hands to saveRecords.
        child->start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kChildMode), config.path(), prefix, QString::number(perChild)});
        QVERIFY(child->waitForStarted());
        children << child;
    }
    for (QProcess* child : children) {
        // Up to 240 seconds per child.
        QVERIFY(child->waitForFinished(240000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    }

    const QStringList history = sectionsOf(historyFile(config.path()));
    const QStringList counted = keysOf(statisticsFile(config.path()), "DOSSIERS");
    QCOMPARE(history.size(), 2 * perChild);
    QCOMPARE(counted.size(), 2 * perChild + 1);
    // Starts from ANCIENNE's 2.0. Each child's 300 values are ten runs of 0.5 to 3.4, each run
    // summing 58.5, so the total is 2 + 2 × 585 = 1172.
    double expectedTotal = 2.0;
    for (const QString& prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (int i = 0; i < perChild; ++i) {
            const QString name = childRecordName(prefix, i);
            QVERIFY2(history.contains(name), qPrintable(name));
            QVERIFY2(counted.contains(name), qPrintable(name));
            expectedTotal += ntOf(i);
        }
    }
    const int records = 2 * perChild + 1;
    // NOMBRE is one more than the 601 records, so 602.
    QCOMPARE(cn(config.path(), "NOMBRE"), QString::number(records + 1));
    // Compared after parsing, within a small tolerance, since the sum and the mean 1172 / 601 need
    // not be exact in binary.
    QVERIFY(qAbs(*textforms::parseNumber(cn(config.path(), "TOTAL")) - expectedTotal) < 1e-9);
    QVERIFY(qAbs(*textforms::parseNumber(cn(config.path(), "MOYENNE")) - expectedTotal / records) < 1e-9);
    QCOMPARE(cn(config.path(), "MIN"), QString("0,5"));
    QCOMPARE(cn(config.path(), "MAX"), QString("3,4"));
    for (QProcess* child : children)
        QCOMPARE(child->exitCode(), 0);
    // No lock or temporary file may remain beside the two logs; the listing comes sorted by name.
    const QStringList leftOver = QDir(config.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(leftOver, (QStringList{"historique.ini", "statistiques.ini"}));
}

void TstRecordsSaveLogs::leftLocks_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("counting");
    // The rows cover an empty lock, a lock naming an ended process and a folder at the lock's
    // path; only the folder makes the save fail.
    QTest::newRow("empty lock of a save killed at once") << QStringLiteral("empty") << int(Counting::Counted);
    QTest::newRow("lock of a program that no longer runs") << QStringLiteral("dead") << int(Counting::Counted);
    QTest::newRow("a folder in the lock's place") << QStringLiteral("folder") << int(Counting::Failed);
}

void TstRecordsSaveLogs::leftLocks()
{
    QFETCH(QString, left);
    QFETCH(int, counting);
    QTemporaryDir config;
    const QString lock = statisticsLockFile(config.path());
    if (left == QStringLiteral("empty")) {
        QVERIFY(testsupport::writeBytes(lock, QByteArray()));
        QFile file(lock);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The empty lock is dated two seconds back before the save.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-2), QFileDevice::FileModificationTime));
    } else if (left == QStringLiteral("dead")) {
        // A lock as this program writes it, whose process id is one that no longer runs.
        QByteArray owner;
        {
            // A real QLockFile writes its usual content, which is captured before the lock is
            // released as mine leaves scope.
            QLockFile mine(lock);
            QVERIFY(mine.tryLock(0));
            owner = testsupport::readBytes(lock);
        }
        QProcess gone;
        // The id of a process that has already exited.
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // The leading process id is replaced by the ended process's id; everything from the first
        // line break on is kept.
        owner = QByteArray::number(pid) + owner.mid(owner.indexOf('\n'));
        QVERIFY(testsupport::writeBytes(lock, owner));
    } else {
        // A directory at the lock's path: the save is expected to fail, name that path and write
        // no statistics file.
        QVERIFY(QDir().mkpath(lock));
    }
    QString error;
    QCOMPARE(int(recordStatistics(config.path(), "DUPONT MARIE 2009 1G1P", 1.5, 55, &error)), counting);
    if (counting == int(Counting::Failed)) {
        QVERIFY2(error.contains(lock), qPrintable(error));
        QVERIFY(!QFile::exists(statisticsFile(config.path())));
    } else {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The left lock is expected to be taken over and removed after the save.
        QVERIFY(!QFileInfo::exists(lock));
    }
}

void TstRecordsSaveLogs::liveLockIsWaitedFor()
{
    QTemporaryDir config;
    const QString path = statisticsLockFile(config.path());
    QLockFile holder(path);
    QVERIFY(holder.tryLock(0));
    QLockFile other(path);
    // While holder keeps the lock, take gives up within the 300 it is given and reports the busy
    // text for that path.
    QVERIFY(!lockfiles::take(other, 300));
    QCOMPARE(lockfiles::problem(), lockfiles::busyText(path));
    holder.unlock();
    // Once the lock is released, the same QLockFile succeeds and the problem text is cleared.
    QVERIFY(lockfiles::take(other, 300));
    QVERIFY(lockfiles::problem().isEmpty());
}

int main(int argc, char** argv)
{
    // Started with exactly four arguments, the first being the child-mode flag, the program saves
    // records instead of running the tests: folder, name prefix, then count.
    if (argc == 5 && std::strcmp(argv[1], kChildMode) == 0) {
        QCoreApplication app(argc, argv);
        return saveRecords(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    TstRecordsSaveLogs test;
    // Records this source's folder so that test data can be located relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_records_savelogs.moc"
