// The medical record window with the main window: its load from the record and the main
// window, the risk-factor emphasis, the dependent frames, the typing rules, the address fields,
// its save after the main window's, a save failure, a record of the earlier program version,
// and the hidden window discarded when another record becomes current.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "dossier/DossierHost.h"
#include "dossier/DossierWindow.h"
#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "records/RecordCommands.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;
using dossier::DossierHost;
using dossier::DossierWindow;

namespace {

// A record as the earlier program version saved it: the main window's sections only, and a
// section of another window.
QByteArray earlierRecord(const QString& geste, const QString& nom = QStringLiteral("DUPONT"))
{
    // %1 is the geste count, used in GESTE, CODE and DOSSIER, and %2 is the surname, used in NOM
    // and DOSSIER; with "3", CODE becomes "2009 3G1P". The LABO, AFFICHAGE and FICHE SUIVI
    // sections belong to other windows and must survive a save.
    const QString text = QStringLiteral(
        "[IDENTITE]\r\nTITRE=Mme\r\nNOM=%2\r\nPRENOM=MARIE\r\nDate de Naissance=15/06/1979\r\nRUE=1 rue des Lilas\r\n"
        "VILLE=PARIS\r\n[T21]\r\nDate de Modification=01/06/2009 10:00:00\r\nAge Calendaire=30 ans \r\n"
        "CODE=2009 %1G1P\r\nDOSSIER=%2 MARIE 2009 %1G1P\r\nDate de Référence=01/06/2009\r\nDate DR=15/03/2009\r\nCR=1\r\n"
        "DDG=29/03/2009\r\nDate Présumée de l'Accouchement=29/12/2009\r\nDate du TriploTest=01/07/2009\r\n"
        "Longueur Crânio-Caudale (mm)=60\r\nNuque Médiane pour cette LCC (mm)=1,4\r\nNuque Mesurée (mm)=1,5\r\n"
        "Multiple de la Médiane=1,07\r\nRapport de Vraisemblance=0,5\r\n"
        "Conversion en Risque relatif lié a la Nuque=1/1500 a terme\r\nMarqueurs Non Faits=0\r\nSéroTest=1000\r\n"
        "Conversion en Risque relatif Combiné après sérotest=1/3000\r\nAFP=1\r\nHCG=1\r\nUE3=1\r\n"
        "[DOSSIER]\r\nGESTE=%1\r\nPARE=1\r\nNOMBRE=1\r\nATCD_T21=Faux\r\n[LABO]\r\nNOM=BIOLAB\r\n"
        "[AFFICHAGE]\r\nSERO=Faux\r\nMARQUEURS=0\r\n[FICHE SUIVI]\r\nDOSSIER=OK|1|\r\n").arg(geste, nom);
    // The text is stored as Windows-1252 bytes so that its accented keys match the encoding keysOf
    // decodes with.
    return api_Profiles::toWindows1252(text);
}

// Every section and key of an INI text, in order.
QList<QPair<QString, QString>> keysOf(const QByteArray& bytes)
{
    QList<QPair<QString, QString>> out;
    QString section;
    // Lines are split on CR LF only, matching the line ends the records are written with.
    for (const QString& line : api_Profiles::fromWindows1252(bytes).split(QStringLiteral("\r\n"))) {
        // A header keeps what lies between its brackets, so "[LABO]" gives "LABO".
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(QLatin1Char('=')))
            out.append({section, line.left(line.indexOf(QLatin1Char('=')))});
    }
    return out;
}

QString stored(const QString& section, const QString& key, const QString& path)
{
    // Same as the reader in the sections tests: a missing key gives "<absent>", and the result has
    // stripNul applied.
    return api_Profiles::stripNul(api_Profiles::readIni(section, key, QStringLiteral("<absent>"), path));
}

// Members are built in declaration order, so p, and with it p.work, is ready before form and
// before the initialiser of record uses it.
struct Program {
    ReadyProgram p{false};
    Form1 form;
    QString record;

