#include "followup/PasswordStore.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace followup::passwords {

namespace {

const QString kService = QStringLiteral("Velmarine");

} // namespace

QString accountKey(const QString& host, const QString& user)
{
    return QStringLiteral("smtp:") + user + QLatin1Char('@') + host;
}

void read(QObject* context, const QString& key, std::function<void(const QString&)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setAutoDelete(true);
    // Never the plain-text fallback: a password the store cannot keep is asked for again.
    job->setInsecureFallback(false);
    job->setKey(key);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, context, [job, guard, done](QKeychain::Job*) {
        if (guard)
            done(job->error() == QKeychain::NoError ? job->textData() : QString());
    });
    job->start();
}

void write(QObject* context, const QString& key, const QString& password, std::function<void(bool)> done)
{
    auto* job = new QKeychain::WritePasswordJob(kService);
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

} // namespace followup::passwords
