/*
 * Sends password reads, writes and removals to one Store: the installed one if any, else a
 * built-in store that forwards to the mail module's secret store under one service name. When the
 * module cannot load, reads answer an empty text and writes false, still from the event loop
 * through a zero-delay timer tied to context; removals then do nothing.
 */
#include "followup/PasswordStore.h"

#include "followup/MailModule.h"

#include <QTimer>

namespace followup::passwords {

namespace {

const QString kService = QStringLiteral("Velmarine");

// Without the mail module no store answers: `done` still comes from the event loop.
void later(QObject* context, std::function<void()> done)
{
    // With context, the timer fires at the next event-loop pass and never fires once context is
    // destroyed.
    QTimer::singleShot(0, context, std::move(done));
}

class SecretStore : public Store {
public:
    void read(QObject* context, const QString& key, std::function<void(const QString&)> done) override
    {
        QString error;
        if (MailModule* module = mailModule(&error))
            module->readPassword(context, kService, key, std::move(done));
        else
            later(context, [done] { done({}); });
    }
    void write(QObject* context, const QString& key, const QString& password, std::function<void(bool)> done) override
    {
        QString error;
        if (MailModule* module = mailModule(&error))
            module->writePassword(context, kService, key, password, std::move(done));
        else
            later(context, [done] { done(false); });
    }
    void remove(QObject* context, const QString& key) override
    {
        QString error;
        if (MailModule* module = mailModule(&error))
            module->deletePassword(context, kService, key);
    }
};

Store* g_installed = nullptr;

Store& store()
{
    // Built on the first call and kept for the rest of the run.
    static SecretStore secretStore;
    // An installed store is used for as long as install() leaves it set.
    return g_installed ? *g_installed : secretStore;
}

} // namespace

QString accountKey(const QString& host, const QString& user)
{
    // e.g. host "mail" and user "dr" give "smtp:dr@mail"; a different host or user names a
    // different entry.
    return QStringLiteral("smtp:") + user + QLatin1Char('@') + host;
}

void read(QObject* context, const QString& key, std::function<void(const QString&)> done)
{
    store().read(context, key, std::move(done));
}

void write(QObject* context, const QString& key, const QString& password, std::function<void(bool)> done)
{
    store().write(context, key, password, std::move(done));
}

void remove(QObject* context, const QString& key)
{
    store().remove(context, key);
}

void install(Store* s)
{
    g_installed = s;
}

} // namespace followup::passwords
