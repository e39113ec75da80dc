/*
 * Installs a fixed set of RTF letter templates into a templates folder, but only when that folder
 * exists and holds no .rtf file yet. Each starter's body is wrapped in one shared RTF prologue,
 * which sets the code page, a single font, and the page size and margins, followed by a closing
 * brace. The result is then created through filewrites::createNew. The caller gets back the names
 * whose creation returned an empty reason.
 */
#include "letters/StarterTemplates.h"

#include "platform/FileWrites.h"
#include "platform/Paths.h"

#include <QByteArray>
#include <QDirIterator>

namespace letters {

namespace {

// One starter: the file name it is created under and its body, both pointing to string literals
// that live for the whole run.
struct Starter {
    const char* name;
    const char* body; // RTF text between the document's opening and closing
};

// Windows-1252 accents written as "\'hh", lines ended by "\par".
const Starter kStarters[] = {
    {"LTR confrere.rtf",
     "<LIEU>, le <DATE>\\par\\par Cher confr\\'e8re,\\par\\par "
     "Je vous adresse <MADAME> (<NEE_LE>), <GESTE>, enceinte de <SA> "
     "(d\\'e9but de grossesse le <DATE_DG>, accouchement pr\\'e9vu le <DATE_ACC>).\\par\\par "
     "Risque de trisomie 21 li\\'e9 \\'e0 l'\\'e2ge : <RT21_AGE>.\\par "
     "Clart\\'e9 nucale du <DATE_ECHO1> : <CN> pour une LCC de <LCC>, soit <RT21_ECHO1>.\\par\\par "
     "Bien confraternellement,\\par\\par <DOCTEUR>\\par"},
    {"ECHO demande.rtf",
     "<LIEU>, le <DATE>\\par\\par Demande d'\\'e9chographie\\par\\par "
     "Pour <MADAME> (<NEE_LE>).\\par D\\'e9but de grossesse le <DATE_DG>.\\par\\par "
     "\\'c9chographie du premier trimestre avec mesure de la clart\\'e9 nucale, "
     "\\'e0 partir du <11SA> et avant le <14SA> (de 11 semaines d'am\\'e9norrh\\'e9e \\'e0 13 semaines et 6 jours)."
     "\\par\\par "
     "<DOCTEUR>\\par"},
    {"BIO demande.rtf",
     "<LIEU>, le <DATE>\\par\\par Ordonnance\\par\\par Pour <MADAME> (<NEE_LE>).\\par\\par "
     "Groupe sanguin ABO, Rh\\'e9sus D, ph\\'e9notype Rh\\'e9sus-Kell\\par "
     "Recherche d'agglutinines irr\\'e9guli\\'e8res\\par "
     "S\\'e9rologies : toxoplasmose, rub\\'e9ole, syphilis\\par\\par <DOCTEUR>\\par"},
    {"CER conges maternite.rtf",
     "Certificat\\par\\par Je soussign\\'e9(e) <DOCTEUR> certifie que <MADAME> (<NEE_LE>) est enceinte ; "
     "l'accouchement est pr\\'e9vu le <DATE_ACC>.\\par "
     "Son cong\\'e9 pr\\'e9natal commence le <DATE_CONGES>.\\par\\par "
     "Fait \\'e0 <LIEU>, le <DATE>, pour servir et valoir ce que de droit.\\par\\par <DOCTEUR>\\par"},
};

// Stops at the first template: run at every start-up, in a folder that may hold hundreds.
bool holdsATemplate(const QString& folder)
{
    // QDir::Files lists files only, so a subfolder named "x.rtf" is not counted. The extension
    // test ignores case, so "A.RTF" counts as a template too.
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QStringList installStarterTemplates(const QString& templatesFolder)
{
    QStringList written;
    // The tests short-circuit, so an empty or missing folder returns an empty list before any
    // listing. Any .rtf file blocks the installation, not only a starter, so a folder holding one
    // user template receives none. The listing uses the path as given back by paths::resolveCase.
    if (templatesFolder.isEmpty() || !paths::pathExists(templatesFolder) || holdsATemplate(paths::resolveCase(templatesFolder)))
        return written;
    for (const Starter& s : kStarters) {
        // The body goes between the shared prologue and the final "}", with lines ended by CR LF.
        // A starter therefore needs no RTF group of its own.
        const QByteArray bytes = QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                                            "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417\r\n"
                                            "\\viewkind4\\uc1\\pard\\f0\\fs22 ")
                                 + s.body + "\r\n}\r\n";
        const QString name = QString::fromLatin1(s.name);
        bool exists = false;
        // The returned string is read as a reason: an empty one means the file was written and its
        // name is kept. A non-empty one leaves the name out, and the loop goes on with the next
        // starter.
        if (filewrites::createNew(paths::join(templatesFolder, name), bytes, &exists).isEmpty())
            written << name;
    }
    // Empty when nothing was written, including every early return above.
    return written;
}

} // namespace letters
