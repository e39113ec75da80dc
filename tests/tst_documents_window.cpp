// Document filing in the program: a scanned PDF dropped on the main window lands in the patient
// folder and shows in the explorer's viewer; the identity changed since the save files into the
// new patient folder; the "Drag and Doc" bar, the "&Docs" button without the viewer, and the drop
// targets and memo commands of the medical record and the calendar.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "calendar/CalendarCommands.h"
#include "calendar/Frm_CAL.h"
#include "core/script/WidgetDriver.h"
#include "documents/DocumentsCommands.h"
#include "documents/DocumentsExplorer.h"
#include "documents/DragBar.h"
#include "documents/FrmDIR.h"
#include "documents/MoveWindow.h"
#include "dossier/DossierHost.h"
#include "dossier/DossierWindow.h"
#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "platform/RecordingDesktop.h"
#include "records/RecordCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QThread>
#include <QTimer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// Fixture starting the main window with DUPONT MARIE typed and saved, so a patient folder exists
// before any drop. Members are built in declaration order: the sandbox and prompts exist before
// the desktop recorder and the form, and the form is destroyed first.
struct Program {
    ReadyProgram program{false};
    desktop::RecordingDesktopGuard desktop;
    std::unique_ptr<Form1> form;
    // The "scanner" folder under the sandbox, where every dropped file is written before it is
    // dropped.
    QString inbox;

    Program()
    {
        inbox = program.sandbox.path(QStringLiteral("scanner"));
        QDir().mkpath(inbox);
        form = std::make_unique<Form1>();
        form->startUp();
        form->show();
        typeIdentity(*form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
        program.prompts->queue(program.work + QStringLiteral("/DUPONT MARIE.T21")); // the save dialog
        form->records()->save();
        // Clearing after the save makes index 0 of the prompt records the first question asked
        // after the fixture, which proposed() relies on.
        program.prompts->clear();
    }
    // Looked up on each call rather than stored; the form owns the commands object.
    documents::DocumentsCommands* documents() const { return form->findChild<documents::DocumentsCommands*>(); }
    // Read afresh on each call, since a drop after an identity change moves the patient to a new
    // folder.
    QString patientFolder() const { return form->state().patientFolder; }
    // Writes the given bytes, "document" by default, into the inbox and returns the full path to
    // drop.
    QString dropped(const QString& name, const QByteArray& bytes = "document")
    {
        const QString path = inbox + QLatin1Char('/') + name;
        writeBytes(path, bytes);
        return path;
    }
    // A one-page scanned result: black writing on a white page.
    QString scannedPdf(const QString& name)
    {
        const QString path = inbox + QLatin1Char('/') + name;
        QPdfWriter writer(path);
        QPainter painter(&writer);
        // The filled rectangle darkens a wide area of the page by itself, so the blank-page check
        // in the viewer test does not rest on the text alone.
        painter.fillRect(QRect(500, 500, 4000, 1500), Qt::black);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        painter.drawText(QPoint(500, 3000), QStringLiteral("Clarté nucale 1,2 mm"));
        // Ending the painter finishes the PDF file; the path is returned only once it is complete.
        painter.end();
        return path;
    }
    // Drops as the desktop does, then lets the filing routine run.
    void drop(QWidget* target, const QStringList& files)
    {
        QVERIFY(target);
        // dropFiles returns an empty string on success and an error text otherwise; a failed check
        // here returns from this helper only.
        QCOMPARE(scripting::dropFiles(target, files), QString());
        // The filing routine runs through the event loop: QTRY_VERIFY keeps processing events, up
        // to its default timeout, until every queued answer has been consumed.
        QTRY_VERIFY(program.prompts->pending() == 0);
        // One more event pass, so the work that follows the last answer also finishes before the
        // caller checks files.
        QCoreApplication::processEvents();
    }
    // The answer proposed by the i-th recorded prompt; throws if fewer prompts were recorded.
    QString proposed(int i = 0) { return program.prompts->records().at(i).proposed; }
};

// Counts pixels whose gray level is below 128 on the 0–255 scale, visiting every pixel; used to
// tell a drawn page from a blank one.
int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

} // namespace

