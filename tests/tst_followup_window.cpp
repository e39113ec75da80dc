// The follow-up sheet, the mail window and the sending window in the real program: the sheet
// stored and restored through its clicks, its lists, and e-mails sent to a real SMTP server
// (aiosmtpd with STARTTLS and AUTH, which also refuses a wrong password), and to scripted
// servers: one that accepts, with or without 8BITMIME, one that refuses the recipient, one that
// drops the connection after the data, and one that never answers.
#include "PrintedPage.h"
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "followup/FollowUpWindow.h"
#include "followup/MailMessage.h"
#include "followup/MailWindow.h"
#include "followup/PasswordStore.h"
#include "followup/Sending.h"
#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "platform/RecordingDesktop.h"
#include "platform/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHostInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolBar>
#include <QDateEdit>
#include <QtTest>

using namespace testsupport;
using followup::FollowUpWindow;
using followup::MailWindow;

namespace {

// Tests for the follow-up sheet and the mail sending, driven through the program's own windows.
// Each test builds a ReadyProgram, then either opens a saved record's sheet through Form1 or opens
// a MailWindow directly over an account written with ApiRegKey and addresses written into the
// application INI. Every dialog answer is queued on p.prompts before the action that raises it,
// and the recorded prompts are checked afterwards. ScriptedServer runs inside the test's event
// loop, so only the QTRY waits let it answer. RealServer runs a Python process and changes the
// default TLS trust until it is destroyed. MemoryStore stands in for the password store for its
// own lifetime.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Reads one INI value with an empty default and passes it through stripNul, so each comparison
// sees the value as the program stored it.
QString ini(const QString& section, const QString& key, const QString& path)
{
    return api_Profiles::stripNul(api_Profiles::readIni(section, key, {}, path));
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    // findChild searches every descendant by object name and returns nullptr when none matches, so
    // a renamed widget turns into a null dereference in the test that uses it.
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The program with a saved record and its follow-up sheet open.
FollowUpWindow* openSheet(ReadyProgram& p, Form1& form)
{
    // A failed start-up gives nullptr, which every caller checks with QVERIFY before touching the
    // sheet.
    if (!form.startUp())
        return nullptr;
    typeIdentity(form, QStringLiteral("dupont"), QStringLiteral("marie"));
    // The record path is queued before the save is triggered, because this first save asks for a
    // file name. The queue is cleared afterwards, so the sheet's later questions start from a
    // fresh queue.
    p.prompts->queue(form.state().recordPath);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    p.prompts->clear();
    form.action(QStringLiteral("mnuSUIVI"))->trigger();
    // findChild returns nullptr when the menu opened no sheet.
    return form.findChild<FollowUpWindow*>();
}

// Types a text as the keyboard does, accented letters included (QTest::keyClicks takes ASCII
// only).
void typeText(QWidget* widget, const QString& text)
{
    // Key_unknown carries no key code, so each character, accented or not, reaches the widget only
    // through the event's text.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The values of the sheet as the screen shows them: the stored values without the group tags.
QStringList screenValues(const followup::SuiviFields& f)
{
    // A value with exactly two bars that does not start with a bar loses its first section: "A
    // terme|11|0000" becomes "11|0000". A value that starts with a bar, or that has another number
    // of bars, is kept whole.
    QStringList values = followup::storedValues(f);
    for (QString& v : values)
        if (v.count(QLatin1Char('|')) == 2 && !v.startsWith(QLatin1Char('|')))
            v = v.section(QLatin1Char('|'), 1);
    return values;
}

// Host, port and user name go through ApiRegKey, where MailWindow reads them. With an empty user
// name, no password is asked when sending.
void setMailAccount(const QString& host, int port, const QString& user)
{
    ApiRegKey::write(QStringLiteral("SMTP"), host);
    ApiRegKey::write(QStringLiteral("SMTP_PORT"), QString::number(port));
    ApiRegKey::write(QStringLiteral("SMTP_USER"), user);
}

// Writes the recipient count under the section's empty key, the selected INDEX, the CC and
// REPLY-TO addresses, and a signature whose lines are joined by bars. The mail window lists the
// recipients sorted: mailWindowKeepsItsSettings writes c, a, b with INDEX 1 and expects b to be
// current.
void setAddresses(const QString& appIni, const QStringList& recipients, int index)
{
    QList<api_Profiles::IniValue> v{{QStringLiteral("DESTINATAIRES"), {}, QString::number(recipients.size())},
                                     {QStringLiteral("DESTINATAIRES"), QStringLiteral("INDEX"), QString::number(index)},
                                     {QStringLiteral("MESSAGERIE"), QStringLiteral("CC"), QStringLiteral("copie@cabinet.test")},
                                     {QStringLiteral("MESSAGERIE"), QStringLiteral("REPLY-TO"), QStringLiteral("moi@cabinet.test")},
                                     {QStringLiteral("MESSAGERIE"), QStringLiteral("SIGNATURE"),
                                      QStringLiteral("Dr Lévêque|Maternité")}};
    // Recipient keys are numbered from 1, while INDEX counts rows from 0.
    for (int i = 0; i < recipients.size(); ++i)
        v.append({QStringLiteral("DESTINATAIRES"), QString::number(i + 1), recipients.at(i)});
    // Every value goes into the file in one write.
    api_Profiles::writeIniValues(v, appIni);
}

// A scripted SMTP server inside the test. Greets with a multi-line reply sent in two pieces and
// answers EHLO with a multi-line reply cut in the middle of a line; then, by its mode: refuses
// the recipient with 550; accepts the message (offering 8BITMIME or not); drops the connection
// once the data is in, without a reply; or, when silent, accepts the connection and never
// answers.
class ScriptedServer : public QObject {
public:
    // Only Accept offers 8BITMIME. RefuseRecipient, AcceptWithout8Bit and DropAfterData all
    // receive the SIZE reply. Silent sends nothing at all.
    enum class Mode { RefuseRecipient, Accept, AcceptWithout8Bit, DropAfterData, Silent };
    // Listening on port 0 lets the system pick a free port, which port() then reports to the test.
    explicit ScriptedServer(Mode mode) : m_mode(mode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        // Each new connection replaces m_socket, so the server tracks only the latest client.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            // In Silent mode the connection is accepted but has no read handler and no greeting,
            // so the client waits until its own time limit or a cancel.
            if (m_mode == Mode::Silent)
                return;
            connect(m_socket, &QTcpSocket::readyRead, this, [this] { onRead(); });
            // The greeting is cut inside its last line. The client must keep reading until it has
            // a whole line before it replies.
            sendInPieces({"220-scripted\r\n220 pr", "et\r\n"});
        });
    }
    // The system-chosen port. It stays 0 only if listen failed.
    quint16 port() const { return m_server.serverPort(); }
    // Null until a client connects. silentServerTimesOut and unsafeAddressRefusedBeforeConnecting
    // use this to tell whether a connection was ever made.
    QTcpSocket* socket() const { return m_socket; }
    // The command lines in arrival order, without their CRLF. Lines inside DATA are not included.
    QStringList received; // the command lines
    // Message lines are kept exactly as sent, each with its CRLF restored, so a dot-stuffed line
    // keeps its extra dot.
    QByteArray data;      // the message after DATA, up to the end-of-data line

private:
    // Writes the first piece at once and schedules the rest 100 ms later, through a timer that
    // captures its own copy of the remaining list. A missing socket or an empty list ends the
    // chain.
    void sendInPieces(QList<QByteArray> pieces)
    {
        if (pieces.isEmpty() || !m_socket)
            return;
        m_socket->write(pieces.takeFirst());
        m_socket->flush();
        // The next piece after a pause, so that the client reads them apart.
        if (!pieces.isEmpty())
            QTimer::singleShot(100, this, [this, pieces] { sendInPieces(pieces); });
    }
    // m_buffer carries any unfinished line across reads, so a command split over two TCP segments
    // is handled only once its CRLF arrives.
    void onRead()
    {
        m_buffer += m_socket->readAll();
        while (m_buffer.contains("\r\n")) {
            // The line is taken without its CRLF. The two extra bytes removed after it are that
            // CRLF.
            const QByteArray line = m_buffer.left(m_buffer.indexOf("\r\n"));
            m_buffer.remove(0, line.size() + 2);
            // While in DATA, a lone "." ends the message and any other line is appended to data.
            // The continue keeps these lines out of received.
            if (m_inData) {
                if (line == ".") {
                    m_inData = false;
                    // The connection drops with no 250 reply, leaving the client with data sent
                    // but no answer. The return ignores anything left in the buffer.
                    if (m_mode == Mode::DropAfterData) {
                        m_socket->disconnectFromHost();
                        return;
                    }
                    sendInPieces({"250 2.0.0 Ok: queued\r\n"});
                } else {
                    data += line + "\r\n";
                }
                continue;
            }
            // Only lines outside DATA are recorded, as Latin-1.
            received.append(QString::fromLatin1(line));
            // Each EHLO reply is cut mid-word, so it can only be read correctly as a whole
            // multi-line reply. Accept joins "8BIT" and "MIME" into 8BITMIME. The other modes join
            // "10" and "00" into SIZE 1000.
            if (line.startsWith("EHLO"))
                sendInPieces({m_mode == Mode::Accept ? "250-scripted\r\n250-8BIT" : "250-scripted\r\n250-SIZE 10",
                              m_mode == Mode::Accept ? "MIME\r\n250 HELP\r\n" : "00\r\n250 HELP\r\n"});
            else if (line.startsWith("MAIL FROM"))
                sendInPieces({"250 2.1.0 Ok\r\n"});
            else if (line.startsWith("RCPT TO"))
                sendInPieces({m_mode == Mode::RefuseRecipient ? "550 5.1.1 <labo@bio.test>: Recipient address rejected\r\n"
                                                              : "250 2.1.5 Ok\r\n"});
            else if (line == "DATA" && m_mode != Mode::RefuseRecipient) {
                // RefuseRecipient never enters DATA, so a DATA line from a client that ignored the
                // 550 falls through to the 500 reply.
                m_inData = true;
                sendInPieces({"354 End data with <CR><LF>.<CR><LF>\r\n"});
            } else if (line == "QUIT") {
                // The reply is written first and the disconnect follows it.
                sendInPieces({"221 2.0.0 Bye\r\n"});
                m_socket->disconnectFromHost();
            } else
                sendInPieces({"500 unexpected\r\n"});
        }
    }
    // Owned by value and listening from construction, so it closes when the server object goes out
    // of scope at the end of the test.
    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    // Bytes after the last complete CRLF line, waiting for the rest of that line.
    QByteArray m_buffer;
    Mode m_mode;
    // True between the 354 reply and the lone "." line.
    bool m_inData = false;
};

// The desktop's secret store in memory, with what was asked of it.
class MemoryStore : public followup::passwords::Store {
public:
    // Installs itself as the password store when built and removes itself when destroyed. A test
    // must create it before any send that reads or writes a password.
    MemoryStore() { followup::passwords::install(this); }
    ~MemoryStore() override { followup::passwords::install(nullptr); }
    // A missing key gives an empty string, since QHash::value falls back to a default-built value.
    // The answer arrives through a zero-delay timer on context, so done always runs after read has
    // returned, as an asynchronous store would.
    void read(QObject* context, const QString& key, std::function<void(const QString&)> done) override
    {
        log.append(QStringLiteral("read ") + key);
        const QString value = passwords.value(key);
        QTimer::singleShot(0, context, [done, value] { done(value); });
    }
    // Every write succeeds. The entry is stored before the callback, so a test can read passwords
    // as soon as the callback has run.
    void write(QObject* context, const QString& key, const QString& password, std::function<void(bool)> done) override
    {
        log.append(QStringLiteral("write ") + key + QLatin1Char(' ') + password);
        passwords.insert(key, password);
        QTimer::singleShot(0, context, [done] { done(true); });
    }
    // Removal takes no callback and happens before the call returns.
    void remove(QObject*, const QString& key) override
    {
        log.append(QStringLiteral("remove ") + key);
        passwords.remove(key);
    }
    // Keyed as the program asks for it; the send tests look up "smtp:moi@localhost".
    QHash<QString, QString> passwords;
    // Each call in order as "read key", "write key password" or "remove key".
    // refusedPasswordAskedAgain compares the whole sequence.
    QStringList log;
};

// A mail window over the given account, its message typed, ready to send.
MailWindow* mailWindow(ReadyProgram& p, quint16 port)
{
    // An empty user name means the scripted servers are never asked for AUTH.
    setMailAccount(QStringLiteral("127.0.0.1"), port, {});
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    // The window has no parent. The tests that send watch it through QPointer and wait for it to
    // disappear after each outcome.
    auto* mail = new MailWindow(p.appIni(), nullptr);
    mail->open();
    // Replacing the untouched default text is what lets the send go past the check that
    // untouchedMessageRefused exercises.
    mail->setMessage(QStringLiteral("abc"));
    return mail;
}

bool hasAiosmtpd()
{
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    // Exit code 0 only when the import succeeded. A start failure, a crash, or no answer within 30
    // s all count as missing.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The aiosmtpd server of tests/smtp_server.py with a certificate of its own, trusted by the
// test when `trusted`: STARTTLS, then AUTH for the user "moi" with the password "s3cret".
class RealServer {
public:
    // With trusted false, the test authority is never added, so the TLS handshake fails
    // certificate verification.
    explicit RealServer(bool trusted) : m_trusted(trusted) {}
    ~RealServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // Closes the server's standard input, waits up to 10 s, and kills the process only if
            // it is still running.
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
        }
        // Puts back the CA list saved in start, so the authority added here cannot leak into later
        // tests.
        if (m_changedCa) {
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setCaCertificates(m_savedCa);
            QSslConfiguration::setDefaultConfiguration(c);
        }
    }
    // Empty when the server runs; otherwise why it could not.
    QString start()
    {
        // Any non-empty reason makes the caller QSKIP rather than fail.
        if (!hasAiosmtpd())
            return QStringLiteral("/usr/bin/python3 lacks aiosmtpd (Debian package python3-aiosmtpd)");
        // Both files live in the temporary directory and disappear with the object.
        const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        // A self-signed key and certificate without a passphrase, valid for localhost and
        // 127.0.0.1. Tests that connect to "localhost" therefore match its name.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
        // A timeout or a non-zero exit from openssl both skip the test.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return QStringLiteral("openssl could not make the test certificate");
        // The test's own authority is trusted for this run, beside the system's.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Saved before any change, and flagged, so the destructor restores the list even when
        // nothing was added.
        m_savedCa = ssl.caCertificates();
        m_changedCa = true;
        if (m_trusted)
            ssl.addCaCertificates(cert);
        QSslConfiguration::setDefaultConfiguration(ssl);
        // The server is given the certificate, the key, the file for the received message, and the
        // one user and password it accepts.
        m_process.start(kPython, {testsupport::sourcePath(QStringLiteral("tests/smtp_server.py")), QStringLiteral("--cert"),
                                  cert, QStringLiteral("--key"), key, QStringLiteral("--out"), out(),
                                  QStringLiteral("--user"), QStringLiteral("moi"), QStringLiteral("--password"),
                                  QStringLiteral("s3cret")});
        // Only the process launch is awaited. The listening port arrives later through port().
        if (!m_process.waitForStarted())
            return QStringLiteral("the server did not start");
        return {};
    }
    // The port, once the server printed it; 0 before.
    int port()
    {
        // At most one line is read per call, and a line that does not start with "PORT " is
        // dropped. Callers poll it inside QTRY until the value is non-zero.
        if (m_port == 0 && m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT "))
                m_port = line.mid(5).toInt();
        }
        return m_port;
    }
    // The message as received. The envelope is written next to it with ".env" appended to the
    // name.
    QString out() const { return m_dir.filePath(QStringLiteral("received.eml")); }

private:
    bool m_trusted;
    QTemporaryDir m_dir;
    QProcess m_process;
    QList<QSslCertificate> m_savedCa;
    bool m_changedCa = false;
    // Stays 0 until a "PORT n" line has been read.
    int m_port = 0;
};

} // namespace

