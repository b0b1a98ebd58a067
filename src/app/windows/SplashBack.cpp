#include "app/windows/SplashBack.h"

#include "app/ScreenSize.h"
#include "platform/Services.h"
#include "platform/windows/WidgetStyle.h"

#include <QTimer>

SplashBack::SplashBack(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus)
    , splashTimer_(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Borderless: the title is never shown, but tells this window apart from the main menu.
    setWindowTitle(QStringLiteral("Quillora backdrop"));
    fillBackground(this, Qt::black);
    setGeometry(QRect(QPoint(0, 0), screensize::pixels()));

    splashTimer_->setInterval(1);
    connect(splashTimer_, &QTimer::timeout, this, &SplashBack::splashWanted);
}

void SplashBack::start()
{
    show();
    const int width = int(screensize::sizeTwips().width());
    if (width < kNarrowestWidthTwips)
        services().message(kNarrowScreenText, QString::number(width), Services::Buttons::Ok);
    splashTimer_->start();
}
