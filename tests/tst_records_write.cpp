/*
 * Checks how writeRecord saves a T21 record file and how readRecord gets it back. Screen holds
 * values as the window shows them, and stored() turns them into a StoredRecord through the text
 * forms. Every test writes such a record into a QTemporaryDir. The tests cover the exact bytes and
 * key order of a fresh file, a modification time taken from the clock, the keys and sections of an
 * existing file that survive a write, a read-only file left as it was, and a write-then-read round
 * trip over four data rows. init pins the clock to kToday at 10:00 and cleanup clears the pin.
 */
#include "records/RecordReader.h"
#include "records/StoredRecord.h"

#include "model/TextForms.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "TestSupport.h"

#include <QtTest>

using namespace records;

namespace {

// The day the clock is pinned to in init. stored() stamps the record at 09:05:03 on this day,
// before the pinned 10:00, so a test can tell a given stamp from one taken from the clock.
const QDate kToday(2009, 9, 15);

// What the window shows, as values; the record it saves is made from them with the text forms.
struct Screen {
    // The defaults are the plain row of roundTrip and the values behind the expected bytes of
    // freshFileKeyOrder. Every other row changes a copy.
    QString titre = "Mme", nom = "DUPONT", prenom = "MARIE";
    QDate born{1980, 3, 12};
    QString rue = "1 rue des Lilas", ville = "75001 PARIS";
    // The code keeps a trailing blank, which the writer has to quote (CODE="2009 1G1P ") so that
    // readRecord gets the blank back.
    QString age = "29 ans", code = "2009 1G1P ", recordName = "DUPONT MARIE 2009 1G1P";
    QDate measured{2009, 5, 4}, lastPeriod{2009, 2, 16}, conception{2009, 3, 2};
    bool regular = true;
    QString dpa = "23/11/2009";
    QDate serumDate{2009, 6, 8};
    QString geste = "1", pare = "1", foetuses = "1";
    bool history = false;
    QString labo = "LABO CENTRAL";
    // ntTenths is the nuchal measurement in tenths of a millimetre: 15 is written through
    // singleText(1.5) as "1,5" and is read back as nuqueTenths 15.
    int crl = 55, ntTenths = 15;
    bool markersNotDone = false;
    int serum = 1000;
    QString afp = "1", hcg = "1", ue3 = "1";
    bool serumShown = false, markersShown = false;

    // The median, multiple, ratio and risk fields get fixed texts, because roundTrip never
    // compares them. Every other field comes from the members above.
    StoredRecord stored() const
    {
        using namespace textforms;
        StoredRecord r;
        r.titre = titre;
        r.nom = nom;
        r.prenom = prenom;
        r.dateNaissance = dateText(born);
        r.rue = rue;
        r.ville = ville;
        r.dateModification = dateTimeText(QDateTime(kToday, QTime(9, 5, 3)));
        r.ageCalendaire = age;
        r.code = code;
        r.recordName = recordName;
        r.dateReference = dateText(measured);
        r.dateDR = dateText(lastPeriod);
        // The regular-cycles and markers flags are written as "1" or "0" here. The history and
        // serum flags go through flagText, which the expected bytes show as "Faux" for false.
        r.cyclesReguliers = regular ? "1" : "0";
        r.ddg = dateText(conception);
        r.datePresumeeAccouchement = dpa;
        r.dateTriploTest = dateText(serumDate);
        r.geste = geste;
        r.pare = pare;
        r.nombreFoetus = foetuses;
        r.atcdT21 = flagText(history);
        r.labo = labo;
        r.longueurCC = QString::number(crl);
        r.nuqueMediane = "1,6";
        r.nuqueMesuree = singleText(ntTenths / 10.0);
        r.multipleMediane = "0,9375";
        r.rapportVraisemblance = "0,52";
        r.risqueNuque = "1/1500";
        r.marqueursNonFaits = markersNotDone ? "1" : "0";
        r.seroTest = QString::number(serum);
        r.risqueCombine = "1/2000";
        r.afp = afp;
        r.hcg = hcg;
        r.ue3 = ue3;
        r.sero = flagText(serumShown);
        r.marqueurs = markersShown ? "1" : "0";
        return r;
    }
};

} // namespace

// Registers Screen so that roundTrip_data can use it as a column type and roundTrip can QFETCH it.
Q_DECLARE_METATYPE(Screen)

class TstRecordsWrite : public QObject {
    Q_OBJECT

private slots:
    // Each test runs with the clock pinned. cleanup clears the pin by passing an empty QDateTime.
    void init() { clock_service::setFixed(QDateTime(kToday, QTime(10, 0))); }
    void cleanup() { clock_service::setFixed({}); }

    void freshFileKeyOrder();
    void modificationTimeFromClock();
    void keepsOtherSections();
    void readOnlyRefused();
    void roundTrip_data();
    void roundTrip();
};