class TestDocumentsWindow : public QObject {
    Q_OBJECT
private slots:
    void scannedPdfFiledAndViewed();
    void identityChangedSinceSave();
    void mainWindowTargets_data();
    void mainWindowTargets();
    void barShownPlacedAndRemembered();
    void docsButtonOpensExplorer();
    void dossierTargetAndMemo();
    void calendarTargetAndMemo();
    void notesCommands();
    void toolboxFromMaintenanceMenu();
    void longMoveShowsProgress_data();
    void longMoveShowsProgress();
};

void TestDocumentsWindow::scannedPdfFiledAndViewed()
{
    Program p;
    const QString scan = p.scannedPdf(QStringLiteral("TEMP_scan.pdf"));
    const QByteArray bytes = readBytes(scan);
    QVERIFY(bytes.startsWith("%PDF"));
    p.program.prompts->queue(QStringLiteral("ok"));
    p.drop(p.form->findChild<QWidget*>(QStringLiteral("CN")), {scan});
    // The proposal keeps TEMP, but the file is stored as NUQUE__scan.pdf, as the next line
    // expects.
    QCOMPARE(p.proposed(), QStringLiteral("NUQUE_TEMP_scan.pdf"));
    const QString filed = p.patientFolder() + QStringLiteral("/NUQUE__scan.pdf");
    QCOMPARE(readBytes(filed), bytes);
    QVERIFY(!QFile::exists(scan));
    // The move ends with the patient folder opened through the desktop, seen here as an
    // "exploreFolder" call.
    QVERIFY(p.desktop->calls().contains(QStringLiteral("exploreFolder ") + p.patientFolder()));
    // The filing is a line of the open record, written by its save.
    QCOMPARE(p.form->record().text(QStringLiteral("DOCUMENTS"), QStringLiteral("NUQUE_")), filed);
    // The filing is held in the record in memory only, so the window is marked modified until the
    // next save.
    QVERIFY(p.form->isModified());

    documents::DocumentsExplorer* explorer = p.documents()->openExplorer(p.patientFolder(), p.patientFolder());
    auto* list = explorer->findChild<QListWidget*>(QStringLiteral("File1"));
    const QList<QListWidgetItem*> items = list->findItems(QStringLiteral("NUQUE__scan.pdf"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // Emitting itemClicked stands in for a user click and makes the explorer show that file.
    emit list->itemClicked(items.first());
    // The pages come from the PDF module, loaded on this first PDF file.
    auto* pages = explorer->findChild<QPdfView*>(QStringLiteral("AcroPDF1"));
    QVERIFY(pages);
    QVERIFY(pages->isVisible());
    QPdfDocument* pdf = pages->document();
    QCOMPARE(pdf->status(), QPdfDocument::Status::Ready);
    QCOMPARE(pdf->pageCount(), 1);
    // Rendering at the page's point size gives one pixel per point; the page has to be loaded and
    // ready first.
    const QImage page = pdf->render(0, pdf->pagePointSize(0).toSize());
    QVERIFY(!page.isNull());
    QVERIFY2(darkPixels(page) > 1000, "the rendered page is blank");
    explorer->close();
}

void TestDocumentsWindow::identityChangedSinceSave()
{
    Program p;
    const QString before = p.patientFolder();
    // The identity changes after the save, so the patient folder fixed by the save no longer
    // matches it.
    typeIdentity(*p.form, QStringLiteral("DURAND"), QStringLiteral("ANNE"));
    p.program.prompts->queue(QStringLiteral("ok"));
    const QStringList files{p.dropped(QStringLiteral("a.pdf")), p.dropped(QStringLiteral("b.pdf"))};
    p.drop(p.documents()->bar()->findChild<QWidget*>(QStringLiteral("Label8")), files);
    // One question covers both files, and its text gives their count.
    QCOMPARE(p.program.prompts->records().first().text, QStringLiteral("Corriger le Préfixe de ce(s) 2 fichier(s)"));
    QCOMPARE(p.proposed(), QStringLiteral("ECHO-32SA_"));
    // The drop itself switches to a new patient folder named after DURAND.
    QVERIFY(p.patientFolder() != before);
    QVERIFY(p.patientFolder().contains(QStringLiteral("DURAND")));
    QVERIFY(QFile::exists(p.patientFolder() + QStringLiteral("/ECHO-32SA_/a.pdf")));
    QVERIFY(QFile::exists(p.patientFolder() + QStringLiteral("/ECHO-32SA_/b.pdf")));
    // Nothing was filed under the folder of the old identity.
    QVERIFY(!QDir(before + QStringLiteral("/ECHO-32SA_")).exists());
}

// Each row is a drop target and the prefix its drop proposes. The two empty prefixes are filled at
// run time from the label's caption and the SA status panel, and "Form_DRAG/" rows name children
// of the bar.
void TestDocumentsWindow::mainWindowTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("LCC") << QStringLiteral("LCC") << QStringLiteral("LCC_");
    QTest::newRow("Label_DPA") << QStringLiteral("Label_DPA") << QStringLiteral("ACC_");
    QTest::newRow("rr_MS") << QStringLiteral("rr_MS") << QStringLiteral("TRIPLO-TEST_");
    QTest::newRow("DT_DDG") << QStringLiteral("DT_DDG") << QStringLiteral("DDG_");
    QTest::newRow("Toolbar2") << QStringLiteral("Toolbar2") << QStringLiteral("OBS_");
    QTest::newRow("label_sa_cn") << QStringLiteral("label_sa_cn") << QString(); // its caption
    QTest::newRow("StatusBar1") << QStringLiteral("StatusBar1") << QString();   // the SA panel
    QTest::newRow("bar frame") << QStringLiteral("Form_DRAG/Frame2") << QStringLiteral("ECHO_");
    QTest::newRow("bar label") << QStringLiteral("Form_DRAG/Label5") << QStringLiteral("ACC_");
}

void TestDocumentsWindow::mainWindowTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, prefix);
    Program p;
    if (target == QStringLiteral("label_sa_cn"))
        prefix = p.form->findChild<QLabel*>(target)->text();
    if (target == QStringLiteral("StatusBar1"))
        prefix = p.form->statusPanel(QStringLiteral("SA"));
    // mid(10) strips the ten characters of "Form_DRAG/" to get the bar child's name.
    QWidget* w = target.startsWith(QStringLiteral("Form_DRAG/"))
        ? p.documents()->bar()->findChild<QWidget*>(target.mid(10))
        : p.form->findChild<QWidget*>(target);
    p.program.prompts->queue(QStringLiteral("ok"));
    p.drop(w, {p.dropped(QStringLiteral("x.pdf"))});
    // A single file is filed as prefix plus its own name, directly in the patient folder and not
    // in a subfolder.
    QCOMPARE(p.proposed(), prefix + QStringLiteral("x.pdf"));
    QVERIFY(QFile::exists(p.patientFolder() + QLatin1Char('/') + prefix + QStringLiteral("x.pdf")));
}

