#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes to `path` an RTF document of empty lines in 200-point type: few bytes, but far more
// height than a window can lay out. False when the file could not be written.
inline bool writeTooTallToShow(const QString& path)
{
    QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs400 ");
    for (int i = 0; i < 120000; ++i)
        rtf += "\\par ";
    rtf += '}';
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size();
}