// Each private slot is one test. The _data slots supply rows to the slot of the same name.
class TestFollowUpWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void storedByClicksRestoresToTheSameScreen();
    void commentComesBackAsTyped();
    void lostToFollowUp_data();
    void lostToFollowUp();
    void listsAndFirstNames();
    void htmlPageOnClipboard();
    void rightToolbarClipAndPrint();
    void mailWindowKeepsItsSettings();
    void signatureKeepsItsBars();
    void untouchedMessageRefused();
    void sentToRealServer_data();
    void sentToRealServer();
    void refusedPasswordAskedAgain();
    void refusedPasswordNotKept();
    void recipientRefusedByScriptedServer();
    void headerAndBodyAsTheServerTakesThem_data();
    void headerAndBodyAsTheServerTakesThem();
    void connectionLostAfterTheData();
    void encryptionRequired_data();
    void encryptionRequired();
    void accountSettingsAskForEncryption_data();
    void accountSettingsAskForEncryption();
    void silentServerTimesOut();
    void programClosedDuringASend();
    void silentServerCancelled();
    void unsafeAddressRefusedBeforeConnecting();
};

// Runs once before all tests. Tests that need a password store install MemoryStore instead.
void TestFollowUpWindow::initTestCase()
{
    // No desktop secret store in tests: the password is asked for at each send.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmarine-test-bus");
}

