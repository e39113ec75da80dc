/*
 * Reads RTF bytes into a QTextDocument, or loads them as plain text when they do not begin like
 * RTF. Reader::run pulls tokens from the Tokenizer and keeps a stack of Group entries, one per
 * open brace, each holding the destination its content feeds and the character and paragraph state
 * its children inherit. Control words are found by binary search in two sorted tables. Body text
 * is buffered as bytes until a code-page change or a decoded character forces decoding, then
 * gathered into runs of one format and into Paragraph values. Font, colour and list tables, field
 * instructions and pictures fill member state that paragraphs consult when they end or are
 * written. Paragraphs outside tables go straight to the document cursor, while table paragraphs
 * collect into cells and rows that are added to one QTextTable in batches.
 */
#include "platform/RtfReader.h"

#include "platform/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace rtf {

// Maps a code page number to the codec name given to QStringDecoder. It returns an empty array for
// a page it does not list, and callers read that as "unsupported": \ansicpg then keeps the current
// page, and commitFont and codepageOf fall back to the document's page.
QByteArray codecName(int codepage)
{
    switch (codepage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257:
    case 1258:
        // The nine Windows pages share one name pattern, so 1251 gives "windows-1251".
        return "windows-" + QByteArray::number(codepage);
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return {};
    }
}

// Maps a font's \fcharset value to a code page. Every non-zero result is a page codecName lists,
// so a charset found here always decodes with its own page.
int charsetCodepage(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0; // ANSI, default, symbol: the document's code page
    }
}

namespace {

// Fonts with this charset are not decoded with a code page: codepageOf returns -1 for them, and
// decodeWith then sends their bytes to symbolFontText.
constexpr int kSymbolCharset = 2;
constexpr int kDefaultFontSize = 24; // half-points
// Caps that bound memory for input of any length: characters of a field instruction, bytes of a
// font name, entries in the font, colour, list and override tables, and characters of a list
// level's template.
constexpr int kMaxFieldInstruction = 4096;
constexpr int kMaxFontName = 256;
constexpr int kMaxTableEntries = 4096;
constexpr int kMaxLevelText = 64;
constexpr double kTwipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch

// What the current group's text and control words feed. Each Group carries one, copied to its
// child groups when they open; Skip drops everything until the group closes.
enum class Dest {
    Body, Skip, FontTable, ColorTable, Picture, FieldInstruction,
    ListTable, ListOverrides, LevelText, ParaNumbering,
};

// \ilvl is clamped to 0..8 so it always indexes the per-level counters. listLabel shows level
// format 23 as a depth bullet and gives no label for format 255.
constexpr int kListLevels = 9;
constexpr int kBulletFormat = 23;
constexpr int kNoNumberFormat = 255;

// Character formatting, inherited by child groups. syncRun compares it with == and starts a new
// run whenever it changes.
struct CharState {
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    int size = kDefaultFontSize;
    // -1 until \deff or \f sets it; commitFont stores only ids of 0 and above, so -1 gets the
    // document's code page and no font family.
    int font = -1;
    int foreground = 0; // colour-table index; 0 or an empty entry is automatic
    int background = 0;
    int vertical = 0;   // 1 superscript, -1 subscript
    // Set by a HYPERLINK field's \fldrslt and kept across \plain, so it lasts until the result
    // group closes.
    QString href;
    bool operator==(const CharState&) const = default;
};

// Paragraph properties held in the group. endParagraph and endCell read them from the innermost
// group when the paragraph ends, so the last values set before \par apply to the whole paragraph.
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
    bool inTable = false;
    int list = -1;           // \ls: the list override numbering the paragraph
    int level = 0;           // \ilvl
    bool oldBullet = false;  // an old-style "\pn\pnlvlblt" bulleted paragraph
    bool operator==(const ParaState&) const = default;
};

// One stack entry per open brace, copied from its parent when the brace opens.
struct Group {
    Dest dest = Dest::Body;
    CharState ch;
    ParaState para;
    int uc = 1;
    bool upr = false;      // a \upr group: its plain sub-group is skipped, its \*\ud read
    bool uprChild = false;
    bool oldLabel = false; // a \listtext or \pntext group: the label as its writer showed it
};

// Text in a single character format, or a picture when image names a document resource; a
// picture's width and height are in pixels.
struct Run {
    QString text;
    CharState ch;
    QString image; // resource name when the run is a picture
    double width = 0, height = 0;
};

// A paragraph being built or waiting in a table cell. Its runs collect until \par, \cell, \row or
// the end of input closes it.
struct Paragraph {
    ParaState props;
    std::vector<Run> runs;
    std::size_t labelRuns = 0; // leading runs written by a \listtext or \pntext group
    bool pageBreakBefore = false;
};

// One level of a list definition: its number format, first number and label template
// (characters 0 to 8 stand for the numbers of those levels).
struct ListLevel {
    // format is the \levelnfc value, start the \levelstartat value (clamped to 0..32767), text the
    // template read from \leveltext.
    int format = 0;
    int start = 1;
    QString text;
};

// A \list from the list table. It holds at most kListLevels levels; openLevel hands out only the
// last one.
struct ListDefinition {
    std::vector<ListLevel> levels;
};

using Cell = std::vector<Paragraph>;

// One font-table entry. codepage comes from \cpg and charset from \fcharset; name is decoded in
// commitFont.
struct Font {
    QString name;
    int charset = -1;
    int codepage = 0;
};

// State of the \pict group being read. finishPicture decodes hex only when no binary data came;
// the goal sizes are twips, and the scales are percentages where 100 leaves the size unchanged.
struct Picture {
    enum Kind { Other, Png, Jpeg } kind = Other;
    int width = 0, height = 0, goalWidth = 0, goalHeight = 0, scaleX = 100, scaleY = 100;
    QByteArray hex;
    QByteArray binary;
    std::size_t depth = 0; // the stack size of the picture's group
};

// Control words the reader acts on; found by binary search in kWords.
enum class Word {
    Ansi, Ansicpg, B, Blue, Bullet, Cb, Cell, Cf, Chftn, Cpg, Deff, Emdash, Emspace, Endash,
    Enspace, F, Fcharset, Fi, Field, Fldinst, Fldrslt, Fonttbl, Colortbl, Fs, Green, Highlight, I,
    Ilvl, Intbl, Jpegblip, Ldblquote, Levelnfc, Levelstartat, Leveltext, List, Listid, Listlevel,
    Listoverride, Listoverridetable, Listtable, Listtext, Ls, Li, Line, Lquote, Mac, Nestcell, Nestrow, Nosupersub, Page, Par,
    Pard, Pc, Pca, Pich, Pn, Pnlvlblt, Pntext, Pichgoal, Picscalex, Picscaley, Pict, Picw, Picwgoal, Plain, Pngblip,
    Qc, Qd, Qj, Ql, Qr, Rdblquote, Red, Ri, Row, Rquote, Sa, Sb, Sect, Shppict, Skip, Strike,
    Striked, Sub, Super, Tab, U, Uc, Ud, Ul, Ulnone, Up, Upr, Dn, V, Zwj, Zwnj,
};

// Pairs a control word's name with the Word that bodyWord and the other handlers switch on.
struct WordEntry {
    std::string_view name;
    Word word;
};

// Destinations whose content is not part of the document's body text.
constexpr std::string_view kSkipped[] = {
    "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atnid", "bkmkend", "bkmkstart",
    "blipuid", "colorschememapping", "datastore", "docvar", "expandedcolortbl", "filetbl",
    "fldtype", "footer", "footerf", "footerl", "footerr", "footnote", "ftncn", "ftnsep",
    "ftnsepc", "generator", "header", "headerf", "headerl", "headerr", "info", "latentstyles",
    "levelnumbers", "listname", "listpicture", "mmathPr", "nonesttables", "nonshppict", "objclass",
    "objdata", "pgdsctbl", "picprop", "pnseclvl", "private", "revtbl", "rsidtbl", "shpinst",
    "sp", "stylesheet", "tc", "template", "themedata", "txe", "userprops", "xe", "xmlnstbl",
};

