#pragma once

#include <QString>

// The application folder: where the program's read-only data files live. In a build tree or a
// portable copy that is the folder that holds the program; in an installed copy the programs
// are in <prefix>/bin and the data in <prefix>/share/quillora.
// The code names a data file by a relative name led by a back-slash ("\images\pic1.jpg"),
// the form the settings file and the question files also use; path() turns such a name into a
// path on this system.
//
// The files the program writes (the settings file, the worksheets folder, the hand-off file)
// live in the writable folder: the application folder itself when it can be written (the
// build tree, a portable copy), otherwise the user's data folder. An installed copy always
// writes to the user's data folder, also when run by a user who could write its data folder.
// Read-only data always comes from root().
namespace appfolder {

// dataFolderOf() the running executable's folder, unless a test or tool has set another one.
QString root();
void setRoot(const QString& folder);

// Where the data of a program in `programFolder` lies: the installed layout's share/quillora
// (relative to the program's bin folder) when that folder exists, otherwise `programFolder`.
QString dataFolderOf(const QString& programFolder);
// True when root() is an installed copy's data folder (not the program's own folder).
bool isInstalledCopy();

// root() followed by a relative name such as "\images\pic1.jpg".
QString path(const QString& relativeName);
// Any folder followed by a relative name, as path() does for root().
QString join(const QString& folder, const QString& relativeName);

// Where the files the program writes go: root() when a file can be created there, otherwise
// the user's data folder (QStandardPaths::AppDataLocation, the same for the program and
// quillora-cli). Asking never creates the folder: whoever writes there makes it.
QString writableRoot();
// writableRoot() followed by a relative name, as path() does for root().
QString writablePath(const QString& relativeName);
// True when the writable folder is not the application folder: an installed copy, or an
// application folder that cannot be written.
bool usesUserDataFolder();

// True when a file can really be created in `folder`: tried, not read from permission bits,
// so a read-only mount or an access-control list answers truly.
bool canWriteIn(const QString& folder);

} // namespace appfolder
