#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"
#include "transforms/WordScan.h"

#include "support/TestServices.h"
#include "transforms/MarkedText.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

struct Case {
    const char16_t* passage;
    const char16_t* entry;
    const char16_t* worksheet; // PrevBox afterwards
    const char16_t* key;       // OrigBox afterwards, bold in brackets
};

void runCases(bool (*option)(PassageBoxes&, const QString&), std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        PassageBoxes boxes;
        boxes.setPlainPassage(s(c.passage));
        EXPECT_TRUE(option(boxes, s(c.entry)));
        EXPECT_EQ(boxes.PrevBox.plainText(), s(c.worksheet)) << str(s(c.passage)) << " with " << str(s(c.entry));
        EXPECT_EQ(markedText(boxes.OrigBox), s(c.key)) << str(s(c.passage)) << " with " << str(s(c.entry));
    }
}

// Every blanked character is "_" and marked; every other character is as it was.
void expectBlanksMatchMarks(const PassageBoxes& boxes, const QString& before)
{
    const QString after = boxes.PrevBox.plainText();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        const bool blanked = after[i] != before[i];
        if (blanked) {
            EXPECT_EQ(after[i], u'_') << "at " << i;
        }
        EXPECT_EQ(boxes.marks().testBit(int(i)), blanked) << "at " << i;
    }
}

} // namespace

TEST(BlankEveryNth, BlanksEveryNthWordCountingOnlySpaces)
{
    runCases(BlankEveryNth,
             {
                 {u"The cat sat on the mat.", u"2nd", u"The ___ sat __ the ___.", u"The [cat] sat [on] the [mat]."},
                 {u"The cat sat on the mat.", u"3rd", u"The cat ___ on the ___.", u"The cat [sat] on the [mat]."},
                 // The space after a blank is passed over: "three" is word 1, "four" word 2.
                 {u"One. Two three four five.", u"2nd", u"One. ___ three ____ five.", u"One. [Two] three [four] five."},
                 // A blank ending at "." makes the next blank come one word sooner.
                 {u"I ran. He sat down now.", u"2nd", u"I ___. __ sat ____ now.", u"I [ran]. [He] sat [down] now."},
                 // The last word runs to the end of the text.
                 {u"the cat", u"2nd", u"the ___", u"the [cat]"},
                 // A line feed is not counted: "b" is counted together with "a".
                 {u"a\nb c d", u"2nd", u"a\nb _ d", u"a\nb [c] d"},
                 // A space at the very start makes the first word word 2.
                 {u" a b c", u"2nd", u" _ b _", u" [a] b [c]"},
                 // Apostrophes, hyphens and semicolons are blanked with their word.
                 {u"a don't b well-known; c", u"2nd", u"a _____ b ___________ c", u"a [don't] b [well-known;] c"},
                 {u"One two three.", u"10th", u"One two three.", u"One two three."},
                 {u"", u"2nd", u"", u""},
             });
}

TEST(BlankLongWords, TestsOnlyWordsRightAfterAScannedSpace)
{
    runCases(
        BlankLongWords,
        {
            {u"It was a wonderful sunny day.", u"4", u"It was a _________ sunny day.",
             u"It was a [wonderful] sunny day."},
            {u"big dogs run", u"3", u"big ____ run", u"big [dogs] run"},
            // Of two long words in a row only the first is blanked.
            {u" elephants giraffes monkeys", u"3", u" _________ giraffes _______", u" [elephants] giraffes [monkeys]"},
            // Never the first word after a paragraph break.
            {u"Elephants\nGiraffes run fast", u"3", u"Elephants\nGiraffes ___ fast", u"Elephants\nGiraffes [run] fast"},
            // Two spaces: the empty word at the second fails and the word after them is not tested...
            {u"a  elephant", u"3", u"a  elephant", u"a  elephant"},
            // ... unless the word before them was blanked.
            {u"the elephant  giraffe", u"3", u"the ________  _______", u"the [elephant]  [giraffe]"},
            // A word of exactly N characters is blanked; a shorter one is scanned through.
            {u"a abc ab abcd", u"3", u"a ___ ab ____", u"a [abc] ab [abcd]"},
            {u"a short passage", u"20", u"a short passage", u"a short passage"},
            {u"end ", u"3", u"end ", u"end "},
        });
}

