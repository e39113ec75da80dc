#pragma once
// Splits RTF bytes into tokens: group braces, control words with their parameter, control
// symbols, "\'hh" bytes and runs of plain text. "\bin N" and the N bytes after it are one token.
// Never reads past the end; a truncated control word or escape ends the input.
#include <QByteArray>
#include <QByteArrayView>

namespace rtf {

// The value of a hexadecimal digit, or -1 for any other byte.
int hexValue(char c);

struct Token {
    enum Kind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text, Binary };
    Kind kind = End;
    QByteArrayView word; // ControlWord: the letters; Text and Binary: the bytes
    int parameter = 0;   // ControlWord: the parameter (0 when absent); HexByte: the byte value
    bool hasParameter = false;
    char symbol = 0;     // ControlSymbol: the character after the backslash
};

class Tokenizer
{
public:
    explicit Tokenizer(QByteArrayView data) : m_data(data) {}
    Token next();
    qsizetype position() const { return m_pos; }

    // Letters beyond this make the rest of a control word plain letters; digits beyond this
    // are read and dropped so that the parameter stays in range.
    static constexpr int kMaxWordLength = 32;
    static constexpr int kMaxParameterDigits = 10;

private:
    Token controlWord();
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace rtf
