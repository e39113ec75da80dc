/*
 * Takes the page layout from a template's RTF source and carries it into a letter the program
 * wrote. templatePage walks the tokens and counts group depth. Page control words at the
 * document's own level (depth 1) go into settings. A group at depth 2 that opens with a header or
 * footer word is copied whole, braces included, into headers. withTemplatePage inserts both copies
 * before the writer's text mark.
 */
#include "letters/LetterPage.h"

#include "platform/RtfTokenizer.h"

#include <QSet>

namespace letters {

namespace {

bool pageWord(QByteArrayView word)
{
    static const QSet<QByteArray> words = {"paperw", "paperh", "margl", "margr", "margt", "margb", "gutter",
                                           "landscape", "facingp", "margmirror", "pgwsxn", "pghsxn", "marglsxn",
                                           "margrsxn", "margtsxn", "margbsxn", "lndscpsxn", "headery", "footery",
                                           "titlepg"};
    return words.contains(word.toByteArray());
}

bool headerWord(QByteArrayView word)
{
    static const QSet<QByteArray> words = {"header", "footer", "headerl", "headerr", "headerf",
                                           "footerl", "footerr", "footerf"};
    return words.contains(word.toByteArray());
}

} // namespace

TemplatePage templatePage(const QByteArray& source)
{
    TemplatePage page;
    rtf::Tokenizer tokens(source);
    int depth = 0;
    qsizetype groupStart = -1; // the open brace of the group being read at depth 2
    bool firstInGroup = false;
    qsizetype headerFrom = -1; // a header group being copied: its open brace
    for (;;) {
        const qsizetype start = tokens.position();
        const rtf::Token t = tokens.next();
        if (t.kind == rtf::Token::End)
            break;
        if (t.kind == rtf::Token::GroupOpen) {
            ++depth;
            if (depth == 2) {
                groupStart = start;
                // Every group opening at depth 2 is remembered, since only its first token tells
                // whether it is a header.
                firstInGroup = true;
            }
            continue;
        }
        if (t.kind == rtf::Token::GroupClose) {
            // The copy ends at the header's closing brace at depth 2, so nested groups inside the
            // header are kept.
            if (depth == 2 && headerFrom >= 0) {
                page.headers += source.mid(headerFrom, tokens.position() - headerFrom);
                headerFrom = -1;
            }
            --depth;
            continue;
        }
        const bool first = firstInGroup;
        // Any other token, text included, ends the chance for the group's first word to be a
        // header word.
        firstInGroup = false;
        if (t.kind != rtf::Token::ControlWord)
            continue;
        if (depth == 1 && pageWord(t.word))
            page.settings += source.mid(start, tokens.position() - start).trimmed();
        else if (depth == 2 && first && headerWord(t.word))
            headerFrom = groupStart;
    }
    return page;
}

QByteArray withTemplatePage(const QByteArray& letter, const TemplatePage& page)
{
    if (page.isEmpty())
        return letter;
    // The program's writer opens the text with "\viewkind4\uc1": the page goes just before it.
    const QByteArray mark = "\\viewkind4\\uc1";
    const qsizetype at = letter.indexOf(mark);
    // A letter without the mark is returned unchanged.
    if (at < 0)
        return letter;
    QByteArray out = letter;
    out.insert(at, page.settings + (page.settings.isEmpty() ? QByteArray() : QByteArray("\r\n")) + page.headers
                       + (page.headers.isEmpty() ? QByteArray() : QByteArray("\r\n")));
    return out;
}

} // namespace letters
