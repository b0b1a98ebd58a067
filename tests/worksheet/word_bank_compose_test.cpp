// The word bank of a CLOZE worksheet: its box in the composed worksheet, never in the key, and
// read as a box by LibreOffice from the saved file.
#include "app/AppState.h"
#include "platform/RichTextBox.h"
#include "support/CliProcess.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/WordBank.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/WorksheetFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString kPassage = QStringLiteral("Barn owls hunt at night.\nThey sleep through the day, owls do.");

struct Made {
    RichTextBox quiz, answers;
    QStringList bank;
};

// A CLOZE worksheet of kPassage with every 2nd word blanked and, when `withBank`, its word bank.
void makeCloze(Made& m, bool withBank, WorksheetType type = WorksheetType::Cloze)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(kPassage);
    ASSERT_TRUE(BlankEveryNth(boxes, QStringLiteral("2nd")));
    m.bank = withBank ? wordBankOf(blankedWords(boxes)) : QStringList();
    ComposeWorksheet(type, boxes.PrevBox, boxes.OrigBox, m.quiz, m.answers, {}, AutoClipArt{}, m.bank);
}

QList<QTextTable*> tablesOf(RichTextBox& box)
{
    QList<QTextTable*> tables;
    for (QTextFrame* f : box.document()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables << t;
    return tables;
}

} // namespace

TEST(WordBankWorksheet, ABoxAfterThePassageWithTheWordsAndNoneInTheKey)
{
    TestServices s;
    Made m;
    makeCloze(m, true);
    ASSERT_FALSE(m.bank.isEmpty());
    EXPECT_TRUE(m.bank.contains(QStringLiteral("owls"))) << "blanked twice, listed once";
    EXPECT_EQ(m.bank.count(QStringLiteral("owls")), 1);

    const QList<QTextTable*> tables = tablesOf(m.quiz);
    ASSERT_EQ(tables.size(), 1);
    QTextTable* box = tables.first();
    EXPECT_EQ(box->rows(), 1);
    EXPECT_EQ(box->columns(), 1);
    EXPECT_GT(box->format().border(), 0);
    EXPECT_EQ(box->format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);

    // The text of the box: "Word Bank:" in bold, then the words, each after five spaces.
    const QTextTableCell cell = box->cellAt(0, 0);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    EXPECT_EQ(c.selectedText(), QStringLiteral("Word Bank:") + wordBankLine(m.bank));
    const QTextBlock block = cell.firstCursorPosition().block();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const bool heading = f.text().startsWith(QStringLiteral("Word Bank:"));
        EXPECT_EQ(f.charFormat().fontWeight() >= QFont::Bold, heading) << f.text().toStdString();
    }

    // After the passage's last paragraph: one empty line, then the box, which stands as far
    // below that line as a table stands below the paragraph it ends (Qt gives that paragraph,
    // when empty, no line of its own).
    QTextBlock passageEnd = m.quiz.document()->begin();
    while (passageEnd.isValid() && !passageEnd.text().startsWith(QStringLiteral("They ")))
        passageEnd = passageEnd.next();
    ASSERT_TRUE(passageEnd.isValid());
    const QTextBlock gap = passageEnd.next();
    EXPECT_TRUE(gap.text().isEmpty());
    const QAbstractTextDocumentLayout* layout = m.quiz.document()->documentLayout();
    const double line = layout->blockBoundingRect(gap).height();
    EXPECT_GT(line, 10);
    const double boxTop = layout->frameBoundingRect(box).top();
    const QTextBlock endsAtBox = box->firstCursorPosition().block().previous();
    EXPECT_NEAR(boxTop - layout->blockBoundingRect(passageEnd).bottom() - line,
                boxTop - layout->blockBoundingRect(endsAtBox).top(), 1.0);

    EXPECT_TRUE(tablesOf(m.answers).isEmpty());
    EXPECT_FALSE(m.answers.plainText().contains(QStringLiteral("Word Bank")));
}

TEST(WordBankWorksheet, NoBoxWithoutWordsOrOffOrOnOtherKinds)
{
    TestServices s;
    struct Case {
        const char* what;
        bool withBank;
        WorksheetType type;
    };
    const Case cases[] = {
        {"word bank off", false, WorksheetType::Cloze},
        {"a word bank given to a proofreading worksheet", true, WorksheetType::Proofreading},
    };
    for (const Case& c : cases) {
        Made m;
        makeCloze(m, c.withBank, c.type);
        EXPECT_TRUE(tablesOf(m.quiz).isEmpty()) << c.what;
        EXPECT_FALSE(m.quiz.plainText().contains(QStringLiteral("Word Bank"))) << c.what;
    }
    // A passage with no blanks has no word bank.
    PassageBoxes boxes;
    boxes.setPlainPassage(kPassage);
    Made m;
    ComposeWorksheet(WorksheetType::Cloze, boxes.PrevBox, boxes.OrigBox, m.quiz, m.answers, {}, AutoClipArt{},
                     wordBankOf(blankedWords(boxes)));
    EXPECT_TRUE(tablesOf(m.quiz).isEmpty());
}

