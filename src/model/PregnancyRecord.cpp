/*
 * Holds the open record's INI bytes and a baseline copy, and "modified" is simply their
 * difference. Windows register flush callbacks with addEditor; every read, change, save or
 * clean-mark runs them first, so pending field values reach the bytes before use. Each load bumps
 * a generation number and drops editors tied to older ones. EditedValues keeps the generation a
 * window was filled from and puts nothing into a later record.
 */
#include "model/PregnancyRecord.h"

#include "platform/FileChecks.h"
#include "platform/Paths.h"

#include <QHash>

namespace model {

PregnancyRecord::PregnancyRecord(QObject* parent)
    : QObject(parent)
{
}

void PregnancyRecord::load(const QByteArray& bytes)
{
    // Because the baseline equals the loaded bytes, a fresh load reads as unmodified.
    m_bytes = bytes;
    m_baseline = bytes;
    ++m_generation;
    // Editors whose window is gone, and editors bound to an earlier record, are dropped; editors
    // registered with generation 0 survive every load.
    m_editors.removeIf([this](const Editor& e) { return !e.owner || (e.generation && e.generation != m_generation); });
    emit replaced();
    emit changed();
}

bool PregnancyRecord::loadFile(const QString& path, QString* error)
{
    const QString target = paths::resolveCase(path);
    // An empty resolved path, or a file that does not exist, loads a blank record and counts as
    // success.
    if (target.isEmpty() || !paths::pathExists(target)) {
        load({});
        return true;
    }
    QString reason;
    const auto read = filechecks::readRegularFile(target, &reason);
    // On a read failure the current bytes, generation and editors are all left untouched.
    if (!read) {
        if (error)
            *error = reason;
        return false;
    }
    load(*read);
    return true;
}

void PregnancyRecord::flushEditors() const
{
    // A flush can call back into the record through setValues or a read; the flag makes those
    // nested calls skip flushing instead of recursing.
    if (m_flushing)
        return;
    m_flushing = true;
    const QList<Editor> editors = m_editors; // a flush may add an editor
    for (const Editor& e : editors) {
        // Dead owners and editors of an earlier record are skipped; although this method is const,
        // the callbacks still change m_bytes.
        if (e.owner && (!e.generation || e.generation == m_generation))
            e.flush();
    }
    m_flushing = false;
}

QByteArray PregnancyRecord::bytes() const
{
    flushEditors();
    return m_bytes;
}

std::optional<QString> PregnancyRecord::find(const QString& section, const QString& key) const
{
    flushEditors();
    return api_Profiles::findIniIn(m_bytes, section, key);
}

QString PregnancyRecord::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    flushEditors();
    return api_Profiles::readIniIn(m_bytes, section, key, defaultValue);
}

QString PregnancyRecord::text(const QString& section, const QString& key, const QString& defaultValue) const
{
    return api_Profiles::stripNul(read(section, key, defaultValue));
}

QList<QString> PregnancyRecord::keys(const QString& section) const
{
    flushEditors();
    return api_Profiles::sectionKeysIn(m_bytes, section);
}

bool PregnancyRecord::setValues(const QList<api_Profiles::IniValue>& values, QString* error)
{
    // The other windows' pending values first: this change comes after them.
    flushEditors();
    QString why;
    QByteArray edited = m_bytes;
    // Editing a copy means a rejected name leaves m_bytes as it was; failure is detected by a
    // non-empty reason, not by the return value.
    const bool changedBytes = api_Profiles::assignIniValues(edited, values, &why);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // No signal is sent when the INI layer reports no change or the result is byte-identical, for
    // example when a key is set to its current value.
    if (changedBytes && edited != m_bytes) {
        m_bytes = std::move(edited);
        emit changed();
    }
    return true;
}

bool PregnancyRecord::set(const QString& section, const QString& key, const QString& value)
{
    // Any error reason is dropped; only the success flag comes back.
    return setValues({{section, key, value}});
}

