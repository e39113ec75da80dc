// The medical record's sections of the record file: the defaults of a record without them,
// every key written and read back, the multi-line history keys, and what a damaged file gives.
#include "TestSupport.h"

#include "dossier/DossierSections.h"
#include "model/PregnancyRecord.h"
#include "platform/Ini.h"

#include <QtTest>

using namespace dossier;
using namespace testsupport;

namespace {

// Reads one key of the record file, passing the "<absent>" default so a missing key can be told
// apart from one stored with an empty value, and applies stripNul to the result before comparing
// it.
QString value(const QString& section, const QString& key, const QString& path)
{
    return api_Profiles::stripNul(api_Profiles::readIni(section, key, QStringLiteral("<absent>"), path));
}

// A fixed "today" passed to readDossier, so the values that fall back to today, such as the rhesus
// date, compare against a known date instead of the clock.
const QDate kToday(2009, 6, 15);

} // namespace

namespace {

// The sections put into the open record of `path` and saved, as the medical record window does.
bool saveDossier(const QString& path, const dossier::DossierValues& values, QString* error)
{
    // The record is loaded first so the sections already in the file are written back beside the
    // dossier keys. The || short-circuits, so a failed load skips setValues and returns with the
    // error the load set. historyKeys calls this on a path with no file yet and expects success,
    // so a missing file loads without failure.
    model::PregnancyRecord record;
    if (!record.loadFile(path, error) || !record.setValues(dossier::dossierIniValues(values), error))
        return false;
    return record.writeTo(path, error);
}

} // namespace

// Each slot ending in _data fills the rows that QtTest runs the slot of the same name once for,
// fetching its columns with QFETCH.
class TestDossierSections : public QObject {
    Q_OBJECT
private slots:
    void defaultsOfARecordWithoutDossier_data();
    void defaultsOfARecordWithoutDossier();
    void everyKeyRoundTrips();
    void historyKeys_data();
    void historyKeys();
    void clearedSterilityWritesNoTreatment();
    void damagedHistoryCount();
    void unwritableFileNamesThePath();
};

void TestDossierSections::defaultsOfARecordWithoutDossier_data()
{
    // An empty value stands for "no file", because nothing is written for it before reading.
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("main window's keys only")
        << QByteArray("[IDENTITE]\r\nNOM=DUPONT\r\n[DOSSIER]\r\nGESTE=2\r\nPARE=1\r\nNOMBRE=1\r\n");
    QTest::newRow("no DOSSIER section") << QByteArray("[IDENTITE]\r\nNOM=DUPONT\r\n");
    QTest::newRow("no file") << QByteArray();
}

void TestDossierSections::defaultsOfARecordWithoutDossier()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.T21"));
    // Only non-empty contents are written, so the "no file" row leaves the path missing on disk.
    if (!contents.isEmpty())
        QVERIFY(writeBytes(path, contents));
    // Every row is also read with an empty file name, so the same defaults must come back with no
    // path at all.
    for (const QString& file : {path, QString()}) {
        // The 2 passed here is the count that pregnancies.size() is checked against below.
        const DossierValues v = readDossier(file, 2, kToday);
        QVERIFY(!v.sterilite);
        QCOMPARE(v.sterilityType, QString());
        QCOMPARE(v.poidsInitial, QString());
        QCOMPARE(v.groupe, QString());
        // Nothing answered, nothing measured: neither a serology nor a risk factor is made up.
        for (const DossierFlag& flag : dossierFlags())
            QVERIFY2(!(v.*flag.value).has_value(), flag.key);
        QVERIFY(!v.glycaemiaDone);
        QCOMPARE(v.glycaemiaFasting, QString());
        QCOMPARE(v.glycaemiaPostLoad, QString());
        QCOMPARE(v.pregnancies.size(), 2);
        // Each pregnancy row holds seven fields, all empty when nothing is stored.
        QCOMPARE(v.pregnancies.at(1), QStringList(7, QString()));
        QCOMPARE(v.maladies, QString());
        QCOMPARE(v.treatments, QString());
        // With nothing stored, the product text falls back to this default rather than staying
        // empty.
        QCOMPARE(v.rhophyllac, QStringLiteral("RHOPHYLLAC 300"));
        QVERIFY(!v.rhoDone);
        QCOMPARE(v.rhoDate, kToday);
    }
}

