#pragma once
// The SMTP dialogue as a plain machine: fed with what the server sends, it says what to send
// next. No socket here: the sending window moves the bytes.
//
// States: 0 loaded, 1 connection requested, 2 connected, 3 greeting sent (EHLO or HELO, and
// the STARTTLS and AUTH steps that follow it), 4 MAIL FROM sent, 5 RCPT TO sent, 6 DATA sent,
// 7 message sent, 8 QUIT sent.
//
// Replies are read by lines: a reply may arrive in pieces or in one block with the next, and a
// multi-line reply ("250-..." lines then "250 ...") is taken whole, its code being that of its
// last line. The greeting is EHLO, HELO when EHLO is refused with a 5xx code. When the server
// offers STARTTLS (and TLS is available) the dialogue switches to TLS and greets again before
// MAIL FROM. With a user name, AUTH PLAIN or LOGIN is sent over TLS only: without TLS, or when
// the server offers neither, the dialogue stops before anything is sent; so does a dialogue
// that requires encryption when the server offers no STARTTLS. The message goes as 8-bit text
// with BODY=8BITMIME when the server offers it, quoted-printable otherwise. Once the server
// accepted the message (250 after the data), it is sent, whatever follows.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace followup {

struct SmtpEnvelope {
    QString localHost;
    QString from;
    QStringList recipients;     // RCPT TO, in order
    // The message, not yet dot-stuffed, ending with CR LF: with its 8-bit body (empty when it
    // cannot go so, a line being too long), and with its body quoted-printable.
    QByteArray message8Bit;
    QByteArray message7Bit;
    QString user;               // empty: no AUTH
    QString password;
    bool tlsAvailable = true;   // the socket can switch to TLS
    bool requireTls = false;    // refuse to go on without STARTTLS
};

class SmtpDialogue {
public:
    enum class Outcome { Running, Sent, Failed };
    // What stopped a failed dialogue.
    enum class Failure {
        None,
        Refused,             // the server refused a step: nothing was sent
        CredentialsRefused,  // the user name or password was refused (535): nothing was sent
        NotEncrypted,        // no STARTTLS where it is needed: nothing was sent
        NoAuthentication,    // neither AUTH PLAIN nor LOGIN offered: nothing was sent
        Interrupted,         // the connection was lost, or no answer came in time: nothing was sent
        Uncertain,           // the message data went out and no answer came
    };

    // What the caller does after an event.
    struct Step {
        QByteArray send;        // bytes to write (may be empty)
        bool startTls = false;  // switch the connection to TLS, then call tlsStarted()
        bool close = false;     // close the connection (success or failure)
    };

    explicit SmtpDialogue(SmtpEnvelope envelope);

    int state() const { return m_state; }
    Outcome outcome() const { return m_outcome; }
    Failure failureKind() const { return m_failureKind; }
    bool isTls() const { return m_tls; }
    // The server accepted the user name and password.
    bool authenticated() const { return m_authenticated; }
    // The reply (or the local reason) that stopped the dialogue, as received.
    QString failure() const { return m_failure; }
    // True when the failure is a 221 that came before QUIT: the state is then worth showing.
    bool earlyClosing() const { return m_earlyClosing; }
    // True once the message data may have reached the server and its answer is awaited.
    bool messageOut() const { return m_state == 7 && m_outcome == Outcome::Running; }

    void connectionRequested() { m_state = 1; }
    void connected();
    // Bytes that arrived from the server.
    Step received(const QByteArray& bytes);
    // The TLS handshake succeeded: greet again over TLS.
    Step tlsStarted();
    // The connection was lost, or the server did not answer in time: the dialogue fails,
    // uncertainly when the message data was already out; once the message was accepted, it
    // is sent. Nothing to send.
    void interrupted(const QString& why);

private:
    enum class Phase { Ehlo, Helo, StartTls, AuthPlain, AuthLoginUser, AuthLoginPassword, AuthLoginDone, Other };
    Step reply(int code, const QStringList& lines, const QByteArray& raw);
    Step afterGreeting(const QStringList& lines, bool extended);
    Step authReply(int code, const QString& received);
    Step mailFrom();
    Step fail(const QString& why, Failure kind = Failure::Refused);
    QByteArray line(const QString& text) const;

    SmtpEnvelope m_env;
    int m_state = 0;
    Phase m_phase = Phase::Other;
    Outcome m_outcome = Outcome::Running;
    Failure m_failureKind = Failure::None;
    bool m_tls = false;
    bool m_eightBit = false;      // the server offered 8BITMIME
    bool m_authenticated = false;
    bool m_earlyClosing = false;
    int m_nextRecipient = 0;
    QString m_failure;
    QByteArray m_buffer;     // bytes of an unfinished line
    QStringList m_lines;     // lines of an unfinished multi-line reply
    QByteArray m_rawReply;   // the reply's bytes as received
};

} // namespace followup
