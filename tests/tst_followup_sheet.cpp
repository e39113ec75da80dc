// The follow-up sheet as plain values: its FICHE SUIVI section, what a stored section gives
// back, the text summary and the HTML page.
#include "followup/SuiviSheet.h"

#include <QtTest>

using namespace followup;

namespace {

// The sheet of the documented example: amniocentesis "Oui", karyotype "46,XX+21", ultrasound
// "RAS", "A terme" and "Cesarienne" ticked, newborn "Normal", sex "F", first name Julie, as the
// clicks leave it.
SuiviFields julie()
{
    // The flag lists below reach the stored section as digit strings, one digit per entry: AO
    // {true, false, false} becomes the "100" of the AMNIOCENTESE value "0||100" that storedSection
    // expects.
    SuiviFields f;
    f.dossierTag = QStringLiteral("Suivie");
    f.perdue = false;
    f.amnioTag = QStringLiteral("0");
    f.AO = {true, false, false};
    f.caryoShown = true;
    f.caryoTag = QStringLiteral("2");
    // The CARYOTYPE value expected below has eleven digits with only the third set,
    // "2||00100000000", so index 2 here is the third entry of a list that already holds eleven.
    f.CO[2] = true;
    // Both entries set give the "11" in the middle part of "A terme|11|0000".
    f.IC = {true, true};
    f.sexeTag = QStringLiteral("1");
    // Only the second of five entries is set, which storedSection expects as "1||01000" under
    // NOUVEAUNE SEXE.
    f.NS = {false, true, false, false, false};
    f.NPrenom = QStringLiteral("Julie");
    // Stored under ACCOUCHEMENT_DATE as day/month/year with leading zeros: "01/05/2009".
    f.delivery = QDate(2009, 5, 1);
    f.lieu = QStringLiteral("CLINIQUE DU PORT");
    return f;
}

// Returns the first pair with that key; a missing key gives "<missing>", so a row expecting ""
// fails unless the key is really there with an empty value.
QString valueOf(const QList<IniPair>& pairs, const QString& key)
{
    for (const IniPair& p : pairs)
        if (p.key == key)
            return p.value;
    return QStringLiteral("<missing>");
}

// The triplotest line is split at its bars in the summary, each piece keeping its spaces: "
// Marqueurs = 1/2500 " gives "»  Marqueurs = 1/2500 ". The third line is shown under SIGNES
// ECHOGRAPHIQUES.
const SuiviHeader kHeader{QStringLiteral("DUPONT MARIE 2009 1G1P {15/06/1979}"),
                          QStringLiteral("30 ans = 1/900 a terme | Marqueurs = 1/2500 | Labo = BIOLAB"),
                          QStringLiteral("Nuque = 1,5 mm (1/3000 a terme)")};

} // namespace

class TestFollowUpSheet : public QObject {
    Q_OBJECT
private slots:
    void storedSection_data();
    void storedSection();
    void sectionOrder();
    void restoreGivesBack_data();
    void restoreGivesBack();
    void restoreRoundTrip();
    void commentAsTyped_data();
    void commentAsTyped();
    void commentStoredBefore_data();
    void commentStoredBefore();
    void summaryLostToFollowUp();
    void summaryWhole();
    void htmlPageEscapesTypedText();
};

// Each row is one key of the section built from julie() and its exact value; the "name 16" row
// checks the numbered key list whose last entry is NOUVEAUNE PRENOM.
void TestFollowUpSheet::storedSection_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("dossier") << "DOSSIER" << "Suivie|0|";
    // julie() sets no pregnancy fields, so this value is what a fresh SuiviFields gives.
    QTest::newRow("grossesse") << "GROSSESSE" << "Spontanée|0|100";
    QTest::newRow("amnio") << "AMNIOCENTESE" << "0||100";
    QTest::newRow("suites") << "SUITES AMNIOCENTESE" << "Sans complication||001";
    QTest::newRow("caryotype") << "CARYOTYPE" << "2||00100000000";
    QTest::newRow("echo") << "SIGNES ECHO" << "Absents|1|000";
    QTest::newRow("issue") << "ISSUE DE GROSSESSE" << "A terme|11|0000";
    QTest::newRow("nouveau-ne") << "NOUVEAUNE" << "Bonne santé|1|000";
    QTest::newRow("sexe") << "NOUVEAUNE SEXE" << "1||01000";
    QTest::newRow("prenom") << "NOUVEAUNE PRENOM" << "Julie";
    QTest::newRow("date") << "ACCOUCHEMENT_DATE" << "01/05/2009";
    QTest::newRow("lieu") << "ACCOUCHEMENT_LIEU" << "CLINIQUE DU PORT";
    QTest::newRow("nombre") << "NOMBRE" << "16";
    QTest::newRow("name 16") << "16" << "NOUVEAUNE PRENOM";
}

