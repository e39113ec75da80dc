// The request sheets: their dates and lines, the pick-list rewrite, the request sections they
// write into the record's own file, the place-and-date line, the pre-fill from the medical
// record, the navigation between sheets, and printing with the editing aids hidden.
#include "PrintedPage.h"
#include "tst_prescription_fakes.h"

#include "platform/Ini.h"
#include "prescriptions/DiabetesRequest.h"
#include "prescriptions/MorphoRequest.h"
#include "prescriptions/PickList.h"
#include "prescriptions/SheetTexts.h"
#include "prescriptions/TriploRequest.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace prescriptions;
using prompts::PromptRecord;

namespace {

// A value of the open record (which its save writes into the record's file).
QString stored(const SheetFixture& f, const char* section, const char* key)
{
    return f.record.record().find(QString::fromLatin1(section), QString::fromLatin1(key)).value_or(QStringLiteral("<none>"));
}

// The same value in the record's file.
QString onDisk(const SheetFixture& f, const char* section, const char* key)
{
    // Reads the record's file directly, so it sees only what a save has flushed. Comparing it with
    // stored() separates a change held in memory from one already written.
    return api_Profiles::findIni(QString::fromLatin1(section), QString::fromLatin1(key), f.recordFile())
        .value_or(QStringLiteral("<none>"));
}

// Finds request line i by the object name "Sero(i)". The result is null when the sheet has no such
// line (the morphology sheet has none), so callers ask only for indexes the sheet holds.
QComboBox* list(QWidget* w, int i)
{
    return w->findChild<QComboBox*>(QStringLiteral("Sero(%1)").arg(i));
}

// Returns null when no label has that object name; callers dereference it straight away, so the
// name must exist on the sheet.
QLabel* label(QWidget* w, const QString& name)
{
    return w->findChild<QLabel*>(name);
}

// Pick-list files sit in the sandbox's program folder; the path is built whether or not the file
// exists.
QString pickFile(const SheetFixture& f, const char* name)
{
    return f.sandbox.programFolder() + QLatin1Char('/') + QString::fromLatin1(name);
}

// Every kind other than "triplo" and "diabete" falls through to the morphology sheet, so "morpho"
// needs no test of its own. All three sheets share the fixture's record and navigation fakes.
std::unique_ptr<RequestSheet> makeSheet(const QString& kind, SheetFixture& f)
{
    if (kind == QLatin1String("triplo"))
        return std::make_unique<TriploRequest>(f.record, f.nav);
    if (kind == QLatin1String("diabete"))
        return std::make_unique<DiabetesRequest>(f.record, f.nav);
    return std::make_unique<MorphoRequest>(f.record, f.nav);
}

// A header so that the sheets ask nothing at opening.
void defineHeader(const SheetFixture& f)
{
    testsupport::writeBytes(f.config() + QStringLiteral("/ENTETE.INI"),
                            "[ENTETE]\r\n0=Docteur ROUX\r\n1=Gyn\xE9\x63ologue\r\n2=12 rue de la R\xE9publique\r\n");
}

} // namespace

// Each private slot is one Qt test; a slot ending in _data supplies the rows for the slot of the
// same name, which reads them with QFETCH.
class TestRequestSheets : public QObject {
    Q_OBJECT
private slots:
    void sheetDates_data();
    void sheetDates();
    void patientLines();
    void pickListRewrite_data();
    void pickListRewrite();
    void pickListFile();
    void openingWritesTheRequestDate_data();
    void openingWritesTheRequestDate();
    void closingUnchangedWritesNothing();
    void onlyTheRecordsOwnFile();
    void toxoNegativePrefillProposedOnly();
    void rhesusThirdLine_data();
    void rhesusThirdLine();
    void closingRewritesThePickList();
    void closingFailureIsReported();
    void unopenedSheetWritesNothing();
    void triploChoiceWrittenAtOnce();
    void placeChangeOverwritesTheDate_data();
    void placeChangeOverwritesTheDate();
    void triploTitleAsksThePlaceOnly();
    void emptyHeaderQuestion_data();
    void emptyHeaderQuestion();
    void menusAndNavigation();
    void reloadRunsTheOpeningAgain();
    void morphoTextsFitTheirLines();
    void glucoseTestPrintedNotSaved();
    void printCancelRestoresTheAids_data();
    void printCancelRestoresTheAids();
    void printedPdf_data();
    void printedPdf();
    void printedDateIsToday_data();
    void printedDateIsToday();
};

// Each row gives the start of pregnancy and the text Label_date should show after opening.
void TestRequestSheets::sheetDates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("ddg");
    QTest::addColumn<QString>("shown");
    // The triplo sheet shows the start plus three months: 01/03/2024 gives 01/06/2024, and
    // 30/11/2024 gives 28/02/2025 because the day is clamped to February's last day.
    QTest::newRow("triplo +3 months") << "triplo" << QDate(2024, 3, 1) << "01/06/2024";
    QTest::newRow("triplo month end") << "triplo" << QDate(2024, 11, 30) << "28/02/2025";
    // The diabetes sheet adds five months: 31/03/2024 gives 31/08/2024, and 30/09/2024 clamps to
    // 28/02/2025.
    QTest::newRow("diabetes 31 March") << "diabete" << QDate(2024, 3, 31) << "31/08/2024";
    QTest::newRow("diabetes month end") << "diabete" << QDate(2024, 9, 30) << "28/02/2025";
    // The morphology sheet adds 20 weeks (140 days) and pads the text with blanks: 01/02/2024 plus
    // 28 days reaches 29/02, and the rest of March, April and May brings the total to 120, so 20
    // more days give 20/06/2024.
    QTest::newRow("morpho +20 weeks") << "morpho" << QDate(2024, 2, 1) << " A PARTIR DU 20/06/2024 ";
    // An invalid date gives an empty label rather than a computed one.
    QTest::newRow("no start of pregnancy") << "triplo" << QDate() << "";
}

