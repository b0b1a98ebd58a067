#include "BoxFormatCodes.h"
#include "TableShape.h"
#include "platform/RichTextBox.h"
#include "platform/rtf/RtfReader.h"
#include "support/TallDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>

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

int boldCharacters(const QTextDocument& doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            n += it.fragment().charFormat().fontWeight() >= QFont::Bold ? it.fragment().length() : 0;
    return n;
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
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    };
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
        {"skipped destinations",
         R"({\rtf1{\fonttbl{\f0 Times;}}{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}})"
         R"({\header head\par}{\footer foot}{\*\generator Gen;}{\*\unknownthing x}body})",
         u"body"_qs},
        {"field keeps its result", R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt here}} now})",
         u"see here now"_qs},
        {"list text kept", R"({\rtf1{\*\listtable{\list x}}{\listtext\'b7\tab}item\par})", u"·\titem\n"_qs},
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
    ASSERT_TRUE(box.loadRtf(
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss{\*\panose 0}Arial;}})"
        R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
        R"(\f0\fs24 plain {\b bold} {\i it} {\ul ul\ulnone no} {\f1\fs40\cf1 big}{\cf2\b\i\ul all\plain P}})"));
    const QString text = box.plainText();
    ASSERT_EQ(text, u"plain bold it ulno bigallP"_qs);
    auto at = [&](const char* word) {
        return formatAt(box, int(text.indexOf(QLatin1String(word))), int(strlen(word)));
    };

    const auto plain = at("plain");
    EXPECT_EQ(plain.fontName, u"Times New Roman"_qs);
    EXPECT_EQ(plain.size, 12.0);
    EXPECT_EQ(plain.bold, false);
    EXPECT_EQ(bgrOf(plain), 0u);
    EXPECT_EQ(at("bold").bold, true);
    EXPECT_EQ(at("it").italic, true);
    EXPECT_EQ(at("ul").underline, true);
    EXPECT_EQ(at("no").underline, false);
    const auto big = at("big");
    EXPECT_EQ(big.fontName, u"Arial"_qs);
    EXPECT_EQ(big.size, 20.0);
    EXPECT_EQ(bgrOf(big), 0x0000FFu) << "red as 0x00BBGGRR";
    const auto all = at("all");
    EXPECT_EQ(bgrOf(all), 0xFF0000u) << "blue as 0x00BBGGRR";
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
    ASSERT_TRUE(box.loadRtf(
        R"({\rtf1\pard\qc centre\par\pard\qr right\par\pard\tx720\tqr\tx4320 tabs\par\pard\qj\li360 just})"));
    ASSERT_EQ(box.plainText(), u"centre\nright\ntabs\njust"_qs);
    struct Case {
        int position;
        int alignment;
        QList<int> tabs;
    };
    for (const Case& c : {Case{0, 2, {}}, Case{8, 1, {}}, Case{14, 0, {720, 4320}}, Case{19, 0, {}}}) {
        box.setCaret(c.position);
        EXPECT_EQ(alignmentCode(box), c.alignment) << c.position;
        EXPECT_EQ(box.tabStops(), c.tabs) << c.position;
    }
    const QTextBlock last = box.document()->lastBlock();
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(last.blockFormat().leftMargin(), 24.0) << "360 twips at 96 dpi";
    box.selectAll();
    EXPECT_EQ(alignmentCode(box), -1);
}

TEST(RtfReader, PicturesWithTheirDisplaySize)
{
    const QByteArray hex = pngBytes(4, 2, Qt::red).toHex();
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf("{\\rtf1 a{\\pict\\pngblip\\picw4\\pich2\\picwgoal1500\\pichgoal750\\picscalex200 " + hex
                            + "}b{\\*\\shppict{\\pict\\pngblip " + hex + "}}{\\nonshppict{\\pict\\pngblip " + hex
                            + "}}c"
                              "{\\pict\\emfblip 0102}{\\pict\\pngblip\\picwgoal99999999\\pichgoal-5 "
                            + hex + "}}"));
    EXPECT_EQ(box.plainText(), u"abc"_qs) << "pictures are no characters of the plain text";
    const auto pics = pictures(*box.document());
    ASSERT_EQ(pics.size(), 3) << "the non-shape copy and the metafile are dropped";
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

// A box a window shows takes a long document that a window can lay out whole, and refuses one too
// tall for it (which it stops reading part way through), keeping what it held.
TEST(RtfReader, ABoxAWindowShowsRefusesWhatIsTooTallToShow)
{
    struct Case {
        const char* name;
        int halfPoints; // of the empty lines
        bool fits;
    } const cases[] = {{"300,000 lines of 12 points", 24, true}, {"300,000 lines of 200 points", 400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = emptyLinesRtf(300000, c.halfPoints);
        RichTextBox box;
        box.document()->documentLayout(); // a window's layout
        box.setPlainText(QStringLiteral("keep me"));
        QString error;
        EXPECT_EQ(box.loadRtf(rtf, &error), c.fits) << error.toStdString();
        if (c.fits) {
            EXPECT_EQ(box.document()->blockCount(), 300001);
        } else {
            EXPECT_EQ(error, kTooLongToShowText);
            EXPECT_EQ(box.plainText(), u"keep me"_qs);
        }
    }
}

// A reader told to stop keeps what it has read, as a whole document, and is asked again on its
// next reading.
TEST(RtfReader, StopsWhenItsCallerSaysAndKeepsWhatCame)
{
    QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0 ");
    for (int i = 0; i < 50000; ++i)
        rtf += "line\\par ";
    rtf += "last}";
    rtf::Reader reader;
    int asked = 0;
    reader.setKeepReading([&asked](const QTextDocument&) { return ++asked % 3 != 0; }); // no every third time
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        ASSERT_TRUE(reader.read(rtf, cursor));
        EXPECT_EQ(asked, 3 * reading);
        EXPECT_GT(doc.blockCount(), 1);
        EXPECT_LT(doc.blockCount(), 50000);
        const QString text = doc.toPlainText();
        EXPECT_TRUE(QStringLiteral("line\n").repeated(doc.blockCount()).startsWith(text))
            << text.right(20).toStdString();
    }
}