TEST(BlankRandomWords, RefusesMoreWordsThanBreaks)
{
    TestServices services;
    services->answer(Services::Answer::Ok);
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("The dog ran."));
    EXPECT_FALSE(BlankRandomWords(boxes, QStringLiteral("3")));
    EXPECT_EQ(services->messageTexts(), QStringList{tooFewWordsMessage(2)});
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The dog ran."));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("The dog ran."));
}

TEST(BlankRandomWords, BlanksNDifferentWordsAndMarksThem)
{
    const QString passage = QStringLiteral("Alpha beta, gamma delta.\nEpsilon zeta eta theta iota kappa.");
    bool firstWordSeen = false;
    for (quint64 seed = 1; seed <= 40; ++seed) {
        randomgen::FixedSeed fixed(seed);
        PassageBoxes boxes;
        boxes.setPlainPassage(passage);
        ASSERT_TRUE(BlankRandomWords(boxes, QStringLiteral("5")));
        const QString after = boxes.PrevBox.plainText();
        expectBlanksMatchMarks(boxes, passage);
        // Every word is either untouched or blanked whole, and five are blanked.
        const QStringList before = passage.split(QRegularExpression(QStringLiteral("[ \n.,]+")), Qt::SkipEmptyParts);
        const QStringList words = after.split(QRegularExpression(QStringLiteral("[ \n.,]+")), Qt::SkipEmptyParts);
        ASSERT_EQ(words.size(), before.size());
        int blanked = 0;
        for (int i = 0; i < words.size(); ++i) {
            if (words[i] != before[i]) {
                EXPECT_EQ(words[i], QString(before[i].size(), u'_'));
                ++blanked;
            }
        }
        EXPECT_EQ(blanked, 5) << "seed " << seed;
        if (after.startsWith(u'_')) {
            firstWordSeen = true;
            EXPECT_TRUE(after.startsWith(QStringLiteral("_____ "))) << "the first word from its first character";
        }
    }
    EXPECT_TRUE(firstWordSeen) << "the first word can be drawn";
}

TEST(BlankRandomWords, AnEmptyWordCountsButChangesNothing)
{
    // Every eligible draw in " ab" walks back to position 1, the space: the word is empty.
    randomgen::FixedSeed fixed(5);
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral(" ab"));
    EXPECT_TRUE(BlankRandomWords(boxes, QStringLiteral("1")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral(" ab"));
    EXPECT_TRUE(markedIndexes(boxes).isEmpty());
}

// Asking for more words than can still be chosen says how many are left, and changes nothing.
TEST(BlankRandomWords, TooFewWordsLeftSaysHowMany)
{
    const QString ten = QStringLiteral("one two three four five six seven eight nine ten");
    const QString blanks = QStringLiteral(" __ __ __ __ __ __ __ __ __ __ __ __ __ __ __");
    const struct {
        QString passage;
        const char* asked;
        QString message;
    } cases[] = {
        {ten + blanks, "20", wordsLeftMessage(10)},
        {QStringLiteral("ab __ __ __"), "2", wordsLeftMessage(1)},
        {QStringLiteral("__ __ __ __"), "1", noMoreWordsMessage()},
    };
    for (const auto& c : cases) {
        TestServices services;
        services->answer(Services::Answer::Ok);
        randomgen::FixedSeed fixed(3);
        PassageBoxes boxes;
        boxes.setPlainPassage(c.passage);
        EXPECT_FALSE(BlankRandomWords(boxes, QString::fromLatin1(c.asked))) << c.asked;
        EXPECT_EQ(services->messageTexts(), QStringList{c.message}) << c.asked;
        EXPECT_EQ(boxes.PrevBox.plainText(), c.passage) << c.asked;
    }
}

TEST(BlankRandomWords, StopsWhenNoWordIsLeftAndKeepsItsMarks)
{
    TestServices services;
    services->answer(Services::Answer::Ok);
    randomgen::FixedSeed fixed(11);
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("ab cd __ __"));
    EXPECT_FALSE(BlankRandomWords(boxes, QStringLiteral("3")));
    EXPECT_EQ(services->messageTexts(), QStringList{wordsLeftMessage(2)});
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("ab cd __ __")) << "nothing is written back";
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("[ab] [cd] __ __")) << "the marks made stay";
}

