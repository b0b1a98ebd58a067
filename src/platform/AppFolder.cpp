#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

// The data folder of an installed copy, relative to the folder of its programs; the build
// gives the one its install rules use.
#ifndef QUILLORA_INSTALLED_DATA
#define QUILLORA_INSTALLED_DATA "../share/quillora"
#endif

namespace appfolder {
namespace {
QString& overrideRoot()
{
    static QString folder;
    return folder;
}

// Only named here: whoever writes into it makes it (a reader such as quillora-cli never does).
QString userDataFolder() { return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)); }

QString programFolder() { return QDir::cleanPath(QCoreApplication::applicationDirPath()); }
} // namespace

QString dataFolderOf(const QString& programFolder)
{
    const QString installed = join(programFolder, QStringLiteral(QUILLORA_INSTALLED_DATA));
    return QFileInfo(installed).isDir() ? installed : QDir::cleanPath(programFolder);
}

QString root()
{
    if (!overrideRoot().isEmpty())
        return overrideRoot();
    return dataFolderOf(programFolder());
}

bool isInstalledCopy() { return overrideRoot().isEmpty() && root() != programFolder(); }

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
    // and the answer must follow the files, not an old guess. An installed copy's data belongs to
    // the package manager, even when the user running it (root) could write there.
    return isInstalledCopy() || !canWriteIn(root());
}

QString writableRoot() { return usesUserDataFolder() ? userDataFolder() : root(); }

QString writablePath(const QString& relativeName) { return join(writableRoot(), relativeName); }

} // namespace appfolder
