// The open pregnancy as one record, tried as a physician works: a value changed in one window
// then another, the program closed; what is asked, and what ends up on disk.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "dossier/DossierHost.h"
#include "dossier/DossierWindow.h"
#include "followup/FollowUpWindow.h"
#include "letters/Courrier.h"
#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "platform/RtfReader.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Settings.h"
#include "records/RecordCommands.h"
#include "risk/RiskPanel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <functional>

using namespace testsupport;

namespace {

using Action = std::function<void(Form1&)>;
using Shown = std::function<QString(Form1&)>;
using Stored = QList<QStringList>; // {section, key, value}, each place the file keeps the value

// Title of the question asked when a modified record would be left, either by closing the main
// window or by a command that replaces the record; tests compare prompt titles against it.
const QString kSaveQuestion = QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?");

template <typename T>
T* field(Form1& form, const char* name)
{
    // The widget is looked up by object name among all descendants; a missing one stops the whole
    // run through qFatal with its name, instead of crashing later on a null pointer.
    T* w = form.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no field %s", name);
    return w;
}

// Typed as a user does: the text replaced, then Return.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // Selecting all first makes the typed text replace the old value; Return then commits it, as a
    // user ends an entry.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void typeDate(QDateEdit* date, const QString& text)
{
    // The date edit gets the same keys, so the text must follow the dd/MM/yyyy order that the
    // shown and stored values use.
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, text);
    QTest::keyClick(date, Qt::Key_Return);
}

void pressKey(QWidget* w, Qt::Key key)
{
    // Focus comes first, so the key reaches this widget and not whichever one had focus.
    w->setFocus();
    QTest::keyClick(w, key);
}

Action typed(const char* name, const QString& text)
{
    // The builders capture the name and text by value and look up the widget only when the action
    // runs, so data rows can be built before any window exists.
    return [=](Form1& f) { typeInto(field<QLineEdit>(f, name), text); };
}

Action typedInList(const char* name, const QString& text)
{
    // Text goes into an editable combo box through its line edit, as a user types into the list.
    return [=](Form1& f) { typeInto(field<QComboBox>(f, name)->lineEdit(), text); };
}

Action dateTyped(const char* name, const QString& text)
{
    return [=](Form1& f) { typeDate(field<QDateEdit>(f, name), text); };
}

Action key(const char* name, Qt::Key k)
{
    // Any widget with that name can take the key, so arrow keys reach spin boxes and scroll bars
    // alike.
    return [=](Form1& f) { pressKey(field<QWidget>(f, name), k); };
}

Action clicked(const char* name)
{
    // click() emits the button's signals and toggles a checkable button, as a mouse click would.
    return [=](Form1& f) { field<QAbstractButton>(f, name)->click(); };
}

Shown text(const char* name)
{
    // Tried in order: combo box, date edit, then line edit. A date reads as dd/MM/yyyy so it
    // compares with the stored text, and a name that matches none of the three stops the run in
    // field.
    return [=](Form1& f) {
        if (auto* combo = f.findChild<QComboBox*>(QString::fromLatin1(name)))
            return combo->currentText();
        if (auto* date = f.findChild<QDateEdit*>(QString::fromLatin1(name)))
            return date->date().toString(QStringLiteral("dd/MM/yyyy"));
        return field<QLineEdit>(f, name)->text();
    };
}

Shown checked(const char* name)
{
    // A checkable button reads as "1" or "0", the text the rows compare against.
    return [=](Form1& f) { return field<QAbstractButton>(f, name)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
}

Shown sliderValue(const char* name)
{
    // This is the raw integer position: the nuchal bar reads 26 where the file holds "2,6" under
    // its millimetre key.
    return [=](Form1& f) { return QString::number(field<QScrollBar>(f, name)->value()); };
}

QString stored(const QString& path, const QString& section, const QString& key)
{
    // Reads one key of one section from the file on disk; "<absent>" marks a missing key, so a
    // comparison with an expected value fails and the "*" rows can test whether the key is
    // present.
    return api_Profiles::findIni(section, key, path).value_or(QStringLiteral("<absent>"));
}

QStringList titles(ReadyProgram& p)
{
    QStringList out;
    // Titles of the prompts recorded since the last clear, in the order they were shown.
    for (const prompts::PromptRecord& r : p.prompts->records())
        out << r.title;
    return out;
}

// The prescriber and the letterhead known, so that the sheets open without questions.
void knowThePractice(ReadyProgram& p)
{
    // The prescriber keys go through ApiRegKey, and the letterhead is written as raw CRLF bytes
    // into ENTETE.INI in the configuration directory before any window opens.
    ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), QStringLiteral("Dr ROUX"));
    ApiRegKey::write(QStringLiteral("MEDECIN_ADR"), QStringLiteral("Lyon"));
    writeBytes(p.config() + QStringLiteral("/ENTETE.INI"), "[ENTETE]\r\n0=Docteur ROUX\r\n");
}

