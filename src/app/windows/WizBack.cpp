#include "app/windows/WizBack.h"

#include "app/ScreenSize.h"
#include "app/windows/AppPictures.h"
#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"

#include <QLabel>

WizBack::WizBack(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus)
    , picture_(new QLabel(this))
    , instruction_(new QLabel(QStringLiteral("Follow the steps below to create your activity:"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A tool window does not keep the program running by default; this one stands for the
    // wizard while the main menu is closed.
    setAttribute(Qt::WA_QuitOnClose, true);
    setFocusPolicy(Qt::NoFocus);
    // Borderless: the title is never shown, but tells this window apart from the main menu.
    setWindowTitle(QStringLiteral("Quillora wizard backdrop"));
    setWindowIcon(programIcon());

    const QRect screen(QPoint(0, 0), screensize::pixels());
    setGeometry(screen);

    picture_->setObjectName(QStringLiteral("Picture1"));
    instruction_->setObjectName(QStringLiteral("Label1"));
    picture_->setScaledContents(true);
    picture_->setPixmap(loadPicture(QStringLiteral("\\images\\quilloraback2.jpg")));
    picture_->setGeometry(screen);

    // Where Comic Sans MS is missing, a sans-serif of Arial's width keeps the line in its box.
    QFont font;
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(14.25);
    font.setBold(true);
    instruction_->setFont(font);
    setTextColor(instruction_, Qt::white);
    instruction_->setGeometry(twips::rect(120, 90, 7095, 525));
}
