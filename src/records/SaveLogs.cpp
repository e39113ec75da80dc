/*
 * Updates the history and statistics files after a save. recordHistory writes one dated key
 * through the INI writer. recordStatistics first takes a lock file of its own and returns early
 * when DOSSIERS already holds the record name. Otherwise it reads the CN values through CnSection,
 * which queues each new value and marks any unreadable one in the caller's error text. commit then
 * writes the record's entry and the queued CN values in one call. lockfiles::forgetProblem runs
 * before each write, so lockfiles::problem afterwards speaks only of that write.
 */
#include "records/SaveLogs.h"

#include "model/TextForms.h"
#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/LockFiles.h"
#include "platform/Paths.h"
#include "records/RecordNaming.h"

#include <QLockFile>

namespace records {

namespace {

// A save waits this long for another copy of the program to finish its statistics update; a
// lock left by a program that died is taken over at once (lockfiles::take).
constexpr int kLockTimeoutMs = 20000;
// QLockFile treats a lock file older than 30 s as stale, longer than the 20 s a save waits.
constexpr int kStaleLockMs = 30000;

// A null `error` means the caller wants no text; the failure is still shown by the return value.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString notWritten(const QString& path)
{
    return filewrites::notWrittenText(path, api_Profiles::lastError());
}

// The same type-mismatch text as the record reader gives, with the section always CN.
QString notANumber(const QString& key, const QString& value)
{
    return QStringLiteral("Incompatibilité de type : [CN] %1 = \"%2\"").arg(key, api_Profiles::stripNul(value));
}

// CN values and the failures met while updating them.
class CnSection {
public:
    CnSection(const QString& path, QString* error) : m_path(path), m_error(error) {}

    // Nullopt when the stored text is not a number. The caller then writes nothing that depends on
    // this value, and the failure stays marked.
    std::optional<double> number(const QString& key, const QString& defaultValue)
    {
        const QString value = api_Profiles::readIni(QStringLiteral("CN"), key, defaultValue, m_path);
        const auto n = textforms::parseNumber(value);
        if (!n)
            fail(notANumber(key, value));
        return n;
    }

    // Collected, then written with the record's entry in one replace of the file.
    void write(const QString& key, const QString& value) { m_writes.append({QStringLiteral("CN"), key, value}); }

    // The DOSSIERS entry goes first in the list, so it is written in the same file replace as the
    // CN values. A lock problem, when there is one, is reported rather than the generic
    // not-written text.
    bool commit(const api_Profiles::IniValue& entry)
    {
        m_writes.prepend(entry);
        lockfiles::forgetProblem();
        if (api_Profiles::writeIniValues(m_writes, m_path))
            return true;
        fail(lockfiles::problem().isEmpty() ? notWritten(m_path) : lockfiles::problem());
        return false;
    }

    // This is also true after a successful commit if a CN value was unreadable. The record is then
    // marked counted even though Failed is returned.
    bool failed() const { return m_failed; }

private:
    void fail(const QString& text)
    {
        m_failed = true;
        setError(m_error, text);
    }

    QString m_path;
    QString* m_error;
    bool m_failed = false;
    QList<api_Profiles::IniValue> m_writes;
};

} // namespace

QString historyFile(const QString& configFolder)
{
    return paths::join(configFolder, QStringLiteral("historique.ini"));
}

QString statisticsFile(const QString& configFolder)
{
    return paths::join(configFolder, QStringLiteral("statistiques.ini"));
}

QString statisticsLockFile(const QString& configFolder)
{
    // Not the INI writer's own "<file>.lock", which every single write below takes in turn.
    return paths::join(configFolder, QStringLiteral("statistiques.ini.update.lock"));
}

bool recordHistory(const QString& configFolder, const QString& name, const QDate& today, QString* error)
{
    // A name that safeName reduces to nothing cannot be a section, so it is refused before any
    // write.
    const QString recordName = safeName(name);
    if (recordName.isEmpty()) {
        setError(error, QStringLiteral("Nom de dossier manquant"));
        return false;
    }
    const QString path = historyFile(configFolder);
    // This clears any earlier lock problem, so the text after a failure belongs to this write.
    lockfiles::forgetProblem();
    if (!api_Profiles::writeIni(recordName, QStringLiteral("Date"), textforms::dateText(today), path)) {
        setError(error, lockfiles::problem().isEmpty() ? notWritten(path) : lockfiles::problem());
        return false;
    }
    return true;
}

Counting recordStatistics(const QString& configFolder, const QString& name, double measuredNt, long long crl,
                          QString* error)
{
    const QString recordName = safeName(name);
    if (recordName.isEmpty()) {
        setError(error, QStringLiteral("Nom de dossier manquant"));
        return Counting::Failed;
    }
    // The lock is held until `lock` is destroyed at whichever return follows, including the
    // AlreadyCounted one.
    QLockFile lock(statisticsLockFile(configFolder));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lockfiles::take(lock, kLockTimeoutMs)) {
        setError(error, lockfiles::problem());
        return Counting::Failed;
    }

    const QString path = statisticsFile(configFolder);
    const QString dossiers = QStringLiteral("DOSSIERS");
    // A missing key reads as "0" and means not counted yet; any other stored text counts as
    // counted.
    if (api_Profiles::readIni(dossiers, recordName, QStringLiteral("0"), path) != u"0")
        return Counting::AlreadyCounted;
    const QString entry = textforms::singleText(measuredNt) + u'/' + QString::number(crl);
    CnSection cn(path, error);
    const auto total = cn.number(QStringLiteral("TOTAL"), QStringLiteral("0"));
    const auto count = cn.number(QStringLiteral("NOMBRE"), QStringLiteral("1"));
    // For example, TOTAL 3, NOMBRE 3 (two records) and nt 1.5 give TOTAL 4.5, NOMBRE 4 and MOYENNE
    // 4.5 / 3 = 1.5.
    if (total)
        cn.write(QStringLiteral("TOTAL"), textforms::doubleText(*total + measuredNt));
    if (count)
        cn.write(QStringLiteral("NOMBRE"), textforms::singleText(*count + 1));
    // NOMBRE read before the update counts the records including this one.
    if (total && count && *count >= 1)
        cn.write(QStringLiteral("MOYENNE"), textforms::doubleText((*total + measuredNt) / *count));
    // The defaults 100 and -1 make the first counted record both the minimum and the maximum.
    if (const auto min = cn.number(QStringLiteral("MIN"), QStringLiteral("100")); min && measuredNt < *min)
        cn.write(QStringLiteral("MIN"), textforms::singleText(measuredNt));
    if (const auto max = cn.number(QStringLiteral("MAX"), QStringLiteral("-1")); max && measuredNt > *max)
        cn.write(QStringLiteral("MAX"), textforms::singleText(measuredNt));
    if (!cn.commit({dossiers, recordName, entry}))
        return Counting::Failed;
    return cn.failed() ? Counting::Failed : Counting::Counted;
}

} // namespace records
