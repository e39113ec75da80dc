// The follow-up sheet, the mail window and the sending window in the real program: the sheet
// stored and restored through its clicks, its lists, and e-mails sent to a real SMTP server
// (aiosmtpd with STARTTLS and AUTH), to a scripted server that refuses the recipient, and to a
// server that never answers.
#include "PrintedPage.h"
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "followup/FollowUpWindow.h"
#include "followup/MailMessage.h"
#include "followup/MailWindow.h"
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

const QString kPython = QStringLiteral("/usr/bin/python3");

QString ini(const QString& section, const QString& key, const QString& path)
{
    return api_Profiles::stripNul(api_Profiles::readIni(section, key, {}, path));
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The program with a saved record and its follow-up sheet open.
FollowUpWindow* openSheet(ReadyProgram& p, Form1& form)
{
    if (!form.startUp())
        return nullptr;
    typeIdentity(form, QStringLiteral("dupont"), QStringLiteral("marie"));
    p.prompts->queue(form.state().recordPath);
    form.action(QStringLiteral("mnuSAVE"))->trigger();
    p.prompts->clear();
    form.action(QStringLiteral("mnuSUIVI"))->trigger();
    return form.findChild<FollowUpWindow*>();
}

// The values of the sheet as the screen shows them: the stored values without the group tags.
QStringList screenValues(const followup::SuiviFields& f)
{
    QStringList values = followup::storedValues(f);
    for (QString& v : values)
        if (v.count(QLatin1Char('|')) == 2 && !v.startsWith(QLatin1Char('|')))
            v = v.section(QLatin1Char('|'), 1);
    return values;
}

void setMailAccount(const QString& host, int port, const QString& user)
{
    ApiRegKey::write(QStringLiteral("SMTP"), host);
    ApiRegKey::write(QStringLiteral("SMTP_PORT"), QString::number(port));
    ApiRegKey::write(QStringLiteral("SMTP_USER"), user);
}

void setAddresses(const QString& appIni, const QStringList& recipients, int index)
{
    QList<api_Profiles::IniValue> v{{QStringLiteral("DESTINATAIRES"), {}, QString::number(recipients.size())},
                                     {QStringLiteral("DESTINATAIRES"), QStringLiteral("INDEX"), QString::number(index)},
                                     {QStringLiteral("MESSAGERIE"), QStringLiteral("CC"), QStringLiteral("copie@cabinet.test")},
                                     {QStringLiteral("MESSAGERIE"), QStringLiteral("REPLY-TO"), QStringLiteral("moi@cabinet.test")},
                                     {QStringLiteral("MESSAGERIE"), QStringLiteral("SIGNATURE"),
                                      QStringLiteral("Dr Lévêque|Maternité")}};
    for (int i = 0; i < recipients.size(); ++i)
        v.append({QStringLiteral("DESTINATAIRES"), QString::number(i + 1), recipients.at(i)});
    api_Profiles::writeIniValues(v, appIni);
}

// A scripted SMTP server inside the test: greets with a multi-line reply sent in two pieces,
// answers EHLO with a multi-line reply cut in the middle of a line, accepts MAIL FROM and
// refuses the recipient with 550; or, when silent, accepts the connection and never answers.
class ScriptedServer : public QObject {
public:
    explicit ScriptedServer(bool silent) : m_silent(silent)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            if (m_silent)
                return;
            connect(m_socket, &QTcpSocket::readyRead, this, [this] { onRead(); });
            sendInPieces({"220-scripted\r\n220 pr", "et\r\n"});
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QTcpSocket* socket() const { return m_socket; }
    QStringList received;

private:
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
    void onRead()
    {
        m_buffer += m_socket->readAll();
        while (m_buffer.contains("\r\n")) {
            const QByteArray line = m_buffer.left(m_buffer.indexOf("\r\n"));
            m_buffer.remove(0, line.size() + 2);
            received.append(QString::fromLatin1(line));
            if (line.startsWith("EHLO"))
                sendInPieces({"250-scripted\r\n250-SIZE 10", "00\r\n250 HELP\r\n"});
            else if (line.startsWith("MAIL FROM"))
                sendInPieces({"250 2.1.0 Ok\r\n"});
            else if (line.startsWith("RCPT TO"))
                sendInPieces({"550 5.1.1 <labo@bio.test>: Recipient address rejected\r\n"});
            else
                sendInPieces({"500 unexpected\r\n"});
        }
    }
    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_buffer;
    bool m_silent;
};

bool hasAiosmtpd()
{
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestFollowUpWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void storedByClicksRestoresToTheSameScreen();
    void lostToFollowUp_data();
    void lostToFollowUp();
    void listsAndFirstNames();
    void htmlPageOnClipboard();
    void rightToolbarClipAndPrint();
    void mailWindowKeepsItsSettings();
    void untouchedMessageRefused();
    void sentToRealServer_data();
    void sentToRealServer();
    void recipientRefusedByScriptedServer();
    void silentServerCancelled();
    void unsafeAddressRefusedBeforeConnecting();
};

void TestFollowUpWindow::initTestCase()
{
    // No desktop secret store in tests: the password is asked for at each send.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmarine-test-bus");
}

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
    child<QRadioButton>(sheet, "GO_3")->click();
    child<QRadioButton>(sheet, "AO_0")->click();
    QVERIFY(!child<QWidget>(sheet, "frameCARYO")->isHidden());
    child<QRadioButton>(sheet, "CO_2")->click();
    child<QCheckBox>(sheet, "IC_1")->click();
    child<QRadioButton>(sheet, "NS_1")->click();
    child<QComboBox>(sheet, "NPrenom")->setEditText(QStringLiteral("Julie"));
    child<QPlainTextEdit>(sheet, "txtNOTE")->setPlainText(QStringLiteral("ligne 1\nligne 2"));
    QVERIFY(sheet->isModified());
    sheet->command(QStringLiteral("mnuSAVE"))->trigger();
    QVERIFY(!sheet->isModified());

    const QString file = form.state().recordFile;
    const QString s = QStringLiteral("FICHE SUIVI");
    QCOMPARE(ini(s, QStringLiteral("DOSSIER"), file), QStringLiteral("OK|0|"));
    // A conception by "IA": its tag, no character of its own.
    QCOMPARE(ini(s, QStringLiteral("GROSSESSE"), file), QStringLiteral("3|0|000"));
    QCOMPARE(ini(s, QStringLiteral("AMNIOCENTESE"), file), QStringLiteral("0||100"));
    QCOMPARE(ini(s, QStringLiteral("CARYOTYPE"), file), QStringLiteral("2||00100000000"));
    QCOMPARE(ini(s, QStringLiteral("ISSUE DE GROSSESSE"), file), QStringLiteral("A terme|11|0000"));
    QCOMPARE(ini(s, QStringLiteral("NOUVEAUNE SEXE"), file), QStringLiteral("1||01000"));
    QCOMPARE(ini(s, QStringLiteral("COMMENTAIRE"), file), QStringLiteral("ligne 1|ligne 2"));
    QCOMPARE(ini(s, QStringLiteral("ACCOUCHEMENT_DATE"), file), QString());
    const followup::SuiviFields before = sheet->fields();

    sheet->command(QStringLiteral("mnuZORVEL"))->trigger();
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    form.action(QStringLiteral("mnuSUIVI"))->trigger();
    FollowUpWindow* again = form.findChild<FollowUpWindow*>();
    QVERIFY(again);
    QCOMPARE(screenValues(again->fields()), screenValues(before));
    QCOMPARE(again->fields().delivery, before.delivery);
    QVERIFY(!child<QWidget>(again, "frameMAIN")->isHidden());
    QVERIFY(child<QRadioButton>(again, "GO_3")->isChecked());
    QVERIFY(!child<QRadioButton>(again, "GO_0")->isChecked());
    QVERIFY(!child<QWidget>(again, "frameCARYO")->isHidden());
    QVERIFY(!child<QWidget>(again, "frameAmnioSuites")->isHidden());
    QCOMPARE(child<QPlainTextEdit>(again, "txtNOTE")->toPlainText(), QStringLiteral("ligne 1\nligne 2"));
    QVERIFY(!again->isModified());
    QVERIFY(p.prompts->failures().isEmpty());

    // Twins: "M" and "F" give way to the pairs, and the summary names the pair chosen.
    child<QCheckBox>(again, "GC")->click();
    QVERIFY(child<QRadioButton>(again, "NS_0")->isHidden());
    QVERIFY(!child<QRadioButton>(again, "NS_4")->isHidden());
    child<QRadioButton>(again, "NS_4")->click();
    QVERIFY(again->texteSUIVI().contains(QStringLiteral("    » Sexe = M+F (Julie)")));

    // Another record becomes current: the sheet's changes are the record's, so the one
    // question comes first; not kept, the sheet closes and writes nothing into either file.
    const QByteArray stored = readBytes(file);
    p.prompts->queue(QStringLiteral("no"));
    p.prompts->queue(QStringLiteral("ok"));
    form.action(QStringLiteral("mnuNEW"))->trigger();
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    QCOMPARE(readBytes(file), stored);
}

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
    const QStringList lines = sheet->texteSUIVI().split(QStringLiteral("\r\n"));
    if (!click) {
        QVERIFY(!lines.contains(QStringLiteral("    » PERDUE DE VUE")));
        return;
    }
    QCOMPARE(lines.mid(lines.size() - 3), (QStringList{QString(), QStringLiteral("    » PERDUE DE VUE"), QString()}));
    QCOMPARE(lines.size(), 9);
}

