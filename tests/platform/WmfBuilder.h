#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRect>

#include <optional>

// Writes Windows Metafiles record by record, for tests that need a metafile with exactly the
// records they are about (and for the hand-made fixture, which is one of them).
class WmfBuilder {
public:
    // A record of `function` with these parameter words (and raw bytes after them, padded to a
    // whole word).
    WmfBuilder& add(quint16 function, const QList<int>& words, const QByteArray& tail = {})
    {
        QByteArray params;
        for (int w : words)
            putWord(params, quint16(w));
        params += tail;
        if (params.size() % 2)
            params += '\0';
        QByteArray record;
        putLong(record, quint32(3 + params.size() / 2));
        putWord(record, function);
        record += params;
        records_ += record;
        maxRecordWords_ = std::max<quint32>(maxRecordWords_, quint32(record.size() / 2));
        return *this;
    }

    // The shapes: left, top, right, bottom, stored from the last.
    WmfBuilder& box(quint16 function, QRect r, const QList<int>& before = {})
    {
        return add(function, before + QList<int>{r.bottom() + 1, r.right() + 1, r.top(), r.left()});
    }
    WmfBuilder& pen(int style, int width, QColor c) { return add(0x02FA, {style, width, 0}, colorRef(c)); }
    WmfBuilder& brush(int style, QColor c, int hatch = 0)
    {
        return add(0x02FC, {style}, colorRef(c) + word(quint16(hatch)));
    }
    WmfBuilder& font(int height, int weight, const QByteArray& face, int escapement = 0)
    {
        QByteArray tail;
        tail += QByteArray(8, '\0'); // italic, underline, strike-out, charset, precisions, quality, pitch
        tail += face.left(31) + QByteArray(32 - std::min<qsizetype>(face.size(), 31), '\0');
        return add(0x02FB, {height, 0, escapement, 0, weight}, tail);
    }
    WmfBuilder& select(int index) { return add(0x012D, {index}); }
    WmfBuilder& remove(int index) { return add(0x01F0, {index}); }
    WmfBuilder& point(quint16 function, int x, int y) { return add(function, {y, x}); }
    WmfBuilder& poly(quint16 function, const QList<QPoint>& points)
    {
        QList<int> words{int(points.size())};
        for (QPoint p : points)
            words << p.x() << p.y();
        return add(function, words);
    }
    WmfBuilder& textOut(int x, int y, const QByteArray& text)
    {
        QByteArray padded = text;
        if (padded.size() % 2)
            padded += '\0';
        QByteArray tail = padded + word(quint16(y)) + word(quint16(x));
        return add(0x0521, {int(text.size())}, tail);
    }
    WmfBuilder& color(quint16 function, QColor c) { return add(function, {}, colorRef(c)); }

    // A 24-bit device-independent bitmap of `width` x `height` pixels, rows top first in `pixels`.
    static QByteArray dib(int width, int height, const QList<QColor>& pixels)
    {
        QByteArray out;
        putLong(out, 40);
        putLong(out, quint32(width));
        putLong(out, quint32(height));
        putWord(out, 1);
        putWord(out, 24);
        putLong(out, 0);
        for (int i = 0; i < 5; ++i)
            putLong(out, 0);
        const int stride = ((width * 24 + 31) / 32) * 4;
        for (int y = height - 1; y >= 0; --y) { // bottom row first
            QByteArray row;
            for (int x = 0; x < width; ++x) {
                const QColor c = pixels[y * width + x];
                row += char(c.blue());
                row += char(c.green());
                row += char(c.red());
            }
            row += QByteArray(stride - row.size(), '\0');
            out += row;
        }
        return out;
    }

    // The whole file: the placeable header when `bounds` is given (with `unitsPerInch`), the
    // header, the records and the end record.
    QByteArray bytes(std::optional<QRect> bounds = std::nullopt, int unitsPerInch = 1440, int objects = 16) const
    {
        QByteArray out;
        if (bounds) {
            QByteArray placeable;
            putLong(placeable, 0x9AC6CDD7);
            putWord(placeable, 0);
            putWord(placeable, quint16(bounds->left()));
            putWord(placeable, quint16(bounds->top()));
            putWord(placeable, quint16(bounds->right() + 1));
            putWord(placeable, quint16(bounds->bottom() + 1));
            putWord(placeable, quint16(unitsPerInch));
            putLong(placeable, 0);
            quint16 checksum = 0;
            for (int i = 0; i < 10; ++i)
                checksum ^= quint16(quint8(placeable[2 * i]) | quint8(placeable[2 * i + 1]) << 8);
            putWord(placeable, checksum);
            out += placeable;
        }
        const QByteArray body = records_ + QByteArray("\x03\x00\x00\x00\x00\x00", 6);
        putWord(out, 1);
        putWord(out, 9);
        putWord(out, 0x0300);
        putLong(out, quint32(9 + body.size() / 2));
        putWord(out, quint16(objects));
        putLong(out, std::max<quint32>(maxRecordWords_, 3));
        putWord(out, 0);
        return out + body;
    }

    static QByteArray word(quint16 w)
    {
        QByteArray out;
        putWord(out, w);
        return out;
    }
    static QByteArray colorRef(QColor c)
    {
        QByteArray out;
        out += char(c.red());
        out += char(c.green());
        out += char(c.blue());
        out += '\0';
        return out;
    }

private:
    static void putWord(QByteArray& out, quint16 w)
    {
        out += char(w & 0xff);
        out += char(w >> 8);
    }
    static void putLong(QByteArray& out, quint32 v)
    {
        putWord(out, quint16(v & 0xffff));
        putWord(out, quint16(v >> 16));
    }

    QByteArray records_;
    quint32 maxRecordWords_ = 0;
};
