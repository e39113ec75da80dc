#pragma once
// Text forms of dates, numbers and flags as the program shows and stores them: French
// regional settings whatever the machine's locale (dd/mm/yyyy, decimal comma, Vrai/Faux).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace textforms {

// 25/12/2008
QString dateText(const QDate& d);
// 25/12/2008 09:05:03
QString dateTimeText(const QDateTime& t);
// Reads dd/mm/yyyy (also d/m/yyyy); nullopt for anything that is not a real date.
std::optional<QDate> parseDate(const QString& text);

// Date with a pattern of d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy and literal text, French
// names ("dddd dd mmmm yyyy" -> "mardi 15 septembre 2009", "dd mmm yyyy" -> "15 sept. 2009").
// Letters in either case; also y (day of year), ddddd (dd/mm/yyyy), dddddd (long date);
// "quoted text" and \x are literal. Empty for an invalid date.
QString formatDate(const QDate& d, const QString& pattern);

// Decimal text with a comma: single precision (7 significant digits) and double (15).
// Exponent form below 1E-04 in magnitude and from 1E+07 (single) / 1E+15 (double) up:
// "1E-05", "1,5E+20". Not-a-number and infinities give "NaN", "Inf", "-Inf".
QString singleText(double v); // 1,5   0,2199553   12
QString doubleText(double v); // 0,219955287496781
// Print form of a number: sign place (a blank or "-"), shortest text without a leading zero,
// a blank: " 1,5 ", " ,4 ", " 12 ", "-,4 ".
QString printForm(double v);
// The same for a single-precision value (7 significant digits): " 1,1 " for 1.1f.
QString printFormSingle(double v);

// Flags: "Vrai"/"Faux"; reading accepts Vrai/Faux, True/False (any case) and numbers (0 false).
QString flagText(bool b);
bool parseFlag(const QString& text, bool defaultValue);

// Both roundings work on the number as written with 15 significant digits, so 2.675 is a
// half (2,68) although its binary value lies just below it. Negative `decimals` round to tens,
// hundreds...
// Rounding to the nearest, halves to the even neighbour (the program's "rounded").
double roundHalfEven(double v, int decimals = 0);
// Rounding of the formatting patterns "0.0" and "#.#": halves away from zero.
double roundHalfAway(double v, int decimals = 0);
// A number rounded half-even to `decimals` and written with a comma, without trailing zeros
// (0,22  1,29  3  11,87).
QString roundedText(double v, int decimals);

// Number typed by the user or read from a file: decimal comma, blanks around ignored, a point
// is not a decimal separator ("2,3" -> 2.3, "2.3" -> nullopt). nullopt when not a number.
std::optional<double> parseNumber(const QString& text);
// Whole number rounded half-even from parseNumber.
std::optional<long long> parseWhole(const QString& text);

// Adds months keeping the day of the month, clamped to the end of the target month.
QDate addMonths(const QDate& d, int months);
// Number of month boundaries from `from` to `to` ((y2-y1)*12 + m2-m1; days do not count).
int monthBoundaries(const QDate& from, const QDate& to);

} // namespace textforms
