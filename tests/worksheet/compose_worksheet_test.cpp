#include "worksheet/ComposeWorksheet.h"

#include "platform/RichTextBox.h"
#include "platform/WorksheetPage.h"
#include "platform/rtf/DocumentPictures.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "worksheet/DocumentParagraphs.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kTimes = QStringLiteral("Times New Roman");

struct Composed {
    RichTextBox QuizBox;
    RichTextBox AnswerBox;
};

void compose(WorksheetType type, PassageBoxes& passage, Composed& out, const QStringList& questions = {},
             const AutoClipArt& clipArt = {})
{
    ComposeWorksheet(type, passage.PrevBox, passage.OrigBox, out.QuizBox, out.AnswerBox, questions, clipArt);
}

QList<Paragraph> rowsOf(RichTextBox& box) { return paragraphsOf(*box.document()); }

// Pictures are no characters of the box's plain text; the document's own text shows them.
int pictureCount(RichTextBox& box)
{
    return int(box.document()->toPlainText().count(QChar::ObjectReplacementCharacter));
}

} // namespace

TEST(ComposeWorksheet, FixedTextsAreExact)
{
    const QString line = nameDateLine();
    EXPECT_EQ(line.size(), 96);
    EXPECT_EQ(line, QStringLiteral("Name") + QString(36, u'_') + QString(29, u' ') + QStringLiteral("Date")
                        + QString(23, u'_'));

    struct Case {
        WorksheetType type;
        const char* title; // without its padding
        int padding;
        const char* keyHeading;
    };
    const Case cases[] = {
        {WorksheetType::Cloze, "CLOZE Worksheet", 15, "CLOZE Practice Worksheet (Answer Key)"},
        {WorksheetType::Proofreading, "Proofreading Worksheet", 15, "Proofreading Practice Worksheet (Answer Key)"},
        {WorksheetType::Comprehension, "Reading Comprehension Worksheet", 11,
         "Reading Comprehension Practice Worksheet (Answer Key)"},
    };
    for (const Case& c : cases) {
        const WorksheetTexts& texts = worksheetTexts(c.type);
        const QString pad(c.padding, u' ');
        EXPECT_EQ(texts.title, pad + QLatin1String(c.title) + pad) << c.title;
        EXPECT_EQ(texts.keyHeading, QLatin1String(c.keyHeading));
        EXPECT_TRUE(texts.directions.startsWith(QStringLiteral("Directions:  "))) << c.title;
        EXPECT_NE(texts.directions[13], u' ') << c.title;
    }
}

TEST(ComposeWorksheet, WorksheetKindsMapToTypes)
{
    EXPECT_EQ(worksheetTypeOf(SheetKind(1)), WorksheetType::Cloze);
    EXPECT_EQ(worksheetTypeOf(SheetKind(2)), WorksheetType::Proofreading);
    EXPECT_EQ(worksheetTypeOf(SheetKind(3)), WorksheetType::Comprehension);
    EXPECT_EQ(worksheetTypeOf(SheetKind(99)), std::nullopt);
    EXPECT_EQ(worksheetTypeOf(SheetKind(0)), std::nullopt);
}