void TestFollowUpWindow::listsAndFirstNames()
{
    ReadyProgram p(false);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    auto* lieu = child<QComboBox>(sheet, "LIEU");
    lieu->setEditText(QStringLiteral("clinique du port"));
    QTest::keyClick(lieu->lineEdit(), Qt::Key_Return);
    lieu->setEditText(QStringLiteral("Clinique Du Port"));
    QTest::keyClick(lieu->lineEdit(), Qt::Key_Return);
    QCOMPARE(lieu->count(), 1);
    QCOMPARE(lieu->itemText(0), QStringLiteral("CLINIQUE DU PORT"));
    auto* prenom = child<QComboBox>(sheet, "NPrenom");
    prenom->setEditText(QStringLiteral("Julie"));
    QTest::keyClick(prenom->lineEdit(), Qt::Key_Return);
    prenom->setEditText(QStringLiteral("Julie"));
    for (int i = 0; i < 3; ++i)
        sheet->command(QStringLiteral("mnuSAVE"))->trigger();
    QCOMPARE(readBytes(p.config() + QStringLiteral("/MATERNITES.TXT")), QByteArray("CLINIQUE DU PORT\r\n"));
    const QString prenoms = p.config() + QStringLiteral("/PRENOMS.INI");
    QCOMPARE(ini(QStringLiteral("Julie"), {}, prenoms), QStringLiteral("3"));
    QCOMPARE(ini(QStringLiteral("Julie"), form.state().recordName, prenoms),
             form.snapshot().DT_DATE.toString(QStringLiteral("dd/MM/yyyy")));
    sheet->close();
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    QCOMPARE(ini(QStringLiteral("PRENOMS"), {}, prenoms), QStringLiteral("1"));
    QCOMPARE(ini(QStringLiteral("PRENOMS"), QStringLiteral("1"), prenoms), QStringLiteral("JULIE"));
    // The next sheet offers the place again.
    form.action(QStringLiteral("mnuSUIVI"))->trigger();
    FollowUpWindow* next = form.findChild<FollowUpWindow*>();
    QVERIFY(next);
    QCOMPARE(child<QComboBox>(next, "LIEU")->findText(QStringLiteral("CLINIQUE DU PORT")), 0);
    QVERIFY(p.prompts->failures().isEmpty());
}

