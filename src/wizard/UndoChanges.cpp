#include "wizard/UndoChanges.h"

#include "platform/Services.h"
#include "transforms/PassageBoxes.h"

namespace undochanges {

QString questionText() { return QStringLiteral("Are you sure you want to undo your changes?"); }

bool undoAllChanges(PassageBoxes& boxes)
{
    if (services().message(questionText(), {}, Services::Buttons::YesNo) != Services::Answer::Yes)
        return false;
    boxes.undoAll();
    return true;
}

} // namespace undochanges
