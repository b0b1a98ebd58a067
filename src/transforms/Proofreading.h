#pragma once

#include <QString>

class PassageBoxes;
class PassageEdit;

// The options of the proofreading screen. Each reads PrevBox's text, plants errors in it, marks
// what the answer key should show in bold in OrigBox (through the passage's mark map, so the
// marks fall on the words as loaded) and writes the text back into PrevBox once. The arguments
// are the entries the screen's lists show; messages go through services().
//
// Each returns true when it wrote the text back. False means the option stopped: the too-few-
// words message, no word left to draw, or a random search that gave up; PrevBox is then as it
// was, though marks already set by the press stay.

// --- spelling ---------------------------------------------------------------------------------

// The step every misspelling row takes for the word starting at position s (1-based) of the
// edit's text: marks each of the word's characters, puts MisspellWord's result in its place and
// gives the position of the word-end character that followed it (L + 1 of the new text when the
// word ran to the end). An empty word changes and marks nothing and gives s.
qsizetype ReplaceWord(PassageEdit& edit, qsizetype s);

// "Misspell every" [SPCombo1] "word.": the word after every Nth counted space ("2nd" ... "20th").
bool MisspellEveryNth(PassageBoxes& boxes, const QString& ordinal);
// "Misspell words over" [SPCombo2] "letters long.": tested words of at least N characters.
bool MisspellLongWords(PassageBoxes& boxes, const QString& length);
// "Misspell" [SPCombo3] "random words.": N words drawn at random, a word possibly more than once.
bool MisspellRandomWords(PassageBoxes& boxes, const QString& count);

// --- capitalization, punctuation and words ----------------------------------------------------

// "Remove all capitalization.": the whole text in lower case (Unicode rules). No marks.
bool RemoveAllCapitals(PassageBoxes& boxes);
// "Capitalize" [CapCombo1] "random words": the first character of N drawn words in upper case;
// every character of each drawn word marked.
bool CapitalizeRandomWords(PassageBoxes& boxes, const QString& count);
// "Remove all punctuation.": every , . ! ' ? " ; : ( ) removed. No marks.
bool RemoveAllPunctuation(PassageBoxes& boxes);
// "Add" [PunCombo1] "random" [PunCombo2] "'s": N marks, each put before a space that has no such
// mark on either side. Gives up silently, writing nothing, after 50000 draws for one mark.
// No marks in OrigBox.
bool AddRandomPunctuation(PassageBoxes& boxes, const QString& count, const QString& mark);
// "Remove" [WordCombo1] "random words.": N drawn words deleted, their separators kept; every
// character of each removed word marked.
bool RemoveRandomWords(PassageBoxes& boxes, const QString& count);
// "Re-arrange" [WordCombo2] "random words.": N times, the two words on both sides of a drawn
// space change places; the span of each pair marked. Gives up silently after 50000 draws for
// one swap, writing nothing (marks of earlier swaps of the press stay).
bool RearrangeRandomWords(PassageBoxes& boxes, const QString& count);

// The number of draws one added mark or one swap may take before the option gives up.
inline constexpr int kMaxPlacementDraws = 50000;
