/*
 * Writes a `QTextDocument` as RTF bytes in two passes. `collect` walks every frame to fill the
 * font table and the colour table. The font table starts with the document's default family at
 * index 0. The colour table keeps index 0 for the automatic colour. `frame`, `table`,
 * `cellContent` and `block` then write the body. The writer remembers the last paragraph key and
 * character key, so control words appear only where formatting changes. `m_wordEnded` decides
 * whether a delimiting space must come before text. Paragraph marks are held back in
 * `m_pendingParagraph`, so the break before a block can become `\page`.
 */
#include "platform/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <optional>
#include <vector>

namespace rtf {

namespace {

// 1440 twips per inch divided by 96 pixels per inch.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kTableWidth = 9360; // twips: 6.5 inches shared between the columns

// The Windows-1252 byte of a character, or 0 when it has none.
uchar windows1252(char16_t c)
{
    // In these ranges Windows-1252 uses the same byte value as the UTF-16 code unit.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return uchar(c);
    // Entry i is the character written as byte 0x80 + i.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return uchar(0x80 + i);
    return 0;
}

// The character formats the writer keeps; equal keys give one run.
struct CharKey {
    bool bold = false, italic = false, underline = false, strike = false;
    int size = 24; // half-points
    int font = 0;
    int foreground = 0, background = 0;
    // 1 is superscript, -1 is subscript and 0 is neither.
    int vertical = 0;
    bool operator==(const CharKey&) const = default;
};

struct ParaKey {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;
    bool inTable = false;
    bool operator==(const ParaKey&) const = default;
};

int twips(qreal pixels) { return int(std::lround(pixels * kTwipsPerPixel)); }

class Writer
{
public:
    explicit Writer(const QTextDocument& document) : m_document(document) {}
    QByteArray run();

private:
    void collect(const QTextFrame* frame);
    void collectFormat(const QTextCharFormat& format);
    QString family(const QTextCharFormat& format) const;
    CharKey keyOf(const QTextCharFormat& format) const;
    void frame(const QTextFrame* frame);
    void table(const QTextTable* table);
    void cellContent(const QTextFrame::iterator& begin, const QTextFrame::iterator& end);
    void block(const QTextBlock& block, bool inTable);
    void paragraphFormat(const QTextBlockFormat& format, bool inTable);
    void characterFormat(const CharKey& key);
    void picture(const QTextImageFormat& format);
    void separate(const QTextBlock& next);

    const QTextDocument& m_document;
    QStringList m_fonts;
    // Index 0 is the automatic colour. It is never matched, because `colourIndex` searches from 1.
    std::vector<QColor> m_colours{QColor()};
    QByteArray m_out;
    CharKey m_char;
    // Empty after a table, so that the next paragraph outside it always writes its own `\pard`.
    std::optional<ParaKey> m_para;
    bool m_pendingParagraph = false;
    bool m_wordEnded = false; // the source ends with a control word that text must not touch
};

QString Writer::family(const QTextCharFormat& format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    // Formats without a family use the default family, which is font 0.
    return m_fonts.first();
}

// Colours are compared by `rgb()`; 0 means the colour is not listed.
int colourIndex(const std::vector<QColor>& colours, const QColor& colour)
{
    for (std::size_t i = 1; i < colours.size(); ++i)
        if (colours[i].rgb() == colour.rgb())
            return int(i);
    return 0;
}

void Writer::collectFormat(const QTextCharFormat& format)
{
    const QString name = family(format);
    if (!m_fonts.contains(name))
        m_fonts << name;
    // Brushes of style `NoBrush` add no colour, matching `keyOf`, which leaves such colours at 0.
    for (const QBrush& brush : {format.foreground(), format.background()})
        if (brush.style() != Qt::NoBrush && colourIndex(m_colours, brush.color()) == 0)
            m_colours.push_back(brush.color());
}

void Writer::collect(const QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            collect(child);
            continue;
        }
        // Child frames, table cells included, are walked recursively, so every fragment that
        // `block` later writes has its font and colours listed.
        for (auto f = it.currentBlock().begin(); !f.atEnd(); ++f)
            collectFormat(f.fragment().charFormat());
    }
}

