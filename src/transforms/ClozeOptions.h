#pragma once

#include <QString>

class PassageBoxes;

// The CLOZE options. Each blanks words of PrevBox's text (every character of a chosen word
// becomes "_", the word-end character after it stays, the length never changes), marks the
// same characters in OrigBox and writes the text back. Messages go through services().
// Each returns true when it wrote the text back into PrevBox.

// "Blank out every" [CLCombo1] "word.": entry is an ordinal ("2nd" ... "20th").
bool BlankEveryNth(PassageBoxes& boxes, const QString& entry);
// "Blank out words over" [CLCombo2] "letters long.": entry is a count.
bool BlankLongWords(PassageBoxes& boxes, const QString& entry);
// "Blank out" [CLCombo3] "random words.": entry is a count.
bool BlankRandomWords(PassageBoxes& boxes, const QString& entry);

// Click mode of the CLOZE screen: while on, the next click in PrevBox blanks the clicked word.
struct ClozeClickState {
    bool ClickMode = false;
    bool ClickHintPending = true; // the hint is shown at the first press after the screen loads
};

// "Go!" of "Blank out a specific word...": turns click mode on or off, and shows the click hint
// at the first press. The screen shows the east-west pointer while ClickMode is on.
void ToggleClickMode(ClozeClickState& state);

// A click in PrevBox that left the caret at caretIndex (characters before the caret). In click
// mode, blanks the clicked word and ends click mode; otherwise does nothing. Caret index 0
// counts as a click on the first character.
bool BlankClickedWord(PassageBoxes& boxes, ClozeClickState& state, int caretIndex);

// "To blank out a word now, click on the word of your choice in the passage to the right."
QString clickHintMessage();
