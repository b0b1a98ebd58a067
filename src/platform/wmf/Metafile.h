#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

// Windows Metafiles, the picture format of most older clip art: a header, then a list of
// drawing records (pens, brushes, fonts, shapes, text, bitmaps, the mapping of the picture's
// logical plane onto the page). We draw them ourselves onto a QPainter; Qt has no reader for them.
namespace wmf {

class Metafile {
public:
    // The metafile in `bytes`, with or without the placeable header in front. No value when the
    // bytes are not a metafile, or hold nothing to draw: a header that is not one, no record, or
    // a picture of no extent. A record that runs past the end of the file ends the picture there;
    // a record this reader does not know is skipped when drawing.
    static std::optional<Metafile> fromData(const QByteArray& bytes);

    // Whether the bytes start like a metafile (either header); cheap, for choosing a reader.
    static bool hasMetafileHeader(QByteArrayView bytes);

    // The part of the picture's logical plane that the picture covers: the placeable header's
    // bounding box, or else the window the records set, or else the bounds of what they draw.
    QRectF frame() const { return frame_; }
    // The printed size the placeable header gives, in inches; no value for a plain metafile,
    // which does not say.
    std::optional<QSizeF> sizeInches() const { return sizeInches_; }

    // Draws the picture with its frame stretched over `target`, in the painter's coordinates.
    // Lines of the thinnest kind are `hairline` device pixels wide. The painter's state is the
    // same afterwards.
    void paint(QPainter& painter, const QRectF& target, double hairline = 1.0) const;

    // The picture drawn on white for a printed size of `inches` at `dpi` dots an inch, or at fewer
    // when that would make a bitmap of more than kMaxBitmapPixels pixels.
    QImage toImage(QSizeF inches, double dpi) const;

private:
    Metafile() = default;

    QByteArray bytes_;
    qsizetype firstRecord_ = 0; // offset of the first record after the header(s)
    qsizetype end_ = 0;         // end of the last whole record
    QRectF frame_;
    std::optional<QSizeF> sizeInches_;

    friend class Player;
};

} // namespace wmf