void TestRequestSheets::sheetDates()
{
    QFETCH(QString, kind);
    QFETCH(QDate, ddg);
    QFETCH(QString, shown);
    SheetFixture f;
    defineHeader(f);
    // The date is set before the sheet is built, so openSheet reads it from the record.
    f.record.values.DT_DDG = ddg;
    const auto sheet = makeSheet(kind, f);
    sheet->openSheet();
    QCOMPARE(label(sheet.get(), QStringLiteral("Label_date"))->text(), shown);
}

// patientLine puts the comma right after the first name by default; CommaStyle::BlankBefore
// inserts a blank before it.
void TestRequestSheets::patientLines()
{
    const QDate born(1979, 5, 20);
    QCOMPARE(patientLine(QStringLiteral("Mme"), QStringLiteral("MARTIN"), QStringLiteral("Hélène"), born),
             QStringLiteral("Mme MARTIN Hélène, née le 20/05/1979"));
    QCOMPARE(patientLine(QStringLiteral("Mme"), QStringLiteral("MARTIN"), QStringLiteral("Hélène"), born, CommaStyle::BlankBefore),
             QStringLiteral("Mme MARTIN Hélène , née le 20/05/1979"));

    SheetFixture f;
    defineHeader(f);
    // One fixture serves all three sheets, so every sheet sees the same record and the same clock.
    for (const char* kind : {"triplo", "diabete", "morpho"}) {
        const auto sheet = makeSheet(QString::fromLatin1(kind), f);
        sheet->openSheet();
        // Only the diabetes sheet uses the blank-before-comma style.
        const QString expected = QLatin1String(kind) == QLatin1String("diabete") ? QStringLiteral("Mme MARTIN Hélène , née le 20/05/1979")
                                                                                  : QStringLiteral("Mme MARTIN Hélène, née le 20/05/1979");
        QCOMPARE(label(sheet.get(), QStringLiteral("Label_patient"))->text(), expected);
        // Today's date (15/06/2009), not the record's measurement date (28/05/2009).
        QCOMPARE(label(sheet.get(), QStringLiteral("Label_localite"))->text(), QStringLiteral("Lyon le 15/06/2009"));
        // The patient line is framed on screen; printCancelRestoresTheAids checks that this frame
        // is removed while the print question is up and put back afterwards.
        QCOMPARE(label(sheet.get(), QStringLiteral("Label_patient"))->frameShape(), QFrame::Box);
        // One page: 15750 twips high at the screen's resolution.
        QCOMPARE(sheet->page()->height(), qRound(15750 * sheet->page()->logicalDpiX() / 1440.0));
        // Each sheet is parented to the record's window.
        QCOMPARE(sheet->parentWidget(), &f.record.window);
    }
}

// Rows for closingPickList(first line's choices, first text, second text, third text). They expect
// the first line's typed text to be kept only when its list held at most one choice, the second
// and third texts to be added when absent, empty entries dropped, and the result sorted with no
// duplicates.
void TestRequestSheets::pickListRewrite_data()
{
    QTest::addColumn<QStringList>("firstChoices");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("no choice: the typed text") << QStringList{} << "NFS" << "" << "" << QStringList{"NFS"};
    QTest::newRow("one choice: the typed text first") << QStringList{"NFS"} << "Ferritine" << "" << ""
                                                      << QStringList{"Ferritine", "NFS"};
    QTest::newRow("one choice chosen: written once") << QStringList{"NFS"} << "NFS" << "" << "" << QStringList{"NFS"};
    // With two choices already listed, the typed "TSH" is dropped, and the list is written back
    // unchanged.
    QTest::newRow("two choices: typed text not kept") << QStringList{"Ferritine", "NFS"} << "TSH" << "" << ""
                                                      << QStringList{"Ferritine", "NFS"};
    QTest::newRow("empty first text") << QStringList{} << "" << "" << "" << QStringList{};
    QTest::newRow("second and third added") << QStringList{"Ferritine", "NFS"} << "NFS" << "TSH" << "Vitamine D"
                                            << QStringList{"Ferritine", "NFS", "TSH", "Vitamine D"};
    // The first text is empty and both other texts are already listed, so nothing is added.
    QTest::newRow("second among the choices") << QStringList{"Ferritine", "NFS"} << "" << "NFS" << "Ferritine"
                                              << QStringList{"Ferritine", "NFS"};
    // The empty middle choice disappears from the written list.
    QTest::newRow("empty choice skipped") << QStringList{"Ferritine", "", "NFS"} << "NFS" << "" << ""
                                          << QStringList{"Ferritine", "NFS"};
}

void TestRequestSheets::pickListRewrite()
{
    QFETCH(QStringList, firstChoices);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(QStringList, written);
    // closingPickList is a pure function, so it is tested without any sheet or file.
    QCOMPARE(closingPickList(firstChoices, first, second, third), written);
}

