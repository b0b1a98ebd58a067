#include "platform/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using filelimits::ReadOutcome;

// A file is read whole only when it is a regular file within the limit; the rest is refused
// before a byte is read (a pipe nobody writes to would otherwise wait for ever).
TEST(FileLimits, OnlyARegularFileWithinTheLimitIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return f.fileName();
    };
    const qint64 limit = 2 * filelimits::kMegabyte;
    const QByteArray atLimit(limit, 'a');
    struct Case {
        const char* name;
        QString path;
        ReadOutcome outcome;
        QString reason; // empty: the system's, not checked
    };
    std::vector<Case> cases = {
        {"at the limit", make("full.que", atLimit), ReadOutcome::Read, {}},
        {"an empty file", make("empty.que", {}), ReadOutcome::Read, {}},
        {"one byte over", make("over.que", atLimit + 'b'), ReadOutcome::TooLarge,
         QStringLiteral("it is larger than 2 MB")},
        {"nothing there", dir.filePath(QStringLiteral("none.que")), ReadOutcome::Missing, {}},
        {"a folder", dir.path(), ReadOutcome::NotAFile, QStringLiteral("it is a folder, not a file")},
    };
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath(QStringLiteral("pipe.que"));
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("zero.que"));
    EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    const QString notAFile = QStringLiteral("it is not a regular file (a device or a pipe)");
    cases.push_back({"a pipe", fifo, ReadOutcome::NotAFile, notAFile});
    cases.push_back({"a link to an endless device", link, ReadOutcome::NotAFile, notAFile});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const filelimits::FileRead read = filelimits::readFile(c.path, limit);
        EXPECT_EQ(read.outcome, c.outcome);
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(read.reason, c.reason);
        }
        EXPECT_EQ(read.bytes.size(), c.outcome == ReadOutcome::Read ? QFile(c.path).size() : 0);
    }
}
