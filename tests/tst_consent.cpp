// The informed consent for the triple test and the alcohol questionnaire: the consent's texts
// and sampling window, its parameters in the record file (save, closing, next opening), the
// record without a name, the prescriber's edits, the navigation between the sheets, and the
// printed pages of both sheets.
#include "PrintedPage.h"
#include "TestSupport.h"

#include "core/OpenRecord.h"
#include "model/AdviceRules.h"
#include "model/TextForms.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Settings.h"
#include "prescriptions/AuditQuestionnaire.h"
#include "prescriptions/AuditQuestions.h"
#include "prescriptions/ConsentSheet.h"
#include "prescriptions/ConsentTexts.h"
#include "prescriptions/SheetNavigation.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;
using namespace prescriptions;
using prompts::PromptRecord;

namespace {

// The open record as the sheets see it: a main window with its surname field, a snapshot, a
// record name and file.
class FakeRecord : public OpenRecord {
public:
    // The sheets reach these through state(). The tests change recordName and recordFile to
    // simulate a missing name, a record never saved, or another record becoming current.
    ProgramState programState;
    // snapshot() returns this by value. Fixture fills it with the identity and ultrasound values
    // that the sheet's labels display.
    PregnancySnapshot pregnancy;
    // This widget stands in for the main window. Tests check whether closing the sheet, or the
    // missing-name prompt, shows it again.
    QWidget window;
    // The object names "Nom" and "Prenom" let emptyRecordName check which field receives focus.
    QLineEdit* surname = nullptr;
    QLineEdit* firstName = nullptr;
    int shows = 0;

    FakeRecord()
    {
        surname = new QLineEdit(&window);
        surname->setObjectName(QStringLiteral("Nom"));
        firstName = new QLineEdit(&window);
        firstName->setObjectName(QStringLiteral("Prenom"));
        firstName->move(0, 40);
    }
    ProgramState& state() override { return programState; }
    const ProgramState& state() const override { return programState; }
    PregnancySnapshot snapshot() const override { return pregnancy; }
    void rebuildRecordName() override {}
    void ValDefaut() override {}
    // Only the "MED" panel has a value: the doctor name from doctorName(). It is the name proposed
    // when the doctor setting is missing.
    QString statusPanel(const QString& key) const override { return key == QStringLiteral("MED") ? doctorName() : QString(); }
    void setStatusPanel(const QString&, const QString&) override {}
    QString doctorName() const override { return QStringLiteral("Dr PANNEAU"); }
    model::PregnancyRecord& record() override { return m_document; }
    const model::PregnancyRecord& record() const override { return m_document; }
    // The one save writes the document into the record's file, as the program's does.
    bool saveRecord() override { return !programState.recordFile.isEmpty() && m_document.writeTo(programState.recordFile); }
    // This always reports the unsaved changes as settled, so the fake never causes a prompt about
    // them.
    bool settleUnsaved() override { return true; }
    // This is the document that the sheets read and edit through record(). It is public so that
    // Fixture can load the record file into it and tests can switch it to another file.
    model::PregnancyRecord m_document;
    bool askAtStartUp() const override { return false; }
    void setAskAtStartUp(bool) override {}
    QWidget* mainWindow() override { return &window; }
    // Counts each request to show the window, then shows it.
    void showMainWindow() override
    {
        ++shows;
        window.show();
    }
    void hideMainWindow() override { window.hide(); }
    void printMainWindow() override {}
    // The fake has no main-window commands, so every lookup returns null.
    QAction* command(const QString&) const override { return nullptr; }
};

// Records the sheets' requests to open one another.
class FakeNavigation : public SheetNavigation {
public:
    // Each override appends its own name, plus the modal flag or memo key where there is one.
    // Tests compare this list to check exactly which requests were made and in what order.
    QStringList calls;
    void openTriploRequest() override { calls << QStringLiteral("openTriploRequest"); }
    void hideTriploRequest() override { calls << QStringLiteral("hideTriploRequest"); }
    void openConsent() override { calls << QStringLiteral("openConsent"); }
    void openMorphoRequest() override { calls << QStringLiteral("openMorphoRequest"); }
    void openHeaderEditor(bool modal) override { calls << QStringLiteral("openHeaderEditor %1").arg(modal); }
    void openMemo(const QString& key) override { calls << QStringLiteral("openMemo ") + key; }
    // Default-constructed results: the sheets get an empty document filer and empty serology
    // answers from this fake.
    documents::FileHandler documentFiler() override { return {}; }
    SerologyAnswers serologyAnswers() override { return {}; }
};

// A record file in the program's INI layout with CRLF line ends. Of the consent's answers, it
// holds only B9=Vrai (folates) and ATCD_T21=Faux. Every other question and the origin start out
// unanswered.
const char kRecord[] = "[IDENTITE]\r\nTITRE=Mme\r\nNOM=MARTIN\r\nPRENOM=HELENE\r\n[T21]\r\nDOSSIER=MARTIN HELENE 2009 2G1P\r\n"
                       "[DOSSIER]\r\nGESTE=2\r\nPARE=1\r\nATCD_T21=Faux\r\nB9=Vrai\r\n";

// Sets up everything one consent sheet needs: a sandbox folder, scripted prompts, the fake record
// loaded from a real file, and the navigation recorder. The destructor body runs before the
// members are destroyed, so a sheet that is still open goes before the record it refers to.
struct Fixture {
    Sandbox sandbox;
    // While this guard exists, prompts take their answers from its queue. Each prompt shown is
    // recorded with its title, text, icon and proposed value.
    prompts::ScriptedPromptGuard prompts;
    FakeRecord record;
    FakeNavigation nav;
    // The QPointer becomes null once the sheet deletes itself after closing. Tests wait for that
    // with QTRY_VERIFY(!f.sheet).
    QPointer<ConsentSheet> sheet;
    QString file;

