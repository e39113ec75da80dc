// The gestational calendar window in the program: its opening sequence (the prescriber's
// prompts, the record without a name), the sheet it shows, the leave section it writes, its
// part in the record save, its grid events and its printed page.
#include "ReadyProgram.h"
#include "PrintedPage.h"
#include "TestSupport.h"

#include "calendar/CalendarCommands.h"
#include "calendar/Frm_CAL.h"
#include "calendar/LeaveSection.h"
#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "platform/RecordingDesktop.h"
#include "platform/Settings.h"
#include "records/RecordCommands.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;
using calendar::CalendarCommands;
using calendar::Frm_CAL;
using prompts::PromptRecord;

namespace {

// A started main window with the earlier program's record tests/data/batch/serum.t21 open
// (no CONGES section; start of pregnancy 04/07/2009, term 04/04/2010, Geste "2", one fetus).
struct CalendarFixture {
    // The program fixture comes first so its sandbox exists before the rest. The form is held by
    // unique_ptr and destroyed with the fixture. original keeps the record's bytes to show which
    // tests leave the file untouched.
    ReadyProgram program;
    desktop::RecordingDesktopGuard desktop;
    std::unique_ptr<Form1> form;
    QString recordPath;
    QByteArray original;

    // With prescriberKnown the stored name and address stop the calendar from prompting; without
    // it both keys are removed so it prompts. The record is copied into the work folder so that no
    // test writes to the data file. Prompts from start-up and opening are cleared so that each
    // test counts only its own.
    explicit CalendarFixture(bool prescriberKnown = true)
    {
        if (prescriberKnown) {
            ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), QStringLiteral("Dr ROUX"));
            ApiRegKey::write(QStringLiteral("MEDECIN_ADR"), QStringLiteral("Lyon"));
        } else {
            ApiRegKey::remove(QStringLiteral("MEDECIN_NOM"));
            ApiRegKey::remove(QStringLiteral("MEDECIN_ADR"));
        }
        form = std::make_unique<Form1>();
        form->startUp();
        recordPath = program.work + QStringLiteral("/serum.t21");
        original = readBytes(dataPath(QStringLiteral("batch/serum.t21")));
        writeBytes(recordPath, original);
        form->records()->openChosen(recordPath);
        form->show();
        program.prompts->clear();
    }

    // window() is null until the calendar is first opened and again once it is closed.
    CalendarCommands* commands() const { return form->findChild<CalendarCommands*>(); }
    Frm_CAL* window() const { return commands()->window(); }
    void openCalendar() const { form->action(QStringLiteral("mnu_Ordo_CAL"))->trigger(); }
    QString labelText(const char* name) const
    {
        return window()->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QTableWidget* grid(const char* name) const { return window()->findChild<QTableWidget*>(QString::fromLatin1(name)); }
    QString cell(const char* name, int r, int c) const
    {
        const QTableWidgetItem* item = grid(name)->item(r, c);
        // Cells that were never filled have no item, so they read as empty text.
        return item ? item->text() : QString();
    }
    const QList<PromptRecord>& prompts() { return program.prompts->records(); }
    QStringList promptTitles()
    {
        QStringList out;
        for (const PromptRecord& r : prompts())
            out << r.title;
        return out;
    }
    QString stored(const char* section, const char* key) const
    {
        return api_Profiles::findIni(QString::fromUtf8(section), QString::fromUtf8(key), recordPath).value_or(QStringLiteral("<none>"));
    }
};

// Every section and key of an INI text, in order.
QStringList iniKeys(const QByteArray& bytes)
{
    // The bytes are decoded as Windows-1252 and split on CRLF or LF. A line starting with "[" sets
    // the current section; any other line holding "=" gives section/key, with the key taken up to
    // the first "=". For example, "NOM=MARTIN" under [IDENTITE] gives "IDENTITE/NOM".
    QStringList keys;
    QString section;
    for (const QString& line : api_Profiles::fromWindows1252(bytes).split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        else if (line.contains(QLatin1Char('=')))
            keys << section + QLatin1Char('/') + line.left(line.indexOf(QLatin1Char('=')));
    }
    return keys;
}

