#include "platform/RichTextBox.h"

#include "platform/rtf/DocumentPictures.h"
#include "platform/DesignFont.h"
#include "platform/LineFeeds.h"
#include "platform/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextImageFormat>

#include <algorithm>
#include <memory>

namespace {


quint32 toBgr(const QColor& c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }
QColor fromBgr(quint32 bgr) { return QColor(int(bgr & 0xff), int(bgr >> 8 & 0xff), int(bgr >> 16 & 0xff)); }

// Each property of the formats met in [start, end), or no value where they differ.
template <class Get>
auto common(const QTextDocument& doc, int start, int end, Get get) -> std::optional<decltype(get(QTextCharFormat{}))>
{
    using T = decltype(get(QTextCharFormat{}));
    std::optional<T> value;
    for (QTextBlock block = doc.findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() + frag.length() <= start || frag.position() >= end)
                continue;
            const T v = get(frag.charFormat());
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    return value;
}

} // namespace

RichTextBox::RichTextBox(QObject* parent)
    : QObject(parent), cursor_(&doc_)
{
    doc_.setUndoRedoEnabled(false);
    setDefaultFont(designFontFamily(), 12);
    connect(&doc_, &QTextDocument::contentsChange, this, &RichTextBox::contentsChanged);
}

RichTextBox::~RichTextBox() = default;

const QList<int>& RichTextBox::pictures() const
{
    if (picturesKnown_)
        return pictures_;
    pictures_.clear();
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QString text = frag.text();
            for (qsizetype i = text.indexOf(QChar::ObjectReplacementCharacter); i >= 0;
                 i = text.indexOf(QChar::ObjectReplacementCharacter, i + 1))
                pictures_.append(frag.position() + int(i));
        }
    }
    picturesKnown_ = true;
    return pictures_;
}

void RichTextBox::contentsChanged(int from, int removed, int added)
{
    if (!picturesKnown_)
        return;
    // A change of format alone (as many marks make) keeps the pictures where they are.
    if (removed == added) {
        const auto known = std::lower_bound(pictures_.cbegin(), pictures_.cend(), from);
        bool touched = known != pictures_.cend() && *known < from + added;
        for (int i = from; !touched && i < from + added; ++i)
            touched = doc_.characterAt(i) == QChar::ObjectReplacementCharacter;
        if (!touched)
            return;
    }
    picturesKnown_ = false;
}

int RichTextBox::toPlain(int documentPosition) const
{
    const QList<int>& pics = pictures();
    return documentPosition - int(std::lower_bound(pics.cbegin(), pics.cend(), documentPosition) - pics.cbegin());
}

int RichTextBox::toDocument(int plainPosition, bool afterPictures) const
{
    const QList<int>& pics = pictures();
    // Picture k stands before plain position pics[k] - k; count those before (or at) ours.
    qsizetype low = 0, high = pics.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        const int at = pics[mid] - int(mid);
        if (at < plainPosition || (afterPictures && at == plainPosition))
            low = mid + 1;
        else
            high = mid;
    }
    return plainPosition + int(low);
}

