#include "app/ScreenSize.h"

#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace screensize {
namespace {
QSize& overrideSize()
{
    static QSize size;
    return size;
}
} // namespace

QSize pixels()
{
    if (overrideSize().isValid())
        return overrideSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    return {800, 600};
}

QSizeF sizeTwips()
{
    const QSize px = pixels();
    return {double(twips::fromPx(px.width())), double(twips::fromPx(px.height()))};
}

QPoint centredTopLeft(const QSize& windowSize)
{
    const QSize screen = pixels();
    return {screen.width() / 2 - windowSize.width() / 2, screen.height() / 2 - windowSize.height() / 2};
}

void setOverride(const QSize& size) { overrideSize() = size; }

} // namespace screensize
