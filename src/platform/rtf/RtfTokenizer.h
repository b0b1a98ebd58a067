#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace rtf {

// The value of one hexadecimal digit, or -1 for any other character.
int hexDigitValue(char c);

// One lexical item of an RTF stream.
struct Token {
    enum Type {
        End,           // no more input
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \word or \wordN
        ControlSymbol, // \ followed by one character that is not a letter (name holds it)
        HexByte,       // \'hh (value holds the byte)
        Text,          // a run of plain bytes (data)
        Binary,        // the bytes of \binN (data)
    };
    Token(Type t = End)
        : type(t)
    {
    }

    Type type;
    QByteArrayView name; // control word or symbol, without the backslash
    QByteArrayView data; // Text and Binary
    bool hasParameter = false;
    int parameter = 0;
    int value = 0; // HexByte
};

// Splits RTF bytes into tokens. It never fails: broken escapes are skipped, a number too
// long to hold is clamped, and \binN never reads past the end of the input.
class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView input)
        : in_(input)
    {
    }

    Token next();
    qsizetype position() const { return pos_; }

private:
    bool controlWordOrSymbol(Token& t); // false for a broken escape
    Token text();

    QByteArrayView in_;
    qsizetype pos_ = 0;
};

} // namespace rtf
