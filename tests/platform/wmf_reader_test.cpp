#include "platform/PictureFile.h"
#include "platform/rtf/DocumentPictures.h"
#include "platform/rtf/RtfReader.h"
#include "platform/wmf/DibImage.h"
#include "platform/wmf/Metafile.h"

#include "HandMadeMetafile.h"
#include "WmfBuilder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString fixture(const char* name) { return QStringLiteral(QUILLORA_TEST_DATA "/pictures/") + QLatin1String(name); }

QByteArray readFixture(const char* name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The metafile drawn over a white bitmap of `size` pixels.
QImage render(const wmf::Metafile& metafile, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile.paint(painter, QRectF(image.rect()));
    return image;
}

bool near(QColor a, QColor b, int tolerance = 60)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels inside `area` are not white.
int inkIn(const QImage& image, QRect area)
{
    int ink = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    }
    return ink;
}

// A picture of 100 x 100 logical units with one record list in it, as a plain metafile whose
// window is that square.
QByteArray squarePicture(const std::function<void(WmfBuilder&)>& records)
{
    WmfBuilder b;
    b.add(0x0103, {8}).point(0x020B, 0, 0).point(0x020C, 100, 100);
    records(b);
    return b.bytes();
}

// A red square of side 10 at (x, y) in logical units, drawn with no pen.
void redSquareAt(WmfBuilder& b, int x, int y)
{
    b.pen(5, 0, Qt::black).select(0).brush(0, Qt::red).select(1).box(0x041B, QRect(x, y, 10, 10));
}

QPoint redCentre(const QImage& image)
{
    qint64 sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), Qt::red, 20)) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    return n == 0 ? QPoint(-1, -1) : QPoint(int(sx / n), int(sy / n));
}

} // namespace

