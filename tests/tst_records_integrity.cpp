// A patient's record file is written only into itself, only when asked or when a modified
// record is closed: namesakes, files of other names, damaged files, "Nouveau", names from other
// alphabets, marker texts, patient folders and the end of a session without "quit".
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "core/WidgetProps.h"
#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "records/RecordCommands.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include "SliderMoves.h"
#include <QtTest>

#include <sys/stat.h>

using namespace testsupport;

namespace {

// Checks that a record's file is written only when asked, or when a modified record is closed, and
// only into that same file. Each test starts a ReadyProgram and a Form1, opens or types a record,
// and queues answers on p.prompts in the order the program will ask. It then compares file bytes,
// stored keys and the prompts asked. The helpers read fixtures from the integrity test folder,
// take a snapshot of every file under a folder, list record files, and list prompt titles. Where
// no save took place, the history and statistics files in the configuration folder must not exist.
QByteArray data(const QString& name)
{
    return readBytes(dataPath(QStringLiteral("integrity/") + name));
}

// Every file under the work folder with its bytes.
QMap<QString, QByteArray> files(const QString& root)
{
    QMap<QString, QByteArray> out;
    // Hidden files and subfolders are included. Paths are stored relative to root, so two
    // snapshots of the same tree compare equal as maps.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(root).relativeFilePath(path), readBytes(path));
    }
    return out;
}

QStringList recordFiles(const QString& work)
{
    // QDir name filters ignore case unless QDir::CaseSensitive is given, so this pattern also
    // lists .T21 files.
    return QDir(work).entryList({QStringLiteral("*.t21")}, QDir::Files);
}

QStringList titles(ReadyProgram& p)
{
    QStringList out;
    // Titles come back in the order the prompts were asked, so a test can compare the whole list
    // in one step.
    for (const prompts::PromptRecord& r : p.prompts->records())
        out << r.title;
    return out;
}

} // namespace

class TestRecordsIntegrity : public QObject {
    Q_OBJECT
private slots:
    void namesakeIsNeverWrittenByANewRecord();
    void closeWritesOnlyTheRecordsOwnFile_data();
    void closeWritesOnlyTheRecordsOwnFile();
    void unmodifiedRecordsAreNotWrittenAtClose_data();
    void unmodifiedRecordsAreNotWrittenAtClose();
    void unreadableValuesAreListedAndKeptUntilEdited();
    void notARecordFileIsRefused();
    void newRecordLeavesTheOpenRecordAlone();
    void foreignLettersGiveOneName();
    void markerTextsAreKeptOrReported();
    void reportsGoToTheShownPatientsFolder();
    void failedWriteAddsNoHistory();
    void endingWithoutQuitAfterNew();
    void laboratoryValueStaysWithItsRecord();
    void hugeRecordNameShownCut();
};

void TestRecordsIntegrity::namesakeIsNeverWrittenByANewRecord()
{
    ReadyProgram p(false);
    const QString other = p.work + QStringLiteral("/MARTIN ZOE 2009 1G1P.T21");
    QVERIFY(writeBytes(other, data(QStringLiteral("namesake.T21"))));
    Form1 form;
    QVERIFY(form.startUp());
    typeIdentity(form, QStringLiteral("martin"), QStringLiteral("zoe"));
    const RiskWidgets& w = form.panel()->widgets();
    // A town is typed and Return pressed on the street while a namesake file with the same record
    // name lies on disk. That file must keep its bytes.
    w.VILLE->setText(QStringLiteral("13001 marseille"));
    QTest::keyClick(w.RUE, Qt::Key_Return);
    QCOMPARE(readBytes(other), data(QStringLiteral("namesake.T21"))); // the town rule wrote nothing

    // The first save goes through the save dialog, which asks before replacing the namesake.
    p.prompts->clear();
    // The save dialog is answered with the namesake's path and the replace question with no.
    // Nothing is saved, the record keeps no file, and no history file appears.
    p.prompts->queue(other);
    p.prompts->queue(QStringLiteral("no"));
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(p.prompts->records().size(), 2);
    QCOMPARE(p.prompts->records().at(0).kind, QStringLiteral("save"));
    QVERIFY(p.prompts->records().at(1).text.startsWith(other));
    QCOMPARE(readBytes(other), data(QStringLiteral("namesake.T21")));
    QVERIFY(form.state().recordFile.isEmpty());
    QVERIFY(!QFile::exists(p.config() + QStringLiteral("/historique.ini")));
}

