#pragma once

#include <QList>
#include <QString>

class PassageBoxes;
class RichTextBox;
struct WorksheetChoices;

// The blanks of a CLOZE worksheet and how they look on it. The options blank words in PrevBox
// (each character a "_", as long as the word); when the worksheet is made, the teacher may ask
// for the blanks to be numbered in reading order ("(1)____") with the same number before each
// answer in the key, and for every blank to be as long as the longest, so that the length of a
// blank tells nothing. That styling is done on the worksheet's copies of the passage, never on
// PrevBox or OrigBox.

// A blank: a run of underscores in PrevBox that an option made, and the answer in OrigBox.
struct BlankSpot {
    int sheetStart = 0; // PrevBox's plain text, 0-based, up to sheetEnd (not included)
    int sheetEnd = 0;
    int keyStart = 0; // OrigBox's plain text: the first to the last character blanked
    int keyEnd = 0;
    bool operator==(const BlankSpot&) const = default;
};

// The blanks in reading order. A run of underscores counts when they come from OrigBox
// characters an option marked: underscores the passage had of its own, and a blank the teacher
// has typed over again, are no blanks.
QList<BlankSpot> blankSpots(const PassageBoxes& boxes);

struct SheetBlanks {
    QList<BlankSpot> spots;
    bool numbered = false;
    bool evenLength = false;
    // Whether styling changes anything.
    bool styled() const { return (numbered || evenLength) && !spots.isEmpty(); }
};
SheetBlanks sheetBlanksOf(const PassageBoxes& boxes, const WorksheetChoices& choices);

// The length every blank gets with evenLength: the longest blank's, and at least 6.
inline constexpr int kShortestEvenBlank = 6;
int evenBlankLength(const QList<BlankSpot>& spots);
// How blank `number` (from 1) of `length` underscores reads: "(3)______" when numbered.
QString blankText(int number, int length, bool numbered);
// How the answer's number reads in the key, before the bold answer: "(3) ".
QString answerNumber(int number);

// Restyles the blanks in `sheet` (a copy of PrevBox) and, when numbered, puts the numbers
// before the answers in `key` (a copy of OrigBox), in plain (not bold) text so the key's bold
// stays on the answers alone. Does nothing unless blanks.styled().
void styleBlanks(const SheetBlanks& blanks, RichTextBox& sheet, RichTextBox& key);
// The same on PrevBox's plain text alone: what the worksheet's passage reads.
QString styledSheetText(const SheetBlanks& blanks, const QString& prevText);