// Sorted by name, as the static_assert below requires. Several underline variants map to Word::Ul,
// so all of them turn on plain underline.
constexpr WordEntry kWords[] = {
    {"ansi", Word::Ansi}, {"ansicpg", Word::Ansicpg}, {"b", Word::B}, {"blue", Word::Blue},
    {"bullet", Word::Bullet}, {"cb", Word::Cb}, {"cell", Word::Cell}, {"cf", Word::Cf},
    {"chftn", Word::Chftn}, {"colortbl", Word::Colortbl}, {"cpg", Word::Cpg},
    {"deff", Word::Deff}, {"dn", Word::Dn}, {"emdash", Word::Emdash},
    {"emspace", Word::Emspace}, {"endash", Word::Endash}, {"enspace", Word::Enspace},
    {"f", Word::F}, {"fcharset", Word::Fcharset}, {"fi", Word::Fi}, {"field", Word::Field},
    {"fldinst", Word::Fldinst}, {"fldrslt", Word::Fldrslt}, {"fonttbl", Word::Fonttbl},
    {"fs", Word::Fs}, {"green", Word::Green}, {"highlight", Word::Highlight}, {"i", Word::I},
    {"ilvl", Word::Ilvl}, {"intbl", Word::Intbl}, {"jpegblip", Word::Jpegblip},
    {"ldblquote", Word::Ldblquote}, {"levelnfc", Word::Levelnfc},
    {"levelstartat", Word::Levelstartat}, {"leveltext", Word::Leveltext}, {"li", Word::Li},
    {"line", Word::Line}, {"list", Word::List}, {"listid", Word::Listid},
    {"listlevel", Word::Listlevel}, {"listoverride", Word::Listoverride},
    {"listoverridetable", Word::Listoverridetable}, {"listtable", Word::Listtable},
    {"listtext", Word::Listtext}, {"lquote", Word::Lquote}, {"ls", Word::Ls}, {"mac", Word::Mac},
    {"nestcell", Word::Nestcell}, {"nestrow", Word::Nestrow},
    {"nosupersub", Word::Nosupersub}, {"page", Word::Page}, {"par", Word::Par},
    {"pard", Word::Pard}, {"pc", Word::Pc}, {"pca", Word::Pca}, {"pich", Word::Pich},
    {"pichgoal", Word::Pichgoal}, {"picscalex", Word::Picscalex},
    {"picscaley", Word::Picscaley}, {"pict", Word::Pict}, {"picw", Word::Picw},
    {"picwgoal", Word::Picwgoal}, {"plain", Word::Plain}, {"pn", Word::Pn},
    {"pngblip", Word::Pngblip}, {"pnlvlblt", Word::Pnlvlblt}, {"pntext", Word::Pntext},
    {"qc", Word::Qc}, {"qd", Word::Qd}, {"qj", Word::Qj}, {"ql", Word::Ql}, {"qr", Word::Qr},
    {"rdblquote", Word::Rdblquote}, {"red", Word::Red}, {"ri", Word::Ri}, {"row", Word::Row},
    {"rquote", Word::Rquote}, {"sa", Word::Sa}, {"sb", Word::Sb}, {"sect", Word::Sect},
    {"shppict", Word::Shppict}, {"strike", Word::Strike}, {"striked", Word::Striked},
    {"sub", Word::Sub}, {"super", Word::Super}, {"tab", Word::Tab}, {"u", Word::U},
    {"uc", Word::Uc}, {"ud", Word::Ud}, {"ul", Word::Ul}, {"uld", Word::Ul}, {"uldash", Word::Ul},
    {"uldb", Word::Ul}, {"ulnone", Word::Ulnone}, {"ulth", Word::Ul}, {"ulw", Word::Ul},
    {"up", Word::Up}, {"upr", Word::Upr}, {"v", Word::V}, {"zwj", Word::Zwj}, {"zwnj", Word::Zwnj},
};

// Checked at compile time: lookUp's binary_search and lower_bound give wrong answers on a table
// that is out of order.
constexpr bool sortedWords()
{
    for (std::size_t i = 1; i < std::size(kWords); ++i)
        if (!(kWords[i - 1].name < kWords[i].name))
            return false;
    for (std::size_t i = 1; i < std::size(kSkipped); ++i)
        if (!(kSkipped[i - 1] < kSkipped[i]))
            return false;
    return true;
}
static_assert(sortedWords(), "word tables must stay sorted for the binary search");

// Views the same bytes as a std::string_view, so they compare by plain byte order as the tables
// are sorted.
std::string_view view(QByteArrayView bytes) { return {bytes.data(), std::size_t(bytes.size())}; }

// Names in kSkipped come back as Word::Skip. Otherwise the entry is found by lower_bound. An
// unknown name gives Word(-1), which matches no case label, so each switch takes its default and
// ignores it.
Word lookUp(QByteArrayView name)
{
    const std::string_view key = view(name);
    if (std::binary_search(std::begin(kSkipped), std::end(kSkipped), key))
        return Word::Skip;
    const auto it = std::lower_bound(std::begin(kWords), std::end(kWords), key,
                                     [](const WordEntry& e, std::string_view k) { return e.name < k; });
    if (it != std::end(kWords) && it->name == key)
        return it->word;
    return Word(-1);
}


// Decodes a symbol-charset font's bytes one at a time, so each byte gives exactly one character.
QString symbolFontText(QByteArrayView bytes)
{
    // The Symbol font's bullet and a few common signs; the rest as Windows-1252.
    QString out;
    for (char b : bytes) {
        switch (uchar(b)) {
        case 0xB7: out += QChar(0x2022); break;
        case 0xA8: out += QChar(0x2663); break;
        case 0xAE: out += QChar(0x2192); break;
        case 0xB0: out += QChar(0x00B0); break;
        case 0xD7: out += QChar(0x22C5); break;
        default: out += QStringDecoder("windows-1252").decode(QByteArrayView(&b, 1)); break;
        }
    }
    return out;
}

// Holds all parsing state for one document: the group stack, the tables read so far, the run and
// paragraph being built, and the table being written.
class Reader
{
public:
    // The root group pushed here stands for the state outside any brace. closeGroup never pops
    // below two entries, so state() always has a group to return.
    Reader(QTextDocument* document, const ReadLimits& limits)
        : m_document(document), m_cursor(document), m_limits(limits)
    {
        m_stack.reserve(64);
        m_stack.push_back(Group{});
    }

    void run(QByteArrayView bytes);

private:
    // The innermost open group. Its destination and formats are the ones that apply to the current
    // token.
    Group& state() { return m_stack.back(); }
    void token(const Token& t);
    void openGroup();
    void closeGroup();
    void controlWord(const Token& t);
    void bodyWord(Word word, const Token& t);
    void controlSymbol(char symbol, bool afterOpen);
    void text(QByteArrayView bytes);
    void unicode(int value);

    void addBytes(QByteArrayView bytes);
    void addText(const QString& text);
    void syncRun();
    void flushBytes();
    void flushRun();
    QString decode(QByteArrayView bytes, int font);
    QString decodeWith(int codepage, QByteArrayView bytes);
    int codepageOf(int font) const;

    void endParagraph(bool pageBreak = false);
    void endCell();
    void endRow();
    void emitParagraph(const Paragraph& paragraph, QTextCursor& cursor, bool firstInFrame);
    const QTextBlockFormat& blockFormatOf(const Paragraph& paragraph);
    void emitPendingRow();
    void writeTableRows();
    int addTableRows(int rows, int columns);
    void endTable();
    void finishPicture();
    void commitFont();
    void commitColour();
    void listTableWord(Word word, const Token& t);
    ListLevel* openLevel();
    void addLabel(Paragraph& paragraph);
    QString listLabel(int list, int level);

    QTextDocument* m_document;
    QTextCursor m_cursor;
    ReadLimits m_limits;
    std::vector<Group> m_stack;
    int m_overflow = 0;  // groups opened beyond the depth limit and not yet closed
    int m_skipChars = 0; // characters still to skip after a \u
    bool m_done = false;
    bool m_afterOpen = false; // the previous token opened a group
    bool m_starPending = false; // a "\*" waits for the word naming its destination
    // The destination restored when the word after "\*" is one controlWord accepts.
    Dest m_starDest = Dest::Body;

