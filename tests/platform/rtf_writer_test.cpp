#include "platform/RichTextBox.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace {

// Every character's format and every paragraph's alignment and tabs, for comparing documents.
struct Snapshot {
    QString text;
    QList<QString> formats;
    QList<QString> paragraphs;
    QList<QString> pictures;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(RichTextBox& box)
{
    Snapshot s;
    s.text = box.plainText();
    for (int i = 0; i < box.length(); ++i) {
        if (s.text[i] == QLatin1Char('\n'))
            continue;
        box.select(i, 1);
        const auto f = box.selectionFormat();
        s.formats << QStringLiteral("%1 %2 %3 %4%5%6").arg(f.fontName.value_or(u"?"_qs)).arg(f.size.value_or(-1))
                         .arg(f.color.value_or(1), 6, 16, QLatin1Char('0'))
                         .arg(f.bold.value_or(false)).arg(f.italic.value_or(false)).arg(f.underline.value_or(false));
    }
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        box.setCaret(b.position());
        QStringList tabs;
        for (int t : box.tabStops())
            tabs << QString::number(t);
        s.paragraphs << QStringLiteral("%1 [%2]").arg(box.alignment()).arg(tabs.join(u' '));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (!cf.isImageFormat())
                continue;
            const QTextImageFormat f = cf.toImageFormat();
            const QImage image = box.document()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            s.pictures << QStringLiteral("%1 %2x%3 %4x%5 %6").arg(it.fragment().position()).arg(f.width()).arg(f.height())
                              .arg(image.width()).arg(image.height()).arg(image.pixel(0, 0), 0, 16);
        }
    }
    box.setCaret(0);
    return s;
}

std::ostream& operator<<(std::ostream& os, const Snapshot& s)
{
    return os << s.text.toStdString() << "\n" << s.formats.join(u'|').toStdString() << "\n"
              << s.paragraphs.join(u'|').toStdString() << "\n" << s.pictures.join(u'|').toStdString();
}

// A worksheet-like document: centred heading, mixed fonts and sizes, colours, tabs, a picture
// and text outside Windows-1252.
void buildWorksheet(RichTextBox& box)
{
    box.setPlainText({});
    box.setAlignment(2);
    box.setSelectionSize(20);
    box.setSelectionBold(true);
    box.insertText(QStringLiteral("CLOZE Worksheet {1} \\ back\n"));
    box.setSelectionBold(false);
    box.setSelectionItalic(true);
    box.setSelectionSize(10);
    box.insertText(QStringLiteral("Directions:  fill the blanks – “quotes” café\n"));
    box.setSelectionItalic(false);
    box.setSelectionSize(12);
    box.setAlignment(0);
    box.setTabStops({720, 2880});
    box.insertText(QStringLiteral("col\tcol\tΩ 中文 😀\n"));
    box.setTabStops({});
    box.setAlignment(1);
    box.setSelectionFontName(QStringLiteral("Arial"));
    box.setSelectionColor(0x0000FF);
    box.setSelectionUnderline(true);
    box.insertText(QStringLiteral("red underlined Arial"));
    box.setSelectionUnderline(false);
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    box.insertPicture(image, QSizeF(90, 45));
    box.insertText(QStringLiteral("\n\nlast"));
}

} // namespace

TEST(RtfWriter, RoundTripKeepsTextFormatsParagraphsAndPictures)
{
    RichTextBox source;
    buildWorksheet(source);
    const QByteArray rtf = source.toRtf();
    RichTextBox copy;
    QString error;
    ASSERT_TRUE(copy.loadRtf(rtf, &error)) << error.toStdString();
    const Snapshot a = snapshot(source), b = snapshot(copy);
    EXPECT_EQ(a, b) << rtf.constData();
    EXPECT_EQ(b.pictures.size(), 1);
    EXPECT_EQ(b.paragraphs.size(), 6);

    // And writing what was read gives the same bytes: nothing drifts on a second trip.
    EXPECT_EQ(copy.toRtf(), rtf);
}

