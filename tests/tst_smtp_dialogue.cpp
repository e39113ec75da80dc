// The SMTP dialogue without a socket, and the message it carries: each row feeds the server's
// bytes in pieces as they may arrive and compares everything the client sends.
#include "followup/MailMessage.h"
#include "followup/SmtpDialogue.h"

#include <QtTest>

using namespace followup;

namespace {

// Holds a line that is only a dot and a line starting with two dots, the two cases dot-stuffing
// must handle.
const QByteArray kMessage = "Subject: x\r\n\r\nligne\r\n.\r\n..deux\r\n";
// kMessage dot-stuffed: every line beginning with '.' gets one more, so "." becomes ".." and
// "..deux" becomes "...deux". This is what the 8-bit path puts on the wire.
const QByteArray kStuffed = "Subject: x\r\n\r\nligne\r\n..\r\n...deux\r\n";
// The same message quoted-printable, as the envelope carries it beside.
const QByteArray kMessage7Bit = "Subject: x\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nligne\r\n";

// Builds an envelope with two recipients, both message forms and a password. `tls` says whether
// this machine can do TLS, `requireTls` whether plain text must be refused, and an empty `user`
// means no AUTH is attempted.
SmtpEnvelope envelope(const QString& user, bool tls, bool requireTls = false)
{
    SmtpEnvelope e;
    e.localHost = QStringLiteral("poste1");
    e.from = QStringLiteral("moi@cabinet.fr");
    e.recipients = {QStringLiteral("labo@bio.fr"), QStringLiteral("copie@cabinet.fr")};
    e.message8Bit = kMessage;
    e.message7Bit = kMessage7Bit;
    e.user = user;
    e.password = QStringLiteral("secret");
    e.tlsAvailable = tls;
    e.requireTls = requireTls;
    return e;
}

// Runs the dialogue: each chunk is fed as received; "<TLS>" stands for the end of the TLS
// handshake, "<LOST>" for the connection lost (or no answer in time). The transcript holds what
// the client sent, "<STARTTLS>" where it switched and "<CLOSE>" where it closed.
QByteArray run(SmtpDialogue& d, const QList<QByteArray>& chunks)
{
    // The dialogue is told of the connection before any server bytes arrive; the greeting is the
    // first reply it waits for.
    d.connectionRequested();
    d.connected();
    QByteArray transcript;
    for (const QByteArray& chunk : chunks) {
        // A lost connection yields no Step, so nothing is added to the transcript for it.
        if (chunk == "<LOST>") {
            d.interrupted(QStringLiteral("lost"));
            continue;
        }
        // Within one Step the bytes to send come first, then the STARTTLS marker, then CLOSE, so
        // the markers show exactly where in the exchange the client switched or closed.
        const SmtpDialogue::Step step = chunk == "<TLS>" ? d.tlsStarted() : d.received(chunk);
        transcript += step.send;
        if (step.startTls)
            transcript += "<STARTTLS>";
        if (step.close)
            transcript += "<CLOSE>";
    }
    return transcript;
}

const QByteArray kAfterGreeting = "MAIL FROM:<moi@cabinet.fr>\r\n";
// The BODY=8BITMIME parameter appears only when the EHLO reply listed 8BITMIME and the envelope
// has an 8-bit form.
const QByteArray kAfterGreeting8Bit = "MAIL FROM:<moi@cabinet.fr> BODY=8BITMIME\r\n";
// One RCPT per recipient, in envelope order, then DATA.
const QByteArray kRecipients = "RCPT TO:<labo@bio.fr>\r\nRCPT TO:<copie@cabinet.fr>\r\nDATA\r\n";
// Without 8BITMIME the quoted-printable message goes.
const QByteArray kTail = kRecipients + kMessage7Bit + "\r\n.\r\nQUIT\r\n<CLOSE>";
// The 8-bit path sends the stuffed text. Both tails end the data with CRLF, dot, CRLF and then
// send QUIT.
const QByteArray kTail8Bit = kRecipients + kStuffed + "\r\n.\r\nQUIT\r\n<CLOSE>";
// Six replies cover the rest of a normal send: MAIL, the two RCPT, DATA (354), end of data, and
// QUIT (221).
const QList<QByteArray> kOkTail{"250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 queued\r\n", "221 bye\r\n"};

} // namespace

