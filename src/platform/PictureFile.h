#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Picture files as a teacher has them: photographs and drawings (JPEG, BMP, GIF, PNG) and clip
// art drawn as lines and shapes (Windows Metafiles, SVG). Every picture file the program opens
// for a worksheet or a preview goes through here.
namespace picturefile {

// The file patterns of the pictures this reads, as a file list's filter shows them.
inline const QString kFilePattern = QStringLiteral("*.jpg;*.bmp;*.wmf;*.gif;*.png;*.svg");
// The same as name endings: ".jpg", ".bmp" ...
QStringList fileExtensions();

// Drawings (metafiles, SVG) are made into bitmaps at this resolution, so that they print sharp.
inline constexpr double kPrintDpi = 300;
// No drawing is printed larger than this (inches): the text area of a Letter or A4 page.
inline constexpr double kMaxPrintedWidth = 7.25;
inline constexpr double kMaxPrintedHeight = 10.0;
// The longer side of a metafile that does not give its size (inches).
inline constexpr double kUnsizedMetafileSide = 2.0;
// Files larger than this are not read (bytes).
inline constexpr qint64 kMaxFileBytes = 64 << 20;

// A picture as a document holds it.
struct Picture {
    QImage image;       // the bitmap; a null image when the file could not be read
    QSizeF sizeTwips;   // the printed size
    QByteArray encoded; // for JPEG and PNG, the file's own bytes; otherwise empty
    bool isNull() const { return image.isNull(); }
};

// The picture in the file at `path`, by its contents (whatever its name ends in): a photograph
// or a bitmap at its own pixels, printed at 96 pixels an inch, or at the resolution the file
// states when that is finer (a bitmap made for print, such as our clip art); a metafile or an SVG drawing
// made into a bitmap at kPrintDpi for its printed size (the size it gives, at most
// kMaxPrintedWidth by kMaxPrintedHeight). A null picture when the file is missing, not a
// regular file, too large, or not a picture that can be read.
Picture load(const QString& path);
// The same for bytes already read.
Picture fromData(const QByteArray& bytes);

} // namespace picturefile
