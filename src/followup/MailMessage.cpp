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
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.replace(QLatin1Char('"'), QLatin1Char('\''));
    return name;
}

// Every line break of the text (CR LF, CR or LF) as CR LF.
QByteArray crlf(QByteArray bytes)
{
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
    return !message.isEmpty() && message != kUntouchedMessage;
}

QString mailBody(const QString& message, const QString& signature)
{
    return message + QStringLiteral("\r\n\r\n") + QString(37, QLatin1Char('-')) + QLatin1Char('\n') + signature +
           QLatin1Char('\n');
}

QString subject(const QDate& today)
{
    return QStringLiteral("[Suivi de Triplo Test] - ") + kSenderName + QStringLiteral(" - ") + textforms::dateText(today);
}

QByteArray buildMessage(const MailInput& in)
{
    const QString q = QStringLiteral("\"");
    const QStringList header{
        QStringLiteral("From: ") + q + kSenderName + q + QStringLiteral(" <") + in.from + QStringLiteral(">"),
        QStringLiteral("To: ") + q + displayName(in.doctor) + q + QStringLiteral(" <") + in.to + QStringLiteral(">"),
        QStringLiteral("Reply-To: ") + q + kSenderName + q + QStringLiteral(" <") + in.replyTo + QStringLiteral(">"),
        QStringLiteral("Cc:Copie a ") + QStringLiteral(" < ") + in.cc + QStringLiteral(" > "),
        QStringLiteral("Subject: ") + subject(in.today),
        QStringLiteral("MIME-Version: 1.0"),
        QStringLiteral("Content-Type: text/plain; charset=windows-1252"),
        QStringLiteral("Content-Transfer-Encoding: 8bit"),
        QStringLiteral("X-Mailer: ") + mailerName(),
    };
    QByteArray bytes = windows1252::encode(header.join(QStringLiteral("\r\n"))) + kCrLf + kCrLf;
    QByteArray body = crlf(windows1252::encode(in.body));
    return bytes + body + kCrLf;
}

QString addressProblem(const QString& address)
{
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
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = (c == '\n');
    }
    return out;
}

} // namespace followup
