#include "worksheet/WorksheetFiles.h"

#include "app/AppState.h"
#include "app/WorksheetsFolder.h"
#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/FileLimits.h"
#include "platform/Progress.h"
#include "platform/RichTextBox.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <memory>
#include <optional>
#include <vector>

namespace worksheetfiles {
namespace {

void showView(EditorState& state, bool answerKeyShown)
{
    if (state.answerKeyShown == answerKeyShown)
        return;
    state.answerKeyShown = answerKeyShown;
    if (state.viewChanged)
        state.viewChanged();
}

bool tellWriteFailure(const QString& path, const QString& reason, const QString& title)
{
    services().message(QStringLiteral("The worksheet could not be written to ") + QDir::toNativeSeparators(path)
                           + QStringLiteral(": ") + reason,
                       title);
    return false;
}

// A file of a save: where it goes, the document it holds and that document's bytes.
struct SavedFile {
    QString path;
    const RichTextBox* box;
    QByteArray bytes;
};

// Writes every file in full beside its target, then puts each in place: a failure before the
// last write leaves every old file as it was.
bool writeTogether(const std::vector<SavedFile>& files, const QString& title)
{
    std::vector<std::unique_ptr<AtomicFile>> written;
    for (const SavedFile& f : files) {
        written.push_back(std::make_unique<AtomicFile>(f.path));
        if (!written.back()->write(f.bytes))
            return tellWriteFailure(f.path, written.back()->errorString(), title);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!written[i]->commit())
            return tellWriteFailure(files[i].path, written[i]->errorString(), title);
    }
    return true;
}

// Prints the whole box, or only its selection when the user chose "Selection". A failure is
// told with `failedText` and the printer's reason; a cancelled print is not.
bool printBox(RichTextBox& box, const Services::PrintJob& job, const QString& failedText)
{
    if (!job.selectionOnly)
        box.setCaret(box.selectionStart());
    QString reason = QStringLiteral("No printer was given.");
    if (job.device) {
        // The teacher may cancel the printing; then the printer's job is dropped and nothing is told.
        Progress progress(kPrintingText, Progress::Cancel::Allowed);
        reason.clear();
        if (box.print(job.device.get(), &reason, job.abandon))
            return true;
        if (reason.isEmpty())
            return false;
    }
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    services().message(failedText + reason, kPrintFailedTitle);
    return false;
}

// The files of a save that are there already, by name. A folder in the way is no file to
// replace: the save fails there and says so.
QStringList existingNames(const std::vector<QString>& paths)
{
    QStringList names;
    for (const QString& path : paths) {
        const QFileInfo there(path);
        if (there.exists() && !there.isDir())
            names << there.fileName();
    }
    return names;
}

// The save dialog until it gives a name whose files may be written: where files of that name are
// there already, the teacher is asked about all of them at once, and No shows the dialog again.
// The worksheet's path and, while a key exists, the key's; nothing on Cancel.
std::optional<std::vector<QString>> chooseSavePaths(const OutputFormat& format, bool withKey)
{
    for (;;) {
        const QString folder = format.dialogInWorksheetsFolder ? worksheetsfolder::dialogFolder() : QString();
        const auto chosen = services().saveFile(format.title, format.filter, folder);
        if (!chosen)
            return std::nullopt;
        worksheetsfolder::rememberDialogFolder(*chosen);
        std::vector<QString> paths{worksheetPath(*chosen, format.ending)};
        if (withKey)
            paths.push_back(companionPath(paths[0], format.ending));
        const QStringList existing = existingNames(paths);
        if (existing.isEmpty()
            || services().message(replaceQuestion(existing), format.title, Services::Buttons::YesNo)
                   == Services::Answer::Yes)
            return paths;
    }
}

} // namespace

QString saveLockPath(const QString& worksheetPath, const QString& ending)
{
    const QFileInfo key(companionPath(worksheetPath, ending));
    return key.absolutePath() + QStringLiteral("/.") + key.fileName() + QStringLiteral(".lock");
}

bool writePdf(const RichTextBox& box, const QString& path, QString* error)
{
    // Painted into memory first, so a failed export never leaves half a file or spoils an old one.
    QByteArray bytes;
    return outputFormat(QStringLiteral(".pdf")).bytesOf(box, &bytes, error) && writeFileAtomically(path, bytes, error);
}

QString replaceQuestion(const QStringList& names)
{
    if (names.size() == 1)
        return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(names[0]);
    return QStringLiteral("%1 and %2 already exist.\nDo you want to replace them?")
        .arg(QStringList(names.begin(), names.end() - 1).join(QStringLiteral(", ")), names.last());
}

QString handOffPath() { return appfolder::writablePath(kHandOffName); }

bool readWorksheetFile(const QString& path, QByteArray* bytes, QString* reason)
{
    filelimits::FileRead read = filelimits::readFile(path, filelimits::kWorksheetBytes);
    switch (read.outcome) {
    case filelimits::ReadOutcome::Read:
        *bytes = std::move(read.bytes);
        return true;
    case filelimits::ReadOutcome::TooLarge:
        *reason = QStringLiteral("The file is larger than %1 MB, more than any worksheet holds.")
                      .arg(filelimits::kWorksheetBytes / filelimits::kMegabyte);
        return false;
    case filelimits::ReadOutcome::NotAFile:
        *reason = QStringLiteral("It is not a regular file but a folder, a device or a pipe.");
        return false;
    case filelimits::ReadOutcome::Missing:
    case filelimits::ReadOutcome::Failed:
        break;
    }
    *reason = read.reason;
    return false;
}