void TestRequestSheets::pickListFile()
{
    SheetFixture f;
    // The file is written under the program folder, the same place pickListPath searches.
    const QString path = pickFile(f, "liste_ordo_triplo.txt");
    // A choice holding a line break stays one line; Windows-1252 and CR LF on disk.
    QVERIFY(writePickList(path, {QStringLiteral("Sérologie\r\nVIH"), QStringLiteral("NFS\n"), QString()}).isEmpty());
    // The CR LF inside the first choice became one blank, the trailing LF of "NFS" was dropped,
    // and the empty choice was not written at all.
    QCOMPARE(testsupport::readBytes(path), QByteArray("S\xE9rologie VIH\r\nNFS\r\n"));
    // Reading back strips the CR LF ends and returns the two choices as written.
    QCOMPARE(readPickList(path), (QStringList{QStringLiteral("Sérologie VIH"), QStringLiteral("NFS")}));
    // Found without regard to case.
    QCOMPARE(pickListPath(QStringLiteral("LISTE_ORDO_TRIPLO.TXT")), path);
    // A file that does not exist reads as an empty list rather than an error.
    QVERIFY(readPickList(pickFile(f, "none.txt")).isEmpty());
    // A folder in the file's place is refused, not replaced.
    QDir().mkpath(pickFile(f, "folder.txt"));
    QVERIFY(!writePickList(pickFile(f, "folder.txt"), {QStringLiteral("NFS")}).isEmpty());
}

// Each sheet kind paired with the INI section its requests go into.
void TestRequestSheets::openingWritesTheRequestDate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("section");
    QTest::newRow("triplo") << "triplo" << "ORDO_TRIPLO";
    QTest::newRow("diabete") << "diabete" << "ORDO_DIABETE";
    QTest::newRow("morpho") << "morpho" << "ORDO_MORPHO";
}

void TestRequestSheets::openingWritesTheRequestDate()
{
    QFETCH(QString, kind);
    QFETCH(QString, section);
    SheetFixture f;
    defineHeader(f);
    // The old date is written to disk and reloaded, so both memory and file hold it before the
    // sheet opens.
    api_Profiles::writeIni(section, QStringLiteral("DATE"), QStringLiteral("01/01/2009"), f.recordFile());
    f.record.reload();
    // This snapshot lets the test prove later that printing alone touched memory only, not the
    // file.
    const QByteArray before = testsupport::readBytes(f.recordFile());
    const auto sheet = makeSheet(kind, f);
    sheet->openSheet();
    QVERIFY(sheet->isVisible());
    // Opening changes nothing: the sheet's date is the day it is printed.
    QCOMPARE(stored(f, qPrintable(section), "DATE"), QStringLiteral("01/01/2009"));
    QVERIFY(!f.record.isModified());
    // With a header defined, opening asks no question at all.
    QVERIFY(f.asked().isEmpty());
    const QString prints = f.sandbox.path(QStringLiteral("prints"));
    // The print folder comes from this environment variable; it is set only around the prints so
    // other tests are unaffected.
    qputenv("VELMARINE_PRINT_DIR", prints.toUtf8());
    // The queued answer replies to the print question; a cancelled print must leave the date
    // alone.
    f.prompts->queue(QStringLiteral("cancel"));
    sheet->print();
    QCOMPARE(stored(f, qPrintable(section), "DATE"), QStringLiteral("01/01/2009"));
    // An accepted print stamps the request date with today, 15/06/2009.
    f.prompts->queue(QStringLiteral("ok"));
    sheet->print();
    qunsetenv("VELMARINE_PRINT_DIR");
    QCOMPARE(stored(f, qPrintable(section), "DATE"), QStringLiteral("15/06/2009"));
    // Closed unchanged but for the printed date: the close saves the record.
    QCOMPARE(testsupport::readBytes(f.recordFile()), before);
    // Only the close writes the printed date into the record's file.
    sheet->close();
    QCOMPARE(onDisk(f, qPrintable(section), "DATE"), QStringLiteral("15/06/2009"));
}

// Even with the toxoplasmosis pre-fill proposed, opening and closing each sheet without edits
// leaves the record unmodified and never saves it.
void TestRequestSheets::closingUnchangedWritesNothing()
{
    SheetFixture f;
    defineHeader(f);
    f.nav.answers.toxoplasmosisNegative = true;
    const QByteArray before = testsupport::readBytes(f.recordFile());
    for (const char* kind : {"triplo", "diabete", "morpho"}) {
        const auto sheet = makeSheet(QString::fromLatin1(kind), f);
        sheet->openSheet();
        sheet->close();
    }
    QVERIFY(!f.record.isModified());
    // The fake record counts its saves, so zero proves no save ran, not just that the bytes came
    // out equal.
    QCOMPARE(f.record.saves, 0);
    QCOMPARE(testsupport::readBytes(f.recordFile()), before);
}

void TestRequestSheets::onlyTheRecordsOwnFile()
{
    SheetFixture f;
    defineHeader(f);
    // The proposed path differs from the file the record came from: only the latter is written.
    const QString proposed = f.record.programState.workFolder + QStringLiteral("/DUPONT-ANNE.t21");
    // A second file with content of its own stands in the proposed path, while the file the record
    // was loaded from stays where it was.
    testsupport::writeBytes(proposed, "[IDENTITE]\r\nNom=DUPONT\r\n");
    f.record.programState.recordPath = proposed;
    {
        TriploRequest sheet(f.record, f.nav);
        sheet.openSheet();
        list(&sheet, 0)->setEditText(QStringLiteral("NFS"));
        sheet.close();
    }
    // The file at the proposed path keeps its bytes; the edit went to the record's own file.
    QCOMPARE(testsupport::readBytes(proposed), QByteArray("[IDENTITE]\r\nNom=DUPONT\r\n"));
    QCOMPARE(onDisk(f, "ORDO_TRIPLO", "0"), QStringLiteral("NFS"));

    // A record never saved has no file: nothing is written, and no failure is reported.
    const QByteArray before = testsupport::readBytes(f.recordFile());
    // Clearing the record's file path and loading an empty document gives a record that has never
    // been saved.
    f.record.programState.recordFile.clear();
    f.record.m_document.load({});
    // The prompt log is emptied so asked() counts only this second part.
    f.prompts->clear();
    {
        TriploRequest sheet(f.record, f.nav);
        sheet.openSheet();
        // The empty document holds no stored line, so the first line opens blank.
        QCOMPARE(list(&sheet, 0)->currentText(), QString());
        list(&sheet, 0)->setEditText(QStringLiteral("TSH"));
        sheet.close();
    }
    QVERIFY(f.asked().isEmpty());
    QCOMPARE(testsupport::readBytes(proposed), QByteArray("[IDENTITE]\r\nNom=DUPONT\r\n"));
    // The original record file still holds exactly the bytes from before the second sheet opened.
    QCOMPARE(testsupport::readBytes(f.record.programState.workFolder + QStringLiteral("/MARTIN-HELENE.t21")), before);
}

