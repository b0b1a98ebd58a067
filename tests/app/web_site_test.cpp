#include "app/WebSite.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>

TEST(WebSite, OpensIndexPageAndReportsOnlyNotFound)
{
    EXPECT_EQ(website::address(), QStringLiteral("https://www.quillora.example/"));
    EXPECT_EQ(website::pageAddress(), QStringLiteral("https://www.quillora.example/index.htm"));

    TestServices box;
    box->shellAnswer(Services::ShellResult::Failed).shellAnswer(Services::ShellResult::Ok);
    website::openPage();
    website::openPage();
    EXPECT_TRUE(box->messages().isEmpty());

    box->shellAnswer(Services::ShellResult::NotFound).answer(Services::Answer::Ok);
    website::openPage();
    ASSERT_EQ(box->messages().size(), 1);
    EXPECT_EQ(box->messages()[0].text, QStringLiteral("Unable to connect to web site."));
    EXPECT_EQ(box->messages()[0].title, QStringLiteral("Quillora"));
    EXPECT_EQ(box->shellTargets().size(), 3);
    EXPECT_EQ(box->shellTargets().last(), QStringLiteral("https://www.quillora.example/index.htm"));

    website::setAddress(QStringLiteral("http://school.example/quillora"));
    EXPECT_EQ(website::pageAddress(), QStringLiteral("http://school.example/quillora/index.htm"));
    website::setAddress(QStringLiteral("https://www.quillora.example/"));
}
