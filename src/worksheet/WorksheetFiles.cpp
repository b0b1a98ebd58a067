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

// Prints the whole box, or only its selection when the user chose "Selection". The user may
// cancel the printing; then the printer's job is dropped.
bool printBox(RichTextBox& box, const Services::PrintJob& job)
{
    if (!job.device)
        return false;
    Progress progress(kPrintingText, Progress::Cancel::Allowed);
    if (!job.selectionOnly)
        box.setCaret(box.selectionStart());
    return box.print(job.device.get(), nullptr, job.abandon);
}

} // namespace

QString saveLockPath(const QString& worksheetPath, const QString& ending)
{
    const QFileInfo key(companionPath(worksheetPath, ending));
    return key.absolutePath() + QStringLiteral("/.") + key.fileName() + QStringLiteral(".lock");
}

QPageSize pageSizeFor(const QLocale& locale)
{
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return QPageSize(QPageSize::Letter);
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

bool writePdf(const RichTextBox& box, const QString& path, const QPageSize& pageSize, QString* error)
{
    // Painted into memory first, so a failed export never leaves half a file or spoils an old one.
    QByteArray bytes;
    return outputFormat(QStringLiteral(".pdf")).bytesOf(box, pageSize, &bytes, error)
           && writeFileAtomically(path, bytes, error);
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
    const Progress progress(kOpeningText);
    QString reason;
    QByteArray contents;
    if (readWorksheetFile(path, &contents, &reason) && quiz.loadRtf(contents, &reason))
        return true;
    services().message(
        QStringLiteral("The worksheet could not be opened: %1\n%2").arg(QFileInfo(path).fileName(), reason),
        kOpenTitle);
    return false;
}

bool openWorksheet(RichTextBox& quiz, EditorState& state, AppState& app)
{
    const auto path = services().openFile(kOpenTitle, kFilter);
    if (!path)
        return false;
    app.SelectedFile = *path;
    if (!loadWorksheet(quiz, *path))
        return false;
    state.answerKeyExists = false;
    // The loaded worksheet is what the teacher asked to see, even if the key was on display.
    showView(state, false);
    quiz.setCaret(0);
    state.caption = kLoadedCaption;
    return true;
}

bool saveAs(const OutputFormat& format, const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state,
            const QPageSize& pageSize)
{
    const QString folder =
        format.dialogInWorksheetsFolder ? appfolder::writablePath(worksheetsfolder::kRelativeName) : QString();
    const auto chosen = services().saveFile(format.title, format.filter, folder);
    if (!chosen)
        return false;
    std::vector<SavedFile> files{{worksheetPath(*chosen, format.ending), &quiz, {}}};
    if (state.answerKeyExists)
        files.push_back({companionPath(files[0].path, format.ending), &answers, {}});
    // Made before the lock is taken, so that the lock is held only while the disk is written; a
    // save the user cancels stops here, with nothing written.
    Progress progress(format.progressText, Progress::Cancel::Allowed);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SavedFile& f = files[i];
        QString reason;
        progress.part(double(i) / double(files.size()), double(i + 1) / double(files.size()));
        const bool made = format.bytesOf(*f.box, pageSize, &f.bytes, &reason);
        if (progress.cancelled())
            return false;
        if (!made)
            return tellWriteFailure(f.path, reason, format.title);
    }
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

bool exportPdf(const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state, QPageSize pageSize)
{
    return saveAs(outputFormat(QStringLiteral(".pdf")), quiz, answers, state, pageSize);
}

bool printWorksheet(RichTextBox& quiz, RichTextBox& answers, EditorState& state)
{
    showView(state, false);
    const auto first = services().printerDialog(1, /*allowSelection=*/true);
    if (!first || !printBox(quiz, *first))
        return false;
    if (state.answerKeyExists
        && services().message(kAlsoPrintKeyText, kAlsoPrintKeyTitle, Services::Buttons::YesNo)
               == Services::Answer::Yes) {
        showView(state, true);
        auto second = services().printerDialog(1, /*allowSelection=*/false);
        if (second)
            second->selectionOnly = false; // the key always prints whole
        const bool printed = second && printBox(answers, *second);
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