// A negative toxoplasmosis answer from the navigation fake makes opening propose a serology
// request in the first empty line, without counting it as a change.
void TestRequestSheets::toxoNegativePrefillProposedOnly()
{
    SheetFixture f;
    defineHeader(f);
    f.nav.answers.toxoplasmosisNegative = true;
    {
        TriploRequest sheet(f.record, f.nav);
        sheet.openSheet();
        // Opening asks the navigation for the serology answers, which is what triggers the
        // proposal.
        QVERIFY(f.nav.calls.contains(QStringLiteral("serology")));
        QCOMPARE(list(&sheet, 0)->currentText(), QStringLiteral("SéroDiagnostic de Toxoplasmose"));
        QCOMPARE(list(&sheet, 1)->currentText(), QString());
        QCOMPARE(list(&sheet, 2)->currentText(), QString());
        QCOMPARE(list(&sheet, 0)->toolTip(), QStringLiteral("Seule la première liste perlmet de rajouter des Items"));
        // Closing shows the record window again, exactly once.
        const int shows = f.record.shows;
        sheet.close();
        QCOMPARE(f.record.shows, shows + 1);
    }
    // A proposal left as it is is no request of the user's: nothing is written.
    QCOMPARE(stored(f, "ORDO_TRIPLO", "0"), QStringLiteral("<none>"));
    QVERIFY(!f.record.isModified());

    // A stored line is kept: the pre-fill only fills an empty line.
    api_Profiles::writeIni(QStringLiteral("ORDO_TRIPLO"), QStringLiteral("0"), QStringLiteral("NFS"), f.recordFile());
    f.record.reload();
    // The first line now holds a stored "NFS", so the rubella proposal lands in the next empty
    // line instead.
    f.nav.answers.rubellaNegative = true;
    TriploRequest again(f.record, f.nav);
    again.openSheet();
    QCOMPARE(list(&again, 0)->currentText(), QStringLiteral("NFS"));
    QCOMPARE(list(&again, 1)->currentText(), QStringLiteral("SéroDiagnostic de Rubéole"));
}

// Only the diabetes sheet proposes the irregular agglutinins search, and only in its third line
// (index 2) when the rhesus is negative.
void TestRequestSheets::rhesusThirdLine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("third");
    QTest::newRow("diabetes, rhesus negative") << "diabete" << true << "Recherche d'Agglutinines Irrégulières";
    QTest::newRow("diabetes, rhesus positive") << "diabete" << false << "";
    QTest::newRow("triplo never") << "triplo" << true << "";
}

void TestRequestSheets::rhesusThirdLine()
{
    QFETCH(QString, kind);
    QFETCH(bool, negative);
    QFETCH(QString, third);
    SheetFixture f;
    f.nav.answers.rhesusNegative = negative;
    const auto sheet = makeSheet(kind, f);
    sheet->openSheet();
    QCOMPARE(list(sheet.get(), 2)->currentText(), third);
}

void TestRequestSheets::closingRewritesThePickList()
{
    SheetFixture f;
    defineHeader(f);
    const QString path = pickFile(f, "liste_ordo_diabete.txt");
    // The file is unsorted on disk; opening must sort it.
    testsupport::writeBytes(path, "NFS\r\nFerritine\r\n");
    {
        DiabetesRequest sheet(f.record, f.nav);
        sheet.openSheet();
        // Sorted choices in every request line.
        QCOMPARE(list(&sheet, 1)->count(), 2);
        QCOMPARE(list(&sheet, 1)->itemText(0), QStringLiteral("Ferritine"));
        // Three lines are edited; the close both stores each line's text and rewrites the list.
        list(&sheet, 0)->setEditText(QStringLiteral("TSH"));
        list(&sheet, 1)->setEditText(QStringLiteral("Vitamine D"));
        list(&sheet, 2)->setEditText(QStringLiteral("NFS"));
        sheet.close();
    }
    // The first line's new text is not kept (its list holds two choices); the second's is.
    QCOMPARE(testsupport::readBytes(path), QByteArray("Ferritine\r\nNFS\r\nVitamine D\r\n"));
    QCOMPARE(stored(f, "ORDO_DIABETE", "0"), QStringLiteral("TSH"));
    QCOMPARE(stored(f, "ORDO_DIABETE", "1"), QStringLiteral("Vitamine D"));
    QCOMPARE(stored(f, "ORDO_DIABETE", "2"), QStringLiteral("NFS"));
    QCOMPARE(stored(f, "ORDO_DIABETE", "3"), QStringLiteral("<none>"));
    QCOMPARE(stored(f, "ORDO_DIABETE", "4"), QStringLiteral("<none>"));
    QVERIFY(f.asked().isEmpty());
}

