#pragma once

#include <QColor>
#include <QFont>
#include <Qt>

class QLabel;
class QPushButton;
class QString;
class QWidget;

// The look shared by every screen: fonts are asked for by their design name ("Times New
// Roman"; Linux shows its metric twin), and flat backgrounds are filled by the widget.

// The title bar of the program's windows: the system menu and the close button, no minimize or
// maximize button.
inline constexpr Qt::WindowFlags kCloseOnlyTitleBar =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QFont timesFont(double points, bool bold = true, bool underline = false);
// Fills the widget's background, and gives its text (and the text of what it holds, unless they
// say otherwise) black or white, whichever reads on that colour: a dark desktop theme's light
// text never lands on a light panel.
void fillBackground(QWidget* widget, const QColor& color);
// The colour a label (or any widget) draws its text in.
void setTextColor(QWidget* widget, const QColor& color);
// Black or white, whichever reads better on `background`.
QColor textColorOn(const QColor& background);

// A label in the given font; an invalid color keeps the style's text colour.
QLabel* textLabel(const QString& text, const QFont& font, QWidget* parent, const QColor& color = QColor());

// A large navigation button: bold Times New Roman with the pointing-hand cursor.
QPushButton* navigationButton(const QString& text, double points, QWidget* parent);
