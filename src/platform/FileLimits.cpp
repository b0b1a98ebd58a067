#include "platform/FileLimits.h"

#include "platform/TextDecoding.h"

#include <QFile>
#include <QFileInfo>

namespace filelimits {

namespace {
QString tooLarge(qint64 limit) { return QStringLiteral("it is larger than %1 MB").arg(limit / kMegabyte); }
} // namespace

FileRead readFile(const QString& path, qint64 limit)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        return {ReadOutcome::NotAFile,
                {},
                info.isDir() ? QStringLiteral("it is a folder, not a file")
                             : QStringLiteral("it is not a regular file (a device or a pipe)")};
    }
    if (info.size() > limit)
        return {ReadOutcome::TooLarge, {}, tooLarge(limit)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {info.exists() ? ReadOutcome::Failed : ReadOutcome::Missing, {}, file.errorString()};
    FileRead read;
    // Read no further than the limit, should the file have grown since it was looked at.
    switch (textdecoding::readAtMost(file, limit, &read.bytes)) {
    case textdecoding::ReadResult::Read:
        read.outcome = ReadOutcome::Read;
        return read;
    case textdecoding::ReadResult::TooLarge:
        return {ReadOutcome::TooLarge, {}, tooLarge(limit)};
    case textdecoding::ReadResult::Failed:
        break;
    }
    return {ReadOutcome::Failed, {}, file.errorString()};
}

} // namespace filelimits