    // The default contents are kRecord. Some tests append a [TRIPLO-TEST] section so that the file
    // already stores an origin.
    explicit Fixture(const QByteArray& contents = QByteArray(kRecord))
    {
        // Signed a week after the ultrasound.
        clock_service::setFixed(QDateTime(QDate(2009, 9, 22), QTime(10, 0)));
        // Both prescriber settings are present, so opening the sheet asks for neither. The tests
        // that need the prompts remove these keys.
        ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), QStringLiteral("Dr ROUX"));
        ApiRegKey::write(QStringLiteral("MEDECIN_ADR"), QStringLiteral("Lyon"));
        file = sandbox.path(QStringLiteral("MARTIN HELENE 2009 2G1P.t21"));
        // The file is written first and then loaded, so the document in memory and the bytes on
        // disk start out identical. Later readBytes comparisons rely on this.
        writeBytes(file, contents);
        record.m_document.loadFile(file);
        // The name is lower case with blanks around it. The window title keeps it exactly as
        // given, while the NOM label trims it and puts it in upper case.
        record.programState.recordName = QStringLiteral(" martin helene 2009 2G1P ");
        record.programState.recordFile = file;
        PregnancySnapshot& p = record.pregnancy;
        p.Nom = QStringLiteral("MARTIN");
        p.Prenom = QStringLiteral("HELENE");
        p.dt_DDN = QDate(1979, 5, 20);
        // The trailing blank is trimmed inside the birth line's parentheses, giving "(30 ans 4
        // m.)".
        p.Age = QStringLiteral("30 ans 4 m. ");
        // The start of pregnancy is 4 July 2009. Adding 84 and 111 days gives the window of 26
        // Sept 2009 to 23 Oct 2009 shown on the sheet.
        p.DT_DDG = QDate(2009, 7, 4);
        p.DT_DATE = QDate(2009, 9, 15);
        p.LCC = QStringLiteral("62 mm");
        p.CN = QStringLiteral("2,5 mm");
        p.label_sa_cn = QStringLiteral("12,4 S.A");
        p.rr_CN = QStringLiteral("1/527 a terme");
        record.window.show();
    }
    // Deleting through a null QPointer deletes nothing, so tests in which the sheet has already
    // closed itself end cleanly.
    ~Fixture() { delete sheet.data(); }

    ConsentSheet* open()
    {
        // Each call builds a new sheet and opens it. Tests call open() again after a close to see
        // what the next opening reads from the file.
        sheet = new ConsentSheet(record, nav);
        sheet->openSheet();
        return sheet;
    }
    QString text(const char* name) const { return sheet->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QRadioButton* option(const QString& name) const { return sheet->findChild<QRadioButton*>(name); }
    void trigger(const char* name) const { sheet->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
    QString stored(const char* section, const char* key) const
    {
        return api_Profiles::findIni(QString::fromLatin1(section), QString::fromLatin1(key), file).value_or(QStringLiteral("<none>"));
    }
    // Returns the titles of every prompt recorded so far, in the order they were shown.
    QStringList titles()
    {
        QStringList out;
        for (const PromptRecord& r : prompts->records())
            out << r.title;
        return out;
    }
};

// Reads the one PDF of `folder`: page 1's inked rectangle (in points) and the page count.
QRect inkedArea(const QString& folder, int* pages)
{
    // With no PDF, or with more than one, the function returns an empty rectangle and 0 pages. A
    // print that is missing, or written twice, therefore fails the page-count check.
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    *pages = 0;
    if (pdfs.size() != 1)
        return {};
    const PrintedPage printed = readPrintedPage(folder + QLatin1Char('/') + pdfs.first());
    *pages = printed.pages;
    return printed.inked;
}

} // namespace

// Each private slot is a test, and a slot that has a _data partner runs once for each data row.
class TestConsent : public QObject {
    Q_OBJECT
private slots:
    void samplingWindow_data();
    void samplingWindow();
    void statements();
    void ultrasoundLines();
    void statementsFollowTheAdviceRules_data();
    void statementsFollowTheAdviceRules();
    void parametersFromFile_data();
    void parametersFromFile();
    void openingFillsTheSheet();
    void emptyRecordName();
    void originAutreSavedBack();
    void tobaccoSavedWithItsFlag();
    void nothingWrittenWithoutTheRecordsFile();
    void prescriberEdits();
    void menus_data();
    void menus();
    void escapeCloses();
    void navigation_data();
    void navigation();
    void printing_data();
    void printing();
    void printedSignatureIsToday();
    void auditQuestions();
    void auditPrinting();
};

void TestConsent::samplingWindow_data()
{
    QTest::addColumn<QDate>("ddg");
    QTest::addColumn<QString>("band");
    // The calendar's window: 12 weeks to 15 weeks 6 days after the start of pregnancy (14 to
    // 17 weeks 6 days of amenorrhoea).
    QTest::newRow("summer") << QDate(2009, 7, 4)
                            << "Le test doit être pratiqué le matin à jeun entre le 26 sept. 2009 et le 23 oct. 2009";
    // 15 Oct 2009 plus 84 days is 7 Jan 2010, so the whole window falls in the following year.
    QTest::newRow("across the year") << QDate(2009, 10, 15)
                                     << "Le test doit être pratiqué le matin à jeun entre le 07 janv. 2010 et le 03 févr. 2010";
    // 20 Sept 2009 plus 84 days is 13 Dec 2009, and plus 111 days is 9 Jan 2010, so only the last
    // day moves into the next year.
    QTest::newRow("only the end in the next year") << QDate(2009, 9, 20)
                                                   << "Le test doit être pratiqué le matin à jeun entre le 13 déc. 2009 et le 09 janv. 2010";
    // 1 Feb 2024 plus 84 days counts 29 February and lands on 25 Apr 2024.
    QTest::newRow("leap year") << QDate(2024, 2, 1) << "Le test doit être pratiqué le matin à jeun entre le 25 avr. 2024 et le 22 mai 2024";
    // 28 Dec 2023 plus 84 days is 21 Mar 2024.
    QTest::newRow("start in one year, window in the next") << QDate(2023, 12, 28)
                                                           << "Le test doit être pratiqué le matin à jeun entre le 21 mars 2024 et le 17 avr. 2024";
    QTest::newRow("autumn 2026") << QDate(2026, 9, 28)
                                 << "Le test doit être pratiqué le matin à jeun entre le 21 déc. 2026 et le 17 janv. 2027";
}

