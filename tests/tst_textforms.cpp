/*
 * Unit tests for the textforms helpers, which turn dates, numbers and flags into French-style text
 * and parse such text back. Each private slot is run by QtTest; a slot ending in _data builds a
 * table of named rows, and the slot of the same name without the suffix fetches each row with
 * QFETCH and checks the helper's result with QCOMPARE. initTestCase runs before every other slot
 * and sets both the Qt default locale and the C locale to conventions other than those the forms
 * use, so every row also checks that the output does not depend on them. Absent results are
 * written as empty std::optional values, which is why those types are registered as metatypes.
 */
#include "model/TextForms.h"

#include <QLocale>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>

using namespace textforms;

// QTest::addColumn and QFETCH need a registered metatype for each column type; these three
// std::optional types carry the "no value" rows of the parse tests.
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<long long>)

class TstTextForms : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before any test slot, so the locale changes it makes are in
    // force for every row below.
    void initTestCase();

    // Each X_data slot only fills a table; QtTest then calls X once per row, so a failing row is
    // reported by its newRow name.
    void dateText_data();
    void dateText();
    void dateTimeText();
    void parseDate_data();
    void parseDate();
    void formatDate_data();
    void formatDate();
    void weekdayNames_data();
    void weekdayNames();
    void monthNames_data();
    void monthNames();

    void singleText_data();
    void singleText();
    void doubleText_data();
    void doubleText();
    void printForm_data();
    void printForm();
    void printFormSingle_data();
    void printFormSingle();

    void flagText();
    void parseFlag_data();
    void parseFlag();

    void roundHalfEven_data();
    void roundHalfEven();
    void roundHalfAway_data();
    void roundHalfAway();
    void roundedText_data();
    void roundedText();

    void parseNumber_data();
    void parseNumber();
    void parseWhole_data();
    void parseWhole();

    void addMonths_data();
    void addMonths();
    void monthBoundaries_data();
    void monthBoundaries();
};

void TstTextForms::initTestCase()
{
    // The forms must not follow the machine's locale: run under other conventions (the C
    // library's French numbers, when installed, would put a comma in printf's output).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // LC_ALL also covers LC_NUMERIC and LC_TIME. If the name is not installed, setlocale returns
    // null and keeps the current locale, so the test still runs without that extra check. Because
    // the Qt default is English, the French names and commas expected below cannot come from the
    // default QLocale.
    setlocale(LC_ALL, "fr_FR.UTF-8");
}

void TstTextForms::dateText_data()
{
    // An invalid QDate must give an empty string. Years below 1000 are padded to four digits, so
    // 812 gives 0812.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("christmas") << QDate(2008, 12, 25) << "25/12/2008";
    QTest::newRow("leading zeros") << QDate(2009, 3, 1) << "01/03/2009";
    QTest::newRow("early year") << QDate(812, 1, 2) << "02/01/0812";
    QTest::newRow("invalid") << QDate() << "";
}

void TstTextForms::dateText()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(textforms::dateText(date), expected);
}

void TstTextForms::dateTimeText()
{
    // Hours, minutes and seconds are padded to two digits on a 24-hour clock, so 9:05:03 becomes
    // 09:05:03. A default QDateTime gives a null QString.
    QCOMPARE(textforms::dateTimeText(QDateTime(QDate(2008, 12, 25), QTime(9, 5, 3))), QStringLiteral("25/12/2008 09:05:03"));
    QCOMPARE(textforms::dateTimeText(QDateTime(QDate(2010, 1, 31), QTime(23, 59, 59))), QStringLiteral("31/01/2010 23:59:59"));
    QCOMPARE(textforms::dateTimeText(QDateTime()), QString());
}

