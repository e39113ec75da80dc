// The letter engine: replacement in RTF source, the macro table and the date families, the fill
// of word-processor templates (a macro typed in one go, one with its "N" in bold, values that
// need escaping), the Clinora conversion, and the collection for the open record (the street
// and town questions).
#include "TestSupport.h"

#include "letters/ClinoraConversion.h"
#include "letters/Courrier.h"
#include "letters/MacroFill.h"
#include "letters/StarterTemplates.h"
#include "letters/MacroTable.h"
#include "letters/RtfPane.h"
#include "letters/SourceReplace.h"
#include "platform/Clock.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/ScriptedPrompts.h"
#include "reports/BatchRecord.h"
#include "risk/RiskPanel.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextDocument>
#include <QtTest>

using namespace letters;

namespace {

// Returns the value of the first macro with exactly this name, or "<absent>" when no macro has it.
// This lets a row tell a missing macro from one whose value is empty.
QString valueOf(const QList<Macro>& macros, const QString& name)
{
    for (const Macro& m : macros)
        if (m.name == name)
            return m.value;
    return QStringLiteral("<absent>");
}

// One fixed patient shared by the tests. now is fixed at 05/03/2026 09:07:03, so <DATE> and
// <HEURE> give the same text on every run.
LetterSources patientSources()
{
    LetterSources s;
    s.patient.TITRE = QStringLiteral("Mme");
    s.patient.Nom = QStringLiteral("DUPONT");
    s.patient.Prenom = QStringLiteral("Marie");
    s.patient.dt_DDN = QDate(1990, 4, 2);
    s.patient.Geste = QStringLiteral("2");
    s.patient.Pare = QStringLiteral("1");
    s.patient.DT_DDG = QDate(2026, 3, 1);
    s.patient.Label_DPA = QStringLiteral("01/12/2026");
    s.doctor = QStringLiteral("MARTIN");
    s.place = QStringLiteral("Lyon");
    s.dossier.groupe = QStringLiteral("A");
    s.dossier.rhesusPositive = true;
    s.dossier.toxoplasmosisPositive = false;
    s.dossier.rubellaPositive = true;
    s.dossier.tobacco = false;
    s.now = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3));
    return s;
}

// A template as a word processor writes it: each run in its own group with revision marks,
// line breaks between control words, and a macro typed in one go inside one run.
QByteArray wordTemplate(const QByteArray& body)
{
    // Wraps the body in an RTF header, a preamble of control words with CRLF line breaks, and a
    // closing \par}. rtf::plainText of the result gives the body's text followed by a line break.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
           "{\\*\\generator Word;}\\viewkind4\\uc1\\pard\\plain\\f0\\fs22\r\n"
           + body + "\\par}\r\n";
}

} // namespace

// QTest calls each data-driven slot once per row that its matching _data slot adds.
class TestLetters : public QObject {
    Q_OBJECT
private slots:
    void starterTemplates();
    void largeFileNotShownInAPane();
    void replaceAll_data();
    void replaceAll();
    void macroTable();
    void dateFamilies_data();
    void dateFamilies();
    void fillWordTemplate_data();
    void fillWordTemplate();
    void fillEditedDocument();
    void clinora_data();
    void clinora();
    void collectionAsksForAddress_data();
    void collectionAsksForAddress();
    void leaveMacrosFollowTheParity_data();
    void leaveMacrosFollowTheParity();
};

