#include "platform/wmf/Metafile.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/wmf/DibImage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace wmf {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableHeaderBytes = 22;
constexpr qsizetype kHeaderBytes = 18;
constexpr qsizetype kRecordHeaderWords = 3; // the size (two words) and the function

// The records we draw; any other is skipped.
enum Function : quint16 {
    RecordEof = 0x0000,
    RecordSaveDc = 0x001E,
    RecordSetBkMode = 0x0102,
    RecordSetMapMode = 0x0103,
    RecordSetPolyFillMode = 0x0106,
    RecordRestoreDc = 0x0127,
    RecordSetTextAlign = 0x012E,
    RecordSelectObject = 0x012D,
    RecordDibCreatePatternBrush = 0x0142,
    RecordDeleteObject = 0x01F0,
    RecordCreatePalette = 0x00F7,
    RecordCreatePatternBrush = 0x01F9,
    RecordSetBkColor = 0x0201,
    RecordSetTextColor = 0x0209,
    RecordSetWindowOrg = 0x020B,
    RecordSetWindowExt = 0x020C,
    RecordSetViewportOrg = 0x020D,
    RecordSetViewportExt = 0x020E,
    RecordOffsetWindowOrg = 0x020F,
    RecordOffsetViewportOrg = 0x0211,
    RecordLineTo = 0x0213,
    RecordMoveTo = 0x0214,
    RecordCreatePenIndirect = 0x02FA,
    RecordCreateFontIndirect = 0x02FB,
    RecordCreateBrushIndirect = 0x02FC,
    RecordPolygon = 0x0324,
    RecordPolyline = 0x0325,
    RecordScaleWindowExt = 0x0410,
    RecordScaleViewportExt = 0x0412,
    RecordExcludeClipRect = 0x0415,
    RecordIntersectClipRect = 0x0416,
    RecordEllipse = 0x0418,
    RecordRectangle = 0x041B,
    RecordSetPixel = 0x041F,
    RecordTextOut = 0x0521,
    RecordPolyPolygon = 0x0538,
    RecordRoundRect = 0x061C,
    RecordPatBlt = 0x061D,
    RecordCreateRegion = 0x06FF,
    RecordArc = 0x0817,
    RecordPie = 0x081A,
    RecordChord = 0x0830,
    RecordDibBitBlt = 0x0940,
    RecordExtTextOut = 0x0A32,
    RecordDibStretchBlt = 0x0B41,
    RecordSetDibToDev = 0x0D33,
    RecordStretchDib = 0x0F43,
};

enum MapMode { MapText = 1, MapIsotropic = 7, MapAnisotropic = 8 };
enum TextAlign : quint16 {
    AlignUpdateCp = 0x0001,
    AlignRight = 0x0002,
    AlignCenter = 0x0006,
    AlignBottom = 0x0008,
    AlignBaseline = 0x0018
};
enum TextOptions : quint16 { TextOpaque = 0x0002, TextClipped = 0x0004 };

// Raster operations of the bitmap records that are more than a plain copy.
constexpr quint32 kRopSrcAnd = 0x008800C6;
constexpr quint32 kRopSrcPaint = 0x00EE0086;
constexpr quint32 kRopSrcInvert = 0x00660046;
constexpr quint32 kRopNotSrcCopy = 0x00330008;
constexpr quint32 kRopBlackness = 0x00000042;
constexpr quint32 kRopWhiteness = 0x00FF0062;
constexpr quint32 kRopPatCopy = 0x00F00021;
constexpr quint32 kRopPatInvert = 0x005A0049;
constexpr quint32 kRopDstInvert = 0x00550009;

// Limits that keep a hostile file from costing more than a real picture would.
constexpr int kMaxObjects = 65535;
constexpr qint64 kMaxGlyphs = 1'000'000;                       // characters drawn in one picture
constexpr qint64 kMaxBitmapPixelsDrawn = 4 * kMaxBitmapPixels; // bitmap pixels decoded in one picture
constexpr int kMaxSavedStates = 1024;
constexpr int kMaxTextLength = 4096;
constexpr double kMaxDeviceCoordinate = 1e7; // device pixels; nothing real lies that far out
// The work of drawing one picture is rationed, counted in pixels filled, as times its own area.
// Clip art covers its area a few times over (a background, shapes on it, outlines). Past
// kSmoothCoverage the rest is drawn unsmoothed (no antialiasing), which takes a tenth of the time
// for outlines; past kMaxCoverage it is left out: a file asking for that much is no drawing, and
// painting it all would keep the window waiting for minutes. A pixel of an outline (which the
// rasterizer walks) or of text costs more than one filled.
constexpr double kSmoothCoverage = 100;
constexpr double kMaxCoverage = 500;
constexpr double kOutlinePixelCost = 100;
constexpr double kTextPixelCost = 20;
// Smoothing a shape takes Qt's rasterizer, for each band of rows it works in, the length of every
// edge reaching into the band; the bands are the narrower the longer the outline. At worst its
// work grows with the outline's length times the sum of each edge's length times its height, over
// the shape's height (in pixels filled). A shape that could take more than this is drawn
// unsmoothed: a tangle of a few hundred long edges would take a minute. Most shapes take far less
// than the worst: a tenth of it counts against the ration.
constexpr double kMaxSmoothShapeWork = 1e9;
constexpr double kSmoothingShare = 0.1;
// The largest characters measured in a picture whose size is not known yet (device pixels).
constexpr double kMaxMeasuredEm = 65536;

quint16 u16At(const QByteArray& b, qsizetype at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }

quint32 u32At(const QByteArray& b, qsizetype at) { return quint32(u16At(b, at)) | quint32(u16At(b, at + 2)) << 16; }

