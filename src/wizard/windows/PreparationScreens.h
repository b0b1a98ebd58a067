#pragma once

#include "wizard/windows/PreparationFrame.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>

// The three preparation screens. Each is a window holding the shared frame; the screen's own
// option rows go into frame().optionFrame().

class Step2CL : public QWidget {
    Q_OBJECT
public:
    explicit Step2CL(QWidget* parent = nullptr);
    PreparationFrame& frame() { return frame_; }

private:
    PreparationFrame frame_;
};

class Step2ED : public QWidget {
    Q_OBJECT
public:
    explicit Step2ED(QWidget* parent = nullptr);
    PreparationFrame& frame() { return frame_; }

private:
    PreparationFrame frame_;
};

class QuestionPanel;

class Step2COMP : public QWidget {
    Q_OBJECT
public:
    explicit Step2COMP(QWidget* parent = nullptr);
    PreparationFrame& frame() { return frame_; }

    // The questions chosen for the worksheet, first entry first.
    QStringList questions() const;

private:
    PreparationFrame frame_;
    QuestionPanel* questions_ = nullptr;
};

// Creates the preparation screen of the worksheet kind (1 Step2CL, 2 Step2ED, 3 Step2COMP),
// which loads the passage of AppState, and returns its frame; frame->window() is the screen,
// not yet shown. nullptr for any other kind.
PreparationFrame* createPreparationScreen(std::int16_t worksheetKind, QWidget* parent = nullptr);