void TestLetters::replaceAll_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("count");
    // Each row gives the source, the pattern, the replacement, the text expected afterwards and
    // the count replaceAll must return. The match ignores case: here three spellings of <NOM> all
    // count.
    QTest::newRow("any case") << QByteArray("a <nom> b <Nom> c <NOM>") << QByteArray("<NOM>") << QByteArray("X")
                              << QByteArray("a X b X c X") << 3;
    // The scan resumes after each inserted replacement and never rescans it. A replacement that
    // matches the pattern therefore gives a count of 2, with no endless loop.
    QTest::newRow("replacement holding the pattern") << QByteArray("<NOM><NOM>") << QByteArray("<NOM>")
                                                     << QByteArray("<nom>") << QByteArray("<nom><nom>") << 2;
    // The pattern is matched on raw bytes. A group or a control word inside it prevents the match,
    // so the source comes back unchanged with count 0.
    QTest::newRow("interrupted") << QByteArray("<{\\b N}OM> <\\b N\\b0 OM>") << QByteArray("<NOM>") << QByteArray("X")
                                 << QByteArray("<{\\b N}OM> <\\b N\\b0 OM>") << 0;
    // Traced: "at: " gives "aT:", "T: " and "t: " each give "T:", and "tt: " gives "tT:". That
    // makes four replacements, with the lower-case t also matching the upper-case pattern.
    QTest::newRow("letter first, both cases") << QByteArray("at: T: t: tt: ") << QByteArray("T: ") << QByteArray("T:")
                                              << QByteArray("aT:T:T:tT:") << 4;
    QTest::newRow("at the end") << QByteArray("x <SA>") << QByteArray("<SA>") << QByteArray("") << QByteArray("x ") << 1;
    // A source shorter than the pattern is left as it is and counts 0.
    QTest::newRow("pattern longer than source") << QByteArray("<S") << QByteArray("<SA>") << QByteArray("")
                                                << QByteArray("<S") << 0;
    // An escape's hex digits match in either case, as do the letters that follow it.
    QTest::newRow("escape sequence") << QByteArray("\\'A3SG:nom#") << QByteArray("\\'a3SG:NOM#") << QByteArray("<NOM>")
                                     << QByteArray("<NOM>") << 1;
}

void TestLetters::replaceAll()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, replacement);
    QFETCH(QByteArray, expected);
    QFETCH(int, count);
    QCOMPARE(letters::replaceAll(source, pattern, replacement), count);
    QCOMPARE(source, expected);
}

void TestLetters::macroTable()
{
    const QList<Macro> table = letters::macroTable(patientSources());
    QStringList names;
    for (const Macro& m : table)
        names << m.name;
    // The order of replacement: a value holding a later macro is filled by that later step.
    QCOMPARE(names.mid(0, 5), (QStringList{"<DATE>", "<HEURE>", "<TITRE>", "<NOM>", "<PRENOM>"}));
    QVERIFY(names.indexOf("<DOCTEUR>") < names.indexOf("<JE_SOUSS>"));
    QCOMPARE(names.last(), QStringLiteral("<RT21_TRIPLOTEST>"));
    QVERIFY(!names.contains(QStringLiteral("<ETHNIE>")));
    QCOMPARE(valueOf(table, "<DATE>"), QStringLiteral("05 mars 2026"));
    QCOMPARE(valueOf(table, "<HEURE>"), QStringLiteral("09:07:03"));
    QCOMPARE(valueOf(table, "<DATE_NAISS>"), QStringLiteral("02/04/1990"));
    QCOMPARE(valueOf(table, "<MADAME>"), QStringLiteral("Mme Marie DUPONT"));
    QCOMPARE(valueOf(table, "<NEE_LE>"), QStringLiteral("Née le 02/04/1990"));
    QCOMPARE(valueOf(table, "<FAIT>"), QStringLiteral("Fait à Lyon, le 05 mars 2026"));
    QCOMPARE(valueOf(table, "<JE_SOUSS>"), QStringLiteral("Je sousigné, docteur MARTIN, certife après examen :"));
    // <GESTE> joins gravidity and parity into one phrase, while <PARE> holds parity alone.
    QCOMPARE(valueOf(table, "<GESTE>"), QStringLiteral("2 Geste 1 Pare"));
    QCOMPARE(valueOf(table, "<PARE>"), QStringLiteral("1"));
    // <GROUPE> appends the rhesus answer to the typed group. Toxoplasmosis and rubella answers put
    // a sign after the name, and tobacco false gives "NON".
    QCOMPARE(valueOf(table, "<GROUPE>"), QStringLiteral("A Rhésus POSITIF"));
    QCOMPARE(valueOf(table, "<TOXO>"), QStringLiteral("TOXO-"));
    QCOMPARE(valueOf(table, "<RUBEOLE>"), QStringLiteral("RUBEOLE+"));
    QCOMPARE(valueOf(table, "<TABAC>"), QStringLiteral("NON"));
    QCOMPARE(valueOf(table, "<DATE_DG>"), QStringLiteral("01/03/2026"));
    QCOMPARE(valueOf(table, "<DATE_ACC>"), QStringLiteral("01/12/2026"));
    // Questions not answered in the medical record print nothing, the group typed stays.
    LetterSources unanswered = patientSources();
    // A default DossierValues stands for a record in which none of these questions was answered.
    unanswered.dossier = dossier::DossierValues();
    for (const char* macro : {"<GROUPE>", "<TOXO>", "<RUBEOLE>", "<TABAC>"})
        QVERIFY2(valueOf(letters::macroTable(unanswered), macro).isEmpty(), macro);
    unanswered.dossier.groupe = QStringLiteral("O");
    // With only the group typed and rhesus still unanswered, the group prints alone.
    QCOMPARE(valueOf(letters::macroTable(unanswered), "<GROUPE>"), QStringLiteral("O"));
    LetterSources notADate = patientSources();
    notADate.patient.Label_DPA = QStringLiteral("inconnue");
    // A due date that does not parse as a date is printed as typed.
    QCOMPARE(valueOf(letters::macroTable(notADate), "<DATE_ACC>"), QStringLiteral("inconnue"));
}

