#include "Drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

const QColor kInk(43, 58, 140);     // the name and headings
const QColor kSoftInk(74, 90, 122); // taglines

void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont font(const QString& family, double pixels, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(pixels)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Text centred on a point, with a soft shadow under it.
void drawCentredText(QPainter& p, const QString& text, const QFont& f, const QPointF& centre, const QColor& colour,
                     const QColor& shadow = Qt::transparent)
{
    p.save();
    p.setFont(f);
    const QFontMetricsF metrics(f);
    const QRectF box(centre.x() - metrics.horizontalAdvance(text) / 2 - 4, centre.y() - metrics.height() / 2,
                     metrics.horizontalAdvance(text) + 8, metrics.height());
    if (shadow.alpha() > 0) {
        p.setPen(shadow);
        p.drawText(box.translated(f.pixelSize() / 30.0 + 1, f.pixelSize() / 30.0 + 1), Qt::AlignCenter, text);
    }
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

QPainterPath starPath(const QPointF& c, double outer, double inner, double rotationDegrees = -90)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = (rotationDegrees + i * 36.0) * M_PI / 180.0;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Triangular pennants on a string across the top of a picture.
void drawBunting(QPainter& p, double width, double top, double flagSize)
{
    const QColor colours[] = {QColor(239, 83, 80),  QColor(255, 202, 40), QColor(102, 187, 106),
                              QColor(66, 165, 245), QColor(171, 71, 188), QColor(255, 143, 0)};
    const double sag = flagSize * 0.5;
    const int flags = static_cast<int>(width / (flagSize * 1.35));
    const double step = width / flags;
    p.save();
    QPainterPath string;
    string.moveTo(0, top);
    string.quadTo(width / 2, top + 2 * sag, width, top);
    p.setPen(QPen(QColor(120, 100, 80), qMax(1.0, flagSize / 18)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    for (int i = 0; i < flags; ++i) {
        const double x0 = i * step + step * 0.12;
        const double x1 = x0 + step * 0.76;
        const double t0 = x0 / width, t1 = x1 / width;
        const double y0 = string.pointAtPercent(t0).y();
        const double y1 = string.pointAtPercent(t1).y();
        QPainterPath flag;
        flag.moveTo(x0, y0);
        flag.lineTo(x1, y1);
        flag.lineTo((x0 + x1) / 2, (y0 + y1) / 2 + flagSize);
        flag.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i % 6]);
        p.drawPath(flag);
    }
    p.restore();
}

} // namespace

void drawApple(QPainter& p, const QRectF& b)
{
    const double s = qMin(b.width(), b.height());
    const double cx = b.center().x();
    const double top = b.center().y() - s / 2;
    auto y = [&](double f) { return top + f * s; };
    auto x = [&](double f) { return cx + f * s; };

    p.save();
    QPainterPath body;
    body.moveTo(x(0), y(0.32));
    body.cubicTo(x(0.14), y(0.20), x(0.42), y(0.22), x(0.42), y(0.52));
    body.cubicTo(x(0.42), y(0.80), x(0.24), y(0.95), x(0.09), y(0.91));
    body.cubicTo(x(0.04), y(0.89), x(-0.04), y(0.89), x(-0.09), y(0.91));
    body.cubicTo(x(-0.24), y(0.95), x(-0.42), y(0.80), x(-0.42), y(0.52));
    body.cubicTo(x(-0.42), y(0.22), x(-0.14), y(0.20), x(0), y(0.32));
    QRadialGradient red(QPointF(x(-0.14), y(0.42)), s * 0.55);
    red.setColorAt(0, QColor(255, 110, 100));
    red.setColorAt(0.6, QColor(222, 40, 45));
    red.setColorAt(1, QColor(160, 20, 30));
    p.setPen(QPen(QColor(140, 20, 30), s * 0.018));
    p.setBrush(red);
    p.drawPath(body);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.save();
    p.translate(x(-0.22), y(0.45));
    p.rotate(-30);
    p.drawEllipse(QPointF(0, 0), s * 0.05, s * 0.11);
    p.restore();

    p.setPen(QPen(QColor(110, 70, 40), s * 0.045, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stem;
    stem.moveTo(x(0), y(0.33));
    stem.quadTo(x(0.0), y(0.20), x(0.06), y(0.10));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);

    QPainterPath leaf;
    leaf.moveTo(x(0.03), y(0.22));
    leaf.cubicTo(x(0.10), y(0.06), x(0.28), y(0.06), x(0.34), y(0.12));
    leaf.cubicTo(x(0.26), y(0.24), x(0.12), y(0.27), x(0.03), y(0.22));
    QLinearGradient green(QPointF(x(0.03), y(0.22)), QPointF(x(0.34), y(0.12)));
    green.setColorAt(0, QColor(56, 142, 60));
    green.setColorAt(1, QColor(129, 199, 132));
    p.setPen(QPen(QColor(35, 100, 40), s * 0.012));
    p.setBrush(green);
    p.drawPath(leaf);
    p.setPen(QPen(QColor(35, 100, 40), s * 0.01));
    p.drawLine(QPointF(x(0.05), y(0.215)), QPointF(x(0.28), y(0.13)));
    p.restore();
}

void drawPencil(QPainter& p, const QRectF& b)
{
    const double s = qMin(b.width(), b.height());
    p.save();
    p.translate(b.center());
    p.rotate(-45);
    const double len = s * 1.08, t = s * 0.19;
    const double left = -len / 2;
    const QColor outline(90, 60, 20);
    const double pen = s * 0.014;

    // Eraser, ferrule, body, sharpened wood, lead.
    const double eraser = len * 0.12, ferrule = len * 0.09, wood = len * 0.17, lead = len * 0.06;
    const double bodyLen = len - eraser - ferrule - wood;
    double xpos = left;

    QPainterPath eraserPath;
    eraserPath.addRoundedRect(QRectF(xpos, -t / 2, eraser + t * 0.3, t), t * 0.35, t * 0.35);
    p.setPen(QPen(outline, pen));
    p.setBrush(QColor(244, 143, 177));
    p.drawPath(eraserPath);
    xpos += eraser;

    p.setBrush(QColor(189, 189, 189));
    p.drawRect(QRectF(xpos, -t / 2 - t * 0.04, ferrule, t * 1.08));
    p.setPen(QPen(QColor(130, 130, 130), pen));
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(xpos + ferrule * i / 3, -t / 2), QPointF(xpos + ferrule * i / 3, t / 2));
    xpos += ferrule;

    p.setPen(QPen(outline, pen));
    p.setBrush(QColor(255, 193, 7));
    p.drawRect(QRectF(xpos, -t / 2, bodyLen, t));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 224, 130));
    p.drawRect(QRectF(xpos, -t / 6, bodyLen, t / 3));
    p.setBrush(QColor(230, 160, 0));
    p.drawRect(QRectF(xpos, t / 4, bodyLen, t / 4 - pen / 2));
    xpos += bodyLen;

    QPainterPath cone;
    cone.moveTo(xpos, -t / 2);
    cone.lineTo(xpos + wood + lead, 0);
    cone.lineTo(xpos, t / 2);
    cone.closeSubpath();
    p.setPen(QPen(outline, pen));
    p.setBrush(QColor(238, 203, 153));
    p.drawPath(cone);

    QPainterPath tip;
    const double tipStart = xpos + wood;
    const double tipHalf = (t / 2) * lead / (wood + lead);
    tip.moveTo(tipStart, -tipHalf);
    tip.lineTo(xpos + wood + lead, 0);
    tip.lineTo(tipStart, tipHalf);
    tip.closeSubpath();
    p.setBrush(QColor(66, 66, 66));
    p.drawPath(tip);
    p.restore();
}

