/*
 * Checks the naming rules for records through table-driven cases. recordCode builds the year and
 * pregnancy code. recordName joins surname, first name and code into a name cleaned for use as a
 * file name and as an INI section or key. recordPath turns a name into a path in the work folder,
 * or refuses it. patientFolderName builds the patient folder name, and identityFromRecordName
 * splits a record name back into its parts.
 */
#include "records/RecordNaming.h"

#include "platform/Ini.h"
#include "TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace records;

class TstRecordsNaming : public QObject {
    Q_OBJECT

private slots:
    void code_data();
    void code();
    void name_data();
    void name();
    void path_data();
    void path();
    void pathFindsOtherCase();
    void folderName_data();
    void folderName();
    void identity_data();
    void identity();
};

void TstRecordsNaming::code_data()
{
    QTest::addColumn<QDate>("measured");
    QTest::addColumn<QString>("geste");
    QTest::addColumn<QString>("pare");
    QTest::addColumn<QString>("expected");
    // The code is the year, the geste count with G, the pare count with P, and a trailing blank;
    // day and month are dropped, so 2009-05-04 with "1" and "1" gives "2009 1G1P ".
    QTest::newRow("first pregnancy") << QDate(2009, 5, 4) << "1" << "1" << "2009 1G1P ";
    QTest::newRow("2G1P") << QDate(2009, 12, 31) << "2" << "1" << "2009 2G1P ";
    QTest::newRow("two digits") << QDate(2010, 1, 1) << "12" << "10" << "2010 12G10P ";
}

void TstRecordsNaming::code()
{
    QFETCH(QDate, measured);
    QFETCH(QString, geste);
    QFETCH(QString, pare);
    QFETCH(QString, expected);
    QCOMPARE(recordCode(measured, geste, pare), expected);
}

void TstRecordsNaming::name_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // The parts are joined by single blanks and the result is trimmed, so the code's trailing
    // blank disappears.
    QTest::newRow("usual") << "DUPONT" << "MARIE" << "2009 2G1P " << "DUPONT MARIE 2009 2G1P";
    // An empty first name leaves two blanks in the middle; only the ends are trimmed.
    QTest::newRow("no first name") << "DUPONT" << "" << "2009 1G1P " << "DUPONT  2009 1G1P";
    QTest::newRow("blanks around") << "  DUPONT" << "MARIE" << "2009 1G1P   " << "DUPONT MARIE 2009 1G1P";
    // Slashes and backslashes become "-", so "../../etc" stays a single name, "..-..-etc X", that
    // cannot climb out of the folder.
    QTest::newRow("slash") << "DU/PONT" << "MARIE" << "2009 1G1P " << "DU-PONT MARIE 2009 1G1P";
    QTest::newRow("backslash") << "DU\\PONT" << "MA\\RIE" << "" << "DU-PONT MA-RIE";
    QTest::newRow("climbing out") << "../../etc" << "X" << "" << "..-..-etc X";
    // A result that is "." or "..", even after trimming blanks, is refused as an empty name, while
    // "..." is kept.
    QTest::newRow("dot") << "." << "" << "" << "";
    QTest::newRow("dot dot") << ".." << "" << "" << "";
    QTest::newRow("dot dot and blanks") << "  .." << " " << " " << "";
    QTest::newRow("nothing") << "" << "" << "" << "";
    QTest::newRow("dots are fine inside") << "..." << "" << "" << "...";
    QTest::newRow("accents") << "LÉONARD" << "HÉLÈNE" << "2009 1G1P " << "LÉONARD HÉLÈNE 2009 1G1P";
    // The record name is a section of historique.ini and a key of statistiques.ini.
    QTest::newRow("equals sign") << "martin=durand" << "" << "" << "martin-durand";
    // Brackets become parentheses so the name cannot open a new INI section.
    QTest::newRow("brackets") << "[CN]" << "MARTIN" << "ANNE" << "(CN) MARTIN ANNE";
    // A semicolon is replaced only when it would come first after trimming, where an INI reader
    // would take it as a comment; inside the name it stays.
    QTest::newRow("leading semicolon") << ";MARTIN" << "ANNE" << "" << "-MARTIN ANNE";
    QTest::newRow("semicolon after blanks") << "  ;MARTIN" << "" << "" << "-MARTIN";
    QTest::newRow("semicolon inside") << "MAR;TIN" << "" << "" << "MAR;TIN";
    // Each control character becomes a blank, so "\r\n" adds two blanks, and with the separator
    // there are three between MARIE and 2009.
    QTest::newRow("line break") << "MARTIN" << "MARIE\r\n" << "2009 1G1P " << "MARTIN MARIE   2009 1G1P";
    // The tab and the escape character become blanks and "[" becomes "(", giving "MAR TIN" plus a
    // separator plus " (31mANNE".
    QTest::newRow("tab and escape") << "MAR\tTIN" << "\x1b[31mANNE" << "" << "MAR TIN  (31mANNE";
    QTest::newRow("only control characters") << "\n\r" << "" << "" << "";
}

