#include "wizard/windows/PreparationScreens.h"

#include "app/AppState.h"
#include "transforms/WordBank.h"
#include "transforms/windows/ClozeRows.h"
#include "transforms/windows/ProofreadingRows.h"
#include "wizard/windows/QuestionPanel.h"

// The rows are added once the base has loaded the passage, as the load step requires.

Step2CL::Step2CL(QWidget* parent)
    : PreparationScreen(WorksheetKind::Cloze, parent)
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
    : PreparationScreen(WorksheetKind::Proofreading, parent)
{
    setObjectName(QStringLiteral("Step2ED"));
    new ProofreadingRows(optionFrame(), boxes(), this);
}

Step2COMP::Step2COMP(QWidget* parent)
    : PreparationScreen(WorksheetKind::Comprehension, parent)
{
    setObjectName(QStringLiteral("Step2COMP"));
    questions_ = new QuestionPanel(optionFrame());
    // The bank is read after the passage; a screen whose passage failed is never shown.
    if (isLoaded()) {
        const AppState& state = appState();
        questions_->loadBank(state.PassageSource == PassageSource::IncludedFile, state.SelectedFile);
    }
}

QStringList Step2COMP::questions() const { return questions_->questions(); }

PreparationScreen* createPreparationScreen(WorksheetKind worksheetKind, QWidget* parent)
{
    switch (worksheetKind) {
    case WorksheetKind::Cloze:
        return new Step2CL(parent);
    case WorksheetKind::Proofreading:
        return new Step2ED(parent);
    case WorksheetKind::Comprehension:
        return new Step2COMP(parent);
    default:
        return nullptr;
    }
}
