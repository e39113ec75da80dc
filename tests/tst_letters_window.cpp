// The letter window for an open record: the template list and its filters, the fill of the
// chosen template, the saved letter's name and its replacement by a second print the same day,
// and the naming rules.
#include "TestSupport.h"

#include "letters/LetterNaming.h"
#include "letters/LetterWindow.h"
#include "letters/TemplateWindow.h"
#include "platform/Clock.h"
#include "platform/RecordingDesktop.h"
#include "platform/RtfReader.h"
#include "platform/ScriptedPrompts.h"
#include "reports/BatchRecord.h"
#include "risk/RiskPanel.h"

#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QtTest>

using namespace testsupport;
using namespace letters;

class TestLettersWindow : public QObject {
    Q_OBJECT
private slots:
    void naming_data();
    void naming();
    void templateNames_data();
    void templateNames();
    void shortcuts_data();
    void shortcuts();
    void fillFilterAndPrint();
    void templateSavedOnlyAsTemplate();
    void templateFileCommands();
    void templatesDroppedAndHeaderButtons();
    void templateSourceAndLetterHandOver();
    void foldersLinkedOutsideRefused();
};

namespace {

// An open record with a templates folder, for the windows.
struct LetterRecord {
    Sandbox sandbox;
    batch::BatchRecord record;
    // Members start in declaration order, so sandbox exists before its path is taken here.
    QString templates = sandbox.path(QStringLiteral("MODELES"));

    LetterRecord()
    {
        // The fixed clock makes the date in saved names 2026-03-05; the destructor calls setFixed
        // with an empty QDateTime when the record goes.
        clock_service::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        record.panel().applyDefaults();
        record.panel().widgets().Nom->setText(QStringLiteral("DUPONT"));
        record.panel().widgets().RUE->setText(QStringLiteral("1 rue Haute"));
        record.panel().widgets().VILLE->setText(QStringLiteral("69000 LYON"));
        record.state().templatesFolder = templates;
        record.state().dataFolder = sandbox.path(QStringLiteral("DATA"));
        // Created so that the windows find the folder.
        QDir().mkpath(templates);
    }
    ~LetterRecord() { clock_service::setFixed({}); }
};

} // namespace

void TestLettersWindow::naming_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("saved");
    // savedLetterName turns each ".rtf", in any case, into "_", upper-cases the rest and adds the
    // date and ".RTF": "LTR confrere.rtf" becomes "LTR CONFRERE_", then "LTR
    // CONFRERE_2026-03-05.RTF".
    QTest::newRow("letter to a colleague") << "LTR confrere.rtf" << "LTR CONFRERE_2026-03-05.RTF";
    // Both ".rtf" and ".Rtf" become "_": "a.rtf b.Rtf" gives "A_ B_" before the date.
    QTest::newRow("every .RTF") << "a.rtf b.Rtf" << "A_ B_2026-03-05.RTF";
    // An empty template name leaves the date and the extension alone.
    QTest::newRow("no template") << "" << "2026-03-05.RTF";
}

void TestLettersWindow::naming()
{
    QFETCH(QString, templateName);
    QFETCH(QString, saved);
    QCOMPARE(savedLetterName(templateName, QDate(2026, 3, 5)), saved);
    // Traced: "LTR confrere.RTF.rtf" loses its ".RTF" and keeps the trailing ".rtf".
    QCOMPARE(withoutRtf(QStringLiteral("LTR confrere.RTF.rtf")), QStringLiteral("LTR confrere.rtf"));
    // filterPattern puts typed text between wildcards, "conf" giving "*conf*.rtf"; tabPattern only
    // adds "*.rtf" after the prefix.
    QCOMPARE(filterPattern(QStringLiteral("conf")), QStringLiteral("*conf*.rtf"));
    QCOMPARE(tabPattern(QStringLiteral("BIO")), QStringLiteral("BIO*.rtf"));
}