// Each kind's worksheet and key, paragraph by paragraph, over a plain two-paragraph passage.
TEST(ComposeWorksheet, HeadsAndPassageParagraphByParagraph)
{
    for (WorksheetType type : {WorksheetType::Cloze, WorksheetType::Proofreading, WorksheetType::Comprehension}) {
        const WorksheetTexts& t = worksheetTexts(type);
        PassageBoxes passage;
        passage.setPlainPassage(QStringLiteral("Owls hunt at night.\nThey sleep by day."));
        Composed out;
        compose(type, passage, out);

        const QList<Paragraph> worksheet{
            formattedRow(nameDateLine(), 2, kTimes, 12, false, false, false),
            formattedRow(t.title, 2, kTimes, 20, true, false, false),
            plainRow({}, 2),
            formattedRow(t.directions, 2, kTimes, 10, false, true, false),
            plainRow({}, 2),
            plainRow({}, 2),
            formattedRow(QStringLiteral("Owls hunt at night."), 0, kTimes, 12, false, false, false),
            formattedRow(QStringLiteral("They sleep by day."), 0, kTimes, 12, false, false, false),
        };
        const QList<Paragraph> key{
            formattedRow(t.keyHeading, 2, kTimes, 20, true, false, false),
            plainRow({}, 2),
            formattedRow(t.keyNote, 2, kTimes, 10, false, true, false),
            plainRow({}, 2),
            plainRow({}, 2),
            plainRow({}, 2),
            formattedRow(QStringLiteral("Owls hunt at night."), 0, kTimes, 12, false, false, false),
            formattedRow(QStringLiteral("They sleep by day."), 0, kTimes, 12, false, false, false),
        };
        const QList<Paragraph> worksheetRows = rowsOf(out.QuizBox), keyRows = rowsOf(out.AnswerBox);
        ASSERT_GE(worksheetRows.size(), worksheet.size()) << t.title.toStdString();
        ASSERT_GE(keyRows.size(), key.size()) << t.title.toStdString();
        for (int i = 0; i < worksheet.size(); ++i)
            EXPECT_EQ(worksheetRows[i], worksheet[i]) << t.title.toStdString() << " worksheet paragraph " << i + 1;
        for (int i = 0; i < key.size(); ++i)
            EXPECT_EQ(keyRows[i], key[i]) << t.title.toStdString() << " key paragraph " << i + 1;
        if (type != WorksheetType::Comprehension) {
            EXPECT_EQ(worksheetRows.size(), worksheet.size());
            EXPECT_EQ(keyRows.size(), key.size());
        }

        EXPECT_EQ(out.QuizBox.selectionStart(), 0);
        EXPECT_EQ(out.QuizBox.selectionLength(), 0);
        EXPECT_EQ(out.AnswerBox.selectionStart(), 0);
        // The passage boxes keep their text.
        EXPECT_EQ(passage.PrevBox.plainText(), QStringLiteral("Owls hunt at night.\nThey sleep by day."));
    }
}

TEST(ComposeWorksheet, ComposingAgainReplacesBothDocuments)
{
    PassageBoxes passage;
    passage.setPlainPassage(QStringLiteral("Short."));
    Composed out;
    compose(WorksheetType::Cloze, passage, out);
    const QString first = out.QuizBox.plainText(), firstKey = out.AnswerBox.plainText();
    compose(WorksheetType::Cloze, passage, out);
    EXPECT_EQ(out.QuizBox.plainText(), first);
    EXPECT_EQ(out.AnswerBox.plainText(), firstKey);
}

// Making a worksheet of a long passage reports its work from start to end, in steps, whether
// the passage came as plain text or was read from a file; the key's bold is part of it.
TEST(ComposeWorksheet, ALongPassageReportsItsWork)
{
    QString text;
    for (int i = 0; i < 9000; ++i)
        text += QStringLiteral("Line %1 of a long passage about owls.\n").arg(i);
    struct Case {
        const char* name;
        bool fromFile;
    };
    for (const Case c : {Case{"plain text", false}, Case{"read from a file", true}}) {
        SCOPED_TRACE(c.name);
        PassageBoxes passage;
        if (c.fromFile) {
            RichTextBox file;
            file.setPlainText(text);
            ASSERT_TRUE(passage.loadPassageRtf(file.toRtf()));
        } else {
            passage.setPlainPassage(text);
        }
        BlankEveryNth(passage, QStringLiteral("2nd"));
        TestServices s;
        Composed out;
        compose(WorksheetType::Cloze, passage, out);
        ASSERT_EQ(s->progressRuns().size(), 1);
        const auto& run = s->progressRuns()[0];
        EXPECT_EQ(run.what, kComposingText);
        EXPECT_FALSE(run.cancellable);
        EXPECT_TRUE(run.ended);
        ASSERT_GT(run.fractions.size(), 8);
        EXPECT_TRUE(std::is_sorted(run.fractions.begin(), run.fractions.end()));
        EXPECT_LT(run.fractions.front(), 0.2);
        EXPECT_GT(run.fractions.back(), 0.9);
        EXPECT_TRUE(out.AnswerBox.plainText().contains(QStringLiteral("Line 8999 of")));
    }
}

TEST(ComposeWorksheet, EmptyPassageGivesTheHeadsAlone)
{
    PassageBoxes passage;
    passage.setPlainPassage({});
    Composed out;
    compose(WorksheetType::Proofreading, passage, out);
    EXPECT_EQ(rowsOf(out.QuizBox).size(), 7);
    EXPECT_EQ(rowsOf(out.AnswerBox).size(), 7);
    EXPECT_TRUE(out.QuizBox.plainText().endsWith(QStringLiteral("\n\n\n")));
}

