#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

class PassageBoxes;
class PassageEdit;

// The word rules shared by every CLOZE and proofreading option, over the working text of one
// press (PassageEdit::text()).
//
// Positions count from 1 to L, the length of the text; position p is index p - 1 of the box.
// A word is the run from a start position up to, not including, its end position; it is empty
// when both are equal. Only the line feed is a line break; a carriage return is an ordinary
// word character.

// --- character classes ----------------------------------------------------------------------

// Space or line feed: what CountWords counts and where a backward walk stops.
constexpr bool isWordBreak(QChar c) { return c == u' ' || c == u'\n'; }
// Space, line feed, ".", ",", "!" or "?": where a forward walk stops.
constexpr bool isWordEnd(QChar c) { return isWordBreak(c) || c == u'.' || c == u',' || c == u'!' || c == u'?'; }
// What the typed words to blank and the reading level count words of: letters, digits,
// combining marks and "_", which a joiner between two of them holds together.
inline bool isLetterLike(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }
// Apostrophes and hyphens join the letters on both sides of them into one word ("fox's",
// "well-known"); anywhere else they are punctuation.
constexpr bool isJoiner(QChar c) { return c == u'\'' || c == u'\u2019' || c == u'-'; }

// The excluded sets of PickRandomWord.
// Blanking and misspelling N random words: "_" too, so a blanked word is never drawn again.
inline constexpr QStringView kExcludeBlanksAndBreaks = u" _.,!?\n";
// Capitalizing and removing N random words.
inline constexpr QStringView kExcludeBreaks = u" .,!?\n";

// --- list entries -----------------------------------------------------------------------------

// "2nd" gives 2, "10th" gives 10: the entry without its last two characters, as a whole
// number. An entry that does not read as one gives 0.
int ParseOrdinal(QStringView entry);
// "3" gives 3: the whole part of a decimal number. An entry that does not read as one gives 0.
int ParseCount(QStringView entry);

// --- counting ---------------------------------------------------------------------------------

// The number of spaces and line feeds: word breaks, which the options report as words.
qsizetype CountWords(QStringView text);

// "Oops! There are only C words in this selection! Please choose a number less than C."
QString tooFewWordsMessage(qsizetype count);
// True when n <= CountWords(text); otherwise shows the too-few-words message (OK only) and
// gives false: the option stops without writing or marking anything.
bool CheckWordCount(qsizetype n, QStringView text);

// --- finding words ----------------------------------------------------------------------------

// The backward walk from p (1 <= p <= L): back to a word break or to position 1. Gives the
// position after the break, or 1 when the walk reached position 1 (which may itself hold a
// break, giving an empty word). Punctuation does not stop the walk.
qsizetype FindWordStart(QStringView text, qsizetype p);
// The first position at or after s holding a word-end character, or L + 1.
qsizetype FindWordEnd(QStringView text, qsizetype s);

struct WordRange {
    qsizetype start = 1; // first position
    qsizetype end = 1;   // position after the word
    qsizetype length() const { return end - start; }
    bool operator==(const WordRange&) const = default;
};

// Draws positions p = floor(L * r) + 1 from the random generator until the character at p is
// not in `excluded`, then gives FindWordStart(p) .. FindWordEnd(start). No value when no
// character of the text is eligible (the caller shows noMoreWordsMessage() and stops).
std::optional<WordRange> PickRandomWord(QStringView text, QStringView excluded);

// "There are no more words in this passage that can be chosen."
QString noMoreWordsMessage();
// The message for a press that asked for more words than could be chosen: "There are only 10
// words left in this passage that can be chosen." (singular for one), or noMoreWordsMessage()
// for none.
QString wordsLeftMessage(int left);

// The frame of every option that changes N random words: N from the shown entry, the count
// check, one reseed, then N draws, each handed to change() (an empty word still counts as one
// of the N). With nothing left to draw it shows wordsLeftMessage() with the number of words
// that could be chosen and stops: nothing is written back and the marks made so far stay.
// True when the text was written back.
bool changeRandomWords(PassageBoxes& boxes, const QString& entry, QStringView excluded,
                       const std::function<void(PassageEdit&, const WordRange&)>& change);

// --- change marks -----------------------------------------------------------------------------

// Marks as changed the OrigBox characters that the working text's characters start ..
// start + length - 1 came from (through the passage's mark map).
void MarkChanged(PassageEdit& edit, qsizetype start, qsizetype length);

// --- option lists -----------------------------------------------------------------------------

// "2nd", "3rd", ... "20th" (19 entries; "11th", "12th", "13th" take "th").
QStringList ordinalEntries();
// The decimal numbers first .. last in rising order.
QStringList numberEntries(int first, int last);

struct OptionList {
    QString name; // the list's control name, e.g. "CLCombo1"
    QStringList entries;
    QString shownAtLoad; // the entry shown when the screen is loaded
    int shownIndex() const { return int(entries.indexOf(shownAtLoad)); }
};

// Every option list of the CLOZE and proofreading screens, in the order of the option table
// (OptionTable.h), which holds them with their rows.
const QList<OptionList>& optionLists();
// The list with that name; nullptr when there is none.
const OptionList* findOptionList(QStringView name);