void TestFollowUpSheet::storedSection()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(valueOf(sectionValues(julie()), key), value);
}

// Layout traced by the indices: NOMBRE at 0, numbered keys 1 to 16 at 1..16, date and place at 17
// and 18, the sixteen values at 19..34, and COMMENTAIRE TEXTE last at 35, 36 pairs in all.
void TestFollowUpSheet::sectionOrder()
{
    const QList<IniPair> pairs = sectionValues(julie());
    QCOMPARE(pairs.size(), 1 + 16 + 2 + 16 + 1);
    QCOMPARE(pairs.at(0).key, QStringLiteral("NOMBRE"));
    QCOMPARE(pairs.at(17).key, QStringLiteral("ACCOUCHEMENT_DATE"));
    QCOMPARE(pairs.at(19).key, QStringLiteral("DOSSIER"));
    QCOMPARE(pairs.at(34).key, QStringLiteral("NOUVEAUNE PRENOM"));
    QCOMPARE(pairs.last().key, QStringLiteral("COMMENTAIRE TEXTE"));

    // A new sheet keeps its initial tag; "IA" has no character of its own; a comment's lines
    // are joined by bars.
    SuiviFields fresh;
    // Only the fourth option is ticked, yet the stored value has three digits, all zero: that
    // option is carried by the tag "3" alone.
    fresh.GO = {false, false, false, true};
    fresh.grossesseTag = QStringLiteral("3");
    fresh.note = QStringLiteral("ligne 1\nligne 2");
    const QStringList values = storedValues(fresh);
    QCOMPARE(values.at(0), QStringLiteral("OK|1|"));
    QCOMPARE(values.at(1), QStringLiteral("3|0|000"));
    // Index 14 is the fifteenth value, COMMENTAIRE, where the newline became a bar.
    QCOMPARE(values.at(14), QStringLiteral("ligne 1|ligne 2"));
}

// Position is 1-based among the sixteen stored values; expected renders the restored fields, with
// "-" for an absent optional and nothing after "=" for an empty list.
void TestFollowUpSheet::restoreGivesBack_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // what the restore gives for that position
    QTest::newRow("dossier ticked") << 1 << "Perdue de vue|1|" << "perdue=1";
    QTest::newRow("dossier no part") << 1 << "" << "perdue=-";
    QTest::newRow("amnio") << 3 << "0||100" << "AO=100";
    // AO is rebuilt only from exactly three digits, CO from at most eleven, and NS from exactly
    // five; anything else leaves the list empty.
    QTest::newRow("amnio too short") << 3 << "0||10" << "AO=";
    QTest::newRow("amnio too long") << 3 << "0||1000" << "AO=";
    QTest::newRow("caryotype") << 5 << "2||00100000000" << "CO=00100000000";
    QTest::newRow("caryotype shorter") << 5 << "2||001" << "CO=001";
    QTest::newRow("caryotype longer") << 5 << "2||001000000000" << "CO=";
    QTest::newRow("issue") << 9 << "A terme|11|0000" << "IC=11 IO=0000";
    // A middle part of one digit is not accepted, so IC stays absent, while the four-digit IO is
    // still read.
    QTest::newRow("issue one digit") << 9 << "A terme|1|0100" << "IC=- IO=0100";
    QTest::newRow("sexe") << 14 << "1||01000" << "NS=01000";
    QTest::newRow("sexe short") << 14 << "1||0100" << "NS=";
    QTest::newRow("comment") << 15 << "ligne 1|ligne 2" << "note=ligne 1\nligne 2";
    QTest::newRow("grossesse spontaneous") << 2 << "Spontanée|0|100" << "GC=0 GO=100";
    QTest::newRow("grossesse ICSI") << 2 << "2|1|001" << "GC=1 GO=001";
    // "IA" is stored as its tag alone.
    QTest::newRow("grossesse IA") << 2 << "3|0|000" << "GC=0 GO=0001";
    // The "IA" caption works like tag "3", but only when all three digits are zero; with "010" the
    // digits are taken as stored, and with no digits GO stays empty.
    QTest::newRow("grossesse IA by its caption") << 2 << "IA|0|000" << "GC=0 GO=0001";
    QTest::newRow("grossesse IA tag, FIV chosen") << 2 << "3|0|010" << "GC=0 GO=010";
    QTest::newRow("grossesse none, other tag") << 2 << "1|0|000" << "GC=0 GO=000";
    QTest::newRow("grossesse IA tag, no options") << 2 << "3|0|" << "GC=0 GO=";
}

