#pragma once

#include "worksheet/OutputFormats.h"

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

inline const QString kOpenTitle = QStringLiteral("Open a Saved Worksheet");
inline const QString kLoadedCaption = QStringLiteral("Loaded Worksheet");
inline const QString kAlsoPrintKeyText = QStringLiteral("Also Print Answer Key?");
inline const QString kAlsoPrintKeyTitle = QStringLiteral("Print Answer Key?");
inline const QString kPrintedText = QStringLiteral("This activity has been sent to your printer.");
inline const QString kPrintedTitle = QStringLiteral("Activity Printed");
// A print that failed: the text followed by the printer's reason, titled kPrintFailedTitle.
inline const QString kPrintFailedText = QStringLiteral("The worksheet could not be printed: ");
inline const QString kKeyPrintFailedText = QStringLiteral("The answer key could not be printed: ");
inline const QString kPrintFailedTitle = QStringLiteral("Print");
// Asked before a worksheet with changes that were never saved leaves the screen.
inline const QString kUnsavedChangesText = QStringLiteral("Do you want to save the changes to this worksheet?");
inline const QString kPrintingText = QStringLiteral("Printing the worksheet...");
inline const QString kOpeningText = QStringLiteral("Opening the worksheet...");
inline const QString kNoWordProcessorText = QStringLiteral("No default Word Processor found on this machine.");
inline const QString kHandOffName = QStringLiteral("\\worksheets.rtf");
// Told when another save of the same name holds it for longer than kSaveWaitMs; %1 is the
// worksheet's file name.
inline const QString kSaveBusyText =
    QStringLiteral("The worksheet was not saved: another copy of Quillora is saving a worksheet as %1 right now. "
                   "Please try again in a moment.");
// How long a save waits for another save of the same name to finish.
inline constexpr int kSaveWaitMs = 5000;

// --- paths ------------------------------------------------------------------------------------

// The file that makes two saves of one worksheet name (in two windows or two programs) take
// turns: hidden beside the worksheet and named after its key, so that a worksheet and key on
// disk always come from the same save. It is there only while a save writes.
QString saveLockPath(const QString& worksheetPath, const QString& ending = QStringLiteral(".rtf"));
// The question before a save writes over files that are there (their names, one or more):
// "notes.rtf and notes(Answer Key).rtf already exist.\nDo you want to replace them?".
QString replaceQuestion(const QStringList& names);
// The hand-off file: "worksheets.rtf" in the writable folder (appfolder::writableRoot()).
QString handOffPath();

// Paints the whole of `box` into a PDF file at `path`, as printing paints it (on the box's page),
// replacing the file whole. False with the reason in *error when the document or the file failed.
bool writePdf(const RichTextBox& box, const QString& path, QString* error = nullptr);

// --- commands -----------------------------------------------------------------------------------

// The bytes of a saved worksheet. A file over filelimits::kWorksheetBytes (more than any
// worksheet the program makes) or anything that is not a regular file is refused before it is
// read. False with the reason, a sentence, in *reason.
bool readWorksheetFile(const QString& path, QByteArray* bytes, QString* reason);

// Loads a worksheet file into `quiz`, reporting the work (Progress) with Cancel offered. On
// failure the message "The worksheet could not be opened: " + file name + the reason is shown,
// titled "Open a Saved Worksheet"; a cancelled opening tells nothing. Either way a `quiz` that a
// window shows is left as it was (RichTextBox::loadRtf()). Used by "Open File" and by the main
// menu's open command.
bool loadWorksheet(RichTextBox& quiz, const QString& path);

// "Open File": the open dialog (starting in worksheetsfolder::dialogFolder()), then
// loadWorksheet(). A loaded worksheet has no key, so the state ends with no key, the worksheet
// on display, the caret after its first character and the caption "Loaded Worksheet";
// SelectedFile holds the chosen path. False on Cancel and on failure (state unchanged).
bool openWorksheet(RichTextBox& quiz, EditorState& state, AppState& app);

// Saves in `format` at the name chosen in its save dialog (starting in
// worksheetsfolder::dialogFolder()): the worksheet and, while a key exists, its companion, both
// or neither. When either is there already, replaceQuestion() asks first; No shows the dialog
// again. Both files are written in full beside their targets before
// either replaces its old file, while the save holds the name's lock (saveLockPath), so that a
// failure (a full disk) leaves the old pair byte for byte as it was and two saves of one name
// never mix their files. A failure is told: "The worksheet could not be written to " + path +
// ": " + reason; a save kept waiting longer than kSaveWaitMs by another gives kSaveBusyText.
// Nothing is shown on success. True when every file was written.
bool saveAs(const OutputFormat& format, const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state);

// The saving part of saveAs() without its dialog: the worksheet at `chosenPath` (the format's
// ending added when the name has none) and, when `answers` is given, its companion key, with the
// same lock, the same all-or-nothing writing and the same failure messages. quillora-cli -o
// saves through it.
bool writeWorksheet(const OutputFormat& format, const QString& chosenPath, const RichTextBox& quiz,
                    const RichTextBox* answers);

// "Save File": saveAs() in RTF.
bool saveWorksheet(const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state);

// "Export as PDF...": saveAs() in PDF (the dialog starts in the worksheets folder; the key is
// "(Answer Key).pdf"). The pages are laid out and painted exactly as printing does, on each
// document's page (RichTextBox::page()), with the fonts embedded.
bool exportPdf(const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state);

// "Print": back to the worksheet view; the printer dialog (the selection, or everything unless
// the user chose "Selection"); then, while a key exists, "Also Print Answer Key?" and on Yes a
// second printer dialog for the whole key, shown while the key is on display; then "This
// activity has been sent to your printer.". Cancel ends the command silently; a failed print
// is told (kPrintFailedText or kKeyPrintFailedText and the reason, titled "Print") and ends it,
// without offering the key after a failed worksheet. Either way the worksheet is on display
// and there is no confirmation. True when the confirmation was shown.
bool printWorksheet(RichTextBox& quiz, RichTextBox& answers, EditorState& state);

// "ZuvurIvoz": writes the worksheet (never the key) to handOffPath(), replacing whatever is there
// (a link is never written through), and asks the shell to open it. A file that cannot be written is told ("The worksheet could not be written to " + path +
// ": " + reason) and the shell is not called; a shell that finds no program for the file gives
// "No default Word Processor found on this machine.". True when the shell opened the file.
bool handOffWorksheet(const RichTextBox& quiz);

} // namespace worksheetfiles
