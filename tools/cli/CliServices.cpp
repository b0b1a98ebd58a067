#include "CliServices.h"

namespace cli {

CliServices::CliServices()
    : previous_(setServices(this))
{
}

CliServices::~CliServices() { setServices(previous_); }

Services::Answer CliServices::message(const QString& text, const QString&, Buttons buttons)
{
    messages_ << text;
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

} // namespace cli
