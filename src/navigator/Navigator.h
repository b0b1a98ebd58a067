#pragma once

#include <QObject>

// The screen flow. Screens never create each other: each one asks for the next (a signal such
// as "main menu wanted"), and the navigator, which alone knows every screen, creates and
// closes them in order.
class Navigator : public QObject {
    Q_OBJECT
public:
    explicit Navigator(QObject* parent = nullptr);

    // Program start: the start-up sequence, ending on the main menu.
    void start();
};
