#include "platform/Twips.h"

#include <gtest/gtest.h>

TEST(Twips, FifteenTwipsToAPixel)
{
    struct Case {
        double tw;
        int px;
    };
    for (const Case c : {Case{0, 0}, {15, 1}, {12000, 800}, {9600, 640}, {7680, 512}, {7, 0}, {8, 1}, {-15, -1}})
        EXPECT_EQ(twips::toPx(c.tw), c.px) << c.tw;
    EXPECT_EQ(twips::fromPx(1024), 15360);
    EXPECT_EQ(twips::rect(120, 90, 7095, 525), QRect(8, 6, 473, 35));
    EXPECT_EQ(twips::rect(QRectF(120, 90, 7095, 525)), QRect(8, 6, 473, 35));
}
