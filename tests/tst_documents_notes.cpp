// Memos, notes and the explorer's rules as plain logic: the empty memo's two lines, a memo
// reused, the practice notes stamped at the top, the list filters in any case, the viewer chosen
// by the name's end, and the toolbox that never deletes a source its target lacks.
#include "TestSupport.h"

#include "documents/ExplorerRules.h"
#include "documents/Memos.h"
#include "documents/ToolboxTransfer.h"
#include "platform/Paths.h"
#include "platform/RecordingDesktop.h"
#include "platform/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace testsupport;

class TestDocumentsNotes : public QObject {
    Q_OBJECT
private slots:
    void memoIsMadeOnceAndReused();
    void recordNotesStartEmpty();
    void plantedLinksNotOpened_data();
    void plantedLinksNotOpened();
    void practiceNotesStamped_data();
    void practiceNotesStamped();
    void filters_data();
    void filters();
    void viewers_data();
    void viewers();
    void toolboxKeepsWhatTargetLacks();
};

// openMemo builds folder/name_SUFFIX.RTF, writes a new memo with two RTF lines, opens it in the
// rich text editor and returns its path. A memo already there, in any letter case, is opened as it
// is.
void TestDocumentsNotes::memoIsMadeOnceAndReused()
{
    QTemporaryDir dir;
    prompts::ScriptedPromptGuard prompts;
    desktop::RecordingDesktopGuard desktop;
    const QString path = documents::openMemo(dir.path(), QStringLiteral("DUPONT MARIE 2009 3G1P"), QStringLiteral("DOSSIER"), dir.path());
    QCOMPARE(path, dir.path() + QStringLiteral("/DUPONT MARIE 2009 3G1P_DOSSIER.RTF"));
    const QList<QByteArray> lines = readBytes(path).split('\n');
    QCOMPARE(lines.size(), 3); // two CR LF ended lines
    // Each line keeps the '\r' of its CR LF.
    QCOMPARE(lines.at(0), QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r"));
    QCOMPARE(lines.at(1), QByteArray("{\\*\\generator Msftedit 5.41.15.1515;}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}\r"));
    // Written by the editor meanwhile, then opened again: the same file, its text kept.
    writeBytes(path, "{\\rtf1 notes du dossier\\par}");
    QCOMPARE(documents::openMemo(dir.path(), QStringLiteral("DUPONT MARIE 2009 3G1P"), QStringLiteral("DOSSIER"), dir.path()), path);
    QCOMPARE(readBytes(path), QByteArray("{\\rtf1 notes du dossier\\par}"));
    // Both calls opened the same path, and the folder holds only that one file.
    QCOMPARE(desktop->calls(), QStringList(2, QStringLiteral("openInRichTextEditor ") + path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    // A memo found in another case is the same memo.
    QFile::rename(path, dir.path() + QStringLiteral("/dupont marie 2009 3g1p_dossier.rtf"));
    // Found under a lower-case name, the memo is returned by that name, and no second file is
    // made.
    QCOMPARE(documents::openMemo(dir.path(), QStringLiteral("DUPONT MARIE 2009 3G1P"), QStringLiteral("DOSSIER"), dir.path()),
             dir.path() + QStringLiteral("/dupont marie 2009 3g1p_dossier.rtf"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestDocumentsNotes::recordNotesStartEmpty()
{
    QTemporaryDir dir;
    prompts::ScriptedPromptGuard prompts;
    desktop::RecordingDesktopGuard desktop;
    QDir().mkpath(dir.path() + QStringLiteral("/DUPONT MARIE 1990"));
    // openRecordNotes makes data/<folder>/_NOTES.RTF as an empty file, unlike a memo's two RTF
    // lines.
    const QString path = documents::openRecordNotes(dir.path(), QStringLiteral("DUPONT MARIE 1990"), dir.path());
    QCOMPARE(path, dir.path() + QStringLiteral("/DUPONT MARIE 1990/_NOTES.RTF"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(readBytes(path), QByteArray());
    // No patient folder: nothing is created in the data folder itself.
    QVERIFY(documents::openRecordNotes(dir.path(), QString(), dir.path()).isEmpty());
    QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/_NOTES.RTF")));
}

void TestDocumentsNotes::plantedLinksNotOpened_data()
{
    QTest::addColumn<QString>("file");   // "memo" or "notes"
    QTest::addColumn<QString>("planted"); // what the link stands for
    QTest::newRow("memo: a link to a file of the user's") << QStringLiteral("memo") << QStringLiteral("file");
    QTest::newRow("memo: a dangling link") << QStringLiteral("memo") << QStringLiteral("dangling");
    QTest::newRow("memo: the patient folder a link outside") << QStringLiteral("memo") << QStringLiteral("folder");
    QTest::newRow("notes: a link to a file of the user's") << QStringLiteral("notes") << QStringLiteral("file");
    QTest::newRow("notes: the patient folder a link outside") << QStringLiteral("notes") << QStringLiteral("folder");
}

// The memo or notes file is planted as a link, or the patient folder itself is a link to another
// home folder. In each case nothing opens, nothing new reaches the home folder through the link,
// and the one box ends with the link's path.
void TestDocumentsNotes::plantedLinksNotOpened()
{
    QFETCH(QString, file);
    QFETCH(QString, planted);
    QTemporaryDir work;
    QTemporaryDir home;
    prompts::ScriptedPromptGuard prompts;
    desktop::RecordingDesktopGuard desktop;
    const QString data = work.path() + QStringLiteral("/DATA");
    const QString folder = data + QStringLiteral("/DUPONT MARIE 1990");
    const QString bashrc = home.path() + QStringLiteral("/.bashrc");
    writeBytes(bashrc, "alias ll='ls -l'\n");
    const QString name = file == QStringLiteral("memo") ? QStringLiteral("DUPONT MARIE_DOSSIER.RTF") : QStringLiteral("_NOTES.RTF");
    QString link = folder + QLatin1Char('/') + name;
    if (planted == QStringLiteral("folder")) {
        QDir().mkpath(data);
        QVERIFY(QFile::link(home.path(), folder));
        // For a linked folder the box names the folder, not the file.
        link = folder;
    } else {
        QDir().mkpath(folder);
        // The link points either to a file that exists or to a path that does not, making it
        // dangling.
        QVERIFY(QFile::link(planted == QStringLiteral("file") ? bashrc : home.path() + QStringLiteral("/absent"), link));
    }
    // A memo is asked for in the patient folder. Notes are asked for in the data folder, by the
    // patient folder's name.
    const QString opened = file == QStringLiteral("memo")
                               ? documents::openMemo(folder, QStringLiteral("DUPONT MARIE"), QStringLiteral("DOSSIER"), work.path())
                               : documents::openRecordNotes(data, QStringLiteral("DUPONT MARIE 1990"), work.path());
    QCOMPARE(opened, QString());
    QVERIFY(desktop->calls().isEmpty());
    QCOMPARE(readBytes(bashrc), QByteArray("alias ll='ls -l'\n"));
    // Only .bashrc remains, so a dangling link did not lead to a file being made at its target.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".bashrc"});
    QCOMPARE(prompts->records().size(), 1);
    QVERIFY2(prompts->records().first().text.endsWith(link), qPrintable(prompts->records().first().text));
}

void TestDocumentsNotes::practiceNotesStamped_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::newRow("first note") << QByteArray();
    QTest::newRow("earlier notes") << QByteArray("[01/06/2009 09:00:00]\r\n>rappeler le labo\r\n");
}

// practiceNotesPath joins the folder and <name>_notes.txt. Opening writes a stamp line, a ">" line
// and two blank lines, all CR LF, ahead of any earlier notes, then opens the file in the text
// editor.
void TestDocumentsNotes::practiceNotesStamped()
{
    QFETCH(QByteArray, earlier);
    QTemporaryDir dir;
    prompts::ScriptedPromptGuard prompts;
    desktop::RecordingDesktopGuard desktop;
    const QString path = documents::practiceNotesPath(dir.path(), QStringLiteral("velmarine"));
    QCOMPARE(path, dir.path() + QStringLiteral("/velmarine_notes.txt"));
    // With no earlier notes, the file does not exist before it is opened.
    if (!earlier.isEmpty())
        writeBytes(path, earlier);
    QCOMPARE(documents::openPracticeNotes(path, QDateTime(QDate(2009, 6, 15), QTime(10, 30, 5))), path);
    QCOMPARE(readBytes(path), QByteArray("[15/06/2009 10:30:05]\r\n>\r\n\r\n\r\n") + earlier);
    QCOMPARE(desktop->calls(), QStringList{QStringLiteral("openInTextEditor ") + path});
}

void TestDocumentsNotes::filters_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("listed");
    // A caption gives a pattern matched on the end of the name in any letter case. "f.pdf.txt" is
    // not a Pdf, and "Tous" lists every file, including one with no extension.
    const QStringList all{QStringLiteral("a.PDF"), QStringLiteral("b.pdf"), QStringLiteral("c.Pdf"), QStringLiteral("d.jpg"),
                          QStringLiteral("e.doc"), QStringLiteral("f.pdf.txt"), QStringLiteral("LISEZMOI")};
    QTest::newRow("Pdf") << QStringLiteral("Pdf") << QStringList{all.at(0), all.at(1), all.at(2)};
    QTest::newRow("Jpg") << QStringLiteral("Jpg") << QStringList{all.at(3)};
    QTest::newRow("Doc") << QStringLiteral("Doc") << QStringList{all.at(4)};
    QTest::newRow("Tous") << QStringLiteral("Tous") << all;
}

void TestDocumentsNotes::filters()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    for (const char* name : {"a.PDF", "b.pdf", "c.Pdf", "d.jpg", "e.doc", "f.pdf.txt", "LISEZMOI"})
        writeBytes(dir.path() + QLatin1Char('/') + QLatin1String(name), "x");
    // The listed names are compared in name order, as listFiles returns them here.
    QCOMPARE(paths::listFiles(dir.path(), documents::filterPattern(caption)), listed);
}

void TestDocumentsNotes::viewers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("viewer");
    // The viewer follows the last extension in any letter case. ".jpeg", ".html" and ".htm" get no
    // viewer.
    QTest::newRow("pdf") << QStringLiteral("scan.Pdf") << int(documents::Viewer::Pdf);
    QTest::newRow("jpg") << QStringLiteral("echo.JPG") << int(documents::Viewer::Picture);
    QTest::newRow("jpeg is not .JPG") << QStringLiteral("echo.jpeg") << int(documents::Viewer::None);
    QTest::newRow("avi") << QStringLiteral("clip.avi") << int(documents::Viewer::Video);
    QTest::newRow("txt") << QStringLiteral("DOC__2009.TXT") << int(documents::Viewer::Text);
    QTest::newRow("rtf") << QStringLiteral("memo.rtf") << int(documents::Viewer::Text);
    QTest::newRow("report.html") << QStringLiteral("report.html") << int(documents::Viewer::None);
    QTest::newRow("htm") << QStringLiteral("rapport.htm") << int(documents::Viewer::None);
}

void TestDocumentsNotes::viewers()
{
    QFETCH(QString, name);
    QFETCH(int, viewer);
    QCOMPARE(int(documents::viewerFor(name)), viewer);
}

void TestDocumentsNotes::toolboxKeepsWhatTargetLacks()
{
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/old");
    const QString target = dir.path() + QStringLiteral("/new");
    QDir().mkpath(source);
    QDir().mkpath(target);
    writeBytes(source + QStringLiteral("/A.T21"), "record A");
    writeBytes(source + QStringLiteral("/B.T21"), "record B, the newer one");
    writeBytes(target + QStringLiteral("/b.t21"), "record B, an older one");
    const QStringList names = paths::listFiles(source, QStringLiteral("*.T21"));
    // copyMissing copies only the names the target lacks, and it matches names in any letter case.
    // So B.T21 is skipped because b.t21 is there, even though that copy holds older content.
    const documents::TransferResult copied = documents::copyMissing(source, names, target);
    QCOMPARE(copied.copied, QStringList{QStringLiteral("A.T21")});
    QCOMPARE(copied.skipped, QStringList{QStringLiteral("B.T21")});
    QCOMPARE(readBytes(target + QStringLiteral("/A.T21")), QByteArray("record A"));
    // B's copy was skipped: its source is the only copy of its content and stays.
    QCOMPARE(documents::deleteCopied(source, names, target), QStringList{QStringLiteral("B.T21")});
    QVERIFY(!QFile::exists(source + QStringLiteral("/A.T21")));
    QCOMPARE(readBytes(source + QStringLiteral("/B.T21")), QByteArray("record B, the newer one"));
}

QTEST_MAIN(TestDocumentsNotes)
#include "tst_documents_notes.moc"
