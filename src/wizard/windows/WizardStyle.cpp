/*
 * Makes the widgets that give the wizard windows their common look. Two functions build ready-made
 * children, a button with a wrapping caption and a stretched picture, both owned by the given
 * parent. CaptionFrame paints itself completely: ground, border, then the caption over a gap in
 * the border.
 */
#include "wizard/windows/WizardStyle.h"

#include "app/windows/AppPictures.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace wizardstyle {

QPushButton* wrappingButton(const QString& caption, double points, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    // The button's own text stays empty, so assistive tools need the caption from here.
    button->setAccessibleName(caption);
    auto* label = new QLabel(caption, button);
    label->setFont(timesFont(points, true));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // The label covers nearly the whole button; mouse events must pass through it to reach the
    // button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label follows the button's size.
    auto* layout = new QVBoxLayout(button);
    // Narrow margins replace the style's wider ones, which would leave the caption less room.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(label);
    return button;
}

QLabel* stretchedPicture(const QString& relativeName, QWidget* parent)
{
    auto* picture = new QLabel(parent);
    // The pixmap fills the label whatever its proportions, so the picture's aspect ratio isn't
    // kept.
    picture->setScaledContents(true);
    picture->setPixmap(loadPicture(relativeName));
    return picture;
}

} // namespace wizardstyle

CaptionFrame::CaptionFrame(const QString& caption, const QColor& color, QWidget* parent)
    : QFrame(parent)
    , caption_(caption)
    , color_(color)
    , captionFont_(timesFont(12, true, true))
{
    // The caption's font is kept apart: as the widget's font the children would inherit it.
}

void CaptionFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    const QFontMetrics metrics(captionFont_);
    // The top border runs through the middle of the caption: a text height of 20 puts it at y 10.
    // Without a caption it lies on the frame's upper edge.
    const int lineY = caption_.isEmpty() ? 0 : metrics.height() / 2;
    // An etched border: a dark line with a light one inside it.
    painter.setPen(color_.darker(160));
    // drawRect reaches one pixel beyond the given width and height, so the width less two ends
    // this line in the last column but one and the lighter line, shifted by one, in the last.
    painter.drawRect(QRect(0, lineY, width() - 2, height() - lineY - 2));
    painter.setPen(color_.lighter(150));
    painter.drawRect(QRect(1, lineY + 1, width() - 2, height() - lineY - 2));
    if (caption_.isEmpty())
        return;
    painter.setFont(captionFont_);
    // The six extra pixels leave three on either side of the centred text. Filling this rectangle
    // wipes out the border behind the caption, so it must follow the border and precede the text.
    const QRect textRect(8, 0, metrics.horizontalAdvance(caption_) + 6, metrics.height());
    painter.fillRect(textRect, color_);
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignCenter, caption_);
}
