#include "platform/windows/WidgetStyle.h"

#include "platform/DesignFont.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

QFont timesFont(double points, bool bold, bool underline)
{
    QFont font(designFontFamily());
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
    // Both colours, never one: the theme's text colour may be meant for another background.
    palette.setColor(QPalette::WindowText, textColorOn(color));
    palette.setColor(widget->foregroundRole(), textColorOn(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor textColorOn(const QColor& background)
{
    return qGray(background.rgb()) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QLabel* textLabel(const QString& text, const QFont& font, QWidget* parent, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    if (color.isValid())
        setTextColor(label, color);
    return label;
}

QPushButton* navigationButton(const QString& text, double points, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(timesFont(points, true));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