void TestConsent::samplingWindow()
{
    QFETCH(QDate, ddg);
    QFETCH(QString, band);
    // The band text and the window dates come from two separate functions. Both are checked
    // against the same start date.
    QCOMPARE(samplingBand(ddg), band);
    const SamplingWindow w = prescriptions::samplingWindow(ddg);
    // The first day is 84 days after the start and the last day is 111 days after it, which makes
    // the window 28 days long including both ends.
    QCOMPARE(ddg.daysTo(w.first), 12 * 7);
    QCOMPARE(ddg.daysTo(w.last), 15 * 7 + 6);
    // The calendar's row of the same test shows the same days.
    const calendar::GestationalDates dates = calendar::CalculeDates(ddg);
    QCOMPARE(dates.consultations.at(4, 2).text, QStringLiteral("TriploTest"));
    QCOMPARE(dates.consultations.at(4, 3).text, w.first.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(dates.consultations.at(4, 4).text, w.last.toString(QStringLiteral("dd/MM/yyyy")));
}

void TestConsent::statements()
{
    QCOMPARE(consentCaption(QStringLiteral("MARTIN HELENE")), QStringLiteral("Demande de Triplo Test pour \"MARTIN HELENE\""));
    // The outer blanks are trimmed, and upper-casing also applies to accented letters.
    QCOMPARE(nameLine(QStringLiteral("  martin hélène 2009 ")), QStringLiteral("NOM : MARTIN HÉLÈNE 2009"));
    QCOMPARE(birthLine(QDate(1979, 5, 20), QStringLiteral("30 ans ")), QStringLiteral("Date de naissance : 20/05/1979 (30 ans)"));
    const QStringList doctor = doctorStatement(QStringLiteral("Dr ROUX")).split(QLatin1Char('\n'));
    // The doctor's statement has three lines. The first one names the given doctor.
    QCOMPARE(doctor.size(), 3);
    QCOMPARE(doctor.at(0), QStringLiteral("Je soussigné, Dr ROUX certifie avoir apporté, à ma patiente au cours d'une consultation "
                                          "médicale, conformément au décret N°95-559 art.R.162-16-7,"));
    QVERIFY(doctor.at(2).endsWith(QStringLiteral("Trisomie 21, par l'âge, la mesure de la nuque et les marqueurs sériques maternels, "
                                                 "sans préjuger de ce qu'elle a effectivement compris et retenu.")));
    const QStringList patient = patientStatement().split(QLatin1Char('\n'));
    QCOMPARE(patient.size(), 10);
    QCOMPARE(patient.at(8), QString());
    QCOMPARE(patient.at(9), QStringLiteral("[_] Je consens à la prise de sang ainsi qu'au dosage de ces marqueurs"));
    QCOMPARE(doctorSignature(QDate(2009, 9, 15)), QStringLiteral("Fait le 15/09/2009       Signature : . . . . . . . "));
}

void TestConsent::ultrasoundLines()
{
    PregnancySnapshot p;
    p.DT_DDG = QDate(2009, 3, 20);
    p.DT_DATE = QDate(2009, 6, 12);
    p.LCC = QStringLiteral("62 mm");
    p.label_sa_cn = QStringLiteral("12,6 S.A");
    p.CN = QStringLiteral("2,5 mm");
    p.rr_CN = QStringLiteral("1/228 a terme");
    // With an ultrasound entered, each label joins its measured value with the derived term or
    // risk in parentheses.
    const EchoLabels entered = echoLabels(p);
    QCOMPARE(entered.date, QStringLiteral("Date de l'échographie de 12 SA : 12/06/2009"));
    QCOMPARE(entered.lcc, QStringLiteral("LCC = 62 mm ( soit 12,6 S.A)"));
    QCOMPARE(entered.cn, QStringLiteral("Nuque = 2,5 mm ( soit 1/228 a terme)"));
    // No ultrasound entered: the lines stay to be filled in by hand, the start of pregnancy stays.
    p.ultrasoundEntered = false;
    const EchoLabels blank = echoLabels(p);
    QCOMPARE(blank.ddg, QStringLiteral("D.D.G : 20/03/2009"));
    QCOMPARE(blank.date, QStringLiteral("Date de l'échographie de 12 SA : "));
    QCOMPARE(blank.lcc, QStringLiteral("LCC = "));
    QCOMPARE(blank.cn, QStringLiteral("Nuque = "));
}

void TestConsent::statementsFollowTheAdviceRules_data()
{
    QTest::addColumn<bool>("pathway");
    QTest::newRow("historical advice") << false;
    QTest::newRow("2018 pathway") << true;
}

void TestConsent::statementsFollowTheAdviceRules()
{
    QFETCH(bool, pathway);
    Fixture f;
    // The advice rules are global, so each row sets them before the sheet is built. The call must
    // report success.
    QVERIFY(risktexts::setAdviceRules(pathway ? risktexts::AdviceRules::Pathway2018 : risktexts::AdviceRules::Historical));
    f.open();
    const QString doctor = f.text("Label_cons_1");
    const QString patient = f.text("label_cons_2");
    const QStringList lines = patient.split(QLatin1Char('\n'));
    // Both wordings keep ten lines, so the sheet's layout stays the same whichever rules are in
    // force.
    QCOMPARE(lines.size(), 10);
    // What both wordings share.
    QCOMPARE(lines.at(0), QStringLiteral("Je soussigné, déclare avoir reçu et compris les informations suivantes :"));
    QCOMPARE(lines.at(7), QStringLiteral("5°) Le résultat ne pourra m'être délivré que par le médecin qui me l'a prescrit"));
    QCOMPARE(lines.at(9), QStringLiteral("[_] Je consens à la prise de sang ainsi qu'au dosage de ces marqueurs"));
    QVERIFY(doctor.startsWith(QStringLiteral("Je soussigné, Dr ROUX certifie avoir apporté, à ma patiente au cours d'une "
                                             "consultation médicale, conformément au")));
    // The historical wording as it was; with the pathway, none of its outdated statements.
    for (const QString& outdated : {QStringLiteral("95-559"), QStringLiteral("mongolisme"), QStringLiteral("1/250"),
                                    QStringLiteral("2 trisomiques sur 3")})
        QCOMPARE((doctor + patient).contains(outdated), !pathway);
    if (pathway) {
        QCOMPARE(doctor.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Je soussigné, Dr ROUX certifie avoir apporté, à ma patiente au cours d'une consultation médicale, "
                                "conformément au code de la santé publique et à l'arrêté du 14 décembre 2018,"));
        QCOMPARE(lines.at(3), QStringLiteral("3°) Cet examen a pour but d'évaluer le risque pour mon enfant d'être atteint de trisomie 21"));
        QCOMPARE(lines.at(4), QStringLiteral("ATTENTION un risque n'est pas un diagnostic, qui ne peut être porté que par l'étude du "
                                             "caryotype foetal."));
        QCOMPARE(lines.at(5), QStringLiteral("Ce dépistage ne repère pas toutes les trisomies 21."));
        QCOMPARE(lines.at(6), QStringLiteral("4°) De 1/1000 à 1/51, un test ADNlc (ADN libre circulant) me sera proposé ; à partir "
                                             "de 1/50, un caryotype foetal"));
    } else {
        // Under the historical rules, the sheet shows exactly the stand-alone statement texts.
        QCOMPARE(patient, patientStatement());
        QCOMPARE(doctor, doctorStatement(QStringLiteral("Dr ROUX")));
        QCOMPARE(lines.at(6), QStringLiteral("4°) On considèrera que le risque est élevé et justifiera l'amniocentèse s'il est "
                                             "supérieur à 1/250 (1/100 par exemple)"));
    }
    // Either statement is printed whole within its frame.
    for (const char* name : {"Label_cons_1", "label_cons_2"}) {
        const QLabel* statement = f.sheet->findChild<QLabel*>(QString::fromLatin1(name));
        // Measures the word-wrapped text at the label's width, with a very large height so nothing
        // is clipped. That height must fit inside the label.
        const QRect needed = QFontMetrics(statement->font())
                                 .boundingRect(QRect(0, 0, statement->width(), 100000), Qt::TextWordWrap, statement->text());
        QVERIFY2(needed.height() <= statement->height(), name);
    }
}

