#pragma once

#include <QString>

#include <functional>

struct AppState;
class RichTextBox;

// The editor's commands that move a worksheet out of the program or into it: save (the
// worksheet and its answer-key companion), open, print, and the hand-off to the word processor.
// They work on the editor's two documents, QuizBox (the worksheet) and AnswerBox (the key),
// and on the small part of the editor's state they read and change; every dialog and message
// goes through services().
namespace worksheetfiles {

// The part of the editor's state these commands read and change. The editor shows it: the
// "Answers" button enabled while a key exists, and pressed and captioned "Worksheet" while
// the key is on display.
struct EditorState {
    bool answerKeyExists = false; // the worksheet came from the composer, with its key
    bool answerKeyShown = false;  // AnswerBox is on display instead of QuizBox
    QString caption;              // the window caption, when a command changes it
    // Called whenever answerKeyShown changes in the middle of a command, so the editor can show
    // the document that is being printed while the printer dialog is up.
    std::function<void()> viewChanged;
};

inline const QString kFilter = QStringLiteral("Worksheets (*.rtf)|*.rtf");
inline const QString kOpenTitle = QStringLiteral("Open a Saved Worksheet");
inline const QString kSaveTitle = QStringLiteral("Save Worksheet");
inline const QString kLoadedCaption = QStringLiteral("Loaded Worksheet");
inline const QString kAlsoPrintKeyText = QStringLiteral("Also Print Answer Key?");
inline const QString kAlsoPrintKeyTitle = QStringLiteral("Print Answer Key?");
inline const QString kPrintedText = QStringLiteral("This activity has been sent to your printer.");
inline const QString kPrintedTitle = QStringLiteral("Activity Printed");
inline const QString kNoWordProcessorText = QStringLiteral("No default Word Processor found on this machine.");
inline const QString kHandOffName = QStringLiteral("\\worksheets.rtf");

// --- paths ------------------------------------------------------------------------------------

// The path a worksheet is saved under: the chosen path, with ".rtf" added when the name has no
// extension at all (the dialog offers RTF files only).
QString worksheetPath(const QString& chosenPath);
// The answer key's companion: the worksheet path without its ".rtf" ending (any letter case),
// followed by "(Answer Key).rtf". "notes.rtf" gives "notes(Answer Key).rtf"; a worksheet path
// with another ending keeps it whole: "notes.txt" gives "notes.txt(Answer Key).rtf".
QString companionPath(const QString& worksheetPath);
// The hand-off file: "worksheets.rtf" in the writable folder (appfolder::writableRoot()).
QString handOffPath();

// --- commands -----------------------------------------------------------------------------------

// Loads a worksheet file into `quiz`. On failure `quiz` is left as it was and the message
// "The worksheet could not be opened: " + file name + the system's reason is shown, titled
// "Open a Saved Worksheet". Used by "Open File" and by the main menu's open command.
bool loadWorksheet(RichTextBox& quiz, const QString& path);

// "Open File": the open dialog, then loadWorksheet(). A loaded worksheet has no key, so the
// state ends with no key, the worksheet on display and the caption "Loaded Worksheet";
// SelectedFile holds the chosen path. False on Cancel and on failure (state unchanged).
bool openWorksheet(RichTextBox& quiz, EditorState& state, AppState& app);

// "Save File": the save dialog, then the worksheet and, while a key exists, its companion, each
// replacing its file whole (a failed write leaves the old file as it was). A failed write is
// told: "The worksheet could not be written to " + path + ": " + reason. Nothing is shown on
// success. True when every file was written.
bool saveWorksheet(const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state);

// "Print": back to the worksheet view; the printer dialog (the selection, or everything unless
// the user chose "Selection"); then, while a key exists, "Also Print Answer Key?" and on Yes a
// second printer dialog for the whole key, shown while the key is on display; then "This
// activity has been sent to your printer.". Cancel and a failed print end the command silently
// with the worksheet on display and no confirmation. True when the confirmation was shown.
bool printWorksheet(RichTextBox& quiz, RichTextBox& answers, EditorState& state);

// "ZuvurIvoz": writes the worksheet (never the key) to handOffPath() and asks the shell to open
// it. A file that cannot be written is told ("The worksheet could not be written to " + path +
// ": " + reason) and the shell is not called; a shell that finds no program for the file gives
// "No default Word Processor found on this machine.". True when the shell opened the file.
bool handOffWorksheet(const RichTextBox& quiz);

} // namespace worksheetfiles
