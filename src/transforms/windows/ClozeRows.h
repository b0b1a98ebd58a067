#pragma once

#include "transforms/ClozeOptions.h"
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
class QPushButton;
class QWidget;

// The CLOZE rows of Step2CL's option frame: the heading "CLOZE Options", a row for each CLOZE
// option of the option table (OptionTable.h) with its yellow label, its lists (CLCombo1..3)
// and its "Go!" button, the word-bank check box and the explanatory paragraph, placed in the
// frame's own coordinates. A "Go!" runs its option on the screen's passage with the entries
// its lists show; the clicked-word row's "Go!" turns click mode on or off, and while it is on
// the whole screen shows the east-west pointer and a click in PrevBox blanks the clicked word.
//
// The rows belong to the option frame (created as its children, destroyed with it).
class ClozeRows : public QObject {
    Q_OBJECT
public:
    // Rows, top to bottom: row i is the i-th CLOZE option of the option table. The names are
    // for callers that mean one row in particular.
    enum Row { EveryNthRow, LongWordsRow, RandomRow, ClickedWordRow };

    ClozeRows(QWidget* optionFrame, PassageBoxes& boxes, QWidget* screen);
    ~ClozeRows() override;

    // A row's controls are named after its option: the label "lbl" + name (the words after a
    // list in a label of their own, "lbl" + name + "After"), the "Go!" button "cmdGo" + name
    // ("cmdGoEveryNth", ...), the lists by their control names "CLCombo1" to "CLCombo3". The
    // check box "Add a word bank to the worksheet", under the rows and off whenever the screen
    // opens, is "chkWordBank".

    int rowCount() const { return int(rows_.size()); }
    QLabel* label(Row row) const { return rows_[row].label; }
    QPushButton* goButton(Row row) const { return rows_[row].go; }
    // A list by its control name ("CLCombo1", ...); nullptr for an unknown name.
    QComboBox* list(const QString& name) const { return findOptionList(rows_, name); }

    // Runs the row's option as its "Go!" does.
    void go(Row row);

    bool wordBankWanted() const;

    const ClozeClickState& clickState() const { return click_; }

Q_SIGNALS:
    // After a row's option ran (for the clicked-word row, after a click in click mode blanked a
    // word); wrote says whether it put new text into PrevBox.
    void optionApplied(ClozeRows::Row row, bool wrote);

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
    QCheckBox* wordBankBox_ = nullptr;

    // Widgets of the screen that had a pointer of their own before click mode, and that pointer.
    struct SavedPointer {
        QPointer<QWidget> widget;
        QCursor cursor;
    };
    QList<SavedPointer> saved_;
    bool pointerShown_ = false;
};
