// The options console: write protection of many records at once, the start-up option's round
// trip through the console and the next start-up, the association step with and without an
// installed package's association, the lists tab and the practice fields.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "platform/FileAssociation.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/RecordingDesktop.h"
#include "platform/Settings.h"
#include "tools/ConsoleLists.h"
#include "tools/OptionsConsole.h"
#include "tools/RecordProtection.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;

namespace {

// Ten records, three of them DUPONT's, and a file that is no record.
QStringList makeRecords(const QString& folder)
{
    // The names mix cases and include DUPONTEL, which contains DUP without being a DUPONT record.
    // A case-insensitive filter on "DUP" therefore matches three records: both DUPONTs and
    // DUPONTEL.
    const QStringList names{
        "DUPONT MARIE 2009 1G1P.T21", "dupont anne 2008 2G1P.t21", "MARTIN ANNE 2009 1G0P.T21",
        "BERNARD LEA 2009 1G0P.T21", "PETIT EVE 2009 3G2P.T21", "DUPONTEL ROSE 2007 1G0P.T21",
        "ROUX ZOE 2009 1G0P.T21", "FAURE IDA 2009 1G0P.T21", "BLANC AMY 2009 2G1P.T21",
        "GIRARD EMMA 2009 1G0P.T21"};
    // Every record gets the same minimal identity section, since only the file names matter to the
    // filter and protection checks.
    for (const QString& name : names)
        writeBytes(paths::join(folder, name), "[IDENTITE]\r\nNOM=X\r\n");
    // The notes file shares the DUPONT prefix but not the record extension, and it is left out of
    // the returned names. Callers comparing against the result therefore expect exactly ten
    // records.
    writeBytes(paths::join(folder, "DUPONT notes.txt"), "notes");
    return names;
}

// Every file in the folder is checked, record or not, so a read-only notes file would also show up
// here.
QStringList readOnlyFiles(const QString& folder)
{
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (paths::isReadOnly(paths::join(folder, name)))
            found << name;
    return found;
}

tools::OptionsConsole* openConsole(Form1& form)
{
    form.action(QStringLiteral("mnuDEBUG"))->trigger();
    return form.findChild<tools::OptionsConsole*>(QStringLiteral("frm_DEBUG"));
}

// A missing widget only produces a warning naming it, and null is returned to the caller.
template <typename T>
T* child(QWidget* w, const QString& name)
{
    T* found = w->findChild<T*>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

} // namespace

// Each slot with a _data twin runs once per row added there, with the columns read back by name
// through QFETCH.
class TestOptionsConsole : public QObject {
    Q_OBJECT
private slots:
    void listedRecords_data();
    void listedRecords();
    void protectsThreeOfTenAtOnce_data();
    void protectsThreeOfTenAtOnce();
    void protectionSkipsMissingFiles();
    void startUpRoundTrip_data();
    void startUpRoundTrip();
    void associationStep_data();
    void associationStep();
    void rtfAssociation_data();
    void rtfAssociation();
    void listsTab_data();
    void listsTab();
    void reloadsFirstNames();
    void practiceFields();
    void grids();
};

void TestOptionsConsole::listedRecords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    // The expected order ignores case: "dupont anne" sorts before "DUPONT MARIE", and the space
    // after DUPONT sorts before the E of DUPONTEL.
    QTest::newRow("DUP, any case") << "DUP"
        << QStringList{"dupont anne 2008 2G1P.t21", "DUPONT MARIE 2009 1G1P.T21", "DUPONTEL ROSE 2007 1G0P.T21"};
    QTest::newRow("nothing typed lists the ten") << "" << QStringList();
    // A trailing semicolon must act as plain "ANNE" and must not add an empty pattern that would
    // match every record.
    QTest::newRow("a ; starts no second pattern") << "ANNE;" << QStringList{"dupont anne 2008 2G1P.t21", "MARTIN ANNE 2009 1G0P.T21"};
    QTest::newRow("no match") << "ZZZ" << QStringList();
}

