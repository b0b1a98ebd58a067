#include "app/windows/TWSplash.h"

#include "app/ScreenSize.h"
#include "app/windows/AppPictures.h"
#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

TWSplash::TWSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
    , picture_(loadPicture(QStringLiteral("\\images\\twsplash.jpg")))
    , showTimer_(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Borderless: the title is never shown, but tells this window apart from the main menu.
    setWindowTitle(QStringLiteral("Quillora splash"));
    setFocusPolicy(Qt::StrongFocus);
    fillBackground(this, QColor(192, 255, 192));

    const QSize size = twips::size(7680, 4980);
    setFixedSize(size);
    move(screensize::centredTopLeft(size));

    showTimer_->setSingleShot(true);
    showTimer_->setInterval(kShowMilliseconds);
    connect(showTimer_, &QTimer::timeout, this, &TWSplash::end);
    showTimer_->start();
}

void TWSplash::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void TWSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activateWindow();
    setFocus();
}

void TWSplash::mousePressEvent(QMouseEvent*) { end(); }

void TWSplash::keyPressEvent(QKeyEvent* event)
{
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    end();
}

void TWSplash::end()
{
    if (ended_)
        return;
    ended_ = true;
    showTimer_->stop();
    Q_EMIT finished();
}