// A write into a file that does not exist yet must produce exactly these bytes: sections IDENTITE,
// T21, DOSSIER, LABO and AFFICHAGE in that order, keys in a fixed order, and CRLF line ends.
void TstRecordsWrite::freshFileKeyOrder()
{
    QTemporaryDir work;
    const QString path = work.filePath("DUPONT MARIE 2009 1G1P.T21");
    QString error;
    QVERIFY2(writeRecord(path, Screen().stored(), &error), qPrintable(error));
    const QString expected = QStringLiteral(
        "[IDENTITE]\r\nTITRE=Mme\r\nNOM=DUPONT\r\nPRENOM=MARIE\r\nDate de Naissance=12/03/1980\r\n"
        "RUE=1 rue des Lilas\r\nVILLE=75001 PARIS\r\n"
        "[T21]\r\nDate de Modification=15/09/2009 09:05:03\r\nAge Calendaire=29 ans\r\n"
        "CODE=\"2009 1G1P \"\r\nDOSSIER=DUPONT MARIE 2009 1G1P\r\nDate de Référence=04/05/2009\r\n"
        "Date DR=16/02/2009\r\nCR=1\r\nDDG=02/03/2009\r\nDate Présumée de l'Accouchement=23/11/2009\r\n"
        "Date du TriploTest=08/06/2009\r\n"
        "Longueur Crânio-Caudale (mm)=55\r\nNuque Médiane pour cette LCC (mm)=1,6\r\n"
        "Nuque Mesurée (mm)=1,5\r\nMultiple de la Médiane=0,9375\r\nRapport de Vraisemblance=0,52\r\n"
        "Conversion en Risque relatif lié a la Nuque=1/1500\r\nMarqueurs Non Faits=0\r\nSéroTest=1000\r\n"
        "Conversion en Risque relatif Combiné après sérotest=1/2000\r\nAFP=1\r\nHCG=1\r\nUE3=1\r\n"
        // The street and the town also in their older place, which older readers take.
        "RUE=1 rue des Lilas\r\nVILLE=75001 PARIS\r\n"
        "[DOSSIER]\r\nGESTE=1\r\nPARE=1\r\nNOMBRE=1\r\nATCD_T21=Faux\r\n"
        "[LABO]\r\nNOM=LABO CENTRAL\r\n"
        "[AFFICHAGE]\r\nSERO=Faux\r\nMARQUEURS=0\r\n");
    // The expected text is encoded to Windows-1252 before the byte comparison, so each accented
    // letter in a key must take one byte in the file.
    QCOMPARE(testsupport::readBytes(path), api_Profiles::toWindows1252(expected));
}

// With dateModification cleared, the writer stamps the file from the pinned clock, 15/09/2009
// 10:00:00, instead of leaving the key empty.
void TstRecordsWrite::modificationTimeFromClock()
{
    QTemporaryDir work;
    const QString path = work.filePath("X.T21");
    StoredRecord r = Screen().stored();
    r.dateModification.clear();
    QVERIFY(writeRecord(path, r));
    QCOMPARE(api_Profiles::readIni("T21", "Date de Modification", "", path), QString("15/09/2009 10:00:00"));
}

// Writing into an existing file changes only the keys the writer sets. The T21 NOM key and the
// CONGES and DOCUMENTS sections stay untouched, and the measured nuchal value is replaced where it
// already stood.
void TstRecordsWrite::keepsOtherSections()
{
    QTemporaryDir work;
    const QString path = work.filePath("X.T21");
    // The literal is split right after the \xE9 escape because a hex escape would otherwise also
    // take the following 'e' as a hex digit.
    const QByteArray before = "[T21]\r\nNOM=ANCIEN\r\nNuque Mesur\xE9" "e (mm)=3\r\n"
                              "[CONGES]\r\nDEBUT=01/10/2009\r\n[DOCUMENTS]\r\n1=a.pdf\r\n";
    QVERIFY(testsupport::writeBytes(path, before));
    QVERIFY(writeRecord(path, Screen().stored()));
    QCOMPARE(api_Profiles::readIni("T21", "NOM", "", path), QString("ANCIEN"));
    QCOMPARE(api_Profiles::readIni("T21", "Nuque Mesurée (mm)", "", path), QString("1,5"));
    QCOMPARE(api_Profiles::readIni("CONGES", "DEBUT", "", path), QString("01/10/2009"));
    QCOMPARE(api_Profiles::readIni("DOCUMENTS", "1", "", path), QString("a.pdf"));
    // The first two lines keep their order, so the replaced value stays in its old position and is
    // not moved or appended.
    QVERIFY(testsupport::readBytes(path).startsWith("[T21]\r\nNOM=ANCIEN\r\nNuque Mesur\xE9" "e (mm)=1,5\r\n"));
}

