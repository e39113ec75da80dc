#include "letters/MacroFill.h"

#include "letters/SourceReplace.h"
#include "platform/RtfWriter.h"

namespace letters {

void fillSource(QByteArray& source, const QList<Macro>& macros)
{
    // Each value in a group of its own: a control word just before the macro ("\b<NOM>",
    // "\fs28<DATE>") ends at the brace instead of taking the value's first letters or digits.
    for (const Macro& m : macros)
        replaceAll(source, m.name.toLatin1(), '{' + rtf::escapeText(m.value) + '}');
}

QList<Macro> allMacros(const LetterSources& sources)
{
    return macroTable(sources) + dateFamilies(sources.patient.DT_DDG);
}

} // namespace letters