void TstTextForms::parseDate_data()
{
    // Day and month may have one or two digits in any mix, the year must have exactly four, and
    // blanks around the text are dropped. The whole text must be a date: a time after it, dashes
    // or a three-digit day all yield no value.
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QDate>>("expected");
    QTest::newRow("dd/mm/yyyy") << "25/12/2008" << std::optional(QDate(2008, 12, 25));
    QTest::newRow("d/m/yyyy") << "1/3/2009" << std::optional(QDate(2009, 3, 1));
    QTest::newRow("mixed widths") << "01/3/2009" << std::optional(QDate(2009, 3, 1));
    QTest::newRow("blanks around") << " 25/12/2008 " << std::optional(QDate(2008, 12, 25));
    // Calendar checks are real: 29/02 is accepted in 2008 but not in 2009. 31/02, day 0, day 32
    // and month 13 give no value rather than rolling over.
    QTest::newRow("leap day") << "29/02/2008" << std::optional(QDate(2008, 2, 29));
    QTest::newRow("not a leap year") << "29/02/2009" << std::optional<QDate>();
    QTest::newRow("31 february") << "31/02/2009" << std::optional<QDate>();
    QTest::newRow("day 32") << "32/01/2009" << std::optional<QDate>();
    QTest::newRow("month 13") << "1/13/2009" << std::optional<QDate>();
    QTest::newRow("day 0") << "0/1/2009" << std::optional<QDate>();
    QTest::newRow("dashes") << "12-03-1980" << std::optional<QDate>();
    QTest::newRow("two-digit year") << "25/12/08" << std::optional<QDate>();
    QTest::newRow("three-digit day") << "123/1/2009" << std::optional<QDate>();
    QTest::newRow("time after") << "25/12/2008 10:00:00" << std::optional<QDate>();
    QTest::newRow("garbage") << "abc" << std::optional<QDate>();
    QTest::newRow("empty") << "" << std::optional<QDate>();
}

void TstTextForms::parseDate()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QDate>, expected);
    QCOMPARE(textforms::parseDate(text), expected);
}

void TstTextForms::formatDate_data()
{
    // Patterns mix tokens and literals. d and dd give the day, ddd and dddd the short and long
    // French weekday, m to mmmm the month in the same way, and yy and yyyy the year. Letters are
    // matched without regard to case.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    const QDate sept15(2009, 9, 15);
    QTest::newRow("long date") << sept15 << "dddd dd mmmm yyyy" << QStringLiteral("mardi 15 septembre 2009");
    QTest::newRow("abbreviated month") << sept15 << "dd mmm yyyy" << QStringLiteral("15 sept. 2009");
    QTest::newRow("weekday, abbreviated month") << sept15 << "dddd dd mmm yyyy" << QStringLiteral("mardi 15 sept. 2009");
    QTest::newRow("accented month") << QDate(2009, 2, 5) << "dddd dd mmmm yyyy" << QStringLiteral("jeudi 05 février 2009");
    QTest::newRow("report date") << QDate(2009, 3, 12) << "dddd dd mmmm yyyy" << QStringLiteral("jeudi 12 mars 2009");
    QTest::newRow("short date") << QDate(2009, 3, 5) << "dd/mm/yyyy" << QStringLiteral("05/03/2009");
    QTest::newRow("no padding") << QDate(2009, 3, 5) << "d/m/yy" << QStringLiteral("5/3/09");
    QTest::newRow("iso") << QDate(2009, 3, 5) << "yyyy-mm-dd" << QStringLiteral("2009-03-05");
    QTest::newRow("capitals") << QDate(2009, 3, 5) << "DD/MM/YYYY" << QStringLiteral("05/03/2009");
    // A lone y gives the day of the year: 5 March 2009 is 31 + 28 + 5 = 64.
    QTest::newRow("day of year") << QDate(2009, 3, 5) << "y" << QStringLiteral("64");
    // Runs of y are cut greedily into known tokens. yyy reads as yy (09) then y (day of year 2 for
    // 2 January), giving 092.
    QTest::newRow("yyy is yy then y") << QDate(2009, 1, 2) << "yyy" << QStringLiteral("092");
    // ddddd gives the dd/mm/yyyy short form. dddddd gives a long form whose day has no leading
    // zero, unlike dddd dd mmmm yyyy.
    QTest::newRow("ddddd") << QDate(2009, 3, 5) << "ddddd" << QStringLiteral("05/03/2009");
    QTest::newRow("dddddd") << QDate(2009, 3, 5) << "dddddd" << QStringLiteral("jeudi 5 mars 2009");
    // Text in double quotes and a letter after a backslash are copied without being read as
    // tokens. Characters that are not pattern letters, such as brackets, stars and marks, pass
    // through unchanged.
    QTest::newRow("quoted literal") << QDate(2009, 3, 5) << "\"le \"d" << QStringLiteral("le 5");
    QTest::newRow("escaped letter") << QDate(2009, 3, 5) << "\\d d" << QStringLiteral("d 5");
    QTest::newRow("other characters") << QDate(2009, 3, 5) << "[d] * m!" << QStringLiteral("[5] * 3!");
    QTest::newRow("invalid date") << QDate() << "dd/mm/yyyy" << QString();
}