    explicit Program(const QString& geste = QStringLiteral("3"))
        : record(p.work + QStringLiteral("/DUPONT MARIE 2009 1G1P.T21"))
    {
        // Writes the earlier-version record, starts the main window and opens the record. The
        // prompts raised by all this are then cleared, so each test counts only the prompts it
        // causes itself.
        writeBytes(record, earlierRecord(geste));
        form.startUp();
        form.records()->openRecord(record);
        p.prompts->clear();
    }
    // The host is found as a child of the main window; the medical record window itself is made
    // later, on demand.
    DossierHost* host() const { return form.findChild<DossierHost*>(); }
    // The record file changed on disk: opened again.
    void reload()
    {
        // Opening the same path again makes the program read what was just written directly into
        // the file.
        form.records()->openRecord(record);
        p.prompts->clear();
    }
    // Opens the medical record as the menu command does (the record saved, the main window hidden).
    DossierWindow* open()
    {
        // Triggers the menu action as a user would; existingWindow returns the window that the
        // action made or showed.
        form.action(QStringLiteral("mnuDOSSIER"))->trigger();
        return host()->existingWindow();
    }
};

QColor captionColour(const QGroupBox* frame)
{
    // The caption colour is read from the WindowText role of the frame's palette.
    return frame->palette().color(QPalette::WindowText);
}

bool emphasised(const QGroupBox* frame)
{
    // An emphasised frame has a red caption, a 10-point font and a relief property of 2.
    return captionColour(frame) == QColor(255, 0, 0) && frame->font().pointSize() == 10
        && frame->property("relief").toInt() == 2;
}

bool plain(const QGroupBox* frame)
{
    // A plain frame has a blue caption, an 8-point font and a relief property of 3.
    return captionColour(frame) == QColor(0, 0, 255) && frame->font().pointSize() == 8
        && frame->property("relief").toInt() == 3;
}

} // namespace

class TestDossierWindow : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheMenuWithTheRecord();
    void gridRowsFollowGeste_data();
    void gridRowsFollowGeste();
    void recordWithoutDossierOpensUnanswered();
    void rhesusAndGroupedOptions();
    void dependentFrames();
    void glycaemiaTakesTheDecimalComma();
    void postLoadGlycaemia_data();
    void postLoadGlycaemia();
    void gridEditorWritesAndMoves();
    void closingSavesAndShowsTheMainWindow();
    void savedAfterTheMainWindow();
    void addressWritesAtOnce();
    void saveFailureReportedOnceWithThePath();
    void earlierVersionKeepsEveryKey();
    void hiddenRecordDiscarded_data();
    void hiddenRecordDiscarded();
    void printsAtOnceAndOpensTheMemo();
};

void TestDossierWindow::opensFromTheMenuWithTheRecord()
{
    Program pr;
    QVERIFY(!pr.host()->existingWindow()); // made on first use, not at start-up
    DossierWindow* w = pr.open();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // While the medical record is open, the main window is hidden.
    QVERIFY(!pr.form.isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("frm_DOSSIER"));
    const dossier::DossierWidgets& d = w->widgets();
    // The title shows "3G1P" although the file name says "1G1P", so it is taken from the stored
    // DOSSIER value and not from the file name.
    QCOMPARE(d.CADRE_Signaletique->title(), QStringLiteral("Signalétique [DUPONT MARIE 2009 3G1P]"));
    QCOMPARE(d.NOM->text(), QStringLiteral("Mme DUPONT MARIE"));
    QCOMPARE(d.DDN->text(), QStringLiteral("15/06/1979"));
    QCOMPARE(d.GESTEPARE->text(), QStringLiteral("3 Geste 1 Pare"));
    QCOMPARE(d.RUE->text(), QStringLiteral("1 rue des Lilas"));
    QCOMPARE(d.VILLE->text(), QStringLiteral("PARIS"));
    QCOMPARE(d.DDR->text(), QStringLiteral("Dernières Règles le 15/03/2009"));
    QVERIFY(d.DDG->text().startsWith(QStringLiteral("Conception le ")));
    const QDate ddg = pr.form.snapshot().DT_DDG;
    // The expected date is DT_DDG plus nine months; a DT_DDG of 29/03/2009 gives "29/12/2009".
    QCOMPARE(d.DPA->text(), QStringLiteral("Accouchement prévu autour du ") + ddg.addMonths(9).toString(QStringLiteral("dd/MM/yyyy")));
    // Opening again shows the same window, not a reloaded one.
    w->widgets().tabac.marked->click();
    // The window is hidden with an answer ticked; getting the same pointer back with the tick
    // still set shows that reopening does not reload.
    w->hide();
    QCOMPARE(pr.open(), w);
    QVERIFY(w->widgets().tabac.isMarked());
}