void TstRecordsNaming::name()
{
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(recordName(nom, prenom, code), expected);
}

void TstRecordsNaming::path_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // relative to the work folder; "" = refused
    QTest::newRow("usual") << "DUPONT MARIE 2009 2G1P" << "DUPONT MARIE 2009 2G1P.T21";
    // Names read from a file get the same cleaning before ".T21" is appended.
    QTest::newRow("slash from a file") << "../DUPONT" << "..-DUPONT.T21";
    QTest::newRow("backslash from a file") << "..\\..\\DUPONT" << "..-..-DUPONT.T21";
    QTest::newRow("dot") << "." << "";
    QTest::newRow("dot dot") << ".." << "";
    QTest::newRow("missing name") << api_Profiles::nulText() << "";
    QTest::newRow("INI structure from a file") << "[CN] MARTIN=ANNE" << "(CN) MARTIN-ANNE.T21";
    QTest::newRow("line break from a file") << "MARTIN\nANNE" << "MARTIN ANNE.T21";
    QTest::newRow("empty") << "" << "";
}

void TstRecordsNaming::path()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir work;
    const QString built = recordPath(work.path(), name);
    // A refusal is a null QString; otherwise the path is the work folder, "/", and the cleaned
    // name with its extension.
    QCOMPARE(built, expected.isEmpty() ? QString() : work.path() + u'/' + expected);
}

void TstRecordsNaming::pathFindsOtherCase()
{
    QTemporaryDir work;
    QVERIFY(testsupport::writeBytes(work.filePath("DUPONT MARIE 2009 1G1P.t21"), "[T21]\r\n"));
    // When a file with the same name but a lowercase extension already exists, recordPath returns
    // that file instead of building ".T21".
    QCOMPARE(recordPath(work.path(), "DUPONT MARIE 2009 1G1P"), work.filePath("DUPONT MARIE 2009 1G1P.t21"));
}

void TstRecordsNaming::folderName_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QDate>("born");
    QTest::addColumn<QString>("expected");
    // The folder name is surname, first name and birth date as dd-MM-yyyy.
    QTest::newRow("usual") << "DUPONT" << "MARIE" << QDate(1980, 3, 12) << "DUPONT MARIE 12-03-1980";
    QTest::newRow("slash in name") << "A/B" << "C\\D" << QDate(1980, 3, 12) << "A-B C-D 12-03-1980";
    // Here ".." is kept, and the empty first name leaves two blanks before the date.
    QTest::newRow("dots") << ".." << "" << QDate(1975, 12, 1) << "..  01-12-1975";
}

void TstRecordsNaming::folderName()
{
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QDate, born);
    QFETCH(QString, expected);
    QCOMPARE(patientFolderName(nom, prenom, born), expected);
}

void TstRecordsNaming::identity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("code");
    // The first word is the surname, the second the first name, and the rest is the code.
    QTest::newRow("full") << "DUPONT MARIE 2009 1G1P" << "DUPONT" << "MARIE" << "2009 1G1P";
    QTest::newRow("no code") << "DUPONT MARIE" << "DUPONT" << "MARIE" << "";
    QTest::newRow("one word") << "DUPONT" << "DUPONT" << "" << "";
    // Two blanks give an empty first name, matching what recordName produces for an empty first
    // name.
    QTest::newRow("two blanks") << "DUPONT  2009 1G1P" << "DUPONT" << "" << "2009 1G1P";
    QTest::newRow("missing") << api_Profiles::nulText() << "" << "" << "";
}

void TstRecordsNaming::identity()
{
    QFETCH(QString, name);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QString, code);
    QCOMPARE(identityFromRecordName(name), (NameIdentity{nom, prenom, code}));
}

QTEST_GUILESS_MAIN(TstRecordsNaming)
#include "tst_records_naming.moc"
