#include "app/WebSite.h"
#include "app/WorksheetsFolder.h"
#include "platform/AppFolder.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QStringList folders(const QString& root)
{
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

TEST(WorksheetsFolder, CreatedOnlyWhenNoFolderOfThatNameInAnyCase)
{
    struct Case {
        QStringList dirs;
        QStringList files;
        QStringList after; // folders afterwards
    };
    const Case cases[] = {
        {{}, {}, {"worksheets"}},
        {{"worksheets"}, {}, {"worksheets"}},
        {{"Worksheets"}, {}, {"Worksheets"}},
        {{"images", "WORKSHEETS", "passages"}, {}, {"WORKSHEETS", "images", "passages"}},
        {{"Worksheets"}, {"worksheets"}, {"Worksheets"}},          // the folder counts, not the file
        {{"worksheets2", "my worksheets"}, {}, {"my worksheets", "worksheets", "worksheets2"}},
        {{"images"}, {"Worksheets.txt"}, {"images", "worksheets"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        for (const QString& d : c.dirs)
            ASSERT_TRUE(QDir(dir.path()).mkdir(d));
        for (const QString& f : c.files) {
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QString error;
        EXPECT_TRUE(worksheetsfolder::ensure(dir.path(), &error)) << c.dirs.join(',').toStdString() << error.toStdString();
        EXPECT_EQ(folders(dir.path()), c.after) << c.dirs.join(',').toStdString();
        EXPECT_TRUE(worksheetsfolder::exists(dir.path()));
    }
}

TEST(WorksheetsFolder, RecreatedWhenDeletedAndReportedWhenItCannotBe)
{
    QTemporaryDir dir;
    appfolder::setRoot(dir.path());
    TestServices box;
    worksheetsfolder::check();
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("worksheets"))).exists());
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("worksheets"))).removeRecursively());
    worksheetsfolder::check();
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("worksheets"))).exists());
    EXPECT_TRUE(box->messages().isEmpty());

    // A plain file named "worksheets" is in the way of the folder.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("worksheets"))).removeRecursively());
    QFile blocker(dir.filePath(QStringLiteral("worksheets")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(worksheetsfolder::exists(dir.path()));
    box->answer(Services::Answer::Ok);
    worksheetsfolder::check();
    ASSERT_EQ(box->messages().size(), 1);
    const QString prefix = QStringLiteral("Quillora could not create its worksheets folder: ");
    EXPECT_TRUE(box->messages()[0].text.startsWith(prefix));
    EXPECT_GT(box->messages()[0].text.size(), prefix.size());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("worksheets"))).isFile());
    EXPECT_EQ(box->messages()[0].text, prefix + QStringLiteral("a file named \"worksheets\" is in the way"));
    appfolder::setRoot({});
}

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
