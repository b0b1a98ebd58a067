#pragma once

#include "app/AppState.h"
#include "wizard/windows/PreparationScreen.h"

#include <QStringList>

class ClozeRows;
class QuestionPanel;

// The three preparation screens. Each is the shared preparation screen plus its own option rows
// in optionFrame().

class Step2CL : public PreparationScreen {
    Q_OBJECT
public:
    explicit Step2CL(QWidget* parent = nullptr);

    // The word bank for the worksheet: empty unless "Add a word bank to the worksheet" is on.
    QStringList wordBank();

private:
    ClozeRows* rows_ = nullptr;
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

    // The questions chosen for the worksheet, first entry first.
    QStringList questions() const;

private:
    QuestionPanel* questions_ = nullptr;
};

// Creates the preparation screen of the worksheet kind (1 Step2CL, 2 Step2ED, 3 Step2COMP),
// which loads the passage of AppState; the screen is not yet shown. nullptr for any other kind.
PreparationScreen* createPreparationScreen(WorksheetKind worksheetKind, QWidget* parent = nullptr);
