#include "BoxFormatCodes.h"
#include "TableShape.h"
#include "platform/RichTextBox.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(QUILLORA_SOURCE_DIR "/tests/data/rtf/") + QLatin1String(name);
}

int pictureCount(const QTextDocument& doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            n += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    return n;
}

struct Expect {
    const char* word; // first occurrence in the text; "context |word" picks the word after the context
    bool bold, italic, underline;
    double size;
    const char* font;
    quint32 color;
};

} // namespace

// Files in the style of the word processors teachers use: their body text arrives whole,
// their headers, style sheets, list tables, fields and metadata do not leak into it.
TEST(RtfFixtures, ReadLikeTheirProducersShowThem)
{
    struct Case {
        const char* file;
        QString text;
        int pictures;
        std::vector<Expect> formats;
        std::vector<std::pair<int, int>> alignments; // paragraph index, alignment
        QString tables = {};                         // TableShape.h
    };
    const Case cases[] = {
        {"wordpad.rtf",
         u"The Fox and the Grapes\nA hungry fox saw some fine bunches of grapes hanging from a vine that was trained "
         u"along a high "
         u"trellis, and did his best to reach them by jumping as high as he could into the air.\nBut it was all in "
         u"vain, for they "
         u"were just out of reach: so he gave up trying, and walked away with an air of dignity and unconcern, "
         u"remarking, “I "
         u"thought those grapes were ripe, but I see now they are quite sour.”\n•\tMoral: it is easy to despise what you cannot get.\n"_qs,
         0,
         {{"Fox", true, false, false, 16, "Calibri", 0},
          {"fine", false, false, false, 11, "Calibri", 0x0000FF},
          {"jumping", false, true, false, 11, "Calibri", 0},
          {"all in vain", false, false, true, 11, "Calibri", 0},
          {"Moral", false, false, false, 11, "Calibri", 0xBB4D00}},
         {{0, 2}, {1, 0}}},
        {"word.rtf",
         u"The Water Cycle\nWater evaporates, rises and cools… then it falls as rain – see this "
         u"page.\n·\tEvaporation\n\n"
         u"Stage\tPlace\nВода is water.\n"_qs,
         1,
         {{"Water", true, false, false, 20, "Times New Roman", 0},
          {"evaporates", false, true, false, 12, "Times New Roman", 0},
          {"falls", false, false, true, 12, "Times New Roman", 0},
          {"this page", false, false, true, 12, "Times New Roman", 0xFF0000},
          {"Вода", false, false, false, 12, "Times New Roman Cyr", 0}},
         {{0, 2}, {1, 0}},
         u"1x2 Stage|Place"_qs},
        {"libreoffice.rtf",
         u"The Owl and the Cricket\nOut in a meadow one spring’s day a Cricket was leaping around,\tchirping\tand "
         u"singing.\n"
         u"An Owl flew past. Why not come\n\n"_qs,
         1,
         {{"Owl", true, false, false, 18, "Times New Roman", 0},
          {"a |Cricket", false, true, false, 12, "Times New Roman", 0},
          {"An Owl", false, false, true, 12, "Times New Roman", 0xFF0000},
          {"Why", false, false, false, 10, "Times New Roman", 0}},
         {{0, 2}, {1, 0}, {2, 1}}},
        {"cyrillic.rtf", u"Привет, мир!\nnaïve café\nŽąć\n中文"_qs, 0, {}, {}},
        {"word-bullets.rtf",
         u"The planets closest to the Sun:\n•\tMercury\n•\tVenus\n•\tEarth → home\nAngles: α + β ≥ π\n•\tWordPad item\n"
         u"•\tOld bullet\n1.\tFirst\n2.\tSecond\nEnd."_qs,
         0,
         {},
         {}},
        {"macroman.rtf", u"Café crème brûlée, “quoted” • naïve ß €uro\n"_qs, 0, {}, {}},
        {"cp437.rtf", u"Été ça über £5 ño\n"_qs, 0, {}, {}},
        {"shiftjis.rtf", u"日本語 and あい\n本 end\n"_qs, 0, {}, {}},
        {"nested-table.rtf",
         u"Before the table\nOuter one\t\nInner a\tInner b\nOuter tail\nSecond\trow\nAfter the table\n"_qs,
         0,
         {},
         {},
         u"2x2 Outer one|\nInner a\tInner b\nOuter tail/Second|row; 1x2 Inner a|Inner b"_qs},
        {"lo-tables.rtf",
         u"Before the table.\nMerged across\tThird\nMerged down\tBold inside a cell with italic\tFirst "
         u"paragraph\nSecond paragraph\nBeside the inner table\t\nInner one\tInner two\nInner three\tInner "
         u"four\nAfter the inner table\nAfter the table.\n"_qs,
         0,
         {{"Merged", true, false, false, 12, "Liberation Serif", 0},
          {"Bold |inside", true, false, false, 12, "Liberation Serif", 0},
          {"Bold", false, false, false, 12, "Liberation Serif", 0},
          {"italic", false, true, false, 12, "Liberation Serif", 0},
          {"Inner four", false, false, false, 12, "Liberation Serif", 0}},
         {},
         u"3x3 Merged across{1x2}|Third/Merged down{2x1}|Bold inside a cell with italic|First paragraph\nSecond "
         u"paragraph/Beside the inner table|\nInner one\tInner two\nInner three\tInner four\nAfter the inner table; "
         u"2x2 Inner one|Inner two/Inner three|Inner four"_qs},
        {"late-nesttableprops.rtf",
         u"Class timetable\nMonday\t\nReading\tMaths\nArt after lunch\nTuesday\tMusic\nAfter the timetable.\n"_qs,
         0,
         {{"Art", true, false, false, 12, "Times New Roman", 0},
          {"lunch", false, false, false, 12, "Times New Roman", 0}},
         {},
         u"2x2 Monday|\nReading\tMaths\nArt after lunch/Tuesday|Music; 1x2 Reading|Maths"_qs},
        {"mac-word.rtf",
         u"Äpfel und Birnen\nÜber den Fluß fährt die Fähre nach Ærø und Øresund. Crème brûlée à la française "
         u"kostet 5 €. \n“Señor Núñez” sagt: Ça va… — gut! \nÅ, Ç, É, Ñ, Ö, Ü • ÂÊÁ\nEnde."_qs,
         0,
         {{"Äpfel", true, false, false, 16, "Helvetica", 0},
          {"Crème", false, true, false, 12, "Times New Roman", 0},
          {"Å", false, false, false, 12, "Geneva", 0x0000CC}},
         {{0, 2}, {1, 0}}},
        {"lo-bullets.rtf",
         u"Things a seed needs:\n •\tWater\n •\tLight\n •\tWarmth\nParts of a plant:\n •\tRoots\n •\tStem\n "
         u"•\tLeaves\nEnd of the list.\n"_qs,
         0,
         {},
         {}},
        {"themedata.rtf", u"The passage starts here.\nAnd goes on.\n"_qs, 0, {}, {}},
        {"fields.rtf",
         u"Visit the museum today.\nAsk nobody.\n"_qs,
         0,
         {{"museum", false, false, true, 12, "Times New Roman", 0}},
         {}},
        {"textbox-footnote.rtf",
         u"The cat sat1 on a mat2 at home.\nA picture caption\nInside the box\nSecond line\n follows.\nOld box\n"
         u"Last line with a soft hy\u00ADphen.\n"_qs,
         0,
         {},
         {}},
        {"styles.rtf",
         u"Heading\nPlain strong then unbold and both and x.\nA quoted upright line.\nSeen again. Small Caps and all "
         u"caps.\n"
         u"single dotted dash dashdot dashdotdot wave heavywave doublewave double thick thickdotted thickdash "
         u"thickdashdot "
         u"thickdashdotdot thicklongdash longdash words offnone\n"_qs,
         0,
         {{"Heading", true, false, false, 16, "Arial", 0},
          {"Plain", false, false, false, 12, "Times New Roman", 0},
          {"strong", true, false, false, 12, "Times New Roman", 0x0000C0},
          {"unbold", false, false, false, 12, "Times New Roman", 0x0000C0},
          {"both", true, true, true, 12, "Times New Roman", 0x0000C0},
          {"quoted", false, true, false, 12, "Times New Roman", 0},
          {"upright", false, false, false, 12, "Times New Roman", 0},
          {"single", false, false, true, 12, "Times New Roman", 0},
          {"doublewave |double", false, false, true, 12, "Times New Roman", 0},
          {"words", false, false, true, 12, "Times New Roman", 0},
          {"none", false, false, false, 12, "Times New Roman", 0}},
         {}},
        {"lo-formats.rtf",
         u"Underlines: dotted dashed dashdot dashdotdot wavy doubled thick longdash word by word plain.\n"
         u"Styles: a keyword and a term and nothing.\nA quoted paragraph.\n"_qs,
         0,
         {{"keyword", true, false, false, 12, "Liberation Serif", 0},
          {"term", false, true, true, 12, "Liberation Serif", 0},
          {"nothing", false, false, false, 12, "Liberation Serif", 0},
          {"doubled", false, false, true, 12, "Liberation Serif", 0},
          {"thick", false, false, true, 12, "Liberation Serif", 0},
          {"word by word", false, false, true, 12, "Liberation Serif", 0},
          {"plain", false, false, false, 12, "Liberation Serif", 0},
          {"quoted", false, true, false, 12, "Liberation Serif", 0}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RichTextBox box;
        QString error;
        ASSERT_TRUE(box.loadRtfFile(fixture(c.file), &error)) << error.toStdString();
        const QString text = box.plainText();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(pictureCount(*box.document()), c.pictures);
        for (const Expect& e : c.formats) {
            SCOPED_TRACE(e.word);
            const QStringList parts = QString::fromUtf8(e.word).split(u'|');
            const QString context = parts.size() > 1 ? parts[0] : QString(), word = parts.last();
            box.select(int(text.indexOf(context + word) + context.size()), int(word.size()));
            const auto f = box.selectionFormat();
            EXPECT_EQ(f.bold, e.bold);
            EXPECT_EQ(f.italic, e.italic);
            EXPECT_EQ(f.underline, e.underline);
            EXPECT_EQ(f.size, e.size);
            EXPECT_EQ(f.fontName, QString::fromUtf8(e.font));
            EXPECT_EQ(bgrOf(f), e.color);
        }
        for (const auto& [paragraph, alignment] : c.alignments) {
            box.setCaret(box.document()->findBlockByNumber(paragraph).position());
            EXPECT_EQ(alignmentCode(box), alignment) << "paragraph " << paragraph;
        }
        EXPECT_EQ(tableShapes(*box.document()), c.tables);
    }
}

TEST(RtfFixtures, ShippedHelpDocumentsRead)
{
    for (const char* name : {"help.rtf", "help2.rtf"}) {
        RichTextBox box;
        QString error;
        EXPECT_TRUE(box.loadRtfFile(QStringLiteral(QUILLORA_SOURCE_DIR "/data/") + QLatin1String(name), &error))
            << name;
        EXPECT_FALSE(box.plainText().trimmed().isEmpty()) << name;
    }
}

// Every input the fuzzer was seeded with or ever found a fault with is replayed here.
TEST(RtfFixtures, FuzzCorpusReadsWithoutFault)
{
    const QDir corpus(QStringLiteral(QUILLORA_SOURCE_DIR "/fuzz/corpus"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        RichTextBox box;
        if (!box.loadRtf(bytes))
            continue;
        RichTextBox again;
        ASSERT_TRUE(again.loadRtf(box.toRtf()));
        EXPECT_EQ(again.plainText(), box.plainText());
    }
}
