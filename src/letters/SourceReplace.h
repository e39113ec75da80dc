#pragma once
// Text replacement in RTF source: every occurrence of an ASCII pattern, found without regard to
// case, replaced by bytes that stand as they are. Scanning goes on after each replacement, so a
// replacement that holds the pattern is not replaced again.
#include <QByteArray>
#include <QByteArrayView>

namespace letters {

// Replaces in place; the number of replacements.
int replaceAll(QByteArray& source, QByteArrayView pattern, QByteArrayView replacement);

} // namespace letters
