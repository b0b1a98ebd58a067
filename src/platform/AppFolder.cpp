#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace appfolder {
namespace {
QString& overrideRoot()
{
    static QString folder;
    return folder;
}
} // namespace

QString root()
{
    if (!overrideRoot().isEmpty())
        return overrideRoot();
    return QCoreApplication::applicationDirPath();
}

void setRoot(const QString& folder) { overrideRoot() = QDir::cleanPath(folder); }

QString path(const QString& relativeName)
{
    QString rel = relativeName;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir::cleanPath(root() + QLatin1Char('/') + rel);
}

} // namespace appfolder
