#include "letters/SourceReplace.h"

#include <cstring>

namespace letters {

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool sameFrom(const char* at, QByteArrayView pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (lower(at[i]) != lower(pattern[i]))
            return false;
    return true;
}

// Finds `pattern` from left to right. Its first character is looked for with memchr in both of
// its cases; each case's next position is kept until the search passes it, so a pass over a
// large document stays linear.
class Finder {
public:
    Finder(const QByteArray& source, QByteArrayView pattern) : m_source(source), m_pattern(pattern)
    {
        const char c = pattern[0];
        m_cases[0] = c;
        m_cases[1] = c >= 'a' && c <= 'z' ? char(c - 32) : lower(c);
    }

    // The first position at or after `from` where the pattern stands, or -1.
    qsizetype next(qsizetype from)
    {
        const qsizetype last = m_source.size() - m_pattern.size();
        while (from <= last) {
            qsizetype hit = -1;
            for (int i = 0; i < 2; ++i) {
                if (i == 1 && m_cases[1] == m_cases[0])
                    break;
                if (m_next[i] != kNone && m_next[i] < from)
                    m_next[i] = kUnknown;
                if (m_next[i] == kUnknown) {
                    const void* p = std::memchr(m_source.constData() + from, m_cases[i], size_t(last - from + 1));
                    m_next[i] = p ? static_cast<const char*>(p) - m_source.constData() : kNone;
                }
                if (m_next[i] != kNone && (hit < 0 || m_next[i] < hit))
                    hit = m_next[i];
            }
            if (hit < 0)
                return -1;
            if (sameFrom(m_source.constData() + hit, m_pattern))
                return hit;
            from = hit + 1;
        }
        return -1;
    }

private:
    static constexpr qsizetype kUnknown = -2;
    static constexpr qsizetype kNone = -1;
    const QByteArray& m_source;
    QByteArrayView m_pattern;
    char m_cases[2];
    qsizetype m_next[2] = {kUnknown, kUnknown};
};

} // namespace

int replaceAll(QByteArray& source, QByteArrayView pattern, QByteArrayView replacement)
{
    if (pattern.isEmpty())
        return 0;
    Finder finder(source, pattern);
    qsizetype at = finder.next(0);
    if (at < 0)
        return 0;
    // Built once into a new array: in-place replacement of every occurrence would move the rest
    // of a large document each time.
    QByteArray out;
    out.reserve(source.size() + 64);
    qsizetype copied = 0;
    int count = 0;
    while (at >= 0) {
        out.append(source.constData() + copied, at - copied);
        out.append(replacement.data(), replacement.size());
        copied = at + pattern.size();
        ++count;
        at = finder.next(copied);
    }
    out.append(source.constData() + copied, source.size() - copied);
    source = std::move(out); // the finder is not used past this point
    return count;
}

} // namespace letters
