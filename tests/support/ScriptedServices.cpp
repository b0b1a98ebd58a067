#include "support/ScriptedServices.h"

#include <QPagedPaintDevice>

#include <utility>

ScriptedServices::ScriptedServices(FailureHandler onUnexpected)
    : onUnexpected_(std::move(onUnexpected))
{
}

ScriptedServices::~ScriptedServices()
{
    if (installed_)
        setServices(previous_);
}

void ScriptedServices::install()
{
    if (!installed_) {
        previous_ = setServices(this);
        installed_ = true;
    }
}

ScriptedServices& ScriptedServices::answer(Answer a)
{
    script_.emplace_back(a);
    return *this;
}
ScriptedServices& ScriptedServices::chooseFile(const QString& path)
{
    script_.emplace_back(FileChoice{path});
    return *this;
}
ScriptedServices& ScriptedServices::cancelDialog()
{
    script_.emplace_back(FileChoice{});
    return *this;
}
ScriptedServices& ScriptedServices::shellAnswer(ShellResult r)
{
    script_.emplace_back(r);
    return *this;
}

ScriptedServices& ScriptedServices::print(std::shared_ptr<QPagedPaintDevice> device, bool selectionOnly)
{
    script_.emplace_back(PrintJob{std::move(device), selectionOnly, 1, [this] { ++abandonedPrints_; }});
    return *this;
}

QStringList ScriptedServices::messageTexts() const
{
    QStringList texts;
    for (const Shown& s : messages_)
        texts << s.text;
    return texts;
}

template <class T> std::optional<T> ScriptedServices::next(const QString& what)
{
    if (!script_.empty() && std::holds_alternative<T>(script_.front())) {
        T value = std::get<T>(script_.front());
        script_.pop_front();
        return value;
    }
    if (!lenient_ && onUnexpected_)
        onUnexpected_(QStringLiteral("unexpected %1").arg(what));
    return std::nullopt;
}

Services::Answer ScriptedServices::message(const QString& text, const QString& title, Buttons buttons)
{
    const bool duringWork = !progressRuns_.isEmpty() && !progressRuns_.back().ended;
    messages_.append({text, title.isEmpty() ? kAppTitle : title, buttons, duringWork});
    const auto answer = next<Answer>(QStringLiteral("message box \"%1\"").arg(text));
    if (answer)
        return *answer;
    return lenient_ ? firstAnswer(buttons) : cancellingAnswer(buttons);
}

std::optional<QString> ScriptedServices::fileDialog(const QString& title, const QString& filter, const QString& folder)
{
    dialogTitles_ << title;
    dialogFilters_ << filter;
    dialogFolders_ << folder;
    const auto choice = next<FileChoice>(QStringLiteral("file dialog \"%1\"").arg(title));
    return choice ? choice->path : std::nullopt;
}

std::optional<QString> ScriptedServices::openFile(const QString& title, const QString& filter,
                                                  const QString& initialFolder)
{
    return fileDialog(title, filter, initialFolder);
}

std::optional<QString> ScriptedServices::saveFile(const QString& title, const QString& filter,
                                                  const QString& initialFolder)
{
    return fileDialog(title, filter, initialFolder);
}

std::optional<Services::PrintJob> ScriptedServices::printerDialog(int, bool allowSelection)
{
    printerSelectionAllowed_ = allowSelection;
    dialogTitles_ << QStringLiteral("Print");
    // A scripted cancel for a printer dialog is queued as an empty file choice.
    if (!script_.empty() && std::holds_alternative<FileChoice>(script_.front())
        && !std::get<FileChoice>(script_.front()).path) {
        script_.pop_front();
        return std::nullopt;
    }
    return next<PrintJob>(QStringLiteral("printer dialog"));
}

Services::ShellResult ScriptedServices::shellOpen(const QString& target)
{
    shellTargets_ << target;
    return next<ShellResult>(QStringLiteral("shell open of %1").arg(target)).value_or(ShellResult::Failed);
}

ScriptedServices& ScriptedServices::cancelProgressAt(int step)
{
    cancelAtStep_ = step;
    return *this;
}

void ScriptedServices::progressBegun(const QString& what, bool cancellable)
{
    progressRuns_.append({what, cancellable, {}, false});
    cancelThisRunAt_ = std::exchange(cancelAtStep_, 0);
}

bool ScriptedServices::progressMoved(double fraction)
{
    if (progressRuns_.isEmpty() || progressRuns_.back().ended) {
        if (!lenient_ && onUnexpected_)
            onUnexpected_(QStringLiteral("progress reported outside any work"));
        return false;
    }
    progressRuns_.back().fractions.append(fraction);
    return cancelThisRunAt_ > 0 && progressRuns_.back().fractions.size() >= cancelThisRunAt_;
}

void ScriptedServices::progressEnded()
{
    if (!progressRuns_.isEmpty())
        progressRuns_.back().ended = true;
}
