// Commands of the main window that belong to no other window: key releases, "&Coller-DOC",
// a record dropped on the left toolbar, the manual, the about box and the companion programs.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "platform/RecordingDesktop.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QToolBar>
#include <QtTest>

using namespace testsupport;
using desktop::RecordingDesktopGuard;

namespace {

// Types a last and a first name and presses Return in each field, as a user would, so the commands
// that follow have a named patient.
void name(Form1& form)
{
    const RiskWidgets& w = form.panel()->widgets();
    w.Nom->setText(QStringLiteral("DUPONT"));
    QTest::keyClick(w.Nom, Qt::Key_Return);
    w.Prenom->setEditText(QStringLiteral("MARIE"));
    QTest::keyClick(w.Prenom->lineEdit(), Qt::Key_Return);
}

} // namespace

class TestMainCommands : public QObject {
    Q_OBJECT
private slots:
    void ctrlShiftKeys_data();
    void ctrlShiftKeys();
    void pasteDocument_data();
    void pasteDocument();
    void droppedRecordIsOffered();
    void manualAboutAndCompanions();
    void menuShortcutsWinOverFields();
    void docsGetsThePatientFolderAsItIs();
    void backgroundClicksAreTheBackgroundsOnly();
    void toolbarPicturesWithoutAnIconTheme();
};

// Each row gives the key pressed with Ctrl+Shift, whether the release carries no modifiers, and
// the title and text of the one prompt expected.
void TestMainCommands::ctrlShiftKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("modifiersLetGoFirst");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString help = QStringLiteral("B = Biologie\r\nC = Certificat\r\nE = Echo\r\nG = Médecin traitant\r\nI = Info\r\n"
                                        "L = Lettre\r\nM = Morpho\r\nO = Ordonnances\r\nR = Résultat\r\nS = Secrétatriat");
    // An unassigned key gets a prompt with no title that gives its key code, 84 for Qt::Key_T.
    QTest::newRow("T is not assigned") << int(Qt::Key_T) << false << QString() << QStringLiteral("84 n'est pas affectée");
    // Key_Comma is the key that the help title shows as "?".
    QTest::newRow("the key of ? shows the help") << int(Qt::Key_Comma) << false << QStringLiteral("TOUCHES RAPIDES MAJ + ?") << help;
    // Ctrl and Shift let go before the key: still the chord the user typed.
    QTest::newRow("help, modifiers let go first") << int(Qt::Key_Comma) << true << QStringLiteral("TOUCHES RAPIDES MAJ + ?") << help;
}

void TestMainCommands::ctrlShiftKeys()
{
    QFETCH(int, key);
    QFETCH(bool, modifiersLetGoFirst);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    // The one prompt the key brings is answered "ok".
    p.prompts->queue(QStringLiteral("ok"));
    QTest::keyPress(&form, Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);
    // Press and release are sent separately so the release can carry no modifiers while the press
    // still had Ctrl+Shift.
    QTest::keyRelease(&form, Qt::Key(key), modifiersLetGoFirst ? Qt::NoModifier : Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(p.prompts->records().size(), 1);
    QCOMPARE(p.prompts->records().at(0).title, title);
    QCOMPARE(p.prompts->records().at(0).text, text);
}

void TestMainCommands::pasteDocument_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("created");
    QTest::newRow("empty clipboard") << QString() << QString() << false;
    QTest::newRow("cancelled") << QStringLiteral("Résultat: 1/250") << QStringLiteral("cancel") << false;
    QTest::newRow("another name only confirms") << QStringLiteral("Résultat: 1/250") << QStringLiteral("AUTRE.TXT") << true;
}

