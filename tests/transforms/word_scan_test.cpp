#include "transforms/Random.h"
#include "transforms/WordScan.h"

#include "support/TestServices.h"
#include "transforms/MarkedText.h"

#include <gtest/gtest.h>

#include <set>

namespace {
QString s(const char16_t* text) { return QString::fromUtf16(text); }
} // namespace

TEST(WordScan, ParsesListEntries)
{
    struct Case {
        const char16_t* entry;
        int ordinal;
        int count;
    };
    const Case cases[] = {
        {u"2nd", 2, 0}, {u"3rd", 3, 0}, {u"10th", 10, 0}, {u"11th", 11, 0}, {u"20th", 20, 0}, {u"3", 0, 3},
        {u"20", 0, 20}, {u"25", 0, 25}, {u"3.9", 3, 3},   {u"", 0, 0},      {u"th", 0, 0},    {u"abc", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOrdinal(s(c.entry)), c.ordinal) << str(s(c.entry));
        EXPECT_EQ(ParseCount(s(c.entry)), c.count) << str(s(c.entry));
    }
}

TEST(WordScan, CountsWordBreaksNotWords)
{
    struct Case {
        const char16_t* text;
        qsizetype breaks;
    };
    const Case cases[] = {
        {u"The dog ran.", 2},
        {u"one two three four five", 4},
        {u"first para.\nsecond", 2},   // a paragraph break is one break
        {u"first para.\n\nsecond", 3}, // a blank line between paragraphs is two
        {u"tab\tand\rcarriage", 0},    // only space and line feed count
        {u"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountWords(s(c.text)), c.breaks) << str(s(c.text));

    // No 16-bit limit.
    EXPECT_EQ(CountWords(QString(40000, u' ')), 40000);
}

// The texts of the options' word-count messages, here and nowhere else: every other test
// compares with these functions.
TEST(WordScan, WordCountMessageTexts)
{
    const struct {
        QString shown, expected;
    } cases[] = {
        {tooFewWordsMessage(12),
         QStringLiteral("Oops! There are only 12 words in this selection! Please choose a number less than 12.")},
        {tooFewWordsMessage(2),
         QStringLiteral("Oops! There are only 2 words in this selection! Please choose a number less than 2.")},
        {tooFewWordsMessage(1),
         QStringLiteral("Oops! There are only 1 words in this selection! Please choose a number less than 1.")},
        {tooFewWordsMessage(0),
         QStringLiteral("Oops! There are only 0 words in this selection! Please choose a number less than 0.")},
        {noMoreWordsMessage(), QStringLiteral("There are no more words in this passage that can be chosen.")},
        {wordsLeftMessage(10), QStringLiteral("There are only 10 words left in this passage that can be chosen.")},
        {wordsLeftMessage(2), QStringLiteral("There are only 2 words left in this passage that can be chosen.")},
        {wordsLeftMessage(1), QStringLiteral("There is only 1 word left in this passage that can be chosen.")},
        {wordsLeftMessage(0), noMoreWordsMessage()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected);
}

TEST(WordScan, CheckWordCountShowsTheOopsMessageWithTheCount)
{
    TestServices services;
    services->answer(Services::Answer::Ok);
    EXPECT_FALSE(CheckWordCount(3, u"The dog ran."));
    ASSERT_EQ(services->messages().size(), 1);
    EXPECT_EQ(services->messages()[0].text, tooFewWordsMessage(2));
    EXPECT_EQ(services->messages()[0].buttons, Services::Buttons::Ok);
    EXPECT_EQ(services->messages()[0].title, kAppTitle);

    EXPECT_TRUE(CheckWordCount(2, u"The dog ran.")) << "a number equal to the count passes";
    EXPECT_EQ(services->messages().size(), 1);
}

TEST(WordScan, FindWordStartWalksBackToABreak)
{
    struct Case {
        const char16_t* text;
        qsizetype p;
        qsizetype start;
    };
    const Case cases[] = {
        {u"The dog ran.", 6, 5}, // from the o of dog to its d
        {u"The dog ran.", 1, 1}, // from the T
        {u"The dog ran.", 3, 1}, // inside the first word
        {u"cats,dogs", 8, 1},    // punctuation does not stop the walk
        {u" abc", 3, 1},         // a text starting with a break: the (empty) word at 1
        {u"The dog", 4, 5},      // p on a space: the walk stops at once, p + 1
        {u"a\nbc", 4, 3},        // a line feed is a break
        {u"a\r\nbc", 5, 4},      // a carriage return is not
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWordStart(s(c.text), c.p), c.start) << str(s(c.text)) << " from " << c.p;
}

TEST(WordScan, FindWordEndStopsAtWordEndCharacters)
{
    struct Case {
        const char16_t* text;
        qsizetype from;
        qsizetype end;
    };
    const Case cases[] = {
        {u"ran.", 1, 4},        {u"the end", 5, 8},     // runs to L + 1 and takes in the d
        {u"don't go", 1, 6},                            // not at the apostrophe
        {u"well-known", 1, 11},                         // not at the hyphen
        {u"dog; cat", 1, 5},                            // the semicolon belongs to the word
        {u"a,b!c?d", 1, 2},     {u"end\r\nNext", 1, 5}, // the carriage return belongs to the word
        {u"word", 5, 5},                                // from L + 1
        {u"a  b", 2, 2},                                // an empty word
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWordEnd(s(c.text), c.from), c.end) << str(s(c.text)) << " from " << c.from;
}

TEST(WordScan, PickRandomWordFollowsTheWalks)
{
    randomgen::FixedSeed seed(7);
    // Any eligible draw in "cats,dogs" gives "cats": the backward walk passes the comma.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(PickRandomWord(u"cats,dogs", kExcludeBlanksAndBreaks), (WordRange{1, 5}));

    // Draws never land on excluded characters, so a blank is never drawn again.
    const QString text = QStringLiteral("___ word ___, ___.\n___");
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(PickRandomWord(text, kExcludeBlanksAndBreaks), (WordRange{5, 9}));
    // Where "_" is eligible, the blanks can be drawn.
    std::set<qsizetype> starts;
    for (int i = 0; i < 200; ++i)
        starts.insert(PickRandomWord(text, kExcludeBreaks)->start);
    EXPECT_EQ(starts, (std::set<qsizetype>{1, 5, 10, 15, 20}));
}

TEST(WordScan, PickRandomWordGivesNothingWhenNoCharacterIsEligible)
{
    randomgen::FixedSeed seed(1);
    for (const char16_t* text : {u"", u"   ", u"___ __\n_", u" . , ! ? "})
        EXPECT_FALSE(PickRandomWord(s(text), kExcludeBlanksAndBreaks)) << str(s(text));
    EXPECT_TRUE(PickRandomWord(u"___", kExcludeBreaks));
}

TEST(RandomGenerator, FixedSeedRepeatsAndIgnoresReseeds)
{
    auto draws = [] {
        QList<double> values;
        for (int i = 0; i < 20; ++i) {
            if (i % 5 == 0)
                randomgen::reseedFromClock();
            values << randomgen::next();
        }
        return values;
    };
    QList<double> first, second;
    {
        randomgen::FixedSeed seed(42);
        first = draws();
    }
    EXPECT_FALSE(randomgen::seedFixed());
    {
        randomgen::FixedSeed seed(42);
        second = draws();
    }
    EXPECT_EQ(first, second);
    randomgen::FixedSeed seed(43);
    EXPECT_NE(draws(), first);
}

TEST(RandomGenerator, ReseedsWithinOneClockTickNeverRepeatTheDraws)
{
    // Many reseeds in a row fall within one tick of a coarse clock; each must still lead to new
    // draws.
    std::set<double> seen;
    for (int i = 0; i < 2000; ++i) {
        randomgen::reseedFromClock();
        seen.insert(randomgen::next());
    }
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(RandomGenerator, DrawsStayInRange)
{
    randomgen::FixedSeed seed(3);
    std::set<qsizetype> positions;
    for (int i = 0; i < 20000; ++i) {
        const double r = randomgen::next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        positions.insert(randomgen::drawPosition(7));
        ASSERT_EQ(randomgen::drawPosition(1), 1);
    }
    EXPECT_EQ(positions, (std::set<qsizetype>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(OptionLists, HoldTheirEntriesAndShowTheirFirstChoice)
{
    const QStringList ordinals = ordinalEntries();
    ASSERT_EQ(ordinals.size(), 19);
    EXPECT_EQ(ordinals.first(), QStringLiteral("2nd"));
    EXPECT_EQ(ordinals.mid(0, 3), (QStringList{"2nd", "3rd", "4th"}));
    EXPECT_EQ(ordinals.mid(9, 3), (QStringList{"11th", "12th", "13th"}));
    EXPECT_EQ(ordinals.last(), QStringLiteral("20th"));
    for (const QString& entry : ordinals)
        EXPECT_EQ(QString::number(ParseOrdinal(entry)) + entry.right(2), entry);

    struct Case {
        const char* name;
        int size;
        const char* first;
        const char* last;
        const char* shown;
        int shownIndex;
    };
    const Case cases[] = {
        {"CLCombo1", 19, "2nd", "20th", "10th", 8}, {"CLCombo2", 18, "3", "20", "3", 0},
        {"CLCombo3", 18, "3", "20", "3", 0},        {"SPCombo1", 19, "2nd", "20th", "10th", 8},
        {"SPCombo2", 18, "3", "20", "3", 0},        {"SPCombo3", 23, "3", "25", "3", 0},
        {"CapCombo1", 25, "1", "25", "1", 0},       {"PunCombo1", 25, "1", "25", "1", 0},
        {"PunCombo2", 5, ",", ";", ",", 0},         {"WordCombo1", 25, "1", "25", "1", 0},
        {"WordCombo2", 25, "1", "25", "1", 0},
    };
    EXPECT_EQ(optionLists().size(), std::size(cases));
    for (const Case& c : cases) {
        const OptionList* list = findOptionList(QString::fromLatin1(c.name));
        ASSERT_TRUE(list) << c.name;
        EXPECT_EQ(list->entries.size(), c.size) << c.name;
        EXPECT_EQ(list->entries.first(), QLatin1String(c.first)) << c.name;
        EXPECT_EQ(list->entries.last(), QLatin1String(c.last)) << c.name;
        EXPECT_EQ(list->shownAtLoad, QLatin1String(c.shown)) << c.name;
        EXPECT_EQ(list->shownIndex(), c.shownIndex) << c.name;
    }
    EXPECT_EQ(findOptionList(u"PunCombo2")->entries, (QStringList{",", ".", "!", "?", ";"}));
    EXPECT_FALSE(findOptionList(u"NoSuchCombo"));
}
