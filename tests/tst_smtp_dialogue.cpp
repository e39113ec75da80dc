// The SMTP dialogue without a socket, and the message it carries: each row feeds the server's
// bytes in pieces as they may arrive and compares everything the client sends.
#include "followup/MailMessage.h"
#include "followup/SmtpDialogue.h"

#include <QtTest>

using namespace followup;

namespace {

const QByteArray kMessage = "Subject: x\r\n\r\nligne\r\n.\r\n..deux\r\n";
const QByteArray kStuffed = "Subject: x\r\n\r\nligne\r\n..\r\n...deux\r\n";

SmtpEnvelope envelope(const QString& user, bool tls)
{
    SmtpEnvelope e;
    e.localHost = QStringLiteral("poste1");
    e.from = QStringLiteral("moi@cabinet.fr");
    e.recipients = {QStringLiteral("labo@bio.fr"), QStringLiteral("copie@cabinet.fr")};
    e.message = kMessage;
    e.user = user;
    e.password = QStringLiteral("secret");
    e.tlsAvailable = tls;
    return e;
}

// Runs the dialogue: each chunk is fed as received; "<TLS>" stands for the end of the TLS
// handshake. The transcript holds what the client sent, "<STARTTLS>" where it switched and
// "<CLOSE>" where it closed.
QByteArray run(SmtpDialogue& d, const QList<QByteArray>& chunks)
{
    d.connectionRequested();
    d.connected();
    QByteArray transcript;
    for (const QByteArray& chunk : chunks) {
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
const QByteArray kTail = "RCPT TO:<labo@bio.fr>\r\nRCPT TO:<copie@cabinet.fr>\r\nDATA\r\n" + kStuffed + "\r\n.\r\nQUIT\r\n<CLOSE>";
const QList<QByteArray> kOkTail{"250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 queued\r\n", "221 bye\r\n"};

} // namespace

class TestSmtpDialogue : public QObject {
    Q_OBJECT
private slots:
    void dialogue_data();
    void dialogue();
    void failureKeepsReply();
    void message_data();
    void message();
    void addresses_data();
    void addresses();
};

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

    QTest::newRow("plain EHLO") << QString() << true
                                << (QList<QByteArray>{"220 srv\r\n", "250 srv\r\n"} + kOkTail)
                                << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    QTest::newRow("EHLO refused, HELO") << QString() << true
                                        << (QList<QByteArray>{"220 srv\r\n", "502 unknown\r\n", "250 srv\r\n"} + kOkTail)
                                        << "EHLO poste1\r\nHELO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    QTest::newRow("550 after RCPT TO") << QString() << true
                                       << QList<QByteArray>{"220 srv\r\n", "250 srv\r\n", "250 ok\r\n",
                                                            "550 5.1.1 <labo@bio.fr>: unknown\r\n", "250 ok\r\n"}
                                       << "EHLO poste1\r\n" + kAfterGreeting + "RCPT TO:<labo@bio.fr>\r\n<CLOSE>" << 5
                                       << failed;
    QTest::newRow("replies split across reads") << QString() << true
                                                << (QList<QByteArray>{"22", "0 srv", "\r", "\n", "250 s", "rv\r\n"} + kOkTail)
                                                << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    QTest::newRow("multi-line reply, one block")
        << QString() << true
        << (QList<QByteArray>{"220-srv\r\n220-bienvenue\r\n220 pret\r\n",
                              "250-srv\r\n250-SIZE 1000\r\n250-8BITMIME\r\n250 HELP\r\n"} +
            kOkTail)
        << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    QTest::newRow("multi-line reply split mid-line")
        << QString() << true
        << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250-SI", "ZE 1000\r\n", "250 HELP\r\n"} + kOkTail)
        << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    QTest::newRow("two replies in one read")
        << QString() << true
        << QList<QByteArray>{"220 srv\r\n", "250 srv\r\n", "250 ok\r\n250 ok\r\n"}
        << "EHLO poste1\r\n" + kAfterGreeting + "RCPT TO:<labo@bio.fr>\r\nRCPT TO:<copie@cabinet.fr>\r\n" << 5 << running;
    QTest::newRow("STARTTLS offered")
        << QString() << true
        << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n", "<TLS>",
                              "250-srv\r\n250 STARTTLS\r\n"} +
            kOkTail)
        << "EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    QTest::newRow("STARTTLS: bytes sent before the switch are dropped")
        << QString() << true
        << QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n250 injected\r\n"}
        << QByteArray("EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>") << 3 << running;
    QTest::newRow("STARTTLS without TLS support")
        << QString() << false << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n"} + kOkTail)
        << "EHLO poste1\r\n" + kAfterGreeting + kTail << 8 << sent;
    QTest::newRow("AUTH PLAIN over TLS")
        << QStringLiteral("moi") << true
        << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n", "<TLS>",
                              "250-srv\r\n250 AUTH LOGIN PLAIN\r\n", "235 ok\r\n"} +
            kOkTail)
        << "EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>EHLO poste1\r\nAUTH PLAIN " +
               QByteArray("\0moi\0secret", 11).toBase64() + "\r\n" + kAfterGreeting + kTail
        << 8 << sent;
    QTest::newRow("AUTH LOGIN over TLS")
        << QStringLiteral("moi") << true
        << (QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 STARTTLS\r\n", "220 go\r\n", "<TLS>",
                              "250-srv\r\n250 AUTH=LOGIN\r\n", "334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n",
                              "235 ok\r\n"} +
            kOkTail)
        << "EHLO poste1\r\nSTARTTLS\r\n<STARTTLS>EHLO poste1\r\nAUTH LOGIN\r\nbW9p\r\nc2VjcmV0\r\n" + kAfterGreeting + kTail
        << 8 << sent;
    QTest::newRow("no AUTH without TLS")
        << QStringLiteral("moi") << true << QList<QByteArray>{"220 srv\r\n", "250-srv\r\n250 AUTH PLAIN\r\n", "235 ok\r\n"}
        << QByteArray("EHLO poste1\r\n<CLOSE>") << 3 << failed;
    QTest::newRow("no AUTH after HELO")
        << QStringLiteral("moi") << true << QList<QByteArray>{"220 srv\r\n", "500 what\r\n", "250 srv\r\n"}
        << QByteArray("EHLO poste1\r\nHELO poste1\r\n<CLOSE>") << 3 << failed;
    QTest::newRow("221 before QUIT") << QString() << true << QList<QByteArray>{"220 srv\r\n", "221 bye\r\n"}
                                     << QByteArray("EHLO poste1\r\n<CLOSE>") << 3 << failed;
    QTest::newRow("greeting refused") << QString() << true << QList<QByteArray>{"554 go away\r\n"}
                                      << QByteArray("<CLOSE>") << 2 << failed;
}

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
    run(d, {"220 srv\r\n", "250 srv\r\n", "250 ok\r\n", "550-5.1.1 inconnu\r\n550 5.1.1 <labo@bio.fr>\r\n"});
    QCOMPARE(d.failure(), QStringLiteral("550-5.1.1 inconnu\r\n550 5.1.1 <labo@bio.fr>"));
    QVERIFY(!d.earlyClosing());
    SmtpDialogue early(envelope({}, true));
    run(early, {"220 srv\r\n", "221 bye\r\n"});
    QVERIFY(early.earlyClosing());
    // Nothing more is sent once the dialogue ended.
    QVERIFY(early.received("250 ok\r\n").send.isEmpty());
}