void TestConsent::parametersFromFile_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QString>("origine");
    // diabetes t21 tobacco folates nftn origin; "-" for a question not answered
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << "" << "" << "----- -";
    // An origin stored as a single blank counts as not answered.
    QTest::newRow("origin stored empty") << "" << " " << "----- -";
    QTest::newRow("Vrai") << "ATCD_DIABETE=Vrai\r\nATCD_T21=Vrai\r\nTABAC=Vrai\r\nB9=Vrai\r\nATCD_NFTN=Vrai\r\n" << "1" << "11111 1";
    // Both "True" and "true" are read as yes and "False" as no, alongside "Vrai" and "Faux".
    QTest::newRow("True and False") << "ATCD_DIABETE=True\r\nATCD_T21=False\r\nTABAC=true\r\n" << "2" << "101-- 2";
    // A digit 0 or 1 is read as an answer. The origin "3" reads as origin 0.
    QTest::newRow("numbers") << "TABAC=0\r\nB9=1\r\nATCD_NFTN=Faux\r\n" << "3" << "--010 0";
    // A word that is not a boolean, or an empty value, leaves the question unanswered. The origin
    // text "Autre" still reads as origin 0.
    QTest::newRow("unreadable and empty") << "TABAC=peut-etre\r\nB9=\r\n" << "Autre" << "----- 0";
}

void TestConsent::parametersFromFile()
{
    QFETCH(QString, dossier);
    QFETCH(QString, origine);
    QFETCH(QString, expected);
    Sandbox sandbox;
    const QString file = sandbox.path(QStringLiteral("r.t21"));
    QString text = QStringLiteral("[DOSSIER]\r\n") + dossier;
    if (!origine.isEmpty())
        text += QStringLiteral("[TRIPLO-TEST]\r\nORIGINE=") + origine + QStringLiteral("\r\n");
    // The file is written in Windows-1252 encoding, the same encoding the record files use.
    writeBytes(file, api_Profiles::toWindows1252(text));
    const ConsentParameters p = readConsentParameters(model::IniText::fromFile(file));
    // Prints a yes/no answer as 1 or 0, and "-" when there is no value.
    const auto answer = [](std::optional<bool> a) { return a ? QString::number(int(*a)) : QStringLiteral("-"); };
    const QString got = answer(p.diabetes) + answer(p.t21) + answer(p.tobacco) + answer(p.folates) + answer(p.nftn)
                        + QLatin1Char(' ') + (p.origin ? QString::number(static_cast<int>(*p.origin)) : QStringLiteral("-"));
    QCOMPARE(got, expected);
}

void TestConsent::openingFillsTheSheet()
{
    Fixture f;
    f.open();
    // With the record name and both prescriber settings present, opening the sheet asks nothing.
    QVERIFY(f.prompts->records().isEmpty());
    QVERIFY(f.sheet->isVisible());
    QCOMPARE(f.sheet->windowTitle(), QStringLiteral("Demande de Triplo Test pour \" martin helene 2009 2G1P \""));
    QCOMPARE(f.text("NOM"), QStringLiteral("NOM : MARTIN HELENE 2009 2G1P"));
    QCOMPARE(f.text("DDN"), QStringLiteral("Date de naissance : 20/05/1979 (30 ans 4 m.)"));
    QCOMPARE(f.text("Label_med_1"), QStringLiteral("Dr ROUX"));
    QCOMPARE(f.text("Label_med_2"), QStringLiteral("Lyon"));
    QCOMPARE(f.text("label_info_1"), QStringLiteral("Le test doit être pratiqué le matin à jeun entre le 26 sept. 2009 et le 23 oct. 2009"));
    // The band's text is printed whole on its one line.
    const QLabel* band = f.sheet->findChild<QLabel*>(QStringLiteral("label_info_1"));
    // The band must fit on one line at its label's width, in its bold font.
    QVERIFY(QFontMetrics(band->font()).horizontalAdvance(band->text()) <= band->width());
    QVERIFY(band->font().bold());
    QCOMPARE(f.text("Label_echo_DDG"), QStringLiteral("D.D.G : 04/07/2009"));
    QCOMPARE(f.text("Label_echo_date"), QStringLiteral("Date de l'échographie de 12 SA : 15/09/2009"));
    QCOMPARE(f.text("Label_echo_lcc"), QStringLiteral("LCC = 62 mm ( soit 12,4 S.A)"));
    QCOMPARE(f.text("Label_echo_cn"), QStringLiteral("Nuque = 2,5 mm ( soit 1/527 a terme)"));
    // The heading and the doctor's statement are the stand-alone texts, built with the doctor name
    // from the settings.
    QCOMPARE(f.text("Label_info_2"), consentHeading());
    QCOMPARE(f.text("Label_cons_1"), doctorStatement(QStringLiteral("Dr ROUX")));
    // Dated the day it is signed, not the day of the ultrasound.
    QCOMPARE(f.text("label_sign_1"), QStringLiteral("Fait le 22/09/2009       Signature : . . . . . . . "));
    // B9=Vrai and ATCD_T21=Faux in the file; the rest, the origin included, are not answered
    // (no option ticked).
    QVERIFY(f.option(QStringLiteral("folates(1)"))->isChecked());
    // ATCD_T21=Faux ticks the "no" choice, T21(0). B9=Vrai ticks folates(1).
    QVERIFY(f.option(QStringLiteral("T21(0)"))->isChecked());
    for (const char* name : {"Diabete(0)", "Diabete(1)", "tabac(0)", "tabac(1)", "dftn(0)", "dftn(1)", "Origine(0)",
                             "Origine(1)", "Origine(2)"})
        QVERIFY2(!f.option(QString::fromLatin1(name))->isChecked(), name);
    QCOMPARE(f.sheet->findChild<QGroupBox*>(QStringLiteral("FramePARAM"))->title(), QStringLiteral("&Paramètres"));

    // The page is 15750 twips high at the screen's resolution; the frames sit at their twips.
    const QWidget* page = f.sheet->page();
    const double dpi = page->logicalDpiX();
    // Twips are converted at 1440 per inch. At 96 dpi, 15750 twips gives 1050 pixels.
    QCOMPARE(page->height(), qRound(15750 * dpi / 1440.0));
    const QWidget* param = f.sheet->findChild<QWidget*>(QStringLiteral("FramePARAM"));
    // At 96 dpi the frame sits at 20, 324 with a size of 677 by 125 pixels.
    QCOMPARE(param->geometry(), QRect(qRound(300 * dpi / 1440), qRound(4860 * dpi / 1440), qRound(10155 * dpi / 1440),
                                      qRound(1875 * dpi / 1440)));
}

