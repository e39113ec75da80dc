#include "platform/Ini.h"

#include "platform/FileChecks.h"
#include "platform/FileWrites.h"
#include "platform/LockFiles.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMap>
#include <QMutex>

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

// Byte <-> character tables of Windows-1252. The bytes below 0x80 and from 0xA0 on are the
// characters of the same number; 0x80 to 0x9F hold the set's own letters and signs. The five
// bytes the set leaves undefined read as the C1 control of the same number (as Windows does),
// so every byte reads as exactly one character and writes back unchanged. Written out rather
// than asked of the system's converter: building them that way opened it 256 times at start-up.
constexpr std::array<char16_t, 32> kFrom0x80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct Windows1252 {
    std::array<QChar, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Windows1252()
    {
        fromUnicode.reserve(256);
        for (int b = 0; b < 256; ++b) {
            const char16_t c = b >= 0x80 && b < 0xA0 ? kFrom0x80[b - 0x80] : char16_t(b);
            toUnicode[b] = QChar(c);
            fromUnicode.insert(c, char(b));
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

// A character of a section or key name as names are compared, without regard to case.
QChar foldedChar(QChar c)
{
    return c.unicode() < 0x80 ? QChar(asciiLower(c.unicode())) : c.toCaseFolded();
}

// A name folded character by character: two names are the same exactly when these are equal.
QString foldedChars(QStringView name)
{
    QString folded(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        folded[i] = foldedChar(name[i]);
    return folded;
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

// Why a section or key name cannot be written: it would not read back as that name but change
// the file's structure (a "]" ending the section header early, a "=" splitting the key, a
// leading ";" making a comment, a leading "[" making a section header). Empty when it can.
QString structureIn(const QString& section, const QString& key)
{
    const auto refuse = [](const QString& what, const QString& name) {
        return QStringLiteral("Nom de %1 incorrect pour un fichier INI : %2").arg(what, name);
    };
    if (section.contains(u']') || section.startsWith(u';'))
        return refuse(QStringLiteral("section"), section);
    if (key.contains(u'=') || key.startsWith(u';') || key.startsWith(u'['))
        return refuse(QStringLiteral("clé"), key);
    return {};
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
        for (qsizetype i = 0; i < wanted.size(); ++i)
            if (foldedChar(table[uchar(data_[b + i])]) != foldedChar(wanted[i]))
                return false;
        return true;
    }

    // Bytes [b, e) as foldedChars folds a name.
    QString foldedNameAt(qsizetype b, qsizetype e) const
    {
        const auto& table = windows1252().toUnicode;
        QString folded(e - b, Qt::Uninitialized);
        for (qsizetype i = b; i < e; ++i)
            folded[i - b] = foldedChar(table[uchar(data_[i])]);
        return folded;
    }

    // Bytes [b, e) as text.
    QString textOf(qsizetype b, qsizetype e) const
    {
        return fromWindows1252(QByteArray::fromRawData(data_ + b, e - b));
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

thread_local QString t_lastError;

bool failWith(const QString& reason)
{
    t_lastError = reason;
    return false;
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    return filechecks::readRegularFile(path);
}

// Runs `edit` on the file's bytes under the file's lock and, when it changed them, replaces the
// file atomically (filewrites::replace keeps its mode, group and ACL). A symbolic link, anything
// but a regular file, and a file whose owner-write bit is clear are never touched. `edit`
// returns whether it changed anything; a missing file is only created when `createMissing` is
// set.
bool updateFile(const QString& path, bool createMissing, const std::function<bool(QByteArray&)>& edit)
{
    t_lastError.clear();
    if (path.isEmpty())
        return failWith(QStringLiteral("Chemin vide"));
    const QString target = paths::resolveCase(path);
    if (const QString refusal = filechecks::writeRefusal(target); !refusal.isEmpty())
        return failWith(refusal);
    // A write that changes nothing needs neither the lock nor a new file (most settings written
    // at start-up and at close are already there).
    if (filechecks::isReadableFile(target)) {
        if (auto current = readWholeFile(target); current && !edit(*current))
            return true;
    }
    // Threads of this process queue here; the lock file's polling is for other processes.
    static QMutex processWriters;
    const QMutexLocker processTurn(&processWriters);
    QLockFile lock(target + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lockfiles::take(lock, kLockTimeoutMs))
        return failWith(QStringLiteral("Fichier verrouillé : ") + target);

    // Checked again under the lock: another program may have put something there meanwhile.
    if (const QString refusal = filechecks::writeRefusal(target); !refusal.isEmpty())
        return failWith(refusal);
    const bool exists = QFileInfo::exists(target);
    QByteArray bytes;
    if (exists) {
        QString error;
        auto read = filechecks::readRegularFile(target, &error);
        if (!read)
            return failWith(error);
        bytes = std::move(*read);
    } else if (!createMissing) {
        return true;
    }
    if (!edit(bytes) && exists)
        return true;
    if (const QString reason = filewrites::replace(target, bytes); !reason.isEmpty())
        return failWith(reason);
    return true;
}

// A name as the index below compares it: without regard to case.
QString foldedName(const QString& name)
{
    return name.toCaseFolded();
}

// One value to write: names already as they are looked up (lookupName), value as bytes.
struct Assignment {
    QString section, key;
    QByteArray value;
};

// Applies every assignment to the bytes in one pass over the file, with the result of applying
// them one by one: a key is replaced in place (keeping its stored spelling) in the first section
// of that name, or added after the last key of that section; a missing section is added at the
// end of the file. False when the bytes come out unchanged.
bool assign(QByteArray& bytes, const QList<Assignment>& assignments)
{
    struct Section {
        QString name;                 // as first written, for a new section
        qsizetype insertAt = -1;      // after its last key (or its header); -1 for a new section
        bool insertNeedsLineEnd = false;
        qsizetype lastKeyBegin = -1;  // the key line the insertion follows
        QHash<QString, Line> keys;    // first line of each key in the file
        QHash<QString, QByteArray> replaced;
        QList<QByteArray> addedKeys;  // new keys in order, and their lines
        QHash<QString, qsizetype> addedIndex;
    };
    // Only the sections named by the assignments are looked at: a file of 20,000 sections
    // (the history) is scanned without building anything for the others.
    QList<Section> sections;
    QList<QString> sectionNames;        // as looked up, one per section
    QHash<QString, qsizetype> sectionIndex;
    for (const Assignment& a : assignments) {
        const QString name = foldedName(a.section);
        if (sectionIndex.contains(name))
            continue;
        sectionIndex.insert(name, sections.size());
        sectionNames.append(a.section);
        Section s;
        s.name = a.section;
        sections.append(std::move(s));
    }
    // The keys assigned in each section, as looked up: only their lines are indexed (the
    // statistics' DOSSIERS section holds one key per record). Found by their folded names, so
    // that thousands of keys are not compared with every line.
    QList<QHash<QString, QString>> wantedKeys(sections.size());
    for (const Assignment& a : assignments) {
        QHash<QString, QString>& keys = wantedKeys[sectionIndex.value(foldedName(a.section))];
        if (const QString folded = foldedChars(a.key); !keys.contains(folded))
            keys.insert(folded, a.key);
    }
    QList<bool> found(sections.size(), false);

    Scanner scanner(bytes);
    Line l;
    qsizetype current = -1;
    while (scanner.next(l)) {
        if (l.kind == Kind::Section) {
            current = -1;
            for (qsizetype i = 0; i < sections.size(); ++i) {
                // Only the first section of a name is written to.
                if (found[i] || !scanner.sameName(l.nameBegin, l.nameEnd, sectionNames[i]))
                    continue;
                found[i] = true;
                current = i;
                sections[i].insertAt = l.next;
                sections[i].insertNeedsLineEnd = !l.hasLineEnd();
                break;
            }
            continue;
        }
        if (current < 0 || l.kind != Kind::Key)
            continue;
        Section& s = sections[current];
        if (const auto wanted = wantedKeys[current].constFind(scanner.foldedNameAt(l.nameBegin, l.nameEnd));
            wanted != wantedKeys[current].constEnd()) {
            const QString key = foldedName(*wanted);
            if (!s.keys.contains(key))
                s.keys.insert(key, l);
        }
        s.insertAt = l.next;
        s.insertNeedsLineEnd = !l.hasLineEnd();
        s.lastKeyBegin = l.begin;
    }

    for (const Assignment& a : assignments) {
        Section& s = sections[sectionIndex.value(foldedName(a.section))];
        const QString key = foldedName(a.key);
        if (const auto found = s.keys.constFind(key); found != s.keys.constEnd()) {
            s.replaced.insert(key, bytes.mid(found->begin, found->nameEnd - found->begin) + '=' + a.value + "\r\n");
        } else if (const auto added = s.addedIndex.constFind(key); added != s.addedIndex.constEnd()) {
            QByteArray& line = s.addedKeys[*added];
            line = line.left(line.indexOf('=') + 1) + a.value + "\r\n";
        } else {
            s.addedIndex.insert(key, s.addedKeys.size());
            s.addedKeys.append(toWindows1252(a.key) + '=' + a.value + "\r\n");
        }
    }

    // The pieces to put in, by their place in the file: replaced lines and added keys.
    struct Piece {
        qsizetype end; // the replaced bytes end here; equal to the place for an insertion
        QByteArray bytes;
    };
    QMultiMap<qsizetype, Piece> pieces;
    bool changed = false;
    bool allFound = true;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (!found[i]) {
            allFound = false;
            continue;
        }
        const Section& s = sections[i];
        bool lastLineEnded = !s.insertNeedsLineEnd;
        for (auto r = s.replaced.constBegin(); r != s.replaced.constEnd(); ++r) {
            const Line line = s.keys.value(r.key());
            if (QByteArrayView(bytes).sliced(line.begin, line.next - line.begin) == r.value())
                continue;
            pieces.insert(line.begin, {line.next, r.value()});
            lastLineEnded = lastLineEnded || line.begin == s.lastKeyBegin; // a replaced line ends with CR LF
            changed = true;
        }
        if (!s.addedKeys.isEmpty()) {
            QByteArray added = lastLineEnded ? QByteArray() : QByteArray("\r\n");
            for (const QByteArray& k : s.addedKeys)
                added += k;
            pieces.insert(s.insertAt, {s.insertAt, added});
            changed = true;
        }
    }
    if (!changed && allFound)
        return false;

    QByteArray out;
    out.reserve(bytes.size() + 256);
    qsizetype copied = 0;
    for (auto p = pieces.constBegin(); p != pieces.constEnd(); ++p) {
        const qsizetype place = p.key();
        if (place > copied)
            out.append(bytes.constData() + copied, place - copied);
        out += p->bytes;
        copied = std::max(copied, std::max(place, p->end));
    }
    out.append(bytes.constData() + copied, bytes.size() - copied);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (found[i])
            continue;
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out += "\r\n";
        out += '[' + toWindows1252(sections[i].name) + "]\r\n";
        for (const QByteArray& k : sections[i].addedKeys)
            out += k;
    }
    bytes = std::move(out);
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
    // One byte per character at most: written in place, then cut to what was written.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[n++] = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character outside the set, written as one "?"
        const auto found = table.constFind(c);
        out[n++] = found != table.constEnd() ? *found : '?';
    }
    bytes.truncate(n);
    return bytes;
}

QString readIniText(const QString& section, const QString& key, const QString& defaultValue, const QString& path)
{
    return stripNul(readIni(section, key, defaultValue, path));
}

std::optional<QString> findIni(const QString& section, const QString& key, const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto bytes = readWholeFile(paths::resolveCase(path));
    if (!bytes)
        return std::nullopt;
    return findIniIn(*bytes, section, key);
}

std::optional<QString> findIniIn(const QByteArray& bytes, const QString& section, const QString& key)
{
    const QString wantedSection = lookupName(section);
    const QString wantedKey = lookupName(key);
    Scanner scanner(bytes);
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

QString readIniIn(const QByteArray& bytes, const QString& section, const QString& key, const QString& defaultValue)
{
    const QString value = findIniIn(bytes, section, key).value_or(stripNul(defaultValue));
    return value.isEmpty() ? nulText() : value;
}

QList<QString> sectionKeysIn(const QByteArray& bytes, const QString& section)
{
    const QString wantedSection = lookupName(section);
    Scanner scanner(bytes);
    Line l;
    bool inside = false;
    QList<QString> keys;
    while (scanner.next(l)) {
        if (l.kind == Kind::Section) {
            if (inside)
                break;
            inside = scanner.sameName(l.nameBegin, l.nameEnd, wantedSection);
        } else if (inside && l.kind == Kind::Key) {
            keys.append(scanner.textOf(l.nameBegin, l.nameEnd));
        }
    }
    return keys;
}

QString readIni(const QString& section, const QString& key, const QString& defaultValue,
                const QString& path)
{
    const QString value = findIni(section, key, path).value_or(stripNul(defaultValue));
    return value.isEmpty() ? nulText() : value;
}

bool writeIni(const QString& section, const QString& key, const QString& value, const QString& path)
{
    return writeIniValues({{section, key, value}}, path);
}

namespace {

std::optional<QList<Assignment>> assignmentsOf(const QList<IniValue>& values, QString* error)
{
    QList<Assignment> assignments;
    assignments.reserve(values.size());
    for (const IniValue& v : values) {
        Assignment a{lookupName(v.section), lookupName(v.key), toWindows1252(writtenValue(v.value))};
        if (const QString why = structureIn(a.section, a.key); !why.isEmpty()) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        assignments.append(std::move(a));
    }
    return assignments;
}

bool dropSection(QByteArray& bytes, const QString& section)
{
    const QString wanted = lookupName(section);
    // Every section of that name goes, header and lines up to the next section.
    bool inside = false;
    return dropLines(bytes, [&](const Scanner& s, const Line& l) {
        if (l.kind == Kind::Section)
            inside = s.sameName(l.nameBegin, l.nameEnd, wanted);
        return inside;
    });
}

} // namespace

bool writeIniValues(const QList<IniValue>& values, const QString& path)
{
    const auto assignments = assignmentsOf(values, &t_lastError);
    if (!assignments)
        return false;
    return updateFile(path, true, [&](QByteArray& bytes) { return assign(bytes, *assignments); });
}

bool assignIniValues(QByteArray& bytes, const QList<IniValue>& values, QString* error)
{
    const auto assignments = assignmentsOf(values, error);
    return assignments && assign(bytes, *assignments);
}

bool deleteSectionIn(QByteArray& bytes, const QString& section)
{
    return dropSection(bytes, section);
}

bool replaceIniFile(const QString& path, const QByteArray& bytes)
{
    return updateFile(path, true, [&](QByteArray& current) {
        if (current == bytes)
            return false;
        current = bytes;
        return true;
    });
}

QString lastError()
{
    return t_lastError;
}

bool deleteKeyIn(QByteArray& bytes, const QString& section, const QString& key)
{
    const QString wantedSection = lookupName(section);
    const QString wantedKey = lookupName(key);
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
}

bool deleteKey(const QString& section, const QString& key, const QString& path)
{
    return updateFile(path, false, [&](QByteArray& bytes) { return deleteKeyIn(bytes, section, key); });
}

bool deleteSection(const QString& section, const QString& path)
{
    return updateFile(path, false, [&](QByteArray& bytes) { return dropSection(bytes, section); });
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
