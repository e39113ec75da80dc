// The medical record's plain rules: the emphasis of each risk item, the caption styles, the
// glycaemia that opens the gestational-diabetes frame, the fasting box's keys and the moves of
// the obstetric grid's editor.
#include "dossier/DossierSections.h"
#include "dossier/ObstetricGrid.h"
#include "dossier/RiskFactorRules.h"

#include <QtTest>

using namespace dossier;

class TestDossierRules : public QObject {
    Q_OBJECT
private slots:
    void emphasis_data();
    void emphasis();
    void everyRoutineInLoadOrder();
    void captionStyles();
    void glycaemia_data();
    void glycaemia();
    void fastingGlycaemiaKeys();
    void gridMoves_data();
    void gridMoves();
    void gestations_data();
    void gestations();
};

// Two rows for each of the eleven risk items, 22 in all: one with the "&Pos"/"&Oui" option
// selected and one with the other option. Emphasis is expected when the selection matches
// riskWhenMarked; for example MAJ_RHESUS is emphasised only with the other option, and MAJ_VIH
// only when marked.
void TestDossierRules::emphasis_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<bool>("markedSelected"); // "&Pos" or "&Oui" selected
    QTest::addColumn<bool>("emphasised");
    const struct {
        const char* routine;
        bool riskWhenMarked;
    } table[] = {{"MAJ_RHESUS", false}, {"MAJ_TOXOPLASMOSE", false}, {"MAJ_RUBEOLE", false},
                 {"MAJ_SYPHILIS", true}, {"MAJ_VIH", true}, {"MAJ_ACTD_T21", true},
                 {"MAJ_ATCD_NFTN", true}, {"MAJ_B9", false}, {"MAJ_TABAC", true},
                 {"MAJ_ALCOOL", true}, {"MAJ_TOXICO", true}};
    for (const auto& row : table)
        for (bool marked : {true, false})
            QTest::addRow("%s %s", row.routine, marked ? "marked" : "other")
                << QString::fromLatin1(row.routine) << marked << (marked == row.riskWhenMarked);
}

void TestDossierRules::emphasis()
{
    QFETCH(QString, routine);
    QFETCH(bool, markedSelected);
    QFETCH(bool, emphasised);
    // riskItem finds an item by its routine name and returns null for an unknown name, as
    // MAJ_DIABETE shows below.
    const RiskItem* item = riskItem(routine);
    QVERIFY(item);
    QCOMPARE(isEmphasised(*item, markedSelected), emphasised);
}

void TestDossierRules::everyRoutineInLoadOrder()
{
    QStringList routines, frames;
    for (const RiskItem& item : riskItems()) {
        routines << QString::fromLatin1(item.routine);
        frames << QString::fromLatin1(item.frame) + QLatin1Char('=') + QString::fromUtf8(item.caption);
    }
    // The order of riskItems is checked as well as its content, since the items are loaded in that
    // order.
    QCOMPARE(routines, QStringList({"MAJ_RHESUS", "MAJ_TOXOPLASMOSE", "MAJ_RUBEOLE", "MAJ_SYPHILIS", "MAJ_VIH",
                                    "MAJ_ACTD_T21", "MAJ_ATCD_NFTN", "MAJ_B9", "MAJ_TABAC", "MAJ_ALCOOL", "MAJ_TOXICO"}));
    // Each frame name is paired with its caption; only the two ATCD captions carry no "&".
    QCOMPARE(frames, QStringList({"cadre_rh=&Rhésus", "cadre_toxo=&Toxoplasmose", "cadre_rub=&Rubéole",
                                  "cadre_syph=&Syphilis", "cadre_vih=&VIH", "Cadre_T21=ATCD T21", "cadre_NFTN=ATCD NFTN",
                                  "cadre_B9=&Acide Folique", "cadre_Tabac=&Tabac", "cadre_Alcool=&Alcool",
                                  "cadre_toxico=&Toxicomanie"}));
    QVERIFY(!riskItem(QStringLiteral("MAJ_DIABETE")));
}

void TestDossierRules::captionStyles()
{
    // An emphasised caption is larger and red with relief 2; a plain one is 8 points and blue with
    // relief 3.
    const CaptionStyle risk = captionStyle(true);
    QCOMPARE(risk.colour, QColor(255, 0, 0));
    QCOMPARE(risk.pointSize, 10);
    QCOMPARE(risk.relief, 2);
    const CaptionStyle plain = captionStyle(false);
    QCOMPARE(plain.colour, QColor(0, 0, 255));
    QCOMPARE(plain.pointSize, 8);
    QCOMPARE(plain.relief, 3);
}

