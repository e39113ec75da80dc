#include "platform/LockFiles.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>

namespace lockfiles {

namespace {

// A lock still empty this long after it was made lost its owner before the owner wrote itself.
constexpr qint64 kEmptyLockMs = 1000;

thread_local QString t_problem;

QString lockPath(const QLockFile& lock)
{
    return lock.fileName();
}

bool emptyAndOld(const QFileInfo& info)
{
    if (!info.isFile() || info.size() != 0)
        return false;
    // The owner writes itself into the lock right after making it: the last change is the making.
    const QDateTime made = info.lastModified();
    return made.isValid() && made.msecsTo(QDateTime::currentDateTime()) >= kEmptyLockMs;
}

} // namespace

QString busyText(const QString& path)
{
    return QStringLiteral("Fichier verrouillé : ") + path;
}

QString folderText(const QString& path)
{
    return QStringLiteral("Le verrou est un dossier, il faut le supprimer : ") + path;
}

QString problem()
{
    return t_problem;
}

void forgetProblem()
{
    t_problem.clear();
}

bool take(QLockFile& lock, int timeoutMs)
{
    const QString path = lockPath(lock);
    const QDeadlineTimer deadline(timeoutMs);
    while (!lock.tryLock(0)) {
        const QFileInfo info(path);
        if (info.isDir()) {
            t_problem = folderText(path);
            return false;
        }
        if (lock.error() != QLockFile::LockFailedError) {
            t_problem = busyText(path);
            return false;
        }
        if (emptyAndOld(info) && lock.removeStaleLockFile())
            continue;
        if (deadline.hasExpired()) {
            t_problem = busyText(path);
            return false;
        }
        QThread::msleep(1 + QRandomGenerator::global()->bounded(5));
    }
    t_problem.clear();
    return true;
}

} // namespace lockfiles
