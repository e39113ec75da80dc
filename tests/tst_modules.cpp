// The modules loaded on first use: the program itself links none of their libraries, and each
// module does its work through the program's interface.
#include "TestSupport.h"

#include "documents/PdfViewer.h"
#include "followup/MailModule.h"
#include "platform/Modules.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// Each slot that needs a module asks its accessor at run time and, when none comes back, fails
// with the error text the accessor filled in.
class TestModules : public QObject {
    Q_OBJECT
private slots:
    void programLinksNoModuleLibrary_data();
    void programLinksNoModuleLibrary();
    void pdfViewerLoadsPages();
    void mailConnectionTalksToServer();
    void mailConnectionReportsRefusal();
    void missingModuleIsNamed();
};

// Each row gives the start of a library file name that the program must not link; the Widgets
// library is checked beside them and must be there.
void TestModules::programLinksNoModuleLibrary_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("QtPdf") << "libQt6Pdf";
    QTest::newRow("QtPdfWidgets") << "libQt6PdfWidgets";
    QTest::newRow("QtNetwork") << "libQt6Network";
    QTest::newRow("QtKeychain") << "libqt6keychain";
}

void TestModules::programLinksNoModuleLibrary()
{
    QFETCH(QString, library);
    QProcess ldd;
    // ldd prints the shared libraries the dynamic loader resolves for the program file, and the
    // two checks below search that listing.
    ldd.start(QStringLiteral("ldd"), {testsupport::programPath()});
    QVERIFY(ldd.waitForFinished());
    const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // Requiring the Widgets library proves the listing is real output, so an empty or failed ldd
    // run cannot pass the absence check that follows.
    QVERIFY2(loaded.contains(QLatin1String("libQt6Widgets")), qPrintable(loaded));
    // The dot after the name keeps rows apart: "libQt6Pdf." matches the Pdf library's own file but
    // not "libQt6PdfWidgets.", which has a row of its own.
    QVERIFY2(!loaded.contains(library + QLatin1Char('.')), qPrintable(loaded));
}

void TestModules::pdfViewerLoadsPages()
{
    QString error;
    documents::PdfViewerModule* module = documents::pdfViewerModule(&error);
    QVERIFY2(module, qPrintable(error));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Échographie"));
    }
    // The file holds a PDF header followed by junk, so the rejection checked below comes from the
    // content and not from the name or the first bytes.
    QVERIFY(testsupport::writeBytes(dir.filePath(QStringLiteral("fake.pdf")), "%PDF-1.4 not really"));

    QWidget window;
    const std::unique_ptr<documents::PdfViewer> viewer = module->makeViewer(&window);
    QCOMPARE(viewer->widget()->parentWidget(), &window);
    QVERIFY(viewer->load(pdf));
    QVERIFY(!viewer->load(dir.filePath(QStringLiteral("fake.pdf"))));
    QVERIFY(!viewer->load(dir.filePath(QStringLiteral("absent.pdf"))));
    // Loading the good file again after two failed loads shows that a failure leaves the viewer
    // able to load.
    QVERIFY(viewer->load(pdf));
    // The same module the second time. The window then goes with a document shown.
    QCOMPARE(documents::pdfViewerModule(&error), module);
}

void TestModules::mailConnectionTalksToServer()
{
    QString error;
    followup::MailModule* module = followup::mailModule(&error);
    QVERIFY2(module, qPrintable(error));
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));

    bool connected = false;
    QByteArray received;
    // Declared before the callbacks because they capture it by reference; it is assigned only
    // after makeConnection, and the callbacks read it only when the connection's events fire.
    std::unique_ptr<followup::MailConnection> connection;
    followup::MailConnection::Events events;
    events.connected = [&] { connected = true; };
    events.readyRead = [&] { received += connection->readAll(); };
    events.error = [&] { QFAIL(qPrintable(connection->errorString())); };
    connection = module->makeConnection(events);
    connection->connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    QVERIFY(server.waitForNewConnection(30000));
    QTcpSocket* peer = server.nextPendingConnection();
    QTRY_VERIFY(connected);

    peer->write("220 localhost ESMTP\r\n");
    QTRY_COMPARE(received, QByteArray("220 localhost ESMTP\r\n"));
    connection->write("EHLO poste\r\n");
    // 12 is the length of "EHLO poste\r\n": ten characters plus the two line-end bytes.
    QTRY_VERIFY(peer->bytesAvailable() >= 12);
    QCOMPARE(peer->readAll(), QByteArray("EHLO poste\r\n"));
    connection->disconnectFromHost();
    // The server-side socket becomes unconnected once it sees the client's close; QTRY_COMPARE
    // keeps the event loop running while it waits.
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
}

void TestModules::mailConnectionReportsRefusal()
{
    QString error;
    followup::MailModule* module = followup::mailModule(&error);
    QVERIFY2(module, qPrintable(error));
    // A port nobody listens on: the one a closed server had.
    quint16 port = 0;
    {
        // listen without a port takes any free one; destroying the server at the block's end
        // leaves that port closed, so a connection to it is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    bool failed = false;
    followup::MailConnection::Events events;
    events.error = [&] { failed = true; };
    const std::unique_ptr<followup::MailConnection> connection = module->makeConnection(events);
    connection->connectToHost(QStringLiteral("127.0.0.1"), port);
    QTRY_VERIFY(failed);
    QVERIFY(!connection->errorString().isEmpty());
}

void TestModules::missingModuleIsNamed()
{
    QString error;
    QCOMPARE(modules::load(QStringLiteral("absent"), &error), nullptr);
    // The error names the shared-object file built from the module name, so a missing module is
    // reported by its file.
    QVERIFY2(error.contains(QLatin1String("velmarine_absent.so")), qPrintable(error));
}

QTEST_MAIN(TestModules)
#include "tst_modules.moc"