void clickCell(QTableWidget* grid, int row, int col, bool twice)
{
    // Clicks go to the viewport at the centre of the cell's visual rectangle, which is in viewport
    // coordinates.
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestCalendarWindow : public QObject {
    Q_OBJECT
private slots:
    void startUpCreatesNoWindow();
    void openingFillsTheSheet();
    void prescriberPrompts_data();
    void prescriberPrompts();
    void emptyRecordName();
    void earlierRecordKeepsItsKeys();
    void saveStep_data();
    void saveStep();
    void leaveFollowsTheParity();
    void anotherRecordClosesTheCalendar();
    void onlyTheRecordsOwnFileIsWritten();
    void rightToolbarSavesThenOpens();
    void gridEvents_data();
    void gridEvents();
    void printing_data();
    void printing();
};

// Start-up creates the calendar commands and enables the menu item, but builds the window only
// when it is first opened.
void TestCalendarWindow::startUpCreatesNoWindow()
{
    CalendarFixture f;
    QVERIFY(f.commands());
    QVERIFY(!f.window());
    QVERIFY(!f.form->findChild<Frm_CAL*>());
    QVERIFY(f.form->action(QStringLiteral("mnu_Ordo_CAL"))->isEnabled());
}

// The prescriber is known, so the opening asks nothing. From the start 04/07/2009, the term is 9
// months later (04/04/2010) and terme is 245 days later (06/03/2010). The leave of a first child
// is 21/02/2010 (42 days before the term) and 13/06/2010 (70 days after); the pathological dates
// are 14 days earlier and 28 days later.
void TestCalendarWindow::openingFillsTheSheet()
{
    CalendarFixture f;
    f.openCalendar();
    QVERIFY(f.prompts().isEmpty());
    QVERIFY(f.window());
    QVERIFY(f.window()->isVisible());
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.window()->windowTitle(), QStringLiteral("Calendrier Gestationnel"));
    QCOMPARE(f.window()->findChild<QGroupBox*>(QStringLiteral("framePATIENTE"))->title(), QStringLiteral("Mme"));
    QCOMPARE(f.labelText("NOM"), QStringLiteral("NOM : MARTIN HÉLÈNE"));
    QVERIFY(f.labelText("DDN").startsWith(QStringLiteral("Date de naissance : 20/05/1979 (30 ans")));
    QVERIFY(f.labelText("DDN").endsWith(QStringLiteral(".)")));
    QCOMPARE(f.labelText("Label_med_1"), QStringLiteral("Dr ROUX"));
    QCOMPARE(f.labelText("Label_med_2"), QStringLiteral("Lyon"));
    QCOMPARE(f.labelText("lb_DDR"), QStringLiteral("20/06/2009"));
    QCOMPARE(f.labelText("DDG"), QStringLiteral("04/07/2009"));
    QCOMPARE(f.labelText("dpa"), QStringLiteral("04/04/2010"));
    QCOMPARE(f.labelText("terme"), QStringLiteral("06/03/2010"));
    QCOMPARE(f.labelText("conges_pre"), QStringLiteral("21/02/2010"));
    QCOMPARE(f.labelText("conges_prepatho"), QStringLiteral("07/02/2010"));
    QCOMPARE(f.labelText("conges_post"), QStringLiteral("13/06/2010"));
    QCOMPARE(f.labelText("conges_postpatho"), QStringLiteral("11/07/2010"));
    QCOMPARE(f.grid("MSFlexGrid1")->rowCount(), 19);
    QCOMPARE(f.grid("MSFlexGrid1")->columnCount(), 7);
    QCOMPARE(f.cell("MSFlexGrid1", 2, 1), QStringLiteral("Dépistage T21"));
    QCOMPARE(f.cell("MSFlexGrid1", 2, 3), QStringLiteral("05/09/2009"));
    QCOMPARE(f.grid("MSFlexGrid1")->item(2, 5)->background().color(), QColor(0, 0, 255));
    QCOMPARE(f.grid("MSFlexGrid1")->item(2, 5)->foreground().color(), QColor(255, 255, 255));
    QVERIFY(f.grid("MSFlexGrid1")->item(2, 1)->font().bold());
    QCOMPARE(f.cell("MSFlexGrid2", 1, 2), QStringLiteral("21/02/2010"));
    // The record holds the leave (written by its save); opening the calendar wrote nothing.
    QCOMPARE(f.form->record().text(QStringLiteral("CONGES"), QStringLiteral("PRENATAL")), QStringLiteral("21/02/2010"));
    QCOMPARE(f.form->record().text(QStringLiteral("CONGES"), QStringLiteral("POSTNATAL")), QStringLiteral("13/06/2010"));
    QCOMPARE(readBytes(f.recordPath), f.original);

    // The sheet is 11700 × 15750 twips at the screen's resolution.
    const QWidget* page = f.window()->page();
    // A twip is 1/1440 inch, so at 96 dpi the page is 780 by 1050 pixels. Both sides use the
    // horizontal resolution.
    QCOMPARE(page->width(), qRound(11700 * page->logicalDpiX() / 1440.0));
    QCOMPARE(page->height(), qRound(15750 * page->logicalDpiX() / 1440.0));

    // Closing shows the main window again and discards the calendar.
    f.window()->close();
    QVERIFY(f.form->isVisible());
    QTRY_VERIFY(!f.form->findChild<Frm_CAL*>());
    QVERIFY(!f.window());
}

