#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Twips, FifteenTwipsToAPixel)
{
    struct Case { double tw; int px; };
    for (const Case c : {Case{0, 0}, {15, 1}, {12000, 800}, {9600, 640}, {7680, 512}, {7, 0}, {8, 1}, {-15, -1}})
        EXPECT_EQ(twips::toPx(c.tw), c.px) << c.tw;
    EXPECT_EQ(twips::fromPx(1024), 15360);
    EXPECT_EQ(twips::rect(120, 90, 7095, 525), QRect(8, 6, 473, 35));
}

TEST(AppFolder, BackslashNamesBecomePathsInTheFolder)
{
    appfolder::setRoot(QStringLiteral("/opt/quillora"));
    EXPECT_EQ(appfolder::path(QStringLiteral("\\images\\pic1.jpg")), QStringLiteral("/opt/quillora/images/pic1.jpg"));
    EXPECT_EQ(appfolder::path(QStringLiteral("\\qldata.dat")), QStringLiteral("/opt/quillora/qldata.dat"));
    EXPECT_EQ(appfolder::path(QStringLiteral("/worksheets")), QStringLiteral("/opt/quillora/worksheets"));
    appfolder::setRoot({});
}

TEST(AtomicFile, ReplacesWholeAndReportsFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(writeFileAtomically(path, "first version, long"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")}) << "no temporary left";

    QString error;
    EXPECT_FALSE(writeFileAtomically(dir.filePath(QStringLiteral("missing/b.txt")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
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
