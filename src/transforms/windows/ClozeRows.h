#pragma once

#include "transforms/ClozeOptions.h"
#include "transforms/OptionTable.h"
#include "transforms/windows/OptionRowParts.h"

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPointer>

class PassageBoxes;
struct Option;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The CLOZE rows of Step2CL's option frame: the heading "CLOZE Options", a row for each CLOZE
// option of the option table (OptionTable.h) with its yellow label, its inputs (the lists
// CLCombo1..3, the text box of "Blank these words:") and its "Go!" button, the table's check
// boxes and the explanatory paragraph, placed in the frame's own coordinates. A "Go!" runs its option on the screen's passage with the entries
// its lists show; the clicked-word row's "Go!" turns click mode on or off, and while it is on
// the whole screen shows the east-west pointer and a click in PrevBox blanks the clicked word.
//
// The rows belong to the option frame (created as its children, destroyed with it).
class ClozeRows : public QObject {
    Q_OBJECT
public:
    // Rows, top to bottom: row i is the i-th CLOZE option of the option table
    // (rowOfOption(OptionScreen::Cloze, name) finds one by its option's name).
    ClozeRows(QWidget* optionFrame, PassageBoxes& boxes, QWidget* screen);
    ~ClozeRows() override;

    // A row's controls are named after its option: the label "lbl" + name (the words after a
    // list in a label of their own, "lbl" + name + "After"), the "Go!" button "cmdGo" + name
    // ("cmdGoEveryNth", ...), the inputs by their control names ("CLCombo1", "txtBlankWords").
    // The check boxes ("chkWordBank", ...) lie under the rows, off whenever the screen opens.

    int rowCount() const { return int(rows_.size()); }
    QLabel* label(int row) const { return rows_[row].label; }
    QPushButton* goButton(int row) const { return rows_[row].go; }
    // A list by its control name ("CLCombo1", ...); nullptr for an unknown name.
    QComboBox* list(const QString& name) const { return findOptionList(rows_, name); }
    // An input of any kind by its control name; nullptr for an unknown name.
    QWidget* input(const QString& name) const { return findOptionInput(rows_, name); }

    // Runs the row's option as its "Go!" does.
    void go(int row);

    // What the check boxes ask of the worksheet.
    WorksheetChoices worksheetChoices() const;

    const ClozeClickState& clickState() const { return click_; }

Q_SIGNALS:
    // After a row's option ran (for the clicked-word row, after a click in click mode blanked a
    // word); wrote says whether it put new text into PrevBox.
    void optionApplied(int row, bool wrote);

private:
    void toggleClickMode();
    void passageClicked(int caretPosition);

    void build(QWidget* frame);
    QLabel* addRowLabel(QWidget* frame, const Option& option);
    void showClickPointer(bool on);

    PassageBoxes& boxes_;
    QPointer<QWidget> screen_;
    ClozeClickState click_;
    QList<const Option*> options_;
    QList<OptionRowControls> rows_;
    QList<QCheckBox*> checks_; // the screen's check boxes of the table, in its order

    // Widgets of the screen that had a pointer of their own before click mode, and that pointer.
    struct SavedPointer {
        QPointer<QWidget> widget;
        QCursor cursor;
    };
    QList<SavedPointer> saved_;
    bool pointerShown_ = false;
};