class TestSmtpDialogue : public QObject {
    Q_OBJECT
private slots:
    void dialogue_data();
    void dialogue();
    void failureKeepsReply();
    void endings_data();
    void endings();
    void eightBitNeedsShortLines();
    void noTlsOnThisMachine_data();
    void noTlsOnThisMachine();
    void message_data();
    void message();
    void headerTexts_data();
    void headerTexts();
    void quotedPrintableBody_data();
    void quotedPrintableBody();
    void addresses_data();
    void addresses();
};

// state is the number d.state() reports after the run, and outcome is an Outcome cast to int.
// Every row that got as far as QUIT ends in state 8.
void TestSmtpDialogue::dialogue_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QList<QByteArray>>("server");
    QTest::addColumn<QByteArray>("client");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("outcome");

    const int sent = int(SmtpDialogue::Outcome::Sent);
    const int failed = int(SmtpDialogue::Outcome::Failed);
    const int running = int(SmtpDialogue::Outcome::Running);

    // The EHLO reply lists no extensions, so there is no BODY parameter and the quoted-printable
    // form is sent.
    QTest::newRow("plain EHLO") << QString() << true
                                << (QList<QByteArray>{"220 srv\r\n", "250 srv\r\n"} + kOkTail)
                                << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    // A 5xx reply to EHLO makes the client fall back to HELO with the same host name.
    QTest::newRow("EHLO refused, HELO") << QString() << true
                                        << (QList<QByteArray>{"220 srv\r\n", "502 unknown\r\n", "250 srv\r\n"} + kOkTail)
                                        << "EHLO poste1\r\nHELO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    // A 550 to the first RCPT stops the dialogue at once. CLOSE follows without QUIT or the second
    // RCPT, and the trailing 250 fed afterwards produces nothing.
    QTest::newRow("550 after RCPT TO") << QString() << true
                                       << QList<QByteArray>{"220 srv\r\n", "250 srv\r\n", "250 ok\r\n",
                                                            "550 5.1.1 <labo@bio.fr>: unknown\r\n", "250 ok\r\n"}
                                       << "EHLO poste1\r\n" + kAfterGreeting + "RCPT TO:<labo@bio.fr>\r\n<CLOSE>" << 5
                                       << failed;
    // The greeting arrives in four pieces, with CR and LF apart. Nothing is sent until a whole
    // CRLF-ended line is in, and EHLO goes out once.
    QTest::newRow("replies split across reads") << QString() << true
                                                << (QList<QByteArray>{"22", "0 srv", "\r", "\n", "250 s", "rv\r\n"} + kOkTail)
                                                << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    // Lines with '-' after the code continue the reply; only the line with a space ends it.
    // 8BITMIME on a continuation line still counts, so the 8-bit form is chosen.
    QTest::newRow("multi-line reply, one block")
        << QString() << true
        << (QList<QByteArray>{"220-srv\r\n220-bienvenue\r\n220 pret\r\n",
                              "250-srv\r\n250-SIZE 1000\r\n250-8BITMIME\r\n250 HELP\r\n"} +
            kOkTail)
        << "EHLO poste1\r\n" + kAfterGreeting8Bit + kTail8Bit << 8 << sent;
    // A continuation line cut in the middle is joined before it is read. With no 8BITMIME here,
    // the 7-bit form goes.
    QTest::newRow("multi-line reply split mid-line")
        << QString() << true
        << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250-SI", "ZE 1000\r\n", "250 HELP\r\n"} + kOkTail)
        << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    // Both replies in the one read are acted on: the first answers MAIL and the second the first
    // RCPT, so both RCPT lines go out. No third reply comes, so DATA is not sent and the dialogue
    // is still running.
    QTest::newRow("two replies in one read")
        << QString() << true
        << QList<QByteArray>{"220 srv\r\n", "250 srv\r\n", "250 ok\r\n250 ok\r\n"}
        << "EHLO poste1\r\n" + kAfterGreeting + "RCPT TO:<labo@bio.fr>\r\nRCPT TO:<copie@cabinet.fr>\r\n" << 5 << running;
    // After the 220 to STARTTLS the client sends nothing until the handshake ends. It then starts
    // again with EHLO and uses the new reply's extensions.
    QTest::newRow("STARTTLS offered")
        << QString() << true
        << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n", "<TLS>",
                              "250-srv\r\n250 STARTTLS\r\n"} +
            kOkTail)
        << "EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    // Bytes that came in the same read as the 220, before the handshake, are discarded. The
    // injected 250 draws no MAIL FROM, and the dialogue waits in state 3.
    QTest::newRow("STARTTLS: bytes sent before the switch are dropped")
        << QString() << true
        << QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n250 injected\r\n"}
        << QByteArray("EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>") << 3 << running;
    // With no TLS on this machine, no user and no requirement, the STARTTLS offer is ignored and
    // the send goes on in plain text.
    QTest::newRow("STARTTLS without TLS support")
        << QString() << false << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n"} + kOkTail)
        << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    // The PLAIN response is base64 of NUL, user, NUL, password: 1 + 3 + 1 + 6 = 11 bytes, hence
    // the explicit length so the NULs are kept.
    QTest::newRow("AUTH PLAIN over TLS")
        << QStringLiteral("moi") << true
        << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n", "<TLS>",
                              "250-srv\r\n250 AUTH LOGIN PLAIN\r\n", "235 ok\r\n"} +
            kOkTail)
        << "EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>EHLO poste1\r\nAUTH PLAIN " +
               QByteArray("\0moi\0secret", 11).toBase64() + "\r\n" + kAfterGreeting + kTail
        << 8 << sent;
    // Only LOGIN is offered, in the AUTH= form, so the client answers each 334 challenge with one
    // base64 line: user, then password.
    QTest::newRow("AUTH LOGIN over TLS")
        << QStringLiteral("moi") << true
        << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n", "<TLS>",
                              "250-srv\r\n250 AUTH=LOGIN\r\n", "334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n",
                              "235 ok\r\n"} +
            kOkTail)
        << "EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>EHLO poste1\r\nAUTH LOGIN\r\nbW9p\r\nc2VjcmV0\r\n" + kAfterGreeting + kTail
        << 8 << sent;
    // A user name is set but no STARTTLS is offered, so the client closes after EHLO instead of
    // sending the password in plain text.
    QTest::newRow("no AUTH without TLS")
        << QStringLiteral("moi") << true << QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 AUTH PLAIN\r\n", "235 ok\r\n"}
        << QByteArray("EHLO poste1\r\n<CLOSE>") << 3 << failed;
    // HELO gives no extension list, so no AUTH is possible and the dialogue fails when a user is
    // set.
    QTest::newRow("no AUTH after HELO")
        << QStringLiteral("moi") << true << QList<QByteArray>{"220 srv\r\n", "500 what\r\n", "250 srv\r\n"}
        << QByteArray("EHLO poste1\r\nHELO poste1\r\n<CLOSE>") << 3 << failed;
    // A 221 that arrives before QUIT was sent ends the dialogue as a failure.
    QTest::newRow("221 before QUIT") << QString() << true << QList<QByteArray>{"220 srv\r\n", "221 bye\r\n"}
                                     << QByteArray("EHLO poste1\r\n<CLOSE>") << 3 << failed;
    // A 5xx greeting closes the connection without any EHLO.
    QTest::newRow("greeting refused") << QString() << true << QList<QByteArray>{"554 go away\r\n"}
                                      << QByteArray("<CLOSE>") << 2 << failed;
}

