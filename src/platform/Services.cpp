#include "platform/Services.h"

namespace {

// Used when nothing else is installed (early start-up, tools): quiet and harmless.
class NullServices final : public Services {
public:
    Answer message(const QString&, const QString&, Buttons buttons) override { return firstAnswer(buttons); }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<PrintJob> printerDialog(int, bool) override { return {}; }
    ShellResult shellOpen(const QString&) override { return ShellResult::Failed; }
};

NullServices nullServices;
Services* current = &nullServices;

} // namespace

Services& services() { return *current; }

Services::Answer Services::firstAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::Yes;
    case Buttons::SaveDiscardCancel:
        return Answer::Save;
    }
    return Answer::Ok;
}

Services::Answer Services::cancellingAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::SaveDiscardCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

Services* setServices(Services* s)
{
    Services* previous = current;
    current = s ? s : &nullServices;
    return previous;
}
