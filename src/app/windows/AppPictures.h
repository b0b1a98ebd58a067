#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QLabel;

// Pictures shared by the application-shell windows.

// The program icon, shown by every main window and dialog of the program.
QIcon programIcon();
// One of the main menu's toolbar icons: "open", "clipart", "about", "quit".
QIcon toolbarIcon(const QString& name);
// A window picture from the application folder ("\images\quilloratitle.jpg"). A missing or
// unreadable file gives a null pixmap: the window then shows its background colour.
QPixmap loadPicture(const QString& relativeName);
// Puts a window picture on its label, or hides the label when the picture cannot be loaded, so
// the window's own colour shows instead.
void showPictureOrHide(QLabel* label, const QString& relativeName);
