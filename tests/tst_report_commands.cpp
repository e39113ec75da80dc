// The report commands of the main window in-process: the clipboard report, the HTML sheets and
// the HPRIM export with their questions, replace confirmations and write failures, screen
// printing (monochrome, hidden bars, one PDF page, everything put back) and the page set-up.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "core/Windows1252.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/RecordingDesktop.h"
#include "records/RecordCommands.h"
#include "reports/HprimReport.h"
#include "reports/HtmlReport.h"
#include "reports/TextReport.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace testsupport;
using prompts::Buttons;
using prompts::Icon;
using prompts::PromptRecord;

namespace {

const QString kSerumRecordName = QStringLiteral("MARTIN HÉLÈNE 2009 2G1P");

// A started main window with a record of tests/data/batch/ open, prompts scripted, the
// desktop recorded and the record modified by another window (a value no report shows).
struct OpenedRecord {
    // Declared before form, so it is destroyed after the window (members are destroyed in reverse
    // order); the tests read its work folder, sandbox and scripted prompts.
    ReadyProgram program;
    desktop::RecordingDesktopGuard desktop;
    // Destroyed first of the members, before the recorded desktop and the program it runs in.
    std::unique_ptr<Form1> form;
    QString recordPath;

    // Copies the batch file into the work folder, opens the copy, clears what start-up and opening
    // recorded, then edits once so every test begins with a modified record and empty prompt and
    // desktop logs.
    explicit OpenedRecord(const QString& dataFile = QStringLiteral("serum.t21"))
    {
        form = std::make_unique<Form1>();
        form->startUp();
        recordPath = program.work + QLatin1Char('/') + dataFile;
        // The record is opened from a copy so that saves and exports never touch tests/data.
        writeBytes(recordPath, readBytes(dataPath(QStringLiteral("batch/") + dataFile)));
        form->records()->openChosen(recordPath);
        // Cleared here so prompt counts and indexes in each test start from the command under
        // test.
        program.prompts->clear();
        desktop->clear();
        // Leaves isModified() true; several tests then check whether a command clears the flag or
        // leaves it set.
        edit();
    }
    // Each call writes the next count (1, 2, …) under ESSAI/CLE, so a later call still writes a
    // value different from the one last stored.
    void edit() const { form->record().set(QStringLiteral("ESSAI"), QStringLiteral("CLE"), QString::number(++edits)); }
    // Mutable so the const edit() can count its calls.
    mutable int edits = 0;

    const RiskWidgets& widgets() const { return form->panel()->widgets(); }
    // Looks the action up by object name through the form; toolbar buttons such as Copier are
    // found through leftToolbar() instead.
    void trigger(const char* action) const { form->action(QString::fromLatin1(action))->trigger(); }
    // Queues answers in the order the prompts will be asked; the tests pass ok or cancel for
    // questions and the typed text or chosen path for input and save dialogs.
    void answer(const QStringList& answers)
    {
        for (const QString& a : answers)
            program.prompts->queue(a);
    }
    // Every prompt shown since the last clear, in order.
    const QList<PromptRecord>& prompts() { return program.prompts->records(); }
    QStringList titles()
    {
        QStringList out;
        for (const PromptRecord& r : prompts())
            out << r.title;
        return out;
    }
    // The path a sheet of that name gets in the current record's patient folder.
    QString patientFile(const QString& name) const { return form->state().patientFolder + QLatin1Char('/') + name; }
};

// Pixels of the red, orange and green bands (strong colours); black, white and greys are not.
int bandColouredPixels(const QImage& image)
{
    // Converted so pixel() yields a plain RGB value whatever format the grab or PDF render used.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = QColor::fromRgb(rgb.pixel(x, y));
            // Pure red (255,0,0) has saturation 1 and value 1 and counts; a grey such as
            // (128,128,128) has saturation 0 and black has value 0, so neither counts.
            count += c.hsvSaturationF() > 0.6 && c.valueF() > 0.5;
        }
    return count;
}

// Returns bare file names; callers prepend the folder themselves.
QStringList pdfFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

} // namespace

