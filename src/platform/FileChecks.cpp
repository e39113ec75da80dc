/*
 * Checks paths before the program writes or reads them, using POSIX calls directly so that the
 * kind of a file is seen in one lookup. writeRefusal and linkEscape return a message that names
 * the path, or an empty text when the action is allowed. readRegularFile reports its failures
 * through an optional error pointer, while isReadableFile and liesWithin answer true or false.
 * linkEscape relies on liesWithin, which compares canonical paths, so both paths compared must
 * exist.
 */
#include "platform/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filechecks {

namespace {

QString named(const QString& reason, const QString& path)
{
    // The reason and the path are joined by " : ", with the path in native separators.
    return reason + QStringLiteral(" : ") + QDir::toNativeSeparators(path);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QString writeRefusal(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("Chemin vide");
    struct stat st {};
    // lstat judges a link itself. ENOENT means the path may be created, while any other error,
    // such as EACCES, refuses with the system's message.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? QString() : named(QString::fromLocal8Bit(std::strerror(errno)), path);
    if (S_ISLNK(st.st_mode))
        return named(QStringLiteral("Le chemin est un lien symbolique"), path);
    if (S_ISDIR(st.st_mode))
        return named(QStringLiteral("Un dossier porte déjà ce nom"), path);
    if (!S_ISREG(st.st_mode))
        return named(QStringLiteral("Ce n'est pas un fichier ordinaire"), path);
    // The bits decide, not the kernel: a write as root would succeed on a protected file.
    if ((st.st_mode & S_IWUSR) == 0)
        return named(QStringLiteral("Le fichier est protégé en écriture"), path);
    return {};
}

std::optional<QByteArray> readRegularFile(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("Chemin vide"));
        return std::nullopt;
    }
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        setError(error, named(QString::fromLocal8Bit(std::strerror(errno)), path));
        return std::nullopt;
    }
    struct stat st {};
    // The kind is checked on the open descriptor, so the file checked is the file read, even if
    // the path changes in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, named(QStringLiteral("Ce n'est pas un fichier ordinaire"), path));
        return std::nullopt;
    }
    QByteArray bytes;
    // The size only reserves memory; reading goes on to end-of-file, so a file that grows or
    // shrinks is still read whole.
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            setError(error, named(reason, path));
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

bool isReadableFile(const QString& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file passes; an empty path is false.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString linkEscape(const QString& folder, const QString& root)
{
    if (root.isEmpty())
        return {};
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty())
        return {};
    // The deepest part of the folder that is there (the rest is still to be made, as folders).
    QString probe = QDir::cleanPath(QDir(folder).absolutePath());
    // Climbs toward "/" until a path exists or is a dangling link, so for /w/new/sub with only /w
    // present the probe is /w; reaching the top without one gives no refusal.
    while (!QFileInfo::exists(probe) && !QFileInfo(probe).isSymLink()) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return {};
        probe = parent;
    }
    const QString real = QFileInfo(probe).canonicalFilePath();
    // A dangling link has no canonical path and falls through to the link search.
    if (!real.isEmpty() && liesWithin(real, realRoot))
        return {};
    // The link that leads out: the first one on the way whose own folder is still inside.
    const QStringList parts = probe.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        const QString parent = current.isEmpty() ? QStringLiteral("/") : current;
        current += QLatin1Char('/') + part;
        const QFileInfo info(current);
        // Only links whose own folder is inside the root count, so a link above the root, or the
        // root itself as a link, is skipped.
        if (!info.isSymLink() || !liesWithin(parent, realRoot))
            continue;
        const QString target = info.canonicalFilePath();
        if (target.isEmpty() || !liesWithin(target, realRoot))
            return named(QStringLiteral("Le lien symbolique mène hors du dossier de travail"), current);
    }
    // No link leads out, so the existing part lies outside the root in its own right.
    return named(QStringLiteral("Ce dossier n'est pas dans le dossier de travail"), folder);
}

bool liesWithin(const QString& path, const QString& folder)
{
    const QString realPath = QFileInfo(path).canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realPath.isEmpty() || realFolder.isEmpty())
        return false;
    // The added "/" keeps /work2 from counting as inside /work, and a root of "/" matches every
    // path.
    return realPath == realFolder || realPath.startsWith(realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/'));
}

} // namespace filechecks