    // The document's code page, set by \ansi, \mac, \pc, \pca or \ansicpg; it applies to any font
    // without a page of its own.
    int m_ansiCodepage = 1252;
    // Set by \deff; \plain returns the character state to this font.
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    // The font-table entry being read: its id, charset and code page, and its raw name bytes until
    // ';' or the next \f commits it.
    int m_fontId = -1;
    Font m_font;
    QByteArray m_fontName;
    // Indexed by \cf, \cb and \highlight. Index 0 and invalid (automatic) entries give no colour
    // when a run is written.
    std::vector<QColor> m_colours;
    // -1 means the component was not given; an entry with all three at -1 is automatic.
    int m_red = -1, m_green = -1, m_blue = -1;
    // One decoder per code page, made on first use by decodeWith.
    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;

    // For one \ls: the current number at each level, and whether that level has been numbered
    // since a shallower level last was.
    struct Counters {
        std::array<int, kListLevels> value{};
        std::array<bool, kListLevels> started{};
    };
    std::vector<ListDefinition> m_lists;
    bool m_levelOpen = false; // the last list's last level takes the level words
    QHash<int, std::size_t> m_listIndex; // \listid to its place in m_lists
    QHash<int, int> m_overrides;         // \ls to \listid
    // The \listid of the \listoverride being read; it is 0 until one is seen.
    int m_overrideListId = 0;
    QHash<int, Counters> m_counters; // per \ls

    // The run being built: its format, its decoded text, and the bytes of font m_bytesFont not yet
    // decoded.
    CharState m_runChar;
    QString m_runText;
    QByteArray m_bytes;
    int m_bytesFont = -1;
    Paragraph m_paragraph;
    // Set by \page; the next paragraph takes it as a page break before itself.
    bool m_pageBreakNext = false;
    bool m_blockEmpty = true; // the cursor's block is empty and takes the next paragraph
    // Empty paragraphs in a row outside tables with one format. Past kEmptyParagraphsKept, the
    // next ones are line breaks in the last one: they look the same, and a file of millions of
    // them does not cost a text block each.
    int m_emptyRun = 0;
    static constexpr int kEmptyParagraphsKept = 256;
    // The block format last made, for the paragraphs after it that have the same: one format
    // object is found in the document's formats at once, a new one is compared there each time.
    struct MadeFormat {
        ParaState props;
        bool pageBreakBefore = false;
        QTextBlockFormat format;
    };
    std::optional<MadeFormat> m_lastBlockFormat;

    // The paragraphs of the open cell, and the cells of the open row.
    Cell m_cell;
    std::vector<Cell> m_row;
    // The table being read and its rows not yet written. Rows are added to it in batches of a
    // quarter of the rows it has (64 at least): each addition costs Qt the whole table, so a
    // row at a time would be quadratic, while the rows waiting stay a small share of the table.
    // (Qt's own count of rows is worked out again from the whole table after each change.)
    QTextTable* m_table = nullptr;
    // How many rows m_table holds now; it sets the batch size in emitPendingRow.
    int m_tableRowsWritten = 0;
    std::vector<std::vector<Cell>> m_tableRows;
    static constexpr int kRowsAtOnce = 64;

    Picture m_picture;
    bool m_inPicture = false;
    // Numbers the resource names of decoded pictures.
    int m_pictureCount = 0;
    QString m_fieldInstruction;
    // Counts \chftn marks, so footnote references read 1, 2, 3 in order.
    int m_footnotes = 0;
};

// The loop stops at the tokenizer's End token, or when closeGroup sets m_done on the outermost
// group's close.
void Reader::run(QByteArrayView bytes)
{
    // One edit for the whole document: Qt tells its changes once, at the end, instead of after
    // every insertion.
    m_cursor.beginEditBlock();
    Tokenizer tokenizer(bytes);
    while (!m_done) {
        const Token t = tokenizer.next();
        if (t.kind == Token::End)
            break;
        token(t);
    }
    // A file that stops early keeps what was read.
    if (m_inPicture)
        finishPicture();
    flushRun();
    // What is left open is ended the way a \cell or \par would end it: with no text but an open
    // cell, the cell joins its row; otherwise the pending text ends as a paragraph.
    if (!m_paragraph.runs.empty() || !m_cell.empty() || !m_row.empty()) {
        if (m_paragraph.runs.empty() && !m_cell.empty())
            endCell();
        else
            endParagraph();
    }
    // The open row, then any table still being read, are written before the edit block closes.
    emitPendingRow();
    endTable();
    m_cursor.endEditBlock();
}

// Acts on one token. While m_overflow is positive, every token is dropped and only braces are
// counted, so an over-deep group disappears with all of its content.
void Reader::token(const Token& t)
{
    if (m_overflow > 0) {
        if (t.kind == Token::GroupOpen)
            ++m_overflow;
        else if (t.kind == Token::GroupClose)
            --m_overflow;
        return;
    }
    // "\*" only counts when a control word follows straight after it; any other token cancels it.
    if (t.kind != Token::ControlWord)
        m_starPending = false;
    // The previous token's kind is kept, so controlSymbol can tell whether "\*" came right after a
    // '{'.
    const bool afterOpen = m_afterOpen;
    m_afterOpen = t.kind == Token::GroupOpen;
    if (t.kind == Token::GroupOpen || t.kind == Token::GroupClose) {
        m_skipChars = 0;
        t.kind == Token::GroupOpen ? openGroup() : closeGroup();
        return;
    }
    // Fallback skipping: each hex byte or binary chunk counts as one character, and text is
    // trimmed byte by byte below.
    if (m_skipChars > 0) {
        if (t.kind == Token::HexByte || t.kind == Token::Binary) {
            --m_skipChars; // a \u's fallback character
            return;
        }
        if (t.kind != Token::Text)
            m_skipChars = 0; // a control word ends the fallback (a list label's "\u8226 \tab")
    }
    switch (t.kind) {
    case Token::ControlWord: controlWord(t); break;
    case Token::ControlSymbol: controlSymbol(t.symbol, afterOpen); break;
    case Token::HexByte: {
        // The byte goes through the same path as plain text, so it is decoded with the current
        // font's code page along with its neighbours.
        const char byte = char(t.parameter);
        text(QByteArrayView(&byte, 1));
        break;
    }
    case Token::Text: {
        QByteArrayView bytes = t.word;
        if (m_skipChars > 0) {
            // With two characters still to skip, the text "abc" is cut to "c".
            const qsizetype n = std::min<qsizetype>(m_skipChars, bytes.size());
            m_skipChars -= int(n);
            bytes = bytes.sliced(n);
        }
        if (!bytes.isEmpty())
            text(bytes);
        break;
    }
    case Token::Binary:
        // Binary data is kept only inside the picture's own group and only within maxPictureBytes;
        // anything else is dropped.
        if (state().dest == Dest::Picture && m_inPicture
            && m_picture.binary.size() + t.word.size() <= m_limits.maxPictureBytes)
            m_picture.binary.append(t.word);
        break;
    default: break;
    }
}

// Past maxDepth the new group is not pushed; m_overflow makes token() drop it and everything
// inside it.
void Reader::openGroup()
{
    if (int(m_stack.size()) > m_limits.maxDepth) {
        m_overflow = 1;
        return;
    }
    const bool inUpr = m_stack.back().upr;
    // The child starts as a copy of its parent, which is how formats and destinations are
    // inherited; only upr is not passed down.
    m_stack.push_back(m_stack.back());
    Group& child = m_stack.back();
    child.upr = false;
    child.uprChild = inUpr;
    if (inUpr || child.dest == Dest::Picture) // a group inside picture data holds no picture
        child.dest = Dest::Skip;
}

// The last font-table entry may lack its ';', so a pending name is committed when a font-table
// group closes.
void Reader::closeGroup()
{
    const Dest dest = state().dest;
    if (dest == Dest::FontTable && !m_fontName.isEmpty())
        commitFont();
    if (m_stack.size() <= 2) { // the outermost group is closed: the document ends
        m_done = true;         // (its state stays for the last paragraph)
        return;
    }
    // Closing the outermost \listtext or \pntext group marks the runs so far as the written label,
    // which addLabel may later remove.
    if (state().oldLabel && !m_stack[m_stack.size() - 2].oldLabel) {
        flushRun();
        m_paragraph.labelRuns = m_paragraph.runs.size();
    }
    m_stack.pop_back();
    // \pict recorded its group's stack size as depth, so the picture is finished as soon as that
    // group is popped.
    if (m_inPicture && m_stack.size() < m_picture.depth)
        finishPicture();
}

