#include "transforms/PassageBoxes.h"

PassageBoxes::PassageBoxes() = default;

void PassageBoxes::setPlainPassage(const QString& text)
{
    PrevBox.setPlainText(text);
    OrigBox.setPlainText(text);
}

bool PassageBoxes::loadPassageFile(const QString& path, QString* error)
{
    RichTextBox probe;
    if (!probe.loadRtfFile(path, error))
        return false;
    PrevBox.loadRtfFile(path);
    OrigBox.loadRtfFile(path);
    return true;
}

void PassageBoxes::undoAll()
{
    OrigBox.beginBulkEdit();
    OrigBox.setBold(0, OrigBox.length(), false);
    OrigBox.endBulkEdit();
    OrigBox.select(0, OrigBox.length());
    PrevBox.setPlainText(OrigBox.plainText());
}
