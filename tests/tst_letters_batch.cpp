// Batch letters: the real executable fills a template for a record without a display; the
// values are those of the record, its medical record, the settings and the practice; the rest
// of the template is kept byte for byte; nothing but the output is written; the failures give
// the batch reports' exit codes.
#include "LetterFixtures.h"
#include "ScriptSession.h"
#include "TestSupport.h"

#include "platform/RtfReader.h"
#include "reports/BatchReports.h"

#include <QTextDocument>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtTest>

using namespace testsupport;

namespace {

// Snapshots every entry under root, hidden and system ones included, recursing into subfolders:
// files map to their bytes, folders to "<dossier>" and anything else to "<autre>". Comparing two
// snapshots shows any entry created, removed or changed, which is how these tests prove a run
// wrote nothing but its output.
QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Keys are relative to root, such as "out/lettre.rtf", so they can be looked up and
        // compared whatever the sandbox's own location.
        entries.insert(QDir(root).relativeFilePath(path),
                       info.isFile() ? readBytes(path) : QByteArray(info.isDir() ? "<dossier>" : "<autre>"));
    }
    return entries;
}

} // namespace

class TestLettersBatch : public QObject {
    Q_OBJECT
private slots:
    void fillsTheTemplate();
    void failures_data();
    void failures();
    void sameLetterAsTheWindow_data();
    void sameLetterAsTheWindow();
    void nothingUnenteredIsPrinted_data();
    void nothingUnenteredIsPrinted();
};

void TestLettersBatch::fillsTheTemplate()
{
    LetterSandbox s;
    // A temporary copy an interrupted run left beside the output goes; a file of another shape stays.
    QDir().mkpath(QFileInfo(s.output()).path());
    writeBytes(s.output() + QStringLiteral(".Ab12Cd"), "{\\rtf1 half written");
    writeBytes(s.output() + QStringLiteral(".keep"), "mine");
    // Taken after both leftovers are written, so the leftover's disappearance and the new output
    // are the only differences expected at the end.
    const QMap<QString, QByteArray> before = tree(s.sandbox.root());
    const BatchRun r = runLetter(s.sandbox, {s.modele, s.record, s.output()});
    QVERIFY(!QFile::exists(s.output() + QStringLiteral(".Ab12Cd")));
    QCOMPARE(readBytes(s.output() + QStringLiteral(".keep")), QByteArray("mine"));
    // A successful run exits with Success and prints nothing on either stream.
    QCOMPARE(r.exitCode, int(batch::Success));
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QByteArray());
    const QByteArray letter = readBytes(s.output());
    // value() gives an empty string for a missing line, so a letter shorter than expected fails
    // the comparison instead of reading out of range.
    const QStringList lines = rtf::plainText(letter).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Mme HÉLÈNE MARTIN, 3 rue de l'Église"));
    QCOMPARE(lines.value(1), QStringLiteral("Groupe AB Rhésus NEGATIF, TOXO+, 2 Geste 1 Pare, parité 1, <ETHNIE>"));
    QCOMPARE(lines.value(2), QStringLiteral("Le 15 juin 2009, 22 SA le 21/11/2009, fin du 1er mois 03/09/2009"));
    QCOMPARE(lines.value(3), QStringLiteral("<NOM>"));
    // The header, which the reader leaves out, is kept and filled.
    QVERIFY(letter.contains("{\\header \\pard\\plain {\\insrsid7 Cabinet du Dr {DURAND} \\'96 {04 72 00 00 00}}\\par}"));
    // The accented capitals must be written as RTF hex escapes: É is 0xC9 and È is 0xC8 in
    // Windows-1252.
    QVERIFY(letter.contains("H\\'c9L\\'c8NE"));
    QMap<QString, QByteArray> after = tree(s.sandbox.root());
    // remove() returns the number of entries it removed, so 1 proves the output was created.
    QVERIFY(after.remove(QStringLiteral("out/lettre.rtf")) == 1);
    QVERIFY(before.contains(QStringLiteral("out/lettre.rtf.Ab12Cd")));
    QMap<QString, QByteArray> expected = before;
    expected.remove(QStringLiteral("out/lettre.rtf.Ab12Cd"));
    // With the new output taken out of the after snapshot and the leftover out of the before one,
    // the two must match entry for entry and byte for byte.
    QCOMPARE(after, expected);
}

void TestLettersBatch::failures_data()
{
    // Each row gives a setup step ("text", "clash" or none), arguments with placeholders that
    // failures() replaces by sandbox paths, the expected exit code and the start of the expected
    // error message.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The successful runs pass three arguments; two or four are refused as bad arguments.
    QTest::newRow("no output") << "" << QStringList{"%M", "%R"} << int(batch::BadArguments) << "velmarine: --letter attend";
    QTest::newRow("too many") << "" << QStringList{"%M", "%R", "%O", "x"} << int(batch::BadArguments) << "velmarine: --letter attend";
    QTest::newRow("missing template") << "" << QStringList{"%S/absent.rtf", "%R", "%O"} << int(batch::RecordUnreadable)
                                      << "velmarine: modèle illisible";
    QTest::newRow("not RTF") << "text" << QStringList{"%M", "%R", "%O"} << int(batch::RecordUnreadable)
                             << "velmarine: ce n'est pas un fichier RTF";
    QTest::newRow("missing record") << "" << QStringList{"%M", "%S/absent.t21", "%O"} << int(batch::RecordUnreadable)
                                    << "velmarine: fiche introuvable";
    // Naming the template as output must fail without touching it: the tree comparison in
    // failures() checks every entry afterwards.
    QTest::newRow("template as output") << "" << QStringList{"%M", "%R", "%M"} << int(batch::OutputFailed)
                                        << "velmarine: la sortie serait le modèle ou la fiche";
    // Per the row's name, the output names the record in other letter case; it must still be
    // refused as the record.
    QTest::newRow("record as output, other case") << "" << QStringList{"%M", "%R", "%W/SERUM.T21"} << int(batch::OutputFailed)
                                                  << "velmarine: la sortie serait le modèle ou la fiche";
    // With the "clash" setup, out/lettre.rtf already exists, and an output named LETTRE.rtf beside
    // it is refused rather than written.
    QTest::newRow("case clash") << "clash" << QStringList{"%M", "%R", "%S/out/LETTRE.rtf"} << int(batch::OutputFailed)
                                << "velmarine: un fichier du même nom à la casse près";
    // The output's folder does not exist, so the write fails.
    QTest::newRow("missing folder") << "" << QStringList{"%M", "%R", "%S/nulle/part.rtf"} << int(batch::OutputFailed)
                                    << "velmarine: impossible d'écrire";
}

