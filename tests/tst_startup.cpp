// Start-up, first use, version message, second copy, purge and close of the real program,
// driven through scripted sessions.
#include "ScriptSession.h"
#include "TestSupport.h"

#include "core/Windows1252.h"
#include "platform/Ini.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QtTest>

using namespace testsupport;

namespace {

// The per-user settings file, at the same place ApiRegKey::filePath gives under the sandbox's
// config home.
QString settingsFile(const Sandbox& s)
{
    return s.configHome() + QStringLiteral("/CORVANE/VELMARINE.ini");
}

// The INI file in the program folder, separate from the per-user settings.
QString appIni(const Sandbox& s)
{
    return s.programFolder() + QStringLiteral("/velmarine.ini");
}

// The empty default makes an absent key compare equal to QString().
QString readIni(const QString& section, const QString& key, const QString& path)
{
    return api_Profiles::stripNul(api_Profiles::readIni(section, key, QString(), path));
}

// The answers of a first start-up that chooses `work` as the work folder; the folders it makes
// there are told in one message.
QString firstRunAnswers(const QString& work, bool foldersMade = true)
{
    return QStringLiteral("answer ok\n"          // first-use message
                          "answer ok\n"          // new version
                          "answer %1\n")         // folder browser
               .arg(work)
           + (foldersMade ? QStringLiteral("answer ok\n") : QString()); // "Dossiers créés"
}

// Titles come in the order the prompts appeared; a prompt with no title gives an empty entry.
QStringList promptTitles(const SessionResult& r)
{
    QStringList titles;
    for (const QString& line : r.linesStartingWith(QStringLiteral("prompt ")))
        titles << SessionResult::field(line, QStringLiteral("title"));
    return titles;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstRunThenNormalRun();
    void noAnswerForAPromptFailsTheSession();
    void secondCopyIsRefused();
    void secondStartHandsTheRecordOver_data();
    void secondStartHandsTheRecordOver();
    void purge_data();
    void purge();
    void unwritableProgramFolderStillStarts();
    void corruptSettingsStillStart();
    void recordNamedOnTheCommandLine();
};

void TestStartup::firstRunThenNormalRun()
{
    Sandbox sandbox;
    const QString work = sandbox.path(QStringLiteral("work"));
    QDir().mkpath(work);
    // Answers come first, and the prompts consume them in order. Each dump then writes one
    // control's state to the log.
    SessionResult first = runSession(sandbox, firstRunAnswers(work) + QStringLiteral(
        "dump mnuDERNIER\n"
        "dump dt_DDN\ndump dt_DDR\ndump DT_DDG\ndump sb_LCC\ndump sb_MS\ndump rr_AGE\n"
        "dump StatusBar1/VERSION\n"
        "quit\n"));
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(promptTitles(first), (QStringList{
        QStringLiteral("CHOIX DU DOSSIER DE TRAVAIL (workdir)"), QStringLiteral("Nouvelle version activée"),
        QString(), // the folder browser has no title
        QStringLiteral("Dossiers créés")}));
    const QStringList prompts = first.linesStartingWith(QStringLiteral("prompt "));
    QVERIFY(prompts.at(0).contains(QStringLiteral("Avant toute chose vous devez préciser au VELMARINE ou se trouve votre Dossier de Travail")));
    // The new-version prompt's text is the version number alone.
    QCOMPARE(SessionResult::field(prompts.at(1), QStringLiteral("text")), QStringLiteral("5.3.43"));
    // One message lists the folders made, the data folder first.
    QVERIFY2(SessionResult::field(prompts.at(3), QStringLiteral("text")).startsWith(QDir::toNativeSeparators(work + QStringLiteral("/DATA"))),
             qPrintable(prompts.at(3)));
    QVERIFY2(prompts.at(3).contains(QStringLiteral("MODELES")), qPrintable(prompts.at(3)));

    // The recent-records menu is hidden on a first use.
    QCOMPARE(SessionResult::field(first.dump(QStringLiteral("mnuDERNIER")), QStringLiteral("visible")), QStringLiteral("0"));
    QCOMPARE(SessionResult::field(first.dump(QStringLiteral("dt_DDN")), QStringLiteral("text")), QStringLiteral("15/06/1989"));
    QCOMPARE(SessionResult::field(first.dump(QStringLiteral("dt_DDR")), QStringLiteral("text")), QStringLiteral("04/05/2009"));
    QCOMPARE(SessionResult::field(first.dump(QStringLiteral("DT_DDG")), QStringLiteral("text")), QStringLiteral("18/05/2009"));
    QCOMPARE(SessionResult::field(first.dump(QStringLiteral("sb_LCC")), QStringLiteral("value")), QStringLiteral("55"));
    QCOMPARE(SessionResult::field(first.dump(QStringLiteral("sb_MS")), QStringLiteral("value")), QStringLiteral("250"));
    QVERIFY(SessionResult::field(first.dump(QStringLiteral("rr_AGE")), QStringLiteral("text")).endsWith(QStringLiteral(" a terme")));
    QCOMPARE(SessionResult::field(first.dump(QStringLiteral("StatusBar1/VERSION")), QStringLiteral("text")), QStringLiteral("V.5.3.43"));

    // The first-use time comes from the session clock and is written to both files.
    QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("DATE_PREMIERE_UTILISATION"), appIni(sandbox)),
             QStringLiteral("15/06/2009 10:00:00"));
    QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("FIRST"), settingsFile(sandbox)), QStringLiteral("15/06/2009 10:00:00"));
    QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("DOSSIER_TRAVAIL"), settingsFile(sandbox)), work);
    // The work folder is stored under two keys that differ by more than case, so both are checked.
    QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("Dossier de Travail"), settingsFile(sandbox)), work);
    // DOS_CONF points at the CONFIG subfolder of the chosen work folder.
    QCOMPARE(readIni(QStringLiteral("DOSSIERS"), QStringLiteral("DOS_CONF"), appIni(sandbox)), work + QStringLiteral("/CONFIG"));
    QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("VERSION"), appIni(sandbox)), QStringLiteral("5.3.43"));
    for (const char* sub : {"DATA", "CONFIG", "DOCUMENTS", "MODELES"})
        QVERIFY(QDir(work + QLatin1Char('/') + QLatin1String(sub)).exists());
    // An untouched blank record leaves no record file and no nameless patient folder behind.
    QCOMPARE(QDir(work).entryList({QStringLiteral("*.t21")}, QDir::Files), QStringList());
    QCOMPARE(QDir(work + QStringLiteral("/DATA")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!QFile::exists(work + QStringLiteral("/CONFIG/historique.ini")));

    // A normal close wrote the version: the next start-up asks nothing.
    SessionResult second = runSession(sandbox, QStringLiteral("dump Form1\nquit\n"), QStringLiteral("16/06/2009 09:00:00"));
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(promptTitles(second), QStringList());
    QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("FIRST"), settingsFile(sandbox)), QStringLiteral("15/06/2009 10:00:00"));
    QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("DERN_UTILISATION"), appIni(sandbox)), QStringLiteral("16/06/2009 09:00:00"));
}

