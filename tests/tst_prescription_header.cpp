// The practice's letterhead: ENTETE.INI read with its defaults and its exact style word, and
// the header editor Frm_ENTETE writing a line's text, then its font, and the place.
#include "tst_prescription_fakes.h"

#include "platform/Ini.h"
#include "prescriptions/HeaderEditor.h"
#include "prescriptions/HeaderFile.h"
#include "prescriptions/TriploRequest.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace prescriptions;

namespace {

QString stored(const SheetFixture& f, const QString& key)
{
    return api_Profiles::findIni(QStringLiteral("ENTETE"), key, headerFilePath(f.config())).value_or(QStringLiteral("<none>"));
}

void store(const SheetFixture& f, const QString& key, const QString& value)
{
    // Always writes to the upper-case ENTETE.INI path, which is the file the tests expect
    // readHeader to find when there is no other.
    QVERIFY(api_Profiles::writeIni(QStringLiteral("ENTETE"), key, value, f.config() + QStringLiteral("/ENTETE.INI")));
}

QLabel* line(QWidget* w, int i)
{
    // The editor and the sheets both name their header labels entete(0), entete(1) and so on, so
    // one helper finds lines in either.
    return w->findChild<QLabel*>(QStringLiteral("entete(%1)").arg(i));
}

} // namespace

// Every slot builds its own SheetFixture, so no header file or queued answer carries over between
// tests.
class TestPrescriptionHeader : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaults();
    void styleWord_data();
    void styleWord();
    void sizeText_data();
    void sizeText();
    void fileFoundWithoutRegardToCase();
    void noConfigFolderWritesNothing();
    void editorWindow();
    void boldTwelveReachesTheSheets();
    void emptiedInputKeepsTheLine_data();
    void emptiedInputKeepsTheLine();
    void fontCancelKeepsTheText();
    void lettersTheFileLacksTakeTheirClosestForm();
    void placeAndDate_data();
    void placeAndDate();
};

void TestPrescriptionHeader::missingFileGivesDefaults()
{
    SheetFixture f;
    const Header h = readHeader(f.config());
    for (const HeaderLine& l : h) {
        QCOMPARE(l.text, QString());
        QCOMPARE(l.fontName, QStringLiteral("Arial"));
        QCOMPARE(l.size, 8.0);
        QVERIFY(!l.bold && !l.italic && !l.underline && !l.strikeOut);
    }
    QCOMPARE(readPlace(f.config()), QStringLiteral("Lyon"));
    // An empty LOCALITE counts as absent, and the place still falls back to Lyon.
    store(f, QStringLiteral("LOCALITE"), QString());
    QCOMPARE(readPlace(f.config()), QStringLiteral("Lyon"));
}

void TestPrescriptionHeader::styleWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("set");
    // Only the exact word "Vrai" sets a style. "True", "vrai", "1" and the empty string all read
    // as off.
    QTest::newRow("Vrai") << "Vrai" << true;
    QTest::newRow("True is not the word") << "True" << false;
    QTest::newRow("lower case") << "vrai" << false;
    QTest::newRow("number") << "1" << false;
    QTest::newRow("Faux") << "Faux" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPrescriptionHeader::styleWord()
{
    QFETCH(QString, word);
    QFETCH(bool, set);
    SheetFixture f;
    for (const char* suffix : {"_B", "_I", "_U", "_S"})
        store(f, QStringLiteral("5") + QLatin1String(suffix), word);
    const HeaderLine l = readHeader(f.config())[5];
    QCOMPARE(l.bold, set);
    QCOMPARE(l.italic, set);
    QCOMPARE(l.underline, set);
    QCOMPARE(l.strikeOut, set);
    QCOMPARE(l.font().bold(), set);
    QVERIFY(!readHeader(f.config())[4].bold);
}

void TestPrescriptionHeader::sizeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("size");
    // A decimal comma is accepted. "10.5", a word and 0 all fall back to the default size of 8.
    QTest::newRow("whole") << "12" << 12.0;
    QTest::newRow("decimal comma") << "10,5" << 10.5;
    QTest::newRow("not a number") << "grand" << 8.0;
    QTest::newRow("decimal point is no number") << "10.5" << 8.0;
    QTest::newRow("zero") << "0" << 8.0;
}

