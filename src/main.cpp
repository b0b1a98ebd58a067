#include "app/windows/AppPictures.h"
#include "navigator/Navigator.h"
#include "platform/Services.h"
#include "platform/windows/QtServices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillora"));
    QApplication::setApplicationVersion(QStringLiteral("1.01"));
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quillora"));

    QtServices qtServices;
    setServices(&qtServices);

    Navigator navigator;
    navigator.start();
    return QApplication::exec();
}
