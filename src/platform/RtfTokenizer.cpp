/*
 * Turns RTF bytes into one token per `next` call, advancing `m_pos` through the input. The `word`
 * of a token is a view into the input, so the input must outlive the tokens. `next` handles
 * braces, text runs, hex escapes and control symbols, and passes to `controlWord` for letters,
 * parameter, delimiting space and the `\bin` payload. At the end of the input, and after a lone
 * trailing backslash, `next` returns a token of kind End.
 */
#include "platform/RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace rtf {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Used for the two digits of a "\'hh" escape.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Token Tokenizer::next()
{
    const qsizetype size = m_data.size();
    // Line ends outside control words carry no meaning.
    while (m_pos < size && (m_data[m_pos] == '\r' || m_data[m_pos] == '\n'))
        ++m_pos;
    Token token;
    if (m_pos >= size)
        return token;
    const char c = m_data[m_pos];
    if (c == '{') {
        ++m_pos;
        token.kind = Token::GroupOpen;
        return token;
    }
    if (c == '}') {
        ++m_pos;
        token.kind = Token::GroupClose;
        return token;
    }
    if (c != '\\') {
        const qsizetype start = m_pos;
        while (m_pos < size) {
            const char t = m_data[m_pos];
            if (t == '\\' || t == '{' || t == '}' || t == '\r' || t == '\n')
                break;
            ++m_pos;
        }
        token.kind = Token::Text;
        token.word = m_data.sliced(start, m_pos - start);
        return token;
    }
    // A backslash.
    if (m_pos + 1 >= size) {
        m_pos = size;
        return token;
    }
    const char s = m_data[m_pos + 1];
    if (isLetter(s))
        return controlWord();
    if (s == '\'') {
        // "\'e9" gives hi 14 and lo 9, so the byte is 233 and 4 bytes are consumed. "\'e" followed
        // by a non-hex byte keeps 14 and consumes 3.
        const int hi = m_pos + 2 < size ? hexValue(m_data[m_pos + 2]) : -1;
        const int lo = m_pos + 3 < size ? hexValue(m_data[m_pos + 3]) : -1;
        if (hi < 0) { // "\'" without digits: a symbol the reader ignores
            m_pos += 2;
            token.kind = Token::ControlSymbol;
            token.symbol = '\'';
            return token;
        }
        token.kind = Token::HexByte;
        if (lo < 0) {
            token.parameter = hi;
            m_pos += 3;
        } else {
            token.parameter = hi * 16 + lo;
            m_pos += 4;
        }
        return token;
    }
    m_pos += 2;
    token.kind = Token::ControlSymbol;
    // "\" before a line end is a paragraph mark.
    token.symbol = (s == '\r' || s == '\n') ? '\n' : s;
    return token;
}

Token Tokenizer::controlWord()
{
    const qsizetype size = m_data.size();
    const qsizetype start = ++m_pos; // after the backslash
    // After 32 letters the word stops, and the letters left over come back from the next call as a
    // Text token.
    while (m_pos < size && isLetter(m_data[m_pos]) && m_pos - start < kMaxWordLength)
        ++m_pos;
    Token token;
    token.kind = Token::ControlWord;
    token.word = m_data.sliced(start, m_pos - start);
    bool negative = false;
    // A '-' counts only when a digit follows it. Otherwise it stays in the input and becomes text.
    if (m_pos + 1 < size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    long long value = 0;
    int digits = 0;
    while (m_pos < size && isDigit(m_data[m_pos])) {
        // Only the first 10 digits build the value; later digits are consumed and dropped. For
        // example "\fs99999999999" keeps 9999999999, which the clamp below turns into INT_MAX.
        if (digits < kMaxParameterDigits)
            value = value * 10 + (m_data[m_pos] - '0');
        ++digits;
        ++m_pos;
    }
    if (digits > 0) {
        token.hasParameter = true;
        if (negative)
            value = -value;
        value = std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max());
        token.parameter = int(value);
    }
    // Only one space is consumed; a second space is text.
    if (m_pos < size && m_data[m_pos] == ' ')
        ++m_pos; // the delimiting space belongs to the control word
    if (token.word == "bin" && token.hasParameter) {
        // The payload is clamped to the bytes left, and a negative count gives an empty payload.
        // For example "\bin5 " with 3 bytes remaining yields a 3-byte Binary token, then End.
        const qsizetype length = std::clamp<qsizetype>(token.parameter, 0, size - m_pos);
        token.kind = Token::Binary;
        token.word = m_data.sliced(m_pos, length);
        m_pos += length;
    }
    return token;
}

} // namespace rtf
