#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: the bytes are written whole to a temporary
// file beside the target and renamed into place, so a crash or a full disk never leaves half a
// file behind. Returns false and sets *error (the system's reason) on failure.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
