// The main window shell in-process: lists, laboratories at close, key preview, monochrome
// mode, status bar and the doctor-name command.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "records/RecordCommands.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Settings.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Reads one key of the given INI file with an empty default and passes the result through
// stripNul, so the checks below compare plain QStrings.
QString ini(const QString& section, const QString& key, const QString& path)
{
    return api_Profiles::stripNul(api_Profiles::readIni(section, key, QString(), path));
}

} // namespace

// Each slot builds its own ReadyProgram before the Form1, so every test starts from a fresh
// working folder and an empty prompt log.
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void startsWithoutQuestionsWhenSetUp();
    void laboratoriesKeepTheirPlaceAtClose();
    void typedFirstNameIsAddedOnceInCapitals_data();
    void typedFirstNameIsAddedOnceInCapitals();
    void escapeEmptiesTheIdentity();
    void startUpBuildsNoHiddenWindow();
    void monochromeModeRestoresColours();
    void closeWithUnsavedChangesAsks_data();
    void closeWithUnsavedChangesAsks();
    void doctorName_data();
    void doctorName();
    void statusPanelsFromTheLeft();
};

// On a prepared working folder, startUp must succeed without recording a single prompt, point the
// configuration folder at work/CONFIG, leave the record clean and fill the VERSION and MED status
// panels.
void TestForm1::startsWithoutQuestionsWhenSetUp()
{
    ReadyProgram p;
    Form1 form;
    QVERIFY(form.startUp());
    QCOMPARE(p.prompts->records().size(), 0);
    QCOMPARE(form.state().configFolder, p.work + QStringLiteral("/CONFIG"));
    QVERIFY(!form.isModified());
    QCOMPARE(form.statusPanel(QStringLiteral("VERSION")), QStringLiteral("V.5.3.43"));
    QCOMPARE(form.statusPanel(QStringLiteral("MED")), QStringLiteral("Velmarine"));
}

void TestForm1::laboratoriesKeepTheirPlaceAtClose()
{
    ReadyProgram p;
    Form1 form;
    QVERIFY(form.startUp());
    auto* labos = form.findChild<QComboBox*>(QStringLiteral("listLABOS"));
    QVERIFY(labos);
    // The list changes, the laboratory of the record stays: nothing to save.
    const QString chosen = labos->currentText();
    // Replacing the items and then putting the old text back changes only the list, which is why
    // isModified must stay false.
    labos->clear();
    labos->addItems({QStringLiteral("A"), QString(), QStringLiteral("B")});
    labos->setEditText(chosen);
    QVERIFY(!form.isModified());
    QVERIFY(form.close());
    // The INI keeps every position, including the empty second one, while NOMBRE counts only the
    // two non-empty laboratories.
    QCOMPARE(ini(QStringLiteral("LABOS"), QStringLiteral("1"), p.appIni()), QStringLiteral("A"));
    QCOMPARE(ini(QStringLiteral("LABOS"), QStringLiteral("2"), p.appIni()), QString());
    QCOMPARE(ini(QStringLiteral("LABOS"), QStringLiteral("3"), p.appIni()), QStringLiteral("B"));
    QCOMPARE(ini(QStringLiteral("LABOS"), QStringLiteral("NOMBRE"), p.appIni()), QStringLiteral("2"));
    // The text file drops the empty entry and ends each name with CRLF.
    QCOMPARE(readBytes(p.work + QStringLiteral("/CONFIG/LABOS.TXT")), QByteArray("A\r\nB\r\n"));
    // A normal close also stores the running version under VELMARINE.
    QCOMPARE(ini(QStringLiteral("VELMARINE"), QStringLiteral("VERSION"), p.appIni()), QStringLiteral("5.3.43"));
}

void TestForm1::typedFirstNameIsAddedOnceInCapitals_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("claireEntries");
    // claireEntries is how many items should read CLAIRE after all typed names have been entered
    // with Return.
    QTest::newRow("once") << QStringList{QStringLiteral("Claire")} << QStringLiteral("CLAIRE") << 1;
    QTest::newRow("again in small letters") << QStringList{QStringLiteral("Claire"), QStringLiteral("claire")}
                                            << QStringLiteral("CLAIRE") << 1;
}