// An answer starting with "=" is typed text; any other answer is a button. "ok" keeps the proposed
// value, and "cancel" leaves both values empty.
void TestCalendarWindow::prescriberPrompts_data()
{
    QTest::addColumn<QString>("nameAnswer");
    QTest::addColumn<QString>("addressAnswer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    // "ok" keeps the proposed value: the doctor's name of the status bar, a town.
    QTest::newRow("proposed values") << "ok" << "ok" << "" << "Paris";
    QTest::newRow("typed") << "=Dr NOUVEAU" << "=Marseille" << "Dr NOUVEAU" << "Marseille";
    QTest::newRow("cancelled") << "cancel" << "cancel" << "" << "";
}

void TestCalendarWindow::prescriberPrompts()
{
    QFETCH(QString, nameAnswer);
    QFETCH(QString, addressAnswer);
    QFETCH(QString, name);
    QFETCH(QString, address);
    CalendarFixture f(false);
    // The answers are queued in the order of the prompts: the name, then the address.
    for (const QString& a : {nameAnswer, addressAnswer}) {
        if (a.startsWith(QLatin1Char('=')))
            f.program.prompts->queueText(a.mid(1));
        else
            f.program.prompts->queue(a);
    }
    f.openCalendar();
    QCOMPARE(f.promptTitles(), QStringList({QStringLiteral("SAISIE DU NOM DU MEDECIN"), QStringLiteral("SAISIE DE L'ADRESSE DU MEDECIN")}));
    QCOMPARE(f.prompts().at(0).text, QStringLiteral("Entrez le Nom du médecin prescripteur"));
    QCOMPARE(f.prompts().at(0).proposed, f.form->doctorName());
    QCOMPARE(f.prompts().at(1).text, QStringLiteral("Entrez l'adresse du médecin prescripteur"));
    QCOMPARE(f.prompts().at(1).proposed, QStringLiteral("Paris"));
    // For "ok" the expected name is the form's doctor name, not the empty data column.
    const QString expectedName = nameAnswer == QStringLiteral("ok") ? f.form->doctorName() : name;
    QCOMPARE(f.labelText("Label_med_1"), expectedName);
    QCOMPARE(f.labelText("Label_med_2"), address);
    // The stored value is compared without NUL characters, so it must equal the label's text.
    QCOMPARE(api_Profiles::stripNul(ApiRegKey::read(QStringLiteral("MEDECIN_NOM"))), expectedName);
    QCOMPARE(api_Profiles::stripNul(ApiRegKey::read(QStringLiteral("MEDECIN_ADR"))), address);

    // A stored value is not asked again; an empty one is.
    f.window()->close();
    f.program.prompts->clear();
    f.program.prompts->queue(QStringLiteral("ok"));
    f.program.prompts->queue(QStringLiteral("ok"));
    f.openCalendar();
    // On reopening, only an empty stored value is asked for again. For example, "cancelled" leaves
    // both empty and gives 2 prompts, while "typed" gives 0.
    const int asked = (expectedName.isEmpty() ? 1 : 0) + (address.isEmpty() ? 1 : 0);
    QCOMPARE(f.prompts().size(), asked);
    QVERIFY(f.program.prompts->failures().isEmpty());
}

// With no record name, the prescriber is still asked for first, then an information message
// reports the empty name. The window stays open with its placeholders ("Nom", "Age", "14/07/1789",
// "Label4"), both grids stay empty and the record file is unchanged.
void TestCalendarWindow::emptyRecordName()
{
    CalendarFixture f(false);
    f.form->state().recordName.clear();
    f.program.prompts->queueText(QStringLiteral("Dr VIDE"));
    f.program.prompts->queue(QStringLiteral("ok"));
    f.program.prompts->queue(QStringLiteral("ok"));
    f.openCalendar();
    // The prescriber first, then the message.
    QCOMPARE(f.promptTitles(), QStringList({QStringLiteral("SAISIE DU NOM DU MEDECIN"), QStringLiteral("SAISIE DE L'ADRESSE DU MEDECIN"),
                                            QStringLiteral("Données Manquantes")}));
    QCOMPARE(f.prompts().at(2).text, QStringLiteral("Nom fichier patient vide"));
    QCOMPARE(f.prompts().at(2).icon, prompts::Icon::Information);
    // The window stays open with its placeholders; nothing is written into the record.
    QVERIFY(f.window() && f.window()->isVisible());
    QCOMPARE(f.labelText("Label_med_1"), QStringLiteral("Dr VIDE"));
    QCOMPARE(f.labelText("NOM"), QStringLiteral("Nom"));
    QCOMPARE(f.labelText("DDN"), QStringLiteral("Age"));
    QCOMPARE(f.labelText("dpa"), QStringLiteral("14/07/1789"));
    QCOMPARE(f.labelText("conges_pre"), QStringLiteral("Label4"));
    QCOMPARE(f.labelText("conges_postpatho"), QStringLiteral("Label4"));
    for (const char* g : {"MSFlexGrid1", "MSFlexGrid2"})
        for (int r = 0; r < f.grid(g)->rowCount(); ++r)
            for (int c = 0; c < f.grid(g)->columnCount(); ++c)
                QVERIFY(f.cell(g, r, c).isEmpty());
    QCOMPARE(readBytes(f.recordPath), f.original);
}

// Saving an earlier record adds the CONGES section while keeping every section/key the file had,
// in any order. A second save still leaves a single section.
void TestCalendarWindow::earlierRecordKeepsItsKeys()
{
    CalendarFixture f;
    QVERIFY(!f.original.contains("[CONGES]"));
    QCOMPARE(f.form->records()->Save_DATA_form1(), RecordCommands::SaveResult::Saved);
    QVERIFY(f.program.prompts->failures().isEmpty());
    const QByteArray saved = readBytes(f.recordPath);
    const QStringList keys = iniKeys(saved);
    for (const QString& key : iniKeys(f.original))
        QVERIFY2(keys.contains(key), qPrintable(key));
    QCOMPARE(f.stored("CONGES", "PRENATAL"), QStringLiteral("21/02/2010"));
    QCOMPARE(f.stored("CONGES", "POSTNATAL"), QStringLiteral("13/06/2010"));
    QCOMPARE(saved.count("[CONGES]"), 1);
    // The calendar ran unseen: no window was made.
    QVERIFY(!f.form->findChild<Frm_CAL*>());
    // A second save keeps one section.
    QCOMPARE(f.form->records()->Save_DATA_form1(), RecordCommands::SaveResult::Saved);
    QCOMPARE(readBytes(f.recordPath).count("[CONGES]"), 1);
}

// Saves while the calendar is open, hidden after printing, or never opened.
void TestCalendarWindow::saveStep_data()
{
    QTest::addColumn<QString>("calendar");
    QTest::newRow("open") << "open";
    QTest::newRow("hidden after printing") << "printed";
    QTest::newRow("not open") << "none";
}

void TestCalendarWindow::saveStep()
{
    QFETCH(QString, calendar);
    CalendarFixture f;
    const QString prints = f.program.sandbox.path(QStringLiteral("prints"));
    // Points the printed PDFs at the sandbox before anything is printed.
    qputenv("VELMARINE_PRINT_DIR", prints.toUtf8());
    if (calendar != QStringLiteral("none")) {
        f.openCalendar();
        if (calendar == QStringLiteral("printed")) {
            f.program.prompts->queue(QStringLiteral("ok"));
            f.window()->findChild<QAction*>(QStringLiteral("mnuPRINT"))->trigger();
            QVERIFY(f.window() && !f.window()->isVisible());
        }
    }
    // The rank of the child changes after the calendar opened, and the prescriber is
    // forgotten: the save asks nothing and keeps the leave of the record as it is now.
    QComboBox* pare = f.form->panel()->widgets().Pare;
    pare->setEditText(QStringLiteral("3"));
    ApiRegKey::remove(QStringLiteral("MEDECIN_NOM"));
    f.program.prompts->clear();

    QCOMPARE(f.form->records()->Save_DATA_form1(), RecordCommands::SaveResult::Saved);
    QVERIFY(f.prompts().isEmpty());
    QCOMPARE(f.stored("CONGES", "PRENATAL"), QStringLiteral("07/02/2010"));
    QCOMPARE(f.stored("CONGES", "POSTNATAL"), QStringLiteral("08/08/2010"));
    QVERIFY(!f.form->isModified());
    // The window exists only in the "open" and "printed" cases.
    if (f.window()) {
        // An open sheet shows the same dates.
        QCOMPARE(f.labelText("conges_pre"), QStringLiteral("07/02/2010"));
        QCOMPARE(f.labelText("conges_post"), QStringLiteral("08/08/2010"));
    }
    qunsetenv("VELMARINE_PRINT_DIR");
}

// The record is 2G1P with one fetus and a term of 04/04/2010.
void TestCalendarWindow::leaveFollowsTheParity()
{
    // 2G1P, one fetus, term 04/04/2010.
    CalendarFixture f;
    const RiskWidgets& w = f.form->panel()->widgets();
    // Selects the editable text, types the new value and presses Return so the combo box commits
    // it.
    auto type = [](QComboBox* box, const QString& text) {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    };
    // A third pregnancy after a miscarriage, her first child to be: the leave of a first child.
    type(w.Geste, QStringLiteral("3"));
    QCOMPARE(w.Geste->currentText(), QStringLiteral("3"));
    f.openCalendar();
    QCOMPARE(f.labelText("conges_pre"), QStringLiteral("21/02/2010"));
    QCOMPARE(f.labelText("conges_post"), QStringLiteral("13/06/2010"));
    // The leave exists only in the in-memory record; the file on disk has no CONGES key.
    QCOMPARE(f.stored("CONGES", "PRENATAL"), QStringLiteral("<none>"));
    QCOMPARE(f.form->record().text(QStringLiteral("CONGES"), QStringLiteral("PRENATAL")), QStringLiteral("21/02/2010"));
    f.window()->close();

    // Her third child: 8 weeks before the term, 18 after; the open record follows.
    type(w.Pare, QStringLiteral("3"));
    QCOMPARE(f.form->record().text(QStringLiteral("CONGES"), QStringLiteral("PRENATAL")), QStringLiteral("07/02/2010"));
    QCOMPARE(f.form->record().text(QStringLiteral("CONGES"), QStringLiteral("POSTNATAL")), QStringLiteral("08/08/2010"));
    f.openCalendar();
    QCOMPARE(f.labelText("conges_pre"), QStringLiteral("07/02/2010"));
    QCOMPARE(f.labelText("conges_prepatho"), QStringLiteral("24/01/2010"));
    QCOMPARE(f.labelText("conges_post"), QStringLiteral("08/08/2010"));
    QCOMPARE(f.labelText("conges_postpatho"), QStringLiteral("05/09/2010"));
}

// newRecord consumes one "ok" prompt and closes the calendar; opening another file closes it too.
void TestCalendarWindow::anotherRecordClosesTheCalendar()
{
    CalendarFixture f;
    f.openCalendar();
    QVERIFY(f.window());
    // A new record: the calendar of the previous patient must not stay, nor be saved later
    // into the new record's file.
    f.program.prompts->queue(QStringLiteral("ok"));
    f.form->records()->newRecord();
    QVERIFY(!f.commands()->window());
    QTRY_VERIFY(!f.form->findChild<Frm_CAL*>());
    QVERIFY(f.form->isVisible());

    // Opening a record does the same.
    f.openCalendar();
    QVERIFY(f.window());
    // The other record starts on 01/01/2024 with parity 3, so its save must give 06/08/2024, 8
    // weeks before its own term of 01/10/2024, and not the old window's dates.
    const QString other = f.program.work + QStringLiteral("/autre.t21");
    QByteArray bytes = f.original;
    bytes.replace("DDG=04/07/2009", "DDG=01/01/2024");
    bytes.replace("PARE=1", "PARE=3");
    writeBytes(other, bytes);
    f.form->records()->openChosen(other);
    QVERIFY(!f.commands()->window());
    QVERIFY(!readBytes(other).contains("[CONGES]"));
    f.program.prompts->clear();
    QCOMPARE(f.form->records()->Save_DATA_form1(), RecordCommands::SaveResult::Saved);
    QCOMPARE(api_Profiles::findIni(QStringLiteral("CONGES"), QStringLiteral("PRENATAL"), other).value_or(QString()),
             QStringLiteral("06/08/2024"));
}

// After the identity is typed, recordPath names an existing file while recordFile stays empty. The
// calendar must show the typed identity, not the namesake's PRENOM=AUTRE, and leave that file's
// bytes as they were.
void TestCalendarWindow::onlyTheRecordsOwnFileIsWritten()
{
    CalendarFixture f;
    // A new record named like an existing file of the work folder: its path points there, but
    // the record has no file of its own until its first save.
    f.program.prompts->queue(QStringLiteral("ok"));
    f.form->records()->newRecord();
    typeIdentity(*f.form, QStringLiteral("martin"), QStringLiteral("hélène"));
    const QString namesake = f.form->state().recordPath;
    QVERIFY(!namesake.isEmpty());
    QVERIFY(f.form->state().recordFile.isEmpty());
    const QByteArray other = "[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=AUTRE\r\n";
    QVERIFY(writeBytes(namesake, other));
    f.program.prompts->clear();
    f.openCalendar();
    QVERIFY(f.window());
    QCOMPARE(f.labelText("NOM"), QStringLiteral("NOM : MARTIN HÉLÈNE"));
    QCOMPARE(readBytes(namesake), other);
    QVERIFY(f.program.prompts->failures().isEmpty());
}

// The "Cal" command of Toolbar2 is enabled for the open record and triggers the save-then-open
// sequence.
void TestCalendarWindow::rightToolbarSavesThenOpens()
{
    CalendarFixture f;
    QAction* cal = f.form->command(QStringLiteral("Toolbar2/Cal"));
    QVERIFY(cal && cal->isEnabled());
    cal->trigger();
    // The record is on disk and unchanged: nothing to save first; the calendar opened over the
    // hidden main window.
    QVERIFY(f.prompts().isEmpty());
    QCOMPARE(readBytes(f.recordPath), f.original);
    QVERIFY(f.window() && f.window()->isVisible());
    QVERIFY(!f.form->isVisible());
}

// Only the double click on "Dépistage T21" shows the main window; the others leave it hidden.
void TestCalendarWindow::gridEvents_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mainShown");
    QTest::newRow("header Echographies") << 0 << 1 << "Echographies" << false;
    QTest::newRow("screening") << 2 << 1 << "Dépistage T21" << true;
    QTest::newRow("triple test") << 4 << 2 << "TriploTest" << false;
    QTest::newRow("a date") << 1 << 3 << "01/08/2009" << false;
    QTest::newRow("empty cell") << 18 << 6 << "" << false;
}

