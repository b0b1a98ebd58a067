#pragma once

#include "transforms/ClozeOptions.h"

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPointer>

class PassageBoxes;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The CLOZE rows of Step2CL's option frame: the heading "CLOZE Options", the four rows with
// their yellow labels, the lists CLCombo1..3 and the "Go!" buttons, and the explanatory
// paragraph, placed in the frame's own coordinates. The buttons and a click in PrevBox run the
// CLOZE options on the screen's passage; while click mode is on, the whole screen shows the
// east-west pointer.
//
// The rows belong to the option frame (created as its children, destroyed with it).
class ClozeRows : public QObject {
    Q_OBJECT
public:
    ClozeRows(QWidget* optionFrame, PassageBoxes& boxes, QWidget* screen);
    ~ClozeRows() override;

    // The lists carry the object names "CLCombo1" to "CLCombo3"; the "Go!" buttons of the
    // every-Nth, long-words, random and clicked-word rows "cmdGoEveryNth", "cmdGoLongWords",
    // "cmdGoRandom" and "cmdGoClickedWord".

    const ClozeClickState& clickState() const { return click_; }

private:
    void blankEveryNth();
    void blankLongWords();
    void blankRandomWords();
    void toggleClickMode();
    void passageClicked(int caretPosition);

    void build(QWidget* frame);
    void showClickPointer(bool on);

    PassageBoxes& boxes_;
    QPointer<QWidget> screen_;
    ClozeClickState click_;
    QComboBox* everyNthList_ = nullptr;
    QComboBox* longWordsList_ = nullptr;
    QComboBox* randomList_ = nullptr;
    QList<QPushButton*> goButtons_;

    // Widgets of the screen that had a pointer of their own before click mode, and that pointer.
    struct SavedPointer {
        QPointer<QWidget> widget;
        QCursor cursor;
    };
    QList<SavedPointer> saved_;
    bool pointerShown_ = false;
};
