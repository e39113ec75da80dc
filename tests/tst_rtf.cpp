// RTF reader and writer: the tokenizer, the text and formats the reader gives, the source the
// writer produces (runs never split by control words), round trips, hostile input, the public
// test corpus against reference texts, and the --rtf-text command.
#include "TestSupport.h"

#include "platform/RtfReader.h"
#include "platform/RtfTokenizer.h"
#include "platform/RtfWriter.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// The tokens of `bytes` in a compact form: "{", "}", "\word", "\word-5", "\sym:x", "hex:e9",
// "text:abc", "bin:3".
QString tokens(const QByteArray& bytes)
{
    // The loop stops after 1000 tokens, so a tokenizer that never reaches End makes the comparison
    // fail on "no end" instead of hanging the test.
    rtf::Tokenizer tokenizer(bytes);
    QStringList out;
    for (int guard = 0; guard < 1000; ++guard) {
        const rtf::Token t = tokenizer.next();
        switch (t.kind) {
        case rtf::Token::End: return out.join(QLatin1Char(' '));
        case rtf::Token::GroupOpen: out << QStringLiteral("{"); break;
        case rtf::Token::GroupClose: out << QStringLiteral("}"); break;
        case rtf::Token::ControlWord:
            // A parameter is appended with its sign straight after the word, so "\li-360" and
            // "\fi0" can be told apart from the bare "\b".
            out << QLatin1Char('\\') + QString::fromLatin1(t.word)
                       + (t.hasParameter ? QString::number(t.parameter) : QString());
            break;
        case rtf::Token::ControlSymbol: out << QStringLiteral("\\sym:") + QLatin1Char(t.symbol); break;
        // The hex byte is printed in base 16 without padding, so "\'C0" shows as "hex:c0" and a
        // truncated "\'e" shows as "hex:e".
        case rtf::Token::HexByte: out << QStringLiteral("hex:") + QString::number(t.parameter, 16); break;
        case rtf::Token::Text: out << QStringLiteral("text:") + QString::fromLatin1(t.word); break;
        // Only the byte count of binary data is shown, because its bytes may be anything,
        // including braces.
        case rtf::Token::Binary: out << QStringLiteral("bin:") + QString::number(t.word.size()); break;
        }
    }
    // Reached only when the guard runs out before End.
    return QStringLiteral("no end");
}

QString textOf(const QByteArray& rtf)
{
    // Every plain-text expectation in these tests goes through this one wrapper around the
    // reader's plain-text entry point.
    return rtf::plainText(rtf);
}

// White space folded to single blanks, as the corpus references are compared.
QString folded(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QChar(0xFEFF));
    text.remove(QChar(0x00AD));
    text.remove(QChar(0));
    // The expression is built once and reused by every call; each run of white space or separator
    // characters becomes one blank.
    static const QRegularExpression space(QStringLiteral("[\\s\\p{Z}]+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return text.replace(space, QStringLiteral(" ")).trimmed();
}

QString corpusFolder()
{
    // The environment variable is tried first, then a folder next to the sources, then a fixed
    // path; the first candidate with a "files" subfolder wins, and an empty result makes the
    // corpus test skip.
    const QString fromEnv = qEnvironmentVariable("VELMARINE_RTF_CORPUS");
    for (const QString& candidate : {fromEnv, testsupport::sourcePath(QStringLiteral("../shared/rtf-corpus")),
                                     QStringLiteral("/work/shared/rtf-corpus")})
        if (!candidate.isEmpty() && QDir(candidate + QStringLiteral("/files")).exists())
            return candidate;
    return {};
}

// A fragment's text with the formats the writer keeps, for comparing documents.
QStringList runs(const QTextDocument& document)
{
    // Each fragment gives one entry with its text and kept formats, and each block then adds a "¶"
    // entry, so comparing two lists compares the fragment split, the formats and the paragraph
    // breaks together.
    QStringList out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Bold counts from DemiBold up, and an absent brush prints an empty colour, so "no
            // colour" and an explicit black stay distinct; the flags appear as 0 or 1 in the
            // expected strings.
            out << QStringLiteral("%1|b%2i%3u%4s%5|%6pt|%7|fg%8|bg%9|v%10")
                       .arg(it.fragment().text())
                       .arg(f.fontWeight() >= QFont::DemiBold)
                       .arg(f.fontItalic())
                       .arg(f.fontUnderline())
                       .arg(f.fontStrikeOut())
                       .arg(f.fontPointSize())
                       .arg(f.fontFamilies().toStringList().value(0))
                       .arg(f.foreground().style() == Qt::NoBrush ? QString() : f.foreground().color().name())
                       .arg(f.background().style() == Qt::NoBrush ? QString() : f.background().color().name())
                       .arg(int(f.verticalAlignment()));
        }
        // Only the horizontal part of the alignment is kept, and margins and indent print as the
        // numbers the document holds.
        const QTextBlockFormat bf = b.blockFormat();
        out << QStringLiteral("¶ a%1 l%2 r%3 i%4 t%5 b%6")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(bf.leftMargin()).arg(bf.rightMargin()).arg(bf.textIndent())
                   .arg(bf.topMargin()).arg(bf.bottomMargin());
    }
    return out;
}

// The corpus agreement the reader must keep (percent of the reference texts).
constexpr double kCorpusFloor = 94.5;