void TestDossierWindow::gridRowsFollowGeste_data()
{
    QTest::addColumn<QString>("geste");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("gestePare");
    // Geste 3 gives four rows: the title row plus one row per pregnancy.
    QTest::newRow("3") << "3" << 4 << "3 Geste 1 Pare";
    // An empty or non-numeric geste counts as 0, which leaves only the title row.
    QTest::newRow("empty") << "" << 1 << "0 Geste 1 Pare";
    QTest::newRow("x") << "x" << 1 << "0 Geste 1 Pare";
}

void TestDossierWindow::gridRowsFollowGeste()
{
    QFETCH(QString, geste);
    QFETCH(int, rows);
    QFETCH(QString, gestePare);
    Program pr(geste);
    // window() makes the window without showing it, as the last check confirms.
    DossierWindow* w = pr.host()->window();
    QTableWidget* grid = w->widgets().TAB_OBS;
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->columnCount(), 8);
    QCOMPARE(w->widgets().GESTEPARE->text(), gestePare);
    QStringList titles;
    // Row 0 holds the column titles instead of data.
    for (int c = 0; c < 8; ++c)
        titles << grid->item(0, c)->text();
    QCOMPARE(titles, QStringList({"N°", "Date", "Mode", "Terme", "Sexe", "Prénom", "Poids", "Note"}));
    // The data rows are numbered from 1 in column 0.
    for (int n = 1; n < rows; ++n)
        QCOMPARE(grid->item(n, 0)->text(), QString::number(n));
    QVERIFY(!w->isVisible()); // made hidden for reading
}

// A record without answers opens with nothing ticked: an unanswered question is neither yes nor no.
void TestDossierWindow::recordWithoutDossierOpensUnanswered()
{
    Program pr;
    const dossier::DossierWidgets& d = pr.open()->widgets();
    // The history of trisomy 21 is the main window's answer, always given there.
    QVERIFY(d.atcd_T21.other->isChecked());
    for (const dossier::OptionPair* p : {&d.RHESUS, &d.RUBEOLE, &d.TOXOPLASMOSE, &d.SYPHILIS, &d.VIH, &d.atcd_NFTN, &d.B9,
                                         &d.tabac, &d.ALCOOL, &d.TOXICO, &d.Diabete, &d.Varicelle, &d.CMV}) {
        // For every other pair neither button is checked.
        QVERIFY2(!p->marked->isChecked() && !p->other->isChecked(), qPrintable(p->marked->objectName()));
        // Captions in red only for an answer that is a risk.
        QVERIFY2(plain(p->frame) || p == &d.Diabete || p == &d.Varicelle || p == &d.CMV, qPrintable(p->frame->objectName()));
    }
    // isVisibleTo is checked against the parent frame, so the result does not depend on the window
    // itself being shown.
    QVERIFY(!d.cadre_RHO->isVisibleTo(d.Frame3));
    QCOMPARE(d.combo_rho->currentText(), QStringLiteral("RHOPHYLLAC 300"));
    QCOMPARE(d.DATE_RHO->date(), QDate(2009, 6, 15));
    QCOMPARE(d.glycemie_a_jeun->text(), QString());
    QCOMPARE(d.glycemie_post_charge->text(), QString());
    QCOMPARE(d.DTPicker1->text().trimmed(), QString());
    QCOMPARE(d.GROUPE->currentText(), QString());
    QVERIFY(!d.chk_sterilite->isChecked());
    // The type combo stays hidden while the sterility box is unticked; dependentFrames shows it
    // appearing once the box is ticked.
    QVERIFY(d.combo_sterilite_type->isHidden());
    // The options' own texts keep their size and colour whatever their frame's caption.
    QCOMPARE(d.TOXOPLASMOSE.marked->font().pointSize(), 8);
}