TEST(ClickMode, FollowsItsStates)
{
    TestServices services;
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("The dog ran."));
    ClozeClickState state;
    EXPECT_FALSE(state.ClickMode);
    EXPECT_TRUE(state.ClickHintPending);

    EXPECT_FALSE(BlankClickedWord(boxes, state, 5)) << "a click with the mode off does nothing";
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The dog ran."));

    services->answer(Services::Answer::Ok);
    ToggleClickMode(state);
    EXPECT_TRUE(state.ClickMode);
    EXPECT_FALSE(state.ClickHintPending);
    EXPECT_EQ(services->messageTexts(),
              QStringList{QStringLiteral(
                  "To blank out a word now, click on the word of your choice in the passage to the right.")});
    EXPECT_EQ(services->messages()[0].buttons, Services::Buttons::Ok);

    EXPECT_TRUE(BlankClickedWord(boxes, state, 6));
    EXPECT_FALSE(state.ClickMode) << "one click per press";
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The ___ ran."));
    EXPECT_FALSE(BlankClickedWord(boxes, state, 10));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The ___ ran."));

    ToggleClickMode(state); // on again: no hint this time
    EXPECT_TRUE(state.ClickMode);
    ToggleClickMode(state); // off without blanking
    EXPECT_FALSE(state.ClickMode);
    EXPECT_FALSE(BlankClickedWord(boxes, state, 10));
    EXPECT_EQ(services->messages().size(), 1);
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("The [dog] ran."));
}

TEST(ClickMode, BlanksTheWordAtTheCaret)
{
    struct ClickCase {
        int caret;
        const char16_t* worksheet;
        const char16_t* key;
    };
    // "The dog, ran": the caret index is the position of the character before the caret.
    const ClickCase cases[] = {
        {0, u"___ dog, ran", u"[The] dog, ran"}, // before the first character: the first word
        {1, u"___ dog, ran", u"[The] dog, ran"},
        {4, u"The ___, ran", u"The [dog], ran"}, // directly before a word: the word to the right
        {6, u"The ___, ran", u"The [dog], ran"}, // inside
        {7, u"The ___, ran", u"The [dog], ran"}, // behind its last letter
        {8, u"The ___, ran", u"The [dog], ran"}, // behind its comma: the comma stays
        {12, u"The dog, ___", u"The dog, [ran]"},
        {99, u"The dog, ___", u"The dog, [ran]"},
    };
    for (const ClickCase& c : cases) {
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("The dog, ran"));
        ClozeClickState state{true, false};
        EXPECT_TRUE(BlankClickedWord(boxes, state, c.caret));
        EXPECT_EQ(boxes.PrevBox.plainText(), s(c.worksheet)) << "caret " << c.caret;
        EXPECT_EQ(markedText(boxes.OrigBox), s(c.key)) << "caret " << c.caret;
    }

    // A click on a blank marks the same characters again and changes nothing else.
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("The dog, ran"));
    ClozeClickState state{true, false};
    BlankClickedWord(boxes, state, 6);
    state.ClickMode = true;
    BlankClickedWord(boxes, state, 5);
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The ___, ran"));
    EXPECT_EQ(markedIndexes(boxes), (QList<int>{4, 5, 6}));

    // An empty passage: nothing to blank, and the click still ends the mode.
    PassageBoxes empty;
    ClozeClickState on{true, false};
    EXPECT_FALSE(BlankClickedWord(empty, on, 0));
    EXPECT_FALSE(on.ClickMode);
}

TEST(ClozeOptions, AddUpOnWhatThePreviousOnesLeft)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("Lions roar at night and sleep by day."));
    BlankLongWords(boxes, QStringLiteral("5"));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Lions roar at _____ and _____ by day."));
    BlankEveryNth(boxes, QStringLiteral("3rd"));
    // "at" is the 3rd word; the 3rd after it is the blank of "sleep", blanked and marked again.
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Lions roar __ _____ and _____ by day."));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("Lions roar [at] [night] and [sleep] by day."));

    // The undo gives the passage back with no marks, and the options start again from it.
    boxes.undoAll();
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Lions roar at night and sleep by day."));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("Lions roar at night and sleep by day."));
    BlankEveryNth(boxes, QStringLiteral("2nd"));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("Lions [roar] at [night] and [sleep] by [day]."));
}

