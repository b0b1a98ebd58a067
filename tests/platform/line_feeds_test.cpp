#include "platform/LineFeeds.h"

#include <gtest/gtest.h>

TEST(LineFeeds, EveryLineBreakBecomesOneLineFeed)
{
    struct Case {
        QString text;
        QString separatorsDone;
        QString lineEndsDone;
    };
    const Case cases[] = {
        {QStringLiteral("a\u2029b\u2028c\nd"), QStringLiteral("a\nb\nc\nd"), QStringLiteral("a\u2029b\u2028c\nd")},
        {QStringLiteral("a\r\nb\rc\r\r\n"), QStringLiteral("a\r\nb\rc\r\r\n"), QStringLiteral("a\nb\nc\n\n")},
        {QStringLiteral("\u2029\u2029"), QStringLiteral("\n\n"), QStringLiteral("\u2029\u2029")},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linefeeds::fromSeparators(c.text), c.separatorsDone) << c.text.toStdString();
        EXPECT_EQ(linefeeds::fromLineEnds(c.text), c.lineEndsDone) << c.text.toStdString();
    }
}
