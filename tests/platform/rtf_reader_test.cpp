#include "platform/RichTextBox.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace {

QString readText(const QByteArray& rtf)
{
    RichTextBox box;
    QString error;
    EXPECT_TRUE(box.loadRtf(rtf, &error)) << error.toStdString();
    return box.plainText();
}

RichTextBox::CharFormat formatAt(RichTextBox& box, int position, int length = 1)
{
    box.select(position, length);
    return box.selectionFormat();
}

QByteArray pngBytes(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QList<QTextImageFormat> pictures(const QTextDocument& doc)
{
    QList<QTextImageFormat> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found << it.fragment().charFormat().toImageFormat();
    return found;
}

} // namespace

TEST(RtfReader, ReadsTextAsRealProducersWriteIt)
{
    struct Case { const char* name; QByteArray rtf; QString text; };
    const Case cases[] = {
        {"paragraphs", R"({\rtf1\ansi one\par two\par three})", u"one\ntwo\nthree"_qs},
        {"trailing par gives an empty last paragraph", R"({\rtf1 a\par})", u"a\n"_qs},
        {"source line ends mean nothing", "{\\rtf1 a\r\nb\nc}", u"abc"_qs},
        {"backslash line end is a paragraph", "{\\rtf1 a\\\nb}", u"a\nb"_qs},
        {"control word delimiter space is eaten", R"({\rtf1\b bold\b0  next})", u"bold next"_qs},
        {"escaped symbols", R"({\rtf1 \{x\} \\ a\~b})", u"{x} \\ a\u00A0b"_qs},
        {"tab and line", R"({\rtf1 a\tab b\line c})", u"a\tb\nc"_qs},
        {"windows-1252 by default", R"({\rtf1\ansi caf\'e9 \'93q\'94 \'80})", u"café “q” €"_qs},
        {"ansicpg", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", u"При"_qs},
        {"font charset", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1 \'cf\f0 \'e9})", u"Пé"_qs},
        {"unicode with fallback", R"({\rtf1\uc1 \u8364?\u-3916?x})", u"€\uF0B4x"_qs},
        {"uc2 skips two fallback characters", R"({\rtf1\uc2 \u20320\'c4\'e3!})", u"你!"_qs},
        {"uc0", R"({\rtf1\uc0 \u945\u946 })", u"αβ"_qs},
        {"skip ends at group end", R"({\rtf1{\uc3 \u945}bc})", u"αbc"_qs},
        {"unicode out of range", R"({\rtf1\uc0 a\u99999999 b})", u"a\uFFFDb"_qs},
        {"special characters", R"({\rtf1 \lquote x\rquote \emdash\endash\bullet})", u"‘x’—–•"_qs},
        {"skipped destinations", R"({\rtf1{\fonttbl{\f0 Times;}}{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}})"
                                 R"({\header head\par}{\footer foot}{\*\generator Gen;}{\*\unknownthing x}body})",
         u"body"_qs},
        {"field keeps its result", R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt here}} now})", u"see here now"_qs},
        {"list text kept", R"({\rtf1{\*\listtable{\list x}}{\listtext\'b7\tab}item\par})", u"·\titem\n"_qs},
        {"table cells as tabs", R"({\rtf1\trowd\cellx100\cellx200\intbl a\cell b\cell\row\pard after})", u"a\tb\nafter"_qs},
        {"empty middle cell", R"({\rtf1\intbl a\cell\cell c\cell\row})", u"a\t\tc\n"_qs},
        {"binary data skipped", QByteArray("{\\rtf1 a{\\*\\blob\\bin3 }{\\}b}"), u"ab"_qs},
        {"text after the closing brace ignored", R"({\rtf1 a}b)", u"a"_qs},
        {"BOM and white space before the header", "\xEF\xBB\xBF \r\n{\\rtf1 a}", u"a"_qs},
        {"page break starts a paragraph", R"({\rtf1 a\page b})", u"a\nb"_qs},
        {"page after par adds none", R"({\rtf1 a\par\page b})", u"a\nb"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readText(c.rtf), c.text) << c.name;
}

