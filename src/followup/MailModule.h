#pragma once
// What mail sending needs from QtNetwork and QtKeychain, made by the mail module when the first
// message is sent or the first password kept: the connection to the SMTP server and the
// desktop's secret store.
#include <QObject>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace followup {

// A TCP connection that can turn to TLS, checked against the system's authorities.
class MailConnection {
public:
    struct Events {
        std::function<void()> connected;
        std::function<void()> readyRead;
        std::function<void()> encrypted;
        std::function<void()> error;
    };
    virtual ~MailConnection() = default;
    virtual void connectToHost(const QString& host, quint16 port) = 0;
    virtual QByteArray readAll() = 0;
    virtual void write(const QByteArray& bytes) = 0;
    virtual void startClientEncryption() = 0;
    virtual void disconnectFromHost() = 0;
    virtual void abort() = 0;
    virtual QString errorString() const = 0;
};

class MailModule {
public:
    virtual ~MailModule() = default;
    virtual bool supportsTls() const = 0;
    // The events are called on this thread, from the event loop, while the connection lives.
    virtual std::unique_ptr<MailConnection> makeConnection(MailConnection::Events events) = 0;
    // The secret store, never its plain-text fallback; `done` is called from the event loop, and
    // not at all once `context` is gone.
    virtual void readPassword(QObject* context, const QString& service, const QString& key,
                              std::function<void(const QString&)> done) = 0;
    virtual void writePassword(QObject* context, const QString& service, const QString& key, const QString& password,
                               std::function<void(bool)> done) = 0;
    virtual void deletePassword(QObject* context, const QString& service, const QString& key) = 0;
};

// The module, loaded on first use; nullptr with `error` set when it cannot be.
MailModule* mailModule(QString* error);

} // namespace followup

#define VelmarineMailModule_iid "fr.corvane.Velmarine.MailModule/2"
Q_DECLARE_INTERFACE(followup::MailModule, VelmarineMailModule_iid)