void TestRecordsIntegrity::closeWritesOnlyTheRecordsOwnFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("recordName");
    // Each row stores a file name that differs from the record name, including names with a slash
    // or one leading outside the work folder. The save must go to the file that was opened, never
    // to a path built from the name.
    QTest::newRow("file of another name") << QStringLiteral("ancienne fiche.t21") << QStringLiteral("MARTIN ZOE 2009 1G1P");
    QTest::newRow("slash in the name") << QStringLiteral("MARTIN ZOE.T21") << QStringLiteral("MARTIN/ZOE 2009 1G1P");
    QTest::newRow("name leading outside") << QStringLiteral("zoe.T21") << QStringLiteral("../../../x");
    QTest::newRow("in a patient folder") << QStringLiteral("DATA/MARTIN ZOE 03-02-1980/fiche.T21") << QStringLiteral("MARTIN ZOE 2009 1G1P");
}

void TestRecordsIntegrity::closeWritesOnlyTheRecordsOwnFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, recordName);
    ReadyProgram p(false);
    const QString path = p.work + QLatin1Char('/') + fileName;
    QDir().mkpath(QFileInfo(path).path());
    QByteArray bytes = data(QStringLiteral("namesake.T21"));
    // The DOSSIER value of the fixture becomes the row's record name, so the stored name and the
    // file name differ.
    bytes.replace("DOSSIER=MARTIN ZOE 2009 1G1P", "DOSSIER=" + recordName.toLatin1());
    QVERIFY(writeBytes(path, bytes));
    {
        Form1 form;
        QVERIFY(form.startUp());
        form.records()->openChosen(path);
        // Moving the translucency slider modifies the record. The close then asks once, with the
        // file's path as its text, and yes saves.
        testsupport::dragSlider(form.panel()->widgets().sb_CN, 23);
        p.prompts->clear();
        p.prompts->queue(QStringLiteral("yes"));
        QVERIFY(form.close());
        QCOMPARE(p.prompts->records().size(), 1);
        QCOMPARE(p.prompts->records().at(0).text, path);
    }
    // The slider value 23 is stored as 2,3 mm, with a comma.
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("T21"), QStringLiteral("Nuque Mesurée (mm)"), {}, path)),
             QStringLiteral("2,3"));
    // The other patient's keys stay, and no file appeared anywhere else.
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("DOSSIER"), QStringLiteral("RHESUS"), {}, path)),
             QStringLiteral("O-"));
    QStringList t21;
    // Every .t21 or .T21 file under the whole sandbox, not only the work folder, is collected, and
    // the list must hold just this one file.
    QDirIterator it(p.sandbox.root(), {QStringLiteral("*.t21"), QStringLiteral("*.T21")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        t21 << it.next();
    QCOMPARE(t21, QStringList{path});
}

void TestRecordsIntegrity::unmodifiedRecordsAreNotWrittenAtClose_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("unreadable values") << QStringLiteral("unreadable.T21");
    QTest::newRow("cut mid-line") << QStringLiteral("cut.T21");
    QTest::newRow("older layout") << QStringLiteral("older_town.T21");
    QTest::newRow("markers") << QStringLiteral("markers.T21");
}

