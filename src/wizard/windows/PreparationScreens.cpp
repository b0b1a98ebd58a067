#include "wizard/windows/PreparationScreens.h"

#include "app/AppState.h"
#include "transforms/windows/ClozeRows.h"
#include "transforms/windows/ProofreadingRows.h"
#include "wizard/windows/QuestionPanel.h"

Step2CL::Step2CL(QWidget* parent)
    : QWidget(parent), frame_(this, worksheetkind::Cloze)
{
    setObjectName(QStringLiteral("Step2CL"));
    // Filled after the passage is loaded, as the load step requires.
    new ClozeRows(frame_.optionFrame(), frame_.boxes(), this);
}

Step2ED::Step2ED(QWidget* parent)
    : QWidget(parent), frame_(this, worksheetkind::Proofreading)
{
    setObjectName(QStringLiteral("Step2ED"));
    new ProofreadingRows(frame_.optionFrame(), frame_.boxes(), this);
}

Step2COMP::Step2COMP(QWidget* parent)
    : QWidget(parent), frame_(this, worksheetkind::Comprehension)
{
    setObjectName(QStringLiteral("Step2COMP"));
    questions_ = new QuestionPanel(frame_.optionFrame());
    // The bank is read after the passage; a screen whose passage failed is never shown.
    if (frame_.isLoaded()) {
        const AppState& state = appState();
        questions_->loadBank(state.PassageSource == passagesource::IncludedFile, state.SelectedFile);
    }
}

QStringList Step2COMP::questions() const { return questions_->questions(); }

PreparationFrame* createPreparationScreen(std::int16_t worksheetKind, QWidget* parent)
{
    switch (worksheetKind) {
    case worksheetkind::Cloze:
        return &(new Step2CL(parent))->frame();
    case worksheetkind::Proofreading:
        return &(new Step2ED(parent))->frame();
    case worksheetkind::Comprehension:
        return &(new Step2COMP(parent))->frame();
    default:
        return nullptr;
    }
}
