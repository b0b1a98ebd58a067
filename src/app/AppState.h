#pragma once

#include <QString>

#include <cstdint>

// The kind of worksheet being made, as the main menu sets it. Held in 16 bits, with these
// values; None until a button of the main menu is pressed.
enum class SheetKind : std::int16_t {
    None = 0,
    Cloze = 1,
    Proofreading = 2,
    Comprehension = 3,
    FromFile = 99, // the editor opens SelectedFile
};

// Where the passage comes from, as the passage source step sets it. Held in 16 bits, with these
// values; None until "Continue->" is pressed.
enum class PassageOrigin : std::int16_t {
    None = 0,
    IncludedFile = 1,
    Clipboard = 2,
    Typed = 3,
};

// The one process-wide record shared by the screens. Zeroed at start, never saved.
struct AppState {
    SheetKind WorksheetKind = SheetKind::None;
    PassageOrigin PassageSource = PassageOrigin::None;
    QString SelectedFile;            // path from the most recent open-file dialog
    bool AutoClipArtEnabled = false; // a picture goes onto each newly composed worksheet
    QString AutoClipArtPath;         // full path of that picture
};

// The record itself.
AppState& appState();