// The parameters of one record: little-endian 16-bit words after its size and function.
class Params {
public:
    Params(const char* data, qsizetype words)
        : data_(data)
        , words_(words)
    {
    }
    qsizetype words() const { return words_; }
    bool has(qsizetype count) const { return count <= words_; }
    quint16 u(qsizetype i) const { return quint16(quint8(data_[2 * i]) | quint8(data_[2 * i + 1]) << 8); }
    qint16 s(qsizetype i) const { return qint16(u(i)); }
    quint32 u32(qsizetype i) const { return quint32(u(i)) | quint32(u(i + 1)) << 16; }
    // A colour reference: red, green and blue bytes, then one that is not used.
    QColor color(qsizetype i) const
    {
        return QColor(quint8(data_[2 * i]), quint8(data_[2 * i + 1]), quint8(data_[2 * i + 2]));
    }
    QPointF point(qsizetype yIndex) const { return QPointF(s(yIndex + 1), s(yIndex)); } // stored y, then x
    // Left, top, right and bottom stored from the last: bottom at `i`.
    QRectF rectFromBottom(qsizetype i) const { return QRectF(QPointF(s(i + 3), s(i + 2)), QPointF(s(i + 1), s(i))); }
    // The bytes from word `i` on (at most `count`).
    QByteArray bytes(qsizetype i, qsizetype count) const
    {
        const qsizetype available = std::max<qsizetype>(0, 2 * (words_ - i));
        return QByteArray(data_ + 2 * i, std::min(count, available));
    }

private:
    const char* data_;
    qsizetype words_;
};

// Calls `visit(function, params)` for each whole record from `from` up to `end`, until the end
// record or until `visit` returns false.
template <typename Visit> void forEachRecord(const QByteArray& bytes, qsizetype from, qsizetype end, Visit visit)
{
    qsizetype at = from;
    while (at + 2 * kRecordHeaderWords <= end) {
        const qint64 words = u32At(bytes, at);
        const quint16 function = u16At(bytes, at + 4);
        if (words < kRecordHeaderWords || at + 2 * words > end || function == RecordEof)
            return;
        if (!visit(function, Params(bytes.constData() + at + 6, qsizetype(words - kRecordHeaderWords))))
            return;
        at += 2 * words;
    }
}

struct LogicalFont {
    int height = 0; // logical units; negative: the characters' height, positive: the cell's
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString face;
};

struct LogicalPen {
    bool null = false;
    int style = 0;
    double width = 0;
    QColor color = Qt::black;
};

struct LogicalBrush {
    bool null = false;
    bool hatched = false;
    QBrush brush = QBrush(Qt::white);
};

// One drawing object of the table the records create and select.
struct Object {
    enum class Kind { Free, Pen, Brush, Font, Other } kind = Kind::Free;
    LogicalPen pen;
    LogicalBrush brush;
    LogicalFont font;
};

// What the records set and the drawing records use: Windows' "device context".
struct Dc {
    LogicalPen pen;
    LogicalBrush brush;
    LogicalFont font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    bool bkOpaque = true;
    quint16 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int mapMode = MapAnisotropic;
    QPointF windowOrg, windowExt, viewportOrg, viewportExt;
    QPointF position;
};

// The arc of the ellipse in `box` from the ray towards `start` counter-clockwise to the ray
// towards `end`, as Qt's angles (degrees, counter-clockwise on the page, on the ellipse's own
// parameter). A start equal to the end gives the whole ellipse.
std::pair<double, double> arcAngles(const QRectF& box, QPointF start, QPointF end)
{
    const QPointF centre = box.center();
    const double rx = std::max(box.width() / 2, 1e-9);
    const double ry = std::max(box.height() / 2, 1e-9);
    const auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - centre.y()) / ry, (p.x() - centre.x()) / rx) * 180.0 / M_PI;
    };
    const double from = angle(start);
    double sweep = angle(end) - from;
    while (sweep <= 0)
        sweep += 360;
    return {from, sweep};
}

} // namespace

class Player {
public:
    // `boundsOnly`: the painter only measures where the picture draws; bitmaps stand as their boxes.
    Player(const Metafile& metafile, QPainter& painter, const QTransform& base, const QRectF& initialWindow,
           double hairline, bool boundsOnly = false)
        : mf_(metafile)
        , p_(painter)
        , base_(base)
        , hairline_(hairline)
        , boundsOnly_(boundsOnly)
    {
        dc_.windowOrg = initialWindow.topLeft();
        dc_.windowExt = QPointF(initialWindow.width(), initialWindow.height());
        dc_.viewportExt = dc_.windowExt;
        pictureFrame_ = initialWindow;
    }

    void play()
    {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::SmoothPixmapTransform);
        applyMapping();
        // Measuring records what is drawn, at no cost per pixel: nothing to ration.
        if (!boundsOnly_)
            area_ = std::max(1.0, areaOnDevice(p_.worldTransform().mapRect(pictureFrame_)));
        forEachRecord(mf_.bytes_, mf_.firstRecord_, mf_.end_, [this](quint16 function, const Params& params) {
            record(function, params);
            return true;
        });
        for (; painterSaves_ > 0; --painterSaves_)
            p_.restore();
        p_.restore();
    }