void TestFollowUpWindow::htmlPageOnClipboard()
{
    desktop::RecordingDesktopGuard desktop;
    ReadyProgram p(false);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    sheet->command(QStringLiteral("mnuHTML"))->trigger();
    const QString path = p.work + QStringLiteral("/") + form.state().recordName + QStringLiteral("(suivi).htm");
    QVERIFY(QFile::exists(path));
    QVERIFY2(desktop->calls().join(QLatin1Char('\n')).contains(path), qPrintable(desktop->calls().join(QLatin1Char('\n'))));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasHtml() && data->hasText());
    QVERIFY(data->html().contains(QStringLiteral("<TH bgcolor=silver>AMNIOCENTESE</TH><TD>Non</TD>")));
    QVERIFY(data->text().contains(QStringLiteral("AMNIOCENTESE")));
    QVERIFY(!data->text().contains(QStringLiteral("<TD>")));
}

void TestFollowUpWindow::rightToolbarClipAndPrint()
{
    QTemporaryDir prints;
    qputenv("VELMARINE_PRINT_DIR", prints.path().toUtf8());
    auto unset = qScopeGuard([] { qunsetenv("VELMARINE_PRINT_DIR"); });
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    form.show();
    typeIdentity(form, QStringLiteral("dupont"), QStringLiteral("marie"));
    // The right toolbar's rule: the record is saved (through the save dialog the first time)
    // and the main window hidden while the sheet is open.
    p.prompts->queue(form.state().recordPath);
    form.command(QStringLiteral("Toolbar2/Mail"))->trigger();
    FollowUpWindow* sheet = form.findChild<FollowUpWindow*>();
    QVERIFY(sheet && sheet->isVisible());
    QVERIFY(!form.isVisible());
    QVERIFY(QFile::exists(form.state().recordFile));
    QVERIFY(!sheet->isModified());
    child<QCheckBox>(sheet, "c_perdue")->click(); // a value of the sheet like any other
    QVERIFY(sheet->isModified());
    child<QCheckBox>(sheet, "c_perdue")->click();
    child<QRadioButton>(sheet, "AO_2")->click();
    QVERIFY(sheet->isModified());

    p.prompts->clear();
    p.prompts->queue(QStringLiteral("ok"));
    sheet->command(QStringLiteral("Clip"))->trigger();
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("COPIER AU PRESSE PAPIER ?"));
    QCOMPARE(QGuiApplication::clipboard()->text(), sheet->texteSUIVI());

    p.prompts->queue(QStringLiteral("ok"));
    sheet->command(QStringLiteral("mnuPRINT"))->trigger();
    QCOMPARE(p.prompts->records().at(1).text, QStringLiteral("Voulez vous imprimer le formulaire ?"));
    QCOMPARE(QDir(prints.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
    QVERIFY(!child<QToolBar>(sheet, "Toolbar1")->isHidden());
    // The whole sheet is printed, laid out to the page, whatever the window's size.
    const PrintedPage whole = readPrintIn(prints.path());
    QTemporaryDir smallPrints;
    qputenv("VELMARINE_PRINT_DIR", smallPrints.path().toUtf8());
    sheet->resize(420, 260);
    p.prompts->queue(QStringLiteral("ok"));
    sheet->command(QStringLiteral("mnuPRINT"))->trigger();
    qputenv("VELMARINE_PRINT_DIR", prints.path().toUtf8());
    const PrintedPage small = readPrintIn(smallPrints.path());
    QVERIFY(whole.loaded && small.loaded);
    QCOMPARE(small.pages, 1);
    QVERIFY(small.image == whole.image);

    // Closing a modified sheet asks, then the main window comes back.
    p.prompts->queue(QStringLiteral("cancel"));
    sheet->command(QStringLiteral("Close"))->trigger();
    QTRY_VERIFY(!form.findChild<FollowUpWindow*>());
    QCOMPARE(p.prompts->records().at(3).title, QStringLiteral("Les données de suivi ont été modifiées"));
    QVERIFY(form.isVisible());
    QVERIFY(!api_Profiles::findIni(QStringLiteral("FICHE SUIVI"), QStringLiteral("NOMBRE"), form.state().recordFile));
    QVERIFY(p.prompts->failures().isEmpty());
}

void TestFollowUpWindow::mailWindowKeepsItsSettings()
{
    ReadyProgram p(false);
    setMailAccount(QStringLiteral("smtp.test"), 25, {});
    setAddresses(p.appIni(), {QStringLiteral("c@labo.test"), QStringLiteral("a@labo.test"), QStringLiteral("b@labo.test")}, 1);
    {
        auto* mail = new MailWindow(p.appIni(), nullptr);
        mail->open();
        auto* list = child<QListWidget>(mail, "txtDestinataires");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("b@labo.test"));
        QCOMPARE(child<QPlainTextEdit>(mail, "txtSignature")->toPlainText(), QStringLiteral("Dr Lévêque\nMaternité"));
        list->setCurrentRow(2);
        child<QPlainTextEdit>(mail, "txtSignature")->setPlainText(QStringLiteral("Dr A\nCabinet B"));
        QPointer<MailWindow> guard(mail);
        mail->command(QStringLiteral("mnuQUIT"))->trigger();
        QTRY_VERIFY(!guard);
    }
    QCOMPARE(ini(QStringLiteral("MESSAGERIE"), QStringLiteral("SIGNATURE"), p.appIni()), QStringLiteral("Dr A|Cabinet B"));
    QCOMPARE(ini(QStringLiteral("DESTINATAIRES"), QStringLiteral("INDEX"), p.appIni()), QStringLiteral("2"));
    auto* mail = new MailWindow(p.appIni(), nullptr);
    mail->open();
    QCOMPARE(child<QListWidget>(mail, "txtDestinataires")->currentItem()->text(), QStringLiteral("c@labo.test"));
    QCOMPARE(child<QPlainTextEdit>(mail, "txtSignature")->toPlainText(), QStringLiteral("Dr A\nCabinet B"));
    delete mail;
    QVERIFY(p.prompts->failures().isEmpty());
}