// A single click puts the cell's text, even empty text, in the window title and asks nothing. A
// double click then shows that text in a message with a single Ok button.
void TestCalendarWindow::gridEvents()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(bool, mainShown);
    CalendarFixture f;
    f.openCalendar();
    QTableWidget* grid = f.grid("MSFlexGrid1");
    clickCell(grid, row, col, false);
    QCOMPARE(f.window()->windowTitle(), text);
    QVERIFY(f.prompts().isEmpty());
    f.program.prompts->queue(QStringLiteral("ok"));
    clickCell(grid, row, col, true);
    QCOMPARE(f.prompts().size(), 1);
    QCOMPARE(f.prompts().at(0).text, text);
    QCOMPARE(f.prompts().at(0).buttons, prompts::Buttons::Ok);
    QCOMPARE(f.form->isVisible(), mainShown);
    QVERIFY(f.window()->isVisible());
}

// The menu command and the top-level item run the same print sequence; "cancel" refuses the print.
void TestCalendarWindow::printing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("command");
    QTest::newRow("menu, printed") << "ok" << "mnuPRINT";
    QTest::newRow("top-level item, printed") << "ok" << "mnu_PRINT";
    QTest::newRow("cancelled") << "cancel" << "mnuPRINT";
}

void TestCalendarWindow::printing()
{
    QFETCH(QString, answer);
    QFETCH(QString, command);
    CalendarFixture f;
    const QString prints = f.program.sandbox.path(QStringLiteral("prints"));
    qputenv("VELMARINE_PRINT_DIR", prints.toUtf8());
    f.openCalendar();
    f.program.prompts->queue(answer);
    f.window()->findChild<QAction*>(command)->trigger();
    qunsetenv("VELMARINE_PRINT_DIR");

    QCOMPARE(f.prompts().size(), 1);
    const PromptRecord& q = f.prompts().at(0);
    QCOMPARE(q.title, QStringLiteral("Calendrier Gestationnel"));
    // The question gives the PDF's path after a blank line and ends with its ".pdf" name.
    QVERIFY(q.text.startsWith(QStringLiteral("Voulez-vous imprimer le formulaire ?\r\n\r\n=> ")));
    QVERIFY(q.text.endsWith(QStringLiteral(".pdf")));
    QCOMPARE(q.icon, prompts::Icon::Question);
    QCOMPARE(q.buttons, prompts::Buttons::OkCancel);
    const QStringList pdfs = QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // On cancel, nothing is printed and the calendar stays in front of the hidden main window.
    if (answer == QStringLiteral("cancel")) {
        QVERIFY(pdfs.isEmpty());
        QVERIFY(f.window()->isVisible());
        QVERIFY(!f.form->isVisible());
        return;
    }
    // Printed, then hidden (not closed) and the main window shown.
    QVERIFY(f.window());
    QVERIFY(!f.window()->isVisible());
    QVERIFY(f.window()->hiddenAfterPrint());
    QVERIFY(f.form->isVisible());

    QCOMPARE(pdfs.size(), 1);
    // The inked rectangle is read in points from the paper's top-left corner. The expected edges
    // are 11295/20 ≈ 565 and 13155/20 ≈ 658.
    const PrintedPage printed = readPrintedPage(prints + QLatin1Char('/') + pdfs.first());
    QVERIFY(printed.loaded);
    QCOMPARE(printed.pages, 1);
    // Not blank, and the sheet at its natural size: one twip is 1/20 point, so the frames'
    // right edge (11295 twips) and the last frame's bottom (13155 twips) fall near 565 and 658
    // points from the paper's corner.
    const QRect& inked = printed.inked;
    QVERIFY(!inked.isEmpty());
    QVERIFY2(inked.right() > 540 && inked.right() < 590, qPrintable(QString::number(inked.right())));
    QVERIFY2(inked.bottom() > 630 && inked.bottom() < 690, qPrintable(QString::number(inked.bottom())));
    QVERIFY2(inked.left() < 30 && inked.top() < 60, qPrintable(QStringLiteral("%1 %2").arg(inked.left()).arg(inked.top())));

    // Opened again before it is closed: the same contents, no opening sequence.
    f.program.prompts->clear();
    ApiRegKey::remove(QStringLiteral("MEDECIN_NOM"));
    f.openCalendar();
    QVERIFY(f.prompts().isEmpty());
    QVERIFY(f.window()->isVisible());
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.labelText("Label_med_1"), QStringLiteral("Dr ROUX"));
}

// QTEST_MAIN is used here because the tests create widgets and need a GUI application.
QTEST_MAIN(TestCalendarWindow)
#include "tst_calendar_window.moc"
