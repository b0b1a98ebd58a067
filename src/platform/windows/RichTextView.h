#pragma once

#include <QTextEdit>

class RichTextBox;

// Shows a RichTextBox's document in a window, editable, and forwards clicks (with the caret
// position after the click) and mouse-button releases to the box.
class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(RichTextBox* box, QWidget* parent = nullptr);
    RichTextBox* box() const { return box_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RichTextBox* box_;
};