void TestDossierWindow::rhesusAndGroupedOptions()
{
    Program pr;
    const dossier::DossierWidgets& d = pr.open()->widgets();
    // The negative rhesus answer emphasises the frame and reveals the cadre_RHO frame; the
    // positive answer undoes both.
    d.RHESUS.other->click(); // "&Nég"
    QVERIFY(emphasised(d.RHESUS.frame));
    QVERIFY(d.cadre_RHO->isVisibleTo(d.Frame3));
    d.RHESUS.marked->click();
    QVERIFY(plain(d.RHESUS.frame));
    QVERIFY(!d.cadre_RHO->isVisibleTo(d.Frame3));
    // CMV and varicella run the toxoplasmosis and rubella routines, which read only their own answer.
    d.TOXOPLASMOSE.other->click();
    // The CMV answer runs the toxoplasmosis routine, but that routine reads only the toxoplasmosis
    // answer, so the frame stays emphasised.
    d.CMV.marked->click();
    QVERIFY(emphasised(d.TOXOPLASMOSE.frame));
    d.TOXOPLASMOSE.marked->click();
    QVERIFY(plain(d.TOXOPLASMOSE.frame));
    // Answering CMV leaves both the toxoplasmosis caption and its answer as they were.
    d.CMV.other->click();
    QVERIFY(plain(d.TOXOPLASMOSE.frame));
    QVERIFY(d.TOXOPLASMOSE.isMarked());
    // Ticking Varicelle leaves the rubella frame plain, because rubella itself is still
    // unanswered.
    d.Varicelle.marked->click();
    QVERIFY(plain(d.RUBEOLE.frame));
    // The other items follow their own answers.
    d.tabac.marked->click();
    QVERIFY(emphasised(d.tabac.frame));
    // Ticking "marked" on B9 leaves its frame plain, so a marked answer is not emphasised for
    // every item.
    d.B9.marked->click();
    QVERIFY(plain(d.B9.frame));
}

void TestDossierWindow::dependentFrames()
{
    Program pr;
    const dossier::DossierWidgets& d = pr.open()->widgets();
    // Each click on chk_RHO toggles DATE_RHO: shown by the first click, hidden by the second.
    d.chk_RHO->click();
    QVERIFY(d.DATE_RHO->isVisibleTo(d.cadre_RHO));
    d.chk_RHO->click();
    QVERIFY(!d.DATE_RHO->isVisibleTo(d.cadre_RHO));
    d.chk_sterilite->click();
    QVERIFY(d.combo_sterilite_type->isVisibleTo(d.Frame1));
    // The OMS check box shows and hides its frame in the same toggling way.
    d.chk_OMS_fait->click();
    QVERIFY(d.cadre_OMS_fait->isVisibleTo(d.Frame6));
    d.chk_OMS_fait->click();
    QVERIFY(!d.cadre_OMS_fait->isVisibleTo(d.Frame6));
}

void TestDossierWindow::glycaemiaTakesTheDecimalComma()
{
    Program pr;
    const dossier::DossierWidgets& d = pr.open()->widgets();
    for (QLineEdit* box : {d.glycemie_a_jeun, d.glycemie_post_charge}) {
        box->clear();
        // A typed comma becomes a point.
        QTest::keyClicks(box, QStringLiteral("1,2"));
        QCOMPARE(box->text(), QStringLiteral("1.2"));
        // The letter "a" is refused and only the 5 is added.
        QTest::keyClicks(box, QStringLiteral("a5"));
        QCOMPARE(box->text(), QStringLiteral("1.25"));
        // Backspace removes the last digit, taking the text from "1.25" back to "1.2".
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("1.2"));
    }
}

