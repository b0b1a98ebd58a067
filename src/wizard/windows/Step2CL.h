#pragma once

#include "wizard/windows/PreparationScreen.h"

#include <QStringList>

class ClozeRows;

// The CLOZE preparation screen: the shared preparation screen plus the CLOZE rows in
// optionFrame().
class Step2CL : public PreparationScreen {
    Q_OBJECT
public:
    explicit Step2CL(QWidget* parent = nullptr);

    // The word bank for the worksheet: empty unless "Add a word bank to the worksheet" is on.
    QStringList wordBank();

private:
    ClozeRows* rows_ = nullptr;
};