void TestConsent::emptyRecordName()
{
    // The file stores origin 2 here, to show that a sheet opened without a record name does not
    // read it.
    Fixture f(QByteArray(kRecord) + "[TRIPLO-TEST]\r\nORIGINE=2\r\n");
    // The doctor setting is removed, yet only the missing-data message is recorded. With no record
    // name, the doctor prompt is never reached.
    ApiRegKey::remove(QStringLiteral("MEDECIN_NOM"));
    f.record.programState.recordName.clear();
    f.record.window.hide();
    // A single "ok" answers the missing-data message.
    f.prompts->queue(QStringLiteral("ok"));
    f.open();
    QCOMPARE(f.titles(), QStringList{QStringLiteral("Données patientes manquantes !!!")});
    QCOMPARE(f.prompts->records().at(0).text, QStringLiteral("Nom, Prénom"));
    QCOMPARE(f.prompts->records().at(0).icon, prompts::Icon::Information);
    QVERIFY(f.record.window.isVisible());
    // focusWidget() is null when the application is not active. In that case the window's own
    // focus widget is checked instead.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : f.record.window.focusWidget()->objectName(),
             QStringLiteral("Nom"));
    // Placeholders, and no parameter read: nothing ticked, Autre of the file included.
    QCOMPARE(f.text("NOM"), QStringLiteral("NOM"));
    QCOMPARE(f.text("label_info_1"), QStringLiteral("A jeun"));
    for (const char* name : {"Diabete(1)", "T21(0)", "Origine(0)", "Origine(2)"})
        QVERIFY2(!f.option(QString::fromLatin1(name))->isChecked(), name);
    // Closing writes no flag over the medical record's answers it never read.
    const QByteArray before = readBytes(f.file);
    f.sheet->close();
    QCOMPARE(readBytes(f.file), before);
}

void TestConsent::originAutreSavedBack()
{
    Fixture f(QByteArray(kRecord) + "[TRIPLO-TEST]\r\nORIGINE=2\r\n");
    f.open();
    QVERIFY(f.option(QStringLiteral("Origine(2)"))->isChecked());
    QCOMPARE(f.option(QStringLiteral("Origine(2)"))->text(), QStringLiteral("&Autre"));
    f.trigger("mnu_SAVE");
    // The origin read from the file is written back unchanged. B9, which came from the file, is
    // still on disk.
    QCOMPARE(f.stored("TRIPLO-TEST", "ORIGINE"), QStringLiteral("2"));
    QCOMPARE(f.stored("DOSSIER", "B9"), QStringLiteral("Vrai"));
    // Answers nobody gave are not stored as given.
    QCOMPARE(f.stored("TRIPLO-TEST", "TABAC"), QStringLiteral("<none>"));
    QCOMPARE(f.stored("DOSSIER", "ATCD_DIABETE"), QStringLiteral("<none>"));
    // The save leaves the other keys of the record alone.
    QCOMPARE(f.stored("DOSSIER", "GESTE"), QStringLiteral("2"));
    // Choosing another origin and saving again overwrites the same key.
    f.option(QStringLiteral("Origine(1)"))->setChecked(true);
    f.trigger("mnu_SAVE");
    QCOMPARE(f.stored("TRIPLO-TEST", "ORIGINE"), QStringLiteral("1"));
}

void TestConsent::tobaccoSavedWithItsFlag()
{
    Fixture f;
    f.open();
    f.option(QStringLiteral("tabac(1)"))->setChecked(true);
    f.trigger("mnu_SAVE");
    // The sheet's own section stores the answer as "1". The record's [DOSSIER] flag is stored as
    // "Vrai".
    QCOMPARE(f.stored("TRIPLO-TEST", "TABAC"), QStringLiteral("1"));
    QCOMPARE(f.stored("TRIPLO-TEST", "ORIGINE"), QStringLiteral("<none>")); // never chosen
    // One answer: the medical record's tobacco flag is saved with it.
    QCOMPARE(f.stored("DOSSIER", "TABAC"), QStringLiteral("Vrai"));
    f.option(QStringLiteral("dftn(1)"))->setChecked(true);
    // Put into the open record at once; the closing does not save (the main window's save or
    // close does).
    QCOMPARE(f.record.record().text(QStringLiteral("DOSSIER"), QStringLiteral("ATCD_NFTN")), QStringLiteral("Vrai"));
    f.trigger("mnu_SAVE");
    // The main window is hidden first, so that closing the sheet can be seen to show it again.
    f.record.window.hide();
    f.trigger("mnu_CLOSE");
    QVERIFY(f.record.window.isVisible());
    QCOMPARE(f.stored("DOSSIER", "TABAC"), QStringLiteral("Vrai"));
    QCOMPARE(f.stored("DOSSIER", "ATCD_NFTN"), QStringLiteral("Vrai"));
    // ATCD_T21, which came from the file and was never edited, keeps its "Faux".
    QCOMPARE(f.stored("DOSSIER", "ATCD_T21"), QStringLiteral("Faux"));
    // The sheet deletes itself after the close event, so the test waits for the QPointer to become
    // null.
    QTRY_VERIFY(!f.sheet);

    // The next opening reads them.
    f.open();
    QVERIFY(f.option(QStringLiteral("tabac(1)"))->isChecked());
    QVERIFY(f.option(QStringLiteral("dftn(1)"))->isChecked());
    // The reopened sheet ticks the choices it finds in the file: the two saved answers and the
    // original T21 "no".
    QVERIFY(f.option(QStringLiteral("T21(0)"))->isChecked());
}

void TestConsent::nothingWrittenWithoutTheRecordsFile()
{
    // A record never saved: nothing is written anywhere.
    {
        Fixture f;
        // With no record file, saveRecord() fails, so neither the save nor the close can write
        // anywhere.
        f.record.programState.recordFile.clear();
        f.open();
        f.option(QStringLiteral("tabac(1)"))->setChecked(true);
        f.trigger("mnu_SAVE");
        f.sheet->close();
        QCOMPARE(readBytes(f.file), QByteArray(kRecord));
    }
    // Another record became current while the sheet was open: its file is left alone.
    {
        Fixture f;
        f.open();
        const QString other = f.sandbox.path(QStringLiteral("other.t21"));
        writeBytes(other, "[DOSSIER]\r\nTABAC=Faux\r\n");
        // The record now points at a different file and document. The sheet writes into neither
        // that file nor its own original file.
        f.record.programState.recordFile = other;
        f.record.m_document.loadFile(other);
        f.option(QStringLiteral("tabac(1)"))->setChecked(true);
        f.trigger("mnu_SAVE");
        f.sheet->close();
        QCOMPARE(readBytes(other), QByteArray("[DOSSIER]\r\nTABAC=Faux\r\n"));
        QCOMPARE(readBytes(f.file), QByteArray(kRecord));
    }
}

