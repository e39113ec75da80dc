#pragma once
// Names and list patterns of the letter and template windows.
#include <QDate>
#include <QString>
#include <QStringList>

namespace letters {

// The category tabs of both windows.
QStringList categoryTabs(); // BIO, CER, CR, ECHO, GEN, INFO, LTR, ORD, RES, RX

// "ECHO" -> "ECHO*.rtf"
QString tabPattern(const QString& tab);
// Text of a filter box -> "*conf*.rtf"
QString filterPattern(const QString& text);

// The saved letter of a template on a day: "LTR confrere.rtf" -> "LTR CONFRERE_2026-03-05.RTF";
// every ".RTF" of the capitalised name becomes "_"; no template gives "2026-03-05.RTF".
QString savedLetterName(const QString& templateFileName, const QDate& day);

// Why a typed template name cannot be a file of the templates folder: empty, ".", "..", a
// leading dot, a folder separator, a character Windows refuses in a name (< > : " | ? *) or a
// control character. Empty when the name can be used.
QString templateNameRefusal(const QString& name);

// A template's file name without its first ".rtf" (any case), for a filter box.
QString withoutRtf(const QString& fileName);

// What a main-window command or Ctrl+Shift+letter does to the letter window: a template list
// pattern, or a text for the filter box.
struct LetterFilter {
    QString pattern; // the list pattern, empty to keep it
    QString mask;    // the filter box's text, empty to keep it
    bool operator==(const LetterFilter&) const = default;
};
// Ctrl+Shift+letter: B, C, E, L, O, R, S list "B*"...; I lists "info *"; M filters "morpho".
// nullopt-like empty filter for other keys.
LetterFilter shortcutFilter(QChar letter);

} // namespace letters
