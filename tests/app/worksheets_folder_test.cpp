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

// The dialogs start in a folder that is there: a dialog given a missing one would start in its
// parent with the folder's name as the file's, and a Save would write "worksheets.rtf" there.
// Asking makes nothing.
TEST(WorksheetsFolder, DialogsStartInAFolderThatIsThere)
{
    struct Case {
        const char* what;
        QStringList dirs;     // in the application folder before the dialog
        QStringList files;    // the same
        const char* lastUsed; // a folder chosen earlier in the run, removed when not in dirs
        const char* start;    // where the dialog starts, in the application folder
    };
    const Case cases[] = {
        {"no worksheets folder", {}, {}, nullptr, ""},
        {"the folder is there", {"worksheets"}, {}, nullptr, "worksheets"},
        {"in other letters", {"Worksheets"}, {}, nullptr, "Worksheets"},
        {"a file in the way", {}, {"worksheets"}, nullptr, ""},
        {"the last folder used", {"worksheets", "term 2"}, {}, "term 2", "term 2"},
        {"the last folder used is gone", {"worksheets"}, {}, "term 2", "worksheets"},
    };
    for (const Case& c : cases) {
        TestAppFolder app(TestAppFolder::kNothing);
        for (const QString& d : c.dirs)
            ASSERT_TRUE(QDir(app.root()).mkdir(d));
        for (const QString& f : c.files) {
            QFile file(app.path(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        worksheetsfolder::forgetDialogFolder();
        if (c.lastUsed)
            worksheetsfolder::rememberDialogFolder(app.path(QLatin1String(c.lastUsed)) + QStringLiteral("/a.rtf"));
        const QStringList before = QDir(app.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QString start = worksheetsfolder::dialogFolder();
        EXPECT_EQ(start.toStdString(),
                  QDir::cleanPath(app.root() + QLatin1Char('/') + QLatin1String(c.start)).toStdString())
            << c.what;
        EXPECT_TRUE(QFileInfo(start).isDir()) << c.what;
        EXPECT_EQ(QDir(app.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before) << c.what;
        worksheetsfolder::forgetDialogFolder();
    }
}