void TestOptionsConsole::listedRecords()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    Sandbox sandbox;
    const QString folder = sandbox.path("work");
    QDir().mkpath(folder);
    const QStringList all = makeRecords(folder);
    // The listing is computed directly from the folder, without any window.
    const QStringList got = tools::listedRecords(folder, typed);
    if (typed.isEmpty())
        QCOMPARE(got.size(), all.size());
    else
        QCOMPARE(got, listed);
    // Checked in every row, whatever the fetched data: with "DUP" the wildcard becomes
    // "*DUP*.T21".
    QCOMPARE(tools::protectionPattern(QStringLiteral("DUP")), QStringLiteral("*DUP*.T21"));
}

void TestOptionsConsole::protectsThreeOfTenAtOnce_data()
{
    QTest::addColumn<bool>("bySelection"); // three selected and "Protéger", or listed and "<< Tout protéger"
    QTest::newRow("listed by the filter") << false;
    QTest::newRow("selected in the list") << true;
}

void TestOptionsConsole::protectsThreeOfTenAtOnce()
{
    QFETCH(bool, bySelection);
    ReadyProgram p(false);
    makeRecords(p.work);
    Form1 form;
    QVERIFY(form.startUp());
    tools::OptionsConsole* console = openConsole(form);
    QVERIFY(console && console->isVisible());
    auto* filter = child<QLineEdit>(console, "Text1");
    auto* list = child<QListWidget>(console, "File1");
    const QStringList dupont{"DUPONT MARIE 2009 1G1P.T21", "dupont anne 2008 2G1P.t21", "DUPONTEL ROSE 2007 1G0P.T21"};
    // On opening, all ten records are listed and the notes file is not, before any filter is
    // typed.
    QCOMPARE(list->count(), 10);
    // Cleared so that the later checks through last() and isEmpty() see only prompts raised by
    // this test's clicks.
    p.prompts->clear();

    if (bySelection) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(dupont.contains(list->item(i)->text()));
        child<QPushButton>(console, "btn_prot")->click();
        // Protecting a selection raises no prompt, so nothing is queued in this branch.
        QVERIFY(p.prompts->records().isEmpty());
    } else {
        filter->setText(QStringLiteral("DUP"));
        // Typing in the filter narrows the list at once, without pressing any button.
        QCOMPARE(list->count(), 3);
        p.prompts->queue("ok");
        child<QPushButton>(console, "Command7")->click();
        QCOMPARE(p.prompts->records().last().text, QStringLiteral("3 fichiers verrouillés"));
    }
    // Both lists are sorted case-sensitively because QDir's order and the literal order differ;
    // sorting both the same way makes the comparison independent of order.
    QStringList expected = dupont;
    expected.sort(Qt::CaseSensitive);
    QStringList locked = readOnlyFiles(p.work);
    locked.sort(Qt::CaseSensitive);
    QCOMPARE(locked, expected);

    // The whole list: three of ten are protected, and exactly those are left selected.
    filter->clear();
    p.prompts->queue("ok");
    child<QPushButton>(console, "Command9")->click();
    QCOMPARE(p.prompts->records().last().text, QStringLiteral("3 fichiers verrouillés sur 10"));
    QStringList selected;
    for (QListWidgetItem* item : list->selectedItems())
        selected << item->text();
    selected.sort(Qt::CaseSensitive);
    QCOMPARE(selected, expected);

    // And back.
    if (bySelection) {
        // NoUpdate makes one of the three current while keeping all three selected. In that state
        // the test expects the unprotect button to be shown.
        list->setCurrentItem(list->selectedItems().first(), QItemSelectionModel::NoUpdate);
        auto* unprotect = child<QPushButton>(console, "btn_deprot");
        QVERIFY(!unprotect->isHidden());
        QCOMPARE(unprotect->text(), QStringLiteral("Déprotéger"));
        unprotect->click();
        // After unprotecting, the selection is expected to be empty.
        QVERIFY(list->selectedItems().isEmpty());
    } else {
        // Lower-case "dup" lists the same three records as "DUP", so unprotection covers exactly
        // what was protected.
        filter->setText(QStringLiteral("dup"));
        p.prompts->queue("ok");
        child<QPushButton>(console, "Command8")->click();
        QCOMPARE(p.prompts->records().last().text, QStringLiteral("3 fichiers déverrouillés"));
    }
    QCOMPARE(readOnlyFiles(p.work), QStringList());
    // No prompt anywhere in the run may be recorded as a failure.
    QVERIFY(p.prompts->failures().isEmpty());
}

