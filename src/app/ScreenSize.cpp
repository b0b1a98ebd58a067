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

int widthTwips() { return twips::fromPx(pixels().width()); }
int heightTwips() { return twips::fromPx(pixels().height()); }

void setOverride(const QSize& size) { overrideSize() = size; }

} // namespace screensize
