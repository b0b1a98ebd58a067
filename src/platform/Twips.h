#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

// Window designs are given in twips (1/1440 inch). At 96 dpi a device-independent pixel is
// 15 twips; Qt scales device-independent pixels for high-dpi screens itself.
namespace twips {

inline constexpr int kPerPixel = 15;
// The text line of a Letter page with 1-inch margins: what a table without a width of its own
// spans in RTF.
inline constexpr int kLetterTextLine = 9360;

constexpr int toPx(double tw) { return static_cast<int>(tw / kPerPixel + (tw >= 0 ? 0.5 : -0.5)); }
constexpr int fromPx(int px) { return px * kPerPixel; }

// Unrounded, for lengths that stay fractional: document layout, tab stops, picture sizes.
constexpr double toPxF(double tw) { return tw / kPerPixel; }
constexpr double fromPxF(double px) { return px * kPerPixel; }

inline QPoint point(double left, double top) { return {toPx(left), toPx(top)}; }
inline QSize size(double width, double height) { return {toPx(width), toPx(height)}; }
inline QRect rect(double left, double top, double width, double height)
{
    return {toPx(left), toPx(top), toPx(width), toPx(height)};
}
inline QRect rect(const QRectF& r) { return rect(r.x(), r.y(), r.width(), r.height()); }

} // namespace twips
