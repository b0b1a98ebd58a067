#include "platform/PictureFile.h"

#include "WmfBuilder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QString fixture(const QString& name) { return QStringLiteral(QUILLORA_TEST_DATA "/pictures/") + name; }

// The share of pixels in `area` (fractions of the image) that are drawn: neither white nor
// transparent.
double inkShare(const QImage& image, QRectF area)
{
    const QRect pixels(int(area.x() * image.width()), int(area.y() * image.height()), int(area.width() * image.width()),
                       int(area.height() * image.height()));
    int ink = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += c.alpha() > 128 && (c.red() < 230 || c.green() < 230 || c.blue() < 230) ? 1 : 0;
        }
    }
    return double(ink) / (pixels.width() * pixels.height());
}

} // namespace

TEST(PictureFile, EveryKindLoadsAtItsPrintedSizeAndDrawingsAtPrintResolution)
{
    struct Case {
        const char* file;
        QSizeF inches;   // printed
        double dpi;      // of the bitmap made
        bool keepsBytes; // the file's own bytes go into the document
        QRectF drawn;    // part of the picture that is ink
        QRectF blank;    // and part that is not
    };
    const QList<Case> cases{
        {"lo-shapes.wmf", {9856 / 2540.0, 7210 / 2540.0}, 300, false, {0.05, 0.05, 0.3, 0.3}, {0.5, 0.5, 0.05, 0.05}},
        {"lo-bitmap.wmf", {7424 / 2540.0, 4778 / 2540.0}, 300, false, {0.05, 0.05, 0.5, 0.8}, {0.65, 0.0, 0.3, 0.05}},
        {"lo-lines.wmf", {8903 / 2540.0, 5728 / 2540.0}, 300, false, {0.05, 0.05, 0.3, 0.3}, {0.5, 0.5, 0.05, 0.05}},
        {"handmade.wmf", {3, 3}, 300, false, {0.05, 0.05, 0.15, 0.15}, {0.26, 0.5, 0.05, 0.05}},
        {"shapes.svg", {400 / 96.0, 300 / 96.0}, 300, false, {0.1, 0.1, 0.3, 0.2}, {0.5, 0.45, 0.05, 0.05}},
        {"block.png", {120 / 96.0, 90 / 96.0}, 96, true, {0.3, 0.3, 0.4, 0.4}, {0.0, 0.0, 0.2, 0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const picturefile::Picture picture = picturefile::load(fixture(QLatin1String(c.file)));
        ASSERT_FALSE(picture.isNull());
        EXPECT_NEAR(picture.sizeTwips.width(), c.inches.width() * 1440, 0.5);
        EXPECT_NEAR(picture.sizeTwips.height(), c.inches.height() * 1440, 0.5);
        EXPECT_EQ(picture.image.width(), std::lround(c.inches.width() * c.dpi));
        EXPECT_EQ(picture.image.height(), std::lround(c.inches.height() * c.dpi));
        EXPECT_EQ(!picture.encoded.isEmpty(), c.keepsBytes);
        EXPECT_GT(inkShare(picture.image, c.drawn), 0.5);
        EXPECT_EQ(inkShare(picture.image, c.blank), 0.0);
    }
}

// A bitmap is printed at 96 pixels an inch, or at the resolution its file states when that is
// finer: a picture made for print keeps its printed size with more pixels.
TEST(PictureFile, ABitmapMadeForPrintIsPrintedAtItsResolution)
{
    struct Case {
        const char* format;
        double dpi; // stated in the file
        double printedDpi;
    };
    const Case cases[] = {
        {"PNG", 96, 96},    {"PNG", 72, 96},    {"PNG", 288, 288},
        {"JPEG", 288, 288}, {"JPEG", 300, 300}, {"PNG", 100000, 96}, // a resolution no printer has is a mistake
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.dpi));
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.setDotsPerMeterX(qRound(c.dpi / 0.0254));
        image.setDotsPerMeterY(qRound(c.dpi / 0.0254));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, c.format));
        const picturefile::Picture picture = picturefile::fromData(bytes);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.image.size(), QSize(300, 150));
        EXPECT_NEAR(picture.sizeTwips.width(), 300 * 1440 / c.printedDpi, 1);
        EXPECT_NEAR(picture.sizeTwips.height(), 150 * 1440 / c.printedDpi, 1);
    }
}

TEST(PictureFile, TheContentsDecideTheKindWhateverTheName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"handmade.wmf", "shapes.svg", "block.png"}) {
        const QString renamed = dir.filePath(QLatin1String(name) + QStringLiteral(".jpg"));
        ASSERT_TRUE(QFile::copy(fixture(QLatin1String(name)), renamed));
        EXPECT_FALSE(picturefile::load(renamed).isNull()) << name;
    }
}

TEST(PictureFile, DrawingsLargerThanThePageAreMadeToFitIt)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QSizeF inches;
    };
    WmfBuilder square;
    square.brush(0, Qt::red).select(0).box(0x041B, QRect(0, 0, 1000, 1000));
    WmfBuilder wide;
    wide.point(0x020C, 4000, 1000).brush(0, Qt::red).select(0).box(0x041B, QRect(0, 0, 4000, 1000));
    const QList<Case> cases{
        {"20 inches wide metafile", square.bytes(QRect(0, 0, 2000, 1000), 100), {7.25, 7.25 / 2}},
        {"30 inches tall metafile", square.bytes(QRect(0, 0, 1000, 3000), 100), {10.0 / 3, 10}},
        {"metafile giving no size: 2 inches on its longer side", wide.bytes(), {2, 0.5}},
        {"wall-sized SVG",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="96000" height="48000"><rect width="10" height="10"/></svg>)",
         {7.25, 7.25 / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const picturefile::Picture picture = picturefile::fromData(c.bytes);
        ASSERT_FALSE(picture.isNull());
        EXPECT_NEAR(picture.sizeTwips.width() / 1440, c.inches.width(), 1e-6);
        EXPECT_NEAR(picture.sizeTwips.height() / 1440, c.inches.height(), 1e-6);
        EXPECT_EQ(picture.image.width(), std::lround(c.inches.width() * 300));
    }
}

TEST(PictureFile, WhatCannotBeReadGivesNoPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile big(dir.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(picturefile::kMaxFileBytes + 1));
    big.close();

    QStringList paths{
        QString(),
        dir.filePath(QStringLiteral("missing.wmf")),
        dir.path(), // a folder
        write(QStringLiteral("empty.png"), {}),
        write(QStringLiteral("text.jpg"), "not a picture"),
        write(QStringLiteral("header.wmf"), QByteArray("\xd7\xcd\xc6\x9a", 4)),
        write(QStringLiteral("broken.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height="),
        write(QStringLiteral("sizeless.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"),
        big.fileName(),
    };
#ifdef Q_OS_UNIX
    // A pipe nobody writes to: read, it would never end.
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    paths << pipe;
#endif
    for (const QString& path : paths)
        EXPECT_TRUE(picturefile::load(path).isNull()) << path.toStdString();
}

TEST(PictureFile, TheFilePatternKeepsTheOldKindsAndAddsPngAndSvg)
{
    EXPECT_EQ(picturefile::kFilePattern, QStringLiteral("*.jpg;*.bmp;*.wmf;*.gif;*.png;*.svg"));
    EXPECT_EQ(picturefile::fileExtensions(),
              (QStringList{QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".wmf"),
                           QStringLiteral(".gif"), QStringLiteral(".png"), QStringLiteral(".svg")}));
}
