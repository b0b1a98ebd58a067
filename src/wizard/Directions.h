#pragma once

#include "app/AppState.h"

#include <QString>

class RichTextBox;

// The directions (help) documents shown by the directions viewer.
namespace directions {

// help.rtf for CLOZE and proofreading, help2.rtf for every other kind.
QString helpFile(SheetKind worksheetKind);

// Loads the help document of the kind into the box. False, and the box unchanged, when the
// document is missing or cannot be read.
bool load(RichTextBox& box, SheetKind worksheetKind);

inline const QString kMissingText = QStringLiteral("The directions file could not be found.");

// "Print these directions": the printer dialog, then the selection or (unless the user chose
// "Selection") the whole document, then the "Print Successful" message. Silent on Cancel and
// on failure. True when the directions were sent.
bool print(RichTextBox& box);

} // namespace directions
