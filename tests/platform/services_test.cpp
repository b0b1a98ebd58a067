#include "support/TestServices.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ScriptedServices, ReturnsScriptedAnswersAndRecordsTexts)
{
    TestServices s;
    s->answer(Services::Answer::No).chooseFile(QStringLiteral("/tmp/a.rtf")).cancelDialog();

    EXPECT_EQ(services().message(QStringLiteral("Are you sure?"), {}, Services::Buttons::YesNo), Services::Answer::No);
    EXPECT_EQ(services().openFile(QStringLiteral("Open"), QStringLiteral("Worksheets (*.rtf)|*.rtf")),
              QStringLiteral("/tmp/a.rtf"));
    EXPECT_FALSE(services().saveFile(QStringLiteral("Save"), QStringLiteral("Worksheets (*.rtf)|*.rtf")));

    ASSERT_EQ(s->messages().size(), 1);
    EXPECT_EQ(s->messages()[0].text, QStringLiteral("Are you sure?"));
    EXPECT_EQ(s->messages()[0].title, QStringLiteral("Quillora")) << "a box without a title shows the app title";
    EXPECT_EQ(s->dialogTitles(), (QStringList{QStringLiteral("Open"), QStringLiteral("Save")}));
    EXPECT_EQ(s->pendingAnswers(), 0);
}

TEST(ScriptedServices, UnexpectedBoxFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TestServices s;
            services().message(QStringLiteral("Surprise"));
        },
        "unexpected message box \"Surprise\"");
}

TEST(ScriptedServices, AnswerOfTheWrongKindFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TestServices s;
            s->chooseFile(QStringLiteral("/tmp/x.rtf"));
            services().message(QStringLiteral("Expected a dialog"), {}, Services::Buttons::YesNo);
        },
        "unexpected message box");
}

TEST(ScriptedServices, LenientModeAnswersWithTheFirstButton)
{
    ScriptedServices s;
    s.setLenient(true);
    s.install();
    EXPECT_EQ(services().message(QStringLiteral("Sure?"), {}, Services::Buttons::YesNo), Services::Answer::Yes);
    EXPECT_EQ(services().message(QStringLiteral("Ready"), {}, Services::Buttons::OkCancel), Services::Answer::Ok);
    EXPECT_EQ(s.messageTexts(), (QStringList{QStringLiteral("Sure?"), QStringLiteral("Ready")}));
}

TEST(ScriptedServices, UninstallsItselfWhenDestroyed)
{
    {
        TestServices s;
        s->answer(Services::Answer::Cancel);
        EXPECT_EQ(services().message(QStringLiteral("x"), {}, Services::Buttons::OkCancel), Services::Answer::Cancel);
    }
    // Back to the default services: answers with the first button, shows nothing.
    EXPECT_EQ(services().message(QStringLiteral("y"), {}, Services::Buttons::YesNo), Services::Answer::Yes);
}
