#include "platform/rtf/RtfTokenizer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace rtf {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Control words longer than this are nonsense; the rest of the letters are skipped.
constexpr qsizetype kMaxNameLength = 32;

} // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Token Tokenizer::next()
{
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            return {Token::GroupStart};
        case '}':
            ++pos_;
            return {Token::GroupEnd};
        case '\\': {
            Token t;
            if (controlWordOrSymbol(t))
                return t;
            continue;
        }
        case '\r':
        case '\n':
            ++pos_; // line ends in RTF source carry no meaning
            continue;
        default:
            return text();
        }
    }
    return {Token::End};
}

Token Tokenizer::text()
{
    // The bytes that end a run of text; everything else is text.
    static constexpr auto kEndsText = [] {
        std::array<bool, 256> ends{};
        for (const unsigned char c : {'{', '}', '\\', '\r', '\n'})
            ends[c] = true;
        return ends;
    }();
    const qsizetype start = pos_;
    const char* data = in_.data();
    const qsizetype size = in_.size();
    while (pos_ < size && !kEndsText[static_cast<unsigned char>(data[pos_])])
        ++pos_;
    Token t{Token::Text};
    t.data = in_.sliced(start, pos_ - start);
    return t;
}

bool Tokenizer::controlWordOrSymbol(Token& t)
{
    ++pos_; // the backslash
    if (pos_ >= in_.size()) {
        t.type = Token::End;
        return true;
    }

    const char first = in_[pos_];
    if (!isLetter(first)) {
        ++pos_;
        if (first == '\'') {
            t.type = Token::HexByte;
            const int hi = pos_ < in_.size() ? hexDigitValue(in_[pos_]) : -1;
            const int lo = hi >= 0 && pos_ + 1 < in_.size() ? hexDigitValue(in_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0) {
                // A broken escape: drop it and whatever valid digit followed.
                pos_ += hi >= 0 ? 1 : 0;
                return false;
            }
            pos_ += 2;
            t.value = hi * 16 + lo;
            return true;
        }
        t.type = Token::ControlSymbol;
        t.name = in_.sliced(pos_ - 1, 1);
        return true;
    }

    const qsizetype nameStart = pos_;
    while (pos_ < in_.size() && isLetter(in_[pos_]))
        ++pos_;
    t.type = Token::ControlWord;
    t.name = in_.sliced(nameStart, std::min(pos_ - nameStart, kMaxNameLength));

    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && isDigit(in_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < in_.size() && isDigit(in_[pos_])) {
        long long value = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            if (value < (1LL << 40)) // more digits than that are noise: the value stays clamped
                value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (negative)
            value = -value;
        t.hasParameter = true;
        t.parameter =
            int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (pos_ < in_.size() && in_[pos_] == ' ')
        ++pos_; // the delimiter belongs to the control word

    if (t.name.size() == 3 && t.name == "bin") {
        // \binN: N raw bytes follow, which may contain braces and backslashes.
        const qsizetype n = std::clamp<qsizetype>(t.hasParameter ? t.parameter : 0, 0, in_.size() - pos_);
        t = Token(Token::Binary);
        t.data = in_.sliced(pos_, n);
        pos_ += n;
    }
    return true;
}

} // namespace rtf
