// Record commands through the main window: first save through the save dialog, protection,
// copy for the next pregnancy, the open dialog, the last record, and a save-load round trip.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "records/RecordCommands.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include "SliderMoves.h"
#include <QtTest>

using namespace testsupport;

namespace {

// Drives the main window through its record commands and checks what reaches disk, the settings
// and the screen. Each test builds a ReadyProgram and a Form1, runs startUp, then triggers menu
// actions by object name or calls the record commands directly. Answers to the prompts are queued
// on p.prompts beforehand, in the order the program will ask them, and the prompts actually asked
// are read back from records(). The screen helper takes a snapshot of the risk panel so that a
// save and a reload can be compared control by control. DERNIER, the stored last record, links
// several tests: a save sets it, and a fresh startUp reopens it.
void choose(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    // findText returns -1 when no item matches, so the test fails here instead of leaving the
    // combo box on its previous item and failing later for an unclear reason.
    QVERIFY(i >= 0);
    combo->setCurrentIndex(i);
}

// Every value a user sees in the risk frames, by control name.
QMap<QString, QString> screen(const Form1& form)
{
    QMap<QString, QString> out;
    // Only descendants of the risk panel are read, so menus, toolbars and the status bar are
    // outside the snapshot.
    for (QWidget* w : form.panel()->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Unnamed widgets cannot be matched between two windows, and names starting with qt_
        // belong to Qt's own internal children, so both kinds are skipped.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // A line edit whose parent is a combo box or date edit is that control's internal editor.
        // Its value is already taken from currentText or the date, so it is left out and the same
        // value is not recorded twice.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(w->parentWidget())
            && !qobject_cast<QDateEdit*>(w->parentWidget()))
            out[name] = e->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            out[name] = l->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            out[name] = c->currentText();
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            out[name] = d->date().toString(Qt::ISODate);
        else if (auto* s = qobject_cast<QScrollBar*>(w))
            out[name] = QString::number(s->value());
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            out[name] = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // Visibility is a separate key, present only for widgets not hidden by hide() or
        // setVisible(false). isHidden does not depend on the window being shown. A frame that
        // appears or disappears after a reload therefore changes the key count, which roundTrip
        // checks.
        if (!w->isHidden())
            out[name + QStringLiteral(".shown")] = QStringLiteral("1");
    }
    return out;
}

} // namespace

// QtTest runs each private slot as one test. A slot named X_data supplies the rows, and X runs
// once for each row.
class TestRecordCommands : public QObject {
    Q_OBJECT
private slots:
    void firstSaveGoesThroughTheSaveDialog();
    void protectedRecordIsNotSaved();
    void copyForTheNextPregnancy();
    void openDialogSearchAndEscape();
    void lastRecordAfterOpeningAnother();
    void roundTrip_data();
    void roundTrip();
    void rightToolbarNeedsAName();
    void damagedRecordsLoadWithoutWriting_data();
    void damagedRecordsLoadWithoutWriting();
    void saveAsOntoAnotherRecordAsks_data();
    void saveAsOntoAnotherRecordAsks();
    void noDisplayAtStartUpIsKept();
    void loadingWritesNoOtherRecord();
    void lastRecordLoadsOnceAtStartUp();
    void editorsSaveWithTheRecordAndFollowIt();
    void movedLastRecordAsksNothingAtStartUp();
    void ultrasoundNotEnteredIsNotSaved();
    void handedOverRecordOpensAfterTheQuestion();
    void measureWithoutItsPairKeptOnSave();
    void storedUltrasoundCountsAsEntered_data();
    void storedUltrasoundCountsAsEntered();
    void deliveryDateFollowsTheStartOfPregnancy();
    void nothingOfTheRecordBeforeStays_data();
    void nothingOfTheRecordBeforeStays();
};