// After the passage: an empty paragraph, "Questions:" (bold, underlined), an empty paragraph,
// then each question in bold followed by two empty paragraphs; the key ends the same way.
TEST(ComposeWorksheet, QuestionSection)
{
    for (int count : {0, 3, 10}) {
        QStringList questions;
        for (int i = 1; i <= count; ++i)
            questions << QStringLiteral("Question number %1?").arg(i);
        PassageBoxes passage;
        passage.setPlainPassage(QStringLiteral("Bees make honey."));
        Composed out;
        compose(WorksheetType::Comprehension, passage, out, questions);

        QList<Paragraph> expected{
            formattedRow(QStringLiteral("Bees make honey."), 0, kTimes, 12, false, false, false),
            plainRow({}, 0),
            formattedRow(QStringLiteral("Questions:"), 0, kTimes, 12, true, false, true),
            plainRow({}, 0),
        };
        for (int i = 0; i < count; ++i) {
            expected << formattedRow(QString::number(i + 1) + QStringLiteral(")   ") + questions[i], 0, kTimes, 12,
                                     true, false, false)
                     << plainRow({}, 0) << plainRow({}, 0);
        }
        expected << plainRow({}, 0); // where the last line feed leaves the caret
        for (RichTextBox* box : {&out.QuizBox, &out.AnswerBox}) {
            const QList<Paragraph> rows = rowsOf(*box);
            ASSERT_EQ(rows.mid(6), expected) << count << " questions, " << (box == &out.QuizBox ? "worksheet" : "key");
        }
        if (count == 10) {
            EXPECT_TRUE(out.QuizBox.plainText().contains(QStringLiteral("\n10)   Question number 10?\n")));
        }
    }
}