QString RichTextBox::plainText() const
{
    // toPlainText() turns paragraph separators into '\n' and non-breaking spaces into ' '; keep
    // the raw characters apart from the paragraph breaks, and leave the pictures out.
    QString text = linefeeds::fromSeparators(doc_.toRawText());
    if (!pictures().isEmpty())
        text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

int RichTextBox::length() const { return doc_.characterCount() - 1 - int(pictures().size()); }

void RichTextBox::setPlainText(const QString& text)
{
    // A new text starts a new undo history (when the box keeps one): the old steps would undo
    // into a text that is gone.
    const bool keepsHistory = doc_.isUndoRedoEnabled();
    doc_.setUndoRedoEnabled(false);
    const auto restoreHistory = qScopeGuard([&] { doc_.setUndoRedoEnabled(keepsHistory); });
    doc_.clear();
    QTextCursor c(&doc_);
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(defaultFormat_);
    c.setCharFormat(defaultFormat_);
    if (!text.isEmpty())
        c.insertText(linefeeds::fromLineEnds(text).remove(QChar::ObjectReplacementCharacter), defaultFormat_);
    cursor_ = QTextCursor(&doc_);
    cursor_.setCharFormat(defaultFormat_);
    Q_EMIT selectionChanged();
}

void RichTextBox::setDefaultFont(const QString& family, double pointSize)
{
    defaultFormat_ = QTextCharFormat();
    defaultFormat_.setFontFamilies({family});
    defaultFormat_.setFontPointSize(pointSize);
    QFont font(family);
    font.setPointSizeF(pointSize);
    doc_.setDefaultFont(font);
}

QTextCharFormat RichTextBox::defaultCharFormat() const { return defaultFormat_; }

int RichTextBox::selectionStart() const { return toPlain(cursor_.selectionStart()); }
int RichTextBox::selectionLength() const { return toPlain(cursor_.selectionEnd()) - toPlain(cursor_.selectionStart()); }

void RichTextBox::select(int start, int length)
{
    const int last = this->length();
    start = std::clamp(start, 0, last);
    const int end = std::clamp(start + std::max(length, 0), start, last);
    const int from = toDocument(start, true);
    cursor_.setPosition(from);
    cursor_.setPosition(std::max(toDocument(end, false), from), QTextCursor::KeepAnchor);
    Q_EMIT selectionChanged();
}

void RichTextBox::selectAll() { select(0, length()); }

QString RichTextBox::selectedText() const
{
    return linefeeds::fromSeparators(cursor_.selectedText().remove(QChar::ObjectReplacementCharacter));
}

RichTextBox::CharFormat RichTextBox::selectionFormat() const
{
    CharFormat f;
    if (!cursor_.hasSelection()) {
        const QTextCharFormat cf = cursor_.charFormat();
        const QStringList families = cf.fontFamilies().toStringList();
        f.fontName = families.isEmpty() ? doc_.defaultFont().family() : families.first();
        f.size = cf.fontPointSize() > 0 ? cf.fontPointSize() : doc_.defaultFont().pointSizeF();
        f.color = toBgr(cf.foreground().color());
        f.bold = cf.fontWeight() >= QFont::Bold;
        f.italic = cf.fontItalic();
        f.underline = cf.fontUnderline();
        return f;
    }
    const int s = cursor_.selectionStart(), e = cursor_.selectionEnd();
    const QFont def = doc_.defaultFont();
    f.fontName = common(doc_, s, e, [&](const QTextCharFormat& cf) {
        const QStringList families = cf.fontFamilies().toStringList();
        return families.isEmpty() ? def.family() : families.first();
    });
    f.size = common(doc_, s, e, [&](const QTextCharFormat& cf) {
        return cf.fontPointSize() > 0 ? cf.fontPointSize() : def.pointSizeF();
    });
    f.color = common(doc_, s, e, [](const QTextCharFormat& cf) { return toBgr(cf.foreground().color()); });
    f.bold = common(doc_, s, e, [](const QTextCharFormat& cf) { return cf.fontWeight() >= QFont::Bold; });
    f.italic = common(doc_, s, e, [](const QTextCharFormat& cf) { return cf.fontItalic(); });
    f.underline = common(doc_, s, e, [](const QTextCharFormat& cf) { return cf.fontUnderline(); });
    return f;
}

namespace {
void mergeAt(QTextCursor& c, const QTextCharFormat& f)
{
    if (c.hasSelection())
        c.mergeCharFormat(f);
    else {
        QTextCharFormat cf = c.charFormat();
        cf.merge(f);
        c.setCharFormat(cf);
    }
}
} // namespace

void RichTextBox::setSelectionFontName(const QString& family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeAt(cursor_, f);
}

void RichTextBox::setSelectionSize(double points)
{
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeAt(cursor_, f);
}

void RichTextBox::setSelectionColor(quint32 bgr)
{
    QTextCharFormat f;
    f.setForeground(fromBgr(bgr));
    mergeAt(cursor_, f);
}

void RichTextBox::setSelectionBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeAt(cursor_, f);
}

void RichTextBox::setSelectionItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeAt(cursor_, f);
}

void RichTextBox::setSelectionUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeAt(cursor_, f);
}

void RichTextBox::beginBulkEdit()
{
    if (bulkDepth_++ == 0) {
        bulkCursor_ = QTextCursor(&doc_);
        bulkCursor_.beginEditBlock();
    }
}

void RichTextBox::endBulkEdit()
{
    if (bulkDepth_ > 0 && --bulkDepth_ == 0)
        bulkCursor_.endEditBlock();
}

