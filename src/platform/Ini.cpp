#include "platform/Ini.h"

#include "platform/LockFiles.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace api_Profiles {

namespace {

// Writers of one file (two program copies on a shared folder, or two threads) take turns
// through a lock file beside it; a lock left by a dead process is taken over.
constexpr int kLockTimeoutMs = 10000;
constexpr int kStaleLockMs = 30000;

// Byte <-> character tables of Windows-1252, built once from the system's converter. The five
// bytes the set leaves undefined read as the C1 control of the same number (as Windows does),
// so every byte reads as exactly one character and writes back unchanged.
struct Windows1252 {
    std::array<QChar, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Windows1252()
    {
        for (int b = 0; b < 256; ++b) {
            QChar c{char16_t(b)};
            QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
            if (decoder.isValid()) {
                const QString s = decoder.decode(QByteArray(1, char(b)));
                if (s.size() == 1 && s[0] != QChar::ReplacementCharacter
                    && (s[0] != QChar(u'\x1a') || b == 0x1a))
                    c = s[0];
            }
            toUnicode[b] = c;
            if (!fromUnicode.contains(c.unicode()))
                fromUnicode.insert(c.unicode(), char(b));
        }
    }
};

const Windows1252& windows1252()
{
    static const Windows1252 tables;
    return tables;
}

constexpr char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString trimBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t'))
        ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t'))
        --e;
    return text.mid(b, e - b);
}

