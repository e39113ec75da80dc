/*
 * Runs the client side of SMTP as a plain state machine. received() cuts incoming bytes into
 * lines, gathers each multi-line reply and hands the whole reply to reply(). reply() switches on
 * the numeric state and, within the greeting state, on the phase to choose the next command.
 * afterGreeting() chooses between STARTTLS, a stop for lack of encryption, AUTH PLAIN, AUTH LOGIN
 * or MAIL FROM, and authReply() ends the credential steps. Every failure goes through fail(),
 * which fixes the outcome and asks for the connection to close. connectionRequested() and
 * connected() must come before any bytes, since only state 2 accepts the greeting.
 */
#include "followup/SmtpDialogue.h"

#include "core/Windows1252.h"
#include "followup/MailMessage.h"

namespace followup {

namespace {

// The keywords of an EHLO reply's lines after the first ("AUTH PLAIN LOGIN" gives "AUTH").
QString keyword(const QString& line)
{
    // Drops the three-digit code and its separator (four characters), so "250-AUTH PLAIN LOGIN"
    // gives "AUTH". Upper-casing makes the match against extension names case-insensitive.
    return line.mid(4).trimmed().toUpper().section(QLatin1Char(' '), 0, 0);
}

// AUTH mechanisms offered in an EHLO reply ("AUTH PLAIN LOGIN", "AUTH=LOGIN").
QStringList authMechanisms(const QStringList& lines)
{
    QStringList result;
    for (const QString& l : lines) {
        // Both forms lose their five-character prefix "AUTH " or "AUTH=" and give their words.
        // Every line is scanned, and a mechanism listed twice appears twice, which contains()
        // below does not mind.
        const QString ext = l.mid(4).trimmed().toUpper();
        if (ext.startsWith(QStringLiteral("AUTH ")) || ext.startsWith(QStringLiteral("AUTH=")))
            result += ext.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return result;
}

bool offers(const QStringList& lines, const QString& extension)
{
    // Starts at index 1 because the first line of an EHLO reply greets and names the server; it is
    // not an extension.
    for (int i = 1; i < lines.size(); ++i)
        if (keyword(lines.at(i)) == extension)
            return true;
    return false;
}

} // namespace

SmtpDialogue::SmtpDialogue(SmtpEnvelope envelope)
    : m_env(std::move(envelope))
{
}

QByteArray SmtpDialogue::line(const QString& text) const
{
    // Commands are encoded by windows1252::encode and ended by CR LF. The base64 credential lines
    // below add their own CR LF instead.
    return windows1252::encode(text) + "\r\n";
}

void SmtpDialogue::connected()
{
    // Only a requested connection moves on to 2; a late or repeated signal leaves a later state as
    // it is.
    if (m_state == 1)
        m_state = 2;
}

SmtpDialogue::Step SmtpDialogue::received(const QByteArray& bytes)
{
    Step step;
    // Once the message is sent or the dialogue has failed, further bytes are ignored and an empty
    // step is returned.
    if (m_outcome != Outcome::Running)
        return step;
    m_buffer += bytes;
    for (;;) {
        // A line still missing its LF stays in m_buffer until the next call, so a reply split over
        // several reads is joined.
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0)
            break;
        const QByteArray raw = m_buffer.left(end + 1);
        m_buffer.remove(0, end + 1);
        QByteArray text = raw;
        // "250 OK\r\n" gives "250 OK"; raw keeps the line ends for the failure text.
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        m_rawReply += raw;
        m_lines.append(windows1252::decode(text));
        // "250-..." announces more lines; "250 ..." (or a bare code) ends the reply.
        if (text.size() > 3 && text.at(3) == '-')
            continue;
        // Copies are taken before clearing, so reply() gets the whole reply while the members are
        // ready for the next one.
        const QStringList lines = m_lines;
        const QByteArray rawReply = m_rawReply;
        m_lines.clear();
        m_rawReply.clear();
        bool ok = false;
        // A line not starting with three digits gives -1, which no step before QUIT accepts, so
        // the dialogue fails with that reply as its reason.
        const int code = text.left(3).toInt(&ok);
        const Step next = reply(ok ? code : -1, lines, rawReply);
        // Several replies arriving in one block add their commands in order; once any reply asks
        // to close, close stays true.
        step.send += next.send;
        step.close = step.close || next.close;
        if (next.startTls) {
            // Nothing the server sent before the switch may be read as a reply over TLS.
            m_buffer.clear();
            step.startTls = true;
        }
        // Later bytes after a STARTTLS go-ahead belong to the TLS layer, and after the outcome is
        // fixed nothing more is read.
        if (step.startTls || m_outcome != Outcome::Running)
            break;
    }
    return step;
}

SmtpDialogue::Step SmtpDialogue::tlsStarted()
{
    // The state stays 3 while the phase returns to EHLO, because capabilities must be read again
    // over TLS. m_tls then stops a second STARTTLS and the HELO fallback.
    m_tls = true;
    m_phase = Phase::Ehlo;
    return {line(QStringLiteral("EHLO ") + m_env.localHost), false, false};
}

void SmtpDialogue::interrupted(const QString& why)
{
    if (m_outcome != Outcome::Running)
        return;
    // In state 8 QUIT followed the 250 to the data, so the loss no longer matters. In state 7 the
    // data may have arrived, which makes the failure Uncertain.
    if (m_state == 8)
        m_outcome = Outcome::Sent;
    else
        fail(why, m_state == 7 ? Failure::Uncertain : Failure::Interrupted);
}

SmtpDialogue::Step SmtpDialogue::fail(const QString& why, Failure kind)
{
    m_outcome = Outcome::Failed;
    m_failure = why;
    m_failureKind = kind;
    Step s;
    s.close = true;
    return s;
}

SmtpDialogue::Step SmtpDialogue::mailFrom()
{
    m_state = 4;
    m_phase = Phase::Other;
    QString command = QStringLiteral("MAIL FROM:<") + m_env.from + QStringLiteral(">");
    // The same condition chooses the body at DATA, so the declaration always matches the bytes
    // sent.
    if (m_eightBit && !m_env.message8Bit.isEmpty())
        command += QStringLiteral(" BODY=8BITMIME");
    return {line(command), false, false};
}

SmtpDialogue::Step SmtpDialogue::afterGreeting(const QStringList& lines, bool extended)
{
    // Recomputed at each greeting, so after STARTTLS the answer received over TLS decides.
    m_eightBit = extended && offers(lines, QStringLiteral("8BITMIME"));
    // STARTTLS comes before any credential is sent.
    if (extended && !m_tls && m_env.tlsAvailable && offers(lines, QStringLiteral("STARTTLS"))) {
        m_phase = Phase::StartTls;
        return {line(QStringLiteral("STARTTLS")), false, false};
    }
    // Checked in order: no TLS on this side, then a user name without STARTTLS, then TLS required.
    // Each stops before AUTH or MAIL FROM.
    if (!m_tls && !m_env.tlsAvailable && (m_env.requireTls || !m_env.user.isEmpty()))
        return fail(QStringLiteral("Ce poste ne peut pas établir de connexion chiffrée (TLS indisponible)."),
                    Failure::NotEncrypted);
    if (!m_tls && !m_env.user.isEmpty())
        return fail(QStringLiteral("Le serveur n'offre pas de connexion chiffrée (STARTTLS) : "
                                   "le mot de passe n'est pas envoyé en clair."),
                    Failure::NotEncrypted);
    if (!m_tls && m_env.requireTls)
        return fail(QStringLiteral("Le serveur n'offre pas de connexion chiffrée (STARTTLS), "
                                   "que les réglages de la messagerie exigent."),
                    Failure::NotEncrypted);
    if (m_env.user.isEmpty())
        return mailFrom();
    // A HELO reply lists no extensions, so it offers no mechanism and ends in NoAuthentication.
    const QStringList mechanisms = extended ? authMechanisms(lines) : QStringList();
    if (mechanisms.contains(QStringLiteral("PLAIN"))) {
        m_phase = Phase::AuthPlain;
        // Empty authorization identity, NUL, user, NUL, password, in base64. User "a" and password
        // "b" give bytes 00 61 00 62, sent as "AUTH PLAIN AGEAYg==".
        const QByteArray credentials = QByteArray(1, '\0') + m_env.user.toUtf8() + '\0' + m_env.password.toUtf8();
        return {"AUTH PLAIN " + credentials.toBase64() + "\r\n", false, false};
    }
    if (mechanisms.contains(QStringLiteral("LOGIN"))) {
        m_phase = Phase::AuthLoginUser;
        return {line(QStringLiteral("AUTH LOGIN")), false, false};
    }
    return fail(QStringLiteral("Le serveur n'offre pas d'authentification PLAIN ou LOGIN."), Failure::NoAuthentication);
}

// The server's answer to the credentials: 235 accepts them, 535 refuses them; any other
// refusal (a temporary failure, a mechanism refused) is the server's.
SmtpDialogue::Step SmtpDialogue::authReply(int code, const QString& received)
{
    if (code == 235) {
        m_authenticated = true;
        return mailFrom();
    }
    // Any code other than 235 ends the dialogue, including a 334 answering AUTH PLAIN.
    return fail(received, code == 535 ? Failure::CredentialsRefused : Failure::Refused);
}

SmtpDialogue::Step SmtpDialogue::reply(int code, const QStringList& lines, const QByteArray& raw)
{
    // All lines of the reply, decoded and trimmed, become the failure text.
    const QString received = windows1252::decode(raw).trimmed();
    // Once the message was accepted, what follows (QUIT's answer, a farewell) changes nothing.
    if (m_state == 8) {
        m_outcome = Outcome::Sent;
        return {{}, false, true};
    }
    // A 221 before QUIT means the server is closing on its own; earlyClosing lets the window show
    // the state reached.
    if (code == 221) {
        m_earlyClosing = true;
        return fail(received, m_state == 7 ? Failure::Uncertain : Failure::Refused);
    }
    switch (m_state) {
    case 2:
        // The connection's first reply must be the 220 greeting.
        if (code != 220)
            return fail(received);
        m_state = 3;
        m_phase = Phase::Ehlo;
        return {line(QStringLiteral("EHLO ") + m_env.localHost), false, false};
    case 3:
        switch (m_phase) {
        case Phase::Ehlo:
            if (code == 250)
                return afterGreeting(lines, true);
            // Servers that know only HELO refuse EHLO as an unknown command; over TLS the
            // server already knew EHLO, so a refusal there is an error.
            if (code >= 500 && code < 600 && !m_tls) {
                m_phase = Phase::Helo;
                return {line(QStringLiteral("HELO ") + m_env.localHost), false, false};
            }
            return fail(received);
        case Phase::Helo:
            if (code == 250)
                return afterGreeting(lines, false);
            return fail(received);
        case Phase::StartTls:
            // 220 makes the caller switch to TLS; nothing is sent until tlsStarted() gives the new
            // EHLO.
            if (code == 220)
                return {{}, true, false};
            return fail(received);
        case Phase::AuthPlain:
        case Phase::AuthLoginDone:
            return authReply(code, received);
        case Phase::AuthLoginUser:
            // A 334 prompts for the user name; any other code answers AUTH LOGIN itself.
            if (code != 334)
                return authReply(code, received);
            m_phase = Phase::AuthLoginPassword;
            return {m_env.user.toUtf8().toBase64() + "\r\n", false, false};
        case Phase::AuthLoginPassword:
            if (code != 334)
                return authReply(code, received);
            m_phase = Phase::AuthLoginDone;
            return {m_env.password.toUtf8().toBase64() + "\r\n", false, false};
        // No reply is awaited in this phase, so any reply fails the dialogue.
        case Phase::Other:
            break;
        }
        return fail(received);
    case 4:
    case 5:
        // One refused recipient stops the whole sending. With two recipients, MAIL's 250 sends the
        // first RCPT (index 0 to 1), its 250 the second (1 to 2), and the next 250 finds 2 equal
        // to the size and sends DATA.
        if (code != 250 && code != 251)
            return fail(received);
        if (m_nextRecipient < m_env.recipients.size()) {
            m_state = 5;
            return {line(QStringLiteral("RCPT TO:<") + m_env.recipients.at(m_nextRecipient++) + QStringLiteral(">")),
                    false, false};
        }
        m_state = 6;
        return {line(QStringLiteral("DATA")), false, false};
    case 6: {
        if (code != 354)
            return fail(received);
        m_state = 7;
        // Dot-stuffing keeps a line that starts with a dot from ending the data. The envelope's
        // message already ends in CR LF, so the lone dot stands on its own line.
        const QByteArray& message = m_eightBit && !m_env.message8Bit.isEmpty() ? m_env.message8Bit : m_env.message7Bit;
        return {dotStuffed(message) + "\r\n.\r\n", false, false};
    }
    case 7:
        // The server answered the data: accepted, or refused and so not sent.
        if (code != 250)
            return fail(received);
        m_state = 8;
        return {line(QStringLiteral("QUIT")), false, false};
    default:
        // States 0 and 1 (bytes before connected()) and any other state fail.
        return fail(received);
    }
}

} // namespace followup