void RichTextBox::setBold(int start, int length, bool on)
{
    const int last = this->length();
    start = std::clamp(start, 0, last);
    const int end = std::clamp(start + length, start, last);
    if (start == end)
        return;
    QTextCursor c = bulkDepth_ > 0 ? bulkCursor_ : QTextCursor(&doc_);
    c.setPosition(toDocument(start, true));
    c.setPosition(toDocument(end, false), QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    c.mergeCharFormat(f);
}

int RichTextBox::alignment() const
{
    auto code = [](Qt::Alignment a) {
        if (a & Qt::AlignRight)
            return 1;
        if (a & Qt::AlignHCenter)
            return 2;
        return 0;
    };
    const int s = cursor_.selectionStart(), e = cursor_.selectionEnd();
    int result = -2;
    for (QTextBlock b = doc_.findBlock(s); b.isValid(); b = b.next()) {
        const int a = code(b.blockFormat().alignment());
        if (result == -2)
            result = a;
        else if (result != a)
            return -1;
        if (b.position() + b.length() > e)
            break;
    }
    return result < 0 ? 0 : result;
}

void RichTextBox::setAlignment(int alignment)
{
    QTextBlockFormat f;
    f.setAlignment(alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    cursor_.mergeBlockFormat(f);
}

QList<int> RichTextBox::tabStops() const
{
    QList<int> stops;
    for (const QTextOption::Tab& tab : cursor_.blockFormat().tabPositions())
        stops << qRound(twips::fromPxF(tab.position));
    return stops;
}

void RichTextBox::setTabStops(const QList<int>& twipsPositions)
{
    QList<QTextOption::Tab> tabs;
    for (int tw : twipsPositions)
        tabs << QTextOption::Tab(twips::toPxF(tw), QTextOption::LeftTab);
    QTextBlockFormat f;
    f.setTabPositions(tabs);
    cursor_.mergeBlockFormat(f);
}

void RichTextBox::insertText(const QString& text)
{
    cursor_.beginEditBlock();
    const QStringList paragraphs = linefeeds::fromLineEnds(text).split(QLatin1Char('\n'));
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor_.insertBlock(cursor_.blockFormat(), cursor_.charFormat());
        if (!paragraphs[i].isEmpty())
            cursor_.insertText(paragraphs[i]);
    }
    cursor_.endEditBlock();
    Q_EMIT selectionChanged();
}

void RichTextBox::insertPicture(const QImage& image, const QSizeF& displaySizePoints)
{
    if (image.isNull())
        return;
    // Display sizes are given in points; the document keeps them in twips.
    const QSizeF twips = displaySizePoints.isValid() ? displaySizePoints * 20.0 : QSizeF();
    QTextImageFormat f = rtf::addPicture(doc_, image, twips);
    cursor_.insertImage(f);
    Q_EMIT selectionChanged();
}

void RichTextBox::paste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    if (mime->hasImage())
        insertPicture(qvariant_cast<QImage>(mime->imageData()));
    else if (mime->hasText())
        insertText(mime->text());
}

namespace {

// Lays the copy out on the device's pages and paints it page by page, the way the document
// is laid out (96-dpi layout pixels scaled to the device), without page numbers. Every step
// that can fail is checked: a painter that cannot begin (no printer, an unwritable file), a
// page that cannot be added, or a device that fails when the job is closed.
bool printPaged(QTextDocument& copy, QPagedPaintDevice* device, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QSizeF points = device->pageLayout().paintRect(QPageLayout::Point).size();
    const QSizeF page(points.width() / 0.75, points.height() / 0.75);
    if (page.isEmpty())
        return fail(QStringLiteral("The printer reports a page with no room to print on."));
    copy.setPageSize(page);
    const int pages = qMax(1, copy.pageCount());

    QPainter painter;
    if (!painter.begin(device))
        return fail(QStringLiteral("The printer could not be started."));
    painter.scale(device->logicalDpiX() / 96.0, device->logicalDpiY() / 96.0);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int index = 0; index < pages; ++index) {
        if (index > 0 && !device->newPage()) {
            painter.end();
            return fail(QStringLiteral("The printer could not start a new page."));
        }
        const QRectF view(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        context.clip = view;
        copy.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end())
        return fail(QStringLiteral("The printer did not accept the document."));
    return true;
}

// A copy of the whole document to lay out on pages: clone() keeps every format and the tables
// (a worksheet's word bank is a bordered table), but the pictures are the document's resources,
// which it does not carry over.
std::unique_ptr<QTextDocument> printableCopy(const QTextDocument& doc)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->setDefaultFont(doc.defaultFont());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant picture = doc.resource(QTextDocument::ImageResource, name);
            if (picture.isValid())
                copy->addResource(QTextDocument::ImageResource, name, picture);
        }
    }
    return copy;
}

} // namespace

bool RichTextBox::printAll(QPagedPaintDevice* device, QString* error) const
{
    if (!device) {
        if (error)
            *error = QStringLiteral("No printer was given.");
        return false;
    }
    const std::unique_ptr<QTextDocument> whole = printableCopy(doc_);
    return printPaged(*whole, device, error);
}

bool RichTextBox::print(QPagedPaintDevice* device, QString* error) const
{
    if (!device) {
        if (error)
            *error = QStringLiteral("No printer was given.");
        return false;
    }
    if (!cursor_.hasSelection())
        return printAll(device, error);
    // A selection goes through RTF, which brings its pictures along.
    RichTextBox copy;
    copy.document()->setDefaultFont(doc_.defaultFont());
    copy.loadRtf(selectionRtf());
    return printPaged(*copy.document(), device, error);
}
