#include "wizard/windows/Step2CL.h"

#include "app/AppState.h"
#include "transforms/WordBank.h"
#include "transforms/windows/ClozeRows.h"

// The rows are added once the base has loaded the passage, as the load step requires.
Step2CL::Step2CL(QWidget* parent)
    : PreparationScreen(SheetKind::Cloze, parent)
{
    setObjectName(QStringLiteral("Step2CL"));
    rows_ = new ClozeRows(optionFrame(), boxes(), this);
}

QStringList Step2CL::wordBank()
{
    if (!rows_->wordBankWanted())
        return {};
    return wordBankOf(blankedWords(boxes()));
}