// The program closed with its record modified and "No" answered: one question, and the file
// as it was.
void closeWithoutSaving(ReadyProgram& p, Form1& form, const QString& path, const QByteArray& before)
{
    // Clearing first makes the title check see only this close; "no" is queued before close so
    // that the save question finds its answer.
    p.prompts->clear();
    p.prompts->queue(QStringLiteral("no"));
    QVERIFY(form.close());
    // Exactly one prompt, and the file byte for byte as it was.
    QCOMPARE(titles(p), QStringList{kSaveQuestion});
    QCOMPARE(readBytes(path), before);
}

// Runs a command of the main window and gives back the window it shows, by its name.
QWidget* openWindow(Form1& form, const QString& command, const QString& window)
{
    // The window is searched for right after trigger returns, so it must be shown by then; a null
    // result tells the caller it did not open.
    form.command(command)->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            return w;
    return nullptr;
}

// A started main window with the earlier program's record open (MARTIN HÉLÈNE, 2 Geste 1 Pare,
// serum frame shown, start of pregnancy 04/07/2009).
struct Opened {
    // Members are initialised in declaration order, so p and path are set before form is built,
    // and form, declared last, is destroyed first.
    ReadyProgram& p;
    QString path;
    Form1 form;

    Opened(ReadyProgram& program, const QString& record)
        : p(program), path(record)
    {
        // The constructor starts the program up, shows the window and opens the record, then
        // clears the prompts, so each test sees only the prompts its own steps cause.
        form.startUp();
        form.show();
        form.records()->openChosen(path);
        p.prompts->clear();
    }
    // The risk panel's widgets, for tests that type into the main window's fields directly.
    const RiskWidgets& w() const { return form.panel()->widgets(); }
};

} // namespace

using WindowAction = std::function<void(QWidget*)>;

// Registered so that std::function values can be QTest data columns.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(WindowAction)
Q_DECLARE_METATYPE(Shown)

class TestOneRecord : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eachInputMarksTheRecordModified_data();
    void eachInputMarksTheRecordModified();
    void eachInputOfTheOtherWindows_data();
    void eachInputOfTheOtherWindows();
    void cancelledSaveOpensNothing_data();
    void cancelledSaveOpensNothing();
    void recordChangesAskFirst_data();
    void recordChangesAskFirst();
    void openingWindowsWritesNothing_data();
    void openingWindowsWritesNothing();
    void damagedMedicalRecordKeptUntilEdited();
    void followUpSheetFollowsItsValues();
    void programCloseAsksForAnOpenFollowUpSheet();
    void letterReadsTheRecordInMemory();
    void oldRecordLoadsWithoutTypingBoxes();
    void valuesFromAnotherWindowFollow();
};

void TestOneRecord::init()
{
    // The paste row fills the clipboard; clearing it before each test keeps that text out of the
    // other tests.
    QGuiApplication::clipboard()->clear();
}

