#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AppFolder, BackslashNamesBecomePathsInTheFolder)
{
    appfolder::setRoot(QStringLiteral("/opt/quillora"));
    EXPECT_EQ(appfolder::path(QStringLiteral("\\images\\pic1.jpg")), QStringLiteral("/opt/quillora/images/pic1.jpg"));
    EXPECT_EQ(appfolder::path(QStringLiteral("\\qldata.dat")), QStringLiteral("/opt/quillora/qldata.dat"));
    EXPECT_EQ(appfolder::path(QStringLiteral("/worksheets")), QStringLiteral("/opt/quillora/worksheets"));
    appfolder::setRoot({});
}

TEST(ApplicationFolder, BuildLaysOutTheDataFiles)
{
    const QDir app(QStringLiteral(QUILLORA_APP_DIR));
    for (const char* name : {"help.rtf", "help2.rtf", "compquestions.que", "qldata.dat"})
        EXPECT_TRUE(app.exists(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(QDir(app.filePath(QStringLiteral("images"))).exists());
    EXPECT_TRUE(QDir(app.filePath(QStringLiteral("passages"))).exists());

    QFile delivered(QStringLiteral(QUILLORA_SOURCE_DIR "/data/qldata.dat"));
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = delivered.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[2], QByteArray("+++++\r"));
    EXPECT_EQ(lines[3], QByteArray("nopic\r"));
}

// Where a program finds its read-only data: an installed copy's share/quillora beside its bin
// folder, otherwise its own folder (a build tree, a portable copy).
TEST(AppFolder, DataFolderOfAProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();
    const QDir make(base);
    ASSERT_TRUE(make.mkpath(QStringLiteral("usr/bin")));
    ASSERT_TRUE(make.mkpath(QStringLiteral("usr/share/quillora/images")));
    ASSERT_TRUE(make.mkpath(QStringLiteral("build/app")));
    ASSERT_TRUE(make.mkpath(QStringLiteral("odd/bin")));
    ASSERT_TRUE(make.mkpath(QStringLiteral("odd/share")));
    QFile notAFolder(base + QStringLiteral("/odd/share/quillora"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();

    const struct {
        const char* program;
        const char* data;
    } cases[] = {
        {"usr/bin", "usr/share/quillora"},  // installed
        {"usr/bin/", "usr/share/quillora"}, // the same, named with a trailing slash
        {"build/app", "build/app"},         // a build tree: everything beside the program
        {"odd/bin", "odd/bin"},             // share/quillora is a file, not the data
        {"missing/bin", "missing/bin"},     // a folder that is not there at all
    };
    for (const auto& c : cases) {
        const QString program = base + QLatin1Char('/') + QLatin1String(c.program);
        EXPECT_EQ(appfolder::dataFolderOf(program), QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(c.data)))
            << c.program;
    }
}

TEST(AppFolder, ASetFolderIsNeverAnInstalledCopy)
{
    // This test program lies in the build tree, so its data folder is its own folder.
    EXPECT_EQ(appfolder::root(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
    EXPECT_FALSE(appfolder::isInstalledCopy());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    appfolder::setRoot(dir.path());
    EXPECT_FALSE(appfolder::isInstalledCopy());
    EXPECT_FALSE(appfolder::usesUserDataFolder()); // writable, and not installed
    appfolder::setRoot({});
}
