#include "app/WorksheetsFolder.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QStringList folders(const QString& root) { return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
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
        {{"Worksheets"}, {"worksheets"}, {"Worksheets"}}, // the folder counts, not the file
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
        EXPECT_TRUE(worksheetsfolder::ensure(dir.path(), &error))
            << c.dirs.join(',').toStdString() << error.toStdString();
        EXPECT_EQ(folders(dir.path()), c.after) << c.dirs.join(',').toStdString();
        EXPECT_TRUE(worksheetsfolder::exists(dir.path()));
    }
}

TEST(WorksheetsFolder, RecreatedWhenDeletedAndReportedWhenItCannotBe)
{
    TestAppFolder dir(TestAppFolder::kNothing);
    TestServices box;
    worksheetsfolder::check();
    ASSERT_TRUE(QDir(dir.path(QStringLiteral("worksheets"))).exists());
    ASSERT_TRUE(QDir(dir.path(QStringLiteral("worksheets"))).removeRecursively());
    worksheetsfolder::check();
    EXPECT_TRUE(QDir(dir.path(QStringLiteral("worksheets"))).exists());
    EXPECT_TRUE(box->messages().isEmpty());

    // A plain file named "worksheets" is in the way of the folder.
    ASSERT_TRUE(QDir(dir.path(QStringLiteral("worksheets"))).removeRecursively());
    QFile blocker(dir.path(QStringLiteral("worksheets")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(worksheetsfolder::exists(dir.root()));
    box->answer(Services::Answer::Ok);
    worksheetsfolder::check();
    ASSERT_EQ(box->messages().size(), 1);
    const QString prefix = QStringLiteral("Quillora could not create its worksheets folder: ");
    EXPECT_TRUE(box->messages()[0].text.startsWith(prefix));
    EXPECT_GT(box->messages()[0].text.size(), prefix.size());
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("worksheets"))).isFile());
    EXPECT_EQ(box->messages()[0].text, prefix + QStringLiteral("a file named \"worksheets\" is in the way"));
}
