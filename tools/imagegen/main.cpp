/*
 * Renders each picture in memory and writes it to one of two folders, created first if missing. A
 * failed write is reported but does not stop the run, so one pass names all the failures. The exit
 * code is 2 for a wrong argument count, 1 if a folder or file could not be written.
 */
#include "Drawings.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

// quillora-imagegen IMAGES_DIR ICONS_DIR
// Draws the application folder's pictures (JPEG) into IMAGES_DIR and the window icons (PNG)
// into ICONS_DIR.
int main(int argc, char* argv[])
{
    // Lets the tool run without a display. Qt reads this while constructing the application, so it
    // must be set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Qt has already removed the options it recognises from argc.
    if (argc != 3) {
        err << "usage: quillora-imagegen IMAGES_DIR ICONS_DIR\n";
        return 2;
    }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    const QDir icons(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(images.path()) || !QDir().mkpath(icons.path())) {
        err << "cannot create the output folders\n";
        return 1;
    }

    bool ok = true;
    auto save = [&](const QImage& image, const QDir& dir, const QString& name, int quality = -1) {
        // With a null format, Qt chooses JPEG or PNG from the name's suffix.
        if (!image.save(dir.filePath(name), nullptr, quality)) {
            err << "cannot write " << dir.filePath(name) << '\n';
            ok = false;
        }
    };
    save(titlePicture(), images, QStringLiteral("quilloratitle.jpg"), 90);
    save(splashPicture(), images, QStringLiteral("twsplash.jpg"), 92);
    save(paperBackground(), images, QStringLiteral("quilloraback1.jpg"), 85);
    save(warmBackground(), images, QStringLiteral("quilloraback2.jpg"), 90);
    save(clipArt(1), images, QStringLiteral("pic1.jpg"), 92);
    save(clipArt(2), images, QStringLiteral("pic2.jpg"), 92);
    save(clipArt(3), images, QStringLiteral("pic3s.jpg"), 92);
    save(clipArt(4), images, QStringLiteral("pic4.jpg"), 92);

    for (int size : {16, 32, 48, 64, 128, 256})
        save(programIcon(size), icons, QStringLiteral("quillora-%1.png").arg(size));
    for (const char* name : {"open", "clipart", "about", "quit"})
        save(toolbarIcon(QString::fromLatin1(name), 64), icons, QString::fromLatin1(name) + QStringLiteral(".png"));
    return ok ? 0 : 1;
}