// Typed words: whole words in any letter case, a phrase only where its words stand together,
// the characters around them as they were; what is not there is told after the blanking.
TEST(blankTheseWords, BlanksEveryWholeWordOccurrenceInAnyCase)
{
    struct Typed {
        const char16_t* passage;
        const char16_t* entry;
        const char16_t* worksheet;
        const char16_t* key;
        const char16_t* message; // nullptr: none
    };
    const Typed cases[] = {
        {u"Owls hunt. An owl, the Owl! owls?", u"owl", u"Owls hunt. An ___, the ___! owls?",
         u"Owls hunt. An [owl], the [Owl]! owls?", nullptr},
        // Part of a longer word, joined by an apostrophe or hyphen, or next to a blank: no.
        {u"cat catalog cat's cat-nap _cat cat", u"cat", u"___ catalog cat's cat-nap _cat ___",
         u"[cat] catalog cat's cat-nap _cat [cat]", nullptr},
        // Quotes and brackets around a word are punctuation and stay.
        {u"'fox' (fox) \"fox\"", u"fox", u"'___' (___) \"___\"", u"'[fox]' ([fox]) \"[fox]\"", nullptr},
        // A phrase is one blank, the spaces inside it too; across a paragraph break it is not there.
        {u"A food chain. Food  chain! food\nchain", u" Food   Chain ", u"A __________. ___________! food\nchain",
         u"A [food chain]. [Food  chain]! food\nchain", nullptr},
        // Several entries; an empty piece and a repeat count for nothing.
        {u"Bees make honey in hives.", u"bees,, HONEY, hives, honey", u"____ make _____ in _____.",
         u"[Bees] make [honey] in [hives].", nullptr},
        // Overlapping entries blank the union.
        {u"the food chain ends", u"chain, food chain", u"the __________ ends", u"the [food chain] ends", nullptr},
        {u"Frogs eat flies.", u"flies, toads, tadpole soup", u"Frogs eat _____.", u"Frogs eat [flies].",
         u"These words are not in the passage: toads, tadpole soup."},
        {u"na\u00EFve caf\u00E9", u"CAF\u00C9", u"na\u00EFve ____", u"na\u00EFve [caf\u00E9]", nullptr},
        // A typed straight apostrophe finds a curly one, and a typed curly one a straight one.
        {u"Don\u2019t go. Don't stop. The fox's den.", u"don't, fox\u2019s", u"_____ go. _____ stop. The _____ den.",
         u"[Don\u2019t] go. [Don't] stop. The [fox's] den.", nullptr},
    };
    for (const Typed& c : cases) {
        TestServices services;
        services->answer(Services::Answer::Ok);
        PassageBoxes boxes;
        boxes.setPlainPassage(s(c.passage));
        EXPECT_TRUE(blankTheseWords(boxes, s(c.entry))) << str(s(c.entry));
        EXPECT_EQ(boxes.PrevBox.plainText(), s(c.worksheet)) << str(s(c.entry));
        EXPECT_EQ(markedText(boxes.OrigBox), s(c.key)) << str(s(c.entry));
        EXPECT_EQ(services->messageTexts(), c.message ? QStringList{s(c.message)} : QStringList()) << str(s(c.entry));
    }
}

// With nothing to blank the press is refused: told why, nothing written or marked.
TEST(blankTheseWords, RefusesWhenNothingIsFoundOrTyped)
{
    const struct {
        const char16_t* entry;
        QString message;
    } cases[] = {
        {u"zebra, lion", wordsNotFoundMessage({QStringLiteral("zebra"), QStringLiteral("lion")})},
        {u"hunt at", wordsNotFoundMessage({QStringLiteral("hunt at")})}, // the words are there, apart
        {u" , ,", typeWordsMessage()},
        {u"", typeWordsMessage()},
    };
    for (const auto& c : cases) {
        TestServices services;
        services->answer(Services::Answer::Ok);
        PassageBoxes boxes;
        const QString passage = QStringLiteral("Owls hunt by night at dusk.");
        boxes.setPlainPassage(passage);
        EXPECT_FALSE(blankTheseWords(boxes, s(c.entry)));
        EXPECT_EQ(boxes.PrevBox.plainText(), passage);
        EXPECT_TRUE(markedIndexes(boxes).isEmpty());
        EXPECT_EQ(services->messageTexts(), QStringList{c.message});
    }
}
