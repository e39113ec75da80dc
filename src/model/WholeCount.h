#pragma once
// Counts typed in a field (pregnancies, births, foetuses): digits only, within bounds.
#include <optional>

#include <QString>

namespace wholecount {

// The count `text` writes ("2", "02", " 3 "), or nothing when it is empty, not a whole number
// ("deux", "2.5", "-1") or outside [minimum, maximum].
std::optional<int> read(const QString& text, int minimum, int maximum);
// The message refusing `text` in the field named `field`.
QString refusal(const QString& field, const QString& text, int minimum, int maximum);

} // namespace wholecount
