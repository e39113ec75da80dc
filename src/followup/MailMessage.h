#pragma once
// The e-mail of a follow-up: its body, its header and the checks on its addresses.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace followup {

// The text a mail window starts with; a message still holding it (or empty) is not sent.
extern const QString kUntouchedMessage;
// The sender's display name and the mailer identification of the header.
extern const QString kSenderName;
QString mailerName();

bool isValidMessage(const QString& message);
// The message, an empty line, 37 dashes and the signature; line breaks as typed.
QString mailBody(const QString& message, const QString& signature);
// "[Suivi de Triplo Test] - <sender> - dd/mm/yyyy"
QString subject(const QDate& today);

struct MailInput {
    QString from;      // the user's own address (txtReplyTo)
    QString to;        // the recipient
    QString replyTo;   // txtReplyTo
    QString cc;        // txtCC
    QString doctor;    // MEDECIN_NOM, shown in the To header
    QString body;
    QDate today;
};
// The whole message in Windows-1252 with CR LF line ends (a bare CR or LF of the body becomes
// CR LF), ending with CR LF. Display names lose line breaks and double quotes.
QByteArray buildMessage(const MailInput& in);
// Why an address cannot be put into a command or a header (CR, LF, "<" or ">"), or empty.
QString addressProblem(const QString& address);
// The message as sent after DATA: a line starting with "." gets another "." so that no line of
// the text ends the data early.
QByteArray dotStuffed(const QByteArray& message);

} // namespace followup
