#pragma once
// Macros a word processor split across groups: a retyped word, a revision mark or a bookmark
// ("{\insrsid1 <NO}{\insrsid2 M>}", "<NOM{\*\bkmkstart _GoBack}{\*\bkmkend _GoBack}>") leaves
// the visible "<NOM>" spread over several runs of the source. Such a macro is gathered back into
// its first run when all its characters share one format (a macro whose characters differ in
// format, "<" and "OM>" plain with "N" bold, stays as it is written).
#include <QByteArray>
#include <QSet>

namespace letters {

// Gathers every split occurrence of the macros named (in capitals, "<NOM>") in the visible text
// of `source`; the rest of the source is kept byte for byte. The number gathered.
int joinSplitMacros(QByteArray& source, const QSet<QByteArray>& macroNames);

} // namespace letters
