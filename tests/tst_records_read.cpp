/*
 * Checks that readRecord turns a record file into a LoadedRecord with the right values, defaults
 * and error list, and that it never changes the file or leaves anything beside it. Each test
 * builds the file's bytes from lines through recordBytes, from a literal, or from a data file. It
 * then passes them to loadUntouched, which writes them into a fresh temporary folder, reads them
 * with a fixed LoadContext and checks the folder afterwards. Those checks raise warnings, and init
 * turns every warning into a failure of the current test. Each *_data table feeds the function of
 * the same name, which fetches one row at a time.
 */
#include "records/RecordReader.h"

#include "platform/Ini.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>

using namespace records;

// Declared so these optional types can serve as QTest column types and be fetched with QFETCH in
// the data-driven tests.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<records::NameIdentity>)

namespace {

// The fixed today of every load; defaults that fall back on today are compared with it, as
// 15/09/2009 plus 14 days giving 29/09/2009 for a missing start of pregnancy.
const QDate kToday(2009, 9, 15);

// The three other dates differ from kToday and from each other, so an expectation equal to kToday
// fails if the reader fills a missing field from one of them instead.
LoadContext context()
{
    LoadContext c;
    c.today = kToday;
    c.measurementDate = QDate(2009, 1, 5);
    c.lastPeriodDate = QDate(2008, 11, 3);
    c.birthDate = QDate(1985, 6, 1);
    return c;
}

// A record file made of the given lines, CR LF, Windows-1252.
QByteArray recordBytes(const QStringList& lines)
{
    // Lines are joined by CR LF and the last one ends with CR LF too, so {"[T21]", "CR=1"} gives
    // "[T21]\r\nCR=1\r\n" before the conversion to Windows-1252.
    return api_Profiles::toWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Loads `bytes` from a file in a temporary folder and checks that nothing was written there.
LoadedRecord loadUntouched(const QByteArray& bytes, bool createFile = true)
{
    // A fresh folder per call, so the entry check below sees only what this load could have made;
    // it is removed when the function returns.
    QTemporaryDir work;
    const QString path = work.filePath("R.T21");
    // Without a file the path is read as missing, which is how missingFileGivesDefaults reaches
    // the defaults.
    if (createFile)
        testsupport::writeBytes(path, bytes);
    // Taken before reading, so a rewrite with identical bytes is still caught by the time check.
    const QDateTime modified = QFileInfo(path).lastModified();
    const LoadedRecord r = readRecord(path, context());
    if (createFile) {
        // Both checks only warn; init's failOnWarning makes the warning fail the test, while the
        // record is still returned to the caller.
        if (testsupport::readBytes(path) != bytes)
            qWarning("the file's bytes changed");
        if (QFileInfo(path).lastModified() != modified)
            qWarning("the file was rewritten");
    }
    // Hidden entries are listed too, so a dot-named lock or backup file left by the reader would
    // also be caught.
    const QStringList entries = QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (entries != (createFile ? QStringList{"R.T21"} : QStringList{}))
        qWarning("files appeared beside the record: %s", qPrintable(entries.join(", ")));
    return r;
}

} // namespace

class TstRecordsRead : public QObject {
    Q_OBJECT

private slots:
    // Every warning, matched by the pattern .*, fails the running test, which turns the qWarning
    // calls in loadUntouched into failures.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void missingFileGivesDefaults();
    void datesMissingBesideAStart();
    void olderLayout();
    void identityFromRecordName();
    void identityFromRecordName_data();
    void identityWinsOverOlderPlace();
    void birthDate_data();
    void birthDate();
    void datesDefaultFromEachOther_data();
    void datesDefaultFromEachOther();
    void nuchalTenths_data();
    void nuchalTenths();
    void wholeNumbers_data();
    void wholeNumbers();
    void flagsAndBoxes_data();
    void flagsAndBoxes();
    void badInput_data();
    void badInput();
    void binaryFiles();
    void hugeFile();
    void longValueWhole();
};

// A record made by hand with a start of pregnancy only: the last period and the expected
// delivery follow from it, not from the measurement's date or today's.
void TstRecordsRead::datesMissingBesideAStart()
{
    // The accented letters are given as Windows-1252 bytes, and the literal is split after each
    // escape because f is a hex digit that would otherwise join it.
    const LoadedRecord r = loadUntouched("[T21]\r\nDOSSIER=BERNARD\r\nDate de R\xe9" "f\xe9rence=10/12/2026\r\n"
                                         "DDG=20/09/2026\r\n");
    QVERIFY(r.errors.isEmpty());
    QCOMPARE(r.ddg, std::optional<QDate>(QDate(2026, 9, 20)));
    // The last period is the start of pregnancy minus 14 days, so 20/09/2026 goes back to
    // 06/09/2026; the delivery below is the start plus nine months, 20/06/2027, and owes nothing
    // to the reference date 10/12/2026.
    QCOMPARE(r.dateDR, std::optional<QDate>(QDate(2026, 9, 6)));
    QCOMPARE(r.datePresumeeAccouchement, QStringLiteral("20/06/2027"));
}

void TstRecordsRead::missingFileGivesDefaults()
{
    // No file is created, so fileFound is false and every field takes its default: today for most
    // dates, today plus 14 days for the start of pregnancy, and 1 for the counts and laboratory
    // values.
    const LoadedRecord r = loadUntouched({}, false);
    QVERIFY(!r.fileFound);
    QVERIFY(r.errors.isEmpty());
    QCOMPARE(r.dateReference, std::optional<QDate>(kToday));
    QCOMPARE(r.dateDR, std::optional<QDate>(kToday));
    QCOMPARE(r.cyclesReguliers, std::optional<bool>(true));
    QCOMPARE(r.ddg, std::optional<QDate>(kToday.addDays(14)));
    // The expected delivery of the start of pregnancy, nine months on; never today's date.
    QCOMPARE(r.datePresumeeAccouchement, kToday.addDays(14).addMonths(9).toString(QStringLiteral("dd/MM/yyyy")));
    // The record's name is expected as 255 nul characters, not as an empty string.
    QVERIFY(api_Profiles::isNul(r.recordName));
    QCOMPARE(r.recordName.size(), 255);
    QVERIFY(r.nom.isEmpty() && r.prenom.isEmpty() && r.titre.isEmpty() && r.code.isEmpty());
    // A missing birth date falls back to today, not to the context's birthDate.
    QCOMPARE(r.birthDate, std::optional<QDate>(kToday));
    QVERIFY(!r.identityFromName);
    QCOMPARE(r.geste, QString("1"));
    QCOMPARE(r.pare, QString("1"));
    QCOMPARE(r.nombreFoetus, QString("1"));
    QCOMPARE(r.atcdT21, std::optional<bool>(false));
    QCOMPARE(r.sero, std::optional<bool>(false));
    QCOMPARE(r.marqueurs, std::optional<bool>(false));
    QCOMPARE(r.dateTriploTest, std::optional<QDate>(kToday));
    QCOMPARE(r.marqueursNonFaits, std::optional<bool>(false));
    QCOMPARE(r.afp, std::optional<QString>("1"));
    QCOMPARE(r.hcg, std::optional<QString>("1"));
    QCOMPARE(r.ue3, std::optional<QString>("1"));
    QVERIFY(r.labo.isEmpty());
    // No measure and no laboratory's result: nothing entered.
    QCOMPARE(r.longueurCC, std::nullopt);
    QCOMPARE(r.nuqueTenths, std::nullopt);
    QCOMPARE(r.seroTest, std::nullopt);
}

void TstRecordsRead::olderLayout()
{
    // A stored sample in the older layout; on failure QVERIFY2 prints the last error. Its identity
    // fields are expected to be read, while identityFromName stays empty.
    const LoadedRecord r = loadUntouched(testsupport::readBytes(testsupport::dataPath("records/older_layout.T21")));
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.lastError));
    QCOMPARE(r.titre, QString("Mme"));
    QCOMPARE(r.nom, QString("MARTIN"));
    QCOMPARE(r.prenom, QString("JEANNE"));
    QCOMPARE(r.birthDate, std::optional<QDate>(QDate(1978, 7, 5)));
    QCOMPARE(r.rue, QString("3 place du Marché"));
    QCOMPARE(r.ville, QString("LYON"));
    QCOMPARE(r.recordName, QString("MARTIN JEANNE 2008 1G1P"));
    QVERIFY(!r.identityFromName);
    QCOMPARE(r.dateReference, std::optional<QDate>(QDate(2008, 11, 10)));
    QCOMPARE(r.longueurCC, std::optional<int>(62));
    QCOMPARE(r.nuqueTenths, std::optional<int>(23));
    QCOMPARE(r.seroTest, std::optional<int>(350));
}

