/*
 * Converts between RTF underline kinds, Qt's styles and control words by searching the one shared
 * table in order, so the first row that matches wins.
 */
#include "platform/rtf/RtfUnderline.h"

namespace rtf {

QTextCharFormat::UnderlineStyle qtUnderlineStyle(Underline kind)
{
    for (const UnderlineWord& w : kUnderlineWords) {
        if (w.kind == kind)
            return w.style;
    }
    return QTextCharFormat::NoUnderline;
}

Underline underlineOf(const QTextCharFormat& format)
{
    QTextCharFormat::UnderlineStyle style = format.underlineStyle();
    if (style == QTextCharFormat::SpellCheckUnderline)
        style = QTextCharFormat::WaveUnderline;
    if (style == QTextCharFormat::NoUnderline)
        return Underline::None;
    // The kept kind counts only while it agrees with the style. A run read as Double and later
    // restyled to DashUnderline fails the test and becomes Dash.
    if (format.hasProperty(kUnderlineKindProperty)) {
        const auto kept = Underline(format.intProperty(kUnderlineKindProperty));
        if (qtUnderlineStyle(kept) == style)
            return kept;
    }
    for (const UnderlineWord& w : kUnderlineWords) {
        if (w.style == style)
            return w.kind;
    }
    return Underline::Single;
}

const char* underlineWord(Underline kind)
{
    for (const UnderlineWord& w : kUnderlineWords) {
        if (w.kind == kind)
            return w.word;
    }
    return "ulnone";
}

} // namespace rtf
