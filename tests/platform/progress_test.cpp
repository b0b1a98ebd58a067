#include "platform/Progress.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Work of `steps` steps, each part of it inside an inner work filling an equal share of the bar.
// Returns how many steps ran.
int runNested(int outerSteps, int innerSteps, Progress::Cancel cancel)
{
    Progress outer(QStringLiteral("Exporting"), cancel);
    int ran = 0;
    for (int i = 0; i < outerSteps; ++i) {
        outer.part(double(i) / outerSteps, double(i + 1) / outerSteps);
        Progress inner(QStringLiteral("Painting"));
        for (int j = 0; j < innerSteps; ++j) {
            if (!inner.advance(j, innerSteps))
                return ran;
            ++ran;
        }
    }
    return ran;
}

} // namespace

TEST(Progress, InnerWorkMovesTheOuterBarOverItsShare)
{
    TestServices s;
    EXPECT_EQ(runNested(2, 4, Progress::Cancel::NotAllowed), 8);
    ASSERT_EQ(s->progressRuns().size(), 1) << "inner work is part of the outer work, not a run of its own";
    const ScriptedServices::ProgressRun& run = s->progressRuns()[0];
    EXPECT_EQ(run.what, QStringLiteral("Exporting"));
    EXPECT_FALSE(run.cancellable);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.fractions, (QList<double>{0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}));
}

TEST(Progress, CancelStopsOnlyWorkThatAllowsIt)
{
    struct Case {
        const char* name;
        Progress::Cancel cancel;
        int cancelAt; // the report at which the user presses Cancel
        int ran;
    };
    const Case cases[] = {
        {"allowed: stops at the press", Progress::Cancel::Allowed, 3, 2},
        {"allowed: a press in the second part stops it", Progress::Cancel::Allowed, 6, 5},
        {"not allowed: runs to the end", Progress::Cancel::NotAllowed, 3, 8},
    };
    for (const Case& c : cases) {
        TestServices s;
        s->cancelProgressAt(c.cancelAt);
        EXPECT_EQ(runNested(2, 4, c.cancel), c.ran) << c.name;
        ASSERT_EQ(s->progressRuns().size(), 1) << c.name;
        EXPECT_TRUE(s->progressRuns()[0].ended) << c.name;
        EXPECT_EQ(s->progressRuns()[0].cancellable, c.cancel == Progress::Cancel::Allowed) << c.name;
    }
}

TEST(Progress, TheOuterWorkLearnsOfACancelInsideAndTheNextWorkStartsAfresh)
{
    TestServices s;
    s->cancelProgressAt(1);
    {
        Progress outer(QStringLiteral("Saving"), Progress::Cancel::Allowed);
        {
            Progress inner(QStringLiteral("Writing"));
            EXPECT_FALSE(inner.advance(1, 10));
            EXPECT_FALSE(inner.advance(2, 10)) << "a cancelled work stays cancelled";
        }
        EXPECT_TRUE(outer.cancelled());
        EXPECT_FALSE(outer.advance(5, 10));
    }
    Progress next(QStringLiteral("Opening"), Progress::Cancel::Allowed);
    EXPECT_FALSE(next.cancelled());
    EXPECT_TRUE(next.advance(1, 2));
}

TEST(Progress, AMillionSmallStepsAreToldAtMostAThousandTimes)
{
    TestServices s;
    {
        Progress work(QStringLiteral("Reading"));
        for (int i = 0; i <= 1'000'000; ++i)
            work.advance(i, 1'000'000);
    }
    ASSERT_EQ(s->progressRuns().size(), 1);
    EXPECT_EQ(s->progressRuns()[0].fractions.size(), 1001);
    EXPECT_EQ(s->progressRuns()[0].fractions.back(), 1.0);
}