void TestConsent::prescriberEdits()
{
    Fixture f;
    ApiRegKey::remove(QStringLiteral("MEDECIN_NOM"));
    ApiRegKey::remove(QStringLiteral("MEDECIN_ADR"));
    // Opening: both asked, with the status bar's doctor and the default town proposed.
    f.prompts->queue(QStringLiteral("ok"));
    f.prompts->queueText(QStringLiteral("Grenoble"));
    f.open();
    QCOMPARE(f.titles(), QStringList({QStringLiteral("SAISIE DU NOM DU MEDECIN"), QStringLiteral("SAISIE DE L'ADRESSE DU MEDECIN")}));
    QCOMPARE(f.prompts->records().at(0).proposed, QStringLiteral("Dr PANNEAU"));
    QCOMPARE(f.prompts->records().at(1).proposed, QStringLiteral("Paris"));
    QCOMPARE(f.text("Label_med_1"), QStringLiteral("Dr PANNEAU"));
    // The statement is built with the doctor name accepted at opening.
    QCOMPARE(f.text("Label_cons_1"), doctorStatement(QStringLiteral("Dr PANNEAU")));

    // The name by its menu: the statement keeps the name it was built with.
    f.prompts->clear();
    f.prompts->queueText(QStringLiteral("Dr NOUVEAU"));
    f.trigger("opt_med_nom");
    // The name prompt proposes the name currently shown.
    QCOMPARE(f.prompts->records().at(0).proposed, QStringLiteral("Dr PANNEAU"));
    QCOMPARE(f.text("Label_med_1"), QStringLiteral("Dr NOUVEAU"));
    // The new name is stored in the settings, and the settings value is passed through stripNul
    // before it is compared.
    QCOMPARE(api_Profiles::stripNul(ApiRegKey::read(QStringLiteral("MEDECIN_NOM"))), QStringLiteral("Dr NOUVEAU"));
    QCOMPARE(f.text("Label_cons_1"), doctorStatement(QStringLiteral("Dr PANNEAU")));

    // Double clicks: the address, then the date (stored apart, the main window's date unchanged).
    f.prompts->clear();
    f.prompts->queueText(QStringLiteral("Annecy"));
    QTest::mouseDClick(f.sheet->findChild<QLabel*>(QStringLiteral("Label_med_2")), Qt::LeftButton);
    // The address prompt proposes the address entered at opening, not the default town.
    QCOMPARE(f.prompts->records().at(0).proposed, QStringLiteral("Grenoble"));
    QCOMPARE(f.text("Label_med_2"), QStringLiteral("Annecy"));
    f.prompts->clear();
    f.prompts->queueText(QStringLiteral("05/07/2009"));
    QTest::mouseDClick(f.sheet->findChild<QLabel*>(QStringLiteral("Label_echo_DDG")), Qt::LeftButton);
    QCOMPARE(f.titles(), QStringList{QStringLiteral("DATE DE CONCEPTION")});
    QCOMPARE(f.prompts->records().at(0).text, QStringLiteral("Corrigez la date de début de grossesse"));
    QCOMPARE(f.prompts->records().at(0).proposed, QStringLiteral("04/07/2009"));
    QCOMPARE(f.text("Label_echo_DDG"), QStringLiteral("05/07/2009"));
    // The corrected date goes to its own settings key, DATE_DG. The record's snapshot is left
    // unchanged.
    QCOMPARE(api_Profiles::stripNul(ApiRegKey::read(QStringLiteral("DATE_DG"))), QStringLiteral("05/07/2009"));
    // The next correction proposes the stored date.
    f.prompts->clear();
    f.prompts->queue(QStringLiteral("ok"));
    f.trigger("mnu_DDG");
    QCOMPARE(f.prompts->records().at(0).proposed, QStringLiteral("05/07/2009"));

    // The right click shows the values menu over the prescriber's frame only.
    auto* menu = f.sheet->findChild<QMenu*>(QStringLiteral("mnu_CHAMPS"));
    QWidget* med = f.sheet->findChild<QWidget*>(QStringLiteral("Frame8"));
    // Only the prescriber frame opens the values menu. The same right click on the ultrasound
    // frame leaves the menu hidden.
    QContextMenuEvent onEcho(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(f.sheet->findChild<QWidget*>(QStringLiteral("FrameECHO")), &onEcho);
    QVERIFY(!menu->isVisible());
    // The global position comes from mapToGlobal, so the menu opens where the click landed on the
    // prescriber frame.
    QContextMenuEvent onMed(QContextMenuEvent::Mouse, QPoint(2, 2), med->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(med, &onMed);
    QVERIFY(menu->isVisible());
    menu->hide();
    // Across the whole test, the scripted prompts report no failures.
    QVERIFY(f.prompts->failures().isEmpty());
}

void TestConsent::menus_data()
{
    QTest::addColumn<bool>("audit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("keys");
    // An empty keys column means the action has no shortcut.
    QTest::newRow("save") << false << "mnu_SAVE" << "&Enregistrer" << "Ctrl+S";
    QTest::newRow("print set-up") << false << "mnu_print_config" << "&Configurer l'impression" << "";
    QTest::newRow("print") << false << "mnu_print" << "&Imprimer" << "Ctrl+I";
    QTest::newRow("close") << false << "mnu_CLOSE" << "&Fermer" << "Ctrl+F";
    QTest::newRow("triple-test request") << false << "mnu_OrdoTriplo" << "Ordonnance &Triplotest" << "";
    QTest::newRow("morphology") << false << "mnuMORPHO" << "&Morpho" << "";
    QTest::newRow("name") << false << "opt_med_nom" << "&Nom du médecin" << "";
    QTest::newRow("address") << false << "opt_med_ad" << "&Adresse du médecin" << "";
    QTest::newRow("date") << false << "mnu_DDG" << "Date de conception" << "";
    QTest::newRow("print, top level") << false << "mnu_triplo_print" << "[&IMPRIMER]" << "";
    QTest::newRow("triplo, top level") << false << "mnu_Triplo" << "==> &Triplo" << "";
    QTest::newRow("audit save") << true << "mnu_SAVE" << "&Enregistrer" << "Ctrl+S";
    QTest::newRow("audit print set-up") << true << "mnu_print_config" << "&Configurer l'impression" << "";
    QTest::newRow("audit print") << true << "mnu_print" << "&Imprimer" << "Ctrl+I";
    QTest::newRow("audit close") << true << "mnu_CLOSE" << "&Fermer" << "Ctrl+F";
}

void TestConsent::menus()
{
    QFETCH(bool, audit);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, keys);
    Fixture f;
    std::unique_ptr<QWidget> window;
    // The sheet is only constructed, not opened, so the actions and menus must already exist after
    // construction.
    if (audit)
        window = std::make_unique<AuditQuestionnaire>(f.record);
    else
        window = std::make_unique<ConsentSheet>(f.record, f.nav);
    const QAction* a = window->findChild<QAction*>(name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut().toString(), keys);
    // The audit questionnaire's save action is the only one disabled. Every consent action and
    // every other audit action is enabled.
    QCOMPARE(a->isEnabled(), !(audit && name == QStringLiteral("mnu_SAVE")));
    // The questionnaire has only the file menu. The consent sheet also has the request menu and
    // the values menu.
    const QStringList menuNames = audit ? QStringList{QStringLiteral("mnuFICHIER")}
                                        : QStringList{QStringLiteral("mnuFICHIER"), QStringLiteral("mnuORDOS"), QStringLiteral("mnu_CHAMPS")};
    for (const QString& m : menuNames)
        QVERIFY2(window->findChild<QMenu*>(m), qPrintable(m));
}

void TestConsent::escapeCloses()
{
    Fixture f;
    f.open();
    f.record.window.hide();
    // The test waits until the sheet is the active window, so the key press reaches it the way a
    // user's would.
    QVERIFY(QTest::qWaitForWindowActive(f.sheet));
    QTest::keyClick(f.sheet, Qt::Key_Escape);
    QTRY_VERIFY(!f.sheet);
    QVERIFY(f.record.window.isVisible());
    // Closed unchanged: nothing written.
    QCOMPARE(readBytes(f.file), QByteArray(kRecord));
}

void TestConsent::navigation_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("closed");
    // Both request commands close the sheet. Morpho only hides it.
    QTest::newRow("Ordonnance Triplotest") << "mnu_OrdoTriplo" << "openTriploRequest" << true;
    QTest::newRow("==> Triplo") << "mnu_Triplo" << "openTriploRequest" << true;
    QTest::newRow("Morpho") << "mnuMORPHO" << "openMorphoRequest" << false;
}

void TestConsent::navigation()
{
    QFETCH(QString, command);
    QFETCH(QString, call);
    QFETCH(bool, closed);
    Fixture f;
    f.open();
    f.trigger(command.toLatin1().constData());
    QCOMPARE(f.nav.calls, QStringList{call});
    // After any of these commands, the sheet is either already deleted or hidden.
    QVERIFY(!f.sheet || !f.sheet->isVisible());
    if (closed) {
        QTRY_VERIFY(!f.sheet);
    } else {
        // Hidden, not closed: it keeps its contents and its options.
        QVERIFY(f.sheet);
        QCOMPARE(f.text("Label_med_1"), QStringLiteral("Dr ROUX"));
    }
}

void TestConsent::printing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("command");
    QTest::newRow("menu") << "ok" << "mnu_print";
    QTest::newRow("top-level item") << "ok" << "mnu_triplo_print";
    QTest::newRow("cancelled") << "cancel" << "mnu_print";
}

