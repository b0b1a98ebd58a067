#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

// Turning the bytes of a text file into text. Every reader of plain text goes through here, so
// a file reads the same wherever it is opened.
namespace textdecoding {

// A text file of the 8-bit era (the settings file, question files): UTF-8 when the bytes are
// valid UTF-8, else Windows-1252. No byte-order mark is looked for and line ends are kept.
QString fromEightBit(QByteArrayView bytes);

// Windows-1252, the code page of the 8-bit files and of RTF text, appended to out. The five
// bytes the code page leaves unassigned keep their C1 control values, as Windows maps them.
void appendWindows1252(QByteArrayView bytes, QString& out);

// The 8-bit code pages read with tables of our own, so that a file reads the same whatever Qt's
// converters know (a Qt without ICU knows none): Windows-1252, Mac Roman (10000) and the DOS
// code pages 437 and 850, which RTF names in its header (\ansi, \mac, \pc, \pca).
bool hasOwnTable(int codePage);
// Appends bytes of one of those code pages (Windows-1252 for any other); ASCII stays as it is.
void appendCodePage(QByteArrayView bytes, int codePage, QString& out);

// The Windows-1252 byte of a UTF-16 unit, or -1 when the code page has none for it: a writer
// never puts one of the five unassigned bytes into a file.
int windows1252Byte(char16_t unit);

// Plain text from a file or standard input. A UTF-8, UTF-16LE or UTF-16BE byte-order mark
// decides the encoding (and is not part of the text); without one, valid UTF-8 is UTF-8 and
// anything else is Windows-1252. CR LF and a lone CR are line ends: each becomes one LF.
QString fromPlainText(QByteArrayView bytes);

// Whether the bytes are a Rich Text Format document: "{\rtf", after an optional UTF-8
// byte-order mark and white space (space, tab, CR, LF).
bool isRtf(QByteArrayView bytes);

enum class ReadResult {
    Read,     // *bytes holds everything the file gave
    TooLarge, // the file has more than `limit` bytes; *bytes holds no more than limit + 1
    Failed,   // a read error: the file's errorString() says why
};

// Reads an open file (or pipe, or device) to its end, stopping as soon as it has given more
// than `limit` bytes, so an endless or huge input is refused without being held whole.
ReadResult readAtMost(QFile& file, qint64 limit, QByteArray* bytes);

} // namespace textdecoding
