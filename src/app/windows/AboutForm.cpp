#include "app/windows/AboutForm.h"

#include "app/ScreenSize.h"
#include "app/WebSite.h"
#include "app/windows/AppPictures.h"
#include "platform/Twips.h"
#include "platform/windows/ClosesOnOtherWindow.h"
#include "platform/windows/WidgetStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

AboutForm::AboutForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | kCloseOnlyTitleBar)
    , picture_(new QLabel(this))
    , productLabel_(textLabel(QStringLiteral("Quillora"), timesFont(48), this, QColor(255, 255, 0)))
    , inviteLabel_(textLabel(QStringLiteral("For other great educational products, visit our web site at"),
                             timesFont(14.25), this, QColor(255, 255, 0)))
    , webSiteLabel_(textLabel(website::address(), timesFont(15.75, true, true), this, QColor(0, 0, 255)))
    , okButton_(new QPushButton(QStringLiteral("OK"), this))
    , versionLabel_(textLabel(QStringLiteral("Version 1.01"), timesFont(12), this, Qt::black))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Quillora"));
    setWindowIcon(programIcon());
    fillBackground(this, QColor(255, 128, 128));
    setFixedSize(twips::size(6450, 6510));

    picture_->setObjectName(QStringLiteral("Picture1"));
    productLabel_->setObjectName(QStringLiteral("lblProduct"));
    inviteLabel_->setObjectName(QStringLiteral("lblInvite"));
    webSiteLabel_->setObjectName(QStringLiteral("lblWebSite"));
    okButton_->setObjectName(QStringLiteral("cmdOK"));
    versionLabel_->setObjectName(QStringLiteral("lblVersion"));

    picture_->setScaledContents(true);
    picture_->setGeometry(twips::rect(0, 0, 6465, 6525));

    // Centred in the window: as wide as the window less the same margin on both sides.
    productLabel_->setAlignment(Qt::AlignCenter);
    const int productLeft = twips::toPx(1260);
    const int productWidth = qMax(width() - 2 * productLeft, productLabel_->sizeHint().width());
    productLabel_->setGeometry((width() - productWidth) / 2, twips::toPx(210), productWidth,
                               productLabel_->sizeHint().height());

    inviteLabel_->setAlignment(Qt::AlignCenter);
    inviteLabel_->setWordWrap(true);
    inviteLabel_->setGeometry(twips::rect(540, 3480, 5385, 855));

    webSiteLabel_->setAlignment(Qt::AlignCenter);
    webSiteLabel_->setCursor(Qt::PointingHandCursor);
    webSiteLabel_->setGeometry(twips::rect(600, 4200, 5475, 435));
    webSiteLabel_->installEventFilter(this);

    okButton_->setFont(timesFont(20.25));
    okButton_->setGeometry(twips::rect(2093, 4830, 2265, 615));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);

    versionLabel_->setGeometry(twips::rect(90, 6240, 1575, 255));

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    new ClosesOnOtherWindow(this);
    load();
}

void AboutForm::load()
{
    picture_->setPixmap(loadPicture(QStringLiteral("\\images\\quilloraback2.jpg")));
    move(screensize::centredTopLeft(size()));
}

bool AboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == webSiteLabel_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        website::openPage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
