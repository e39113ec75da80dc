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
    QString subject;   // txtObjet
    QString from;      // the user's own address (txtReplyTo)
    QString to;        // the recipient
    QString replyTo;   // txtReplyTo
    QString cc;        // txtCC
    QString doctor;    // MEDECIN_NOM, shown in the To header
    QString body;
};
enum class BodyEncoding { EightBit, QuotedPrintable };
// The whole message with CR LF line ends (a bare CR or LF of the body becomes CR LF), ending
// with CR LF: its body Windows-1252 text, as it is or quoted-printable. Display names lose
// line breaks and double quotes; a display name or subject that is not plain ASCII goes as
// RFC 2047 encoded words (UTF-8) of at most 75 characters each, one per header line.
QByteArray buildMessage(const MailInput& in, BodyEncoding encoding = BodyEncoding::EightBit);
// The header's form of a text: itself when it is printable ASCII, else encoded words.
QByteArray headerText(const QString& text);
// Quoted-printable text (RFC 2045) of bytes whose lines end with CR LF.
QByteArray quotedPrintable(const QByteArray& text);
// Every line holds at most the 998 octets SMTP allows.
bool linesFitSmtp(const QByteArray& message);
// Why an address cannot be put into a command or a header (CR, LF, "<" or ">"), or empty.
QString addressProblem(const QString& address);
// The message as sent after DATA: a line starting with "." gets another "." so that no line of
// the text ends the data early.
QByteArray dotStuffed(const QByteArray& message);

} // namespace followup
