#pragma once

#include "platform/Services.h"

#include <QAbstractPrintDialog>

class QWidget;

// The real dialogs and message boxes, parented to the active window of the program.
class QtServices final : public Services {
public:
    Answer message(const QString& text, const QString& title, Buttons buttons) override;
    std::optional<QString> openFile(const QString& title, const QString& filter, const QString& initialFolder) override;
    std::optional<QString> saveFile(const QString& title, const QString& filter, const QString& initialFolder) override;
    std::optional<PrintJob> printerDialog(int copies, bool allowSelection) override;
    ShellResult shellOpen(const QString& target) override;
};

// "Worksheets (*.rtf)|*.rtf" -> "Worksheets (*.rtf)" in Qt's filter syntax (";;" between entries).
QString qtFileFilter(const QString& pipeFilter);

// A name chosen in a save dialog with that filter, ending as its first pattern does: "Week 3.5
// frogs" with "Worksheets (*.rtf)|*.rtf" gives "Week 3.5 frogs.rtf"; "notes.RTF" stays.
QString withFilterEnding(const QString& path, const QString& pipeFilter);

// The printer dialog's choices: the page size, and the selection where the caller can print one;
// never a page range or printing to a file.
QAbstractPrintDialog::PrintDialogOptions printDialogOptions(bool allowSelection);
