#pragma once

#include "app/AppState.h"
#include "platform/FileLimits.h"

#include <QByteArray>
#include <QString>

class PassageBoxes;
class QFile;

// How a preparation screen's load step fills PrevBox and OrigBox from the passage source.
namespace passageload {

enum class Outcome {
    Loaded,       // both boxes hold the passage
    Typing,       // both boxes empty: the screen goes into typing mode
    Failed,       // the passage file could not be read; the boxes are as they were
    TooLong,      // the passage is over kMaxPassageBytes; the boxes are as they were
    TooManyLines, // the passage has more lines than a window can show; the boxes are as they were
    Cancelled,    // the teacher cancelled the reading of the file; the boxes are as they were
};

// The longest passage taken: a longer one would take minutes and gigabytes in the options.
inline constexpr qint64 kMaxPassageBytes = filelimits::kPassageBytes;
inline const QString kTooLongText = QStringLiteral("This passage is too long: passages of up to 10 MB can be used.");
inline const QString kTooManyLinesText =
    QStringLiteral("This passage is too long to show: it has more lines than a window can hold.");
inline const QString kOpeningText = QStringLiteral("Opening the passage...");

// 1: loads selectedFile into both boxes as Rich Text Format, keeping its formats, reporting the
// reading (Progress, with Cancel offered: Cancelled). Anything but a regular file (a folder, a
// pipe that would keep the screen waiting) Failed, unread.
// 2: both boxes get the clipboard's plain text (an empty clipboard gives an empty passage).
// A file or clipboard text over kMaxPassageBytes (the clipboard's counted as UTF-8) is TooLong;
// one with more lines than a window can show (RichTextBox::fitsInWindow()) TooManyLines.
// 3 and any other value: both boxes empty, typing mode.
Outcome load(PassageBoxes& boxes, PassageOrigin source, const QString& selectedFile);

// Reads a passage from an open file, pipe or device: Loaded with all its bytes, TooLong as soon
// as it passes kMaxPassageBytes (without reading the rest), Failed on a read error.
Outcome readPassage(QFile& file, QByteArray* bytes);

// The message for a passage file that cannot be opened or is not Rich Text Format.
QString openFailureText(const QString& path);

} // namespace passageload
