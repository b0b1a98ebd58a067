#pragma once

#include <QString>

namespace rtf {

// Fonts whose characters are pictures rather than letters (\fcharset2): their bytes, and the
// private-use code points U+F020..U+F0FF that stand for the same bytes, have a meaning of
// their own in Unicode.
enum class SymbolFont { None, Symbol, Wingdings };

// Which table a font with the symbol character set uses, from its family name.
SymbolFont symbolFontForFamily(const QString& family);

// The Unicode character for one byte of a symbol font, or U+F000 + byte (the private-use
// code point fonts use for it) where the font shows nothing Unicode names.
char16_t symbolCharacter(SymbolFont font, unsigned char byte);

// A private-use code point U+F020..U+F0FF of a symbol font mapped as its byte would be;
// any other character is returned as it is.
char16_t symbolCodePoint(SymbolFont font, char16_t unit);

} // namespace rtf