CharKey Writer::keyOf(const QTextCharFormat& format) const
{
    CharKey key;
    // Weights from DemiBold up count as bold.
    key.bold = format.fontWeight() >= QFont::DemiBold;
    key.italic = format.fontItalic();
    key.underline = format.fontUnderline();
    key.strike = format.fontStrikeOut();
    // An unset size keeps 24. A size of 10.5 pt becomes 21 half-points.
    if (format.fontPointSize() > 0)
        key.size = int(std::lround(format.fontPointSize() * 2));
    // `collect` has already added this family, so `indexOf` finds it.
    key.font = int(m_fonts.indexOf(family(format)));
    if (format.foreground().style() != Qt::NoBrush)
        key.foreground = colourIndex(m_colours, format.foreground().color());
    if (format.background().style() != Qt::NoBrush)
        key.background = colourIndex(m_colours, format.background().color());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        key.vertical = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        key.vertical = -1;
    return key;
}

QByteArray Writer::run()
{
    m_fonts << m_document.defaultFont().family();
    collect(m_document.rootFrame());

    // Declares Windows-1252, the code page of the "\'hh" bytes that `escapeText` writes. `\deff0`
    // makes the default family the default font.
    m_out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i)
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escapeText(m_fonts.at(i)) + ";}";
    m_out += "}\r\n";
    if (m_colours.size() > 1) {
        // The lone ';' is the empty entry 0.
        m_out += "{\\colortbl ;";
        for (std::size_t i = 1; i < m_colours.size(); ++i)
            m_out += "\\red" + QByteArray::number(m_colours[i].red()) + "\\green"
                     + QByteArray::number(m_colours[i].green()) + "\\blue"
                     + QByteArray::number(m_colours[i].blue()) + ';';
        m_out += "}\r\n";
    }
    m_out += "\\viewkind4\\uc1\\pard";
    m_wordEnded = true;
    // A default key equals what `\pard` just set, so a first paragraph with no paragraph
    // formatting writes no second `\pard`.
    m_para = ParaKey{};
    frame(m_document.rootFrame());
    m_out += "}\r\n";
    return m_out;
}

void Writer::separate(const QTextBlock& next)
{
    if (!m_pendingParagraph)
        return;
    const bool page = next.isValid()
                      && (next.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // With no next block, as before a frame, the mark is always `\par`.
    m_out += page ? "\\page\r\n" : "\\par\r\n";
    m_pendingParagraph = false;
}

void Writer::frame(const QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            // A pending paragraph is closed before a table or frame begins.
            separate({});
            if (const auto* t = qobject_cast<const QTextTable*>(child))
                table(t);
            else
                this->frame(child);
            continue;
        }
        separate(it.currentBlock());
        block(it.currentBlock(), false);
        // The mark is held until the next block, so the last paragraph gets none.
        m_pendingParagraph = true;
    }
}

void Writer::table(const QTextTable* table)
{
    const int columns = table->columns();
    for (int r = 0; r < table->rows(); ++r) {
        m_out += "\\trowd\\trgaph70";
        for (int c = 1; c <= columns; ++c)
            m_out += "\\cellx" + QByteArray::number(kTableWidth * c / columns);
        m_out += "\r\n";
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A cell spanning several columns is written once, at its first column.
            if (cell.column() == c && cell.row() == r)
                cellContent(cell.begin(), cell.end());
            else
                paragraphFormat({}, true);
            m_out += "\\cell\r\n";
        }
        m_out += "\\row\r\n";
    }
    m_para.reset(); // the next paragraph leaves the table
}

void Writer::cellContent(const QTextFrame::iterator& begin, const QTextFrame::iterator& end)
{
    bool first = true;
    for (auto it = begin; it != end && !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            // A table inside a cell: its cells become paragraphs of this cell.
            if (const auto* nested = qobject_cast<const QTextTable*>(child)) {
                for (int r = 0; r < nested->rows(); ++r)
                    for (int c = 0; c < nested->columns(); ++c) {
                        const QTextTableCell cell = nested->cellAt(r, c);
                        // Covered cells of the nested table are skipped, so a spanning cell's text
                        // appears once.
                        if (cell.row() != r || cell.column() != c)
                            continue;
                        for (auto b = cell.begin(); !b.atEnd() && b != cell.end(); ++b) {
                            // Frames inside the nested table's cells are left out.
                            if (b.currentFrame())
                                continue;
                            if (!first)
                                m_out += "\\par\r\n";
                            block(b.currentBlock(), true);
                            first = false;
                        }
                    }
            }
            continue;
        }
        if (!first)
            m_out += "\\par\r\n";
        block(it.currentBlock(), true);
        first = false;
    }
    if (first)
        paragraphFormat({}, true);
}

