#pragma once

#include <QTextCharFormat>

namespace rtf {

// The underline kinds RTF names. Qt draws fewer: a kind is shown with the nearest style Qt
// has, and kept beside it in the character format so the writer gives back the file's own word.
enum class Underline {
    None,
    Single,
    Words,
    Double,
    Thick,
    Dotted,
    ThickDotted,
    Dash,
    ThickDash,
    LongDash,
    ThickLongDash,
    DashDot,
    ThickDashDot,
    DashDotDot,
    ThickDashDotDot,
    Wave,
    HeavyWave,
    DoubleWave,
};

struct UnderlineWord {
    const char* word;
    Underline kind;
    QTextCharFormat::UnderlineStyle style;
};

// One table for the reader and the writer. The first word of a Qt style is the one written
// for text that Qt alone underlined in that style.
inline constexpr UnderlineWord kUnderlineWords[] = {
    {"ul", Underline::Single, QTextCharFormat::SingleUnderline},
    {"uld", Underline::Dotted, QTextCharFormat::DotLine},
    {"uldash", Underline::Dash, QTextCharFormat::DashUnderline},
    {"uldashd", Underline::DashDot, QTextCharFormat::DashDotLine},
    {"uldashdd", Underline::DashDotDot, QTextCharFormat::DashDotDotLine},
    {"ulwave", Underline::Wave, QTextCharFormat::WaveUnderline},
    {"ulw", Underline::Words, QTextCharFormat::SingleUnderline},
    {"uldb", Underline::Double, QTextCharFormat::SingleUnderline},
    {"ulth", Underline::Thick, QTextCharFormat::SingleUnderline},
    {"ulthd", Underline::ThickDotted, QTextCharFormat::DotLine},
    {"ulthdash", Underline::ThickDash, QTextCharFormat::DashUnderline},
    {"ulldash", Underline::LongDash, QTextCharFormat::DashUnderline},
    {"ulthldash", Underline::ThickLongDash, QTextCharFormat::DashUnderline},
    {"ulthdashd", Underline::ThickDashDot, QTextCharFormat::DashDotLine},
    {"ulthdashdd", Underline::ThickDashDotDot, QTextCharFormat::DashDotDotLine},
    {"ulhwave", Underline::HeavyWave, QTextCharFormat::WaveUnderline},
    {"ululdbwave", Underline::DoubleWave, QTextCharFormat::WaveUnderline},
};

// Where a character format keeps the RTF underline kind it was read with.
inline constexpr int kUnderlineKindProperty = QTextFormat::UserProperty + 0x5201;

QTextCharFormat::UnderlineStyle qtUnderlineStyle(Underline kind);

// The kind to write for a format: the kind it was read with while Qt's style still matches
// it, otherwise the plain kind of its Qt style.
Underline underlineOf(const QTextCharFormat& format);

// The control word for a kind ("ulnone" for none).
const char* underlineWord(Underline kind);

} // namespace rtf