// Each row compares the whole transcript, so any extra, missing or reordered command fails the
// test.
void TestSmtpDialogue::dialogue()
{
    QFETCH(QString, user);
    QFETCH(bool, tls);
    QFETCH(QList<QByteArray>, server);
    QFETCH(QByteArray, client);
    QFETCH(int, state);
    QFETCH(int, outcome);
    SmtpDialogue d(envelope(user, tls));
    QCOMPARE(run(d, server), client);
    QCOMPARE(d.state(), state);
    QCOMPARE(int(d.outcome()), outcome);
}

void TestSmtpDialogue::failureKeepsReply()
{
    SmtpDialogue d(envelope({}, true));
    // The failing 550 reply comes in one read of two lines.
    run(d, {"220 srv\r\n", "250 srv\r\n", "250 ok\r\n", "550-5.1.1 inconnu\r\n550 5.1.1 <labo@bio.fr>\r\n"});
    // failure() keeps the full multi-line reply, with its lines joined by CRLF and the final CRLF
    // dropped.
    QCOMPARE(d.failure(), QStringLiteral("550-5.1.1 inconnu\r\n550 5.1.1 <labo@bio.fr>"));
    // A refusal reply is not an early closing; only an unprompted 221 is.
    QVERIFY(!d.earlyClosing());
    SmtpDialogue early(envelope({}, true));
    run(early, {"220 srv\r\n", "221 bye\r\n"});
    QVERIFY(early.earlyClosing());
    // Nothing more is sent once the dialogue ended.
    QVERIFY(early.received("250 ok\r\n").send.isEmpty());
}