void TstRecordsRead::identityFromRecordName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<NameIdentity>>("expected");
    QTest::newRow("only a name")
        << testsupport::readBytes(testsupport::dataPath("records/name_only.T21"))
        << std::optional<NameIdentity>(NameIdentity{"DUPONT", "MARIE", "2009 1G1P"});
    // NOM is empty and DOSSIER is DUPONT ANNE 2009, so the identity is split from the name: family
    // name DUPONT, first name ANNE, rest 2009.
    QTest::newRow("a name typed by hand")
        << recordBytes({"[IDENTITE]", "NOM=", "PRENOM=ANNE", "[T21]", "CODE=X", "DOSSIER=DUPONT ANNE 2009"})
        << std::optional<NameIdentity>(NameIdentity{"DUPONT", "ANNE", "2009"});
    // Saved without a family name: the name the fields make begins with the first name.
    QTest::newRow("a first name, no family name")
        << recordBytes({"[IDENTITE]", "NOM=", "PRENOM=ÉLODIE", "[T21]", "CODE=\"2026 1G1P \"",
                        "DOSSIER=ÉLODIE 2026 1G1P"})
        << std::optional<NameIdentity>();
    // With no family name and no first name, a record named by its code alone yields no identity.
    QTest::newRow("no identity, named by its code")
        << recordBytes({"[IDENTITE]", "NOM=", "PRENOM=", "[T21]", "CODE=\"2026 1G1P \"", "DOSSIER=2026 1G1P"})
        << std::optional<NameIdentity>();
}