void TestLetters::dateFamilies_data()
{
    QTest::addColumn<QDate>("ddg");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QString>("expected");
    // Weeks of amenorrhoea: from 15/02/2026, 14 days before the start of pregnancy.
    QTest::newRow("22SA") << QDate(2026, 3, 1) << "<22SA>" << "19/07/2026";
    QTest::newRow("10SA") << QDate(2026, 3, 1) << "<10SA>" << "26/04/2026";
    QTest::newRow("42SA") << QDate(2026, 3, 1) << "<42SA>" << "06/12/2026";
    // The rows that have a value span 5 to 42 weeks; the 4 and 43 rows below have no macro.
    QTest::newRow("5SA") << QDate(2026, 3, 1) << "<5SA>" << "22/03/2026";
    QTest::newRow("9SA") << QDate(2026, 3, 1) << "<9SA>" << "19/04/2026";
    // One month after 31 January lands on the last day of February, which is the 28th in 2026.
    QTest::newRow("1MOIS end of February") << QDate(2026, 1, 31) << "<1MOIS>" << "28/02/2026";
    QTest::newRow("FIN_1MOIS") << QDate(2026, 1, 31) << "<FIN_1MOIS>" << "30/03/2026";
    QTest::newRow("MI_1MOIS") << QDate(2026, 1, 31) << "<MI_1MOIS>" << "15/03/2026";
    // Nine months after 29/05/2023 is 29/02/2024, a day that exists because 2024 is a leap year.
    QTest::newRow("9MOIS leap year") << QDate(2023, 5, 29) << "<9MOIS>" << "29/02/2024";
    QTest::newRow("4SA has no value") << QDate(2026, 3, 1) << "<4SA>" << "<absent>";
    QTest::newRow("43SA has no value") << QDate(2026, 3, 1) << "<43SA>" << "<absent>";
    QTest::newRow("10MOIS has no value") << QDate(2026, 3, 1) << "<10MOIS>" << "<absent>";
}

void TestLetters::dateFamilies()
{
    QFETCH(QDate, ddg);
    QFETCH(QString, macro);
    QFETCH(QString, expected);
    // The date families are computed from the start-of-pregnancy date alone.
    QCOMPARE(valueOf(letters::dateFamilies(ddg), macro), expected);
}