class TestReportCommands : public QObject {
    Q_OBJECT
private slots:
    void commandsAreConnected();
    void clipboard_data();
    void clipboard();
    void snapshotStripsTheMissingName();
    void htmlSheet_data();
    void htmlSheet();
    void htmlPathQuestionCancelled();
    void htmlAsksForAName_data();
    void htmlAsksForAName();
    void htmlWriteFailure_data();
    void htmlWriteFailure();
    void hprimExport();
    void hprimByItsShortcut();
    void hprimStatusLineAfterASave();
    void hprimCancelAndFailure_data();
    void hprimCancelAndFailure();
    void printing_data();
    void printing();
    void printSetup_data();
    void printSetup();
};

// Checks that every report action is enabled and has its shortcut, and that it sits visibly in the
// File menu; the HPRIM export is reachable only by F8.
void TestReportCommands::commandsAreConnected()
{
    OpenedRecord r;
    struct Expected {
        const char* name;
        const char* shortcut;
        bool visible;
    };
    const QMenu* file = r.form->findChild<QMenu*>(QStringLiteral("mnuFile"));
    QVERIFY(file);
    for (const Expected& e : {Expected{"mnuClipCOPY", "Ctrl+C", true}, Expected{"mnuHTML", "", true},
                              Expected{"mnuHTML_TRIPLO", "F6", true}, Expected{"mnuExpHPRIM", "F8", false},
                              Expected{"mnuPrintFORM", "F5", true}, Expected{"mnu_Print_Config", "", true}}) {
        QAction* a = r.form->action(QString::fromLatin1(e.name));
        QVERIFY2(a && a->isEnabled(), e.name);
        // An empty string gives an empty QKeySequence, so mnuHTML and mnu_Print_Config must have
        // no shortcut.
        QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(e.shortcut)));
        // Both conditions are needed: false means the action is either not in the File menu or
        // hidden there.
        const bool inMenu = file->actions().contains(a) && a->isVisible();
        QCOMPARE(inMenu, e.visible);
    }
    // The two left-toolbar buttons are found by object name and must be enabled too.
    for (const char* key : {"Copier", "Imprimer"}) {
        QAction* a = r.form->leftToolbar()->findChild<QAction*>(QString::fromLatin1(key));
        QVERIFY2(a && a->isEnabled(), key);
    }
}

void TestReportCommands::clipboard_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("answer");
    QTest::newRow("menu, OK") << QStringLiteral("mnuClipCOPY") << QStringLiteral("ok");
    QTest::newRow("menu, Cancel") << QStringLiteral("mnuClipCOPY") << QStringLiteral("cancel");
    QTest::newRow("toolbar, OK") << QStringLiteral("Copier") << QStringLiteral("ok");
}

void TestReportCommands::clipboard()
{
    QFETCH(QString, trigger);
    QFETCH(QString, answer);
    OpenedRecord r;
    // A known sentinel, so a cancelled copy shows up as an unchanged clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    // Built independently from the same snapshot; the question must show exactly this text.
    const QString report = reports::textReport(r.form->snapshot());
    // Twelve CRLF-separated lines are expected for this record.
    QCOMPARE(report.split(QStringLiteral("\r\n")).size(), 12);
    QVERIFY(report.contains(QStringLiteral("Risque du Triplo-Test : 1/1000")));

    r.answer({answer});
    QAction* a = r.form->action(trigger);
    // The toolbar row passes Copier, which the form's action lookup does not return, so the left
    // toolbar is searched.
    if (!a)
        a = r.form->leftToolbar()->findChild<QAction*>(trigger);
    a->trigger();

    QCOMPARE(r.prompts().size(), 1);
    const PromptRecord& p = r.prompts().first();
    QCOMPARE(p.title, QStringLiteral("COPIER LES CALCULS DANS LE PRESSE PAPIER"));
    QCOMPARE(p.text, report);
    QCOMPARE(p.icon, Icon::Question);
    QCOMPARE(p.buttons, Buttons::OkCancel);
    QCOMPARE(QGuiApplication::clipboard()->text(), answer == QStringLiteral("ok") ? report : QStringLiteral("avant"));
    // OK: the values went to the other software, closing no longer asks; a cancelled report
    // leaves the changes to be saved.
    QCOMPARE(r.form->isModified(), answer != QStringLiteral("ok"));
}

