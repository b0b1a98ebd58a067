#pragma once

#include <QString>

class PassageBoxes;

// "Undo All Changes" of the CLOZE and proofreading preparation screens, without the window.
namespace undochanges {

// "Are you sure you want to undo your changes?"
QString questionText();

// Asks the question (Yes/No, application title); on Yes every bold of OrigBox goes off and
// PrevBox gets OrigBox's plain text back. True when it undid, false on No.
bool undoAllChanges(PassageBoxes& boxes);

} // namespace undochanges