void TestRecordsIntegrity::unmodifiedRecordsAreNotWrittenAtClose()
{
    QFETCH(QString, file);
    ReadyProgram p(false);
    const QString path = p.work + QStringLiteral("/FICHE.T21");
    QVERIFY(writeBytes(path, data(file)));
    {
        Form1 form;
        QVERIFY(form.startUp());
        // Up to three load reports may be asked; answers left over go unused.
        for (int i = 0; i < 3; ++i)
            p.prompts->queue(QStringLiteral("ok"));
        form.records()->openChosen(path);
        QVERIFY(!form.isModified());
        p.prompts->clear();
        // Closing an unmodified record asks nothing and writes nothing: not the record, not the
        // history file, not the statistics file.
        QVERIFY(form.close());
        QCOMPARE(p.prompts->records().size(), 0);
    }
    QCOMPARE(readBytes(path), data(file));
    QVERIFY(!QFile::exists(p.config() + QStringLiteral("/historique.ini")));
    QVERIFY(!QFile::exists(p.config() + QStringLiteral("/statistiques.ini")));
}

void TestRecordsIntegrity::unreadableValuesAreListedAndKeptUntilEdited()
{
    ReadyProgram p(false);
    const QString path = p.work + QStringLiteral("/DURAND LEA 2009 1G1P.T21");
    QVERIFY(writeBytes(path, data(QStringLiteral("unreadable.T21"))));
    Form1 form;
    QVERIFY(form.startUp());
    p.prompts->queue(QStringLiteral("ok"));
    form.records()->openChosen(path);
    QCOMPARE(titles(p), QStringList{QStringLiteral("CHARGER VALEURS")});
    const QString text = p.prompts->records().at(0).text;
    // Each unreadable value is listed with its section, its key and the stored text in quotes.
    for (const char* shown : {"[T21] Date de Référence = \"31/02/2009\"", "[T21] DDG = \"12-03-1980\"",
                              "[T21] Longueur Crânio-Caudale (mm) = \"62.5\"", "[T21] SéroTest = \"1200.7\""})
        QVERIFY2(text.contains(QString::fromUtf8(shown)), qPrintable(text));

    // Opened and not changed, the record is not modified; changed, the close asks the one
    // question, and the save writes the change while every unreadable value stays as stored.
    QVERIFY(!form.isModified());
    testsupport::dragSlider(form.panel()->widgets().sb_CN, 25);
    QVERIFY(form.isModified());
    p.prompts->clear();
    // Cancel on the save question stops the close, which returns false and leaves the file
    // untouched.
    p.prompts->queue(QStringLiteral("cancel"));
    QVERIFY(!form.close());
    QCOMPARE(titles(p), QStringList{QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?")});
    QCOMPARE(readBytes(path), data(QStringLiteral("unreadable.T21")));
    p.prompts->queue(QStringLiteral("yes"));
    QVERIFY(form.close());
    // The file is decoded with fromWindows1252 before matching. The new translucency 25 is written
    // as 2,5, while each unreadable value keeps its stored text, 62.5 included with its dot.
    const QString saved = api_Profiles::fromWindows1252(readBytes(path));
    for (const char* kept : {"Date de Référence=31/02/2009\r\n", "DDG=12-03-1980\r\n", "Longueur Crânio-Caudale (mm)=62.5\r\n",
                             "SéroTest=1200.7\r\n", "Nuque Mesurée (mm)=2,5\r\n"})
        QVERIFY2(saved.contains(QString::fromUtf8(kept)), qPrintable(saved));
}

void TestRecordsIntegrity::notARecordFileIsRefused()
{
    ReadyProgram p(false);
    const QString record = p.work + QStringLiteral("/BERNARD ALICE 2009 1G1P.T21");
    QVERIFY(writeBytes(record, data(QStringLiteral("older_town.T21"))));
    const QString junk = p.work + QStringLiteral("/JUNK.T21");
    // The length is given explicitly because the bytes contain zero bytes, which would otherwise
    // end the literal early.
    const QByteArray junkBytes("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe=\x01\r\n", 17);
    QVERIFY(writeBytes(junk, junkBytes));
    Form1 form;
    QVERIFY(form.startUp());
    form.records()->openChosen(record);
    p.prompts->clear();
    p.prompts->queue(QStringLiteral("ok"));
    // A refused file is reported once, and the open record stays, with its file and its fields.
    form.records()->openChosen(junk);
    QCOMPARE(p.prompts->records().size(), 1);
    QVERIFY(p.prompts->records().at(0).text.startsWith(QStringLiteral("Ce fichier n'est pas une fiche T21 :")));
    // The record shown stays the open one.
    QCOMPARE(form.state().recordFile, record);
    QCOMPARE(form.panel()->widgets().Nom->text(), QStringLiteral("BERNARD"));
    // Nor is a FIFO (read at once, never waited on) or a folder named like a record.
    const QString fifo = p.work + QStringLiteral("/PIPE.T21");
    // The named pipe and the folder named like a record are both refused with the same message,
    // and the open record stays.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString folder = p.work + QStringLiteral("/DOSSIER.T21");
    QVERIFY(QDir().mkpath(folder));
    for (const QString& path : {fifo, folder}) {
        p.prompts->clear();
        p.prompts->queue(QStringLiteral("ok"));
        form.records()->openChosen(path);
        QCOMPARE(p.prompts->records().size(), 1);
        QVERIFY(p.prompts->records().at(0).text.startsWith(QStringLiteral("Ce fichier n'est pas une fiche T21 :")));
        QCOMPARE(form.state().recordFile, record);
    }
    // A modified save after the refusals still writes only the open record's file, so the junk
    // file keeps its bytes.
    testsupport::dragSlider(form.panel()->widgets().sb_CN, 21);
    p.prompts->queue(QStringLiteral("yes"));
    QVERIFY(form.close());
    QCOMPARE(readBytes(junk), junkBytes);
}

void TestRecordsIntegrity::newRecordLeavesTheOpenRecordAlone()
{
    ReadyProgram p(false);
    // A first pregnancy of this year: "Nouveau" builds a name from the old identity first.
    const QString path = p.work + QStringLiteral("/BERNARD ALICE 2009 1G1P.T21");
    QVERIFY(writeBytes(path, data(QStringLiteral("older_town.T21"))));
    {
        Form1 form;
        QVERIFY(form.startUp());
        form.records()->openChosen(path);
        p.prompts->clear();
        p.prompts->queue(QStringLiteral("ok"));
        // New asks one question. Answered ok, it drops the record's file and patient folder and
        // leaves the window unmodified, so the close that follows asks nothing.
        form.action(QStringLiteral("mnuNEW"))->trigger();
        QCOMPARE(titles(p), QStringList{QStringLiteral("CREATION D'UNE NOUVELLE FICHE ?")});
        QVERIFY(form.state().recordFile.isEmpty());
        QVERIFY(form.state().patientFolder.isEmpty());
        QVERIFY(!form.isModified());
        p.prompts->clear();
        QVERIFY(form.close());
        QCOMPARE(p.prompts->records().size(), 0);
    }
    QCOMPARE(readBytes(path), data(QStringLiteral("older_town.T21")));
    // Still a single record file: New wrote no file under a name built from the old identity.
    QCOMPARE(recordFiles(p.work), QStringList{QFileInfo(path).fileName()});
    QVERIFY(!QFile::exists(p.config() + QStringLiteral("/historique.ini")));
}

void TestRecordsIntegrity::foreignLettersGiveOneName()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    typeIdentity(form, QStringLiteral("Yıldız"), QStringLiteral("Ayşe"));
    const RiskWidgets& w = form.panel()->widgets();
    QCOMPARE(w.Nom->text(), QStringLiteral("YILDIZ"));
    QCOMPARE(w.Prenom->currentText(), QStringLiteral("AYSE"));
    QCOMPARE(form.state().recordName, QStringLiteral("YILDIZ AYSE 2009 1G1P"));
    const QString chosen = p.work + QStringLiteral("/YILDIZ AYSE 2009 1G1P.T21");
    p.prompts->queue(chosen);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("T21"), QStringLiteral("DOSSIER"), {}, chosen)),
             QStringLiteral("YILDIZ AYSE 2009 1G1P"));
    QCOMPARE(QFileInfo(form.state().patientFolder).fileName(), QStringLiteral("YILDIZ AYSE 15-06-1989"));
    // Reopened, it is the same patient: no second folder.
    form.records()->openChosen(chosen);
    QCOMPARE(QDir(p.work + QStringLiteral("/DATA")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

void TestRecordsIntegrity::markerTextsAreKeptOrReported()
{
    ReadyProgram p(false);
    const QString path = p.work + QStringLiteral("/DURAND LEA 2009 1G1P.T21");
    QVERIFY(writeBytes(path, data(QStringLiteral("markers.T21"))));
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    p.prompts->queue(QStringLiteral("ok"));
    form.records()->openChosen(path);
    QCOMPARE(titles(p), QStringList{QStringLiteral("CHARGER VALEURS")});
    const QString text = p.prompts->records().at(0).text;
    // AFP and HCG are reported with their stored text, and UE3 is not mentioned at all.
    QVERIFY(text.contains(QStringLiteral("[T21] AFP = \"12,5\"")));
    QVERIFY(text.contains(QStringLiteral("[T21] HCG = \"2,345\"")));
    QVERIFY(!text.contains(QStringLiteral("UE3")));
    // Shown as a missing marker is; the record keeps "12,5" as stored until the field is edited.
    QCOMPARE(w.alphaFP->text(), QStringLiteral("1."));
    QCOMPARE(form.record().text(QStringLiteral("T21"), QStringLiteral("AFP")), QStringLiteral("12,5"));
    QCOMPARE(w.Estriol->text(), QStringLiteral("1.25"));
}

void TestRecordsIntegrity::reportsGoToTheShownPatientsFolder()
{
    ReadyProgram p(false);
    const QString path = p.work + QStringLiteral("/BERNARD ALICE 2009 1G1P.T21");
    QVERIFY(writeBytes(path, data(QStringLiteral("older_town.T21"))));
    Form1 form;
    QVERIFY(form.startUp());
    form.records()->openChosen(path);
    // The patient folder follows the record shown. It is named from the opened file's identity,
    // cleared by New, and after Save As named from the new identity, not from the chosen file
    // name.
    QCOMPARE(QFileInfo(form.state().patientFolder).fileName(), QStringLiteral("BERNARD ALICE 03-02-1980"));
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuNEW"))->trigger();
    QVERIFY(form.state().patientFolder.isEmpty());
    typeIdentity(form, QStringLiteral("LEROY"), QStringLiteral("EVA"));
    p.prompts->queue(p.work + QStringLiteral("/LEROY EVA.T21"));
    form.action(QStringLiteral("mnuDIALOG_SAVEAS"))->trigger();
    QCOMPARE(QFileInfo(form.state().patientFolder).fileName(), QStringLiteral("LEROY EVA 15-06-1989"));
}

void TestRecordsIntegrity::failedWriteAddsNoHistory()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    typeIdentity(form, QStringLiteral("LEROY"), QStringLiteral("EVA"));
    // The folder absent does not exist, so the write fails. The error box titled Save_Data_form
    // names the path; the record keeps no file and stays modified, no saved message is shown, and
    // no history or statistics file appears.
    const QString nowhere = p.work + QStringLiteral("/absent/LEROY EVA.T21");
    p.prompts->queue(nowhere);
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(p.prompts->records().at(1).title, QStringLiteral("Save_Data_form"));
    QVERIFY(p.prompts->records().at(1).text.contains(nowhere));
    QVERIFY(form.state().recordFile.isEmpty());
    QVERIFY(form.isModified());
    QVERIFY(form.statusPanel(QStringLiteral("MSG")) != nowhere + QStringLiteral(" => Enregistrée"));
    QVERIFY(!QFile::exists(p.config() + QStringLiteral("/historique.ini")));
    QVERIFY(!QFile::exists(p.config() + QStringLiteral("/statistiques.ini")));
}

void TestRecordsIntegrity::endingWithoutQuitAfterNew()
{
    ReadyProgram p(false);
    const QString path = p.work + QStringLiteral("/BERNARD ALICE 2009 1G1P.T21");
    QVERIFY(writeBytes(path, data(QStringLiteral("older_town.T21"))));
    // Allocated on the heap so it can be deleted directly, ending the session without any quit
    // command.
    auto* form = new Form1;
    QVERIFY(form->startUp());
    form->records()->openChosen(path);
    p.prompts->queue(QStringLiteral("ok"));
    form->action(QStringLiteral("mnuNEW"))->trigger();
    form->activateWindow();
    // The window must be active for the name field to really hold focus; only then does the
    // deletion move the focus out of it.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QLineEdit* nom = form->panel()->widgets().Nom;
    nom->setFocus();
    QTest::keyClicks(nom, QStringLiteral("leroy"));
    QCOMPARE(QApplication::focusWidget(), nom);
    const QMap<QString, QByteArray> before = files(p.work);
    delete form; // the focus leaves the field while the window goes
    // Every file under the work folder keeps its bytes: the focus leaving the field during
    // destruction saves nothing.
    QCOMPARE(files(p.work), before);
}

void TestRecordsIntegrity::laboratoryValueStaysWithItsRecord()
{
    ReadyProgram p(false);
    // Two patients whose stored serum value is the same: the slider does not move between them.
    const auto record = [](const char* nom, const char* birth, bool serumShown) {
        return QByteArray("[IDENTITE]\r\nNOM=") + nom + "\r\nPRENOM=ANNE\r\nDate de Naissance=" + birth
            + "\r\n[T21]\r\nDOSSIER=" + nom + " ANNE 2009 1G1P\r\nS\xe9roTest=500\r\n[AFFICHAGE]\r\nSERO="
            + (serumShown ? "Vrai" : "Faux") + "\r\n";
    };
    const QString first = p.work + QStringLiteral("/DUPONT ANNE 2009 1G1P.T21");
    const QString second = p.work + QStringLiteral("/MOREAU ANNE 2009 1G1P.T21");
    QVERIFY(writeBytes(first, record("DUPONT", "03/02/1975", true)));
    // Both records store 500 as the serum value. Only the first shows its serum frame.
    QVERIFY(writeBytes(second, record("MOREAU", "03/02/1985", false)));
    Form1 form;
    QVERIFY(form.startUp());
    RiskPanel* panel = form.panel();
    const RiskWidgets& w = panel->widgets();
    form.records()->openChosen(first);
    QCOMPARE(w.rr_MS->text(), QStringLiteral("500"));
    // The second patient had no laboratory's result: showing her frame shows none, never the
    // first patient's result, and no integrated risk.
    form.records()->openChosen(second);
    QVERIFY(!panel->values().serumFrameShown);
    panel->serumViewAction()->trigger();
    QVERIFY(panel->values().serumFrameShown);
    QCOMPARE(w.rr_MS->text(), QString());
    QCOMPARE(w.rr_RI->text(), QString());
    // Back to the first patient (the frame shown is not kept): her result is shown, even
    // though the slider stood there.
    p.prompts->queue(QStringLiteral("no"));
    form.records()->openChosen(first);
    QCOMPARE(w.rr_MS->text(), QStringLiteral("500"));
}

void TestRecordsIntegrity::hugeRecordNameShownCut()
{
    ReadyProgram p(false);
    // A damaged file whose record name is a megabyte long: laying out the frame's caption
    // measured the whole text (seconds); the caption is cut, the name itself kept whole.
    const QByteArray name(1'000'000, 'A');
    const QString path = p.work + QStringLiteral("/HUGE.T21");
    QVERIFY(writeBytes(path, "[IDENTITE]\r\nNOM=HUGE\r\nPRENOM=ANNE\r\n[T21]\r\nDOSSIER=" + name + "\r\n"));
    Form1 form;
    QVERIFY(form.startUp());
    form.records()->openChosen(path);
    QCOMPARE(form.state().recordName.size(), name.size());
    const QString caption = form.panel()->widgets().Frame1->title();
    // The caption is exactly kCaptionLimit characters and ends with the ellipsis character U+2026,
    // while recordName keeps all 1,000,000.
    QCOMPARE(caption.size(), widgetprops::kCaptionLimit);
    QVERIFY(caption.endsWith(QChar(0x2026)));
}

// QTEST_MAIN builds the application and runs the private slots. The moc include is needed for the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TestRecordsIntegrity)
#include "tst_records_integrity.moc"
