#include "platform/FileLimits.h"
#include "platform/RichTextBox.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/OutputFormats.h"

#include <QPageSize>

#include <gtest/gtest.h>

#include <functional>

using namespace worksheetfiles;

// Each format of the table has its ending, its save dialog and the function that makes its bytes,
// and those bytes are a file of that format.
TEST(OutputFormats, EachFormatHasItsDialogAndMakesItsKindOfFile)
{
    const struct {
        const char* ending;
        QString title;
        const char* startsWith;
        const char* holds; // further bytes that tell the kind
    } expected[] = {
        {".rtf", kSaveTitle, "{\\rtf1", "A worksheet"},
        {".pdf", kPdfTitle, "%PDF-", "%%EOF"},
        // A zip whose first entry names the kind, as OpenDocument asks.
        {".odt", kOdtTitle, "PK\x03\x04", "mimetypeapplication/vnd.oasis.opendocument.text"},
    };
    ASSERT_EQ(outputFormats().size(), std::size(expected)) << "every format is checked here";
    RichTextBox box;
    box.setPlainText(QStringLiteral("A worksheet"));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const OutputFormat& format = outputFormats()[i];
        SCOPED_TRACE(format.ending.toStdString());
        EXPECT_EQ(format.ending, QLatin1String(expected[i].ending));
        EXPECT_EQ(format.title, expected[i].title);
        EXPECT_TRUE(format.filter.endsWith(QLatin1Char('*') + format.ending)) << format.filter.toStdString();
        EXPECT_EQ(&outputFormat(format.ending), &format);
        QByteArray bytes;
        QString error;
        ASSERT_TRUE(format.bytesOf(box, &bytes, &error)) << error.toStdString();
        EXPECT_TRUE(bytes.startsWith(expected[i].startsWith));
        EXPECT_TRUE(bytes.contains(expected[i].holds));
    }
}

// A name asks for the format of its ending in any letter case; any other name is saved as RTF
// (the name kept as it is), and both files are named by the format's ending.
TEST(OutputFormats, ANameAsksForTheFormatOfItsEnding)
{
    const struct {
        const char* name;
        const char* ending;
        const char* sheet;
        const char* key;
    } cases[] = {
        {"/w/x.pdf", ".pdf", "/w/x.pdf", "/w/x(Answer Key).pdf"},
        {"/w/X.PDF", ".pdf", "/w/X.PDF", "/w/X(Answer Key).pdf"},
        {"/w/x.Odt", ".odt", "/w/x.Odt", "/w/x(Answer Key).odt"},
        {"/w/x", ".rtf", "/w/x.rtf", "/w/x(Answer Key).rtf"},
        {"/w/x.rtf", ".rtf", "/w/x.rtf", "/w/x(Answer Key).rtf"},
        {"/w/x.txt", ".rtf", "/w/x.txt", "/w/x.txt(Answer Key).rtf"},
        {"/w/x.pdf.rtf", ".rtf", "/w/x.pdf.rtf", "/w/x.pdf(Answer Key).rtf"},
        {"/w/pdf", ".rtf", "/w/pdf.rtf", "/w/pdf(Answer Key).rtf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OutputFormat& format = formatForName(QString::fromUtf8(c.name));
        EXPECT_EQ(format.ending, QLatin1String(c.ending));
        const QString sheet = worksheetPath(QString::fromUtf8(c.name), format.ending);
        EXPECT_EQ(sheet, QString::fromUtf8(c.sheet));
        EXPECT_EQ(companionPath(sheet, format.ending), QString::fromUtf8(c.key));
    }
}

// A worksheet file is opened only up to filelimits::kWorksheetBytes. Every worksheet and key made
// from the longest passage must fit under it: written, a byte of the passage may take at most
// fifteen bytes (the rest of the limit is room for heads, questions and pictures). Passages that
// are the worst for the writer: nothing but line breaks, characters outside the basic plane,
// formats that change at every character, paragraph formats given once and written for every
// paragraph, and a key with every other word marked.
TEST(WorksheetSize, EveryWorksheetOfTheLongestPassageFitsUnderTheOpeningLimit)
{
    constexpr qint64 kMostPerByte = 15;
    static_assert(kMostPerByte * filelimits::kPassageBytes + 10 * filelimits::kMegabyte <= filelimits::kWorksheetBytes);
    struct Case {
        const char* name;
        QByteArray passage; // its bytes as the file or clipboard gives them
        std::function<void(PassageBoxes&)> load;
        std::function<void(PassageBoxes&)> options;
    };
    const QByteArray breaks(4000, '\n');
    const QByteArray astral = QStringLiteral("\U0001F600").toUtf8().repeated(2000);
    const QByteArray toggles = "{\\rtf1\\ansi " + QByteArray("\\b a\\b0 a").repeated(2000) + "}";
    const QByteArray paragraphs = "{\\rtf1\\ansi\\qc\\li720\\fi360 " + QByteArray("a\\par ").repeated(1000) + "}";
    const QByteArray words = QByteArray("a ").repeated(4000);
    const Case cases[] = {
        {"line breaks", breaks, [&](PassageBoxes& b) { b.setPlainPassage(QString::fromUtf8(breaks)); }, {}},
        {"astral characters", astral, [&](PassageBoxes& b) { b.setPlainPassage(QString::fromUtf8(astral)); }, {}},
        {"formats at every character", toggles, [&](PassageBoxes& b) { ASSERT_TRUE(b.loadPassageRtf(toggles)); }, {}},
        {"paragraph formats carried to every paragraph",
         paragraphs,
         [&](PassageBoxes& b) { ASSERT_TRUE(b.loadPassageRtf(paragraphs)); },
         {}},
        {"every other word marked", words, [&](PassageBoxes& b) { b.setPlainPassage(QString::fromUtf8(words)); },
         [](PassageBoxes& b) { BlankEveryNth(b, QStringLiteral("2nd")); }},
    };
    TestServices s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const WorksheetType type : {WorksheetType::Cloze, WorksheetType::Comprehension}) {
            const auto written = [&](bool withPassage) {
                PassageBoxes boxes;
                if (withPassage) {
                    c.load(boxes);
                    if (c.options)
                        c.options(boxes);
                }
                RichTextBox quiz, answers;
                ComposeWorksheet(type, boxes.PrevBox, boxes.OrigBox, quiz, answers, {}, {});
                return std::max(quiz.toRtf().size(), answers.toRtf().size());
            };
            const qsizetype growth = written(true) - written(false);
            EXPECT_LE(growth, kMostPerByte * c.passage.size())
                << growth / double(c.passage.size()) << " bytes written for a byte of the passage";
        }
    }
}