void TestLettersWindow::templateNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    // Accepted names are plain file names for the templates folder, accents, dashes and
    // parentheses included.
    QTest::newRow("plain") << "LTR confrere" << false;
    QTest::newRow("accents, dash, parenthesis") << "CER arrêt-travail (2)" << false;
    // Refused: blank names, dot names, any folder separator or drive prefix, wildcards and control
    // characters such as a tab.
    QTest::newRow("empty") << "  " << true;
    QTest::newRow("dot dot") << ".." << true;
    QTest::newRow("up the tree") << "../../x" << true;
    QTest::newRow("hidden") << ".modele" << true;
    QTest::newRow("a folder") << "LTR/x" << true;
    QTest::newRow("a Windows folder") << "LTR\\x" << true;
    QTest::newRow("a drive") << "C:x" << true;
    QTest::newRow("a wildcard") << "LTR*" << true;
    QTest::newRow("a tab") << "LTR\tx" << true;
}

void TestLettersWindow::templateNames()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // templateNameRefusal gives an empty string for an accepted name and a non-empty one for a
    // refused name.
    QCOMPARE(!templateNameRefusal(name).isEmpty(), refused);
}

void TestLettersWindow::shortcuts_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("mask");
    // Each key maps to a name pattern and a mask; a key with neither gives two empty strings, as
    // "T" does.
    QTest::newRow("B") << QChar('B') << "B*" << "";
    // A lower-case key gives the same upper-case pattern.
    QTest::newRow("s") << QChar('s') << "S*" << "";
    QTest::newRow("I") << QChar('I') << "info *" << "";
    QTest::newRow("M") << QChar('M') << "" << "morpho";
    QTest::newRow("T") << QChar('T') << "" << "";
}

void TestLettersWindow::shortcuts()
{
    QFETCH(QChar, key);
    QFETCH(QString, pattern);
    QFETCH(QString, mask);
    QCOMPARE(shortcutFilter(key), (LetterFilter{pattern, mask}));
}