// The fixed clock, 2009-08-03 at 09:05:12, gives the proposed name DOC__2009-08-03_090512.TXT.
void TestMainCommands::pasteDocument()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, answer);
    QFETCH(bool, created);
    ReadyProgram p(false, QDateTime(QDate(2009, 8, 3), QTime(9, 5, 12)));
    RecordingDesktopGuard desktop;
    Form1 form;
    QVERIFY(form.startUp());
    name(form);
    p.prompts->queue(form.state().recordPath); // the save of the common rule
    // Answers are queued in the order the prompts come, so the save's answer must precede the
    // paste's.
    QApplication::clipboard()->setText(clipboard);
    // An empty clipboard brings only a notice, answered "ok"; any other text brings the
    // confirmation, answered from the row.
    if (!clipboard.isEmpty())
        p.prompts->queue(answer);
    else
        p.prompts->queue(QStringLiteral("ok"));
    form.rightToolbar()->findChild<QAction*>(QStringLiteral("Paste"))->trigger();
    const QList<prompts::PromptRecord>& asked = p.prompts->records();
    QVERIFY(form.isVisible());
    // The document lands in the patient folder that the save made.
    const QString file = form.state().patientFolder + QStringLiteral("/DOC__2009-08-03_090512.TXT");
    if (clipboard.isEmpty()) {
        QCOMPARE(asked.last().text, QStringLiteral("Le presse papier est vide !"));
    } else {
        QCOMPARE(asked.last().title, QStringLiteral("CREER UN RESULTAT AVEC CE TEXTE ?"));
        QCOMPARE(asked.last().text, clipboard);
        // The proposed name is checked even when the answer is another name; the file still takes
        // the proposed one.
        QCOMPARE(asked.last().proposed, QStringLiteral("DOC__2009-08-03_090512.TXT"));
    }
    QCOMPARE(QFile::exists(file), created);
    if (created) {
        // The text is written as Latin-1 with CRLF appended.
        QCOMPARE(readBytes(file), QByteArray("R\xE9sultat: 1/250\r\n"));
        QVERIFY(desktop->calls().contains(QStringLiteral("openInTextEditor ") + file));
        // A second paste in the same second gets a name of its own; the first document stays.
        QApplication::clipboard()->setText(QStringLiteral("Second"));
        p.prompts->queue(answer);
        form.rightToolbar()->findChild<QAction*>(QStringLiteral("Paste"))->trigger();
        // The clock has not moved, so the same name is taken and the second document gets "_2".
        const QString second = form.state().patientFolder + QStringLiteral("/DOC__2009-08-03_090512_2.TXT");
        QCOMPARE(readBytes(second), QByteArray("Second\r\n"));
        QCOMPARE(readBytes(file), QByteArray("R\xE9sultat: 1/250\r\n"));
        QVERIFY(desktop->calls().contains(QStringLiteral("openInTextEditor ") + second));
    }
}

// A record dropped on the left toolbar is offered for opening and, once answered "ok", becomes the
// current record with its identity shown.
void TestMainCommands::droppedRecordIsOffered()
{
    ReadyProgram p(false);
    const QString record = p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    // A minimal record whose NOM and PRENOM lines are enough to check the fields filled after
    // opening.
    QVERIFY(writeBytes(record, "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\n"));
    Form1 form;
    QVERIFY(form.startUp());
    p.prompts->queue(QStringLiteral("ok"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(record)});
    // As the drag manager does: the drop goes where the entering drag was accepted.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.leftToolbar(), &enter);
    QVERIFY(enter.isAccepted());
    // The drop is sent only after the enter event has been accepted.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.leftToolbar(), &drop);
    QVERIFY(!p.prompts->records().isEmpty());
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("OUVRIR"));
    QCOMPARE(p.prompts->records().at(0).text, record);
    QCOMPARE(form.state().recordPath, record);
    // The opened record keeps its own name rather than one built from the patient fields.
    QVERIFY(!form.state().automaticNaming);
    QCOMPARE(form.panel()->widgets().Nom->text(), QStringLiteral("MARTIN"));
}

