/*
 * Checks listRecords, which lists the record files of a work folder, and filterRecords, which
 * narrows a list of record names by what the user typed. kNames is used both as files written to a
 * temporary folder and as the filter's input. The search test also runs each case through
 * paths::matchesPattern with searchPattern(typed), so the typed filter and the file list's pattern
 * must agree, order included.
 */
#include "records/RecordList.h"

#include "platform/Paths.h"
#include "TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace records;

namespace {

// The names mix upper and lower case, accents, a lowercase ".t21" extension and a name that itself
// contains "T21", so case folding and extension handling are both exercised.
const QStringList kNames = {"DUPONT MARIE 2009 1G1P.T21", "ADUPUY ANNE 2008 2G1P.t21", "DURAND LEA 2009 1G1P.T21",
                            "dupuis eve 2010 1G1P.T21",  "LÉONARD HÉLÈNE 2009 1G1P.T21", "T21 TEST.T21",
                            "MARTIN JEANNE 2008 1G0P.T21"};

} // namespace

class TstRecordsList : public QObject {
    Q_OBJECT

private slots:
    void listsRecordFilesOnly();
    void noWorkFolder();
    void search_data();
    void search();
};

void TstRecordsList::listsRecordFilesOnly()
{
    QTemporaryDir work;
    for (const QString& name : kNames)
        QVERIFY(testsupport::writeBytes(work.filePath(name), "[T21]\r\n"));
    // These are decoys the list must skip: another extension, a trailing ".bak", a hidden dot
    // file, a file inside a subfolder, and a folder whose name ends in ".T21".
    QVERIFY(testsupport::writeBytes(work.filePath("notes.txt"), "x"));
    QVERIFY(testsupport::writeBytes(work.filePath("DUPONT.T21.bak"), "x"));
    QVERIFY(testsupport::writeBytes(work.filePath(".cache.T21"), "x"));
    QVERIFY(testsupport::writeBytes(work.filePath("DATA/INSIDE.T21"), "x"));
    QVERIFY(QDir(work.path()).mkdir("FOLDER.T21"));
    // The expected list is sorted without regard to case, so "dupuis" falls between "DUPONT" and
    // "DURAND", while each extension keeps its case from disk.
    QCOMPARE(listRecords(work.path()),
             (QStringList{"ADUPUY ANNE 2008 2G1P.t21", "DUPONT MARIE 2009 1G1P.T21", "dupuis eve 2010 1G1P.T21",
                          "DURAND LEA 2009 1G1P.T21", "LÉONARD HÉLÈNE 2009 1G1P.T21", "MARTIN JEANNE 2008 1G0P.T21",
                          "T21 TEST.T21"}));
}

void TstRecordsList::noWorkFolder()
{
    // An empty path, which QDir would read as the current directory, must give no names at all.
    QVERIFY(listRecords(QString()).isEmpty());
}

void TstRecordsList::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing typed") << "" << kNames;
    // Matching ignores case and may start anywhere in the name, so "ADUPUY" matches; the results
    // keep kNames order and are not sorted.
    QTest::newRow("dup") << "dup"
                         << QStringList{"DUPONT MARIE 2009 1G1P.T21", "ADUPUY ANNE 2008 2G1P.t21",
                                        "dupuis eve 2010 1G1P.T21"};
    QTest::newRow("DUP") << "DUP"
                         << QStringList{"DUPONT MARIE 2009 1G1P.T21", "ADUPUY ANNE 2008 2G1P.t21",
                                        "dupuis eve 2010 1G1P.T21"};
    QTest::newRow("accent in any case") << "hél" << QStringList{"LÉONARD HÉLÈNE 2009 1G1P.T21"};
    QTest::newRow("inside the name") << "2G1P" << QStringList{"ADUPUY ANNE 2008 2G1P.t21"};
    // ".T2" finds nothing because the extension is not searched, while "t21" on the next row
    // matches only the name T21 TEST.
    QTest::newRow("not in the extension") << ".T2" << QStringList{};
    QTest::newRow("t21 in the name") << "t21" << QStringList{"T21 TEST.T21"};
    // "d?r" needs a d, any one character, then an r, which only "DUR" in DURAND provides.
    QTest::newRow("wildcard ?") << "d?r" << QStringList{"DURAND LEA 2009 1G1P.T21"};
    QTest::newRow("wildcard *") << "MA*1G0" << QStringList{"MARTIN JEANNE 2008 1G0P.T21"};
    QTest::newRow("no match") << "zzz" << QStringList{};
    // Only the MARTIN record is expected here, not DURAND LEA, even though "LEA" alone would match
    // it.
    QTest::newRow("patterns separated") << "LEA;MARTIN" << QStringList{"MARTIN JEANNE 2008 1G0P.T21"};
}

void TstRecordsList::search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QCOMPARE(filterRecords(kNames, typed), expected);
    // The same rule as the file list's pattern.
    QStringList byPattern;
    for (const QString& name : kNames) {
        if (paths::matchesPattern(name, searchPattern(typed)))
            byPattern << name;
    }
    QCOMPARE(byPattern, expected);
}

QTEST_GUILESS_MAIN(TstRecordsList)
#include "tst_records_list.moc"
