#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/WordScan.h"

#include "support/TestServices.h"
#include "transforms/MarkedText.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <numeric>

namespace {

constexpr int X = PassageBoxes::kNoOrigin;

std::vector<int> identity(int n)
{
    std::vector<int> v(size_t(n), 0);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// PrevBox on the screen is shown in a view, whose layout makes the document report each change.
void showPrevBox(PassageBoxes& boxes) { boxes.PrevBox.document()->documentLayout(); }

// Types into PrevBox as the user would: replaces [from, to) by text at the document level.
void typeInto(PassageBoxes& boxes, int from, int to, const QString& text)
{
    QTextCursor c(boxes.PrevBox.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    c.insertText(text);
}

// Marks the whole word that position p of the working text lies in, as the options do.
void markWordAt(PassageBoxes& boxes, qsizetype p)
{
    PassageEdit edit(boxes);
    const qsizetype start = FindWordStart(edit.text(), p);
    MarkChanged(edit, start, FindWordEnd(edit.text(), start) - start);
}

} // namespace

TEST(MarkMap, IsTheIdentityForANewPassageAndAfterUndo)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("The cat."));
    EXPECT_EQ(boxes.markMap(), identity(8));

    typeInto(boxes, 0, 0, QStringLiteral("Hey! "));
    boxes.OrigBox.setBold(0, 3, true); // the passage's own bold
    BlankEveryNth(boxes, QStringLiteral("2nd"));
    ASSERT_NE(boxes.markMap(), identity(8));

    boxes.undoAll();
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The cat."));
    EXPECT_EQ(boxes.markMap(), identity(8));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("The cat."));
    EXPECT_TRUE(markedIndexes(boxes).isEmpty());
}

TEST(MarkMap, FollowsHandEditsOfPrevBox)
{
    struct Case {
        const char* what;
        int from, to;
        const char16_t* typed;
        const char16_t* text; // PrevBox afterwards
        std::vector<int> map;
    };
    const Case cases[] = {
        {"insert", 4, 4, u"big ", u"The big cat.", {0, 1, 2, 3, X, X, X, X, 4, 5, 6, 7}},
        {"delete", 3, 7, u"", u"The.", {0, 1, 2, 7}},
        {"type over", 4, 7, u"dog", u"The dog.", {0, 1, 2, 3, X, X, X, 7}},
        {"type over with the same text", 4, 7, u"cat", u"The cat.", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"at the end", 8, 8, u" Yes", u"The cat. Yes", {0, 1, 2, 3, 4, 5, 6, 7, X, X, X, X}},
        {"new paragraph", 4, 4, u"\n", u"The \ncat.", {0, 1, 2, 3, X, 4, 5, 6, 7}},
        // Characters that a replacement leaves as they were at either end of the range keep
        // their origins (Qt reports format changes and merged edits as replacements).
        {"replace everything", 0, 8, u"Dogs.", u"Dogs.", {X, X, X, X, 7}},
        {"delete everything", 0, 8, u"", u"", {}},
    };
    for (const bool shown : {true, false}) {
        for (const Case& c : cases) {
            PassageBoxes boxes;
            if (shown)
                showPrevBox(boxes);
            boxes.setPlainPassage(QStringLiteral("The cat."));
            typeInto(boxes, c.from, c.to, QString::fromUtf16(c.typed));
            if (!shown)
                PassageEdit catchUp(boxes); // headless: the next press compares the text
            EXPECT_EQ(boxes.PrevBox.plainText(), QString::fromUtf16(c.text)) << c.what;
            EXPECT_EQ(boxes.markMap(), c.map) << c.what << (shown ? " shown" : " headless");
        }
    }
}

TEST(MarkMap, KeepsOriginsThroughFormatChangesOfPrevBox)
{
    PassageBoxes boxes;
    showPrevBox(boxes);
    boxes.setPlainPassage(QStringLiteral("The cat sat."));
    boxes.PrevBox.setBold(4, 3, true);
    boxes.PrevBox.beginBulkEdit();
    boxes.PrevBox.setBold(0, 12, true);
    boxes.PrevBox.setBold(2, 5, false);
    boxes.PrevBox.endBulkEdit();
    EXPECT_EQ(boxes.markMap(), identity(12));
}

TEST(MarkMap, MarksAfterAHandEditLandOnTheOriginalWord)
{
    PassageBoxes boxes;
    showPrevBox(boxes);
    boxes.setPlainPassage(QStringLiteral("The cat sat."));
    typeInto(boxes, 4, 4, QStringLiteral("big "));
    ClozeClickState state{true, false};
    BlankClickedWord(boxes, state, 14); // in "sat"
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The big cat ___."));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("The cat [sat]."));

    // A typed word has no origin: blanking it marks nothing.
    state.ClickMode = true;
    BlankClickedWord(boxes, state, 6);
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The ___ cat ___."));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("The cat [sat]."));

    // A word deleted by hand shifts the rest back; marks still find their words.
    typeInto(boxes, 0, 4, {});
    BlankEveryNth(boxes, QStringLiteral("2nd"));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("___ ___ ___."));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("The [cat] [sat]."));
}

