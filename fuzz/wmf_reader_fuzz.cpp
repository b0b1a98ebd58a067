// Feeds arbitrary bytes to the metafile reader and draws whatever it accepts, small, onto a
// bitmap: no input may crash it, hang it or make it ask for unbounded memory.
#include "platform/wmf/Metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(input);
    if (!metafile)
        return 0;
    QImage image(96, 72, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile->paint(painter, QRectF(image.rect()), 1.0);
    return 0;
}