void TstRecordsRead::identityFromRecordName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<NameIdentity>, expected);
    const LoadedRecord r = loadUntouched(bytes);
    QVERIFY(r.errors.isEmpty());
    // In every row the family name field stays empty; an identity found in the record's name is
    // reported only through identityFromName.
    QVERIFY(r.nom.isEmpty());
    QCOMPARE(r.identityFromName, expected);
}

void TstRecordsRead::identityWinsOverOlderPlace()
{
    // NOM is set in both sections and [IDENTITE] wins. PRENOM is only in [T21] and RUE is empty in
    // [IDENTITE], so both come from [T21]: an empty value falls back like a missing one.
    const LoadedRecord r = loadUntouched(recordBytes(
        {"[IDENTITE]", "NOM=NOUVEAU", "RUE=", "[T21]", "NOM=ANCIEN", "PRENOM=ANNE", "RUE=2 rue Basse"}));
    QCOMPARE(r.nom, QString("NOUVEAU"));
    QCOMPARE(r.prenom, QString("ANNE"));
    QCOMPARE(r.rue, QString("2 rue Basse"));
}

void TstRecordsRead::birthDate_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<std::optional<QDate>>("expected");
    QTest::addColumn<int>("errors");
    // The older place for the birth date is the [T21] section, written after [IDENTITE] in these
    // rows.
    const QString older = "[T21]";
    QTest::newRow("identity") << QStringList{"[IDENTITE]", "Date de Naissance=01/01/1990", older,
                                             "Date de Naissance=12/03/1980"}
                              << std::optional<QDate>(QDate(1990, 1, 1)) << 0;
    // A birth date equal to today, 15/09/2009, counts as not set, so the [T21] value is used.
    QTest::newRow("today: look in T21") << QStringList{"[IDENTITE]", "Date de Naissance=15/09/2009", older,
                                                       "Date de Naissance=12/03/1980"}
                                        << std::optional<QDate>(QDate(1980, 3, 12)) << 0;
    QTest::newRow("missing: T21") << QStringList{older, "Date de Naissance=12/03/1980"}
                                  << std::optional<QDate>(QDate(1980, 3, 12)) << 0;
    QTest::newRow("nowhere: today") << QStringList{older} << std::optional<QDate>(kToday) << 0;
    // Both places fail: today is kept, and the unreadable [T21] value is the one listed error.
    QTest::newRow("today, T21 not a date") << QStringList{"[IDENTITE]", "Date de Naissance=15/09/2009", older,
                                                          "Date de Naissance=1980"}
                                           << std::optional<QDate>(kToday) << 1;
    // Unreadable, it reads as missing: the older place is looked at.
    QTest::newRow("not a date") << QStringList{"[IDENTITE]", "Date de Naissance=12-03-1980", older,
                                               "Date de Naissance=12/03/1980"}
                                << std::optional<QDate>(QDate(1980, 3, 12)) << 1;
}

