#pragma once

#include <QString>

// The font family the windows and the worksheets are designed in. Where it is not installed
// (Linux), the font system shows its metric twin under this name, so texts keep their widths.
inline QString designFontFamily() { return QStringLiteral("Times New Roman"); }
