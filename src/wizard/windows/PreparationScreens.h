#pragma once

#include "wizard/windows/PreparationScreen.h"

#include <cstdint>

// The three preparation screens. Each is the shared preparation screen plus its own option rows
// in optionFrame().

class Step2CL : public PreparationScreen {
    Q_OBJECT
public:
    explicit Step2CL(QWidget* parent = nullptr);
};

class Step2ED : public PreparationScreen {
    Q_OBJECT
public:
    explicit Step2ED(QWidget* parent = nullptr);
};

class Step2COMP : public PreparationScreen {
    Q_OBJECT
public:
    explicit Step2COMP(QWidget* parent = nullptr);
};

// Creates the preparation screen of the worksheet kind (1 Step2CL, 2 Step2ED, 3 Step2COMP),
// which loads the passage of AppState; the screen is not yet shown. nullptr for any other kind.
PreparationScreen* createPreparationScreen(std::int16_t worksheetKind, QWidget* parent = nullptr);