void TestLettersWindow::fillFilterAndPrint()
{
    Sandbox sandbox;
    // The date used in the saved names; reset at the end of the test.
    clock_service::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    // Desktop calls are recorded so that their number and target can be checked after the prints.
    desktop::RecordingDesktopGuard recording;
    batch::BatchRecord record;
    record.panel().applyDefaults();
    record.panel().widgets().Nom->setText(QStringLiteral("DUPONT"));
    record.panel().widgets().RUE->setText(QStringLiteral("1 rue Haute"));
    record.panel().widgets().VILLE->setText(QStringLiteral("69000 LYON"));
    ProgramState& state = record.state();
    state.templatesFolder = sandbox.path(QStringLiteral("MODELES"));
    state.dataFolder = sandbox.path(QStringLiteral("DATA"));
    state.patientFolder = sandbox.path(QStringLiteral("DATA/DUPONT"));
    state.patientFolderName = QStringLiteral("DUPONT");
    for (const QString& folder : {state.templatesFolder, state.patientFolder})
        QDir().mkpath(folder);
    // The tag is written "<nom>" here and still filled with DUPONT, so tag matching ignores letter
    // case.
    writeBytes(state.templatesFolder + QStringLiteral("/BIO suivi.rtf"), "{\\rtf1\\ansi Bilan de <nom>\\par}");
    // A4 with its margins and a header, as a word processor writes them.
    writeBytes(state.templatesFolder + QStringLiteral("/LTR confrere.rtf"),
               "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1134\\margr1134 {\\header \\pard Dossier <NOM>\\par}"
               "Cher confr\\'e8re, <NOM>\\par}");

    prompts::ScriptedPromptGuard guard;
    LetterWindow window(record);
    // Both templates match "*.rtf"; the first listed, BIO suivi, is the one openForPatient fills.
    window.applyFilter(QStringLiteral("*.rtf"), {});
    window.show();
    window.openForPatient();
    QCOMPARE(window.templateList()->count(), 2);
    QCOMPARE(window.letterPane()->toPlainText(), QStringLiteral("Bilan de DUPONT"));

    // Typing in the filter box lists the matching templates and fills the first at once.
    window.maskBox()->setText(QStringLiteral("conf"));
    // setText does not emit textEdited, which Qt emits only for user edits, so the signal is
    // emitted here to stand for typing.
    emit window.maskBox()->textEdited(QStringLiteral("conf"));
    QCOMPARE(window.templateList()->count(), 1);
    QCOMPARE(window.letterPane()->toPlainText(), QStringLiteral("Cher confrère, DUPONT"));

    // Two letters the same day: the second never replaces the first, it takes the next name.
    const QString first = window.print();
    // print() returns the saved path: the patient folder plus the name savedLetterName gives for
    // "LTR confrere.rtf".
    QCOMPARE(first, state.patientFolder + QStringLiteral("/LTR CONFRERE_2026-03-05.RTF"));
    const QByteArray firstBytes = readBytes(first);
    // The saved letter keeps the template's page and header, the header filled too.
    QVERIFY2(firstBytes.contains("\\paperw11906\\paperh16838\\margl1134\\margr1134"), firstBytes.constData());
    // As in the batch letter, a value filled in the header is written inside its own braces.
    QVERIFY2(firstBytes.contains("{\\header \\pard Dossier {DUPONT}\\par}"), firstBytes.constData());
    QCOMPARE(rtf::plainText(firstBytes).trimmed(), QStringLiteral("Cher confrère, DUPONT"));
    window.letterPane()->setPlainText(QStringLiteral("Seconde version"));
    const QString second = window.print();
    // With the first name taken, "_2" goes before the extension.
    QCOMPARE(second, state.patientFolder + QStringLiteral("/LTR CONFRERE_2026-03-05_2.RTF"));
    // The first file's bytes are unchanged by the second print.
    QCOMPARE(readBytes(first), firstBytes);
    QCOMPARE(rtf::plainText(readBytes(second)).trimmed(), QStringLiteral("Seconde version"));
    QCOMPARE(QDir(state.patientFolder).entryList(QDir::Files).size(), 2);
    QCOMPARE(window.savedLetterList()->count(), 2);
    // No prompt was shown; each print made one desktop call, the last naming the second letter.
    QVERIFY(guard->records().isEmpty());
    QCOMPARE(recording->calls().size(), 2);
    QVERIFY2(recording->calls().last().endsWith(second), qPrintable(recording->calls().last()));
    clock_service::setFixed({});
}

void TestLettersWindow::templateSavedOnlyAsTemplate()
{
    LetterRecord r;
    const QString path = r.templates + QStringLiteral("/CER grossesse.rtf");
    writeBytes(path, "{\\rtf1\\ansi Je certifie que <MADAME> est enceinte.\\par}");
    prompts::ScriptedPromptGuard guard;
    TemplateWindow window(r.record);
    window.show();
    // openWindow makes the folder's only template current.
    window.openWindow();
    QCOMPARE(window.currentTemplate(), path);
    // The preview fills the tags from the record, so the window no longer holds the template; the
    // two spaces are part of the filled text.
    window.preview();
    QVERIFY(!window.holdsTemplate());
    QCOMPARE(window.textPane()->toPlainText(), QStringLiteral("Je certifie que Mme  DUPONT est enceinte."));

    // Saving the filled preview would put this patient's values in place of the macros.
    guard->queue(QStringLiteral("ok"));
    QVERIFY(!window.save());
    QCOMPARE(guard->records().size(), 1);
    QCOMPARE(guard->records().first().title, QStringLiteral("ENREGISTREMENT DU MODELE"));
    QCOMPARE(rtf::plainText(readBytes(path)).trimmed(), QStringLiteral("Je certifie que <MADAME> est enceinte."));

    // Another view ("En-tête", "Texte") still shows the filled letter: Ctrl+S writes nothing.
    for (const char* view : {"mnu_EDIT_ENTETE", "mnuView_TEXTE"}) {
        // Each view action leaves the filled text in place, so each save is refused and the file
        // is checked unchanged after each.
        window.findChild<QAction*>(QString::fromLatin1(view))->trigger();
        QVERIFY(!window.holdsTemplate());
        guard->queue(QStringLiteral("ok"));
        QVERIFY(!window.save());
        QCOMPARE(rtf::plainText(readBytes(path)).trimmed(), QStringLiteral("Je certifie que <MADAME> est enceinte."));
    }

    // Back to the template, the save writes it.
    window.plainView();
    QVERIFY(window.holdsTemplate());
    // Back in the template, the appended tag is saved along with the existing one.
    window.textPane()->append(QStringLiteral("<FAIT>"));
    QVERIFY(window.save());
    QVERIFY(rtf::plainText(readBytes(path)).contains(QStringLiteral("<MADAME>")));
    QVERIFY(rtf::plainText(readBytes(path)).contains(QStringLiteral("<FAIT>")));
}

