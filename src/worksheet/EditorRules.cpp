#include "worksheet/EditorRules.h"

#include "platform/WorksheetPage.h"

#include "platform/Twips.h"
#include "worksheet/WorksheetFiles.h"

#include <QLocale>

#include <algorithm>

namespace editorrules {

const QList<ColorEntry>& colorEntries()
{
    static const QList<ColorEntry> entries{
        {QStringLiteral("Black"), QColor(0, 0, 0)},
        {QStringLiteral("Blue"), QColor(0, 0, 255)},
        {QStringLiteral("Red"), QColor(255, 0, 0)},
        {QStringLiteral("Green"), QColor(0, 255, 0)},
    };
    return entries;
}

ColorUpdate colorUpdate(const std::optional<QColor>& selectionColor)
{
    if (!selectionColor)
        return {};
    // Compared as RGB: the box reports opaque colours, and a colour's alpha is not shown.
    const QRgb rgb = selectionColor->rgb();
    const QList<ColorEntry>& entries = colorEntries();
    if (rgb == entries.first().color.rgb())
        return {ColorShown::BlackWithoutEntry, -1};
    for (int i = 1; i < entries.size(); ++i) {
        if (entries[i].color.rgb() == rgb)
            return {ColorShown::Entry, i};
    }
    return {};
}

QStringList sizeEntries()
{
    QStringList sizes;
    for (int size = 8; size <= 72; size += 2)
        sizes << QString::number(size);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QSize worksheetBoxSize(QSize window, int toolbarHeight, QSize current)
{
    QSize size = current;
    if (twips::fromPx(window.width()) > 100)
        size.setWidth(window.width() - twips::toPx(100));
    if (twips::fromPx(window.height()) > 600)
        size.setHeight(std::max(0, window.height() - toolbarHeight - twips::toPx(600)));
    return size;
}

double worksheetPageTextWidth(const QPageSize& page)
{
    return std::max(0.0, page.size(QPageSize::Point).width() - 2 * kPageMarginPoints);
}

double worksheetPageTextWidth() { return worksheetpage::textWidthPoints(worksheetpage::pageFor(QLocale::system())); }

QRect worksheetBoxPlace(QSize area, QSize boxSize, int pageWidth)
{
    if (boxSize.width() <= pageWidth)
        return QRect(QPoint(0, 0), boxSize);
    return QRect((area.width() - pageWidth) / 2, 0, pageWidth, boxSize.height());
}

} // namespace editorrules