void TestFollowUpSheet::restoreGivesBack()
{
    QFETCH(int, position);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Sixteen empty strings, so every position but the one under test goes through the empty-input
    // path.
    QStringList values(16);
    values[position - 1] = stored;
    const SuiviRestore r = restoreFrom(values);
    // Renders a list as '1'/'0' characters; an empty list gives "", which is how a refused value
    // shows.
    auto bits = [](const QList<bool>& l) {
        QString s;
        for (bool b : l)
            s += b ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    QString got;
    switch (position) {
    case 1: got = QStringLiteral("perdue=") + (r.perdue ? QString::number(*r.perdue) : QStringLiteral("-")); break;
    case 2:
        got = QStringLiteral("GC=") + (r.GC ? QString::number(*r.GC) : QStringLiteral("-")) + QStringLiteral(" GO=") + bits(r.GO);
        break;
    case 3: got = QStringLiteral("AO=") + bits(r.AO); break;
    case 5: got = QStringLiteral("CO=") + bits(r.CO); break;
    case 9:
        got = QStringLiteral("IC=") +
              (r.IC ? QString::number((*r.IC)[0]) + QString::number((*r.IC)[1]) : QStringLiteral("-")) +
              QStringLiteral(" IO=") + bits(r.IO);
        break;
    case 14: got = QStringLiteral("NS=") + bits(r.NS); break;
    case 15: got = QStringLiteral("note=") + r.note; break;
    }
    QCOMPARE(got, expected);
}

void TestFollowUpSheet::restoreRoundTrip()
{
    // Writes julie() to stored values and reads them back; CO is checked only for its first ticked
    // index.
    const SuiviRestore r = restoreFrom(storedValues(julie()));
    QCOMPARE(r.perdue, std::optional<bool>(false));
    QCOMPARE(r.AO, (QList<bool>{true, false, false}));
    QCOMPARE(r.CO.indexOf(true), 2);
    QVERIFY(r.IC && (*r.IC)[0] && (*r.IC)[1]);
    QCOMPARE(r.NS, (QList<bool>{false, true, false, false, false}));
    QCOMPARE(r.NPrenom, QStringLiteral("Julie"));
}

// Every character typed in the comment comes back; COMMENTAIRE keeps the form every reader
// knows (lines joined by bars).
void TestFollowUpSheet::commentAsTyped_data()
{
    // exact is the COMMENTAIRE TEXTE value: it escapes a backslash as "\\" and a bar as "\|" and
    // turns each line break into "|". Rows without a bar keep it empty.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("commentaire");
    QTest::addColumn<QString>("exact");
    QTest::newRow("lines") << "ligne 1\nligne 2" << "ligne 1|ligne 2" << "";
    QTest::newRow("backslash, no bar") << "C:\\temp\\" << "C:\\temp\\" << "";
    QTest::newRow("bar") << "TA 12|8" << "TA 12|8" << "TA 12\\|8";
    QTest::newRow("backslash bar") << "TA 12\\|8" << "TA 12\\|8" << "TA 12\\\\\\|8";
    // The CRLF counts as one line break: one bar in COMMENTAIRE and one in exact, so "a|\nb\r\n|"
    // gives "a||b||".
    QTest::newRow("bar and lines") << "a|\nb\r\n|" << "a||b||" << "a\\||b|\\|";
    QTest::newRow("backslash at a line end") << "a\\\n|b" << "a\\||b" << "a\\\\|\\|b";
    QTest::newRow("bar alone") << "|" << "|" << "\\|";
}

void TestFollowUpSheet::commentAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, commentaire);
    QFETCH(QString, exact);
    SuiviFields f;
    f.note = typed;
    const QList<IniPair> pairs = sectionValues(f);
    QCOMPARE(valueOf(pairs, QStringLiteral("COMMENTAIRE")), commentaire);
    QCOMPARE(valueOf(pairs, QStringLiteral("COMMENTAIRE TEXTE")), exact);
    QString expected = typed;
    // The restore gives LF line breaks, so a typed CRLF comes back as "\n".
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(restoreFrom(storedValues(f), exact).note, expected);
}

// Comments stored without the exact form read as they always did; an exact form that no longer
// agrees with COMMENTAIRE (changed by a program that knows only COMMENTAIRE) is not used.
void TestFollowUpSheet::commentStoredBefore_data()
{
    // Without an exact form, bars become line breaks and backslashes stay as they are. An exact
    // form is used only if re-encoding it gives the same COMMENTAIRE: "a\|b" would give "a|b", not
    // "a|c", so "a\nc" is restored.
    QTest::addColumn<QString>("commentaire");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("note");
    QTest::newRow("bars") << "a|b" << "" << "a\nb";
    QTest::newRow("backslash bar") << "a\\|b" << "" << "a\\\nb";
    QTest::newRow("two backslashes") << "a\\\\b" << "" << "a\\\\b";
    QTest::newRow("exact agrees") << "a|b" << "a\\|b" << "a|b";
    QTest::newRow("exact out of date") << "a|c" << "a\\|b" << "a\nc";
    QTest::newRow("unknown escape kept") << "a\\x|" << "a\\x\\|" << "a\\x|";
}