void TestFollowUpWindow::untouchedMessageRefused()
{
    ReadyProgram p(false);
    setMailAccount(QStringLiteral("127.0.0.1"), 1, {});
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    MailWindow mail(p.appIni(), nullptr);
    mail.open();
    QCOMPARE(child<QPlainTextEdit>(&mail, "txtContenu")->toPlainText(), followup::kUntouchedMessage);
    for (const QString& text : {followup::kUntouchedMessage, QString()}) {
        child<QPlainTextEdit>(&mail, "txtContenu")->setPlainText(text);
        p.prompts->queue(QStringLiteral("ok"));
        mail.command(QStringLiteral("mnuFILE_SEND"))->trigger();
        QVERIFY(!mail.sending());
        QCOMPARE(p.prompts->records().last().text, QStringLiteral("Veuillez d'abord entrer votre message..."));
    }
    QCOMPARE(p.prompts->records().size(), 2);
}

void TestFollowUpWindow::sentToRealServer_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("certificate trusted") << true;
    QTest::newRow("certificate of no known authority") << false;
}

void TestFollowUpWindow::sentToRealServer()
{
    QFETCH(bool, trusted);
    if (!hasAiosmtpd())
        QSKIP("/usr/bin/python3 lacks aiosmtpd (Debian package python3-aiosmtpd)");
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        QSKIP("openssl could not make the test certificate");

    // The test's own authority is trusted for this run, beside the system's.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> saved = ssl.caCertificates();
    if (trusted)
        ssl.addCaCertificates(cert);
    QSslConfiguration::setDefaultConfiguration(ssl);
    auto restoreCa = qScopeGuard([saved] {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setCaCertificates(saved);
        QSslConfiguration::setDefaultConfiguration(c);
    });

    const QString out = dir.filePath(QStringLiteral("received.eml"));
    QProcess server;
    server.start(kPython, {testsupport::sourcePath(QStringLiteral("tests/smtp_server.py")), QStringLiteral("--cert"), cert,
                           QStringLiteral("--key"), key, QStringLiteral("--out"), out, QStringLiteral("--user"),
                           QStringLiteral("moi"), QStringLiteral("--password"), QStringLiteral("s3cret")});
    QVERIFY(server.waitForStarted());
    auto stopServer = qScopeGuard([&server] {
        server.closeWriteChannel();
        if (!server.waitForFinished(10000))
            server.kill();
    });
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 30000);
    const QByteArray portLine = server.readLine().trimmed();
    QVERIFY2(portLine.startsWith("PORT "), portLine.constData());
    const int port = portLine.mid(5).toInt();

    ReadyProgram p(false, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    setMailAccount(QStringLiteral("localhost"), port, QStringLiteral("moi"));
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    Form1 form;
    FollowUpWindow* sheet = openSheet(p, form);
    QVERIFY(sheet);
    // A line holding a lone "." would end the data early without dot-stuffing.
    child<QPlainTextEdit>(sheet, "txtNOTE")->setPlainText(QStringLiteral("Suites simples.\n.\n.fin"));
    const QString summary = sheet->texteSUIVI();

    p.prompts->queue(QStringLiteral("ok"));           // the message shown before sending
    p.prompts->queueText(QStringLiteral("s3cret"));   // no secret store: the password is asked
    p.prompts->queue(QStringLiteral("ok"));           // "Le message a été transmis.", or the TLS error
    sheet->command(QStringLiteral("mnuMAIL"))->trigger();
    QPointer<MailWindow> mail = sheet->mailWindow();
    QVERIFY(mail);
    QCOMPARE(child<QLineEdit>(mail, "txtObjet")->text(), QStringLiteral("[T21] ") + child<QLabel>(sheet, "NOM")->text());
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    if (!trusted) {
        // The certificate fails the check: the socket's error is shown, nothing of the message
        // nor the password leaves, and the user cancels.
        QTRY_COMPARE_WITH_TIMEOUT(p.prompts->records().size(), 3, 60000);
        QCOMPARE(p.prompts->records().at(2).title, QStringLiteral("Envoi de la fiche"));
        QCOMPARE(p.prompts->records().at(2).icon, prompts::Icon::Error);
        QVERIFY(mail && mail->sending());
        QCOMPARE(mail->sending()->state(), 3);
        p.prompts->queue(QStringLiteral("yes"));
        child<QPushButton>(mail->sending(), "cmdCancel")->click();
        QTRY_VERIFY(!mail);
        QVERIFY(p.prompts->failures().isEmpty());
        QVERIFY(!QFile::exists(out));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!mail, 60000);

    const QList<prompts::PromptRecord>& records = p.prompts->records();
    QVERIFY(p.prompts->failures().isEmpty());
    QCOMPARE(records.last().text, QStringLiteral("Le message a été transmis."));
    QTRY_VERIFY(QFile::exists(out + QStringLiteral(".env")));

    followup::MailInput in;
    in.from = in.replyTo = QStringLiteral("moi@cabinet.test");
    in.to = QStringLiteral("labo@bio.test");
    in.cc = QStringLiteral("copie@cabinet.test");
    in.doctor = ApiRegKey::read(QStringLiteral("MEDECIN_NOM"), QStringLiteral("DR X."));
    in.body = followup::mailBody(summary, QStringLiteral("Dr Lévêque\nMaternité"));
    in.today = QDate(2026, 3, 5);
    const QByteArray received = readBytes(out);
    QCOMPARE(received, followup::buildMessage(in) + "\r\n");
    QVERIFY(received.contains("\r\nSubject: [Suivi de Triplo Test] - " + followup::kSenderName.toLatin1() + " - 05/03/2026\r\n"));
    QVERIFY(received.contains("\r\nContent-Type: text/plain; charset=windows-1252\r\n"));
    QVERIFY(received.contains("\xbb Suites simples.\r\n.\r\n.fin\r\n"));
    QVERIFY(received.contains("Dr L\xe9v\xeaque\r\nMaternit\xe9\r\n"));
    QCOMPARE(readBytes(out + QStringLiteral(".env")),
             QByteArray("FROM moi@cabinet.test\nTO labo@bio.test copie@cabinet.test\nAUTH moi\nTLS yes\n"));
    // Once the mail window is gone the sheet is saved.
    QCOMPARE(ini(QStringLiteral("FICHE SUIVI"), QStringLiteral("DOSSIER"), form.state().recordFile),
             QStringLiteral("OK|0|"));
}

