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
    // Pasting and dropping bring plain text or a picture, as the box's paste() does.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A letter typed with Alt (and no Ctrl, which AltGr may bring) is a menu's access key or
    // nothing: it never goes into the text.
    void keyPressEvent(QKeyEvent* event) override;

private:
    RichTextBox* box_;
};