void Reader::controlWord(const Token& t)
{
    Group& g = state();
    const Word word = lookUp(t.word);
    if (m_starPending) {
        m_starPending = false;
        if (word == Word::Shppict || word == Word::Fldinst || word == Word::Ud || word == Word::Pn
            || word == Word::Listtable || word == Word::Listoverridetable
            || t.word == "nesttableprops") // some writers put nested cells inside it
            g.dest = m_starDest;
    }
    if (g.dest == Dest::Skip)
        return;
    // A name from kSkipped turns the group to Skip whether it came starred or not.
    if (word == Word::Skip) {
        g.dest = Dest::Skip;
        return;
    }
    // Side destinations take only their own words and ignore the rest, so body words such as \par
    // have no effect inside them.
    switch (g.dest) {
    case Dest::FontTable:
        switch (word) {
        // \f begins a new entry, so the previous one is committed first in case its ';' was
        // missing.
        case Word::F: commitFont(); m_fontId = t.parameter; break;
        case Word::Fcharset: m_font.charset = t.parameter; break;
        case Word::Cpg: m_font.codepage = t.parameter; break;
        case Word::U: unicode(t.parameter); break;
        case Word::Uc: g.uc = std::clamp(t.parameter, 0, 8); break;
        default: break;
        }
        return;
    case Dest::ColorTable:
        switch (word) {
        // Components are clamped to 0..255 and are stored only when commitColour runs at the next
        // ';'.
        case Word::Red: m_red = std::clamp(t.parameter, 0, 255); break;
        case Word::Green: m_green = std::clamp(t.parameter, 0, 255); break;
        case Word::Blue: m_blue = std::clamp(t.parameter, 0, 255); break;
        default: break;
        }
        return;
    case Dest::Picture:
        switch (word) {
        case Word::Pngblip: m_picture.kind = Picture::Png; break;
        case Word::Jpegblip: m_picture.kind = Picture::Jpeg; break;
        // Sizes are stored as written; finishPicture reads the goal sizes as twips and the scales
        // as percentages.
        case Word::Picw: m_picture.width = t.parameter; break;
        case Word::Pich: m_picture.height = t.parameter; break;
        case Word::Picwgoal: m_picture.goalWidth = t.parameter; break;
        case Word::Pichgoal: m_picture.goalHeight = t.parameter; break;
        case Word::Picscalex: m_picture.scaleX = t.parameter; break;
        case Word::Picscaley: m_picture.scaleY = t.parameter; break;
        default: break;
        }
        return;
    case Dest::FieldInstruction:
    case Dest::LevelText:
        if (word == Word::U)
            unicode(t.parameter);
        else if (word == Word::Uc)
            g.uc = std::clamp(t.parameter, 0, 8);
        return;
    case Dest::ListTable:
        listTableWord(word, t);
        return;
    case Dest::ListOverrides:
        // Each \listoverride resets the id, so an \ls that comes before any \listid maps to 0.
        if (word == Word::Listoverride) {
            m_overrideListId = 0;
        } else if (word == Word::Listid) {
            m_overrideListId = t.parameter;
        } else if (word == Word::Ls && m_overrides.size() < kMaxTableEntries
                   && !m_overrides.contains(t.parameter)) {
            m_overrides.insert(t.parameter, m_overrideListId);
        }
        return;
    case Dest::ParaNumbering:
        if (word == Word::Pnlvlblt) // the bulleted level: marks the paragraph outside the group
            for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
                if (it->dest != Dest::ParaNumbering) {
                    it->para.oldBullet = true;
                    break;
                }
        return;
    // Skip was handled above, so only Body continues to bodyWord.
    case Dest::Body:
    case Dest::Skip:
        break;
    }
    bodyWord(word, t);
}

// Handles a word in body text or in a group that bodyWord itself turns into a side destination. It
// changes the innermost group's state, sets document-wide settings, or adds characters and breaks.
void Reader::bodyWord(Word word, const Token& t)
{
    Group& g = state();
    CharState& ch = g.ch;
    ParaState& para = g.para;
    const int p = t.parameter;
    // A toggle with no parameter or a non-zero one switches on: "\b" and "\b1" set bold, "\b0"
    // clears it.
    const bool on = !t.hasParameter || p != 0;
    switch (word) {
    // Document
    case Word::Ansi: m_ansiCodepage = 1252; break;
    case Word::Mac: m_ansiCodepage = 10000; break;
    case Word::Pc: m_ansiCodepage = 437; break;
    case Word::Pca: m_ansiCodepage = 850; break;
    case Word::Ansicpg:
        // A code page codecName does not know leaves the current page in force.
        if (!codecName(p).isEmpty())
            m_ansiCodepage = p;
        break;
    case Word::Deff:
        m_defaultFont = p;
        // Text before any \f is set in the default font.
        ch.font = p;
        break;
    // Destinations
    case Word::Fonttbl: g.dest = Dest::FontTable; m_fontId = -1; m_font = {}; m_fontName.clear(); break;
    case Word::Colortbl: g.dest = Dest::ColorTable; m_colours.clear(); m_red = m_green = m_blue = -1; break;
    case Word::Fldinst: g.dest = Dest::FieldInstruction; m_fieldInstruction.clear(); break;
    // The instruction collected by \fldinst decides the result's meaning. For HYPERLINK the target
    // is the text between the first two double quotes, so HYPERLINK "target" links to "target";
    // without quotes there is no link. The href lives in this group's state, so it ends when the
    // result group closes.
    case Word::Fldrslt: {
        const QString instruction = m_fieldInstruction.trimmed();
        if (instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
            const qsizetype open = instruction.indexOf(QLatin1Char('"'));
            const qsizetype close = instruction.indexOf(QLatin1Char('"'), open + 1);
            if (open >= 0 && close > open)
                ch.href = instruction.mid(open + 1, close - open - 1);
        }
        // A drop-down form field is a control: its written result is no text of the document.
        if (instruction.startsWith(QLatin1String("FORMDROPDOWN"), Qt::CaseInsensitive))
            g.dest = Dest::Skip;
        break;
    }
    // Each \field starts with an empty instruction, so one field's instruction cannot reach the
    // next field's result.
    case Word::Field: m_fieldInstruction.clear(); break;
    case Word::Listtable:
        g.dest = Dest::ListTable;
        m_lists.clear();
        m_listIndex.clear();
        m_levelOpen = false;
        break;
    case Word::Listoverridetable: g.dest = Dest::ListOverrides; m_overrides.clear(); break;
    case Word::Pn: g.dest = Dest::ParaNumbering; break;
    case Word::Listtext: case Word::Pntext: // a written label: replaced by the list's own, if any
        flushRun();
        // A label begins the paragraph: only blanks (a writer's indentation) may come before.
        g.oldLabel = std::all_of(m_paragraph.runs.cbegin(), m_paragraph.runs.cend(), [](const Run& r) {
            return r.image.isEmpty() && r.text.trimmed().isEmpty();
        });
        break;
    case Word::Pict:
        if (m_inPicture) { // a picture inside a picture
            g.dest = Dest::Skip;
            break;
        }
        g.dest = Dest::Picture;
        // The group's stack size now; closeGroup finishes the picture when the stack drops below
        // it.
        m_picture = {};
        m_picture.depth = m_stack.size();
        m_inPicture = true;
        break;
    case Word::Shppict: case Word::Ud: break; // Word's picture, a \upr's Unicode text: read
    case Word::Upr: g.upr = true; break;
    // Character formats
    case Word::Plain: {
        // \plain resets every character format to its default and returns to the default font, but
        // keeps the link, so text after \plain in a field result stays linked.
        const QString href = ch.href;
        ch = CharState{};
        ch.font = m_defaultFont;
        ch.href = href;
        break;
    }
    case Word::B: ch.bold = on; break;
    case Word::I: ch.italic = on; break;
    case Word::Ul: ch.underline = on; break;
    case Word::Ulnone: ch.underline = false; break;
    case Word::Strike: case Word::Striked: ch.strike = on; break;
    // \fs is in half-points and is clamped to 2..3276; with no parameter it returns to the default
    // 24.
    case Word::Fs: ch.size = t.hasParameter ? std::clamp(p, 2, 3276) : kDefaultFontSize; break;
    case Word::F: ch.font = p; break;
    case Word::Cf: ch.foreground = p; break;
    case Word::Cb: case Word::Highlight: ch.background = p; break;
    case Word::Super: ch.vertical = 1; break;
    case Word::Sub: ch.vertical = -1; break;
    // Any non-zero offset switches on superscript or subscript; zero switches both off.
    case Word::Up: ch.vertical = p != 0 ? 1 : 0; break;
    case Word::Dn: ch.vertical = p != 0 ? -1 : 0; break;
    case Word::Nosupersub: ch.vertical = 0; break;
    case Word::V: ch.hidden = on; break;
    case Word::Uc: g.uc = std::clamp(p, 0, 8); break;
    case Word::U: unicode(p); break;
    // Paragraph formats
    case Word::Pard: para = ParaState{}; break;
    case Word::Ql: para.align = Qt::AlignLeft; break;
    case Word::Qc: para.align = Qt::AlignHCenter; break;
    case Word::Qr: para.align = Qt::AlignRight; break;
    case Word::Qj: case Word::Qd: para.align = Qt::AlignJustify; break;
    // Indents are twips clamped to ±31680; the space before and after cannot be negative.
    case Word::Li: para.left = std::clamp(p, -31680, 31680); break;
    case Word::Ri: para.right = std::clamp(p, -31680, 31680); break;
    case Word::Fi: para.first = std::clamp(p, -31680, 31680); break;
    case Word::Sb: para.before = std::clamp(p, 0, 31680); break;
    case Word::Sa: para.after = std::clamp(p, 0, 31680); break;
    case Word::Intbl: para.inTable = true; break;
    case Word::Ls: para.list = p; break;
    // Clamped so it always indexes the per-level counters and kBullets' depth cycle.
    case Word::Ilvl: para.level = std::clamp(p, 0, kListLevels - 1); break;
    // Breaks and special characters
    case Word::Par: case Word::Sect: endParagraph(); break;
    case Word::Page: endParagraph(true); break;
    case Word::Line: addText(QString(QChar(QChar::LineSeparator))); break;
    case Word::Tab: addText(QStringLiteral("\t")); break;
    case Word::Cell: // outside a table row, a cell mark separates nothing
        if (para.inTable || !m_row.empty() || !m_cell.empty())
            endCell();
        break;
    // These end only a paragraph, so a nested table's cells and rows are read as separate
    // paragraphs of the open cell.
    case Word::Nestcell: case Word::Nestrow: endParagraph(); break;
    case Word::Row: endRow(); break;
    // Only the reference mark is written; the footnote's own text is a skipped destination.
    case Word::Chftn: addText(QString::number(++m_footnotes)); break;
    case Word::Emdash: addText(QString(QChar(0x2014))); break;
    case Word::Endash: addText(QString(QChar(0x2013))); break;
    case Word::Emspace: addText(QString(QChar(0x2003))); break;
    case Word::Enspace: addText(QString(QChar(0x2002))); break;
    case Word::Bullet: addText(QString(QChar(0x2022))); break;
    case Word::Lquote: addText(QString(QChar(0x2018))); break;
    case Word::Rquote: addText(QString(QChar(0x2019))); break;
    case Word::Ldblquote: addText(QString(QChar(0x201C))); break;
    case Word::Rdblquote: addText(QString(QChar(0x201D))); break;
    case Word::Zwj: addText(QString(QChar(0x200D))); break;
    case Word::Zwnj: addText(QString(QChar(0x200C))); break;
    default: break;
    }
}