void TestLetters::fillWordTemplate_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("expected");
    // Each row gives a body for wordTemplate, the surname to set, and the plain text expected
    // after filling. The other macros take patientSources values, so <prenom> gives Marie and
    // <22sa> gives 19/07/2026.
    QTest::newRow("typed in one go") << QByteArray("{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1234 Madame <NOM>,}")
                                     << "DUPONT" << "Madame DUPONT,";
    QTest::newRow("lower case") << QByteArray("{\\insrsid1 Ch\\'e8re <prenom> <Nom>}") << "DUPONT" << "Chère Marie DUPONT";
    QTest::newRow("N in bold") << QByteArray("{\\insrsid1 Madame <}{\\b\\insrsid1 N}{\\insrsid1 OM>}") << "DUPONT"
                               << "Madame <NOM>";
    QTest::newRow("accent and braces") << QByteArray("{\\insrsid1 Nom : <NOM>.}") << "Éléonore {x} \\ Œ"
                                       << "Nom : Éléonore {x} \\ Œ.";
    QTest::newRow("outside Windows-1252") << QByteArray("<NOM>") << "Ağa" << "Ağa";
    QTest::newRow("value before letters") << QByteArray("<NOM>abc") << "A\tB" << "A\tBabc";
    QTest::newRow("date family") << QByteArray("le <22sa>") << "X" << "le 19/07/2026";
    // A control word just before a macro ends there: it takes none of the value's letters or
    // digits, and the value keeps the format it sets.
    QTest::newRow("after a bold control word") << QByteArray("\\b<NOM>\\b0 .") << "MOREAU" << "MOREAU.";
    QTest::newRow("after a font size") << QByteArray("\\fs28<22SA>") << "X" << "19/07/2026";
    // A macro split by revision marks or a bookmark, in one format, is filled; split by a
    // change of format, by a paragraph, or not a macro, it stays.
    QTest::newRow("split by revision marks") << QByteArray("{\\insrsid1 Madame <NO}{\\insrsid2 M>,}") << "DUPONT"
                                             << "Madame DUPONT,";
    QTest::newRow("split by a bookmark")
        << QByteArray("<NOM{\\*\\bkmkstart _GoBack}{\\*\\bkmkend _GoBack}> et <DATE_{\\rsid5 ACC}>") << "DUPONT"
        << "DUPONT et 01/12/2026";
    // The paragraph mark reads back as a line break in the plain text.
    QTest::newRow("split by a paragraph") << QByteArray("<NO\\par M>") << "DUPONT" << "<NO\nM>";
    QTest::newRow("split, not a macro") << QByteArray("{\\insrsid1 <ab}{\\insrsid2 c>}") << "DUPONT" << "<abc>";
    QTest::newRow("a two-word name after a control word") << QByteArray("\\i<NOM>") << "LE GOFF" << "LE GOFF";
    // <ETHNIE> has no macro, <4SA> is outside the week family, and <NOMS> is not <NOM>, so all
    // three stay.
    QTest::newRow("unknown macros stay") << QByteArray("<ETHNIE> <4SA> <NOMS>") << "X" << "<ETHNIE> <4SA> <NOMS>";
}

void TestLetters::fillWordTemplate()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, nom);
    QFETCH(QString, expected);
    LetterSources s = patientSources();
    s.patient.Nom = nom;
    QByteArray source = wordTemplate(body);
    // allMacros must cover both the macro table and the date families, since the rows use both
    // kinds.
    fillSource(source, allMacros(s));
    // Trimmed so that the line break from the closing \par does not count.
    QCOMPARE(rtf::plainText(source).trimmed(), expected);
}