TEST(RtfWriter, WritesWhatOtherReadersExpect)
{
    RichTextBox box;
    buildWorksheet(box);
    const QByteArray rtf = box.toRtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0"));
    EXPECT_TRUE(rtf.contains("Times New Roman;}")) << "the requested family, not the substitute the screen shows";
    EXPECT_TRUE(rtf.contains("Arial;}"));
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;}"));
    EXPECT_TRUE(rtf.contains("CLOZE Worksheet \\{1\\} \\\\ back"));
    EXPECT_TRUE(rtf.contains("\\'96 \\'93quotes\\'94 caf\\'e9")) << "Windows-1252 as \\'hh";
    EXPECT_TRUE(rtf.contains("\\u937?")) << "other characters as \\uN?";
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << "astral characters as two UTF-16 halves";
    EXPECT_TRUE(rtf.contains("col\\tab col"));
    EXPECT_TRUE(rtf.contains("\\tx720\\tx2880"));
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw6\\pich3\\picwgoal1800\\pichgoal900"));
    EXPECT_EQ(rtf.count("\\par\n"), 5) << "between the six paragraphs, not after the last";
    EXPECT_TRUE(rtf.endsWith("last}\n"));
    for (const char c : rtf)
        ASSERT_TRUE(uchar(c) < 0x80) << "7-bit output";
}

TEST(RtfWriter, PlainTextAfterReadingOurOwnFileHasTheSameParagraphCount)
{
    for (const QString& text : {u""_qs, u"one"_qs, u"one\n"_qs, u"\n\n"_qs, u"a\nb\nc"_qs, u"a\tb\u00A0c"_qs}) {
        RichTextBox box;
        box.setPlainText(text);
        RichTextBox back;
        ASSERT_TRUE(back.loadRtf(box.toRtf()));
        EXPECT_EQ(back.plainText(), text) << text.toStdString();
        EXPECT_EQ(back.selectionFormat().fontName, u"Times New Roman"_qs);
        EXPECT_EQ(back.selectionFormat().size, 12.0);
    }
}

TEST(RtfWriter, SelectionFragmentInsertsAtTheCaret)
{
    RichTextBox source;
    source.loadRtf(R"({\rtf1 plain {\b bold} tail\par\pard\qc centred\par\pard end})");
    RichTextBox target;
    target.setPlainText(QStringLiteral("[]"));

    // Part of one paragraph: the words arrive with their formats; the host paragraph stays.
    source.select(6, 4);
    target.setCaret(1);
    ASSERT_TRUE(target.insertRtf(source.selectionRtf()));
    EXPECT_EQ(target.plainText(), u"[bold]"_qs);
    EXPECT_EQ(target.selectionStart(), 5) << "caret after the inserted text";
    target.select(1, 4);
    EXPECT_EQ(target.selectionFormat().bold, true);
    target.select(0, 1);
    EXPECT_EQ(target.selectionFormat().bold, false);

    // The whole document at the end of a paragraph: its paragraphs keep their alignment.
    source.selectAll();
    RichTextBox head;
    head.setPlainText(QStringLiteral("Head\n"));
    head.setCaret(head.length());
    ASSERT_TRUE(head.insertRtf(source.selectionRtf()));
    EXPECT_EQ(head.plainText(), u"Head\nplain bold tail\ncentred\nend"_qs);
    head.setCaret(21);
    EXPECT_EQ(head.alignment(), 2);
    head.setCaret(head.length());
    EXPECT_EQ(head.alignment(), 0);

    // Inserting over a selection replaces it.
    target.select(1, 4);
    ASSERT_TRUE(target.insertRtf(R"({\rtf1 X})"));
    EXPECT_EQ(target.plainText(), u"[X]"_qs);
}

TEST(RtfWriter, FilesSaveAtomicallyAndLoadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.rtf"));
    RichTextBox box;
    buildWorksheet(box);
    QString error;
    ASSERT_TRUE(box.saveRtfFile(path, &error)) << error.toStdString();
    RichTextBox back;
    ASSERT_TRUE(back.loadRtfFile(path, &error)) << error.toStdString();
    EXPECT_EQ(snapshot(back), snapshot(box));
    EXPECT_FALSE(box.saveRtfFile(dir.filePath(QStringLiteral("missing/x.rtf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RichTextBox, SetPlainTextShowsTheDefaultFormat)
{
    RichTextBox box;
    box.loadRtf(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs40\b big})");
    box.setPlainText(QStringLiteral("a\nb"));
    box.selectAll();
    const auto f = box.selectionFormat();
    EXPECT_EQ(f.fontName, u"Times New Roman"_qs);
    EXPECT_EQ(f.size, 12.0);
    EXPECT_EQ(f.bold, false);
    EXPECT_EQ(box.length(), 3);
}
