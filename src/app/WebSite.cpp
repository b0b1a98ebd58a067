#include "app/WebSite.h"

#include "platform/Services.h"

#ifndef QUILLORA_WEBSITE
#define QUILLORA_WEBSITE "https://www.quillora.example/"
#endif

namespace website {
namespace {
QString& current()
{
    static QString value = QStringLiteral(QUILLORA_WEBSITE);
    return value;
}
} // namespace

QString address() { return current(); }
void setAddress(const QString& address) { current() = address; }

QString pageAddress()
{
    QString page = address();
    if (!page.endsWith(QLatin1Char('/')))
        page += QLatin1Char('/');
    return page + QStringLiteral("index.htm");
}

void openPage()
{
    if (services().shellOpen(pageAddress()) == Services::ShellResult::NotFound)
        services().message(kUnableToConnect, kAppTitle, Services::Buttons::Ok);
}

} // namespace website
