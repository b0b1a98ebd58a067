#pragma once

#include "app/AppState.h"

class PreparationScreen;
class QWidget;

// Creates the preparation screen of the worksheet kind (1 Step2CL, 2 Step2ED, 3 Step2COMP),
// which loads the passage of AppState; the screen is not yet shown. nullptr for any other kind.
PreparationScreen* createPreparationScreen(SheetKind worksheetKind, QWidget* parent = nullptr);