private:
    void record(quint16 function, const Params& a);
    bool stateRecord(quint16 function, const Params& a);
    bool objectRecord(quint16 function, const Params& a);
    bool shapeRecord(quint16 function, const Params& a);
    bool textOrBitmapRecord(quint16 function, const Params& a);
    void createObject(const Object& object);
    void deleteObject(int index);
    void selectObject(int index);
    void saveDc();
    void restoreDc(int which);
    void applyMapping();
    QPen currentPen() const;
    QBrush currentBrush() const;
    bool withinReach(const QRectF& logical) const;
    double areaOnDevice(const QRectF& deviceBox) const;
    bool spendWork(double pixels);
    bool smooth() const { return work_ <= kSmoothCoverage * area_; }
    void drawPath(const QPainterPath& path, bool fill);
    void drawText(QPointF at, const QByteArray& bytes, const std::vector<qint16>& dx, const QRectF* box,
                  quint16 options);
    QImage bitmap(const Params& a, qsizetype fromWord);
    void drawBitmap(const QImage& image, QRectF source, const QRectF& dest, quint32 rop);
    void fillWithRop(const QRectF& dest, quint32 rop);
    void clipTo(const QRectF& rect, bool exclude);
    void extTextOut(const Params& a);

    const Metafile& mf_;
    QPainter& p_;
    QTransform base_;
    double hairline_;
    bool boundsOnly_;
    Dc dc_;
    std::vector<Dc> saved_;
    int ignoredSaves_ = 0;
    qint64 glyphsLeft_ = kMaxGlyphs;
    qint64 bitmapPixelsLeft_ = kMaxBitmapPixelsDrawn;
    QRectF pictureFrame_;                                   // the part of the logical plane the picture shows
    double area_ = std::numeric_limits<double>::infinity(); // of the picture on the device, in pixels
    double work_ = 0;                                       // done so far, in pixels filled
    int painterSaves_ = 0;
    // The object table: a record creating an object takes the lowest free place. `objects_` grows
    // as places are first used; `freed_` holds the places below its end that were freed since.
    std::vector<Object> objects_;
    std::priority_queue<int, std::vector<int>, std::greater<>> freed_;
};

void Player::applyMapping()
{
    double sx = 1;
    double sy = 1;
    if (dc_.mapMode != MapText) {
        if (dc_.windowExt.x() != 0)
            sx = dc_.viewportExt.x() / dc_.windowExt.x();
        if (dc_.windowExt.y() != 0)
            sy = dc_.viewportExt.y() / dc_.windowExt.y();
        if (dc_.mapMode == MapIsotropic) {
            const double both = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(both, sx);
            sy = std::copysign(both, sy);
        }
    }
    const QTransform mapping(sx, 0, 0, sy, dc_.viewportOrg.x() - dc_.windowOrg.x() * sx,
                             dc_.viewportOrg.y() - dc_.windowOrg.y() * sy);
    p_.setWorldTransform(mapping * base_);
}

void Player::createObject(const Object& object)
{
    if (!freed_.empty()) {
        objects_[freed_.top()] = object;
        freed_.pop();
    } else if (objects_.size() < kMaxObjects) {
        objects_.push_back(object);
    }
}

void Player::deleteObject(int index)
{
    if (index < 0 || index >= int(objects_.size()) || objects_[index].kind == Object::Kind::Free)
        return;
    objects_[index] = Object{};
    freed_.push(index);
}

void Player::selectObject(int index)
{
    if (index < 0 || index >= int(objects_.size()))
        return;
    const Object& object = objects_[index];
    switch (object.kind) {
    case Object::Kind::Pen:
        dc_.pen = object.pen;
        break;
    case Object::Kind::Brush:
        dc_.brush = object.brush;
        break;
    case Object::Kind::Font:
        dc_.font = object.font;
        break;
    case Object::Kind::Free:
    case Object::Kind::Other:
        break;
    }
}

void Player::saveDc()
{
    if (saved_.size() >= kMaxSavedStates) {
        ++ignoredSaves_;
        return;
    }
    saved_.push_back(dc_);
    p_.save();
    ++painterSaves_;
}

void Player::restoreDc(int which)
{
    // Negative: that many states back; positive: back to the state of that save (the first is 1).
    const qsizetype depth = qsizetype(saved_.size()) + ignoredSaves_;
    qsizetype pops = which < 0 ? -qsizetype(which) : (which > 0 ? depth - which + 1 : 0);
    pops = std::clamp<qsizetype>(pops, 0, depth);
    for (; pops > 0; --pops) {
        if (ignoredSaves_ > 0) {
            --ignoredSaves_;
            continue;
        }
        dc_ = saved_.back();
        saved_.pop_back();
        p_.restore();
        --painterSaves_;
    }
}

