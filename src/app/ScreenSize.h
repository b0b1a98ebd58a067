#pragma once

#include <QPoint>
#include <QSize>
#include <QSizeF>

// The size of the screen the program runs on, in device-independent pixels (15 twips each).
// Every full-screen window and every centred window asks here, so a test can lay the screens
// out for any screen size without a real one.
namespace screensize {

// The size set by setOverride(), or else the primary screen's size.
QSize pixels();
// The same size in twips, as the window layouts take it.
QSizeF sizeTwips();
// Where a window of the given size stands centred on the screen: half the screen less half the
// window, each half in whole pixels.
QPoint centredTopLeft(const QSize& windowSize);

// Makes pixels() answer `size` until cleared with an empty QSize.
void setOverride(const QSize& size);

} // namespace screensize