// How a dialogue ends, and what it says of the message: sent, refused (nothing sent), or
// uncertain (the data went out and no answer came).
void TestSmtpDialogue::endings_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("requireTls");
    QTest::addColumn<QList<QByteArray>>("server");
    QTest::addColumn<QByteArray>("client");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("failure"); // -1: sent

    using F = SmtpDialogue::Failure;
    // The common opening for the TLS rows: greeting, an EHLO reply offering STARTTLS, the 220 to
    // STARTTLS, and the end of the handshake.
    const QList<QByteArray> tls{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n", "<TLS>"};
    const QByteArray tlsSent = "EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>EHLO poste1\r\n";
    // The PLAIN response for the envelope's user and password, built as in the dialogue rows.
    const QByteArray plain = "AUTH PLAIN " + QByteArray("\0moi\0secret", 11).toBase64() + "\r\n";

    // TLS comes first, then AUTH, then MAIL. The 8BITMIME offer arrives in the EHLO after TLS, so
    // the 8-bit form is sent.
    QTest::newRow("8BITMIME over TLS after AUTH")
        << "moi" << false
        << (tls + QList<QByteArray>{"250-srv\r\n250-8BITMIME\r\n250 AUTH PLAIN\r\n", "235 ok\r\n"} + kOkTail)
        << tlsSent + plain + kAfterGreeting8Bit + kTail8Bit << 8 << -1;
    // A 535 reply is classed as credentials refused.
    QTest::newRow("password refused, 535")
        << "moi" << false
        << (tls + QList<QByteArray>{"250-srv\r\n250 AUTH PLAIN\r\n", "535 5.7.8 Authentication credentials invalid\r\n"})
        << tlsSent + plain + "<CLOSE>" << 3 << int(F::CredentialsRefused);
    // A 535 after the LOGIN exchange is classed the same way as after PLAIN.
    QTest::newRow("AUTH LOGIN password refused")
        << "moi" << false
        << (tls + QList<QByteArray>{"250-srv\r\n250 AUTH LOGIN\r\n", "334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n",
                                    "535 5.7.8 no\r\n"})
        << tlsSent + "AUTH LOGIN\r\nbW9p\r\nc2VjcmV0\r\n<CLOSE>" << 3 << int(F::CredentialsRefused);
    // A 454 reply is a temporary refusal, classed as Refused rather than as a credentials problem.
    QTest::newRow("AUTH temporarily refused, 454")
        << "moi" << false << (tls + QList<QByteArray>{"250-srv\r\n250 AUTH PLAIN\r\n", "454 4.7.0 later\r\n"})
        << tlsSent + plain + "<CLOSE>" << 3 << int(F::Refused);
    // With encryption required, an EHLO reply without STARTTLS ends the dialogue before any mail
    // command.
    QTest::newRow("encryption required, no STARTTLS")
        << QString() << true << QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 8BITMIME\r\n"}
        << QByteArray("EHLO poste1\r\n<CLOSE>") << 3 << int(F::NotEncrypted);
    QTest::newRow("encryption required, HELO only")
        << QString() << true << QList<QByteArray>{"220 srv\r\n", "502 no\r\n", "250 srv\r\n"}
        << QByteArray("EHLO poste1\r\nHELO poste1\r\n<CLOSE>") << 3 << int(F::NotEncrypted);
    // Encryption is required and obtained, and there is no user, so no AUTH is sent.
    QTest::newRow("encryption required and given")
        << QString() << true << (tls + QList<QByteArray>{"250 srv\r\n"} + kOkTail) << tlsSent + kAfterGreeting + kTail
        << 8 << -1;
    // A user name alone requires TLS: with no STARTTLS offered, the failure is NotEncrypted, not
    // NoAuthentication.
    QTest::newRow("user name, no STARTTLS") << "moi" << false
                                            << QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 AUTH PLAIN\r\n"}
                                            << QByteArray("EHLO poste1\r\n<CLOSE>") << 3 << int(F::NotEncrypted);
    // After TLS, an AUTH list with neither PLAIN nor LOGIN gives NoAuthentication.
    QTest::newRow("no mechanism") << "moi" << false << (tls + QList<QByteArray>{"250-srv\r\n250 AUTH CRAM-MD5\r\n"})
                                  << tlsSent + "<CLOSE>" << 3 << int(F::NoAuthentication);
    // The connection is lost before DATA, so the message cannot have gone: Interrupted.
    QTest::newRow("lost before the data") << QString() << false
                                          << QList<QByteArray>{"220 srv\r\n", "250 srv\r\n", "250 ok\r\n", "<LOST>"}
                                          << "EHLO poste1\r\n" + kAfterGreeting + "RCPT TO:<labo@bio.fr>\r\n" << 5
                                          << int(F::Interrupted);
    const QList<QByteArray> toData{"220 srv\r\n", "250 srv\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n"};
    const QByteArray dataSent = "EHLO poste1\r\n" + kAfterGreeting + kRecipients + kMessage7Bit + "\r\n.\r\n";
    // The connection is lost after the data terminator was sent and before its reply. The server
    // may have the message, so the result is Uncertain.
    QTest::newRow("lost after the data") << QString() << false << (toData + QList<QByteArray>{"<LOST>"}) << dataSent << 7
                                         << int(F::Uncertain);
    // An unprompted 221 at that point is equally Uncertain.
    QTest::newRow("221 after the data") << QString() << false << (toData + QList<QByteArray>{"221 bye\r\n"})
                                        << dataSent + "<CLOSE>" << 7 << int(F::Uncertain);
    // An explicit 5xx to the data means the message was not taken: Refused.
    QTest::newRow("message refused after the data")
        << QString() << false << (toData + QList<QByteArray>{"554 5.7.1 spam\r\n"}) << dataSent + "<CLOSE>" << 7
        << int(F::Refused);
    // Once the 250 to the data arrives, the message counts as sent whatever happens to QUIT.
    QTest::newRow("lost once the message was accepted")
        << QString() << false << (toData + QList<QByteArray>{"250 queued\r\n", "<LOST>"}) << dataSent + "QUIT\r\n" << 8
        << -1;
    QTest::newRow("QUIT answered with an error once accepted")
        << QString() << false << (toData + QList<QByteArray>{"250 queued\r\n", "500 what\r\n"})
        << dataSent + "QUIT\r\n<CLOSE>" << 8 << -1;
}

