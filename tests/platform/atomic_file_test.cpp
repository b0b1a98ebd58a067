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

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Installs a fault for the lifetime of the object.
struct FaultAt {
    FaultAt(atomicfile::Step step, std::errc error, int skip = 0)
    {
        atomicfile::setFault([=, left = skip](atomicfile::Step at) mutable {
            if (at != step || left-- > 0)
                return std::error_code();
            return std::make_error_code(error);
        });
    }
    ~FaultAt() { atomicfile::setFault({}); }
};

} // namespace

// A step that fails (the disk full at the first or a later write, at the flush to the disk, at
// the close, or a rename refused) leaves the old file byte for byte, no temporary file, and the
// reason: for a full disk, the sentence that says so.
TEST(AtomicFile, AFailedStepKeepsTheOldFileAndLeavesNoTemporary)
{
    using atomicfile::Step;
    const QString full = QStringLiteral("There is not enough space on the disk to save story.rtf.");
    const QString ioError = QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message());
    const struct {
        const char* name;
        Step step;
        std::errc error;
        int skip; // steps of that kind that pass first
        QString reason;
    } cases[] = {
        {"no room for the file itself", Step::Create, std::errc::no_space_on_device, 0, full},
        {"the disk fills at once", Step::Write, std::errc::no_space_on_device, 0, full},
        {"the disk fills part of the way", Step::Write, std::errc::no_space_on_device, 2, full},
        {"the flush to the disk finds it full", Step::Sync, std::errc::no_space_on_device, 0, full},
        {"the flush to the disk fails", Step::Sync, std::errc::io_error, 0, ioError},
        {"the close fails", Step::Close, std::errc::no_space_on_device, 0, full},
        {"the rename is refused", Step::Rename, std::errc::io_error, 0, ioError},
    };
    const QByteArray old = "{\\rtf1 the worksheet saved yesterday}";
    const QByteArray longer(300 * 1024, 'n'); // several pieces
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("story.rtf"));
        ASSERT_TRUE(writeFileAtomically(path, old));
        QString error;
        {
            FaultAt fault(c.step, c.error, c.skip);
            EXPECT_FALSE(writeFileAtomically(path, longer, &error));
        }
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("story.rtf")});
    }
}

// Of two files written together, neither replaces its old file until both are written whole; a
// file dropped before its commit leaves the old one.
TEST(AtomicFile, NothingIsReplacedBeforeItsCommit)
{
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("sheet.rtf"));
    ASSERT_TRUE(writeFileAtomically(sheet, "old"));
    {
        AtomicFile file(sheet);
        ASSERT_TRUE(file.write("new"));
        EXPECT_EQ(contents(sheet), QByteArray("old"));
    }
    EXPECT_EQ(contents(sheet), QByteArray("old"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("sheet.rtf")});
    AtomicFile file(sheet);
    ASSERT_TRUE(file.write("new"));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contents(sheet), QByteArray("new"));
}

#ifdef Q_OS_UNIX
// What stands in a file's place: a file the user named follows a link to its file and writes a
// pipe straight; a file whose place the program fixes replaces a link or a pipe by a regular file,
// never writing through it, and makes its missing folder.
TEST(AtomicFile, LinksAreFollowedOnlyForFilesTheUserNamed)
{
    struct Case {
        const char* name;
        FilePlace place;
        bool link; // else a pipe
        bool replaced;
    };
    const Case cases[] = {
        {"a named link", FilePlace::Chosen, true, false},
        {"a link in the program's place", FilePlace::Fixed, true, true},
        {"a pipe in the program's place", FilePlace::Fixed, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("other.txt"));
        const QString path = dir.filePath(QStringLiteral("worksheets.rtf"));
        ASSERT_TRUE(writeFileAtomically(other, "the teacher's own"));
        if (c.link)
            ASSERT_TRUE(QFile::link(other, path));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); // nobody reads it
        QString error;
        ASSERT_TRUE(writeFileAtomically(path, "written", &error, c.place)) << error.toStdString();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(S_ISREG(info.st_mode), c.replaced);
        EXPECT_EQ(contents(path), QByteArray("written"));
        EXPECT_EQ(contents(other), c.replaced ? QByteArray("the teacher's own") : QByteArray("written"));
    }

    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("data/Quillora/qldata.dat"));
    EXPECT_TRUE(writeFileAtomically(deep, "settings", nullptr, FilePlace::Fixed));
    EXPECT_EQ(contents(deep), QByteArray("settings"));
    EXPECT_FALSE(writeFileAtomically(dir.filePath(QStringLiteral("no/such/folder/x.rtf")), "x"))
        << "a folder the user named is never made";
}

// A file replaced keeps its permissions; a new file gets the usual ones, not those of a
// temporary file (owner only).
TEST(AtomicFile, PermissionsAreKeptOrTheUsualOnes)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.rtf"));
    ASSERT_TRUE(writeFileAtomically(kept, "one"));
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(kept, shared));
    ASSERT_TRUE(writeFileAtomically(kept, "two"));
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0u;
    };
    EXPECT_EQ(mode(kept), 0664u);

    const mode_t mask = ::umask(022);
    const QString fresh = dir.filePath(QStringLiteral("fresh.rtf"));
    ASSERT_TRUE(writeFileAtomically(fresh, "new"));
    ::umask(mask);
    EXPECT_EQ(mode(fresh), 0644u);
}
#endif
