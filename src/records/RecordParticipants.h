#pragma once
// The windows that keep sections of their own in the record file take part in the record
// commands through this one registration point: at a save each writes its sections into the
// file just written; when another record becomes current (new, copy, open, last record, undo)
// each discards or reloads what it shows. The record commands call them in registration
// order and know none of the windows.
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QObject;

namespace records {

struct RecordParticipant {
    // Writes the participant's sections into the record file at `path`; returns the failure's
    // description, empty on success. May be empty: the participant writes nothing.
    std::function<QString(const QString& path)> save;
    // Another record became current: `path` is its file, empty for a blank record. May be empty.
    std::function<void(const QString& path)> recordChanged;
};

class RecordParticipants {
public:
    // Registers `participant` for as long as `owner` lives (the window it belongs to).
    void add(QObject* owner, RecordParticipant participant);

    // Runs every save in turn; returns the last failure's description, empty when none failed.
    QString save(const QString& path) const;
    void recordChanged(const QString& path) const;
    int count() const;

private:
    struct Entry {
        QPointer<QObject> owner;
        RecordParticipant participant;
    };
    QList<Entry> m_entries;
};

} // namespace records
