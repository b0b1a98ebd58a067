#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <map>

// What a zip file (an OpenDocument package) says of each file it holds, read from its central
// directory: two packages whose files have the same names, sizes and checksums hold the same
// files, whatever the times they were written at and however each was compressed.
struct ZipEntry {
    quint32 crc = 0;
    quint32 size = 0; // uncompressed
    bool operator==(const ZipEntry&) const = default;
};

// The entries by name; empty when the file is not a zip file this can read.
inline std::map<QString, ZipEntry> zipEntries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = file.readAll();
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= zip.size() ? quint32(quint8(zip[at])) | quint32(quint8(zip[at + 1])) << 8 : 0u;
    };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    // The end-of-central-directory record: its signature, no archive comment.
    const qsizetype end = zip.size() - 22;
    if (end < 0 || u32(end) != 0x06054b50)
        return {};
    std::map<QString, ZipEntry> entries;
    qsizetype at = u32(end + 16);
    for (quint32 n = u16(end + 10); n > 0; --n) {
        if (at + 46 > zip.size() || u32(at) != 0x02014b50)
            return {};
        const quint32 nameLength = u16(at + 28);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        entries[name] = ZipEntry{u32(at + 16), u32(at + 24)};
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return entries;
}