void TstTextForms::formatDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(textforms::formatDate(date, pattern), expected);
}

void TstTextForms::weekdayNames_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("longName");
    // QDate(2009, 9, 14) is a Monday, since the 15th is expected to be mardi above. Adding i days
    // therefore walks Monday to Sunday in step with both name arrays.
    const char* const shortNames[] = {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
    const char* const longNames[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    for (int i = 0; i < 7; ++i)
        QTest::newRow(longNames[i]) << QDate(2009, 9, 14).addDays(i) << QString::fromUtf8(shortNames[i])
                                    << QString::fromUtf8(longNames[i]);
}

void TstTextForms::weekdayNames()
{
    QFETCH(QDate, date);
    QFETCH(QString, shortName);
    QFETCH(QString, longName);
    QCOMPARE(textforms::formatDate(date, QStringLiteral("ddd")), shortName);
    QCOMPARE(textforms::formatDate(date, QStringLiteral("dddd")), longName);
}

void TstTextForms::monthNames_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("longName");
    // Short month names keep the whole word when it is short (mars, mai, juin, août) and end with
    // a point otherwise. fromUtf8 turns the UTF-8 source text into QString so the accents survive.
    const char* const shortNames[] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                      "juil.", "août", "sept.", "oct.", "nov.", "déc."};
    const char* const longNames[] = {"janvier", "février", "mars", "avril", "mai", "juin",
                                     "juillet", "août", "septembre", "octobre", "novembre", "décembre"};
    for (int i = 0; i < 12; ++i)
        QTest::newRow(longNames[i]) << i + 1 << QString::fromUtf8(shortNames[i]) << QString::fromUtf8(longNames[i]);
}

void TstTextForms::monthNames()
{
    QFETCH(int, month);
    QFETCH(QString, shortName);
    QFETCH(QString, longName);
    // The first of each month in 2009 is used; only the month matters for mmm and mmmm.
    const QDate d(2009, month, 1);
    QCOMPARE(textforms::formatDate(d, QStringLiteral("mmm")), shortName);
    QCOMPARE(textforms::formatDate(d, QStringLiteral("mmmm")), longName);
}

