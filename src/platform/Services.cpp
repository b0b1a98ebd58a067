#include "platform/Services.h"

namespace {

// Used when nothing else is installed (early start-up, tools): quiet and harmless.
class NullServices final : public Services {
public:
    Answer message(const QString&, const QString&, Buttons buttons) override
    {
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<PrintJob> printerDialog(int, bool) override { return {}; }
    ShellResult shellOpen(const QString&) override { return ShellResult::Failed; }
};

NullServices nullServices;
Services* current = &nullServices;

} // namespace

Services& services() { return *current; }

Services* setServices(Services* s)
{
    Services* previous = current;
    current = s ? s : &nullServices;
    return previous;
}