void TestOptionsConsole::protectionSkipsMissingFiles()
{
    Sandbox sandbox;
    const QString folder = sandbox.path("work");
    QDir().mkpath(folder);
    writeBytes(folder + "/A.T21", "x");
    // QFile::link makes a symbolic link on Unix, which here points at A.T21.
    QFile::link(folder + "/A.T21", folder + "/LINK.T21");
    // A vanished file and a link are skipped; the count is the list's.
    QCOMPARE(tools::setRecordsProtected(folder, {"A.T21", "GONE.T21", "LINK.T21"}, true), 3);
    QVERIFY(paths::isReadOnly(folder + "/A.T21"));
    // Only A.T21 is reported. The missing name is not listed, and neither is the link, even though
    // its target is now read-only.
    QCOMPARE(tools::protectedRecords(folder, {"A.T21", "GONE.T21", "LINK.T21"}), QStringList{"A.T21"});
    // Unprotecting a single name returns 1 and clears the read-only flag.
    QCOMPARE(tools::setRecordsProtected(folder, {"A.T21"}, false), 1);
    QVERIFY(!paths::isReadOnly(folder + "/A.T21"));
}

void TestOptionsConsole::startUpRoundTrip_data()
{
    QTest::addColumn<bool>("askBefore");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("dialogNext");
    // Each row starts from the opposite stored state, so the click always changes the value.
    // Option 1 stores "Faux" and suppresses the dialog next time; option 0 stores "Vrai" and
    // brings it back.
    QTest::newRow("reopen the last record") << true << "StartUp_MODE(1)" << "Faux" << false;
    QTest::newRow("ask again") << false << "StartUp_MODE(0)" << "Vrai" << true;
}