void TestLetters::fillEditedDocument()
{
    // A template edited in the program's own text pane: the writer keeps equally formatted text
    // contiguous, so a plain macro is filled and one whose N is bold is not.
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Madame <NOM> "), plain);
    cursor.insertText(QStringLiteral("<"), plain);
    cursor.insertText(QStringLiteral("N"), bold);
    cursor.insertText(QStringLiteral("OM>"), plain);
    // rtf::write gives the RTF the text pane's document produces. It is filled, then read back to
    // compare the visible text.
    QByteArray source = rtf::write(document);
    fillSource(source, allMacros(patientSources()));
    QTextDocument filled;
    rtf::read(source, &filled);
    // The first <NOM> becomes DUPONT; the second keeps its bold N and stays as typed.
    QCOMPARE(filled.toPlainText(), QStringLiteral("Madame DUPONT <NOM>"));
}

void TestLetters::clinora_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Plain text is written to RTF first, so the conversion works on RTF source and the result is
    // compared as plain text.
    QTest::newRow("name any case") << "£SG:Nom#" << "<NOM>";
    QTest::newRow("blanks around") << "£ SG:NOM #" << "<NOM>";
    QTest::newRow("accented field") << "£SG:Prénom# £SG:civilité#" << "<PRENOM> <TITRE>";
    // Blanks around a colon are removed even outside a field.
    QTest::newRow("colons tightened") << "Nom : Dupont" << "Nom:Dupont";
    // The postcode field converts to nothing, so only <VILLE> is left.
    QTest::newRow("postcode removed") << "£SG:Code Postal#£SG:Ville#" << "<VILLE>";
    QTest::newRow("last period keeps its blanks") << "£Dernières règles" << "Dernières Règles : <DATE_DR>";
    QTest::newRow("today twice") << "£T:Date du Jour# £DateDuJour#" << "<DATE> <DATE>";
    QTest::newRow("age, doctor, weeks") << "£SG:Age# £SG:Suivi par# £A#" << "<AGE> <DOCTEUR> <SA>";
}

void TestLetters::clinora()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QTextDocument document;
    document.setPlainText(text);
    QByteArray source = rtf::write(document);
    // convertClinora rewrites the source in place.
    convertClinora(source);
    QCOMPARE(rtf::plainText(source).trimmed(), expected);
}

void TestLetters::collectionAsksForAddress_data()
{
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expectedStreet");
    QTest::addColumn<int>("prompts");
    // Each row gives the street already on the record, the answer queued for the street question
    // ("cancel" queues an empty answer), the street the letter must show, and the number of
    // questions expected. That is one when the street is known (the town only) and two otherwise.
    QTest::newRow("known street") << "1 rue des Lilas" << "" << "1 rue des Lilas" << 1;
    QTest::newRow("answered") << "" << "3 rue Neuve" << "3 rue Neuve" << 2;
    QTest::newRow("cancelled") << "" << "cancel" << "" << 2;
}

