#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// An RTF document of `count` empty lines in type of `halfPoints` (the RTF \\fs unit).
inline QByteArray emptyLinesRtf(qint64 count, int halfPoints)
{
    QByteArray rtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs");
    rtf += QByteArray::number(halfPoints) + ' ';
    rtf.reserve(rtf.size() + count * 5 + 1);
    for (qint64 i = 0; i < count; ++i)
        rtf += "\\par ";
    rtf += '}';
    return rtf;
}

// Writes to `path` an RTF document of empty lines in 200-point type: few bytes, but far more
// height than a window can lay out. False when the file could not be written.
inline bool writeTooTallToShow(const QString& path)
{
    const QByteArray rtf = emptyLinesRtf(120000, 400);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size();
}
