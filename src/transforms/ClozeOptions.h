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

// "Blank these words:" [txtBlankWords]: entry holds words or phrases separated by commas. Every
// whole-word occurrence of each, in any letter case and with either apostrophe (' or its curly
// form), is blanked; a phrase only where its words
// stand together separated by spaces, and then the spaces between them are blanked too, so the
// phrase is one blank. Words or phrases not in the passage are told (wordsNotFoundMessage());
// when none is there, or nothing was typed (typeWordsMessage()), nothing is written.
bool blankTheseWords(PassageBoxes& boxes, const QString& entry);
// The words and phrases of a "Blank these words:" entry: each trimmed, its inner spaces made
// single, empty ones and repeats (in any letter case) left out, in the order typed.
QStringList wordsToBlank(const QString& entry);
// "These words are not in the passage: habitat, food chain."
QString wordsNotFoundMessage(const QStringList& missing);
// "Type the words or phrases to blank, separated by commas."
QString typeWordsMessage();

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
