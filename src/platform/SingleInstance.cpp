/*
 * Keeps one running copy per user with a QLockFile and lets later starts reach it through a Unix
 * stream socket in the same folder. The copy that wins tryAcquire() then calls listen(); a later
 * start whose tryAcquire() fails calls handOver(). Each message is one UTF-8 line ended by a
 * newline, read by acceptOne() whenever the notifier reports a waiting connection. release() shuts
 * the listener down before dropping the lock, and removes the socket file only if this copy
 * created it.
 */
#include "platform/SingleInstance.h"

#include "platform/FileWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Order of precedence: VELMARINE_LOCK_DIR as given, then XDG_RUNTIME_DIR if it is an existing
// folder, else CORVANE under the generic configuration location.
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

// The socket's address; false when the path does not fit one.
bool socketAddress(sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(SingleInstance::socketPath());
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The address was zeroed and a path as long as sun_path is refused, so at least one NUL byte
    // always ends the copied path.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Largest message accepted, in bytes, newline included.
constexpr int kLongestMessage = 64 * 1024;

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::socketPath()
{
    return QDir(lockFolder()).absoluteFilePath(QStringLiteral("velmarine.sock"));
}

bool SingleInstance::listen(std::function<void(const QString&)> received)
{
    sockaddr_un address;
    // Only the lock holder may listen, and only once: m_server >= 0 means a listener is already
    // running.
    if (!isLocked() || m_server >= 0 || !socketAddress(address))
        return false;
    // Holding the lock, the socket left by a copy that ended is ours to replace.
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const mode_t before = ::umask(0077); // the user's own, whatever the folder
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(before);
    // Allows 4 pending connections; acceptOne() serves one connection per notifier signal.
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    m_server = fd;
    m_received = std::move(received);
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // The notifier is the connection's context, so destroying it in release() also drops this
    // lambda, which uses this.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { acceptOne(); });
    return true;
}

void SingleInstance::acceptOne()
{
    const int client = ::accept4(m_server, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    // Only the same user's programs are heard.
    ucred peer{};
    socklen_t length = sizeof peer;
    const bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
    // A start writes its message at once; a silent peer does not hold the program up.
    timeval wait{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray message;
    char buffer[4096];
    // Reads in 4 KiB pieces until the last byte is a newline, the peer closes, the one-second
    // timeout expires or the size passes the limit; a message can overrun the limit by up to one
    // piece before the loop stops, and is then refused below.
    while (sameUser && message.size() <= kLongestMessage && !message.endsWith('\n')) {
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0)
            break;
        message.append(buffer, int(n));
    }
    ::close(client);
    // A timeout or a close before the newline leaves no final newline, so partial messages are
    // dropped.
    if (!sameUser || !message.endsWith('\n') || message.size() > kLongestMessage)
        return;
    // Removes the newline; an empty line becomes "", the request to come to the front.
    message.chop(1);
    if (m_received)
        m_received(QString::fromUtf8(message));
}

bool SingleInstance::handOver(const QString& path)
{
    sockaddr_un address;
    // A newline inside the path would end the message early, so such paths are refused.
    if (!socketAddress(address) || path.contains(QLatin1Char('\n')))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const QByteArray message = path.toUtf8() + '\n';
    for (qsizetype done = 0; sent && done < message.size();) {
        // Loops over partial sends; MSG_NOSIGNAL turns a peer that has closed into a failed send
        // instead of a SIGPIPE.
        const ssize_t n = ::send(fd, message.constData() + done, size_t(message.size() - done), MSG_NOSIGNAL);
        sent = n > 0;
        done += sent ? n : 0;
    }
    ::close(fd);
    return sent;
}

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
    // LockFailedError means another process holds the lock; any other error is a folder problem,
    // so the program runs unlocked with m_lock left null.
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
    if (m_server >= 0) {
        // The notifier is destroyed before its descriptor is closed, so it never watches a closed
        // descriptor.
        m_notifier.reset();
        ::close(m_server);
        m_server = -1;
        sockaddr_un address;
        // Only a copy that listened removes the socket file, so releasing a copy that never
        // listened leaves the holder's socket in place.
        if (socketAddress(address))
            ::unlink(address.sun_path);
    }
    m_lock.reset();
}