void TestOneRecord::eachInputMarksTheRecordModified_data()
{
    QTest::addColumn<Action>("change");
    QTest::addColumn<Stored>("expected");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("shownValue");
    // Sections are plain ASCII, while keys are read as UTF-8 because some carry accents, such as
    // the crown-rump length key.
    const auto place = [](const char* section, const char* key, const QString& value) {
        return QStringList{QString::fromLatin1(section), QString::fromUtf8(key), value};
    };
    QTest::newRow("family name typed") << typed("Nom", QStringLiteral("BERNARD"))
                                       << Stored{place("IDENTITE", "NOM", QStringLiteral("BERNARD"))} << text("Nom")
                                       << QStringLiteral("BERNARD");
    QTest::newRow("first name typed") << typedInList("Prenom", QStringLiteral("ALICE"))
                                      << Stored{place("IDENTITE", "PRENOM", QStringLiteral("ALICE"))} << text("Prenom")
                                      << QStringLiteral("ALICE");
    QTest::newRow("birth date typed") << dateTyped("dt_DDN", QStringLiteral("12/03/1980"))
                                      << Stored{place("IDENTITE", "Date de Naissance", QStringLiteral("12/03/1980"))}
                                      << text("dt_DDN") << QStringLiteral("12/03/1980");
    // The street is kept in two sections, and each must get the new value.
    QTest::newRow("street typed") << typed("RUE", QStringLiteral("5 quai Nord"))
                                  << Stored{place("IDENTITE", "RUE", QStringLiteral("5 quai Nord")),
                                            place("T21", "RUE", QStringLiteral("5 quai Nord"))}
                                  << text("RUE") << QStringLiteral("5 quai Nord");
    // Typed in small letters, the town is shown and stored in capitals.
    QTest::newRow("town typed in small letters") << typed("VILLE", QStringLiteral("69003 lyon"))
                                                 << Stored{place("IDENTITE", "VILLE", QStringLiteral("69003 LYON")),
                                                           place("T21", "VILLE", QStringLiteral("69003 LYON"))}
                                                 << text("VILLE") << QStringLiteral("69003 LYON");
    // The record opens with gravidity 2, so Down raises it to 3; parity goes from 1 to 2 in the
    // same way.
    QTest::newRow("gravidity by arrow key") << key("Geste", Qt::Key_Down)
                                            << Stored{place("DOSSIER", "GESTE", QStringLiteral("3"))} << text("Geste")
                                            << QStringLiteral("3");
    QTest::newRow("parity by arrow key") << key("Pare", Qt::Key_Down) << Stored{place("DOSSIER", "PARE", QStringLiteral("2"))}
                                         << text("Pare") << QStringLiteral("2");
    // Twins: the count and the leave of a twin pregnancy (term 04/04/2010: 12 weeks before, 22 weeks after).
    QTest::newRow("twins by arrow key") << key("NombreFoetus", Qt::Key_Down)
                                        << Stored{place("DOSSIER", "NOMBRE", QStringLiteral("2")),
                                                  place("CONGES", "PRENATAL", QStringLiteral("10/01/2010")),
                                                  place("CONGES", "POSTNATAL", QStringLiteral("05/09/2010"))}
                                        << text("NombreFoetus") << QStringLiteral("2");
    // The file stores the ticked history option as "Vrai".
    QTest::newRow("trisomy history clicked") << clicked("atcd_T21(0)") << Stored{place("DOSSIER", "ATCD_T21", QStringLiteral("Vrai"))}
                                             << checked("atcd_T21(0)") << QStringLiteral("1");
    QTest::newRow("last period typed") << dateTyped("dt_DDR", QStringLiteral("22/06/2009"))
                                       << Stored{place("T21", "Date DR", QStringLiteral("22/06/2009"))} << text("dt_DDR")
                                       << QStringLiteral("22/06/2009");
    // Regular cycles are ticked in this record, so the click clears the box and both the box and
    // the file read 0.
    QTest::newRow("regular cycles clicked") << clicked("chk_CR") << Stored{place("T21", "CR", QStringLiteral("0"))}
                                            << checked("chk_CR") << QStringLiteral("0");
    QTest::newRow("start of pregnancy typed") << dateTyped("DT_DDG", QStringLiteral("06/07/2009"))
                                              << Stored{place("T21", "DDG", QStringLiteral("06/07/2009"))} << text("DT_DDG")
                                              << QStringLiteral("06/07/2009");
    // One arrow step moves the length bar by one, to 63.
    QTest::newRow("crown-rump length by arrow key") << key("sb_LCC", Qt::Key_Right)
                                                    << Stored{place("T21", "Longueur Crânio-Caudale (mm)", QStringLiteral("63"))}
                                                    << sliderValue("sb_LCC") << QStringLiteral("63");
    // The same single step on the nuchal bar gives position 26, which is stored as "2,6" with a
    // decimal comma.
    QTest::newRow("nuchal translucency by arrow key") << key("sb_CN", Qt::Key_Right)
                                                      << Stored{place("T21", "Nuque Mesurée (mm)", QStringLiteral("2,6"))}
                                                      << sliderValue("sb_CN") << QStringLiteral("26");
    // A click at the bar's right end takes the same single step as the Right key, so the same
    // value is expected.
    QTest::newRow("nuchal translucency by mouse") << Action([](Form1& f) {
        auto* slider = field<QScrollBar>(f, "sb_CN");
        // The arrow at the right end of the bar.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    }) << Stored{place("T21", "Nuque Mesurée (mm)", QStringLiteral("2,6"))} << sliderValue("sb_CN") << QStringLiteral("26");
    QTest::newRow("laboratory result typed") << typed("rr_MS", QStringLiteral("350"))
                                             << Stored{place("T21", "SéroTest", QStringLiteral("350"))} << text("rr_MS")
                                             << QStringLiteral("350");
    // The button alone writes 100 into the laboratory result.
    QTest::newRow("laboratory result by its button") << clicked("Command1")
                                                     << Stored{place("T21", "SéroTest", QStringLiteral("100"))} << text("rr_MS")
                                                     << QStringLiteral("100");
    QTest::newRow("laboratory typed") << typedInList("listLABOS", QStringLiteral("BIOLAB"))
                                      << Stored{place("LABO", "NOM", QStringLiteral("BIOLAB"))} << text("listLABOS")
                                      << QStringLiteral("BIOLAB");
    QTest::newRow("markers ticked") << clicked("chk_MARQUEURS") << Stored{place("AFFICHAGE", "MARQUEURS", QStringLiteral("1"))}
                                    << checked("chk_MARQUEURS") << QStringLiteral("1");
    // The markers box is ticked before the alphaFP field is typed; its text is stored with the
    // point as it was typed.
    QTest::newRow("marker typed") << Action([](Form1& f) {
        field<QAbstractButton>(f, "chk_MARQUEURS")->click();
        typeInto(field<QLineEdit>(f, "alphaFP"), QStringLiteral("1.25"));
    }) << Stored{place("T21", "AFP", QStringLiteral("1.25"))} << text("alphaFP") << QStringLiteral("1.25");
    QTest::newRow("triple-test date typed") << dateTyped("DT_SERO", QStringLiteral("20/10/2009"))
                                            << Stored{place("T21", "Date du TriploTest", QStringLiteral("20/10/2009"))}
                                            << text("DT_SERO") << QStringLiteral("20/10/2009");
    // The record opens with the serum frame shown, so triggering its view action hides it, and the
    // file stores "Faux".
    QTest::newRow("serum frame hidden") << Action([](Form1& f) { f.panel()->serumViewAction()->trigger(); })
                                        << Stored{place("AFFICHAGE", "SERO", QStringLiteral("Faux"))}
                                        << Shown([](Form1& f) { return f.panel()->serumViewAction()->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); })
                                        << QStringLiteral("0");
    // The value arrives through the clipboard and the field's paste, so this row checks a change
    // made without typing.
    QTest::newRow("street pasted") << Action([](Form1& f) {
        QGuiApplication::clipboard()->setText(QStringLiteral("8 place Bellecour"));
        auto* rue = field<QLineEdit>(f, "RUE");
        rue->selectAll();
        rue->paste(); // the context menu's "Coller"
    }) << Stored{place("IDENTITE", "RUE", QStringLiteral("8 place Bellecour"))} << text("RUE") << QStringLiteral("8 place Bellecour");
}

void TestOneRecord::eachInputMarksTheRecordModified()
{
    QFETCH(Action, change);
    QFETCH(Stored, expected);
    QFETCH(Shown, shown);
    QFETCH(QString, shownValue);
    // ReadyProgram is given the day the program takes as today, so every date computed from it is
    // the same on each run.
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    // A copy of the earlier record; all three phases below work on this same file.
    const QString path = p.copyEarlierRecord();
    const QByteArray before = readBytes(path);
    {
        // Changed: the close asks once; Cancel keeps the program with the value shown; No
        // leaves the file as it was.
        Opened o(p, path);
        // Freshly opened, the record is unmodified; only the change makes it modified.
        QVERIFY(!o.form.isModified());
        change(o.form);
        QVERIFY(o.form.isModified());
        p.prompts->queue(QStringLiteral("cancel"));
        // Cancel answers the save question and close returns false, so the window stays open.
        QVERIFY(!o.form.close());
        QCOMPARE(titles(p), QStringList{kSaveQuestion});
        QCOMPARE(shown(o.form), shownValue);
        closeWithoutSaving(p, o.form, path, before);
    }
    {
        // Yes writes the value into every place the file keeps it.
        Opened o(p, path);
        change(o.form);
        p.prompts->queue(QStringLiteral("yes"));
        QVERIFY(o.form.close());
        // After Yes, every listed place is read back from disk.
        for (const QStringList& e : expected)
            QCOMPARE(stored(path, e.at(0), e.at(1)), e.at(2));
    }
    {
        // Opened again, it shows the value; opened and closed unchanged, nothing is asked.
        Opened o(p, path);
        QCOMPARE(shown(o.form), shownValue);
        // The bytes are read after opening, so the check below shows that an unchanged close
        // writes nothing.
        const QByteArray saved = readBytes(path);
        QVERIFY(!o.form.isModified());
        QVERIFY(o.form.close());
        QVERIFY(p.prompts->records().isEmpty());
        QCOMPARE(readBytes(path), saved);
    }
}

void TestOneRecord::eachInputOfTheOtherWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<WindowAction>("change");
    QTest::addColumn<bool>("savedByTheWindow"); // the window saves at its close (or its OK)
    QTest::addColumn<Stored>("expected");       // "*": any value, the key only must be there
    const auto place = [](const char* section, const char* key, const QString& value) {
        return QStringList{QString::fromLatin1(section), QString::fromUtf8(key), value};
    };
    // Valid only for the medical-record command, whose window is cast to DossierWindow.
    const auto dossierWindow = [](QWidget* w) { return static_cast<dossier::DossierWindow*>(w); };
    const auto typedIn = [](const char* name, const QString& text) {
        return WindowAction([=](QWidget* w) {
            // A combo box is typed into through its line edit and a line edit directly; any other
            // widget gets raw keys after taking focus.
            QWidget* target = w->findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* combo = qobject_cast<QComboBox*>(target))
                typeInto(combo->lineEdit(), text);
            else if (auto* edit = qobject_cast<QLineEdit*>(target))
                typeInto(edit, text);
            else {
                target->setFocus();
                QTest::keyClicks(target, text);
            }
        });
    };
    const auto clickedIn = [](const char* name) {
        // The button is looked up in the window by name and clicked.
        return WindowAction([=](QWidget* w) { w->findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); });
    };
    QTest::newRow("medical record: tobacco") << "mnuDOSSIER" << "frm_DOSSIER"
                                             << WindowAction([=](QWidget* w) { dossierWindow(w)->widgets().tabac.marked->click(); })
                                             << true << Stored{place("DOSSIER", "TABAC", QStringLiteral("Vrai"))};
    QTest::newRow("medical record: blood group") << "mnuDOSSIER" << "frm_DOSSIER" << typedIn("GROUPE", QStringLiteral("AB")) << true
                                                 << Stored{place("DOSSIER", "GROUPE", QStringLiteral("AB"))};
    QTest::newRow("medical record: weight") << "mnuDOSSIER" << "frm_DOSSIER" << typedIn("Poids_INITIAL", QStringLiteral("62")) << true
                                            << Stored{place("DOSSIER", "POIDS_INITIAL", QStringLiteral("62"))};
    QTest::newRow("medical record: illnesses") << "mnuDOSSIER" << "frm_DOSSIER" << typedIn("maladies", QStringLiteral("Asthme"))
                                               << true << Stored{place("ATCD_MED", "0", QStringLiteral("Asthme"))};
    QTest::newRow("medical record: anti-D done") << "mnuDOSSIER" << "frm_DOSSIER" << clickedIn("chk_RHO") << true
                                                 << Stored{place("RHESUS", "FAIT", QStringLiteral("1"))};
    QTest::newRow("medical record: street") << "mnuDOSSIER" << "frm_DOSSIER" << typedIn("RUE", QStringLiteral("5 quai Nord")) << true
                                            << Stored{place("IDENTITE", "RUE", QStringLiteral("5 quai Nord")),
                                                      place("T21", "RUE", QStringLiteral("5 quai Nord"))};
    QTest::newRow("triple-test request: a line") << "Toolbar2/Triplo" << "FrmBio_Triplo" << typedIn("Sero(1)", QStringLiteral("NFS"))
                                                 << true << Stored{place("ORDO_TRIPLO", "1", QStringLiteral("NFS"))};
    QTest::newRow("diabetes request: a line") << "Toolbar2/Diabete" << "frmBio_DIABETE" << typedIn("Sero(0)", QStringLiteral("TSH"))
                                              << true << Stored{place("ORDO_DIABETE", "0", QStringLiteral("TSH"))};
    // The consent window does not save when it closes, and its tobacco answer also sets the
    // tobacco answer of the medical record.
    QTest::newRow("consent: tobacco") << "Toolbar2/Consentement" << "FrmInfo_TRIPLO" << clickedIn("tabac(1)") << false
                                      << Stored{place("TRIPLO-TEST", "TABAC", QStringLiteral("1")),
                                                place("DOSSIER", "TABAC", QStringLiteral("Vrai"))};
    QTest::newRow("consent: origin") << "Toolbar2/Consentement" << "FrmInfo_TRIPLO" << clickedIn("Origine(2)") << false
                                     << Stored{place("TRIPLO-TEST", "ORIGINE", QStringLiteral("2"))};
    // c_perdue is clicked before AO_0; the row does not fix the stored value, so it only needs the
    // key to be present.
    QTest::newRow("follow-up sheet: amniocentesis") << "mnuSUIVI" << "frm_SUIVI" << WindowAction([](QWidget* w) {
        w->findChild<QAbstractButton*>(QStringLiteral("c_perdue"))->click();
        w->findChild<QAbstractButton*>(QStringLiteral("AO_0"))->click();
    }) << true << Stored{place("FICHE SUIVI", "AMNIOCENTESE", QStringLiteral("*"))};
}