void Writer::paragraphFormat(const QTextBlockFormat& format, bool inTable)
{
    ParaKey key;
    key.align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Leading and Absolute become left alignment and Trailing becomes right.
    if (key.align == Qt::AlignLeading || key.align == Qt::AlignAbsolute)
        key.align = Qt::AlignLeft;
    if (key.align == Qt::AlignTrailing)
        key.align = Qt::AlignRight;
    // A 20 px margin gives 300 twips.
    key.left = twips(format.leftMargin());
    key.right = twips(format.rightMargin());
    key.first = twips(format.textIndent());
    key.before = twips(format.topMargin());
    key.after = twips(format.bottomMargin());
    key.inTable = inTable;
    // Outside tables an unchanged key writes nothing. Inside tables `\pard\intbl` is written for
    // every paragraph.
    if (!inTable && m_para && *m_para == key)
        return;
    m_out += "\\pard";
    if (inTable)
        m_out += "\\intbl";
    if (key.align == Qt::AlignHCenter)
        m_out += "\\qc";
    else if (key.align == Qt::AlignRight)
        m_out += "\\qr";
    else if (key.align == Qt::AlignJustify)
        m_out += "\\qj";
    auto length = [this](const char* word, int value) {
        // Zero values are left out because `\pard` has already reset them.
        if (value != 0)
            m_out += word + QByteArray::number(value);
    };
    length("\\li", key.left);
    length("\\ri", key.right);
    length("\\fi", key.first);
    length("\\sb", key.before);
    length("\\sa", key.after);
    m_para = key;
    m_wordEnded = true;
}

void Writer::characterFormat(const CharKey& key)
{
    const CharKey was = m_char;
    auto flag = [this](bool now, bool before, const char* on, const char* off) {
        if (now != before)
            m_out += now ? on : off;
    };
    flag(key.bold, was.bold, "\\b", "\\b0");
    flag(key.italic, was.italic, "\\i", "\\i0");
    flag(key.underline, was.underline, "\\ul", "\\ulnone");
    flag(key.strike, was.strike, "\\strike", "\\strike0");
    if (key.font != was.font)
        m_out += "\\f" + QByteArray::number(key.font);
    if (key.size != was.size)
        m_out += "\\fs" + QByteArray::number(key.size);
    if (key.foreground != was.foreground)
        m_out += "\\cf" + QByteArray::number(key.foreground);
    if (key.background != was.background)
        m_out += "\\highlight" + QByteArray::number(key.background);
    if (key.vertical != was.vertical)
        m_out += key.vertical > 0 ? "\\super" : key.vertical < 0 ? "\\sub" : "\\nosupersub";
    // Control words were written, so the next text needs a delimiting space.
    if (!(key == was))
        m_wordEnded = true;
    m_char = key;
}

void Writer::block(const QTextBlock& block, bool inTable)
{
    paragraphFormat(block.blockFormat(), inTable);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        characterFormat(keyOf(format));
        // The run's character format is written before the picture as well.
        if (format.isImageFormat()) {
            picture(format.toImageFormat());
            continue;
        }
        // A space ends the control words before the text; it is not part of the text.
        if (m_wordEnded && !m_out.endsWith('\n') && !m_out.endsWith('}'))
            m_out += ' ';
        m_wordEnded = false;
        QString text = fragment.text();
        text.remove(QChar::ObjectReplacementCharacter);
        m_out += escapeText(text);
    }
}

void Writer::picture(const QTextImageFormat& format)
{
    const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    const QImage image = resource.value<QImage>();
    // A resource that yields no image is left out, with no placeholder.
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The displayed size falls back to the image's pixel size. A 200 px width gives
    // `\picwgoal3000`.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    m_out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
             + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(width))
             + "\\pichgoal" + QByteArray::number(twips(height)) + "\r\n";
    const QByteArray hex = png.toHex();
    // The hex is split into lines of 128 characters, 64 bytes each.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        m_out += hex.mid(i, 128) + "\r\n";
    m_out += '}';
}

} // namespace

QByteArray write(const QTextDocument& document)
{
    return Writer(document).run();
}

QByteArray escapeText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        case u'\t': out += "\\tab "; continue;
        case u'\r':
            // In "a\r\nb" the CR is skipped and the LF writes one `\par`.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                continue; // CR LF is one line end
            out += "\\par ";
            continue;
        case u'\n': case 0x2029: out += "\\par "; continue;
        case 0x2028: out += "\\line "; continue;
        // The non-breaking space and the soft hyphen have their own control symbols.
        case 0x00A0: out += "\\~"; continue;
        case 0x00AD: out += "\\-"; continue;
        default: break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (const uchar b = windows1252(c); b != 0) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else if (c >= 0x20) {
            out += "\\u" + QByteArray::number(int(int16_t(c))) + '?';
        }
    }
    return out;
}

} // namespace rtf