void TstRecordsRead::birthDate()
{
    QFETCH(QStringList, lines);
    QFETCH(std::optional<QDate>, expected);
    QFETCH(int, errors);
    const LoadedRecord r = loadUntouched(recordBytes(lines));
    QCOMPARE(r.birthDate, expected);
    // The errors column counts unreadable values only; a date equal to today or a missing one adds
    // none.
    QCOMPARE(r.errors.size(), errors);
}

void TstRecordsRead::datesDefaultFromEachOther_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<std::optional<QDate>>("reference");
    QTest::addColumn<std::optional<QDate>>("lastPeriod");
    QTest::addColumn<std::optional<QDate>>("conception");
    QTest::newRow("all stored") << QStringList{"[T21]", "Date de Référence=04/05/2009", "Date DR=16/02/2009",
                                               "DDG=02/03/2009"}
                                << std::optional<QDate>(QDate(2009, 5, 4))
                                << std::optional<QDate>(QDate(2009, 2, 16))
                                << std::optional<QDate>(QDate(2009, 3, 2));
    // Only the measurement date is stored: the last period copies it, 04/05/2009, and the start of
    // pregnancy is 14 days later, 18/05/2009.
    QTest::newRow("DR from the measurement date") << QStringList{"[T21]", "Date de Référence=04/05/2009"}
                                                  << std::optional<QDate>(QDate(2009, 5, 4))
                                                  << std::optional<QDate>(QDate(2009, 5, 4))
                                                  << std::optional<QDate>(QDate(2009, 5, 18));
    // An unreadable date reads as a missing one, never as what the window showed before.
    QTest::newRow("measurement date unreadable") << QStringList{"[T21]", "Date de Référence=31/02/2009"}
                                                 << std::optional<QDate>(kToday) << std::optional<QDate>(kToday)
                                                 << std::optional<QDate>(kToday.addDays(14));
    // Only the last period is unreadable, so it is derived from the readable measurement date,
    // exactly as in the second row.
    QTest::newRow("last period unreadable") << QStringList{"[T21]", "Date de Référence=04/05/2009", "Date DR=2009"}
                                            << std::optional<QDate>(QDate(2009, 5, 4))
                                            << std::optional<QDate>(QDate(2009, 5, 4))
                                            << std::optional<QDate>(QDate(2009, 5, 18));
}

void TstRecordsRead::datesDefaultFromEachOther()
{
    QFETCH(QStringList, lines);
    QFETCH(std::optional<QDate>, reference);
    QFETCH(std::optional<QDate>, lastPeriod);
    QFETCH(std::optional<QDate>, conception);
    // Errors are not checked here; the bad dates row of badInput lists which date keys get
    // reported.
    const LoadedRecord r = loadUntouched(recordBytes(lines));
    QCOMPARE(r.dateReference, reference);
    QCOMPARE(r.dateDR, lastPeriod);
    QCOMPARE(r.ddg, conception);
}