void TestDossierWindow::postLoadGlycaemia_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("diabetesFrame");
    // The diabetes frame appears only above 1.3: "1.3" and "1.30" leave it hidden, while 1.31
    // shows it.
    QTest::newRow("1.31") << "1.31" << true;
    QTest::newRow("1.3") << "1.3" << false;
    QTest::newRow("1.30") << "1.30" << false;
    // setText puts the comma in directly, without the typing that turns it into a point, so this
    // row shows the comparison accepting "1,5" as 1.5.
    QTest::newRow("1,5") << "1,5" << true;
    QTest::newRow("1,3") << "1,3" << false;
}

void TestDossierWindow::postLoadGlycaemia()
{
    QFETCH(QString, typed);
    QFETCH(bool, diabetesFrame);
    Program pr;
    // Written straight into the file and then reloaded, so the window loads these values as if
    // they had been saved earlier.
    api_Profiles::writeIni(QStringLiteral("DOSSIER"), QStringLiteral("GLYCEMIE_FAIT"), QStringLiteral("1"), pr.record);
    api_Profiles::writeIni(QStringLiteral("DOSSIER"), QStringLiteral("GLYCEMIE_CHARGE"), QStringLiteral("1.45"), pr.record);
    pr.reload();
    const dossier::DossierWidgets& d = pr.open()->widgets();
    // Loaded above 1.3, the frame stays hidden until the box is validated.
    QVERIFY(d.cadre_OMS_fait->isVisibleTo(d.Frame6));
    QCOMPARE(d.glycemie_post_charge->text(), QStringLiteral("1.45"));
    QVERIFY(!d.cadre_diabete->isVisibleTo(d.Frame6));
    d.glycemie_post_charge->setText(typed);
    // Return validates the box, and that validation decides whether the diabetes frame is shown.
    QTest::keyClick(d.glycemie_post_charge, Qt::Key_Return);
    QCOMPARE(d.cadre_diabete->isVisibleTo(d.Frame6), diabetesFrame);
}

void TestDossierWindow::gridEditorWritesAndMoves()
{
    Program pr;
    DossierWindow* w = pr.open();
    QTableWidget* grid = w->widgets().TAB_OBS;
    QLineEdit* editor = w->widgets().SaisieTEXT;
    w->activateWindow();
    // The window must be active so that focus and key events reach the editor.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Focusing the grid shows the SaisieTEXT editor on row 1, column 1, the first data cell past
    // the title row and the number column.
    grid->setFocus();
    QVERIFY(editor->isVisible());
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 1);
    QTest::keyClicks(editor, QStringLiteral("2005"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("2005"));
    // Tab moves one column to the right.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(grid->currentColumn(), 2);
    QTest::keyClicks(editor, QStringLiteral("VB"));
    // Ctrl+Tab moves one column to the left, and the editor takes that cell's text.
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(editor->text(), QStringLiteral("2005"));
    // Ctrl+Tab at column 1 wraps to column 7, the last column of the row.
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(grid->currentColumn(), 7); // from column 1 to the last column of the row
    // With four rows, three Downs from row 1 stop at row 3, the last row, instead of going past
    // it.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(grid->currentRow(), 3);
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(grid->currentRow(), 2);
    // Closing saves the window: row 1 is stored under GROSSESSE_1, column 1 as DATE and column 2
    // as MODE.
    w->close();
    QCOMPARE(stored(QStringLiteral("GROSSESSE_1"), QStringLiteral("DATE"), pr.record), QStringLiteral("2005"));
    QCOMPARE(stored(QStringLiteral("GROSSESSE_1"), QStringLiteral("MODE"), pr.record), QStringLiteral("VB"));
    // A cell nobody typed in is not written.
    QCOMPARE(stored(QStringLiteral("GROSSESSE_3"), QStringLiteral("NOTE"), pr.record), QStringLiteral("<absent>"));
}