void TestDocumentsWindow::barShownPlacedAndRemembered()
{
    Program p;
    documents::DragBar* bar = p.documents()->bar();
    QAction* view = p.form->action(QStringLiteral("mnu_VIEW_DRAG"));
    // The View action starts enabled but unchecked, and the bar starts hidden.
    QVERIFY(view->isEnabled());
    QVERIFY(!view->isChecked()); // FENETRE_DRAG-DOC defaults to "0"
    QVERIFY(!bar->isVisible());
    view->trigger();
    QVERIFY(bar->isVisible());
    // Each toggle writes its state at once to AFFICHER/FENETRE_DRAG-DOC of the program's ini file,
    // "1" when shown and "0" when hidden.
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("AFFICHER"), QStringLiteral("FENETRE_DRAG-DOC"), {},
                                                          p.program.appIni())),
             QStringLiteral("1"));
    bar->placeUnder(p.form.get());
    const QRect outer = p.form->frameGeometry();
    // Top equals the frame's top plus its height, the first row below the window frame, since a
    // QRect's bottom() is one less than that.
    QCOMPARE(bar->geometry().top(), outer.top() + outer.height());
    QCOMPARE(bar->geometry().left(), outer.left());
    QCOMPARE(bar->geometry().width(), outer.width());
    view->trigger();
    QVERIFY(!bar->isVisible());
    QCOMPARE(api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("AFFICHER"), QStringLiteral("FENETRE_DRAG-DOC"), {},
                                                          p.program.appIni())),
             QStringLiteral("0"));
    // The help label.
    p.program.prompts->queue(QStringLiteral("ok"));
    // The help box asks a question, so its "ok" is queued before the click.
    QTest::mouseClick(bar->findChild<QWidget*>(QStringLiteral("Label6")), Qt::LeftButton);
    QCOMPARE(p.program.prompts->records().last().title, QStringLiteral("AIDE DRAG AND DOC"));
    // A double click on a label with nothing filed yet.
    p.program.prompts->queue(QStringLiteral("ok"));
    QTest::mouseDClick(bar->findChild<QWidget*>(QStringLiteral("Label1")), Qt::LeftButton);
    QCOMPARE(p.program.prompts->records().last().title, QStringLiteral("Document inexistant ou Erreur de chemin !!!"));
    // The error text begins with the label's prefix, DDG_, followed by a newline.
    QVERIFY(p.program.prompts->records().last().text.startsWith(QStringLiteral("DDG_\n")));
}