void drawBook(QPainter& p, const QRectF& b)
{
    const double s = qMin(b.width(), b.height());
    const QPointF c = b.center();
    p.save();
    const QRectF cover(c.x() - s * 0.33, c.y() - s * 0.42, s * 0.62, s * 0.80);
    const double pen = s * 0.015;

    // Pages showing at the right and bottom edge.
    QRectF pages = cover.translated(s * 0.05, s * 0.04);
    p.setPen(QPen(QColor(150, 130, 100), pen));
    p.setBrush(QColor(255, 248, 225));
    p.drawRoundedRect(pages, s * 0.03, s * 0.03);
    p.setPen(QPen(QColor(210, 195, 160), pen * 0.6));
    for (int i = 1; i <= 3; ++i) {
        const double off = i * s * 0.012;
        p.drawLine(QPointF(cover.right() + off, cover.top() + s * 0.04),
                   QPointF(cover.right() + off, cover.bottom() + off));
    }

    QLinearGradient blue(cover.topLeft(), cover.bottomRight());
    blue.setColorAt(0, QColor(66, 133, 244));
    blue.setColorAt(1, QColor(25, 80, 180));
    p.setPen(QPen(QColor(20, 60, 140), pen));
    p.setBrush(blue);
    p.drawRoundedRect(cover, s * 0.03, s * 0.03);

    // Spine band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 140));
    p.drawRect(QRectF(cover.left() + s * 0.07, cover.top() + pen / 2, s * 0.035, cover.height() - pen));

    // Title label with "ABC".
    const QRectF label(cover.left() + s * 0.16, cover.top() + s * 0.14, cover.width() - s * 0.24, s * 0.22);
    p.setBrush(QColor(255, 248, 225));
    p.setPen(QPen(QColor(20, 60, 140), pen * 0.7));
    p.drawRoundedRect(label, s * 0.025, s * 0.025);
    p.setPen(QColor(200, 40, 50));
    p.setFont(font(QStringLiteral("DejaVu Sans"), s * 0.13, true));
    p.drawText(label, Qt::AlignCenter, QStringLiteral("ABC"));

    // A star sticker and a ribbon bookmark.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 213, 79));
    p.drawPath(starPath(QPointF(label.center().x(), cover.top() + s * 0.56), s * 0.09, s * 0.04));
    QPainterPath ribbon;
    const double rx = cover.left() + cover.width() * 0.72;
    ribbon.moveTo(rx, cover.bottom() - s * 0.02);
    ribbon.lineTo(rx + s * 0.07, cover.bottom() - s * 0.02);
    ribbon.lineTo(rx + s * 0.07, cover.bottom() + s * 0.10);
    ribbon.lineTo(rx + s * 0.035, cover.bottom() + s * 0.07);
    ribbon.lineTo(rx, cover.bottom() + s * 0.10);
    ribbon.closeSubpath();
    p.setBrush(QColor(229, 57, 53));
    p.drawPath(ribbon);
    p.restore();
}