void TestDossierWindow::closingSavesAndShowsTheMainWindow()
{
    Program pr;
    DossierWindow* w = pr.open();
    const dossier::DossierWidgets& d = w->widgets();
    // Two lines typed with LF are stored as N=1, with key 0 "Asthme" and key 1 "HTA".
    d.maladies->setPlainText(QStringLiteral("Asthme\nHTA"));
    d.tabac.marked->click();
    d.GROUPE->setEditText(QStringLiteral("AB"));
    d.Toolbar1->findChild<QAction*>(QStringLiteral("Close"))->trigger();
    QVERIFY(pr.form.isVisible());
    // The window is removed only after the event loop runs, so the check polls until it is gone.
    QTRY_VERIFY(!pr.host()->existingWindow()); // discarded when closed
    // The close saves without asking any question.
    QCOMPARE(pr.p.prompts->records().size(), 0);
    QCOMPARE(stored(QStringLiteral("DOSSIER"), QStringLiteral("TABAC"), pr.record), QStringLiteral("Vrai"));
    QCOMPARE(stored(QStringLiteral("DOSSIER"), QStringLiteral("GROUPE"), pr.record), QStringLiteral("AB"));
    QCOMPARE(stored(QStringLiteral("ATCD_MED"), QStringLiteral("N"), pr.record), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("ATCD_MED"), QStringLiteral("0"), pr.record), QStringLiteral("Asthme"));
    QCOMPARE(stored(QStringLiteral("ATCD_MED"), QStringLiteral("1"), pr.record), QStringLiteral("HTA"));
    // Opened again, it reads back what was saved.
    const dossier::DossierWidgets& again = pr.open()->widgets();
    QCOMPARE(again.maladies->toPlainText(), QStringLiteral("Asthme\nHTA"));
    // The reopened window reads back the saved tick and applies its emphasis again.
    QVERIFY(emphasised(again.tabac.frame));
}

void TestDossierWindow::savedAfterTheMainWindow()
{
    Program pr;
    DossierWindow* w = pr.open();
    w->widgets().ALCOOL.marked->click();
    // Ticking the trisomy-21 history in the medical record also checks the main window's own radio
    // button for that key.
    w->widgets().atcd_T21.marked->click();
    // The main window's answer to the same key follows, so its own saves keep it.
    QVERIFY(pr.form.panel()->widgets().atcd_T21_Oui->isChecked());
    pr.form.showMainWindow();
    // The save is made from the main window's menu, and the medical record's keys must still be
    // found after it.
    pr.form.action(QStringLiteral("mnuSAVE"))->trigger();
    // The medical record's keys come after the main window's, in the same file.
    QCOMPARE(stored(QStringLiteral("DOSSIER"), QStringLiteral("ALCOOL"), pr.record), QStringLiteral("Vrai"));
    QCOMPARE(stored(QStringLiteral("DOSSIER"), QStringLiteral("ATCD_T21"), pr.record), QStringLiteral("Vrai"));
    QCOMPARE(stored(QStringLiteral("IDENTITE"), QStringLiteral("NOM"), pr.record), QStringLiteral("DUPONT"));
}

