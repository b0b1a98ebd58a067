#include "app/WorksheetsFolder.h"
#include "platform/RichTextBox.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/WorksheetFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace worksheetfiles;

namespace {

// The output of one of poppler's tools, or a null string when it is not installed or failed.
QString poppler(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool popplerMissing()
{
    for (const char* tool : {"pdftotext", "pdffonts", "pdfimages", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return true;
    return false;
}

// The words of a text, whatever the line breaks and spacing the PDF's text layer gives.
QString words(const QString& text) { return text.simplified(); }

// The rows of `pdffonts` after its two heading lines.
QStringList fontRows(const QString& pdf)
{
    QStringList rows = poppler(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    return rows.mid(2);
}

int pageCount(const QString& pdf)
{
    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QString pageSizeLine(const QString& pdf)
{
    for (const QString& line : poppler(QStringLiteral("pdfinfo"), {pdf}).split(u'\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line;
    return {};
}

class PdfExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (popplerMissing())
            GTEST_SKIP() << "poppler-utils is not installed";
        ASSERT_TRUE(dir.isValid());
        worksheetsfolder::forgetDialogFolder(); // each test is a new run of the program
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(file(QStringLiteral("owl.png"))));
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    // A worksheet and key of the given kind, with the picture on the worksheet.
    void compose(WorksheetType type)
    {
        PassageBoxes passage;
        passage.setPlainPassage(QStringLiteral("Barn owls hunt quietly at night.\nThey sleep through the day."));
        if (type == WorksheetType::Cloze) {
            ASSERT_TRUE(BlankEveryNth(passage, QStringLiteral("2nd")));
        }
        ComposeWorksheet(type, passage.PrevBox, passage.OrigBox, quiz, answers, {},
                         AutoClipArt{true, file(QStringLiteral("owl.png"))});
    }

    QTemporaryDir dir;
    RichTextBox quiz, answers;
    EditorState state{true, false, {}, {}};
    TestServices s;
};

} // namespace

TEST(PdfPaths, PdfEndingAndCompanion)
{
    struct Case {
        const char* chosen;
        const char* worksheet;
        const char* companion;
    };
    const Case cases[] = {
        {"/w/owls.pdf", "/w/owls.pdf", "/w/owls(Answer Key).pdf"},
        {"/w/owls", "/w/owls.pdf", "/w/owls(Answer Key).pdf"},
        {"/w/Owls.PDF", "/w/Owls.PDF", "/w/Owls(Answer Key).pdf"},
        {"/w.d/ab", "/w.d/ab.pdf", "/w.d/ab(Answer Key).pdf"},
        {"/w/owls.rtf", "/w/owls.rtf", "/w/owls.rtf(Answer Key).pdf"},
    };
    const QString ending = QStringLiteral(".pdf");
    for (const Case& c : cases) {
        const QString worksheet = worksheetPath(QString::fromUtf8(c.chosen), ending);
        EXPECT_EQ(worksheet, QString::fromUtf8(c.worksheet)) << c.chosen;
        EXPECT_EQ(companionPath(worksheet, ending), QString::fromUtf8(c.companion)) << c.chosen;
    }
}

TEST_F(PdfExportTest, EachKindExportsItsWorksheetAndKey)
{
    struct Case {
        WorksheetType type;
        const char* name;
    };
    const Case cases[] = {
        {WorksheetType::Cloze, "cloze"},
        {WorksheetType::Proofreading, "proof"},
        {WorksheetType::Comprehension, "reading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        compose(c.type);
        s->chooseFile(file(QString::fromLatin1(c.name))); // a bare name gets ".pdf"
        ASSERT_TRUE(exportPdf(quiz, answers, state));
        EXPECT_EQ(s->dialogTitles().last(), kPdfTitle);
        EXPECT_EQ(s->dialogFilters().last(), kPdfFilter);
        EXPECT_TRUE(s->messages().isEmpty());

        const QString sheet = file(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const QString key = file(QString::fromLatin1(c.name) + QStringLiteral("(Answer Key).pdf"));
        EXPECT_EQ(words(poppler(QStringLiteral("pdftotext"), {sheet, QStringLiteral("-")})),
                  words(quiz.plainText().remove(QChar(0xFFFC))));
        EXPECT_EQ(words(poppler(QStringLiteral("pdftotext"), {key, QStringLiteral("-")})), words(answers.plainText()));

        for (const QString& pdf : {sheet, key}) {
            const QStringList fonts = fontRows(pdf);
            ASSERT_FALSE(fonts.isEmpty()) << pdf.toStdString();
            for (const QString& row : fonts) {
                // Columns: name, type, encoding, emb, sub, uni, object, generation.
                const QStringList cols = row.split(u' ', Qt::SkipEmptyParts);
                ASSERT_GE(cols.size(), 8) << row.toStdString();
                EXPECT_EQ(cols.at(cols.size() - 5), QStringLiteral("yes")) << "not embedded: " << row.toStdString();
            }
        }
        EXPECT_TRUE(fontRows(key).join(u'\n').contains(QStringLiteral("Bold"))) << "the key's heading is bold";

        // The clip art is on the worksheet only.
        const QStringList sheetImages = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), sheet})
                                            .split(u'\n', Qt::SkipEmptyParts)
                                            .mid(2);
        const QStringList keyImages = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), key})
                                          .split(u'\n', Qt::SkipEmptyParts)
                                          .mid(2);
        ASSERT_EQ(sheetImages.size(), 2) << "the clip art stands either side of the title";
        for (const QString& image : sheetImages)
            EXPECT_TRUE(image.contains(QStringLiteral(" 120    80 "))) << image.toStdString();
        EXPECT_TRUE(keyImages.isEmpty());
    }
}

// The page is the worksheet's own, the paper of the teacher's locale: text no nearer than half
// an inch to any edge, on every page, and lines that reach the right margin (pdftotext -bbox gives
// each word's box in points from the top left corner).
TEST_F(PdfExportTest, PagesAreTheWorksheetsPageAndBreakAsPrinting)
{
    // A passage long enough for several pages, with lines long enough to reach the margins.
    QString longText;
    for (int i = 0; i < 150; ++i)
        longText += QStringLiteral("Line %1 of a long passage about owls, who hunt quietly in the dark of the "
                                   "night over the fields and hedges of the farm.\n")
                        .arg(i);
    PassageBoxes passage;
    passage.setPlainPassage(longText);
    struct Case {
        QLocale locale;
        double width, height;
    };
    const Case cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), 612, 792},
                          {QLocale(QLocale::English, QLocale::UnitedKingdom), 595.28, 841.89}};
    struct LocaleBack {
        QLocale before;
        ~LocaleBack() { QLocale::setDefault(before); }
    } back;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale); // the paper of the teacher's locale
        ComposeWorksheet(WorksheetType::Cloze, passage.PrevBox, passage.OrigBox, quiz, answers, {},
                         AutoClipArt{true, file(QStringLiteral("owl.png"))});
        const bool again = QFileInfo::exists(file(QStringLiteral("long.pdf")));
        s->chooseFile(file(QStringLiteral("long.pdf")));
        if (again)
            s->answer(Services::Answer::Yes); // replace the first paper's files
        ASSERT_TRUE(exportPdf(quiz, answers, state));
        const QString pdf = file(QStringLiteral("long.pdf"));
        EXPECT_TRUE(pageSizeLine(pdf).contains(QString::number(int(c.width)))) << pageSizeLine(pdf).toStdString();
        // Several pages, and no line lost or doubled at a page break.
        EXPECT_GT(pageCount(pdf), 1);
        const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (int i = 0; i < 150; i += 37)
            EXPECT_EQ(text.count(QStringLiteral("Line %1 of").arg(i)), 1) << i;

        const QString boxes = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        static const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
        double left = c.width, top = c.height, right = 0, bottom = 0;
        int words = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
            const auto m = it.next();
            left = std::min(left, m.captured(1).toDouble());
            top = std::min(top, m.captured(2).toDouble());
            right = std::max(right, m.captured(3).toDouble());
            bottom = std::max(bottom, m.captured(4).toDouble());
        }
        ASSERT_GT(words, 1000);
        constexpr double kRounding = 0.01; // the boxes' figures
        EXPECT_GE(left, 36 - kRounding);
        EXPECT_GE(top, 36 - kRounding);
        EXPECT_LE(right, c.width - 36 + kRounding);
        EXPECT_LE(bottom, c.height - 36 + kRounding);
        // The text starts at the left margin, not inside it, and the lines are as wide as the page
        // lets them be: the text reaches near the right margin.
        EXPECT_LT(left, 36 + kRounding);
        EXPECT_GT(right, c.width - 36 - 60);
    }
}