void TstTextForms::singleText_data()
{
    // singleText keeps seven significant digits with a comma decimal mark. Values needing more
    // than seven digits before the comma switch to mantissa-E-exponent form with a signed
    // two-digit exponent. Negative zero prints as 0.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1.5") << 1.5 << "1,5";
    QTest::newRow("0.22") << 0.22 << "0,22";
    QTest::newRow("12") << 12.0 << "12";
    QTest::newRow("-0.4") << -0.4 << "-0,4";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("100") << 100.0 << "100";
    // The float nearest 1.1 is 1.10000002384..., and seven significant digits drop that noise,
    // giving 1,1.
    QTest::newRow("float of 1.1 is 1,1") << double(1.1f) << "1,1";
    QTest::newRow("seven digits") << 0.2199552874967 << "0,2199553";
    QTest::newRow("rounds to a whole") << 2.99999999 << "3";
    QTest::newRow("largest plain") << 1234567.0 << "1234567";
    QTest::newRow("eight digits") << 12345678.0 << "1,234568E+07";
    // 9999999.6 rounds to 10000000, which needs eight digits, so the exponent form applies and
    // trailing zeros go: 1E+07.
    QTest::newRow("rounds up to 1E+07") << 9999999.6 << "1E+07";
    // 0.0001 stays plain but 1e-5 uses the exponent form, so the switch to E for small values lies
    // between these two rows.
    QTest::newRow("0.0001") << 0.0001 << "0,0001";
    QTest::newRow("1e-5") << 1e-5 << "1E-05";
    QTest::newRow("-1.5e-5") << -1.5e-5 << "-1,5E-05";
    // 1e300 cannot be held by a float, and the row expects Inf for it.
    QTest::newRow("beyond single range") << 1e300 << "Inf";
}

void TstTextForms::singleText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(textforms::singleText(value), expected);
}

void TstTextForms::doubleText_data()
{
    // doubleText follows the same rules as singleText but with fifteen significant digits. NaN and
    // infinities give NaN, Inf and -Inf.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thirteen digits") << 0.2199552874967 << "0,2199552874967";
    // The first fifteen digits are 0,219955488657774, and the sixteenth is 6, so the last kept
    // digit rounds up to give ...775.
    QTest::newRow("fifteen digits") << 0.21995548865777464 << "0,219955488657775";
    // 0.1 + 0.2 is 0.30000000000000004 in binary, whose difference lies in the seventeenth digit,
    // so fifteen digits show 0,3.
    QTest::newRow("binary noise dropped") << 0.1 + 0.2 << "0,3";
    // Once widened to double, the float keeps its noise: 1.10000002384186 at fifteen digits.
    QTest::newRow("float widened") << double(1.1f) << "1,10000002384186";
    QTest::newRow("1.5") << 1.5 << "1,5";
    QTest::newRow("negative") << -1234.5 << "-1234,5";
    QTest::newRow("whole") << 926.0 << "926";
    QTest::newRow("largest plain") << 123456789012345.0 << "123456789012345";
    // 1e15 has sixteen digits before the comma, one more than fifteen, so it switches to E+15,
    // while 123456789012345 stays plain.
    QTest::newRow("1e15") << 1e15 << "1E+15";
    QTest::newRow("1e-5") << 1e-5 << "1E-05";
    QTest::newRow("small plain") << 0.00012 << "0,00012";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << "-Inf";
}

void TstTextForms::doubleText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(textforms::doubleText(value), expected);
}

void TstTextForms::printForm_data()
{
    // printForm puts a blank in place of a plus sign, a minus for negatives, and a blank after the
    // number. A zero before the comma is dropped (0.4 gives ,4), but zero itself still prints 0.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1.5") << 1.5 << " 1,5 ";
    QTest::newRow("0.4") << 0.4 << " ,4 ";
    QTest::newRow("12") << 12.0 << " 12 ";
    QTest::newRow("-0.4") << -0.4 << "-,4 ";
    QTest::newRow("-12.25") << -12.25 << "-12,25 ";
    QTest::newRow("zero") << 0.0 << " 0 ";
    QTest::newRow("percent") << 0.26 << " ,26 ";
    // Thirteen digits survive here, as in doubleText. printFormSingle below instead expects the
    // seven-digit rounding of singleText, which is why double(1.1f) prints as 1,1 there.
    QTest::newRow("double digits") << 0.2199552874967 << " ,2199552874967 ";
    QTest::newRow("exponent") << 1e-5 << " 1E-05 ";
}

void TstTextForms::printForm()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(textforms::printForm(value), expected);
}