// The sans_nom record carries a null name; the snapshot must turn it into an empty string, while
// copying the age field and the MSG status panel as shown.
void TestReportCommands::snapshotStripsTheMissingName()
{
    OpenedRecord r(QStringLiteral("sans_nom.t21"));
    QVERIFY(api_Profiles::isNul(r.form->state().recordName));
    const ReportSnapshot s = r.form->snapshot();
    QCOMPARE(s.recordName, QString());
    QCOMPARE(s.Age, r.widgets().Age->text());
    QCOMPARE(s.statusMSG, r.form->statusPanel(QStringLiteral("MSG")));
}

void TestReportCommands::htmlSheet_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("afterTripleTest");
    QTest::newRow("before the triple test") << QStringLiteral("mnuHTML") << kSerumRecordName + QStringLiteral("_POST_NUQUE.HTML") << false;
    QTest::newRow("after the triple test") << QStringLiteral("mnuHTML_TRIPLO") << kSerumRecordName + QStringLiteral("_POST_TRIPLO.HTML") << true;
}

void TestReportCommands::htmlSheet()
{
    QFETCH(QString, action);
    QFETCH(QString, fileName);
    QFETCH(bool, afterTripleTest);
    OpenedRecord r;
    const QString path = r.patientFile(fileName);
    // The sheet must land in the patient's folder under the work folder's DATA.
    QVERIFY(path.startsWith(r.program.work + QStringLiteral("/DATA/MARTIN HÉLÈNE 20-05-1979/")));
    const ReportSnapshot s = r.form->snapshot();
    // Generated from the same snapshot, so the written sheet must match it byte for byte.
    const QByteArray expected = afterTripleTest ? reports::htmlAfterTripleTest(s) : reports::htmlBeforeTripleTest(s);

    // First run: the path question only.
    r.answer({QStringLiteral("ok")});
    r.form->action(action)->trigger();
    QCOMPARE(r.titles(), QStringList{QStringLiteral("FEUILLE A IMPRIMER ?")});
    QCOMPARE(r.prompts().at(0).text, path);
    QCOMPARE(r.prompts().at(0).icon, Icon::Question);
    QCOMPARE(r.prompts().at(0).buttons, Buttons::OkCancel);
    QCOMPARE(readBytes(path), expected);
    QCOMPARE(r.desktop->calls(), QStringList{QStringLiteral("openDocument ") + path});
    QVERIFY(!r.form->isModified());

    // Second run: the replace question, accepted.
    writeBytes(path, "ancienne feuille");
    r.program.prompts->clear();
    r.desktop->clear();
    r.answer({QStringLiteral("ok"), QStringLiteral("ok")});
    r.form->action(action)->trigger();
    // The replace question is titled with the record name.
    QCOMPARE(r.titles(), (QStringList{QStringLiteral("FEUILLE A IMPRIMER ?"), kSerumRecordName}));
    QCOMPARE(r.prompts().at(1).text, QStringLiteral("Ce fichier existe déja ! , voulez vous le remplacer ?"));
    QCOMPARE(r.prompts().at(1).icon, Icon::Warning);
    QCOMPARE(r.prompts().at(1).buttons, Buttons::OkCancel);
    QCOMPARE(readBytes(path), expected);
    QCOMPARE(r.desktop->calls().size(), 1);

    // Third run: the replace question refused.
    writeBytes(path, "ancienne feuille");
    // The previous run cleared the modified flag, so the record is edited again to see whether a
    // refusal keeps it set.
    r.edit();
    r.program.prompts->clear();
    r.desktop->clear();
    // The third ok answers the SAUVEGARDE notice that follows the refusal.
    r.answer({QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("ok")});
    r.form->action(action)->trigger();
    QCOMPARE(r.titles(), (QStringList{QStringLiteral("FEUILLE A IMPRIMER ?"), kSerumRecordName, QStringLiteral("SAUVEGARDE")}));
    QCOMPARE(r.prompts().at(2).text, QStringLiteral("Annulée"));
    QCOMPARE(r.prompts().at(2).icon, Icon::Information);
    QCOMPARE(readBytes(path), QByteArray("ancienne feuille"));
    QVERIFY(r.desktop->calls().isEmpty());
    QVERIFY(r.form->isModified());
}