void TestConsent::printing()
{
    QFETCH(QString, answer);
    QFETCH(QString, command);
    Fixture f;
    const QString prints = f.sandbox.path(QStringLiteral("prints"));
    // The print folder is passed through this environment variable, and the print lands there as a
    // PDF. It is unset right after the trigger, so later tests do not print into this sandbox.
    qputenv("VELMARINE_PRINT_DIR", prints.toUtf8());
    f.open();
    f.option(QStringLiteral("tabac(1)"))->setChecked(true);
    f.prompts->queue(answer);
    f.trigger(command.toLatin1().constData());
    qunsetenv("VELMARINE_PRINT_DIR");

    QCOMPARE(f.prompts->records().size(), 1);
    const PromptRecord& q = f.prompts->records().at(0);
    QCOMPARE(q.title, f.sheet->windowTitle());
    // The question title is the window title. The text begins with the fixed question, a blank
    // line and an arrow.
    QVERIFY(q.text.startsWith(QStringLiteral("Voulez-vous imprimer le formulaire ?\r\n\r\n=> ")));
    // Saved first, whatever the answer.
    QCOMPARE(f.stored("TRIPLO-TEST", "TABAC"), QStringLiteral("1"));
    QVERIFY(f.sheet->isVisible());
    // When printing is cancelled, no request is hidden and no PDF is written, although the save
    // has already happened.
    if (answer == QStringLiteral("cancel")) {
        QVERIFY(f.nav.calls.isEmpty());
        QVERIFY(QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
        return;
    }
    // Confirming the print hides the triple-test request sheet.
    QCOMPARE(f.nav.calls, QStringList{QStringLiteral("hideTriploRequest")});
    int pages = 0;
    const QRect inked = inkedArea(prints, &pages);
    QCOMPARE(pages, 1);
    QVERIFY(!inked.isEmpty());
    // At its natural size (a twip is 1/20 point): the laboratory block ends near 14775 twips.
    QVERIFY2(inked.bottom() > 700 && inked.bottom() < 760, qPrintable(QString::number(inked.bottom())));
    QVERIFY2(inked.right() > 520 && inked.right() < 560, qPrintable(QString::number(inked.right())));
}

void TestConsent::printedSignatureIsToday()
{
    // Opened on 22/09/2009, a week after the ultrasound.
    Fixture f;
    f.open();
    int prints = 0;
    // Each call prints into a new folder (prints1, prints2, and so on), answers the question with
    // "ok", and returns the printed page as an image.
    auto print = [&] {
        const QString folder = f.sandbox.path(QStringLiteral("prints%1").arg(++prints));
        qputenv("VELMARINE_PRINT_DIR", folder.toUtf8());
        f.prompts->queue(QStringLiteral("ok"));
        f.trigger("mnu_print");
        qunsetenv("VELMARINE_PRINT_DIR");
        return readPrintIn(folder).image;
    };
    const QImage today = print();
    QVERIFY(!today.isNull());
    // Printed the next day: signed that day on paper.
    clock_service::setFixed(QDateTime(QDate(2009, 9, 23), QTime(9, 0)));
    const QImage nextDay = print();
    QCOMPARE(f.text("label_sign_1"), QStringLiteral("Fait le 23/09/2009       Signature : . . . . . . . "));
    QVERIFY(nextDay != today);
    // Back on the first day at a different hour, the page is identical to the first print, so only
    // the date affects it.
    clock_service::setFixed(QDateTime(QDate(2009, 9, 22), QTime(11, 0)));
    QVERIFY(print() == today);
}

void TestConsent::auditQuestions()
{
    Sandbox sandbox;
    prompts::ScriptedPromptGuard guard;
    FakeRecord record;
    QPointer<AuditQuestionnaire> sheet = new AuditQuestionnaire(record);
    sheet->openSheet();
    QCOMPARE(sheet->objectName(), QStringLiteral("FrmInfo_AUDIT"));
    QCOMPARE(sheet->windowTitle(), QStringLiteral("Questionnaire AUDIT sur la consommation d'Alcool "));
    QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("label_info_1"))->text(), sheet->windowTitle());
    QTableWidget* grid = sheet->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    // The table has 12 rows: the header, the ten questions, and an empty last row.
    QCOMPARE(grid->rowCount(), 12);
    QCOMPARE(grid->columnCount(), 6);
    QStringList header, questions;
    for (int c = 0; c < 6; ++c)
        header << grid->item(0, c)->text();
    QCOMPARE(header, QStringList({"QUESTIONS", "0", "1", "2", "3", "4"}));
    QList<QStringList> choices;
    for (int r = 1; r <= 10; ++r) {
        questions << grid->item(r, 0)->text();
        QVERIFY(questions.last().startsWith(QString::number(r) + QStringLiteral(". ")));
        QVERIFY(grid->item(r, 0)->font().bold());
        QStringList row;
        for (int c = 1; c < 6; ++c) {
            const QTableWidgetItem* box = grid->item(r, c);
            row << box->text();
            // Each choice is printed whole inside its box.
            const QRect inside(0, 0, grid->columnWidth(c) - 4, 10000);
            QVERIFY2(QFontMetrics(box->font()).boundingRect(inside, Qt::TextWordWrap | Qt::AlignCenter, box->text()).height()
                         <= grid->rowHeight(r),
                     qPrintable(box->text()));
        }
        choices << row;
    }
    for (int c = 0; c < 6; ++c)
        QCOMPARE(grid->item(11, c)->text(), QString());
    // The published French questionnaire's answers under the scores 0 to 4.
    const QStringList frequency{"Jamais", "1 fois par mois ou moins", "2 à 4 fois par mois", "2 à 3 fois par semaine",
                                "Au moins 4 fois par semaine"};
    const QStringList glasses{"1 ou 2", "3 ou 4", "5 ou 6", "7 à 9", "10 ou plus"};
    const QStringList howOften{"Jamais", "Moins d'une fois par mois", "Une fois par mois", "Une fois par semaine",
                               "Tous les jours ou presque"};
    // The last two questions only score 0, 2 or 4, so their cells for scores 1 and 3 are empty.
    const QStringList yesNo{"Non", "", "Oui, mais pas au cours de l'année écoulée", "", "Oui, au cours de l'année"};
    QCOMPARE(choices.at(0), frequency);
    QCOMPARE(choices.at(1), glasses);
    // Questions 3 to 8 are at indices 2 to 7, and all of them share the same frequency answers.
    for (int q = 3; q <= 8; ++q)
        QCOMPARE(choices.at(q - 1), howOften);
    QCOMPARE(choices.at(8), yesNo);
    QCOMPARE(choices.at(9), yesNo);
    QCOMPARE(questions.at(2),
             QStringLiteral("3. Avec quelle fréquence buvez-vous six verres ou davantage lors d'une occasion particulière?"));
    QCOMPARE(questions.at(3), QStringLiteral("4. Au cours de l'année écoulée, combien de fois avez-vous constaté que vous n'étiez plus "
                                             "capable de vous arrêter de boire une fois que vous aviez commencé?"));
    QCOMPARE(questions.at(6), QStringLiteral("7. Au cours de l'année écoulée, combien de fois avez-vous eu un sentiment de culpabilité "
                                             "ou des remords après avoir bu?"));
    QCOMPARE(questions.at(7), QStringLiteral("8. Au cours de l'année écoulée, combien de fois avez-vous été incapable de vous rappeler "
                                             "ce qui s'était passé la soirée précédente parce que vous aviez bu?"));
    const double dpi = grid->logicalDpiX();
    // Widths and heights are in twips at 1440 per inch. At 96 dpi, 6000 twips gives 400 pixels and
    // 800 twips gives 53.
    QCOMPARE(grid->columnWidth(0), qRound(6000 * dpi / 1440));
    QCOMPARE(grid->columnWidth(3), qRound(800 * dpi / 1440));
    QCOMPARE(grid->rowHeight(0), qRound(1200 * dpi / 1440));
    QCOMPARE(grid->rowHeight(7), qRound(800 * dpi / 1440));
    // Nothing to save; closing shows the main window the side toolbar hid.
    QVERIFY(!sheet->findChild<QAction*>(QStringLiteral("mnu_SAVE"))->isEnabled());
    record.window.hide();
    sheet->findChild<QAction*>(QStringLiteral("mnu_CLOSE"))->trigger();
    QVERIFY(record.window.isVisible());
    QTRY_VERIFY(!sheet);
}

