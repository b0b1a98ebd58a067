#include "app/WorksheetsFolder.h"

#include "platform/AppFolder.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace worksheetsfolder {

bool exists(const QString& root)
{
    const QDir folder(root);
    const QString wanted = appfolder::join(folder.absolutePath(), kRelativeName).toLower();
    bool found = false;
    const QFileInfoList subfolders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& sub : subfolders) {
        if (sub.absoluteFilePath().toLower() == wanted)
            found = true;
    }
    return found;
}

bool ensure(const QString& root, QString* error)
{
    if (exists(root))
        return true;
    const QString target = appfolder::join(QDir(root).absolutePath(), kRelativeName);
    // The system would only say "File exists".
    const QFileInfo inTheWay(target);
    if (inTheWay.exists() || inTheWay.isSymLink()) {
        if (error)
            *error = QStringLiteral("a file named \"worksheets\" is in the way");
        return false;
    }
    std::error_code code;
    std::filesystem::create_directory(std::filesystem::path(target.toStdU16String()), code);
    if (!code && QFileInfo(target).isDir())
        return true;
    if (error)
        *error = code ? QString::fromLocal8Bit(code.message()) : QStringLiteral("the folder did not appear");
    return false;
}

void check()
{
    QString reason;
    const QString root = appfolder::writableRoot();
    QDir().mkpath(root); // the user's data folder on a first start
    if (!ensure(root, &reason))
        services().message(QStringLiteral("Quillora could not create its worksheets folder: ") + reason);
}

} // namespace worksheetsfolder