// Handles "\x" symbols: escaped characters, the optional-destination mark, and a few special
// characters and breaks.
void Reader::controlSymbol(char symbol, bool afterOpen)
{
    Group& g = state();
    if (symbol == '*' && g.uprChild) { // the Unicode alternative of a \upr group
        m_starDest = m_stack[m_stack.size() - 2].dest;
        m_starPending = true;
        return;
    }
    if (g.dest == Dest::Skip)
        return;
    switch (symbol) {
    // Escaped characters go through text(), so they reach whatever destination is open, a font
    // name for example.
    case '\\': case '{': case '}':
        text(QByteArrayView(&symbol, 1));
        break;
    case '*':
        if (!afterOpen) // "\*" amid a group's content marks nothing
            break;
        // An optional destination: skipped unless the next control word is one the reader knows.
        m_starDest = g.dest;
        g.dest = Dest::Skip;
        m_starPending = true;
        break;
    // The special characters here only count in body text; any other destination ignores them.
    case '~':
        if (g.dest == Dest::Body)
            addText(QString(QChar(QChar::Nbsp)));
        break;
    case '_':
        if (g.dest == Dest::Body)
            addText(QString(QChar(0x2011)));
        break;
    // A backslash before a line end ends the paragraph, as \par does.
    case '\n':
        if (g.dest == Dest::Body)
            endParagraph();
        break;
    case '\t':
        if (g.dest == Dest::Body)
            addText(QStringLiteral("\t"));
        break;
    default: break; // "\-" optional hyphen, "\:", "\|" and unknown symbols
    }
}

// Routes raw bytes to the open destination: body text, a font name, colour-table separators,
// picture hex, a field instruction, or a list template.
void Reader::text(QByteArrayView bytes)
{
    Group& g = state();
    switch (g.dest) {
    case Dest::Body:
        addBytes(bytes);
        break;
    case Dest::FontTable:
        // ';' ends an entry; name bytes past kMaxFontName are dropped.
        for (char c : bytes) {
            if (c == ';')
                commitFont();
            else if (m_fontName.size() < kMaxFontName)
                m_fontName += c;
        }
        break;
    case Dest::ColorTable:
        // Only ';' matters here: it stores one colour from the components read so far.
        for (char c : bytes)
            if (c == ';')
                commitColour();
        break;
    case Dest::Picture:
        // Hex takes two characters per byte, hence twice the byte limit; text past it is dropped.
        if (m_picture.hex.size() + bytes.size() <= 2 * m_limits.maxPictureBytes)
            m_picture.hex.append(bytes);
        break;
    case Dest::FieldInstruction:
        // The size is checked before appending, so the instruction can pass the cap by one decoded
        // chunk.
        if (m_fieldInstruction.size() < kMaxFieldInstruction)
            m_fieldInstruction += decode(bytes, g.ch.font);
        break;
    case Dest::LevelText:
        if (ListLevel* level = openLevel(); level && level->text.size() < kMaxLevelText)
            level->text += decodeWith(m_ansiCodepage, bytes);
        break;
    case Dest::ListTable: case Dest::ListOverrides: case Dest::ParaNumbering:
    case Dest::Skip:
        break;
    }
}

void Reader::unicode(int value)
{
    const char16_t unit = char16_t(value < 0 ? value + 65536 : value);
    m_skipChars = state().uc;
    switch (state().dest) {
    case Dest::Body:
        addText(QString(QChar(unit)));
        break;
    case Dest::FieldInstruction:
        if (m_fieldInstruction.size() < kMaxFieldInstruction)
            m_fieldInstruction += QChar(unit);
        break;
    case Dest::FontTable:
        if (m_fontName.size() < kMaxFontName)
            m_fontName += QString(QChar(unit)).toUtf8();
        break;
    case Dest::LevelText:
        if (ListLevel* level = openLevel(); level && level->text.size() < kMaxLevelText)
            level->text += QChar(unit);
        break;
    default: break;
    }
}

// Picks the code page for a font's bytes. It tries the font's \cpg if codecName knows it, then -1
// for the symbol charset, then the page of its \fcharset, and otherwise the document's page. A
// font with only \fcharset204 gives 1251; a font id not in the table gives the document's page.
int Reader::codepageOf(int font) const
{
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.cend()) {
        if (it->codepage > 0 && !codecName(it->codepage).isEmpty())
            return it->codepage;
        if (it->charset == kSymbolCharset)
            return -1;
        const int fromCharset = charsetCodepage(it->charset);
        if (fromCharset > 0)
            return fromCharset;
    }
    return m_ansiCodepage;
}

QString Reader::decode(QByteArrayView bytes, int font)
{
    return decodeWith(codepageOf(font), bytes);
}