// Cancelling the first question writes no sheet, opens nothing and leaves the record modified.
void TestReportCommands::htmlPathQuestionCancelled()
{
    OpenedRecord r;
    r.answer({QStringLiteral("cancel")});
    r.trigger("mnuHTML");
    QCOMPARE(r.titles(), QStringList{QStringLiteral("FEUILLE A IMPRIMER ?")});
    QVERIFY(QDir(r.form->state().patientFolder).entryList({QStringLiteral("*.HTML")}).isEmpty());
    QVERIFY(r.desktop->calls().isEmpty());
    QVERIFY(r.form->isModified());
}

void TestReportCommands::htmlAsksForAName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a name given") << QStringLiteral("DUPONT");
    QTest::newRow("no name") << QStringLiteral("cancel");
}

// With no record name the triple-test sheet first asks for one. Cancelling that input ends the
// command at once. A typed name becomes the record name and the sheet's file name, and the queued
// ok answers the path question.
void TestReportCommands::htmlAsksForAName()
{
    QFETCH(QString, name);
    OpenedRecord r(QStringLiteral("sans_nom.t21"));
    const bool given = name != QStringLiteral("cancel");
    // Here cancel is queued as the input's answer, standing for a cancelled name dialog.
    r.answer({name});
    if (given)
        r.answer({QStringLiteral("ok")});
    r.trigger("mnuHTML_TRIPLO");
    QCOMPARE(r.prompts().at(0).kind, QStringLiteral("input"));
    QCOMPARE(r.prompts().at(0).title, QStringLiteral("NOM DE DOSSIER REQUIS"));
    QCOMPARE(r.prompts().at(0).text, QStringLiteral("Vous devez donnner un NOM a cette patiente"));
    QCOMPARE(r.prompts().at(0).proposed, QStringLiteral("NOM"));
    if (!given) {
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.desktop->calls().isEmpty());
        return;
    }
    QCOMPARE(r.form->state().recordName, name);
    const QString path = r.patientFile(name + QStringLiteral("_POST_TRIPLO.HTML"));
    QVERIFY(QFileInfo::exists(path));
    // No serum test: no integrated rows at the ultrasound and the triple test, no final line.
    const QByteArray sheet = readBytes(path);
    QVERIFY(!sheet.contains("RISQUE INTEGRE POUR CETTE PATIENTE"));
    QVERIFY(sheet.contains("<H2>DUPONT</H2>"));
}

void TestReportCommands::htmlWriteFailure_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("patient folder gone") << QStringLiteral("missing folder");
    QTest::newRow("read-only sheet") << QStringLiteral("read-only");
    QTest::newRow("no patient folder can be made") << QStringLiteral("no folder");
}

