#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <system_error>

namespace {

// Qt reports a full disk as a resource error on most systems; elsewhere only the system's text
// tells it apart from other write errors.
bool diskFull(const QFileDevice& file)
{
    if (file.error() == QFileDevice::ResourceError)
        return true;
    const QString reason = file.errorString();
    const auto is = [&](const std::error_code& code) { return reason == QString::fromStdString(code.message()); };
#ifdef Q_OS_WIN
    constexpr int kErrorHandleDiskFull = 39, kErrorDiskFull = 112;
    const bool systemSaysFull = is(std::error_code(kErrorDiskFull, std::system_category()))
                                || is(std::error_code(kErrorHandleDiskFull, std::system_category()));
#else
    const bool systemSaysFull = false;
#endif
    return is(std::make_error_code(std::errc::no_space_on_device)) || systemSaysFull;
}

bool failed(const QFileDevice& file, const QString& path, QString* error)
{
    if (error) {
        *error =
            diskFull(file)
                ? QStringLiteral("There is not enough space on the disk to save %1.").arg(QFileInfo(path).fileName())
                : file.errorString();
    }
    return false;
}

// A pipe or a device takes the bytes as they come; there is nothing to rename over.
bool writeStraight(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file, path, error);
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failed(file, path, error);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed(file, path, error);
    return true;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeStraight(path, bytes, error);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file, path, error);
    if (file.write(bytes) != bytes.size()) {
        failed(file, path, error);
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return failed(file, path, error);
    return true;
}