// Automatic clip art: picture, title, picture on paragraph 2 of the worksheet, none in the key,
// read from the file and never through the clipboard; a missing or unreadable picture is left
// out without a word.
TEST(ComposeWorksheet, AutomaticClipArt)
{
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString good = dir.filePath(QStringLiteral("pic1.jpg"));
    ASSERT_TRUE(image.save(good, "JPG"));
    const QString garbage = dir.filePath(QStringLiteral("pic2.jpg"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    struct Case {
        const char* name;
        AutoClipArt clipArt;
        int pictures;
    };
    const Case cases[] = {
        {"on", {true, good}, 2},
        {"off", {false, good}, 0},
        {"missing file", {true, dir.filePath(QStringLiteral("nothere.jpg"))}, 0},
        {"unreadable file", {true, garbage}, 0},
        {"no path", {true, QString()}, 0},
    };
    for (const Case& c : cases) {
        TestServices s; // any message box fails the test
        QGuiApplication::clipboard()->setText(QStringLiteral("what the teacher copied"));
        PassageBoxes passage;
        passage.setPlainPassage(QStringLiteral("Ants carry leaves."));
        Composed out;
        compose(WorksheetType::Cloze, passage, out, {}, c.clipArt);

        const QString title = worksheetTexts(WorksheetType::Cloze).title;
        const Paragraph second = rowsOf(out.QuizBox).at(1);
        EXPECT_EQ(second.text, c.pictures ? QStringLiteral("[pic]") + title + QStringLiteral("[pic]") : title)
            << c.name;
        EXPECT_EQ(second.align, 2) << c.name;
        EXPECT_EQ(pictureCount(out.QuizBox), c.pictures) << c.name;
        EXPECT_EQ(pictureCount(out.AnswerBox), 0) << c.name;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what the teacher copied")) << c.name;
        // The title keeps its own format between the pictures.
        EXPECT_FALSE(second.mixed) << c.name;
        EXPECT_TRUE(second.bold) << c.name;
        EXPECT_EQ(second.size, 20) << c.name;
    }

    // The pictures are the file's, at its size, and stay in the document when it is saved.
    PassageBoxes passage;
    passage.setPlainPassage(QStringLiteral("Ants."));
    Composed out;
    compose(WorksheetType::Proofreading, passage, out, {}, {true, good});
    RichTextBox reloaded;
    ASSERT_TRUE(reloaded.loadRtf(out.QuizBox.toRtf()));
    EXPECT_EQ(pictureCount(reloaded), 2);
}

// The picture, the title and the picture again fit the text width of Letter and A4 at half-inch
// margins, with room to spare for a word processor; the clip art is never printed wider than
// 1.67 inches, keeps its proportions, and a picture already small enough keeps its size.
TEST(ComposeWorksheet, ClipArtIsSizedToKeepTheTitleLineWhole)
{
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setBold(true);
    titleFont.setPixelSize(1000);
    const QFontMetricsF metrics(titleFont);
    const QSizeF clipArt(480 * 15, 360 * 15); // a 480 x 360 picture at its own pixels: 5 inches wide
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        const QPageLayout page = worksheetpage::pageFor(locale);
        const double textWidth = worksheetpage::textWidthPoints(page);
        for (WorksheetType type : {WorksheetType::Cloze, WorksheetType::Proofreading, WorksheetType::Comprehension}) {
            const QString& title = worksheetTexts(type).title;
            SCOPED_TRACE((page.pageSize().name() + title).toStdString());
            const QSizeF size = headPictureSize(clipArt, title, page);
            ASSERT_FALSE(size.isEmpty());
            EXPECT_LE(size.width(), kClipArtInches * 1440 + 0.01);
            EXPECT_NEAR(size.width() / size.height(), 480.0 / 360.0, 1e-9);
            const double line = 2 * size.width() / 20 + metrics.horizontalAdvance(title) * 20 / 1000;
            EXPECT_LE(line, textWidth * 0.95);
            EXPECT_GE(line, textWidth * 0.85) << "the pictures are no smaller than the line needs";
            const QSizeF small = size / 2;
            EXPECT_EQ(headPictureSize(small, title, page), small);
        }
    }
    // A title that fills the line leaves no room for pictures at all.
    EXPECT_TRUE(headPictureSize(clipArt, QString(200, u'W'), worksheetpage::pageFor()).isEmpty());
}

// The automatic picture may be any kind of clip art: a drawing goes into the worksheet as a bitmap
// at print resolution, printed at its size made to fit the title line, and comes back so from the
// saved file.
TEST(ComposeWorksheet, AutomaticClipArtOfEveryKind)
{
    struct Case {
        const char* file;
        QSizeF inches;   // printed
        QRectF drawn;    // where the drawing has ink, as fractions of the picture
        bool resolution; // drawn at 300 dpi, rather than kept at its own pixels
    };
    const Case cases[] = {
        {"lo-shapes.wmf", {9856 / 2540.0, 7210 / 2540.0}, {0.05, 0.05, 0.35, 0.35}, true},
        {"handmade.wmf", {3, 3}, {0.05, 0.05, 0.15, 0.15}, true},
        {"shapes.svg", {400 / 96.0, 300 / 96.0}, {0.1, 0.1, 0.3, 0.2}, true},
        {"block.png", {120 / 96.0, 90 / 96.0}, {0.3, 0.3, 0.4, 0.4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestServices s;
        PassageBoxes passage;
        passage.setPlainPassage(QStringLiteral("Owls hunt at night."));
        Composed out;
        compose(WorksheetType::Comprehension, passage, out, {QStringLiteral("Why?")},
                {true, QStringLiteral(QUILLORA_TEST_DATA "/pictures/") + QLatin1String(c.file)});
        EXPECT_EQ(pictureCount(out.QuizBox), 2);
        EXPECT_EQ(pictureCount(out.AnswerBox), 0);

        RichTextBox reloaded;
        ASSERT_TRUE(reloaded.loadRtf(out.QuizBox.toRtf()));
        for (RichTextBox* box : {&out.QuizBox, &reloaded}) {
            QList<rtf::StoredPicture> pictures;
            for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    if (it.fragment().charFormat().isImageFormat())
                        pictures << rtf::picture(*box->document(), it.fragment().charFormat().toImageFormat());
                }
            }
            ASSERT_EQ(pictures.size(), 2);
            const rtf::StoredPicture& picture = pictures.first();
            const QSizeF printed = headPictureSize(c.inches * 1440, worksheetTexts(WorksheetType::Comprehension).title,
                                                   out.QuizBox.page());
            EXPECT_NEAR(picture.sizeTwips.width(), printed.width(), 1.0);
            EXPECT_NEAR(picture.sizeTwips.height(), printed.height(), 1.0);
            const double dpi = c.resolution ? 300 : 96;
            EXPECT_EQ(picture.image.width(), std::lround(c.inches.width() * dpi));
            const QImage& image = picture.image;
            const QRect area(int(c.drawn.x() * image.width()), int(c.drawn.y() * image.height()),
                             int(c.drawn.width() * image.width()), int(c.drawn.height() * image.height()));
            int ink = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor p = image.pixelColor(x, y);
                    ink += p.alpha() > 128 && (p.red() < 230 || p.green() < 230 || p.blue() < 230) ? 1 : 0;
                }
            }
            EXPECT_GT(ink, area.width() * area.height() / 2);
        }
    }
}