QPen Player::currentPen() const
{
    const LogicalPen& logical = dc_.pen;
    if (logical.null || (logical.style & 0x0F) == 5)
        return Qt::NoPen;
    const QTransform& t = p_.worldTransform();
    const double scale = (std::hypot(t.m11(), t.m12()) + std::hypot(t.m21(), t.m22())) / 2;
    QPen pen(logical.color);
    if (logical.width <= 1 || logical.width * scale < hairline_) {
        pen.setCosmetic(true);
        pen.setWidthF(hairline_);
    } else {
        pen.setWidthF(std::min(logical.width, kMaxDeviceCoordinate / scale)); // wider reaches nothing more
    }
    switch (logical.style & 0x0F) {
    case 1:
        pen.setStyle(Qt::DashLine);
        break;
    case 2:
        pen.setStyle(Qt::DotLine);
        break;
    case 3:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    switch (logical.style & 0x0F00) {
    case 0x0100:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case 0x0200:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (logical.style & 0xF000) {
    case 0x1000:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return pen;
}

QBrush Player::currentBrush() const
{
    if (dc_.brush.null)
        return Qt::NoBrush;
    QBrush brush = dc_.brush.brush;
    if (brush.style() == Qt::TexturePattern) {
        // Patterns are laid in device pixels, not stretched with the picture.
        const QTransform& t = p_.worldTransform();
        const double sx = std::max(std::hypot(t.m11(), t.m12()), 1e-9);
        const double sy = std::max(std::hypot(t.m21(), t.m22()), 1e-9);
        brush.setTransform(QTransform::fromScale(hairline_ / sx, hairline_ / sy));
    }
    return brush;
}

bool Player::withinReach(const QRectF& logical) const
{
    const QRectF device = p_.worldTransform().mapRect(logical);
    return std::abs(device.left()) < kMaxDeviceCoordinate && std::abs(device.right()) < kMaxDeviceCoordinate
           && std::abs(device.top()) < kMaxDeviceCoordinate && std::abs(device.bottom()) < kMaxDeviceCoordinate;
}

// The pixels of the device that `deviceBox` covers.
double Player::areaOnDevice(const QRectF& deviceBox) const
{
    const QRectF device(0, 0, p_.device()->width(), p_.device()->height());
    const QRectF painted = deviceBox.normalized().intersected(device);
    return painted.width() * painted.height();
}

// Whether the work of drawing so many pixels is still allowed; it is then counted as done.
bool Player::spendWork(double pixels)
{
    work_ += std::max(1.0, pixels);
    return work_ <= kMaxCoverage * area_;
}

void Player::drawPath(const QPainterPath& path, bool fill)
{
    if (!withinReach(path.controlPointRect()))
        return;
    const bool filled = fill && !dc_.brush.null;
    const QPen pen = currentPen();
    if (!filled && pen.style() == Qt::NoPen)
        return;
    // The outline on the device, from its points (a curve's control points: never less than the
    // curve): its length, and its edges' lengths times their heights.
    const QTransform& toDevice = p_.worldTransform();
    const QPainterPath onDevice = toDevice.map(path);
    double length = 0;
    double lengthTimesHeight = 0;
    for (int i = 1; i < onDevice.elementCount(); ++i) {
        const QPainterPath::Element& to = onDevice.elementAt(i);
        if (to.isMoveTo())
            continue;
        const QPainterPath::Element& from = onDevice.elementAt(i - 1);
        const double edge = std::hypot(to.x - from.x, to.y - from.y);
        length += edge;
        lengthTimesHeight += edge * std::abs(to.y - from.y);
    }
    const QRectF box = onDevice.controlPointRect();
    const bool stroked = pen.style() != Qt::NoPen;
    const double penWidth = pen.isCosmetic() ? pen.widthF() : pen.widthF() * toDevice.map(QLineF(0, 0, 1, 0)).length();
    double work = 0;
    if (filled)
        work += areaOnDevice(box) + kOutlinePixelCost * length;
    if (stroked) // the two sides of the line, and what lies between them
        work += kOutlinePixelCost * 2 * length + length * penWidth;
    // Smoothing a stroke is smoothing the shape of the line, whose outline runs along both its
    // sides: counted as four times the path's own.
    const double smoothing =
        length * lengthTimesHeight / std::max(1.0, box.height()) * ((filled ? 1 : 0) + (stroked ? 4 : 0));
    const bool smoothed = smooth() && smoothing <= kMaxSmoothShapeWork;
    if (!spendWork(work + (smoothed ? kSmoothingShare * smoothing : 0)))
        return;

    p_.setRenderHint(QPainter::Antialiasing, smoothed);
    if (filled) {
        if (dc_.brush.hatched && dc_.bkOpaque)
            p_.fillPath(path, dc_.bkColor);
        p_.fillPath(path, currentBrush());
    }
    if (stroked)
        p_.strokePath(path, pen);
    p_.setRenderHint(QPainter::Antialiasing);
}

void Player::clipTo(const QRectF& rect, bool exclude)
{
    if (!withinReach(rect))
        return;
    if (!exclude) {
        p_.setClipRect(rect, Qt::IntersectClip);
        return;
    }
    const QRectF device(0, 0, p_.device()->width(), p_.device()->height());
    QPainterPath outside;
    outside.addRect(p_.worldTransform().inverted().mapRect(device).united(rect).adjusted(-1, -1, 1, 1));
    outside.addRect(rect);
    p_.setClipPath(outside, Qt::IntersectClip);
}

QImage Player::bitmap(const Params& a, qsizetype fromWord)
{
    // Measuring the picture needs no pixels; and past so many pixels a file is no picture but a
    // hostile one: its further bitmaps are left out.
    if (boundsOnly_ || bitmapPixelsLeft_ <= 0)
        return {};
    QImage image = decodeDib(a.bytes(fromWord, 2 * a.words()));
    bitmapPixelsLeft_ -= qint64(image.width()) * image.height();
    return image;
}

void Player::drawBitmap(const QImage& image, QRectF source, const QRectF& dest, quint32 rop)
{
    if (boundsOnly_ && withinReach(dest)) {
        p_.fillRect(dest.normalized(), Qt::black);
        return;
    }
    if (image.isNull() || source.width() == 0 || source.height() == 0 || !withinReach(dest))
        return;
    source = source.intersected(QRectF(image.rect()));
    if (source.isEmpty() || !spendWork(areaOnDevice(p_.worldTransform().mapRect(dest))))
        return;
    p_.save();
    switch (rop) {
    case kRopSrcAnd:
        p_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case kRopSrcPaint:
        p_.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case kRopSrcInvert:
        p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case kRopNotSrcCopy:
        p_.setCompositionMode(QPainter::RasterOp_NotSource);
        break;
    default:
        break;
    }
    // Mapped through a transform rather than a rectangle, so that a negative width or height
    // mirrors the bitmap as it does on Windows.
    p_.translate(dest.topLeft());
    p_.scale(dest.width() / source.width(), dest.height() / source.height());
    // A bitmap made larger keeps its pixels square, as Windows stretches it; one made smaller is
    // smoothed rather than losing whole rows.
    const QTransform& t = p_.worldTransform();
    const bool shrinking = std::hypot(t.m11(), t.m12()) < 1 || std::hypot(t.m21(), t.m22()) < 1;
    p_.setRenderHint(QPainter::SmoothPixmapTransform, shrinking);
    p_.drawImage(QPointF(0, 0), image, source);
    p_.restore();
}

void Player::fillWithRop(const QRectF& dest, quint32 rop)
{
    if (!withinReach(dest) || !spendWork(areaOnDevice(p_.worldTransform().mapRect(dest))))
        return;
    const QRectF box = dest.normalized();
    switch (rop) {
    case kRopBlackness:
        p_.fillRect(box, Qt::black);
        break;
    case kRopWhiteness:
        p_.fillRect(box, Qt::white);
        break;
    case kRopPatCopy:
        if (!dc_.brush.null)
            p_.fillRect(box, currentBrush());
        break;
    case kRopPatInvert:
    case kRopDstInvert:
        p_.save();
        p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p_.fillRect(box, rop == kRopDstInvert ? QBrush(Qt::white) : currentBrush());
        p_.restore();
        break;
    default:
        break;
    }
}

void Player::drawText(QPointF at, const QByteArray& bytes, const std::vector<qint16>& dx, const QRectF* box,
                      quint16 options)
{
    const QTransform toDevice = p_.worldTransform();
    if (box && (options & TextOpaque) && withinReach(*box) && spendWork(areaOnDevice(toDevice.mapRect(*box))))
        p_.fillRect(box->normalized(), dc_.bkColor);
    if (bytes.isEmpty())
        return;

    QString text;
    rtf::CodePageDecoder(rtf::codePageForCharset(dc_.font.charset)).decode(bytes, text);
    const QPointF anchor = (dc_.textAlign & AlignUpdateCp) ? dc_.position : at;
    const QPointF origin = toDevice.map(anchor);
    if (std::abs(origin.x()) > kMaxDeviceCoordinate || std::abs(origin.y()) > kMaxDeviceCoordinate)
        return;

    const double scaleX = std::hypot(toDevice.m11(), toDevice.m12());
    const double scaleY = std::hypot(toDevice.m21(), toDevice.m22());
    const LogicalFont& logical = dc_.font;
    // A positive height is the character cell's, of which the characters take about 85%.
    double em =
        logical.height == 0 ? 12 * hairline_ : std::abs(logical.height) * scaleY * (logical.height > 0 ? 0.85 : 1.0);
    // Characters many times the size of the picture show nothing of themselves. (A picture being
    // measured has no size yet: what it drew so far is no measure.)
    const QRectF device(0, 0, p_.device()->width(), p_.device()->height());
    em = std::min(em, boundsOnly_ ? kMaxMeasuredEm : 4 * std::max({device.width(), device.height(), 1.0}));
    if (em < 0.5)
        return;

    QFont font(logical.face.isEmpty() ? QStringLiteral("Arial") : logical.face);
    font.setPixelSize(std::max(1, int(std::lround(em))));
    font.setWeight(QFont::Weight(std::clamp(logical.weight == 0 ? 400 : logical.weight, 100, 900)));
    font.setItalic(logical.italic);
    font.setUnderline(logical.underline);
    font.setStrikeOut(logical.strikeOut);
    const QFontMetricsF metrics(font);

    // Past so many characters a file is no picture but a hostile one: the rest of its text is left out.
    glyphsLeft_ -= text.size();
    if (glyphsLeft_ < 0)
        return;
    const bool perCharacter = !dx.empty() && qsizetype(dx.size()) >= text.size();
    double width = 0;
    if (perCharacter) {
        for (qsizetype i = 0; i < text.size(); ++i)
            width += dx[i] * scaleX;
    } else {
        width = metrics.horizontalAdvance(text);
    }
    // A line of text that long is no picture's; the pixels it covers are work.
    if (std::abs(width) > kMaxDeviceCoordinate
        || !spendWork(kTextPixelCost * std::min(std::abs(width) * metrics.height(), device.width() * device.height())))
        return;
    double left = 0;
    if ((dc_.textAlign & AlignCenter) == AlignCenter)
        left = -width / 2;
    else if (dc_.textAlign & AlignRight)
        left = -width;
    double baseline = metrics.ascent();
    if ((dc_.textAlign & AlignBaseline) == AlignBaseline)
        baseline = 0;
    else if (dc_.textAlign & AlignBottom)
        baseline = -metrics.descent();

    p_.save();
    if (box && (options & TextClipped) && withinReach(*box))
        p_.setClipRect(box->normalized(), Qt::IntersectClip);
    // Text stands upright whichever way the picture's axes run: drawn in device pixels.
    p_.setWorldTransform(QTransform());
    p_.translate(origin);
    p_.rotate(-logical.escapement / 10.0);
    if (dc_.bkOpaque && !(box && (options & TextOpaque)))
        p_.fillRect(QRectF(left, baseline - metrics.ascent(), width, metrics.height()), dc_.bkColor);
    p_.setFont(font);
    p_.setPen(dc_.textColor);
    if (perCharacter) {
        double x = left;
        for (qsizetype i = 0; i < text.size() && std::abs(x) < device.width() + device.height() + em; ++i) {
            p_.drawText(QPointF(x, baseline), QString(text[i]));
            x += dx[i] * scaleX;
        }
    } else {
        p_.drawText(QPointF(left, baseline), text);
    }
    p_.restore();
    if (dc_.textAlign & AlignUpdateCp)
        dc_.position.rx() += scaleX > 0 ? width / scaleX : 0;
}

void Player::extTextOut(const Params& a)
{
    if (!a.has(4))
        return;
    const QPointF at = a.point(0);
    const qsizetype length = std::min<qsizetype>(a.u(2), kMaxTextLength);
    const quint16 options = a.u(3);
    qsizetype next = 4;
    QRectF box;
    const bool hasBox = (options & (TextOpaque | TextClipped)) != 0;
    if (hasBox) {
        if (!a.has(8))
            return;
        box = QRectF(QPointF(a.s(4), a.s(5)), QPointF(a.s(6), a.s(7)));
        next = 8;
    }
    const QByteArray bytes = a.bytes(next, length);
    const qsizetype dxAt = next + (qsizetype(a.u(2)) + 1) / 2;
    std::vector<qint16> dx;
    if (a.has(dxAt + bytes.size())) {
        dx.reserve(bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            dx.push_back(a.s(dxAt + i));
    }
    drawText(at, bytes, dx, hasBox ? &box : nullptr, options);
}

void Player::record(quint16 function, const Params& a)
{
    if (stateRecord(function, a) || objectRecord(function, a) || shapeRecord(function, a))
        return;
    textOrBitmapRecord(function, a); // or none of them: a record this player does not draw is skipped
}

// The drawing state: saved states, modes, colours, the mapping and the clip.
bool Player::stateRecord(quint16 function, const Params& a)
{
    switch (function) {
    case RecordSaveDc:
        saveDc();
        break;
    case RecordRestoreDc:
        if (a.has(1)) {
            restoreDc(a.s(0));
            applyMapping();
        }
        break;
    case RecordSetBkMode:
        if (a.has(1))
            dc_.bkOpaque = a.u(0) == 2;
        break;
    case RecordSetMapMode:
        if (a.has(1)) {
            dc_.mapMode = a.u(0);
            applyMapping();
        }
        break;
    case RecordSetPolyFillMode:
        if (a.has(1))
            dc_.fillRule = a.u(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case RecordSetTextAlign:
        if (a.has(1))
            dc_.textAlign = a.u(0);
        break;
    case RecordSetBkColor:
        if (a.has(2))
            dc_.bkColor = a.color(0);
        break;
    case RecordSetTextColor:
        if (a.has(2))
            dc_.textColor = a.color(0);
        break;
    case RecordSetWindowOrg:
    case RecordSetWindowExt:
    case RecordSetViewportOrg:
    case RecordSetViewportExt:
    case RecordOffsetWindowOrg:
    case RecordOffsetViewportOrg: {
        if (!a.has(2))
            break;
        const QPointF value = a.point(0);
        QPointF& target = function == RecordSetWindowOrg || function == RecordOffsetWindowOrg ? dc_.windowOrg
                          : function == RecordSetWindowExt                                    ? dc_.windowExt
                          : function == RecordSetViewportExt                                  ? dc_.viewportExt
                                                                                              : dc_.viewportOrg;
        if (function == RecordOffsetWindowOrg || function == RecordOffsetViewportOrg)
            target += value;
        else
            target = value;
        applyMapping();
        break;
    }
    case RecordScaleWindowExt:
    case RecordScaleViewportExt: {
        // yDenom, yNum, xDenom, xNum
        if (!a.has(4) || a.s(0) == 0 || a.s(2) == 0)
            break;
        QPointF& ext = function == RecordScaleWindowExt ? dc_.windowExt : dc_.viewportExt;
        ext = QPointF(ext.x() * a.s(3) / a.s(2), ext.y() * a.s(1) / a.s(0));
        applyMapping();
        break;
    }
    case RecordIntersectClipRect:
    case RecordExcludeClipRect:
        if (a.has(4))
            clipTo(a.rectFromBottom(0).normalized(), function == RecordExcludeClipRect);
        break;
    default:
        return false;
    }
    return true;
}

// The object table: pens, brushes and fonts made, selected and deleted.
bool Player::objectRecord(quint16 function, const Params& a)
{
    switch (function) {
    case RecordCreatePenIndirect: {
        if (!a.has(5))
            break;
        Object o;
        o.kind = Object::Kind::Pen;
        o.pen.style = a.u(0);
        o.pen.width = std::abs(a.s(1));
        o.pen.color = a.color(3);
        o.pen.null = (o.pen.style & 0x0F) == 5;
        createObject(o);
        break;
    }
    case RecordCreateBrushIndirect: {
        if (!a.has(4))
            break;
        Object o;
        o.kind = Object::Kind::Brush;
        const quint16 style = a.u(0);
        const QColor color = a.color(1);
        o.brush.null = style == 1;
        if (style == 2) {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            o.brush.hatched = true;
            o.brush.brush = QBrush(color, hatches[std::min<quint16>(a.u(3), 5)]);
        } else {
            o.brush.brush = QBrush(color);
        }
        createObject(o);
        break;
    }
    case RecordDibCreatePatternBrush: {
        Object o;
        o.kind = Object::Kind::Brush;
        // A pattern from a device-dependent bitmap is not kept: a grey of the same weight stands in.
        o.brush.brush = QBrush(Qt::black, Qt::Dense4Pattern);
        if (a.has(2) && a.u(0) != 3 && a.u(1) == 0) {
            const QImage pattern = bitmap(a, 2);
            if (!pattern.isNull())
                o.brush.brush = QBrush(pattern);
        }
        createObject(o);
        break;
    }
    case RecordCreateFontIndirect: {
        if (!a.has(9))
            break;
        Object o;
        o.kind = Object::Kind::Font;
        o.font.height = a.s(0);
        o.font.escapement = a.s(2);
        o.font.weight = a.s(4);
        const QByteArray rest = a.bytes(5, 2 * a.words());
        o.font.italic = rest[0] != 0;
        o.font.underline = rest[1] != 0;
        o.font.strikeOut = rest[2] != 0;
        o.font.charset = quint8(rest[3]);
        QByteArray face = rest.mid(8, 32);
        face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
        rtf::CodePageDecoder(rtf::codePageForCharset(o.font.charset)).decode(face, o.font.face);
        createObject(o);
        break;
    }
    case RecordCreatePalette:
    case RecordCreatePatternBrush:
    case RecordCreateRegion: {
        // Not drawn, but they take a place in the object table all the same.
        Object o;
        o.kind = function == RecordCreatePatternBrush ? Object::Kind::Brush : Object::Kind::Other;
        o.brush.brush = QBrush(Qt::black, Qt::Dense4Pattern);
        createObject(o);
        break;
    }
    case RecordSelectObject:
        if (a.has(1))
            selectObject(a.u(0));
        break;
    case RecordDeleteObject:
        if (a.has(1))
            deleteObject(a.u(0));
        break;
    default:
        return false;
    }
    return true;
}

// Lines and shapes.
bool Player::shapeRecord(quint16 function, const Params& a)
{
    switch (function) {
    case RecordMoveTo:
        if (a.has(2))
            dc_.position = a.point(0);
        break;
    case RecordLineTo:
        if (a.has(2)) {
            QPainterPath path(dc_.position);
            dc_.position = a.point(0);
            path.lineTo(dc_.position);
            drawPath(path, false);
        }
        break;
    case RecordRectangle:
    case RecordEllipse:
        if (a.has(4)) {
            QPainterPath path;
            if (function == RecordRectangle)
                path.addRect(a.rectFromBottom(0).normalized());
            else
                path.addEllipse(a.rectFromBottom(0).normalized());
            drawPath(path, true);
        }
        break;
    case RecordRoundRect:
        if (a.has(6)) {
            QPainterPath path;
            path.addRoundedRect(a.rectFromBottom(2).normalized(), std::abs(a.s(1)) / 2.0, std::abs(a.s(0)) / 2.0);
            drawPath(path, true);
        }
        break;
    case RecordArc:
    case RecordPie:
    case RecordChord:
        if (a.has(8)) {
            const QRectF box = a.rectFromBottom(4).normalized();
            const auto [from, sweep] = arcAngles(box, a.point(2), a.point(0));
            QPainterPath path;
            if (function == RecordPie)
                path.moveTo(box.center());
            else
                path.arcMoveTo(box, from);
            path.arcTo(box, from, sweep);
            if (function != RecordArc)
                path.closeSubpath();
            drawPath(path, function != RecordArc);
        }
        break;
    case RecordPolygon:
    case RecordPolyline:
        if (a.has(1) && a.u(0) > 0 && a.has(1 + 2 * qsizetype(a.u(0)))) {
            QPolygonF points;
            points.reserve(a.u(0));
            for (qsizetype i = 0; i < a.u(0); ++i)
                points.append(QPointF(a.s(1 + 2 * i), a.s(2 + 2 * i)));
            QPainterPath path;
            path.setFillRule(dc_.fillRule);
            path.addPolygon(points);
            if (function == RecordPolygon)
                path.closeSubpath();
            drawPath(path, function == RecordPolygon);
        }
        break;
    case RecordPolyPolygon: {
        if (!a.has(1))
            break;
        const qsizetype polygons = a.u(0);
        if (!a.has(1 + polygons))
            break;
        QPainterPath path;
        path.setFillRule(dc_.fillRule);
        qsizetype at = 1 + polygons;
        for (qsizetype i = 0; i < polygons; ++i) {
            const qsizetype count = a.u(1 + i);
            if (!a.has(at + 2 * count))
                return true;
            QPolygonF points;
            points.reserve(count);
            for (qsizetype k = 0; k < count; ++k)
                points.append(QPointF(a.s(at + 2 * k), a.s(at + 2 * k + 1)));
            path.addPolygon(points);
            path.closeSubpath();
            at += 2 * count;
        }
        drawPath(path, true);
        break;
    }
    case RecordSetPixel:
        if (a.has(4) && withinReach(QRectF(a.point(2), QSizeF(1, 1))) && spendWork(1))
            p_.fillRect(QRectF(a.point(2), QSizeF(1, 1)), a.color(0));
        break;
    default:
        return false;
    }
    return true;
}

// Text and bitmaps.
bool Player::textOrBitmapRecord(quint16 function, const Params& a)
{
    switch (function) {
    case RecordTextOut: {
        if (!a.has(1))
            break;
        const qsizetype length = a.u(0);
        const qsizetype at = 1 + (length + 1) / 2;
        if (!a.has(at + 2))
            break;
        drawText(a.point(at), a.bytes(1, std::min<qsizetype>(length, kMaxTextLength)), {}, nullptr, 0);
        break;
    }
    case RecordExtTextOut:
        extTextOut(a);
        break;
    case RecordPatBlt:
        // RasterOperation (two words), height, width, top, left
        if (a.has(6))
            fillWithRop(QRectF(a.s(5), a.s(4), a.s(3), a.s(2)), a.u32(0));
        break;
    case RecordDibBitBlt:
    case RecordDibStretchBlt: {
        // RasterOperation, [source height, source width,] source top, source left, height, width,
        // top, left, bitmap. Without a bitmap a reserved word stands before the height.
        const bool stretch = function == RecordDibStretchBlt;
        const qsizetype fixed = stretch ? 10 : 8;
        if (a.words() == fixed + 1) {
            fillWithRop(QRectF(a.s(fixed), a.s(fixed - 1), a.s(fixed - 2), a.s(fixed - 3)), a.u32(0));
            break;
        }
        if (!a.has(fixed + 1))
            break;
        const qsizetype s = stretch ? 4 : 2; // source top
        const qsizetype d = s + 2;           // destination height
        const QRectF dest(a.s(d + 3), a.s(d + 2), a.s(d + 1), a.s(d));
        const QSizeF sourceSize = stretch ? QSizeF(a.s(3), a.s(2)) : QSizeF(dest.width(), dest.height());
        const QImage image = bitmap(a, fixed);
        drawBitmap(image, QRectF(QPointF(a.s(s + 1), a.s(s)), sourceSize), dest, a.u32(0));
        break;
    }
    case RecordStretchDib: {
        // RasterOperation, ColorUsage, source height, width, top, left, destination height,
        // width, top, left, bitmap
        if (!a.has(11) || a.u(2) != 0)
            break;
        const QImage image = bitmap(a, 11);
        drawBitmap(image, QRectF(a.s(6), a.s(5), a.s(4), a.s(3)), QRectF(a.s(10), a.s(9), a.s(8), a.s(7)), a.u32(0));
        break;
    }
    case RecordSetDibToDev: {
        // ColorUsage, ScanCount, StartScan, source top, source left, height, width, top, left, bitmap
        if (!a.has(9) || a.u(0) != 0)
            break;
        const QImage image = bitmap(a, 9);
        const QSizeF size(a.s(6), a.s(5));
        drawBitmap(image, QRectF(QPointF(a.s(4), a.s(3)), size), QRectF(QPointF(a.s(8), a.s(7)), size), 0);
        break;
    }
    default:
        return false;
    }
    return true;
}

bool Metafile::hasMetafileHeader(QByteArrayView bytes)
{
    const QByteArray head =
        bytes.first(std::min<qsizetype>(bytes.size(), kPlaceableHeaderBytes + kHeaderBytes)).toByteArray();
    qsizetype at = 0;
    if (head.size() >= 4 && u32At(head, 0) == kPlaceableKey)
        at = kPlaceableHeaderBytes;
    if (head.size() < at + kHeaderBytes)
        return false;
    const quint16 type = u16At(head, at);
    return (type == 1 || type == 2) && u16At(head, at + 2) == kHeaderBytes / 2;
}

std::optional<Metafile> Metafile::fromData(const QByteArray& bytes)
{
    if (!hasMetafileHeader(bytes))
        return std::nullopt;
    Metafile mf;
    mf.bytes_ = bytes;
    QRectF box;
    int unitsPerInch = 0;
    qsizetype at = 0;
    if (u32At(bytes, 0) == kPlaceableKey) {
        const auto s = [&](qsizetype i) { return qint16(u16At(bytes, i)); };
        box = QRectF(QPointF(s(6), s(8)), QPointF(s(10), s(12))).normalized();
        unitsPerInch = u16At(bytes, 14);
        at = kPlaceableHeaderBytes;
    }
    mf.firstRecord_ = at + kHeaderBytes;

    // Which records are whole, and the window the picture first sets.
    qsizetype records = 0;
    std::optional<QPointF> windowOrg;
    std::optional<QPointF> windowExt;
    qsizetype end = mf.firstRecord_;
    forEachRecord(bytes, mf.firstRecord_, bytes.size(), [&](quint16 function, const Params& a) {
        ++records;
        end += 2 * (a.words() + kRecordHeaderWords);
        if (function == RecordSetWindowOrg && !windowOrg && a.has(2))
            windowOrg = a.point(0);
        if (function == RecordSetWindowExt && !windowExt && a.has(2) && a.s(0) != 0 && a.s(1) != 0)
            windowExt = a.point(0);
        return true;
    });
    mf.end_ = end;
    if (records == 0)
        return std::nullopt;

    if (!box.isEmpty()) {
        mf.frame_ = box;
        if (unitsPerInch > 0)
            mf.sizeInches_ = box.size() / unitsPerInch;
    } else if (windowExt) {
        mf.frame_ = QRectF(windowOrg.value_or(QPointF()), QSizeF(windowExt->x(), windowExt->y())).normalized();
    } else {
        // Nothing says where the picture lies: it covers what it draws.
        QPicture bounds;
        QPainter painter(&bounds);
        Player(mf, painter, QTransform(), QRectF(0, 0, 1, 1), 1.0, true).play();
        painter.end();
        // From its corners: the width of a rectangle of whole numbers may not fit in one.
        const QRect drawn = bounds.boundingRect();
        mf.frame_ = QRectF(QPointF(drawn.left(), drawn.top()), QPointF(drawn.right() + 1.0, drawn.bottom() + 1.0));
    }
    if (mf.frame_.isEmpty())
        return std::nullopt;
    return mf;
}

void Metafile::paint(QPainter& painter, const QRectF& target, double hairline) const
{
    if (frame_.isEmpty() || target.isEmpty())
        return;
    // The frame, seen through the window the player starts with, lies at (0, 0) of the viewport
    // in the frame's own size; the base transform stretches that over the target.
    const QTransform toTarget =
        QTransform::fromScale(target.width() / frame_.width(), target.height() / frame_.height())
        * QTransform::fromTranslate(target.x(), target.y());
    Player(*this, painter, toTarget * painter.worldTransform(), frame_, hairline).play();
}

} // namespace wmf

namespace wmf {

QImage Metafile::toImage(QSizeF inches, double dpi) const
{
    if (!(inches.width() > 0) || !(inches.height() > 0) || !(dpi > 0))
        return {};
    const double pixels = inches.width() * dpi * inches.height() * dpi;
    if (pixels > double(kMaxBitmapPixels))
        dpi *= std::sqrt(double(kMaxBitmapPixels) / pixels);
    const QSize size(std::max(1, int(std::lround(inches.width() * dpi))),
                     std::max(1, int(std::lround(inches.height() * dpi))));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // Metafiles draw on a white page, and their bitmaps combine with what lies below them as on
    // one: opaque.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The thinnest lines are a screen pixel wide, at any resolution.
    paint(painter, QRectF(image.rect()), std::max(1.0, dpi / 96.0));
    return image;
}

} // namespace wmf