// Sets the sheet by clicks, saves it, checks each stored line, reopens the sheet, and compares
// what it shows. Then it switches to twins and changes records without keeping the changes.
void TestFollowUpWindow::storedByClicksRestoresToTheSameScreen()
{
    ReadyProgram p(false);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    QVERIFY(sheet->isVisible());
    // A new sheet follows the patient: "Perdue de vue" is not ticked, the details are shown.
    QVERIFY(!child<QCheckBox>(sheet, "c_perdue")->isChecked());
    QVERIFY(!child<QWidget>(sheet, "frameMAIN")->isHidden());
    // No delivery date until one is given.
    QCOMPARE(child<QDateEdit>(sheet, "Dt_Date")->text().trimmed(), QString());
    // Each click below shows up in one stored line, checked after the save.
    child<QRadioButton>(sheet, "GO_3")->click();
    child<QRadioButton>(sheet, "AO_0")->click();
    // The caryotype frame is expected to be shown once AO_0 is chosen.
    QVERIFY(!child<QWidget>(sheet, "frameCARYO")->isHidden());
    child<QRadioButton>(sheet, "CO_2")->click();
    child<QCheckBox>(sheet, "IC_1")->click();
    child<QRadioButton>(sheet, "NS_1")->click();
    child<QComboBox>(sheet, "NPrenom")->setEditText(QStringLiteral("Julie"));
    child<QPlainTextEdit>(sheet, "txtNOTE")->setPlainText(QStringLiteral("ligne 1\nligne 2"));
    // The clicks mark the sheet modified, and saving clears the mark.
    QVERIFY(sheet->isModified());
    sheet->command(QStringLiteral("mnuSAVE"))->trigger();
    QVERIFY(!sheet->isModified());

    const QString file = form.state().recordFile;
    const QString s = QStringLiteral("FICHE SUIVI");
    QCOMPARE(ini(s, QStringLiteral("DOSSIER"), file), QStringLiteral("OK|0|"));
    // A conception by "IA": its tag, no character of its own.
    QCOMPARE(ini(s, QStringLiteral("GROSSESSE"), file), QStringLiteral("3|0|000"));
    // The expected stored lines are compared whole, so any change to their layout fails here.
    QCOMPARE(ini(s, QStringLiteral("AMNIOCENTESE"), file), QStringLiteral("0||100"));
    QCOMPARE(ini(s, QStringLiteral("CARYOTYPE"), file), QStringLiteral("2||00100000000"));
    QCOMPARE(ini(s, QStringLiteral("ISSUE DE GROSSESSE"), file), QStringLiteral("A terme|11|0000"));
    QCOMPARE(ini(s, QStringLiteral("NOUVEAUNE SEXE"), file), QStringLiteral("1||01000"));
    QCOMPARE(ini(s, QStringLiteral("COMMENTAIRE"), file), QStringLiteral("ligne 1|ligne 2"));
    QCOMPARE(ini(s, QStringLiteral("ACCOUCHEMENT_DATE"), file), QString());
    // Kept to be compared against the reopened sheet.
    const followup::SuiviFields before = sheet->fields();

    sheet->command(QStringLiteral("mnuZORVEL"))->trigger();
    // QTRY, because the sheet goes away only after its close has run through the event loop.
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    form.action(QStringLiteral("mnuSUIVI"))->trigger();
    FollowUpWindow* again = form.findChild<FollowUpWindow*>();
    QVERIFY(again);
    // Compared as the screen shows them, so the group tags take no part in the comparison.
    QCOMPARE(screenValues(again->fields()), screenValues(before));
    QCOMPARE(again->fields().delivery, before.delivery);
    QVERIFY(!child<QWidget>(again, "frameMAIN")->isHidden());
    QVERIFY(child<QRadioButton>(again, "GO_3")->isChecked());
    QVERIFY(!child<QRadioButton>(again, "GO_0")->isChecked());
    QVERIFY(!child<QWidget>(again, "frameCARYO")->isHidden());
    QVERIFY(!child<QWidget>(again, "frameAmnioSuites")->isHidden());
    QCOMPARE(child<QPlainTextEdit>(again, "txtNOTE")->toPlainText(), QStringLiteral("ligne 1\nligne 2"));
    // A freshly restored sheet is not modified.
    QVERIFY(!again->isModified());
    QVERIFY(p.prompts->failures().isEmpty());

    // Twins: "M" and "F" give way to the pairs, and the summary names the pair chosen.
    child<QCheckBox>(again, "GC")->click();
    // GC, once ticked, hides the single-sex choice NS_0 and shows the pair NS_4.
    QVERIFY(child<QRadioButton>(again, "NS_0")->isHidden());
    QVERIFY(!child<QRadioButton>(again, "NS_4")->isHidden());
    child<QRadioButton>(again, "NS_4")->click();
    QVERIFY(again->texteSUIVI().contains(QStringLiteral("    » Sexe = M+F (Julie)")));

    // Another record becomes current: the sheet's changes are the record's, so the one
    // question comes first; not kept, the sheet closes and writes nothing into either file.
    const QByteArray stored = readBytes(file);
    // "no" declines keeping the sheet's changes and "ok" answers the next prompt. The file is then
    // compared byte for byte.
    p.prompts->queue(QStringLiteral("no"));
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuNEW"))->trigger();
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    QCOMPARE(readBytes(file), stored);
}

// Every character typed in the comment comes back after the sheet is saved and opened again.
void TestFollowUpWindow::commentComesBackAsTyped()
{
    ReadyProgram p(false);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    auto* note = child<QPlainTextEdit>(sheet, "txtNOTE");
    note->setFocus();
    // keyClicks is enough here, since the text is ASCII only.
    QTest::keyClicks(note, QStringLiteral("TA 12|8"));
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, QStringLiteral("TA 12\\|8 \\ fin|"));
    const QString typed = QStringLiteral("TA 12|8\nTA 12\\|8 \\ fin|");
    QCOMPARE(note->toPlainText(), typed);
    sheet->command(QStringLiteral("mnuSAVE"))->trigger();
    // The form every reader of the section knows stays as it was.
    QCOMPARE(ini(QStringLiteral("FICHE SUIVI"), QStringLiteral("COMMENTAIRE"), form.state().recordFile),
             QStringLiteral("TA 12|8|TA 12\\|8 \\ fin|"));
    sheet->command(QStringLiteral("mnuZORVEL"))->trigger();
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    form.action(QStringLiteral("mnuSUIVI"))->trigger();
    FollowUpWindow* again = form.findChild<FollowUpWindow*>();
    QVERIFY(again);
    QCOMPARE(child<QPlainTextEdit>(again, "txtNOTE")->toPlainText(), typed);
    QVERIFY(!again->isModified());
    QVERIFY(p.prompts->failures().isEmpty());
}

