#pragma once

#include "app/AppState.h"
#include "platform/RichTextBox.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;
class ClosesOnOtherWindow;
class RichTextView;

// The directions viewer: a full-screen, modeless window showing the help document of the
// worksheet kind, with "Continue" and an Options menu to print the directions. It closes
// itself when another window of the program becomes active (its own dialogs aside).
class LessonForm : public QMainWindow {
    Q_OBJECT
public:
    // Creates and shows the viewer above parent. When the help document is missing or cannot
    // be read it shows "The directions file could not be found." and returns nullptr.
    static LessonForm* open(SheetKind worksheetKind, QWidget* parent = nullptr);
    ~LessonForm() override;

    RichTextBox& directionBox() { return directionBox_; }
    RichTextView* directionView() const { return directionView_; }
    QAction* printAction() const { return printAction_; }
    QAction* closeAction() const { return closeAction_; }

    // The load step's positions for a screen of the given size in twips.
    void applyLayout(QSizeF screenTwips);

private:
    LessonForm(SheetKind worksheetKind, QWidget* parent);
    bool load();
    void printDirections();

    SheetKind kind_;
    RichTextBox directionBox_; // DirectionBox
    ClosesOnOtherWindow* closer_ = nullptr;

    QWidget* central_ = nullptr;
    QLabel* background_ = nullptr;
    RichTextView* directionView_ = nullptr;
    QPushButton* continueButton_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* closeAction_ = nullptr;
};