void TestDocumentsWindow::docsButtonOpensExplorer()
{
    Program p;
    writeBytes(p.patientFolder() + QStringLiteral("/report.html"), "<html></html>");
    // The Docs action of the right toolbar opens an explorer child of the form on the patient
    // folder, which it also uses as its title.
    p.form->toolAction(p.form->rightToolbar(), QStringLiteral("Docs"))->trigger();
    auto* explorer = p.form->findChild<documents::DocumentsExplorer*>();
    QVERIFY(explorer);
    QVERIFY(explorer->isVisible());
    QCOMPARE(explorer->windowTitle(), p.patientFolder());
    QCOMPARE(explorer->currentFolder(), p.patientFolder());
    // An HTML file is shown, so none of the PDF, rich text, animation or picture viewers is used.
    explorer->showFile(QStringLiteral("report.html"));
    // No PDF was shown: the PDF module's pages are not even made.
    QVERIFY(!explorer->findChild<QWidget*>(QStringLiteral("AcroPDF1")));
    for (const char* viewer : {"RichTextBox1", "Animation1"})
        QVERIFY(!explorer->findChild<QWidget*>(QString::fromLatin1(viewer))->isVisible());
    // isVisibleTo checks Picture1 relative to the explorer window rather than on screen.
    QVERIFY(!explorer->findChild<QWidget*>(QStringLiteral("Picture1"))->isVisibleTo(explorer));
    explorer->findChild<QAction*>(QStringLiteral("mnuCLOSE"))->trigger();
    // Closing the explorer through its menu leaves the main window open.
    QVERIFY(p.form->isVisible());
}

void TestDocumentsWindow::dossierTargetAndMemo()
{
    Program p;
    auto* host = p.form->findChild<dossier::DossierHost*>();
    dossier::DossierWindow* window = host->window();
    p.program.prompts->queue(QStringLiteral("ok"));
    p.drop(window->findChild<QWidget*>(QStringLiteral("Combo1")), {p.dropped(QStringLiteral("hgpo.pdf"))});
    // A drop on the medical record's Combo1 proposes the DIAB_ prefix.
    QCOMPARE(p.proposed(), QStringLiteral("DIAB_hgpo.pdf"));
    QVERIFY(QFile::exists(p.patientFolder() + QStringLiteral("/DIAB_hgpo.pdf")));
    QAction* memo = window->findChild<QAction*>(QStringLiteral("mnu_MEMO"));
    QVERIFY(memo->isEnabled());
    memo->trigger();
    // The memo file is named after the record with "_DOSSIER.RTF", created in the patient folder
    // and opened in the rich text editor through the desktop.
    const QString path = p.patientFolder() + QLatin1Char('/') + p.form->state().recordName + QStringLiteral("_DOSSIER.RTF");
    QVERIFY(QFile::exists(path));
    QVERIFY(p.desktop->calls().contains(QStringLiteral("openInRichTextEditor ") + path));
}