// Each call is decoded on its own, because resetState clears what a previous call left. Callers
// therefore pass whole multi-byte sequences, which is why addBytes buffers bytes until the code
// page changes.
QString Reader::decodeWith(int codepage, QByteArrayView bytes)
{
    if (codepage < 0)
        return symbolFontText(bytes);
    // The first use of a page stores an empty pointer; a page whose codec name QStringDecoder
    // rejects gets a windows-1252 decoder instead.
    std::shared_ptr<QStringDecoder>& decoder = m_decoders[codepage];
    if (!decoder) {
        decoder = std::make_shared<QStringDecoder>(codecName(codepage).constData());
        if (!decoder->isValid())
            decoder = std::make_shared<QStringDecoder>("windows-1252");
    }
    decoder->resetState();
    return decoder->decode(bytes);
}

// A format change closes the current run; the next run takes the group's format.
void Reader::syncRun()
{
    if (!(state().ch == m_runChar)) {
        flushRun();
        m_runChar = state().ch;
    }
}

// Buffers body bytes for decoding later. Hidden (\v) text is dropped here and in addText.
void Reader::addBytes(QByteArrayView bytes)
{
    if (state().ch.hidden)
        return;
    syncRun();
    // Buffered bytes are decoded early only when the new font uses another code page, so a
    // double-byte character written as two hex escapes stays whole even across a switch between
    // fonts that share a page.
    if (state().ch.font != m_bytesFont && codepageOf(state().ch.font) != codepageOf(m_bytesFont))
        flushBytes();
    m_bytesFont = state().ch.font;
    m_bytes.append(bytes);
}

// Buffered bytes are decoded first, so they keep their place before the new text.
void Reader::addText(const QString& text)
{
    if (state().ch.hidden)
        return;
    syncRun();
    flushBytes();
    m_runText += text;
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    m_runText += decode(m_bytes, m_bytesFont);
    m_bytes.clear();
}

// Moves the decoded text into m_paragraph as one run in m_runChar. Text that cleans to nothing
// adds no run.
void Reader::flushRun()
{
    flushBytes();
    if (m_runText.isEmpty())
        return;
    // A surrogate without its pair (a broken \u sequence) is shown as "?"; control characters
    // other than the tab are dropped.
    QString clean;
    clean.reserve(m_runText.size());
    for (qsizetype i = 0; i < m_runText.size(); ++i) {
        const QChar c = m_runText.at(i);
        // "A", a lone high surrogate, "B" becomes "A?B"; a proper pair is copied whole.
        if (c.isHighSurrogate() && i + 1 < m_runText.size() && m_runText.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += m_runText.at(++i);
        } else if (c.isSurrogate()) {
            clean += QLatin1Char('?');
        } else if (c.unicode() >= 0x20 || c == QLatin1Char('\t')) {
            clean += c;
        }
    }
    m_runText = clean;
    if (m_runText.isEmpty())
        return;
    m_paragraph.runs.push_back(Run{m_runText, m_runChar, {}, 0, 0});
    m_runText.clear();
}

// Closes the paragraph being built. Its properties come from the innermost group now, and its list
// label is added.
void Reader::endParagraph(bool pageBreak)
{
    flushRun();
    Paragraph done = std::move(m_paragraph);
    m_paragraph = {};
    done.props = state().para;
    addLabel(done);
    // A \page applies to the paragraph after it: this paragraph takes the flag the previous one
    // left, then stores its own. In "a\page b\par", b gets the break.
    done.pageBreakBefore = m_pageBreakNext;
    m_pageBreakNext = pageBreak;
    // A table paragraph waits in the open cell and is written with its row.
    if (done.props.inTable) {
        m_cell.push_back(std::move(done));
        return;
    }
    // A paragraph outside a table closes any table still being read, so the paragraph lands after
    // it.
    emitPendingRow();
    endTable();
    const bool formatAsLast = m_lastBlockFormat && m_lastBlockFormat->props == done.props
        && !m_lastBlockFormat->pageBreakBefore && !done.pageBreakBefore;
    // Counts empty paragraphs in a row that share one format; text or a format change restarts the
    // count. For 300 such paragraphs, 256 become blocks and the other 44 become line breaks in the
    // last one.
    m_emptyRun = !done.runs.empty() ? 0 : formatAsLast ? m_emptyRun + 1 : 1;
    if (m_emptyRun > kEmptyParagraphsKept) {
        // m_cursor sits at the end of the last block written, so the break lands there.
        m_cursor.insertText(QString(QChar::LineSeparator));
        return;
    }
    // The first paragraph at the start, or after a table, fills the empty block already there
    // instead of adding one.
    emitParagraph(done, m_cursor, m_blockEmpty);
    m_blockEmpty = false;
}

// The last paragraph always joins the cell, even when empty, so an empty cell still holds one
// paragraph.
void Reader::endCell()
{
    flushRun();
    Paragraph last = std::move(m_paragraph);
    m_paragraph = {};
    last.props = state().para;
    addLabel(last);
    m_cell.push_back(std::move(last));
    if (int(m_row.size()) < m_limits.maxColumns) {
        m_row.push_back(std::move(m_cell));
    } else { // beyond the column limit a cell joins the last one
        // Relies on m_row already holding maxColumns cells when this branch runs.
        Cell& into = m_row.back();
        for (Paragraph& p : m_cell)
            into.push_back(std::move(p));
    }
    m_cell.clear();
}

// Text or paragraphs not yet in a cell form a final cell before the row is queued.
void Reader::endRow()
{
    flushRun();
    if (!m_paragraph.runs.empty() || !m_cell.empty())
        endCell();
    m_paragraph = {};
    emitPendingRow();
}

// A cell left open joins the row and is dropped past the column limit. The row then waits in
// m_tableRows until the batch is full.
void Reader::emitPendingRow()
{
    if (!m_cell.empty()) {
        if (int(m_row.size()) < m_limits.maxColumns)
            m_row.push_back(std::move(m_cell));
        m_cell.clear();
    }
    if (m_row.empty())
        return;
    m_tableRows.push_back(std::move(m_row));
    m_row.clear();
    // A batch holds at least 64 rows, or a quarter of the rows written: with 1000 rows in the
    // table, 250 are added at once.
    if (int(m_tableRows.size()) >= std::max(kRowsAtOnce, m_tableRowsWritten / 4))
        writeTableRows();
}

// Adds the waiting rows to the table and fills their cells.
void Reader::writeTableRows()
{
    if (m_tableRows.empty())
        return;
    // The batch needs as many columns as its widest row; the table may already be wider, so its
    // own count is read back after adding.
    int columns = 0;
    for (const std::vector<Cell>& row : m_tableRows)
        columns = std::max(columns, int(row.size()));
    const int firstRow = addTableRows(int(m_tableRows.size()), columns);
    columns = m_table->columns();
    // Every cell's place is read once, before anything is written: filling from the last cell
    // back leaves the places of the cells before it as they were.
    std::vector<int> places;
    places.reserve(m_tableRows.size() * std::size_t(columns));
    for (int r = 0; r < int(m_tableRows.size()); ++r)
        for (int c = 0; c < columns; ++c)
            places.push_back(m_table->cellAt(firstRow + r, c).firstCursorPosition().position());
    QTextCursor cursor(m_document);
    auto place = places.crbegin();
    // Rows and columns are walked backwards, matching places read in reverse.
    for (auto row = m_tableRows.crbegin(); row != m_tableRows.crend(); ++row) {
        for (int c = columns - 1; c >= 0; --c, ++place) {
            cursor.setPosition(*place);
            if (c >= int(row->size())) {
                // A cell the row leaves out stays empty and plain (Qt makes the cells it adds
                // with the block format of a cell beside them).
                cursor.setBlockFormat(QTextBlockFormat());
                continue;
            }
            // A cell's first paragraph fills the cell's existing block; each later one inserts a
            // new block.
            bool first = true;
            for (const Paragraph& p : (*row)[std::size_t(c)]) {
                emitParagraph(p, cursor, first);
                first = false;
            }
        }
    }
    m_tableRows.clear();
}