void TestOneRecord::eachInputOfTheOtherWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(WindowAction, change);
    QFETCH(bool, savedByTheWindow);
    QFETCH(Stored, expected);
    // The first phase checks that a change made in the other window marks the main record modified
    // at once; windows that save themselves end the test there, and the others must leave the file
    // alone until the program closes.
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    knowThePractice(p);
    const QString path = p.copyEarlierRecord();
    const QByteArray before = readBytes(path);
    // Each expected place is read from disk; "*" accepts any value except "<absent>", and a
    // mismatch prints section/key = value.
    const auto check = [&] {
        for (const QStringList& e : expected) {
            const QString value = stored(path, e.at(0), e.at(1));
            QVERIFY2(e.at(2) == QStringLiteral("*") ? value != QStringLiteral("<absent>") : value == e.at(2),
                     qPrintable(e.join(QLatin1Char('/')) + QStringLiteral(" = ") + value));
        }
    };
    {
        Opened o(p, path);
        QWidget* w = openWindow(o.form, command, window);
        QVERIFY(w);
        change(w);
        // Every change is the record's at once: the program's close would ask for it.
        QVERIFY(o.form.isModified());
        // The follow-up sheet asks at its close whether to save, and "ok" answers it.
        if (window == QStringLiteral("frm_SUIVI")) {
            p.prompts->queue(QStringLiteral("ok")); // "Voulez vous les sauvegarder ?"
        }
        w->close();
        // The main window is brought back after the other window closes, as a user returns to it.
        o.form.showMainWindow();
        // A window that saves itself has written by now and cleared the record's modified state,
        // so the second phase is not needed and the test returns.
        if (savedByTheWindow) {
            check();
            QVERIFY(!o.form.isModified());
            return;
        }
        // Otherwise the file is untouched until the program's close, and No leaves it that way.
        QCOMPARE(readBytes(path), before);
        closeWithoutSaving(p, o.form, path, before);
    }
    {
        // Second phase: the same change, then Yes at the program's close, which writes every
        // expected place.
        Opened o(p, path);
        QWidget* w = openWindow(o.form, command, window);
        change(w);
        w->close();
        o.form.showMainWindow();
        p.prompts->queue(QStringLiteral("yes"));
        QVERIFY(o.form.close());
        check();
    }
}

