#include "app/AppState.h"
#include "transforms/PassageBoxes.h"
#include "wizard/PassageLoad.h"
#include "wizard/TestAppFolder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using passageload::Outcome;

namespace {
std::optional<bool> boldAt(RichTextBox& box, int index)
{
    box.select(index, 1);
    return box.selectionFormat().bold;
}

void putOnClipboard(const QString& text, const QString& html = {})
{
    auto* mime = new QMimeData;
    mime->setText(text);
    if (!html.isEmpty())
        mime->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(mime);
}
} // namespace

TEST(PassageLoad, ClipboardArrivesAsPlainTextInBothBoxes)
{
    putOnClipboard(QStringLiteral("Rain fell on the hills.\nThe river rose."),
                   QStringLiteral("<b>Rain</b> fell on the hills.<br>The river rose."));
    PassageBoxes boxes;
    EXPECT_EQ(passageload::load(boxes, passagesource::Clipboard, {}), Outcome::Loaded);
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Rain fell on the hills.\nThe river rose."));
    EXPECT_EQ(boxes.OrigBox.plainText(), boxes.PrevBox.plainText());
    // The bold of the copied text is not taken over; the boxes' own font shows.
    for (RichTextBox* box : {&boxes.PrevBox, &boxes.OrigBox}) {
        EXPECT_EQ(boldAt(*box, 0), false);
        box->selectAll();
        EXPECT_EQ(box->selectionFormat().fontName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(box->selectionFormat().size, 12.0);
    }
}

TEST(PassageLoad, EmptyClipboardGivesAnEmptyPassage)
{
    QGuiApplication::clipboard()->clear();
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("left over"));
    EXPECT_EQ(passageload::load(boxes, passagesource::Clipboard, {}), Outcome::Loaded);
    EXPECT_EQ(boxes.PrevBox.plainText(), QString());
    EXPECT_EQ(boxes.OrigBox.plainText(), QString());
}

TEST(PassageLoad, TypedAndUnknownSourcesStartTypingWithEmptyBoxes)
{
    for (std::int16_t source : {passagesource::Typed, std::int16_t(0), std::int16_t(7)}) {
        SCOPED_TRACE(source);
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("left over"));
        EXPECT_EQ(passageload::load(boxes, source, QStringLiteral("/nowhere.rtf")), Outcome::Typing);
        EXPECT_TRUE(boxes.PrevBox.plainText().isEmpty());
        EXPECT_TRUE(boxes.OrigBox.plainText().isEmpty());
    }
}

TEST(PassageLoad, PassageFileKeepsItsBoldInBothBoxes)
{
    TestAppFolder folder;
    PassageBoxes boxes;
    ASSERT_EQ(passageload::load(boxes, passagesource::IncludedFile, folder.passage(QStringLiteral("fable.rtf"))),
              Outcome::Loaded);
    for (RichTextBox* box : {&boxes.PrevBox, &boxes.OrigBox}) {
        const QString text = box->plainText();
        ASSERT_TRUE(text.startsWith(QStringLiteral("The Fox and the Grapes\nA hungry fox saw some grapes")))
            << text.toStdString();
        EXPECT_EQ(boldAt(*box, 0), true) << "the bold title";
        EXPECT_EQ(boldAt(*box, text.indexOf(QStringLiteral("grapes"))), true);
        EXPECT_EQ(boldAt(*box, text.indexOf(QStringLiteral("hungry"))), false);
        box->select(text.indexOf(QStringLiteral("fox")), 3);
        EXPECT_EQ(box->selectionFormat().italic, true);
    }
}

TEST(PassageLoad, UnreadablePassageFileFailsAndKeepsTheBoxes)
{
    TestAppFolder folder;
    const QString files[] = {folder.passage(QStringLiteral("notrtf.rtf")), folder.passage(QStringLiteral("gone.rtf"))};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("what the user had"));
        EXPECT_EQ(passageload::load(boxes, passagesource::IncludedFile, file), Outcome::Failed);
        EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("what the user had"));
        EXPECT_EQ(boxes.OrigBox.plainText(), QStringLiteral("what the user had"));
    }
    EXPECT_EQ(passageload::openFailureText(folder.passage(QStringLiteral("notrtf.rtf"))),
              QStringLiteral("The passage file could not be opened: notrtf.rtf"));
}
