#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
