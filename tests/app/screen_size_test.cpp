#include "app/ScreenSize.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

TEST(ScreenSize, TwipsAndCentringFollowTheScreen)
{
    struct Case {
        QSize screen;
        QSizeF twips;
        QSize window;
        QPoint centred;
    };
    const Case cases[] = {
        {{1024, 768}, {15360, 11520}, {430, 434}, {297, 167}},
        {{1920, 1080}, {28800, 16200}, {512, 332}, {704, 374}},
        // Each half is taken in whole pixels, so an odd window stands a pixel lower and further
        // right than (screen - window) / 2 would put it.
        {{801, 601}, {12015, 9015}, {400, 300}, {200, 150}},
        {{1024, 768}, {15360, 11520}, {450, 375}, {287, 197}},
        {{800, 600}, {12000, 9000}, {431, 301}, {185, 150}},
        // A window larger than the screen hangs over both edges alike.
        {{640, 480}, {9600, 7200}, {800, 600}, {-80, -60}},
    };
    const auto clear = qScopeGuard([] { screensize::setOverride({}); });
    for (const Case& c : cases) {
        screensize::setOverride(c.screen);
        EXPECT_EQ(screensize::pixels(), c.screen);
        EXPECT_EQ(screensize::sizeTwips(), c.twips) << c.screen.width();
        EXPECT_EQ(screensize::centredTopLeft(c.window), c.centred) << c.screen.width();
    }
}
