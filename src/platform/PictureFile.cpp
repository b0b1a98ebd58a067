#include "platform/PictureFile.h"

#include "platform/TextDecoding.h"
#include "platform/Twips.h"
#include "platform/wmf/Metafile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace picturefile {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kScreenDpi = 96;
constexpr double kMaxBitmapDpi = 2400; // beyond this a stated resolution is taken for a mistake

bool isSvg(const QByteArray& bytes)
{
    // Gzipped SVG, or XML with an <svg> element near its start.
    if (bytes.startsWith("\x1f\x8b"))
        return true;
    QByteArray head = bytes.left(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    return head.trimmed().startsWith('<') && head.contains("<svg");
}

// The printed size of a drawing that says it is `inches` large: as it is, or made smaller to fit
// the page's text area.
QSizeF fitToPage(QSizeF inches)
{
    const double scale = std::min({1.0, kMaxPrintedWidth / inches.width(), kMaxPrintedHeight / inches.height()});
    return inches * scale;
}

Picture fromMetafile(const QByteArray& bytes)
{
    const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(bytes);
    if (!metafile)
        return {};
    QSizeF inches;
    if (metafile->sizeInches()) {
        inches = *metafile->sizeInches();
    } else {
        const QSizeF frame = metafile->frame().size();
        inches = frame * (kUnsizedMetafileSide / std::max(frame.width(), frame.height()));
    }
    inches = fitToPage(inches);
    const QImage image = metafile->toImage(inches, kPrintDpi);
    if (image.isNull())
        return {};
    return Picture{image, inches * kTwipsPerInch, {}};
}

Picture fromSvg(const QByteArray& bytes)
{
    QSvgRenderer svg(bytes);
    const QSizeF inches = fitToPage(QSizeF(svg.defaultSize()) / kScreenDpi);
    if (!svg.isValid() || !(inches.width() > 0) || !(inches.height() > 0))
        return {};
    const QSize pixels(std::max(1, int(std::lround(inches.width() * kPrintDpi))),
                       std::max(1, int(std::lround(inches.height() * kPrintDpi))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.setAspectRatioMode(Qt::IgnoreAspectRatio);
    svg.render(&painter, QRectF(image.rect()));
    painter.end();
    return Picture{image, inches * kTwipsPerInch, {}};
}

Picture fromBitmap(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        return {};
    Picture picture;
    picture.sizeTwips = QSizeF(twips::fromPxF(image.width()), twips::fromPxF(image.height()));
    // A bitmap made for print (more pixels an inch than a screen has, as the clip art we ship)
    // is printed at the resolution its file states.
    const double dpi = image.dotsPerMeterX() * 0.0254;
    if (dpi > kScreenDpi + 0.5 && dpi <= kMaxBitmapDpi && image.dotsPerMeterY() == image.dotsPerMeterX())
        picture.sizeTwips = QSizeF(image.width(), image.height()) * (kTwipsPerInch / dpi);
    // A JPEG turned by its orientation tag is kept as pixels: its bytes would show it unturned.
    const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
    if (format == "png" || (format == "jpeg" && !turned))
        picture.encoded = bytes;
    picture.image = std::move(image);
    return picture;
}

} // namespace

QStringList fileExtensions()
{
    QStringList extensions;
    for (const QString& pattern : kFilePattern.split(QLatin1Char(';')))
        extensions << pattern.mid(1); // "*.jpg" -> ".jpg"
    return extensions;
}

Picture fromData(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (wmf::Metafile::hasMetafileHeader(bytes))
        return fromMetafile(bytes);
    if (isSvg(bytes))
        return fromSvg(bytes);
    return fromBitmap(bytes);
}

Picture load(const QString& path)
{
    // Only a regular file: a pipe or a device could keep the reader waiting for ever.
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    if (textdecoding::readAtMost(file, kMaxFileBytes, &bytes) != textdecoding::ReadResult::Read)
        return {};
    return fromData(bytes);
}

} // namespace picturefile
