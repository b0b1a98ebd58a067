#include "worksheet/WorksheetFiles.h"

#include "app/AppState.h"
#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/RichTextBox.h"
#include "platform/Services.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace worksheetfiles {
namespace {

const QString kRtfEnding = QStringLiteral(".rtf");

void showView(EditorState& state, bool answerKeyShown)
{
    if (state.answerKeyShown == answerKeyShown)
        return;
    state.answerKeyShown = answerKeyShown;
    if (state.viewChanged)
        state.viewChanged();
}

bool write(const QString& path, const RichTextBox& box, const QString& title)
{
    QString reason;
    if (writeFileAtomically(path, box.toRtf(), &reason))
        return true;
    services().message(QStringLiteral("The worksheet could not be written to ") + QDir::toNativeSeparators(path) +
                           QStringLiteral(": ") + reason,
                       title);
    return false;
}

// Prints the whole box, or only its selection when the user chose "Selection".
bool printBox(RichTextBox& box, const Services::PrintJob& job)
{
    if (!job.device)
        return false;
    if (!job.selectionOnly)
        box.setCaret(box.selectionStart());
    return box.print(job.device.get());
}

} // namespace

QString worksheetPath(const QString& chosenPath)
{
    if (QFileInfo(chosenPath).suffix().isEmpty() && !chosenPath.endsWith(QLatin1Char('.')))
        return chosenPath + kRtfEnding;
    return chosenPath;
}

QString companionPath(const QString& worksheetPath)
{
    QString stem = worksheetPath;
    if (stem.endsWith(kRtfEnding, Qt::CaseInsensitive))
        stem.chop(kRtfEnding.size());
    return stem + QStringLiteral("(Answer Key).rtf");
}

QString handOffPath() { return appfolder::writablePath(kHandOffName); }

bool loadWorksheet(RichTextBox& quiz, const QString& path)
{
    QString reason;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        const QByteArray contents = file.readAll();
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        else if (quiz.loadRtf(contents, &reason))
            return true;
    }
    services().message(QStringLiteral("The worksheet could not be opened: %1\n%2").arg(QFileInfo(path).fileName(), reason),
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

bool saveWorksheet(const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state)
{
    const auto chosen = services().saveFile(kSaveTitle, kFilter);
    if (!chosen)
        return false;
    const QString path = worksheetPath(*chosen);
    if (!write(path, quiz, kSaveTitle))
        return false;
    return !state.answerKeyExists || write(companionPath(path), answers, kSaveTitle);
}

bool printWorksheet(RichTextBox& quiz, RichTextBox& answers, EditorState& state)
{
    showView(state, false);
    const auto first = services().printerDialog(1, /*allowSelection=*/true);
    if (!first || !printBox(quiz, *first))
        return false;
    if (state.answerKeyExists &&
        services().message(kAlsoPrintKeyText, kAlsoPrintKeyTitle, Services::Buttons::YesNo) == Services::Answer::Yes) {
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
    if (!write(path, quiz, QString()))
        return false;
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
