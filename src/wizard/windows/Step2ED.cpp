#include "wizard/windows/Step2ED.h"

#include "app/AppState.h"
#include "transforms/windows/ProofreadingRows.h"

// The rows are added once the base has loaded the passage, as the load step requires.
Step2ED::Step2ED(QWidget* parent)
    : PreparationScreen(SheetKind::Proofreading, parent)
{
    setObjectName(QStringLiteral("Step2ED"));
    new ProofreadingRows(optionFrame(), boxes(), this);
}
