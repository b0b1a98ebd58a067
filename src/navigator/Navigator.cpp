#include "navigator/Navigator.h"

#include <QLabel>
#include <QMainWindow>

Navigator::Navigator(QObject* parent)
    : QObject(parent)
{
}

void Navigator::start()
{
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Quillora"));
    window->setCentralWidget(new QLabel(QStringLiteral("Quillora"), window));
    window->resize(800, 600);
    window->show();
}
