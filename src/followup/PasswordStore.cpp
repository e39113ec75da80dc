#include "followup/PasswordStore.h"

#include "followup/MailModule.h"

#include <QTimer>

namespace followup::passwords {

namespace {

const QString kService = QStringLiteral("Velmarine");

// Without the mail module no store answers: `done` still comes from the event loop.
void later(QObject* context, std::function<void()> done)
{
    QTimer::singleShot(0, context, std::move(done));
}

} // namespace

QString accountKey(const QString& host, const QString& user)
{
    return QStringLiteral("smtp:") + user + QLatin1Char('@') + host;
}

void read(QObject* context, const QString& key, std::function<void(const QString&)> done)
{
    QString error;
    if (MailModule* module = mailModule(&error))
        module->readPassword(context, kService, key, std::move(done));
    else
        later(context, [done] { done({}); });
}

void write(QObject* context, const QString& key, const QString& password, std::function<void(bool)> done)
{
    QString error;
    if (MailModule* module = mailModule(&error))
        module->writePassword(context, kService, key, password, std::move(done));
    else
        later(context, [done] { done(false); });
}

} // namespace followup::passwords