TEST(RtfReader, CharacterFormats)
{
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf(R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss{\*\panose 0}Arial;}})"
                            R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
                            R"(\f0\fs24 plain {\b bold} {\i it} {\ul ul\ulnone no} {\f1\fs40\cf1 big}{\cf2\b\i\ul all\plain P}})"));
    const QString text = box.plainText();
    ASSERT_EQ(text, u"plain bold it ulno bigallP"_qs);
    auto at = [&](const char* word) { return formatAt(box, int(text.indexOf(QLatin1String(word))), int(strlen(word))); };

    const auto plain = at("plain");
    EXPECT_EQ(plain.fontName, u"Times New Roman"_qs);
    EXPECT_EQ(plain.size, 12.0);
    EXPECT_EQ(plain.bold, false);
    EXPECT_EQ(plain.color, 0u);
    EXPECT_EQ(at("bold").bold, true);
    EXPECT_EQ(at("it").italic, true);
    EXPECT_EQ(at("ul").underline, true);
    EXPECT_EQ(at("no").underline, false);
    const auto big = at("big");
    EXPECT_EQ(big.fontName, u"Arial"_qs);
    EXPECT_EQ(big.size, 20.0);
    EXPECT_EQ(big.color, 0x0000FFu) << "red as 0x00BBGGRR";
    const auto all = at("all");
    EXPECT_EQ(all.color, 0xFF0000u) << "blue as 0x00BBGGRR";
    EXPECT_TRUE(*all.bold && *all.italic && *all.underline);
    const auto reset = at("P");
    EXPECT_FALSE(*reset.bold || *reset.italic || *reset.underline);
    EXPECT_EQ(reset.size, 12.0);

    const auto mixed = formatAt(box, 0, int(text.size()));
    EXPECT_FALSE(mixed.bold.has_value());
    EXPECT_FALSE(mixed.fontName.has_value());
    EXPECT_FALSE(mixed.size.has_value());
}

TEST(RtfReader, ParagraphFormats)
{
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf(R"({\rtf1\pard\qc centre\par\pard\qr right\par\pard\tx720\tqr\tx4320 tabs\par\pard\qj\li360 just})"));
    ASSERT_EQ(box.plainText(), u"centre\nright\ntabs\njust"_qs);
    struct Case { int position; int alignment; QList<int> tabs; };
    for (const Case& c : {Case{0, 2, {}}, Case{8, 1, {}}, Case{14, 0, {720, 4320}}, Case{19, 0, {}}}) {
        box.setCaret(c.position);
        EXPECT_EQ(box.alignment(), c.alignment) << c.position;
        EXPECT_EQ(box.tabStops(), c.tabs) << c.position;
    }
    const QTextBlock last = box.document()->lastBlock();
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(last.blockFormat().leftMargin(), 24.0) << "360 twips at 96 dpi";
    box.selectAll();
    EXPECT_EQ(box.alignment(), -1);
}

TEST(RtfReader, PicturesWithTheirDisplaySize)
{
    const QByteArray hex = pngBytes(4, 2, Qt::red).toHex();
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf("{\\rtf1 a{\\pict\\pngblip\\picw4\\pich2\\picwgoal1500\\pichgoal750\\picscalex200 " + hex +
                            "}b{\\*\\shppict{\\pict\\pngblip " + hex + "}}{\\nonshppict{\\pict\\pngblip " + hex + "}}c"
                            "{\\pict\\emfblip 0102}{\\pict\\pngblip\\picwgoal99999999\\pichgoal-5 " + hex + "}}"));
    EXPECT_EQ(box.plainText(), u"a\uFFFCb\uFFFCc\uFFFC"_qs) << "the non-shape copy and the metafile are dropped";
    const auto pics = pictures(*box.document());
    ASSERT_EQ(pics.size(), 3);
    EXPECT_DOUBLE_EQ(pics[0].width(), 200.0) << "1500 twips scaled 200%";
    EXPECT_DOUBLE_EQ(pics[0].height(), 50.0);
    EXPECT_DOUBLE_EQ(pics[1].width(), 4.0) << "no goal: pixel size";
    EXPECT_LE(pics[2].width(), 31680 / 15.0) << "absurd sizes are clamped";
    EXPECT_GT(pics[2].height(), 0.0);
    const QImage image = box.document()->resource(QTextDocument::ImageResource, QUrl(pics[0].name())).value<QImage>();
    EXPECT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
}