void drawStar(QPainter& p, const QRectF& b)
{
    const double s = qMin(b.width(), b.height());
    const QPointF c = b.center() + QPointF(0, s * 0.04);
    p.save();
    const QPainterPath star = starPath(c, s * 0.45, s * 0.21);
    QRadialGradient gold(c - QPointF(s * 0.1, s * 0.12), s * 0.5);
    gold.setColorAt(0, QColor(255, 241, 118));
    gold.setColorAt(1, QColor(251, 176, 20));
    p.setPen(QPen(QColor(220, 140, 0), s * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold);
    p.drawPath(star);

    // A friendly face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 20));
    p.drawEllipse(c + QPointF(-s * 0.08, -s * 0.03), s * 0.03, s * 0.045);
    p.drawEllipse(c + QPointF(s * 0.08, -s * 0.03), s * 0.03, s * 0.045);
    p.setBrush(QColor(255, 138, 128, 170));
    p.drawEllipse(c + QPointF(-s * 0.15, s * 0.05), s * 0.04, s * 0.025);
    p.drawEllipse(c + QPointF(s * 0.15, s * 0.05), s * 0.04, s * 0.025);
    p.setPen(QPen(QColor(90, 60, 20), s * 0.025, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - s * 0.08, c.y() - s * 0.02, s * 0.16, s * 0.12), 200 * 16, 140 * 16);
    p.restore();
}

void drawQuill(QPainter& p, const QRectF& b)
{
    // A feather pen leaning to the right, nib at the bottom left.
    const double w = b.width(), h = b.height();
    auto pt = [&](double fx, double fy) { return QPointF(b.left() + fx * w, b.top() + fy * h); };
    p.save();
    QPainterPath vane;
    vane.moveTo(pt(0.22, 0.80));
    vane.cubicTo(pt(0.20, 0.55), pt(0.40, 0.18), pt(0.95, 0.02));
    vane.cubicTo(pt(0.80, 0.25), pt(0.62, 0.55), pt(0.30, 0.80));
    vane.closeSubpath();
    QLinearGradient tint(pt(0.2, 0.8), pt(0.95, 0.02));
    tint.setColorAt(0, QColor(255, 255, 255));
    tint.setColorAt(1, QColor(179, 157, 219));
    p.setPen(QPen(QColor(94, 53, 177), qMax(1.0, w * 0.012)));
    p.setBrush(tint);
    p.drawPath(vane);
    // Barbs.
    p.setPen(QPen(QColor(149, 117, 205), qMax(0.8, w * 0.006)));
    for (int i = 1; i <= 6; ++i) {
        const double t = i / 7.0;
        const QPointF onSpine = pt(0.25 + t * 0.62, 0.78 - t * 0.72);
        p.drawLine(onSpine, onSpine + QPointF(w * 0.07, h * 0.05));
    }
    QPainterPath spine;
    spine.moveTo(pt(0.12, 0.98));
    spine.cubicTo(pt(0.22, 0.70), pt(0.45, 0.30), pt(0.95, 0.02));
    p.setPen(QPen(QColor(94, 53, 177), qMax(1.0, w * 0.02), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spine);
    p.setPen(QPen(QColor(40, 40, 60), qMax(1.2, w * 0.035), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pt(0.12, 0.98), pt(0.17, 0.86));
    p.restore();
}

QImage titlePicture()
{
    // Drawn for a 16:9 screen: the scene is laid out on a 704-unit-high canvas whose width follows
    // the image's shape, then scaled up evenly so round things stay round.
    QImage img(1600, 900, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    const double scale = img.height() / 704.0;
    p.scale(scale, scale);
    const double width = img.width() / scale, height = 704;
    const double mid = width / 2;      // the name and tagline are centred
    const double right = width - 1024; // the right-hand drawings keep their distance from the edge

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(214, 238, 255));
    sky.setColorAt(0.55, QColor(240, 248, 255));
    sky.setColorAt(1, QColor(255, 246, 222));
    p.fillRect(QRectF(0, 0, width, height), sky);

    drawBunting(p, width, 8, 34);

    // Soft white panel behind the name.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawRoundedRect(QRectF(mid - 280, 92, 560, 210), 36, 36);

    drawCentredText(p, QStringLiteral("Quillora"), font(QStringLiteral("DejaVu Serif"), 112, true, true),
                    QPointF(mid - 20, 178), kInk, QColor(43, 58, 140, 60));
    drawQuill(p, QRectF(mid + 250, 86, 104, 146));
    drawCentredText(p, QStringLiteral("Reading worksheets for the classroom"), font(QStringLiteral("DejaVu Sans"), 28),
                    QPointF(mid, 268), kSoftInk);

    drawStar(p, QRectF(70, 110, 110, 110));
    drawPencil(p, QRectF(right + 860, 120, 110, 110));
    drawApple(p, QRectF(70, 470, 140, 140));
    drawBook(p, QRectF(right + 830, 470, 130, 140));

    // A strip of desk at the bottom.
    QLinearGradient desk(0, height - 46, 0, height);
    desk.setColorAt(0, QColor(222, 184, 135));
    desk.setColorAt(1, QColor(190, 150, 100));
    p.fillRect(QRectF(0, height - 46, width, 46), desk);
    p.setPen(QPen(QColor(170, 130, 85), 2));
    p.drawLine(QPointF(0, height - 46), QPointF(width, height - 46));
    return img;
}

QImage splashPicture()
{
    QImage img(512, 332, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    QLinearGradient green(0, 0, 0, img.height());
    green.setColorAt(0, QColor(232, 255, 232));
    green.setColorAt(1, QColor(192, 255, 192));
    p.fillRect(img.rect(), green);
    p.setPen(QPen(QColor(102, 187, 106), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, img.width() - 12, img.height() - 12), 18, 18);
    p.save();
    p.translate(20, 0);
    drawBunting(p, img.width() - 40, 10, 18);
    p.restore();

    drawCentredText(p, QStringLiteral("Quillora"), font(QStringLiteral("DejaVu Serif"), 66, true, true),
                    QPointF(236, 104), kInk, QColor(43, 58, 140, 60));
    drawQuill(p, QRectF(392, 50, 66, 90));
    drawCentredText(p, QStringLiteral("CLOZE, proofreading and comprehension worksheets"),
                    font(QStringLiteral("DejaVu Sans"), 15), QPointF(256, 156), kSoftInk);

    const double size = 62, gap = 30;
    const double left = (img.width() - (4 * size + 3 * gap)) / 2;
    drawApple(p, QRectF(left, 190, size, size));
    drawPencil(p, QRectF(left + (size + gap), 190, size, size));
    drawBook(p, QRectF(left + 2 * (size + gap), 190, size, size));
    drawStar(p, QRectF(left + 3 * (size + gap), 190, size, size));

    drawCentredText(p, QStringLiteral("Version 1.01"), font(QStringLiteral("DejaVu Sans"), 12), QPointF(256, 300),
                    kSoftInk);
    return img;
}

QImage paperBackground()
{
    // 16:9, the shape of most screens it is stretched over.
    QImage img(1600, 900, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    p.fillRect(img.rect(), QColor(255, 252, 240));
    p.setPen(QPen(QColor(187, 222, 251), 2));
    for (int y = 96; y < img.height(); y += 32)
        p.drawLine(0, y, img.width(), y);
    p.setPen(QPen(QColor(255, 171, 145), 2));
    p.drawLine(84, 0, 84, img.height());
    // Punched holes in the margin.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 230, 214));
    for (int y : {150, 450, 750})
        p.drawEllipse(QPointF(40, y), 13, 13);
    return img;
}

QImage warmBackground()
{
    // 16:9, the shape of most screens it is stretched over.
    QImage img(1600, 900, QImage::Format_RGB32);
    QPainter p(&img);
    prepare(p);
    QLinearGradient warm(0, 0, 0, img.height());
    warm.setColorAt(0, QColor(130, 46, 108));
    warm.setColorAt(0.5, QColor(196, 70, 106));
    warm.setColorAt(1, QColor(232, 126, 110));
    p.fillRect(img.rect(), warm);

    // Faint stars and dots scattered in a fixed pattern.
    p.setPen(Qt::NoPen);
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 100; ++i) {
        const QPointF c(next(img.width()), next(img.height()));
        const int r = 6 + next(14);
        p.setBrush(QColor(255, 255, 255, 22 + next(18)));
        if (i % 3 == 0)
            p.drawPath(starPath(c, r * 1.4, r * 0.6, -90 + next(60)));
        else
            p.drawEllipse(c, r * 0.6, r * 0.6);
    }
    return img;
}

QImage clipArt(int which)
{
    // Drawn at three times the pixels of a 160-pixel picture, and stating three times 96 pixels
    // an inch, so that it prints as sharp as the paper allows at the same 1.67 inches.
    constexpr int kScale = 3;
    constexpr double kDotsPerMeter = 96.0 * kScale / 0.0254;
    QImage img(160 * kScale, 160 * kScale, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(kDotsPerMeter));
    img.setDotsPerMeterY(qRound(kDotsPerMeter));
    img.fill(Qt::white);
    QPainter p(&img);
    prepare(p);
    p.scale(kScale, kScale);
    const QRectF box(12, 12, 136, 136);
    switch (which) {
    case 1:
        drawApple(p, box);
        break;
    case 2:
        drawPencil(p, box);
        break;
    case 3:
        drawBook(p, box);
        break;
    default:
        drawStar(p, box);
        break;
    }
    return img;
}

QImage programIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    prepare(p);
    const double s = size;
    QLinearGradient bg(0, 0, 0, s);
    bg.setColorAt(0, QColor(92, 107, 192));
    bg.setColorAt(1, QColor(43, 58, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94), s * 0.2, s * 0.2);

    // A worksheet with lines and a blank.
    const QRectF sheet(s * 0.18, s * 0.16, s * 0.50, s * 0.66);
    p.setBrush(QColor(255, 253, 245));
    p.drawRoundedRect(sheet, s * 0.04, s * 0.04);
    if (size >= 32) {
        p.setPen(QPen(QColor(144, 164, 174), qMax(1.0, s * 0.03), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            const double y = sheet.top() + sheet.height() * (0.22 + i * 0.19);
            const double right = (i == 3) ? sheet.left() + sheet.width() * 0.55 : sheet.right() - sheet.width() * 0.14;
            p.drawLine(QPointF(sheet.left() + sheet.width() * 0.14, y), QPointF(right, y));
        }
        p.setPen(QPen(QColor(229, 57, 53), qMax(1.0, s * 0.035), Qt::SolidLine, Qt::RoundCap));
        const double y = sheet.top() + sheet.height() * 0.41;
        p.drawLine(QPointF(sheet.left() + sheet.width() * 0.40, y), QPointF(sheet.right() - sheet.width() * 0.14, y));
    }
    drawQuill(p, QRectF(s * 0.40, s * 0.08, s * 0.52, s * 0.78));
    return img;
}

QImage toolbarIcon(const QString& name, int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    prepare(p);
    const double s = size;
    const double pen = qMax(1.0, s * 0.03);
    if (name == QLatin1String("open")) {
        // A folder with a worksheet sticking out.
        p.setPen(QPen(QColor(180, 120, 20), pen));
        p.setBrush(QColor(255, 193, 7));
        QPainterPath back;
        back.moveTo(s * 0.06, s * 0.22);
        back.lineTo(s * 0.38, s * 0.22);
        back.lineTo(s * 0.46, s * 0.30);
        back.lineTo(s * 0.94, s * 0.30);
        back.lineTo(s * 0.94, s * 0.86);
        back.lineTo(s * 0.06, s * 0.86);
        back.closeSubpath();
        p.drawPath(back);
        p.setPen(QPen(QColor(150, 150, 150), pen));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.22, s * 0.12, s * 0.56, s * 0.50));
        p.setPen(QPen(QColor(100, 140, 200), pen));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(s * 0.30, s * (0.24 + i * 0.1)), QPointF(s * 0.70, s * (0.24 + i * 0.1)));
        p.setPen(QPen(QColor(180, 120, 20), pen));
        QLinearGradient front(0, s * 0.4, 0, s * 0.86);
        front.setColorAt(0, QColor(255, 213, 79));
        front.setColorAt(1, QColor(255, 179, 0));
        p.setBrush(front);
        QPainterPath flap;
        flap.moveTo(s * 0.06, s * 0.86);
        flap.lineTo(s * 0.14, s * 0.44);
        flap.lineTo(s * 0.98, s * 0.44);
        flap.lineTo(s * 0.94, s * 0.86);
        flap.closeSubpath();
        p.drawPath(flap);
    } else if (name == QLatin1String("clipart")) {
        // A framed picture of an apple.
        p.setPen(QPen(QColor(121, 85, 72), pen * 1.5));
        p.setBrush(QColor(161, 136, 127));
        p.drawRoundedRect(QRectF(s * 0.06, s * 0.10, s * 0.88, s * 0.80), s * 0.06, s * 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(227, 242, 253));
        p.drawRect(QRectF(s * 0.16, s * 0.20, s * 0.68, s * 0.60));
        drawApple(p, QRectF(s * 0.25, s * 0.22, s * 0.50, s * 0.56));
    } else if (name == QLatin1String("about")) {
        QRadialGradient blue(QPointF(s * 0.4, s * 0.35), s * 0.6);
        blue.setColorAt(0, QColor(100, 181, 246));
        blue.setColorAt(1, QColor(21, 101, 192));
        p.setPen(QPen(QColor(13, 71, 161), pen));
        p.setBrush(blue);
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(s * 0.5, s * 0.29), s * 0.07, s * 0.07);
        p.drawRoundedRect(QRectF(s * 0.43, s * 0.42, s * 0.14, s * 0.36), s * 0.05, s * 0.05);
    } else {
        // Quit: a door with an arrow leading out.
        p.setPen(QPen(QColor(93, 64, 55), pen));
        p.setBrush(QColor(215, 204, 200));
        p.drawRect(QRectF(s * 0.10, s * 0.08, s * 0.48, s * 0.84));
        QLinearGradient wood(0, 0, s, 0);
        wood.setColorAt(0, QColor(161, 110, 70));
        wood.setColorAt(1, QColor(121, 80, 50));
        p.setBrush(wood);
        QPainterPath door;
        door.moveTo(s * 0.10, s * 0.08);
        door.lineTo(s * 0.40, s * 0.16);
        door.lineTo(s * 0.40, s * 0.98);
        door.lineTo(s * 0.10, s * 0.92);
        door.closeSubpath();
        p.drawPath(door);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 213, 79));
        p.drawEllipse(QPointF(s * 0.34, s * 0.55), s * 0.035, s * 0.035);
        p.setBrush(QColor(229, 57, 53));
        QPainterPath arrow;
        arrow.moveTo(s * 0.50, s * 0.44);
        arrow.lineTo(s * 0.72, s * 0.44);
        arrow.lineTo(s * 0.72, s * 0.32);
        arrow.lineTo(s * 0.96, s * 0.52);
        arrow.lineTo(s * 0.72, s * 0.72);
        arrow.lineTo(s * 0.72, s * 0.60);
        arrow.lineTo(s * 0.50, s * 0.60);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(183, 28, 28), pen));
        p.drawPath(arrow);
    }
    return img;
}
