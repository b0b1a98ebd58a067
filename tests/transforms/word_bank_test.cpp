#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/WordBank.h"

#include "support/TestServices.h"

#include <QAbstractTextDocumentLayout>

#include <gtest/gtest.h>

namespace {

QStringList words(std::initializer_list<const char16_t*> list)
{
    QStringList out;
    for (const char16_t* w : list)
        out << QString::fromUtf16(w);
    return out;
}

} // namespace

TEST(WordBank, EachWordOnceWithoutEndPunctuationInAlphabeticalOrder)
{
    struct Case {
        const char* what;
        std::initializer_list<const char16_t*> blanked;
        std::initializer_list<const char16_t*> bank;
    };
    const Case cases[] = {
        {"nothing blanked", {}, {}},
        {"duplicates once", {u"owl", u"owl", u"night", u"owl"}, {u"night", u"owl"}},
        {"trailing punctuation",
         {u"night.", u"day,", u"sleep;", u"why?!", u"so...", u"tree:"},
         {u"day", u"night", u"sleep", u"so", u"tree", u"why"}},
        {"same word with and without punctuation", {u"owls.", u"owls", u"owls,"}, {u"owls"}},
        {"punctuation before the word", {u"(owls)", u"\u201cHoot\u201d", u"'tis"}, {u"Hoot", u"owls", u"tis"}},
        {"apostrophes and hyphens inside stay", {u"don't", u"well-known."}, {u"don't", u"well-known"}},
        {"order regardless of case",
         {u"zebra", u"Apple", u"mango", u"Banana"},
         {u"Apple", u"Banana", u"mango", u"zebra"}},
        {"one entry whatever the case, lower case when one is", {u"The", u"the", u"A", u"a"}, {u"a", u"the"}},
        {"lower case wherever the lower-case one comes", {u"owl", u"Owl", u"OWL"}, {u"owl"}},
        {"capitalised every time keeps its capital", {u"Paris", u"Paris.", u"Owl"}, {u"Owl", u"Paris"}},
        {"every occurrence capitalised: the first spelling", {u"NASA", u"Nasa"}, {u"NASA"}},
        {"a word in capitals among lower case", {u"STOP", u"stop"}, {u"stop"}},
        {"only punctuation is no word", {u"--", u"...", u"cat"}, {u"cat"}},
        {"accented letters", {u"\u00e9t\u00e9", u"caf\u00e9."}, {u"caf\u00e9", u"\u00e9t\u00e9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordBankOf(words(c.blanked)), words(c.bank)) << c.what;
}

TEST(WordBank, LineSeparatesTheWordsByFiveSpaces)
{
    EXPECT_EQ(wordBankLine({}), QString());
    EXPECT_EQ(wordBankLine(words({u"cat", u"owl"})), QStringLiteral("     cat     owl"));
}

// The words come from what is blank on the worksheet and was blanked by an option, read back
// from the passage as loaded.
TEST(WordBank, BlankedWordsAreTheOptionsBlanksAsThePassageHadThem)
{
    TestServices services;
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("Name: ____ Owls hunt at night. Owls sleep by day."));
    EXPECT_TRUE(BlankEveryNth(boxes, QStringLiteral("3rd")));
    // Each blank on the worksheet names its word as the passage has it.
    const QString worksheet = boxes.PrevBox.plainText();
    const QStringList blanked = blankedWords(boxes);
    ASSERT_FALSE(blanked.isEmpty()) << worksheet.toStdString();
    for (const QString& w : blanked) {
        EXPECT_FALSE(w.contains(u'_')) << "the passage's own underscores are no blanked word";
        EXPECT_TRUE(QStringLiteral("Name: ____ Owls hunt at night. Owls sleep by day.").contains(w)) << w.toStdString();
    }
    // As many blanked words as the worksheet has blanks beyond the passage's own.
    const qsizetype runs = worksheet.split(u' ', Qt::SkipEmptyParts).filter(QStringLiteral("_")).size();
    EXPECT_EQ(blanked.size(), runs - 1) << worksheet.toStdString();
}

// "The" at a sentence's start and "the" inside one are one word of the bank.
TEST(WordBank, APassagesWordInEitherCaseIsOneEntry)
{
    TestServices services;
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("The owl saw the cat. The cat saw the owl."));
    EXPECT_TRUE(BlankEveryNth(boxes, QStringLiteral("2nd")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The ___ saw ___ cat. ___ cat ___ the ___."));
    EXPECT_EQ(blankedWords(boxes), words({u"owl", u"the", u"The", u"saw", u"owl"}));
    EXPECT_EQ(wordBankOf(blankedWords(boxes)), words({u"owl", u"saw", u"the"}));
}

TEST(WordBank, ABlankTypedOverIsNoLongerInTheBank)
{
    TestServices services;
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("Cats nap. Dogs run."));
    EXPECT_TRUE(BlankEveryNth(boxes, QStringLiteral("2nd")));
    ASSERT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Cats ___. ____ run."));
    EXPECT_EQ(blankedWords(boxes), words({u"nap", u"Dogs"}));
    EXPECT_EQ(wordBankOf(blankedWords(boxes)), words({u"Dogs", u"nap"}));

    // The teacher types "sleep" over the first blank, in a box laid out as the screen's is.
    boxes.PrevBox.document()->documentLayout();
    boxes.PrevBox.select(5, 3);
    boxes.PrevBox.insertText(QStringLiteral("sleep"));
    ASSERT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Cats sleep. ____ run."));
    EXPECT_EQ(blankedWords(boxes), words({u"Dogs"}));

    // "Undo All Changes" leaves nothing blanked.
    boxes.undoAll();
    EXPECT_TRUE(blankedWords(boxes).isEmpty());
}