void TestDossierSections::everyKeyRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.T21"));
    // The file already holds the main window's keys; the checks at the end show that the save
    // keeps them.
    QVERIFY(writeBytes(path, "[IDENTITE]\r\nNOM=DUPONT\r\n[DOSSIER]\r\nGESTE=2\r\n"));
    DossierValues v;
    v.sterilite = true;
    v.sterilityType = QStringLiteral("FIV");
    v.poidsInitial = QStringLiteral("62");
    v.taInitiale = QStringLiteral("12/8");
    v.groupe = QStringLiteral("AB");
    v.rhesusPositive = false;
    v.toxoplasmosisPositive = true;
    v.rubellaPositive = false;
    v.syphilisPositive = true;
    v.hivPositive = true;
    // The chained assignment sets all seven risk factors to true at once.
    v.atcdT21 = v.atcdNftn = v.folicAcid = v.alcohol = v.drugUse = v.atcdDiabetes = v.tobacco = true;
    v.glycaemiaDone = true;
    v.glycaemiaFasting = QStringLiteral("0.92");
    v.glycaemiaPostLoad = QStringLiteral("1.45");
    // The second row keeps empty fields to show that empty strings survive the round trip; the
    // accented first name shows the text encoding round-trips.
    v.pregnancies = {{"2005", "VB", "39", "F", "Léa", "3200", "RAS"}, {"2007", "FCS", "8", "", "", "", "précoce"}};
    // CR LF is used because it is the form readDossier gives back (see historyKeys), so the
    // comparison below can be exact.
    v.maladies = QStringLiteral("Asthme\r\nHTA");
    v.treatments = QStringLiteral("Ventoline");
    // A value that differs from the default text, so reading it back proves the stored value is
    // used and not the default.
    v.rhophyllac = QStringLiteral("RHophyllac 200");
    v.rhoDone = true;
    v.rhoDate = QDate(2009, 5, 2);
    QString error;
    // On failure qPrintable(error) prints the message that saveDossier filled in.
    QVERIFY2(saveDossier(path, v, &error), qPrintable(error));
    const DossierValues back = readDossier(path, 2, kToday);
    QCOMPARE(back.sterilite, true);
    QCOMPARE(back.sterilityType, v.sterilityType);
    QCOMPARE(back.poidsInitial, v.poidsInitial);
    QCOMPARE(back.taInitiale, v.taInitiale);
    QCOMPARE(back.groupe, v.groupe);
    // Comparing with optional<bool>(false) separates a stored "no" from an unanswered question,
    // which would be an empty optional.
    QCOMPARE(back.rhesusPositive, std::optional<bool>(false));
    QCOMPARE(back.toxoplasmosisPositive, std::optional<bool>(true));
    QCOMPARE(back.rubellaPositive, std::optional<bool>(false));
    QCOMPARE(back.syphilisPositive, std::optional<bool>(true));
    QCOMPARE(back.hivPositive, std::optional<bool>(true));
    for (std::optional<bool> riskFactor : {back.atcdT21, back.atcdNftn, back.folicAcid, back.alcohol, back.drugUse,
                                           back.atcdDiabetes, back.tobacco})
        QCOMPARE(riskFactor, std::optional<bool>(true));
    QCOMPARE(back.glycaemiaDone, true);
    QCOMPARE(back.glycaemiaFasting, v.glycaemiaFasting);
    QCOMPARE(back.glycaemiaPostLoad, v.glycaemiaPostLoad);
    QCOMPARE(back.pregnancies, v.pregnancies);
    QCOMPARE(back.maladies, v.maladies);
    QCOMPARE(back.treatments, v.treatments);
    QCOMPARE(back.rhophyllac, v.rhophyllac);
    QCOMPARE(back.rhoDone, true);
    QCOMPARE(back.rhoDate, v.rhoDate);
    // The stored forms: flags as words, check boxes as digits, the main window's keys kept.
    QCOMPARE(value(QStringLiteral("DOSSIER"), QStringLiteral("RHESUS"), path), QStringLiteral("Faux"));
    QCOMPARE(value(QStringLiteral("DOSSIER"), QStringLiteral("TABAC"), path), QStringLiteral("Vrai"));
    QCOMPARE(value(QStringLiteral("DOSSIER"), QStringLiteral("STERILITE"), path), QStringLiteral("1"));
    QCOMPARE(value(QStringLiteral("RHESUS"), QStringLiteral("DATE"), path), QStringLiteral("02/05/2009"));
    // The first grid row is stored under GROSSESSE_1, so numbering starts at 1.
    QCOMPARE(value(QStringLiteral("GROSSESSE_1"), QStringLiteral("PRENOM"), path), QStringLiteral("Léa"));
    QCOMPARE(value(QStringLiteral("DOSSIER"), QStringLiteral("GESTE"), path), QStringLiteral("2"));
    QCOMPARE(value(QStringLiteral("IDENTITE"), QStringLiteral("NOM"), path), QStringLiteral("DUPONT"));
    // "True"/"False" of other systems read as well.
    QVERIFY(api_Profiles::writeIni(QStringLiteral("DOSSIER"), QStringLiteral("RHESUS"), QStringLiteral("True"), path));
    QVERIFY(readDossier(path, 0, kToday).rhesusPositive);
}

