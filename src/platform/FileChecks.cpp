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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, named(QStringLiteral("Ce n'est pas un fichier ordinaire"), path));
        return std::nullopt;
    }
    QByteArray bytes;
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
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString linkEscape(const QString& folder, const QString& root)
{
    if (root.isEmpty())
        return {};
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty())
        return {};
    const QString cleanRoot = QDir::cleanPath(QDir(root).absolutePath());
    const QString cleanFolder = QDir::cleanPath(QDir(folder).absolutePath());
    if (cleanFolder == cleanRoot)
        return {};
    if (!cleanFolder.startsWith(cleanRoot + QLatin1Char('/')))
        return named(QStringLiteral("Ce dossier n'est pas dans le dossier de travail"), folder);
    QString current = cleanRoot;
    for (const QString& part : cleanFolder.mid(cleanRoot.size() + 1).split(QLatin1Char('/'))) {
        current += QLatin1Char('/') + part;
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            if (!info.exists())
                break; // the rest is still to be created, as real folders
            continue;
        }
        const QString target = info.canonicalFilePath();
        if (target.isEmpty() || !liesWithin(target, realRoot))
            return named(QStringLiteral("Le lien symbolique mène hors du dossier de travail"), current);
    }
    return {};
}

bool liesWithin(const QString& path, const QString& folder)
{
    const QString realPath = QFileInfo(path).canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realPath.isEmpty() || realFolder.isEmpty())
        return false;
    return realPath == realFolder || realPath.startsWith(realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/'));
}

} // namespace filechecks