void TestStartup::noAnswerForAPromptFailsTheSession()
{
    Sandbox sandbox;
    SessionResult r = runSession(sandbox, QStringLiteral("dump Form1\n"));
    // With no answer left for the first-use prompt, the session ends with exit code 2 and an error
    // naming a script line.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.errors.contains(QStringLiteral("error line")));
    SessionResult unknown = runSession(sandbox, firstRunAnswers(sandbox.root()) + QStringLiteral("dump NoSuchControl\n"));
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(unknown.errors.contains(QStringLiteral("error line 5")), qPrintable(unknown.errors));
}

void TestStartup::secondCopyIsRefused()
{
    Sandbox sandbox; // points VELMARINE_LOCK_DIR at the sandbox for this process too
    SingleInstance running;
    // This process takes the lock first, so the program in the session is the second copy.
    QVERIFY(running.tryAcquire());
    // The one answer is for the already-running message, the only prompt shown.
    SessionResult r = runSession(sandbox, QStringLiteral("answer ok\n"));
    QCOMPARE(promptTitles(r).size(), 1);
    const QString prompt = r.linesStartingWith(QStringLiteral("prompt ")).value(0);
    QCOMPARE(SessionResult::field(prompt, QStringLiteral("text")),
             QStringLiteral("Le Velmarine est déjà en cours ! Vérifiez la Barre des Tâches"));
    QVERIFY(prompt.contains(QStringLiteral("icon=error")));
    QVERIFY(!QFile::exists(appIni(sandbox))); // ended before anything was written
}