void TestRecordCommands::firstSaveGoesThroughTheSaveDialog()
{
    // Most tests here pass false. noDisplayAtStartUp uses the default argument and expects startUp
    // to show the open dialog, which these tests keep out of the way.
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    // The identity is typed in lower case and comes back upper case in the record name. A year
    // follows it, then a part built from the Geste and Pare choices, 1G1P on a new record.
    typeIdentity(form, QStringLiteral("dupont"), QStringLiteral("marie"));
    QCOMPARE(form.state().recordName, QStringLiteral("DUPONT MARIE 2009 1G1P"));
    // The path already exists in the state before any save: the work folder, the record name and
    // the .T21 extension.
    const QString chosen = p.work + QStringLiteral("/DUPONT MARIE 2009 1G1P.T21");
    QCOMPARE(form.state().recordPath, chosen);
    p.prompts->clear();
    // The queued path answers the save dialog that a first save opens, because the record has no
    // file of its own yet.
    p.prompts->queue(chosen);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(p.prompts->records().size(), 1);
    const prompts::PromptRecord& dialog = p.prompts->records().at(0);
    QCOMPARE(dialog.kind, QStringLiteral("save"));
    QCOMPARE(dialog.title, QStringLiteral("Veuillez entrez le NOM du fichier de Sauvegarde"));
    // The dialog is offered the proposed path without its extension, although the saved file has
    // one.
    QCOMPARE(dialog.proposed, p.work + QStringLiteral("/DUPONT MARIE 2009 1G1P"));
    QVERIFY(QFile::exists(chosen));
    // A successful save stores the path under DERNIER. It also makes the last-record menu entry
    // visible with the path as its text; mnuDERNIER reopens that path later.
    QCOMPARE(ApiRegKey::read(QStringLiteral("DERNIER")), chosen);
    QAction* dernier = form.action(QStringLiteral("mnuDERNIER"));
    QVERIFY(dernier->isVisible());
    QCOMPARE(dernier->text(), chosen);
    QVERIFY(!form.isModified());
    // The identity reaches the IDENTITE section of the chosen file upper case, as typed through
    // the form.
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("IDENTITE"), QStringLiteral("NOM"), {}, chosen)),
             QStringLiteral("DUPONT"));
    QCOMPARE(form.statusPanel(QStringLiteral("MSG")), chosen + QStringLiteral(" => Enregistrée"));

    // The second save writes in place, with the patient folder and its index.
    p.prompts->clear();
    // Once the record has a file, saving again opens no dialog and writes in place.
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(p.prompts->records().size(), 0);
    // After this second save the patient folder exists under DATA. Its name joins the name, first
    // name and a date, it holds an _INDEX.INI, and it becomes the window title.
    QCOMPARE(form.state().patientFolder, p.work + QStringLiteral("/DATA/DUPONT MARIE 15-06-1989"));
    QVERIFY(QFile::exists(form.state().patientFolder + QStringLiteral("/_INDEX.INI")));
    QCOMPARE(form.windowTitle(), form.state().patientFolder);
}

void TestRecordCommands::protectedRecordIsNotSaved()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    typeIdentity(form, QStringLiteral("MARTIN"), QStringLiteral("ANNE"));
    const QString path = form.state().recordPath;
    // The file is written by hand so that the bytes before and after the refused save can be
    // compared exactly.
    QVERIFY(writeBytes(path, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\nDate de Naissance=03/02/1980\r\n"
                             "[T21]\r\nDOSSIER=MARTIN ANNE 2009 1G1P\r\n"));
    // Protection is of the record's own file: the record is opened from it first (the typed
    // identity is not kept).
    p.prompts->queue(QStringLiteral("no"));
    form.records()->openChosen(path);
    p.prompts->clear();
    p.prompts->queue(QStringLiteral("ok"));
    // mnuREADONLY toggles the protection. The first trigger asks under a title that quotes the
    // record and makes the file read-only. The second trigger makes it writable again under
    // another title.
    form.action(QStringLiteral("mnuREADONLY"))->trigger();
    QVERIFY(paths::isReadOnly(path));
    QVERIFY(p.prompts->records().at(0).title.startsWith(QStringLiteral("PROTEGER LA FICHE => '")));
    const QByteArray before = readBytes(path);
    p.prompts->clear();
    p.prompts->queue(QStringLiteral("ok"));
    // Saving a protected file asks once, with a message answered by ok, and leaves every byte of
    // the file as it was.
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("Sauvegarde Impossible: Fichier Protégé"));
    QCOMPARE(readBytes(path), before);
    // And unprotected again.
    p.prompts->clear();
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuREADONLY"))->trigger();
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("Fichier Verrouillé en Ecriture"));
    QVERIFY(!paths::isReadOnly(path));
}

void TestRecordCommands::copyForTheNextPregnancy()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    typeIdentity(form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
    choose(w.Geste, QStringLiteral("2"));
    choose(w.Pare, QStringLiteral("1"));
    w.dt_DDN->setDate(QDate(1980, 3, 12));
    // The record typed is not saved: the one question first, then the copy's own.
    p.prompts->queue(QStringLiteral("no"));
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuF_COPIE"))->trigger();
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"));
    QCOMPARE(p.prompts->records().at(1).title, QStringLiteral("DUPONT MARIE"));
    // The copy adds one to both counts, so Geste 2 and Pare 1 become 3 and 2 and the name ends in
    // 3G2P. The name and the dt_DDN date carry over unchanged.
    QCOMPARE(w.Geste->currentText(), QStringLiteral("3"));
    QCOMPARE(w.Pare->currentText(), QStringLiteral("2"));
    QCOMPARE(w.Nom->text(), QStringLiteral("DUPONT"));
    QCOMPARE(w.dt_DDN->date(), QDate(1980, 3, 12));
    QVERIFY(form.state().recordName.endsWith(QStringLiteral("3G2P")));
    // The copy is named automatically. A record opened from a file is not, as
    // lastRecordAfterOpeningAnother shows.
    QVERIFY(form.state().automaticNaming);
}