// Adds `rows` rows of `columns` cells at least to the table being read, made by the first
// call; returns the first row added.
int Reader::addTableRows(int rows, int columns)
{
    if (!m_table) {
        // The table is placed at the document's end, after every paragraph written so far.
        m_cursor.movePosition(QTextCursor::End);
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(3);
        format.setCellSpacing(0);
        // The first call makes the table with all of its first batch's rows, which are then row 0
        // onward.
        m_table = m_cursor.insertTable(rows, columns, format);
        m_tableRowsWritten = rows;
        return 0;
    }
    if (const int before = m_table->columns(); columns > before) {
        m_table->appendColumns(columns - before);
        for (int row = 0; row < m_tableRowsWritten; ++row) // the rows written have none there
            for (int column = before; column < columns; ++column)
                m_table->cellAt(row, column).firstCursorPosition().setBlockFormat(QTextBlockFormat());
    }
    const int first = m_tableRowsWritten;
    m_table->appendRows(rows);
    m_tableRowsWritten += rows;
    return first;
}

// Writes the last waiting rows and forgets the table. The next paragraph then goes after it.
void Reader::endTable()
{
    writeTableRows();
    if (!m_table)
        return;
    m_table = nullptr;
    m_tableRowsWritten = 0;
    m_cursor.movePosition(QTextCursor::End);
    m_blockEmpty = true; // the block Qt keeps after a table takes the next paragraph
    m_emptyRun = 0;
}

