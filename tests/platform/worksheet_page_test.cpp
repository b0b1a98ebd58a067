#include "platform/RichTextBox.h"
#include "platform/WorksheetPage.h"

#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace worksheetpage;

namespace {

// Margins of a page in twips, left, right, top, bottom.
std::array<int, 4> marginsOf(const QPageLayout& page)
{
    const Twips t = toTwips(page);
    return {t.left, t.right, t.top, t.bottom};
}

} // namespace

TEST(WorksheetPage, TheLocalesPaperWithHalfInchMargins)
{
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        QPageSize::PageSizeId paper;
    };
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, QPageSize::Letter},
        {QLocale::English, QLocale::Canada, QPageSize::Letter},
        {QLocale::French, QLocale::Canada, QPageSize::Letter},
        {QLocale::Spanish, QLocale::Mexico, QPageSize::Letter},
        {QLocale::English, QLocale::UnitedKingdom, QPageSize::A4},
        {QLocale::German, QLocale::Germany, QPageSize::A4},
        {QLocale::English, QLocale::Australia, QPageSize::A4},
        {QLocale::Japanese, QLocale::Japan, QPageSize::A4},
        {QLocale::C, QLocale::AnyTerritory, QPageSize::A4},
    };
    for (const Case& c : cases) {
        const QLocale locale(c.language, c.territory);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(paperFor(locale).id(), c.paper);
        const QPageLayout page = pageFor(locale);
        EXPECT_EQ(page.pageSize().id(), c.paper);
        EXPECT_EQ(page.orientation(), QPageLayout::Portrait);
        EXPECT_EQ(marginsOf(page), (std::array{720, 720, 720, 720}));
    }
    // The text is the paper's width less an inch: 7.5 inches on Letter, 7.27 on A4.
    EXPECT_NEAR(textWidthPoints(pageFor(QLocale(QLocale::English, QLocale::UnitedStates))), 540, 0.01);
    EXPECT_NEAR(textWidthPixels(pageFor(QLocale(QLocale::English, QLocale::UnitedStates))), 720, 0.01);
    EXPECT_NEAR(textWidthPoints(pageFor(QLocale(QLocale::German, QLocale::Germany))), 523.28, 0.01);
}