void TestDossierWindow::addressWritesAtOnce()
{
    Program pr;
    DossierWindow* w = pr.open();
    // The bytes are taken first to show that typing changes nothing on disk.
    const QByteArray before = readBytes(pr.record);
    const dossier::DossierWidgets& d = w->widgets();
    d.VILLE->selectAll();
    QTest::keyClicks(d.VILLE, QStringLiteral("LYON"));
    d.RUE->selectAll();
    QTest::keyClicks(d.RUE, QStringLiteral("2 quai Nord"));
    // The street and the town are one value each: the main window shows them at once, the
    // file is written by the save.
    QCOMPARE(pr.form.panel()->widgets().VILLE->text(), QStringLiteral("LYON"));
    QCOMPARE(pr.form.panel()->widgets().RUE->text(), QStringLiteral("2 quai Nord"));
    QCOMPARE(readBytes(pr.record), before);
    QVERIFY(pr.form.isModified());
    w->close(); // the medical record's close saves the record
    // The address is written to both the IDENTITE and the T21 sections.
    for (const char* section : {"IDENTITE", "T21"}) {
        QCOMPARE(stored(QString::fromLatin1(section), QStringLiteral("VILLE"), pr.record), QStringLiteral("LYON"));
        QCOMPARE(stored(QString::fromLatin1(section), QStringLiteral("RUE"), pr.record), QStringLiteral("2 quai Nord"));
    }
    // Only the open record's file is written; opened again, the new street shows.
    QCOMPARE(QDir(pr.p.work).entryList({QStringLiteral("*.T21")}, QDir::Files), QStringList({QFileInfo(pr.record).fileName()}));
    pr.reload();
    QCOMPARE(pr.form.panel()->widgets().RUE->text(), QStringLiteral("2 quai Nord"));
    QCOMPARE(pr.open()->widgets().RUE->text(), QStringLiteral("2 quai Nord"));
}