void TestFollowUpSheet::commentStoredBefore()
{
    QFETCH(QString, commentaire);
    QFETCH(QString, exact);
    QFETCH(QString, note);
    QStringList values(16);
    // Index 14 is position 15, the comment.
    values[14] = commentaire;
    QCOMPARE(restoreFrom(values, exact).note, note);
}

// With default fields the summary is the title, 50 '=' signs, the triplotest pieces and PERDUE DE
// VUE, and nothing after.
void TestFollowUpSheet::summaryLostToFollowUp()
{
    SuiviFields f;
    const QString expected = QStringLiteral("DUPONT MARIE 2009 1G1P {15/06/1979}\r\n") + QString(50, QLatin1Char('=')) +
                             QStringLiteral("\r\nTRIPLOTEST\r\n    » 30 ans = 1/900 a terme \r\n    »  Marqueurs = 1/2500 "
                                            "\r\n    »  Labo = BIOLAB\r\n\r\n    » PERDUE DE VUE\r\n");
    QCOMPARE(texteSUIVI(f, kHeader), expected);
}

// Only the tail is compared. GC adds "Gemellaire", the fifth NS entry gives "M+F", and the note's
// line break becomes CRLF.
void TestFollowUpSheet::summaryWhole()
{
    SuiviFields f = julie();
    f.GC = true;
    f.NS = {false, false, false, false, true};
    f.note = QStringLiteral("RAS\nbonne évolution");
    f.Npoids = QStringLiteral("3250");
    const QString text = texteSUIVI(f, kHeader);
    const QString expected =
        QStringLiteral("\r\n\r\nGROSSESSE\r\n    » Gemellaire\r\n    » Spontanée\r\n"
                       "\r\nAMNIOCENTESE\r\n    » Oui\r\n"
                       "\r\nCARYOTYPE\r\n    » 46,XX+21 \r\n"
                       "\r\nSIGNES ECHOGRAPHIQUES\r\n    » RAS \r\n    » Nuque = 1,5 mm (1/3000 a terme)\r\n"
                       "\r\nISSUE DE GROSSESSE\r\n    » A terme\r\n    »  Cesarienne\r\n"
                       "\r\nENFANT A LA NAISSANCE\r\n    » Normal\r\n    » Sexe = M+F (Julie)\r\n"
                       "    » Poids = 3250\r\n    » Date = 01/05/2009(CLINIQUE DU PORT)\r\n"
                       "\r\nCOMMENTAIRE\r\n    » RAS\r\nbonne évolution");
    QVERIFY2(text.endsWith(expected), qPrintable(text));
}

// The typed note must come out as entities while the fixed markup stays raw; the status text
// passed in closes the page in a centred DIV followed by CRLF.
void TestFollowUpSheet::htmlPageEscapesTypedText()
{
    SuiviFields f = julie();
    f.note = QStringLiteral("<script>x</script>");
    const QString page = htmlPage(f, kHeader, QStringLiteral("Enregistrée"));
    QVERIFY(page.startsWith(QStringLiteral("<HTML><HEAD><TITLE>VELMARINE</TITLE></HEAD><BODY>")));
    QVERIFY(page.contains(QStringLiteral("<TR><TH bgcolor=silver>AMNIOCENTESE</TH><TD>Oui</TD></TR>")));
    QVERIFY(page.contains(QStringLiteral("<TR><TH bgcolor=silver>Caryotype</TH><TD>46,XX+21</TD></TR>")));
    QVERIFY(page.contains(QStringLiteral("<TD>Sexe = F (Julie)</TD>")));
    QVERIFY(page.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt;")));
    QVERIFY(!page.contains(QStringLiteral("<script>")));
    QVERIFY(page.endsWith(QStringLiteral("<DIV align=center>Enregistrée</DIV></BODY></HTML>\r\n")));
    // The file name is the record name with "(suivi).htm" appended.
    QCOMPARE(htmlFileName(QStringLiteral("DUPONT MARIE 2009 1G1P")), QStringLiteral("DUPONT MARIE 2009 1G1P(suivi).htm"));
}

QTEST_GUILESS_MAIN(TestFollowUpSheet)
#include "tst_followup_sheet.moc"
