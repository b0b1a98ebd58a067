#include "platform/windows/WidgetStyle.h"

#include <QPalette>
#include <QWidget>

QFont timesFont(double points, bool bold, bool underline)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void fillBackground(QWidget* widget, const QColor& color)
{
    // A button fills its background with the Button role, every other widget with Window.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(widget->backgroundRole(), color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
