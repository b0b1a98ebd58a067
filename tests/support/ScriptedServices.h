#pragma once

#include "platform/Services.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <variant>

// A scripted stand-in for the user: every box and dialog is answered from a queue of
// expected interactions, and every text shown is recorded. An interaction that the script
// did not expect calls the failure handler (tests make that fail loudly) and is answered
// as Cancel/No would be.
//
// Run "lenient", unexpected message boxes are answered with their first button (OK or Yes)
// instead of failing: for benchmarks and tests that only record what was shown.
class ScriptedServices final : public Services {
public:
    struct Shown {
        QString text;
        QString title;
        Buttons buttons;
        bool duringWork = false; // shown while long work was reported (over its progress dialog)
    };

    using FailureHandler = std::function<void(const QString& what)>;

    explicit ScriptedServices(FailureHandler onUnexpected = {});
    ~ScriptedServices() override;

    // Installs itself as the process services for its lifetime.
    void install();

    // The script. Each call appends one expected interaction.
    ScriptedServices& answer(Answer a);                // next message box
    ScriptedServices& chooseFile(const QString& path); // next open/save dialog
    ScriptedServices& cancelDialog();                  // next open/save/print dialog
    ScriptedServices& print(std::shared_ptr<QPagedPaintDevice> device, bool selectionOnly = false);
    ScriptedServices& shellAnswer(ShellResult r); // next shell open

    void setLenient(bool lenient) { lenient_ = lenient; }

    // Long work reported, one entry per piece of work, with every fraction it reported.
    struct ProgressRun {
        QString what;
        bool cancellable = false;
        QList<double> fractions;
        bool ended = false;
    };
    const QList<ProgressRun>& progressRuns() const { return progressRuns_; }
    // The user presses Cancel at the step-th report (1 for the first) of the next long work.
    ScriptedServices& cancelProgressAt(int step);

    // What happened.
    const QList<Shown>& messages() const { return messages_; }
    QStringList messageTexts() const;
    QStringList dialogTitles() const { return dialogTitles_; }
    QStringList dialogFilters() const { return dialogFilters_; }
    QStringList dialogFolders() const { return dialogFolders_; }
    QStringList shellTargets() const { return shellTargets_; }
    bool printerSelectionAllowed() const { return printerSelectionAllowed_; }
    int abandonedPrints() const { return abandonedPrints_; } // print jobs dropped when cancelled
    int pendingAnswers() const { return static_cast<int>(script_.size()); }

    Answer message(const QString& text, const QString& title, Buttons buttons) override;
    std::optional<QString> openFile(const QString& title, const QString& filter, const QString& initialFolder) override;
    std::optional<QString> saveFile(const QString& title, const QString& filter, const QString& initialFolder) override;
    std::optional<PrintJob> printerDialog(int copies, bool allowSelection) override;
    ShellResult shellOpen(const QString& target) override;
    void progressBegun(const QString& what, bool cancellable) override;
    bool progressMoved(double fraction) override;
    void progressEnded() override;

private:
    struct FileChoice {
        std::optional<QString> path;
    };
    using Step = std::variant<Answer, FileChoice, PrintJob, ShellResult>;

    template <class T> std::optional<T> next(const QString& what);
    std::optional<QString> fileDialog(const QString& title, const QString& filter, const QString& folder);

    std::deque<Step> script_;
    FailureHandler onUnexpected_;
    bool lenient_ = false;
    bool installed_ = false;
    Services* previous_ = nullptr;
    QList<Shown> messages_;
    QStringList dialogTitles_, dialogFilters_, dialogFolders_, shellTargets_;
    bool printerSelectionAllowed_ = false;
    QList<ProgressRun> progressRuns_;
    int abandonedPrints_ = 0;
    int cancelAtStep_ = 0; // for the next run; 0 for never
    int cancelThisRunAt_ = 0;
};