// Three ways the sheet cannot be written. Each ends in an ECRITURE IMPOSSIBLE error. No document
// is opened, and the record stays modified.
void TestReportCommands::htmlWriteFailure()
{
    QFETCH(QString, failure);
    OpenedRecord r;
    const QString path = r.patientFile(kSerumRecordName + QStringLiteral("_POST_NUQUE.HTML"));
    QStringList expectedTitles{QStringLiteral("FEUILLE A IMPRIMER ?")};
    QString reason;
    if (failure == QStringLiteral("missing folder")) {
        QVERIFY(QDir(r.form->state().patientFolder).removeRecursively());
        // One ok for the path question and one for the error message.
        r.answer({QStringLiteral("ok"), QStringLiteral("ok")});
        reason = QStringLiteral("Le dossier n'existe pas");
    } else if (failure == QStringLiteral("read-only")) {
        QVERIFY(writeBytes(path, "feuille protégée"));
        QVERIFY(paths::setReadOnly(path, true));
        // The existing file also brings the replace question, hence three answers and the
        // record-name title.
        r.answer({QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("ok")});
        expectedTitles << kSerumRecordName;
        reason = QStringLiteral("Le fichier est protégé en écriture");
    } else {
        // A work folder without its data folder, and a name that gives no patient folder.
        r.form->state().patientFolder.clear();
        r.form->state().dataFolder = r.program.sandbox.path(QStringLiteral("absent/DATA"));
        r.answer({QStringLiteral("ok")});
        expectedTitles.clear();
        reason = QStringLiteral("absent");
    }
    expectedTitles << QStringLiteral("ECRITURE IMPOSSIBLE");
    r.trigger("mnuHTML");
    QCOMPARE(r.titles(), expectedTitles);
    const PromptRecord& message = r.prompts().last();
    QCOMPARE(message.icon, Icon::Error);
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    // Only the first two cases have a sheet path to report at the start of the message.
    if (failure != QStringLiteral("no folder"))
        QVERIFY2(message.text.startsWith(path), qPrintable(message.text));
    QVERIFY(r.desktop->calls().isEmpty());
    QVERIFY(r.form->isModified());
    // A read-only sheet keeps its old content; otherwise no sheet may appear.
    if (failure == QStringLiteral("read-only"))
        QCOMPARE(readBytes(path), QByteArray("feuille protégée"));
    else
        QVERIFY(!QFileInfo::exists(path));
}

void TestReportCommands::hprimExport()
{
    OpenedRecord r;
    // Chosen without an extension; the export is expected to write chosen plus .HPM.
    const QString chosen = r.program.sandbox.path(QStringLiteral("export/martin"));
    // The parent folder is created so this first export can succeed.
    QDir().mkpath(QFileInfo(chosen).path());
    const QString path = chosen + QStringLiteral(".HPM");
    const QByteArray expected = reports::hprimFile(r.form->snapshot());

    r.answer({chosen});
    r.trigger("mnuExpHPRIM");
    QCOMPARE(r.prompts().size(), 1);
    const PromptRecord& dialog = r.prompts().first();
    QCOMPARE(dialog.kind, QStringLiteral("save"));
    QCOMPARE(dialog.title, QStringLiteral("Veuillez entrez le NOM du fichier HPRIM de Sauvegarde"));
    QCOMPARE(dialog.filter, QStringLiteral("*.HPM"));
    QCOMPARE(QFileInfo(dialog.proposed).fileName(), kSerumRecordName + QStringLiteral(".HPM"));
    QCOMPARE(readBytes(path), expected);
    // A successful export is opened in the text editor, and the record counts as no longer
    // modified.
    QCOMPARE(r.desktop->calls(), QStringList{QStringLiteral("openInTextEditor ") + path});
    QVERIFY(!r.form->isModified());

    // Again: the replace question, refused.
    r.program.prompts->clear();
    r.desktop->clear();
    writeBytes(path, "ancien");
    // The path already has its extension; cancel refuses the replace question and ok dismisses the
    // SAUVEGARDE notice.
    r.answer({path, QStringLiteral("cancel"), QStringLiteral("ok")});
    r.trigger("mnuExpHPRIM");
    // mid(1) skips the save dialog's title.
    QCOMPARE(r.titles().mid(1), (QStringList{kSerumRecordName, QStringLiteral("SAUVEGARDE")}));
    QCOMPARE(readBytes(path), QByteArray("ancien"));
    QVERIFY(r.desktop->calls().isEmpty());
}

void TestReportCommands::hprimByItsShortcut()
{
    OpenedRecord r;
    // The window must be active for the F8 key click to reach the hidden action's shortcut.
    r.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r.form.get()));
    // Cancelling the save dialog keeps the test to a single prompt.
    r.answer({QStringLiteral("cancel")});
    QTest::keyClick(r.form.get(), Qt::Key_F8);
    QCOMPARE(r.prompts().size(), 1);
    QCOMPARE(r.prompts().first().kind, QStringLiteral("save"));
}