void TestDossierSections::historyKeys_data()
{
    QTest::addColumn<QString>("text");
    // keys holds N first, then the expected value of each numbered key from 0.
    QTest::addColumn<QStringList>("keys"); // N, then 0..N
    QTest::addColumn<QString>("readBack");
    // Two lines give N=1, so N is the index of the last line, not the count of lines.
    QTest::newRow("Asthme and HTA, CR LF") << "Asthme\r\nHTA" << QStringList{"1", "Asthme", "HTA"} << "Asthme\r\nHTA";
    // A bare LF, as typed in the box, is split the same way and read back with CR LF.
    QTest::newRow("Asthme and HTA, as typed") << "Asthme\nHTA" << QStringList{"1", "Asthme", "HTA"} << "Asthme\r\nHTA";
    // Empty text still writes N=0 and an empty key 0.
    QTest::newRow("empty") << "" << QStringList{"0", ""} << "";
    // The trailing newline gives an empty second line, so N=1 and key 1 is stored empty; reading
    // drops that empty last line and gives "HTA".
    QTest::newRow("trailing line dropped on reading") << "HTA\n" << QStringList{"1", "HTA", ""} << "HTA";
}

void TestDossierSections::historyKeys()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    QFETCH(QString, readBack);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.T21"));
    DossierValues v;
    v.maladies = text;
    v.treatments = text;
    v.rhoDate = kToday;
    // saveDossier accepts a null error pointer, and the path has no file yet.
    QVERIFY(saveDossier(path, v, nullptr));
    // Both history sections receive the same text and must be stored in the same way.
    for (const QString& section : {QStringLiteral("ATCD_MED"), QStringLiteral("ATCD_TTT")}) {
        QCOMPARE(value(section, QStringLiteral("N"), path), keys.at(0));
        for (int i = 1; i < keys.size(); ++i)
            QCOMPARE(value(section, QString::number(i - 1), path), keys.at(i));
        // The key one past the last line must be absent, so no extra line is written; with three
        // entries in keys, key "2" is checked.
        QCOMPARE(value(section, QString::number(keys.size() - 1), path), QStringLiteral("<absent>"));
    }
    const DossierValues back = readDossier(path, 0, kToday);
    QCOMPARE(back.maladies, readBack);
    QCOMPARE(back.treatments, readBack);
}

void TestDossierSections::clearedSterilityWritesNoTreatment()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.T21"));
    DossierValues v;
    v.sterilite = true;
    v.sterilityType = QStringLiteral("ICSI");
    QVERIFY(saveDossier(path, v, nullptr));
    QCOMPARE(value(QStringLiteral("DOSSIER"), QStringLiteral("STERILITE TTT"), path), QStringLiteral("ICSI"));
    // Unticking and saving again over the same file shows what the second save does to the type
    // written by the first.
    v.sterilite = false;
    QVERIFY(saveDossier(path, v, nullptr));
    // An empty string rather than "<absent>" means the key is still present but its value "ICSI"
    // has been blanked.
    QCOMPARE(value(QStringLiteral("DOSSIER"), QStringLiteral("STERILITE TTT"), path), QString());
    QCOMPARE(value(QStringLiteral("DOSSIER"), QStringLiteral("STERILITE"), path), QStringLiteral("0"));
}

void TestDossierSections::damagedHistoryCount()
{
    // A huge or unreadable N loads at once; a missing line in the middle reads empty.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.T21"));
    // Damaged on purpose: an N beyond the int range with key 1 missing, an N that is not a number,
    // a flag word and a check-box value that are not recognised, and 31 February.
    QVERIFY(writeBytes(path, "[ATCD_MED]\r\nN=999999999999\r\n0=Asthme\r\n2=HTA\r\n[ATCD_TTT]\r\nN=x\r\n0=Ventoline\r\n"
                             "1=ignored\r\n[DOSSIER]\r\nRHESUS=peut-etre\r\nSTERILITE=oui\r\n[RHESUS]\r\nDATE=31/02/2009\r\n"));
    const DossierValues v = readDossier(path, 0, kToday);
    // Key 1 is missing, so it becomes the empty middle line between keys 0 and 2.
    QCOMPARE(v.maladies, QStringLiteral("Asthme\r\n\r\nHTA"));
    // With N unreadable only key 0 is taken, and "1=ignored" does not appear.
    QCOMPARE(v.treatments, QStringLiteral("Ventoline"));
    QVERIFY(!v.rhesusPositive); // an unreadable answer reads as not answered
    // "oui" is not read as a ticked box.
    QVERIFY(!v.sterilite);
    QCOMPARE(v.rhoDate, kToday); // an impossible date gives today
}

void TestDossierSections::unwritableFileNamesThePath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.T21"));
    QVERIFY(writeBytes(path, "[IDENTITE]\r\nNOM=DUPONT\r\n"));
    // Making the file read-only is what makes the write fail.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    QString error;
    QVERIFY(!saveDossier(path, DossierValues{}, &error));
    // The failure message must contain the file path.
    QVERIFY2(error.contains(path), qPrintable(error));
    // After a failed save the file bytes must be exactly as they were before.
    QCOMPARE(readBytes(path), QByteArray("[IDENTITE]\r\nNOM=DUPONT\r\n"));
    // An empty path must also fail and must leave a non-empty message.
    QVERIFY(!saveDossier(QString(), DossierValues{}, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestDossierSections)
#include "tst_dossier_sections.moc"