void TestLetters::collectionAsksForAddress()
{
    QFETCH(QString, street);
    QFETCH(QString, answer);
    QFETCH(QString, expectedStreet);
    QFETCH(int, prompts);
    testsupport::Sandbox sandbox;
    // The fixed clock makes <date> print 05 mars 2026.
    clock_service::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    batch::BatchRecord record;
    record.panel().applyDefaults();
    // The questions name the patient by this folder name.
    record.state().patientFolderName = QStringLiteral("DUPONT MARIE 02-04-1990");
    record.panel().widgets().RUE->setText(street);
    // The town is always empty, so the town question is always asked, and the queued "cancel"
    // answers it.
    record.panel().widgets().VILLE->setText(QString());
    prompts::ScriptedPromptGuard guard;
    if (!answer.isEmpty())
        guard->queueText(answer == QLatin1String("cancel") ? QString() : answer);
    guard->queue(QStringLiteral("cancel")); // the town
    Courrier courrier(record);
    const QByteArray letter = courrier.fill("{\\rtf1\\ansi <RUE>|<VILLE>|<date>}");
    // The town question was cancelled, so the town prints empty between the two bars; <date> in
    // lower case is filled as well.
    QCOMPARE(rtf::plainText(letter).trimmed(), expectedStreet + QStringLiteral("||05 mars 2026"));
    // An answer is the record's (both places it keeps the street), which the main window shows.
    if (street.isEmpty()) {
        QCOMPARE(record.record().text(QStringLiteral("IDENTITE"), QStringLiteral("RUE")), expectedStreet);
        QCOMPARE(record.record().text(QStringLiteral("T21"), QStringLiteral("RUE")), expectedStreet);
    }
    const QList<prompts::PromptRecord>& asked = guard->records();
    QCOMPARE(asked.size(), prompts);
    QCOMPARE(asked.last().title, QStringLiteral("ADRESSE INCOMPLETE !"));
    QCOMPARE(asked.last().text, QStringLiteral("Entrez le CODE POSTAL et la Ville pour:\n\nDUPONT MARIE 02-04-1990"));
    QCOMPARE(asked.last().proposed, QStringLiteral("..."));
    // With two questions, the street question comes first.
    if (prompts == 2)
        QCOMPARE(asked.first().text, QStringLiteral("Entrez le Numéro et la Rue pour\n\nDUPONT MARIE 02-04-1990"));
    // The next template of the same window asks nothing again, a cancelled question included.
    const QByteArray next = courrier.fill("{\\rtf1\\ansi <RUE>|<VILLE>}");
    QCOMPARE(rtf::plainText(next).trimmed(), expectedStreet + QStringLiteral("|"));
    // The number of questions is unchanged after the second fill.
    QCOMPARE(guard->records().size(), prompts);
    clock_service::setFixed({});
}

void TestLetters::starterTemplates()
{
    testsupport::Sandbox sandbox;
    const QString folder = sandbox.path(QStringLiteral("MODELES"));
    QDir().mkpath(folder);
    // The names come back in the order the four templates are written.
    const QStringList written = installStarterTemplates(folder);
    QCOMPARE(written, (QStringList{QStringLiteral("LTR confrere.rtf"), QStringLiteral("ECHO demande.rtf"),
                                   QStringLiteral("BIO demande.rtf"), QStringLiteral("CER conges maternite.rtf")}));
    // Each one is RTF on A4, and every macro it holds is one the program fills.
    for (const QString& name : written) {
        QByteArray source = testsupport::readBytes(folder + QLatin1Char('/') + name);
        // The check expects this exact \paperw and \paperh pair in every template.
        QVERIFY(source.startsWith("{\\rtf1") && source.contains("\\paperw11906\\paperh16838"));
        fillSource(source, allMacros(patientSources()));
        const QString text = rtf::plainText(source);
        // No '<' left in the text means every macro the template holds was filled.
        QVERIFY2(!text.contains(QLatin1Char('<')) && text.contains(QStringLiteral("DUPONT")), qPrintable(name + ": " + text));
        if (name.startsWith(QStringLiteral("LTR"))) // gravidity and parity said once
            QVERIFY2(text.contains(QStringLiteral("), 2 Geste 1 Pare, enceinte de ")), qPrintable(text));
    }
    // A folder that has templates gets none, and nothing is replaced.
    testsupport::writeBytes(folder + QStringLiteral("/LTR confrere.rtf"), "{\\rtf1 mine}");
    // Because the folder already holds a template, the call writes nothing and returns an empty
    // list.
    QVERIFY(installStarterTemplates(folder).isEmpty());
    QCOMPARE(testsupport::readBytes(folder + QStringLiteral("/LTR confrere.rtf")), QByteArray("{\\rtf1 mine}"));
}

