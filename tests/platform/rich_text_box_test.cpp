#include "platform/FormatCodes.h"
#include "platform/RichTextBox.h"

#include "support/BoldText.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>

#include <functional>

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

namespace {

// The box's text with its bold runs in brackets and its pictures as "#".
QString boldMarked(RichTextBox& box) { return boldBracketed(box, u'#'); }

} // namespace

// Bold added to runs, in any order and overlapping, lands on the characters of the plain text
// whatever pictures stand between them, keeps each part's other format, and leaves paragraph
// marks and pictures alone. A box no window shows may set it late, so every use must see it
// set, and an edit must not move it off its characters.
TEST(RichTextBox, AddedBoldIsSeenByEveryUse)
{
    const auto fill = [](RichTextBox& box) {
        box.setPlainText(QStringLiteral("one two\nthree four"));
        box.select(4, 3);
        box.setSelectionItalic(true); // "two"
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        box.setCaret(2);
        box.insertPicture(image); // "on#e"
        box.addBold({{14, 18}, {4, 9}, {6, 8}, {0, 1}});
    };
    const QString expected = QStringLiteral("[o]n#e [two\nt]hree [four]");
    const struct {
        const char* use;
        std::function<QString(RichTextBox&)> read;
        QString result;
    } cases[] = {
        {"its document", [](RichTextBox& box) { return boldMarked(box); }, expected},
        {"a selection's format",
         [](RichTextBox& box) {
             box.select(4, 3);
             const RichTextBox::CharFormat f = box.selectionFormat();
             return QString::fromLatin1(f.bold.value_or(false) ? "bold" : "plain")
                    + QString::fromLatin1(f.italic.value_or(false) ? " italic" : "");
         },
         QStringLiteral("bold italic")},
        {"RTF",
         [](RichTextBox& box) {
             RichTextBox back;
             back.loadRtf(box.toRtf());
             return boldMarked(back);
         },
         expected},
        {"a copy, and the source afterwards",
         [](RichTextBox& box) {
             RichTextBox copy;
             copy.setPlainText(QStringLiteral("Key: "));
             copy.setCaret(5);
             copy.insertDocument(box);
             return boldMarked(copy) + u'|' + boldMarked(box);
         },
         QStringLiteral("Key: ") + expected + u'|' + expected},
        {"typing between the runs",
         [](RichTextBox& box) {
             box.setCaret(10);
             box.insertText(QStringLiteral("XX"));
             return boldMarked(box);
         },
         QStringLiteral("[o]n#e [two\nt]hXXree [four]")},
        {"a new text",
         [](RichTextBox& box) {
             box.setPlainText(QStringLiteral("all new text here"));
             return boldMarked(box);
         },
         QStringLiteral("all new text here")},
        {"bold off for a word, after it",
         [](RichTextBox& box) {
             box.setBold(4, 3, false);
             return boldMarked(box);
         },
         QStringLiteral("[o]n#e two\n[t]hree [four]")},
        {"bold off everywhere",
         [](RichTextBox& box) {
             box.setBold(0, box.length(), false);
             return boldMarked(box);
         },
         QStringLiteral("on#e two\nthree four")},
    };
    for (const auto& c : cases) {
        RichTextBox box;
        fill(box);
        EXPECT_EQ(c.read(box), c.result) << c.use;
    }
    // A box a window shows sets it at once, with the same result.
    RichTextBox shown;
    shown.document()->documentLayout();
    fill(shown);
    EXPECT_EQ(boldMarked(shown), expected);

    // The same runs added again and again (press after press) still set just those characters.
    RichTextBox again;
    fill(again);
    for (int i = 0; i < 1000; ++i)
        again.addBold({{15, 17}, {0, 1}, {16, 18}});
    EXPECT_EQ(boldMarked(again), expected);
}

// A new text in a box no window shows may go into the document late: every use sees it, in the
// font the box had when the text came, and whatever replaced it since stays replaced.
TEST(RichTextBox, NewTextIsSeenByEveryUse)
{
    const QString text = QStringLiteral("First line\r\nsecond line");
    const QString plain = QStringLiteral("First line\nsecond line");
    const struct {
        const char* use;
        std::function<QString(RichTextBox&)> read;
        QString result;
    } cases[] = {
        {"its length and text without the document",
         [](RichTextBox& box) { return QString::number(box.length()) + u' ' + box.plainText(); },
         QStringLiteral("22 ") + plain},
        {"its document", [](RichTextBox& box) { return boldMarked(box); }, plain},
        {"a selection",
         [](RichTextBox& box) {
             box.select(11, 6);
             return box.selectedText() + u' ' + QString::number(box.selectionStart());
         },
         QStringLiteral("second 11")},
        {"RTF",
         [](RichTextBox& box) {
             RichTextBox back;
             back.loadRtf(box.toRtf());
             return back.plainText();
         },
         plain},
        {"the caret put at its start, then typing",
         [](RichTextBox& box) {
             box.setCaret(0);
             box.insertText(QStringLiteral(">> "));
             return box.plainText();
         },
         QStringLiteral(">> ") + plain},
        {"a copy, the same as one of the text in the document",
         [](RichTextBox& box) {
             RichTextBox copy;
             copy.insertDocument(box);
             box.document(); // now in
             RichTextBox copyOfDocument;
             copyOfDocument.insertDocument(box);
             return boldMarked(copy) + (copy.toRtf() == copyOfDocument.toRtf() ? " same" : " differs");
         },
         plain + QStringLiteral(" same")},
        {"bold added to it",
         [](RichTextBox& box) {
             box.addBold({{0, 5}});
             return boldMarked(box);
         },
         QStringLiteral("[First] line\nsecond line")},
        {"an RTF file loaded after it",
         [](RichTextBox& box) {
             box.loadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Loaded.}");
             return boldMarked(box) + u' ' + box.plainText();
         },
         QStringLiteral("Loaded. Loaded.")},
        {"another font set after it",
         [](RichTextBox& box) {
             box.setDefaultFont(QStringLiteral("Arial"), 20);
             box.select(0, 1);
             return box.selectionFormat().fontName.value_or(QString());
         },
         QStringLiteral("Times New Roman")},
    };
    for (const auto& c : cases) {
        RichTextBox box;
        box.setDefaultFont(QStringLiteral("Times New Roman"), 12);
        box.setPlainText(QStringLiteral("old text"));
        box.setPlainText(text);
        EXPECT_EQ(c.read(box), c.result) << c.use;
    }
}