void TestConsent::auditPrinting()
{
    Sandbox sandbox;
    prompts::ScriptedPromptGuard guard;
    FakeRecord record;
    QPointer<AuditQuestionnaire> sheet = new AuditQuestionnaire(record);
    sheet->openSheet();
    const QString prints = sandbox.path(QStringLiteral("prints"));
    qputenv("VELMARINE_PRINT_DIR", prints.toUtf8());
    guard->queue(QStringLiteral("ok"));
    sheet->findChild<QAction*>(QStringLiteral("mnu_print"))->trigger();
    qunsetenv("VELMARINE_PRINT_DIR");
    // Printing asks one question, titled with the sheet's window title.
    QCOMPARE(guard->records().size(), 1);
    QCOMPARE(guard->records().at(0).title, sheet->windowTitle());
    int pages = 0;
    const QRect inked = inkedArea(prints, &pages);
    QCOMPARE(pages, 1);
    QVERIFY(!inked.isEmpty());
    // The grid's right edge near 10150 twips from the paper's corner.
    QVERIFY2(inked.right() > 490 && inked.right() < 530, qPrintable(QString::number(inked.right())));
    // The answers are on the paper: without them the page reads otherwise.
    auto* grid = sheet->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    // The ten answer rows are cleared and the page is printed again into another folder. The two
    // pages must differ, which shows the answers are drawn on the paper.
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c < 6; ++c)
            grid->item(r, c)->setText(QString());
    const QString blank = sandbox.path(QStringLiteral("blank"));
    qputenv("VELMARINE_PRINT_DIR", blank.toUtf8());
    guard->queue(QStringLiteral("ok"));
    sheet->findChild<QAction*>(QStringLiteral("mnu_print"))->trigger();
    qunsetenv("VELMARINE_PRINT_DIR");
    const PrintedPage withAnswers = readPrintIn(prints);
    const PrintedPage withoutAnswers = readPrintIn(blank);
    QVERIFY(withAnswers.loaded && withoutAnswers.loaded);
    QVERIFY(withAnswers.image != withoutAnswers.image);
    // The sheet was never closed, so it is deleted here before the record it refers to goes out of
    // scope.
    delete sheet.data();
}

QTEST_MAIN(TestConsent)
#include "tst_consent.moc"