void TestReportCommands::hprimStatusLineAfterASave()
{
    OpenedRecord r;
    // Saves first so the status line the export copies carries the saved record's path.
    r.trigger("mnuSAVE");
    QVERIFY(r.program.prompts->failures().isEmpty());
    const QString path = r.program.sandbox.path(QStringLiteral("apres-sauvegarde.HPM"));
    r.answer({path});
    r.trigger("mnuExpHPRIM");
    const QStringList lines = windows1252::decode(readBytes(path)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(12), r.recordPath + QStringLiteral(" => Enregistrée"));
}

void TestReportCommands::hprimCancelAndFailure_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("failureShown");
    QTest::newRow("save dialog cancelled") << QStringLiteral("cancel") << false;
    QTest::newRow("folder that does not exist") << QStringLiteral("nowhere/x.HPM") << true;
}

void TestReportCommands::hprimCancelAndFailure()
{
    QFETCH(QString, answer);
    QFETCH(bool, failureShown);
    OpenedRecord r;
    // The cancel row passes cancel verbatim; the other row points into a sandbox folder that is
    // never created.
    const QString chosen = answer == QStringLiteral("cancel") ? answer : r.program.sandbox.path(answer);
    r.answer({chosen});
    if (failureShown)
        r.answer({QStringLiteral("ok")});
    r.trigger("mnuExpHPRIM");
    // A failure adds an error prompt whose text starts with the chosen path and names the missing
    // folder.
    QCOMPARE(r.prompts().size(), failureShown ? 2 : 1);
    if (failureShown) {
        QCOMPARE(r.prompts().last().title, QStringLiteral("ECRITURE IMPOSSIBLE"));
        QVERIFY(r.prompts().last().text.startsWith(chosen));
        QVERIFY(r.prompts().last().text.contains(QStringLiteral("Le dossier n'existe pas")));
    }
    QVERIFY(r.desktop->calls().isEmpty());
    QVERIFY(r.form->isModified());
}

void TestReportCommands::printing_data()
{
    QTest::addColumn<bool>("serumShown");
    QTest::addColumn<QString>("answer");
    QTest::newRow("serum frame shown, printed") << true << QStringLiteral("ok");
    QTest::newRow("serum frame shown, cancelled") << true << QStringLiteral("cancel");
    QTest::newRow("serum frame hidden, printed") << false << QStringLiteral("ok");
    QTest::newRow("serum frame hidden, cancelled") << false << QStringLiteral("cancel");
}

