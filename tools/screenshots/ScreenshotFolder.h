#pragma once

#include "platform/AppFolder.h"

#include <QDir>
#include <QString>

// The screenshot programs write pictures for a person to look at into the folder QUILLORA_SHOTS
// names. Returns that folder, made when missing, with the application folder pointed at
// QUILLORA_SHOTS_APP (or the built one) so the windows show the real pictures; empty when no
// folder is named.
inline QString screenshotFolder()
{
    const QString folder = qEnvironmentVariable("QUILLORA_SHOTS");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    appfolder::setRoot(qEnvironmentVariable("QUILLORA_SHOTS_APP", QStringLiteral(QUILLORA_APP_DIR)));
    return folder;
}