bool loadWorksheet(RichTextBox& quiz, const QString& path)
{
    // The teacher may cancel the opening: the editor then shows what it showed before, and
    // nothing is told.
    QString reason;
    {
        const Progress progress(kOpeningText, Progress::Cancel::Allowed);
        QByteArray contents;
        if (readWorksheetFile(path, &contents, &reason) && quiz.loadRtf(contents, &reason))
            return true;
        if (progress.cancelled())
            return false;
    } // the progress dialog goes before the message comes
    services().message(
        QStringLiteral("The worksheet could not be opened: %1\n%2").arg(QFileInfo(path).fileName(), reason),
        kOpenTitle);
    return false;
}

bool openWorksheet(RichTextBox& quiz, EditorState& state, AppState& app)
{
    const auto path = services().openFile(kOpenTitle, kFilter, worksheetsfolder::dialogFolder());
    if (!path)
        return false;
    worksheetsfolder::rememberDialogFolder(*path);
    app.SelectedFile = *path;
    if (!loadWorksheet(quiz, *path))
        return false;
    state.answerKeyExists = false;
    // The loaded worksheet is what the teacher asked to see, even if the key was on display.
    showView(state, false);
    quiz.setCaret(1);
    state.caption = kLoadedCaption;
    return true;
}

bool saveAs(const OutputFormat& format, const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state)
{
    const auto paths = chooseSavePaths(format, state.answerKeyExists);
    if (!paths)
        return false;
    return writeWorksheet(format, paths->front(), quiz, state.answerKeyExists ? &answers : nullptr);
}

bool writeWorksheet(const OutputFormat& format, const QString& chosenPath, const RichTextBox& quiz,
                    const RichTextBox* answers)
{
    std::vector<SavedFile> files{{worksheetPath(chosenPath, format.ending), &quiz, {}}};
    if (answers)
        files.push_back({companionPath(files[0].path, format.ending), answers, {}});
    // Made before the lock is taken, so that the lock is held only while the disk is written; a
    // save the user cancels stops here, with nothing written. A failure is told once the progress
    // dialog has gone.
    QString reason;
    const SavedFile* failed = nullptr;
    {
        Progress progress(format.progressText, Progress::Cancel::Allowed);
        for (std::size_t i = 0; i < files.size() && !failed; ++i) {
            SavedFile& f = files[i];
            progress.part(double(i) / double(files.size()), double(i + 1) / double(files.size()));
            const bool made = format.bytesOf(*f.box, &f.bytes, &reason);
            if (progress.cancelled())
                return false;
            if (!made)
                failed = &f;
        }
    }
    if (failed)
        return tellWriteFailure(failed->path, reason, format.title);
    QLockFile lock(saveLockPath(files[0].path, format.ending));
    // Where no lock can be made at all (a device's folder), no other save can take one either.
    if (!lock.tryLock(kSaveWaitMs) && lock.error() == QLockFile::LockFailedError) {
        services().message(kSaveBusyText.arg(QFileInfo(files[0].path).fileName()), format.title);
        return false;
    }
    return writeTogether(files, format.title);
}

bool saveWorksheet(const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state)
{
    return saveAs(outputFormats().front(), quiz, answers, state);
}

bool exportPdf(const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state)
{
    return saveAs(outputFormat(QStringLiteral(".pdf")), quiz, answers, state);
}

bool printWorksheet(RichTextBox& quiz, RichTextBox& answers, EditorState& state)
{
    showView(state, false);
    const auto first = services().printerDialog(1, /*allowSelection=*/true);
    if (!first || !printBox(quiz, *first, kPrintFailedText))
        return false;
    if (state.answerKeyExists
        && services().message(kAlsoPrintKeyText, kAlsoPrintKeyTitle, Services::Buttons::YesNo)
               == Services::Answer::Yes) {
        showView(state, true);
        auto second = services().printerDialog(1, /*allowSelection=*/false);
        if (second)
            second->selectionOnly = false; // the key always prints whole
        const bool printed = second && printBox(answers, *second, kKeyPrintFailedText);
        // Back to the worksheet whatever happened: a cancelled key dialog must not leave the
        // key on display under a button that says "Answers".
        showView(state, false);
        if (!printed)
            return false;
    }
    services().message(kPrintedText, kPrintedTitle);
    return true;
}

bool handOffWorksheet(const RichTextBox& quiz)
{
    const QString path = handOffPath();
    QString reason;
    if (!writeFileAtomically(path, quiz.toRtf(), &reason, FilePlace::Fixed))
        return tellWriteFailure(path, reason, QString());
    switch (services().shellOpen(path)) {
    case Services::ShellResult::Ok:
        return true;
    case Services::ShellResult::NotFound:
        services().message(kNoWordProcessorText);
        return false;
    case Services::ShellResult::Failed:
        return false;
    }
    return false;
}

} // namespace worksheetfiles
