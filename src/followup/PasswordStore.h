#pragma once
// The mail account's password in the desktop's secret store (Secret Service or KWallet through
// QtKeychain), never in an INI file or the settings store. Where no secret store answers, the
// password is not kept: the caller asks for it at each send. A password is kept only once the
// server accepted it, and one the server refused is taken out.
#include <QString>
#include <functional>

class QObject;

namespace followup::passwords {

// The entry of an account: "smtp:<user>@<host>".
QString accountKey(const QString& host, const QString& user);
// Reads the password; `done` gets it, or an empty text when none is stored or no store answers.
// Runs from the event loop: `done` is called later, and not at all once `context` is gone.
void read(QObject* context, const QString& key, std::function<void(const QString&)> done);
// Keeps the password; `done` gets true when the store kept it.
void write(QObject* context, const QString& key, const QString& password, std::function<void(bool)> done);
// Takes the password out of the store.
void remove(QObject* context, const QString& key);

// Where the passwords go: the secret store through the mail module, unless a test installs
// another (an in-memory store stands in for the desktop's).
class Store {
public:
    virtual ~Store() = default;
    virtual void read(QObject* context, const QString& key, std::function<void(const QString&)> done) = 0;
    virtual void write(QObject* context, const QString& key, const QString& password, std::function<void(bool)> done) = 0;
    virtual void remove(QObject* context, const QString& key) = 0;
};
// Installs a store for the rest of the run (not owned); nullptr restores the secret store.
void install(Store* store);

} // namespace followup::passwords
