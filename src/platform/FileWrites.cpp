#include "platform/FileWrites.h"

#include "platform/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace filewrites {

namespace {

// The access ACL of a file as the kernel stores it; the only form that copies it whole without a
// library of its own.
constexpr const char* kAclAttribute = "system.posix_acl_access";

QString systemError(const QString& path, int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(" : ") + QDir::toNativeSeparators(path);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

QByteArray accessAcl(const QByteArray& native)
{
    const ssize_t size = ::lgetxattr(native.constData(), kAclAttribute, nullptr, 0);
    if (size <= 0)
        return {};
    QByteArray acl(size, Qt::Uninitialized);
    const ssize_t read = ::lgetxattr(native.constData(), kAclAttribute, acl.data(), size_t(acl.size()));
    return read > 0 ? acl.left(read) : QByteArray();
}

// A temporary file beside the target, removed unless it was given its final name.
class TemporaryFile {
public:
    explicit TemporaryFile(const QByteArray& target) : m_name(target + ".XXXXXX")
    {
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0)
            m_error = errno;
    }
    ~TemporaryFile()
    {
        close();
        if (!m_kept && m_error == 0)
            ::unlink(m_name.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }
    const QByteArray& name() const { return m_name; }
    void keep() { m_kept = true; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // Writes the bytes, gives the file its mode (and owner, group and ACL when `old` is the file
    // it replaces), and flushes it to disk. Returns the error number, 0 on success.
    int fill(const QByteArray& bytes, const struct stat* old, const QByteArray& acl)
    {
        if (!writeAll(m_fd, bytes))
            return errno;
        if (old) {
            // The owner can only be given by root; the group by a member of it. Either failing
            // leaves the saver's own, which is all an ordinary account can do.
            if (::fchown(m_fd, old->st_uid, old->st_gid) != 0)
                (void)::fchown(m_fd, uid_t(-1), old->st_gid);
            if (::fchmod(m_fd, old->st_mode & 07777) != 0)
                return errno;
            if (!acl.isEmpty())
                (void)::fsetxattr(m_fd, kAclAttribute, acl.constData(), size_t(acl.size()), 0);
        } else if (::fchmod(m_fd, kFileMode) != 0) {
            return errno;
        }
        if (::fsync(m_fd) != 0)
            return errno;
        return 0;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_error = 0;
    bool m_kept = false;
};

} // namespace

QString replace(const QString& path, const QByteArray& bytes)
{
    if (const QString refusal = filechecks::writeRefusal(path); !refusal.isEmpty())
        return refusal;
    const QByteArray native = QFile::encodeName(path);
    struct stat old {};
    const bool existed = ::lstat(native.constData(), &old) == 0;
    const QByteArray acl = existed ? accessAcl(native) : QByteArray();

    TemporaryFile temporary(native);
    if (temporary.fd() < 0)
        return systemError(path, temporary.error());
    if (const int error = temporary.fill(bytes, existed ? &old : nullptr, acl))
        return systemError(path, error);
    temporary.close();
    // rename() replaces the name itself: a link planted since the check is replaced, never followed.
    if (::rename(temporary.name().constData(), native.constData()) != 0)
        return systemError(path);
    temporary.keep();
    return {};
}

QString createNew(const QString& path, const QByteArray& bytes, bool* exists)
{
    if (exists)
        *exists = false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (exists)
            *exists = true;
        return QStringLiteral("Le fichier existe déjà : ") + QDir::toNativeSeparators(path);
    }
    TemporaryFile temporary(native);
    if (temporary.fd() < 0)
        return systemError(path, temporary.error());
    if (const int error = temporary.fill(bytes, nullptr, {}))
        return systemError(path, error);
    temporary.close();
    // A hard link gives the finished file its name only if the name is free, in one step.
    if (::link(temporary.name().constData(), native.constData()) == 0)
        return {};
    if (errno == EEXIST) {
        if (exists)
            *exists = true;
        return QStringLiteral("Le fichier existe déjà : ") + QDir::toNativeSeparators(path);
    }
    // A file system without hard links: the name is taken exclusively and written in place.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        if (errno == EEXIST && exists)
            *exists = true;
        return systemError(path);
    }
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, kFileMode) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (written)
        return {};
    ::unlink(native.constData());
    return systemError(path, error);
}

bool makeFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    // The mode is set again after creation: the process's umask may have taken bits off.
    if (::mkdir(native.constData(), kFolderMode) == 0) {
        (void)::chmod(native.constData(), kFolderMode);
        return true;
    }
    struct stat st {};
    return errno == EEXIST && ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo::exists(clean))
        return QFileInfo(clean).isDir();
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makePath(parent))
        return false;
    return makeFolder(clean);
}

void removeLeftTemporaries(const QString& path)
{
    // The shape TemporaryFile gives: the target's name, a dot, the six characters of mkostemp.
    const QFileInfo target(path);
    const QRegularExpression shape(QStringLiteral("^") + QRegularExpression::escape(target.fileName())
                                   + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    for (const QFileInfo& entry : target.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (shape.match(entry.fileName()).hasMatch() && !entry.isSymLink() && entry.isFile())
            QFile::remove(entry.absoluteFilePath());
    }
}

QString notWrittenText(const QString& path, const QString& why)
{
    const QString shown = QDir::toNativeSeparators(path);
    QString reason = why;
    for (const QString& named : {shown, path})
        if (reason.endsWith(QStringLiteral(" : ") + named))
            reason.chop(named.size() + 3);
    return QStringLiteral("Impossible d'écrire dans le fichier : ") + shown
        + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')');
}

} // namespace filewrites