void TestForm1::typedFirstNameIsAddedOnceInCapitals()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, shown);
    QFETCH(int, claireEntries);
    ReadyProgram p;
    // Four lines go in, one padded and one blank, so the list should start with three names: the
    // blank line is dropped.
    writeBytes(p.work + QStringLiteral("/CONFIG/PRENOMS.TXT"), "MARIE\r\n  ANNE  \r\n\r\nZOE\r\n");
    Form1 form;
    QVERIFY(form.startUp());
    auto* prenom = form.findChild<QComboBox*>(QStringLiteral("Prenom"));
    QVERIFY(prenom && prenom->lineEdit());
    QCOMPARE(prenom->count(), 3);
    for (const QString& t : typed) {
        prenom->setEditText(t);
        // Return on the line edit is what commits the typed name; setEditText alone does not add
        // it.
        QTest::keyClick(prenom->lineEdit(), Qt::Key_Return);
    }
    QCOMPARE(prenom->currentText(), shown);
    int found = 0;
    for (int i = 0; i < prenom->count(); ++i)
        found += prenom->itemText(i) == QStringLiteral("CLAIRE");
    QCOMPARE(found, claireEntries);
    // Three names from the file plus one CLAIRE gives four, even after typing the name a second
    // time in small letters.
    QCOMPARE(prenom->count(), 4);
}

void TestForm1::startUpBuildsNoHiddenWindow()
{
    // Windows nobody opened (the Drag-and-Doc bar, the documents explorer, the sheets) cost
    // nothing at start-up; menus and drop-down lists are the only pop-ups made in advance.
    ReadyProgram p;
    Form1 form;
    QVERIFY(form.startUp());
    QStringList hidden;
    // Menus and combo-box pop-up containers are let through; any other invisible top-level widget
    // fails the test, and its class and object name are listed in the failure message.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->isVisible() && !w->inherits("QMenu") && !w->inherits("QComboBoxPrivateContainer"))
            hidden << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(QStringLiteral(", "))));
}

void TestForm1::escapeEmptiesTheIdentity()
{
    ReadyProgram p;
    Form1 form;
    QVERIFY(form.startUp());
    auto* nom = form.findChild<QLineEdit*>(QStringLiteral("Nom"));
    auto* code = form.findChild<QLineEdit*>(QStringLiteral("Code"));
    QVERIFY(nom && code);
    nom->setText(QStringLiteral("DUPONT"));
    code->setText(QStringLiteral("2009 1G1P"));
    // Marking the record clean after filling it means the modified flag seen after Escape comes
    // only from the clearing.
    form.record().markClean();
    QVERIFY(!form.isModified());
    QTest::keyClick(&form, Qt::Key_Escape);
    QCOMPARE(nom->text(), QString());
    QCOMPARE(code->text(), QString());
    QVERIFY(form.isModified());
}

void TestForm1::monochromeModeRestoresColours()
{
    ReadyProgram p;
    Form1 form;
    QVERIFY(form.startUp());
    auto* rrAge = form.findChild<QLineEdit*>(QStringLiteral("rr_AGE"));
    QVERIFY(rrAge);
    // The original colours and the set of visible panel buttons are recorded first, so
    // Reset_Couleurs can be checked against them.
    const QColor back = rrAge->palette().color(QPalette::Base);
    const QColor fore = rrAge->palette().color(QPalette::Text);
    QList<QPushButton*> shownButtons;
    for (QPushButton* b : form.panel()->findChildren<QPushButton*>())
        if (!b->isHidden())
            shownButtons << b;
    QVERIFY(!shownButtons.isEmpty());

    // Black_White forces a white base with black text, hides the status bar and hides every button
    // that was showing.
    form.Black_White();
    QCOMPARE(rrAge->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(rrAge->palette().color(QPalette::Text), QColor(Qt::black));
    QVERIFY(form.statusBar()->isHidden());
    for (QPushButton* b : shownButtons)
        QVERIFY(b->isHidden());

    form.Reset_Couleurs();
    QCOMPARE(rrAge->palette().color(QPalette::Base), back);
    QCOMPARE(rrAge->palette().color(QPalette::Text), fore);
    for (QPushButton* b : form.panel()->findChildren<QPushButton*>())
        QCOMPARE(b->isHidden(), !shownButtons.contains(b)); // only the buttons it hid come back
}

void TestForm1::closeWithUnsavedChangesAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("versionWritten");
    QTest::newRow("yes") << QStringLiteral("yes") << true << true;
    // Answering no closes the window without writing the version, and cancel keeps the window
    // open.
    QTest::newRow("no ends at once") << QStringLiteral("no") << true << false;
    QTest::newRow("cancel keeps the window") << QStringLiteral("cancel") << false << false;
}

void TestForm1::closeWithUnsavedChangesAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, versionWritten);
    ReadyProgram p;
    // An older stored version makes startUp show one new-version prompt, so an answer for it is
    // queued before the form starts.
    api_Profiles::writeIni(QStringLiteral("VELMARINE"), QStringLiteral("VERSION"), QStringLiteral("1.0.0"), p.appIni());
    p.prompts->queue(QStringLiteral("ok")); // new version
    Form1 form;
    QVERIFY(form.startUp());
    const QString record = p.work + QStringLiteral("/DUPONT MARIE 2009 1G1P.t21");
    QVERIFY(writeBytes(record, "[IDENTITE]\r\nNOM=DUPONT\r\nPRENOM=MARIE\r\nDate de Naissance=03/02/1980\r\n"
                               "[T21]\r\nDOSSIER=DUPONT MARIE 2009 1G1P\r\n"));
    form.records()->openChosen(record);
    QVERIFY(!form.isModified());
    // Typing into RUE after the record has opened is what makes the form modified.
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("RUE")), QStringLiteral("1 rue"));
    // Clearing the prompt log leaves only the close-time question, which must be the single record
    // carrying the record's full path as its text.
    p.prompts->clear();
    p.prompts->queue(answer);
    QCOMPARE(form.close(), closed);
    QCOMPARE(p.prompts->records().size(), 1);
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"));
    QCOMPARE(p.prompts->records().at(0).text, record);
    // Only a close that saved stores the current version, so the comparison is true only in the
    // yes row.
    QCOMPARE(ini(QStringLiteral("VELMARINE"), QStringLiteral("VERSION"), p.appIni()) == QStringLiteral("5.3.43"), versionWritten);
}

void TestForm1::doctorName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed") << QStringLiteral("Dr Martin") << QStringLiteral("Dr Martin");
    // Cancelling the prompt keeps the default Velmarine in both the status panel and the stored
    // MEDECIN_NOM value.
    QTest::newRow("cancel changes nothing") << QStringLiteral("cancel") << QStringLiteral("Velmarine");
}

void TestForm1::doctorName()
{
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    ReadyProgram p;
    Form1 form;
    QVERIFY(form.startUp());
    p.prompts->queue(answer);
    // The doctor-name command is reached through its named action, just as the menu would trigger
    // it.
    form.action(QStringLiteral("mnuSIGN_STATUS"))->trigger();
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("MEDECIN"));
    QCOMPARE(p.prompts->records().at(0).text, QStringLiteral("Entrez le Nom du médecin\r\nQui apparaitra dans la barre de Titre"));
    QCOMPARE(form.statusPanel(QStringLiteral("MED")), shown);
    QCOMPARE(ApiRegKey::read(QStringLiteral("MEDECIN_NOM"), QStringLiteral("Velmarine")), shown);
}

void TestForm1::statusPanelsFromTheLeft()
{
    ReadyProgram p;
    Form1 form;
    QVERIFY(form.startUp());
    // Resizing and processing events lets the status bar lay out its labels before their positions
    // are read.
    form.resize(1000, 700);
    QApplication::processEvents();
    const QStringList order{QStringLiteral("MED"), QStringLiteral("MSG"), QStringLiteral("SA"),
                            QStringLiteral("VERSION"), QStringLiteral("DATE"), QStringLiteral("HEURE")};
    // Starting at -1 lets the first panel sit at x = 0. Each later panel must start strictly to
    // the right of the one before it, for example MED at 0 and MSG at 120.
    int left = -1;
    for (const QString& key : order) {
        auto* panel = form.statusBar()->findChild<QLabel*>(key);
        QVERIFY(panel);
        const int x = panel->mapTo(&form, QPoint(0, 0)).x();
        QVERIFY2(x > left, qPrintable(key));
        left = x;
    }
}

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