void TstRecordsRead::nuchalTenths_data()
{
    // The stored value is in millimetres with a decimal comma and comes back in tenths, rounded
    // half to even: 2,3 gives 23, 3 gives 30, and 0,25 is 2.5 tenths, which gives 2.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<int>>("tenths");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("2,3") << "2,3" << std::optional<int>(23) << false;
    QTest::newRow("whole") << "3" << std::optional<int>(30) << false;
    QTest::newRow("half to even") << "0,25" << std::optional<int>(2) << false;
    QTest::newRow("blanks") << " 1,5 " << std::optional<int>(15) << false;
    // An unreadable measure is listed and counts as not entered; an empty one is not entered.
    QTest::newRow("point") << "2.3" << std::optional<int>() << true;
    QTest::newRow("empty") << "" << std::optional<int>() << false;
    QTest::newRow("word") << "deux" << std::optional<int>() << true;
    // Exponents and values beyond int range are refused rather than converted.
    QTest::newRow("exponent") << "1e5" << std::optional<int>() << true;
    QTest::newRow("too large") << "99999999999" << std::optional<int>() << true;
}

void TstRecordsRead::nuchalTenths()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<int>, tenths);
    QFETCH(bool, unreadable);
    // The key carries an accented letter, converted to Windows-1252 by recordBytes like every
    // line.
    const LoadedRecord r = loadUntouched(recordBytes({"[T21]", "Nuque Mesurée (mm)=" + stored}));
    QCOMPARE(r.nuqueTenths, tenths);
    QCOMPARE(r.errors.size(), unreadable ? 1 : 0);
    // The error text is expected to name the key whose value failed.
    if (unreadable)
        QVERIFY(r.lastError.contains("Nuque Mesurée (mm)"));
}

void TstRecordsRead::wholeNumbers_data()
{
    QTest::addColumn<QString>("crl");
    QTest::addColumn<QString>("serum");
    QTest::addColumn<std::optional<int>>("crlValue");
    QTest::addColumn<std::optional<int>>("serumValue");
    QTest::newRow("plain") << "62" << "250" << std::optional<int>(62) << std::optional<int>(250);
    // Whole-number fields round half to even as well: 55,5 gives 56 and 250,5 gives 250.
    QTest::newRow("halves to even") << "55,5" << "250,5" << std::optional<int>(56) << std::optional<int>(250);
    // No range is enforced on reading: 400 and -3 are kept as stored.
    QTest::newRow("out of any slider") << "400" << "-3" << std::optional<int>(400) << std::optional<int>(-3);
    // A decimal point is not read as a decimal mark, so both fields count as not entered; the
    // points row of badInput checks the errors this raises.
    QTest::newRow("points: as missing") << "55.5" << "1000.0" << std::optional<int>() << std::optional<int>();
}

void TstRecordsRead::wholeNumbers()
{
    QFETCH(QString, crl);
    QFETCH(QString, serum);
    QFETCH(std::optional<int>, crlValue);
    QFETCH(std::optional<int>, serumValue);
    const LoadedRecord r =
        loadUntouched(recordBytes({"[T21]", "Longueur Crânio-Caudale (mm)=" + crl, "SéroTest=" + serum}));
    QCOMPARE(r.longueurCC, crlValue);
    QCOMPARE(r.seroTest, serumValue);
}

void TstRecordsRead::flagsAndBoxes_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("box");
    QTest::addColumn<std::optional<bool>>("flagValue");
    QTest::addColumn<std::optional<bool>>("boxValue");
    QTest::addColumn<std::optional<bool>>("cyclesValue");
    // Flags (ATCD_T21, SERO) read words in French or English in any case, or -1 for true; boxes
    // (MARQUEURS, CR, Marqueurs Non Faits) read 1 or 0.
    QTest::newRow("french") << "Vrai" << "1" << std::optional<bool>(true) << std::optional<bool>(true) << std::optional<bool>(true);
    QTest::newRow("english") << "False" << "0" << std::optional<bool>(false) << std::optional<bool>(false)
                             << std::optional<bool>(false);
    QTest::newRow("any case") << "TRUE" << "1" << std::optional<bool>(true) << std::optional<bool>(true) << std::optional<bool>(true);
    QTest::newRow("numbers") << "-1" << "0" << std::optional<bool>(true) << std::optional<bool>(false) << std::optional<bool>(false);
    // Unreadable: as missing (regular cycles are the one box ticked by default).
    QTest::newRow("words that are not flags") << "Oui" << "2" << std::optional<bool>(false) << std::optional<bool>(false)
                                              << std::optional<bool>(true);
}