void TestLettersBatch::failures()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    LetterSandbox s;
    // A template that is plain text, without an RTF header.
    if (situation == QLatin1String("text"))
        writeBytes(s.modele, "Madame <NOM>\r\n");
    if (situation == QLatin1String("clash"))
        writeBytes(s.output(QStringLiteral("lettre.rtf")), "lettre d'un autre jour");
    // %M, %R, %O, %W and %S stand for the template, the record, the default output, the work
    // folder and the sandbox root, so "%S/absent.rtf" names a file that was never created.
    for (QString& a : args)
        a.replace(QStringLiteral("%M"), s.modele)
            .replace(QStringLiteral("%R"), s.record)
            .replace(QStringLiteral("%O"), s.output())
            .replace(QStringLiteral("%W"), s.work)
            .replace(QStringLiteral("%S"), s.sandbox.root());
    // Taken after the setup step, so a failing run must leave every entry as it found it, the
    // "clash" file included.
    const QMap<QString, QByteArray> before = tree(s.sandbox.root());
    const BatchRun r = runLetter(s.sandbox, args);
    QCOMPARE(r.exitCode, exitCode);
    // Only the start of the message is checked, so text after it may vary; the whole error text is
    // printed when the check fails.
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QCOMPARE(tree(s.sandbox.root()), before);
}

void TestLettersBatch::sameLetterAsTheWindow_data()
{
    letterCases();
}

void TestLettersBatch::sameLetterAsTheWindow()
{
    QFETCH(QByteArray, templateBytes);
    QFETCH(QByteArray, recordEdit);
    LetterSandbox s;
    s.prepare(templateBytes, recordEdit);
    // Each row from letterCases() gives a template and a record edit; the batch letter and the
    // window's letter must read as the same lines.
    const BatchRun r = runLetter(s.sandbox, {s.modele, s.record, s.output()});
    QCOMPARE(r.exitCode, int(batch::Success));
    QTextDocument document;
    windowLetter(s, document);
    QCOMPARE(trimmedLines(rtf::plainText(readBytes(s.output()))), trimmedLines(document.toPlainText()));
}

void TestLettersBatch::nothingUnenteredIsPrinted_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("templateBytes");
    // In the first row, the serum record with SERO=Vrai turned to SERO=Faux, only NOM and LCC get
    // values: nine fields give MARTIN, seven empty fields and 62 mm between eight bars. In the
    // second, seven fields give MARTIN and six empty ones.
    QTest::addColumn<QString>("expected");
    // An identity and an ultrasound only: no blood group, serology, risk factor, weight or serum
    // result is printed.
    QTest::newRow("no medical record, no serum result")
        << readBytes(dataPath(QStringLiteral("batch/serum.t21"))).replace("SERO=Vrai", "SERO=Faux")
        << QByteArray("{\\rtf1\\ansi {<NOM>|<GROUPE>|<TOXO>|<RUBEOLE>|<TABAC>|<POIDS>|<TRIPLOTEST>|<RT21_TRIPLOTEST>|<LCC>}\\par}")
        << QStringLiteral("MARTIN||||||||62 mm");
    // An identity only: no length, translucency, ultrasound date or nuchal risk from the
    // sliders' starting values.
    QTest::newRow("no ultrasound")
        << QByteArray("[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\nDate de Naissance=03/02/1980\r\n[T21]\r\n"
                      "DOSSIER=MARTIN ANNE 2009 1G1P\r\n")
        << QByteArray("{\\rtf1\\ansi {<NOM>|<LCC>|<CN>|<DATE_ECHO1>|<SA_ECHO1>|<RT21_ECHO1>|<TRIPLOTEST>}\\par}")
        << QStringLiteral("MARTIN||||||");
}

void TestLettersBatch::nothingUnenteredIsPrinted()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, templateBytes);
    QFETCH(QString, expected);
    LetterSandbox s;
    writeBytes(s.record, record);
    writeBytes(s.modele, templateBytes);
    const BatchRun r = runLetter(s.sandbox, {s.modele, s.record, s.output()});
    QCOMPARE(r.exitCode, int(batch::Success));
    QTextDocument document;
    // The output is read back with the program's RTF reader and trimmed, so the comparison covers
    // exactly the fields and the bars between them.
    rtf::read(readBytes(s.output()), &document);
    QCOMPARE(document.toPlainText().trimmed(), expected);
}

QTEST_MAIN(TestLettersBatch)
#include "tst_letters_batch.moc"