void TestSmtpDialogue::endings()
{
    QFETCH(QString, user);
    QFETCH(bool, requireTls);
    QFETCH(QList<QByteArray>, server);
    QFETCH(QByteArray, client);
    QFETCH(int, state);
    QFETCH(int, failure);
    // TLS is always available here, so the NotEncrypted rows fail because of the server's offer,
    // not this machine.
    SmtpDialogue d(envelope(user, true, requireTls));
    QCOMPARE(run(d, server), client);
    QCOMPARE(d.state(), state);
    if (failure < 0) {
        QCOMPARE(d.outcome(), SmtpDialogue::Outcome::Sent);
    } else {
        QCOMPARE(d.outcome(), SmtpDialogue::Outcome::Failed);
        QCOMPARE(int(d.failureKind()), failure);
    }
    // authenticated() is true only in rows that sent the message and had a user name.
    QCOMPARE(d.authenticated(), failure < 0 && !user.isEmpty());
}

// A message without an 8-bit form (a line too long for SMTP) goes quoted-printable even when
// the server offers 8BITMIME.
void TestSmtpDialogue::eightBitNeedsShortLines()
{
    SmtpEnvelope e = envelope({}, false);
    // Without an 8-bit form the 7-bit one goes, and MAIL FROM carries no BODY parameter even
    // though the server offers 8BITMIME.
    e.message8Bit.clear();
    SmtpDialogue d(e);
    QCOMPARE(run(d, QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 8BITMIME\r\n"} + kOkTail),
             "EHLO poste1\r\n" + kAfterGreeting + kTail);
    // A line of 998 octets before its CRLF fits; 999 does not.
    QVERIFY(linesFitSmtp("a\r\n" + QByteArray(998, 'x') + "\r\n"));
    QVERIFY(!linesFitSmtp("a\r\n" + QByteArray(999, 'x') + "\r\n"));
}

// Where this machine cannot do TLS, a dialogue that needs it stops after the greeting and says
// why; one that does not goes on in plain text.
void TestSmtpDialogue::noTlsOnThisMachine_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("requireTls");
    QTest::addColumn<bool>("sent");
    // Either a requirement for encryption or a user name makes the missing TLS fatal; with
    // neither, the send goes on.
    QTest::newRow("encryption required") << "" << true << false;
    QTest::newRow("user name") << "moi" << false << false;
    QTest::newRow("neither") << "" << false << true;
}

