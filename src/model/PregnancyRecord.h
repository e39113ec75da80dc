#pragma once
// The open pregnancy as one document: the record file's bytes as loaded, edited in memory by
// every window, written in one step by the save. "Modified" is derived: the values differ from
// the last load or save. Windows whose fields hold values not yet put in register as editors;
// their flush runs before anything reads the document, so that a read always sees what the
// user sees.
#include "model/IniText.h"
#include "platform/Ini.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace model {

class PregnancyRecord : public QObject {
    Q_OBJECT
public:
    explicit PregnancyRecord(QObject* parent = nullptr);

    // Another record becomes current: a file's bytes (empty for a blank record). The baseline
    // is set by markClean() once the windows have taken the values.
    void load(const QByteArray& bytes);
    // Reads the file into the document; false with `error` set when it cannot be read. A
    // missing file loads as a blank record.
    bool loadFile(const QString& path, QString* error = nullptr);

    // The document as it stands now, editors' pending values included.
    QByteArray bytes() const;
    // The document as it stands now, for readers of many values.
    IniText view() const { return IniText(bytes()); }
    std::optional<QString> find(const QString& section, const QString& key) const;
    // The value, or `defaultValue`; empty comes back as the INI layer's "no value" text.
    QString read(const QString& section, const QString& key, const QString& defaultValue) const;
    // The value as stored, or `defaultValue`.
    QString text(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    QList<QString> keys(const QString& section) const;

    // Sets values; emits changed() only when the document changed. False, with `error` set,
    // when a section or key name cannot be stored (nothing is set then).
    bool setValues(const QList<api_Profiles::IniValue>& values, QString* error = nullptr);
    bool set(const QString& section, const QString& key, const QString& value);
    void removeSection(const QString& section);
    void removeKey(const QString& section, const QString& key);

    bool isModified() const;
    // The document as it stands becomes the baseline (after a load, a save, a report accepted).
    void markClean();

    // Writes the whole document into `path` in one replace of the file; on success the
    // document is clean. False with `error` naming the file otherwise.
    bool writeTo(const QString& path, QString* error = nullptr);

    // A window that edits the document: `flush` puts its fields' pending values in. Kept for
    // as long as `owner` lives and, unless `acrossRecords`, until another record is loaded
    // (a window showing the record before never writes into the next one).
    void addEditor(QObject* owner, std::function<void()> flush, bool acrossRecords = false);

    // Changes at each load: a window keeps the one it was filled from and writes nothing once
    // another record is current.
    quint64 generation() const { return m_generation; }

signals:
    void changed();
    // Another record became current (load): windows showing the old one close or reload.
    void replaced();

private:
    void flushEditors() const;

    struct Editor {
        QPointer<QObject> owner;
        std::function<void()> flush;
        quint64 generation = 0; // 0: across records
    };
    QByteArray m_bytes;
    QByteArray m_baseline;
    QList<Editor> m_editors;
    quint64 m_generation = 1;
    mutable bool m_flushing = false;
};

// What a window put into the record since it showed it: the values as shown after loading,
// and the keys the user changed since. A key changed once stays the window's (set back, its
// value goes back into the record); the others stay as the record holds them, so that a value
// the window could not read, or did not find, is never replaced by the window's default.
class EditedValues {
public:
    // What the window shows, read from the record of `generation` (0: any).
    void loaded(const QList<api_Profiles::IniValue>& shown, quint64 generation = 0);
    // The values of `now` to put into the record.
    QList<api_Profiles::IniValue> changes(const QList<api_Profiles::IniValue>& now);
    // Puts them into `record`, unless another record became current since.
    void putInto(PregnancyRecord& record, const QList<api_Profiles::IniValue>& now);

private:
    QList<api_Profiles::IniValue> m_shown;
    QSet<QString> m_edited;
    quint64 m_generation = 0;
    bool m_putting = false; // the record flushes its editors before a change: this window's own
                            // flush, run from within its put, has nothing more to put
};

// The values of `after` that differ from `before` (or are not in it), in the order of `after`:
// what a window writes back so that a value it could not read stays as stored until edited.
QList<api_Profiles::IniValue> changedValues(const QList<api_Profiles::IniValue>& before,
                                            const QList<api_Profiles::IniValue>& after);

} // namespace model