// A name or value as it is written: up to its first NUL, line breaks turned into blanks.
QString writtenText(const QString& text)
{
    QString t = stripNul(text);
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

// A section or key name as it is looked up and written: blanks around removed, and seen through
// Windows-1252 so that a name with a character the set lacks finds what was written for it.
QString lookupName(const QString& name)
{
    return fromWindows1252(toWindows1252(trimBlanks(writtenText(name))));
}

// A value that would not read back as written goes inside one pair of double quotes, which the
// reader removes: one that starts and ends with the same quote ('"abc"' would come back as
// 'abc'), and one with blanks at its ends (the code "2009 1G1P " would lose its last blank).
QString writtenValue(const QString& value)
{
    const QString t = writtenText(value);
    const QString core = trimBlanks(t);
    const bool quoted = core.size() >= 2 && (core.front() == u'"' || core.front() == u'\'')
        && core.back() == core.front();
    const bool blankEdges = core.size() != t.size();
    return quoted || blankEdges ? u'"' + t + u'"' : t;
}

enum class Kind { Blank, Comment, Section, Key, Other };

// One line of the file as byte offsets: [begin, end) its text, [end, next) its line end.
struct Line {
    qsizetype begin = 0, end = 0, next = 0;
    Kind kind = Kind::Blank;
    qsizetype nameBegin = 0, nameEnd = 0;   // section or key name, blanks removed
    qsizetype valueBegin = 0, valueEnd = 0; // key value, blanks removed
    bool hasLineEnd() const { return next > end; }
};

// Walks the lines of a file once. Line ends are CR LF, LF or CR; the last line may lack one.
class Scanner {
public:
    explicit Scanner(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    bool next(Line& line)
    {
        if (pos_ >= size_)
            return false;
        line = Line{};
        line.begin = pos_;
        qsizetype e = std::min(nextOf('\r', nextCr_), nextOf('\n', nextLf_));
        line.end = e;
        if (e < size_)
            e += (data_[e] == '\r' && e + 1 < size_ && data_[e + 1] == '\n') ? 2 : 1;
        line.next = pos_ = e;
        classify(line);
        return true;
    }

    // Compares bytes [b, e) with a name, without regard to case.
    bool sameName(qsizetype b, qsizetype e, QStringView wanted) const
    {
        if (e - b != wanted.size())
            return false;
        const auto& table = windows1252().toUnicode;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const uchar byte = uchar(data_[b + i]);
            const char16_t w = wanted[i].unicode();
            if (byte < 0x80 && w < 0x80) {
                if (asciiLower(byte) != asciiLower(w))
                    return false;
            } else if (table[byte].toCaseFolded() != wanted[i].toCaseFolded()) {
                return false;
            }
        }
        return true;
    }

    QString valueOf(const Line& line) const
    {
        qsizetype b = line.valueBegin, e = line.valueEnd;
        if (e - b >= 2 && (data_[b] == '"' || data_[b] == '\'') && data_[e - 1] == data_[b]) {
            ++b;
            --e;
        }
        return stripNul(fromWindows1252(QByteArray::fromRawData(data_ + b, e - b)));
    }

private:
    // Position of the next `c` at or after the current one, or the size. The cached position
    // stays valid until the scan passes it, so a file with one kind of line end is not
    // searched again and again for the other kind.
    qsizetype nextOf(char c, qsizetype& cached) const
    {
        if (cached < pos_) {
            const void* found = std::memchr(data_ + pos_, c, size_t(size_ - pos_));
            cached = found ? static_cast<const char*>(found) - data_ : size_;
        }
        return cached;
    }

    void classify(Line& line) const
    {
        qsizetype b = line.begin, e = line.end;
        if (b == 0 && e >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0)
            b = 3; // a byte-order mark left by a text editor
        while (b < e && isBlank(data_[b]))
            ++b;
        while (e > b && isBlank(data_[e - 1]))
            --e;
        if (b == e) {
            line.kind = Kind::Blank;
        } else if (data_[b] == ';') {
            line.kind = Kind::Comment;
        } else if (data_[b] == '[') {
            const void* close = std::memchr(data_ + b + 1, ']', size_t(e - b - 1));
            if (!close) {
                line.kind = Kind::Other;
                return;
            }
            line.kind = Kind::Section;
            trimmedRange(b + 1, static_cast<const char*>(close) - data_, line.nameBegin, line.nameEnd);
        } else if (const void* eq = std::memchr(data_ + b, '=', size_t(e - b))) {
            const qsizetype at = static_cast<const char*>(eq) - data_;
            line.kind = Kind::Key;
            trimmedRange(b, at, line.nameBegin, line.nameEnd);
            trimmedRange(at + 1, e, line.valueBegin, line.valueEnd);
        } else {
            line.kind = Kind::Other;
        }
    }

    void trimmedRange(qsizetype b, qsizetype e, qsizetype& outBegin, qsizetype& outEnd) const
    {
        while (b < e && isBlank(data_[b]))
            ++b;
        while (e > b && isBlank(data_[e - 1]))
            --e;
        outBegin = b;
        outEnd = e;
    }

    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    qsizetype nextCr_ = -1;
    qsizetype nextLf_ = -1;
};

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Runs `edit` on the file's bytes under the file's lock and, when it changed them, replaces the
// file atomically (temporary file in the same folder, renamed over the old one; its permission
// bits are kept). A file whose owner-write bit is clear is never touched. `edit` returns whether
// it changed anything; a missing file is only created when `createMissing` is set.
bool updateFile(const QString& path, bool createMissing, const std::function<bool(QByteArray&)>& edit)
{
    if (path.isEmpty())
        return false;
    const QString target = paths::resolveCase(path);
    // A write that changes nothing needs neither the lock nor a new file (most settings written
    // at start-up and at close are already there).
    if (const QFileInfo before(target); before.isFile() && !paths::isReadOnly(target)) {
        if (auto current = readWholeFile(target); current && !edit(*current))
            return true;
    }
    // Threads of this process queue here; the lock file's polling is for other processes.
    static QMutex processWriters;
    const QMutexLocker processTurn(&processWriters);
    QLockFile lock(target + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lockfiles::take(lock, kLockTimeoutMs))
        return false;

    const QFileInfo info(target);
    const bool exists = info.exists();
    QByteArray bytes;
    if (exists) {
        if (!info.isFile() || paths::isReadOnly(target))
            return false;
        auto read = readWholeFile(target);
        if (!read)
            return false;
        bytes = std::move(*read);
    } else if (!createMissing) {
        return true;
    }
    if (!edit(bytes) && exists)
        return true;

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // An uncommitted QSaveFile removes its temporary file and leaves the old file as it was.
    return out.write(bytes) == bytes.size() && out.commit();
}

// Replaces the key's value in place, or adds the key after the last key of its section, or adds
// the section at the end of the file. False when the bytes already hold that value.
bool setValue(QByteArray& bytes, const QString& section, const QString& key, const QByteArray& value)
{
    const QByteArray line = toWindows1252(key) + '=' + value + "\r\n";
    Scanner scanner(bytes);
    Line l;
    bool inside = false;
    qsizetype insertAt = -1;
    bool insertNeedsLineEnd = false;
    while (scanner.next(l)) {
        if (l.kind == Kind::Section) {
            if (inside)
                break;
            if (scanner.sameName(l.nameBegin, l.nameEnd, section)) {
                inside = true;
                insertAt = l.next;
                insertNeedsLineEnd = !l.hasLineEnd();
            }
            continue;
        }
        if (!inside || l.kind != Kind::Key)
            continue;
        if (scanner.sameName(l.nameBegin, l.nameEnd, key)) {
            // Keeps the stored spelling (and indentation) of the key.
            const QByteArray replacement =
                bytes.mid(l.begin, l.nameEnd - l.begin) + '=' + value + "\r\n";
            if (QByteArrayView(bytes).sliced(l.begin, l.next - l.begin) == replacement)
                return false;
            bytes.replace(l.begin, l.next - l.begin, replacement);
            return true;
        }
        insertAt = l.next;
        insertNeedsLineEnd = !l.hasLineEnd();
    }
    if (insertAt >= 0) {
        bytes.insert(insertAt, insertNeedsLineEnd ? "\r\n" + line : line);
        return true;
    }
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += "\r\n";
    bytes += '[' + toWindows1252(section) + "]\r\n" + line;
    return true;
}

// Rebuilds the bytes without the lines for which `drop` says so.
bool dropLines(QByteArray& bytes, const std::function<bool(const Scanner&, const Line&)>& drop)
{
    Scanner scanner(bytes);
    Line l;
    QByteArray kept;
    qsizetype copied = 0;
    bool changed = false;
    while (scanner.next(l)) {
        if (!drop(scanner, l))
            continue;
        if (!changed)
            kept.reserve(bytes.size());
        kept.append(bytes.constData() + copied, l.begin - copied);
        copied = l.next;
        changed = true;
    }
    if (!changed)
        return false;
    kept.append(bytes.constData() + copied, bytes.size() - copied);
    bytes = std::move(kept);
    return true;
}

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    const auto& table = windows1252().toUnicode;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = table[uchar(bytes[i])];
    return text;
}