// Shared opening for the reading tests: font 0 is the default, fonts 1 and 2 carry the charsets
// the "1251" and "Shift_JIS" rows rely on, and colour 0 is left empty, so \cf1 is red and \cf2 is
// blue; the outer group stays open for the body and a closing brace to be appended.
const QByteArray kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
                           "{\\f1\\fcharset204 Arial Cyr;}{\\f2\\fcharset128 MS Mincho;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

} // namespace

// Each "_data" slot fills a table of rows that QTest feeds, one row at a time, to the slot of the
// same name without the suffix.
class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void tokenizer_data();
    void tokenizer();
    void readText_data();
    void readText();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats();
    void tables();
    void longTable();
    void longEmptyStretch();
    void pictures();
    void hostileInput_data();
    void hostileInput();
    void escapeText_data();
    void escapeText();
    void writerSource_data();
    void writerSource();
    void roundTrip();
    void macroStaysContiguous();
    void corpus();
    void rtfTextCommand_data();
    void rtfTextCommand();
};

void TestRtf::tokenizer_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("word, parameter, delimiting space") << QByteArray("{\\rtf1 Hi}") << "{ \\rtf1 text:Hi }";
    // Only the first space after a control word is its delimiter, so the second space stays in the
    // text as " x".
    QTest::newRow("only one space is a delimiter") << QByteArray("\\b  x") << "\\b text: x";
    QTest::newRow("negative parameter") << QByteArray("\\li-360\\fi0x") << "\\li-360 \\fi0 text:x";
    // "-x" is not a parameter because no digit follows the minus sign, so it stays text.
    QTest::newRow("minus not followed by a digit is text") << QByteArray("\\b-x") << "\\b text:-x";
    QTest::newRow("symbols") << QByteArray("\\{\\}\\\\\\~\\*") << "\\sym:{ \\sym:} \\sym:\\ \\sym:~ \\sym:*";
    QTest::newRow("hex bytes, either case") << QByteArray("\\'e9\\'C0a") << "hex:e9 hex:c0 text:a";
    QTest::newRow("line ends are ignored") << QByteArray("a\r\nb\n") << "text:a text:b";
    QTest::newRow("backslash line end is a paragraph") << QByteArray("a\\\nb") << "text:a \\sym:\n text:b";
    QTest::newRow("bin takes its bytes") << QByteArray("\\bin3 {}\\x") << "bin:3 text:x";
    // \bin99 asks for 99 bytes but only "ab" remain, so the binary token takes 2 and the input
    // ends there.
    QTest::newRow("bin beyond the end stops there") << QByteArray("\\bin99 ab") << "bin:2";
    QTest::newRow("truncated hex") << QByteArray("a\\'e") << "text:a hex:e";
    // With no hex digit after \' the quote is read as a control symbol, and "zz" stays text.
    QTest::newRow("hex without digits") << QByteArray("\\'zz") << "\\sym:' text:zz";
    QTest::newRow("backslash at the end") << QByteArray("a\\") << "text:a";
    // A parameter too large for an int is clamped to 2147483647 rather than wrapping around.
    QTest::newRow("huge parameter is clamped") << QByteArray("\\fs99999999999999 x")
                                               << "\\fs2147483647 text:x";
    // Of the 40 letters, the control word keeps 32 and the remaining 8 are read as text.
    QTest::newRow("very long word is cut") << QByteArray("\\" + QByteArray(40, 'a'))
                                           << "\\" + QString(32, QLatin1Char('a')) + " text:aaaaaaaa";
}

void TestRtf::tokenizer()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(tokens(rtf), expected);
}

