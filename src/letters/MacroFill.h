#pragma once
// Filling a template's RTF source: each macro of the table, then each date family, replaced in
// turn wherever its characters stand contiguous in the source, without regard to case. Values
// are escaped for RTF ("\", "{", "}", non-ASCII characters), so no value can break the letter.
// A macro interrupted by a control word (its "N" in bold) is not contiguous and stays.
#include "letters/MacroTable.h"

#include <QByteArray>

namespace letters {

void fillSource(QByteArray& source, const QList<Macro>& macros);

// The macro table, then the date families of `ddg`.
QList<Macro> allMacros(const LetterSources& sources);

} // namespace letters
