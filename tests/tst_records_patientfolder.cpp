/*
 * Checks runPatientFolderStep, which creates or reuses a patient folder under a data folder and
 * writes an _INDEX.INI into it. Each test works in temporary folders and reads the outcome both
 * from the returned result (ok, error, folder, folderName, indexWritten) and from the disk. The
 * cases cover first creation, reuse by a later pregnancy, reuse of a folder whose name differs
 * only in case, refusals that must leave the disk untouched, and symbolic links that lead inside
 * or outside the work folder.
 */
#include "records/PatientFolder.h"

#include "platform/Ini.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace records;

namespace {
// A fixed clock makes the DATE written into the index predictable.
const QDateTime kNow(QDate(2009, 9, 15), QTime(9, 5, 3));
}

class TstRecordsPatientFolder : public QObject {
    Q_OBJECT

private slots:
    void createsFolderAndIndex();
    void sharedByTwoPregnancies();
    void reusesFolderOfOtherCase();
    void refusals_data();
    void refusals();
    void linksOnTheWay_data();
    void linksOnTheWay();
};

void TstRecordsPatientFolder::createsFolderAndIndex()
{
    QTemporaryDir work;
    const QString data = work.filePath("DATA"); // not there yet: created
    const auto r = runPatientFolderStep(data, "DUPONT", "MARIE", QDate(1980, 3, 12), kNow);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.folderName, QString("DUPONT MARIE 12-03-1980"));
    QCOMPARE(r.folder, data + "/DUPONT MARIE 12-03-1980");
    QVERIFY(QFileInfo(r.folder).isDir());
    QVERIFY(r.indexWritten);
    // The index is expected with CRLF line endings, the birth date as dd/MM/yyyy, and the file
    // date and time taken from kNow.
    QCOMPARE(testsupport::readBytes(r.folder + "/_INDEX.INI"),
             QByteArray("[IDENTITE]\r\nNOM=DUPONT\r\nPRENOM=MARIE\r\nDATE_NAISS=12/03/1980\r\n"
                        "[FICHIER]\r\nDATE=15/09/2009 09:05:03\r\n"));
}

void TstRecordsPatientFolder::sharedByTwoPregnancies()
{
    QTemporaryDir work;
    const QString data = work.filePath("DATA");
    const auto first = runPatientFolderStep(data, "DUPONT", "MARIE", QDate(1980, 3, 12), kNow);
    QVERIFY(testsupport::writeBytes(first.folder + "/report.html", "x"));
    // The second run is 300 days later: 2009-09-15 plus 300 days is 2010-07-12, which the index
    // DATE must show.
    const auto second = runPatientFolderStep(data, "DUPONT", "MARIE", QDate(1980, 3, 12), kNow.addDays(300));
    QVERIFY(second.ok());
    QCOMPARE(second.folder, first.folder);
    // The file added to the folder survives, and the index DATE takes the second run's time.
    QVERIFY(QFileInfo::exists(first.folder + "/report.html"));
    QCOMPARE(api_Profiles::readIni("FICHIER", "DATE", "", second.folder + "/_INDEX.INI"),
             QString("12/07/2010 09:05:03"));
}

void TstRecordsPatientFolder::reusesFolderOfOtherCase()
{
    QTemporaryDir work;
    // Both the data folder and the patient folder exist only in lowercase; the step must reuse
    // them rather than create uppercase copies, which is why only "data" may be listed at the end.
    QVERIFY(QDir(work.path()).mkpath("data/dupont marie 12-03-1980"));
    const auto r = runPatientFolderStep(work.filePath("DATA"), "DUPONT", "MARIE", QDate(1980, 3, 12), kNow);
    QVERIFY(r.ok());
    QCOMPARE(r.folder, work.filePath("data/dupont marie 12-03-1980"));
    QCOMPARE(QDir(work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"data"});
}

void TstRecordsPatientFolder::refusals_data()
{
    QTest::addColumn<QString>("dataFolder"); // relative to a temporary folder; "" = none
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::newRow("no data folder") << "" << "DUPONT" << "MARIE";
    // The parent of the data folder does not exist, and the step must not create it.
    QTest::newRow("missing work folder") << "gone/DATA" << "DUPONT" << "MARIE";
    QTest::newRow("a file in the way") << "file" << "DUPONT" << "MARIE";
}

void TstRecordsPatientFolder::refusals()
{
    QFETCH(QString, dataFolder);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QTemporaryDir work;
    QVERIFY(testsupport::writeBytes(work.filePath("file"), "x"));
    const QString data = dataFolder.isEmpty() ? QString() : work.filePath(dataFolder);
    const auto r = runPatientFolderStep(data, nom, prenom, QDate(1980, 3, 12), kNow);
    QVERIFY(!r.ok());
    QVERIFY(r.folder.isEmpty());
    // A refusal must leave the work folder exactly as it was, holding only the file made above.
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"file"});
}

void TstRecordsPatientFolder::linksOnTheWay_data()
{
    QTest::addColumn<QString>("link");  // "DATA" or the patient folder
    QTest::addColumn<bool>("leadsOut"); // to a folder outside the work folder, or inside it
    const QString patient = QStringLiteral("DATA/DUPONT MARIE 12-03-1980");
    QTest::newRow("DATA leading outside") << "DATA" << true;
    QTest::newRow("patient folder leading outside") << patient << true;
    QTest::newRow("DATA moved within the work folder") << "DATA" << false;
    QTest::newRow("patient folder within the work folder") << patient << false;
    // An empty link stands for the case where the chosen work folder is itself reached through a
    // link.
    QTest::newRow("the work folder itself reached through a link") << "" << false;
}

void TstRecordsPatientFolder::linksOnTheWay()
{
    QFETCH(QString, link);
    QFETCH(bool, leadsOut);
    QTemporaryDir work;
    QTemporaryDir elsewhere;
    QVERIFY(QDir(work.path()).mkpath("DATA"));
    // The link target is either a separate temporary folder or ARCHIVES inside the work folder.
    const QString target = leadsOut ? elsewhere.path() : work.filePath("ARCHIVES");
    QVERIFY(QDir().mkpath(target));
    QString data = work.filePath("DATA");
    if (link.isEmpty()) {
        // The work folder the user chose is itself a link: the rule starts below it.
        QVERIFY(QFile::link(work.path(), elsewhere.filePath("travail")));
        data = elsewhere.filePath("travail/DATA");
    } else {
        // DATA is removed first so the link can take its name.
        if (link == "DATA")
            QVERIFY(QDir(work.filePath("DATA")).removeRecursively());
        QVERIFY(QFile::link(target, work.filePath(link)));
    }
    const auto r = runPatientFolderStep(data, "DUPONT", "MARIE", QDate(1980, 3, 12), kNow);
    if (!leadsOut) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(QFileInfo::exists(r.folder + "/_INDEX.INI"));
        return;
    }
    QVERIFY(!r.ok());
    // The error names the link by its path inside the work folder.
    QCOMPARE(r.error, QStringLiteral("Le lien symbolique mène hors du dossier de travail : ") + work.filePath(link));
    // Nothing at all, hidden files included, may be written outside the work folder.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TstRecordsPatientFolder)
#include "tst_records_patientfolder.moc"