void TstRecordsRead::flagsAndBoxes()
{
    QFETCH(QString, flag);
    QFETCH(QString, box);
    QFETCH(std::optional<bool>, flagValue);
    QFETCH(std::optional<bool>, boxValue);
    QFETCH(std::optional<bool>, cyclesValue);
    // The same flag text goes to two keys in two sections and the same box text to three keys, so
    // one row checks all five readers; CR is the key behind cyclesReguliers.
    const LoadedRecord r = loadUntouched(recordBytes({"[DOSSIER]", "ATCD_T21=" + flag, "[AFFICHAGE]", "SERO=" + flag,
                                                      "MARQUEURS=" + box, "[T21]", "CR=" + box,
                                                      "Marqueurs Non Faits=" + box}));
    QCOMPARE(r.atcdT21, flagValue);
    QCOMPARE(r.sero, flagValue);
    QCOMPARE(r.marqueurs, boxValue);
    QCOMPARE(r.cyclesReguliers, cyclesValue);
    QCOMPARE(r.marqueursNonFaits, boxValue);
}

void TstRecordsRead::badInput_data()
{
    QTest::addColumn<QString>("file"); // under tests/data/records
    QTest::addColumn<QStringList>("failedKeys");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<std::optional<int>>("crl");
    QTest::addColumn<std::optional<int>>("tenths");

    // An existing but empty file: fileFound is still true, with no errors and every field at its
    // default.
    QTest::newRow("empty") << "empty" << QStringList{} << "" << std::optional<int>() << std::optional<int>();
    // A cut-off file lists one error, for Date de Référence, while its family name is still read.
    QTest::newRow("truncated") << "truncated.T21" << QStringList{"Date de Référence"} << "TRONQUE"
                               << std::optional<int>() << std::optional<int>();
    QTest::newRow("Windows-1252 accents") << "accents_1252.T21" << QStringList{} << "LÉONARD"
                                          << std::optional<int>(70) << std::optional<int>(18);
    // Accented keys do not match their UTF-8 spelling: their defaults apply, and no measure
    // counts as entered. A measure left empty or unreadable is not entered either.
    QTest::newRow("UTF-8") << "utf8.T21" << QStringList{} << "LÃ‰ONARD" << std::optional<int>()
                           << std::optional<int>();
    // A UTF-16 file yields no family name and no errors.
    QTest::newRow("UTF-16") << "utf16.T21" << QStringList{} << "" << std::optional<int>() << std::optional<int>();
    // Keys present with nothing after the equals sign; the three listed are expected in this order
    // in errors.
    QTest::newRow("keys without values")
        << "keys_without_values.T21"
        << QStringList{"Date de Référence", "CR", "ATCD_T21"} << "REPLI"
        << std::optional<int>() << std::optional<int>();
    QTest::newRow("duplicate sections") << "duplicate_sections.T21" << QStringList{} << "PREMIER"
                                        << std::optional<int>(60) << std::optional<int>();
    QTest::newRow("bad dates") << "bad_dates.T21"
                               << QStringList{"Date de Référence", "DDG", "Date de Naissance", "Date du TriploTest"}
                               << "DATES" << std::optional<int>() << std::optional<int>();
    QTest::newRow("points") << "points.T21"
                            << QStringList{"Longueur Crânio-Caudale (mm)", "Nuque Mesurée (mm)", "SéroTest"}
                            << "POINTS" << std::optional<int>() << std::optional<int>();
    QTest::newRow("LF line ends, comments, junk") << "lf_line_ends.T21" << QStringList{} << "UNIX"
                                                  << std::optional<int>(48) << std::optional<int>(23);
}