void TestSmtpDialogue::noTlsOnThisMachine()
{
    QFETCH(QString, user);
    QFETCH(bool, requireTls);
    QFETCH(bool, sent);
    SmtpDialogue d(envelope(user, false, requireTls));
    // The server offers STARTTLS and AUTH PLAIN, so any stop comes from this machine.
    const QByteArray client = run(d, QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250-STARTTLS\r\n250 AUTH PLAIN\r\n"} + kOkTail);
    if (sent) {
        QCOMPARE(client, "EHLO poste1\r\n" + kAfterGreeting + kTail);
        return;
    }
    QCOMPARE(client, QByteArray("EHLO poste1\r\n<CLOSE>"));
    QCOMPARE(d.failureKind(), SmtpDialogue::Failure::NotEncrypted);
    QCOMPARE(d.failure(), QStringLiteral("Ce poste ne peut pas établir de connexion chiffrée (TLS indisponible)."));
}

void TestSmtpDialogue::message_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QByteArray>("body");
    // The built body is the content, an empty line, 37 dashes, the signature and then an empty
    // line, all with CRLF, with accents as single bytes.
    QTest::newRow("abc / Dr") << "abc" << "Dr" << QByteArray("abc\r\n\r\n" + QByteArray(37, '-') + "\r\nDr\r\n\r\n");
    QTest::newRow("two-line signature, accents")
        << "Fiche\nsuivie" << "Dr Lévêque\nMaternité" << QByteArray("Fiche\r\nsuivie\r\n\r\n" + QByteArray(37, '-') +
                                                                      "\r\nDr L\xe9v\xeaque\r\nMaternit\xe9\r\n\r\n");
}

