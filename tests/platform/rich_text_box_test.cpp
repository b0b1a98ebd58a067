#include "platform/FormatCodes.h"
#include "platform/RichTextBox.h"

#include "support/BoldText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextTableFormat>

#include <functional>
#include <utility>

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

// Everything a reader can find in the box's document: each paragraph's alignment and tab stops,
// each piece of text with its font, size, colour, bold, italic and underline (pictures as "#"),
// and the caret and anchor.
QString everything(RichTextBox& box)
{
    QString out;
    const QTextDocument* doc = box.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        out += QStringLiteral("\n¶%1").arg(int(block.blockFormat().alignment()));
        for (const QTextOption::Tab& tab : block.blockFormat().tabPositions())
            out += QStringLiteral(" tab%1").arg(tab.position);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            const QTextCharFormat f = piece.charFormat();
            out += QStringLiteral(" <%1|%2 %3 %4%5%6%7>")
                       .arg(f.isImageFormat() ? QString(piece.length(), u'#') : piece.text(),
                            f.fontFamilies().toStringList().join(u','), QString::number(f.fontPointSize()),
                            f.foreground().color().name(), QLatin1String(f.fontWeight() >= QFont::Bold ? " b" : ""),
                            QLatin1String(f.fontItalic() ? " i" : ""), QLatin1String(f.fontUnderline() ? " u" : ""));
        }
    }
    return out + QStringLiteral("\ncaret %1 anchor %2").arg(box.cursor().position()).arg(box.cursor().anchor());
}

template <class Number> QString number(Number n) { return QString::number(n); }

// The paper and the printable area of a page, in points.
QString pageMeasures(const QPageLayout& page)
{
    const QRectF paper = page.fullRect(QPageLayout::Point);
    const QRectF text = page.paintRect(QPageLayout::Point);
    return QStringLiteral("%1x%2 at %3,%4 %5x%6")
        .arg(paper.width())
        .arg(paper.height())
        .arg(text.left())
        .arg(text.top())
        .arg(text.width())
        .arg(text.height());
}

// A PDF of the box through the given print call, without its creation date.
QString printed(bool (RichTextBox::*print)(QPagedPaintDevice*, QString*, const std::function<void()>&) const,
                const RichTextBox& box)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        QPdfWriter writer(&pdf);
        ok = (box.*print)(&writer, nullptr, {});
    }
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    const QString text = QString::fromLatin1(pdf.data()).remove(date);
    return QString::fromLatin1(ok ? "printed " : "failed ") + QString::number(qHash(text));
}

} // namespace

