#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QTextImageFormat>

class QTextDocument;

// Pictures in a QTextDocument: the image is a document resource named by the image format,
// and the bytes it was read from (PNG or JPEG) are kept beside it so that writing the
// document out again does not re-encode a photograph.
namespace rtf {

// Adds the picture to the document and returns the format that shows it at sizeTwips
// (its pixel size at 96 dpi when sizeTwips is not valid). encoded may be empty.
QTextImageFormat addPicture(QTextDocument& doc, const QImage& image, QSizeF sizeTwips, const QByteArray& encoded = {});

struct StoredPicture {
    QImage image;
    QByteArray encoded; // PNG or JPEG bytes, or empty when only the image is known
    QSizeF sizeTwips;   // display size
};
StoredPicture picture(const QTextDocument& doc, const QTextImageFormat& format);

} // namespace rtf