void TestFollowUpWindow::recipientRefusedByScriptedServer()
{
    ScriptedServer server(false);
    ReadyProgram p(false);
    setMailAccount(QStringLiteral("127.0.0.1"), server.port(), {});
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    auto* mail = new MailWindow(p.appIni(), nullptr);
    QPointer<MailWindow> guard(mail);
    mail->open();
    mail->setMessage(QStringLiteral("abc"));
    p.prompts->queue(QStringLiteral("ok")); // the message
    p.prompts->queue(QStringLiteral("ok")); // the transmission error
    p.prompts->queue(QStringLiteral("ok")); // the warning
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 30000);
    QVERIFY(p.prompts->failures().isEmpty());
    const QList<prompts::PromptRecord>& r = p.prompts->records();
    QCOMPARE(r.size(), 3);
    QCOMPARE(r.at(1).title, QStringLiteral("Erreur de transmission"));
    QCOMPARE(r.at(1).text, QStringLiteral("Merci de noter la ligne suivante et de la montrer à l'administrateur réseau:\r\n\r\n"
                                          "550 5.1.1 <labo@bio.test>: Recipient address rejected"));
    QCOMPARE(r.at(2).icon, prompts::Icon::Warning);
    QVERIFY(r.at(2).text.startsWith(QStringLiteral("L'application va devoir se fermer.")));
    // The split greeting and EHLO replies were each read whole: one EHLO, and nothing after
    // the refused recipient.
    QCOMPARE(server.received, (QStringList{QStringLiteral("EHLO ") + QHostInfo::localHostName(),
                                           QStringLiteral("MAIL FROM:<moi@cabinet.test>"),
                                           QStringLiteral("RCPT TO:<labo@bio.test>")}));
}