void TestSmtpDialogue::message()
{
    QFETCH(QString, content);
    QFETCH(QString, signature);
    QFETCH(QByteArray, body);
    // mailBody alone leaves the signature's lines ending in LF. buildMessage turns each lone LF
    // into CRLF and adds a last CRLF, as the rows show.
    QCOMPARE(mailBody(QStringLiteral("abc"), QStringLiteral("Dr")),
             QStringLiteral("abc\r\n\r\n") + QString(37, QLatin1Char('-')) + QStringLiteral("\nDr\n"));
    MailInput in;
    in.from = QStringLiteral("moi@cabinet.fr");
    in.to = QStringLiteral("labo@bio.fr");
    in.replyTo = QStringLiteral("moi@cabinet.fr");
    in.cc = QStringLiteral("copie@cabinet.fr");
    // The display name holds double quotes, CR LF and a header. The To line shows the quotes
    // turned to single quotes and CR and LF to spaces, so no new header line starts.
    in.doctor = QStringLiteral("DR \"X\"\r\nBcc: evil@x");
    in.body = mailBody(content, signature);
    // The subject ends with this date written as day/month/year.
    in.subject = subject(QDate(2026, 3, 5));
    const QByteArray expected =
        "From: \"" + kSenderName.toUtf8() + "\" <moi@cabinet.fr>\r\n"
        "To: \"DR 'X'  Bcc: evil@x\" <labo@bio.fr>\r\n"
        "Reply-To: \"" + kSenderName.toUtf8() + "\" <moi@cabinet.fr>\r\n"
        "Cc:Copie a  < copie@cabinet.fr > \r\n"
        "Subject: [Suivi de Triplo Test] - " + kSenderName.toUtf8() + " - 05/03/2026\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=windows-1252\r\n"
        "Content-Transfer-Encoding: 8bit\r\n"
        "X-Mailer: " + mailerName().toUtf8() + "\r\n"
        "\r\n" + body;
    QCOMPARE(buildMessage(in), expected);
    // Quoted-printable: the same header but for its encoding, and the body encoded.
    QByteArray qp = expected;
    qp.replace("Content-Transfer-Encoding: 8bit", "Content-Transfer-Encoding: quoted-printable");
    // The expected quoted-printable body is the encoding of the body without its last CRLF,
    // followed by CRLF.
    qp.replace(qp.indexOf("\r\n\r\n") + 4, body.size(), followup::quotedPrintable(body.chopped(2)) + "\r\n");
    QCOMPARE(buildMessage(in, BodyEncoding::QuotedPrintable), qp);
    // A backslash cannot take the display name's closing quote.
    in.doctor = QStringLiteral("DR \\");
    // The backslash is doubled inside the quotes, so the closing quote stays a closing quote.
    QVERIFY(buildMessage(in).contains("\r\nTo: \"DR \\\\\" <labo@bio.fr>\r\n"));
    // Each line beginning with a dot, the first included, gains one dot; other lines are
    // unchanged.
    QCOMPARE(dotStuffed(".\r\nx\r\n.y\r\n"), QByteArray("..\r\nx\r\n..y\r\n"));
}