void TestLettersWindow::templateFileCommands()
{
    LetterRecord r;
    const QString header = r.templates + QStringLiteral("/ENTETE cabinet.rtf");
    writeBytes(header, "{\\rtf1\\ansi Cabinet du Dr <DOCTEUR>\\par}");
    for (const char* name : {"A un.rtf", "B deux.rtf", "C trois.rtf"})
        writeBytes(r.templates + QLatin1Char('/') + QLatin1String(name), "{\\rtf1\\ansi x\\par}");
    prompts::ScriptedPromptGuard guard;
    TemplateWindow window(r.record);
    window.show();
    window.openWindow();

    // Deleting the third entry selects the second.
    window.templateList()->setCurrentRow(2);
    // Row 2 is "C trois": the four templates list as A un, B deux, C trois, then ENTETE cabinet;
    // "ok" answers the prompt the deletion shows.
    guard->queue(QStringLiteral("ok"));
    window.deleteTemplate();
    QVERIFY(!QFile::exists(r.templates + QStringLiteral("/C trois.rtf")));
    QCOMPARE(window.templateList()->currentItem()->text(), QStringLiteral("B deux.rtf"));

    // The header template designated, a new template starts as its copy and is listed alone.
    window.templateList()->setCurrentRow(window.templateList()->count() - 1);
    QCOMPARE(window.templateList()->currentItem()->text(), QStringLiteral("ENTETE cabinet.rtf"));
    guard->queue(QStringLiteral("ok"));
    // queueText gives the name newTemplate asks for; the created file gets an upper-case ".RTF"
    // extension and the header template's text, its tags unfilled.
    window.designateHeader();
    guard->queueText(QStringLiteral("CER grossesse"));
    window.newTemplate();
    const QString created = r.templates + QStringLiteral("/CER grossesse.RTF");
    QCOMPARE(rtf::plainText(readBytes(created)).trimmed(), QStringLiteral("Cabinet du Dr <DOCTEUR>"));
    QCOMPARE(window.templateList()->count(), 1);
    QCOMPARE(window.currentTemplate(), created);

    // A rename onto an existing name is refused.
    guard->queueText(QStringLiteral("B deux.rtf"));
    guard->queue(QStringLiteral("ok"));
    window.renameTemplate();
    QVERIFY(QFile::exists(created));
    QCOMPARE(guard->records().last().title, QStringLiteral("Ce fichier existe déjà"));

    // Names are file names of the templates folder: a path is refused, whether new or renamed.
    const QByteArray template_ = readBytes(created);
    guard->queueText(QStringLiteral("../../x"));
    guard->queue(QStringLiteral("ok"));
    window.newTemplate();
    QCOMPARE(guard->records().last().title, QStringLiteral("NOUVEAU MODELE"));
    window.templateList()->setCurrentRow(0);
    guard->queueText(QStringLiteral("../../moved.rtf"));
    guard->queue(QStringLiteral("ok"));
    window.renameTemplate();
    QCOMPARE(guard->records().last().title, QStringLiteral("RENOMMER"));
    QCOMPARE(readBytes(created), template_);
    // Neither a new template nor a renamed one was written two levels above the templates folder.
    QVERIFY(!QFile::exists(r.templates + QStringLiteral("/../../x.RTF")));
    QVERIFY(!QFile::exists(r.templates + QStringLiteral("/../../moved.rtf")));
    // An existing template's name asks before replacing it; refused, it stays.
    guard->queueText(QStringLiteral("cer GROSSESSE"));
    // "cer GROSSESSE" differs from the existing name only by case and the added ".RTF": the window
    // asks before replacing, and "no" keeps the file.
    guard->queue(QStringLiteral("no"));
    window.newTemplate();
    QCOMPARE(readBytes(created), template_);
    QCOMPARE(guard->failures().size(), 0);
}

