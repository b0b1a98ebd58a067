#pragma once

#include "platform/Services.h"

#include <QStringList>

namespace cli {

// The tool's stand-in for the user. No one sits at a batch run: a message box is recorded (its
// text goes to standard error when the run ends, and into --dump's "messages") and answered with
// its first button (OK, or Yes for the undo question and "Add This Question"); dialogs are
// cancelled and the shell is not asked to open anything, for the tool writes its files itself.
class CliServices final : public Services {
public:
    CliServices();
    ~CliServices() override;
    CliServices(const CliServices&) = delete;
    CliServices& operator=(const CliServices&) = delete;

    const QStringList& messages() const { return messages_; }

    Answer message(const QString& text, const QString& title, Buttons buttons) override;
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<PrintJob> printerDialog(int, bool) override { return std::nullopt; }
    ShellResult shellOpen(const QString&) override { return ShellResult::Failed; }

private:
    QStringList messages_;
    Services* previous_ = nullptr;
};

} // namespace cli