void TestPrescriptionHeader::sizeText()
{
    QFETCH(QString, text);
    QFETCH(double, size);
    SheetFixture f;
    store(f, QStringLiteral("1_SIZE"), text);
    QCOMPARE(readHeader(f.config())[1].size, size);
}

void TestPrescriptionHeader::fileFoundWithoutRegardToCase()
{
    SheetFixture f;
    // The lower-case entete.ini is read and then written in place. No upper-case twin is created
    // beside it.
    testsupport::writeBytes(f.config() + QStringLiteral("/entete.ini"), "[ENTETE]\r\n0=Docteur Roux\r\nLOCALITE=Bron\r\n");
    QCOMPARE(readHeader(f.config())[0].text, QStringLiteral("Docteur Roux"));
    QCOMPARE(readPlace(f.config()), QStringLiteral("Bron"));
    QVERIFY(writeLineText(f.config(), 1, QStringLiteral("Gynécologue")));
    QVERIFY(!QFile::exists(f.config() + QStringLiteral("/ENTETE.INI")));
    QCOMPARE(readHeader(f.config())[1].text, QStringLiteral("Gynécologue"));
}

void TestPrescriptionHeader::noConfigFolderWritesNothing()
{
    SheetFixture f;
    // Makes the sandbox root the current folder, so a write with an empty config folder would land
    // there as a relative ENTETE.INI; the check below shows none does.
    QVERIFY(QDir::setCurrent(f.sandbox.root()));
    QVERIFY(!writeLineText(QString(), 0, QStringLiteral("x")));
    QVERIFY(!writeLineFont(QString(), 0, QFont()));
    QVERIFY(!writePlace(QString(), QStringLiteral("Lyon")));
    // Line index 8 is refused even with a valid folder.
    QVERIFY(!writeLineText(f.config(), 8, QStringLiteral("x")));
    QVERIFY(!QFile::exists(f.sandbox.root() + QStringLiteral("/ENTETE.INI")));
    QCOMPARE(readHeader(QString())[0].text, QString());
}

void TestPrescriptionHeader::editorWindow()
{
    SheetFixture f;
    // The editor is created on the heap because OK deletes it. The QPointer detects the deletion,
    // and QTRY_VERIFY waits in case the deletion happens after the click returns.
    auto* editor = new HeaderEditor(f.record);
    QPointer<HeaderEditor> alive(editor);
    editor->open(true);
    QCOMPARE(editor->objectName(), QStringLiteral("Frm_ENTETE"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("Entête Ordonnances"));
    QCOMPARE(editor->windowModality(), Qt::ApplicationModal);
    QCOMPARE(editor->parentWidget(), &f.record.window);
    for (int i = 0; i < kHeaderLines; ++i)
        QCOMPARE(line(editor, i)->frameShape(), QFrame::Box);
    // Dated today (15/06/2009), not with the record's measurement date (28/05/2009).
    QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("Label_localite"))->text(), QStringLiteral("Lyon le 15/06/2009"));
    const QStringList help = editor->findChild<QLabel*>(QStringLiteral("Label1"))->text().split(QLatin1Char('\n'));
    // The help label holds eight lines, the fifth of them blank.
    QCOMPARE(help.size(), 8);
    QCOMPARE(help.at(0), QStringLiteral("1- Cliquez sur une des lignes pour l'éditer ou la modifier"));
    QCOMPARE(help.at(4), QString());
    QCOMPARE(help.at(7), QStringLiteral("   --- Soit en appuyant simplement sur F5"));
    QAction* close = editor->findChild<QAction*>(QStringLiteral("mnuFermer"));
    QCOMPARE(close->text(), QStringLiteral("&Fermer"));
    QCOMPARE(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    auto* ok = editor->findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(ok->text(), QStringLiteral("&Ok"));
    ok->click();
    QTRY_VERIFY(!alive);
    QVERIFY(f.asked().isEmpty());

    auto* modeless = new HeaderEditor(f.record);
    modeless->open(false);
    QCOMPARE(modeless->windowModality(), Qt::NonModal);
    QVERIFY(QTest::qWaitForWindowActive(modeless));
    // Escape hides the modeless editor; whether it is also deleted is not checked here.
    QTest::keyClick(modeless, Qt::Key_Escape);
    QVERIFY(!modeless->isVisible());
}

