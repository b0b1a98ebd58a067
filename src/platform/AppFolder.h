#pragma once

#include <QString>

// The application folder: the folder that holds the program, where its data files live.
// The code names a data file by a relative name led by a back-slash ("\images\pic1.jpg"),
// the form the settings file and the question files also use; path() turns such a name into a
// path on this system.
//
// The files the program writes (the settings file, the worksheets folder, the hand-off file)
// live in the writable folder: the application folder itself when it can be written (the
// build tree, a portable copy), otherwise the user's data folder (an installed copy, whose
// application folder a normal user cannot write). Read-only data always comes from root().
namespace appfolder {

// The folder of the running executable, unless a test or tool has set another one.
QString root();
void setRoot(const QString& folder);

// root() followed by a relative name such as "\images\pic1.jpg".
QString path(const QString& relativeName);
// Any folder followed by a relative name, as path() does for root().
QString join(const QString& folder, const QString& relativeName);

// Where the files the program writes go: root() when a file can be created there, otherwise
// the user's data folder (QStandardPaths::AppDataLocation, created when missing).
QString writableRoot();
// writableRoot() followed by a relative name, as path() does for root().
QString writablePath(const QString& relativeName);
// True when the writable folder is not the application folder.
bool usesUserDataFolder();

// True when a file can really be created in `folder`: tried, not read from permission bits,
// so a read-only mount or an access-control list answers truly.
bool canWriteIn(const QString& folder);

} // namespace appfolder
