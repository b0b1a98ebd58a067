#pragma once

#include <QString>

// The application folder: the folder that holds the program, where its data files live.
// The code names a data file by a relative name led by a back-slash ("\images\pic1.jpg"),
// the form the settings file and the question files also use; path() turns such a name into a
// path on this system.
namespace appfolder {

// The folder of the running executable, unless a test or tool has set another one.
QString root();
void setRoot(const QString& folder);

// root() followed by a relative name such as "\images\pic1.jpg" or "/qldata.dat".
QString path(const QString& relativeName);

} // namespace appfolder
