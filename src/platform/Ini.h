#pragma once
// Private-profile INI files, one value per call by section, key and file path. Files are
// Windows-1252 with CR LF line ends, and every write replaces the file atomically.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace api_Profiles {

// Value of [section] key in the file, or `defaultValue` when the file, the section or the key
// is missing. An empty result (empty value, or missing key with an empty default) comes back
// as nulText(), which callers test with isNul().
QString readIni(const QString& section, const QString& key, const QString& defaultValue,
                const QString& path);

// readIni without its "no value" text: the value as stored, or `defaultValue`, or empty.
QString readIniText(const QString& section, const QString& key, const QString& defaultValue, const QString& path);

// The value itself, or nullopt when the file, the section or the key is missing: tells a stored
// empty value (an empty text) from an absent one.
std::optional<QString> findIni(const QString& section, const QString& key, const QString& path);

// Writes [section] key=value (creating the file and section as needed). The value is written
// up to its first NUL character; CR and LF inside it become blanks. False, with the file left
// alone, when the file is read-only, a symbolic link or not a regular file, when a name would
// change the file's structure (a section name with "]", a key with "=", either starting with
// ";"), or when the file could not be written; lastError() then says why.
bool writeIni(const QString& section, const QString& key, const QString& value, const QString& path);

// Several writes into one file at once, in order, with the same result as one writeIni call
// each: one lock, one read, one pass over the bytes and one replace of the file, whatever the
// number of values (a list of 40,000 laboratories is one write).
struct IniValue {
    QString section, key, value;
};
bool writeIniValues(const QList<IniValue>& values, const QString& path);

// Why the last write of this thread failed, naming the file; empty after a write that succeeded.
QString lastError();

// Removes one key, or a whole section with its keys; false when the file could not be written.
bool deleteKey(const QString& section, const QString& key, const QString& path);
bool deleteSection(const QString& section, const QString& path);

// The same reads and writes on a file's bytes held in memory (a document edited in memory and
// written in one step). The write refuses the same names as writeIniValues, with `error` set,
// and returns whether the bytes changed.
std::optional<QString> findIniIn(const QByteArray& bytes, const QString& section, const QString& key);
QString readIniIn(const QByteArray& bytes, const QString& section, const QString& key, const QString& defaultValue);
bool assignIniValues(QByteArray& bytes, const QList<IniValue>& values, QString* error = nullptr);
bool deleteSectionIn(QByteArray& bytes, const QString& section);
bool deleteKeyIn(QByteArray& bytes, const QString& section, const QString& key);
// The keys of the first section of that name, in file order, as stored.
QList<QString> sectionKeysIn(const QByteArray& bytes, const QString& section);

// Replaces the whole file with `bytes`, under the file's lock, with the checks of a write (no
// link, no read-only file, nothing but a regular file); creates it when missing. False with
// lastError() set when refused or failed.
bool replaceIniFile(const QString& path, const QByteArray& bytes);

// Windows-1252 text, the character set of every INI and text file. A character the set lacks is
// written "?"; each byte reads back as one character, so unchanged bytes round-trip.
QString fromWindows1252(const QByteArray& bytes);
QByteArray toWindows1252(QStringView text);

// The 255 NUL characters that stand for "no value".
const QString& nulText();
// True when the text is empty or starts with a NUL character.
bool isNul(const QString& value);
// The text up to its first NUL character (so a "no value" reads as empty).
QString stripNul(const QString& value);

} // namespace api_Profiles
