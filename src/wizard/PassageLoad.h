#pragma once

#include <QString>

#include <cstdint>

class PassageBoxes;

// How a preparation screen's load step fills PrevBox and OrigBox from the passage source.
namespace passageload {

enum class Outcome {
    Loaded, // both boxes hold the passage
    Typing, // both boxes empty: the screen goes into typing mode
    Failed, // the passage file could not be read; the boxes are as they were
};

// 1: loads selectedFile into both boxes as Rich Text Format, keeping its formats.
// 2: both boxes get the clipboard's plain text (an empty clipboard gives an empty passage).
// 3 and any other value: both boxes empty, typing mode.
Outcome load(PassageBoxes& boxes, std::int16_t source, const QString& selectedFile);

// The message for a passage file that cannot be opened or is not Rich Text Format.
QString openFailureText(const QString& path);

} // namespace passageload