void TstTextForms::printFormSingle_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1.1f") << double(1.1f) << " 1,1 ";
    QTest::newRow("0.22f") << double(0.22f) << " ,22 ";
    QTest::newRow("-0.4f") << double(-0.4f) << "-,4 ";
    QTest::newRow("2") << 2.0 << " 2 ";
}

void TstTextForms::printFormSingle()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(textforms::printFormSingle(value), expected);
}

void TstTextForms::flagText()
{
    // Flags print as the French words Vrai and Faux.
    QCOMPARE(textforms::flagText(true), QStringLiteral("Vrai"));
    QCOMPARE(textforms::flagText(false), QStringLiteral("Faux"));
}

void TstTextForms::parseFlag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");
    // Words are matched without regard to case or surrounding blanks, in French or English.
    // Numbers with a decimal comma count as true unless they are zero. Empty text, and text that
    // is neither a known word nor a number, keep the default.
    QTest::newRow("Vrai") << "Vrai" << false << true;
    QTest::newRow("Faux") << "Faux" << true << false;
    QTest::newRow("VRAI") << "VRAI" << false << true;
    QTest::newRow("faux") << "faux" << true << false;
    QTest::newRow("True") << "True" << false << true;
    QTest::newRow("false blanks") << "  false " << true << false;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("-1") << "-1" << false << true;
    QTest::newRow("decimal comma") << "0,5" << false << true;
    QTest::newRow("empty keeps default true") << "" << true << true;
    QTest::newRow("empty keeps default false") << "" << false << false;
    QTest::newRow("other word") << "Oui" << true << true;
    // 0.0 is not a number under the comma rule, so it is treated like an unknown word and yields
    // the default, true here.
    QTest::newRow("point is not a number") << "0.0" << true << true;
}

void TstTextForms::parseFlag()
{
    QFETCH(QString, text);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    QCOMPARE(textforms::parseFlag(text, defaultValue), expected);
}

void TstTextForms::roundHalfEven_data()
{
    // roundHalfEven sends exact ties to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives
    // 0. Anything above the half, like 2.500001, goes up.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.5") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5") << 3.5 << 0 << 4.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
    QTest::newRow("0.5") << 0.5 << 0 << 0.0;
    QTest::newRow("1.5") << 1.5 << 0 << 2.0;
    QTest::newRow("above half") << 2.500001 << 0 << 3.0;
    QTest::newRow("0.125 to 2") << 0.125 << 2 << 0.12;
    // Ties are judged on the decimal form as written, not the binary value. 2.675 is stored
    // slightly below 2.675, yet the row expects 2.68 because the tie goes to the even 8. 1.005
    // likewise counts as a tie and goes to 1.00, and 0.15 goes to 0.2.
    QTest::newRow("2.675 as written") << 2.675 << 2 << 2.68;
    QTest::newRow("1.005 as written") << 1.005 << 2 << 1.0;
    QTest::newRow("0.15 as written") << 0.15 << 1 << 0.2;
    QTest::newRow("0.05 to 1") << 0.05 << 1 << 0.0;
    QTest::newRow("0.21995 to 2") << 0.21995 << 2 << 0.22;
    QTest::newRow("11.8729 to 2") << 11.8729 << 2 << 11.87;
    QTest::newRow("denominator") << 386.50672118319045 << 0 << 387.0;
    QTest::newRow("tiny") << 0.0004 << 2 << 0.0;
    // A negative decimals count rounds to tens, hundreds and so on. 1250 at -2 is a tie between
    // 1200 and 1300 and goes to the even twelve hundreds.
    QTest::newRow("tens") << 1250.0 << -2 << 1200.0;
    // Asking for more decimals than a double holds leaves the value as it is.
    QTest::newRow("beyond precision") << 0.1 << 20 << 0.1;
}

void TstTextForms::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(textforms::roundHalfEven(value, decimals), expected);
}

