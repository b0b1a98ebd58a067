#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: the bytes are written whole to a temporary
// file beside the target and renamed into place, so a crash or a full disk never leaves half a
// file behind. A target that exists and is not a regular file (a pipe, a device such as
// /dev/stdout) cannot be replaced that way without destroying it: it is written straight.
// Returns false and sets *error (the system's reason) on failure; a full disk gives
// "There is not enough space on the disk to save NAME."
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
