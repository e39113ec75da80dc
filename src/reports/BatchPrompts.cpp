/*
 * Sends the batch prompts to the error stream: write() turns a title and a text into prefixed
 * lines, and every question returns its cancelled answer (the Escape answer, an empty string or
 * false). write() splits the text on CR LF, CR or LF, prefixes each piece, makes the whole line
 * terminal-safe and flushes once after the last line.
 */
#include "reports/BatchPrompts.h"

#include "platform/TerminalText.h"

#include <QRegularExpression>
#include <QStringList>

namespace reports {

QString terminalSafe(const QString& text)
{
    // One line: a line feed from outside does not start another.
    QString line = terminaltext::safe(text);
    line.replace(QLatin1Char('\n'), QLatin1Char('?'));
    return line;
}

void StandardErrorPrompts::write(const QString& title, const QString& text)
{
    // A title "Nuque" with the text "a\nb" gives "velmarine: Nuque : a" and "velmarine: Nuque :
    // b"; an empty title gives "velmarine: a".
    const QString head = title.isEmpty() ? QStringLiteral("velmarine: ") : QStringLiteral("velmarine: %1 : ").arg(title);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        // The prefix passes through terminalSafe() too, because the title can come from outside.
        // Empty text still splits into one empty piece, so openFile() prints a single "velmarine:
        // TITLE : " line.
        const QByteArray bytes = (terminalSafe(head + line) + QLatin1Char('\n')).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_err);
    }
    std::fflush(m_err);
}

prompts::Answer StandardErrorPrompts::message(const prompts::Message& m)
{
    write(m.title, m.text);
    // The answer is the one the message's buttons give to Escape.
    return prompts::escapeAnswer(m.buttons);
}

QString StandardErrorPrompts::input(const QString& prompt, const QString& title, const QString&)
{
    write(title, prompt);
    return {};
}

QString StandardErrorPrompts::openFile(const QString& title, const QString&, const QString&)
{
    write(title, QString());
    return {};
}

QString StandardErrorPrompts::saveFile(const QString& title, const QString&, const QString&)
{
    write(title, QString());
    return {};
}

QString StandardErrorPrompts::folder(const QString& prompt, const QString&)
{
    write(QString(), prompt);
    return {};
}

bool StandardErrorPrompts::chooseFont(QFont&, const QString&)
{
    return false;
}

bool StandardErrorPrompts::pageSetup(QPrinter&)
{
    return false;
}

} // namespace reports
