#pragma once

#include "wizard/windows/PreparationScreen.h"

#include "transforms/OptionTable.h"
#include "transforms/SheetBlanks.h"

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
    // The blanks of the worksheet with the style its check boxes ask for ("Number the blanks",
    // "Make every blank the same length").
    SheetBlanks sheetBlanks();

private:
    ClozeRows* rows_ = nullptr;
};
