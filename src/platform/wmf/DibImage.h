#pragma once

#include <QByteArrayView>
#include <QImage>

namespace wmf {

// The most pixels one bitmap of a picture may have (a 5000 x 5000 scan): more is refused rather
// than allocated, whatever the file claims.
inline constexpr qint64 kMaxBitmapPixels = 25'000'000;

// A device-independent bitmap as metafiles (and RTF) hold it: a BITMAPINFO header, the colour
// table, then the bits, with no file header. A null image when the bytes are not one, when the
// bits it needs are not all there, or when it has more than kMaxBitmapPixels pixels.
QImage decodeDib(QByteArrayView dib);

} // namespace wmf
