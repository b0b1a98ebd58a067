#include "worksheet/WorksheetFiles.h"

#include "app/AppState.h"
#include "app/WorksheetsFolder.h"
#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/RichTextBox.h"
#include "platform/Services.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>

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

void tellWriteFailure(const QString& path, const QString& reason, const QString& title)
{
    services().message(QStringLiteral("The worksheet could not be written to ") + QDir::toNativeSeparators(path)
                           + QStringLiteral(": ") + reason,
                       title);
}

bool write(const QString& path, const RichTextBox& box, const QString& title)
{
    QString reason;
    if (writeFileAtomically(path, box.toRtf(), &reason))
        return true;
    tellWriteFailure(path, reason, title);
    return false;
}

bool exportOne(const QString& path, const RichTextBox& box, const QPageSize& pageSize)
{
    QString reason;
    if (writePdf(box, path, pageSize, &reason))
        return true;
    tellWriteFailure(path, reason, kPdfTitle);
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

QString worksheetPath(const QString& chosenPath, const QString& ending)
{
    if (QFileInfo(chosenPath).suffix().isEmpty() && !chosenPath.endsWith(QLatin1Char('.')))
        return chosenPath + ending;
    return chosenPath;
}

QString companionPath(const QString& worksheetPath, const QString& ending)
{
    QString stem = worksheetPath;
    if (stem.endsWith(ending, Qt::CaseInsensitive))
        stem.chop(ending.size());
    return stem + QStringLiteral("(Answer Key)") + ending;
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
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(pageSize);
        pdf.setCreator(QStringLiteral("Quillora"));
        // The whole document, whatever the caret has selected.
        if (!box.printAll(&pdf, error))
            return false;
    }
    return writeFileAtomically(path, buffer.data(), error);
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

bool exportPdf(const RichTextBox& quiz, const RichTextBox& answers, const EditorState& state, QPageSize pageSize)
{
    const QString folder = appfolder::writablePath(worksheetsfolder::kRelativeName);
    const auto chosen = services().saveFile(kPdfTitle, kPdfFilter, folder);
    if (!chosen)
        return false;
    const QString ending = QStringLiteral(".pdf");
    const QString path = worksheetPath(*chosen, ending);
    if (!exportOne(path, quiz, pageSize))
        return false;
    return !state.answerKeyExists || exportOne(companionPath(path, ending), answers, pageSize);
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