// With no companion program present, three prompts come: the manual, the about box, and a notice.
// Once the files exist, the commands go to the desktop without any prompt.
void TestMainCommands::manualAboutAndCompanions()
{
    ReadyProgram p(false);
    RecordingDesktopGuard desktop;
    Form1 form;
    QVERIFY(form.startUp());
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuMANUEL"))->trigger();
    form.action(QStringLiteral("mnuABOUT"))->trigger();
    form.action(QStringLiteral("mnuRV"))->trigger();
    const auto& asked = p.prompts->records();
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.at(0).title, QStringLiteral("MANUEL SIMPLIFIE"));
    QVERIFY(asked.at(0).text.startsWith(QStringLiteral("1- Vous devez confirmer la date du Jour\r\n")));
    QCOMPARE(asked.at(1).title, QStringLiteral("Corvane 2009 ***{:-"));
    QVERIFY(asked.at(1).text.endsWith(QStringLiteral(" version 5.3.43")));
    // The missing companion's notice has the fixed text, and its path is the title.
    QCOMPARE(asked.at(2).text, QStringLiteral("Application non trouvée dans le Dossier APPS"));
    QCOMPARE(asked.at(2).title, p.sandbox.programFolder() + QStringLiteral("/APPS/velmarine-rv"));

    // Present companion and help file are started through the desktop.
    QVERIFY(writeBytes(p.sandbox.programFolder() + QStringLiteral("/APPS/velmarine-rv"), "#!/bin/sh\n"));
    QVERIFY(writeBytes(p.sandbox.programFolder() + QStringLiteral("/velmarine.chm"), "help"));
    form.action(QStringLiteral("mnuRV"))->trigger();
    form.action(QStringLiteral("mnuMANUEL"))->trigger();
    // The manual opens only once velmarine.chm exists; before that it shows the simplified manual
    // prompt.
    QCOMPARE(desktop->calls(), (QStringList{
        QStringLiteral("startProgram ") + p.sandbox.programFolder() + QStringLiteral("/APPS/velmarine-rv"),
        QStringLiteral("openManual ") + p.sandbox.programFolder() + QStringLiteral("/velmarine.chm")}));

    // The 12-week ultrasound report program gets the record path, from its menu command and
    // from Ctrl+Shift+1 (typed "1" with Shift on a French keyboard, "!" elsewhere).
    desktop->clear();
    QVERIFY(writeBytes(p.sandbox.programFolder() + QStringLiteral("/APPS/velmarine-echo12"), "#!/bin/sh\n"));
    // The menu command and both key chords each start the report program once, three calls in all.
    form.action(QStringLiteral("mnu_CR_ECHO12SA"))->trigger();
    QTest::keyClick(&form, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&form, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier);
    const QString started = QStringLiteral("startProgram ") + p.sandbox.programFolder()
                            + QStringLiteral("/APPS/velmarine-echo12 ") + form.state().recordPath;
    QCOMPARE(desktop->calls(), (QStringList{started, started, started}));
    // No command after the first three asked anything.
    QCOMPARE(p.prompts->records().size(), 3);
}

// Ctrl+C with the focus in the name field runs the window's copy-calculations command; the field
// does not take it for its own copy.
void TestMainCommands::menuShortcutsWinOverFields()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    // Window shortcuts reach the window only while it is active, so the test waits for that first.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit* nom = form.panel()->widgets().Nom;
    nom->setFocus();
    // The copy prompt is answered "cancel", so it brings nothing further.
    p.prompts->queue(QStringLiteral("cancel"));
    QTest::keyClick(nom, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(p.prompts->records().size(), 1);
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("COPIER LES CALCULS DANS LE PRESSE PAPIER"));
}