// The diabetes frame opens only for values strictly above 1.3. A comma or a point is a decimal
// separator, and reading stops at a second separator or any other character: "1,4.2" reads as 1.4,
// which is above 1.3. ",5" reads as 0.5, and empty text reads as 0.
void TestDossierRules::glycaemia_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("diabetesFrame");
    QTest::newRow("1.31") << "1.31" << 1.31 << true;
    QTest::newRow("1.3 exactly") << "1.3" << 1.3 << false;
    QTest::newRow("1.30") << "1.30" << 1.3 << false;
    QTest::newRow("decimal comma 1,5") << "1,5" << 1.5 << true;
    QTest::newRow("decimal comma 1,3") << "1,3" << 1.3 << false;
    QTest::newRow("decimal comma 1,31") << "1,31" << 1.31 << true;
    QTest::newRow("leading comma") << ",5" << 0.5 << false;
    QTest::newRow("second separator stops") << "1,4.2" << 1.4 << true;
    QTest::newRow("2 then letters") << "2g/l" << 2.0 << true;
    QTest::newRow("second point stops") << "1.4.2" << 1.4 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("default 0") << "0" << 0.0 << false;
}

void TestDossierRules::glycaemia()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, diabetesFrame);
    // QCOMPARE compares doubles with a fuzzy comparison, so 1.31 need not match bit for bit.
    QCOMPARE(glycaemiaValue(text), value);
    QCOMPARE(showsDiabetesFrame(text), diabetesFrame);
}

void TestDossierRules::fastingGlycaemiaKeys()
{
    // Backspace (0x08) is accepted along with both separators.
    QVERIFY(acceptsGlycaemiaCharacter(QLatin1Char(',')));
    QVERIFY(acceptsGlycaemiaCharacter(QLatin1Char('.')));
    QVERIFY(acceptsGlycaemiaCharacter(QChar(0x08)));
    // A space, a letter, signs, an accented letter and a non-Latin digit are all refused.
    for (const QChar c : QStringLiteral(" a-+é٣"))
        QVERIFY2(!acceptsGlycaemiaCharacter(c), qPrintable(QString(c)));
}

// Row 0 is the title and rows 1 to 3 the pregnancies; column 0 is N° and columns 1 to 7 the texts.
// Moving on past column 7 wraps to column 1 of the next row, and past the last cell (3,7) back to
// (1,1). Going back from column 1 gives column 7 of the same row, and up or down stops at rows 1
// and 3.
void TestDossierRules::gridMoves_data()
{
    // A grid of a title row and 3 pregnancies, 8 columns (N° and 7 texts).
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toColumn");
    QTest::newRow("next column") << "next" << 1 << 3 << 1 << 4;
    QTest::newRow("after last column") << "next" << 2 << 7 << 3 << 1;
    QTest::newRow("after last cell") << "next" << 3 << 7 << 1 << 1;
    QTest::newRow("back a column") << "back" << 2 << 4 << 2 << 3;
    QTest::newRow("back from column 1") << "back" << 2 << 1 << 2 << 7;
    QTest::newRow("up") << "up" << 3 << 2 << 2 << 2;
    QTest::newRow("not above row 1") << "up" << 1 << 2 << 1 << 2;
    QTest::newRow("down") << "down" << 1 << 5 << 2 << 5;
    QTest::newRow("not below the last row") << "down" << 3 << 5 << 3 << 5;
}

void TestDossierRules::gridMoves()
{
    QFETCH(QString, move);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, toRow);
    QFETCH(int, toColumn);
    const GridCell from{row, column};
    GridCell to;
    // nextCell and rowDown take 4 rows, the title included; nextCell and previousColumn take 8
    // columns.
    if (move == QStringLiteral("next"))
        to = nextCell(from, 4, 8);
    else if (move == QStringLiteral("back"))
        to = previousColumn(from, 8);
    else if (move == QStringLiteral("up"))
        to = rowUp(from);
    else
        to = rowDown(from, 4);
    QCOMPARE(to.row, toRow);
    QCOMPARE(to.column, toColumn);
}

// Any text that is not a non-negative whole number, empty, letters or negative, counts as 0
// pregnancies, and the text puts the count before "Geste" and the given pare value before "Pare".
void TestDossierRules::gestations_data()
{
    QTest::addColumn<QString>("geste");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("gestePare");
    QTest::newRow("3") << "3" << 3 << "3 Geste 1 Pare";
    QTest::newRow("empty") << "" << 0 << "0 Geste 1 Pare";
    QTest::newRow("x") << "x" << 0 << "0 Geste 1 Pare";
    QTest::newRow("negative") << "-2" << 0 << "0 Geste 1 Pare";
}

void TestDossierRules::gestations()
{
    QFETCH(QString, geste);
    QFETCH(int, count);
    QFETCH(QString, gestePare);
    QCOMPARE(gestationCount(geste), count);
    QCOMPARE(gestePareText(count, QStringLiteral("1")), gestePare);
}

// QTEST_APPLESS_MAIN creates no application object, since these tests call only plain functions.
QTEST_APPLESS_MAIN(TestDossierRules)
#include "tst_dossier_rules.moc"