void TestRecordCommands::openDialogSearchAndEscape()
{
    ReadyProgram p(false);
    // Four files are written: two upper-case .T21, one lower-case .t21 and a text file. The list
    // must show three, so the extension matches in either case and the text file is left out.
    for (const char* name : {"DUPONT MARIE 2009 1G1P.T21", "dupuis anne 2009 1G1P.t21", "MARTIN ZOE 2009 1G1P.T21", "notes.txt"})
        QVERIFY(writeBytes(p.work + QLatin1Char('/') + QLatin1String(name), "[T21]\r\n"));
    Form1 form;
    QVERIFY(form.startUp());
    form.action(QStringLiteral("mnuOuvre_Fichier"))->trigger();
    auto* dialog = form.findChild<QDialog*>(QStringLiteral("Dialog_OPEN"));
    QVERIFY(dialog && dialog->isVisible());
    auto* mask = dialog->findChild<QLineEdit*>(QStringLiteral("Mask"));
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("File1"));
    QCOMPARE(list->count(), 3);
    // The mask keeps two of the three records, whatever the case of the letters, and selects the
    // first remaining row so that OK stays usable.
    mask->setText(QStringLiteral("dup"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("OKButton"))->isVisibleTo(dialog));
    // The first Escape only clears a non-empty mask, and the dialog stays open. A second Escape on
    // the empty mask closes it.
    QTest::keyClick(mask, Qt::Key_Escape);
    QCOMPARE(mask->text(), QString());
    QVERIFY(dialog->isVisible());
    QTest::keyClick(mask, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
}

void TestRecordCommands::lastRecordAfterOpeningAnother()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    typeIdentity(form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
    const QString saved = form.state().recordPath;
    p.prompts->queue(saved);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    QVERIFY(QFile::exists(saved));
    const QString other = p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    QVERIFY(writeBytes(other, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\n[T21]\r\nDOSSIER=MARTIN ANNE 2009 1G1P\r\n"));
    // Opening a file takes the record name from the file, so automatic naming turns off.
    // mnuDERNIER still brings back the record saved before, not the one opened after it.
    form.records()->openChosen(other);
    QCOMPARE(form.panel()->widgets().Nom->text(), QStringLiteral("MARTIN"));
    QVERIFY(!form.state().automaticNaming);
    form.action(QStringLiteral("mnuDERNIER"))->trigger();
    QCOMPARE(form.state().recordPath, saved);
    QCOMPARE(form.panel()->widgets().Nom->text(), QStringLiteral("DUPONT"));
}

void TestRecordCommands::roundTrip_data()
{
    QTest::addColumn<bool>("serum");
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("markers");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    // The flags choose which optional parts are filled before the save: the serum frame and its
    // laboratory, the history choice and the markers. Every row must reload to the same screen.
    QTest::newRow("no serum") << false << false << false << "DUPONT" << "MARIE";
    QTest::newRow("serum") << true << false << false << "DUPONT" << "MARIE";
    QTest::newRow("serum, history, markers") << true << true << true << "DUPONT" << "MARIE";
    QTest::newRow("history only") << false << true << false << "DUPONT" << "MARIE";
    // Named after the first name or the code: the name does not become the identity.
    QTest::newRow("first name only") << false << false << false << "" << "ÉLODIE";
    // A record with no identity at all still saves through the dialog and reloads.
    QTest::newRow("no identity") << true << false << false << "" << "";
}

void TestRecordCommands::roundTrip()
{
    QFETCH(bool, serum);
    QFETCH(bool, history);
    QFETCH(bool, markers);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    ReadyProgram p(false);
    QString path;
    QMap<QString, QString> before;
    {
        // The first window lives inside this block, so it is destroyed before the second is built.
        // The reload therefore goes through a fresh startUp.
        Form1 form;
        QVERIFY(form.startUp());
        const RiskWidgets& w = form.panel()->widgets();
        typeIdentity(form, nom, prenom);
        w.dt_DDN->setDate(QDate(1975, 2, 3));
        w.RUE->setText(QStringLiteral("3 rue des Écoles"));
        QTest::keyClick(w.RUE, Qt::Key_Return);
        w.VILLE->setText(QStringLiteral("75005 paris"));
        // Both sliders are moved so that the record holds a length and translucency pair to store
        // and to show again.
        testsupport::dragSlider(w.sb_LCC, 62);
        testsupport::dragSlider(w.sb_CN, 25);
        if (history)
            w.atcd_T21_Oui->click();
        if (serum) {
            // The serum frame is shown first so that its fields are filled and end up in both the
            // saved record and the snapshot.
            form.panel()->serumViewAction()->trigger();
            w.rr_MS->setText(QStringLiteral("350"));
            w.DT_SERO->setDate(QDate(2009, 8, 20));
            w.listLABOS->setEditText(QStringLiteral("LABO CENTRAL"));
        }
        if (markers) {
            w.chk_MARQUEURS->click();
            w.alphaFP->setText(QStringLiteral("1.25"));
        }
        path = form.state().recordPath;
        p.prompts->queue(path);
        form.action(QStringLiteral("mnuSAVE"))->trigger();
        QVERIFY(QFile::exists(path));
        // The snapshot is taken after the save, so any value the save itself rewrites is part of
        // the expected screen.
        before = screen(form);
        QVERIFY(!form.isModified());
    }
    Form1 form;
    QVERIFY(form.startUp()); // reopens the last record
    const QMap<QString, QString> after = screen(form);
    QCOMPARE(form.panel()->widgets().Nom->text(), nom);
    QCOMPARE(form.panel()->widgets().Prenom->currentText(), prenom);
    // A key that is missing after the reload reads as an empty string, so the failure message
    // shows which control changed and to what.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2 -> %3").arg(it.key(), it.value(), after.value(it.key()))));
    // The loop checks only keys present before the save. Equal sizes rule out controls that are
    // newly named or newly shown after the reload.
    QCOMPARE(after.size(), before.size());
}

void TestRecordCommands::rightToolbarNeedsAName()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    p.prompts->queue(QStringLiteral("ok"));
    // Paste on the right toolbar needs a name. With none typed, it asks once with the missing-data
    // box, answered by the queued ok, keeps the window open and writes no .T21 file.
    QAction* paste = form.rightToolbar()->findChild<QAction*>(QStringLiteral("Paste"));
    paste->trigger();
    QCOMPARE(p.prompts->records().size(), 1);
    QCOMPARE(p.prompts->records().at(0).text, QStringLiteral("Entrez un nom"));
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("DONNEE MANQUANTE"));
    QVERIFY(form.isVisible());
    QVERIFY(QDir(p.work).entryList({QStringLiteral("*.T21")}, QDir::Files).isEmpty()); // nothing saved
}

