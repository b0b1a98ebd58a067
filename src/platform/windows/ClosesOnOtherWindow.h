#pragma once

#include <QObject>

class QWidget;
class QWindow;

// Closes a small modeless window (the about box, the directions viewer, the clip-art options)
// as soon as another window of the program becomes active. Switching to another application
// does not count, nor does a dialog the window opened above itself, nor a late activation of
// the window behind it that arrives before the window has ever had the focus itself.
class ClosesOnOtherWindow : public QObject {
    Q_OBJECT
public:
    // Watches `window` for its whole life; the helper is a child of it.
    explicit ClosesOnOtherWindow(QWidget* window);

    // While paused (the window's own modal dialog is up) no activation closes it.
    void setPaused(bool paused) { paused_ = paused; }

private:
    void focusWindowChanged(QWindow* focused);

    QWidget* window_;
    bool hasBeenActive_ = false;
    bool paused_ = false;
};
