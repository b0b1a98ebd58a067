#pragma once

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>

class QTextDocument;

// The page a worksheet is laid out on, the same for every way it leaves the program: the saved
// RTF states it, printing and PDF paint on it, and the editor wraps its lines at its text width.
// The page belongs to the document: a worksheet opened from a file keeps the page its file
// states, and one the program makes gets the paper of the locale with half-inch margins.
namespace worksheetpage {

inline constexpr double kMarginInches = 0.5;

// The paper of a locale: Letter where it is the usual paper (the United States and the
// countries of the Americas that follow it, and the Philippines), A4 everywhere else.
QPageSize paperFor(const QLocale& locale);

// The locale's paper, upright, with kMarginInches on every side.
QPageLayout pageFor(const QLocale& locale = QLocale());

// The page `doc` states (read from its file, or given to it), otherwise pageFor().
QPageLayout pageOf(const QTextDocument& doc);
bool statesPage(const QTextDocument& doc);
void setPage(QTextDocument& doc, const QPageLayout& page);
void forgetPage(QTextDocument& doc); // the document states no page any more

// A page given in twips, as RTF gives it (\paperw, \paperh, \margl, \margr, \margt, \margb).
// A measure that is missing (0 or less) takes that of pageFor(); margins that leave no room
// to write in are replaced by the half-inch ones.
struct Twips {
    int paperWidth = 0, paperHeight = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
};
QPageLayout fromTwips(const Twips& measures);
Twips toTwips(const QPageLayout& page);

// The width of the page's text area (between the left and right margins): in points, and in
// the 96-dpi pixels a document is laid out in.
double textWidthPoints(const QPageLayout& page);
double textWidthPixels(const QPageLayout& page);

} // namespace worksheetpage