void TestDocumentsWindow::calendarTargetAndMemo()
{
    Program p;
    p.form->action(QStringLiteral("mnu_Ordo_CAL"))->trigger();
    calendar::Frm_CAL* window = p.form->findChild<calendar::CalendarCommands*>()->window();
    QVERIFY(window);
    // Opening the calendar may record prompts of its own; clearing here keeps proposed(0) pointing
    // at the drop's question.
    p.program.prompts->clear();
    p.program.prompts->queue(QStringLiteral("ok"));
    p.drop(window->findChild<QWidget*>(QStringLiteral("MSFlexGrid1")), {p.dropped(QStringLiteral("visite.pdf"))});
    // The calendar grid's drop proposes the PN_ prefix, and the memo file ends in
    // "_CALENDRIER.RTF".
    QCOMPARE(p.proposed(), QStringLiteral("PN_visite.pdf"));
    QVERIFY(QFile::exists(p.patientFolder() + QStringLiteral("/PN_visite.pdf")));
    QAction* memo = window->findChild<QAction*>(QStringLiteral("mnuMEMO"));
    QVERIFY(memo->isEnabled());
    memo->trigger();
    QVERIFY(QFile::exists(p.patientFolder() + QLatin1Char('/') + p.form->state().recordName + QStringLiteral("_CALENDRIER.RTF")));
}

void TestDocumentsWindow::notesCommands()
{
    Program p;
    p.form->action(QStringLiteral("mnu_FILE_NOTES"))->trigger();
    const QString notes = p.patientFolder() + QStringLiteral("/_NOTES.RTF");
    QVERIFY(QFile::exists(notes));
    // The record's notes file is created empty.
    QCOMPARE(readBytes(notes), QByteArray());
    p.form->action(QStringLiteral("mnuNOTES"))->trigger();
    // The practice notes file sits in the program folder, named after the running executable's
    // base name plus "_notes.txt".
    const QString practice = p.program.sandbox.programFolder() + QLatin1Char('/')
        + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral("_notes.txt");
    // The expected bytes are constant: a bracketed time stamp, a ">" line and two empty lines,
    // each ended with CRLF.
    QCOMPARE(readBytes(practice), QByteArray("[15/06/2009 10:00:00]\r\n>\r\n\r\n\r\n"));
    // The last two desktop calls, in order: the record notes in the rich text editor, then the
    // practice notes in the text editor.
    QCOMPARE(p.desktop->calls().mid(p.desktop->calls().size() - 2),
             (QStringList{QStringLiteral("openInRichTextEditor ") + notes, QStringLiteral("openInTextEditor ") + practice}));
}

void TestDocumentsWindow::toolboxFromMaintenanceMenu()
{
    Program p;
    p.form->action(QStringLiteral("mnuMove_T21"))->trigger();
    auto* toolbox = p.form->findChild<documents::FrmDIR*>();
    QVERIFY(toolbox);
    QCOMPARE(toolbox->windowTitle(), QStringLiteral("Caisse à Outils"));
    QCOMPARE(toolbox->findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(), p.program.work);
    QCOMPARE(toolbox->findChild<QGroupBox*>(QStringLiteral("Frame2"))->title(), p.form->state().dataFolder);
    auto* sources = toolbox->findChild<QListWidget*>(QStringLiteral("File1"));
    // The work folder's list shows only the record saved by the fixture.
    QCOMPARE(sources->count(), 1);
    QCOMPARE(sources->item(0)->text(), QStringLiteral("DUPONT MARIE.T21"));
    p.program.prompts->queue(QStringLiteral("ok"));
    toolbox->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QCOMPARE(p.program.prompts->records().last().title, QStringLiteral("Copie réussie"));
    // Command1 copies rather than moves: both copies must hold the same bytes, and the data
    // folder's list then shows the record.
    QCOMPARE(readBytes(p.form->state().dataFolder + QStringLiteral("/DUPONT MARIE.T21")),
             readBytes(p.program.work + QStringLiteral("/DUPONT MARIE.T21")));
    QVERIFY(toolbox->findChild<QListWidget*>(QStringLiteral("File2"))->findItems(QStringLiteral("DUPONT MARIE.T21"), Qt::MatchExactly).size() == 1);
}

