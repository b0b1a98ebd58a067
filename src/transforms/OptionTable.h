#pragma once

#include "transforms/WordScan.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class PassageBoxes;

// Every option of the CLOZE and proofreading screens in one table: the words of its row, the
// inputs lying in the gaps between them (drop-down lists, or a box the teacher types into),
// where the row sits, quillora-cli's name for it and the rule its "Go!" runs. The check boxes
// that shape the worksheet when it is made have a table of their own beside it. The screens'
// row widgets (ClozeRows, ProofreadingRows) build their rows and boxes from them, and
// quillora-cli builds its actions, flags and help from them, so an option exists once: adding
// one means adding its entry here and writing its rule. The places of the option frames' other
// controls are here too, beside the rows'.

// The preparation screen that shows the option.
enum class OptionScreen { Cloze, Proofreading };

// What the row's "Go!" does.
enum class OptionGo {
    RunRule,   // runs the rule with the entries the row's lists show
    ClickMode, // turns click mode on or off; a click in the passage then blanks the clicked word
               // (ToggleClickMode, BlankClickedWord), and the command line gives the caret index
};

// The rule of an option, over the passage and the value of each of its inputs, in order. True
// when it wrote the text back into PrevBox; false when it refused (it has told why) or found
// nothing to change.
using OptionRule = bool (*)(PassageBoxes& boxes, const QStringList& entries);

// What the teacher gives in a gap of the row's words.
enum class OptionInputKind {
    List, // picks one entry of a drop-down list
    Text, // types a line of text
};

// What the progress dialog says while an option's "Go!" changes a long passage.
inline const QString kChangingPassageText = QStringLiteral("Changing the passage...");

// An input lying in a gap of the row's words.
struct OptionInput {
    OptionInputKind kind = OptionInputKind::List;
    // Its control name; for a list also its entries and the entry shown when the screen loads
    // (a text box starts empty and has no entries).
    OptionList list;
    QString placeholder; // the command line's name for the value: "ORD", "N", "MARK", "WORDS"
    double left = 0;     // in the row's frame, in twips
    double width = 0;
    QString accessibleName; // what a screen reader says the input is for; empty: the row's words
};

// Where a row sits in its screen's option panel, in twips, and the size of its words.
struct OptionPlace {
    double top = 0;
    double labelLeft = 0;
    double goLeft = 0;
    double labelPoints = 12;
};

struct Option {
    OptionScreen screen = OptionScreen::Cloze;
    // The root of the row's control names: the CLOZE rows name their controls "lbl" + name and
    // "cmdGo" + name, the proofreading rows name + "Label" and name + "Go".
    QString name;
    // The row's words: one piece before each list and one after the last.
    QStringList pieces;
    QList<OptionInput> inputs;
    OptionPlace place;
    QString flag; // quillora-cli's action, e.g. "--blank-every"
    OptionGo go = OptionGo::RunRule;
    OptionRule rule = nullptr; // for OptionGo::RunRule
    // What the row does, for the accessible name of its "Go!" ("Go: blank these words"); empty:
    // the button is named "Go!".
    QString purpose = {};
};

// What the check boxes of the CLOZE screen ask of the worksheet when it is made.
struct WorksheetChoices {
    bool wordBank = false;     // "Add a word bank to the worksheet"
    bool numberBlanks = false; // "Number the blanks"
    bool evenBlanks = false;   // "Make every blank the same length"
    bool operator==(const WorksheetChoices&) const = default;
};

// A check box of an option frame: off whenever the screen opens, read when the worksheet is made.
struct OptionCheck {
    OptionScreen screen = OptionScreen::Cloze;
    QString name; // its control name, e.g. "chkWordBank"
    QString text;
    QRectF place;                             // in the frame, in twips
    QString flag;                             // quillora-cli's switch, e.g. "--word-bank"
    QString help;                             // the switch's line in quillora-cli's help, after the box's words
    bool WorksheetChoices::*choice = nullptr; // what the box turns on
};

// What the two screens' option frames hold besides their rows, in twips in the frame.
struct ClozeFrameLayout {
    QRectF heading;     // "CLOZE Options"
    QRectF explanation; // the paragraph on CLOZE, under the rows and check boxes
};
ClozeFrameLayout clozeFrameLayout();

struct OptionHeading {
    QString text;
    QRectF place;
};
struct ProofreadingFrameLayout {
    QRectF panel;                  // the green panel that holds the rows, in the frame
    QList<OptionHeading> headings; // in the panel, above the rows they name
};
ProofreadingFrameLayout proofreadingFrameLayout();

// Every option, the CLOZE rows top to bottom and then the proofreading rows top to bottom.
const QList<Option>& optionTable();
// The options of one screen, top to bottom.
QList<const Option*> optionsOf(OptionScreen screen);
// The option with that command-line flag; nullptr when there is none.
const Option* findOptionByFlag(QStringView flag);
// The index of the option of that name among the options of its screen (its row); -1 when
// there is none.
int rowOfOption(OptionScreen screen, QStringView name);

// Every check box, top to bottom.
const QList<OptionCheck>& optionChecks();
// The check boxes of one screen, top to bottom.
QList<const OptionCheck*> checksOf(OptionScreen screen);
