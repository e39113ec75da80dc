/*
 * Builds a follow-up e-mail as bytes ready for SMTP. buildMessage joins the header lines, with
 * each address encoded as Windows-1252 and each display name or subject passed through phrase or
 * headerText. It then appends the body, with its line ends turned into CR LF and, when asked, made
 * quoted-printable. headerText falls back to UTF-8 Q-encoded words, split so that a character's
 * bytes stay within one word. linesFitSmtp and addressProblem are checks, and dotStuffed
 * transforms the finished message as sent after DATA.
 */
#include "followup/MailMessage.h"

#include "Version.h"
#include "model/TextForms.h"
#include "core/Windows1252.h"

#include <QStringList>

namespace followup {

const QString kUntouchedMessage = QStringLiteral("Entrez votre message ici...");
const QString kSenderName = QStringLiteral("Velmarine - Suivi T21");

namespace {

const QByteArray kCrLf("\r\n");

QString displayName(QString name)
{
    // Line breaks become spaces so the name cannot start a new header line, and double quotes
    // become single ones so the quoted string built by phrase stays closed.
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.replace(QLatin1Char('"'), QLatin1Char('\''));
    return name;
}

// Every line break of the text (CR LF, CR or LF) as CR LF.
QByteArray crlf(QByteArray bytes)
{
    // CR LF is turned into LF first so the bare-CR step cannot double it. For example, "a\r\nb\rc"
    // becomes "a\nb\nc" and then "a\r\nb\r\nc".
    bytes.replace(kCrLf, "\n");
    bytes.replace('\r', '\n');
    return bytes.replace("\n", kCrLf);
}

} // namespace

QString mailerName()
{
    return QStringLiteral("Velmarine %1.%2.%3")
        .arg(VELMARINE_VERSION_MAJOR)
        .arg(VELMARINE_VERSION_MINOR)
        .arg(VELMARINE_VERSION_PATCH);
}

bool isValidMessage(const QString& message)
{
    // A message still equal to the mail window's starting text counts as untouched and is refused,
    // just like an empty one.
    return !message.isEmpty() && message != kUntouchedMessage;
}

QString mailBody(const QString& message, const QString& signature)
{
    // The dashes line and the signature end with a bare LF; buildMessage's crlf later turns every
    // line end into CR LF.
    return message + QStringLiteral("\r\n\r\n") + QString(37, QLatin1Char('-')) + QLatin1Char('\n') + signature +
           QLatin1Char('\n');
}

QString subject(const QDate& today)
{
    return QStringLiteral("[Suivi de Triplo Test] - ") + kSenderName + QStringLiteral(" - ") + textforms::dateText(today);
}

namespace {

bool isPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    // A printable text holding "=?" is still encoded, since a reader could take it for the start
    // of an encoded word.
    return !text.contains(QStringLiteral("=?"));
}

const char kHex[] = "0123456789ABCDEF";

QByteArray hexOctet(uchar c)
{
    // The high nibble comes first, so the byte 0xE9 gives "=E9".
    return QByteArray("=") + kHex[c >> 4] + kHex[c & 15];
}

// One character's bytes in the Q encoding of a phrase (RFC 2047 5(3)): letters, digits and
// "!*+-/" as they are, a space as "_", any other octet as "=XX".
QByteArray qEncoded(const QByteArray& utf8)
{
    QByteArray out;
    for (char ch : utf8) {
        const auto c = uchar(ch);
        if (c == ' ')
            out += '_';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 QByteArrayView("!*+-/").contains(ch))
            out += ch;
        else
            out += hexOctet(c);
    }
    return out;
}

// A display name as a quoted string (a backslash escaped, so that it cannot take the closing
// quote), or as encoded words.
QByteArray phrase(const QString& name)
{
    if (!isPlainAscii(name))
        return headerText(name);
    // Backslashes are doubled, so a\b is sent as "a\\b" and a final backslash cannot escape the
    // closing quote.
    return '"' + name.toLatin1().replace("\\", "\\\\") + '"';
}

} // namespace