// What a file states becomes the page; what it leaves out, or margins that leave no room to
// write, come from the program's own page.
TEST(WorksheetPage, FromTheMeasuresAFileGives)
{
    const Twips own = toTwips(pageFor());
    struct Case {
        const char* name;
        Twips given;
        Twips expected;
        QPageLayout::Orientation orientation;
    };
    const Case cases[] = {
        {"Letter, 1-inch margins",
         {12240, 15840, 1440, 1440, 1440, 1440},
         {12240, 15840, 1440, 1440, 1440, 1440},
         QPageLayout::Portrait},
        {"A4, uneven margins",
         {11906, 16838, 1134, 851, 1417, 567},
         {11906, 16838, 1134, 851, 1417, 567},
         QPageLayout::Portrait},
        {"Letter on its side",
         {15840, 12240, 720, 720, 720, 720},
         {15840, 12240, 720, 720, 720, 720},
         QPageLayout::Landscape},
        {"an odd paper", {10000, 14000, 500, 500, 500, 500}, {10000, 14000, 500, 500, 500, 500}, QPageLayout::Portrait},
        {"paper only",
         {12240, 15840, 0, 0, 0, 0},
         {12240, 15840, own.left, own.right, own.top, own.bottom},
         QPageLayout::Portrait},
        {"margins only",
         {0, 0, 1800, 1800, 1440, 1440},
         {own.paperWidth, own.paperHeight, 1800, 1800, 1440, 1440},
         QPageLayout::Portrait},
        {"margins wider than the paper",
         {12240, 15840, 6000, 6000, 720, 720},
         {12240, 15840, 720, 720, 720, 720},
         QPageLayout::Portrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPageLayout page = fromTwips(c.given);
        ASSERT_TRUE(page.isValid());
        const Twips t = toTwips(page);
        EXPECT_EQ((std::array{t.paperWidth, t.paperHeight, t.left, t.right, t.top, t.bottom}),
                  (std::array{c.expected.paperWidth, c.expected.paperHeight, c.expected.left, c.expected.right,
                              c.expected.top, c.expected.bottom}));
        EXPECT_EQ(page.orientation(), c.orientation);
    }
    EXPECT_EQ(fromTwips({12240, 15840, 720, 720, 720, 720}).pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(fromTwips({11906, 16838, 720, 720, 720, 720}).pageSize().id(), QPageSize::A4);
}

// The page belongs to the document: the saved RTF states it, loading a file takes the page it
// states (or the program's when it states none), a fragment pasted in leaves it alone, and a new
// text states none.
TEST(WorksheetPage, TheBoxKeepsThePageItsFileStates)
{
    const QPageLayout a4 = fromTwips({11906, 16838, 1134, 851, 1417, 567});
    RichTextBox saved;
    saved.setPlainText(QStringLiteral("Owls"));
    saved.setPage(a4);
    const QByteArray rtf = saved.toRtf();
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl1134\\margr851\\margt1417\\margb567"))
        << rtf.constData();

    RichTextBox opened;
    ASSERT_TRUE(opened.loadRtf(rtf));
    EXPECT_EQ(marginsOf(opened.page()), (std::array{1134, 851, 1417, 567}));
    EXPECT_EQ(opened.page().pageSize().id(), QPageSize::A4);
    EXPECT_TRUE(opened.toRtf().contains("\\paperw11906\\paperh16838\\margl1134\\margr851\\margt1417\\margb567"));

    // A fragment stating another page goes in at the caret; the page stays.
    opened.setCaret(opened.length());
    ASSERT_TRUE(opened.insertRtf("{\\rtf1\\paperw15840\\paperh12240\\margl2000\\~More}"));
    EXPECT_EQ(opened.plainText(), QStringLiteral("Owls\u00A0More"));
    EXPECT_EQ(marginsOf(opened.page()), (std::array{1134, 851, 1417, 567}));

    // A page stated inside a group is not the document's.
    ASSERT_TRUE(opened.loadRtf("{\\rtf1{\\info\\paperw15840}{\\paperw15840\\margl2000 Owls}}"));
    EXPECT_EQ(toTwips(opened.page()).paperWidth, toTwips(pageFor()).paperWidth);

    // A file that states no page, and a new text, have the program's page.
    ASSERT_TRUE(opened.loadRtf(rtf));
    ASSERT_TRUE(opened.loadRtf("{\\rtf1 Owls}"));
    EXPECT_EQ(toTwips(opened.page()).paperWidth, toTwips(pageFor()).paperWidth);
    EXPECT_EQ(marginsOf(opened.page()), (std::array{720, 720, 720, 720}));
    saved.setPlainText(QStringLiteral("New"));
    EXPECT_EQ(marginsOf(saved.page()), (std::array{720, 720, 720, 720}));
    EXPECT_TRUE(saved.toRtf().contains("\\margl720\\margr720\\margt720\\margb720"));
}

// Printing sets the device to the document's page, whatever the device had before.
TEST(WorksheetPage, PrintingPaintsOnTheDocumentsPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RichTextBox box;
    box.setPlainText(QStringLiteral("Owls"));
    const QPageLayout letter = fromTwips({12240, 15840, 1080, 1080, 1080, 1080});
    box.setPage(letter);
    for (bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "selection" : "whole");
        box.select(0, selection ? 2 : 0);
        QPdfWriter pdf(dir.filePath(QStringLiteral("owls.pdf")));
        pdf.setPageSize(QPageSize(QPageSize::A3));
        pdf.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        ASSERT_TRUE(box.print(&pdf));
        EXPECT_EQ(pdf.pageLayout().pageSize().id(), QPageSize::Letter);
        EXPECT_EQ(marginsOf(pdf.pageLayout()), (std::array{1080, 1080, 1080, 1080}));
    }
}
