#pragma once

#include "platform/Services.h"

#include <QAbstractPrintDialog>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <memory>

class QWidget;

// The real dialogs and message boxes, parented to the active window of the program.
class QtServices final : public Services {
public:
    Answer message(const QString& text, const QString& title, Buttons buttons) override;
    std::optional<QString> openFile(const QString& title, const QString& filter, const QString& initialFolder) override;
    std::optional<QString> saveFile(const QString& title, const QString& filter, const QString& initialFolder) override;
    std::optional<PrintJob> printerDialog(int copies, bool allowSelection) override;
    ShellResult shellOpen(const QString& target) override;
    // A progress dialog, modal to the whole program so that nothing can start other work or close
    // a window under the work, shown once the work has run for kProgressDelayMs. Until then the
    // work runs without a pause; from then on the dialog repaints and answers its Cancel button.
    void progressBegun(const QString& what, bool cancellable) override;
    bool progressMoved(double fraction) override;
    void progressEnded() override;

    static constexpr int kProgressDelayMs = 500;

private:
    std::unique_ptr<QProgressDialog> progress_;
    QElapsedTimer progressClock_;
    QString progressWhat_;
    bool progressCancellable_ = false;
    bool progressCancelled_ = false;
};

// "Worksheets (*.rtf)|*.rtf" -> "Worksheets (*.rtf)" in Qt's filter syntax (";;" between entries).
QString qtFileFilter(const QString& pipeFilter);

// A name chosen in a save dialog with that filter, ending as its first pattern does: "Week 3.5
// frogs" with "Worksheets (*.rtf)|*.rtf" gives "Week 3.5 frogs.rtf"; "notes.RTF" stays.
QString withFilterEnding(const QString& path, const QString& pipeFilter);

// The printer dialog's choices: the page size, and the selection where the caller can print one;
// never a page range or printing to a file.
QAbstractPrintDialog::PrintDialogOptions printDialogOptions(bool allowSelection);
