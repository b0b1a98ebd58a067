#include "platform/windows/ClosesOnOtherWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

ClosesOnOtherWindow::ClosesOnOtherWindow(QWidget* window)
    : QObject(window)
    , window_(window)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ClosesOnOtherWindow::focusWindowChanged);
}

void ClosesOnOtherWindow::focusWindowChanged(QWindow* focused)
{
    // No focus window: the user switched to another application.
    if (focused == nullptr || paused_ || !window_->isVisible())
        return;
    const QWindow* mine = window_->windowHandle();
    for (const QWindow* w = focused; w != nullptr; w = w->transientParent()) {
        if (w == mine) {
            hasBeenActive_ = true;
            return; // the window itself, or a dialog it opened
        }
    }
    // Only a window that had the focus can lose it: an activation of the window behind it that
    // arrives late, just after this one was opened, does not count.
    if (hasBeenActive_)
        window_->close();
}
