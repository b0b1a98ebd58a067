#include "wizard/PassageLoad.h"

#include "app/AppState.h"
#include "transforms/PassageBoxes.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace passageload {
namespace {
QString clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}
} // namespace

Outcome load(PassageBoxes& boxes, std::int16_t source, const QString& selectedFile)
{
    switch (source) {
    case passagesource::Clipboard:
        // The clipboard is read once per box, as the text is put in.
        boxes.PrevBox.setPlainText(clipboardText());
        boxes.OrigBox.setPlainText(clipboardText());
        return Outcome::Loaded;
    case passagesource::IncludedFile:
        return boxes.loadPassageFile(selectedFile) ? Outcome::Loaded : Outcome::Failed;
    default:
        boxes.setPlainPassage({});
        return Outcome::Typing;
    }
}

QString openFailureText(const QString& path)
{
    return QStringLiteral("The passage file could not be opened: ") + QFileInfo(path).fileName();
}

} // namespace passageload