TEST(HandMadeMetafile, IsTheFixtureTheBuilderWrites)
{
    // The fixture file is what the builder writes; regenerate it with QUILLORA_WRITE_FIXTURES=1.
    const QByteArray built = handmade::bytes();
    if (qEnvironmentVariableIsSet("QUILLORA_WRITE_FIXTURES")) {
        QFile out(fixture("handmade.wmf"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(built);
    }
    EXPECT_EQ(readFixture("handmade.wmf"), built);
}

TEST(HandMadeMetafile, EveryRecordDrawsWhereAndHowItSays)
{
    const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(readFixture("handmade.wmf"));
    ASSERT_TRUE(metafile);
    EXPECT_EQ(metafile->frame(), QRectF(0, 0, handmade::kSide, handmade::kSide));
    ASSERT_TRUE(metafile->sizeInches());
    EXPECT_EQ(*metafile->sizeInches(), QSizeF(3, 3));

    const QImage image = render(*metafile, QSize(900, 900));
    const double scale = 900.0 / handmade::kSide;
    const auto toImage = [scale](QPoint p) { return QPoint(int(p.x() * scale), int(p.y() * scale)); };
    const auto toImageRect = [scale](QRect r) {
        return QRect(int(r.x() * scale), int(r.y() * scale), int(r.width() * scale), int(r.height() * scale));
    };
    for (const handmade::Expectation& e : handmade::expectations()) {
        const QColor found = image.pixelColor(toImage(e.at));
        EXPECT_TRUE(near(found, e.color)) << e.record << ": " << found.name().toStdString() << " where "
                                          << e.color.name().toStdString() << " belongs";
    }
    EXPECT_GT(inkIn(image, toImageRect(handmade::kTextArea)), 500) << "TextOut";
    for (QRect area : {handmade::kHatchArea, handmade::kPatternArea}) {
        const QRect pixels = toImageRect(area).adjusted(6, 6, -6, -6);
        const int ink = inkIn(image, pixels);
        EXPECT_GT(ink, pixels.width() * pixels.height() / 8) << "a brush of two colours";
        EXPECT_LT(ink, pixels.width() * pixels.height() * 7 / 8) << "a brush of two colours";
    }
}

TEST(HandMadeMetafile, WithoutItsPlaceableHeaderTheWindowIsTheFrame)
{
    const std::optional<wmf::Metafile> plain = wmf::Metafile::fromData(handmade::records().bytes());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->frame(), QRectF(0, 0, handmade::kSide, handmade::kSide));
    EXPECT_FALSE(plain->sizeInches());
    const QImage image = render(*plain, QSize(300, 300));
    EXPECT_TRUE(near(image.pixelColor(50, 50), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(187, 50), Qt::blue));
}

TEST(LibreOfficeMetafiles, DrawTheirShapesTextAndBitmaps)
{
    struct Case {
        const char* file;
        QSizeF inches;                             // from the placeable header
        QList<std::pair<QPointF, QColor>> colours; // at fractions of the picture
        QRectF inkArea;                            // fraction of the picture where something is drawn
    };
    const QList<Case> cases{
        {"lo-shapes.wmf",
         {9856 / 2540.0, 7210 / 2540.0},
         {{{0.2, 0.2}, Qt::red}, {{0.75, 0.25}, Qt::blue}, {{0.29, 0.85}, QColor(0, 170, 0)}, {{0.9, 0.9}, Qt::white}},
         {0.55, 0.6, 0.2, 0.25}}, // "Hi!"
        {"lo-bitmap.wmf",
         {7424 / 2540.0, 4778 / 2540.0},
         {{{0.1, 0.1}, QColor(128, 0, 160)}, {{0.25, 0.1}, QColor(255, 128, 0)}, {{0.82, 0.5}, QColor(255, 215, 0)}},
         {}},
        {"lo-lines.wmf",
         {8903 / 2540.0, 5728 / 2540.0},
         {{{0.2, 0.2}, QColor(102, 204, 255)}, {{0.95, 0.1}, Qt::white}},
         {0.0, 0.45, 0.35, 0.12}}, // "Owls hoot"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(readFixture(c.file));
        ASSERT_TRUE(metafile);
        ASSERT_TRUE(metafile->sizeInches());
        EXPECT_NEAR(metafile->sizeInches()->width(), c.inches.width(), 1e-9);
        EXPECT_NEAR(metafile->sizeInches()->height(), c.inches.height(), 1e-9);
        const QImage image = render(*metafile, QSize(400, 300));
        for (const auto& [at, colour] : c.colours) {
            const QColor found = image.pixelColor(int(at.x() * 400), int(at.y() * 300));
            EXPECT_TRUE(near(found, colour)) << at.x() << "," << at.y() << ": " << found.name().toStdString();
        }
        if (!c.inkArea.isEmpty()) {
            const QRect area(int(c.inkArea.x() * 400), int(c.inkArea.y() * 300), int(c.inkArea.width() * 400),
                             int(c.inkArea.height() * 300));
            EXPECT_GT(inkIn(image, area), 200) << "the text";
        }
    }
}

// Where the window and viewport records put a red square drawn at logical (45, 45).
TEST(MetafileMapping, WindowAndViewportRecordsMoveAndScaleThePicture)
{
    struct Case {
        const char* name;
        std::function<void(WmfBuilder&)> mapping;
        QPoint centre; // of the square, in the 100 x 100 bitmap
    };
    const QList<Case> cases{
        {"window as the frame", [](WmfBuilder&) {}, {50, 50}},
        {"window origin moved", [](WmfBuilder& b) { b.point(0x020B, 20, 0); }, {30, 50}},
        {"window origin offset", [](WmfBuilder& b) { b.point(0x020F, 0, -20); }, {50, 70}},
        {"window twice as large", [](WmfBuilder& b) { b.point(0x020C, 200, 200); }, {25, 25}},
        {"window scaled to twice",
         [](WmfBuilder& b) {
             b.add(0x0410, {1, 2, 1, 2});
         },
         {25, 25}},
        {"y axis upwards", [](WmfBuilder& b) { b.point(0x020B, 0, 100).point(0x020C, 100, -100); }, {50, 50}},
        {"y upwards, square near the top",
         [](WmfBuilder& b) { b.point(0x020B, 0, 60).point(0x020C, 100, -100); },
         {50, 10}},
        {"viewport origin", [](WmfBuilder& b) { b.point(0x020D, 10, 20); }, {60, 70}},
        {"viewport origin offset", [](WmfBuilder& b) { b.point(0x0211, -10, 0); }, {40, 50}},
        {"viewport half as large", [](WmfBuilder& b) { b.point(0x020E, 50, 50); }, {25, 25}},
        {"viewport scaled",
         [](WmfBuilder& b) {
             b.add(0x0412, {1, 1, 2, 1});
         },
         {25, 50}},
        {"isotropic keeps the smaller scale",
         [](WmfBuilder& b) { b.add(0x0103, {7}).point(0x020C, 100, 200); },
         {25, 25}},
        {"fixed mode ignores extents", [](WmfBuilder& b) { b.add(0x0103, {1}).point(0x020C, 50, 50); }, {50, 50}},
        {"saved and restored mapping",
         [](WmfBuilder& b) { b.add(0x001E, {}).point(0x020B, 40, 40).add(0x0127, {-1}); },
         {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(squarePicture([&](WmfBuilder& b) {
            c.mapping(b);
            redSquareAt(b, 45, 45);
        }));
        ASSERT_TRUE(metafile);
        const QImage image = render(*metafile, QSize(100, 100));
        const QPoint found = redCentre(image);
        EXPECT_NEAR(found.x(), c.centre.x(), 2);
        EXPECT_NEAR(found.y(), c.centre.y(), 2);
    }
}

TEST(MetafileText, StandsAtItsAlignmentWithItsColourAndBackground)
{
    struct Case {
        const char* name;
        int align;
        int bkMode;
        QRect inked;     // where the text's pixels must be
        QRect blank;     // and where none may be
        bool magentaBox; // an opaque background shows round the glyphs
    };
    // Text "MM" of height 20 at (50, 50).
    const QList<Case> cases{
        {"top left", 0x0000, 1, {50, 50, 30, 20}, {0, 0, 48, 100}, false},
        {"right", 0x0002, 1, {20, 50, 30, 20}, {52, 0, 48, 100}, false},
        {"centre", 0x0006, 1, {40, 50, 20, 20}, {0, 0, 20, 100}, false},
        {"bottom", 0x0008, 1, {50, 30, 30, 20}, {0, 52, 100, 48}, false},
        {"opaque background", 0x0000, 2, {50, 50, 30, 20}, {0, 0, 48, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = squarePicture([&](WmfBuilder& b) {
            b.font(-20, 400, "Liberation Sans")
                .select(0)
                .add(0x012E, {c.align})
                .add(0x0102, {c.bkMode})
                .color(0x0201, Qt::magenta)
                .color(0x0209, Qt::blue)
                .textOut(50, 50, "MM");
        });
        const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(bytes);
        ASSERT_TRUE(metafile);
        const QImage image = render(*metafile, QSize(100, 100));
        EXPECT_GT(inkIn(image, c.inked), 40);
        EXPECT_EQ(inkIn(image, c.blank), 0);
        int blue = 0, magenta = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                blue += near(image.pixelColor(x, y), Qt::blue, 30) ? 1 : 0;
                magenta += near(image.pixelColor(x, y), Qt::magenta, 30) ? 1 : 0;
            }
        }
        EXPECT_GT(blue, 20) << "the text colour";
        EXPECT_EQ(magenta > 20, c.magentaBox);
    }
}

TEST(MetafileRecords, UnknownAndBrokenRecordsAreSkippedAndTheRestDrawn)
{
    struct Case {
        const char* name;
        std::function<void(WmfBuilder&)> before;
    };
    const QList<Case> cases{
        {"unknown function",
         [](WmfBuilder& b) {
             b.add(0x0777, {1, 2, 3, 4});
         }},
        {"rectangle short of parameters",
         [](WmfBuilder& b) {
             b.add(0x041B, {1, 2});
         }},
        {"polygon claiming more points than it has",
         [](WmfBuilder& b) {
             b.add(0x0324, {5000, 1, 1, 2, 2});
         }},
        {"poly-polygon claiming more points",
         [](WmfBuilder& b) {
             b.add(0x0538, {2, 3, 9000, 1, 1, 2, 2, 3, 3});
         }},
        {"text longer than its record", [](WmfBuilder& b) { b.add(0x0521, {60000}, "ab"); }},
        {"extended text longer than its record",
         [](WmfBuilder& b) {
             b.add(0x0A32, {5, 5, 60000, 6}, "ab");
         }},
        {"selecting an object that is not there", [](WmfBuilder& b) { b.select(900).remove(30000); }},
        {"restoring more than was saved", [](WmfBuilder& b) { b.add(0x0127, {-50}).add(0x0127, {7}); }},
        {"a bitmap of 50000 x 50000 pixels",
         [](WmfBuilder& b) {
             QByteArray dib = WmfBuilder::dib(1, 1, {Qt::blue});
             dib[4] = char(0x50), dib[5] = char(0xC3); // width 50000
             dib[8] = char(0x50), dib[9] = char(0xC3); // height 50000
             b.add(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 100, 100, 0, 0}, dib);
         }},
        {"a bitmap whose bits are missing",
         [](WmfBuilder& b) {
             b.add(0x0F43, {0x0020, 0x00CC, 0, 4, 4, 0, 0, 100, 100, 0, 0},
                   WmfBuilder::dib(4, 4, QList<QColor>(16, Qt::blue)).left(50));
         }},
        {"three thousand saves deep",
         [](WmfBuilder& b) {
             for (int i = 0; i < 3000; ++i)
                 b.add(0x001E, {});
             b.add(0x0127, {1});
         }},
        {"a zero window", [](WmfBuilder& b) { b.point(0x020C, 0, 0).point(0x020C, 100, 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(squarePicture([&](WmfBuilder& b) {
            c.before(b);
            redSquareAt(b, 45, 45);
        }));
        ASSERT_TRUE(metafile);
        const QImage image = render(*metafile, QSize(100, 100));
        EXPECT_TRUE(near(image.pixelColor(50, 50), Qt::red));
        EXPECT_TRUE(near(image.pixelColor(10, 10), Qt::white));
    }
}

// A new object takes the lowest free place of the table, even in a table as full as it gets,
// and a deleted place is free only once.
TEST(MetafileRecords, ObjectsTakeTheLowestFreePlace)
{
    const QByteArray bytes = squarePicture([](WmfBuilder& b) {
        b.pen(5, 0, Qt::black); // 0: the null pen
        for (int i = 1; i < 70000; ++i)
            b.brush(0, Qt::blue);
        b.remove(9).remove(3).remove(3).brush(0, Qt::red).brush(0, Qt::green).brush(0, Qt::yellow);
        b.select(0).select(3).box(0x041B, QRect(0, 0, 50, 100)).select(9).box(0x041B, QRect(50, 0, 50, 100));
    });
    const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(bytes);
    ASSERT_TRUE(metafile);
    const QImage image = render(*metafile, QSize(100, 100));
    EXPECT_TRUE(near(image.pixelColor(25, 50), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(75, 50), Qt::green)) << "yellow found no place: the table was full";
}

// How many pixels of `image` are neither white nor `colour`: the smoothed edges of a shape of
// that colour on white.
int smoothedPixels(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += p != qRgb(255, 255, 255) && p != colour.rgb() ? 1 : 0;
        }
    }
    return count;
}

// The work of one picture is rationed: a file that paints its area over and over, far more than
// any drawing does, has what it draws last drawn unsmoothed and then left out, rather than keeping
// the window waiting for minutes. What drawings do stays whole and smooth.
TEST(MetafileWork, APictureAskingForFarMoreWorkThanADrawingIsCutShort)
{
    struct Case {
        const char* name;
        int coverings; // rectangles covering the whole picture before the triangle
        bool drawn;    // the red triangle drawn at the end
        bool smooth;   // and with smoothed edges
    };
    const QList<Case> cases{
        {"a drawing", 10, true, true},
        {"past smoothing", 100, true, false},
        {"past all reason", 1000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(squarePicture([&](WmfBuilder& b) {
            b.pen(5, 0, Qt::black).select(0).brush(0, Qt::white).select(1);
            for (int i = 0; i < c.coverings; ++i)
                b.box(0x041B, QRect(0, 0, 100, 100));
            b.brush(0, Qt::red).select(2).poly(0x0324, {{10, 90}, {50, 10}, {90, 90}});
        }));
        ASSERT_TRUE(metafile);
        const QImage image = render(*metafile, QSize(500, 500));
        EXPECT_EQ(near(image.pixelColor(250, 350), Qt::red, 0), c.drawn);
        EXPECT_EQ(smoothedPixels(image, Qt::red) > 50, c.smooth);
    }
}

// A shape whose edges cross every row of pixels many times over is drawn unsmoothed: Qt's
// smoothing takes a time growing with the square of the crossings (a minute for one such
// polygon of 4000 points). One that crosses the rows a few times is smoothed.
TEST(MetafileWork, ATangleOfEdgesIsDrawnUnsmoothed)
{
    struct Case {
        const char* name;
        int points;
        bool smooth;
    };
    const QList<Case> cases{
        {"a zigzag of 30 points", 30, true},
        {"a tangle of 900 points", 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPoint> points;
        for (int i = 0; i < c.points; ++i)
            points << QPoint((i * 37) % 1000, (i * 91) % 1000);
        WmfBuilder b;
        b.add(0x0103, {8}).point(0x020B, 0, 0).point(0x020C, 1000, 1000);
        b.pen(5, 0, Qt::black).select(0).brush(0, Qt::red).select(1).poly(0x0324, points);
        const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(b.bytes());
        ASSERT_TRUE(metafile);
        const QImage image = render(*metafile, QSize(600, 600));
        EXPECT_GT(inkIn(image, image.rect()), 600 * 600 / 10) << "the polygon is drawn";
        EXPECT_EQ(smoothedPixels(image, Qt::red) > 100, c.smooth);
    }
}

TEST(MetafileHeader, WhatIsNoMetafileIsRefused)
{
    const QByteArray drawing = squarePicture([](WmfBuilder& b) { redSquareAt(b, 45, 45); });
    QByteArray badHeaderSize = drawing;
    badHeaderSize[2] = 10;
    QByteArray firstRecordTooShort = drawing;
    firstRecordTooShort[18] = 2;
    QByteArray firstRecordTooLong = drawing;
    firstRecordTooLong[20] = char(0x7f);
    const QByteArray placeable = handmade::bytes();

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QList<Case> cases{
        {"empty", {}},
        {"text", "This is not a picture at all."},
        {"a JPEG", QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(40, 'x')},
        {"the placeable key alone", QByteArray("\xd7\xcd\xc6\x9a", 4)},
        {"the placeable header alone", placeable.left(22)},
        {"the headers and no record", placeable.left(40)},
        {"a header of the wrong size", badHeaderSize},
        {"a first record shorter than a record", firstRecordTooShort},
        {"a first record running past the end", firstRecordTooLong},
        {"nothing drawn and no size", WmfBuilder().add(0x0102, {1}).bytes()},
        {"an empty placeable box and no window", WmfBuilder().add(0x0102, {1}).bytes(QRect(10, 10, 0, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(wmf::Metafile::fromData(c.bytes));
    }
}

TEST(MetafileHeader, ATruncatedFileShowsItsWholeRecords)
{
    const QByteArray whole = squarePicture([](WmfBuilder& b) {
        redSquareAt(b, 45, 45);
        b.brush(0, Qt::blue).select(2).box(0x041B, QRect(0, 0, 10, 10));
    });
    const std::optional<wmf::Metafile> cut = wmf::Metafile::fromData(whole.left(whole.size() - 14));
    ASSERT_TRUE(cut);
    const QImage image = render(*cut, QSize(100, 100));
    EXPECT_TRUE(near(image.pixelColor(50, 50), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(5, 5), Qt::white)) << "the cut record is not drawn";
}

TEST(MetafileHeader, APlainMetafileWithoutAWindowCoversWhatItDraws)
{
    WmfBuilder b;
    redSquareAt(b, 200, 300);
    const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(b.bytes());
    ASSERT_TRUE(metafile);
    const QRectF frame = metafile->frame();
    EXPECT_NEAR(frame.left(), 200, 1.5);
    EXPECT_NEAR(frame.top(), 300, 1.5);
    EXPECT_NEAR(frame.width(), 10, 2.5);
    const QImage image = render(*metafile, QSize(20, 20));
    EXPECT_TRUE(near(image.pixelColor(10, 10), Qt::red));
}

// Every metafile the fuzzer was seeded with or found a fault with is read and drawn here, as
// a worksheet's picture, without fault (the sanitizer build tells).
TEST(MetafileFixtures, FuzzCorpusDrawsWithoutFault)
{
    const QDir corpus(QStringLiteral(QUILLORA_SOURCE_DIR "/fuzz/corpus/wmf"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GE(files.size(), 6);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const picturefile::Picture picture = picturefile::load(corpus.filePath(name));
        if (!name.startsWith(QLatin1String("crash-"))) {
            EXPECT_FALSE(picture.isNull());
        }
    }
}

TEST(DeviceIndependentBitmaps, DecodeTheirKindsAndRefuseWhatIsNotThere)
{
    const auto header = [](int width, int height, int bits, int compression, int colours) {
        QByteArray h = WmfBuilder::dib(1, 1, {Qt::black}).left(40);
        const auto put32 = [&h](int at, qint32 v) {
            for (int i = 0; i < 4; ++i)
                h[at + i] = char(quint32(v) >> (8 * i) & 0xff);
        };
        put32(4, width);
        put32(8, height);
        h[14] = char(bits);
        put32(16, compression);
        put32(32, colours);
        return h;
    };
    // A colour table entry: blue, green, red and a spare byte.
    const auto table = [](QColor c) {
        QByteArray entry(4, '\0');
        entry[0] = char(c.blue());
        entry[1] = char(c.green());
        entry[2] = char(c.red());
        return entry;
    };

    struct Case {
        const char* name;
        QByteArray dib;
        QSize size; // empty: refused
        QColor topLeft;
    };
    const QList<Case> cases{
        {"24 bits, bottom row first",
         WmfBuilder::dib(2, 2, {Qt::red, Qt::green, Qt::blue, Qt::black}),
         {2, 2},
         Qt::red},
        {"24 bits, top row first",
         [&] {
             QByteArray d = WmfBuilder::dib(1, 2, {Qt::red, Qt::blue});
             d[8] = char(0xfe), d[9] = d[10] = d[11] = char(0xff); // height -2
             return d;
         }(),
         {1, 2},
         Qt::blue},
        {"1 bit with its two colours",
         header(8, 1, 1, 0, 2) + table(Qt::black) + table(Qt::yellow) + QByteArray("\x80\0\0\0", 4),
         {8, 1},
         Qt::yellow},
        {"8 bits run-length",
         header(4, 1, 8, 1, 2) + table(Qt::black) + table(Qt::green) + QByteArray("\x04\x01\0\1", 4),
         {4, 1},
         Qt::green},
        {"too small for a header", QByteArray(10, '\0'), {}, {}},
        {"header of an unknown size",
         [] {
             QByteArray d = WmfBuilder::dib(1, 1, {Qt::red});
             d[0] = 20;
             return d;
         }(),
         {},
         {}},
        {"bits missing", WmfBuilder::dib(4, 4, QList<QColor>(16, Qt::red)).left(60), {}, {}},
        {"50000 pixels wide", header(50000, 1, 24, 0, 0) + QByteArray(150000, '\0'), {}, {}},
        {"2 GB of pixels asked for by a run-length header",
         header(30000, 30000, 8, 1, 0) + QByteArray(1024, '\0'),
         {},
         {}},
        {"a bit count of 7", header(1, 1, 7, 0, 0) + QByteArray(8, '\0'), {}, {}},
        {"more colours than the bits can index", header(1, 1, 1, 0, 300) + QByteArray(2000, '\0'), {}, {}},
        {"a compression for printers", header(1, 1, 24, 4, 0) + QByteArray(16, '\0'), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = wmf::decodeDib(c.dib);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.pixelColor(0, 0).rgb(), c.topLeft.rgb());
    }
}

// Metafile pictures inside RTF (\wmetafile, as word processors write them): drawn at print
// resolution for the size the document gives them.
TEST(RtfMetafilePictures, AreDrawnForTheirShownSize)
{
    const QByteArray hex = handmade::records().bytes().toHex();
    struct Case {
        const char* name;
        QByteArray sizes;
        double twips; // shown width and height
    };
    const QList<Case> cases{
        {"goal size", "\\picw100\\pich100\\picwgoal1440\\pichgoal1440", 1440},
        {"goal size scaled", "\\picwgoal1440\\pichgoal1440\\picscalex50\\picscaley50", 720},
        {"own size in hundredths of a millimetre", "\\picw2540\\pich2540", 1440},
        {"no size: two inches", "", 2880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = "{\\rtf1\\ansi Owls {\\pict\\wmetafile8" + c.sizes + " " + hex + "} hoot.\\par}";
        QTextDocument doc;
        QTextCursor cursor(&doc);
        ASSERT_TRUE(rtf::Reader().read(rtf, cursor));
        QList<QTextImageFormat> formats;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    formats << it.fragment().charFormat().toImageFormat();
            }
        }
        ASSERT_EQ(formats.size(), 1);
        const rtf::StoredPicture picture = rtf::picture(doc, formats.first());
        EXPECT_NEAR(picture.sizeTwips.width(), c.twips, 1);
        EXPECT_NEAR(picture.sizeTwips.height(), c.twips, 1);
        EXPECT_EQ(picture.image.width(), std::lround(c.twips / 1440 * 300));
        EXPECT_TRUE(near(picture.image.pixelColor(picture.image.width() / 8, picture.image.height() / 8), Qt::red));
    }
}