void TestRequestSheets::closingFailureIsReported()
{
    SheetFixture f;
    defineHeader(f);
    // A folder with the list's name makes the pick-list write fail at closing.
    QDir().mkpath(pickFile(f, "liste_ordo_triplo.txt")); // a folder where the list goes
    {
        TriploRequest sheet(f.record, f.nav);
        sheet.openSheet();
        list(&sheet, 0)->setEditText(QStringLiteral("NFS"));
        // The queued "ok" dismisses the error message that the failed close shows.
        f.prompts->queue(QStringLiteral("ok"));
        sheet.close();
    }
    QCOMPARE(f.asked().size(), 1);
    QCOMPARE(f.asked().at(0).text, QStringLiteral("Erreur frmBio_TRIPLO Unload"));
    // The failure is shown as a single message with only an OK button.
    QCOMPARE(f.asked().at(0).buttons, prompts::Buttons::Ok);
    // What could be written was written.
    QCOMPARE(stored(f, "ORDO_TRIPLO", "0"), QStringLiteral("NFS"));
}

// A sheet closed without ever being opened writes neither the record nor any pick list, and asks
// nothing.
void TestRequestSheets::unopenedSheetWritesNothing()
{
    SheetFixture f;
    const QByteArray before = testsupport::readBytes(f.recordFile());
    for (const char* kind : {"triplo", "diabete"}) {
        const auto sheet = makeSheet(QString::fromLatin1(kind), f);
        sheet->close();
    }
    QCOMPARE(testsupport::readBytes(f.recordFile()), before);
    QVERIFY(!QFile::exists(pickFile(f, "liste_ordo_triplo.txt")));
    QVERIFY(!QFile::exists(pickFile(f, "liste_ordo_diabete.txt")));
    QVERIFY(f.asked().isEmpty());
}

// A choice picked from a request list is written into the record at once, not only at closing.
void TestRequestSheets::triploChoiceWrittenAtOnce()
{
    SheetFixture f;
    defineHeader(f);
    testsupport::writeBytes(pickFile(f, "liste_ordo_triplo.txt"), "NFS\r\nFerritine\r\n");
    TriploRequest sheet(f.record, f.nav);
    sheet.openSheet();
    QComboBox* second = list(&sheet, 1);
    // Picked with the arrow keys (the choices sorted: Ferritine, NFS).
    second->setFocus();
    // Two Down presses step through the sorted choices to the second one, "NFS".
    QTest::keyClick(second, Qt::Key_Down);
    QTest::keyClick(second, Qt::Key_Down);
    QCOMPARE(second->currentText(), QStringLiteral("NFS"));
    QCOMPARE(stored(f, "ORDO_TRIPLO", "1"), QStringLiteral("NFS"));
}

// Clicking the place line asks the place and then the date; the date answer replaces the request's
// stored date.
void TestRequestSheets::placeChangeOverwritesTheDate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("section");
    QTest::newRow("triplo") << "triplo" << "ORDO_TRIPLO";
    QTest::newRow("morpho") << "morpho" << "ORDO_MORPHO";
}

void TestRequestSheets::placeChangeOverwritesTheDate()
{
    QFETCH(QString, kind);
    QFETCH(QString, section);
    SheetFixture f;
    defineHeader(f);
    const auto sheet = makeSheet(kind, f);
    sheet->openSheet();
    // Opening stores no date.
    QCOMPARE(stored(f, qPrintable(section), "DATE"), QStringLiteral("<none>"));
    // Answers are consumed in order: the place first, then the date.
    f.prompts->queue(QStringLiteral("Villeurbanne"));
    f.prompts->queue(QStringLiteral("16/06/2009"));
    QTest::mouseClick(label(sheet.get(), QStringLiteral("Label_localite")), Qt::LeftButton);
    QCOMPARE(label(sheet.get(), QStringLiteral("Label_localite"))->text(), QStringLiteral("Villeurbanne le 16/06/2009"));
    QCOMPARE(stored(f, qPrintable(section), "DATE"), QStringLiteral("16/06/2009"));
    // The place is kept in the configuration folder, not in the record.
    QCOMPARE(readPlace(f.config()), QStringLiteral("Villeurbanne"));
    // Cancelled date: nothing changes.
    f.prompts->queue(QStringLiteral("Bron"));
    // Cancelling the date also throws away the place typed just before, so neither value changes.
    f.prompts->queue(QStringLiteral("cancel"));
    QTest::mouseClick(label(sheet.get(), QStringLiteral("Label_localite")), Qt::LeftButton);
    QCOMPARE(stored(f, qPrintable(section), "DATE"), QStringLiteral("16/06/2009"));
    QCOMPARE(readPlace(f.config()), QStringLiteral("Villeurbanne"));
}

void TestRequestSheets::triploTitleAsksThePlaceOnly()
{
    SheetFixture f;
    defineHeader(f);
    TriploRequest sheet(f.record, f.nav);
    sheet.openSheet();
    f.prompts->queue(QStringLiteral("Bron"));
    // Clicking the triplo title asks only the place; the line keeps today's date and no request
    // date is stored.
    QTest::mouseClick(label(&sheet, QStringLiteral("Label1")), Qt::LeftButton);
    QCOMPARE(f.asked().size(), 1);
    QCOMPARE(label(&sheet, QStringLiteral("Label_localite"))->text(), QStringLiteral("Bron le 15/06/2009"));
    QCOMPARE(stored(f, "ORDO_TRIPLO", "DATE"), QStringLiteral("<none>"));
    QCOMPARE(readPlace(f.config()), QStringLiteral("Bron"));
    // The diabetes sheet's place line answers no click.
    DiabetesRequest diabetes(f.record, f.nav);
    diabetes.openSheet();
    QTest::mouseClick(label(&diabetes, QStringLiteral("Label_localite")), Qt::LeftButton);
    // The question count stays at one, so the diabetes click asked nothing.
    QCOMPARE(f.asked().size(), 1);
}

// Each row says whether opening without a header asks the question and whether the header editor
// then opens.
void TestRequestSheets::emptyHeaderQuestion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("editorOpened");
    QTest::newRow("triplo ok") << "triplo" << "ok" << true << true;
    QTest::newRow("triplo cancel") << "triplo" << "cancel" << true << false;
    QTest::newRow("morpho ok") << "morpho" << "ok" << true << true;
    QTest::newRow("diabetes never asks") << "diabete" << "" << false << false;
}