TEST(MarkMap, MarksAfterALengthChangeLandOnTheOriginalWord)
{
    // A misspelling that shortens a word, then a mark on a later word.
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("The elephant ate hay."));
    {
        PassageEdit edit(boxes);
        MarkChanged(edit, 5, 8);
        PassageRewrite rewrite(edit);
        rewrite.keep(4);
        rewrite.replace(8, u"elefant");
        rewrite.finish();
        EXPECT_EQ(edit.text(), QStringLiteral("The elefant ate hay."));
        MarkChanged(edit, 17, 3);
        edit.commit();
    }
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The elefant ate hay."));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("The [elephant] ate [hay]."));
    // "elefant" takes the origins of "elephan"; the characters of the word keep a place in the key.
    EXPECT_EQ(boxes.markMap()[10], 10);
    EXPECT_EQ(boxes.markMap()[11], 12);

    // Punctuation removed in one pass, then a CLOZE option.
    PassageBoxes other;
    other.setPlainPassage(QStringLiteral("Yes, he said, it is."));
    {
        PassageEdit edit(other);
        PassageRewrite rewrite(edit);
        while (rewrite.sourcePos() <= edit.length()) {
            if (edit.at(rewrite.sourcePos()) == u',' || edit.at(rewrite.sourcePos()) == u'.')
                rewrite.skip(1);
            else
                rewrite.keep(1);
        }
        rewrite.finish();
        edit.commit();
    }
    EXPECT_EQ(other.PrevBox.plainText(), QStringLiteral("Yes he said it is"));
    BlankLongWords(other, QStringLiteral("4"));
    EXPECT_EQ(other.PrevBox.plainText(), QStringLiteral("Yes he ____ it is"));
    EXPECT_EQ(markedText(other.OrigBox), QStringLiteral("Yes, he [said], it is."));
}

TEST(MarkMap, MovedCharactersTakeTheirOriginsAlong)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("the big dog ran"));
    {
        PassageEdit edit(boxes);
        PassageRewrite rewrite(edit);
        rewrite.keep(4);
        rewrite.copySource(9, 3); // dog
        rewrite.insert(u" ");
        rewrite.copySource(5, 3); // big
        rewrite.skip(7);
        rewrite.finish();
        edit.commit();
    }
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("the dog big ran"));
    EXPECT_EQ(boxes.markMap(), (std::vector<int>{0, 1, 2, 3, 8, 9, 10, X, 4, 5, 6, 11, 12, 13, 14}));
    markWordAt(boxes, 10); // "big" at its new place
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("the [big] dog ran"));
}

TEST(MarkMap, RandomAccessChangesKeepTheMapInStep)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("a big dog"));
    {
        PassageEdit edit(boxes);
        edit.remove(3, 4);            // "a dog"
        edit.insert(1, u"Oh ");       // "Oh a dog"
        edit.replace(6, 3, u"hound"); // "Oh a hound": h o u take d o g's places
        edit.replace(1, 2, u"AH", {7, X});
        EXPECT_EQ(edit.text(), QStringLiteral("AH a hound"));
        edit.commit();
    }
    EXPECT_EQ(boxes.markMap(), (std::vector<int>{7, X, X, 0, 1, 6, 7, 8, X, X}));
}

TEST(MarkMap, AnUncommittedEditWritesNothingButKeepsItsMarks)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("one two"));
    {
        PassageEdit edit(boxes);
        edit.setChar(1, u'_');
        MarkChanged(edit, 1, 1);
    }
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("one two"));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("[o]ne two"));
    EXPECT_EQ(markedIndexes(boxes), QList<int>{0});
}

TEST(MarkMap, StaysInStepWhenTheBoxReadsAWrittenTextDifferently)
{
    // A lone carriage return becomes a paragraph break in the box.
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("ab cd"));
    {
        PassageEdit edit(boxes);
        edit.replace(3, 1, u"\r\n");
        edit.commit();
    }
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("ab\ncd"));
    EXPECT_EQ(boxes.markMap(), (std::vector<int>{0, 1, X, 3, 4}));
    markWordAt(boxes, 5);
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("ab [cd]"));
}

TEST(MarkMap, StartsAnewWhenOrigBoxGetsANewPassage)
{
    // The typing mode: the passage is typed into PrevBox, then saved into OrigBox.
    PassageBoxes boxes;
    showPrevBox(boxes);
    typeInto(boxes, 0, 0, QStringLiteral("Typed text here."));
    boxes.OrigBox.setPlainText(boxes.PrevBox.plainText());
    EXPECT_EQ(boxes.markMap(), identity(16));
    BlankEveryNth(boxes, QStringLiteral("2nd"));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("Typed [text] here."));
}

