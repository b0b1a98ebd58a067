#pragma once

#include "platform/windows/WidgetStyle.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The look shared by the wizard windows, beside every window's (WidgetStyle.h): twips
// rectangles, wrapping captions, stretched pictures and the frames with a caption.
namespace wizardstyle {

// A command button whose caption wraps onto more lines when the button is too narrow for it,
// as "Undo All Changes" in its small square. text() stays empty; the caption is the button's
// accessible name and the text of its one QLabel child.
QPushButton* wrappingButton(const QString& caption, double points, QWidget* parent);

// A picture of the application folder ("\images\quilloraback1.jpg") stretched over its label.
// A missing picture leaves the label empty, so the window's own colour shows.
QLabel* stretchedPicture(const QString& relativeName, QWidget* parent);

} // namespace wizardstyle

// A solid frame with an optional caption on its top border, as the option, preview and
// "Save Passage" frames are drawn. Children are placed in the frame's own coordinates.
class CaptionFrame : public QFrame {
    Q_OBJECT
public:
    CaptionFrame(const QString& caption, const QColor& color, QWidget* parent);
    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor color_;
    QFont captionFont_;
};
