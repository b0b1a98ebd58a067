#include "wizard/windows/PreparationScreens.h"

#include "wizard/windows/Step2CL.h"
#include "wizard/windows/Step2COMP.h"
#include "wizard/windows/Step2ED.h"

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
