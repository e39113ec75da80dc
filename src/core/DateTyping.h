#pragma once
// A date typed the French way (day, month, year): the field's text as it is typed, and the date
// it gives. No widgets: the date fields apply these rules to their text.
#include <QDate>
#include <QString>

namespace datetyping {

// The text of a field being typed, its cursor and selection.
struct Field {
    QString text;
    int cursor = 0;
    int selectionStart = -1; // -1: nothing selected
    int selectionLength = 0;
    // The last "/" was put by the field itself after a full day or month: a separator typed
    // next is absorbed.
    bool autoSeparator = false;
};

bool isSeparator(QChar c);

// Applies one typed digit or separator ("/", ".", "-", " "). Over a whole date the digits
// overwrite the part they are typed in; at the end of the text a "/" follows a full day or
// month. False when the key is refused (the field is unchanged).
bool type(Field& field, QChar c);

enum class Problem { None, Malformed, Impossible, TooEarly };

struct Parsed {
    QDate date;                     // valid only when problem is None
    Problem problem = Problem::None;
};

// "15/03/1990", "15/3/1990", "15.03.1990", "15-03-1990", "15 03 1990" and "15031990" all give
// 15 March 1990. The year has four digits; years before 1900 are refused.
Parsed parse(const QString& text);

// A text that can still become a date by typing more (digits and separators, at most 10).
bool isPossiblePrefix(const QString& text);

// The message telling why a typed date was refused.
QString problemText(Problem problem, const QString& typed);
QString problemTitle();

} // namespace datetyping
