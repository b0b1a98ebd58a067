#pragma once

#include "platform/RichTextBox.h"

// The passage of a preparation screen: PrevBox, the working copy every option changes and the
// worksheet's passage; OrigBox, the passage as loaded, which carries the change marks (bold)
// and becomes the answer key's passage.
class PassageBoxes {
public:
    PassageBoxes();

    RichTextBox PrevBox;
    RichTextBox OrigBox;

    // Both boxes get the same plain text (a clipboard or typed passage).
    void setPlainPassage(const QString& text);
    // Both boxes load the same RTF file, with its formats. False (boxes unchanged) on failure.
    bool loadPassageFile(const QString& path, QString* error = nullptr);

    // "Undo All Changes" answered Yes: every bold of OrigBox off, PrevBox := its plain text.
    void undoAll();
};