void PregnancyRecord::removeSection(const QString& section)
{
    flushEditors();
    if (api_Profiles::deleteSectionIn(m_bytes, section))
        emit changed();
}

void PregnancyRecord::removeKey(const QString& section, const QString& key)
{
    flushEditors();
    if (api_Profiles::deleteKeyIn(m_bytes, section, key))
        emit changed();
}

bool PregnancyRecord::isModified() const
{
    // Flushing first makes values still held in window fields count as modifications.
    flushEditors();
    return m_bytes != m_baseline;
}

void PregnancyRecord::markClean()
{
    flushEditors();
    m_baseline = m_bytes;
}

bool PregnancyRecord::writeTo(const QString& path, QString* error)
{
    flushEditors();
    if (!api_Profiles::replaceIniFile(path, m_bytes)) {
        if (error)
            *error = api_Profiles::lastError();
        return false;
    }
    // The baseline moves only after the file was replaced, so a failed save leaves the record
    // modified.
    m_baseline = m_bytes;
    return true;
}

void PregnancyRecord::addEditor(QObject* owner, std::function<void()> flush, bool acrossRecords)
{
    // Pruning dead owners on each add keeps the list from growing with closed windows.
    m_editors.removeIf([](const Editor& e) { return !e.owner; });
    // Generation 0 marks an editor that outlives loads; any other editor is tied to the record
    // current now.
    m_editors.append({owner, std::move(flush), acrossRecords ? 0 : m_generation});
}

void EditedValues::loaded(const QList<api_Profiles::IniValue>& shown, quint64 generation)
{
    m_shown = shown;
    // Forgetting the edited keys means keys changed in the previous record do not carry over.
    m_edited.clear();
    m_generation = generation;
}

void EditedValues::putInto(PregnancyRecord& record, const QList<api_Profiles::IniValue>& now)
{
    // Skips when a put is already running (the record's flush calling back into this window) or
    // when another record was loaded since loaded(); a generation of 0 accepts any record.
    if (m_putting || (m_generation && record.generation() != m_generation))
        return;
    m_putting = true;
    const QList<api_Profiles::IniValue> changed = changes(now);
    if (!changed.isEmpty())
        record.setValues(changed);
    m_putting = false;
}

QList<api_Profiles::IniValue> EditedValues::changes(const QList<api_Profiles::IniValue>& now)
{
    QList<api_Profiles::IniValue> out;
    const QList<api_Profiles::IniValue> differing = changedValues(m_shown, now);
    QSet<QString> differ;
    for (const auto& v : differing)
        differ.insert(v.section.toUpper() + QLatin1Char('\n') + v.key.toUpper());
    for (const auto& v : now) {
        const QString id = v.section.toUpper() + QLatin1Char('\n') + v.key.toUpper();
        if (differ.contains(id))
            m_edited.insert(id);
        // Once edited, a key is always written. With A=1 shown, typing 2 writes A=2; typing 1
        // again leaves A no longer differing, but it is still marked edited, so A=1 is written
        // back.
        if (m_edited.contains(id))
            out.append(v);
    }
    return out;
}

QList<api_Profiles::IniValue> changedValues(const QList<api_Profiles::IniValue>& before,
                                            const QList<api_Profiles::IniValue>& after)
{
    QHash<QString, QString> old;
    // When keys repeat in before, the last one's value is the one compared against.
    for (const auto& v : before)
        old.insert(v.section.toUpper() + QLatin1Char('\n') + v.key.toUpper(), v.value);
    QList<api_Profiles::IniValue> changed;
    for (const auto& v : after) {
        const auto found = old.constFind(v.section.toUpper() + QLatin1Char('\n') + v.key.toUpper());
        // A key absent from before counts as changed.
        if (found == old.constEnd() || *found != v.value)
            changed.append(v);
    }
    return changed;
}

} // namespace model
