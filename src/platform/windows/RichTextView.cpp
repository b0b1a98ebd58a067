#include "platform/windows/RichTextView.h"

#include "platform/RichTextBox.h"

#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>

RichTextView::RichTextView(RichTextBox* box, QWidget* parent)
    : QTextEdit(parent)
    , box_(box)
{
    setDocument(box->document());
    setAcceptRichText(true);
    // Paper: black text on white, whatever the desktop's theme says (the document's own colours
    // are meant for a white page).
    QPalette paper = palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    setPalette(paper);
    // The box's cursor and the view's cursor are one caret and selection.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { box_->cursor() = textCursor(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        box_->cursor() = textCursor();
        Q_EMIT box_->selectionChanged();
    });
    connect(box, &RichTextBox::selectionChanged, this, [this] {
        if (textCursor() != box_->cursor())
            setTextCursor(box_->cursor());
    });
}

bool RichTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || source->hasText();
}

void RichTextView::insertFromMimeData(const QMimeData* source)
{
    box_->cursor() = textCursor();
    if (source->hasImage())
        box_->insertPicture(qvariant_cast<QImage>(source->imageData()));
    else if (source->hasText())
        box_->insertText(source->text());
    setTextCursor(box_->cursor());
}

void RichTextView::mousePressEvent(QMouseEvent* event)
{
    QTextEdit::mousePressEvent(event);
    box_->cursor() = textCursor();
}

void RichTextView::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    box_->cursor() = textCursor();
    if (event->button() == Qt::LeftButton)
        box_->notifyClicked(textCursor().position());
    box_->notifyMouseReleased(event->button(), event->position().toPoint());
}

void RichTextView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier) && !event->text().isEmpty()
        && event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