void TstTextForms::roundHalfAway_data()
{
    // roundHalfAway sends ties away from zero on both sides: 2.5 gives 3, -2.5 gives -3, and -0.25
    // to one decimal gives -0.3.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.5") << 2.5 << 0 << 3.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -3.0;
    QTest::newRow("0.25 to 1") << 0.25 << 1 << 0.3;
    QTest::newRow("-0.25 to 1") << -0.25 << 1 << -0.3;
    // As with roundHalfEven, ties are judged on the written decimal form, so 1.45 rounds to 1.5
    // even though its binary value lies just below.
    QTest::newRow("1.45 as written") << 1.45 << 1 << 1.5;
    QTest::newRow("2.675 as written") << 2.675 << 2 << 2.68;
    QTest::newRow("0.05 to 1") << 0.05 << 1 << 0.1;
    QTest::newRow("0.04 to 1") << 0.04 << 1 << 0.0;
    QTest::newRow("median 55") << 1.4559618651621504 << 1 << 1.5;
    // 101 / 7 is 14.428571..., below the half, so one decimal gives 14.4.
    QTest::newRow("14.42857") << 101 / 7.0 << 1 << 14.4;
}

void TstTextForms::roundHalfAway()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(textforms::roundHalfAway(value, decimals), expected);
}

void TstTextForms::roundedText_data()
{
    // roundedText rounds half to even and prints with a comma, dropping trailing zeros. 3.0 at two
    // decimals gives 3, the tie 1.285 gives 1,28, and -0.125 gives -0,12.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.21995") << 0.21995 << 2 << "0,22";
    QTest::newRow("11.8729") << 11.8729 << 2 << "11,87";
    QTest::newRow("3.0") << 3.0 << 2 << "3";
    QTest::newRow("1.2893") << 1.289333088252438 << 2 << "1,29";
    QTest::newRow("half to even") << 1.285 << 2 << "1,28";
    QTest::newRow("negative") << -0.125 << 2 << "-0,12";
    QTest::newRow("percent") << 0.26041666 << 2 << "0,26";
}

void TstTextForms::roundedText()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(textforms::roundedText(value, decimals), expected);
}

void TstTextForms::parseNumber_data()
{
    // After trimming blanks, parseNumber accepts an optional sign, ASCII digits and at most one
    // comma, with digits on at least one side of it. Points, exponents, inner blanks, digits from
    // other scripts and trailing text all give no value.
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::newRow("comma") << "2,3" << std::optional(2.3);
    QTest::newRow("whole") << "12" << std::optional(12.0);
    QTest::newRow("blanks") << "  1,5 " << std::optional(1.5);
    QTest::newRow("minus") << "-0,5" << std::optional(-0.5);
    QTest::newRow("plus") << "+4" << std::optional(4.0);
    QTest::newRow("no whole part") << ",5" << std::optional(0.5);
    QTest::newRow("trailing comma") << "5," << std::optional(5.0);
    QTest::newRow("many digits") << "0,219955287496781" << std::optional(0.219955287496781);
    QTest::newRow("point") << "2.3" << std::optional<double>();
    QTest::newRow("empty") << "" << std::optional<double>();
    QTest::newRow("blank") << "   " << std::optional<double>();
    QTest::newRow("exponent") << "1e3" << std::optional<double>();
    QTest::newRow("comma alone") << "," << std::optional<double>();
    QTest::newRow("sign alone") << "-" << std::optional<double>();
    QTest::newRow("two commas") << "1,2,3" << std::optional<double>();
    QTest::newRow("thousands blank") << "1 000" << std::optional<double>();
    QTest::newRow("letters") << "abc" << std::optional<double>();
    QTest::newRow("text after") << "12 mm" << std::optional<double>();
    QTest::newRow("sign blank") << "- 5" << std::optional<double>();
    QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662") << std::optional<double>();
    // Four hundred nines overflow a double, and the row expects no value rather than infinity.
    QTest::newRow("overflow") << QString(400, QLatin1Char('9')) << std::optional<double>();
}

void TstTextForms::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(textforms::parseNumber(text), expected);
}