void TestRecordCommands::damagedRecordsLoadWithoutWriting_data()
{
    QTest::addColumn<QByteArray>("content");
    // Every .T21 file in the records test data folder becomes one row, named after the file.
    for (const QString& name : QDir(dataPath(QStringLiteral("records"))).entryList({QStringLiteral("*.T21")}, QDir::Files))
        QTest::newRow(qPrintable(name)) << readBytes(dataPath(QStringLiteral("records/") + name));
    // 300000 bytes, each set from its own index by a fixed multiply and shift. The binary row is
    // the same on every run without a stored file.
    QByteArray binary(300000, Qt::Uninitialized);
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 2654435761u) >> 24);
    QTest::newRow("binary") << binary;
    QTest::newRow("empty") << QByteArray();
    // 20 << 20 is 20,971,520 bytes of one record name line, followed by an ordinary key, to load a
    // value far beyond any normal size.
    QTest::newRow("huge") << QByteArray("[T21]\r\nDOSSIER=") + QByteArray(20 << 20, 'A') + "\r\nCR=1\r\n";
    // Values the reader must reject: 31 February, a date with dashes, a dot as decimal separator,
    // letters in place of a number, and empty values.
    QTest::newRow("dates and numbers that do not fit")
        << QByteArray("[T21]\r\nDate de R\xE9""f\xE9rence=31/02/2009\r\nDDG=12-03-1980\r\nNuque Mesur\xE9""e (mm)=2.3\r\n"
                      "Longueur Cr\xE2nio-Caudale (mm)=abc\r\nS\xE9roTest=\r\n[IDENTITE]\r\nNOM=\r\n");
}

void TestRecordCommands::damagedRecordsLoadWithoutWriting()
{
    QFETCH(QByteArray, content);
    ReadyProgram p(false);
    // The damaged file is opened after startUp instead of being the last record, so the start
    // itself runs on a clean state.
    const QString path = p.work + QStringLiteral("/ABIME.T21");
    QVERIFY(writeBytes(path, content));
    Form1 form;
    QVERIFY(form.startUp());
    // More answers are queued than any row needs. Answers left over stay unused, and only the
    // titles of the prompts asked are checked.
    for (int i = 0; i < 5; ++i)
        p.prompts->queue(QStringLiteral("ok")); // age and "CHARGER VALEURS" boxes
    form.records()->openChosen(path);
    // Loading must not write. The file keeps its exact bytes, whatever the content.
    QCOMPARE(readBytes(path), content);
    // A prompt with any other title than the load report or the two age boxes fails the row and
    // prints that title.
    for (const prompts::PromptRecord& r : p.prompts->records())
        QVERIFY2(QStringList({QStringLiteral("CHARGER VALEURS"), QStringLiteral("MERE TROP JEUNE"), QStringLiteral("MERE TROP AGEE")})
                     .contains(r.title),
                 qPrintable(r.title));
    // The window still computes.
    QVERIFY(form.panel()->widgets().rr_AGE->text().endsWith(QStringLiteral(" a terme")));
}

