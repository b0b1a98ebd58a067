#include "worksheet/EditorRules.h"

#include "platform/Twips.h"

#include <algorithm>

namespace editorrules {

const QList<ColorEntry>& colorEntries()
{
    static const QList<ColorEntry> entries{
        {QStringLiteral("Black"), 0x000000},
        {QStringLiteral("Blue"), 0xFF0000},
        {QStringLiteral("Red"), 0x0000FF},
        {QStringLiteral("Green"), 0x00FF00},
    };
    return entries;
}

ColorUpdate colorUpdate(std::optional<quint32> selectionColor)
{
    if (!selectionColor)
        return {};
    if (*selectionColor == 0)
        return {ColorShown::BlackWithoutEntry, -1};
    const QList<ColorEntry>& entries = colorEntries();
    for (int i = 1; i < entries.size(); ++i) {
        if (entries[i].value == *selectionColor)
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

} // namespace editorrules
