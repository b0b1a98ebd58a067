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

// Where the worksheet dialogs (open, save, export) start: the folder of the file last chosen in
// one of them during this run while it is there, or else the worksheets folder of the writable
// folder (found in any letter case). Always a folder that is there: the writable folder, or the
// home folder, while there is no worksheets folder (check() makes it).
QString dialogFolder();
// Remembers the folder of a file chosen in a worksheet dialog, for the next one.
void rememberDialogFolder(const QString& chosenFile);
// Forgets it, as a new run of the program starts without it.
void forgetDialogFolder();

} // namespace worksheetsfolder
