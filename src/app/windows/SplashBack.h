#pragma once

#include <QWidget>

class QTimer;

// The start-up backdrop: a black window over the whole screen that takes no input. It warns
// when the screen is narrow, then asks for the splash on every tick of its 1 ms timer until
// it is closed.
class SplashBack : public QWidget {
    Q_OBJECT
public:
    explicit SplashBack(QWidget* parent = nullptr);

    // Shows the backdrop, gives the narrow-screen warning, then starts the timer.
    void start();

    // The warning's text; its title is the screen width in twips.
    static inline const QString kNarrowScreenText =
        QStringLiteral("This program was made to run best at 800x600, resolution. Please be aware that running "
                       "it in the current resolution may cause unexpected errors.");
    static constexpr int kNarrowestWidthTwips = 12000;

Q_SIGNALS:
    void splashWanted();

private:
    QTimer* splashTimer_;
};
