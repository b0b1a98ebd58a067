#pragma once

#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRect;
class QWidget;
struct Option;
struct OptionCheck;
struct OptionInput;
struct OptionList;

// What the CLOZE rows and the proofreading rows share: each builds one row of controls for
// each of its screen's options in the option table (OptionTable.h).

// A "Go!" button's width (twips).
inline constexpr double kGoWidth = 735;
// Space left between a row's words and the list or "Go!" button that follows them (pixels).
inline constexpr int kGapMarginPx = 2;

// The controls of one option row.
struct OptionRowControls {
    QLabel* label = nullptr;
    QPushButton* go = nullptr;
    QList<QWidget*> inputs; // a QComboBox for a list, a QLineEdit for typed text
};

// A pick-only list named after its control, holding the list's entries and showing the entry
// the screen shows at load, in 9.75-point Times New Roman.
QComboBox* addOptionList(QWidget* parent, const OptionList& list, const QRect& place);
// The input of a row's gap: a list as above, or an empty one-line text box named after its
// control; each with its accessible name when the table gives one.
QWidget* addOptionInput(QWidget* parent, const OptionInput& input, const QRect& place);
// A "Go!" button, named for a screen reader after the option's purpose when it has one.
QPushButton* addGoButton(QWidget* parent, const QString& objectName, const QRect& place, const QString& purpose = {});
// A check box of the table, off, in 12-point Times New Roman at its place.
QCheckBox* addOptionCheck(QWidget* parent, const OptionCheck& check);

// Names the row's controls for screen readers after the row's words, which a list's entry
// completes: "Go: Blank out every Nth word" for its button and "Blank out every Nth word: which"
// for its list, so that no two rows' buttons sound alike and no list is heard as its entry.
void nameRowControls(const OptionRowControls& row, const Option& option);

// The values the inputs show, in order: what a "Go!" hands its option's rule.
QStringList shownEntries(const QList<QWidget*>& inputs);
// The input of those rows with that control name; nullptr when there is none.
QWidget* findOptionInput(const QList<OptionRowControls>& rows, const QString& name);
// The list of those rows with that control name; nullptr when there is none.
QComboBox* findOptionList(const QList<OptionRowControls>& rows, const QString& name);
