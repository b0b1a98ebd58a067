#include "platform/WorksheetPage.h"

#include <QTextDocument>
#include <QVariant>

#include <cmath>

namespace worksheetpage {
namespace {

// Where a document keeps its page: a property of the document object, so that clearing or
// replacing its text leaves it alone.
constexpr const char* kPageProperty = "quilloraPage";

constexpr double kPointsPerInch = 72.0;
constexpr double kTwipsPerPoint = 20.0;

int twipsOf(double points) { return int(std::lround(points * kTwipsPerPoint)); }

} // namespace

QPageSize paperFor(const QLocale& locale)
{
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return QPageSize(QPageSize::Letter);
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

QPageLayout pageFor(const QLocale& locale)
{
    const double margin = kMarginInches * kPointsPerInch;
    return QPageLayout(paperFor(locale), QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Point);
}

QPageLayout pageOf(const QTextDocument& doc)
{
    const QVariant stated = doc.property(kPageProperty);
    if (stated.canConvert<QPageLayout>()) {
        const QPageLayout page = stated.value<QPageLayout>();
        if (page.isValid())
            return page;
    }
    return pageFor();
}

bool statesPage(const QTextDocument& doc) { return doc.property(kPageProperty).isValid(); }

void setPage(QTextDocument& doc, const QPageLayout& page) { doc.setProperty(kPageProperty, QVariant::fromValue(page)); }

void forgetPage(QTextDocument& doc) { doc.setProperty(kPageProperty, QVariant()); }

QPageLayout fromTwips(const Twips& measures)
{
    const Twips fallback = toTwips(pageFor());
    const auto given = [](int value, int otherwise) { return value > 0 ? value : otherwise; };
    const int width = given(measures.paperWidth, fallback.paperWidth);
    const int height = given(measures.paperHeight, fallback.paperHeight);
    int left = given(measures.left, fallback.left), right = given(measures.right, fallback.right);
    int top = given(measures.top, fallback.top), bottom = given(measures.bottom, fallback.bottom);
    // An inch of room at least, across and down.
    constexpr int kLeastRoom = 1440;
    if (left + right > width - kLeastRoom || top + bottom > height - kLeastRoom) {
        const int margin = int(std::lround(kMarginInches * kPointsPerInch * kTwipsPerPoint));
        left = right = top = bottom = margin;
    }
    // A page wider than it is tall is the paper turned on its side.
    const bool landscape = width > height;
    const QSizeF upright = landscape ? QSizeF(height, width) / kTwipsPerPoint : QSizeF(width, height) / kTwipsPerPoint;
    const QPageSize paper(upright, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    QPageLayout page(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Point);
    page.setMargins(QMarginsF(left, top, right, bottom) / kTwipsPerPoint);
    return page;
}

Twips toTwips(const QPageLayout& page)
{
    // The paper in millimetres, which Qt keeps exact for papers defined in inches or millimetres
    // alike (in points it rounds A4 to 595 x 842).
    constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;
    const QRectF full = page.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = page.margins(QPageLayout::Point);
    return {int(std::lround(full.width() * kTwipsPerMillimetre)),
            int(std::lround(full.height() * kTwipsPerMillimetre)),
            twipsOf(margins.left()),
            twipsOf(margins.right()),
            twipsOf(margins.top()),
            twipsOf(margins.bottom())};
}

double textWidthPoints(const QPageLayout& page)
{
    const QMarginsF margins = page.margins(QPageLayout::Point);
    return page.fullRect(QPageLayout::Millimeter).width() * kPointsPerInch / 25.4 - margins.left() - margins.right();
}

double textWidthPixels(const QPageLayout& page) { return textWidthPoints(page) * 96.0 / kPointsPerInch; }

} // namespace worksheetpage