void TestStartup::secondStartHandsTheRecordOver_data()
{
    QTest::addColumn<QString>("record"); // relative to the sandbox; empty: no record named
    QTest::newRow("record") << QStringLiteral("DATA/MARTIN ANNE 2009 1G1P.T21");
    QTest::newRow("no record") << QString();
}

void TestStartup::secondStartHandsTheRecordOver()
{
    QFETCH(QString, record);
    Sandbox sandbox;
    SingleInstance running;
    QVERIFY(running.tryAcquire());
    QStringList received;
    // Paths handed over by the second copy arrive through this callback.
    QVERIFY(running.listen([&received](const QString& path) { received << path; }));
    // A row with no record passes no argument.
    const QStringList args = record.isEmpty() ? QStringList() : QStringList{sandbox.path(record)};
    const SessionResult r = runSession(sandbox, QString(), QStringLiteral("15/06/2009 10:00:00"), args);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(promptTitles(r).isEmpty(), qPrintable(r.log.join(QLatin1Char('\n'))));
    // QTRY_COMPARE polls while events run, since the hand-over is received through the listener.
    // With no record, one empty path is still received.
    QTRY_COMPARE(received, QStringList{record.isEmpty() ? QString() : sandbox.path(record)});
    QVERIFY(!QFile::exists(appIni(sandbox))); // the second copy wrote nothing
}

void TestStartup::purge_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("confirmed") << QStringLiteral("ok");
    QTest::newRow("cancelled") << QStringLiteral("cancel");
}

void TestStartup::purge()
{
    QFETCH(QString, answer);
    Sandbox sandbox;
    const QString work = sandbox.path(QStringLiteral("work"));
    QDir().mkpath(work);
    // A first session sets the work folder so there is something to purge.
    QCOMPARE(runSession(sandbox, firstRunAnswers(work) + QStringLiteral("quit\n")).exitCode, 0);

    const bool confirmed = answer == QStringLiteral("ok");
    // The purge confirmation is the first prompt, so its answer comes first. A Cancel is followed
    // by an information message that needs its own answer.
    QString script = QStringLiteral("answer %1\n").arg(answer);
    if (!confirmed)
        script += QStringLiteral("answer ok\n"); // "annulée"
    script += QStringLiteral("click mnuOutils_Purger\ndump Form1\n"); // still running after a Cancel
    SessionResult r = runSession(sandbox, script);
    QCOMPARE(r.exitCode, 0);
    const QStringList prompts = r.linesStartingWith(QStringLiteral("prompt "));
    QCOMPARE(SessionResult::field(prompts.value(0), QStringLiteral("title")), QStringLiteral("PURGER LE REGISTRE DU VELMARINE ?"));
    QVERIFY(prompts.value(0).contains(QStringLiteral("buttons=okcancel")));
    if (confirmed) {
        QCOMPARE(prompts.size(), 1);
        // A confirmed purge empties the work folder setting.
        QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("DOSSIER_TRAVAIL"), settingsFile(sandbox)), QString());
        // The purge ends the program without the close sequence.
        QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("DERN_UTILISATION"), appIni(sandbox)), QStringLiteral("15/06/2009 10:00:00"));
        // The next start-up is a first use again.
        SessionResult next = runSession(sandbox, firstRunAnswers(work, false) + QStringLiteral("quit\n"));
        QCOMPARE(promptTitles(next).value(0), QStringLiteral("CHOIX DU DOSSIER DE TRAVAIL (workdir)"));
    } else {
        QCOMPARE(SessionResult::field(prompts.value(1), QStringLiteral("text")), QStringLiteral("Purge du registre annulée !"));
        // After Cancel the program is still running and the form can be dumped.
        QVERIFY(!r.dump(QStringLiteral("Form1")).isEmpty());
        QCOMPARE(readIni(QStringLiteral("VELMARINE"), QStringLiteral("DOSSIER_TRAVAIL"), settingsFile(sandbox)), work);
    }
}

