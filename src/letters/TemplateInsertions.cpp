/*
 * Builds the entries of the template window's Insertion menu, in the order they appear there,
 * through three small factories. A plain entry inserts fixed text. A macro entry inserts its macro
 * name between angle brackets. An asking entry belongs to the "=> &Calculs" submenu:
 * TemplateWindow::insert places the user's answer between its `text` and `after` fields.
 * namingRules joins the help lines shown by the "&Règles de Nommage" command.
 */
#include "letters/TemplateInsertions.h"

#include <QStringList>

namespace letters {

QList<Insertion> templateInsertions()
{
    // The control name is read as Latin-1, while caption and text are read as UTF-8 because they
    // hold accented letters. The four question fields stay empty, which makes
    // TemplateWindow::insert put the text in unchanged.
    auto plain = [](const char* submenu, const char* name, const char* caption, const char* text) {
        return Insertion{QString::fromUtf8(submenu), QString::fromLatin1(name), QString::fromUtf8(caption),
                         QString::fromUtf8(text), {}, {}, {}, {}};
    };
    // Example: macro("", "NOM", "&NOM", "NOM") inserts "<NOM>". The temporary std::string lives
    // until the end of the full expression, so its c_str() stays valid for the whole call to
    // plain. The control name and the macro name can differ, as with "TABC" and "TABAC".
    auto macro = [&](const char* submenu, const char* name, const char* caption, const char* macroName) {
        return plain(submenu, name, caption, (std::string("<") + macroName + ">").c_str());
    };
    // The closing text is always "MOIS>" here. Example: the FIN_MOI item answered with 3 inserts
    // "<FIN_" + "3" + "MOIS>", which is "<FIN_3MOIS>". The proposed answer is shown pre-filled in
    // the question box.
    auto asking = [](const char* name, const char* caption, const char* before, const char* prompt, const char* title,
                     const char* proposed) {
        return Insertion{QStringLiteral("=> &Calculs"), QString::fromLatin1(name), QString::fromUtf8(caption),
                         QString::fromUtf8(before), QStringLiteral("MOIS>"), QString::fromUtf8(prompt),
                         QString::fromUtf8(title), QString::fromUtf8(proposed)};
    };
    // An entry with an empty sub-menu goes directly into the Insertion menu. The others are
    // grouped by their sub-menu text, and each sub-menu is created where its first entry appears
    // in this order.
    QList<Insertion> list = {
        macro("", "TITRE", "&TITRE", "TITRE"),
        macro("", "NOM", "&NOM", "NOM"),
        macro("", "PRENOM", "&PRENOM", "PRENOM"),
        macro("", "DATE_NAISS", "DATE_NAISS", "DATE_NAISS"),
        macro("", "AGE", "AGE", "AGE"),
        macro("", "RUE", "RUE", "RUE"),
        macro("", "VILLE", "VILLE", "VILLE"),
        macro("&Cabinet", "DOCTEUR", "DOCTEUR", "DOCTEUR"),
        macro("&Cabinet", "LIEU", "LIEU", "LIEU"),
        macro("&Cabinet", "TEL", "TEL", "TEL"),
        macro("&Cabinet", "FAX", "FAX", "FAX"),
        macro("&Cabinet", "MEL", "MEL", "MEL"),
        plain("=> Macros LETTRE", "JE_SOUSS", "Je soussigné, certifie ...", "Je soussigné docteur <DOCTEUR>, certife après examen :"),
        plain("=> Macros LETTRE", "MADAME", "MADAME (TITRE + PRENOM + NOM)", "<TITRE> <PRENOM> <NOM>"),
        plain("=> Macros LETTRE", "NEE_LE", "NEE_LE (Née le + DATE_NAISS)", "Née le <DATE_NAISS>"),
        plain("=> Macros LETTRE", "remis", "Remis en main propre",
              "Certificat établi à la demande de l'intéressée et remis en main propre"),
        plain("=> Macros LETTRE", "FAITLE", "Fait à xxx le yyy Docteur zzzz", "Fait à <LIEU> le <DATE>\n<DOCTEUR>"),
        macro("=> DOSSIER", "GESTE", "GESTE", "GESTE"),
        macro("=> DOSSIER", "PARE", "PARE", "PARE"),
        macro("=> DOSSIER", "GROUPE", "GROUPE", "GROUPE"),
        macro("=> DOSSIER", "TOXO", "TOXO", "TOXO"),
        macro("=> DOSSIER", "RUBEOLE", "RUBEOLE", "RUBEOLE"),
        macro("=> DOSSIER", "POIDS", "POIDS", "POIDS"),
        macro("=> DOSSIER", "TABC", "TABAC", "TABAC"),
        macro("=> DOSSIER", "ETHNIE", "ETHNIE", "ETHNIE"),
        macro("", "SA", "SA", "SA"),
        macro("=> DATES", "Date", "DATE", "DATE"),
        macro("=> DATES", "HEURE", "&HEURE", "HEURE"),
        macro("=> DATES", "DATE_DR", "DATE_DR", "DATE_DR"),
        macro("=> DATES", "DATE_DG", "DATE_DG", "DATE_DG"),
        macro("=> DATES", "DATE_ACC", "DATE_ACC", "DATE_ACC"),
        macro("=> CONGES", "DATE_CONGES", "DATE_CONGES", "DATE_CONGES"),
        macro("=> CONGES", "DATE_CONGESPATHO", "DATE_CONGESPATHO", "DATE_CONGESPATHO"),
        macro("=> CONGES", "DATE_REPRISE", "DATE_REPRISE", "DATE_REPRISE"),
        macro("=> 1ER TRIMESTRE", "Date_ECHO1", "DATE_ECHO1", "DATE_ECHO1"),
        macro("=> 1ER TRIMESTRE", "SA_ECHO1", "SA_ECHO1", "SA_ECHO1"),
        macro("=> 1ER TRIMESTRE", "LCC", "LCC", "LCC"),
        macro("=> 1ER TRIMESTRE", "CN", "CN", "CN"),
        macro("=> 1ER TRIMESTRE", "RT21_AG", "RT21_AGE", "RT21_AGE"),
        macro("=> 1ER TRIMESTRE", "RT21_ECHO1", "RT21_ECHO1", "RT21_ECHO1"),
        macro("=> 1ER TRIMESTRE", "TRIPLOTEST", "TRIPLOTEST", "TRIPLOTEST"),
        macro("=> 1ER TRIMESTRE", "RT21_TRIPLOTEST", "RT21_TRIPLOTEST", "RT21_TRIPLOTEST"),
        asking("XXSA", "xxSA = Semaines d'Aménorhée (xx :5-40)", "<", "Entrez le nombre de SA (5-40)",
               "Quelle Semaine d'Aménorhée ?", "22"),
        asking("MOIS", "xMOIS = Mois pleins de grossesse (x:1-9)", "<", "Entrez le mois (1-9)", "Début de quel Mois ?", "1"),
        asking("FIN_MOI", "FIN_xMOIS = dernier jour du mois (x:1-9)", "<FIN_", "Entrez le mois", "Fin du Mois", "1"),
        asking("MI_MOIS", "MI_xMOIS = Milieu du Mois (x:1-9)", "<MI_", "Entrez le mois (1-9)", "Mileu de quel Mois", "1"),
    };
    // XXSA is the one asking item that closes with "SA>" instead of "MOIS>". It is patched after
    // the list is built, so an answer of 22 inserts "<22SA>" rather than "<22MOIS>".
    for (Insertion& i : list)
        if (i.name == QLatin1String("XXSA"))
            i.after = QStringLiteral("SA>");
    return list;
}

// The empty QString items become blank lines once the list is joined with '\n'. The result is one
// text for a single message box.
QString namingRules()
{
    return QStringList{QStringLiteral("Le nom du Modèle doit être le plus explicite possible"), QString(),
                       QStringLiteral("Par convention : la première lettre est suivie d'un espace et désigne le type de courrier"),
                       QStringLiteral("Un filtre pourra de ce fait être appelé de n'importe ou dans le programme en injectant la combinaison"),
                       QStringLiteral("=> CTRL+MAJ+LETTRE'"), QStringLiteral("Exemple : CERTIFICATS => CTRL + MAJ + C"), QString(),
                       QStringLiteral("SUGGESTIONS"), QStringLiteral("B = Biologie"), QStringLiteral("C = Certificats"),
                       QStringLiteral("E = Echographie"), QStringLiteral("I = INFO"),
                       QStringLiteral("L = Lettres à un confrère"), QStringLiteral("O = Ordonnance")}
        .join(QLatin1Char('\n'));
}

} // namespace letters