QByteArray toWindows1252(QStringView text)
{
    const auto& table = windows1252().fromUnicode;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character outside the set, written as one "?"
        const auto found = table.constFind(c);
        bytes += found != table.constEnd() ? *found : '?';
    }
    return bytes;
}

std::optional<QString> findIni(const QString& section, const QString& key, const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto bytes = readWholeFile(paths::resolveCase(path));
    if (!bytes)
        return std::nullopt;
    const QString wantedSection = lookupName(section);
    const QString wantedKey = lookupName(key);
    Scanner scanner(*bytes);
    Line l;
    bool inside = false;
    while (scanner.next(l)) {
        if (l.kind == Kind::Section) {
            if (inside)
                break; // only the first section of that name is searched
            inside = scanner.sameName(l.nameBegin, l.nameEnd, wantedSection);
        } else if (inside && l.kind == Kind::Key && scanner.sameName(l.nameBegin, l.nameEnd, wantedKey)) {
            return scanner.valueOf(l);
        }
    }
    return std::nullopt;
}

QString readIni(const QString& section, const QString& key, const QString& defaultValue,
                const QString& path)
{
    const QString value = findIni(section, key, path).value_or(stripNul(defaultValue));
    return value.isEmpty() ? nulText() : value;
}

bool writeIni(const QString& section, const QString& key, const QString& value, const QString& path)
{
    const QString wantedSection = lookupName(section);
    const QString wantedKey = lookupName(key);
    const QByteArray written = toWindows1252(writtenValue(value));
    return updateFile(path, true, [&](QByteArray& bytes) {
        return setValue(bytes, wantedSection, wantedKey, written);
    });
}

bool writeIniValues(const QList<IniValue>& values, const QString& path)
{
    QList<std::pair<QString, QString>> names;
    QList<QByteArray> written;
    for (const IniValue& v : values) {
        names.append({lookupName(v.section), lookupName(v.key)});
        written.append(toWindows1252(writtenValue(v.value)));
    }
    return updateFile(path, true, [&](QByteArray& bytes) {
        bool changed = false;
        for (qsizetype i = 0; i < names.size(); ++i)
            changed = setValue(bytes, names[i].first, names[i].second, written[i]) || changed;
        return changed;
    });
}

bool deleteKey(const QString& section, const QString& key, const QString& path)
{
    const QString wantedSection = lookupName(section);
    const QString wantedKey = lookupName(key);
    return updateFile(path, false, [&](QByteArray& bytes) {
        // Every copy of the key in the first section of that name goes, so that it reads as
        // absent afterwards.
        bool inside = false;
        bool passed = false;
        return dropLines(bytes, [&](const Scanner& s, const Line& l) {
            if (l.kind == Kind::Section) {
                passed = passed || inside;
                inside = !passed && s.sameName(l.nameBegin, l.nameEnd, wantedSection);
                return false;
            }
            return inside && l.kind == Kind::Key && s.sameName(l.nameBegin, l.nameEnd, wantedKey);
        });
    });
}

bool deleteSection(const QString& section, const QString& path)
{
    const QString wanted = lookupName(section);
    return updateFile(path, false, [&](QByteArray& bytes) {
        // Every section of that name goes, header and lines up to the next section.
        bool inside = false;
        return dropLines(bytes, [&](const Scanner& s, const Line& l) {
            if (l.kind == Kind::Section)
                inside = s.sameName(l.nameBegin, l.nameEnd, wanted);
            return inside;
        });
    });
}

const QString& nulText()
{
    static const QString text(255, QChar(u'\0'));
    return text;
}

bool isNul(const QString& value)
{
    return value.isEmpty() || value.front() == QChar(u'\0');
}

QString stripNul(const QString& value)
{
    const qsizetype at = value.indexOf(QChar(u'\0'));
    return at < 0 ? value : value.left(at);
}

} // namespace api_Profiles