void TestStartup::unwritableProgramFolderStillStarts()
{
    Sandbox sandbox;
    const QString work = sandbox.path(QStringLiteral("work"));
    QDir().mkpath(work);
    // The application INI file is read-only: every write to it fails.
    QVERIFY(writeBytes(appIni(sandbox), "[VELMARINE]\r\nVERSION=5.3.43\r\n"));
    // Only read permissions remain, so every write to this file fails.
    QFile::setPermissions(appIni(sandbox), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    SessionResult r = runSession(sandbox, QStringLiteral(
        "answer ok\nanswer %1\nanswer ok\nanswer ok\ndump Form1\n").arg(work));
    QCOMPARE(r.exitCode, 0);
    const QStringList titles = promptTitles(r);
    // The last prompt shown is titled LOAD, and the form can still be dumped afterwards.
    QCOMPARE(titles.last(), QStringLiteral("LOAD"));
    QVERIFY(!r.dump(QStringLiteral("Form1")).isEmpty());
}

void TestStartup::corruptSettingsStillStart()
{
    Sandbox sandbox;
    QByteArray garbage;
    for (int i = 0; i < 200000; ++i)
        garbage.append(char((i * 7919) % 256));
    QVERIFY(writeBytes(settingsFile(sandbox), garbage));
    QVERIFY(writeBytes(appIni(sandbox), garbage));
    // The first-names file mixes CRLF, LF and lone CR line ends, a single 0xE9 byte, a 100000-byte
    // line and a UTF-8 sequence.
    QVERIFY(writeBytes(sandbox.path(QStringLiteral("work/CONFIG/PRENOMS.TXT")),
                       QByteArray("MARIE\r\n\xE9LODIE\n") + QByteArray(100000, 'x') + "\rZO\xC3\xA9\r\n"));
    const QString work = sandbox.path(QStringLiteral("work"));
    SessionResult r = runSession(sandbox, firstRunAnswers(work)
                                     + QStringLiteral("dump Prenom\ndump Form1\nquit\n"));
    QCOMPARE(r.exitCode, 0);
    // Start-up, first use and the Prenom dump all complete, and the form still exists.
    QVERIFY(!r.dump(QStringLiteral("Form1")).isEmpty());
}

void TestStartup::recordNamedOnTheCommandLine()
{
    Sandbox sandbox;
    const QString work = sandbox.path(QStringLiteral("work"));
    QDir().mkpath(work);
    QCOMPARE(runSession(sandbox, firstRunAnswers(work) + QStringLiteral("quit\n")).exitCode, 0);
    // The record file sits in the work folder the first session chose.
    const QString record = work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    QVERIFY(writeBytes(record, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\nDate de Naissance=03/02/1975\r\n"
                               "[T21]\r\nDOSSIER=MARTIN ANNE 2009 1G1P\r\n"));
    // The desktop passes the path in double quotes: they are removed before the path is used.
    const SessionResult r = runSession(sandbox, QStringLiteral("answer ok\ndump Nom\ndump dt_DDN\n"), QStringLiteral("15/06/2009 10:00:00"),
                                       {QLatin1Char('"') + record + QLatin1Char('"')});
    QCOMPARE(r.exitCode, 0);
    const QStringList prompts = r.linesStartingWith(QStringLiteral("prompt "));
    // The first prompt's text is exactly the record's path.
    QCOMPARE(SessionResult::field(prompts.value(0), QStringLiteral("text")), record);
    // The record's NOM and birth-date fields reach the form's controls.
    QCOMPARE(SessionResult::field(r.dump(QStringLiteral("Nom")), QStringLiteral("text")), QStringLiteral("MARTIN"));
    QCOMPARE(SessionResult::field(r.dump(QStringLiteral("dt_DDN")), QStringLiteral("text")), QStringLiteral("03/02/1975"));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
