#include "wizard/windows/PreparationScreens.h"

#include "wizard/windows/Step2CL.h"
#include "wizard/windows/Step2COMP.h"
#include "wizard/windows/Step2ED.h"

PreparationScreen* createPreparationScreen(SheetKind worksheetKind, QWidget* parent)
{
    switch (worksheetKind) {
    case SheetKind::Cloze:
        return new Step2CL(parent);
    case SheetKind::Proofreading:
        return new Step2ED(parent);
    case SheetKind::Comprehension:
        return new Step2COMP(parent);
    default:
        return nullptr;
    }
}
