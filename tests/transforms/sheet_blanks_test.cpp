#include "transforms/ClozeOptions.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"
#include "transforms/SheetBlanks.h"
#include "transforms/WordBank.h"

#include "support/TestServices.h"
#include "transforms/MarkedText.h"

#include <gtest/gtest.h>

namespace {

// A passage with the words blanked by the typed-words option, and the teacher's choices.
struct Sheet {
    PassageBoxes boxes;
    SheetBlanks blanks;

    Sheet(const QString& passage, const QString& words, WorksheetChoices choices)
    {
        TestServices services;
        services->answer(Services::Answer::Ok);
        boxes.setPlainPassage(passage);
        blankTheseWords(boxes, words);
        blanks = sheetBlanksOf(boxes, choices);
    }
};

} // namespace

// The worksheet's passage: numbers in reading order, every blank as long as the longest (at
// least six), both or neither; underscores the passage had of its own are no blank.
TEST(SheetBlanks, NumbersAndEvensTheBlanksInReadingOrder)
{
    const QString passage = QStringLiteral("A cat, a hippopotamus and an ox met at the zoo_gate.");
    const struct {
        bool numbered, even;
        const char* sheet;
    } cases[] = {
        {false, false, "A ___, a ____________ and an __ met at the zoo_gate."},
        {true, false, "A (1)___, a (2)____________ and an (3)__ met at the zoo_gate."},
        {false, true, "A ____________, a ____________ and an ____________ met at the zoo_gate."},
        {true, true, "A (1)____________, a (2)____________ and an (3)____________ met at the zoo_gate."},
    };
    for (const auto& c : cases) {
        Sheet sheet(passage, QStringLiteral("ox, hippopotamus, cat"), {false, c.numbered, c.even});
        EXPECT_EQ(styledSheetText(sheet.blanks, sheet.boxes.PrevBox.plainText()), QString::fromLatin1(c.sheet));
        // The documents get the same text, and the key a plain number before each bold answer.
        RichTextBox copy, key;
        copy.insertDocument(sheet.boxes.PrevBox);
        key.insertDocument(sheet.boxes.OrigBox);
        styleBlanks(sheet.blanks, copy, key);
        EXPECT_EQ(copy.plainText(), QString::fromLatin1(c.sheet));
        EXPECT_EQ(markedText(key),
                  c.numbered ? QStringLiteral("A (1) [cat], a (2) [hippopotamus] and an (3) [ox] met at the zoo_gate.")
                             : QStringLiteral("A [cat], a [hippopotamus] and an [ox] met at the zoo_gate."));
        // The boxes themselves keep their text.
        EXPECT_EQ(sheet.boxes.PrevBox.plainText(),
                  QStringLiteral("A ___, a ____________ and an __ met at the zoo_gate."));
    }
}

TEST(SheetBlanks, EvenLengthIsAtLeastSix)
{
    Sheet sheet(QStringLiteral("An ox and a yak."), QStringLiteral("ox, yak"), {false, false, true});
    EXPECT_EQ(evenBlankLength(sheet.blanks.spots), kShortestEvenBlank);
    EXPECT_EQ(styledSheetText(sheet.blanks, sheet.boxes.PrevBox.plainText()),
              QStringLiteral("An ______ and a ______."));
}

// A blank the teacher typed over is no blank, and the word bank and the numbers agree on which
// blanks there are.
TEST(SheetBlanks, CountOnlyBlanksAnOptionMade)
{
    Sheet sheet(QStringLiteral("red fox, blue jay"), QStringLiteral("fox, jay"), {true, true, false});
    sheet.boxes.PrevBox.select(4, 3);
    sheet.boxes.PrevBox.insertText(QStringLiteral("dog"));
    ASSERT_EQ(sheet.boxes.PrevBox.plainText(), QStringLiteral("red dog, blue ___"));
    const QList<BlankSpot> spots = blankSpots(sheet.boxes);
    ASSERT_EQ(spots.size(), 1);
    EXPECT_EQ(spots[0], (BlankSpot{14, 17, 14, 17}));
    EXPECT_EQ(blankedWords(sheet.boxes), QStringList{QStringLiteral("jay")});
    sheet.blanks = sheetBlanksOf(sheet.boxes, {false, true, false});
    EXPECT_EQ(styledSheetText(sheet.blanks, sheet.boxes.PrevBox.plainText()), QStringLiteral("red dog, blue (1)___"));
}
