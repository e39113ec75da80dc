/*
 * Reads a count typed in a field, refusing anything but bounded digits, and builds the message
 * that refuses it.
 */
#include "model/WholeCount.h"

namespace wholecount {

std::optional<int> read(const QString& text, int minimum, int maximum)
{
    const QString digits = text.trimmed();
    // At most four characters keeps toInt within range, so counts above 9999 are never read. Signs
    // and points then fail the digit check.
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int n = digits.toInt();
    if (n < minimum || n > maximum)
        return std::nullopt;
    return n;
}

QString refusal(const QString& field, const QString& text, int minimum, int maximum)
{
    return QStringLiteral("%1 : \"%2\" n'est pas un nombre entier de %3 à %4.\r\nLa valeur précédente est gardée.")
        .arg(field, text.trimmed().left(40))
        .arg(minimum)
        .arg(maximum);
}

} // namespace wholecount
