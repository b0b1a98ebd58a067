#pragma once

#include "WmfBuilder.h"

#include <QColor>
#include <QList>
#include <QPoint>

// The hand-made metafile of tests/data/pictures/handmade.wmf: every record clip art draws with,
// one in each 300 x 300 cell of a 1200 x 1200 picture (placeable header, 400 units an inch, so
// 3 x 3 inches), each in a colour of its own so that a test can tell whether it was drawn.
namespace handmade {

inline constexpr int kSide = 1200;
inline constexpr int kUnitsPerInch = 400;

// Where a record's drawing shows, and the colour it has there.
struct Expectation {
    const char* record;
    QPoint at; // logical units
    QColor color;
};

inline const QList<Expectation>& expectations()
{
    static const QList<Expectation> table{
        {"Rectangle (pen and solid brush)", {150, 150}, Qt::red},
        {"Rectangle's pen", {31, 150}, Qt::black},
        {"RoundRect", {450, 150}, Qt::green},
        {"RoundRect's rounded corner", {335, 35}, Qt::white},
        {"Ellipse (brush in a freed slot)", {750, 150}, Qt::blue},
        {"Ellipse's outside", {640, 40}, Qt::white},
        {"Polygon", {1050, 200}, Qt::yellow},
        {"PolyPolygon, first", {80, 380}, QColor(255, 128, 0)},
        {"PolyPolygon, second", {220, 520}, QColor(255, 128, 0)},
        {"PolyPolygon, between", {220, 380}, Qt::white},
        {"Pie, inside", {500, 400}, QColor(128, 0, 160)},
        {"Pie, outside the wedge", {400, 500}, Qt::white},
        {"Chord, inside", {750, 380}, Qt::cyan},
        {"Chord, below its chord", {750, 520}, Qt::white},
        {"StretchDIB, top left pixel", {990, 390}, Qt::red},
        {"StretchDIB, top right pixel", {1110, 390}, Qt::green},
        {"StretchDIB, bottom left pixel", {990, 510}, Qt::blue},
        {"StretchDIB, bottom right pixel", {1110, 510}, Qt::black},
        {"Arc", {235, 665}, QColor(0, 100, 0)},
        {"MoveTo and LineTo", {150, 860}, QColor(0, 100, 0)},
        {"Polyline", {390, 750}, QColor(0, 100, 0)},
        {"ExtTextOut's opaque box", {850, 850}, Qt::magenta},
        {"SaveDC and IntersectClipRect, inside", {960, 750}, Qt::red},
        {"IntersectClipRect, outside", {1140, 750}, Qt::white},
        {"RestoreDC: the brush before it", {1120, 820}, Qt::cyan},
        {"DIBStretchBlt, left", {90, 1050}, Qt::green},
        {"DIBStretchBlt, right", {210, 1050}, Qt::red},
        {"DIBBitBlt", {450, 1050}, Qt::blue},
        {"SetDIBToDev", {750, 1050}, QColor(255, 128, 0)},
    };
    return table;
}

// Where text is drawn (logical units): some of its pixels are black.
inline const QRect kTextArea(640, 640, 230, 130);
// Where the hatched and the pattern brush fill (logical units): black and white both show.
inline const QRect kHatchArea(930, 930, 240, 110);
inline const QRect kPatternArea(930, 1060, 240, 110);

// The records, without the headers.
inline WmfBuilder records()
{
    const auto solid = [](QColor c, int w, int h) { return QList<QColor>(w * h, c); };
    WmfBuilder b;
    b.add(0x0103, {8}) // SetMapMode: anisotropic
        .point(0x020B, 0, 0)
        .point(0x020C, kSide, kSide)
        .point(0x020D, 0, 0)
        .point(0x020E, kSide, kSide)
        .add(0x0626, {15, 4}, "WMFC") // Escape: a comment, skipped
        .add(0x0999, {1, 2, 3})       // a record nobody knows, skipped
        .add(0x0102, {1})             // SetBkMode: transparent
        .add(0x0106, {2})             // SetPolyFillMode: winding
        .pen(0, 6, Qt::black)         // 0
        .select(0)
        .brush(0, Qt::red) // 1
        .select(1)
        .box(0x041B, QRect(30, 30, 240, 240))
        .brush(0, Qt::green) // 2
        .select(2)
        .remove(1)
        .box(0x061C, QRect(330, 30, 240, 240), {120, 120})
        .brush(0, Qt::blue) // 1 again
        .select(1)
        .box(0x0418, QRect(630, 30, 240, 240))
        .brush(0, Qt::yellow) // 3
        .select(3)
        .poly(0x0324, {{930, 270}, {1050, 30}, {1170, 270}})
        .brush(0, QColor(255, 128, 0)) // 4
        .select(4)
        .add(0x0538, {2, 4, 4, 30, 330, 130, 330, 130, 430, 30, 430, 170, 470, 270, 470, 270, 570, 170, 570})
        .brush(0, QColor(128, 0, 160)) // 5
        .select(5)
        .box(0x081A, QRect(330, 330, 240, 240), {330, 450, 450, 570}) // Pie: east round to north
        .brush(0, Qt::cyan)                                           // 6
        .select(6)
        .box(0x0830, QRect(630, 330, 240, 240), {450, 630, 450, 870}) // Chord: east round to west
        .add(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 240, 240, 330, 930},
             WmfBuilder::dib(2, 2, {Qt::red, Qt::green, Qt::blue, Qt::black}))
        .pen(0, 12, QColor(0, 100, 0)) // 7
        .select(7)
        .box(0x0817, QRect(30, 630, 240, 240), {630, 150, 750, 270}) // Arc: east round to north
        .point(0x0214, 30, 860)
        .point(0x0213, 270, 860)
        .poly(0x0325, {{330, 870}, {450, 630}, {570, 870}})
        .font(-100, 700, "Liberation Sans") // 8
        .select(8)
        .color(0x0209, Qt::black) // SetTextColor
        .add(0x012E, {0})         // SetTextAlign: top left
        .textOut(640, 640, "WM")
        .color(0x0201, Qt::magenta)                                   // SetBkColor
        .add(0x0A32, {780, 640, 2, 0x0002, 640, 780, 860, 860}, "ok") // ExtTextOut, opaque box
        .add(0x001E, {})                                              // SaveDC
        .box(0x0416, QRect(930, 630, 120, 240))                       // IntersectClipRect: the left half
        .brush(0, Qt::red)                                            // 9
        .select(9)
        .pen(5, 0, Qt::black) // 10: the null pen
        .select(10)
        .box(0x0418, QRect(930, 630, 240, 240))
        .add(0x0127, {0xFFFF}) // RestoreDC(-1): cyan brush, black pen, no clip
        .box(0x041B, QRect(1080, 780, 80, 80))
        .add(0x0B41, {0x0020, 0x00CC, 1, 2, 0, 0, 240, 240, 930, 30}, WmfBuilder::dib(2, 1, {Qt::green, Qt::red}))
        .add(0x0940, {0x0020, 0x00CC, 0, 0, 40, 40, 1030, 430}, WmfBuilder::dib(40, 40, solid(Qt::blue, 40, 40)))
        .add(0x0D33, {0, 40, 0, 0, 0, 40, 40, 1030, 730}, WmfBuilder::dib(40, 40, solid(QColor(255, 128, 0), 40, 40)))
        .brush(2, Qt::black, 4) // 11: hatched, cross
        .select(11)
        .add(0x0102, {2}) // SetBkMode: opaque (white behind the hatch)
        .color(0x0201, Qt::white)
        .box(0x041B, kHatchArea)
        .add(0x0142, {5, 0}, WmfBuilder::dib(2, 2, {Qt::black, Qt::white, Qt::white, Qt::black})) // 12: a pattern brush
        .select(12)
        .box(0x041B, kPatternArea);
    for (int i = 0; i <= 12; ++i)
        b.remove(i);
    return b;
}

inline QByteArray bytes() { return records().bytes(QRect(0, 0, kSide, kSide), kUnitsPerInch); }

} // namespace handmade
