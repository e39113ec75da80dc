// The mail module: the SMTP connection through QtNetwork and the password through QtKeychain.
#include "followup/MailModule.h"

#include <QPointer>
#include <QSslSocket>
#include <qt6keychain/keychain.h>

namespace {

class SslConnection : public followup::MailConnection {
public:
    explicit SslConnection(Events events)
        : m_socket(std::make_unique<QSslSocket>())
    {
        QSslSocket* s = m_socket.get();
        QObject::connect(s, &QSslSocket::connected, s, [f = events.connected] { f(); });
        QObject::connect(s, &QSslSocket::readyRead, s, [f = events.readyRead] { f(); });
        QObject::connect(s, &QSslSocket::encrypted, s, [f = events.encrypted] { f(); });
        QObject::connect(s, &QSslSocket::errorOccurred, s, [f = events.error] { f(); });
    }

    // The window that owns the connection is going: none of its handlers may run any more.
    ~SslConnection() override { m_socket->disconnect(); }

    void connectToHost(const QString& host, quint16 port) override { m_socket->connectToHost(host, port); }
    QByteArray readAll() override { return m_socket->readAll(); }
    void write(const QByteArray& bytes) override { m_socket->write(bytes); }
    void startClientEncryption() override { m_socket->startClientEncryption(); }
    void disconnectFromHost() override { m_socket->disconnectFromHost(); }
    void abort() override { m_socket->abort(); }
    QString errorString() const override { return m_socket->errorString(); }

private:
    std::unique_ptr<QSslSocket> m_socket;
};

class MailPlugin : public QObject, public followup::MailModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VelmarineMailModule_iid)
    Q_INTERFACES(followup::MailModule)

public:
    bool supportsTls() const override { return QSslSocket::supportsSsl(); }

    std::unique_ptr<followup::MailConnection> makeConnection(followup::MailConnection::Events events) override
    {
        return std::make_unique<SslConnection>(std::move(events));
    }

    void readPassword(QObject* context, const QString& service, const QString& key,
                      std::function<void(const QString&)> done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        QPointer<QObject> guard(context);
        QObject::connect(job, &QKeychain::Job::finished, context, [job, guard, done](QKeychain::Job*) {
            if (guard)
                done(job->error() == QKeychain::NoError ? job->textData() : QString());
        });
        job->start();
    }

    void writePassword(QObject* context, const QString& service, const QString& key, const QString& password,
                       std::function<void(bool)> done) override
    {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        job->setTextData(password);
        QPointer<QObject> guard(context);
        QObject::connect(job, &QKeychain::Job::finished, context, [job, guard, done](QKeychain::Job*) {
            if (guard)
                done(job->error() == QKeychain::NoError);
        });
        job->start();
    }
};

} // namespace

#include "MailConnectionModule.moc"