void TestRecordCommands::saveAsOntoAnotherRecordAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes replaces") << QStringLiteral("yes") << true;
    QTest::newRow("no keeps the other record") << QStringLiteral("no") << false;
}

void TestRecordCommands::saveAsOntoAnotherRecordAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    ReadyProgram p(false);
    const QString other = p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    const QByteArray otherBytes("[IDENTITE]\r\nNOM=MARTIN\r\n");
    QVERIFY(writeBytes(other, otherBytes));
    Form1 form;
    QVERIFY(form.startUp());
    typeIdentity(form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
    // The save-as dialog is answered with another record's path, then the yes/no replace question
    // with the row's answer. The other file changes only on yes.
    p.prompts->queue(other);
    p.prompts->queue(answer);
    form.action(QStringLiteral("mnuDIALOG_SAVEAS"))->trigger();
    QCOMPARE(p.prompts->records().size(), 2);
    QCOMPARE(p.prompts->records().at(1).buttons, prompts::Buttons::YesNo);
    QVERIFY(p.prompts->records().at(1).text.startsWith(other));
    QCOMPARE(readBytes(other) != otherBytes, replaced);
}

void TestRecordCommands::noDisplayAtStartUpIsKept()
{
    // Built with its default argument, unlike the other tests here. startUp is then expected to
    // show the open dialog.
    ReadyProgram p;
    {
        Form1 form;
        QVERIFY(form.startUp());
        auto* dialog = form.findChild<QDialog*>(QStringLiteral("Dialog_OPEN"));
        QVERIFY(dialog && dialog->isVisible());
        // The no-display choice is stored as StartUp_MODE = Faux. The next startUp reads it and
        // opens no dialog.
        dialog->findChild<QAction*>(QStringLiteral("mnu_OPEN_NODISPLAY"))->trigger();
        QVERIFY(form.close());
    }
    QCOMPARE(ApiRegKey::read(QStringLiteral("StartUp_MODE")), QStringLiteral("Faux"));
    Form1 again;
    QVERIFY(again.startUp());
    QVERIFY(!again.findChild<QDialog*>(QStringLiteral("Dialog_OPEN")));
}

void TestRecordCommands::loadingWritesNoOtherRecord()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    typeIdentity(form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
    const QString first = form.state().recordPath;
    p.prompts->queue(first);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    const QByteArray firstBytes = readBytes(first);
    const QString other = p.work + QStringLiteral("/MARTIN ANNE 2008 2G1P.T21");
    const QByteArray otherBytes("[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\nVILLE=LYON\r\nRUE=2 quai\r\n"
                                "[T21]\r\nDOSSIER=MARTIN ANNE 2008 2G1P\r\nDate de R\xE9""f\xE9rence=10/10/2008\r\n"
                                "[DOSSIER]\r\nGESTE=2\r\n");
    QVERIFY(writeBytes(other, otherBytes));
    // The undo command loads the record's file again with automatic naming still on.
    QVERIFY(form.state().automaticNaming);
    // Pointing recordFile at another file makes undo load that file. The loaded name replaces the
    // automatic one, neither file is written, and no third record appears.
    form.state().recordFile = other;
    form.action(QStringLiteral("mnu_EDIT_Annule"))->trigger();
    QCOMPARE(form.state().recordPath, other);
    QCOMPARE(form.state().recordName, QStringLiteral("MARTIN ANNE 2008 2G1P"));
    QCOMPARE(readBytes(first), firstBytes);
    QCOMPARE(readBytes(other), otherBytes);
    QCOMPARE(QDir(p.work).entryList({QStringLiteral("*.T21")}, QDir::Files).size(), 2);
}