TEST_F(PdfExportTest, AWorksheetWithoutKeyExportsOnlyItself)
{
    quiz.setPlainText(QStringLiteral("Loaded worksheet"));
    state.answerKeyExists = false;
    s->chooseFile(file(QStringLiteral("loaded.pdf")));
    ASSERT_TRUE(exportPdf(quiz, answers, state));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
              QStringList{QStringLiteral("loaded.pdf")});
}

TEST_F(PdfExportTest, CancelWritesNothingAndAFailureIsTold)
{
    quiz.setPlainText(QStringLiteral("Sheet"));
    answers.setPlainText(QStringLiteral("Key"));
    s->cancelDialog();
    EXPECT_FALSE(exportPdf(quiz, answers, state));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    EXPECT_TRUE(s->messages().isEmpty());

    // A folder where the key's file should go: the key's failure is told, and the worksheet is not
    // written either, so no export leaves half a pair.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("k(Answer Key).pdf")));
    s->chooseFile(file(QStringLiteral("k.pdf"))).answer(Services::Answer::Ok);
    EXPECT_FALSE(exportPdf(quiz, answers, state));
    ASSERT_EQ(s->messages().size(), 1);
    EXPECT_TRUE(s->messageTexts().first().startsWith(QStringLiteral("The worksheet could not be written to ")));
    EXPECT_TRUE(s->messageTexts().first().contains(QStringLiteral("k(Answer Key).pdf")));
    EXPECT_FALSE(s->messages().first().duringWork) << "told once the progress dialog has gone";
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("k.pdf"))));
}

TEST_F(PdfExportTest, TheDialogStartsInTheWorksheetsFolder)
{
    const TestAppFolder app(TestAppFolder::kNothing);
    ASSERT_TRUE(worksheetsfolder::ensure(app.root())); // as the program's start made it
    quiz.setPlainText(QStringLiteral("Sheet"));
    s->cancelDialog();
    exportPdf(quiz, answers, state);
    ASSERT_EQ(s->dialogFolders().size(), 1);
    EXPECT_EQ(s->dialogFolders().first().toStdString(), app.path(QStringLiteral("worksheets")).toStdString());
}
