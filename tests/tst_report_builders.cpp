// Report builders: the clipboard text, the two HTML sheets and the HPRIM file, compared byte
// for byte with hand-written expected files, plus the edge cases of their lines.
#include "TestSupport.h"

#include "core/Windows1252.h"
#include "reports/HprimReport.h"
#include "reports/HtmlReport.h"
#include "reports/TextReport.h"

#include <QtTest>

#include <functional>

namespace {

// Takes its arguments day first, in the order the French dates in the reports are written, and
// hands them to QDate in year, month, day order.
QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

// Values as the main window shows them for each recorded case of tests/data/reports/.
ReportSnapshot noSerum()
{
    // Snapshot of the sans_serum case. The integrated denominators at the ultrasound and
    // triple-test dates keep their defaults here.
    ReportSnapshot s;
    s.recordName = QStringLiteral("DUPONT MARIE 2009 1G1P");
    s.dt_DDN = d(9, 3, 1974);
    s.Age = QStringLiteral("35 ans ");
    s.rr_AGE = QStringLiteral("1/384 a terme");
    s.rr_age_1 = QStringLiteral("a 12 S.A = 1/268");
    s.rr_age_2 = QStringLiteral("a 14,9 S.A = 1/294");
    // The probabilities are the fractions behind the texts: 0.0026066 is about 1/383.6, which
    // matches "1/384" in rr_AGE.
    s.ageRiskAtTerm = 0.0026066164649859217;
    s.ageRiskAtUltrasound = 0.0037249610933829187;
    s.ageRiskAtTripleTest = 0.003399280435151881;
    s.DT_DATE = d(12, 3, 2009);
    s.LCC = QStringLiteral("55 mm");
    s.CN = QStringLiteral("1,5 mm");
    s.label_sa_cn = QStringLiteral("12 S.A");
    s.ultrasoundGestationalAge = 12.0f;
    s.ultrasoundStartOfPregnancy = d(1, 1, 2009);
    s.measuredNuchal = 1.5f;
    s.medianNuchal = 1.5f;
    // The multiple of the median is the measured nuchal over the median one: 1.5 / 1.5 = 1.
    s.mom = 1.0;
    s.nuchalLikelihoodRatio = 0.21995548865777464;
    s.rr_CN = QStringLiteral("1/1744 a terme");
    s.rr_cn_1 = QStringLiteral("a 12 S.A = 1/1221");
    s.rr_cn_2 = QStringLiteral("a 14,9 S.A = 1/1337");
    s.nuchalRiskAtTerm = 0.0005733395983;
    s.nuchalRiskAtUltrasound = 0.000819325637527125;
    s.nuchalRiskAtTripleTest = 0.0007476903891994539;
    s.rr_MS = QStringLiteral("1");
    s.serumRisk = 1.0;
    s.RV_MS = QStringLiteral("294,18");
    s.listLABOS = QStringLiteral("Labo");
    s.rr_RI = QStringLiteral("1/5 a terme");
    s.rr_ri_1 = QStringLiteral("0");
    s.rr_ri_2 = QStringLiteral("0");
    s.integratedDenominator = 5;
    // A status message holding the record's path and its save result. The HPRIM header copies it
    // as one line of its own.
    s.statusMSG = QStringLiteral("/home/cabinet/T21/DUPONT MARIE 2009 1G1P.T21 => Enregistrée");
    return s;
}

ReportSnapshot fullSerum()
{
    // Snapshot of the serum_complet case, with a serum result and all three integrated
    // denominators set.
    ReportSnapshot s;
    s.recordName = QStringLiteral("MARTIN SOPHIE 2009 2G1P");
    s.dt_DDN = d(20, 5, 1979);
    s.Age = QStringLiteral("30 ans 4 m.");
    s.rr_AGE = QStringLiteral("1/888 a terme");
    s.rr_age_1 = QStringLiteral("a 12,3 S.A = 1/621");
    s.rr_age_2 = QStringLiteral("a 15,1 S.A = 1/681");
    s.ageRiskAtTerm = 0.0011266803819139513;
    s.ageRiskAtUltrasound = 0.0016100721543358867;
    s.ageRiskAtTripleTest = 0.0014693003862884097;
    s.DT_DATE = d(15, 9, 2009);
    s.LCC = QStringLiteral("62 mm");
    s.CN = QStringLiteral("2,5 mm");
    s.label_sa_cn = QStringLiteral("12,3 S.A");
    s.ultrasoundGestationalAge = 12.3f;
    s.ultrasoundStartOfPregnancy = d(4, 7, 2009);
    s.measuredNuchal = 2.5f;
    s.medianNuchal = 1.6f;
    // The float values are widened to double before dividing. The ratio therefore equals what the
    // float inputs give, which differs slightly from 1.5625 because 1.6f is not exact.
    s.mom = double(2.5f) / double(1.6f);
    s.nuchalLikelihoodRatio = 1.6826558138849914;
    s.rr_CN = QStringLiteral("1/527 a terme");
    s.rr_cn_1 = QStringLiteral("a 12,3 S.A = 1/369");
    s.rr_cn_2 = QStringLiteral("a 15,1 S.A = 1/404");
    s.nuchalRiskAtTerm = 0.00189581529502;
    s.nuchalRiskAtUltrasound = 0.002709197271270939;
    s.nuchalRiskAtTripleTest = 0.002472326837334691;
    s.rr_MS = QStringLiteral("1000");
    // serumRisk is the reciprocal of the value in rr_MS: 1/1000 = 0.001.
    s.serumRisk = 0.001;
    s.RV_MS = QStringLiteral("0,68");
    s.listLABOS = QStringLiteral("LABO CENTRAL");
    s.rr_RI = QStringLiteral("1/594 a terme");
    s.rr_ri_1 = QStringLiteral("A 12,3 S.A = 1/416");
    s.rr_ri_2 = QStringLiteral("A 15,1 S.A = 1/455");
    // The three denominators match the texts of rr_RI, rr_ri_1 and rr_ri_2: 594, 416 and 455.
    s.integratedDenominator = 594;
    s.integratedDenominatorAtUltrasound = 416;
    s.integratedDenominatorAtTripleTest = 455;
    s.statusMSG = QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE");
    return s;
}

// History of trisomy 21; a name with "&" and a letter outside ASCII.
ReportSnapshot historyYes()
{
    // Snapshot of the antecedent_oui case. It is the only snapshot here that sets atcd_T21_Oui.
    ReportSnapshot s;
    s.recordName = QStringLiteral("LEFÈVRE & FILS ANNE 2010 1G1P");
    s.dt_DDN = d(10, 1, 1990);
    s.Age = QStringLiteral("20 ans ");
    s.atcd_T21_Oui = true;
    s.rr_AGE = QStringLiteral("1/123 a terme");
    s.rr_age_1 = QStringLiteral("a 12 S.A = 1/86");
    s.rr_age_2 = QStringLiteral("a 15,1 S.A = 1/94");
    s.ageRiskAtTerm = 0.00816079986065492;
    s.ageRiskAtUltrasound = 0.01166211538220622;
    s.ageRiskAtTripleTest = 0.010642473748689488;
    s.DT_DATE = d(12, 1, 2010);
    s.LCC = QStringLiteral("55 mm");
    s.CN = QStringLiteral("1,5 mm");
    s.label_sa_cn = QStringLiteral("12 S.A");
    s.ultrasoundGestationalAge = 12.0f;
    s.ultrasoundStartOfPregnancy = d(3, 11, 2009);
    s.measuredNuchal = 1.5f;
    s.medianNuchal = 1.5f;
    s.mom = 1.0;
    s.nuchalLikelihoodRatio = 0.21995548865777464;
    s.rr_CN = QStringLiteral("1/557 a terme");
    s.rr_cn_1 = QStringLiteral("a 12 S.A = 1/390");
    s.rr_cn_2 = QStringLiteral("a 15,1 S.A = 1/427");
    s.nuchalRiskAtTerm = 0.00179501272119;
    s.nuchalRiskAtUltrasound = 0.0025651462876784457;
    s.nuchalRiskAtTripleTest = 0.002340870513922293;
    s.rr_MS = QStringLiteral("1000");
    s.serumRisk = 0.0085;
    s.RV_MS = QStringLiteral("0,8");
    s.listLABOS = QStringLiteral("LABO DU NORD");
    s.rr_RI = QStringLiteral("1/536 a terme");
    s.rr_ri_1 = QStringLiteral("A 12 S.A = 1/375");
    s.rr_ri_2 = QStringLiteral("A 15,1 S.A = 1/411");
    s.integratedDenominator = 536;
    s.integratedDenominatorAtUltrasound = 375;
    s.integratedDenominatorAtTripleTest = 411;
    s.statusMSG = QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE");
    return s;
}

// The oldest accepted mother (45 years 300 days), no laboratory, a start of pregnancy on the
// 30th whose "+ 3 months" falls on the last day of February.
ReportSnapshot ageAtLimit()
{
    // Snapshot of the age_limite case.
    ReportSnapshot s;
    s.recordName = QStringLiteral("BERNARD JULIE 2010 4G3P");
    s.dt_DDN = d(16, 4, 1964);
    s.Age = QStringLiteral("45 ans 10 m.");
    s.rr_AGE = QStringLiteral("1/24 a terme");
    s.rr_age_1 = QStringLiteral("a 12,2 S.A = 1/17");
    s.rr_age_2 = QStringLiteral("a 14,9 S.A = 1/18");
    s.ageRiskAtTerm = 0.04205477085423232;
    s.ageRiskAtUltrasound = 0.06009798040004148;
    s.ageRiskAtTripleTest = 0.054843496037826026;
    s.DT_DATE = d(10, 2, 2010);
    s.LCC = QStringLiteral("58 mm");
    s.CN = QStringLiteral("1,8 mm");
    s.label_sa_cn = QStringLiteral("12,2 S.A");
    s.ultrasoundGestationalAge = 12.2f;
    // Three months after 30 November 2009 is 28 February 2010, the last day of that month.
    s.ultrasoundStartOfPregnancy = d(30, 11, 2009);
    s.measuredNuchal = 1.8f;
    s.medianNuchal = 1.5f;
    s.mom = double(1.8f) / double(1.5f);
    s.nuchalLikelihoodRatio = 0.40007986767468134;
    s.rr_CN = QStringLiteral("1/59 a terme");
    s.rr_cn_1 = QStringLiteral("a 12,2 S.A = 1/42");
    s.rr_cn_2 = QStringLiteral("a 14,9 S.A = 1/46");
    s.nuchalRiskAtTerm = 0.01682526715845;
    s.nuchalRiskAtUltrasound = 0.02404399204596374;
    s.nuchalRiskAtTripleTest = 0.02194177863762994;
    s.rr_MS = QStringLiteral("300");
    // 0.003333333333 is 1/300, which matches rr_MS "300".
    s.serumRisk = 0.003333333333;
    s.RV_MS = QStringLiteral("0,06");
    // An empty laboratory. The HPRIM header still gives it a line of its own (see hprimHeader).
    s.listLABOS = QString();
    s.rr_RI = QStringLiteral("1/750 a terme");
    s.rr_ri_1 = QStringLiteral("A 12,2 S.A = 1/525");
    s.rr_ri_2 = QStringLiteral("A 14,9 S.A = 1/575");
    s.integratedDenominator = 750;
    s.integratedDenominatorAtUltrasound = 525;
    s.integratedDenominatorAtTripleTest = 575;
    s.statusMSG = QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE");
    return s;
}

// An NT whose likelihood ratio is capped at 1000: every nuchal and integrated risk is 1/1.
ReportSnapshot cappedNuchal()
{
    ReportSnapshot s;
    s.recordName = QStringLiteral("PETIT CLAIRE 2011 1G1P");
    s.dt_DDN = d(1, 6, 1975);
    s.Age = QStringLiteral("36 ans ");
    s.rr_AGE = QStringLiteral("1/304 a terme");
    s.rr_age_1 = QStringLiteral("a 11,2 S.A = 1/205");
    s.rr_age_2 = QStringLiteral("a 15,1 S.A = 1/233");
    s.ageRiskAtTerm = 0.003289659498480713;
    s.ageRiskAtUltrasound = 0.0048873448549622295;
    s.ageRiskAtTripleTest = 0.004290034733421141;
    s.DT_DATE = d(1, 6, 2011);
    s.LCC = QStringLiteral("45 mm");
    s.CN = QStringLiteral("6 mm");
    s.label_sa_cn = QStringLiteral("11,2 S.A");
    s.ultrasoundGestationalAge = 11.2f;
    s.ultrasoundStartOfPregnancy = d(28, 3, 2011);
    s.measuredNuchal = 6.0f;
    s.medianNuchal = 1.2f;
    // The multiple of the median is 6 / 1.2, about 5.
    s.mom = double(6.0f) / double(1.2f);
    s.nuchalLikelihoodRatio = 1000;
    s.rr_CN = QStringLiteral("1/1 a terme");
    s.rr_cn_1 = QStringLiteral("a 11,2 S.A = 1/1");
    s.rr_cn_2 = QStringLiteral("a 15,1 S.A = 1/1");
    s.nuchalRiskAtTerm = 1;
    s.nuchalRiskAtUltrasound = 1;
    s.nuchalRiskAtTripleTest = 1;
    s.rr_MS = QStringLiteral("250");
    s.serumRisk = 0.004;
    s.RV_MS = QStringLiteral("0,93");
    s.listLABOS = QStringLiteral("LABO CENTRAL");
    s.rr_RI = QStringLiteral("1/1 a terme");
    s.rr_ri_1 = QStringLiteral("A 11,2 S.A = 1/1");
    s.rr_ri_2 = QStringLiteral("A 15,1 S.A = 1/1");
    s.integratedDenominator = 1;
    s.integratedDenominatorAtUltrasound = 1;
    s.integratedDenominatorAtTripleTest = 1;
    s.statusMSG = QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!");
    return s;
}

// Maps a folder name of expected files to its snapshot. Any name that does not match,
// nuque_plafonnee included, gives the capped-nuchal case.
ReportSnapshot recordedCase(const QString& name)
{
    if (name == QLatin1String("sans_serum"))
        return noSerum();
    if (name == QLatin1String("serum_complet"))
        return fullSerum();
    if (name == QLatin1String("antecedent_oui"))
        return historyYes();
    if (name == QLatin1String("age_limite"))
        return ageAtLimit();
    return cappedNuchal();
}

QByteArray expected(const QString& caseName, const QString& file)
{
    const QString path = testsupport::dataPath(QStringLiteral("reports/%1/%2").arg(caseName, file));
    const QByteArray bytes = testsupport::readBytes(path);
    if (bytes.isEmpty())
        qWarning("missing expected file %s", qPrintable(path));
    return bytes;
}

// On a difference, the first differing line is shown rather than two long byte arrays.
void compareLines(const QByteArray& actual, const QByteArray& wanted)
{
    // A failing QCOMPARE returns only from this helper, so goldenFiles goes on to compare the next
    // report.
    if (actual == wanted)
        return;
    // Splitting on LF leaves each CR at the end of its line, so line ends are still compared.
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> w = wanted.split('\n');
    // Both sides get the 1-based line number appended, so a failure message shows where the first
    // difference is. Latin-1 decoding maps each byte to one character, whatever encoding the bytes
    // are in.
    for (qsizetype i = 0; i < std::min(a.size(), w.size()); ++i)
        QCOMPARE(QString::fromLatin1(a[i]) + QStringLiteral(" @%1").arg(i + 1), QString::fromLatin1(w[i]) + QStringLiteral(" @%1").arg(i + 1));
    // Reached only when every shared line matched, so the two texts then differ in their number of
    // lines.
    QCOMPARE(a.size(), w.size());
    QCOMPARE(actual, wanted);
}

// Decodes Windows-1252 bytes and splits them at CRLF. The empty piece after a final CRLF is
// dropped, so "a\r\nb\r\n" gives two lines and each index equals the line's position in the file.
QStringList fileLines(const QByteArray& bytes)
{
    QStringList lines = windows1252::decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

using Edit = std::function<void(ReportSnapshot&)>;
// Registers the std::function type so that a data column can carry an edit to apply to a snapshot.
Q_DECLARE_METATYPE(Edit)

class TestReportBuilders : public QObject {
    Q_OBJECT

private slots:
    void goldenFiles_data();
    void goldenFiles();

    void textLikelihoodRatioForm_data();
    void textLikelihoodRatioForm();
    void textHistoryAndAge_data();
    void textHistoryAndAge();
    void textAlwaysTwelveLines();

    void beforePercentForm_data();
    void beforePercentForm();

    void afterIntegratedLines_data();
    void afterIntegratedLines();
    void afterSerumRatioLine_data();
    void afterSerumRatioLine();

    void hprimSerumRatioLine_data();
    void hprimSerumRatioLine();
    void markersNotDone();
    void hprimHeader();
    void valuesWithLineBreaksStayOnTheirLine_data();
    void valuesWithLineBreaksStayOnTheirLine();

    void htmlEscapesFieldValues_data();
    void htmlEscapesFieldValues();
    void htmlTripleTestWindow_data();
    void htmlTripleTestWindow();
    void plainReportsKeepFieldValues();

    void fileNames_data();
    void fileNames();
    void hprimDefaultExtension_data();
    void hprimDefaultExtension();
};

// One row for each folder of expected files.
void TestReportBuilders::goldenFiles_data()
{
    QTest::addColumn<QString>("caseName");
    for (const char* name : {"sans_serum", "serum_complet", "antecedent_oui", "age_limite", "nuque_plafonnee"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestReportBuilders::goldenFiles()
{
    QFETCH(QString, caseName);
    const ReportSnapshot s = recordedCase(caseName);

    // textReport returns a QString, so it is compared with its expected file as UTF-8. The other
    // three builders return bytes, which are compared as they are.
    compareLines(reports::textReport(s).toUtf8(), expected(caseName, QStringLiteral("texte.txt")));
    compareLines(reports::htmlBeforeTripleTest(s), expected(caseName, QStringLiteral("avant_triplo.html")));
    compareLines(reports::htmlAfterTripleTest(s), expected(caseName, QStringLiteral("apres_triplo.html")));
    compareLines(reports::hprimFile(s), expected(caseName, QStringLiteral("rapport.hpm")));
}

void TestReportBuilders::textLikelihoodRatioForm_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("line7");
    const QString head = QStringLiteral("» LCC : 55 mm» CN :1,5 mm» LR : ");
    QTest::newRow("one decimal") << 1.5 << head + QStringLiteral("1,5");
    QTest::newRow("half") << 0.5 << head + QStringLiteral("0,5");
    QTest::newRow("whole") << 2.0 << head + QStringLiteral("2");
    QTest::newRow("trailing zero dropped") << 0.40007986767468134 << head + QStringLiteral("0,4");
    QTest::newRow("half to even, up") << 0.455 << head + QStringLiteral("0,46");
    QTest::newRow("half to even, down") << 0.465 << head + QStringLiteral("0,46");
    QTest::newRow("capped") << 1000.0 << head + QStringLiteral("1000");
}

void TestReportBuilders::textLikelihoodRatioForm()
{
    QFETCH(double, ratio);
    QFETCH(QString, line7);
    ReportSnapshot s = noSerum();
    s.nuchalLikelihoodRatio = ratio;
    // Index 6 is the seventh line, which holds the crown-rump length, the nuchal thickness and the
    // LR.
    QCOMPARE(reports::textReportLines(s).at(6), line7);
}

void TestReportBuilders::textHistoryAndAge_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("line5");
    QTest::addColumn<QString>("line6");
    QTest::newRow("no history, whole years") << false << QStringLiteral("35 ans ")
                                             << QStringLiteral("Antécédent de Trisomie : Non")
                                             << QStringLiteral("Risque lié a l'âge (35 ans) : 1/384 a terme");
    QTest::newRow("history, months") << true << QStringLiteral("30 ans 4 m.")
                                     << QStringLiteral("Antécédent de Trisomie : Oui")
                                     << QStringLiteral("Risque lié a l'âge (30 ans 4 m.) : 1/384 a terme");
    QTest::newRow("empty age") << false << QString() << QStringLiteral("Antécédent de Trisomie : Non")
                               << QStringLiteral("Risque lié a l'âge () : 1/384 a terme");
}

void TestReportBuilders::textHistoryAndAge()
{
    QFETCH(bool, history);
    QFETCH(QString, age);
    QFETCH(QString, line5);
    QFETCH(QString, line6);
    ReportSnapshot s = noSerum();
    s.atcd_T21_Oui = history;
    s.Age = age;
    const QStringList lines = reports::textReportLines(s);
    QCOMPARE(lines.at(4), line5);
    QCOMPARE(lines.at(5), line6);
}

void TestReportBuilders::textAlwaysTwelveLines()
{
    const ReportSnapshot empty;
    const QString text = reports::textReport(empty);
    QCOMPARE(text.split(QStringLiteral("\r\n")).size(), 12);
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    const QStringList lines = reports::textReportLines(empty);
    QCOMPARE(lines.at(3), QStringLiteral("Date de référence : "));
    QCOMPARE(lines.at(8), QStringLiteral("Risque du Triplo-Test : non renseigné"));
    QCOMPARE(lines.at(9), QString(47, QLatin1Char('=')));
    QCOMPARE(lines.at(11), QString(47, QLatin1Char('=')));
}

void TestReportBuilders::beforePercentForm_data()
{
    QTest::addColumn<double>("probability");
    QTest::addColumn<QString>("tail");
    QTest::newRow("0,004") << 0.004 << QStringLiteral("</B> ( ,4 %)</TD>");
    QTest::newRow("half to even, down") << 0.00125 << QStringLiteral("</B> ( ,12 %)</TD>");
    QTest::newRow("half to even, up") << 0.00135 << QStringLiteral("</B> ( ,14 %)</TD>");
    QTest::newRow("below a hundredth") << 0.00004 << QStringLiteral("</B> ( 0 %)</TD>");
    QTest::newRow("above one percent") << 0.0342 << QStringLiteral("</B> ( 3,42 %)</TD>");
    // Beside a text that reads "1/1", certainty: never more than 100 %.
    QTest::newRow("past certainty") << 2.6018 << QStringLiteral("</B> ( 100 %)</TD>");
    // 0.7 is about 1/1.43, which reads as 1/1 and so prints 100 %. 0.6 is about 1/1.67, which
    // reads as 1/2 and keeps its own 60 %.
    QTest::newRow("read as 1/1") << 0.7 << QStringLiteral("</B> ( 100 %)</TD>");
    QTest::newRow("read as 1/2") << 0.6 << QStringLiteral("</B> ( 60 %)</TD>");
}

void TestReportBuilders::beforePercentForm()
{
    QFETCH(double, probability);
    QFETCH(QString, tail);
    ReportSnapshot s = noSerum();
    s.ageRiskAtTerm = probability;
    const QString line14 = reports::htmlBeforeTripleTestLines(s).at(13);
    QVERIFY2(line14.endsWith(QStringLiteral("1/384 a terme") + tail), qPrintable(line14));
}

// The tail of the sheet after the test depends on which integrated denominators are non-zero. Each
// shown line gives 100 / denominator as a percentage: 400 gives ",25", 200 gives ",5" and 100
// gives "1". A zero drops its line. The final-risk heading appears only when the triple-test
// denominator is non-zero.
void TestReportBuilders::afterIntegratedLines_data()
{
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("n1");
    QTest::addColumn<double>("n2");
    QTest::addColumn<QStringList>("tail"); // lines from "RISQUE INTEGRE DE TRISOMIE" to the end

    const QString head = QStringLiteral("<TR><TD bgcolor=silver>RISQUE INTEGRE DE TRISOMIE</TD><TD></TD>");
    const QString term = QStringLiteral("<TR><TD bgcolor=silver></TD><TD><B>T( ,25 %)</B></TD>");
    const QString us = QStringLiteral("<TR><TD bgcolor=silver></TD><TD><B>U( ,5 %)</B></TD>");
    const QString tri = QStringLiteral("<TR><TD bgcolor=silver></TD><TD><B>S( 1 %)</B></TD>");
    const QString close = QStringLiteral("</tr></TABLE>");
    const QString center = QStringLiteral("<CENTER>");
    const QString finalRisk = QStringLiteral("<H3>RISQUE INTEGRE POUR CETTE PATIENTE : S</H3>");
    const QString advice = QStringLiteral("<H3>L'amniocentèse est recommandée si le chiffre final est inférieur a 250</H3></CENTER>");
    const QString end = QStringLiteral("</BODY></HTML>");

    QTest::newRow("all three") << 400.0 << 200.0 << 100.0
                               << QStringList{head, term, us, tri, close, center, finalRisk, advice, end};
    QTest::newRow("no serum test") << 400.0 << 0.0 << 0.0 << QStringList{head, term, close, center, advice, end};
    QTest::newRow("triple-test date only") << 400.0 << 0.0 << 100.0
                                           << QStringList{head, term, tri, close, center, finalRisk, advice, end};
    QTest::newRow("ultrasound date only") << 400.0 << 200.0 << 0.0 << QStringList{head, term, us, close, center, advice, end};
    QTest::newRow("denominator 0 at term") << 0.0 << 0.0 << 0.0 << QStringList{head, close, center, advice, end};
}

void TestReportBuilders::afterIntegratedLines()
{
    QFETCH(double, n);
    QFETCH(double, n1);
    QFETCH(double, n2);
    QFETCH(QStringList, tail);
    ReportSnapshot s = fullSerum();
    // One-letter risk texts make it plain which field each line prints.
    s.rr_RI = QStringLiteral("T");
    s.rr_ri_1 = QStringLiteral("U");
    s.rr_ri_2 = QStringLiteral("S");
    s.integratedDenominator = n;
    s.integratedDenominatorAtUltrasound = n1;
    s.integratedDenominatorAtTripleTest = n2;

    const QStringList lines = fileLines(reports::htmlAfterTripleTest(s));
    // The first 32 lines do not depend on the denominators, so the tail starts at index 32. The
    // size check rules out any extra lines after the tail.
    QCOMPARE(lines.mid(32), tail);
    QCOMPARE(lines.size(), 32 + tail.size());
}

// The serum likelihood-ratio row prints only when RV_MS reads as a number, with its leading zero
// dropped: "0,3" gives ",3". "?", an empty text or "abc" each drop the row.
void TestReportBuilders::afterSerumRatioLine_data()
{
    QTest::addColumn<QString>("rvMs");
    QTest::addColumn<QString>("line31"); // empty when the line is left out
    QTest::newRow("ratio") << QStringLiteral("3,02") << QStringLiteral("<TR><TD>Rapport de vraisemblance</TD><TD> 3,02 </TD>");
    QTest::newRow("exactly one") << QStringLiteral("1") << QStringLiteral("<TR><TD>Rapport de vraisemblance</TD><TD> 1 </TD>");
    QTest::newRow("below one") << QStringLiteral("0,3") << QStringLiteral("<TR><TD>Rapport de vraisemblance</TD><TD> ,3 </TD>");
    QTest::newRow("question mark") << QStringLiteral("?") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("not a number") << QStringLiteral("abc") << QString();
}

void TestReportBuilders::afterSerumRatioLine()
{
    QFETCH(QString, rvMs);
    QFETCH(QString, line31);
    ReportSnapshot s = fullSerum();
    s.RV_MS = rvMs;
    const QStringList lines = reports::htmlAfterTripleTestLines(s);
    QVERIFY(lines.at(29).startsWith(QStringLiteral("<TR bgcolor=gold><TD>TriploTest calcul&eacute;")));
    // When the ratio row prints, it comes just before the filler row, at index 30, so the sheet
    // has 41 lines instead of 40.
    if (line31.isEmpty()) {
        QCOMPARE(lines.size(), 40);
        QCOMPARE(lines.at(30), QStringLiteral("<TR><td></td><td></td></tr>"));
    } else {
        QCOMPARE(lines.size(), 41);
        QCOMPARE(lines.at(30), line31);
    }
}

void TestReportBuilders::markersNotDone()
{
    // "Marqueurs Non Faits" with the frame hidden: rr_MS holds the slider's default, and the
    // integrated risk built on it is no result. No report prints either.
    ReportSnapshot s = cappedNuchal();
    s.markersNotDone = true;
    const QString notDone = QStringLiteral("Marqueurs sériques non faits");

    const QStringList text = reports::textReportLines(s);
    QCOMPARE(text.size(), 12);
    QCOMPARE(text.at(8), notDone);
    QCOMPARE(text.at(10), QStringLiteral("Risque Intégré : ") + notDone);

    const QStringList after = fileLines(reports::htmlAfterTripleTest(s));
    QCOMPARE(after.at(29), QStringLiteral("<TR bgcolor=gold><TD>TriploTest calcul&eacute; par le laboratoire</TD><TD>") + notDone
                               + QStringLiteral("</TD>"));
    QCOMPARE(after.at(31), QStringLiteral("<TR><TD bgcolor=silver>RISQUE INTEGRE DE TRISOMIE</TD><TD>") + notDone
                               + QStringLiteral("</TD>"));
    QCOMPARE(after.last(), QStringLiteral("</BODY></HTML>"));
    // The sheet ends right after the integrated-risk row, with 36 lines.
    QCOMPARE(after.size(), 36);

    const QStringList hprim = fileLines(reports::hprimFile(s));
    QCOMPARE(hprim.at(42), notDone);
    QCOMPARE(hprim.at(47), notDone);
    // Both skipped results leave the HPRIM file at 50 lines instead of the 52 that hprimHeader
    // checks.
    QCOMPARE(hprim.size(), 50);

    // The three outputs are searched as UTF-8; the HTML and HPRIM bytes are decoded from
    // Windows-1252 first. cappedNuchal's rr_MS is "250", so finding "1/250" would mean the slider
    // default had been printed as a result.
    for (const QByteArray& bytes : {reports::textReport(s).toUtf8(), windows1252::decode(reports::htmlAfterTripleTest(s)).toUtf8(),
                                    windows1252::decode(reports::hprimFile(s)).toUtf8()}) {
        QVERIFY2(!bytes.contains("1/250"), bytes.constData());
        QVERIFY2(!bytes.contains("Risque du Triplo-Test"), bytes.constData());
    }
    // The sheet before the test never printed a serum result: unchanged.
    ReportSnapshot done = cappedNuchal();
    // done does not set markersNotDone, so this comparison shows the flag leaves the sheet before
    // the test unchanged.
    QCOMPARE(reports::htmlBeforeTripleTest(s), reports::htmlBeforeTripleTest(done));
}

// In the HPRIM file, the serum ratio line follows the laboratory result at index 42. A missing or
// unreadable ratio drops the line and moves every later line up by one, giving 51 lines instead of
// 52.
void TestReportBuilders::hprimSerumRatioLine_data()
{
    QTest::addColumn<QString>("rvMs");
    QTest::addColumn<QString>("line44"); // empty when the line is left out
    const QString head = QStringLiteral("-Rapport de vraisemblance du Triplo-Test par rapport a l'âge= ");
    QTest::newRow("ratio") << QStringLiteral("0,3") << head + QStringLiteral(" ,3 ");
    QTest::newRow("large") << QStringLiteral("294,18") << head + QStringLiteral(" 294,18 ");
    QTest::newRow("question mark") << QStringLiteral("?") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestReportBuilders::hprimSerumRatioLine()
{
    QFETCH(QString, rvMs);
    QFETCH(QString, line44);
    ReportSnapshot s = fullSerum();
    s.RV_MS = rvMs;
    const QStringList lines = fileLines(reports::hprimFile(s));
    // fullSerum's rr_MS "1000" gives the 1/1000 result.
    QCOMPARE(lines.at(42), QStringLiteral("TriploTest calculé par le laboratoire = 1/1000"));
    const qsizetype shift = line44.isEmpty() ? 1 : 0;
    QCOMPARE(lines.size(), 52 - shift);
    if (!shift)
        QCOMPARE(lines.at(43), line44);
    QCOMPARE(lines.at(44 - shift), QString());
    QCOMPARE(lines.at(45 - shift), QString(60, QLatin1Char('=')));
    QCOMPARE(lines.at(46 - shift), QStringLiteral("RISQUE INTEGRE POUR CETTE PATIENTE"));
}

// The HPRIM header keeps its 13 lines (0 to 12) even with an empty laboratory. Rules of 60
// characters close the header at index 13, split the body at 27 and 41, and end the file at 51.
void TestReportBuilders::hprimHeader()
{
    ReportSnapshot s = ageAtLimit();
    s.statusMSG = QStringLiteral("/w/BERNARD JULIE 2010 4G3P.T21 => Enregistrée");
    const QStringList lines = fileLines(reports::hprimFile(s));
    QCOMPARE(lines.size(), 52);
    QCOMPARE(lines.at(11), QString()); // empty laboratory: the header keeps its 13 lines
    QCOMPARE(lines.at(12), s.statusMSG);
    QCOMPARE(lines.at(13), QString(60, QLatin1Char('=')));
    QCOMPARE(lines.at(27), QString(60, QLatin1Char('-')));
    QCOMPARE(lines.at(41), QString(60, QLatin1Char('-')));
    QCOMPARE(lines.at(51), QString(60, QLatin1Char('=')));
}

void TestReportBuilders::valuesWithLineBreaksStayOnTheirLine_data()
{
    // Each row is one piece of text that the test inserts into several fields. The rows cover line
    // breaks and other control characters.
    QTest::addColumn<QString>("breakText");
    QTest::newRow("CR LF") << QStringLiteral("\r\n");
    QTest::newRow("LF") << QStringLiteral("\n");
    QTest::newRow("CR") << QStringLiteral("\r");
    QTest::newRow("line separator") << QString(QChar(0x2028));
    // Other control characters: a terminal or an importing program would act on them.
    QTest::newRow("escape sequence") << QStringLiteral("\x1b");
    QTest::newRow("tab and bell") << QStringLiteral("\t\a");
    QTest::newRow("C1 control and DEL") << QString(QChar(0x9b)) + QChar(0x7f);
    QTest::newRow("NUL") << QString(QChar(0));
}

// A value holding a line break or another control character (pasted into a field, stored in a
// record) never shifts the lines of the HPRIM file or of the text report, which the importing
// program reads by number, and no control character reaches it.
void TestReportBuilders::valuesWithLineBreaksStayOnTheirLine()
{
    QFETCH(QString, breakText);
    ReportSnapshot s = ageAtLimit();
    s.recordName = QStringLiteral("BERNARD") + breakText + QStringLiteral("JULIE");
    s.listLABOS = QStringLiteral("LABO") + breakText;
    s.statusMSG = breakText + QStringLiteral("Enregistrée");
    s.Age = QStringLiteral("35") + breakText + QStringLiteral("ans");
    const QByteArray bytes = reports::hprimFile(s);
    // Every byte must be printable and not DEL, unless it is the CR or LF of a line end.
    for (const char c : bytes)
        QVERIFY2(uchar(c) >= 0x20 ? uchar(c) != 0x7f : (c == '\r' || c == '\n'), qPrintable(QString::number(uchar(c))));
    // 52 CR and 52 LF make one pair for each of the 52 lines, so none comes from the values.
    QCOMPARE(bytes.count('\n'), 52);
    QCOMPARE(bytes.count('\r'), 52);
    const QStringList lines = fileLines(bytes);
    QCOMPARE(lines.size(), 52);
    // Each control character becomes one blank, so CRLF turns into two blanks and each of the
    // others into one.
    const QString blank(breakText.size(), u' '); // one blank for each line-break character
    QCOMPARE(lines.at(1), QStringLiteral("BERNARD") + blank + QStringLiteral("JULIE"));
    QCOMPARE(lines.at(11), QStringLiteral("LABO") + blank);
    QCOMPARE(lines.at(12), blank + QStringLiteral("Enregistrée"));
    QCOMPARE(lines.at(13), QString(60, QLatin1Char('=')));
    QCOMPARE(lines.at(16), lines.at(1));
    QCOMPARE(lines.at(21), QStringLiteral("Age = 35") + blank + QStringLiteral("ans"));
    QCOMPARE(lines.at(51), QString(60, QLatin1Char('=')));

    // The text report follows the same rule: its 12 lines keep 11 CRLF separators whatever rr_CN
    // holds.
    s.rr_CN = QStringLiteral("1/250") + breakText + QStringLiteral("x");
    const QString text = reports::textReport(s);
    QCOMPARE(text.count(QLatin1Char('\n')), 11);
    QCOMPARE(text.count(QLatin1Char('\r')), 11);
}

// Each row puts a text with HTML special characters into one field and checks both sheets. The
// escaped form must appear where the field is printed; an empty before means the field is not on
// the first sheet. The raw text must appear on neither sheet.
void TestReportBuilders::htmlEscapesFieldValues_data()
{
    QTest::addColumn<Edit>("edit");     // puts `raw` into one field
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("before"); // expected text in the sheet before the serum test ("" = not there)
    QTest::addColumn<QString>("after");  // and after it

    // The row helper wraps a pointer to a QString member in an Edit that assigns raw to it. The
    // lambda captures by value, so it still holds raw and the member when the test function calls
    // it.
    const auto row = [](const char* name, const QString& raw, QString ReportSnapshot::*field, const QString& before,
                        const QString& after) {
        QTest::newRow(name) << Edit([=](ReportSnapshot& s) { s.*field = raw; }) << raw << before << after;
    };
    row("record name", QStringLiteral("A&B <script>x</script>"), &ReportSnapshot::recordName,
        QStringLiteral("<H2>A&amp;B &lt;script&gt;x&lt;/script&gt;</H2></CENTER>"),
        QStringLiteral("<H2>A&amp;B &lt;script&gt;x&lt;/script&gt;</H2></CENTER>"));
    row("age", QStringLiteral("<u>"), &ReportSnapshot::Age, QStringLiteral("<TD>Age</TD>    <TD>&lt;u&gt;</TD>"),
        QStringLiteral("<TD>Age</TD>    <TD>&lt;u&gt;</TD>"));
    row("age risk", QStringLiteral("1/2 & <i>"), &ReportSnapshot::rr_AGE, QStringLiteral("<B>1/2 &amp; &lt;i&gt;</B>"),
        QStringLiteral("<B>1/2 &amp; &lt;i&gt;</B>"));
    row("age risk at the ultrasound", QStringLiteral("<i>"), &ReportSnapshot::rr_age_1, QString(),
        QStringLiteral("<B>&lt;i&gt;</B>"));
    row("crown-rump length", QStringLiteral("55 <mm>"), &ReportSnapshot::LCC, QStringLiteral("<TD>55 &lt;mm&gt;</TD>"),
        QStringLiteral("<TD>55 &lt;mm&gt;</TD>"));
    row("gestational age caption", QStringLiteral("12 & 3"), &ReportSnapshot::label_sa_cn,
        QStringLiteral("<TD>12 &amp; 3</TD>"), QStringLiteral("<TD>12 &amp; 3</TD>"));
    row("nuchal risk", QStringLiteral("<1>"), &ReportSnapshot::rr_CN, QStringLiteral("Nuque = &lt;1&gt;</H3>"),
        QStringLiteral("<B>&lt;1&gt; ("));
    row("nuchal risk at the triple test", QStringLiteral("<2>"), &ReportSnapshot::rr_cn_2, QString(),
        QStringLiteral("<B>&lt;2&gt; ("));
    row("serum value", QStringLiteral("<img>"), &ReportSnapshot::rr_MS, QString(), QStringLiteral("<TD>1/&lt;img&gt;("));
    row("integrated risk", QStringLiteral("1 & 2"), &ReportSnapshot::rr_RI, QString(), QStringLiteral("<B>1 &amp; 2("));
    row("integrated risk at the triple test", QStringLiteral("A&B"), &ReportSnapshot::rr_ri_2, QString(),
        QStringLiteral("<H3>RISQUE INTEGRE POUR CETTE PATIENTE : A&amp;B</H3>"));
}

void TestReportBuilders::htmlEscapesFieldValues()
{
    QFETCH(Edit, edit);
    QFETCH(QString, raw);
    QFETCH(QString, before);
    QFETCH(QString, after);
    ReportSnapshot s = fullSerum();
    edit(s);

    const QString beforeText = windows1252::decode(reports::htmlBeforeTripleTest(s));
    const QString afterText = windows1252::decode(reports::htmlAfterTripleTest(s));
    if (!before.isEmpty())
        QVERIFY2(beforeText.contains(before), qPrintable(beforeText));
    QVERIFY2(afterText.contains(after), qPrintable(afterText));
    for (const QString& text : {beforeText, afterText}) {
        // The fixed header must come out the same whatever the field holds.
        QVERIFY(!text.contains(raw));
        QVERIFY(text.startsWith(QStringLiteral("<HTML><HEAD>\r\n<TITLE>Calcul du Risque int&eacute;gr&eacute; de TRISOMIE</TITLE>\r\n")));
    }
}

void TestReportBuilders::htmlTripleTestWindow_data()
{
    // The main date is the start of pregnancy plus three calendar months, held to the last day of
    // a shorter month. The window runs from 84 to 111 days after the start. From 28/09/2026 this
    // gives 28/12/2026, with 84 days reaching 21/12/2026 and 111 days reaching 17/01/2027. From
    // 31/01/2024, three months give 30/04/2024.
    QTest::addColumn<QDate>("ddg");
    QTest::addColumn<QString>("line");
    // The calendar's window, 14 weeks to 17 weeks 6 days of amenorrhoea.
    QTest::newRow("autumn 2026") << QDate(2026, 9, 28)
                                 << "<TR><TD>Date du Triplo Test</TD><TD>28/12/2026 (au plus tôt le 21/12/2026, au plus tard le 17/01/2027)</TD>";
    QTest::newRow("month end") << QDate(2024, 1, 31)
                               << "<TR><TD>Date du Triplo Test</TD><TD>30/04/2024 (au plus tôt le 24/04/2024, au plus tard le 21/05/2024)</TD>";
}

void TestReportBuilders::htmlTripleTestWindow()
{
    QFETCH(QDate, ddg);
    QFETCH(QString, line);
    ReportSnapshot s = fullSerum();
    s.ultrasoundStartOfPregnancy = ddg;
    const QString html = windows1252::decode(reports::htmlBeforeTripleTest(s));
    QVERIFY2(html.contains(line), qPrintable(html));
}

// The HPRIM file and the text report print field values as they are, with &, < and > left
// unescaped.
void TestReportBuilders::plainReportsKeepFieldValues()
{
    ReportSnapshot s = fullSerum();
    s.recordName = QStringLiteral("DUPONT & FILS <X>");
    s.listLABOS = QStringLiteral("LABO <NORD> & CIE");
    s.rr_RI = QStringLiteral("1/5 & <b>");
    const QStringList hprim = fileLines(reports::hprimFile(s));
    QCOMPARE(hprim.at(1), s.recordName);
    QCOMPARE(hprim.at(11), s.listLABOS);
    QCOMPARE(hprim.at(16), s.recordName);
    QCOMPARE(reports::textReportLines(s).at(10), QStringLiteral("Risque Intégré : 1/5 & <b>"));
}

// Each file name is the record name plus a fixed suffix. A slash becomes a dash so the file stays
// in the chosen folder. Blanks, accents and dots are kept, including the trailing blank of the
// first row.
void TestReportBuilders::fileNames_data()
{
    QTest::addColumn<QString>("recordName");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("hprim");
    QTest::newRow("plain") << QStringLiteral("DUPONT MARIE 2009 1G1P ") << QStringLiteral("DUPONT MARIE 2009 1G1P _POST_NUQUE.HTML")
                           << QStringLiteral("DUPONT MARIE 2009 1G1P _POST_TRIPLO.HTML") << QStringLiteral("DUPONT MARIE 2009 1G1P .HPM");
    QTest::newRow("accent") << QStringLiteral("LEFÈVRE ANNE") << QStringLiteral("LEFÈVRE ANNE_POST_NUQUE.HTML")
                            << QStringLiteral("LEFÈVRE ANNE_POST_TRIPLO.HTML") << QStringLiteral("LEFÈVRE ANNE.HPM");
    QTest::newRow("slash stays in the folder") << QStringLiteral("../X 1G1P/2009") << QStringLiteral("..-X 1G1P-2009_POST_NUQUE.HTML")
                                               << QStringLiteral("..-X 1G1P-2009_POST_TRIPLO.HTML") << QStringLiteral("..-X 1G1P-2009.HPM");
}

void TestReportBuilders::fileNames()
{
    QFETCH(QString, recordName);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, hprim);
    QCOMPARE(reports::htmlBeforeTripleTestFileName(recordName), before);
    QCOMPARE(reports::htmlAfterTripleTestFileName(recordName), after);
    QCOMPARE(reports::hprimProposedFileName(recordName), hprim);
}

void TestReportBuilders::hprimDefaultExtension_data()
{
    // ".HPM" is added only when the file name has no extension. A dot in a folder name does not
    // count, any extension already given is kept, and an empty path from a cancelled dialog stays
    // empty.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::newRow("no extension") << QStringLiteral("/w/DUPONT") << QStringLiteral("/w/DUPONT.HPM");
    QTest::newRow("extension given") << QStringLiteral("/w/DUPONT.hpm") << QStringLiteral("/w/DUPONT.hpm");
    QTest::newRow("other extension") << QStringLiteral("/w/DUPONT.txt") << QStringLiteral("/w/DUPONT.txt");
    QTest::newRow("dot in a folder name") << QStringLiteral("/w.v/DUPONT") << QStringLiteral("/w.v/DUPONT.HPM");
    QTest::newRow("cancelled") << QString() << QString();
}

void TestReportBuilders::hprimDefaultExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(reports::hprimPathWithDefaultExtension(chosen), path);
}

QTEST_GUILESS_MAIN(TestReportBuilders)
#include "tst_report_builders.moc"
