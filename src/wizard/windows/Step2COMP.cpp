#include "wizard/windows/Step2COMP.h"

#include "app/AppState.h"
#include "wizard/windows/QuestionPanel.h"

// The panel is added once the base has loaded the passage, as the load step requires.
Step2COMP::Step2COMP(QWidget* parent)
    : PreparationScreen(SheetKind::Comprehension, parent)
{
    setObjectName(QStringLiteral("Step2COMP"));
    questions_ = new QuestionPanel(optionFrame());
    // The bank is read after the passage; a screen whose passage failed is never shown.
    if (isLoaded()) {
        const AppState& state = appState();
        questions_->loadBank(state.PassageSource == PassageOrigin::IncludedFile, state.SelectedFile);
    }
}

QStringList Step2COMP::questions() const { return questions_->questions(); }
