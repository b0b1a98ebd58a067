#include "platform/wmf/DibImage.h"

#include <QByteArray>

namespace wmf {

namespace {

constexpr quint32 kCoreHeaderBytes = 12;
constexpr quint32 kInfoHeaderBytes = 40;
constexpr int kMaxSide = 32767;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

quint32 u32(QByteArrayView b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

quint16 u16(QByteArrayView b, qsizetype at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }

} // namespace

QImage decodeDib(QByteArrayView dib)
{
    if (dib.size() < qsizetype(kCoreHeaderBytes))
        return {};
    const quint32 headerBytes = u32(dib, 0);
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = Rgb;
    qint64 colours = 0;
    int colourBytes = 4;
    if (headerBytes == kCoreHeaderBytes) {
        width = u16(dib, 4);
        height = u16(dib, 6);
        bitCount = u16(dib, 10);
        colourBytes = 3;
    } else if (headerBytes >= kInfoHeaderBytes && headerBytes <= 1024 && headerBytes <= quint64(dib.size())) {
        width = qint32(u32(dib, 4));
        height = qint32(u32(dib, 8));
        bitCount = u16(dib, 14);
        compression = u32(dib, 16);
        colours = u32(dib, 32);
    } else {
        return {};
    }
    const qint64 rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide || width * rows > kMaxBitmapPixels)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return {};
    if (bitCount <= 8) {
        if (colours == 0)
            colours = qint64(1) << bitCount;
        if (colours > 256)
            return {};
    } else if (colours > 256) {
        return {};
    }
    // Compressed runs only for the bit counts they are made for; top-down bitmaps are never compressed.
    const bool rle = compression == Rle8 || compression == Rle4;
    if ((compression == Rle8 && bitCount != 8) || (compression == Rle4 && bitCount != 4) || (rle && height < 0))
        return {};
    if (compression != Rgb && !rle && compression != BitFields)
        return {};
    if (compression == BitFields && bitCount != 16 && bitCount != 32)
        return {};

    const qint64 masks = compression == BitFields && headerBytes == kInfoHeaderBytes ? 12 : 0;
    const qint64 bitsAt = qint64(headerBytes) + masks + colours * colourBytes;
    if (bitsAt > dib.size())
        return {};
    // Uncompressed bits must all be there, so that the file pays for every pixel it asks for.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    if (!rle && bitsAt + stride * rows > dib.size())
        return {};

    // Qt reads BMP files, which are this with a file header in front.
    QByteArray file;
    file.reserve(14 + dib.size());
    file.append("BM");
    const auto put32 = [&file](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char(v >> (8 * i) & 0xff));
    };
    put32(quint32(14 + dib.size()));
    put32(0);
    put32(quint32(14 + bitsAt));
    file.append(dib.data(), dib.size());
    QImage image = QImage::fromData(file, "BMP");
    if (image.width() != width || image.height() != rows)
        return {};
    return image;
}

} // namespace wmf
