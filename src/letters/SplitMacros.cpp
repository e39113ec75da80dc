#include "letters/SplitMacros.h"

#include "platform/RtfTokenizer.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace letters {

namespace {

// Control words that mark revisions or ids and change nothing of the text's format.
bool neutralWord(QByteArrayView word)
{
    static const QSet<QByteArray> words = {"insrsid", "rsid", "charrsid", "delrsid", "pararsid", "sectrsid",
                                           "tblrsid", "styrsid", "crauth", "crdate", "revauth", "revdttm"};
    return words.contains(word.toByteArray());
}

// Groups whose text is not shown: their macros are no macros of the letter.
bool hiddenDestination(QByteArrayView word)
{
    static const QSet<QByteArray> words = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "listtable",
                                           "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata",
                                           "colorschememapping", "latentstyles", "datastore", "revtbl", "filetbl",
                                           "object", "fldinst"};
    return words.contains(word.toByteArray());
}

// Control words that end a line of text: no macro spans them.
bool breakWord(QByteArrayView word)
{
    static const QSet<QByteArray> words = {"par", "line", "tab", "cell", "row", "sect", "page", "nestcell", "nestrow"};
    return words.contains(word.toByteArray());
}

struct Visible {
    char c = 0;         // 0: a character no macro holds; '\n': a break
    qsizetype at = -1;  // its bytes in the source
    qsizetype length = 0;
    quint64 format = 0; // the same number for the same format
};

// The format of a group: its parent's, followed by its own formatting words (FNV-1a).
quint64 withWord(quint64 format, QByteArrayView word, int parameter)
{
    quint64 h = format ^ 0xcbf29ce484222325ULL;
    for (const char c : word)
        h = (h ^ quint64(uchar(c))) * 0x100000001b3ULL;
    h = (h ^ quint64(quint32(parameter))) * 0x100000001b3ULL;
    return h;
}

// True when some "<" of the source is followed, before its ">", by a brace or a backslash: only
// then can a macro be split (most templates have none, and a large one is not tokenized).
bool maySplit(const QByteArray& source)
{
    constexpr qsizetype kReach = 400; // a name of 40 characters with revision marks around them
    for (qsizetype at = source.indexOf('<'); at >= 0; at = source.indexOf('<', at + 1)) {
        const qsizetype end = std::min(source.size(), at + kReach);
        for (qsizetype i = at + 1; i < end; ++i) {
            const char c = source[i];
            if (c == '>' || c == '<')
                break;
            if (c == '{' || c == '}' || c == '\\')
                return true;
        }
    }
    return false;
}

} // namespace

int joinSplitMacros(QByteArray& source, const QSet<QByteArray>& macroNames)
{
    if (!maySplit(source))
        return 0;
    std::vector<Visible> text;
    QList<quint64> formats{0}; // the format of each open group
    const auto formatId = [&] { return formats.last(); };
    int skipFrom = -1; // depth of a hidden group being skipped
    bool groupStart = false;
    rtf::Tokenizer tokens(source);
    const char* base = source.constData();
    for (;;) {
        const qsizetype start = tokens.position();
        const rtf::Token t = tokens.next();
        if (t.kind == rtf::Token::End)
            break;
        const qsizetype length = tokens.position() - start;
        switch (t.kind) {
        case rtf::Token::GroupOpen:
            formats.append(formats.last());
            groupStart = true;
            continue;
        case rtf::Token::GroupClose:
            if (formats.size() > 1)
                formats.removeLast();
            if (skipFrom > formats.size())
                skipFrom = -1;
            groupStart = false;
            continue;
        default:
            break;
        }
        const bool atStart = groupStart;
        groupStart = false;
        if (skipFrom >= 0)
            continue;
        switch (t.kind) {
        case rtf::Token::ControlSymbol:
            if (t.symbol == '*' && atStart) {
                skipFrom = int(formats.size());
            } else if (t.symbol == '\\' || t.symbol == '{' || t.symbol == '}') {
                text.push_back({t.symbol, start, length, formatId()});
            } else {
                text.push_back({t.symbol == '\n' ? '\n' : char(0), start, length, formatId()});
            }
            break;
        case rtf::Token::ControlWord:
            if (atStart && hiddenDestination(t.word))
                skipFrom = int(formats.size());
            else if (breakWord(t.word))
                text.push_back({'\n', -1, 0, 0});
            else if (t.word == "u" || t.word == "emdash" || t.word == "endash" || t.word == "lquote" || t.word == "rquote"
                     || t.word == "ldblquote" || t.word == "rdblquote" || t.word == "bullet")
                text.push_back({0, -1, 0, 0});
            else if (!neutralWord(t.word))
                formats.last() = withWord(formats.last(), t.word, t.parameter);
            break;
        case rtf::Token::HexByte:
            text.push_back({char(t.parameter), start, length, formatId()});
            break;
        case rtf::Token::Text: {
            const qsizetype from = t.word.data() - base;
            for (qsizetype i = 0; i < t.word.size(); ++i) {
                const char c = t.word[i];
                if (c != '\r' && c != '\n')
                    text.push_back({c, from + i, 1, formatId()});
            }
            break;
        }
        default:
            text.push_back({0, -1, 0, 0});
            break;
        }
    }

    // Each "<...>" of the visible text that names a macro, split in the source, one format.
    struct Edit {
        qsizetype at, length;
        QByteArray bytes;
    };
    std::vector<Edit> edits;
    constexpr std::size_t kLongestName = 40;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i].c != '<')
            continue;
        std::size_t j = i + 1;
        while (j < text.size() && j - i <= kLongestName && text[j].c != '>' && text[j].c != '<' && text[j].c != '\n'
               && text[j].c != 0)
            ++j;
        if (j >= text.size() || text[j].c != '>')
            continue;
        QByteArray name;
        bool contiguous = true;
        bool oneFormat = true;
        for (std::size_t k = i; k <= j; ++k) {
            name += char(std::toupper(static_cast<unsigned char>(text[k].c)));
            if (k > i && text[k].at != text[k - 1].at + text[k - 1].length)
                contiguous = false;
            if (text[k].format != text[i].format)
                oneFormat = false;
        }
        if (contiguous || !oneFormat || !macroNames.contains(name)) {
            continue;
        }
        // The whole name where its first character stands, the other characters removed.
        QByteArray written;
        for (std::size_t k = i; k <= j; ++k)
            written += text[k].c;
        edits.push_back({text[i].at, text[i].length, written});
        for (std::size_t k = i + 1; k <= j; ++k)
            edits.push_back({text[k].at, text[k].length, QByteArray()});
        i = j;
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& e : edits)
        source.replace(e.at, e.length, e.bytes);
    return int(std::count_if(edits.begin(), edits.end(), [](const Edit& e) { return !e.bytes.isEmpty(); }));
}

} // namespace letters
