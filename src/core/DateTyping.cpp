/*
 * Edits a dd/mm/yyyy text key by key and parses the result. type() works on a copy of the Field
 * and writes it back only when the key is accepted, so a refused key leaves the field untouched.
 * Digits go through typeDigit, which overwrites inside a part, inserts while the part has room, or
 * steps over a full part's "/". Separators go through typeSeparator. The helpers locate parts by
 * counting "/" before the cursor: part 0 is the day, 1 the month, 2 the year.
 */
#include "core/DateTyping.h"

#include <QRegularExpression>
#include <QStringList>

namespace datetyping {

namespace {

constexpr QChar kSlash = QLatin1Char('/');

int maxDigits(int part)
{
    // Day and month hold two digits, the year four.
    return part < 2 ? 2 : 4;
}

int partAt(const QString& text, int pos)
{
    // For "12/0" with the cursor at 4, one "/" precedes it, so the cursor is in part 1, the month.
    return int(text.left(pos).count(kSlash));
}

int partStart(const QString& text, int pos)
{
    const int slash = int(text.lastIndexOf(kSlash, pos - 1));
    // With no "/" before pos, lastIndexOf gives -1 and the start is 0. Position 0 is handled apart
    // because a search from -1 would scan from the end of the text.
    return pos == 0 ? 0 : slash + 1;
}

int partEnd(const QString& text, int pos)
{
    const int slash = int(text.indexOf(kSlash, pos));
    return slash < 0 ? int(text.size()) : slash;
}

void deleteSelection(Field& f)
{
    if (f.selectionStart < 0 || f.selectionLength <= 0) {
        f.selectionStart = -1;
        f.selectionLength = 0;
        return;
    }
    f.text.remove(f.selectionStart, f.selectionLength);
    f.cursor = f.selectionStart;
    f.selectionStart = -1;
    f.selectionLength = 0;
}

bool typeDigit(Field& f, QChar c)
{
    // At most one step over a "/" (a full part) before the digit finds its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int p = f.cursor;
        const int part = partAt(f.text, p);
        const int start = partStart(f.text, p);
        const int end = partEnd(f.text, p);
        if (p < end) {
            f.text[p] = c;
            f.cursor = p + 1;
            break;
        }
        if (end - start < maxDigits(part)) {
            f.text.insert(p, c);
            f.cursor = p + 1;
            break;
        }
        // A full year takes no more digits.
        if (part == 2)
            return false;
        // A full day or month sends the cursor past its "/", appending one at the end of the text.
        // "12" plus "5" becomes "12/" on the first pass and "12/5" on the second.
        if (p == f.text.size())
            f.text.append(kSlash);
        f.cursor = p + 1;
        // Two full parts in a row refuse the digit. The caller drops the copy, so the appended "/"
        // goes with it.
        if (attempt == 1)
            return false;
    }
    f.autoSeparator = false;
    const int p = f.cursor;
    const int part = partAt(f.text, p);
    // A digit that fills the day or month at the end of the text adds an automatic "/": "1" then
    // "0" gives "10/".
    if (p == f.text.size() && part < 2 && p - partStart(f.text, p) == maxDigits(part)) {
        f.text.append(kSlash);
        f.cursor = p + 1;
        f.autoSeparator = true;
    }
    return true;
}

bool typeSeparator(Field& f)
{
    const bool hasSelection = f.selectionStart >= 0 && f.selectionLength > 0;
    // The separator typed right after an automatic "/" is absorbed, so "10/" plus "/" stays "10/".
    if (f.autoSeparator && !hasSelection) {
        f.autoSeparator = false;
        return true;
    }
    deleteSelection(f);
    f.autoSeparator = false;
    const int p = f.cursor;
    const int part = partAt(f.text, p);
    if (p < f.text.size() && f.text.at(p) == kSlash) {
        f.cursor = p + 1;
        return true;
    }
    if (part == 2 || p == partStart(f.text, p))
        return false; // the year ends the date; an empty part takes no separator
    if (p < f.text.size()) {
        // Inside a day or month: what is left of the part goes, so "3" stands for "03".
        f.text.remove(p, partEnd(f.text, p) - p);
        f.cursor = p + 1;
        return true;
    }
    f.text.append(kSlash);
    f.cursor = p + 1;
    return true;
}

} // namespace

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ');
}

bool type(Field& field, QChar c)
{
    Field f = field;
    // The cursor is clamped to the text before any part is located.
    f.cursor = qBound(0, f.cursor, int(f.text.size()));
    bool done = false;
    // Only ASCII digits are typed; other Unicode digits are refused.
    if (c.isDigit() && c.unicode() < 128) {
        deleteSelection(f);
        done = typeDigit(f, c);
    } else if (isSeparator(c)) {
        done = typeSeparator(f);
    }
    if (done)
        field = f;
    return done;
}

bool isPossiblePrefix(const QString& text)
{
    // The pattern checks characters and length only, not their order.
    static const QRegularExpression shape(QStringLiteral("^[0-9./\\- ]{0,10}$"));
    return shape.match(text).hasMatch();
}

Parsed parse(const QString& typed)
{
    const QString text = typed.trimmed();
    // The packed form needs exactly eight digits. "1531990" matches neither pattern and is
    // Malformed.
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[./\\- ](\\d{1,2})[./\\- ](\\d{4})$"));
    QRegularExpressionMatch m = packed.match(text);
    if (!m.hasMatch())
        m = separated.match(text);
    if (!m.hasMatch())
        return {{}, Problem::Malformed};
    // QDate takes year, month, day, hence groups 3, 2, 1. "31/02/2000" gives an invalid date and
    // is reported as Impossible.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return {{}, Problem::Impossible};
    if (date.year() < 1900)
        return {{}, Problem::TooEarly};
    return {date, Problem::None};
}

QString problemText(Problem problem, const QString& typed)
{
    switch (problem) {
    case Problem::Impossible:
        return QStringLiteral("Cette date n'existe pas : %1").arg(typed);
    case Problem::TooEarly:
        return QStringLiteral("Les dates avant 1900 ne sont pas acceptées : %1").arg(typed);
    case Problem::Malformed:
        return QStringLiteral("Date incomplète : %1\r\nTapez le jour, le mois et l'année, par exemple 15/03/1990")
            .arg(typed);
    case Problem::None:
        break;
    }
    return {};
}

QString problemTitle()
{
    return QStringLiteral("DATE INVALIDE");
}

} // namespace datetyping
