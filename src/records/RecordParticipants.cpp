/*
 * Keeps participants with a guarded pointer to their owner and calls them in registration order.
 * An entry whose owner was destroyed stays in the list but is skipped by save, recordChanged and
 * count.
 */
#include "records/RecordParticipants.h"

#include <QObject>

namespace records {

void RecordParticipants::add(QObject* owner, RecordParticipant participant)
{
    m_entries.append({owner, std::move(participant)});
}

QString RecordParticipants::save(const QString& path) const
{
    QString error;
    for (const Entry& e : m_entries) {
        if (!e.owner || !e.participant.save)
            continue;
        const QString failure = e.participant.save(path);
        // A failure does not stop the later saves; each failure replaces the one before.
        if (!failure.isEmpty())
            error = failure;
    }
    return error;
}

void RecordParticipants::recordChanged(const QString& path) const
{
    for (const Entry& e : m_entries)
        if (e.owner && e.participant.recordChanged)
            e.participant.recordChanged(path);
}

int RecordParticipants::count() const
{
    int n = 0;
    for (const Entry& e : m_entries)
        n += e.owner ? 1 : 0;
    return n;
}

} // namespace records