// Broken files are read as far as they go, quickly and without a crash.
TEST(RtfReader, SurvivesBrokenInput)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString textStart;
    };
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
        {"huge numbers", "{\\rtf1\\fs99999999999999999999\\li-99999999999999\\tx99999999999\\cf-4\\f-9\\uc99999 a}",
         u"a"_qs},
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
        EXPECT_TRUE(box.plainText().startsWith(c.textStart))
            << c.name << ": " << box.plainText().left(40).toStdString();
        box.selectAll();
        (void)box.selectionFormat();
        (void)box.toRtf();
    }
}

// The text as the producers' own programs show it, kind by kind.
TEST(RtfReader, ReadsEachKindOfTextRealProducersWrite)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    const QByteArray symbol =
        R"({\fonttbl{\f0 Times;}{\f1\fcharset2 Symbol;}{\f2\fnil\fcharset2 Wingdings;}{\f3\fcharset0 Symbol;}})";
    const Case cases[] = {
        // symbol fonts
        {"Symbol bullet byte", R"({\rtf1)" + symbol + R"(\f1 \'b7\f0  x})", u"• x"_qs},
        {"Symbol private-use bullet", R"({\rtf1)" + symbol + R"(\f1\uc1\u-3913?\u61623\'b7\f0  x})", u"•• x"_qs},
        {"Symbol Greek and maths", R"({\rtf1)" + symbol + R"(\f1 a+b\'b3p\'ae\'b9\'d6\'a5})", u"α+β≥π→≠√∞"_qs},
        {"Wingdings bullets and checks", R"({\rtf1)" + symbol + R"(\f2 l\'d8\'fc\'a7\'e0})", u"●➢✔▪→"_qs},
        {"symbol name without the symbol set is text", R"({\rtf1)" + symbol + R"(\f3 a\'b7})", u"a·"_qs},
        {"private use outside a symbol font stays", R"({\rtf1)" + symbol + R"(\f0\uc0\u61623 })", u"\uF0B7"_qs},
        // list labels
        {"listtext kept", R"({\rtf1)" + symbol + R"({\listtext\pard\plain\f1 \'b7\tab}one\par})", u"•\tone\n"_qs},
        {"a label in Symbol without the symbol set (LibreOffice)",
         R"({\rtf1)" + symbol
             + R"({\listtext\pard\plain \hich\af3\loch\f3 \u183\'b7\tab}one\par{\pntext\f3\'b7\tab}two\par})",
         u"•\tone\n•\ttwo\n"_qs},
        {"a label's private-use bullet in no symbol font (LibreOffice)",
         R"({\rtf1{\listtext\pard\plain  \u61623\'3f\tab}one\par})", u" •\tone\n"_qs},
        {"a pn label font named Symbol", R"({\rtf1)" + symbol + R"({\*\pn\pnlvlblt\pnf3{\pntxtb\'b7}}one\par})",
         u"•\tone\n"_qs},
        {"a Wingdings label", R"({\rtf1)" + symbol + R"({\listtext\f2 \'a7\tab}one\par})", u"▪\tone\n"_qs},
        {"pntext kept, pn not doubled",
         R"({\rtf1)" + symbol + R"({\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}one\par})", u"•\tone\n"_qs},
        {"pn bullet without pntext",
         R"({\rtf1)" + symbol
             + R"({\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}}one\par{\*\pn\pnlvlblt{\pntxtb -}}two\par})",
         u"•\tone\n-\ttwo\n"_qs},
        {"pn bullet without its text", R"({\rtf1{\pn\pnlvlblt}one})", u"•\tone"_qs},
        {"pn numbers count on",
         R"({\rtf1{\pn\pnlvlbody\pndec\pnstart3{\pntxtb (}{\pntxta )}}a\par{\pn\pnlvlbody\pndec\pnstart3{\pntxta )}}b\par x\par{\pn\pnlvlbody\pnstart1{\pntxta .}}c})",
         u"(3)\ta\n4)\tb\nx\n1.\tc"_qs},
        {"pn continuation has no label", R"({\rtf1{\pn\pnlvlcont{\pntxtb\'b7}}a})", u"a"_qs},
        {"section numbering is no text", R"({\rtf1{\pnseclvl1\pnucrm{\pntxta .}}a})", u"a"_qs},
        // Windows-1252 reads as every 8-bit file does, the unassigned bytes as their C1 values
        {"ansi", R"({\rtf1\ansi \'80 \'93q\'94 \'e9 \'81\'9d})", u"€ “q” é \u0081\u009d"_qs},
        // code pages of other systems
        {"mac", R"({\rtf1\mac caf\'8e \'d2q\'d3 \'80pfel \'a5 5\'db})", u"café “q” Äpfel • 5€"_qs},
        {"a Mac font's charset 256 is the document's",
         R"({\rtf1\mac\ansicpg10000{\fonttbl{\f0\fcharset256 Times;}{\f1\fcharset77 Geneva;}}\f0 \'80\f1 \'80})",
         u"ÄÄ"_qs},
        {"an unknown charset is the document's",
         R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset300 X;}{\f1\fcharset0 Y;}}\f0 \'c0\f1 \'c0})", u"АÀ"_qs},
        {"pc (437)", R"({\rtf1\pc \'82t\'82 \'9b})", u"été ¢"_qs},
        {"pca (850)", R"({\rtf1\pca \'82t\'82 \'9b})", u"été ø"_qs},
        {"ansicpg Greek", R"({\rtf1\ansi\ansicpg1253 \'e1\'e2})", u"αβ"_qs},
        {"ansicpg Central European", R"({\rtf1\ansi\ansicpg1250 \'9a\'e8})", u"šč"_qs},
        {"ansicpg Thai", R"({\rtf1\ansi\ansicpg874 \'a1})", u"ก"_qs},
        {"ansicpg OEM Cyrillic", R"({\rtf1\ansi\ansicpg866 \'8f})", u"П"_qs},
        {"ansicpg KOI8-R", R"({\rtf1\ansi\ansicpg20866 \'f0})", u"П"_qs},
        {"ansicpg Shift-JIS pairs", R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b})", u"日本"_qs},
        {"unknown code page as Windows-1252", R"({\rtf1\ansi\ansicpg99999 \'e9})", u"é"_qs},
        {"a Mac code page Qt lacks as Mac Roman", R"({\rtf1\mac\ansicpg10079 \'8e\'80\'a5})", u"éÄ•"_qs},
        {"fcharset per font",
         R"({\rtf1{\fonttbl{\f1\fcharset161 G;}{\f2\fcharset162 T;}{\f3\fcharset177 H;}{\f4\fcharset178 A;}{\f5\fcharset186 B;}{\f6\fcharset163 V;}{\f7\fcharset222 Th;}{\f8\fcharset238 CE;}})"
         R"(\f1\'e1\f2\'fe\f3\'e0\f4\'c7\f5\'e0\f6\'e0\f7\'a1\f8\'9a})",
         u"αşאاąàกš"_qs},
        {"fcharset double-byte sets",
         R"({\rtf1{\fonttbl{\f1\fcharset128 J;}{\f2\fcharset134 C;}{\f3\fcharset129 K;}{\f4\fcharset136 B;}})"
         R"(\f1\'93\'fa\f2\'d6\'d0\f3\'c7\'d1\f4\'a4\'a4})",
         u"日中한中"_qs},
        // destinations without \*
        {"destinations without the star",
         R"({\rtf1{\themedata 0102}{\colorschememapping 3c3f}{\datastore 0105}{\latentstyles\lsdstimax1{\lsdlockedexcept Normal;}})"
         R"({\xmlnstbl{\xmlns1 http://x;}}{\rsidtbl\rsid1}{\generator Tool 1;}{\pgdsctbl{\pgdsc0 Standard;}}{\mmathPr\mmathFont34 m}text})",
         u"text"_qs},
        {"a stray star before a destination",
         R"({\rtf1{*\themedata 504b03}{* \listtable{\list{\listname Bullets;}}}{*\unknown x}text})", u"text"_qs},
        {"a star that is text", R"({\rtf1{*bold*} {\b *} x})", u"*bold* * x"_qs},
        {"picture properties", R"({\rtf1{\pict{\picprop{\sp{\sn a}{\sv 1}}}\emfblip 0102}text})", u"text"_qs},
        // fields
        {"field without a result shows nothing",
         R"({\rtf1 p{\field{\*\fldinst PAGE}} of {\field{\fldinst NUMPAGES}{\fldrslt 3}}})", u"p of 3"_qs},
        // text that used to be dropped, and text that is not shown
        {"soft hyphen", R"({\rtf1 hy\-phen})", u"hy\u00ADphen"_qs},
        {"footnote marks are numbered",
         R"({\rtf1 a{\super\chftn}{\footnote{\super\chftn} note} b\chftn{\footnote\chftn x}.})", u"a1 b2."_qs},
        {"text box at its anchor",
         R"({\rtf1 before{\shp{\*\shpinst{\sp{\sn t}{\sv 1}}{\shptxt box one\par box two\par}}{\shprslt{\*\do{\dptxbxtext old}}}} after})",
         u"before\nbox one\nbox two\n after"_qs},
        {"old drawing object text box", R"({\rtf1 a\par{\*\do\dobxcolumn{\dptxbx{\dptxbxtext inside\par}}}b})",
         u"a\ninside\nb"_qs},
        {"hidden text", R"({\rtf1 seen{\v  hidden} again\v  gone\v0  back})", u"seen again back"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readText(c.rtf), c.text) << c.name;
}

