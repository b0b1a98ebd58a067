#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>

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