// Rows: the box left alone gives "OK|0|", and one click gives "Perdue de vue|1|".
void TestFollowUpWindow::lostToFollowUp_data()
{
    QTest::addColumn<bool>("click");
    QTest::addColumn<QString>("dossier");
    QTest::newRow("untouched") << false << "OK|0|";
    QTest::newRow("ticked by a click") << true << "Perdue de vue|1|";
}

void TestFollowUpWindow::lostToFollowUp()
{
    QFETCH(bool, click);
    QFETCH(QString, dossier);
    ReadyProgram p(false);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    if (click)
        child<QCheckBox>(sheet, "c_perdue")->click();
    sheet->command(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(ini(QStringLiteral("FICHE SUIVI"), QStringLiteral("DOSSIER"), form.state().recordFile), dossier);
    // The summary lines are separated by CRLF.
    const QStringList lines = sheet->texteSUIVI().split(QStringLiteral("\r\n"));
    if (!click) {
        // Without the tick, the marker line must not appear anywhere in the summary.
        QVERIFY(!lines.contains(QStringLiteral("    » PERDUE DE VUE")));
        return;
    }
    // With the tick, the summary ends with an empty line, the marker line, and another empty line,
    // nine lines in all for a fresh sheet.
    QCOMPARE(lines.mid(lines.size() - 3), (QStringList{QString(), QStringLiteral("    » PERDUE DE VUE"), QString()}));
    QCOMPARE(lines.size(), 9);
}

void TestFollowUpWindow::listsAndFirstNames()
{
    ReadyProgram p(false);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    // The same place typed in two cases and confirmed twice must make one entry, in capitals.
    auto* lieu = child<QComboBox>(sheet, "LIEU");
    lieu->setEditText(QStringLiteral("clinique du port"));
    QTest::keyClick(lieu->lineEdit(), Qt::Key_Return);
    lieu->setEditText(QStringLiteral("Clinique Du Port"));
    QTest::keyClick(lieu->lineEdit(), Qt::Key_Return);
    QCOMPARE(lieu->count(), 1);
    QCOMPARE(lieu->itemText(0), QStringLiteral("CLINIQUE DU PORT"));
    auto* prenom = child<QComboBox>(sheet, "NPrenom");
    // The first name is confirmed once, then set again unconfirmed before three saves.
    prenom->setEditText(QStringLiteral("Julie"));
    QTest::keyClick(prenom->lineEdit(), Qt::Key_Return);
    prenom->setEditText(QStringLiteral("Julie"));
    for (int i = 0; i < 3; ++i)
        sheet->command(QStringLiteral("mnuSAVE"))->trigger();
    // MATERNITES.TXT holds the place once, followed by CRLF.
    QCOMPARE(readBytes(p.config() + QStringLiteral("/MATERNITES.TXT")), QByteArray("CLINIQUE DU PORT\r\n"));
    const QString prenoms = p.config() + QStringLiteral("/PRENOMS.INI");
    // The section named after the first name is expected to read 3 after the three saves. Its key
    // for the record holds the record's date as dd/MM/yyyy.
    QCOMPARE(ini(QStringLiteral("Julie"), {}, prenoms), QStringLiteral("3"));
    QCOMPARE(ini(QStringLiteral("Julie"), form.state().recordName, prenoms),
             form.snapshot().DT_DATE.toString(QStringLiteral("dd/MM/yyyy")));
    sheet->close();
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    // Checked only after the sheet closed: the PRENOMS list then holds one name, in capitals.
    QCOMPARE(ini(QStringLiteral("PRENOMS"), {}, prenoms), QStringLiteral("1"));
    QCOMPARE(ini(QStringLiteral("PRENOMS"), QStringLiteral("1"), prenoms), QStringLiteral("JULIE"));
    // The next sheet offers the place again.
    form.action(QStringLiteral("mnuSUIVI"))->trigger();
    FollowUpWindow* next = form.findChild<FollowUpWindow*>();
    QVERIFY(next);
    // Index 0 means the saved place is the first entry offered by the next sheet.
    QCOMPARE(child<QComboBox>(next, "LIEU")->findText(QStringLiteral("CLINIQUE DU PORT")), 0);
    QVERIFY(p.prompts->failures().isEmpty());
}

void TestFollowUpWindow::htmlPageOnClipboard()
{
    // The guard records what the program asks the desktop to open, instead of opening it.
    desktop::RecordingDesktopGuard desktop;
    ReadyProgram p(false);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    sheet->command(QStringLiteral("mnuHTML"))->trigger();
    // The page is written to the work directory under the record's name followed by "(suivi).htm".
    const QString path = p.work + QStringLiteral("/") + form.state().recordName + QStringLiteral("(suivi).htm");
    QVERIFY(QFile::exists(path));
    // The failure message lists every recorded desktop call.
    QVERIFY2(desktop->calls().join(QLatin1Char('\n')).contains(path), qPrintable(desktop->calls().join(QLatin1Char('\n'))));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard carries both an HTML form, with the table cells, and a plain-text form without
    // any TD tags.
    QVERIFY(data && data->hasHtml() && data->hasText());
    QVERIFY(data->html().contains(QStringLiteral("<TH bgcolor=silver>AMNIOCENTESE</TH><TD>Non</TD>")));
    QVERIFY(data->text().contains(QStringLiteral("AMNIOCENTESE")));
    QVERIFY(!data->text().contains(QStringLiteral("<TD>")));
}

void TestFollowUpWindow::rightToolbarClipAndPrint()
{
    QTemporaryDir prints;
    qputenv("VELMARINE_PRINT_DIR", prints.path().toUtf8());
    // The guard unsets the variable even when a QVERIFY returns early, so later tests do not print
    // into this directory.
    auto unset = qScopeGuard([] { qunsetenv("VELMARINE_PRINT_DIR"); });
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    // Shown first, so the check that the toolbar hides it means something.
    form.show();
    typeIdentity(form, QStringLiteral("dupont"), QStringLiteral("marie"));
    // The right toolbar's rule: the record is saved (through the save dialog the first time)
    // and the main window hidden while the sheet is open.
    p.prompts->queue(form.state().recordPath);
    // The record has no file yet, so the queued path answers the save dialog before the sheet
    // opens.
    form.command(QStringLiteral("Toolbar2/Mail"))->trigger();
    FollowUpWindow* sheet = form.findChild<FollowUpWindow*>();
    QVERIFY(sheet && sheet->isVisible());
    QVERIFY(!form.isVisible());
    QVERIFY(QFile::exists(form.state().recordFile));
    QVERIFY(!sheet->isModified());
    child<QCheckBox>(sheet, "c_perdue")->click(); // a value of the sheet like any other
    QVERIFY(sheet->isModified());
    // Clicking the box back and then choosing AO_2 leaves the sheet modified for the close below.
    child<QCheckBox>(sheet, "c_perdue")->click();
    child<QRadioButton>(sheet, "AO_2")->click();
    QVERIFY(sheet->isModified());

    // After the clear, the clip question is the first recorded prompt.
    p.prompts->clear();
    p.prompts->queue(QStringLiteral("ok"));
    sheet->command(QStringLiteral("Clip"))->trigger();
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("COPIER AU PRESSE PAPIER ?"));
    QCOMPARE(QGuiApplication::clipboard()->text(), sheet->texteSUIVI());

    p.prompts->queue(QStringLiteral("ok"));
    sheet->command(QStringLiteral("mnuPRINT"))->trigger();
    QCOMPARE(p.prompts->records().at(1).text, QStringLiteral("Voulez vous imprimer le formulaire ?"));
    // One PDF in the print directory means one print job.
    QCOMPARE(QDir(prints.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
    // The toolbar is still shown after printing.
    QVERIFY(!child<QToolBar>(sheet, "Toolbar1")->isHidden());
    // The whole sheet is printed, laid out to the page, whatever the window's size.
    const PrintedPage whole = readPrintIn(prints.path());
    // The second print goes to its own directory after the window is shrunk, and the variable is
    // then pointed back at the first directory.
    QTemporaryDir smallPrints;
    qputenv("VELMARINE_PRINT_DIR", smallPrints.path().toUtf8());
    sheet->resize(420, 260);
    p.prompts->queue(QStringLiteral("ok"));
    sheet->command(QStringLiteral("mnuPRINT"))->trigger();
    qputenv("VELMARINE_PRINT_DIR", prints.path().toUtf8());
    const PrintedPage small = readPrintIn(smallPrints.path());
    QVERIFY(whole.loaded && small.loaded);
    // The shrunken window still prints on one page, pixel for pixel the same as the first print.
    QCOMPARE(small.pages, 1);
    QVERIFY(small.image == whole.image);

    // Closing a modified sheet asks, then the main window comes back.
    p.prompts->queue(QStringLiteral("cancel"));
    // The close question is prompt 3, after the clip question and the two print questions.
    // "cancel" closes the sheet without saving it.
    sheet->command(QStringLiteral("Close"))->trigger();
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    QCOMPARE(p.prompts->records().at(3).title, QStringLiteral("Les données de suivi ont été modifiées"));
    QVERIFY(form.isVisible());
    // No NOMBRE key was written under FICHE SUIVI.
    QVERIFY(!api_Profiles::findIni(QStringLiteral("FICHE SUIVI"), QStringLiteral("NOMBRE"), form.state().recordFile));
    // Nor is anything of the sheet left in the record.
    QVERIFY(!form.isModified());
    QVERIFY(p.prompts->failures().isEmpty());
}

void TestFollowUpWindow::mailWindowKeepsItsSettings()
{
    ReadyProgram p(false);
    // smtp.test is never contacted, since this test only opens and closes the window.
    setMailAccount(QStringLiteral("smtp.test"), 25, {});
    setAddresses(p.appIni(), {QStringLiteral("c@labo.test"), QStringLiteral("a@labo.test"), QStringLiteral("b@labo.test")}, 1);
    {
        auto* mail = new MailWindow(p.appIni(), nullptr);
        mail->open();
        auto* list = child<QListWidget>(mail, "txtDestinataires");
        QCOMPARE(list->count(), 3);
        // INDEX 1 selects b among the sorted a, b, c.
        QCOMPARE(list->currentItem()->text(), QStringLiteral("b@labo.test"));
        // The stored bars become line breaks in the box.
        QCOMPARE(child<QPlainTextEdit>(mail, "txtSignature")->toPlainText(), QStringLiteral("Dr Lévêque\nMaternité"));
        list->setCurrentRow(2);
        child<QPlainTextEdit>(mail, "txtSignature")->setPlainText(QStringLiteral("Dr A\nCabinet B"));
        // mnuQUIT deletes the window, so only the guard can tell when it is gone.
        QPointer<MailWindow> guard(mail);
        mail->command(QStringLiteral("mnuQUIT"))->trigger();
        QTRY_VERIFY(!guard);
    }
    // Quitting writes back the signature with its lines joined by bars, and the chosen row as
    // INDEX.
    QCOMPARE(ini(QStringLiteral("MESSAGERIE"), QStringLiteral("SIGNATURE"), p.appIni()), QStringLiteral("Dr A|Cabinet B"));
    QCOMPARE(ini(QStringLiteral("DESTINATAIRES"), QStringLiteral("INDEX"), p.appIni()), QStringLiteral("2"));
    auto* mail = new MailWindow(p.appIni(), nullptr);
    mail->open();
    // Reopened, row 2 of the sorted list is c.
    QCOMPARE(child<QListWidget>(mail, "txtDestinataires")->currentItem()->text(), QStringLiteral("c@labo.test"));
    QCOMPARE(child<QPlainTextEdit>(mail, "txtSignature")->toPlainText(), QStringLiteral("Dr A\nCabinet B"));
    // The window has no parent, so the test deletes it itself.
    delete mail;
    QVERIFY(p.prompts->failures().isEmpty());
}

// A bar typed in the signature comes back as typed; SIGNATURE keeps its lines joined by bars.
void TestFollowUpWindow::signatureKeepsItsBars()
{
    ReadyProgram p(false);
    setMailAccount(QStringLiteral("smtp.test"), 25, {});
    setAddresses(p.appIni(), {QStringLiteral("a@labo.test")}, 0);
    QPointer<MailWindow> mail = new MailWindow(p.appIni(), nullptr);
    mail->open();
    auto* signature = child<QPlainTextEdit>(mail, "txtSignature");
    signature->clear();
    signature->setFocus();
    QTest::keyClicks(signature, QStringLiteral("Dr A | Cabinet B"));
    QTest::keyClick(signature, Qt::Key_Return);
    QTest::keyClicks(signature, QStringLiteral("Lyon"));
    mail->command(QStringLiteral("mnuQUIT"))->trigger();
    QTRY_VERIFY(!mail);
    QCOMPARE(ini(QStringLiteral("MESSAGERIE"), QStringLiteral("SIGNATURE"), p.appIni()), QStringLiteral("Dr A | Cabinet B|Lyon"));
    // A window on the stack. It is destroyed at the end of the test and never sends.
    MailWindow again(p.appIni(), nullptr);
    again.open();
    QCOMPARE(child<QPlainTextEdit>(&again, "txtSignature")->toPlainText(), QStringLiteral("Dr A | Cabinet B\nLyon"));
    QVERIFY(p.prompts->failures().isEmpty());
}

void TestFollowUpWindow::untouchedMessageRefused()
{
    ReadyProgram p(false);
    // Port 1 on the loopback address; no connection is expected, since sending() must stay null.
    setMailAccount(QStringLiteral("127.0.0.1"), 1, {});
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    MailWindow mail(p.appIni(), nullptr);
    mail.open();
    // A newly opened window shows kUntouchedMessage in its message box.
    QCOMPARE(child<QPlainTextEdit>(&mail, "txtContenu")->toPlainText(), followup::kUntouchedMessage);
    // Both the untouched text and an empty message are refused. Each attempt shows one prompt and
    // starts no send.
    for (const QString& text : {followup::kUntouchedMessage, QString()}) {
        child<QPlainTextEdit>(&mail, "txtContenu")->setPlainText(text);
        p.prompts->queue(QStringLiteral("ok"));
        mail.command(QStringLiteral("mnuFILE_SEND"))->trigger();
        QVERIFY(!mail.sending());
        QCOMPARE(p.prompts->records().last().text, QStringLiteral("Veuillez d'abord entrer votre message..."));
    }
    // Exactly two prompts, one per attempt, so no confirmation or password question slipped in.
    QCOMPARE(p.prompts->records().size(), 2);
}

// The trusted row must deliver the message. The untrusted row must stop at the TLS check with
// nothing sent.
void TestFollowUpWindow::sentToRealServer_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("certificate trusted") << true;
    QTest::newRow("certificate of no known authority") << false;
}

void TestFollowUpWindow::sentToRealServer()
{
    QFETCH(bool, trusted);
    RealServer server(trusted);
    if (const QString why = server.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // Up to 30 s for the Python server to print its port.
    QTRY_VERIFY_WITH_TIMEOUT(server.port() > 0, 30000);
    const QString out = server.out();

    // The fixed clock makes the date in the default subject predictable.
    ReadyProgram p(false, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    MemoryStore store;
    // "localhost" matches the certificate's name. The password store key, "smtp:moi@localhost", is
    // built from this user and host.
    setMailAccount(QStringLiteral("localhost"), server.port(), QStringLiteral("moi"));
    // The doctor's name shows up as the display name of To, encoded as UTF-8.
    ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), QStringLiteral("DR DUPRÉ"));
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    // A line holding a lone "." would end the data early without dot-stuffing.
    child<QPlainTextEdit>(sheet, "txtNOTE")->setPlainText(QStringLiteral("Suites simples.\n.\n.fin"));
    // Captured before sending, to build the expected body below.
    const QString summary = sheet->texteSUIVI();

    p.prompts->queue(QStringLiteral("ok"));           // the message shown before sending
    p.prompts->queueText(QStringLiteral("s3cret"));   // nothing stored yet: the password is asked
    p.prompts->queue(QStringLiteral("ok"));           // "Le message a été transmis.", or the TLS error
    sheet->command(QStringLiteral("mnuMAIL"))->trigger();
    // The mail window opened by mnuMAIL is tracked through a QPointer.
    QPointer<MailWindow> mail = sheet->mailWindow();
    QVERIFY(mail);
    // The subject box holds the subject sent.
    auto* objet = child<QLineEdit>(mail, "txtObjet");
    // The default subject joins a fixed prefix, kSenderName and the date.
    QCOMPARE(objet->text(), QStringLiteral("[Suivi de Triplo Test] - ") + followup::kSenderName + QStringLiteral(" - 05/03/2026"));
    // Everything is selected, so typing replaces the default subject.
    objet->selectAll();
    typeText(objet, QStringLiteral("Suivi de Mme Lévêque"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    if (!trusted) {
        // The certificate fails the check: the socket's error is shown, nothing of the message
        // nor the password leaves, and the user cancels, told that nothing was sent.
        QTRY_COMPARE_WITH_TIMEOUT(p.prompts->records().size(), 3, 60000);
        QCOMPARE(p.prompts->records().at(2).title, QStringLiteral("Envoi de la fiche"));
        QCOMPARE(p.prompts->records().at(2).icon, prompts::Icon::Error);
        QVERIFY(p.prompts->records().at(2).text.endsWith(QStringLiteral("\r\n\r\nRien n'a été envoyé.")));
        QVERIFY(mail && mail->sending());
        QCOMPARE(mail->sending()->state(), 3);
        // "yes" confirms the cancel question that the click below raises.
        p.prompts->queue(QStringLiteral("yes"));
        child<QPushButton>(mail->sending(), "cmdCancel")->click();
        QTRY_VERIFY(!mail);
        QCOMPARE(p.prompts->records().at(3).text, QStringLiteral("Annuler l'envoi du message ?\r\nRien n'a encore été envoyé."));
        QVERIFY(p.prompts->failures().isEmpty());
        // No received file and no stored password: neither the message nor the password reached
        // the server.
        QVERIFY(!QFile::exists(out));
        QVERIFY(store.passwords.isEmpty());
        return;
    }
    // On success the mail window closes by itself, within 60 s.
    QTRY_VERIFY_WITH_TIMEOUT(!mail, 60000);

    const QList<prompts::PromptRecord>& records = p.prompts->records();
    QVERIFY(p.prompts->failures().isEmpty());
    QCOMPARE(records.last().text, QStringLiteral("Le message a été transmis."));
    // QTRY, because the server writes the envelope file after the message.
    QTRY_VERIFY(QFile::exists(out + QStringLiteral(".env")));

    // The expected message comes from the same buildMessage, with From and Reply-To both set to
    // the REPLY-TO address.
    followup::MailInput in;
    in.subject = QStringLiteral("Suivi de Mme Lévêque");
    in.from = in.replyTo = QStringLiteral("moi@cabinet.test");
    in.to = QStringLiteral("labo@bio.test");
    in.cc = QStringLiteral("copie@cabinet.test");
    in.doctor = QStringLiteral("DR DUPRÉ");
    in.body = followup::mailBody(summary, QStringLiteral("Dr Lévêque\nMaternité"));
    const QByteArray received = readBytes(out);
    // The received file equals the built message plus one final CRLF.
    QCOMPARE(received, followup::buildMessage(in) + "\r\n");
    // Header texts are UTF-8 encoded words in Q encoding, while the body uses windows-1252, as the
    // next checks show.
    QVERIFY(received.contains("\r\nSubject: =?UTF-8?Q?Suivi_de_Mme_L=C3=A9v=C3=AAque?=\r\n"));
    QVERIFY(received.contains("\r\nTo: =?UTF-8?Q?DR_DUPR=C3=89?= <labo@bio.test>\r\n"));
    QVERIFY(received.contains("\r\nContent-Type: text/plain; charset=windows-1252\r\n"));
    // After the exchange, the dot-starting lines come back exactly as typed in the note.
    QVERIFY(received.contains("\xbb Suites simples.\r\n.\r\n.fin\r\n"));
    QVERIFY(received.contains("Dr L\xe9v\xeaque\r\nMaternit\xe9\r\n"));
    // The envelope lists the CC address as a second recipient, and it records AUTH as the user and
    // TLS as used.
    QCOMPARE(readBytes(out + QStringLiteral(".env")),
             QByteArray("FROM moi@cabinet.test\nTO labo@bio.test copie@cabinet.test\nAUTH moi\nTLS yes\n"));
    // The password accepted is kept; once the mail window is gone the sheet is saved.
    QCOMPARE(store.passwords.value(QStringLiteral("smtp:moi@localhost")), QStringLiteral("s3cret"));
    // The sheet's DOSSIER line is in the record once the mail window is gone.
    QCOMPARE(ini(QStringLiteral("FICHE SUIVI"), QStringLiteral("DOSSIER"), form.state().recordFile),
             QStringLiteral("OK|0|"));
}

// A stored password the server refuses is taken out of the store and asked for again; the new
// one is kept once the server accepted it.
void TestFollowUpWindow::refusedPasswordAskedAgain()
{
    RealServer server(true);
    if (const QString why = server.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(server.port() > 0, 30000);
    ReadyProgram p(false);
    MemoryStore store;
    const QString key = QStringLiteral("smtp:moi@localhost");
    // A wrong password is already stored, so the first attempt reads it without asking.
    store.passwords.insert(key, QStringLiteral("ancien"));
    setMailAccount(QStringLiteral("localhost"), server.port(), QStringLiteral("moi"));
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    QPointer<MailWindow> mail = new MailWindow(p.appIni(), nullptr);
    mail->open();
    mail->setMessage(QStringLiteral("abc"));
    p.prompts->queue(QStringLiteral("ok"));           // the message
    p.prompts->queue(QStringLiteral("ok"));           // the refusal
    p.prompts->queueText(QStringLiteral("s3cret"));   // asked again
    p.prompts->queue(QStringLiteral("ok"));           // "Le message a été transmis."
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!mail, 60000);
    QVERIFY(p.prompts->failures().isEmpty());
    const QList<prompts::PromptRecord>& r = p.prompts->records();
    // Four prompts: the message, the refusal, the new password question, and the confirmation.
    QCOMPARE(r.size(), 4);
    QCOMPARE(r.at(1).text, QStringLiteral("Le serveur a refusé l'identifiant ou le mot de passe : rien n'a été envoyé."));
    QCOMPARE(r.at(2).title, QStringLiteral("MOT DE PASSE DE LA MESSAGERIE"));
    QCOMPARE(r.at(3).text, QStringLiteral("Le message a été transmis."));
    // The store is read once, the refused password removed, and the accepted one written. Nothing
    // else touches the store.
    QCOMPARE(store.log, (QStringList{QStringLiteral("read ") + key, QStringLiteral("remove ") + key,
                                     QStringLiteral("write ") + key + QStringLiteral(" s3cret")}));
    QTRY_VERIFY(QFile::exists(server.out() + QStringLiteral(".env")));
}

// A password refused again and again is never kept; cancelling the question ends the send.
void TestFollowUpWindow::refusedPasswordNotKept()
{
    RealServer server(true);
    if (const QString why = server.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(server.port() > 0, 30000);
    ReadyProgram p(false);
    MemoryStore store;
    setMailAccount(QStringLiteral("localhost"), server.port(), QStringLiteral("moi"));
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    QPointer<MailWindow> mail = new MailWindow(p.appIni(), nullptr);
    mail->open();
    mail->setMessage(QStringLiteral("abc"));
    // Answers in order: the message, a wrong password, the refusal, another wrong one, the
    // refusal, then cancel on the third password question. That makes six prompts.
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queueText(QStringLiteral("faux"));
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queueText(QStringLiteral("encore faux"));
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queue(QStringLiteral("cancel"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!mail, 60000);
    QVERIFY(p.prompts->failures().isEmpty());
    QCOMPARE(p.prompts->records().size(), 6);
    // No password was accepted, so nothing was written to the store.
    QVERIFY(store.passwords.isEmpty());
    QVERIFY(!QFile::exists(server.out()));
}

void TestFollowUpWindow::recipientRefusedByScriptedServer()
{
    ScriptedServer server(ScriptedServer::Mode::RefuseRecipient);
    ReadyProgram p(false);
    // The guard becomes null when the window closes after the error.
    QPointer<MailWindow> guard = mailWindow(p, server.port());
    p.prompts->queue(QStringLiteral("ok")); // the message
    p.prompts->queue(QStringLiteral("ok")); // the transmission error
    guard->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 30000);
    QVERIFY(p.prompts->failures().isEmpty());
    const QList<prompts::PromptRecord>& r = p.prompts->records();
    QCOMPARE(r.size(), 2);
    QCOMPARE(r.at(1).title, QStringLiteral("Erreur de transmission"));
    // The server's own reply line is quoted whole inside the error text.
    QCOMPARE(r.at(1).text, QStringLiteral("Merci de noter la ligne suivante et de la montrer à l'administrateur réseau:\r\n\r\n"
                                          "550 5.1.1 <labo@bio.test>: Recipient address rejected\r\n\r\n"
                                          "Rien n'a été envoyé."));
    // The split greeting and EHLO replies were each read whole: one EHLO, and nothing after
    // the refused recipient.
    QCOMPARE(server.received, (QStringList{QStringLiteral("EHLO ") + QHostInfo::localHostName(),
                                           QStringLiteral("MAIL FROM:<moi@cabinet.test>"),
                                           QStringLiteral("RCPT TO:<labo@bio.test>")}));
}

// The header's texts encoded, and the body 8-bit when the server offers 8BITMIME,
// quoted-printable otherwise.
void TestFollowUpWindow::headerAndBodyAsTheServerTakesThem_data()
{
    // The mode is stored as an int, so the column needs no metatype for the enum.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("mailFrom");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("signature");
    QTest::newRow("8BITMIME") << int(ScriptedServer::Mode::Accept) << "MAIL FROM:<moi@cabinet.test> BODY=8BITMIME"
                              << QByteArray("8bit") << QByteArray("Dr L\xe9v\xeaque\r\nMaternit\xe9\r\n");
    QTest::newRow("no 8BITMIME") << int(ScriptedServer::Mode::AcceptWithout8Bit) << "MAIL FROM:<moi@cabinet.test>"
                                 << QByteArray("quoted-printable") << QByteArray("Dr L=E9v=EAque\r\nMaternit=E9\r\n");
}

void TestFollowUpWindow::headerAndBodyAsTheServerTakesThem()
{
    QFETCH(int, mode);
    QFETCH(QString, mailFrom);
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, signature);
    // Braces, so the converted int builds a ScriptedServer rather than being read as a
    // declaration.
    ScriptedServer server{ScriptedServer::Mode(mode)};
    ReadyProgram p(false, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), QStringLiteral("DR DUPRÉ"));
    QPointer<MailWindow> mail = mailWindow(p, server.port());
    auto* objet = child<QLineEdit>(mail, "txtObjet");
    objet->selectAll();
    // typeText, because the subject holds accented letters.
    typeText(objet, QStringLiteral("Échographie à revoir"));
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queue(QStringLiteral("ok"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!mail, 30000);
    QVERIFY(p.prompts->failures().isEmpty());
    QCOMPARE(p.prompts->records().last().text, QStringLiteral("Le message a été transmis."));
    // The second command line is MAIL FROM. BODY=8BITMIME is added only when the server offered
    // 8BITMIME. value() gives an empty string when the line is missing, so a short exchange fails
    // the comparison instead of crashing.
    QCOMPARE(server.received.value(1), mailFrom);
    QVERIFY2(server.data.contains("\r\nTo: =?UTF-8?Q?DR_DUPR=C3=89?= <labo@bio.test>\r\n"), server.data.constData());
    QVERIFY(server.data.contains("\r\nSubject: =?UTF-8?Q?=C3=89chographie_=C3=A0_revoir?=\r\n"));
    QVERIFY(server.data.contains("\r\nContent-Transfer-Encoding: " + encoding + "\r\n"));
    // The data ends with the encoded signature, then an empty line.
    QVERIFY(server.data.endsWith("\r\n" + signature + "\r\n\r\n"));
}

// A connection lost once the data went out: only then is the outcome uncertain.
void TestFollowUpWindow::connectionLostAfterTheData()
{
    ScriptedServer server(ScriptedServer::Mode::DropAfterData);
    ReadyProgram p(false);
    QPointer<MailWindow> mail = mailWindow(p, server.port());
    // One "ok" for the message and one for the warning about the lost connection.
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queue(QStringLiteral("ok"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!mail, 30000);
    QVERIFY(p.prompts->failures().isEmpty());
    QCOMPARE(p.prompts->records().size(), 2);
    const prompts::PromptRecord& r = p.prompts->records().at(1);
    // A Warning icon, unlike the Error icon used for the TLS failure.
    QCOMPARE(r.icon, prompts::Icon::Warning);
    QVERIFY2(r.text.endsWith(QStringLiteral("\r\n\r\nImpossible de savoir si le message a été envoyé.\r\n"
                                            "Il est cependant conseillé de réessayer.\r\n"
                                            "Si le problème persiste, réessayez ultérieurement ou contactez directement "
                                            "un responsable pour lui indiquer ce problème.")),
             qPrintable(r.text));
    // DropAfterData does not offer 8BITMIME, so the body, with its line of 37 dashes before the
    // signature, arrives quoted-printable.
    QVERIFY(server.data.endsWith("abc\r\n\r\n" + QByteArray(37, '-') + "\r\nDr L=E9v=EAque\r\nMaternit=E9\r\n\r\n\r\n"));
}

// "Exiger une connexion chiffrée": a server without STARTTLS gets nothing but the greeting.
void TestFollowUpWindow::encryptionRequired_data()
{
    // SMTP_CHIFFRE holds "Vrai", "Faux" or nothing. With nothing set, encryption is still demanded
    // once a user name is set, because the password would otherwise go in clear.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("said"); // the last message
    const QString refused = QStringLiteral("Le serveur n'offre pas de connexion chiffrée (STARTTLS), que les réglages "
                                           "de la messagerie exigent.\r\nRien n'a été envoyé.");
    QTest::newRow("required") << "Vrai" << "" << refused;
    QTest::newRow("not required") << "Faux" << "" << "Le message a été transmis.";
    QTest::newRow("never set, no user name") << "" << "" << "Le message a été transmis.";
    QTest::newRow("never set, user name")
        << "" << "moi"
        << "Le serveur n'offre pas de connexion chiffrée (STARTTLS) : le mot de passe n'est pas envoyé en clair.\r\n"
           "Rien n'a été envoyé.";
}

void TestFollowUpWindow::encryptionRequired()
{
    QFETCH(QString, setting);
    QFETCH(QString, user);
    QFETCH(QString, said);
    // Accept mode's EHLO reply offers no STARTTLS.
    ScriptedServer server(ScriptedServer::Mode::Accept);
    ReadyProgram p(false);
    MemoryStore store;
    QPointer<MailWindow> mail = mailWindow(p, server.port());
    // Set after mailWindow, so these values override the empty user name it wrote.
    ApiRegKey::write(QStringLiteral("SMTP_CHIFFRE"), setting);
    ApiRegKey::write(QStringLiteral("SMTP_USER"), user);
    p.prompts->queue(QStringLiteral("ok"));
    // A password answer is queued only when a user name is set.
    if (!user.isEmpty())
        p.prompts->queueText(QStringLiteral("s3cret"));
    p.prompts->queue(QStringLiteral("ok"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!mail, 30000);
    QVERIFY(p.prompts->failures().isEmpty());
    QCOMPARE(p.prompts->records().last().text, said);
    // On refusal, only EHLO reached the server.
    if (said != QStringLiteral("Le message a été transmis."))
        QCOMPARE(server.received, QStringList{QStringLiteral("EHLO ") + QHostInfo::localHostName()});
}

// The account settings ask whether encryption is required, yes proposed when a user name is
// set; the password typed is not kept before a server accepted it.
void TestFollowUpWindow::accountSettingsAskForEncryption_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("proposed");
    QTest::addColumn<QString>("stored");
    // Rows: with a user name, Yes is proposed, and the answer chooses Vrai or Faux. Without one,
    // No is proposed.
    QTest::newRow("user name") << "moi" << "yes" << int(prompts::Answer::Yes) << "Vrai";
    QTest::newRow("user name, refused") << "moi" << "no" << int(prompts::Answer::Yes) << "Faux";
    QTest::newRow("no user name") << "" << "no" << int(prompts::Answer::No) << "Faux";
}

void TestFollowUpWindow::accountSettingsAskForEncryption()
{
    QFETCH(QString, user);
    QFETCH(QString, answer);
    QFETCH(int, proposed);
    QFETCH(QString, stored);
    ReadyProgram p(false);
    MemoryStore store;
    setMailAccount(QStringLiteral("smtp.test"), 25, {});
    MailWindow mail(p.appIni(), nullptr);
    mail.open();
    // Answers for the account dialogs: host, an "ok", port, then either cancel or a user name and
    // password, then the encryption answer and two "ok"s.
    p.prompts->queueText(QStringLiteral("smtp.cabinet.test"));
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queueText(QStringLiteral("587"));
    if (user.isEmpty()) {
        p.prompts->queue(QStringLiteral("cancel"));
    } else {
        p.prompts->queueText(user);
        p.prompts->queueText(QStringLiteral("s3cret"));
    }
    p.prompts->queue(answer);
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queue(QStringLiteral("ok"));
    mail.command(QStringLiteral("mnu_COMPTE"))->trigger();
    QVERIFY(p.prompts->failures().isEmpty());
    // The encryption question is prompt 5 with a user name (host, ok, port, user, password come
    // first) and prompt 4 without (host, ok, port, cancel).
    const prompts::PromptRecord& question = p.prompts->records().at(user.isEmpty() ? 4 : 5);
    QCOMPARE(question.title, QStringLiteral("Exiger une connexion chiffrée"));
    QCOMPARE(question.buttons, prompts::Buttons::YesNo);
    QCOMPARE(int(question.defaultButton), proposed);
    QCOMPARE(ApiRegKey::read(QStringLiteral("SMTP_CHIFFRE")), stored);
    // Runs pending zero-delay callbacks, so any store call the dialogs scheduled would show up in
    // the log.
    QCoreApplication::processEvents();
    // An empty log means the store was never touched, so the typed password was not kept.
    QVERIFY(store.log.isEmpty());
}

// A server that never answers: the send stops at the time limit, says so, claims nothing, and
// the sheet is kept.
void TestFollowUpWindow::silentServerTimesOut()
{
    ScriptedServer server(ScriptedServer::Mode::Silent);
    ReadyProgram p(false);
    setMailAccount(QStringLiteral("127.0.0.1"), server.port(), {});
    // A one-second limit, the same limit the message below reports.
    ApiRegKey::write(QStringLiteral("SMTP_DELAI"), QStringLiteral("1"));
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    p.prompts->queue(QStringLiteral("ok"));
    p.prompts->queue(QStringLiteral("ok"));
    sheet->command(QStringLiteral("mnuMAIL"))->trigger();
    QPointer<MailWindow> mail = sheet->mailWindow();
    QVERIFY(mail);
    // The message must be set before sending, or the untouched check refuses it.
    mail->setMessage(QStringLiteral("abc"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!mail, 30000);
    QVERIFY(p.prompts->failures().isEmpty());
    QCOMPARE(p.prompts->records().size(), 2);
    // The text names the host and the limit, and it says that nothing was sent.
    QCOMPARE(p.prompts->records().at(1).text,
             QStringLiteral("Le serveur 127.0.0.1 n'a pas répondu dans le délai fixé (1 s).\r\nRien n'a été envoyé."));
    QVERIFY(server.socket());
    // The program closes its connection after the limit passes.
    QTRY_COMPARE(server.socket()->state(), QAbstractSocket::UnconnectedState);
    // The sheet stays open after the failed send.
    QVERIFY(sheet->isVisible());
    QCOMPARE(ini(QStringLiteral("FICHE SUIVI"), QStringLiteral("DOSSIER"), form.state().recordFile),
             QStringLiteral("OK|0|"));
}

// The program closed while a send waits: the record's question comes, then everything goes
// without a crash and the sheet's changes are in the record saved.
void TestFollowUpWindow::programClosedDuringASend()
{
    // The silent server keeps the send pending while the program is closed.
    ScriptedServer server(ScriptedServer::Mode::Silent);
    ReadyProgram p(false);
    setMailAccount(QStringLiteral("127.0.0.1"), server.port(), {});
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    // Kept outside the block, since the form is destroyed at its end.
    QString recordFile;
    {
        Form1 form;
        FollowUpWindow* sheet = openSheet(p, form);
        QVERIFY(sheet);
        recordFile = form.state().recordFile;
        child<QRadioButton>(sheet, "GO_3")->click(); // a change of the sheet to keep
        p.prompts->queue(QStringLiteral("ok"));
        sheet->command(QStringLiteral("mnuMAIL"))->trigger();
        QPointer<MailWindow> mail = sheet->mailWindow();
        QVERIFY(mail);
        mail->setMessage(QStringLiteral("abc"));
        mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
        // Waits until the server has the connection, so the send is truly in progress.
        QTRY_VERIFY(server.socket());
        QVERIFY(mail->sending());
        p.prompts->queue(QStringLiteral("yes")); // SAUVEGARDER CETTE FICHE T21 ?
        // Closing the form with a send pending must first ask whether to save the record.
        form.close();
        QCOMPARE(p.prompts->records().last().title, QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"));
    }
    QVERIFY(p.prompts->failures().isEmpty());
    // The value from the GO_3 click was saved into the record.
    QCOMPARE(ini(QStringLiteral("FICHE SUIVI"), QStringLiteral("GROSSESSE"), recordFile), QStringLiteral("3|0|000"));
}

void TestFollowUpWindow::silentServerCancelled()
{
    ScriptedServer server(ScriptedServer::Mode::Silent);
    ReadyProgram p(false);
    QPointer<MailWindow> guard = mailWindow(p, server.port());
    p.prompts->queue(QStringLiteral("ok"));
    guard->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QPointer<followup::Sending> sending = guard->sending();
    QVERIFY(sending);
    // Waits for the Sending window to reach state 2, with the connection accepted.
    QTRY_COMPARE_WITH_TIMEOUT(sending->state(), 2, 30000);
    QTRY_VERIFY(server.socket());

    // The window keeps answering while the server says nothing.
    bool ran = false;
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    QTRY_VERIFY(ran);
    // The Sending window stays shown while it waits.
    QVERIFY(sending->isVisible());

    // "yes" confirms the cancel question.
    p.prompts->queue(QStringLiteral("yes"));
    child<QPushButton>(sending, "cmdCancel")->click();
    // Both the Sending window and the mail window go away, and the client drops its connection.
    QTRY_VERIFY(!sending);
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(server.socket()->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(p.prompts->failures().isEmpty());
    // Two prompts: the message and the cancel question, which asks Yes or No.
    QCOMPARE(p.prompts->records().size(), 2);
    QCOMPARE(p.prompts->records().last().buttons, prompts::Buttons::YesNo);
    QCOMPARE(p.prompts->records().last().text, QStringLiteral("Annuler l'envoi du message ?\r\nRien n'a encore été envoyé."));
}

void TestFollowUpWindow::unsafeAddressRefusedBeforeConnecting()
{
    ScriptedServer server(ScriptedServer::Mode::Silent);
    ReadyProgram p(false);
    MailWindow* mail = mailWindow(p, server.port());
    QPointer<MailWindow> guard(mail);
    // The reply-to address carries a ">" followed by more text, which must be refused before any
    // connection.
    child<QLineEdit>(mail, "txtReplyTo")->setText(QStringLiteral("moi@cabinet.test> x"));
    p.prompts->queue(QStringLiteral("ok"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY(!guard);
    // The refusal is the only prompt, so the message confirmation never came.
    QCOMPARE(p.prompts->records().size(), 1);
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("ADRESSE REFUSEE"));
    // Lets the server accept any pending connection before checking that none was made.
    QCoreApplication::processEvents();
    QVERIFY(!server.socket());
}

// Creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestFollowUpWindow)
#include "tst_followup_window.moc"