// A page break belongs to the paragraph after it; \pagebb is a paragraph property until \pard.
TEST(RtfReader, PageBreaksBelongToOneParagraph)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QList<bool> breaks;
    };
    const Case cases[] = {
        {"page", R"({\rtf1 p1\par p2\page p3\par p4\par p5})", {false, false, true, false, false}},
        {"page at a paragraph start", R"({\rtf1 p1\par\page p2\par p3})", {false, true, false}},
        {"page inside a group", R"({\rtf1 p1{\page} p2\par p3})", {false, true, false}},
        {"pagebb until pard", R"({\rtf1\pagebb a\par b\par\pard c})", {true, true, false}},
        {"pagebb inside a group", R"({\rtf1 a\par{\pagebb b\par}c})", {false, true, false}},
    };
    for (const Case& c : cases) {
        RichTextBox box;
        ASSERT_TRUE(box.loadRtf(c.rtf)) << c.name;
        QList<bool> breaks;
        for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
            breaks << bool(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        EXPECT_EQ(breaks, c.breaks) << c.name;
    }
}

// Each RTF underline is drawn in Qt's nearest style and written back with its own word.
TEST(RtfReader, UnderlineStylesSurviveAndWriteTheirOwnWord)
{
    using S = QTextCharFormat::UnderlineStyle;
    struct Case {
        const char* word;
        S style;
    };
    const Case cases[] = {
        {"ul", S::SingleUnderline},      {"uld", S::DotLine},
        {"uldash", S::DashUnderline},    {"uldashd", S::DashDotLine},
        {"uldashdd", S::DashDotDotLine}, {"ulwave", S::WaveUnderline},
        {"ulhwave", S::WaveUnderline},   {"ululdbwave", S::WaveUnderline},
        {"uldb", S::SingleUnderline},    {"ulth", S::SingleUnderline},
        {"ulthd", S::DotLine},           {"ulthdash", S::DashUnderline},
        {"ulthdashd", S::DashDotLine},   {"ulthdashdd", S::DashDotDotLine},
        {"ulthldash", S::DashUnderline}, {"ulldash", S::DashUnderline},
        {"ulw", S::SingleUnderline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const QByteArray word = QByteArray("\\") + c.word;
        RichTextBox box;
        ASSERT_TRUE(box.loadRtf("{\\rtf1 a{" + word + " under}{" + word + "0 off}{" + word + "\\ulnone  none}}"));
        ASSERT_EQ(box.plainText(), u"aunderoff none"_qs);
        const QTextDocument& doc = *box.document();
        const auto styleAt = [&](int position) {
            QTextCursor cursor(const_cast<QTextDocument*>(&doc));
            cursor.setPosition(position + 1);
            return cursor.charFormat().underlineStyle();
        };
        EXPECT_EQ(styleAt(0), S::NoUnderline);
        EXPECT_EQ(styleAt(1), c.style);
        EXPECT_EQ(styleAt(6), S::NoUnderline) << "the word with 0 ends it";
        EXPECT_EQ(styleAt(10), S::NoUnderline) << "\\ulnone ends it";
        const QByteArray rtf = box.toRtf();
        EXPECT_TRUE(rtf.contains(word + " under\\ulnone ")) << rtf.constData();
        RichTextBox again;
        ASSERT_TRUE(again.loadRtf(rtf));
        EXPECT_EQ(again.toRtf(), rtf);
    }
    // Text that Qt alone underlined (the answer key's marks) is written in its Qt style.
    RichTextBox box;
    box.setPlainText(QStringLiteral("dots"));
    QTextCursor cursor(box.document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat dotted;
    dotted.setUnderlineStyle(S::DotLine);
    cursor.mergeCharFormat(dotted);
    EXPECT_TRUE(box.toRtf().contains("\\uld dots")) << box.toRtf().constData();
}

// Formatting that comes from the style sheet, under the control words that follow it.
TEST(RtfReader, StylesGiveTheirFormatting)
{
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf(
        R"({\rtf1{\fonttbl{\f0 Times New Roman;}{\f1 Arial;}}{\colortbl;\red192\green0\blue0;})"
        R"({\stylesheet{\f0\fs24 Normal;}{\s1\b\f1\fs32\sbasedon0 heading 1;}{\*\cs15\additive\b\cf1 Strong;})"
        R"({\*\cs16\additive\i\ul\sbasedon15 Strong Emphasis;}{\*\ts11\b Table;}})"
        R"(\pard\plain\s1 Head\par\pard\plain\s0 alpha {\cs15 strong} {\cs15\b0 unbold} {\cs16 both} {\cs99 unknown} plain})"));
    const QString text = box.plainText();
    ASSERT_EQ(text, u"Head\nalpha strong unbold both unknown plain"_qs);
    struct Case {
        const char* word;
        bool bold, italic, underline;
        const char* font;
        double size;
        quint32 color;
    };
    const Case cases[] = {
        {"Head", true, false, false, "Arial", 16, 0},
        {"alpha", false, false, false, "Times New Roman", 12, 0},
        {"strong", true, false, false, "Times New Roman", 12, 0x0000C0},
        {"unbold", false, false, false, "Times New Roman", 12, 0x0000C0},
        {"both", true, true, true, "Times New Roman", 12, 0x0000C0},
        {"unknown", false, false, false, "Times New Roman", 12, 0},
        {"plain", false, false, false, "Times New Roman", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const auto f = formatAt(box, int(text.indexOf(QLatin1String(c.word))), int(strlen(c.word)));
        EXPECT_EQ(f.bold, c.bold);
        EXPECT_EQ(f.italic, c.italic);
        EXPECT_EQ(f.underline, c.underline);
        EXPECT_EQ(f.fontName, QString::fromLatin1(c.font));
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(bgrOf(f), c.color);
    }
}

TEST(RtfReader, CapitalsAreKeptAndWrittenBack)
{
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf(R"({\rtf1 {\scaps Small} {\caps all} {\caps\caps0 mixed}})"));
    ASSERT_EQ(box.plainText(), u"Small all mixed"_qs) << "the letters stay as written";
    const auto capsAt = [&](int position) {
        QTextCursor cursor(box.document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().fontCapitalization();
    };
    EXPECT_EQ(capsAt(0), QFont::SmallCaps);
    EXPECT_EQ(capsAt(6), QFont::AllUppercase);
    EXPECT_EQ(capsAt(10), QFont::MixedCase);
    const QByteArray rtf = box.toRtf();
    EXPECT_TRUE(rtf.contains("\\scaps Small\\scaps0  \\caps all\\caps0  mixed")) << rtf.constData();
}

// A picture is no character of the plain text; positions, selections and marks go past it.
TEST(RtfReader, PicturesAreNoCharactersOfThePlainText)
{
    const QByteArray hex = pngBytes(2, 2, Qt::blue).toHex();
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf("{\\rtf1 one {\\pict\\pngblip " + hex + "}two\\par{\\pict\\pngblip " + hex
                            + "}{\\pict\\pngblip " + hex + "}three four}"));
    const QString text = box.plainText();
    ASSERT_EQ(text, u"one two\nthree four"_qs);
    EXPECT_EQ(box.length(), text.size());
    struct Case {
        const char* word;
    };
    for (const Case c : {Case{"one"}, Case{"two"}, Case{"three"}, Case{"four"}}) {
        SCOPED_TRACE(c.word);
        const int at = int(text.indexOf(QLatin1String(c.word)));
        box.select(at, int(strlen(c.word)));
        EXPECT_EQ(box.selectedText(), QLatin1String(c.word));
        EXPECT_EQ(box.selectionStart(), at);
        EXPECT_EQ(box.selectionLength(), int(strlen(c.word)));
        box.setBold(at, int(strlen(c.word)), true);
        EXPECT_EQ(formatAt(box, at, int(strlen(c.word))).bold, true);
        box.setBold(at, int(strlen(c.word)), false);
    }
    box.setBold(int(text.indexOf(u"three"_qs)), 5, true);
    EXPECT_EQ(pictures(*box.document()).size(), 3) << "marks leave the pictures alone";
    box.selectAll();
    EXPECT_EQ(box.selectedText(), text);
    QList<int> clicked;
    QObject::connect(&box, &RichTextBox::clicked, &box, [&](int position) { clicked << position; });
    box.notifyClicked(box.document()->characterCount() - 1);
    EXPECT_EQ(clicked, QList<int>{int(text.size())}) << "a click's document position arrives as a text position";
    box.setPlainText(u"a\uFFFCb"_qs);
    EXPECT_EQ(box.plainText(), u"ab"_qs);
}

// Rows of cells become a table, each cell where its right edge puts it among the edges of all
// rows; the plain text keeps a tab between the cells of a row and a line feed before each row
// and after the table (a table stands on lines of its own: one at the very start of the text
// has an empty line before it, as Qt keeps a paragraph before every table).
TEST(RtfReader, TablesAreTables)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
        QString tables;
    };
    const QByteArray nested =
        R"(\pard\intbl\itap2 b\nestcell c\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}{\nonesttables\par})";
    const Case cases[] = {
        {"rows of cells",
         R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\trowd\cellx1000\cellx2000\intbl c\cell d\cell\row\pard after})",
         u"\na\tb\nc\td\nafter"_qs, u"2x2 a|b/c|d"_qs},
        {"the paragraph break before a table is the table's",
         R"({\rtf1 before\par\trowd\cellx1000\intbl a\cell\row\pard after})", u"before\na\nafter"_qs, u"1x1 a"_qs},
        {"an empty paragraph before a table stays, the table in a paragraph of its own",
         R"({\rtf1 before\par\par\trowd\cellx1000\intbl a\cell\row\pard after})", u"before\n\n\na\nafter"_qs,
         u"1x1 a"_qs},
        {"paragraphs in a cell", R"({\rtf1\trowd\cellx1000\cellx2000\intbl one\par two\cell b\cell\row\pard})",
         u"\none\ntwo\tb\n"_qs, u"1x2 one\ntwo|b"_qs},
        {"merged across (clmgf, clmrg)",
         R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\cellx3000\intbl wide\cell\cell c\cell\row)"
         R"(\trowd\cellx1000\cellx2000\cellx3000\intbl d\cell e\cell f\cell\row\pard})",
         u"\nwide\tc\nd\te\tf\n"_qs, u"2x3 wide{1x2}|c/d|e|f"_qs},
        {"a wide cell over the edges of other rows (LibreOffice's merged cells)",
         R"({\rtf1\trowd\cellx2000\cellx3000\intbl wide\cell c\cell\row)"
         R"(\trowd\cellx1000\cellx2000\cellx3000\intbl d\cell e\cell f\cell\row\pard})",
         u"\nwide\tc\nd\te\tf\n"_qs, u"2x3 wide{1x2}|c/d|e|f"_qs},
        {"rows whose edges differ",
         R"({\rtf1\trowd\cellx1000\cellx2000\cellx3000\intbl a\cell b\cell c\cell\row)"
         R"(\trowd\cellx1500\cellx3000\intbl d\cell e\cell\row\pard})",
         u"\na\tb\tc\nd\te\n"_qs, u"2x4 a|b{1x2}|c/d{1x2}|e{1x2}"_qs},
        {"a row's last cell reaches the table's right edge; an edge no cell ends at is none",
         R"({\rtf1\trowd\cellx3000\intbl wide\cell\row\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row)"
         R"(\trowd\cellx500\clmrg\cellx1000\cellx3000\intbl c\cell\cell d\cell\row\pard})",
         u"\nwide\na\tb\nc\td\n"_qs, u"3x2 wide{1x2}/a|b/c|d"_qs},
        {"merged down (clvmgf, clvmrg)",
         R"({\rtf1\trowd\clvmgf\cellx1000\cellx2000\intbl tall\cell b\cell\row)"
         R"(\trowd\clvmrg\cellx1000\cellx2000\intbl\cell d\cell\row\pard})",
         u"\ntall\tb\nd\n"_qs, u"2x2 tall{2x1}|b/d"_qs},
        {"a merged cell's own text goes into the cell it is part of",
         R"({\rtf1\trowd\clvmgf\cellx1000\cellx2000\intbl tall\cell b\cell\row)"
         R"(\trowd\clvmrg\cellx1000\cellx2000\intbl more\cell d\cell\row\pard})",
         u"\ntall\nmore\tb\nd\n"_qs, u"2x2 tall\nmore{2x1}|b/d"_qs},
        {"a nested table (Word, LibreOffice)",
         R"({\rtf1\trowd\cellx2000\cellx4000\intbl a\cell)" + nested + R"(\pard\intbl d\cell\row\pard e})",
         u"\na\t\nb\tc\nd\ne"_qs, u"1x2 a|\nb\tc\nd; 1x2 b|c"_qs},
        {"a nested table after a paragraph of its cell",
         R"({\rtf1\trowd\cellx2000\intbl a\par)" + nested + R"(\pard\intbl\cell\row\pard})", u"\na\nb\tc\n\n"_qs,
         u"1x1 a\nb\tc\n; 1x2 b|c"_qs},
        {"text in a nested row definition closed too late",
         R"({\rtf1\trowd\cellx2000\cellx4000\intbl a\cell\pard\intbl\itap2 b\nestcell)"
         R"({\*\nesttableprops\trowd\cellx1000\nestrow\pard\intbl late\cell}\row\pard e})",
         u"\na\t\nb\nlate\ne"_qs, u"1x2 a|\nb\nlate; 1x1 b"_qs},
        {"text after the last cell mark is a cell", R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\row\pard})",
         u"\na\tb\n"_qs, u"1x2 a|b"_qs},
        {"empty cells at the end of a row are cells",
         R"({\rtf1\trowd\cellx1000\cellx2000\cellx3000\intbl a\cell\cell\cell\row\pard})", u"\na\t\t\n"_qs,
         u"1x3 a||"_qs},
        {"a row without a definition", R"({\rtf1\intbl a\cell\cell c\cell\row\pard})", u"\na\t\tc\n"_qs,
         u"1x3 a||c"_qs},
        {"a paragraph still in the table after a row is a row", R"({\rtf1\intbl a\cell\row b})", u"\na\nb\n"_qs,
         u"2x1 a/b"_qs},
        {"a table the file does not end", R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b)", u"\na\tb\n"_qs,
         u"1x2 a|b"_qs},
        {"cell and row marks outside a table are a tab and a line end", R"({\rtf1 a\cell b\cell\row c})", u"a\tb\nc"_qs,
         u""_qs},
        {"a table in a text box", R"({\rtf1 x{\shp{\*\shpinst{\shptxt\intbl a\cell\row}}} y})", u"x\na\n y"_qs,
         u"1x1 a"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        ASSERT_TRUE(box.loadRtf(c.rtf));
        EXPECT_EQ(box.plainText(), c.text);
        EXPECT_EQ(box.length(), box.plainText().size());
        EXPECT_EQ(tableShapes(*box.document()), c.tables);
    }
}