TEST(MarkMap, MarksKeepEachCharacterFormatOfTheKey)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("The cat sat.\nOn mats."));
    boxes.OrigBox.select(4, 2); // "ca" italic
    boxes.OrigBox.setSelectionItalic(true);
    boxes.OrigBox.setBold(8, 3, true); // "sat" bold in the passage itself
    {
        PassageEdit edit(boxes);
        MarkChanged(edit, 5, 7);  // "cat sat"
        MarkChanged(edit, 14, 2); // "On", in the second paragraph
        MarkChanged(edit, 13, 1); // the paragraph break
    }
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("The [cat sat].\n[On] mats."));
    EXPECT_EQ(boxes.OrigBox.selectionStart(), 12) << "the selection stays where the last mark put it";
    boxes.OrigBox.select(4, 2);
    EXPECT_EQ(boxes.OrigBox.selectionFormat().italic, true);
    boxes.OrigBox.select(6, 1);
    EXPECT_EQ(boxes.OrigBox.selectionFormat().italic, false);
    EXPECT_EQ(markedIndexes(boxes), (QList<int>{4, 5, 6, 7, 8, 9, 10, 12, 13, 14}));
}

TEST(MarkMap, ALoadedPassageKeepsItsOwnBoldApartFromTheMarks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("passage.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 {\\b Bold} text here.\\par Next line.}");
    file.close();

    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("old"));
    ASSERT_TRUE(boxes.loadPassageFile(path));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Bold text here.\nNext line."));
    EXPECT_EQ(boxes.markMap(), identity(26));

    BlankEveryNth(boxes, QStringLiteral("2nd"));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Bold ____ here.\nNext ____."));
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("[Bold] [text] here.\nNext [line]."));
    EXPECT_EQ(markedIndexes(boxes), (QList<int>{5, 6, 7, 8, 21, 22, 23, 24})) << "the passage's own bold is no mark";

    boxes.undoAll();
    EXPECT_EQ(markedText(boxes.OrigBox), QStringLiteral("Bold text here.\nNext line."));
    EXPECT_TRUE(markedIndexes(boxes).isEmpty());

    // A file that is not RTF leaves the passage and its map as they were.
    const QString bad = dir.filePath(QStringLiteral("bad.rtf"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("not a passage");
    badFile.close();
    BlankEveryNth(boxes, QStringLiteral("2nd"));
    EXPECT_FALSE(boxes.loadPassageFile(bad));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Bold ____ here.\nNext ____."));
    EXPECT_EQ(markedIndexes(boxes), (QList<int>{5, 6, 7, 8, 21, 22, 23, 24}));
}

// A picture is no character of the text the options see; the marks still fall on the words
// they changed, whether the picture stands before them or between them.
TEST(MarkMap, MarksSkipThePicturesOfAPassage)
{
    RichTextBox source;
    source.setPlainText(QStringLiteral("One two three.\nFour five."));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    source.setCaret(0);
    source.insertPicture(image); // before everything
    source.setCaret(8);
    source.insertPicture(image); // between "two" and " three"
    PassageBoxes boxes;
    ASSERT_TRUE(boxes.loadPassageRtf(source.toRtf()));
    ASSERT_EQ(boxes.PrevBox.plainText(), QStringLiteral("One two three.\nFour five."));

    BlankEveryNth(boxes, QStringLiteral("2nd"));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("One ___ three.\nFour ____."));
    QString bold;
    for (int i = 0; i < boxes.OrigBox.length(); ++i) {
        boxes.OrigBox.select(i, 1);
        if (boxes.OrigBox.selectionFormat().bold.value_or(false))
            bold += boxes.OrigBox.selectedText();
    }
    EXPECT_EQ(bold, QStringLiteral("twofive"));
    EXPECT_EQ(markedIndexes(boxes), (QList<int>{4, 5, 6, 20, 21, 22, 23}));
}

namespace {

// A passage file is read once and OrigBox gets a copy: both boxes hold the same document, with
// its fonts, sizes, styles, paragraph alignment and pictures, and write the same RTF.
TEST(LoadPassage, BothBoxesHoldTheSameDocumentFromOneRead)
{
    RichTextBox source;
    source.setPlainText(QStringLiteral("Heading\nA line in italic and a picture: .\nLast line"));
    source.select(0, 7);
    source.setSelectionFontName(QStringLiteral("Arial"));
    source.setSelectionSize(20);
    source.setBold(0, 7, true);
    source.setAlignment(Qt::AlignHCenter);
    source.select(10, 4);
    source.setSelectionItalic(true);
    source.setCaret(41);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    source.insertPicture(image);
    const QByteArray rtf = source.toRtf();

    PassageBoxes boxes;
    ASSERT_TRUE(boxes.loadPassageRtf(rtf));
    EXPECT_EQ(boxes.OrigBox.toRtf(), boxes.PrevBox.toRtf());
    EXPECT_EQ(boxes.OrigBox.plainText(), boxes.PrevBox.plainText());
    EXPECT_EQ(boxes.OrigBox.length(), boxes.PrevBox.length());
    EXPECT_EQ(boxes.PrevBox.toRtf(), rtf) << "the read keeps what the file says";
}

} // namespace