void TestRecordCommands::lastRecordLoadsOnceAtStartUp()
{
    ReadyProgram p(false);
    const QString record = p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    // The DDG 31/02/2009 cannot be read, so each load of this file asks one CHARGER VALEURS box. A
    // single box shows that startUp loads the last record once.
    QVERIFY(writeBytes(record, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\nDate de Naissance=03/02/1980\r\n[T21]\r\nDDG=31/02/2009\r\n"));
    ApiRegKey::write(QStringLiteral("DERNIER"), record);
    p.prompts->queue(QStringLiteral("ok"));
    Form1 form;
    QVERIFY(form.startUp());
    QCOMPARE(p.prompts->records().size(), 1); // one "CHARGER VALEURS" box, not two
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("CHARGER VALEURS"));
    QCOMPARE(form.state().recordPath, record);
    QCOMPARE(form.panel()->widgets().Nom->text(), QStringLiteral("MARTIN"));
}

void TestRecordCommands::editorsSaveWithTheRecordAndFollowIt()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    int replaced = 0;
    // Counts the record's replaced signals. Three are expected by the end of the test.
    QObject::connect(&form.record(), &model::PregnancyRecord::replaced, [&replaced] { ++replaced; });
    // A window with a value of its own, put into the record before anything reads it.
    QObject window;
    // The editor's callback puts its value into the record. The save is expected to run it, so
    // that the value reaches the same file as the form's values.
    form.record().addEditor(&window, [&form] { form.record().set(QStringLiteral("CONGES"), QStringLiteral("calendar"), QStringLiteral("01/01/2010")); });

    typeIdentity(form, QStringLiteral("dupont"), QStringLiteral("marie"));
    const QString chosen = p.work + QStringLiteral("/DUPONT MARIE 2009 1G1P.T21");
    p.prompts->queue(chosen);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    // The window's value lands in the file the main window's values were written to.
    QCOMPARE(api_Profiles::readIni(QStringLiteral("CONGES"), QStringLiteral("calendar"), {}, chosen), QStringLiteral("01/01/2010"));
    QCOMPARE(api_Profiles::readIni(QStringLiteral("IDENTITE"), QStringLiteral("NOM"), {}, chosen), QStringLiteral("DUPONT"));
    QVERIFY(!form.isModified());

    // Another record: the window belonged to the one before and writes nothing into this one.
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuNEW"))->trigger();
    // After New the record holds no CONGES value: the editor registered on the saved record did
    // not write into the new one.
    QVERIFY(!form.record().find(QStringLiteral("CONGES"), QStringLiteral("calendar")));
    form.action(QStringLiteral("mnuDERNIER"))->trigger();
    form.action(QStringLiteral("mnu_EDIT_Annule"))->trigger();
    // mnuDERNIER reopens the saved record and undo loads it again. The name shown is the saved
    // one, and the replaced count is three in all.
    QCOMPARE(replaced, 3);
    QCOMPARE(form.panel()->widgets().Nom->text(), QStringLiteral("DUPONT"));
}

void TestRecordCommands::movedLastRecordAsksNothingAtStartUp()
{
    ReadyProgram p(false);
    const QString gone = p.work + QStringLiteral("/PARTIE ANNE 2009 1G1P.T21");
    // DERNIER names a file that does not exist. startUp must neither report a load nor create any
    // patient folder under DATA.
    ApiRegKey::write(QStringLiteral("DERNIER"), gone);
    Form1 form;
    QVERIFY(form.startUp());
    for (const prompts::PromptRecord& asked : p.prompts->records())
        QVERIFY2(asked.title != QStringLiteral("CHARGER VALEURS"), qPrintable(asked.text));
    QVERIFY(form.state().patientFolder.isEmpty());
    QVERIFY(QDir(p.work + QStringLiteral("/DATA")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TestRecordCommands::ultrasoundNotEnteredIsNotSaved()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    typeIdentity(form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
    const QString path = form.state().recordPath;
    p.prompts->queue(path);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    const QString crlKey = QStringLiteral("Longueur Cr\u00e2nio-Caudale (mm)");
    const QString t21 = QStringLiteral("T21");
    auto stored = [&](const QString& key) {
        return api_Profiles::stripNul(api_Profiles::readIni(t21, key, QString(), path));
    };
    // A new record saved without touching the measures stores none of these ultrasound or serum
    // keys, even though the sliders show starting values.
    for (const QString& key : {crlKey, QStringLiteral("Nuque Mesur\u00e9e (mm)"), QStringLiteral("S\u00e9roTest"),
                               QStringLiteral("Conversion en Risque relatif li\u00e9 a la Nuque")})
        QVERIFY2(stored(key).isEmpty(), qPrintable(key + QStringLiteral(" = ") + stored(key)));

    // The user steps the length up and back: the same value, now entered.
    w.LCC->setFocus();
    QTest::keyClick(w.LCC, Qt::Key_Plus);
    QTest::keyClick(w.LCC, Qt::Key_Minus);
    QVERIFY(form.isModified());
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(stored(crlKey), QStringLiteral("55"));
    QCOMPARE(stored(QStringLiteral("Nuque Mesur\u00e9e (mm)")), QStringLiteral("1,5"));
    QVERIFY(stored(QStringLiteral("S\u00e9roTest")).isEmpty());
}

void TestRecordCommands::handedOverRecordOpensAfterTheQuestion()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    typeIdentity(form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
    const QString first = form.state().recordPath;
    const QString other = p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    const QByteArray otherBytes("[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\n[T21]\r\nDOSSIER=MARTIN ANNE 2009 1G1P\r\n");
    QVERIFY(writeBytes(other, otherBytes));
    p.prompts->clear();
    p.prompts->queue(QStringLiteral("no")); // the unsaved record is not kept
    // A double click on the record in the file manager starts a second copy, which hands it over.
    QVERIFY(SingleInstance::handOver(other));
    QTRY_COMPARE(form.state().recordPath, other);
    QCOMPARE(p.prompts->records().size(), 1);
    QCOMPARE(form.panel()->widgets().Nom->text(), QStringLiteral("MARTIN"));
    // The save was declined, so the typed record never got a file. Opening the handed-over file
    // leaves its bytes as they were.
    QVERIFY(!QFile::exists(first));
    QCOMPARE(readBytes(other), otherBytes);
}

void TestRecordCommands::measureWithoutItsPairKeptOnSave()
{
    ReadyProgram p(false);
    const QString record = p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    QVERIFY(writeBytes(record, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\nDate de Naissance=03/02/1974\r\n[T21]\r\n"
                               "DOSSIER=MARTIN ANNE 2009 1G1P\r\nNuque Mesur\xE9""e (mm)=2,1\r\n"));
    ApiRegKey::write(QStringLiteral("DERNIER"), record);
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    // Typing a street and Return modifies the record, so the save has something to write.
    w.RUE->setFocus();
    QTest::keyClicks(w.RUE, QStringLiteral("2 quai"));
    QTest::keyClick(w.RUE, Qt::Key_Return);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    // The translucency typed in by hand stays; the starting length is not written beside it.
    const QString t21 = QStringLiteral("T21");
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(t21, QStringLiteral("Nuque Mesur\u00e9e (mm)"), {}, record)),
             QStringLiteral("2,1"));
    // findIni tells a missing key from an empty one: the length is absent, not written with its
    // starting value.
    QVERIFY(!api_Profiles::findIni(t21, QStringLiteral("Longueur Cr\u00e2nio-Caudale (mm)"), record));
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("IDENTITE"), QStringLiteral("RUE"), {}, record)),
             QStringLiteral("2 quai"));
}