void TestPrescriptionHeader::boldTwelveReachesTheSheets()
{
    SheetFixture f;
    HeaderEditor editor(f.record);
    editor.open(false);
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSizeF(12);
    chosen.setBold(true);
    // Answers are taken in queue order: the first fills the text input, the second answers the
    // font dialog as a QFont::toString string.
    f.prompts->queue(QStringLiteral("Docteur Machin"));
    f.prompts->queue(chosen.toString());
    // Clicking line index 0 asks for "ligne 1", so prompts number lines from one.
    QTest::mouseClick(line(&editor, 0), Qt::LeftButton);

    QCOMPARE(f.asked().size(), 2);
    QCOMPARE(f.asked().at(0).kind, QStringLiteral("input"));
    QCOMPARE(f.asked().at(0).text, QStringLiteral("Entrez la ligne 1"));
    QCOMPARE(f.asked().at(0).title, QStringLiteral("ENTETE"));
    QCOMPARE(f.asked().at(1).kind, QStringLiteral("font"));
    QCOMPARE(stored(f, QStringLiteral("0")), QStringLiteral("Docteur Machin"));
    QCOMPARE(stored(f, QStringLiteral("0_FONT")), QStringLiteral("DejaVu Sans"));
    // A whole size is written without a decimal part: 12 and not "12,0".
    QCOMPARE(stored(f, QStringLiteral("0_SIZE")), QStringLiteral("12"));
    QCOMPARE(stored(f, QStringLiteral("0_B")), QStringLiteral("Vrai"));
    QCOMPARE(stored(f, QStringLiteral("0_I")), QStringLiteral("Faux"));
    QCOMPARE(stored(f, QStringLiteral("0_U")), QStringLiteral("Faux"));
    QCOMPARE(stored(f, QStringLiteral("0_S")), QStringLiteral("Faux"));
    QCOMPARE(line(&editor, 0)->text(), QStringLiteral("Docteur Machin"));
    QVERIFY(line(&editor, 0)->font().bold());

    // A sheet opened afterwards shows the line in bold 12, without its box.
    TriploRequest sheet(f.record, f.nav);
    sheet.openSheet();
    QLabel* first = line(&sheet, 0);
    QCOMPARE(first->text(), QStringLiteral("Docteur Machin"));
    QVERIFY(first->font().bold());
    QCOMPARE(first->font().pointSizeF(), 12.0);
    QCOMPARE(first->frameShape(), QFrame::NoFrame);

    // A size with a decimal is written with a comma.
    chosen.setPointSizeF(10.5);
    // "ok" keeps the proposed text, which is already "Docteur Machin", so only the new font size
    // changes.
    f.prompts->queue(QStringLiteral("ok"));
    f.prompts->queue(chosen.toString());
    editor.editLine(0);
    QCOMPARE(stored(f, QStringLiteral("0_SIZE")), QStringLiteral("10,5"));
}

void TestPrescriptionHeader::emptiedInputKeepsTheLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("emptied") << "";
    QTest::newRow("cancelled") << "cancel";
}

void TestPrescriptionHeader::emptiedInputKeepsTheLine()
{
    QFETCH(QString, answer);
    SheetFixture f;
    store(f, QStringLiteral("2"), QStringLiteral("Tél. 04 78 00 00 00"));
    const QByteArray before = testsupport::readBytes(headerFilePath(f.config()));
    HeaderEditor editor(f.record);
    editor.open(false);
    // queueText(QString()) answers with an empty text, which differs from cancelling. Both leave
    // the label and every byte of the file unchanged, and neither opens the font dialog.
    if (answer.isEmpty())
        f.prompts->queueText(QString());
    else
        f.prompts->queue(answer);
    QTest::mouseClick(line(&editor, 2), Qt::LeftButton);
    QCOMPARE(f.asked().size(), 1); // no font dialog
    QCOMPARE(f.asked().at(0).text, QStringLiteral("Entrez la ligne 3"));
    QCOMPARE(f.asked().at(0).proposed, QStringLiteral("Tél. 04 78 00 00 00"));
    QCOMPARE(line(&editor, 2)->text(), QStringLiteral("Tél. 04 78 00 00 00"));
    QCOMPARE(testsupport::readBytes(headerFilePath(f.config())), before);
}

