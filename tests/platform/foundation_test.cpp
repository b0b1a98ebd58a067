#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/LineFeeds.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

TEST(Twips, FifteenTwipsToAPixel)
{
    struct Case { double tw; int px; };
    for (const Case c : {Case{0, 0}, {15, 1}, {12000, 800}, {9600, 640}, {7680, 512}, {7, 0}, {8, 1}, {-15, -1}})
        EXPECT_EQ(twips::toPx(c.tw), c.px) << c.tw;
    EXPECT_EQ(twips::fromPx(1024), 15360);
    EXPECT_EQ(twips::rect(120, 90, 7095, 525), QRect(8, 6, 473, 35));
    EXPECT_EQ(twips::rect(QRectF(120, 90, 7095, 525)), QRect(8, 6, 473, 35));
}

TEST(LineFeeds, EveryLineBreakBecomesOneLineFeed)
{
    struct Case { QString text; QString separatorsDone; QString lineEndsDone; };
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

#ifdef Q_OS_UNIX
// Only a regular file may be replaced by a renamed temporary: a pipe or a device in the
// target's place gets the bytes written straight to it and stays what it was.
TEST(AtomicFile, WritesStraightToAPipeOrDeviceAndNamesAFullDisk)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both ends held open here, so no open waits for the other side and nothing can hang.
    const int holder = ::open(QFile::encodeName(fifo).constData(), O_RDWR);
    ASSERT_GE(holder, 0);
    QFile in(fifo);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString error;
    const bool written = writeFileAtomically(fifo, "through the pipe", &error);
    ::close(holder);
    const QByteArray received = in.readAll();
    EXPECT_TRUE(written) << error.toStdString();
    EXPECT_EQ(received, QByteArray("through the pipe"));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    ASSERT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is still a pipe";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("pipe")});

    // A device that is always full (only tried once devices are known to be written straight).
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        EXPECT_FALSE(writeFileAtomically(QStringLiteral("/dev/full"), "x", &error));
        EXPECT_EQ(error, QStringLiteral("There is not enough space on the disk to save full."));
        ASSERT_EQ(::stat("/dev/full", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
}
#endif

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
