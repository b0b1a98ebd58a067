#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The look shared by every screen: fonts are asked for by their design name ("Times New
// Roman"; Linux shows its metric twin), and flat backgrounds are filled by the widget.

QFont timesFont(double points, bool bold = true, bool underline = false);
void fillBackground(QWidget* widget, const QColor& color);