// An empty paragraph before a table is an empty line, as a word processor shows it: the table
// stands one line lower than straight after the paragraph before, and two empty paragraphs put it
// two lines lower.
TEST(RtfReader, AnEmptyParagraphBeforeATableIsAnEmptyLine)
{
    const auto tableTop = [](const QByteArray& breaks) {
        RichTextBox box;
        EXPECT_TRUE(
            box.loadRtf("{\\rtf1\\fs24 before" + breaks + "\\trowd\\cellx1000\\intbl a\\cell\\row\\pard after}"));
        const QTextDocument* doc = box.document();
        const QList<QTextFrame*> frames = doc->rootFrame()->childFrames();
        return frames.isEmpty() ? -1.0 : doc->documentLayout()->frameBoundingRect(frames.first()).top();
    };
    const double straight = tableTop("\\par"), oneLine = tableTop("\\par\\par"), twoLines = tableTop("\\par\\par\\par");
    ASSERT_GE(straight, 0);
    EXPECT_GT(oneLine - straight, 10);
    EXPECT_NEAR(twoLines - oneLine, oneLine - straight, 0.5);
}

// What a table looks like: its cells' text formats and paragraphs, borders (the table's own
// when every side of every cell has the same one), background, vertical alignment, alignment,
// padding and column widths (fixed, or shares of a relative width).
// An empty paragraph takes the format of its mark (the \par or the cell end after it), which
// sets its height. At a cell's start that mark is the cell's own: the cell keeps its span and
// borders, whether the table is read from the file or the text is read into a cell (as into the
// word bank's box).
TEST(RtfReader, EmptyParagraphsInCellsTakeTheirMarksAndKeepTheirCells)
{
    const auto firstTable = [](const RichTextBox& box) {
        return qobject_cast<QTextTable*>(box.document()->rootFrame()->childFrames().value(0));
    };
    RichTextBox read;
    ASSERT_TRUE(read.loadRtf(R"({\rtf1\trowd\clmgf\clbrdrt\brdrs\brdrw15\cellx2000\clmrg\cellx4000)"
                             R"(\pard\intbl\fs36\par\fs24 x\cell\cell\row)"
                             R"(\trowd\cellx2000\cellx4000\pard\intbl a\cell b\cell\row\pard})"));
    const QTextTable* table = firstTable(read);
    ASSERT_TRUE(table);
    const QTextTableCell cell = table->cellAt(0, 0);
    EXPECT_EQ(cell.columnSpan(), 2);
    EXPECT_DOUBLE_EQ(cell.format().toTableCellFormat().topBorder(), 1.0);
    EXPECT_EQ(cell.firstCursorPosition().block().charFormat().fontPointSize(), 18.0);

    // An empty last paragraph ends at its cell's end, in the format in force there; written and
    // read again, the file is the same.
    RichTextBox ended;
    ASSERT_TRUE(ended.loadRtf(R"({\rtf1\trowd\cellx2000\cellx4000\pard\intbl a\par\fs36\cell b\cell\row\pard})"));
    const QTextTable* endedTable = firstTable(ended);
    ASSERT_TRUE(endedTable);
    EXPECT_EQ(endedTable->cellAt(0, 0).lastCursorPosition().block().charFormat().fontPointSize(), 18.0);
    RichTextBox again;
    ASSERT_TRUE(again.loadRtf(ended.toRtf()));
    EXPECT_EQ(again.toRtf(), ended.toRtf());

    RichTextBox into;
    QTextCursor cursor(into.document());
    QTextTableFormat boxed;
    boxed.setBorder(1);
    boxed.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    QTextTableCellFormat padded;
    padded.setPadding(4);
    QTextTable* made = cursor.insertTable(1, 1, boxed);
    made->cellAt(0, 0).setFormat(padded);
    into.setCaret(made->cellAt(0, 0).firstPosition());
    ASSERT_TRUE(into.insertRtf(R"({\rtf1\fs36\par\fs24 Word Bank:})"));
    const QTextTable* kept = firstTable(into);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->cellAt(0, 0).format().toTableCellFormat().topPadding(), 4.0);
    EXPECT_TRUE(into.plainText().contains(u"Word Bank:"_qs));
}