// Display names and the subject as the header carries them: plain ASCII as it is, any other
// text as UTF-8 encoded words, each at most 75 characters and one per line.
void TestSmtpDialogue::headerTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("ASCII") << "[Suivi de Triplo Test] - X - 05/03/2026" << QByteArray("[Suivi de Triplo Test] - X - 05/03/2026");
    // É is UTF-8 C3 89, each byte written as =XX, and a space becomes '_'.
    QTest::newRow("accent") << "DR DUPRÉ" << QByteArray("=?UTF-8?Q?DR_DUPR=C3=89?=");
    // '.', '(', ')', '?' and '_' are all encoded. '_' must be, since in this form it stands for a
    // space.
    QTest::newRow("punctuation encoded") << "Mme É. (2_x)?" << QByteArray("=?UTF-8?Q?Mme_=C3=89=2E_=282=5Fx=29=3F?=");
    // Text that already looks like an encoded word is itself encoded, so a reader cannot take it
    // for one.
    QTest::newRow("looks like a word") << "=?UTF-8?Q?x?=" << QByteArray("=?UTF-8?Q?=3D=3FUTF-8=3FQ=3Fx=3F=3D?=");
    // CR and LF are encoded as =0D and =0A, so the text cannot start a new header line.
    QTest::newRow("line break") << "a\r\nBcc: x" << QByteArray("=?UTF-8?Q?a=0D=0ABcc=3A_x?=");
    // The first word is 10 + 62 + 2 = 74 characters. Adding é as =C3=A9 would add 6 and pass 75,
    // so é starts a second word on a folded line, and its two bytes are never split.
    QTest::newRow("two words, é kept whole")
        << QString(62, QLatin1Char('a')) + QStringLiteral("é")
        << "=?UTF-8?Q?" + QByteArray(62, 'a') + "?=\r\n =?UTF-8?Q?=C3=A9?=";
}

void TestSmtpDialogue::headerTexts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, header);
    QCOMPARE(headerText(text), header);
}

void TestSmtpDialogue::quotedPrintableBody_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain") << QByteArray("abc\r\ndef") << QByteArray("abc\r\ndef");
    // '=' becomes =3D and each 8-bit byte its hex form; the space between words stays as it is.
    QTest::newRow("equals and 8-bit") << QByteArray("a=b \xe9t\xe9") << QByteArray("a=3Db =E9t=E9");
    // A space or tab right before a line end is encoded.
    QTest::newRow("blank before a line end") << QByteArray("a \r\nb\t\r\n") << QByteArray("a=20\r\nb=09\r\n");
    // 76 characters is the line limit, so no soft break is added.
    QTest::newRow("76 characters fit") << QByteArray(76, 'x') << QByteArray(76, 'x');
    // With 100 characters, 75 plus the '=' soft break fill 76, and the remaining 25 go on the next
    // line.
    QTest::newRow("long line, soft break") << QByteArray(100, 'x') << QByteArray(75, 'x') + "=\r\n" + QByteArray(25, 'x');
    // After 74 x's, =E9 would end at column 77, so the soft break comes first and =E9 starts the
    // next line.
    QTest::newRow("encoded octet not split")
        << QByteArray(74, 'x') + "\xe9y" << QByteArray(74, 'x') + "=\r\n=E9y";
}

void TestSmtpDialogue::quotedPrintableBody()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, encoded);
    QCOMPARE(followup::quotedPrintable(text), encoded);
}

void TestSmtpDialogue::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "labo@bio.fr" << false;
    // An empty address draws no problem here.
    QTest::newRow("empty") << "" << false;
    // CR, LF, '<' and '>' are refused, since each could end the address inside an SMTP command
    // line.
    QTest::newRow("CR") << "a@b.fr\rRCPT TO:<x@y>" << true;
    QTest::newRow("LF") << "a@b.fr\nDATA" << true;
    QTest::newRow("<") << "x<a@b.fr" << true;
    QTest::newRow(">") << "a@b.fr>" << true;
}

void TestSmtpDialogue::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, refused);
    // An empty text from addressProblem means the address is accepted; any text is the reason for
    // refusal.
    QCOMPARE(!addressProblem(address).isEmpty(), refused);
}

QTEST_GUILESS_MAIN(TestSmtpDialogue)
#include "tst_smtp_dialogue.moc"
