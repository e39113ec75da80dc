#include "letters/MacroFill.h"

#include "letters/SourceReplace.h"
#include "platform/RtfWriter.h"

namespace letters {

void fillSource(QByteArray& source, const QList<Macro>& macros)
{
    for (const Macro& m : macros)
        replaceAll(source, m.name.toLatin1(), rtf::escapeText(m.value));
}

QList<Macro> allMacros(const LetterSources& sources)
{
    return macroTable(sources) + dateFamilies(sources.patient.DT_DDG);
}

} // namespace letters