void TestDocumentsWindow::longMoveShowsProgress_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Annuler pressed") << true;
    QTest::newRow("left to finish") << false;
}

// Moves a 3 MiB file with a copy that waits for the progress dialog, while a timer plays the user;
// when cancelling, it presses "Annuler" before letting the copy go on.
void TestDocumentsWindow::longMoveShowsProgress()
{
    // A copy as slow as a large file's: it goes on only once the progress window is up, and
    // stops when "Annuler" is pressed.
    QFETCH(bool, cancel);
    QTemporaryDir dir;
    QWidget window;
    window.show();
    // 3 << 20 is 3,145,728 bytes of 'V'.
    const QByteArray bytes(3 << 20, 'V');
    const QString source = dir.path() + QStringLiteral("/echo.avi");
    writeBytes(source, bytes);
    QDir().mkpath(dir.path() + QStringLiteral("/DOSSIER"));
    const QString target = dir.path() + QStringLiteral("/DOSSIER/ECHO_echo.avi");
    // The copy spins until this flag is set, and only the timer sets it, so the copy has to run
    // off the thread that runs the timer; hence the atomic.
    std::atomic<bool> shown{false};
    // A CopyMaker gets the progress object and returns the copy to run; this one holds off until
    // the dialog was seen, then streams through streamCopy, which reports to that progress object.
    const documents::CopyMaker slowCopy = [&shown](documents::MoveProgress* progress) {
        return [&shown, progress](const QString& from, const QString& to) {
            while (!shown)
                QThread::msleep(5);
            return documents::streamCopy(from, to, progress);
        };
    };
    bool clicked = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, &window, [&] {
        auto* progress = window.findChild<QProgressDialog*>(QStringLiteral("MoveProgress"));
        // Waits until the dialog exists and is visible, and acts only once.
        if (!progress || !progress->isVisible() || clicked)
            return;
        QCOMPARE(progress->windowTitle(), QStringLiteral("DEPLACER_DOC"));
        QCOMPARE(progress->labelText(), QStringLiteral("Copie de echo.avi"));
        if (cancel) {
            QPushButton* button = progress->findChild<QPushButton*>();
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("Annuler"));
            // The cancel is pressed before the copy is released, so the copy starts with the
            // cancel already requested.
            QTest::mouseClick(button, Qt::LeftButton);
        }
        clicked = true;
        shown = true;
    });
    user.start(10);
    // Returns an empty string on success or an error text, and does so only after the copy has
    // ended.
    const QString error = documents::moveWithProgress(&window, source, target, slowCopy);
    QVERIFY(clicked);
    // The progress dialog no longer exists once the move returns.
    QVERIFY(!window.findChild<QProgressDialog*>());
    const QStringList left = QDir(dir.path() + QStringLiteral("/DOSSIER")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (cancel) {
        QCOMPARE(error, documents::cancelledText());
        QCOMPARE(readBytes(source), bytes);
        // A cancelled move leaves the source whole and no partial file in the target folder.
        QCOMPARE(left, QStringList());
    } else {
        QCOMPARE(error, QString());
        QVERIFY(!QFile::exists(source));
        QCOMPARE(readBytes(target), bytes);
        // A finished move removes the source and leaves only the target file in the folder.
        QCOMPARE(left, QStringList{QStringLiteral("ECHO_echo.avi")});
    }
}

QTEST_MAIN(TestDocumentsWindow)
#include "tst_documents_window.moc"
