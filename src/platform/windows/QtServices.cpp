#include "platform/windows/QtServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

QString qtFileFilter(const QString& pipeFilter)
{
    // Entries come in pairs: a description, then its patterns ("*.rtf;*.txt").
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        const int paren = description.indexOf(QLatin1Char('('));
        if (paren >= 0)
            description = description.left(paren).trimmed();
        entries << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

Services::Answer QtServices::message(const QString& text, const QString& title, Buttons buttons)
{
    // A question or a failure during long work is not to be read under its progress dialog.
    if (progress_)
        progress_->hide();
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? kAppTitle : title);
    box.setText(text);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::SaveDiscardCancel:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        // Said the same on every desktop (some say "Discard", some "Close without Saving").
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
        break;
    }
    const int chosen = box.exec();
    // Closing a box with its close button counts as its cancelling answer.
    if (box.clickedButton() == nullptr)
        return cancellingAnswer(buttons);
    switch (chosen) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        return Answer::Ok;
    }
}

std::optional<QString> QtServices::openFile(const QString& title, const QString& filter, const QString& initialFolder)
{
    const QString path =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initialFolder, qtFileFilter(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtServices::saveFile(const QString& title, const QString& filter, const QString& initialFolder)
{
    QFileDialog dialog(QApplication::activeWindow(), title, initialFolder, qtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The caller asks before replacing, naming every file it will write.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return withFilterEnding(dialog.selectedFiles().constFirst(), filter);
}

QString withFilterEnding(const QString& path, const QString& pipeFilter)
{
    const QString firstPattern = pipeFilter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char(';'), 0, 0);
    if (!firstPattern.startsWith(QLatin1String("*.")) || firstPattern.indexOf(QLatin1Char('*'), 1) >= 0)
        return path;
    const QString ending = firstPattern.mid(1);
    if (path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    // "notes." is "notes" with the dot typed ahead of an ending.
    return (path.endsWith(QLatin1Char('.')) ? path.chopped(1) : path) + ending;
}

QAbstractPrintDialog::PrintDialogOptions printDialogOptions(bool allowSelection)
{
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
    if (allowSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    return options;
}

std::optional<Services::PrintJob> QtServices::printerDialog(int copies, bool allowSelection)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setCopyCount(copies);
    QPrintDialog dialog(printer.get(), QApplication::activeWindow());
    dialog.setOptions(printDialogOptions(allowSelection));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintJob job;
    job.device = printer;
    job.selectionOnly = printer->printRange() == QPrinter::Selection;
    job.copies = printer->copyCount();
    job.abandon = [device = printer.get()] { device->abort(); };
    return job;
}

Services::ShellResult QtServices::shellOpen(const QString& target)
{
    const QUrl url = QUrl::fromUserInput(target);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return ShellResult::NotFound;
    if (QDesktopServices::openUrl(url))
        return ShellResult::Ok;
    // An existing document that the desktop cannot open has no program associated with its
    // type (or no way to find one): that is the "not found" the callers tell the user about.
    return url.isLocalFile() ? ShellResult::NotFound : ShellResult::Failed;
}

namespace {

// The dialog of work under way. Work that cannot be cancelled has no Cancel button, and neither
// Escape nor the close box takes the dialog away before the work is done.
class WorkDialog final : public QProgressDialog {
public:
    WorkDialog(const QString& what, bool cancellable, int steps)
        : QProgressDialog(what, cancellable ? QStringLiteral("Cancel") : QString(), 0, steps,
                          QApplication::activeWindow())
        , cancellable_(cancellable)
    {
        setWindowTitle(kAppTitle);
        setAccessibleName(QStringLiteral("Progress of the work under way"));
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setAutoClose(false);
        setAutoReset(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (cancellable_ || event->key() != Qt::Key_Escape)
            QProgressDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (cancellable_)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }

private:
    bool cancellable_;
};

} // namespace

void QtServices::progressBegun(const QString& what, bool cancellable)
{
    progress_.reset();
    progressWhat_ = what;
    progressCancellable_ = cancellable;
    progressCancelled_ = false;
    progressClock_.start();
}

bool QtServices::progressMoved(double fraction)
{
    constexpr int kSteps = 1000;
    if (!progress_) {
        if (progressClock_.elapsed() < kProgressDelayMs)
            return false;
        progress_ = std::make_unique<WorkDialog>(progressWhat_, progressCancellable_, kSteps);
        QObject::connect(progress_.get(), &QProgressDialog::canceled, progress_.get(),
                         [this] { progressCancelled_ = true; });
        progress_->show();
    }
    // A modal progress dialog lets the program's events through as its value changes.
    progress_->setValue(int(fraction * kSteps));
    return progressCancelled_;
}

void QtServices::progressEnded() { progress_.reset(); }
