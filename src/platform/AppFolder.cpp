#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace appfolder {
namespace {
QString& overrideRoot()
{
    static QString folder;
    return folder;
}

QString userDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}
} // namespace

QString root()
{
    if (!overrideRoot().isEmpty())
        return overrideRoot();
    return QCoreApplication::applicationDirPath();
}

void setRoot(const QString& folder) { overrideRoot() = QDir::cleanPath(folder); }

QString join(const QString& folder, const QString& relativeName)
{
    QString rel = relativeName;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir::cleanPath(folder + QLatin1Char('/') + rel);
}

QString path(const QString& relativeName) { return join(root(), relativeName); }

bool canWriteIn(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.quillora-write-test-XXXXXX"));
    return probe.open(); // removed again when it goes out of scope
}

bool usesUserDataFolder()
{
    // Asked afresh each time: a folder can become writable or read-only while the program runs,
    // and the answer must follow the files, not an old guess.
    return !canWriteIn(root());
}

QString writableRoot() { return usesUserDataFolder() ? userDataFolder() : root(); }

QString writablePath(const QString& relativeName) { return join(writableRoot(), relativeName); }

} // namespace appfolder
