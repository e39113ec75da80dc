/*
 * Turns any text into text Windows-1252 can hold: kept characters stay, others go through a fixed
 * table or compatibility decomposition without marks, and line breaks collapse to one blank.
 * install() rewrites a field on each change that needs it.
 */
#include "core/IdentityInput.h"

#include "core/Windows1252.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>

#include <algorithm>

namespace identityinput {

namespace {

bool inWindows1252(QChar c)
{
    // A real '?' is accepted directly because encode() gives "?" for what it cannot map, which
    // would otherwise reject it.
    return c == u'?' || windows1252::encode(QString(c)) != "?";
}

// Letters that decomposition does not bring back to a Latin base letter.
const QHash<char16_t, QString>& table()
{
    static const QHash<char16_t, QString> t = {
        {u'ı', QStringLiteral("i")}, {u'ł', QStringLiteral("l")}, {u'Ł', QStringLiteral("L")},
        {u'đ', QStringLiteral("d")}, {u'Đ', QStringLiteral("D")}, {u'ħ', QStringLiteral("h")},
        {u'Ħ', QStringLiteral("H")}, {u'ŀ', QStringLiteral("l")}, {u'Ŀ', QStringLiteral("L")},
        {u'ŧ', QStringLiteral("t")}, {u'Ŧ', QStringLiteral("T")}, {u'ŋ', QStringLiteral("n")},
        {u'Ŋ', QStringLiteral("N")}, {u'ə', QStringLiteral("e")}, {u'Ə', QStringLiteral("E")},
        {u'ĸ', QStringLiteral("k")}, {u'ƒ', QStringLiteral("f")},
        {u'ǝ', QStringLiteral("e")}, {u'ɛ', QStringLiteral("e")}, {u'Ɛ', QStringLiteral("E")},
        {u'ʼ', QStringLiteral("'")}, {u'ʻ', QStringLiteral("'")}, {u'‐', QStringLiteral("-")},
        {u'‑', QStringLiteral("-")}, {u'−', QStringLiteral("-")},
    };
    return t;
}

// One character that Windows-1252 lacks, in its closest storable form (possibly empty).
QString closest(QChar c)
{
    if (const auto it = table().constFind(c.unicode()); it != table().cend())
        return *it;
    QString out;
    // Decomposition splits 'ő' into 'o' plus a combining mark; the mark is dropped, and a
    // character with no storable part gives an empty string.
    for (QChar d : QString(c).normalized(QString::NormalizationForm_KD))
        if (!d.isMark() && inWindows1252(d))
            out += d;
    return out;
}

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString storable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isBreak(c)) {
            // A break before any kept text sets no pending blank, so leading breaks vanish;
            // trailing ones never add a blank because nothing follows.
            pendingBlank = !out.isEmpty();
            continue;
        }
        // Several breaks, or a break beside a space, give at most one blank: "a\r\nb" becomes "a
        // b".
        if (pendingBlank && !out.endsWith(u' ') && c != u' ')
            out += u' ';
        pendingBlank = false;
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            // Outside the basic plane: decomposition may still give a base letter.
            const QString pair = text.mid(i, 2);
            ++i;
            for (QChar d : pair.normalized(QString::NormalizationForm_KD))
                if (!d.isMark() && !d.isSurrogate() && inWindows1252(d))
                    out += d;
            continue;
        }
        out += inWindows1252(c) ? QString(c) : closest(c);
    }
    return out;
}

void install(QLineEdit* field)
{
    if (!field)
        return;
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        const QString clean = storable(text);
        if (clean == text)
            return;
        // The cursor goes back by the net count removed, never below 0: a 10-character text
        // cleaned to 8 with the cursor at 10 leaves it at 8.
        const qsizetype removed = text.size() - clean.size();
        const int cursor = field->cursorPosition();
        // setText emits textChanged again; that second pass finds the text already clean and
        // returns at once.
        field->setText(clean);
        field->setCursorPosition(std::max(0, cursor - int(removed)));
    });
}

void install(QComboBox* combo)
{
    if (combo && combo->lineEdit())
        install(combo->lineEdit());
}

} // namespace identityinput