// Turns paragraph properties into a block format. Twips become pixels at 15 twips each, so a left
// indent of 720 twips gives 48 pixels; zero values leave the property unset.
QTextBlockFormat blockFormat(const Paragraph& p)
{
    QTextBlockFormat format;
    format.setAlignment(p.props.align);
    if (p.props.left)
        format.setLeftMargin(p.props.left / kTwipsPerPixel);
    if (p.props.right)
        format.setRightMargin(p.props.right / kTwipsPerPixel);
    if (p.props.first)
        format.setTextIndent(p.props.first / kTwipsPerPixel);
    if (p.props.before)
        format.setTopMargin(p.props.before / kTwipsPerPixel);
    if (p.props.after)
        format.setBottomMargin(p.props.after / kTwipsPerPixel);
    if (p.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

// The reference stays valid until the next call replaces m_lastBlockFormat; emitParagraph finishes
// with it before that.
const QTextBlockFormat& Reader::blockFormatOf(const Paragraph& paragraph)
{
    if (!m_lastBlockFormat || m_lastBlockFormat->props != paragraph.props
        || m_lastBlockFormat->pageBreakBefore != paragraph.pageBreakBefore)
        m_lastBlockFormat = MadeFormat{paragraph.props, paragraph.pageBreakBefore, blockFormat(paragraph)};
    return m_lastBlockFormat->format;
}

// Writes one paragraph at the cursor. With firstInFrame the cursor's current, empty block takes
// the format; otherwise a new block is inserted. Each run becomes text or an image with its own
// character format.
void Reader::emitParagraph(const Paragraph& paragraph, QTextCursor& cursor, bool firstInFrame)
{
    const QTextBlockFormat& format = blockFormatOf(paragraph);
    if (firstInFrame)
        cursor.setBlockFormat(format);
    else
        cursor.insertBlock(format, QTextCharFormat());
    for (const Run& run : paragraph.runs) {
        QTextCharFormat f;
        // A font index not in the table gives a default Font with an empty name, so no family is
        // set.
        const Font font = m_fonts.value(run.ch.font);
        if (!font.name.isEmpty())
            f.setFontFamilies({font.name});
        // Sizes are half-points, so 24 becomes 12 pt.
        f.setFontPointSize(run.ch.size / 2.0);
        if (run.ch.bold)
            f.setFontWeight(QFont::Bold);
        if (run.ch.italic)
            f.setFontItalic(true);
        if (run.ch.underline)
            f.setFontUnderline(true);
        if (run.ch.strike)
            f.setFontStrikeOut(true);
        // Index 0 and indexes outside the table mean no colour; automatic entries are invalid
        // QColors and are skipped the same way.
        auto colour = [this](int index) {
            return index > 0 && index < int(m_colours.size()) ? m_colours[std::size_t(index)] : QColor();
        };
        if (const QColor c = colour(run.ch.foreground); c.isValid())
            f.setForeground(c);
        if (const QColor c = colour(run.ch.background); c.isValid())
            f.setBackground(c);
        if (run.ch.vertical > 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (run.ch.vertical < 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (!run.ch.href.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(run.ch.href);
        }
        if (!run.image.isEmpty()) {
            QTextImageFormat image;
            // The image takes the run's character format first, then its resource name and shown
            // size.
            image.merge(f);
            image.setName(run.image);
            image.setWidth(run.width);
            image.setHeight(run.height);
            cursor.insertImage(image);
        } else {
            cursor.insertText(run.text, f);
        }
    }
}

// Turns the collected picture into an image resource and adds a run that shows it.
void Reader::finishPicture()
{
    m_inPicture = false;
    Picture picture = std::move(m_picture);
    m_picture = {};
    // Binary data takes priority; hex is decoded only when no binary came.
    QByteArray data = std::move(picture.binary);
    if (data.isEmpty()) {
        data.reserve(picture.hex.size() / 2);
        // Hex digits pair up into bytes; characters for which hexValue is negative, such as line
        // breaks, are skipped, and an odd last digit is dropped.
        int high = -1;
        for (char c : std::as_const(picture.hex)) {
            const int v = hexValue(c);
            if (v < 0)
                continue;
            if (high < 0) {
                high = v;
            } else {
                data.append(char(high * 16 + v));
                high = -1;
            }
        }
    }
    QImage image;
    // Only PNG and JPEG are decoded; any other picture, or one that fails to load, gets the
    // placeholder.
    if (picture.kind != Picture::Other && !data.isEmpty())
        image.loadFromData(data, picture.kind == Picture::Png ? "PNG" : "JPEG");
    // The shown size: the goal size in twips, scaled; else the picture's own size.
    auto shown = [](int goal, int scale, int own, int pixels) {
        // A goal of 1440 twips with a scale of 50 gives 96 pixels halved, 48. With no goal, the
        // decoded image's size is used, else \picw or \pich as written. Scales are capped at 10000
        // and the result is clamped to 1..4000.
        double px = goal > 0 ? goal / kTwipsPerPixel : (pixels > 0 ? pixels : own);
        if (scale > 0 && scale != 100)
            px = px * std::min(scale, 10000) / 100.0;
        return std::clamp(px, 1.0, 4000.0);
    };
    const double width = shown(picture.goalWidth, picture.scaleX, picture.width, image.width());
    const double height = shown(picture.goalHeight, picture.scaleY, picture.height, image.height());
    QString name;
    if (!image.isNull()) {
        // Each decoded picture gets its own resource name; undecodable ones share one grey
        // placeholder, added once.
        name = QStringLiteral("rtf-picture-%1").arg(++m_pictureCount);
        m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    } else {
        name = QStringLiteral("rtf-placeholder");
        if (m_document->resource(QTextDocument::ImageResource, QUrl(name)).isNull()) {
            QImage grey(8, 8, QImage::Format_RGB32);
            grey.fill(QColor(0xd0, 0xd0, 0xd0));
            m_document->addResource(QTextDocument::ImageResource, QUrl(name), grey);
        }
    }
    // The picture's group may hold character formats of its own: the run takes its parent's.
    if (m_stack.back().ch.hidden)
        return;
    syncRun();
    flushRun();
    // The run's text is the object replacement character; plainText removes it.
    m_paragraph.runs.push_back(Run{QString(QChar::ObjectReplacementCharacter), m_runChar, name, width, height});
}

// Handles words inside \listtable: lists, their ids and their levels.
void Reader::listTableWord(Word word, const Token& t)
{
    switch (word) {
    case Word::List:
        // \list starts a new definition. Past the table cap none is added, and the words that
        // follow go to the last list.
        m_levelOpen = false;
        if (m_lists.size() < std::size_t(kMaxTableEntries))
            m_lists.push_back({});
        break;
    case Word::Listid:
        // The first \listid for an id wins and points at the last list added.
        if (!m_lists.empty() && !m_listIndex.contains(t.parameter))
            m_listIndex.insert(t.parameter, m_lists.size() - 1);
        break;
    case Word::Listlevel:
        // A level opens only while the list has fewer than nine; past that, openLevel returns null
        // and that level's words are ignored.
        m_levelOpen = !m_lists.empty() && m_lists.back().levels.size() < std::size_t(kListLevels);
        if (m_levelOpen)
            m_lists.back().levels.push_back({});
        break;
    case Word::Levelnfc:
        if (ListLevel* level = openLevel())
            level->format = t.parameter;
        break;
    case Word::Levelstartat:
        if (ListLevel* level = openLevel())
            level->start = std::clamp(t.parameter, 0, 32767);
        break;
    case Word::Leveltext:
        // \leveltext turns this group to LevelText and clears the template, so text() and
        // unicode() fill it from scratch.
        state().dest = Dest::LevelText;
        if (ListLevel* level = openLevel())
            level->text.clear();
        break;
    default: break;
    }
}

// The level that level words and template text apply to, or null when none is open.
ListLevel* Reader::openLevel()
{
    return m_levelOpen ? &m_lists.back().levels.back() : nullptr;
}

// A number as a list level's format shows it: decimal, Roman or letters.
QString listNumber(int value, int format)
{
    // The level format codes this handles; every other code is shown as a plain decimal number.
    constexpr int kUpperRoman = 1, kLowerRoman = 2, kUpperLetter = 3, kLowerLetter = 4, kZeroPadded = 22;
    switch (format) {
    case kUpperRoman: case kLowerRoman: {
        // Roman numerals cover 1..3999 only: 14 gives "xiv", or "XIV" in the upper format; other
        // values stay decimal.
        if (value <= 0 || value >= 4000)
            return QString::number(value);
        static const std::pair<int, const char*> kNumerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
            {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
        QString out;
        for (const auto& [n, letters] : kNumerals)
            for (; value >= n; value -= n)
                out += QLatin1String(letters);
        return format == kUpperRoman ? out.toUpper() : out;
    }
    case kUpperLetter: case kLowerLetter: {
        if (value <= 0)
            return QString::number(value);
        // a..z, then aa..zz, and so on: the letter repeated
        const QChar letter(char16_t((format == kUpperLetter ? u'A' : u'a') + (value - 1) % 26));
        return QString((value - 1) / 26 % 26 + 1, letter);
    }
    case kZeroPadded:
        // Pads to two digits, so 7 gives "07".
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    default:
        return QString::number(value);
    }
}

// Builds the label for one paragraph of list override \ls at a level, and moves that level's
// counter forward. \ls leads to a \listid through m_overrides, then to a definition through
// m_listIndex. A missing link, or a level the list does not define, gives no label and leaves the
// counters unchanged.
QString Reader::listLabel(int list, int level)
{
    const auto override = m_overrides.constFind(list);
    if (override == m_overrides.cend())
        return {};
    const auto index = m_listIndex.constFind(*override);
    if (index == m_listIndex.cend() || level >= int(m_lists[*index].levels.size()))
        return {};
    const std::vector<ListLevel>& levels = m_lists[*index].levels;
    Counters& counters = m_counters[list];
    const std::size_t at = std::size_t(level);
    // The first paragraph at a level takes the level's start, and each later one adds 1. Numbering
    // a level restarts every deeper level, so after 1, 1.1, 1.2, 2 the next level-1 paragraph is
    // 2.1 again.
    counters.value[at] = counters.started[at] ? counters.value[at] + 1 : levels[at].start;
    counters.started[at] = true;
    for (std::size_t deeper = at + 1; deeper < counters.started.size(); ++deeper)
        counters.started[deeper] = false;
    const ListLevel& own = levels[at];
    if (own.format == kBulletFormat) { // bullets as plain text shows them, by depth
        // Depth 0 gets the first bullet, depth 1 the second, depth 3 the first again.
        static const char16_t kBullets[] = {0x2022, 0x25E6, 0x25AA};
        return QString(QChar(kBullets[at % std::size(kBullets)]));
    }
    if (own.format == kNoNumberFormat || own.text.isEmpty())
        return {};
    // The template's first character is its length; characters 0 to 8 are level numbers.
    QString label;
    QStringView body = QStringView(own.text).mid(1);
    if (body.endsWith(QLatin1Char(';'))) // the template's end mark
        body.chop(1);
    for (const QChar c : body.left(own.text.at(0).unicode())) {
        const std::size_t n = c.unicode();
        // Characters 9 and above are copied as they are. Level number n shows that level's current
        // number, or its start if it has not begun; one beyond the defined levels adds nothing.
        // With counters 2 and 5, a template "0.1" gives "2.5".
        if (n >= std::size_t(kListLevels))
            label += c;
        else if (n < levels.size())
            label += listNumber(counters.started[n] ? counters.value[n] : levels[n].start, levels[n].format);
    }
    return label;
}

// Puts the paragraph's list label in front of its runs, followed by a tab.
void Reader::addLabel(Paragraph& paragraph)
{
    QString label;
    if (paragraph.props.list >= 0) { // the list's own label replaces an old-style one
        // With \ls set, the runs a \listtext or \pntext group wrote are removed, and only
        // listLabel's label is put in their place.
        paragraph.runs.erase(paragraph.runs.begin(),
                             paragraph.runs.begin() + std::ptrdiff_t(std::min(paragraph.labelRuns, paragraph.runs.size())));
        label = listLabel(paragraph.props.list, paragraph.props.level);
    } else if (paragraph.labelRuns == 0 && paragraph.props.oldBullet) {
        label = QString(QChar(0x2022));
    }
    paragraph.labelRuns = 0;
    if (label.isEmpty())
        return;
    // The label takes the format of the first run, or of the current run when there is none, but
    // never the link.
    CharState format = paragraph.runs.empty() ? m_runChar : paragraph.runs.front().ch;
    format.href.clear();
    paragraph.runs.insert(paragraph.runs.begin(), Run{label + QLatin1Char('\t'), format, {}, 0, 0});
}

// Stores the entry being read under its id. A repeated id replaces the earlier font; entries past
// the cap, or without an id, are dropped. The pending fields are cleared either way.
void Reader::commitFont()
{
    if (m_fontId >= 0 && m_fonts.size() < kMaxTableEntries) {
        // The name is decoded with the font's own code page when codecName knows it, else with the
        // document's page.
        int codepage = m_font.codepage > 0 ? m_font.codepage : charsetCodepage(m_font.charset);
        if (codepage <= 0 || codecName(codepage).isEmpty())
            codepage = m_ansiCodepage;
        m_font.name = decodeWith(codepage, m_fontName.trimmed());
        m_fonts.insert(m_fontId, m_font);
    }
    m_fontId = -1;
    m_font = {};
    m_fontName.clear();
}

// Each ';' stores one entry, so indexes follow the table's order. The usual leading ';' with no
// components gives index 0 the automatic colour.
void Reader::commitColour()
{
    if (m_colours.size() >= std::size_t(kMaxTableEntries))
        return;
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_colours.push_back(QColor()); // automatic
    else
        m_colours.push_back(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
    m_red = m_green = m_blue = -1;
}

} // namespace

// Fills the document from the bytes, replacing anything it held. Undo is turned off first, so the
// load leaves no undo history.
void read(QByteArrayView bytes, QTextDocument* document, const ReadLimits& limits)
{
    document->clear();
    document->setUndoRedoEnabled(false);
    // Bytes that do not begin as RTF are a plain text file, as word processors open them.
    QByteArrayView start = bytes.first(std::min<qsizetype>(bytes.size(), 64));
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.sliced(3);
    while (!start.isEmpty() && QChar::isSpace(uchar(start.front())))
        start = start.sliced(1);
    if (!start.startsWith("{\\rtf")) {
        // Non-RTF bytes are read as UTF-8, or as windows-1252 when they are not valid UTF-8; byte
        // order marks are removed and CRLF becomes LF.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            text = QStringDecoder("windows-1252").decode(bytes);
        text.remove(QChar(0xFEFF)).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        document->setPlainText(text);
        return;
    }
    Reader reader(document, limits);
    reader.run(bytes);
}

// The document's text as plain text, read with read's default limits; the characters that stood
// for pictures are removed.
QString plainText(QByteArrayView bytes)
{
    QTextDocument document;
    read(bytes, &document);
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

} // namespace rtf
