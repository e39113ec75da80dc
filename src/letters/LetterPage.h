#pragma once
// A letter written from the letter window's text keeps its template's page: the paper size,
// the margins and the section's page settings, and the header and footer groups, carried over
// from the template's own source (the text pane knows none of them).
#include <QByteArray>

namespace letters {

// The template's page settings and header and footer groups, as written in its source.
struct TemplatePage {
    QByteArray settings; // "\paperw11906\paperh16838\margl1417..." in the template's order
    QByteArray headers;  // "{\header ...}{\footer ...}", each group whole
    bool isEmpty() const { return settings.isEmpty() && headers.isEmpty(); }
};
TemplatePage templatePage(const QByteArray& templateSource);

// `letter` (RTF as the program writes it) with the page put back before its text.
QByteArray withTemplatePage(const QByteArray& letter, const TemplatePage& page);

} // namespace letters