void TestRequestSheets::emptyHeaderQuestion()
{
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, editorOpened);
    SheetFixture f;
    // Lines 4 to 8 alone do not count as a header.
    api_Profiles::writeIni(QStringLiteral("ENTETE"), QStringLiteral("3"), QStringLiteral("Tél."), f.config() + QStringLiteral("/ENTETE.INI"));
    // The diabetes row queues no answer, since that sheet never asks.
    if (!answer.isEmpty())
        f.prompts->queue(answer);
    const auto sheet = makeSheet(kind, f);
    sheet->openSheet();
    QCOMPARE(f.asked().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(f.asked().at(0).text, QStringLiteral("Voulez vous définir l'entête maintenant ?"));
        QCOMPARE(f.asked().at(0).title, QStringLiteral("L'entête des Ordonnances n'a pas encore été défine"));
        QCOMPARE(f.asked().at(0).buttons, prompts::Buttons::OkCancel);
    }
    // The modal header editor is opened only when the question was answered OK.
    QCOMPARE(f.nav.calls.contains(QStringLiteral("header modal")), editorOpened);
}

void TestRequestSheets::menusAndNavigation()
{
    SheetFixture f;
    defineHeader(f);
    auto action = [](QWidget* w, const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); };

    // The sheets are built on the heap because some menu commands delete them; the QPointer turns
    // null when that happens.
    auto* triplo = new TriploRequest(f.record, f.nav);
    QPointer<TriploRequest> triploAlive(triplo);
    triplo->openSheet();
    QCOMPARE(triplo->objectName(), QStringLiteral("FrmBio_Triplo"));
    QCOMPARE(triplo->windowTitle(), QStringLiteral("Demande de TriploTest"));
    QCOMPARE(action(triplo, "mnuENT_EDIT")->text(), QStringLiteral("Editer l'ntête"));
    QCOMPARE(action(triplo, "mnuMORPHO")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    QCOMPARE(action(triplo, "mnuFERMER")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(action(triplo, "mnu_CONSENTEMENT")->text(), QStringLiteral("<== Consentement "));
    QCOMPARE(label(triplo, QStringLiteral("entete(0)"))->toolTip(), QStringLiteral("Doublic Clic pour éditer l'entête"));
    // The calls these three commands make are cleared right after, so only the navigation calls
    // are compared.
    action(triplo, "mnuMEMO")->trigger();
    action(triplo, "mnuENT_EDIT")->trigger();
    QTest::mouseDClick(label(triplo, QStringLiteral("entete(4)")), Qt::LeftButton);
    f.nav.calls.clear();
    // The consent command hides the sheet without deleting it and calls the consent navigation.
    action(triplo, "mnu_CONS")->trigger();
    QVERIFY(triploAlive && !triplo->isVisible());
    QCOMPARE(f.nav.calls, QStringList{QStringLiteral("consent")});
    // The sheet is shown again so the next command acts on a visible sheet.
    triplo->show();
    f.nav.calls.clear();
    action(triplo, "mnu_Morpho")->trigger();
    QCOMPARE(f.nav.calls, QStringList{QStringLiteral("morpho")});
    // The sheet is deleted later, from the event loop, so QTRY_VERIFY keeps processing events
    // until the pointer clears.
    QTRY_VERIFY(!triploAlive);
    // Leaving through navigation closed the sheet in the normal way, which wrote the pick-list
    // file.
    QVERIFY(QFile::exists(pickFile(f, "liste_ordo_triplo.txt")));

    f.nav.calls.clear();
    auto* morpho = new MorphoRequest(f.record, f.nav);
    QPointer<MorphoRequest> morphoAlive(morpho);
    morpho->openSheet();
    QCOMPARE(morpho->windowTitle(), QStringLiteral("Demande d'échographie de Morphologie du 5° mois"));
    QCOMPARE(action(morpho, "mnuTriplo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    action(morpho, "mnuMEMEO")->trigger();
    action(morpho, "mnuENT")->trigger();
    // Both lines are filled from the fixture's record: a start of pregnancy of 01/03/2009 and a
    // measurement of 28/05/2009.
    QCOMPARE(label(morpho, QStringLiteral("ddg"))->text(), QStringLiteral("Date de début de grossesse = 01/03/2009"));
    QCOMPARE(label(morpho, QStringLiteral("echo1"))->text(), QStringLiteral("Le 28/05/2009 : Nuque = 1,5 mm pour LCC = 55 mm"));
    action(morpho, "mnu_TRIPLO")->trigger();
    // The three commands leave their calls in order, and the triplo command of this sheet goes
    // through the consent navigation.
    QCOMPARE(f.nav.calls, (QStringList{QStringLiteral("memo MORPHO"), QStringLiteral("header"), QStringLiteral("consent")}));
    QTRY_VERIFY(!morphoAlive);

    f.nav.calls.clear();
    DiabetesRequest diabetes(f.record, f.nav);
    diabetes.openSheet();
    QCOMPARE(diabetes.objectName(), QStringLiteral("frmBio_DIABETE"));
    QCOMPARE(action(&diabetes, "mnuCLOSE")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    action(&diabetes, "mnuMEMO")->trigger();
    action(&diabetes, "mnuENT_EDIT")->trigger();
    // "serology" comes first because opening the diabetes sheet asks for the serology answers
    // before any command runs.
    QCOMPARE(f.nav.calls, (QStringList{QStringLiteral("serology"), QStringLiteral("memo DIABETE"), QStringLiteral("header")}));
    QVERIFY(diabetes.acceptDrops());
}

void TestRequestSheets::reloadRunsTheOpeningAgain()
{
    SheetFixture f;
    defineHeader(f);
    DiabetesRequest sheet(f.record, f.nav);
    sheet.openSheet();
    // The header file and the clock change only after opening, so a reload can be told apart from
    // the first opening.
    api_Profiles::writeIni(QStringLiteral("ENTETE"), QStringLiteral("0"), QStringLiteral("Docteur BLANC"), f.config() + QStringLiteral("/ENTETE.INI"));
    clock_service::setFixed(QDateTime(QDate(2009, 6, 16), QTime(9, 0)));
    // The key goes to the active window only, so the test waits until the sheet has focus.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QTest::keyClick(&sheet, Qt::Key_F5);
    QCOMPARE(label(&sheet, QStringLiteral("entete(0)"))->text(), QStringLiteral("Docteur BLANC"));
    // The reload reread the header but stored no request date, even though the day changed.
    QCOMPARE(stored(f, "ORDO_DIABETE", "DATE"), QStringLiteral("<none>"));
    QVERIFY(sheet.isVisible());
}

void TestRequestSheets::morphoTextsFitTheirLines()
{
    SheetFixture f;
    defineHeader(f);
    f.record.values.DT_DDG = QDate(2024, 2, 1);
    MorphoRequest sheet(f.record, f.nav);
    sheet.openSheet();
    // Every one-line text of the sheet is printed whole.
    for (const QLabel* lb : sheet.page()->findChildren<QLabel*>()) {
        if (lb->wordWrap() || lb->text().isEmpty())
            continue;
        QVERIFY2(lb->fontMetrics().horizontalAdvance(lb->text()) <= lb->contentsRect().width(),
                 qPrintable(lb->objectName() + QStringLiteral(": ") + lb->text()));
    }
    QCOMPARE(label(&sheet, QStringLiteral("Label_date"))->text(), QStringLiteral(" A PARTIR DU 20/06/2024 "));
}

void TestRequestSheets::glucoseTestPrintedNotSaved()
{
    SheetFixture f;
    defineHeader(f);
    const QString prints = f.sandbox.path(QStringLiteral("prints"));
    qputenv("VELMARINE_PRINT_DIR", prints.toUtf8());
    QString printedText;
    {
        DiabetesRequest sheet(f.record, f.nav);
        sheet.openSheet();
        QCOMPARE(list(&sheet, 3)->currentText(), QStringLiteral("Glycémie à jeun"));
        QCOMPARE(list(&sheet, 4)->currentText(), QStringLiteral("Glycémie 2 heures après 75 grammes de glucose"));
        list(&sheet, 4)->setCurrentIndex(list(&sheet, 4)->findText(QStringLiteral("Glycémie 1 heure après 50 grammes de glucose")));
        // The hook runs while the print question is up, which is when the printable label mirrors
        // the chosen list entry.
        f.prompts.service().onPrompt = [&](const PromptRecord&) { printedText = label(&sheet, QStringLiteral("lbl_sero(4)"))->text(); };
        f.prompts->queue(QStringLiteral("ok"));
        sheet.findChild<QAction*>(QStringLiteral("mnuPRINT"))->trigger();
        // The hook is cleared before closing, while the sheet it captures still exists.
        f.prompts.service().onPrompt = nullptr;
        sheet.close();
    }
    qunsetenv("VELMARINE_PRINT_DIR");
    QCOMPARE(printedText, QStringLiteral("Glycémie 1 heure après 50 grammes de glucose"));
    // The file holds no glucose text at all, so the choice was printed but never saved.
    QVERIFY(!testsupport::readBytes(f.recordFile()).contains("Glyc"));
    DiabetesRequest again(f.record, f.nav);
    again.openSheet();
    // A reopened sheet is back to the default test.
    QCOMPARE(list(&again, 4)->currentText(), QStringLiteral("Glycémie 2 heures après 75 grammes de glucose"));
}

// Each row lists the labels framed while editing and the number of request lists the sheet has
// (none on the morphology sheet).
void TestRequestSheets::printCancelRestoresTheAids_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("lists");
    QTest::newRow("triplo") << "triplo" << QStringList{"Label_patient", "uro(0)", "uro(1)"} << 3;
    QTest::newRow("diabete") << "diabete" << QStringList{"Label_patient", "uro(0)"} << 5;
    QTest::newRow("morpho") << "morpho" << QStringList{"Label_patient"} << 0;
}

void TestRequestSheets::printCancelRestoresTheAids()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, boxes);
    QFETCH(int, lists);
    SheetFixture f;
    defineHeader(f);
    f.nav.answers.toxoplasmosisNegative = true;
    const auto sheet = makeSheet(kind, f);
    sheet->openSheet();
    QStringList duringQuestion;
    // During the print question, every editing aid must be hidden: frames removed, lists hidden,
    // printable labels showing the list texts. Each departure is collected as text so a failure
    // shows all of them at once.
    f.prompts.service().onPrompt = [&](const PromptRecord&) {
        for (const QString& b : boxes)
            if (label(sheet.get(), b)->frameShape() != QFrame::NoFrame)
                duringQuestion << b + QStringLiteral(" boxed");
        for (int i = 0; i < lists; ++i) {
            if (list(sheet.get(), i)->isVisible())
                duringQuestion << QStringLiteral("Sero(%1) shown").arg(i);
            if (label(sheet.get(), QStringLiteral("lbl_sero(%1)").arg(i))->text() != list(sheet.get(), i)->currentText())
                duringQuestion << QStringLiteral("lbl_sero(%1) differs").arg(i);
        }
    };
    f.prompts->queue(QStringLiteral("cancel"));
    sheet->print();
    f.prompts.service().onPrompt = nullptr;
    QCOMPARE(duringQuestion, QStringList());
    QCOMPARE(f.asked().size(), 1);
    QCOMPARE(f.asked().at(0).title, sheet->windowTitle());
    // The question starts with a fixed line, then an arrow line naming where the print goes.
    QVERIFY(f.asked().at(0).text.startsWith(QStringLiteral("Voulez-vous imprimer le formulaire ?\r\n\r\n=> ")));
    // After a cancel, frames and lists come back and the printable labels are emptied again.
    for (const QString& b : boxes)
        QCOMPARE(label(sheet.get(), b)->frameShape(), QFrame::Box);
    for (int i = 0; i < lists; ++i) {
        QVERIFY(list(sheet.get(), i)->isVisible());
        QCOMPARE(label(sheet.get(), QStringLiteral("lbl_sero(%1)").arg(i))->text(), QString());
    }
    if (lists)
        QCOMPARE(list(sheet.get(), 0)->currentText(), QStringLiteral("SéroDiagnostic de Toxoplasmose"));
    QVERIFY(sheet->isVisible());
}

// Each sheet names its print command differently.
void TestRequestSheets::printedPdf_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    QTest::newRow("triplo") << "triplo" << "mnu_Ordo_Print";
    QTest::newRow("diabete") << "diabete" << "mnu_PRINT";
    QTest::newRow("morpho") << "morpho" << "mnuIMPRIMER";
}