void TestRtf::readText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // Wraps a body in kHeader and closes the outer group, so the rows can use its fonts and
    // colours.
    auto doc = [](const char* body) { return kHeader + body + '}'; };
    QTest::newRow("plain") << doc("\\pard Hello\\par World") << "Hello\nWorld";
    QTest::newRow("hex in the ANSI code page") << doc("caf\\'e9 \\'80") << "café €";
    QTest::newRow("font charset 1251") << doc("\\f1 \\'cf\\'f0\\'e8") << "При";
    QTest::newRow("Shift_JIS pairs") << doc("\\f2 \\'93\\'fa\\'96\\'7b") << "日本";
    QTest::newRow("ansicpg without font charset") << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'9a}") << "š";
    QTest::newRow("a control word ends the fallback") << doc("{\\listtext\\u8226 \\tab}x") << "•\tx";
    QTest::newRow("unicode skips one fallback") << doc("\\u233?t\\u-3913?") << "ét\uF0B7";
    QTest::newRow("uc0 skips nothing") << doc("\\uc0\\u233 t") << "ét";
    QTest::newRow("uc2 skips hex and text") << doc("\\uc2\\u26085\\'93\\'fax") << "日x";
    QTest::newRow("uc is per group") << doc("{\\uc2\\u233 ab}\\u233 ab") << "ééb";
    QTest::newRow("fallback ends at a group") << doc("\\uc3\\u233{}ab") << "éab";
    // -10179 + 65536 = 55357 (0xD83D) and -8704 + 65536 = 56832 (0xDE00) form a surrogate pair
    // that is read as one character.
    QTest::newRow("surrogate pair") << doc("\\u-10179?\\u-8704?") << "😀";
    QTest::newRow("escaped symbols") << doc("a\\{b\\}c\\\\") << "a{b}c\\";
    QTest::newRow("starred destination skipped") << doc("a{\\*\\unknown zzz}b") << "ab";
    QTest::newRow("unknown word kept going") << doc("a\\foo b") << "ab";
    QTest::newRow("header footer info stylesheet skipped")
        << doc("{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footer F}Body") << "Body";
    QTest::newRow("theme, data store, latent styles skipped")
        << doc("{\\*\\themedata 0102}{\\*\\datastore 0304}{\\*\\latentstyles\\lsdstimax1{\\lsdlockedexcept x}}B")
        << "B";
    QTest::newRow("field result shown") << doc("{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt lien}}")
                                        << "lien";
    QTest::newRow("unstarred field instruction") << doc("{\\field{\\fldinst PAGE}{\\fldrslt 3}}") << "3";
    // The \chftn in the body gives "1", while the footnote destination, with its own \chftn and
    // text, is left out.
    QTest::newRow("footnote shows its number") << doc("Vu{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Note}.")
                                               << "Vu1.";
    // \v hides up to the group end or \v0, so both "hidden" and "c" are dropped.
    QTest::newRow("hidden text left out") << doc("a{\\v hidden}b\\v c\\v0 d") << "abd";
    QTest::newRow("tab, line, special characters")
        << doc("a\\tab b\\line c\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~.")
        << "a\tb\nc—–•‘’“” ."; // toPlainText gives a line separator as a line end
    QTest::newRow("upr takes the unicode text") << doc("{\\upr{ansi}{\\*\\ud{\\u233?}}}") << "é";
    // The \bin data is consumed as binary inside the skipped destination and in the body alike, so
    // neither "xy" nor "z" becomes text.
    QTest::newRow("bin data not read as text") << doc("a{\\*\\blob\\bin2 xy}b\\bin1 zc") << "abc";
    QTest::newRow("list label kept") << doc("{\\listtext\\'95\\tab}Item") << "•\tItem";
    // List 1: decimal "1." then "1.a."; list 2: lower Roman from 4; list 3: bullets.
    const QByteArray lists = "{\\*\\listtable"
        "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
        "{\\listlevel\\levelnfc4{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}}\\listid7}"
        "{\\list{\\listlevel\\levelnfc2\\levelstartat4{\\leveltext\\'02\\'00);}}\\listid8}"
        "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9679 ?;}}"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01o;}}\\listid9}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}"
        "{\\listoverride\\listid9\\ls3}}";
    // Wraps a body in the header followed by the list tables above.
    auto listDoc = [&](const char* body) { return kHeader + lists + body + '}'; };
    // \ilvl stays in force across \par until it changes: b and c are both level 1 and count a, b
    // under 1, then level 0 moves on to "2." and the sublevel restarts at "a" under it.
    QTest::newRow("list numbers from the list table")
        << listDoc("\\pard\\ls1 a\\par\\ilvl1 b\\par c\\par\\ilvl0 d\\par\\ilvl1 e")
        << "1.\ta\n1.a.\tb\n1.b.\tc\n2.\td\n2.a.\te";
    // The label is computed from the list table, so the "9." written in \listtext is replaced by
    // "1.".
    QTest::newRow("list label replaces the written one")
        << listDoc("\\pard\\ls1  {\\listtext 9.\\tab}a") << "1.\ta";
    // Counting starts at \levelstartat4 and is shown in lower Roman numerals, giving iv then v.
    QTest::newRow("list start and Roman numbers") << listDoc("\\pard\\ls2 a\\par b") << "iv)\ta\nv)\tb";
    QTest::newRow("list bullets by depth") << listDoc("\\pard\\ls3 a\\par\\ilvl1 b") << "•\ta\n◦\tb";
    // \ls9 has no override entry, so x gets no label and the written "10." is dropped as well.
    QTest::newRow("list missing from the table has no label")
        << listDoc("{\\listtext 10.\\tab}\\ls9 x\\par\\pard y") << "x\ny";
    // Level 99 is beyond the two levels the list defines, so the paragraph is read without a
    // label.
    QTest::newRow("list level out of range") << listDoc("\\pard\\ls2\\ilvl99 x") << "x";
    // The old-style \pn bullet holds for the following paragraphs until \pard, so c has none.
    QTest::newRow("old-style bulleted paragraphs")
        << doc("{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}a\\par b\\par\\pard c") << "•\ta\n•\tb\nc";
    QTest::newRow("old-style label kept") << doc("{\\pntext 1)\\tab}{\\*\\pn\\pnlvlbody{\\pntxta )}}a") << "1)\ta";
    QTest::newRow("drop-down form field shows no text")
        << doc("a{\\field{\\*\\fldinst FORMDROPDOWN {\\*\\formfield\\ffres1{\\*\\ffl x}}}{\\fldrslt x}}b")
        << "ab";
    // A \cell outside any table row adds no separator, so the words run together.
    QTest::newRow("cell mark outside a table row") << doc("Station\\cell Fax") << "StationFax";
    // The reader keeps the text of groups that never close, including the still-open bold group.
    QTest::newRow("truncated file") << QByteArray("{\\rtf1 abc\\par de{\\b f") << "abc\ndef";
    // Text after the brace that closes the outer group is not read.
    QTest::newRow("text after the last brace ignored") << QByteArray("{\\rtf1 a}b") << "a";
    QTest::newRow("plain text without header") << QByteArray("just text") << "just text";
    // A row may hold more cells than it declares with \cellx; the third cell is kept, and the
    // expected text starts with an empty line.
    QTest::newRow("table cells and extra cells")
        << doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell c\\cell\\row\\pard after")
        << "\na\nb\nc\nafter"; // Qt keeps an empty block before a table
}

