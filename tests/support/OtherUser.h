#pragma once

#include <QFileDevice>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Running a program as another user ("nobody", through setpriv), for what a user who cannot write
// the application folder sees: the permission checks are then the system's own.
namespace otheruser {

// The arguments of setpriv that run the command after them as "nobody".
inline QStringList setprivArguments()
{
    return {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
}

// True when this process may run programs as "nobody": the superuser with setpriv at hand.
inline bool available()
{
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return false;
    return QProcess::execute(QStringLiteral("setpriv"), setprivArguments() << QStringLiteral("true")) == 0;
}

// A folder everyone may read and enter (0755), and one everyone may also write (0777).
constexpr auto kOpen = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                       | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr auto kShared = kOpen | QFileDevice::WriteGroup | QFileDevice::WriteOther;

} // namespace otheruser
