/*
 * Replaces terminal control characters and bidirectional formatting characters with "?", one
 * UTF-16 unit for one, so the text keeps its length; tab and line feed pass through.
 */
#include "platform/TerminalText.h"

namespace terminaltext {

QString safe(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7f && u <= 0x9f);
        const bool bidi = (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
        if (control || bidi)
            c = u'?';
    }
    return out;
}

} // namespace terminaltext