void TestLettersWindow::templatesDroppedAndHeaderButtons()
{
    LetterRecord r;
    writeBytes(r.templates + QStringLiteral("/BIO bilan.rtf"), "{\\rtf1\\ansi ancien\\par}");
    const QString dropped = r.sandbox.path(QStringLiteral("BIO bilan.rtf"));
    const QString added = r.sandbox.path(QStringLiteral("LTR confrere.rtf"));
    writeBytes(dropped, "{\\rtf1\\ansi nouveau\\par}");
    writeBytes(added, "{\\rtf1\\ansi lettre\\par}");
    prompts::ScriptedPromptGuard guard;
    desktop::RecordingDesktopGuard desktop;
    TemplateWindow window(r.record);
    window.show();
    window.openWindow();

    // Files dropped onto the list are copied into the templates folder; an existing template is
    // replaced only when the user agrees, and the folder is shown.
    guard->queue(QStringLiteral("cancel"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped), QUrl::fromLocalFile(added)});
    QWidget* viewport = window.templateList()->viewport();
    // The drag-enter event must be accepted before the drop is sent, as in a real drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // One question, for BIO bilan, answered "cancel": the old template stays, while LTR confrere,
    // which clashes with nothing, is copied in.
    QCOMPARE(guard->records().size(), 1);
    QCOMPARE(guard->records().first().title, QStringLiteral("Ce fichier existe déjà, voulez vous le remplacer ?"));
    QCOMPARE(rtf::plainText(readBytes(r.templates + QStringLiteral("/BIO bilan.rtf"))).trimmed(), QStringLiteral("ancien"));
    QCOMPARE(rtf::plainText(readBytes(r.templates + QStringLiteral("/LTR confrere.rtf"))).trimmed(), QStringLiteral("lettre"));
    QCOMPARE(window.templateList()->count(), 2);
    // One desktop call after the drop: the templates folder shown.
    QCOMPARE(desktop->calls(), QStringList(QStringLiteral("exploreFolder ") + r.templates));

    // The header pane's focus relabels the two buttons, the text pane's focus puts them back.
    auto* edit = window.findChild<QPushButton*>(QStringLiteral("btn_EDIT"));
    auto* save = window.findChild<QPushButton*>(QStringLiteral("OkButton"));
    auto* header = window.findChild<QTextEdit*>(QStringLiteral("ENTETE"));
    // FocusIn is sent straight to each pane; the same event object serves both.
    header->show();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(header, &in);
    QCOMPARE(edit->text(), QStringLiteral("Editer Entête"));
    QCOMPARE(save->text(), QStringLiteral("Enregistrer Entête"));
    QApplication::sendEvent(window.textPane(), &in);
    QCOMPARE(edit->text(), QStringLiteral("Texte &Enrichi"));
    QCOMPARE(save->text(), QStringLiteral("&Enregistrer"));
}

