#pragma once

#include "transforms/WordScan.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class PassageBoxes;

// Every option of the CLOZE and proofreading screens in one table: the words of its row, the
// lists lying in the gaps between them, where the row sits, quillora-cli's name for it and the
// rule its "Go!" runs. The screens' row widgets (ClozeRows, ProofreadingRows) build their rows
// from it, and quillora-cli builds its actions and their help from it, so an option exists
// once: adding one means adding its entry here and writing its rule. The places of the option
// frames' other controls are here too, beside the rows'.

// The preparation screen that shows the option.
enum class OptionScreen { Cloze, Proofreading };

// What the row's "Go!" does.
enum class OptionGo {
    RunRule,   // runs the rule with the entries the row's lists show
    ClickMode, // turns click mode on or off; a click in the passage then blanks the clicked word
               // (ToggleClickMode, BlankClickedWord), and the command line gives the caret index
};

// The rule of an option, over the passage and one entry of each of its lists, in order. True
// when it wrote the text back into PrevBox.
using OptionRule = bool (*)(PassageBoxes& boxes, const QStringList& entries);

// A list lying in a gap of the row's words.
struct OptionRowList {
    OptionList list;     // its control name, entries and the entry shown when the screen loads
    QString placeholder; // the command line's name for the chosen entry: "ORD", "N", "MARK"
    double left = 0;     // in the row's frame, in twips
    double width = 0;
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
    QList<OptionRowList> lists;
    OptionPlace place;
    QString flag; // quillora-cli's action, e.g. "--blank-every"
    OptionGo go = OptionGo::RunRule;
    OptionRule rule = nullptr; // for OptionGo::RunRule
};

// What the two screens' option frames hold besides their rows, in twips in the frame.
struct ClozeFrameLayout {
    QRectF heading;     // "CLOZE Options"
    QRectF wordBank;    // "Add a word bank to the worksheet"
    QRectF explanation; // the paragraph on CLOZE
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
