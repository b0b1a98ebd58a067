#pragma once

#include "wizard/windows/PreparationScreen.h"

// The proofreading preparation screen: the shared preparation screen plus the proofreading
// rows in optionFrame().
class Step2ED : public PreparationScreen {
    Q_OBJECT
public:
    explicit Step2ED(QWidget* parent = nullptr);
};