void TestRecordCommands::storedUltrasoundCountsAsEntered_data()
{
    QTest::addColumn<QByteArray>("t21");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<int>("crl");
    // Columns: the T21 lines added to the record, whether the panel should count the ultrasound as
    // entered, and the expected length slider. 55 is the starting length when no length is read.
    QTest::newRow("no measure") << QByteArray() << false << 55;
    QTest::newRow("empty measure") << QByteArray("Longueur Cr\xE2nio-Caudale (mm)=\r\nNuque Mesur\xE9""e (mm)=\r\n") << false << 55;
    QTest::newRow("length and translucency") << QByteArray("Longueur Cr\xE2nio-Caudale (mm)=62\r\nNuque Mesur\xE9""e (mm)=2,5\r\n")
                                             << true << 62;
    // Stored starting values still count as entered; what matters is that both keys hold a value.
    QTest::newRow("the starting values, stored")
        << QByteArray("Longueur Cr\xE2nio-Caudale (mm)=55\r\nNuque Mesur\xE9""e (mm)=1,5\r\n") << true << 55;
    // One measure without the other gives no risk to go by.
    QTest::newRow("translucency only") << QByteArray("Nuque Mesur\xE9""e (mm)=2,1\r\n") << false << 55;
    // The slider shows the stored 62, although a length alone does not count as entered.
    QTest::newRow("length only") << QByteArray("Longueur Cr\xE2nio-Caudale (mm)=62\r\n") << false << 62;
}

void TestRecordCommands::storedUltrasoundCountsAsEntered()
{
    QFETCH(QByteArray, t21);
    QFETCH(bool, entered);
    QFETCH(int, crl);
    ReadyProgram p(false);
    const QString record = p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    QVERIFY(writeBytes(record, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\nDate de Naissance=03/02/1974\r\n[T21]\r\n"
                               "DOSSIER=MARTIN ANNE 2009 1G1P\r\n" + t21));
    ApiRegKey::write(QStringLiteral("DERNIER"), record);
    Form1 form;
    QVERIFY(form.startUp());
    QVERIFY(p.prompts->records().isEmpty()); // a measure left out is no damaged value
    const RiskWidgets& w = form.panel()->widgets();
    QCOMPARE(w.sb_LCC->value(), crl);
    QCOMPARE(form.panel()->values().ultrasoundEntered, entered);
    // The translucency result is coloured only when the ultrasound counts as entered. Otherwise
    // its backColour property stays invalid.
    QCOMPARE(w.rr_CN->property("backColour").isValid(), entered);
    // In every row, loading alone leaves the record unmodified.
    QVERIFY(!form.isModified());
}

