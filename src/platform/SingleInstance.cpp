#include "platform/SingleInstance.h"

#include "platform/FileWrites.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

QString lockFolder()
{
    const QString overridden = qEnvironmentVariable("VELMARINE_LOCK_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/CORVANE");
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath()
{
    return QDir(lockFolder()).absoluteFilePath(QStringLiteral("velmarine.lock"));
}

bool SingleInstance::tryAcquire()
{
    if (isLocked())
        return true;
    m_problem.clear();
    const QString path = lockPath();
    filewrites::makePath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path);
    // The lock lives as long as the program: only a dead owner makes it stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    m_problem = QStringLiteral("Cannot create the lock file %1").arg(path);
    return true;
}

bool SingleInstance::isLocked() const
{
    return m_lock && m_lock->isLocked();
}

void SingleInstance::release()
{
    m_lock.reset();
}