void TestPrescriptionHeader::fontCancelKeepsTheText()
{
    SheetFixture f;
    store(f, QStringLiteral("1_B"), QStringLiteral("Vrai"));
    HeaderEditor editor(f.record);
    editor.open(false);
    f.prompts->queue(QStringLiteral("Gynécologie Obstétrique"));
    // Cancelling the font dialog keeps the text already written. No 1_FONT key appears, 1_B stays
    // "Vrai", and the label stays bold.
    f.prompts->queue(QStringLiteral("cancel"));
    QTest::mouseClick(line(&editor, 1), Qt::LeftButton);
    QCOMPARE(f.asked().size(), 2);
    QCOMPARE(stored(f, QStringLiteral("1")), QStringLiteral("Gynécologie Obstétrique"));
    QCOMPARE(stored(f, QStringLiteral("1_FONT")), QStringLiteral("<none>"));
    QCOMPARE(stored(f, QStringLiteral("1_B")), QStringLiteral("Vrai"));
    QCOMPARE(line(&editor, 1)->text(), QStringLiteral("Gynécologie Obstétrique"));
    QVERIFY(line(&editor, 1)->font().bold());
}

void TestPrescriptionHeader::lettersTheFileLacksTakeTheirClosestForm()
{
    // The header file is Windows-1252: a name typed with other letters would come back with "?"
    // in place of each. The line and the place take their closest form, shown as stored.
    SheetFixture f;
    HeaderEditor editor(f.record);
    editor.open(false);
    // "Świętek Łucja" is stored as "Swietek Lucja", and the label shows the stored form, not what
    // was typed.
    f.prompts->queue(QStringLiteral("Dr Świętek Łucja"));
    f.prompts->queue(QStringLiteral("cancel"));
    QTest::mouseClick(line(&editor, 0), Qt::LeftButton);
    QCOMPARE(stored(f, QStringLiteral("0")), QStringLiteral("Dr Swietek Lucja"));
    QCOMPARE(line(&editor, 0)->text(), QStringLiteral("Dr Swietek Lucja"));
    f.prompts->queue(QStringLiteral("Łódź"));
    // Changing the place asks for the place first, then for the date.
    f.prompts->queue(QStringLiteral("15/09/2009"));
    editor.changePlace();
    QCOMPARE(stored(f, QStringLiteral("LOCALITE")), QStringLiteral("Lódz"));
}

void TestPrescriptionHeader::placeAndDate_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("storedPlace");
    // The place is stored only when both prompts are answered. Cancelling either one keeps "Lyon
    // le 15/06/2009" shown and writes no LOCALITE key.
    QTest::newRow("both answered") << QStringList{"Paris", "12/06/2009"} << "Paris le 12/06/2009" << "Paris";
    QTest::newRow("date kept") << QStringList{"Bron", "ok"} << "Bron le 15/06/2009" << "Bron";
    QTest::newRow("place cancelled") << QStringList{"cancel"} << "Lyon le 15/06/2009" << "<none>";
    QTest::newRow("date cancelled") << QStringList{"Paris", "cancel"} << "Lyon le 15/06/2009" << "<none>";
}

void TestPrescriptionHeader::placeAndDate()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, shown);
    QFETCH(QString, storedPlace);
    SheetFixture f;
    HeaderEditor editor(f.record);
    editor.open(false);
    for (const QString& a : answers)
        f.prompts->queue(a);
    auto* placeLine = editor.findChild<QLabel*>(QStringLiteral("Label_localite"));
    QTest::mouseClick(placeLine, Qt::LeftButton);
    // One prompt is shown per queued answer, so a cancelled place skips the date prompt
    // altogether.
    QCOMPARE(f.asked().size(), answers.size());
    QCOMPARE(f.asked().at(0).text, QStringLiteral("Entrez la localité"));
    QCOMPARE(f.asked().at(0).proposed, QStringLiteral("Lyon"));
    if (answers.size() > 1) {
        QCOMPARE(f.asked().at(1).text, QStringLiteral("Confirmez la date"));
        QCOMPARE(f.asked().at(1).title, QStringLiteral("DATE"));
        QCOMPARE(f.asked().at(1).proposed, QStringLiteral("15/06/2009"));
    }
    QCOMPARE(placeLine->text(), shown);
    QCOMPARE(stored(f, QStringLiteral("LOCALITE")), storedPlace);
}

QTEST_MAIN(TestPrescriptionHeader)
#include "tst_prescription_header.moc"