void TstTextForms::parseWhole_data()
{
    // parseWhole reads text as parseNumber does and rounds half to even: 2,5 gives 2, 3,5 gives 4
    // and -2,5 gives -2.
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<long long>>("expected");
    QTest::newRow("whole") << "7" << std::optional(7LL);
    QTest::newRow("2,5 to even") << "2,5" << std::optional(2LL);
    QTest::newRow("3,5 to even") << "3,5" << std::optional(4LL);
    QTest::newRow("-2,5 to even") << "-2,5" << std::optional(-2LL);
    QTest::newRow("2,6") << "2,6" << std::optional(3LL);
    QTest::newRow("negative") << "-55" << std::optional(-55LL);
    QTest::newRow("not a number") << "x" << std::optional<long long>();
    QTest::newRow("point") << "55.0" << std::optional<long long>();
    // 99999999999999999999 is about 1e20, above the long long maximum of about 9.2e18, so no value
    // results.
    QTest::newRow("too large") << "99999999999999999999" << std::optional<long long>();
}

void TstTextForms::parseWhole()
{
    QFETCH(QString, text);
    QFETCH(std::optional<long long>, expected);
    QCOMPARE(textforms::parseWhole(text), expected);
}

void TstTextForms::addMonths_data()
{
    // addMonths keeps the day of the month when the target month has it, and otherwise clamps to
    // that month's last day. For example, 31 May plus 9 is February 2011, which has 28 days.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("same day") << QDate(2009, 3, 15) << 1 << QDate(2009, 4, 15);
    QTest::newRow("31 may + 9") << QDate(2010, 5, 31) << 9 << QDate(2011, 2, 28);
    QTest::newRow("31 january + 1") << QDate(2011, 1, 31) << 1 << QDate(2011, 2, 28);
    QTest::newRow("31 january + 1 leap") << QDate(2012, 1, 31) << 1 << QDate(2012, 2, 29);
    QTest::newRow("31 march - 1") << QDate(2009, 3, 31) << -1 << QDate(2009, 2, 28);
    QTest::newRow("31 august + 1") << QDate(2009, 8, 31) << 1 << QDate(2009, 9, 30);
    QTest::newRow("year change") << QDate(2009, 11, 30) << 3 << QDate(2010, 2, 28);
    // Zero months returns the date unchanged, even on day 31.
    QTest::newRow("zero") << QDate(2009, 1, 31) << 0 << QDate(2009, 1, 31);
}

void TstTextForms::addMonths()
{
    QFETCH(QDate, date);
    QFETCH(int, months);
    QFETCH(QDate, expected);
    QCOMPARE(textforms::addMonths(date, months), expected);
}

void TstTextForms::monthBoundaries_data()
{
    // monthBoundaries counts the month starts crossed, ignoring the day. 31 Jan 1990 to 1 Feb 2010
    // is 20 × 12 + (2 − 1) = 241, and reversing the dates flips the sign.
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("expected");
    QTest::newRow("31 jan to 1 feb 20 years on") << QDate(1990, 1, 31) << QDate(2010, 2, 1) << 241;
    QTest::newRow("same month") << QDate(2010, 2, 1) << QDate(2010, 2, 28) << 0;
    QTest::newRow("one day, one boundary") << QDate(2009, 12, 31) << QDate(2010, 1, 1) << 1;
    QTest::newRow("backwards") << QDate(2010, 1, 1) << QDate(2009, 12, 31) << -1;
    // 30 March to 1 April counts as one boundary, though the dates are less than a full month
    // apart, because only year and month count.
    QTest::newRow("late day earlier month") << QDate(2009, 3, 30) << QDate(2009, 4, 1) << 1;
}

void TstTextForms::monthBoundaries()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, expected);
    QCOMPARE(textforms::monthBoundaries(from, to), expected);
}

// QTEST_GUILESS_MAIN builds a main that runs the slots under a QCoreApplication with no GUI. The
// moc include supplies the meta-object code Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TstTextForms)
#include "tst_textforms.moc"
