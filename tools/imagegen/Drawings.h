#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// Classroom drawings, each filling the square or rectangle it is given.
void drawApple(QPainter& p, const QRectF& box);
void drawPencil(QPainter& p, const QRectF& box);
void drawBook(QPainter& p, const QRectF& box);
void drawStar(QPainter& p, const QRectF& box);
void drawQuill(QPainter& p, const QRectF& box);

// The pictures of the application folder.
QImage titlePicture();     // main menu background, carries the name
QImage splashPicture();    // start-up splash
QImage paperBackground();  // preparation screens and picture picker
QImage warmBackground();   // wizard backdrop, about box, directions
QImage clipArt(int which); // 1 apple, 2 pencil, 3 book, 4 star

// Icons.
QImage programIcon(int size);
QImage toolbarIcon(const QString& name, int size); // open, clipart, about, quit