// The documents program is started with the patient folder as its one argument, as the folder is
// after the record's first save.
void TestMainCommands::docsGetsThePatientFolderAsItIs()
{
    ReadyProgram p(false);
    RecordingDesktopGuard desktop;
    QVERIFY(writeBytes(p.sandbox.programFolder() + QStringLiteral("/APPS/velmarine-documents"), "#!/bin/sh\n"));
    Form1 form;
    QVERIFY(form.startUp());
    name(form);
    p.prompts->queue(form.state().recordPath); // the first save goes through the save dialog
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    // The common rule's save then writes in place and makes the patient folder.
    form.rightToolbar()->findChild<QAction*>(QStringLiteral("Docs"))->trigger();
    QVERIFY(!form.state().patientFolder.isEmpty());
    QCOMPARE(desktop->calls(), QStringList(QStringLiteral("startProgram ") + p.sandbox.programFolder()
                                           + QStringLiteral("/APPS/velmarine-documents ") + form.state().patientFolder));
}

// A right click or a double click shows the view menu or the serum frame only on the window's bare
// background, not on a frame or label over it.
void TestMainCommands::backgroundClicksAreTheBackgroundsOnly()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    QApplication::processEvents();
    const RiskWidgets& w = form.panel()->widgets();
    auto* view = form.findChild<QMenu*>(QStringLiteral("mnuView"));
    QVERIFY(view);

    // A right click on the patient frame passes up to the window, which leaves it.
    QContextMenuEvent onFrame(QContextMenuEvent::Mouse, QPoint(5, 5), w.Frame1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.Frame1, &onFrame);
    QVERIFY(!view->isVisible());
    // A double click on the expected delivery date does not show the serum frame.
    w.FrameSERO->hide();
    const QPointF dpa(2, 2);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, dpa, w.Label_DPA->mapToGlobal(dpa), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Label_DPA, &dbl);
    QVERIFY(w.FrameSERO->isHidden());

    // The same on the window's background.
    const QPoint corner(form.panel()->width() - 2, form.panel()->height() - 2);
    // The corner must have no child widget, so the events reach the panel itself.
    QVERIFY(form.panel()->childAt(corner) == nullptr);
    QContextMenuEvent onBackground(QContextMenuEvent::Mouse, corner, form.panel()->mapToGlobal(corner));
    QApplication::sendEvent(form.panel(), &onBackground);
    QVERIFY(view->isVisible());
    // Hidden again so the menu does not stay open during the double click.
    view->hide();
    QMouseEvent dblBackground(QEvent::MouseButtonDblClick, QPointF(corner), form.panel()->mapToGlobal(QPointF(corner)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.panel(), &dblBackground);
    QVERIFY(!w.FrameSERO->isHidden());
}

// The theme settings are saved, emptied and restored after the inner block, once the form has been
// destroyed.
void TestMainCommands::toolbarPicturesWithoutAnIconTheme()
{
    // A desktop without an icon theme: every button of the left toolbar still shows a picture
    // (the style's or the program's own) and keeps its text.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({});
    // A theme name with no search paths, so theme icon lookups find nothing.
    QIcon::setThemeName(QStringLiteral("velmarine-no-such-theme"));
    {
        ReadyProgram p(false);
        Form1 form;
        QVERIFY(form.startUp());
        auto* toolbar = form.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);
        int buttons = 0;
        for (QAction* a : toolbar->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            ++buttons;
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
            // The icon must also give an image at 22 pixels.
            QVERIFY2(!a->icon().pixmap(22).toImage().isNull(), qPrintable(a->objectName()));
            QVERIFY(!a->text().isEmpty());
        }
        // Hidden actions and separators are skipped; at least eight buttons must remain.
        QVERIFY(buttons >= 8);
        // The menus' pictures are looked up when a menu opens.
        auto* file = form.findChild<QMenu*>(QStringLiteral("mnuFile"));
        QVERIFY(file);
        // The menu's icons are set only when the menu is about to show; emitting the signal
        // directly runs that lookup without showing the menu.
        QVERIFY(form.action(QStringLiteral("mnuPasteDDN"))->icon().isNull());
        emit file->aboutToShow();
        QVERIFY(!form.action(QStringLiteral("mnuPasteDDN"))->icon().isNull());
    }
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(theme);
}

QTEST_MAIN(TestMainCommands)
#include "tst_main_commands.moc"