void TestRtf::readText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(textOf(rtf), expected);
}

void TestRtf::characterFormats_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // runs() of the first paragraph's last fragment
    // With no \fs, size 12pt and font 0 (Arial) are expected.
    QTest::newRow("plain") << QByteArray("x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v0";
    QTest::newRow("bold italic") << QByteArray("\\b\\i x") << "x|b1i1u0s0|12pt|Arial|fg|bg|v0";
    QTest::newRow("group restores") << QByteArray("{\\b a}x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v0";
    QTest::newRow("b0 ends bold") << QByteArray("\\b a\\b0 x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v0";
    // \plain resets bold, underline, size and font to the same defaults as the "plain" row.
    QTest::newRow("plain resets") << QByteArray("\\b\\ul\\fs40\\f1 a\\plain x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v0";
    QTest::newRow("underline variants") << QByteArray("\\uldb x") << "x|b0i0u1s0|12pt|Arial|fg|bg|v0";
    QTest::newRow("ulnone") << QByteArray("\\ul a\\ulnone x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v0";
    // \fs counts half points, so \fs20 gives 10pt, and \f1 selects the second font of kHeader.
    QTest::newRow("strike size font") << QByteArray("\\strike\\fs20\\f1 x") << "x|b0i0u0s1|10pt|Arial Cyr|fg|bg|v0";
    QTest::newRow("colours") << QByteArray("\\cf1\\highlight2 x") << "x|b0i0u0s0|12pt|Arial|fg#ff0000|bg#0000ff|v0";
    QTest::newRow("cb background") << QByteArray("\\cb1 x") << "x|b0i0u0s0|12pt|Arial|fg|bg#ff0000|v0";
    // Colour 0 is the empty automatic entry, so it sets no brush at all.
    QTest::newRow("automatic colour") << QByteArray("\\cf0 x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v0";
    // An index past the end of the colour table is ignored rather than failing.
    QTest::newRow("colour beyond the table") << QByteArray("\\cf9 x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v0";
    // v1 and v2 are QTextCharFormat's superscript and subscript alignments; v0 is normal.
    QTest::newRow("super") << QByteArray("\\super x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v1";
    QTest::newRow("sub") << QByteArray("\\sub x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v2";
    QTest::newRow("nosupersub") << QByteArray("\\sub a\\nosupersub x") << "x|b0i0u0s0|12pt|Arial|fg|bg|v0";
}

void TestRtf::characterFormats()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QTextDocument document;
    rtf::read(kHeader + body + '}', &document);
    const QStringList r = runs(document);
    // runs() ends with the block's "¶" entry, so the last fragment sits just before it; for body
    // "x" the list is the fragment entry and then the block entry.
    QVERIFY(r.size() >= 2);
    QCOMPARE(r.at(r.size() - 2), expected);
}

void TestRtf::paragraphFormats()
{
    QTextDocument document;
    // Lengths are in twips and the expected values show 15 twips per unit: \li720 gives 48, \ri360
    // gives 24, \fi-360 gives -24, \sb120 gives 8 and \sa240 gives 16; \page before d opens a new
    // block with a page break before it.
    rtf::read(kHeader + "\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240 a\\par b\\par\\pard\\qr c\\page d\\par\\pard\\qj e}",
              &document);
    QCOMPARE(document.blockCount(), 5);
    const QTextBlockFormat a = document.findBlockByNumber(0).blockFormat();
    QCOMPARE(a.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(a.leftMargin(), 48.0);
    QCOMPARE(a.rightMargin(), 24.0);
    QCOMPARE(a.textIndent(), -24.0);
    QCOMPARE(a.topMargin(), 8.0);
    QCOMPARE(a.bottomMargin(), 16.0);
    QCOMPARE(document.findBlockByNumber(1).blockFormat().leftMargin(), 48.0); // kept until \pard
    QCOMPARE(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(document.findBlockByNumber(3).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    QCOMPARE(document.findBlockByNumber(4).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
}

void TestRtf::tables()
{
    QTextDocument document;
    // The first row holds a paragraph break inside its second cell; the second row declares one
    // \cellx but writes three cells.
    rtf::read(kHeader + "before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a1\\cell a2\\par more\\cell\\row"
                        "\\trowd\\cellx1000\\intbl b1\\cell b2\\cell b3\\cell\\row\\pard after}",
              &document);
    QTextTable* table = nullptr;
    // The first child frame that is a table is kept, and later frames do not replace it.
    for (QTextFrame* f : document.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3); // the extra cell of the second row is kept
    auto cellText = [table](int r, int c) {
        QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
        cursor.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
        // Paragraph separators inside a cell are shown as "/", so a two-paragraph cell reads
        // "a2/more".
        return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('/'));
    };
    QCOMPARE(cellText(0, 0), QStringLiteral("a1"));
    QCOMPARE(cellText(0, 1), QStringLiteral("a2/more"));
    QCOMPARE(cellText(1, 2), QStringLiteral("b3"));
    // The text before the table stays its own first line, and the paragraph after \pard ends the
    // document.
    QCOMPARE(document.toPlainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("before"));
    QVERIFY(document.toPlainText().endsWith(QLatin1String("\nafter")));
}

void TestRtf::longTable()
{
    // Long enough to be written in several batches: a row that widens the table after many
    // batches, and a bold row whose neighbours stay plain.
    QByteArray body = kHeader;
    // Row 250 has 4 cells and every other row 2, so the widening comes late; row 100 alone wraps
    // its cells in bold groups.
    for (int r = 0; r < 300; ++r) {
        const int cells = r == 250 ? 4 : 2;
        body += "\\trowd";
        for (int c = 0; c < cells; ++c)
            body += "\\cellx" + QByteArray::number(1000 * (c + 1));
        body += "\\pard\\intbl ";
        for (int c = 0; c < cells; ++c)
            body += (r == 100 ? "{\\b r" : "{r") + QByteArray::number(r) + "c" + QByteArray::number(c) + "}\\cell ";
        body += "\\row\n";
    }
    body += "\\pard end}";
    QTextDocument document;
    rtf::read(body, &document);
    QTextTable* table = nullptr;
    for (QTextFrame* f : document.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    QVERIFY(table);
    QCOMPARE(table->rows(), 300);
    QCOMPARE(table->columns(), 4);
    auto cellText = [table](int r, int c) {
        QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
        cursor.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    // Rows are sampled on both sides of 64 and of 100, and at the widening row and the last row.
    for (int r : {0, 63, 64, 65, 99, 100, 101, 199, 250, 299})
        QCOMPARE(cellText(r, 1), QStringLiteral("r%1c1").arg(r));
    QCOMPARE(cellText(250, 3), QStringLiteral("r250c3"));
    // Rows before and after the wide row get empty cells in the added columns, not shifted text.
    QCOMPARE(cellText(249, 3), QString());
    QCOMPARE(cellText(251, 2), QString());
    // Bold is judged by the format at the start of the first cell, so plain rows 99 and 101 show
    // that the bold group ended with row 100.
    auto bold = [table](int r) { return table->cellAt(r, 0).firstCursorPosition().charFormat().fontWeight() >= QFont::Bold; };
    QVERIFY(bold(100));
    QVERIFY(!bold(99));
    QVERIFY(!bold(101));
    QVERIFY(document.toPlainText().endsWith(QLatin1String("end")));
}

void TestRtf::longEmptyStretch()
{
    // Thousands of empty paragraphs read as the same lines of text, without a block each; the
    // paragraphs around them and a spaced stretch keep theirs.
    QTextDocument document;
    // The leading space of " b" is the delimiter of the last \par; \sa240 then applies to the
    // three \par before \pard.
    rtf::read(kHeader + "a\\par" + QByteArray("\\par").repeated(3000) + " b\\par\\pard\\sa240"
                  + QByteArray("\\par").repeated(3) + "\\pard c}",
              &document);
    // "a\par" ends a, the 3000 \par give 3000 empty lines, b ends with one more line end, and the
    // three spaced \par give three empty lines before c.
    QCOMPARE(document.toPlainText(), "a\n" + QString(3000, u'\n') + "b\n\n\n\nc");
    // Far fewer than 3000 blocks show the empty stretch is not stored as one block per paragraph.
    QVERIFY(document.blockCount() < 300);
    QCOMPARE(document.lastBlock().text(), QStringLiteral("c"));
    // The empty paragraph just before c keeps the spacing after from \sa240, which is 240 / 15 =
    // 16.
    QCOMPARE(document.lastBlock().previous().blockFormat().bottomMargin(), 16.0);
    // An empty paragraph inside the long stretch has no spacing after.
    QCOMPARE(document.findBlockByNumber(1).blockFormat().bottomMargin(), 0.0);
}

void TestRtf::pictures()
{
    // A 6 by 4 red PNG is made in memory and embedded as hex, so the decoded pixels can be checked
    // after reading.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QTextDocument document;
    rtf::read(kHeader + "a{\\pict\\pngblip\\picw6\\pich4\\picwgoal1500\\pichgoal600 " + png.toHex()
                  + "}b{\\pict\\wmetafile8\\picwgoal300\\pichgoal150 0102}c}",
              &document);
    // Each picture, including the metafile, stands in the text as one object replacement
    // character.
    QCOMPARE(document.toPlainText(), QStringLiteral("a\uFFFCb\uFFFCc"));
    QList<QTextImageFormat> images;
    // Everything is in one paragraph, so only the first block's fragments are searched for images.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            images << it.fragment().charFormat().toImageFormat();
    QCOMPARE(images.size(), 2);
    // The goal sizes in twips set the shown size: 1500 / 15 = 100 by 600 / 15 = 40, whatever the
    // pixel size.
    QCOMPARE(images[0].width(), 100.0);
    QCOMPARE(images[0].height(), 40.0);
    // The image resource named by the format holds the decoded PNG at its own 6 by 4 size.
    const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    QCOMPARE(shown.size(), QSize(6, 4));
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    // A metafile is a placeholder of its size.
    QCOMPARE(images[1].width(), 20.0);
    QCOMPARE(images[1].height(), 10.0);
    QVERIFY(!document.resource(QTextDocument::ImageResource, QUrl(images[1].name())).isNull());
}

void TestRtf::hostileInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // 200000 nested groups: reading must still finish.
    QTest::newRow("deep nesting") << "{\\rtf1 " + QByteArray(200000, '{') + "x" + QByteArray(200000, '}');
    QTest::newRow("many closing braces") << "{\\rtf1 a" + QByteArray(100000, '}');
    // Thousands of cells in one row, with no \trowd or \cellx declared.
    QTest::newRow("many cells") << "{\\rtf1 \\intbl" + QByteArray("x\\cell ").repeated(20000) + "\\row}";
    QTest::newRow("many rows") << "{\\rtf1 " + QByteArray("\\intbl x\\cell\\row ").repeated(3000) + "}";
    QTest::newRow("uc huge") << QByteArray("{\\rtf1\\uc2147483647\\u65 abc}");
    QTest::newRow("bin negative") << QByteArray("{\\rtf1\\bin-5 abc}");
    QTest::newRow("picture in picture") << QByteArray("{\\rtf1{\\pict\\pngblip{\\pict 00}{\\*\\x}zz}}");
    QTest::newRow("broken png") << QByteArray("{\\rtf1{\\pict\\pngblip\\picwgoal-9\\picscalex-5 89504e470d0a1a0a00}}");
    QTest::newRow("huge picture goal") << QByteArray("{\\rtf1{\\pict\\jpegblip\\picwgoal2147483647\\pichgoal2147483647 ff}}");
    QTest::newRow("font table junk") << QByteArray("{\\rtf1{\\fonttbl\\f-1\\fcharset-9;\\f2;;;{\\f3\\u-1 }}\\f2\\'ff\\f-1\\'aa}");
    QTest::newRow("escapes at the end") << QByteArray("{\\rtf1\\u");
    // The size is given because the literal holds a NUL byte, which would otherwise end the array
    // early; the 16 bytes include it.
    QTest::newRow("NUL bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 16);
}

void TestRtf::hostileInput()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    rtf::read(rtf, &document);
    // No text is expected here, only that reading finishes and that writing the result gives some
    // source.
    QVERIFY(!rtf::write(document).isEmpty());
}

void TestRtf::escapeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ASCII as it stands") << "Dupont <NOM> 12" << QByteArray("Dupont <NOM> 12");
    QTest::newRow("RTF specials") << "a\\b{c}" << QByteArray("a\\\\b\\{c\\}");
    // Characters in Windows-1252 are written as \' with their byte in that code page.
    QTest::newRow("Windows-1252") << "été £ € œ" << QByteArray("\\'e9t\\'e9 \\'a3 \\'80 \\'9c");
    QTest::newRow("outside Windows-1252") << "Ωш" << QByteArray("\\u937?\\u1096?");
    QTest::newRow("above 32767 is negative") << "\uFB01" << QByteArray("\\u-1279?");
    QTest::newRow("surrogates") << "😀" << QByteArray("\\u-10179?\\u-8704?");
    // Both "\r\n" and "\n" become \par, and U+2028 becomes \line.
    QTest::newRow("tab and line ends") << "a\tb\r\nc\nd\u2028e" << QByteArray("a\\tab b\\par c\\par d\\line e");
    QTest::newRow("control characters dropped") << QString::fromUtf16(u"a\u0001b") << QByteArray("ab");
    QTest::newRow("no-break space") << "a\u00A0b" << QByteArray("a\\~b");
}

void TestRtf::escapeText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(rtf::escapeText(text), expected);
    // What the escape gives reads back as the value.
    QString back = textOf("{\\rtf1\\ansi " + expected + "}");
    QString want = text;
    want.replace(QLatin1String("\r\n"), QLatin1String("\n")).remove(QChar(1));
    want.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::Nbsp, QLatin1Char(' '));
    QCOMPARE(back, want);
}

void TestRtf::writerSource_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QByteArray>("expected"); // a piece the source holds
    QTest::newRow("plain header") << "x"
                                  << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0");
    QTest::newRow("header ends with pard") << "x" << QByteArray("\\viewkind4\\uc1\\pard x}");
    QTest::newRow("bold run") << "a<b>bold</b>c" << QByteArray(" a\\b bold\\b0 c");
    QTest::newRow("italic underline strike") << "<i><u><s>x</s></u></i>" << QByteArray("\\i\\ul\\strike x");
    QTest::newRow("size") << "<span style='font-size:20pt'>x</span>" << QByteArray("\\fs40 x");
    QTest::newRow("colour table") << "<span style='color:#ff0000'>x</span>"
                                  << QByteArray("{\\colortbl ;\\red255\\green0\\blue0;}");
    // Each paragraph ends with \par followed by CRLF, so the source reads line by line.
    QTest::newRow("paragraphs") << "<p>a</p><p>b</p>" << QByteArray("a\\par\r\nb");
    QTest::newRow("centred") << "<div align=center>a</div>" << QByteArray("\\pard\\qc a");
    QTest::newRow("escapes") << "{é}" << QByteArray("\\{\\'e9\\}");
    // The two cells of a full-width table get right edges at 4680 and 9360 twips.
    QTest::newRow("table") << "<table><tr><td>a</td><td>b</td></tr></table>"
                           << QByteArray("\\trowd\\trgaph70\\cellx4680\\cellx9360\r\n\\pard\\intbl a\\cell\r\n"
                                         "\\pard\\intbl b\\cell\r\n\\row");
    QTest::newRow("superscript") << "x<sup>2</sup>" << QByteArray("x\\super 2");
}

void TestRtf::writerSource()
{
    QFETCH(QString, html);
    QFETCH(QByteArray, expected);
    QTextDocument document;
    document.setHtml(html);
    const QByteArray source = rtf::write(document);
    // On failure the whole source is printed to show what was written instead.
    QVERIFY2(source.contains(expected), source.constData());
    // The written source always closes its outer group and ends with CRLF.
    QVERIFY(source.endsWith("}\r\n"));
}

void TestRtf::roundTrip()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(11);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0x12, 0x34, 0x56));
    QTextCharFormat other = plain;
    other.setFontFamilies({QStringLiteral("Times New Roman")});
    other.setFontItalic(true);
    other.setFontUnderline(true);
    other.setFontPointSize(14.5);
    other.setBackground(QColor(Qt::yellow));
    other.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(30);
    centred.setTextIndent(-10);
    centred.setTopMargin(4);
    centred.setBottomMargin(8);
    // The centred block format goes on the first paragraph, before any text is inserted.
    cursor.setBlockFormat(centred);
    // Braces and a backslash in the text check the writer's escaping on the way back in.
    cursor.insertText(QStringLiteral("Madame {Dupont}\\ "), plain);
    cursor.insertText(QStringLiteral("née Łukasz"), bold);
    cursor.insertText(QStringLiteral(" 日本 "), other);
    cursor.insertBlock(QTextBlockFormat());
    // A tab and a line separator within one paragraph; the two insertBlock calls after it leave
    // one empty paragraph before "end".
    cursor.insertText(QStringLiteral("a\tb\u2028c"), plain);
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat struck = plain;
    struck.setFontStrikeOut(true);
    cursor.insertText(QStringLiteral("end"), struck);

    QTextDocument first;
    rtf::read(rtf::write(document), &first);
    QCOMPARE(first.toPlainText(), document.toPlainText());
    // The reader must give back the same fragment split and formats as the source document.
    QCOMPARE(runs(first), runs(document));
    // Writing what was read gives the same source again.
    QTextDocument second;
    rtf::read(rtf::write(first), &second);
    // Once a document has been through read, writing it again gives the same bytes, so repeated
    // saves do not drift.
    QCOMPARE(rtf::write(second), rtf::write(first));
}

void TestRtf::macroStaysContiguous()
{
    // A macro typed in one go, then edited around so that Qt holds it in several fragments of
    // one format, is one run of the written source; with its N in bold it is not.
    QTextDocument typed;
    QTextCursor cursor(&typed);
    QTextCharFormat f;
    f.setFontPointSize(12);
    cursor.insertText(QStringLiteral("Cher <NO"), f);
    cursor.insertText(QStringLiteral("M>, é"), f);
    QTextCharFormat other = f;
    other.setFontItalic(true);
    cursor.insertText(QStringLiteral("x"), other);
    // Position 5 is just after "Cher ", so the insert splits the existing text into several
    // fragments of the same format.
    cursor.setPosition(5);
    cursor.insertText(QStringLiteral("<PRENOM> "), f);
    const QByteArray source = rtf::write(typed);
    // Same-format fragments are written as one run, so the macros stay whole; the \i comes only
    // where the format changes.
    QVERIFY2(source.contains("Cher <PRENOM> <NOM>, \\'e9\\i x"), source.constData());

    QTextDocument bold;
    QTextCursor b(&bold);
    QTextCharFormat strong = f;
    strong.setFontWeight(QFont::Bold);
    b.insertText(QStringLiteral("<"), f);
    b.insertText(QStringLiteral("N"), strong);
    b.insertText(QStringLiteral("OM>"), f);
    const QByteArray boldSource = rtf::write(bold);
    // With its N in bold, "<NOM>" is broken by control words in the source, yet textOf below still
    // reads it whole.
    QVERIFY(!boldSource.toUpper().contains("<NOM>"));
    QCOMPARE(textOf(boldSource), QStringLiteral("<NOM>"));

    // A value escaped for the source and put in place of the macro reads back as the value.
    QByteArray filled = source;
    // Swapping the macro for an escaped value in the written bytes gives source that reads back as
    // that value.
    filled.replace("<NOM>", rtf::escapeText(QStringLiteral("D'Été {x}\\y")));
    QCOMPARE(textOf(filled), QStringLiteral("Cher <PRENOM> D'Été {x}\\y, éx"));
}

void TestRtf::corpus()
{
    const QString folder = corpusFolder();
    // The corpus is optional: without a folder the test is skipped.
    if (folder.isEmpty())
        QSKIP("RTF corpus not found (set VELMARINE_RTF_CORPUS)");
    // Files whose reference text differs for a documented reason: LibreOffice drops table
    // cells beyond the declared \cellx count, which the reader keeps.
    const QStringList extraCells = {QStringLiteral("pandoc__test_rtf_table_simple.rtf")};
    const QDir files(folder + QStringLiteral("/files"));
    int compared = 0, agreeing = 0;
    QStringList differing;
    for (const QString& name : files.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = testsupport::readBytes(files.filePath(name));
        QTextDocument document;
        rtf::read(bytes, &document);
        const QByteArray written = rtf::write(document);
        QTextDocument again;
        rtf::read(written, &again);
        // For every file, reference or not, writing and reading again must keep the folded text.
        QCOMPARE(folded(again.toPlainText()), folded(document.toPlainText()));

        QFile reference(folder + QStringLiteral("/text-reference/") + QFileInfo(name).completeBaseName()
                        + QStringLiteral(".txt"));
        // Files without a reference text are checked only by the round trip above and are not
        // counted.
        if (!reference.open(QIODevice::ReadOnly))
            continue;
        ++compared;
        // Files listed above count as agreeing whatever their reference says.
        if (extraCells.contains(name)
            || folded(QString::fromUtf8(reference.readAll())) == folded(document.toPlainText()))
            ++agreeing;
        else
            differing << name;
    }
    QVERIFY(compared > 0);
    // For example 189 of 200 gives 94.5 and passes; 188 of 200 gives 94.0 and fails.
    const double rate = 100.0 * agreeing / compared;
    qInfo("RTF corpus: %d of %d reference texts agree (%.1f%%)", agreeing, compared, rate);
    if (!differing.isEmpty())
        qInfo("differing: %s", qPrintable(differing.join(QLatin1String(", "))));
    QVERIFY2(rate >= kCorpusFloor, qPrintable(QString::number(rate)));
}

void TestRtf::rtfTextCommand_data()
{
    // "HOSTILE" and "PDF" are placeholders too; the expected exit codes are 0 on success, 1 for a
    // file that cannot be read as RTF, and 2 for a wrong number of file arguments.
    QTest::addColumn<QStringList>("arguments"); // "FILE" stands for a good RTF file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("text on standard output") << QStringList{"--rtf-text", "FILE"} << 0
                                             << QByteArray("Été\n2e ligne\n");
    QTest::newRow("missing file") << QStringList{"--rtf-text", "/nonexistent/x.rtf"} << 1 << QByteArray();
    QTest::newRow("a folder") << QStringList{"--rtf-text", "/tmp"} << 1 << QByteArray();
    QTest::newRow("no file") << QStringList{"--rtf-text"} << 2 << QByteArray();
    QTest::newRow("two files") << QStringList{"--rtf-text", "FILE", "FILE"} << 2 << QByteArray();
    // What a document or a name holds never steers the terminal.
    QTest::newRow("escape and bidi override in the text") << QStringList{"--rtf-text", "HOSTILE"} << 0
                                                          << QByteArray("A[2JB?C\n"); // the reader drops ESC
    QTest::newRow("not an RTF file") << QStringList{"--rtf-text", "PDF"} << 1 << QByteArray();
    QTest::newRow("an escape in a missing file's name") << QStringList{"--rtf-text", "/nonexistent/\x1b[2Jx.rtf"} << 1
                                                        << QByteArray();
}

void TestRtf::rtfTextCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    // All three files are written into a fresh sandbox folder, whose contents are checked at the
    // end.
    testsupport::Sandbox sandbox;
    const QString file = sandbox.path(QStringLiteral("lettre.rtf"));
    QVERIFY(testsupport::writeBytes(file, "{\\rtf1\\ansi \\'c9t\\'e9\\par 2{\\super e} ligne\\par}"));
    const QString hostile = sandbox.path(QStringLiteral("hostile.rtf"));
    QVERIFY(testsupport::writeBytes(hostile, "{\\rtf1\\ansi\\uc1 A\\'1b[2JB\\u8238?C\\par}"));
    const QString pdf = sandbox.path(QStringLiteral("scan.rtf"));
    // A file named .rtf whose bytes are not RTF, holding a terminal escape among them.
    QVERIFY(testsupport::writeBytes(pdf, "%PDF-1.4\n\x1b[2J\x9b\x01binary"));
    arguments.replaceInStrings(QStringLiteral("HOSTILE"), hostile);
    arguments.replaceInStrings(QStringLiteral("PDF"), pdf);
    // FILE is replaced last so that it cannot touch the longer placeholders' paths.
    arguments.replaceInStrings(QStringLiteral("FILE"), file);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The display settings are removed, so the command runs as it would with no graphical session.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(testsupport::programPath(), arguments);
    // The process gets 30 seconds; a hang fails here instead of stalling the test run.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(process.readAllStandardOutput(), out);
    const QByteArray err = process.readAllStandardError();
    // Any failing exit must explain itself on standard error.
    if (exitCode != 0)
        QVERIFY(!err.isEmpty());
    // Standard error must never carry ESC, even when the file name holds one.
    QVERIFY2(!err.contains('\x1b'), err.constData());
    // The sandbox must hold exactly the three input files afterwards, so the command leaves no
    // file behind.
    QCOMPARE(QDir(sandbox.root()).entryList(QDir::Files),
             (QStringList{QStringLiteral("hostile.rtf"), QStringLiteral("lettre.rtf"), QStringLiteral("scan.rtf")}));
}

// QTEST_MAIN supplies main and runs every private slot; the moc include below is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
