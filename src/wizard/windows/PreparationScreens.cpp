#include "wizard/windows/PreparationScreens.h"

#include "app/AppState.h"
#include "transforms/WordBank.h"
#include "transforms/windows/ClozeRows.h"
#include "transforms/windows/ProofreadingRows.h"
#include "wizard/windows/QuestionPanel.h"

// The rows are added once the base has loaded the passage, as the load step requires.

Step2CL::Step2CL(QWidget* parent)
    : PreparationScreen(worksheetkind::Cloze, parent)
{
    setObjectName(QStringLiteral("Step2CL"));
    rows_ = new ClozeRows(optionFrame(), boxes(), this);
}

QStringList Step2CL::wordBank()
{
    if (!rows_->wordBankWanted())
        return {};
    return WordBankOf(BlankedWords(boxes()));
}

Step2ED::Step2ED(QWidget* parent)
    : PreparationScreen(worksheetkind::Proofreading, parent)
{
    setObjectName(QStringLiteral("Step2ED"));
    new ProofreadingRows(optionFrame(), boxes(), this);
}

Step2COMP::Step2COMP(QWidget* parent)
    : PreparationScreen(worksheetkind::Comprehension, parent)
{
    setObjectName(QStringLiteral("Step2COMP"));
    questions_ = new QuestionPanel(optionFrame());
    // The bank is read after the passage; a screen whose passage failed is never shown.
    if (isLoaded()) {
        const AppState& state = appState();
        questions_->loadBank(state.PassageSource == passagesource::IncludedFile, state.SelectedFile);
    }
}

QStringList Step2COMP::questions() const { return questions_->questions(); }

PreparationScreen* createPreparationScreen(std::int16_t worksheetKind, QWidget* parent)
{
    switch (worksheetKind) {
    case worksheetkind::Cloze:
        return new Step2CL(parent);
    case worksheetkind::Proofreading:
        return new Step2ED(parent);
    case worksheetkind::Comprehension:
        return new Step2COMP(parent);
    default:
        return nullptr;
    }
}
