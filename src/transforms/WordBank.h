#pragma once

#include <QString>
#include <QStringList>

class PassageBoxes;

// The word bank of a CLOZE worksheet: the words the pupils are to write into the blanks.

// The passage words that are blank on the worksheet, in passage order, as OrigBox has them.
// A blank counts when its underscores in PrevBox come from OrigBox characters that an option
// marked: underscores the passage had of its own, and a blank the teacher has typed over again,
// are not blanked words.
QStringList blankedWords(const PassageBoxes& boxes);

// The word bank of the blanked words: each word with the punctuation at its ends removed
// ("night." gives "night", "(owls)" gives "owls"), each word once whatever its case, in
// alphabetical order regardless of case ("apple", "Bear", "cat"). A word is written in lower case
// unless every occurrence of it is capitalised ("The" and "the" give "the"; "Paris" twice gives
// "Paris", as first written). Words that are only punctuation are left out.
QStringList wordBankOf(const QStringList& blankedWords);

// The word bank's paragraph text after its "Word Bank:" heading: the words, each led by the
// five spaces that separate them.
QString wordBankLine(const QStringList& wordBank);