// A write to a read-only file must fail with an error message and leave the file's bytes as they
// were.
void TstRecordsWrite::readOnlyRefused()
{
    QTemporaryDir work;
    const QString path = work.filePath("X.T21");
    QVERIFY(testsupport::writeBytes(path, "[T21]\r\nNOM=A\r\n"));
    // The check below means something only if the file really became read-only, so this step must
    // succeed.
    QVERIFY(paths::setReadOnly(path, true));
    QString error;
    QVERIFY(!writeRecord(path, Screen().stored(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(testsupport::readBytes(path), QByteArray("[T21]\r\nNOM=A\r\n"));
}

void TstRecordsWrite::roundTrip_data()
{
    QTest::addColumn<Screen>("screen");
    Screen plain;
    QTest::newRow("before the serum test") << plain;

    Screen serum;
    serum.serumShown = true;
    serum.serum = 250;
    serum.serumDate = QDate(2009, 6, 20);
    serum.labo = "BIO-LAB";
    QTest::newRow("with serum") << serum;

    // Starts from the serum row, so the serum value, its date and the laboratory carry over into
    // this row.
    Screen full = serum;
    full.history = true;
    full.markersShown = true;
    full.markersNotDone = true;
    full.afp = "0,85";
    full.hcg = "2,1";
    full.ue3 = "0,7";
    full.regular = false;
    full.geste = "3";
    full.pare = "2";
    full.foetuses = "2";
    full.code = "2009 3G2P ";
    // Accented names check that letters outside ASCII survive both the write and the read.
    full.recordName = "LÉONARD HÉLÈNE 2009 3G2P";
    full.nom = "LÉONARD";
    full.prenom = "HÉLÈNE";
    full.titre = "Mlle";
    full.ville = "ÉVRY";
    full.crl = 84;
    full.ntTenths = 23;
    QTest::newRow("history, markers, accents") << full;

    Screen edges = plain;
    edges.crl = 20;        // below any slider: bounded by the window, read back as stored
    edges.ntTenths = 95;
    edges.serum = 5;
    edges.rue = "";
    edges.labo = "";
    QTest::newRow("edge values") << edges;
}

// Each row is written, read back and compared field by field with the values it started from.
void TstRecordsWrite::roundTrip()
{
    QFETCH(Screen, screen);
    QTemporaryDir work;
    const QString path = work.filePath("R.T21");
    QVERIFY(writeRecord(path, screen.stored()));

    // No row uses these context dates, so any compared date that came from them instead of from
    // the file would fail its comparison.
    LoadContext before;
    before.measurementDate = QDate(2001, 1, 1);
    before.lastPeriodDate = QDate(2001, 1, 1);
    before.birthDate = QDate(1970, 1, 1);
    const LoadedRecord r = readRecord(path, before);
    // An empty lastError and a true fileFound show the read went through before any field is
    // compared.
    QVERIFY2(r.lastError.isEmpty(), qPrintable(r.lastError));
    QVERIFY(r.fileFound);
    QCOMPARE(r.titre, screen.titre);
    QCOMPARE(r.nom, screen.nom);
    QCOMPARE(r.prenom, screen.prenom);
    QCOMPARE(r.birthDate, std::optional<QDate>(screen.born));
    QCOMPARE(r.rue, screen.rue);
    QCOMPARE(r.ville, screen.ville);
    QCOMPARE(r.code, screen.code); // the writer quotes a value with blanks at its ends
    QCOMPARE(r.recordName, screen.recordName);
    QVERIFY(!r.identityFromName);
    QCOMPARE(r.dateReference, std::optional<QDate>(screen.measured));
    QCOMPARE(r.dateDR, std::optional<QDate>(screen.lastPeriod));
    QCOMPARE(r.cyclesReguliers, std::optional<bool>(screen.regular));
    QCOMPARE(r.ddg, std::optional<QDate>(screen.conception));
    QCOMPARE(r.datePresumeeAccouchement, screen.dpa);
    QCOMPARE(r.dateTriploTest, std::optional<QDate>(screen.serumDate));
    QCOMPARE(r.geste, screen.geste);
    QCOMPARE(r.pare, screen.pare);
    QCOMPARE(r.nombreFoetus, screen.foetuses);
    QCOMPARE(r.atcdT21, std::optional<bool>(screen.history));
    QCOMPARE(r.labo, screen.labo);
    QCOMPARE(r.longueurCC, std::optional<int>(screen.crl));
    QCOMPARE(r.nuqueTenths, std::optional<int>(screen.ntTenths));
    QCOMPARE(r.seroTest, std::optional<int>(screen.serum));
    QCOMPARE(r.marqueursNonFaits, std::optional<bool>(screen.markersNotDone));
    QCOMPARE(r.afp, std::optional<QString>(screen.afp));
    QCOMPARE(r.hcg, std::optional<QString>(screen.hcg));
    QCOMPARE(r.ue3, std::optional<QString>(screen.ue3));
    QCOMPARE(r.sero, std::optional<bool>(screen.serumShown));
    QCOMPARE(r.marqueurs, std::optional<bool>(screen.markersShown));
}

QTEST_GUILESS_MAIN(TstRecordsWrite)
#include "tst_records_write.moc"