void TestOneRecord::cancelledSaveOpensNothing_data()
{
    QTest::addColumn<QString>("button");
    // The toolbar commands that need the record on disk before they open anything.
    for (const char* b : {"Dossier", "Cal", "Consentement", "Triplo", "Morpho", "Diabete", "Courrier", "Mail", "Docs", "Paste", "Audit"})
        QTest::newRow(b) << QString::fromLatin1(b);
}

void TestOneRecord::cancelledSaveOpensNothing()
{
    QFETCH(QString, button);
    // This test has no record file: the record exists only in the window.
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    form.show();
    // typeIdentity gives the record content, but the record still has no file.
    typeIdentity(form, QStringLiteral("DUPONT"), QStringLiteral("MARIE"));
    // The top-level widgets before the command, so that new visible ones can be told apart
    // afterwards.
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    p.prompts->queue(QStringLiteral("cancel")); // the save dialog
    form.command(QStringLiteral("Toolbar2/") + button)->trigger();
    // The command first asks for a file name, and Cancel there is the only prompt.
    QCOMPARE(titles(p), QStringList{QStringLiteral("Veuillez entrez le NOM du fichier de Sauvegarde")});
    // The main window stays, with what was typed; no other window opened on a record without
    // a file.
    QVERIFY(form.isVisible());
    QVERIFY(form.state().recordFile.isEmpty());
    QCOMPARE(form.panel()->widgets().Nom->text(), QStringLiteral("DUPONT"));
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(before.contains(w) || !w->isVisible(), qPrintable(w->objectName()));
}

