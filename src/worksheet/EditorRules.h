#pragma once

#include <QColor>
#include <QPageSize>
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

// The width of the text on a worksheet's page, in points: the paper less a margin of half an
// inch on either side. The editor wraps its lines at this width, so that they break where the
// printed page's do. The paper of the system's locale unless one is given.
inline constexpr double kPageMarginPoints = 36;
double worksheetPageTextWidth(const QPageSize& page);
double worksheetPageTextWidth();

// Where the worksheet box stands in the window's page area `area` (pixels), given its size by
// worksheetBoxSize() and the width a box needs to show a whole line of the page (`pageWidth`):
// as wide as that and centred when the area is wider, otherwise at the left as sized, where
// it scrolls sideways rather than breaking its lines elsewhere.
QRect worksheetBoxPlace(QSize area, QSize boxSize, int pageWidth);

} // namespace editorrules