// An included passage after several options: its title is still bold 18 pt in PrevBox, in the
// worksheet and in the key; its empty paragraphs keep their own size (none takes the title's);
// and the questions come in the size of the passage's last character, in both documents.
TEST(ComposeWorksheet, AnIncludedPassageKeepsItsFormatsThroughOptionsAndCompose)
{
    TestServices s;
    PassageBoxes passage;
    ASSERT_TRUE(
        passage.loadPassageFile(QStringLiteral(QUILLORA_SOURCE_DIR "/data/passages/How Bicycle Gears Work.rtf")));
    ASSERT_TRUE(BlankEveryNth(passage, QStringLiteral("2nd")));
    ASSERT_TRUE(BlankEveryNth(passage, QStringLiteral("7th")));
    ASSERT_TRUE(BlankLongWords(passage, QStringLiteral("9")));
    const QString title = QStringLiteral("How Bicycle Gears Work");
    const QString blankedTitle = passage.PrevBox.plainText().section(u'\n', 0, 0);
    ASSERT_NE(blankedTitle, title) << "the options reached the title";
    const auto titleRow = [](const QString& text) {
        return formattedRow(text, 2, QStringLiteral("Times New Roman"), 18, true, false, false);
    };
    EXPECT_EQ(rowsOf(passage.PrevBox).first(), titleRow(blankedTitle));

    Composed out;
    const QStringList questions{QStringLiteral("Why do bicycles have gears?"), QStringLiteral("What is a chainring?")};
    compose(WorksheetType::Comprehension, passage, out, questions);
    for (auto [box, expectedTitle] : {std::pair{&out.QuizBox, blankedTitle}, std::pair{&out.AnswerBox, title}}) {
        SCOPED_TRACE(box == &out.QuizBox ? "worksheet" : "key");
        const QList<Paragraph> rows = rowsOf(*box);
        const auto at =
            std::find_if(rows.cbegin(), rows.cend(), [&](const Paragraph& p) { return p.text == expectedTitle; });
        ASSERT_NE(at, rows.cend());
        EXPECT_EQ(*at, titleRow(expectedTitle));
        // From the passage on, no empty paragraph is as high as the title, and every question line
        // is 12 pt like the passage's last words.
        QTextBlock block = box->document()->findBlockByNumber(int(at - rows.cbegin()) + 1);
        int questionLines = 0;
        for (; block.isValid(); block = block.next()) {
            const double size = block.text().isEmpty() ? block.charFormat().fontPointSize()
                                                       : block.begin().fragment().charFormat().fontPointSize();
            if (block.text().isEmpty()) {
                EXPECT_EQ(size, 12) << "empty paragraph " << block.blockNumber();
            }
            if (block.text().startsWith(QStringLiteral("Questions:"))
                || block.text().contains(QStringLiteral(")   "))) {
                EXPECT_EQ(size, 12) << block.text().toStdString();
                ++questionLines;
            }
        }
        EXPECT_EQ(questionLines, 3);
    }
}

// A passage file's own formats reach the key (OrigBox) and the worksheet (PrevBox untouched), and
// the questions take the font and size of the passage's last character (Times New Roman 10 pt
// here, not the 12 pt a new text has), bold, the heading underlined and the lines not.
TEST(ComposeWorksheet, FormattedPassageKeepsItsFormats)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                           "\\f0\\fs24{\\b Moths at the Window}\\par"
                           "\\pard\\qc\\f1\\fs32 Moths fly {\\i toward} light.\\par"
                           "\\pard\\qr\\f0\\fs20\\ul They rest by day.\\ul0\\par}";
    PassageBoxes passage;
    ASSERT_TRUE(passage.PrevBox.loadRtf(rtf));
    ASSERT_TRUE(passage.OrigBox.loadRtf(rtf));
    passage.resetMarkMap();
    Composed out;
    compose(WorksheetType::Comprehension, passage, out, {QStringLiteral("Why do moths fly?")});

    const QList<Paragraph> source = rowsOf(passage.OrigBox);
    ASSERT_GE(source.size(), 3);
    for (RichTextBox* box : {&out.AnswerBox, &out.QuizBox}) {
        const QList<Paragraph> rows = rowsOf(*box);
        const char* which = box == &out.AnswerBox ? "key" : "worksheet";
        EXPECT_EQ(rows[6], source[0]) << which;
        EXPECT_EQ(rows[7], source[1]) << which;
        EXPECT_EQ(rows[8], source[2]) << which;
        EXPECT_EQ(rows[7].align, 2) << which;
        EXPECT_EQ(rows[8].align, 1) << which;
        EXPECT_TRUE(rows[8].underline) << which;
        EXPECT_EQ(rows[8].size, 10) << which;
        EXPECT_TRUE(rows[7].mixed) << which; // the italic word
        const auto row = [&](const QString& text) {
            const auto at =
                std::find_if(rows.cbegin(), rows.cend(), [&](const Paragraph& p) { return p.text == text; });
            return at == rows.cend() ? Paragraph{} : *at;
        };
        EXPECT_EQ(row(QStringLiteral("Questions:")),
                  formattedRow(QStringLiteral("Questions:"), 1, kTimes, 10, true, false, true))
            << which;
        EXPECT_EQ(row(QStringLiteral("1)   Why do moths fly?")),
                  formattedRow(QStringLiteral("1)   Why do moths fly?"), 1, kTimes, 10, true, false, false))
            << which;
    }
    // Character by character, the key passage is OrigBox.
    QTextCursor c(out.AnswerBox.document());
    const int start = out.AnswerBox.plainText().indexOf(QStringLiteral("Moths fly"));
    c.setPosition(start + 11); // inside "toward"
    EXPECT_TRUE(c.charFormat().fontItalic());
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(c.charFormat().fontPointSize(), 16);
}