void TestFollowUpWindow::silentServerCancelled()
{
    ScriptedServer server(true);
    ReadyProgram p(false);
    setMailAccount(QStringLiteral("127.0.0.1"), server.port(), {});
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    auto* mail = new MailWindow(p.appIni(), nullptr);
    QPointer<MailWindow> guard(mail);
    mail->open();
    mail->setMessage(QStringLiteral("abc"));
    p.prompts->queue(QStringLiteral("ok"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QPointer<followup::Sending> sending = mail->sending();
    QVERIFY(sending);
    QTRY_COMPARE_WITH_TIMEOUT(sending->state(), 2, 30000);
    QTRY_VERIFY(server.socket());

    // The window keeps answering while the server says nothing.
    bool ran = false;
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    QTRY_VERIFY(ran);
    QVERIFY(sending->isVisible());

    p.prompts->queue(QStringLiteral("yes"));
    child<QPushButton>(sending, "cmdCancel")->click();
    QTRY_VERIFY(!sending);
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(server.socket()->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(p.prompts->failures().isEmpty());
    QCOMPARE(p.prompts->records().size(), 2);
    QCOMPARE(p.prompts->records().last().buttons, prompts::Buttons::YesNo);
}

void TestFollowUpWindow::unsafeAddressRefusedBeforeConnecting()
{
    ScriptedServer server(true);
    ReadyProgram p(false);
    setMailAccount(QStringLiteral("127.0.0.1"), server.port(), {});
    setAddresses(p.appIni(), {QStringLiteral("labo@bio.test")}, 0);
    auto* mail = new MailWindow(p.appIni(), nullptr);
    QPointer<MailWindow> guard(mail);
    mail->open();
    mail->setMessage(QStringLiteral("abc"));
    child<QLineEdit>(mail, "txtReplyTo")->setText(QStringLiteral("moi@cabinet.test> x"));
    p.prompts->queue(QStringLiteral("ok"));
    mail->command(QStringLiteral("mnuFILE_SEND"))->trigger();
    QTRY_VERIFY(!guard);
    QCOMPARE(p.prompts->records().size(), 1);
    QCOMPARE(p.prompts->records().at(0).title, QStringLiteral("ADRESSE REFUSEE"));
    QCoreApplication::processEvents();
    QVERIFY(!server.socket());
}

QTEST_MAIN(TestFollowUpWindow)
#include "tst_followup_window.moc"
