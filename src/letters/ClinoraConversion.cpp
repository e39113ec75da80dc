/*
 * Rewrites a Clinora template's RTF source through a fixed sequence of textual replacements. The
 * blanks around "#", the pound escape and colons are tightened first, so a field written "£SG :
 * NOM #" has already become "£SG:NOM#" when the field steps turn it into <NOM>.
 */
#include "letters/ClinoraConversion.h"

#include "letters/SourceReplace.h"

namespace letters {

void convertClinora(QByteArray& source)
{
    struct Step {
        const char* find;
        const char* replace; // RTF source
    };
    static const Step kSteps[] = {
        {" #", "#"},
        {"  #", "#"},
        {"\\'a3 ", "\\'a3"},
        {"\\'a3  ", "\\'a3"},
        {"T: ", "T:"},
        {" : ", ":"},
        {" :  ", ":"},
        {"  : ", ":"},
        {"  :  ", ":"},
        {"\\'a3SG:Civilit\\'e9#", "<TITRE>"},
        {"\\'a3SG:NOM#", "<NOM>"},
        {"\\'a3SG:Pr\\'e9nom#", "<PRENOM>"},
        {"\\'a3SG:Adresse#", "<RUE>"},
        {"\\'a3SG:Ville#", "<VILLE>"},
        {"Code Postal", "CodePostal"},
        {"\\'a3SG:CodePostal#", ""},
        {"\\'a3SG:Date de naissance#", "<DATE_NAISS>"},
        {"\\'a3DateDuJour#", "<DATE>"},
        {"\\'a3T:Date du Jour#", "<DATE>"},
        {"\\'a3T:Date du Jour#", "<DATE>"},
        {"\\'a3Derni\\'e8res r\\'e8gles", "Derni\\'e8res R\\'e8gles : <DATE_DR>"},
        {"\\'a3SG:Age#", "<AGE>"},
        {"\\'a3SG:Suivi par#", "<DOCTEUR>"},
        {"\\'a3A#", "<SA>"},
    };
    // Order matters: "Code Postal" becomes "CodePostal" before the step that deletes the
    // postal-code field.
    for (const Step& step : kSteps)
        replaceAll(source, step.find, step.replace);
}

} // namespace letters