// Pictures in a passage are resources of its document: the copies must carry them along.
TEST(ComposeWorksheet, PassagePicturesComeAlong)
{
    PassageBoxes passage;
    passage.setPlainPassage(QStringLiteral("A cat sat."));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    passage.OrigBox.setCaret(2);
    passage.OrigBox.insertPicture(image);
    Composed out;
    compose(WorksheetType::Proofreading, passage, out);
    // Gone from the source, the picture must still show in the key.
    passage.OrigBox.clear();

    int found = 0;
    for (QTextBlock b = out.AnswerBox.document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            const rtf::StoredPicture p =
                rtf::picture(*out.AnswerBox.document(), it.fragment().charFormat().toImageFormat());
            EXPECT_EQ(p.image.size(), QSize(12, 8));
            EXPECT_EQ(p.image.pixelColor(3, 3), QColor(Qt::red));
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
}

// The CLOZE key shows each blanked word in bold in the untouched passage; the worksheet shows
// the blanks and no bold of the composer's.
TEST(ComposeWorksheet, ClozeKeyShowsBlankedWordsInBold)
{
    TestServices s;
    s->setLenient(true);
    PassageBoxes passage;
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog and runs home.");
    passage.setPlainPassage(text);
    ASSERT_TRUE(BlankEveryNth(passage, QStringLiteral("3rd")));
    Composed out;
    compose(WorksheetType::Cloze, passage, out);

    const QString worksheet = out.QuizBox.plainText(), key = out.AnswerBox.plainText();
    const int ws = worksheet.lastIndexOf(QStringLiteral("\n")) + 1;
    const int ks = key.lastIndexOf(QStringLiteral("\n")) + 1;
    ASSERT_EQ(key.mid(ks), text);
    ASSERT_EQ(worksheet.size() - ws, text.size());
    ASSERT_TRUE(worksheet.mid(ws).contains(QStringLiteral("_____"))); // "brown"
    QTextCursor kc(out.AnswerBox.document()), wc(out.QuizBox.document());
    for (int i = 0; i < text.size(); ++i) {
        kc.setPosition(ks + i + 1);
        wc.setPosition(ws + i + 1);
        const bool blanked = worksheet[ws + i] == u'_';
        EXPECT_EQ(kc.charFormat().fontWeight() >= QFont::Bold, blanked) << "key character " << i;
        EXPECT_LT(wc.charFormat().fontWeight(), QFont::Bold) << "worksheet character " << i;
    }
}

TEST(ComposeWorksheet, ConfirmationAsksOnceAndNoStops)
{
    for (auto answer : {Services::Answer::Yes, Services::Answer::No}) {
        TestServices s;
        s->answer(answer);
        EXPECT_EQ(confirmComposing(), answer == Services::Answer::Yes);
        ASSERT_EQ(s->messages().size(), 1);
        EXPECT_EQ(s->messages()[0].text, QStringLiteral("Are you ready to make this passage into a worksheet?"));
        EXPECT_EQ(s->messages()[0].title, QStringLiteral("Edit complete?"));
        EXPECT_EQ(s->messages()[0].buttons, Services::Buttons::YesNo);
    }
}
