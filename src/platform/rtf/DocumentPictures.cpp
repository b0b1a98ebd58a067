#include "platform/rtf/DocumentPictures.h"

#include "platform/Twips.h"

#include <QTextDocument>
#include <QUrl>

#include <atomic>

namespace rtf {

namespace {

bool isPng(const QByteArray& b) { return b.startsWith("\x89PNG"); }
bool isJpeg(const QByteArray& b) { return b.startsWith("\xFF\xD8"); }

// Resources are keyed by name alone, whatever their type: the bytes need a name of their own.
QUrl encodedName(const QUrl& name) { return QUrl(name.toString() + QStringLiteral("-encoded")); }

} // namespace

QTextImageFormat addPicture(QTextDocument& doc, const QImage& image, QSizeF sizeTwips, const QByteArray& encoded)
{
    static std::atomic<int> counter{0};
    const QUrl name(QStringLiteral("quillora-picture-%1").arg(++counter));
    doc.addResource(QTextDocument::ImageResource, name, image);
    if (isPng(encoded) || isJpeg(encoded))
        doc.addResource(QTextDocument::UserResource, encodedName(name), encoded);
    if (!sizeTwips.isValid() || sizeTwips.isEmpty())
        sizeTwips = QSizeF(twips::fromPxF(image.width()), twips::fromPxF(image.height()));
    QTextImageFormat f;
    f.setName(name.toString());
    f.setWidth(twips::toPxF(sizeTwips.width()));
    f.setHeight(twips::toPxF(sizeTwips.height()));
    return f;
}

StoredPicture picture(const QTextDocument& doc, const QTextImageFormat& format)
{
    StoredPicture p;
    const QUrl name(format.name());
    const QVariant res = doc.resource(QTextDocument::ImageResource, name);
    if (res.userType() == QMetaType::QImage)
        p.image = res.value<QImage>();
    else if (res.userType() == QMetaType::QPixmap)
        p.image = res.value<QImage>();
    else if (res.userType() == QMetaType::QByteArray)
        p.image = QImage::fromData(res.toByteArray());
    const QVariant encoded = doc.resource(QTextDocument::UserResource, encodedName(name));
    if (encoded.userType() == QMetaType::QByteArray)
        p.encoded = encoded.toByteArray();
    else if (res.userType() == QMetaType::QByteArray && (isPng(res.toByteArray()) || isJpeg(res.toByteArray())))
        p.encoded = res.toByteArray();
    const double w = format.width() > 0 ? format.width() : p.image.width();
    const double h = format.height() > 0 ? format.height() : p.image.height();
    p.sizeTwips = QSizeF(twips::fromPxF(w), twips::fromPxF(h));
    return p;
}

} // namespace rtf