void TestReportCommands::printing()
{
    QFETCH(bool, serumShown);
    QFETCH(QString, answer);
    OpenedRecord r;
    const QString prints = r.program.sandbox.path(QStringLiteral("prints"));
    // Print output is expected in this folder; the variable is unset right after the command so
    // later tests do not inherit it.
    qputenv("VELMARINE_PRINT_DIR", prints.toUtf8());
    const RiskWidgets& w = r.widgets();
    if (!serumShown)
        r.form->panel()->CacheSERO();
    QCOMPARE(w.FrameSERO->isHidden(), !serumShown);
    QCOMPARE(w.button_sero->isHidden(), serumShown);
    // State recorded before printing, to check that printing puts everything back.
    const bool modified = r.form->isModified();
    const QPalette rrAge = w.rr_AGE->palette();
    const QPalette rrCn = w.rr_CN->palette();
    const bool statusShown = !r.form->statusBar()->isHidden();
    // The window shows coloured bands: a print that kept them would be caught below.
    QVERIFY(bandColouredPixels(r.form->centralWidget()->grab().toImage()) > 0);

    struct AtQuestion {
        bool toolbarsHidden = false, serumButtonHidden = false, markersBoxHidden = false, statusHidden = false;
        QColor rrAgeBack, rrAgeText;
    } seen;
    // Runs while the print question is up, capturing the window as it is prepared for printing:
    // bars hidden, serum button and markers box hidden, rr_AGE in black on white.
    r.program.prompts->onPrompt = [&](const PromptRecord&) {
        seen.toolbarsHidden = r.form->leftToolbar()->isHidden() && r.form->rightToolbar()->isHidden();
        seen.serumButtonHidden = w.button_sero->isHidden();
        seen.markersBoxHidden = w.chk_marqueurs_nonfaits->isHidden();
        seen.statusHidden = r.form->statusBar()->isHidden();
        seen.rrAgeBack = w.rr_AGE->palette().color(QPalette::Base);
        seen.rrAgeText = w.rr_AGE->palette().color(QPalette::Text);
    };
    r.answer({answer});
    r.trigger("mnuPrintFORM");
    // Reset so later prompts do not write into the captured locals.
    r.program.prompts->onPrompt = nullptr;
    qunsetenv("VELMARINE_PRINT_DIR");

    QCOMPARE(r.prompts().size(), 1);
    QCOMPARE(r.prompts().first().text, QStringLiteral("Imprimer le formulaire ?"));
    QCOMPARE(r.prompts().first().title, QStringLiteral("DOSSIER :") + kSerumRecordName);
    QCOMPARE(r.prompts().first().icon, Icon::Question);
    QCOMPARE(r.prompts().first().buttons, Buttons::OkCancel);
    QVERIFY(seen.toolbarsHidden);
    QVERIFY(seen.serumButtonHidden);
    QVERIFY(seen.markersBoxHidden);
    QVERIFY(seen.statusHidden);
    QCOMPARE(seen.rrAgeBack, QColor(Qt::white));
    QCOMPARE(seen.rrAgeText, QColor(Qt::black));

    // Put back, printed or not.
    QVERIFY(!r.form->leftToolbar()->isHidden());
    QVERIFY(!r.form->rightToolbar()->isHidden());
    // The serum button and the markers box are back to their earlier state: hidden exactly when
    // the serum frame is shown.
    QCOMPARE(w.button_sero->isHidden(), serumShown);
    QCOMPARE(w.chk_marqueurs_nonfaits->isHidden(), serumShown);
    QCOMPARE(w.rr_AGE->palette(), rrAge);
    QCOMPARE(w.rr_CN->palette(), rrCn);
    QCOMPARE(!r.form->statusBar()->isHidden(), statusShown);
    // Printing, cancelled or not, must not change the modified flag.
    QCOMPARE(r.form->isModified(), modified);

    const QStringList pdfs = pdfFiles(prints);
    if (answer == QStringLiteral("cancel")) {
        QVERIFY(pdfs.isEmpty());
        return;
    }
    QCOMPARE(pdfs.size(), 1);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(prints + QLatin1Char('/') + pdfs.first()), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 1);
    const QSizeF points = pdf.pagePointSize(0);
    // Rendered at twice the point size, e.g. a 600×800-point page becomes 1200×1600 pixels.
    const QImage page = pdf.render(0, (points * 2).toSize());
    QVERIFY(!page.isNull());
    // No band colour on the page: the print is monochrome.
    QCOMPARE(bandColouredPixels(page), 0);
    // Something was printed: the page is not blank.
    int dark = 0;
    // Every second pixel in both directions is sampled, a quarter of the page; a grey level under
    // 64 counts as dark.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            dark += qGray(page.pixel(x, y)) < 64;
    QVERIFY(dark > 100);
}

void TestReportCommands::printSetup_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("accepted") << QStringLiteral("ok");
    QTest::newRow("cancelled") << QStringLiteral("cancel");
}

// The page set-up dialog is shown once whatever the answer, with no prompt failures, and it does
// not change the modified flag.
void TestReportCommands::printSetup()
{
    QFETCH(QString, answer);
    OpenedRecord r;
    const bool modified = r.form->isModified();
    r.answer({answer});
    r.trigger("mnu_Print_Config");
    QCOMPARE(r.prompts().size(), 1);
    QCOMPARE(r.prompts().first().kind, QStringLiteral("pagesetup"));
    QVERIFY(r.program.prompts->failures().isEmpty());
    QCOMPARE(r.form->isModified(), modified);
}

// Creates the application and runs the slots in their declared order, each data-driven slot once
// per row.
QTEST_MAIN(TestReportCommands)
#include "tst_report_commands.moc"