void TestLettersWindow::templateSourceAndLetterHandOver()
{
    LetterRecord r;
    // A mixed-case ".Rtf" extension, which the hand-over below still strips.
    const QString path = r.templates + QStringLiteral("/BIO bilan.Rtf");
    writeBytes(path, "{\\rtf1\\ansi Bilan de <NOM>\\par}");
    prompts::ScriptedPromptGuard guard;
    TemplateWindow window(r.record);
    window.show();
    window.openWindow();

    // The source view shows the file's RTF code; edited and saved, the file holds that code as
    // it was typed (not a document showing RTF code), and the preview reads it back.
    window.showSource();
    QCOMPARE(window.textPane()->toPlainText(), QStringLiteral("{\\rtf1\\ansi Bilan de <NOM>\\par}"));
    window.textPane()->setPlainText(QStringLiteral("{\\rtf1\\ansi Bilan {\\b sanguin} de <NOM>\\par}"));
    QVERIFY(window.save());
    QCOMPARE(readBytes(path), QByteArray("{\\rtf1\\ansi Bilan {\\b sanguin} de <NOM>\\par}"));
    window.preview();
    // The preview reads the saved code: the bold group shows as plain "sanguin" and <NOM> is
    // filled.
    QCOMPARE(window.textPane()->toPlainText(), QStringLiteral("Bilan sanguin de DUPONT"));

    // "Editer Courrier" hands the template's name without ".rtf" to the letter window, then closes.
    QString handed;
    // editLetter is replaced by a lambda that keeps the filter it is given, so the hand-over can
    // be checked without a letter window.
    window.editLetter = [&handed](const QString& filter) { handed = filter; };
    window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    QCOMPARE(handed, QStringLiteral("BIO bilan"));
    QVERIFY(!window.isVisible());
    QCOMPARE(guard->failures().size(), 0);
}

void TestLettersWindow::foldersLinkedOutsideRefused()
{
    // Someone sharing the work folder made MODELES and the patient folder links to their own.
    LetterRecord r;
    QTemporaryDir elsewhere;
    ProgramState& state = r.record.state();
    // The sandbox is the work folder, so both links below lead out of it.
    state.workFolder = r.sandbox.root();
    // MODELES is removed and made a link to a temporary folder outside the sandbox; the patient
    // folder becomes another link to the same folder.
    QVERIFY(QDir(r.templates).removeRecursively());
    QVERIFY(QFile::link(elsewhere.path(), r.templates));
    state.patientFolder = state.dataFolder + QStringLiteral("/DUPONT");
    state.patientFolderName = QStringLiteral("DUPONT");
    QDir().mkpath(state.dataFolder);
    QVERIFY(QFile::link(elsewhere.path(), state.patientFolder));
    const QString dropped = r.sandbox.path(QStringLiteral("BIO bilan.rtf"));
    writeBytes(dropped, "{\\rtf1\\ansi nouveau\\par}");
    prompts::ScriptedPromptGuard guard;
    desktop::RecordingDesktopGuard desktop;

    TemplateWindow templates(r.record);
    templates.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    QWidget* viewport = templates.templateList()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // The drop is refused with one message that ends with the templates path.
    QCOMPARE(guard->records().size(), 1);
    QVERIFY2(guard->records().first().text.endsWith(QStringLiteral("lien symbolique mène hors du dossier de travail : ") + r.templates),
             qPrintable(guard->records().first().text));

    LetterWindow letters(r.record);
    letters.show();
    letters.letterPane()->setPlainText(QStringLiteral("Chère consoeur"));
    // print() returns an empty string when it refuses to write into the linked patient folder, and
    // a second message names that folder.
    QCOMPARE(letters.print(), QString());
    QCOMPARE(guard->records().size(), 2);
    QVERIFY2(guard->records().last().text.endsWith(state.patientFolder), qPrintable(guard->records().last().text));
    // The outside folder stays empty and no folder was shown, so neither link was written through.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(desktop->calls().isEmpty());
}

QTEST_MAIN(TestLettersWindow)
#include "tst_letters_window.moc"
