#pragma once

#include <QString>

// The maker's web site, shown and opened by the about box.
namespace website {

// The address shown as the link. Set at build time (QUILLORA_WEBSITE), or by setAddress().
QString address();
void setAddress(const QString& address);

// The page opened: the site's "index.htm".
QString pageAddress();

// Asks the shell to open the page. Only a "not found" answer is reported to the user, with
// "Unable to connect to web site."; any other answer shows nothing.
void openPage();

inline const QString kUnableToConnect = QStringLiteral("Unable to connect to web site.");

} // namespace website
