#pragma once

#include "wizard/windows/PreparationScreen.h"

#include <QStringList>

class QuestionPanel;

// The comprehension preparation screen: the shared preparation screen plus the question panel
// in optionFrame().
class Step2COMP : public PreparationScreen {
    Q_OBJECT
public:
    explicit Step2COMP(QWidget* parent = nullptr);

    // The questions chosen for the worksheet, first entry first.
    QStringList questions() const;

private:
    QuestionPanel* questions_ = nullptr;
};