TEST(WordBankWorksheet, LibreOfficeReadsTheSavedBoxAsABorderedTable)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TestServices s;
    QTemporaryDir dir;
    Made m;
    makeCloze(m, true);
    worksheetfiles::EditorState state;
    state.answerKeyExists = true;
    s->chooseFile(dir.filePath(QStringLiteral("bank.rtf")));
    ASSERT_TRUE(worksheetfiles::saveWorksheet(m.quiz, m.answers, state));

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                      QStringLiteral("-env:UserInstallation=")
                          + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                      QStringLiteral("--convert-to"), QStringLiteral("html:HTML (StarWriter)"),
                      QStringLiteral("--outdir"), dir.path(), dir.filePath(QStringLiteral("bank.rtf")),
                      dir.filePath(QStringLiteral("bank(Answer Key).rtf"))});
    ASSERT_TRUE(p.waitForFinished(240000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().constData();
    const auto read = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(f.readAll()).replace(u'\n', u' ');
    };
    const QString sheet = read(QStringLiteral("bank.html"));
    static const QRegularExpression table(QStringLiteral("<table[^>]*>(.*?)</table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    int count = 0;
    QString inside;
    for (auto it = table.globalMatch(sheet); it.hasNext(); ++count)
        inside = it.next().captured(0);
    ASSERT_EQ(count, 1) << sheet.toStdString();
    EXPECT_TRUE(inside.contains(QStringLiteral("border"))) << inside.toStdString();
    static const QRegularExpression boldHeading(QStringLiteral("<b>\\s*Word\\s+Bank:\\s*</b>"));
    EXPECT_TRUE(boldHeading.match(inside).hasMatch()) << inside.toStdString();
    for (const QString& w : m.bank)
        EXPECT_TRUE(inside.contains(w)) << w.toStdString();

    const QString key = read(QStringLiteral("bank(Answer Key).html"));
    EXPECT_FALSE(key.contains(QStringLiteral("<table")));
    EXPECT_FALSE(key.contains(QStringLiteral("Word Bank")));
}

// A saved worksheet keeps its word bank's box: opened again (File > Open File) it is the same
// one-cell bordered table with the same text, and so it is after quillora-cli convert has read
// and written the file.
TEST(WordBankWorksheet, ASavedWorksheetOpenedAgainHasItsBox)
{
    TestServices s;
    QTemporaryDir dir;
    Made m;
    makeCloze(m, true);
    worksheetfiles::EditorState state;
    state.answerKeyExists = true;
    const QString saved = dir.filePath(QStringLiteral("bank.rtf"));
    s->chooseFile(saved);
    ASSERT_TRUE(worksheetfiles::saveWorksheet(m.quiz, m.answers, state));
    const QString converted = dir.filePath(QStringLiteral("converted.rtf"));
    const CliRun run = runCli({QStringLiteral("convert"), saved, converted});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();

    for (const QString& file : {saved, converted}) {
        SCOPED_TRACE(file.toStdString());
        RichTextBox opened;
        AppState app;
        s->chooseFile(file);
        ASSERT_TRUE(worksheetfiles::openWorksheet(opened, state, app));
        EXPECT_EQ(opened.plainText(), m.quiz.plainText()) << "the same text, so the same positions";
        const QList<QTextTable*> tables = tablesOf(opened);
        ASSERT_EQ(tables.size(), 1);
        const QTextTable* box = tables.first();
        EXPECT_EQ(box->rows(), 1);
        EXPECT_EQ(box->columns(), 1);
        EXPECT_DOUBLE_EQ(box->format().border(), 1.0);
        EXPECT_EQ(box->format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);
        EXPECT_EQ(box->format().width(), QTextLength(QTextLength::PercentageLength, 100));
        const QTextBlock block = box->cellAt(0, 0).firstCursorPosition().block();
        EXPECT_EQ(block.text(), QStringLiteral("Word Bank:") + wordBankLine(m.bank));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            EXPECT_EQ(f.charFormat().fontWeight() >= QFont::Bold, f.text().startsWith(QStringLiteral("Word Bank:")))
                << f.text().toStdString();
        }
    }
}

// Printing and PDF paint the box too: the page of a worksheet with a word bank has two rows of
// pixels dark across most of its width (the box's top and bottom), the same worksheet without
// one has none.
TEST(WordBankWorksheet, ThePrintedPageShowsTheBox)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    TestServices s;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto ruledRows = [&dir](RichTextBox& quiz, const QString& name) {
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        if (!worksheetfiles::writePdf(quiz, pdf))
            return -1;
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), pdf, dir.filePath(name)});
        if (!render.waitForFinished(60000) || render.exitCode() != 0)
            return -1;
        const QImage page(dir.filePath(name + QStringLiteral(".png")));
        int rows = 0;
        for (int y = 0; y < page.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            rows += dark > page.width() * 7 / 10 ? 1 : 0;
        }
        return rows;
    };
    Made with, without;
    makeCloze(with, true);
    makeCloze(without, false);
    EXPECT_EQ(ruledRows(without.quiz, QStringLiteral("without")), 0);
    EXPECT_GE(ruledRows(with.quiz, QStringLiteral("with")), 2);
}
