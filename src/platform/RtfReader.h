#pragma once
// Reads RTF into a QTextDocument: text with its character formats (font, size, bold, italic,
// underline, strike-through, colours, superscript and subscript), paragraphs (alignment,
// indents, spacing, page breaks), tables, PNG and JPEG pictures (other pictures become a grey
// placeholder of the picture's size), field results and list labels. Headers, footers, footnote
// texts, document information, style sheets and hidden text are left out.
//
// Any bytes are accepted: an unbalanced or truncated file is read as far as it goes; nesting,
// picture data and table widths are bounded, so that no input makes the reader crash or hang.
#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace rtf {

struct ReadLimits {
    int maxDepth = 256;                      // deeper groups are skipped
    qsizetype maxPictureBytes = 64 << 20;    // a larger picture becomes a placeholder
    int maxColumns = 64;                     // further cells of a row join the last one
};

// Replaces the content of `document` with the RTF `bytes`.
void read(QByteArrayView bytes, QTextDocument* document, const ReadLimits& limits = {});

// The text of an RTF file as the reader sees it: paragraphs and table cells on their own lines,
// pictures left out.
QString plainText(QByteArrayView bytes);

// The Qt text codec name of a Windows code page ("windows-1252", "Shift_JIS"...); empty when
// the code page is unknown.
QByteArray codecName(int codepage);
// The code page of an RTF \fcharset value; 0 for "the document's code page".
int charsetCodepage(int charset);

} // namespace rtf
