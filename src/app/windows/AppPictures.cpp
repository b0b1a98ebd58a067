#include "app/windows/AppPictures.h"

#include "platform/AppFolder.h"

#include <QLabel>

// Resources of a static library have to be registered by hand, once.
static void initAppWindowResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(appwindows);
        return true;
    }();
    (void)done;
}

QIcon programIcon()
{
    initAppWindowResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/quillora/icons/quillora-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon toolbarIcon(const QString& name)
{
    initAppWindowResources();
    return QIcon(QStringLiteral(":/quillora/icons/%1.png").arg(name));
}

QPixmap loadPicture(const QString& relativeName) { return QPixmap(appfolder::path(relativeName)); }

void showPictureOrHide(QLabel* label, const QString& relativeName)
{
    const QPixmap picture = loadPicture(relativeName);
    if (picture.isNull())
        label->hide();
    else
        label->setPixmap(picture);
}
