#include "app/AppState.h"
#include "platform/RichTextBox.h"
#include "support/PdfText.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "wizard/Directions.h"

#include <QPdfWriter>

#include <gtest/gtest.h>

#include <memory>

TEST(Directions, HelpFileByWorksheetKind)
{
    TestAppFolder folder;
    struct Case {
        SheetKind kind;
        const char* file;
    };
    const Case cases[] = {{SheetKind::Cloze, "help.rtf"},
                          {SheetKind::Proofreading, "help.rtf"},
                          {SheetKind::Comprehension, "help2.rtf"},
                          {SheetKind::FromFile, "help2.rtf"},
                          {SheetKind::None, "help2.rtf"}};
    for (const Case& c : cases)
        EXPECT_EQ(directions::helpFile(c.kind), folder.path(QLatin1String(c.file))) << int(c.kind);
}

TEST(Directions, LoadsTheDocumentOfTheKind)
{
    TestAppFolder folder;
    RichTextBox box;
    ASSERT_TRUE(directions::load(box, SheetKind::Proofreading));
    EXPECT_TRUE(box.plainText().contains(QStringLiteral("CLOZE and proofreading directions")));
    ASSERT_TRUE(directions::load(box, SheetKind::Comprehension));
    EXPECT_TRUE(box.plainText().contains(QStringLiteral("Comprehension directions")));
}

TEST(Directions, MissingDocumentLeavesTheBoxAlone)
{
    TestAppFolder folder({TestAppFolder::Part::Questions, TestAppFolder::Part::Passages}); // no help documents
    RichTextBox box;
    box.setPlainText(QStringLiteral("before"));
    EXPECT_FALSE(directions::load(box, SheetKind::Cloze));
    EXPECT_EQ(box.plainText(), QStringLiteral("before"));
}

class DirectionsPrint : public testing::Test {
protected:
    void SetUp() override
    {
        box.setPlainText(QStringLiteral("Directions for teachers\nALPHA paragraph\nBRAVO paragraph"));
    }
    std::shared_ptr<QPdfWriter> pdfPrinter() { return std::make_shared<QPdfWriter>(pdfPath); }

    QTemporaryDir dir;
    QString pdfPath = dir.path() + QStringLiteral("/out.pdf");
    RichTextBox box;
    TestServices s;
};

TEST_F(DirectionsPrint, AllPrintsEverythingEvenWithASelection)
{
    box.select(box.plainText().indexOf(QStringLiteral("BRAVO")), 5);
    s->print(pdfPrinter(), /*selectionOnly=*/false).answer(Services::Answer::Ok);
    EXPECT_TRUE(directions::print(box));
    const QString text = pdfText(pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("ALPHA paragraph"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BRAVO paragraph")));
    EXPECT_EQ(box.selectionLength(), 0) << "printing everything clears the selection";
    ASSERT_EQ(s->messages().size(), 1);
    EXPECT_EQ(s->messages()[0].title, QStringLiteral("Print Successful"));
    EXPECT_EQ(s->messages()[0].text, QStringLiteral("The directions have been sent to your printer."));
    EXPECT_TRUE(s->printerSelectionAllowed());
}

TEST_F(DirectionsPrint, SelectionPrintsOnlyTheSelection)
{
    box.select(box.plainText().indexOf(QStringLiteral("BRAVO")), 15);
    s->print(pdfPrinter(), /*selectionOnly=*/true).answer(Services::Answer::Ok);
    EXPECT_TRUE(directions::print(box));
    const QString text = pdfText(pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("BRAVO paragraph"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ALPHA")));
    EXPECT_EQ(s->messageTexts().size(), 1);
}

TEST_F(DirectionsPrint, CancelIsSilent)
{
    s->cancelDialog();
    EXPECT_FALSE(directions::print(box));
    EXPECT_TRUE(s->messages().isEmpty());
    EXPECT_FALSE(QFile::exists(pdfPath));
}

TEST_F(DirectionsPrint, AFailedPrintIsSilentAndClaimsNothing)
{
    // A printer that cannot be started: the PDF's folder does not exist.
    auto broken = std::make_shared<QPdfWriter>(dir.path() + QStringLiteral("/no/such/folder/out.pdf"));
    for (const bool selectionOnly : {false, true}) {
        box.select(0, 10);
        s->print(broken, selectionOnly);
        EXPECT_FALSE(directions::print(box)) << selectionOnly;
        EXPECT_TRUE(s->messages().isEmpty()) << "no \"sent to your printer\" after a failure";
        EXPECT_EQ(s->pendingAnswers(), 0);
    }
}