void TestRequestSheets::printedPdf()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    SheetFixture f;
    defineHeader(f);
    const QString prints = f.sandbox.path(QStringLiteral("prints"));
    qputenv("VELMARINE_PRINT_DIR", prints.toUtf8());
    const auto sheet = makeSheet(kind, f);
    sheet->openSheet();
    f.prompts->queue(QStringLiteral("ok"));
    sheet->findChild<QAction*>(command)->trigger();
    qunsetenv("VELMARINE_PRINT_DIR");
    QCOMPARE(f.asked().size(), 1);
    QVERIFY(f.asked().at(0).text.endsWith(QStringLiteral(".pdf")));
    // The accepted print leaves exactly one PDF in the folder.
    const QStringList pdfs = QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    // The PDF is rendered to an image, and the bounding box of its ink is measured.
    const testsupport::PrintedPage printed = testsupport::readPrintedPage(prints + QLatin1Char('/') + pdfs.first());
    QVERIFY(printed.loaded);
    QCOMPARE(printed.pages, 1);
    const QRect& inked = printed.inked;
    const QImage& page = printed.image;
    QVERIFY(!inked.isEmpty());
    // The header at the top left (one twip is 1/20 point), the sheet within one page.
    QVERIFY2(inked.top() < 40 && inked.left() < 40, qPrintable(QStringLiteral("%1 %2").arg(inked.left()).arg(inked.top())));
    // The far edge of the ink must stay inside the bounds, which shows the sheet fits on one page.
    QVERIFY2(inked.right() < 560 && inked.bottom() < 790, qPrintable(QStringLiteral("%1 %2").arg(inked.right()).arg(inked.bottom())));
    QVERIFY(sheet->isVisible());
    QCOMPARE(label(sheet.get(), QStringLiteral("Label_patient"))->frameShape(), QFrame::Box);
    // The rendered page is kept as an image only when this variable is set.
    if (qEnvironmentVariableIsSet("VELMARINE_KEEP_SHEET_IMAGE"))
        page.save(QStringLiteral("/tmp/sheet-%1.png").arg(kind));
}