void TestOptionsConsole::startUpRoundTrip()
{
    QFETCH(bool, askBefore);
    QFETCH(QString, option);
    QFETCH(QString, stored);
    QFETCH(bool, dialogNext);
    ReadyProgram p(askBefore);
    const QString last = p.work + QStringLiteral("/MARTIN ANNE 2009 1G0P.T21");
    QVERIFY(writeBytes(last, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\n[T21]\r\nDOSSIER=MARTIN ANNE 2009 1G0P\r\n"));
    ApiRegKey::write(QStringLiteral("DERNIER"), last);
    {
        Form1 form;
        QVERIFY(form.startUp());
        // When asking at start-up, the open dialog may be up; it is closed before the menu is
        // used.
        if (auto* dialog = form.findChild<QDialog*>(QStringLiteral("Dialog_OPEN")))
            dialog->close();
        tools::OptionsConsole* console = openConsole(form);
        QVERIFY(console);
        // The console shows the stored option.
        QCOMPARE(child<QRadioButton>(console, "StartUp_MODE(0)")->isChecked(), askBefore);
        child<QRadioButton>(console, option)->click();
        child<QPushButton>(console, "cmdOK")->click();
        QVERIFY(console->isHidden());
        QCOMPARE(ApiRegKey::read(QStringLiteral("StartUp_MODE")), stored);
        // Kept hidden: reopening shows the same choice.
        QCOMPARE(openConsole(form), console);
        QVERIFY(child<QRadioButton>(console, option)->isChecked());
        // The close sequence writes the console's option again.
        ApiRegKey::remove(QStringLiteral("StartUp_MODE"));
        QVERIFY(form.close());
        QCOMPARE(ApiRegKey::read(QStringLiteral("StartUp_MODE")), stored);
    }
    Form1 again;
    QVERIFY(again.startUp());
    auto* dialog = again.findChild<QDialog*>(QStringLiteral("Dialog_OPEN"));
    // The dialog pointer may be null; the && avoids using it in that case.
    QCOMPARE(dialog && dialog->isVisible(), dialogNext);
    QCOMPARE(again.state().recordFile, last);
}

void TestOptionsConsole::associationStep_data()
{
    QTest::addColumn<bool>("systemWide");
    QTest::addColumn<QString>("answer");
    QTest::newRow("per-user association written") << false << "ok";
    QTest::newRow("installed package's association kept") << true << "ok";
    QTest::newRow("cancelled") << false << "cancel";
}

void TestOptionsConsole::associationStep()
{
    QFETCH(bool, systemWide);
    QFETCH(QString, answer);
    ReadyProgram p(false);
    qputenv("VELMARINE_NO_MIME_TOOLS", "1");
    const QString sys = p.sandbox.path("sys");
    // XDG_DATA_DIRS is pointed at the sandbox, so only files written below count as system-wide.
    qputenv("XDG_DATA_DIRS", sys.toUtf8());
    if (systemWide) {
        // Only in the system-wide row, the packaged mime and desktop files are copied into that
        // system directory.
        const QString dist = testsupport::sourcePath(QStringLiteral("dist/linux/"));
        QVERIFY(writeBytes(sys + "/mime/packages/velmarine.xml", readBytes(dist + "velmarine.xml")));
        QVERIFY(writeBytes(sys + "/applications/fr.corvane.Velmarine.desktop",
                           readBytes(dist + "fr.corvane.Velmarine.desktop")));
    }
    {
        Form1 form;
        QVERIFY(form.startUp());
        tools::OptionsConsole* console = openConsole(form);
        p.prompts->clear();
        // The first answer goes to the confirmation. After "ok" a second message follows, so a
        // second answer is queued; after cancel nothing more is asked.
        p.prompts->queue(answer);
        if (answer == "ok")
            p.prompts->queue("ok");
        child<QPushButton>(console, "Command10")->click();
        const auto& asked = p.prompts->records();
        QCOMPARE(asked.first().title, QStringLiteral("CONFIRMER l'ASSOCIATION ???"));
        QVERIFY(asked.first().text.startsWith("Associer l'extension T21 au programme VELMARINE.EXE\r\n"));
        const QString desktopFile = paths::xdgDataHome() + "/applications/" + fileassoc::desktopFileName("t21");
        const QString mimeFile = paths::xdgDataHome() + "/mime/packages/" + fileassoc::mimePackageFileName("t21");
        // Per-user files are expected only when confirmed with no system-wide association present.
        // With the package's files, nothing is written and the second message names the system
        // desktop file instead of the executable.
        const bool written = answer == "ok" && !systemWide;
        QCOMPARE(QFile::exists(desktopFile), written);
        QCOMPARE(QFile::exists(mimeFile), written);
        if (answer == "ok") {
            QCOMPARE(asked.size(), 2);
            QVERIFY(asked.at(1).text.contains(systemWide ? sys + "/applications/fr.corvane.Velmarine.desktop"
                                                         : QCoreApplication::applicationFilePath()));
        }
        if (written)
            QVERIFY(readBytes(desktopFile).contains("Name=Fichier Trisomie 21\n"));
        QVERIFY(p.prompts->failures().isEmpty());
        form.close();
    }
    // Both variables are unset after the form block so later slots see the normal environment.
    qunsetenv("VELMARINE_NO_MIME_TOOLS");
    qunsetenv("XDG_DATA_DIRS");
}

void TestOptionsConsole::rtfAssociation_data()
{
    QTest::addColumn<bool>("editorInstalled");
    QTest::newRow("an editor on the path") << true;
    QTest::newRow("no editor") << false;
}

void TestOptionsConsole::rtfAssociation()
{
    QFETCH(bool, editorInstalled);
    ReadyProgram p(false);
    const QByteArray path = qgetenv("PATH");
    const QString bin = p.sandbox.path("bin");
    QDir().mkpath(bin);
    const QString editor = bin + "/abiword";
    if (editorInstalled) {
        // A shell script that exits 0, made owner-executable so that a PATH search accepts it.
        QVERIFY(writeBytes(editor, "#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", bin.toUtf8());
    qputenv("VELMARINE_NO_MIME_TOOLS", "1");
    {
        Form1 form;
        QVERIFY(form.startUp());
        tools::OptionsConsole* console = openConsole(form);
        p.prompts->clear();
        p.prompts->queue("ok");
        child<QPushButton>(console, "Command20")->click();
        // Each row records one prompt; without an editor, that prompt is the not-found message
        // checked below.
        QCOMPARE(p.prompts->records().size(), 1);
        const QString desktopFile = paths::xdgDataHome() + "/applications/" + fileassoc::desktopFileName("rtf");
        QCOMPARE(QFile::exists(desktopFile), editorInstalled);
        if (editorInstalled) {
            // The desktop entry must name the found editor by its full sandbox path.
            QVERIFY(readBytes(desktopFile).contains(editor.toUtf8()));
            QVERIFY(readBytes(desktopFile).contains("Name=Document RTF\n"));
        } else {
            QCOMPARE(p.prompts->records().first().text, QStringLiteral("Aucun programme trouvé pour ouvrir les fichiers RTF"));
        }
        form.close();
    }
    qputenv("PATH", path);
    qunsetenv("VELMARINE_NO_MIME_TOOLS");
}

void TestOptionsConsole::listsTab_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("onDisk"); // the file's name as it stands in the configuration folder
    QTest::newRow("history") << "Command12" << "historique.ini";
    QTest::newRow("first-name history") << "Command13" << "PRENOMS.INI";
    QTest::newRow("mothers' first names") << "Command14" << "Prenoms.txt";
    QTest::newRow("newborns' first names") << "Command15" << "PRENOMS_ENFANTS.TXT";
    QTest::newRow("laboratories") << "Command16" << "LABOS.TXT";
    // No file is written for this row, so the expected path takes its name from listButtons. The
    // console opens that path even though the file does not exist.
    QTest::newRow("maternity units, not there yet") << "Command17" << "";
}

void TestOptionsConsole::listsTab()
{
    QFETCH(QString, button);
    QFETCH(QString, onDisk);
    ReadyProgram p(false);
    if (!onDisk.isEmpty())
        QVERIFY(writeBytes(p.config() + "/" + onDisk, "A\r\n"));
    // The guard records desktop calls instead of launching an editor. It is cleared after start-up
    // so that only the click's call is compared.
    desktop::RecordingDesktopGuard desk;
    Form1 form;
    QVERIFY(form.startUp());
    tools::OptionsConsole* console = openConsole(form);
    desk->clear();
    child<QPushButton>(console, button)->click();
    QString fileName;
    // The button's own file name is used only when onDisk is empty. Otherwise the expected path
    // keeps the on-disk spelling, such as "Prenoms.txt", so the existing file must be opened under
    // its actual case.
    for (const tools::ListButton& b : tools::listButtons())
        if (b.name == button)
            fileName = b.fileName;
    const QString expected = p.config() + "/" + (onDisk.isEmpty() ? fileName : onDisk);
    QCOMPARE(desk->calls(), QStringList{"openInTextEditor " + expected});
    form.close();
}

void TestOptionsConsole::reloadsFirstNames()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    auto* prenom = form.findChild<QComboBox*>(QStringLiteral("Prenom"));
    QVERIFY(prenom);
    // The file is written after start-up, so ZELIE is absent until Command21 reloads the list.
    QVERIFY(writeBytes(p.config() + "/PRENOMS.TXT", "ZELIE\r\nAGATHE\r\n"));
    QCOMPARE(prenom->findText("ZELIE"), -1);
    child<QPushButton>(openConsole(form), "Command21")->click();
    QVERIFY(prenom->findText("ZELIE") >= 0);
    QVERIFY(prenom->findText("AGATHE") >= 0);
    form.close();
}

void TestOptionsConsole::practiceFields()
{
    ReadyProgram p(false);
    // Removed so the address starts unset, whatever ReadyProgram stored.
    ApiRegKey::remove(QStringLiteral("MEDECIN_ADR"));
    Form1 form;
    QVERIFY(form.startUp());
    tools::OptionsConsole* console = openConsole(form);
    const QByteArray iniBefore = readBytes(p.appIni());
    child<QTabWidget>(console, "SSTab1")->setCurrentIndex(7);
    // Nothing stored shows empty fields; showing them writes nothing.
    QCOMPARE(child<QLineEdit>(console, "DOCTEUR")->text(), QStringLiteral("Velmarine"));
    for (const char* name : {"LIEU", "TEL", "FAX", "MEL"})
        QCOMPARE(child<QLineEdit>(console, name)->text(), QString());
    QCOMPARE(readBytes(p.appIni()), iniBefore);
    // Leaving a field stores it as typed; the address is stored at every change.
    auto* lieu = child<QLineEdit>(console, "LIEU");
    // The leading and trailing spaces are kept, showing the value is stored untrimmed.
    lieu->setText(QStringLiteral(" Saint-Étienne "));
    QTest::keyClick(lieu, Qt::Key_Return);
    QCOMPARE(ApiRegKey::read(QStringLiteral("MEDECIN_ADR")), QStringLiteral(" Saint-Étienne "));
    auto* tel = child<QLineEdit>(console, "TEL");
    tel->setText(QStringLiteral("04 77 00 00 00"));
    QCOMPARE(api_Profiles::findIni("CABINET", "TEL", p.appIni()), std::optional<QString>());
    QTest::keyClick(tel, Qt::Key_Return);
    QCOMPARE(api_Profiles::findIni("CABINET", "TEL", p.appIni()), std::optional<QString>("04 77 00 00 00"));
    // MEL is read back right after setText, with no key press.
    child<QLineEdit>(console, "MEL")->setText(QStringLiteral("cabinet@exemple.fr"));
    QCOMPARE(api_Profiles::findIni("CABINET", "MEL", p.appIni()), std::optional<QString>("cabinet@exemple.fr"));
    QVERIFY(p.prompts->failures().isEmpty());
    form.close();
}

void TestOptionsConsole::grids()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    // A typed identity gives the patient grid a name to show in its first row.
    typeIdentity(form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
    tools::OptionsConsole* console = openConsole(form);
    auto* paths = child<QTableWidget>(console, "MSFlexGrid1");
    // The paths grid has six rows, from the work folder in row 0 to the application ini file in
    // row 5.
    QCOMPARE(paths->rowCount(), 6);
    QCOMPARE(paths->item(0, 0)->text(), QStringLiteral("DOSSIER_TRAVAIL"));
    QCOMPARE(paths->item(0, 1)->text(), p.work);
    QCOMPARE(paths->item(5, 1)->text(), form.state().appIniFile);
    auto* patient = child<QTableWidget>(console, "MSFlexGrid2");
    QCOMPARE(patient->rowCount(), 8);
    QCOMPARE(patient->item(0, 1)->text(), QStringLiteral("DUPONT"));
    // Rows 3 and 5 are compared with the form's state, so the grid mirrors the current record's
    // name and path.
    QCOMPARE(patient->item(3, 1)->text(), form.state().recordName);
    QCOMPARE(patient->item(5, 1)->text(), form.state().recordPath);
    auto* ordo = child<QTableWidget>(console, "MSFlexGrid3");
    // The first value of the third grid is ENTETE.INI in the configuration folder.
    QCOMPARE(ordo->item(0, 1)->text(), p.config() + QStringLiteral("/ENTETE.INI"));
    form.close();
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestOptionsConsole)
#include "tst_options_console.moc"
