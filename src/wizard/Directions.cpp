#include "wizard/Directions.h"

#include "app/AppState.h"
#include "platform/AppFolder.h"
#include "platform/RichTextBox.h"
#include "platform/Services.h"

#include <QFileInfo>

namespace directions {

QString helpFile(SheetKind worksheetKind)
{
    const bool clozeOrProof = worksheetKind == SheetKind::Cloze || worksheetKind == SheetKind::Proofreading;
    return appfolder::path(clozeOrProof ? QStringLiteral("\\help.rtf") : QStringLiteral("\\help2.rtf"));
}

bool load(RichTextBox& box, SheetKind worksheetKind)
{
    const QString path = helpFile(worksheetKind);
    if (!QFileInfo(path).isFile())
        return false;
    // Read into a scratch box first, so a broken file leaves the shown one as it was.
    RichTextBox probe;
    if (!probe.loadRtfFile(path))
        return false;
    return box.loadRtfFile(path);
}

bool print(RichTextBox& box)
{
    const auto job = services().printerDialog(1, /*allowSelection=*/true);
    if (!job || !job->device)
        return false;
    if (!job->selectionOnly)
        box.setCaret(box.selectionStart());
    if (!box.print(job->device.get()))
        return false;
    services().message(QStringLiteral("The directions have been sent to your printer."),
                       QStringLiteral("Print Successful"));
    return true;
}

} // namespace directions
