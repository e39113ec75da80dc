/*
 * Converts a multi-line text to and from its two INI forms: the bar-joined form every reader
 * knows, and an escaped exact form that is kept only when the text itself holds a bar.
 */
#include "followup/BarLines.h"

namespace followup::barlines {

namespace {

const QChar kBar = QLatin1Char('|');
const QChar kEscape = QLatin1Char('\\');

} // namespace

QString joined(const QString& text)
{
    QString t = text;
    // CR LF is replaced first so it becomes one break; replacing lone CRs first would turn it into
    // two bars.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.replace(QLatin1Char('\n'), kBar);
}

QString exact(const QString& text)
{
    if (!text.contains(kBar))
        return {};
    QString escaped = text;
    // Backslashes are doubled before bars are escaped, so the backslash put in front of a bar is
    // not doubled in turn; joined then turns line breaks into bare bars.
    escaped.replace(kEscape, QStringLiteral("\\\\")).replace(kBar, QStringLiteral("\\|"));
    return joined(escaped);
}

QString text(const QString& joinedForm, const QString& exactForm)
{
    if (!exactForm.isEmpty()) {
        QString t;
        // Decoding: a doubled backslash gives one backslash, backslash-bar gives a bar, a bare bar
        // gives a line break, and any other backslash stays as it is.
        for (qsizetype i = 0; i < exactForm.size(); ++i) {
            const QChar c = exactForm.at(i);
            const QChar next = i + 1 < exactForm.size() ? exactForm.at(i + 1) : QChar();
            if (c == kEscape && (next == kEscape || next == kBar)) {
                t += next;
                ++i;
            } else {
                t += c == kBar ? QChar(u'\n') : c;
            }
        }
        // Re-joining must give back the joined value: a text "a|b", a line break, then "c" joins
        // to "a|b|c", so its exact form is used only while the joined value still reads "a|b|c".
        if (joined(t) == joinedForm)
            return t;
    }
    // Fallback: every bar becomes a line break, so a bar the text held comes back as a break.
    return QString(joinedForm).replace(kBar, QLatin1Char('\n'));
}

} // namespace followup::barlines
