// The mail module: the SMTP connection through QtNetwork and the password through QtKeychain.
#include "followup/MailModule.h"

#include <QSslSocket>
#include <qt6keychain/keychain.h>

namespace {

class SslConnection : public followup::MailConnection {
public:
    explicit SslConnection(Events events)
        : m_socket(std::make_unique<QSslSocket>())
    {
        forward(&QSslSocket::connected, events.connected);
        forward(&QSslSocket::readyRead, events.readyRead);
        forward(&QSslSocket::encrypted, events.encrypted);
        forward(&QSslSocket::errorOccurred, events.error);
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
    // An event left empty is not listened to.
    template <typename Signal>
    void forward(Signal signal, const std::function<void()>& event)
    {
        if (event)
            QObject::connect(m_socket.get(), signal, m_socket.get(), [event] { event(); });
    }

    std::unique_ptr<QSslSocket> m_socket;
};

// Runs a job of the secret store, never its plain-text fallback (a password the store cannot
// keep is asked for again); `finished` runs from the event loop, not at all once `context` is
// gone.
void startJob(QKeychain::Job* job, const QString& key, QObject* context, std::function<void(QKeychain::Job*)> finished)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, context, std::move(finished));
    job->start();
}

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
        startJob(job, key, context, [job, done](QKeychain::Job*) {
            done(job->error() == QKeychain::NoError ? job->textData() : QString());
        });
    }

    void writePassword(QObject* context, const QString& service, const QString& key, const QString& password,
                       std::function<void(bool)> done) override
    {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setTextData(password);
        startJob(job, key, context, [done](QKeychain::Job* finished) { done(finished->error() == QKeychain::NoError); });
    }

    void deletePassword(QObject* context, const QString& service, const QString& key) override
    {
        startJob(new QKeychain::DeletePasswordJob(service), key, context, [](QKeychain::Job*) {});
    }
};

} // namespace

#include "MailConnectionModule.moc"