void TstRecordsRead::badInput()
{
    QFETCH(QString, file);
    QFETCH(QStringList, failedKeys);
    QFETCH(QString, nom);
    QFETCH(std::optional<int>, crl);
    QFETCH(std::optional<int>, tenths);
    // The empty row writes a zero-byte file rather than reading one from the data folder.
    const QByteArray bytes = file == u"empty" ? QByteArray() : testsupport::readBytes(testsupport::dataPath("records/" + file));
    // A data file that could not be read would give empty bytes and pass as the empty case; this
    // check stops that.
    QVERIFY(file == u"empty" || !bytes.isEmpty());
    const LoadedRecord r = loadUntouched(bytes);
    QVERIFY(r.fileFound);
    // Errors are matched in order: entry i must hold "] ", then the i-th key, then " =".
    QCOMPARE(r.errors.size(), failedKeys.size());
    for (int i = 0; i < failedKeys.size(); ++i)
        QVERIFY2(r.errors[i].contains("] " + failedKeys[i] + " ="), qPrintable(r.errors[i]));
    // lastError repeats the last listed error, or is empty when none is listed.
    QCOMPARE(r.lastError, failedKeys.isEmpty() ? QString() : r.errors.last());
    QCOMPARE(r.nom, nom);
    QCOMPARE(r.longueurCC, crl);
    QCOMPARE(r.nuqueTenths, tenths);
}

void TstRecordsRead::binaryFiles()
{
    // A fixed seed gives the same twenty files on every run, so a failure can be repeated.
    QRandomGenerator random(21);
    for (int round = 0; round < 20; ++round) {
        // Each file holds between 4096 and 64095 bytes, and the loop below overwrites every one of
        // them.
        QByteArray bytes(4096 + random.bounded(60000), Qt::Uninitialized);
        for (char& c : bytes) {
            // Enough brackets, equal signs and line ends to make sections and keys of noise.
            static const char special[] = "[]=\r\n\0/,";
            // About one byte in four comes from special; sizeof counts the literal's closing nul,
            // so nul can be picked through two indexes.
            c = random.bounded(4) == 0 ? special[random.bounded(int(sizeof special))] : char(random.bounded(256));
        }
        // Odd rounds start with readable values that the noise after them must not disturb; the
        // literal is split after \xE9 because e is a hex digit and would join the escape.
        if (round % 2)
            bytes.prepend("[T21]\r\nNuque Mesur\xE9" "e (mm)=2,3\r\n[IDENTITE]\r\nNOM=BRUIT\r\n");
        const LoadedRecord r = loadUntouched(bytes);
        // Even on noise, lastError is empty exactly when errors is.
        QVERIFY(r.lastError.isEmpty() == r.errors.isEmpty());
        if (round % 2) {
            QCOMPARE(r.nom, QString("BRUIT"));
            QCOMPARE(r.nuqueTenths, std::optional<int>(23));
        }
    }
}

void TstRecordsRead::hugeFile()
{
    // Tens of megabytes of filed-document lines before the values that come last.
    QByteArray bytes = "[IDENTITE]\r\nNOM=GRAND\r\n[DOCUMENTS]\r\n";
    const QByteArray line = "DOC=C:\\Documents\\Patientes\\un document assez long pour remplir.pdf\r\n";
    // Reserved up front so the loop does not keep reallocating while adding roughly 463 thousand
    // 68-byte lines to pass 30 MiB.
    bytes.reserve(32 * 1024 * 1024);
    while (bytes.size() < 30 * 1024 * 1024)
        bytes += line;
    // The measures come after all the documents, so reading them takes the whole file; the first
    // split literal again keeps e out of the escape.
    bytes += "[T21]\r\nNuque Mesur\xE9" "e (mm)=2,3\r\nLongueur Cr\xE2nio-Caudale (mm)=63\r\n";
    const LoadedRecord r = loadUntouched(bytes);
    QCOMPARE(r.nom, QString("GRAND"));
    QCOMPARE(r.nuqueTenths, std::optional<int>(23));
    QCOMPARE(r.longueurCC, std::optional<int>(63));
}

void TstRecordsRead::longValueWhole()
{
    // A value longer than 254 characters comes back whole, so that a save does not cut it.
    const QString street = QStringLiteral("Résidence ") + QString(300, u'B');
    const QString longName(100000, u'A');
    const LoadedRecord r = loadUntouched(recordBytes({"[IDENTITE]", "RUE=" + street, "[T21]", "DOSSIER=" + longName}));
    QCOMPARE(r.rue, street);
    // The name of 100000 characters must come back whole as well.
    QCOMPARE(r.recordName, longName);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstRecordsRead)
#include "tst_records_read.moc"