void TestSmtpDialogue::message_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QByteArray>("body");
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
    QCOMPARE(mailBody(QStringLiteral("abc"), QStringLiteral("Dr")),
             QStringLiteral("abc\r\n\r\n") + QString(37, QLatin1Char('-')) + QStringLiteral("\nDr\n"));
    MailInput in;
    in.from = QStringLiteral("moi@cabinet.fr");
    in.to = QStringLiteral("labo@bio.fr");
    in.replyTo = QStringLiteral("moi@cabinet.fr");
    in.cc = QStringLiteral("copie@cabinet.fr");
    in.doctor = QStringLiteral("DR \"X\"\r\nBcc: evil@x");
    in.body = mailBody(content, signature);
    in.today = QDate(2026, 3, 5);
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
    QCOMPARE(dotStuffed(".\r\nx\r\n.y\r\n"), QByteArray("..\r\nx\r\n..y\r\n"));
}

void TestSmtpDialogue::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "labo@bio.fr" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("CR") << "a@b.fr\rRCPT TO:<x@y>" << true;
    QTest::newRow("LF") << "a@b.fr\nDATA" << true;
    QTest::newRow("<") << "x<a@b.fr" << true;
    QTest::newRow(">") << "a@b.fr>" << true;
}

void TestSmtpDialogue::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, refused);
    QCOMPARE(!addressProblem(address).isEmpty(), refused);
}

QTEST_GUILESS_MAIN(TestSmtpDialogue)
#include "tst_smtp_dialogue.moc"
