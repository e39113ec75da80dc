#include "letters/MacroFill.h"

#include "letters/SourceReplace.h"
#include "letters/SplitMacros.h"
#include "platform/RtfWriter.h"

namespace letters {

void fillSource(QByteArray& source, const QList<Macro>& macros)
{
    // A macro a word processor split across runs of one format is gathered first.
    QSet<QByteArray> names;
    for (const Macro& m : macros)
        names.insert(m.name.toLatin1().toUpper());
    joinSplitMacros(source, names);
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
