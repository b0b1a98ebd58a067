#pragma once

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QRect;
class QWidget;
struct Option;
struct OptionList;

// What the CLOZE rows and the proofreading rows share: each builds one row of controls for
// each of its screen's options in the option table (OptionTable.h).

// The controls of one option row.
struct OptionRowControls {
    QLabel* label = nullptr;
    QPushButton* go = nullptr;
    QList<QComboBox*> lists;
};

// A pick-only list named after its control, holding the list's entries and showing the entry
// the screen shows at load, in 9.75-point Times New Roman.
QComboBox* addOptionList(QWidget* parent, const OptionList& list, const QRect& place);
// A "Go!" button.
QPushButton* addGoButton(QWidget* parent, const QString& objectName, const QRect& place);

// Names the row's controls for screen readers after the row's words, which a list's entry
// completes: "Go: Blank out every Nth word" for its button and "Blank out every Nth word: which"
// for its list, so that no two rows' buttons sound alike and no list is heard as its entry.
void nameRowControls(const OptionRowControls& row, const Option& option);

// The entries the lists show, in order: what a "Go!" hands its option's rule.
QStringList shownEntries(const QList<QComboBox*>& lists);
// The list of those rows with that control name; nullptr when there is none.
QComboBox* findOptionList(const QList<OptionRowControls>& rows, const QString& name);
