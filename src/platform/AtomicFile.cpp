#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace atomicfile {
namespace {
Fault& fault()
{
    static Fault f;
    return f;
}
} // namespace

void setFault(Fault f) { fault() = std::move(f); }

} // namespace atomicfile

namespace {

using atomicfile::Step;

std::error_code injected(Step step) { return atomicfile::fault() ? atomicfile::fault()(step) : std::error_code(); }

// Written in pieces, so that a write that fails part of the way is seen as such.
constexpr qint64 kPiece = qint64(1) << 16;

QString systemText(const std::error_code& code) { return QString::fromLocal8Bit(code.message()); }

// The system's ways of saying that the disk is full. The user's share of the disk used up is the
// same to the teacher.
const std::vector<std::error_code>& diskFullCodes()
{
    static const std::vector<std::error_code> codes = {
        std::make_error_code(std::errc::no_space_on_device),
#ifdef EDQUOT
        std::error_code(EDQUOT, std::generic_category()),
#endif
#ifdef Q_OS_WIN
        std::error_code(39, std::system_category()),  // ERROR_HANDLE_DISK_FULL
        std::error_code(112, std::system_category()), // ERROR_DISK_FULL
#endif
    };
    return codes;
}

bool isDiskFull(const std::error_code& code) { return std::ranges::count(diskFullCodes(), code) > 0; }

// Qt reports a full disk as a resource error when a write fails; at other steps only the
// system's text tells it apart from other errors.
bool diskFull(const QFileDevice& file)
{
    if (file.error() == QFileDevice::ResourceError)
        return true;
    const QString reason = file.errorString();
    return std::ranges::any_of(diskFullCodes(),
                               [&](const std::error_code& code) { return reason == systemText(code); });
}

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

// Where a chain of symbolic links ends; the path itself when it is no link or the chain does not
// end (a loop).
QString linkTarget(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// Flushes the file's bytes from the system's cache to the disk, where a late full-disk or device
// error shows. A file system that cannot do it says so, and that is no failure.
std::error_code syncToDisk(QFile& file)
{
    if (const std::error_code fault = injected(Step::Sync))
        return fault;
    const int handle = file.handle();
    if (handle < 0)
        return {};
#if defined(Q_OS_UNIX)
    if (::fsync(handle) != 0 && errno != EINVAL && errno != ENOTSUP)
        return {errno, std::generic_category()};
#elif defined(Q_OS_WIN)
    if (::_commit(handle) != 0 && errno != EINVAL)
        return {errno, std::generic_category()};
#endif
    return {};
}

} // namespace

AtomicFile::AtomicFile(QString path, FilePlace place)
    : path_(std::move(path))
    , place_(place)
{
}

AtomicFile::~AtomicFile()
{
    if (!temporary_.isEmpty())
        QFile::remove(temporary_);
}

bool AtomicFile::fail(const QString& reason, bool diskFull)
{
    error_ = diskFull
                 ? QStringLiteral("There is not enough space on the disk to save %1.").arg(QFileInfo(path_).fileName())
                 : reason;
    if (!temporary_.isEmpty())
        QFile::remove(std::exchange(temporary_, QString()));
    return false;
}

bool AtomicFile::failWith(std::error_code code) { return fail(systemText(code), isDiskFull(code)); }

// A pipe or a device takes the bytes as they come; there is nothing to rename over.
bool AtomicFile::writeStraight(const QByteArray& bytes)
{
    straight_ = true;
    target_ = path_;
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size())
        return fail(file.errorString(), diskFull(file));
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString(), diskFull(file));
    written_ = true;
    return true;
}

bool AtomicFile::write(const QByteArray& bytes)
{
    if (written_ || !temporary_.isEmpty())
        return fail(QStringLiteral("the file was already written"));
    if (place_ == FilePlace::Chosen) {
        const QFileInfo given(path_); // where links lead
        if (given.exists() && !given.isFile() && !given.isDir())
            return writeStraight(bytes);
        target_ = linkTarget(path_);
    } else {
        target_ = path_;
        QDir().mkpath(QFileInfo(target_).absolutePath());
    }

    const QFileInfo target(target_);
    const bool replacesFile = !target.isSymLink() && target.isFile();
    if (!target.isSymLink() && target.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(target.fileName()));
    if (replacesFile && !target.isWritable())
        return fail(QStringLiteral("%1 cannot be written (it is read-only)").arg(target.fileName()));

    // A new file of its own beside the target, hidden, that nothing else has opened.
    QFile file;
    const QString stem = target.absolutePath() + QStringLiteral("/.") + target.fileName().left(64) + QLatin1Char('.');
    for (int attempt = 0;; ++attempt) {
        file.setFileName(stem + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp"));
        if (const std::error_code fault = injected(Step::Create))
            return failWith(fault);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        const QFileInfo taken(file.fileName());
        if (attempt == 20 || !(taken.exists() || taken.isSymLink()))
            return fail(file.errorString(), diskFull(file));
    }
    temporary_ = file.fileName();
    if (replacesFile)
        file.setPermissions(QFile::permissions(target_));

    for (qint64 at = 0; at < bytes.size(); at += kPiece) {
        if (const std::error_code fault = injected(Step::Write))
            return failWith(fault);
        const qint64 size = std::min(kPiece, bytes.size() - at);
        if (file.write(bytes.constData() + at, size) != size)
            return fail(file.errorString(), diskFull(file));
    }
    if (const std::error_code code = syncToDisk(file))
        return failWith(code);
    if (const std::error_code fault = injected(Step::Close))
        return failWith(fault);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString(), diskFull(file));
    written_ = true;
    return true;
}

bool AtomicFile::commit()
{
    if (!written_)
        return false;
    if (straight_)
        return true;
    if (const std::error_code fault = injected(Step::Rename))
        return failWith(fault);
    // Renaming replaces the directory entry itself: a link there is replaced, never followed.
    std::error_code code;
    std::filesystem::rename(fsPath(temporary_), fsPath(target_), code);
    if (code)
        return failWith(code);
    temporary_.clear();
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error, FilePlace place)
{
    AtomicFile file(path, place);
    if (file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
