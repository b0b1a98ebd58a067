#pragma once

#include <QColor>
#include <QtGlobal>

// The numeric codes of paragraph alignment and text colour, for what still deals in numbers
// (a list's index, a design table, a test's table of expected formats). The rich-text box
// itself takes and gives Qt::Alignment and QColor.
namespace formatcodes {

// 0 left, 1 right, 2 centre. Justified and any other alignment read as left.
inline int alignmentCode(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    return 0;
}

// 1 right, 2 centre, any other code left.
inline Qt::Alignment alignmentOf(int code)
{
    return code == 1 ? Qt::AlignRight : code == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// A colour as the number 0x00BBGGRR; alpha is dropped.
inline quint32 bgrOf(const QColor& color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

inline QColor colorOfBgr(quint32 bgr) { return QColor(int(bgr & 0xff), int(bgr >> 8 & 0xff), int(bgr >> 16 & 0xff)); }

} // namespace formatcodes
