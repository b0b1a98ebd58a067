#pragma once

#include <QString>

// The worksheets folder of the writable folder (appfolder::writableRoot()), where worksheets
// are saved.
namespace worksheetsfolder {

// Its name in the writable folder.
inline const QString kRelativeName = QStringLiteral("\\worksheets");

// True when `root` has an immediate subfolder named "worksheets" in any letter case. Every
// subfolder is compared; a plain file of that name does not count.
bool exists(const QString& root);

// The main menu's check: creates root + "\worksheets" when exists() is false. On failure
// returns false with the system's reason in *error.
bool ensure(const QString& root, QString* error = nullptr);

// ensure() for the writable folder (the application folder unless it cannot be written), telling the user when the folder cannot be created:
// "Quillora could not create its worksheets folder: " and the reason.
void check();

} // namespace worksheetsfolder
