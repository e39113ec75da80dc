#pragma once
// A record's bytes as read at one moment, for readers that take many values at once: every
// read goes through the INI layer's rules without touching the disk or the open record again.
#include "platform/Ini.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace model {

class IniText {
public:
    IniText() = default;
    explicit IniText(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    // The file's bytes; empty when it is missing or unreadable.
    static IniText fromFile(const QString& path);

    bool isEmpty() const { return m_bytes.isEmpty(); }
    const QByteArray& bytes() const { return m_bytes; }
    std::optional<QString> find(const QString& section, const QString& key) const
    {
        return api_Profiles::findIniIn(m_bytes, section, key);
    }
    // The value as stored, or `defaultValue` (readIniText's rule).
    QString text(const QString& section, const QString& key, const QString& defaultValue = {}) const
    {
        return api_Profiles::stripNul(api_Profiles::readIniIn(m_bytes, section, key, defaultValue));
    }

private:
    QByteArray m_bytes;
};

} // namespace model
