#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The worksheet editor's rules that need no window: its lists, the colours they stand for and
// the place of the worksheet box in the window.
namespace editorrules {

// The colour list in list order, with the colour each entry stands for.
struct ColorEntry {
    QString name;
    QColor color;
};
const QList<ColorEntry>& colorEntries();

// The list entry to select for a selection of this colour: Blue, Red and Green select theirs;
// black shows "Black" with no entry selected (BlackWithoutEntry); any other colour, or mixed
// colours (no value), leaves the box as it was (Unchanged).
enum class ColorShown { Unchanged, BlackWithoutEntry, Entry };
struct ColorUpdate {
    ColorShown shown = ColorShown::Unchanged;
    int index = -1; // for Entry
};
ColorUpdate colorUpdate(const std::optional<QColor>& selectionColor);

// The size list as the sorted list box holds it: the even sizes 8 to 72 in text order, so
// "10", "12", ... "72", "8".
QStringList sizeEntries();
inline constexpr int kInitialSizeIndex = 1; // "12"

// The worksheet box's new size when the window becomes `window` (all in pixels): the width
// follows when the window is wider than 100 twips, the height when it is taller than 600
// twips; otherwise that side keeps `current`.
QSize worksheetBoxSize(QSize window, int toolbarHeight, QSize current);

} // namespace editorrules
