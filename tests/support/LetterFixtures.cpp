/*
 * Builds a work folder for letter tests and fills letters either by a batch run or through the
 * letter window's in-process fill. The constructor writes four things: the settings file naming
 * the work folder and the doctor, the program's INI with the practice telephone, a record taken
 * from batch/serum.t21 with added medical-record keys, and the Word template. prepare then swaps
 * the template and edits the record for each data row of letterCases. windowLetter reads whatever
 * record and template the sandbox holds at that moment, so prepare must run before it.
 */
#include "LetterFixtures.h"

#include "letters/Courrier.h"
#include "letters/LetterPage.h"
#include "letters/MacroFill.h"
#include "platform/Clock.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/ScriptedPrompts.h"
#include "reports/BatchRecord.h"
#include "reports/BatchReports.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <QtTest>

#include <cstdio>

namespace testsupport {

// Parsed by windowLetter with the format dd/MM/yyyy hh:mm:ss, and passed as text to the batch
// run's fixed clock.
const QString kLetterNow = QStringLiteral("15/06/2009 10:00:00");

namespace {
// Macros inside a header group; the window path fills these from the raw source through
// templatePage and fillSource, not through the document.
const QByteArray kHeader = "{\\header \\pard\\plain {\\insrsid7 Cabinet du Dr <DOCTEUR> \\'96 <TEL>}\\par}\r\n";
}

// The last line splits <NOM> across three groups with a bold N, so the macro's text spans several
// runs.
const QByteArray kWordTemplate =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n" + kHeader
    + "\\pard\\plain\\f0\\fs22 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1234 <Madame>, <RUE>}\\par\r\n"
      "{\\insrsid1 Groupe <GROUPE>, <toxo>, <GESTE>, parit\\'e9 <PARE>, <ETHNIE>}\\par\r\n"
      "{\\insrsid1 Le <DATE>, 22 SA le <22SA>, fin du 1er mois <FIN_1MOIS>}\\par\r\n"
      "{\\insrsid1 <}{\\b\\insrsid1 N}{\\insrsid1 OM>}\\par}\r\n";

const QByteArray kLibreOfficeTemplate =
    "{\\rtf1\\ansi\\deff4\\adeflang1025{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
    "{\\f3\\fswiss\\fprq2\\fcharset0 Liberation Sans;}}{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64}"
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\sectd\\pgndec\\pard\\plain "
    "\\s0\\ql\\widctlpar\\hyphpar0\\ltrpar\\cf0\\loch\\f3\\hich\\af3\\fs24\\lang1036"
    "{\\loch\\dbch <MADAME> <NOM> <PRENOM>, n\\'e9e le <DATE_NAISS> (<AGE>)}\\par\\pard\\plain "
    "\\s0\\ql\\loch\\f3\\fs24{\\loch <RUE> <VILLE> \\endash  terme <DATE_ACC>, <GESTE> <PARE>}\\par}";

LetterSandbox::LetterSandbox()
{
    // mkpath creates the work folder itself along with each subfolder.
    for (const char* sub : {"/DATA", "/CONFIG", "/DOCUMENTS", "/MODELES"})
        QDir().mkpath(work + QLatin1String(sub));
    for (const char* sub : {"cwd", "tmp", "xdg-runtime", "out"})
        QDir().mkpath(sandbox.path(QLatin1String(sub)));
    // runBatch points XDG_RUNTIME_DIR at this folder, which gets owner-only rights (0700).
    QFile::setPermissions(sandbox.path(QStringLiteral("xdg-runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Written under configHome, which Sandbox exports as XDG_CONFIG_HOME; it holds the work folder
    // and the doctor's name and town.
    writeBytes(sandbox.configHome() + QStringLiteral("/CORVANE/VELMARINE.ini"),
               QStringLiteral("[VELMARINE]\r\nDossier de Travail=%1\r\nMEDECIN_NOM=DURAND\r\nMEDECIN_ADR=Lyon\r\n")
                   .arg(work)
                   .toUtf8());
    // Section CABINET holds only TEL, so fax and e-mail read as empty.
    writeBytes(sandbox.programFolder() + QStringLiteral("/velmarine.ini"),
               "[VELMARINE]\r\nVERSION=5.3.43\r\n[CABINET]\r\nTEL=04 72 00 00 00\r\n");
    // The record's medical-record section with a blood group and two serologies.
    writeBytes(record, readBytes(dataPath(QStringLiteral("batch/serum.t21")))
                           .replace("[DOSSIER]\r\n", "[DOSSIER]\r\nGROUPE=AB\r\nRHESUS=Faux\r\nTOXOPLASMOSE=Vrai\r\n"));
    // The Word template is the default; prepare overwrites it.
    writeBytes(modele, kWordTemplate);
}

void LetterSandbox::prepare(const QByteArray& templateBytes, const QByteArray& recordEdit)
{
    writeBytes(modele, templateBytes);
    // A non-empty edit needs one '|': part 0 is replaced by part 1. For example,
    // "NOMBRE=1|NOMBRE=2" turns a single pregnancy into twins.
    if (!recordEdit.isEmpty()) {
        const QList<QByteArray> parts = recordEdit.split('|');
        // QByteArray::replace changes every occurrence in the record, not just the first.
        writeBytes(record, readBytes(record).replace(parts.at(0), parts.at(1)));
    }
}

BatchRun runLetter(const Sandbox& sandbox, const QStringList& args)
{
    // "--letter" goes first, before the caller's arguments, and the clock is kLetterNow.
    return runBatch(sandbox, QStringList{QStringLiteral("--letter")} + args, kLetterNow);
}

void letterCases()
{
    QTest::addColumn<QByteArray>("templateBytes");
    QTest::addColumn<QByteArray>("recordEdit"); // "from|to" applied to the record, or empty
    QTest::newRow("Word, accents") << kWordTemplate << QByteArray();
    QTest::newRow("LibreOffice, accents") << kLibreOfficeTemplate << QByteArray();
    QTest::newRow("LibreOffice, twins") << kLibreOfficeTemplate << QByteArray("NOMBRE=1|NOMBRE=2");
    QTest::newRow("LibreOffice, a name with braces and a backslash") << kLibreOfficeTemplate
                                                                      << QByteArray("NOM=MARTIN|NOM=MAR{T}IN \\ X");
    // The street's value is emptied, so the fill meets a record with no street.
    QTest::newRow("Word, no street") << kWordTemplate << QByteArray("RUE=3 rue de l'\xc9glise|RUE=");
}

QByteArray windowLetter(const LetterSandbox& s, QTextDocument& document)
{
    // Fixed to the same moment as the batch runs, so the date macros agree; it is reset before
    // returning.
    clock_service::setFixed(QDateTime::fromString(kLetterNow, QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    prompts::ScriptedPromptGuard guard; // a missing street or town: asked, and left empty
    // One cancel for each possible question, street then town.
    guard->queue(QStringLiteral("cancel"));
    guard->queue(QStringLiteral("cancel"));
    batch::BatchRecord record;
    // Load messages go to the test's standard error.
    batch::loadRecord(record, s.record, stderr);
    // Points the record's state at the sandbox's program INI, where the constructor wrote
    // CABINET/TEL.
    record.state().appIniFile = s.sandbox.programFolder() + QStringLiteral("/velmarine.ini");
    letters::Courrier courrier(record);
    const QByteArray source = readBytes(s.modele);
    // The body is filled in the document, while the header stays in the source's template page;
    // withTemplatePage joins the two after both fills.
    rtf::read(source, &document);
    courrier.Remplir_MODELE(document);
    letters::TemplatePage page = letters::templatePage(source);
    letters::fillSource(page.headers, courrier.macros());
    // Cleared before returning, so later code in the test does not inherit the fixed clock.
    clock_service::setFixed({});
    return letters::withTemplatePage(rtf::write(document), page);
}

QStringList trimmedLines(const QString& text)
{
    QStringList lines;
    // Splits on '\n' only; trimming also removes a trailing '\r' from CRLF text.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QString t = line.trimmed(); !t.isEmpty())
            lines << t;
    return lines;
}

} // namespace testsupport