void TestOneRecord::recordChangesAskFirst_data()
{
    QTest::addColumn<QString>("command");
    // Commands that replace the record shown in the window; each must ask about unsaved changes
    // first.
    for (const char* c : {"new", "copy", "open", "dropped", "last record", "undo"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TestOneRecord::recordChangesAskFirst()
{
    QFETCH(QString, command);
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    const QString path = p.copyEarlierRecord();
    // A second, short record that is the target of open, drop and last record; DERNIER points to
    // it.
    const QString other = p.work + QStringLiteral("/BERNARD ALICE 2009 1G1P.T21");
    writeBytes(other, "[IDENTITE]\r\nNOM=BERNARD\r\nPRENOM=ALICE\r\n[T21]\r\nDOSSIER=BERNARD ALICE 2009 1G1P\r\n");
    ApiRegKey::write(QStringLiteral("DERNIER"), other);
    const QByteArray before = readBytes(path);
    const auto run = [&](Form1& form, const QString& answer) {
        p.prompts->clear();
        // Answers are queued in the order they are asked: a dropped file's question about opening
        // it, then the save question, then any question of the command itself.
        if (command == QStringLiteral("dropped"))
            p.prompts->queue(QStringLiteral("ok")); // "OUVRIR"
        p.prompts->queue(answer);
        p.prompts->queue(QStringLiteral("ok")); // the command's own question, if any
        if (command == QStringLiteral("new"))
            form.action(QStringLiteral("mnuNEW"))->trigger();
        else if (command == QStringLiteral("copy"))
            form.action(QStringLiteral("mnuF_COPIE"))->trigger();
        else if (command == QStringLiteral("open"))
            form.records()->openChosen(other);
        else if (command == QStringLiteral("dropped"))
            form.records()->openDropped(other);
        else if (command == QStringLiteral("last record")) {
            // The last-record menu entry gets the other record's path as its text and is made
            // visible before it is triggered.
            QAction* last = form.action(QStringLiteral("mnuDERNIER"));
            last->setText(other);
            last->setVisible(true);
            last->trigger();
        } else {
            form.action(QStringLiteral("mnu_EDIT_Annule"))->trigger();
        }
    };
    Opened o(p, path);
    // The typed street makes the record modified before each command.
    typeInto(o.w().RUE, QStringLiteral("5 quai Nord"));
    // Cancel: the command stops, the record stays as it is, edits included.
    run(o.form, QStringLiteral("cancel"));
    // contains rather than equality, since a dropped file's open question comes before the save
    // question.
    QVERIFY(titles(p).contains(kSaveQuestion));
    QCOMPARE(o.w().RUE->text(), QStringLiteral("5 quai Nord"));
    QCOMPARE(o.form.state().recordFile, path);
    QVERIFY(o.form.isModified());
    // No: the command goes on, the file is left as it was.
    run(o.form, QStringLiteral("no"));
    // After No the command has replaced or reloaded the record in the window, so the typed street
    // is gone, and the file was not written.
    QVERIFY(o.w().RUE->text() != QStringLiteral("5 quai Nord"));
    QCOMPARE(readBytes(path), before);
}

void TestOneRecord::openingWindowsWritesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("medical record (Ctrl+D)") << "mnuDOSSIER" << "frm_DOSSIER";
    QTest::newRow("calendar") << "Toolbar2/Cal" << "Frm_CAL";
    QTest::newRow("consent") << "Toolbar2/Consentement" << "FrmInfo_TRIPLO";
    QTest::newRow("triple-test request") << "Toolbar2/Triplo" << "FrmBio_Triplo";
    QTest::newRow("morphology request") << "Toolbar2/Morpho" << "Frm_MORPHO";
    QTest::newRow("diabetes request") << "Toolbar2/Diabete" << "frmBio_DIABETE";
    QTest::newRow("follow-up sheet") << "mnuSUIVI" << "frm_SUIVI";
    QTest::newRow("questionnaire") << "Toolbar2/Audit" << "FrmInfo_AUDIT";
}

void TestOneRecord::openingWindowsWritesNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    knowThePractice(p);
    const QString path = p.copyEarlierRecord();
    const QByteArray before = readBytes(path);
    Opened o(p, path);
    // Each window is opened and closed with no input; neither step may mark the record modified.
    QWidget* opened = openWindow(o.form, command, window);
    QVERIFY2(opened, qPrintable(window));
    QVERIFY(!o.form.isModified());
    opened->close();
    QVERIFY(!o.form.isModified());
    o.form.showMainWindow();
    QVERIFY(o.form.close());
    // On failure, the message lists every title that was asked.
    QVERIFY2(!titles(p).contains(kSaveQuestion), qPrintable(titles(p).join(QLatin1Char('|'))));
    QCOMPARE(readBytes(path), before);
}

void TestOneRecord::damagedMedicalRecordKeptUntilEdited()
{
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    const QString path = p.copyEarlierRecord();
    QByteArray bytes = readBytes(path);
    // An unreadable value is put into [DOSSIER] after ATCD_T21, and a [RHESUS] section with an
    // impossible date is appended.
    bytes.replace("ATCD_T21=Faux\r\n", "ATCD_T21=Faux\r\nRHESUS=peut-\xeatre\r\n");
    bytes += "[RHESUS]\r\nFAIT=1\r\nDATE=31/02/2009\r\n";
    writeBytes(path, bytes);
    Form1 form;
    form.startUp();
    // "ok" closes the single box listing what could not be read.
    p.prompts->queue(QStringLiteral("ok"));
    form.records()->openChosen(path);
    // One box lists what could not be read.
    QCOMPARE(titles(p), QStringList{QStringLiteral("CHARGER VALEURS")});
    const QString listed = p.prompts->records().at(0).text;
    QVERIFY2(listed.contains(QStringLiteral("[DOSSIER] RHESUS = \"peut-être\"")), qPrintable(listed));
    QVERIFY2(listed.contains(QStringLiteral("[RHESUS] DATE = \"31/02/2009\"")), qPrintable(listed));
    // Opened and closed unchanged, the medical record writes nothing.
    p.prompts->clear();
    form.action(QStringLiteral("mnuDOSSIER"))->trigger();
    dossier::DossierWindow* w = form.findChild<dossier::DossierHost*>()->existingWindow();
    QVERIFY(w);
    w->close();
    // The bytes are compared, so even rewriting the same values would fail this check.
    QCOMPARE(readBytes(path), bytes);
    // Another answer edited: saved at the window's close, the unreadable ones as they were.
    form.action(QStringLiteral("mnuDOSSIER"))->trigger();
    w = form.findChild<dossier::DossierHost*>()->existingWindow();
    w->widgets().tabac.marked->click();
    w->close();
    // The edited answer is saved, and the two unreadable values stay in the file as they were
    // instead of being dropped.
    QCOMPARE(stored(path, QStringLiteral("DOSSIER"), QStringLiteral("TABAC")), QStringLiteral("Vrai"));
    QCOMPARE(stored(path, QStringLiteral("DOSSIER"), QStringLiteral("RHESUS")), QStringLiteral("peut-être"));
    QCOMPARE(stored(path, QStringLiteral("RHESUS"), QStringLiteral("DATE")), QStringLiteral("31/02/2009"));
}

void TestOneRecord::followUpSheetFollowsItsValues()
{
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    const QString path = p.copyEarlierRecord();
    const QByteArray before = readBytes(path);
    Opened o(p, path);
    o.form.action(QStringLiteral("mnuSUIVI"))->trigger();
    auto* sheet = o.form.findChild<followup::FollowUpWindow*>();
    QVERIFY(sheet);
    // Keys that move the focus or the caret change nothing.
    pressKey(sheet->findChild<QWidget*>(QStringLiteral("c_perdue")), Qt::Key_Tab);
    pressKey(sheet->findChild<QComboBox*>(QStringLiteral("LIEU"))->lineEdit(), Qt::Key_Left);
    QVERIFY(!sheet->isModified());
    QVERIFY(!o.form.isModified());
    // A place picked in its list, a date picked: changes, of the sheet and of the record.
    auto* date = sheet->findChild<QDateEdit*>(QStringLiteral("Dt_Date"));
    QVERIFY(date);
    // A date three days later makes both the sheet and the main record modified.
    date->setDate(date->date().addDays(3));
    QVERIFY(sheet->isModified());
    QVERIFY(o.form.isModified());
    // Closed without saving: the sheet's changes are taken back out of the record.
    p.prompts->queue(QStringLiteral("cancel"));
    sheet->close();
    QVERIFY(!o.form.isModified());
    QVERIFY(o.form.close());
    // The program's close then asks nothing, and the file is unchanged.
    QVERIFY(!titles(p).contains(kSaveQuestion));
    QCOMPARE(readBytes(path), before);
}

void TestOneRecord::programCloseAsksForAnOpenFollowUpSheet()
{
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    const QString path = p.copyEarlierRecord();
    const QByteArray before = readBytes(path);
    // No comes first, so the file is still the untouched copy when Yes is tried; each answer gets
    // a freshly opened record.
    for (const QString& answer : {QStringLiteral("no"), QStringLiteral("yes")}) {
        Opened o(p, path);
        o.form.action(QStringLiteral("mnuSUIVI"))->trigger();
        auto* sheet = o.form.findChild<followup::FollowUpWindow*>();
        QVERIFY(sheet);
        sheet->findChild<QAbstractButton*>(QStringLiteral("c_perdue"))->click();
        sheet->findChild<QAbstractButton*>(QStringLiteral("AO_0"))->click();
        p.prompts->clear();
        p.prompts->queue(answer);
        QVERIFY(o.form.close());
        // The save question comes first, and other prompts may follow it.
        QCOMPARE(titles(p).value(0), kSaveQuestion);
        if (answer == QStringLiteral("no"))
            QCOMPARE(readBytes(path), before);
        else
            QVERIFY(stored(path, QStringLiteral("FICHE SUIVI"), QStringLiteral("AMNIOCENTESE")) != QStringLiteral("<absent>"));
    }
}

void TestOneRecord::letterReadsTheRecordInMemory()
{
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    const QString path = p.copyEarlierRecord();
    Opened o(p, path);
    // Tobacco answered in the medical record and the street typed in the main window, neither
    // saved: the letter takes both as they stand.
    o.form.action(QStringLiteral("mnuDOSSIER"))->trigger();
    dossier::DossierWindow* w = o.form.findChild<dossier::DossierHost*>()->existingWindow();
    w->widgets().tabac.marked->click();
    o.form.showMainWindow();
    typeInto(o.w().RUE, QStringLiteral("5 quai Nord"));
    // Courrier fills the template from the values held by the open windows, not from the file.
    letters::Courrier courrier(o.form);
    // Placeholders in angle brackets are replaced, the tobacco answer as OUI and the street as
    // typed, and plainText strips the RTF control words.
    const QByteArray letter = courrier.fill("{\\rtf1\\ansi <TABAC>|<RUE>}");
    QCOMPARE(rtf::plainText(letter).trimmed(), QStringLiteral("OUI|5 quai Nord"));
}

void TestOneRecord::oldRecordLoadsWithoutTypingBoxes()
{
    // A record of 2009 opened in 2026: the dates pass through half-loaded states (a measurement
    // of 2009 with the blank record's birth date of 2006) that the typing rules would refuse.
    ReadyProgram p(false, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    const QString path = p.copyEarlierRecord();
    Form1 form;
    form.startUp();
    p.prompts->clear();
    form.records()->openChosen(path);
    // The record loads without a single box, despite the half-loaded states.
    QVERIFY2(p.prompts->records().isEmpty(), qPrintable(titles(p).join(QLatin1Char('|'))));
    QCOMPARE(form.panel()->widgets().dt_DDN->date(), QDate(1979, 5, 20));
    // The age reads 30 years, not her age on the program's clock, so it is computed against a date
    // taken from the record.
    QVERIFY(form.panel()->widgets().Age->text().startsWith(QStringLiteral("30 ans")));
    QVERIFY(!form.isModified());
    // A new record's defaults pass through today's measurement with her birth date of 1979.
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuNEW"))->trigger();
    // "ok" confirms the new record, and that confirmation is the only prompt.
    QCOMPARE(titles(p), QStringList{QStringLiteral("CREATION D'UNE NOUVELLE FICHE ?")});
    // The new record's default birth date is 20 years before the program's day, and loading it
    // marks nothing modified.
    QCOMPARE(form.panel()->widgets().dt_DDN->date(), QDate(2006, 12, 13));
    QVERIFY(!form.isModified());
}

void TestOneRecord::valuesFromAnotherWindowFollow()
{
    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    const QString path = p.copyEarlierRecord();
    const QByteArray before = readBytes(path);
    Opened o(p, path);
    // The town typed in the main window writes no file, keystroke after keystroke.
    typeInto(o.w().VILLE, QStringLiteral("69003 lyon"));
    // Nothing reaches the disk until a save.
    QCOMPARE(readBytes(path), before);
    // The trisomy-21 history answered in the medical record: the main window's option and its
    // risks follow at once.
    const QString ageRisk = o.w().rr_AGE->text();
    o.form.action(QStringLiteral("mnuDOSSIER"))->trigger(); // saves the record first
    dossier::DossierWindow* w = o.form.findChild<dossier::DossierHost*>()->existingWindow();
    w->widgets().atcd_T21.marked->click();
    // The main window's option follows the medical record's answer at once, and the age risk
    // changes with it.
    QVERIFY(o.w().atcd_T21_Oui->isChecked());
    QVERIFY(o.w().rr_AGE->text() != ageRisk);
    // The medical-record window shows the town as the main window holds it, in capitals, even
    // though it was typed in small letters.
    QCOMPARE(w->widgets().VILLE->text(), QStringLiteral("69003 LYON"));
}

QTEST_MAIN(TestOneRecord)
#include "tst_one_record.moc"
