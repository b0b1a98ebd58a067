#include "worksheet/EditorRules.h"

#include "platform/FormatCodes.h"

#include <gtest/gtest.h>

using namespace editorrules;

TEST(EditorRules, ColourListOrderAndValues)
{
    const QList<ColorEntry>& entries = colorEntries();
    ASSERT_EQ(entries.size(), 4);
    const struct {
        const char* name;
        quint32 value;
    } expected[] = {{"Black", 0}, {"Blue", 16711680}, {"Red", 255}, {"Green", 65280}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(formatcodes::bgrOf(entries[i].color), expected[i].value) << expected[i].name;
    }
}

TEST(EditorRules, ColourBoxFollowsTheSelection)
{
    const struct {
        std::optional<quint32> color;
        ColorShown shown;
        int index;
    } cases[] = {
        {0u, ColorShown::BlackWithoutEntry, -1}, {0xFF0000u, ColorShown::Entry, 1},
        {0x0000FFu, ColorShown::Entry, 2},       {0x00FF00u, ColorShown::Entry, 3},
        {0x808080u, ColorShown::Unchanged, -1},                                             // a colour not in the list
        {0x0000FEu, ColorShown::Unchanged, -1},  {std::nullopt, ColorShown::Unchanged, -1}, // mixed colours
    };
    for (const auto& c : cases) {
        const ColorUpdate u = colorUpdate(c.color ? std::optional(formatcodes::colorOfBgr(*c.color)) : std::nullopt);
        EXPECT_EQ(u.shown, c.shown) << (c.color ? *c.color : -1);
        if (c.shown == ColorShown::Entry) {
            EXPECT_EQ(u.index, c.index) << *c.color;
        }
    }
}

TEST(EditorRules, ColourBoxComparesColoursByTheirRgb)
{
    // The same colours made another way (HSV, another alpha) select the same.
    EXPECT_EQ(colorUpdate(QColor::fromHsv(240, 255, 255)).index, 1);
    EXPECT_EQ(colorUpdate(QColor(255, 0, 0, 128)).index, 2);
    EXPECT_EQ(colorUpdate(QColor::fromHsv(0, 0, 0)).shown, ColorShown::BlackWithoutEntry);
}

TEST(EditorRules, SizeListIsSortedAsText)
{
    const QStringList sizes = sizeEntries();
    ASSERT_EQ(sizes.size(), 33);
    EXPECT_EQ(sizes.first(), QStringLiteral("10"));
    EXPECT_EQ(sizes.at(kInitialSizeIndex), QStringLiteral("12"));
    EXPECT_EQ(sizes.at(sizes.size() - 2), QStringLiteral("72"));
    EXPECT_EQ(sizes.last(), QStringLiteral("8"));
    for (int size = 8; size <= 72; size += 2)
        EXPECT_TRUE(sizes.contains(QString::number(size))) << size;
}

// Window sizes in pixels; 100 twips is 7 pixels, 600 twips 40.
TEST(EditorRules, WorksheetBoxFollowsTheWindow)
{
    const int toolbar = 58;
    const QSize current(300, 200);
    const struct {
        QSize window;
        QSize box;
    } cases[] = {
        {{1024, 768}, {1024 - 7, 768 - toolbar - 40}},
        {{1920, 1080}, {1920 - 7, 1080 - toolbar - 40}},
        {{7, 768}, {0, 768 - toolbar - 40}},   // 105 twips wide: the width follows
        {{6, 768}, {300, 768 - toolbar - 40}}, // 90 twips: the width stays
        {{800, 40}, {800 - 7, 200}},           // 600 twips high: the height stays
        {{800, 41}, {800 - 7, 0}},             // just over: the height follows, never below 0
    };
    for (const auto& c : cases) {
        const QSize got = worksheetBoxSize(c.window, toolbar, current);
        EXPECT_EQ(got, c.box) << c.window.width() << "x" << c.window.height();
    }
}