TEST(RtfReader, TableCellsKeepTheirLook)
{
    const QByteArray box4 =
        R"(\clbrdrt\brdrs\brdrw15\clbrdrl\brdrs\brdrw15\clbrdrb\brdrs\brdrw15\clbrdrr\brdrs\brdrw15)";
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf(
        R"({\rtf1{\fonttbl{\f0 Times;}{\f1 Arial;}}{\colortbl;\red0\green0\blue0;\red255\green255\blue0;\red0\green0\blue255;})"
        R"(\trowd\trgaph90\trqc\clbrdrt\brdrs\brdrw30\brdrcf3\clbrdrb\brdrdb\brdrw15\clcbpat2\clvertalc\cellx1500)"
        R"(\clbrdrl\brdrdot\brdrw15\clvertalb\cellx4500\pard\intbl\qc{\b bold} {\i\f1 it}\cell plain\cell\row\pard\par)"
        R"(\trowd\trftsWidth2\trwWidth2500)"
        + box4 + R"(\cellx1000)" + box4
        + R"(\cellx4000\pard\intbl a\cell b\cell\row)"
          R"(\trowd\trftsWidth2\trwWidth2500)"
        + box4 + R"(\cellx1000)" + box4
        + R"(\cellx4000\pard\intbl c\cell d\cell\row\pard\par)"
          R"(\trowd\cellx16384\cellx65536\pard\intbl e\cell f\cell\row\pard})"));
    ASSERT_EQ(tableShapes(*box.document()), u"1x2 bold it|plain; 2x2 a|b/c|d; 1x2 e|f"_qs);
    QList<QTextTable*> tables;
    for (QTextFrame* f : box.document()->rootFrame()->childFrames())
        tables << qobject_cast<QTextTable*>(f);
    const QString text = box.plainText();
    const auto formatOf = [&](const char* word) {
        return formatAt(box, int(text.indexOf(QLatin1String(word))), int(strlen(word)));
    };
    EXPECT_EQ(formatOf("bold").bold, true);
    EXPECT_EQ(formatOf("it").italic, true);
    EXPECT_EQ(formatOf("it").fontName, u"Arial"_qs);
    EXPECT_EQ(formatOf("plain").bold, false);
    box.setCaret(int(text.indexOf(u"bold"_qs)));
    EXPECT_EQ(alignmentCode(box), 2) << "a cell's paragraph keeps its alignment";

    // Cells with borders of their own keep them; the table then has none.
    const QTextTableFormat own = tables[0]->format();
    EXPECT_EQ(own.border(), 0.0);
    EXPECT_EQ(own.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(own.cellPadding(), 6.0) << "90 twips";
    EXPECT_EQ(own.columnWidthConstraints(), (QList<QTextLength>{QTextLength(QTextLength::FixedLength, 100),
                                                                QTextLength(QTextLength::FixedLength, 200)}));
    const QTextTableCellFormat yellow = tables[0]->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(yellow.background().color(), QColor(Qt::yellow));
    EXPECT_EQ(yellow.verticalAlignment(), QTextCharFormat::AlignMiddle);
    EXPECT_DOUBLE_EQ(yellow.topBorder(), 2.0) << "30 twips";
    EXPECT_EQ(yellow.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(yellow.topBorderBrush().color(), QColor(Qt::blue));
    EXPECT_EQ(yellow.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
    EXPECT_FALSE(yellow.hasProperty(QTextFormat::TableCellLeftBorder)) << "it has no left border";
    const QTextTableCellFormat next = tables[0]->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_EQ(next.leftBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
    EXPECT_EQ(next.verticalAlignment(), QTextCharFormat::AlignBottom);
    EXPECT_FALSE(next.background().style() != Qt::NoBrush);

    // The same border everywhere is the table's own; a relative width is shared out.
    const QTextTableFormat boxed = tables[1]->format();
    EXPECT_DOUBLE_EQ(boxed.border(), 1.0);
    EXPECT_EQ(boxed.borderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_TRUE(boxed.borderCollapse());
    EXPECT_FALSE(tables[1]->cellAt(1, 1).format().hasProperty(QTextFormat::TableCellTopBorder));
    EXPECT_EQ(boxed.width(), QTextLength(QTextLength::PercentageLength, 50));
    EXPECT_EQ(boxed.columnWidthConstraints(), (QList<QTextLength>{QTextLength(QTextLength::PercentageLength, 25),
                                                                  QTextLength(QTextLength::PercentageLength, 75)}));

    // Cells wider than any page (LibreOffice writes a table of relative width so) share the
    // text line in their proportions.
    const QTextTableFormat wide = tables[2]->format();
    EXPECT_EQ(wide.width(), QTextLength(QTextLength::PercentageLength, 100));
    EXPECT_EQ(wide.columnWidthConstraints(), (QList<QTextLength>{QTextLength(QTextLength::PercentageLength, 25),
                                                                 QTextLength(QTextLength::PercentageLength, 75)}));

    // Rows whose edges differ in more places than a table has columns share the line equally,
    // column by column, as the writer writes them back.
    QByteArray many = "{\\rtf1";
    for (const int offset : {0, 50}) {
        many += "\\trowd";
        for (int c = 1; c <= 40; ++c)
            many += "\\cellx" + QByteArray::number(c * 200 + offset);
        many += "\\intbl " + QByteArray("x\\cell ").repeated(40) + "\\row";
    }
    RichTextBox shared;
    ASSERT_TRUE(shared.loadRtf(many + "\\pard}"));
    const auto* equal = qobject_cast<QTextTable*>(shared.document()->rootFrame()->childFrames().value(0));
    ASSERT_TRUE(equal);
    EXPECT_EQ(equal->columns(), 40);
    EXPECT_EQ(equal->format().width(), QTextLength(QTextLength::PercentageLength, 100));
    EXPECT_EQ(equal->format().columnWidthConstraints(),
              QList<QTextLength>(40, QTextLength(QTextLength::PercentageLength, 2.5)));
}

// A table in a cell keeps its widths when it fits there; one wider than its cell (LibreOffice
// writes some so) is narrowed to the cell, its columns in their proportions, so that the table
// around it stays as wide as its own widths say and no wider than the page.
TEST(RtfReader, ATableInANarrowerCellIsNarrowedToFit)
{
    const auto nestedIn = [](int outerEdge, int innerEdge) {
        return "\\trowd\\trgaph60\\cellx" + QByteArray::number(outerEdge)
               + "\\pard\\intbl\\pard\\intbl\\itap2 a\\nestcell b\\nestcell"
                 "{\\*\\nesttableprops\\trowd\\trgaph60\\cellx"
               + QByteArray::number(innerEdge / 4) + "\\cellx" + QByteArray::number(innerEdge)
               + "\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\cell\\row\\pard\\par";
    };
    const struct {
        int outer, inner;     // right edges, twips
        QList<double> widths; // the inner table's columns, pixels
    } cases[] = {
        {3000, 2400, {40, 120}}, // fits: kept
        {3000, 4000, {47, 141}}, // 4000 twips in the 2820 the cell's padding and borders leave
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        RichTextBox box;
        ASSERT_TRUE(box.loadRtf("{\\rtf1 " + nestedIn(c.outer, c.inner) + "}"));
        box.document()->setTextWidth(2000);
        const QList<QTextFrame*> frames = box.document()->rootFrame()->childFrames();
        ASSERT_EQ(frames.size(), 1);
        auto* outer = qobject_cast<QTextTable*>(frames.first());
        ASSERT_TRUE(outer);
        ASSERT_EQ(outer->childFrames().size(), 1);
        auto* inner = qobject_cast<QTextTable*>(outer->childFrames().first());
        ASSERT_TRUE(inner);
        QList<double> widths;
        for (const QTextLength& l : inner->format().columnWidthConstraints()) {
            EXPECT_EQ(l.type(), QTextLength::FixedLength);
            widths << l.rawValue();
        }
        EXPECT_EQ(widths, c.widths);
        EXPECT_DOUBLE_EQ(box.document()->documentLayout()->frameBoundingRect(outer).width(), c.outer / 15.0)
            << "the cell takes the table in it without growing";
        RichTextBox again;
        ASSERT_TRUE(again.loadRtf(box.toRtf()));
        EXPECT_EQ(again.toRtf(), box.toRtf()) << "narrowed once, it fits";
    }
}

// A table's marks are characters of the plain text like any other: positions, selections,
// marks and clicks count them, also across cells and beside pictures.
TEST(RtfReader, ATablesMarksAreCharactersOfThePlainText)
{
    const QByteArray hex = pngBytes(2, 2, Qt::blue).toHex();
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf("{\\rtf1 one {\\pict\\pngblip " + hex
                            + "}two\\par\\trowd\\cellx1000\\cellx2000\\intbl three\\cell four {\\pict\\pngblip " + hex
                            + "}five\\cell\\row\\intbl six\\cell\\pard\\intbl\\itap2 seven\\nestcell"
                              "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\pard\\intbl\\cell\\row\\pard eight}"));
    const QString text = box.plainText();
    ASSERT_EQ(text, u"one two\nthree\tfour five\nsix\t\nseven\n\neight"_qs);
    EXPECT_EQ(box.length(), text.size());
    for (const char* word : {"one", "two", "three", "four", "five", "six", "seven", "eight"}) {
        SCOPED_TRACE(word);
        const int at = int(text.indexOf(QLatin1String(word)));
        const int length = int(strlen(word));
        box.select(at, length);
        EXPECT_EQ(box.selectedText(), QLatin1String(word));
        EXPECT_EQ(box.selectionStart(), at);
        box.setBold(at, length, true);
        EXPECT_EQ(formatAt(box, at, length).bold, true);
        EXPECT_EQ(boldCharacters(*box.document()), length) << "no other character";
        box.setBold(at, length, false);
        box.addBold({{at, at + length}});
        EXPECT_EQ(formatAt(box, at, length).bold, true) << "marks put off land on the word too";
        EXPECT_EQ(boldCharacters(*box.document()), length);
        box.setBold(0, box.length(), false);
    }
    box.selectAll();
    EXPECT_EQ(box.selectedText(), text);
    QList<int> clicked;
    QObject::connect(&box, &RichTextBox::clicked, &box, [&](int position) { clicked << position; });
    box.notifyClicked(box.document()->characterCount() - 1);
    EXPECT_EQ(clicked, QList<int>{int(text.size())});
}

// A passage with tables copied into another box (the answer key's copy, the composer's) keeps
// its tables and pictures, character for character, and marks put off land on the same words.
TEST(RtfReader, APassageWithTablesIsCopiedWithThem)
{
    const QByteArray hex = pngBytes(2, 2, Qt::blue).toHex();
    RichTextBox source;
    ASSERT_TRUE(source.loadRtf("{\\rtf1 Read {\\pict\\pngblip " + hex
                               + "}this:\\par\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl\\qc tall\\cell b\\cell\\row"
                                 "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell d {\\pict\\pngblip "
                               + hex + "}\\cell\\row\\pard end}"));
    const QString text = source.plainText();
    ASSERT_EQ(text, u"Read this:\ntall\tb\nd \nend"_qs);
    const int at = int(text.indexOf(u"tall"_qs));
    source.addBold({{at, at + 4}});
    RichTextBox copy;
    copy.setPlainText(u"Key:\n"_qs);
    copy.setCaret(copy.length());
    copy.insertDocument(source);
    EXPECT_EQ(copy.plainText(), u"Key:\n"_qs + text);
    EXPECT_EQ(tableShapes(*copy.document()), tableShapes(*source.document()));
    EXPECT_EQ(pictures(*copy.document()).size(), 2);
    for (const QTextImageFormat& p : pictures(*copy.document()))
        EXPECT_FALSE(copy.document()->resource(QTextDocument::ImageResource, QUrl(p.name())).isNull());
    EXPECT_EQ(formatAt(copy, 5 + at, 4).bold, true);
    EXPECT_EQ(boldCharacters(*copy.document()), 4);
    copy.setCaret(5 + at);
    EXPECT_EQ(alignmentCode(copy), 2) << "the cell's paragraph keeps its alignment";
}