// A box that no window shows may put off a new text (plain or styled) and added bold until its
// document is next used. No reader can tell: every public member, used on a box holding work put
// off, gives what it gives on a box a window shows (which does everything at once), and leaves the
// same document behind.
TEST(RichTextBox, WorkPutOffIsSeenByEveryMember)
{
    const QString crlfText = QStringLiteral("First line\r\nsecond line");
    const struct {
        const char* state;
        std::function<void(RichTextBox&)> fill;
        QString marked; // the box afterwards, bold in brackets
    } states[] = {
        {"a new text",
         [&](RichTextBox& box) {
             box.setPlainText(QStringLiteral("old text"));
             box.setPlainText(crlfText);
         },
         QStringLiteral("First line\nsecond line")},
        {"bold over a picture and italics",
         [](RichTextBox& box) {
             box.setPlainText(QStringLiteral("one two\nthree four"));
             box.select(4, 3);
             box.setSelectionItalic(true); // "two"
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::green);
             box.setCaret(2);
             box.insertPicture(image); // "on#e"
             box.addBold({{14, 18}, {4, 9}, {6, 8}, {0, 1}});
         },
         QStringLiteral("[o]n#e [two\nt]hree [four]")},
        {"a new text and bold on it",
         [](RichTextBox& box) {
             box.setPlainText(QStringLiteral("old text"));
             box.setPlainText(QStringLiteral("one two\nthree four"));
             box.addBold({{8, 13}, {0, 3}});
         },
         QStringLiteral("[one] two\n[three] four")},
        {"a styled text",
         [](RichTextBox& box) {
             QTextCharFormat big = box.defaultCharFormat();
             big.setFontPointSize(18);
             big.setFontUnderline(true);
             QTextBlockFormat centred;
             centred.setAlignment(Qt::AlignHCenter);
             box.setStyledText({QStringLiteral("Title line\nbody one two\nlast"),
                                {{6, big}, {22, box.defaultCharFormat()}},
                                {{1, centred, big}, {2, QTextBlockFormat(), box.defaultCharFormat()}}});
         },
         QStringLiteral("Title line\nbody one two\nlast")},
        {"a new text, a selection in it and bold",
         [](RichTextBox& box) {
             box.setPlainText(QStringLiteral("one two\nthree four"));
             box.select(6, 40); // past the end: up to it
             box.addBold({{4, 7}});
             box.select(9, 3);
         },
         QStringLiteral("one [two\n]three four")},
    };

    const auto copyInto = [](RichTextBox& into, const RichTextBox& from) {
        into.setCaret(5);
        into.insertDocument(from);
        return everything(into) + u'|' + QString::fromLatin1(into.toRtf());
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString rtfFile = dir.filePath(QStringLiteral("saved.rtf"));
    {
        QFile file(rtfFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b From a file.}");
    }

    // Each public member, and what it gives back.
    const struct {
        const char* member;
        std::function<QString(RichTextBox&)> use;
    } members[] = {
        {"document", [](RichTextBox& box) { return number(box.document()->characterCount()); }},
        {"document, const", [](RichTextBox& box) { return std::as_const(box).document()->toPlainText(); }},
        {"cursor",
         [](RichTextBox& box) {
             box.cursor().movePosition(QTextCursor::End);
             box.cursor().insertText(QStringLiteral("!"));
             return number(box.cursor().position());
         }},
        {"plainText and length", [](RichTextBox& box) { return number(box.length()) + u' ' + box.plainText(); }},
        {"setPlainText",
         [](RichTextBox& box) {
             box.setPlainText(QStringLiteral("all new text here"));
             return box.plainText();
         }},
        {"clear",
         [](RichTextBox& box) {
             box.clear();
             return number(box.length());
         }},
        {"styledText",
         [](RichTextBox& box) {
             RichTextBox copy;
             copy.setStyledText(box.styledText());
             return everything(copy);
         }},
        {"setStyledText",
         [](RichTextBox& box) {
             QTextCharFormat big = box.defaultCharFormat();
             big.setFontPointSize(20);
             box.setStyledText({QStringLiteral("Big\nsmall"), {{4, big}, {5, box.defaultCharFormat()}}, {}});
             return box.plainText();
         }},
        {"page and setPage",
         [](RichTextBox& box) {
             const QString before = pageMeasures(box.page());
             box.setPage(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(36, 48, 36, 48)));
             return before + u'|' + pageMeasures(box.page()) + u'|' + number(box.toRtf().contains("\\landscape"));
         }},
        {"setDefaultFont",
         [](RichTextBox& box) {
             box.setDefaultFont(QStringLiteral("Arial"), 20);
             box.select(0, 1);
             return box.selectionFormat().fontName.value_or(QString());
         }},
        {"defaultCharFormat",
         [](RichTextBox& box) { return box.defaultCharFormat().fontFamilies().toStringList().join(u','); }},
        {"selectionStart and selectionLength",
         [](RichTextBox& box) { return number(box.selectionStart()) + u' ' + number(box.selectionLength()); }},
        {"select",
         [](RichTextBox& box) {
             box.select(4, 9);
             return box.selectedText() + u' ' + number(box.selectionStart()) + u' ' + number(box.selectionLength());
         }},
        {"setCaret at the start, then typing",
         [](RichTextBox& box) {
             box.setCaret(0);
             box.insertText(QStringLiteral(">> "));
             return box.plainText();
         }},
        {"setCaret",
         [](RichTextBox& box) {
             box.setCaret(6);
             return number(box.selectionStart());
         }},
        {"selectAll",
         [](RichTextBox& box) {
             box.selectAll();
             return box.selectedText();
         }},
        {"selectedText", [](RichTextBox& box) { return box.selectedText(); }},
        {"selectionFormat",
         [](RichTextBox& box) {
             box.select(4, 3);
             const RichTextBox::CharFormat f = box.selectionFormat();
             return f.fontName.value_or(QStringLiteral("-")) + u' ' + number(f.size.value_or(0)) + u' '
                    + f.color.value_or(QColor()).name() + u' ' + number(f.bold.value_or(-1)) + u' '
                    + number(f.italic.value_or(-1)) + u' ' + number(f.underline.value_or(-1));
         }},
        {"selectionFormat at the caret",
         [](RichTextBox& box) {
             box.setCaret(1);
             return number(box.selectionFormat().bold.value_or(-1));
         }},
        {"setSelectionFontName",
         [](RichTextBox& box) {
             box.select(0, 6);
             box.setSelectionFontName(QStringLiteral("Arial"));
             return QString();
         }},
        {"setSelectionSize",
         [](RichTextBox& box) {
             box.select(0, 6);
             box.setSelectionSize(20);
             return QString();
         }},
        {"setSelectionColor",
         [](RichTextBox& box) {
             box.select(0, 6);
             box.setSelectionColor(Qt::red);
             return QString();
         }},
        {"setSelectionBold off",
         [](RichTextBox& box) {
             box.select(0, 6);
             box.setSelectionBold(false);
             return QString();
         }},
        {"setSelectionItalic",
         [](RichTextBox& box) {
             box.select(0, 6);
             box.setSelectionItalic(true);
             return QString();
         }},
        {"setSelectionUnderline",
         [](RichTextBox& box) {
             box.select(0, 6);
             box.setSelectionUnderline(true);
             return QString();
         }},
        {"setBold off for a word",
         [](RichTextBox& box) {
             box.setBold(4, 3, false);
             return QString();
         }},
        {"setBold off everywhere",
         [](RichTextBox& box) {
             box.setBold(0, box.length(), false);
             return QString();
         }},
        {"setBold on",
         [](RichTextBox& box) {
             box.setBold(2, 4, true);
             return QString();
         }},
        {"beginBulkEdit and endBulkEdit",
         [](RichTextBox& box) {
             box.beginBulkEdit(RichTextBox::BulkEdit::FormatsOnly);
             box.setBold(0, 2, false);
             box.setBold(7, 3, true);
             box.endBulkEdit();
             return QString();
         }},
        {"addBold",
         [](RichTextBox& box) {
             box.addBold({{2, 5}});
             return QString();
         }},
        {"addBold again and again",
         [](RichTextBox& box) {
             for (int i = 0; i < 1000; ++i)
                 box.addBold({{15, 17}, {0, 1}, {16, 18}});
             return QString();
         }},
        {"alignment and setAlignment",
         [](RichTextBox& box) {
             box.setAlignment(Qt::AlignHCenter); // the caret's paragraph, first
             box.setCaret(9);
             box.setAlignment(Qt::AlignRight);
             box.select(1, 10);
             return box.alignment() ? number(int(*box.alignment())) : QStringLiteral("mixed");
         }},
        {"tabStops and setTabStops",
         [](RichTextBox& box) {
             box.setTabStops({360}); // the caret's paragraph, first
             box.setCaret(9);
             box.setTabStops({720, 1440});
             return number(box.tabStops().size());
         }},
        {"insertText between the runs",
         [](RichTextBox& box) {
             box.setCaret(10);
             box.insertText(QStringLiteral("XX\nYY"));
             return QString();
         }},
        {"insertDocument of another box",
         [&](RichTextBox& box) {
             RichTextBox other;
             other.loadRtf("{\\rtf1\\ansi\\b Copied\\b0  text.}");
             return copyInto(box, other);
         }},
        {"insertDocument of it, and it afterwards",
         [&](RichTextBox& box) {
             RichTextBox copy;
             copy.setPlainText(QStringLiteral("Key: "));
             return copyInto(copy, box);
         }},
        {"insertPicture",
         [](RichTextBox& box) {
             QImage image(2, 2, QImage::Format_RGB32);
             image.fill(Qt::blue);
             box.setCaret(4);
             box.insertPicture(image);
             return box.plainText();
         }},
        {"paste",
         [](RichTextBox& box) {
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
             box.setCaret(3);
             box.paste();
             return QString();
         }},
        {"selectionRtf",
         [](RichTextBox& box) {
             box.select(0, 9);
             RichTextBox back;
             back.loadRtf(box.selectionRtf());
             return everything(back);
         }},
        {"insertRtf",
         [](RichTextBox& box) {
             box.setCaret(2);
             return number(box.insertRtf("{\\rtf1\\ansi\\i slanted\\i0 }"));
         }},
        {"loadRtf",
         [](RichTextBox& box) { return number(box.loadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Loaded.}")); }},
        {"toRtf",
         [](RichTextBox& box) {
             RichTextBox back;
             back.loadRtf(box.toRtf());
             return everything(back);
         }},
        {"loadRtfFile", [&](RichTextBox& box) { return number(box.loadRtfFile(rtfFile)); }},
        {"saveRtfFile",
         [&](RichTextBox& box) {
             const QString path = dir.filePath(QStringLiteral("out.rtf"));
             const bool saved = box.saveRtfFile(path);
             RichTextBox back;
             const bool loaded = back.loadRtfFile(path);
             return number(saved) + number(loaded) + everything(back);
         }},
        {"print the selection",
         [](RichTextBox& box) {
             box.select(0, 9);
             return printed(&RichTextBox::print, box);
         }},
        {"printAll", [](RichTextBox& box) { return printed(&RichTextBox::printAll, box); }},
        {"toDocument",
         [](RichTextBox& box) { return number(box.toDocument(3, false)) + u' ' + number(box.toDocument(3, true)); }},
        {"notifyClicked",
         [](RichTextBox& box) {
             int clickedAt = -1;
             QObject::connect(&box, &RichTextBox::clicked, &box, [&](int at) { clickedAt = at; });
             box.notifyClicked(5);
             return number(clickedAt);
         }},
        {"notifyMouseReleased",
         [](RichTextBox& box) {
             QPoint at;
             QObject::connect(&box, &RichTextBox::mouseReleased, &box, [&](Qt::MouseButton, QPoint p) { at = p; });
             box.notifyMouseReleased(Qt::RightButton, QPoint(3, 4));
             return number(at.x() + at.y());
         }},
    };

    for (const auto& state : states) {
        RichTextBox shownBox;
        shownBox.document()->documentLayout(); // a window's layout: the box does everything at once
        state.fill(shownBox);
        ASSERT_EQ(boldMarked(shownBox).toStdString(), state.marked.toStdString()) << state.state;
        for (const auto& m : members) {
            RichTextBox hidden, shown;
            hidden.setDefaultFont(QStringLiteral("Times New Roman"), 12);
            shown.setDefaultFont(QStringLiteral("Times New Roman"), 12);
            shown.document()->documentLayout();
            state.fill(hidden);
            state.fill(shown);
            const QString hiddenGives = m.use(hidden);
            const QString shownGives = m.use(shown);
            EXPECT_EQ(hiddenGives.toStdString(), shownGives.toStdString()) << m.member << " after " << state.state;
            EXPECT_EQ(everything(hidden).toStdString(), everything(shown).toStdString())
                << m.member << " after " << state.state;
        }
    }
}

// Printing lays a long document out a part at a time, for Qt's layout cannot place lines further
// down than 2^25 device pixels: at the resolution used here, the many short paragraphs reach
// past that, which one layout of the whole printed as a single empty page. Either shape prints
// every word once, in order, and every page but the last is as full as the first, so that no part
// ends with a short page or begins with a line of the part before.
TEST(RichTextBox, LongDocumentsPrintInPartsAsOneLayoutWould)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto numbered = [](int count, QChar after) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("w%1").arg(i) + after;
        text.chop(1);
        return text;
    };
    struct Case {
        const char* name;
        int words;
        QChar after;
        bool shaded;   // a paragraph whose background is painted round all its lines
        bool inCell;   // the text in a table's only cell
        bool pictures; // a small picture before every paragraph's word: parts end sooner
    };
    const Case cases[] = {{"many short paragraphs", 20000, u'\n', false, false, false},
                          {"one long paragraph", 40000, u' ', false, false, false},
                          {"one long shaded paragraph", 8000, u' ', true, false, false},
                          {"one long paragraph in a table's cell", 8000, u' ', false, true, false},
                          {"short paragraphs that each begin with a picture", 700, u'\n', false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        if (c.inCell) {
            QTextCursor cell(box.document());
            QTextTableFormat table;
            table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            cell.insertTable(1, 1, table);
            cell.insertText(numbered(c.words, c.after));
        } else {
            box.setPlainText(numbered(c.words, c.after));
        }
        if (c.shaded) {
            QTextCursor all(box.document());
            all.select(QTextCursor::Document);
            QTextBlockFormat shade;
            shade.setBackground(QColor(230, 230, 230));
            all.mergeBlockFormat(shade);
        }
        if (c.pictures) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::green);
            for (QTextBlock block = box.document()->lastBlock(); block.isValid(); block = block.previous()) {
                box.setCaret(block.position());
                box.insertPicture(image, QSizeF(6, 6));
            }
        }
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(9600);
            QString error;
            ASSERT_TRUE(box.printAll(&writer, &error)) << error.toStdString();
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_GT(pages.size(), 2);
        const auto linesOf = [](const QString& page) { return page.split(u'\n', Qt::SkipEmptyParts).size(); };
        for (qsizetype p = 1; p + 1 < pages.size() && !c.inCell; ++p)
            ASSERT_EQ(linesOf(pages[p]), linesOf(pages[0])) << "page " << p + 1 << " of " << pages.size();
        EXPECT_EQ(pages.join(u' ').simplified(), numbered(c.words, u' '));
    }
}
