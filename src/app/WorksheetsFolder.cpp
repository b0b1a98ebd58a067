#include "app/WorksheetsFolder.h"

#include "platform/AppFolder.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace worksheetsfolder {
namespace {

QString& lastDialogFolder()
{
    static QString folder;
    return folder;
}

// The subfolder of `root` named "worksheets" in any letter case; empty when there is none.
QString existingFolder(const QString& root)
{
    const QDir folder(root);
    const QString wanted = appfolder::join(folder.absolutePath(), kRelativeName).toLower();
    const QFileInfoList subfolders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& sub : subfolders) {
        if (sub.absoluteFilePath().toLower() == wanted)
            return sub.absoluteFilePath();
    }
    return {};
}

} // namespace

QString dialogFolder()
{
    // A dialog told to start in a folder that is not there starts in its parent instead, with the
    // folder's name typed in as the file's ("worksheets", which a Save would take): only a folder
    // that is there is handed on.
    const QString& last = lastDialogFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString root = appfolder::writableRoot();
    QString worksheets = existingFolder(root);
    if (!worksheets.isEmpty())
        return worksheets;
    return QFileInfo(root).isDir() ? root : QDir::homePath();
}

void rememberDialogFolder(const QString& chosenFile) { lastDialogFolder() = QFileInfo(chosenFile).absolutePath(); }

void forgetDialogFolder() { lastDialogFolder().clear(); }

bool exists(const QString& root) { return !existingFolder(root).isEmpty(); }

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