// A hand-made record whose stored expected delivery contradicts its start of pregnancy shows
// (and puts in letters) the delivery of that start: nine months on.
void TestRecordCommands::deliveryDateFollowsTheStartOfPregnancy()
{
    ReadyProgram p(false);
    const QString record = p.work + QStringLiteral("/MARTIN ANNE 2026 1G1P.T21");
    QVERIFY(writeBytes(record, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\n[T21]\r\nDOSSIER=MARTIN ANNE 2026 1G1P\r\n"
                               "Date DR=06/09/2026\r\nDDG=20/09/2026\r\n"
                               "Date Pr\xE9sum\xE9\x65 de l'Accouchement=13/12/2026\r\n"));
    ApiRegKey::write(QStringLiteral("DERNIER"), record);
    Form1 form;
    QVERIFY(form.startUp());
    // A start of pregnancy of 20/09/2026 plus nine months gives 20/06/2027. The stored 13/12/2026
    // plays no part in what is shown.
    QCOMPARE(form.panel()->widgets().Label_DPA->text(), QStringLiteral("20/06/2027"));
}

// A record opened after another shows its own measures, or none: a measure it does not hold
// (missing or unreadable) shows the starting value of a new record, never the one of the record
// shown before, and no laboratory value of that record stays in the serum frame.
void TestRecordCommands::nothingOfTheRecordBeforeStays_data()
{
    // These lines are inserted just before the second record's display section.
    QTest::addColumn<QByteArray>("t21"); // the second record's measures
    QTest::addColumn<int>("crl");
    QTest::addColumn<int>("nt");         // tenths of a millimetre
    // 55 and 15 are the starting values: a length of 55 mm and a translucency of 1,5 mm.
    QTest::newRow("no measure") << QByteArray() << 55 << 15;
    QTest::newRow("unreadable length") << QByteArray("Longueur Cr\xe2nio-Caudale (mm)=soixante\r\n") << 55 << 15;
    QTest::newRow("length only") << QByteArray("Longueur Cr\xe2nio-Caudale (mm)=70\r\n") << 70 << 18; // its median
    // A stored translucency of 2,1 shows as 21 tenths, while the length falls back to 55.
    QTest::newRow("translucency only") << QByteArray("Nuque Mesur\xe9\x65 (mm)=2,1\r\n") << 55 << 21;
}

void TestRecordCommands::nothingOfTheRecordBeforeStays()
{
    QFETCH(QByteArray, t21);
    QFETCH(int, crl);
    QFETCH(int, nt);
    ReadyProgram p(false);
    const QString first = p.work + QStringLiteral("/DUPONT MARIE 2009 1G1P.T21");
    // The first record holds 62 and 2,5 and a serum value of 350. None of these is a starting
    // value, so any of them left on screen would show.
    QVERIFY(writeBytes(first, "[IDENTITE]\r\nNOM=DUPONT\r\nPRENOM=MARIE\r\n[T21]\r\nDOSSIER=DUPONT MARIE 2009 1G1P\r\n"
                              "Longueur Cr\xe2nio-Caudale (mm)=62\r\nNuque Mesur\xe9\x65 (mm)=2,5\r\nS\xe9roTest=350\r\n"
                              "[AFFICHAGE]\r\nSERO=Vrai\r\n"));
    const QString second = p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    QVERIFY(writeBytes(second, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\n[T21]\r\nDOSSIER=MARTIN ANNE 2009 1G1P\r\n" + t21
                               + "[AFFICHAGE]\r\nSERO=Vrai\r\n"));
    // Made the last record so that startUp opens it before the second is opened over it.
    ApiRegKey::write(QStringLiteral("DERNIER"), first);
    Form1 form;
    QVERIFY(form.startUp());
    const RiskWidgets& w = form.panel()->widgets();
    QCOMPARE(w.sb_LCC->value(), 62);
    QCOMPARE(w.rr_MS->text(), QStringLiteral("350"));
    form.records()->openChosen(second);
    QCOMPARE(w.Nom->text(), QStringLiteral("MARTIN"));
    QCOMPARE(w.sb_LCC->value(), crl);
    QCOMPARE(w.sb_CN->value(), nt);
    // No row counts as entered, since one measure alone or none is not enough.
    QVERIFY(!form.panel()->values().ultrasoundEntered);
    QCOMPARE(w.rr_MS->text(), QString());
    // Both records show the serum frame. The second holds no serum value, so the frame is empty
    // and no laboratory value counts as entered.
    QVERIFY(!form.panel()->laboratoryEntered());
}

// QTEST_MAIN builds the application and runs the private slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRecordCommands)
#include "tst_record_commands.moc"
