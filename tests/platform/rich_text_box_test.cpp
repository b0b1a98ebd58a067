#include "platform/FormatCodes.h"
#include "platform/RichTextBox.h"

#include <QTextBlock>

#include <gtest/gtest.h>

// Colours come back as opaque RGB: the same colour made another way reads the same, and two
// runs of it are one colour, not a mixed selection.
TEST(RichTextBox, ColoursReadAsOpaqueRgb)
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("redred plain"));
    box.select(0, 3);
    box.setSelectionColor(QColor::fromHsv(0, 255, 255));
    box.select(3, 3);
    box.setSelectionColor(QColor(255, 0, 0, 100));
    box.select(0, 6);
    EXPECT_EQ(box.selectionFormat().color, std::optional<QColor>(QColor(255, 0, 0)));
    box.select(7, 5);
    EXPECT_EQ(box.selectionFormat().color, std::optional<QColor>(QColor(Qt::black))) << "text never coloured";
    box.select(3, 9);
    EXPECT_FALSE(box.selectionFormat().color.has_value()) << "red and black";
}

// Left, right and centre are kept; any other horizontal alignment sets and reads as left, and a
// selection over paragraphs of different alignments has none.
TEST(RichTextBox, AlignmentIsLeftRightOrCentre)
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("one\ntwo\nthree"));
    const struct {
        Qt::Alignment set, read;
    } cases
        [] =
            {
                {Qt::AlignHCenter, Qt::AlignHCenter}, {Qt::AlignRight, Qt::AlignRight},
                {Qt::AlignLeft, Qt::AlignLeft},       {Qt::AlignJustify, Qt::AlignLeft},
                {Qt::AlignCenter, Qt::AlignHCenter}, // the vertical part is not the paragraph's
            };
    for (const auto& c : cases) {
        box.setCaret(5);
        box.setAlignment(c.set);
        EXPECT_EQ(box.alignment(), std::optional<Qt::Alignment>(c.read)) << int(c.set);
        EXPECT_EQ(box.document()->findBlockByNumber(1).blockFormat().alignment(), c.read) << int(c.set);
    }
    box.setCaret(5);
    box.setAlignment(Qt::AlignRight);
    box.select(1, 5);
    EXPECT_FALSE(box.alignment().has_value());
}

// The numbers of the old codes, both ways.
TEST(FormatCodes, AlignmentAndColourNumbers)
{
    const struct {
        int code;
        Qt::Alignment alignment;
    } alignments[] = {{0, Qt::AlignLeft}, {1, Qt::AlignRight}, {2, Qt::AlignHCenter}};
    for (const auto& a : alignments) {
        EXPECT_EQ(formatcodes::alignmentOf(a.code), a.alignment) << a.code;
        EXPECT_EQ(formatcodes::alignmentCode(a.alignment), a.code) << a.code;
    }
    EXPECT_EQ(formatcodes::alignmentOf(7), Qt::AlignLeft);
    EXPECT_EQ(formatcodes::alignmentCode(Qt::AlignJustify), 0);

    const struct {
        quint32 bgr;
        QColor color;
    } colours[] = {{0x000000, QColor(0, 0, 0)},
                   {0xFF0000, QColor(0, 0, 255)},
                   {0x0000FF, QColor(255, 0, 0)},
                   {0x00FF00, QColor(0, 255, 0)},
                   {0x123456, QColor(0x56, 0x34, 0x12)}};
    for (const auto& c : colours) {
        EXPECT_EQ(formatcodes::colorOfBgr(c.bgr), c.color) << c.bgr;
        EXPECT_EQ(formatcodes::bgrOf(c.color), c.bgr) << c.bgr;
    }
    EXPECT_EQ(formatcodes::bgrOf(QColor(255, 0, 0, 10)), 0x0000FFu) << "alpha is dropped";
}