void TestRequestSheets::printedDateIsToday_data()
{
    // Reuses the same sheet kinds and print commands as printedPdf.
    printedPdf_data();
}

void TestRequestSheets::printedDateIsToday()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    // Opened on 15/06/2009 for a record measured on 28/05/2009.
    SheetFixture f;
    defineHeader(f);
    const auto sheet = makeSheet(kind, f);
    sheet->openSheet();
    QLabel* placeLine = label(sheet.get(), QStringLiteral("Label_localite"));
    QCOMPARE(placeLine->text(), QStringLiteral("Lyon le 15/06/2009"));
    int prints = 0;
    // Each print goes to a fresh numbered folder, answers the question with OK, and returns the
    // rendered page, so successive prints never mix.
    auto print = [&] {
        const QString folder = f.sandbox.path(QStringLiteral("prints%1").arg(++prints));
        qputenv("VELMARINE_PRINT_DIR", folder.toUtf8());
        f.prompts->queue(QStringLiteral("ok"));
        sheet->findChild<QAction*>(command)->trigger();
        qunsetenv("VELMARINE_PRINT_DIR");
        return testsupport::readPrintIn(folder).image;
    };
    const QImage today = print();
    QVERIFY(!today.isNull());
    // Left open overnight, printed the next day: the paper reads that day, and so does the
    // request's stored date.
    clock_service::setFixed(QDateTime(QDate(2009, 6, 16), QTime(9, 0)));
    const QImage nextDay = print();
    // Printing refreshes the place line and the stored date to the print day.
    QCOMPARE(placeLine->text(), QStringLiteral("Lyon le 16/06/2009"));
    const char* section = kind == QLatin1String("triplo") ? "ORDO_TRIPLO" : kind == QLatin1String("diabete") ? "ORDO_DIABETE" : "ORDO_MORPHO";
    QCOMPARE(stored(f, section, "DATE"), QStringLiteral("16/06/2009"));
    QVERIFY(nextDay != today);
    // Printed again on the first day: the same page as then.
    clock_service::setFixed(QDateTime(QDate(2009, 6, 15), QTime(11, 0)));
    QVERIFY(print() == today);
}

// Creates the application object and runs every test slot in order.
QTEST_MAIN(TestRequestSheets)
#include "tst_request_sheets.moc"
