// Filing driven by a scripted session: "drop NAME FILE..." delivers files to a control as the
// desktop's drag and drop does, and the filing routine's questions are answered by the script.
#include "ReadyProgram.h"
#include "ScriptSession.h"
#include "TestSupport.h"

#include "platform/Ini.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

using namespace testsupport;

class TestDocumentsSession : public QObject {
    Q_OBJECT
private slots:
    void dropsDrivenByScript();
    void dropOnControlThatTakesNone();
    void openRecordDroppedOnLabel();
};

// Builds the sandbox's "scanner" folder with one scan and two images, saves the record under the
// work folder, drops the scan on CN and both images together on the bar's Label8, then checks the
// questions asked, where each file landed and that every source was moved away.
void TestDocumentsSession::dropsDrivenByScript()
{
    ReadyProgram p(false);
    const QString inbox = p.sandbox.path(QStringLiteral("scanner"));
    QDir().mkpath(inbox);
    const QString scan = inbox + QStringLiteral("/TEMP_scan.pdf");
    const QString first = inbox + QStringLiteral("/echo 1.jpg");
    const QString second = inbox + QStringLiteral("/echo2.jpg");
    writeBytes(scan, "%PDF-1.4 scan");
    writeBytes(first, "jpeg 1");
    writeBytes(second, "jpeg 2");
    const QString record = p.work + QStringLiteral("/DUPONT MARIE.T21");
    // Each "answer" line is queued before the command that asks its question: the record path
    // feeds the save dialog, the two "ok" answers accept the proposals of the CN drop and the bar
    // drop, and "yes" answers the close. The first image path is quoted because its name holds a
    // space.
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "set Nom DUPONT\n"
        "set Prenom MARIE\n"
        "answer %1\n"
        "click mnuSAVE\n"
        "answer ok\n"
        "drop CN %2\n"
        "answer ok\n"
        "click mnu_VIEW_DRAG\n"
        "drop Form_DRAG/Label8 \"%3\" %4\n"
        // The filings are lines of the open record: saved at the close's question.
        "answer yes\n"
        "quit\n").arg(record, scan, first, second));
    // Exit code 0 means every script line ran; on failure the message carries the whole session
    // log and the error output.
    QVERIFY2(r.exitCode == 0, qPrintable(r.log.join(QLatin1Char('\n')) + r.errors));
    const QStringList inputs = r.linesStartingWith(QStringLiteral("prompt input"));
    // Two input prompts, not three: the two images dropped together share a single prefix
    // question.
    QCOMPARE(inputs.size(), 2);
    QVERIFY2(inputs.at(0).contains(QStringLiteral("text=\"Corriger le Nom de ce fichier\"")), qPrintable(inputs.at(0)));
    QVERIFY2(inputs.at(0).contains(QStringLiteral("answer=\"NUQUE_TEMP_scan.pdf\"")), qPrintable(inputs.at(0)));
    QVERIFY2(inputs.at(1).contains(QStringLiteral("Corriger le Préfixe de ce(s) 2 fichier(s)")), qPrintable(inputs.at(1)));
    // The filed path is read back from the record file on disk, under DOCUMENTS and key NUQUE_, so
    // it is there only because the "yes" at the close saved the record.
    const QString last = api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("DOCUMENTS"), QStringLiteral("NUQUE_"), {}, record));
    // The proposal was NUQUE_TEMP_scan.pdf, yet the filed name is NUQUE__scan.pdf: the TEMP part
    // is gone and two underscores remain.
    QVERIFY2(last.endsWith(QStringLiteral("/NUQUE__scan.pdf")), qPrintable(last));
    // The folder of the filed scan is the patient folder, and the images of the second drop go
    // into its ECHO-32SA_ subfolder under their own names, space included.
    const QString folder = QFileInfo(last).path();
    QCOMPARE(readBytes(last), QByteArray("%PDF-1.4 scan"));
    QCOMPARE(readBytes(folder + QStringLiteral("/ECHO-32SA_/echo 1.jpg")), QByteArray("jpeg 1"));
    QCOMPARE(readBytes(folder + QStringLiteral("/ECHO-32SA_/echo2.jpg")), QByteArray("jpeg 2"));
    QVERIFY(!QFile::exists(scan) && !QFile::exists(first) && !QFile::exists(second));
}

void TestDocumentsSession::dropOnControlThatTakesNone()
{
    ReadyProgram p(false);
    const QString file = p.sandbox.path(QStringLiteral("x.pdf"));
    writeBytes(file, "x");
    const SessionResult r = runSession(p.sandbox, QStringLiteral("drop Nom %1\nquit\n").arg(file));
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.log.last().startsWith(QStringLiteral("error line 1: drop Nom")));
    QVERIFY(QFile::exists(file));
}

void TestDocumentsSession::openRecordDroppedOnLabel()
{
    // The record saved, then dragged from the file manager onto the bar's "DDG" label.
    ReadyProgram p(false);
    const QString record = p.work + QStringLiteral("/DUPONT MARIE.T21");
    // The record path serves twice: as the save dialog's answer and as the file dropped on Label1;
    // the "ok" queued just before the drop answers the refusal box.
    const SessionResult r = runSession(p.sandbox, QStringLiteral(
        "set Nom DUPONT\n"
        "set Prenom MARIE\n"
        "answer %1\n"
        "click mnuSAVE\n"
        "click mnu_VIEW_DRAG\n"
        "answer ok\n"
        "drop Form_DRAG/Label1 \"%1\"\n"
        "set Prenom MARIE-ANNE\n"
        "answer yes\n"
        "quit\n").arg(record));
    QVERIFY2(r.exitCode == 0, qPrintable(r.log.join(QLatin1Char('\n')) + r.errors));
    // No input prompt means no name or prefix was proposed for the record.
    QVERIFY(r.linesStartingWith(QStringLiteral("prompt input")).isEmpty());
    const QStringList boxes = r.linesStartingWith(QStringLiteral("prompt message"));
    QVERIFY2(!boxes.isEmpty() && boxes.first().contains(QStringLiteral("Une fiche T21 n'est pas un document")),
             qPrintable(boxes.join(QLatin1Char('\n'))));
    // The record stays where it is, whole, and the program went on: the later change is saved.
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("IDENTITE"), QStringLiteral("PRENOM"), {}, record)),
             QStringLiteral("MARIE-ANNE"));
    // NOM is checked as well as PRENOM, to show the record was written whole by the later save and
    // not cut down by the refused drop.
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("IDENTITE"), QStringLiteral("NOM"), {}, record)),
             QStringLiteral("DUPONT"));
    // Walks DATA with its subfolders and hidden files so that no copy of a .T21 file, whatever its
    // case, was filed anywhere under it.
    QDirIterator it(p.work + QStringLiteral("/DATA"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY2(!it.next().endsWith(QStringLiteral(".T21"), Qt::CaseInsensitive), qPrintable(it.filePath()));
}

QTEST_MAIN(TestDocumentsSession)
#include "tst_documents_session.moc"
