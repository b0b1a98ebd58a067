#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;

// Every modal interaction with the user and the shell's open call go through this interface,
// so that screens and rules can run headless: the program installs the Qt implementation,
// tests install a scripted double, and the command-line tool a recorder.
class Services {
public:
    // SaveDiscardCancel: "Save", "Don't Save" and "Cancel", for work that would be lost.
    enum class Buttons { Ok, OkCancel, YesNo, SaveDiscardCancel };
    enum class Answer { Ok, Cancel, Yes, No, Save, Discard };

    // The answer of a box's first button, and the answer of closing it without choosing one.
    static Answer firstAnswer(Buttons buttons);
    static Answer cancellingAnswer(Buttons buttons);

    // What the printer dialog returns when the user chose to print.
    struct PrintJob {
        std::shared_ptr<QPagedPaintDevice> device; // the chosen printer, ready to paint on
        bool selectionOnly = false;                // the user picked "Selection"
        int copies = 1;
        std::function<void()> abandon; // drops the job while it is painted (the user cancelled)
    };

    // NotFound: the document is missing, or no program on this system opens documents of its type.
    enum class ShellResult { Ok, NotFound, Failed };

    virtual ~Services() = default;

    // A modal message box. An empty title shows the application title "Quillora".
    virtual Answer message(const QString& text, const QString& title = {}, Buttons buttons = Buttons::Ok) = 0;

    // Open and save dialogs. The filter has the form "Worksheets (*.rtf)|*.rtf" (description and
    // pattern pairs separated by "|"). Cancel gives no value. The save dialog adds the first
    // pattern's ending to a name that does not end with it ("Week 3.5 frogs" becomes
    // "Week 3.5 frogs.rtf") and never asks before replacing a file: the caller, which knows
    // every file it will write, asks.
    virtual std::optional<QString> openFile(const QString& title, const QString& filter,
                                            const QString& initialFolder = {}) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& filter,
                                            const QString& initialFolder = {}) = 0;

    // The printer set-up dialog, copies preset. Cancel (or a failure) gives no value.
    virtual std::optional<PrintJob> printerDialog(int copies, bool allowSelection) = 0;

    // Opens a document or web address with its associated program.
    virtual ShellResult shellOpen(const QString& target) = 0;

    // Long work, as Progress (Progress.h) reports it: begun with what it is doing and whether the
    // user may cancel it, then moved on (the fraction done, 0 to 1; true once the user asked to
    // cancel), then ended. One piece of work at a time. Nothing is shown unless overridden.
    virtual void progressBegun(const QString& what, bool cancellable)
    {
        Q_UNUSED(what);
        Q_UNUSED(cancellable);
    }
    virtual bool progressMoved(double fraction)
    {
        Q_UNUSED(fraction);
        return false;
    }
    virtual void progressEnded() {}
};

// The services in force for the whole process.
Services& services();
// Installs s (not owned) and returns the previous one; nullptr restores the default, which
// answers every box with its first button and cancels every dialog.
Services* setServices(Services* s);

inline const QString kAppTitle = QStringLiteral("Quillora");