void TestLetters::leaveMacrosFollowTheParity_data()
{
    QTest::addColumn<QString>("geste");
    QTest::addColumn<QString>("pare");
    QTest::addColumn<QString>("foetus");
    QTest::addColumn<QString>("conges");
    QTest::addColumn<QString>("congesPatho");
    QTest::addColumn<QString>("reprise");
    // Start of pregnancy 01/03/2026, term 01/12/2026.
    QTest::newRow("1G1P") << "1" << "1" << "1" << "20/10/2026" << "06/10/2026" << "09/02/2027";
    // Geste 3 and 4 give the same dates as 1G1P while Pare stays below 3, so the dates follow
    // parity, not gravidity.
    QTest::newRow("3G1P: first child") << "3" << "1" << "1" << "20/10/2026" << "06/10/2026" << "09/02/2027";
    QTest::newRow("4G2P: second child") << "4" << "2" << "1" << "20/10/2026" << "06/10/2026" << "09/02/2027";
    // Third child: leave starts 8 weeks before term (06/10/2026) and pathological leave 10 weeks
    // before (22/09/2026). Return is 18 weeks (126 days) after term, on 06/04/2027.
    QTest::newRow("3G3P: third child") << "3" << "3" << "1" << "06/10/2026" << "22/09/2026" << "06/04/2027";
    // Twins: leave starts 12 weeks before term (08/09/2026) and pathological leave 14 weeks before
    // (25/08/2026). Return is 22 weeks (154 days) after term, on 04/05/2027.
    QTest::newRow("3G1P twins") << "3" << "1" << "2" << "08/09/2026" << "25/08/2026" << "04/05/2027";
}

void TestLetters::leaveMacrosFollowTheParity()
{
    QFETCH(QString, geste);
    QFETCH(QString, pare);
    QFETCH(QString, foetus);
    QFETCH(QString, conges);
    QFETCH(QString, congesPatho);
    QFETCH(QString, reprise);
    testsupport::Sandbox sandbox;
    PregnancySnapshot patient = patientSources().patient;
    patient.Geste = geste;
    patient.Pare = pare;
    patient.NombreFoetus = foetus;
    // The sources are built from the snapshot with an empty first, third and fourth argument. The
    // leave dates come from the snapshot's own dates and counts.
    const LetterSources s = collectSources(patient, QString(), model::IniText(), QString(), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    const QList<Macro> table = letters::macroTable(s);
    QCOMPARE(valueOf(table, "<DATE_CONGES>"), conges);
    QCOMPARE(valueOf(table, "<DATE_CONGESPATHO>"), congesPatho);
    QCOMPARE(valueOf(table, "<DATE_REPRISE>"), reprise);
}

// A letter too large to read at once is not shown: the window never stalls on a file of the folder.
void TestLetters::largeFileNotShownInAPane()
{
    using namespace testsupport;
    Sandbox sandbox;
    prompts::ScriptedPromptGuard prompts;
    const QString small = sandbox.path(QStringLiteral("petit.rtf"));
    const QString large = sandbox.path(QStringLiteral("grand.rtf"));
    writeBytes(small, "{\\rtf1\\ansi Bonjour\\par}");
    // 500000 copies of the 6-byte "\par\r\n" plus 13 bytes of frame make 3000013 bytes, about 2.86
    // MiB. The message shows this as 2,9 Mo, above the 2 Mo limit.
    writeBytes(large, "{\\rtf1\\ansi " + QByteArray("\\par\r\n").repeated(500000) + "}");
    QTextEdit pane;
    QVERIFY(letters::loadRtfInto(&pane, small));
    QCOMPARE(pane.toPlainText(), QStringLiteral("Bonjour"));
    // The refusal shows one message, answered with the queued "ok".
    prompts->queue(QStringLiteral("ok"));
    QVERIFY(!letters::loadRtfInto(&pane, large));
    // A refused load leaves the pane's previous text in place.
    QCOMPARE(pane.toPlainText(), QStringLiteral("Bonjour"));
    QCOMPARE(prompts->records().size(), 1);
    QVERIFY(prompts->records().first().text.startsWith(
        QStringLiteral("Ce document est trop volumineux pour être affiché ici (2,9 Mo, 2 Mo au plus)")));
    QVERIFY(prompts->records().first().text.endsWith(large));
    QVERIFY(prompts->failures().isEmpty());
}

// QTEST_MAIN creates a full application object, which these slots need because they build widgets
// such as QTextEdit.
QTEST_MAIN(TestLetters)
#include "tst_letters.moc"
