/*
 * Turns numbers, dates and flags into the program's French text forms and reads them back.
 * toDecimal takes the correctly rounded significant digits and decimal exponent from
 * std::to_chars. generalText lays those digits out with a comma. roundDecimal rounds on the same
 * 15 decimal digits instead of the binary value. formatDate splits a pattern into runs of d, m or
 * y and hands each run to dateToken, whose two longest day tokens call back into dateText and
 * formatDate. Parsing rebuilds a point-decimal string for std::from_chars, which ignores the
 * locale.
 */
#include "model/TextForms.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace textforms {

namespace {

const QChar kComma = QLatin1Char(',');

// A finite non-zero number as significant digits: value = d1.d2d3... x 10^exponent.
struct Decimal {
    // For a finite non-zero input, digits holds exactly the requested count of significant digits,
    // trailing zeros included, with no sign or point, and the first digit is non-zero.
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Correctly rounded to `precision` significant digits, whatever the C locale.
Decimal toDecimal(double v, int precision)
{
    // Scientific form with precision-1 fractional digits gives exactly `precision` significant
    // digits: 0.2199553 at precision 7 is "2.199553e-01", so digits "2199553" and exponent -1.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    }
    if (p < res.ptr) {
        ++p;
        // from_chars does not accept a leading '+' in the exponent, so it is skipped.
        if (*p == '+')
            ++p;
        std::from_chars(p, res.ptr, d.exponent);
    }
    return d;
}

QString specialText(double v)
{
    // Only non-finite values reach here; anything that is not NaN is an infinity, and the
    // comparison gives its sign.
    if (std::isnan(v))
        return QStringLiteral("NaN");
    return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

// General decimal form with at most `precision` significant digits and a decimal comma.
// Exponent form ("1,5E-05", "1E+15") below 1E-04 in magnitude or from 10^precision up, as
// the desktop runtime writes its numbers; otherwise plain digits.
QString generalText(double v, int precision)
{
    if (!std::isfinite(v))
        return specialText(v);
    // toDecimal needs a non-zero value, so both +0 and -0 are answered here as "0".
    if (v == 0)
        return QStringLiteral("0");
    Decimal d = toDecimal(v, precision);
    // to_chars pads to the full precision, so trailing zeros are dropped to give the shortest
    // text; one digit always stays.
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    QString text = d.negative ? QStringLiteral("-") : QString();
    // At precision 15, 1.5e-5 has digits "15" and exponent -5, giving "1,5E-05"; 1e15 has exponent
    // 15, giving "1E+15".
    if (d.exponent < -4 || d.exponent >= precision) {
        text += digits.left(1);
        if (digits.size() > 1)
            text += kComma + digits.mid(1);
        text += QStringLiteral("E%1%2")
                    .arg(d.exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(std::abs(d.exponent), 2, 10, QLatin1Char('0'));
    } else if (d.exponent < 0) {
        // 0.22 has exponent -1, so no zeros are inserted and it reads "0,22"; 0.0015 has exponent
        // -3 and reads "0,0015".
        text += QStringLiteral("0,") + QString(-d.exponent - 1, QLatin1Char('0')) + digits;
    } else {
        // whole is the count of digits before the comma: 1200 (digits "12", exponent 3) is padded
        // to "1200"; 12.5 (digits "125", exponent 1) splits into "12,5".
        const qsizetype whole = d.exponent + 1;
        if (digits.size() <= whole) {
            text += digits + QString(whole - digits.size(), QLatin1Char('0'));
        } else {
            text += digits.left(whole) + kComma + digits.mid(whole);
        }
    }
    return text;
}

// The nearest single-precision value; out of range gives an infinity (no undefined cast).
float toSingle(double v)
{
    // Casting a finite double outside float's range is undefined behaviour, so large magnitudes
    // are checked first.
    if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<float>::max())) {
        // Values that round down to FLT_MAX still convert; only beyond the rounding edge overflow.
        const double edge = double(std::numeric_limits<float>::max())
                            + std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
        // The edge is FLT_MAX plus half its unit in the last place (2^103 of a 2^104 spacing);
        // from that halfway point, round-to-nearest-even goes to infinity because FLT_MAX's
        // significand is odd.
        if (std::fabs(v) >= edge)
            return v < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(v);
}

// Rounds on the number's 15-significant-digit decimal text, so that a value written 2,675
// is treated as the decimal 2,675 and not as the binary 2,67499999999999982...
double roundDecimal(double v, int decimals, bool halfEven)
{
    // Uses the same 15 digits as doubleText, so a value is rounded the way it is displayed.
    constexpr int kPrecision = 15;
    if (!std::isfinite(v) || v == 0)
        return v;
    const Decimal d = toDecimal(v, kPrecision);
    // keep is the number of significant digits that survive. 2.675 to 2 decimals has exponent 0,
    // so keep is 3 and digits[3] decides. 1250 to -2 decimals keeps 2 digits.
    const long long keep = static_cast<long long>(d.exponent) + 1 + decimals;
    // Every surviving digit is already among the 15 known ones and nothing beyond them is known,
    // so the value stays as it is.
    if (keep >= kPrecision)
        return v;
    // The value lies below a tenth of the last kept place (0.04 to 0 decimals gives keep -1), so
    // it becomes a zero carrying the input's sign.
    if (keep < 0)
        return std::copysign(0.0, v);

    long long mantissa = 0;
    for (long long i = 0; i < keep; ++i)
        mantissa = mantissa * 10 + (d.digits[size_t(i)] - '0');
    // With keep 0 the mantissa is 0 and the first digit alone decides: 0.6 gives 1, and 0.5 gives
    // 0 half-even but 1 half-away.
    const char first = d.digits[size_t(keep)];
    bool up = first > '5';
    // An exact half (a 5 then only zeros) goes away from zero when halfEven is false, otherwise
    // only for an odd mantissa: 2.675 keeps 267, odd, so 268; 2.665 keeps 266.
    if (first == '5') {
        const bool restZero = d.digits.find_first_not_of('0', size_t(keep) + 1) == std::string::npos;
        up = !restZero || !halfEven || (mantissa % 2 == 1);
    }
    if (up)
        ++mantissa;

    // mantissa x 10^-decimals, parsed so the result is the double nearest that decimal.
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(-static_cast<long long>(decimals));
    double result = 0;
    // A carry such as 999 to 1000 needs no special case because the digits are reparsed. The sign
    // is applied afterwards because the mantissa holds none.
    std::from_chars(text.data(), text.data() + text.size(), result);
    return d.negative ? -result : result;
}

// Monday comes first because QDate::dayOfWeek numbers Monday 1 through Sunday 7.
const std::array<const char*, 7> kDayNames = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
const std::array<const char*, 7> kDayShortNames = {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
const std::array<const char*, 12> kMonthNames = {"janvier", "février", "mars", "avril", "mai", "juin",
                                                 "juillet", "août", "septembre", "octobre", "novembre", "décembre"};
const std::array<const char*, 12> kMonthShortNames = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                                      "juil.", "août", "sept.", "oct.", "nov.", "déc."};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// One pattern token of `length` repeated letters (the longest the letter allows is taken).
QString dateToken(const QDate& d, QChar letter, int length)
{
    // formatDate passes lengths already cut to longestToken, and never a 'y' length of 3.
    switch (letter.unicode()) {
    case 'd':
        switch (length) {
        case 1: return QString::number(d.day());
        case 2: return twoDigits(d.day());
        case 3: return QString::fromUtf8(kDayShortNames[size_t(d.dayOfWeek() - 1)]);
        case 4: return QString::fromUtf8(kDayNames[size_t(d.dayOfWeek() - 1)]);
        // Length 5 is the short date "25/12/2008"; length 6 is the long date built by formatDate,
        // such as "mardi 15 septembre 2009".
        case 5: return dateText(d);
        default: return formatDate(d, QStringLiteral("dddd d mmmm yyyy"));
        }
    case 'm':
        switch (length) {
        case 1: return QString::number(d.month());
        case 2: return twoDigits(d.month());
        case 3: return QString::fromUtf8(kMonthShortNames[size_t(d.month() - 1)]);
        default: return QString::fromUtf8(kMonthNames[size_t(d.month() - 1)]);
        }
    default: // 'y'
        switch (length) {
        // A single y is the day of the year (1 to 366), not a year.
        case 1: return QString::number(d.dayOfYear());
        // Adding 100 before the second modulo keeps the result non-negative for negative years,
        // where % returns a negative remainder.
        case 2: return twoDigits(((d.year() % 100) + 100) % 100);
        default: return QString::number(d.year());
        }
    }
}

int longestToken(QChar letter)
{
    switch (letter.unicode()) {
    case 'd': return 6;
    case 'm': return 4;
    default: return 4; // 'y': y, yy, yyyy (yyy reads as yy then y)
    }
}

} // namespace

QString dateText(const QDate& d)
{
    if (!d.isValid())
        return {};
    // The year is zero-padded to four digits, so year 987 reads "0987".
    return QStringLiteral("%1/%2/%3").arg(twoDigits(d.day()), twoDigits(d.month())).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString dateTimeText(const QDateTime& t)
{
    if (!t.isValid())
        return {};
    const QTime time = t.time();
    return dateText(t.date()) + QStringLiteral(" %1:%2:%3").arg(twoDigits(time.hour()), twoDigits(time.minute()), twoDigits(time.second()));
}

std::optional<QDate> parseDate(const QString& text)
{
    // A four-digit year is required. QDate refuses impossible days such as 31/02/2009, which give
    // nullopt.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString formatDate(const QDate& d, const QString& pattern)
{
    if (!d.isValid())
        return {};
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar letter = c.toLower();
        // Letters match in either case, so "DD/MM/YYYY" behaves as "dd/mm/yyyy".
        if (letter == QLatin1Char('d') || letter == QLatin1Char('m') || letter == QLatin1Char('y')) {
            qsizetype run = 1;
            while (i + run < pattern.size() && pattern[i + run].toLower() == letter)
                ++run;
            // A long run is cut into the longest tokens the letter has: "yyy" = "yy" + "y".
            while (run > 0) {
                // "yyy" is a run of 3, lowered to 2 for "yy", and the last y writes the day of
                // year. "ddddddd" writes the long date and then the day number.
                int length = int(std::min<qsizetype>(run, longestToken(letter)));
                if (letter == QLatin1Char('y') && length == 3)
                    length = 2;
                out += dateToken(d, letter, length);
                run -= length;
                i += length;
            }
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
        } else if (c == QLatin1Char('"')) {
            // An unclosed quote takes the rest of the pattern as literal text; i then moves past
            // the end and the loop stops.
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString singleText(double v)
{
    // Narrowing first shows the float's own value: 0.1 as a float is 0.100000001490116, which
    // reads "0,1" at 7 digits.
    return generalText(double(toSingle(v)), 7);
}

QString doubleText(double v)
{
    return generalText(v, 15);
}

namespace {

QString printFormOf(const QString& text)
{
    QString t = text;
    // Only a zero before the comma is removed: "0,4" gives ",4" and "-0,4" gives "-,4", while
    // exponent texts such as "1,5E-05" stay unchanged.
    if (t.startsWith(QStringLiteral("0,")))
        t.remove(0, 1);
    else if (t.startsWith(QStringLiteral("-0,")))
        t.remove(1, 1);
    if (!t.startsWith(QLatin1Char('-')))
        t.prepend(QLatin1Char(' '));
    return t + QLatin1Char(' ');
}

} // namespace

QString printForm(double v)
{
    return printFormOf(doubleText(v));
}

QString printFormSingle(double v)
{
    return printFormOf(singleText(v));
}

QString flagText(bool b)
{
    return b ? QStringLiteral("Vrai") : QStringLiteral("Faux");
}

bool parseFlag(const QString& text, bool defaultValue)
{
    const QString t = text.trimmed();
    // Words match ignoring case and surrounding blanks. Any number parseNumber reads decides by
    // being non-zero, so "-1" and "0,5" are true. Other text gives defaultValue.
    if (t.compare(QLatin1String("Vrai"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("Faux"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = parseNumber(t))
        return *n != 0;
    return defaultValue;
}

double roundHalfEven(double v, int decimals)
{
    return roundDecimal(v, decimals, true);
}

double roundHalfAway(double v, int decimals)
{
    return roundDecimal(v, decimals, false);
}

QString roundedText(double v, int decimals)
{
    return doubleText(roundHalfEven(v, decimals));
}

std::optional<double> parseNumber(const QString& text)
{
    // Either side of the comma may be empty: "5,", ",5" and "-,5" match, and "2.3" does not.
    static const QRegularExpression form(QStringLiteral("^([+-]?)([0-9]*)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    // A lone sign or comma matches with both groups empty and is refused here.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Empty sides are filled with zeros and a point is used (",5" becomes "0.5") because
    // from_chars reads only the point form.
    const std::string plain = (m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
                               + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
                                  .toStdString();
    const char* begin = plain.data();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto res = std::from_chars(begin, plain.data() + plain.size(), value);
    // Digits too many for a double give result_out_of_range, so such text yields nullopt instead
    // of an infinity.
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseWhole(const QString& text)
{
    const auto n = parseNumber(text);
    if (!n)
        return std::nullopt;
    // Half-even: "2,5" gives 2 and "3,5" gives 4.
    const double r = roundHalfEven(*n, 0);
    // 2^63 is exactly representable; anything from there up does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!(r >= -limit && r < limit))
        return std::nullopt;
    return static_cast<long long>(r);
}

QDate addMonths(const QDate& d, int months)
{
    // QDate already keeps the day and falls back to the last day of a shorter month.
    return d.addMonths(months);
}

int monthBoundaries(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // The year difference is taken in long long so it cannot overflow before clamping. 31/01/2020
    // to 01/02/2020 gives 1; 01/01/2020 to 31/12/2020 gives 11.
    const long long months = (static_cast<long long>(to.year()) - from.year()) * 12 + (to.month() - from.month());
    if (months > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (months < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(months);
}

} // namespace textforms
