#pragma once

#include <QString>

// The application folder: the folder that holds the program, where its data files live.
// Data files are named as in the original design by a back-slash-led relative name
// ("\images\pic1.jpg"); appPath() turns such a name into a path on this system.
namespace appfolder {

// The folder of the running executable, unless a test or tool has set another one.
QString root();
void setRoot(const QString& folder);

// root() followed by a relative name such as "\images\pic1.jpg" or "/qldata.dat".
QString path(const QString& relativeName);

} // namespace appfolder