QByteArray headerText(const QString& text)
{
    // Printable ASCII up to 900 characters goes out unchanged; anything longer is encoded so that
    // it gets split into folded words.
    if (isPlainAscii(text) && text.size() <= 900)
        return text.toLatin1();
    // Each word at most 75 characters; a character's bytes never split between two words.
    const QByteArray open = "=?UTF-8?Q?";
    const QByteArray close = "?=";
    // The room is 75 - 10 - 2 = 63 encoded bytes per word.
    const qsizetype room = 75 - open.size() - close.size();
    QList<QByteArray> words;
    QByteArray word;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken whole so that toUtf8 sees both halves. An emoji thus gives 4
        // UTF-8 bytes, 12 encoded characters, all in one piece.
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray piece = qEncoded(text.mid(i, n).toUtf8());
        i += n - 1;
        // A word is closed before a piece that would overflow it. A single piece is at most 12
        // bytes, so the room of 63 always takes at least one.
        if (word.size() + piece.size() > room) {
            words.append(open + word + close);
            word.clear();
        }
        word += piece;
    }
    words.append(open + word + close);
    // Words are joined by CR LF and a space, which folds the header over several lines.
    return words.join("\r\n ");
}

QByteArray quotedPrintable(const QByteArray& text)
{
    QByteArray out;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QByteArray line = lines.at(l);
        // Each line is encoded without its CR; CR LF is put back only between lines, never after
        // the last one.
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = uchar(line.at(i));
            const bool lastOfLine = i + 1 == line.size();
            // A space or tab at the end of a line is encoded, for example "a " becomes "a=20",
            // because trailing whitespace may be stripped in transit.
            const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lastOfLine);
            const QByteArray piece = literal ? QByteArray(1, char(c)) : hexOctet(c);
            // Encoded lines of at most 76 characters, the soft break's "=" included.
            if (width + piece.size() > (lastOfLine ? 76 : 75)) {
                out += "=\r\n";
                width = 0;
            }
            out += piece;
            width += piece.size();
        }
        if (l + 1 < lines.size())
            out += kCrLf;
    }
    return out;
}

bool linesFitSmtp(const QByteArray& message)
{
    for (const QByteArray& line : message.split('\n'))
        if (line.size() - (line.endsWith('\r') ? 1 : 0) > 998)
            return false;
    return true;
}

QByteArray buildMessage(const MailInput& in, BodyEncoding encoding)
{
    const bool qp = encoding == BodyEncoding::QuotedPrintable;
    const QList<QByteArray> header{
        "From: " + phrase(kSenderName) + " <" + windows1252::encode(in.from) + ">",
        "To: " + phrase(displayName(in.doctor)) + " <" + windows1252::encode(in.to) + ">",
        "Reply-To: " + phrase(kSenderName) + " <" + windows1252::encode(in.replyTo) + ">",
        "Cc:Copie a  < " + windows1252::encode(in.cc) + " > ",
        "Subject: " + headerText(in.subject),
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=windows-1252",
        QByteArray("Content-Transfer-Encoding: ") + (qp ? "quoted-printable" : "8bit"),
        "X-Mailer: " + mailerName().toLatin1(),
    };
    const QByteArray body = crlf(windows1252::encode(in.body));
    // The empty line between the two CR LF pairs separates the header from the body, and a final
    // CR LF closes the message.
    return header.join(kCrLf) + kCrLf + kCrLf + (qp ? quotedPrintable(body) : body) + kCrLf;
}

QString addressProblem(const QString& address)
{
    // Any of these characters could end a header or command line, or break the angle brackets
    // around the address.
    for (QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('<'), QLatin1Char('>')})
        if (address.contains(c))
            return QStringLiteral("L'adresse \"%1\" contient un caractère interdit (retour à la ligne, < ou >).")
                .arg(QString(address).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return {};
}

QByteArray dotStuffed(const QByteArray& message)
{
    QByteArray out;
    out.reserve(message.size() + 16);
    bool lineStart = true;
    for (char c : message) {
        // lineStart begins true, so the first line is checked too. ".\r\n" becomes "..\r\n", so
        // the text can never contain the "\r\n.\r\n" that ends DATA.
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = (c == '\n');
    }
    return out;
}

} // namespace followup
