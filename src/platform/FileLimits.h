#pragma once

#include <QByteArray>
#include <QString>

// The most the program reads of a file it is given, and the one way it reads such a file: the
// size is checked, and anything that is not a regular file refused, before a byte is read, so a
// huge file, an endless device or a pipe with nobody at the other end can neither use up the
// memory nor keep the program waiting.
namespace filelimits {

inline constexpr qint64 kMegabyte = qint64(1024) * 1024;
// A passage: a longer one would take minutes and gigabytes in the options.
inline constexpr qint64 kPassageBytes = 10 * kMegabyte;
// A question file: some ten thousand questions.
inline constexpr qint64 kQuestionFileBytes = 1 * kMegabyte;
// A worksheet or answer key: every one made from the longest passage fits. Written as RTF, a byte
// of the passage takes at most eleven (a line break, "\par" and "\pard"); the heads, questions,
// word bank and clip art take far less than the rest.
inline constexpr qint64 kWorksheetBytes = 16 * kPassageBytes;

enum class ReadOutcome {
    Read,     // bytes holds the whole file
    Missing,  // nothing is there
    NotAFile, // a folder, a pipe or a device: not opened
    TooLarge, // over the limit: not read
    Failed,   // it could not be opened or read
};

struct FileRead {
    ReadOutcome outcome = ReadOutcome::Failed;
    QByteArray bytes;
    // Unless Read: why, in words that follow a colon ("it is larger than 1 MB"), or the system's
    // reason for Missing and Failed.
    QString reason;
};

// Reads the whole of a regular file of at most `limit` bytes.
FileRead readFile(const QString& path, qint64 limit);

} // namespace filelimits