TEST(RtfReader, DeviceIndependentBitmap)
{
    // A 2x1 24-bit DIB: BITMAPINFOHEADER then one padded row, blue then white.
    QByteArray dib(40, 0);
    dib[0] = 40;
    dib[4] = 2;
    dib[8] = 1;
    dib[12] = 1;
    dib[14] = 24;
    dib += QByteArray::fromHex("ff0000ffffff0000");
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf("{\\rtf1{\\pict\\dibitmap0\\picw2\\pich1 " + dib.toHex() + "}}"));
    const auto pics = pictures(*box.document());
    ASSERT_EQ(pics.size(), 1);
    const QImage image = box.document()->resource(QTextDocument::ImageResource, QUrl(pics[0].name())).value<QImage>();
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(RtfReader, RefusesWhatIsNotRtfAndKeepsTheText)
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("keep me"));
    for (const QByteArray& bad : {QByteArray(), QByteArray("hello"), QByteArray("{\\rt"), QByteArray("\x89PNG\r\n"),
                                  QByteArray("{\\rtx1 a}"), QByteArray(" {\\pict}")}) {
        QString error;
        EXPECT_FALSE(box.loadRtf(bad, &error)) << bad.constData();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(box.insertRtf(bad, &error));
        EXPECT_EQ(box.plainText(), u"keep me"_qs);
    }
    QString error;
    EXPECT_FALSE(box.loadRtfFile(QStringLiteral("/nonexistent/file.rtf"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("file.rtf"))) << error.toStdString();
}

// Broken files are read as far as they go, quickly and without a crash.
TEST(RtfReader, SurvivesBrokenInput)
{
    struct Case { const char* name; QByteArray rtf; QString textStart; };
    QByteArray deep = "{\\rtf1 start" + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + " end}";
    QByteArray unclosed = "{\\rtf1 start" + QByteArray(100000, '{') + "x";
    QByteArray noise = "{\\rtf1 ";
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919) % 256);
    const Case cases[] = {
        {"100000 nested groups", deep, u"startdeep end"_qs},
        {"100000 unclosed groups", unclosed, u"startx"_qs},
        {"truncated in a control word", "{\\rtf1 abc\\b", u"abc"_qs},
        {"truncated in a hex escape", "{\\rtf1 abc\\'4", u"abc"_qs},
        {"truncated after a backslash", "{\\rtf1 abc\\", u"abc"_qs},
        {"truncated picture", "{\\rtf1 abc{\\pict\\pngblip 89504e47", u"abc"_qs},
        {"huge bin", "{\\rtf1 abc{\\pict\\bin2147483647 xx", u"abc"_qs},
        {"negative bin", "{\\rtf1 abc\\bin-5 d}", u"abcd"_qs},
        {"invalid hex", "{\\rtf1 a\\'zzb\\'4gc}", u"azzbgc"_qs},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999\\li-99999999999999\\tx99999999999\\cf-4\\f-9\\uc99999 a}", u"a"_qs},
        {"stray closing braces", "{\\rtf1 a}}}}", u"a"_qs},
        {"long control word", "{\\rtf1 " + QByteArray(100000, 'x').prepend('\\') + " a}", u"a"_qs},
        {"bytes that are not text", noise, u""_qs},
        {"NUL bytes", QByteArray("{\\rtf1 a\0b}", 11), u"ab"_qs},
        {"fonttable without names", "{\\rtf1{\\fonttbl{\\f0}{\\f1;}\\f2}\\f1 a}", u"a"_qs},
        {"colour table overflow", "{\\rtf1{\\colortbl\\red999;;}\\cf99 a}", u"a"_qs},
    };
    for (const Case& c : cases) {
        RichTextBox box;
        ASSERT_TRUE(box.loadRtf(c.rtf)) << c.name;
        EXPECT_TRUE(box.plainText().startsWith(c.textStart)) << c.name << ": " << box.plainText().left(40).toStdString();
        box.selectAll();
        (void)box.selectionFormat();
        (void)box.toRtf();
    }
}
