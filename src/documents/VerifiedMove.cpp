/*
 * Copies or moves one file so that the target only appears once it is whole and checked. The copy
 * is streamed into a hidden pending file beside the target, compared with the source by size and
 * SHA-256 hash, then renamed onto the target. Every failure removes the pending file and leaves
 * the source untouched. moveVerified deletes the source only after that succeeds, and a shared
 * MoveProgress carries the bytes copied out and a cancel request in.
 */
#include "documents/VerifiedMove.h"

#include "platform/FileChecks.h"
#include "platform/FileWrites.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace documents {

namespace {

// Empty when the file cannot be opened or read; `size` is set only once it is open.
QByteArray contentHash(const QString& path, qint64* size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    *size = file.size();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// The file the copy is written to before it is checked: hidden, beside the target, and of a
// short name of its own, so that a target of the longest name a folder takes still has one.
QString pendingPath(const QString& target)
{
    const QFileInfo info(target);
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(info.fileName()), QCryptographicHash::Sha256);
    // The same target always gives the same pending name, so a leftover from an interrupted copy
    // to it is found and removed.
    return info.path() + QStringLiteral("/.copie-") + QString::fromLatin1(key.toHex().left(16));
}

} // namespace

QString cancelledText()
{
    return QStringLiteral("Copie annulée");
}

QString streamCopy(const QString& from, const QString& to, MoveProgress* progress)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Lecture impossible de %1 : %2").arg(from, in.errorString());
    QFile out(to);
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // NewOnly fails when the pending file is already there, instead of writing into it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, mode))
        return QStringLiteral("Ecriture impossible de %1 : %2").arg(to, out.errorString());
    // The umask took bits off at the creation: the group of the practice keeps its access.
    if (::fchmod(out.handle(), filewrites::kFileMode) != 0)
        return QStringLiteral("Ecriture impossible de %1 : droits non donnés").arg(to);
    QByteArray chunk;
    while (!in.atEnd()) {
        // A cancel is seen before each chunk of 1 << 20 bytes (1 MiB), so it takes effect within
        // one chunk.
        if (progress && progress->cancelled)
            return cancelledText();
        chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return QStringLiteral("Lecture interrompue de %1 : %2").arg(from, in.errorString());
        if (out.write(chunk) != chunk.size())
            return QStringLiteral("Ecriture interrompue de %1 : %2").arg(to, out.errorString());
        if (progress)
            progress->copied += chunk.size();
    }
    // The data is synced to disk before the file can be renamed into place.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return QStringLiteral("Ecriture interrompue de %1 : %2").arg(to, out.errorString());
    out.close();
    return out.error() == QFileDevice::NoError ? QString() : QStringLiteral("Ecriture interrompue de %1").arg(to);
}

bool sameFile(const QString& a, const QString& b)
{
    // stat follows links, so two paths leading to the same file match; a missing path gives false.
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool sameContent(const QString& a, const QString& b)
{
    // The different starting sizes and the empty-hash test make any unreadable file a mismatch.
    qint64 sizeA = -1, sizeB = -2;
    const QByteArray hashA = contentHash(a, &sizeA);
    const QByteArray hashB = contentHash(b, &sizeB);
    return !hashA.isEmpty() && sizeA == sizeB && hashA == hashB;
}

CopyFunction progressCopy(MoveProgress* progress)
{
    return [progress](const QString& from, const QString& to) { return streamCopy(from, to, progress); };
}

QString copyVerified(const QString& source, const QString& target, const CopyFunction& copy, const MoveProgress* progress)
{
    if (!QFileInfo(source).isFile())
        return QStringLiteral("%1 n'est pas un fichier").arg(source);
    if (sameFile(source, target))
        return QStringLiteral("Le fichier est déjà à cette place");
    // An existing target, or a link in its place, must pass writeRefusal before it may be
    // replaced.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        const QString refusal = filechecks::writeRefusal(target);
        if (!refusal.isEmpty())
            return refusal;
    }
    const QString pending = pendingPath(target);
    if (QFileInfo(pending).isFile() && !QFileInfo(pending).isSymLink())
        QFile::remove(pending); // the leftover of an interrupted filing, never a document
    if (QString error = copy(source, pending); !error.isEmpty()) {
        QFile::remove(pending);
        return error;
    }
    if (!sameContent(source, pending)) {
        QFile::remove(pending);
        return QStringLiteral("La copie de %1 est incomplète ou différente : l'original est conservé").arg(source);
    }
    // A cancel that arrives during the check still stops before the rename, the one step that
    // changes the target.
    if (progress && progress->cancelled) {
        QFile::remove(pending);
        return cancelledText();
    }
    // The pending file lies in the target's folder, so the rename replaces the target in one step.
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(pending);
        return QStringLiteral("Impossible de placer la copie en %1").arg(target);
    }
    return {};
}

QString moveVerified(const QString& source, const QString& target, const CopyFunction& copy, const MoveProgress* progress)
{
    if (const QString error = copyVerified(source, target, copy, progress); !error.isEmpty())
        return error;
    // Reached only after the checked copy is in place, so a failed delete leaves two identical
    // files, never none.
    if (!QFile::remove(source))
        return QStringLiteral("La copie est faite, mais l'original n'a pas pu être supprimé");
    return {};
}

} // namespace documents