void TestDossierWindow::saveFailureReportedOnceWithThePath()
{
    Program pr;
    DossierWindow* w = pr.open();
    w->widgets().tabac.marked->click();
    // Read-only permissions make the save triggered by closing fail.
    QFile::setPermissions(pr.record, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray before = readBytes(pr.record);
    // The prompts are cleared so that only the prompts raised by closing are counted.
    pr.p.prompts->clear();
    w->widgets().mnuCLOSE->trigger();
    // The failure is reported exactly once, under the protected-file title.
    QCOMPARE(pr.p.prompts->records().size(), 1);
    QCOMPARE(pr.p.prompts->records().at(0).title, QStringLiteral("Sauvegarde Impossible: Fichier Protégé"));
    QCOMPARE(readBytes(pr.record), before);
    // The main window is shown even though the save failed.
    QVERIFY(pr.form.isVisible());
    // The answer is still the record's, to be saved once the file is writable again.
    QVERIFY(pr.form.isModified());
}

void TestDossierWindow::earlierVersionKeepsEveryKey()
{
    Program pr;
    const QByteArray before = readBytes(pr.record);
    DossierWindow* w = pr.open();
    // Saved from the medical record's menu, closed, then saved again from the main window.
    w->widgets().mnuSAVE->trigger();
    w->close();
    pr.form.action(QStringLiteral("mnuSAVE"))->trigger();
    const QByteArray after = readBytes(pr.record);
    // Every section and key of the earlier file must still be present after both saves.
    for (const auto& [section, key] : keysOf(before))
        QVERIFY2(api_Profiles::findIni(section, key, pr.record).has_value(), qPrintable(section + QLatin1Char('/') + key));
    // The pipe-separated value of another window's section is kept exactly as it was.
    QCOMPARE(stored(QStringLiteral("FICHE SUIVI"), QStringLiteral("DOSSIER"), pr.record), QStringLiteral("OK|1|"));
    QCOMPARE(stored(QStringLiteral("DOSSIER"), QStringLiteral("GESTE"), pr.record), QStringLiteral("3"));
    QCOMPARE(stored(QStringLiteral("LABO"), QStringLiteral("NOM"), pr.record), QStringLiteral("BIOLAB"));
    // Answers nobody gave are not stored as if they had been.
    QCOMPARE(stored(QStringLiteral("DOSSIER"), QStringLiteral("RHESUS"), pr.record), QStringLiteral("<absent>"));
    QCOMPARE(stored(QStringLiteral("GROSSESSE_3"), QStringLiteral("DATE"), pr.record), QStringLiteral("<absent>"));
    QVERIFY(keysOf(after).size() >= keysOf(before).size());
}

void TestDossierWindow::hiddenRecordDiscarded_data()
{
    QTest::addColumn<QString>("command");
    // Each row is a way of making another record current: a menu action, or for "open", a direct
    // openRecord call.
    QTest::newRow("new") << "mnuNEW";
    QTest::newRow("copy") << "mnuF_COPIE";
    QTest::newRow("open") << "open";
    QTest::newRow("last record") << "mnuDERNIER";
    QTest::newRow("undo") << "mnu_EDIT_Annule";
}

void TestDossierWindow::hiddenRecordDiscarded()
{
    QFETCH(QString, command);
    Program pr;
    const QString other = pr.p.work + QStringLiteral("/MARTIN ANNE 2009 1G1P.T21");
    writeBytes(other, earlierRecord(QStringLiteral("1"), QStringLiteral("MARTIN")));
    // DUPONT's medical record, made hidden and edited, not saved.
    DossierWindow* w = pr.host()->window();
    w->widgets().tabac.marked->click();
    w->widgets().VIH.marked->click();
    QVERIFY(!w->isVisible());
    // The QPointer becomes null once the window is deleted, which the polling check below waits
    // for.
    QPointer<DossierWindow> watched(w);

    // The answers are the open record's unsaved changes: not kept.
    pr.p.prompts->queue(QStringLiteral("no"));
    if (command == QStringLiteral("open")) {
        pr.form.records()->openRecord(other);
    } else {
        if (command == QStringLiteral("mnuDERNIER")) {
            QAction* dernier = pr.form.action(command);
            // The recent-record action is given the other record's path as its text and made
            // visible before it is triggered.
            dernier->setText(other);
            dernier->setVisible(true);
        }
        pr.p.prompts->queue(QStringLiteral("ok"));
        pr.form.action(command)->trigger();
    }
    // The host forgets the window at once, while its deletion is polled for on the next line.
    QVERIFY(!pr.host()->existingWindow());
    QTRY_VERIFY(!watched);
    // Whatever record is current now, its saves and its closing write none of DUPONT's answers.
    if (!pr.form.state().recordFile.isEmpty())
        pr.form.action(QStringLiteral("mnuSAVE"))->trigger();
    for (const QString& file : {pr.record, other}) {
        QCOMPARE(stored(QStringLiteral("DOSSIER"), QStringLiteral("TABAC"), file), QStringLiteral("<absent>"));
        QCOMPARE(stored(QStringLiteral("DOSSIER"), QStringLiteral("VIH"), file), QStringLiteral("<absent>"));
    }
    // A medical record opened now belongs to the current record.
    DossierWindow* fresh = pr.host()->window();
    QVERIFY(!fresh->widgets().tabac.isMarked());
    // A freshly made window shows the current record's name as "Mme ", then the surname, a space
    // and the first name.
    QCOMPARE(fresh->widgets().NOM->text(), QStringLiteral("Mme ") + pr.form.snapshot().Nom + QLatin1Char(' ') + pr.form.snapshot().Prenom);
}

void TestDossierWindow::printsAtOnceAndOpensTheMemo()
{
    QTemporaryDir prints;
    // The print directory is set through the environment before the program starts, so the print
    // goes as a PDF into the temporary folder; it is unset right after the print.
    qputenv("VELMARINE_PRINT_DIR", prints.path().toLocal8Bit());
    Program pr;
    QStringList memos;
    // The memo opener is replaced so that the key it receives is recorded instead of opening a
    // memo.
    pr.host()->setMemoOpener([&memos](const QString& key) { memos << key; });
    DossierWindow* w = pr.open();
    w->widgets().Toolbar1->findChild<QAction*>(QStringLiteral("Print"))->trigger();
    qunsetenv("VELMARINE_PRINT_DIR");
    QCOMPARE(pr.p.prompts->records().size(), 0); // no question
    const QStringList pdfs = QDir(prints.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    // The PDF must be larger than 1000 bytes, which rules out an empty file.
    QVERIFY(QFileInfo(prints.filePath(pdfs.at(0))).size() > 1000);
    QVERIFY(w->widgets().mnu_MEMO->isEnabled());
    w->widgets().mnu_MEMO->trigger();
    // The memo is opened with the key "DOSSIER".
    QCOMPARE(memos, QStringList({QStringLiteral("DOSSIER")}));
}

QTEST_MAIN(TestDossierWindow)
#include "tst_dossier_window.moc"
