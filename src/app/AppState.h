#pragma once

#include <QString>

#include <cstdint>

// The one process-wide record shared by the screens. Zeroed at start, never saved.
struct AppState {
    std::int16_t WorksheetKind = 0;  // 1 CLOZE, 2 proofreading, 3 comprehension, 99 opened from a file
    std::int16_t PassageSource = 0;  // 1 included passage file, 2 clipboard, 3 typed
    QString SelectedFile;            // path from the most recent open-file dialog
    bool AutoClipArtEnabled = false; // a picture goes onto each newly composed worksheet
    QString AutoClipArtPath;         // full path of that picture
};

namespace worksheetkind {
inline constexpr std::int16_t Cloze = 1;
inline constexpr std::int16_t Proofreading = 2;
inline constexpr std::int16_t Comprehension = 3;
inline constexpr std::int16_t FromFile = 99;
} // namespace worksheetkind

namespace passagesource {
inline constexpr std::int16_t IncludedFile = 1;
inline constexpr std::int16_t Clipboard = 2;
inline constexpr std::int16_t Typed = 3;
} // namespace passagesource

// The record itself.
AppState& appState();
