#include "platform/RichTextBox.h"

#include "platform/DesignFont.h"
#include "platform/FormatCodes.h"
#include "platform/LineFeeds.h"
#include "platform/Progress.h"
#include "platform/Twips.h"
#include "platform/rtf/DocumentPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The colour a format shows its text in, as opaque RGB, so that equal colours compare equal
// however they were made (RGB, HSV, another alpha).
QColor textColor(const QTextCharFormat& format) { return QColor::fromRgb(format.foreground().color().rgb()); }

// Left, right or centre, as the box reports them.
Qt::Alignment shownAlignment(Qt::Alignment a) { return formatcodes::alignmentOf(formatcodes::alignmentCode(a)); }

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

// A document that a window shows has a layout; one that none shows gets it only when asked.
bool hasLayout(const QTextDocument& doc)
{
    return doc.findChild<QAbstractTextDocumentLayout*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// How many characters a long text puts into a document between reports of how far it has got.
constexpr qsizetype kReportEvery = 64 * 1024;

// Inserts `text` at the cursor in pieces of kReportEvery characters (a surrogate pair kept whole),
// telling `inserted` after each piece how much of the text has gone in.
template <typename Inserted>
void insertInPieces(QTextCursor& cursor, QStringView text, const QTextCharFormat& format, Inserted&& inserted)
{
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = std::min(text.size(), from + kReportEvery);
        if (to < text.size() && text[to].isLowSurrogate())
            ++to;
        cursor.insertText(text.sliced(from, to - from).toString(), format);
        from = to;
        inserted(from);
    }
}

// The tallest a document a window shows may be laid out, in its pixels: below 2^25 (33,554,432),
// where Qt's fixed-point layout wraps around, with room for what the estimate leaves out.
constexpr double kTallestInWindow = 32'000'000;
// The narrowest a window wraps a paragraph at: five inches.
constexpr double kNarrowestLine = 480;

// How high a line of a format stands, and how wide its widest character may be taken to be.
struct LineMetrics {
    double height;
    double em;
};

LineMetrics lineMetrics(const QTextCharFormat& format)
{
    const QFontMetricsF metrics(format.font());
    return {metrics.lineSpacing(), metrics.height()};
}

// The lines a paragraph of `width` pixels of text wraps into.
double linesOf(double width) { return std::max(1.0, std::ceil(width / kNarrowestLine)); }

} // namespace

bool RichTextBox::fitsInWindow(const QTextDocument& doc)
{
    QHash<int, LineMetrics> byFormat;
    const QList<QTextFormat> formats = doc.allFormats();
    // First a bound from the document's formats alone: every paragraph in its tallest format and
    // widest margins, every character in its widest font. Most documents fit by far.
    LineMetrics most{0, 0};
    double margins = 0;
    bool pictures = false;
    for (const QTextFormat& format : formats) {
        if (format.isImageFormat()) {
            pictures = true;
        } else if (format.isCharFormat()) {
            const LineMetrics m = lineMetrics(format.toCharFormat());
            most = {std::max(most.height, m.height), std::max(most.em, m.em)};
        } else if (format.isBlockFormat()) {
            const QTextBlockFormat paragraph = format.toBlockFormat();
            margins = std::max(margins, paragraph.topMargin() + paragraph.bottomMargin());
        }
    }
    const double paragraphs = doc.blockCount(), characters = doc.characterCount();
    if (!pictures
        && paragraphs * (most.height + margins) + characters * most.em / kNarrowestLine * most.height
               <= kTallestInWindow)
        return true;
    const auto metricsOf = [&](int index) {
        auto found = byFormat.constFind(index);
        if (found == byFormat.constEnd())
            found = byFormat.insert(index, lineMetrics(formats.value(index).toCharFormat()));
        return *found;
    };
    double height = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        double line = metricsOf(block.charFormatIndex()).height;
        double width = 0;
        for (auto it = block.length() > 1 ? block.begin() : QTextBlock::iterator(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            const QTextCharFormat format = formats.value(piece.charFormatIndex()).toCharFormat();
            if (format.isImageFormat()) {
                height += std::max(format.toImageFormat().height(), 0.0);
                continue;
            }
            const LineMetrics m = metricsOf(piece.charFormatIndex());
            line = std::max(line, m.height);
            width += double(piece.length()) * m.em;
        }
        const QTextBlockFormat paragraph = block.blockFormat();
        height += linesOf(width) * line + paragraph.topMargin() + paragraph.bottomMargin();
        if (height > kTallestInWindow)
            return false;
    }
    return true;
}

bool RichTextBox::fitsInWindow(QStringView plainText) const
{
    const LineMetrics m = lineMetrics(defaultFormat_);
    double lines = 0;
    for (qsizetype from = 0; from <= plainText.size();) {
        qsizetype end = plainText.indexOf(u'\n', from);
        if (end < 0)
            end = plainText.size();
        lines += linesOf(double(end - from) * m.em);
        if (lines * m.height > kTallestInWindow)
            return false;
        from = end + 1;
    }
    return true;
}

RichTextBox::RichTextBox(QObject* parent)
    : QObject(parent)
{
    QTextDocument& doc = content_.settled().doc;
    doc.setUndoRedoEnabled(false);
    setDefaultFont(designFontFamily(), 12);
    connect(&doc, &QTextDocument::contentsChange, this, &RichTextBox::contentsChanged);
    // Qt reports the changed range only for a document with a layout (a box a window shows);
    // after any other change the pictures are looked for again when next asked.
    connect(&doc, &QTextDocument::contentsChanged, this, [this] {
        if (!rangeReported_ && !(bulkDepth_ > 0 && bulkFormatsOnly_))
            picturesKnown_ = false;
        rangeReported_ = false;
    });
}

RichTextBox::~RichTextBox() = default;

RichTextBox::LayoutPaused::LayoutPaused(Held& held)
    : doc_(hasLayout(held.doc) ? &held.doc : nullptr)
{
    if (doc_) {
        page_ = doc_->pageSize();
        doc_->setPageSize(QSizeF(0, 0));
    }
}

RichTextBox::LayoutPaused::~LayoutPaused()
{
    if (doc_)
        doc_->setPageSize(page_);
}

RichTextBox::Held& RichTextBox::Content::settled()
{
    settleText();
    settleBold();
    return held_;
}

const RichTextBox::Held& RichTextBox::Content::settled() const
{
    settleText();
    settleBold();
    return held_;
}

RichTextBox::Held& RichTextBox::Content::textSettled()
{
    settleText();
    return held_;
}

const RichTextBox::Held& RichTextBox::Content::textSettled() const
{
    settleText();
    return held_;
}

// Neither the box nor its document reports the work as a change: a reader saw it done already.
// Each piece of work is taken out before it is done, so whatever the box reaches meanwhile
// through settled() finds nothing more to do.
void RichTextBox::Content::settleText() const
{
    if (!text_)
        return;
    const QSignalBlocker quietBox(&box_);
    const QSignalBlocker quietDocument(&held_.doc);
    const StyledText text = *std::exchange(text_, std::nullopt);
    box_.replaceText(held_, text);
    // A text put off holds no pictures: its positions are the document's.
    if (const auto selection = std::exchange(selection_, std::nullopt)) {
        held_.cursor.setPosition(selection->first);
        held_.cursor.setPosition(selection->second, QTextCursor::KeepAnchor);
    }
}

void RichTextBox::Content::settleBold() const
{
    if (bold_.empty())
        return;
    const QSignalBlocker quietBox(&box_);
    const QSignalBlocker quietDocument(&held_.doc);
    box_.applyBold(std::exchange(bold_, {}));
}

void RichTextBox::Content::putOffText(StyledText text)
{
    bold_.clear();
    selection_.reset();
    text_ = std::move(text);
    Q_EMIT held_.doc.contentsChanged();
}

// A window lays the document out; a box no window shows has no layout.
bool RichTextBox::Content::shownInWindow() const { return hasLayout(held_.doc); }

// A picture is an object replacement character; the document's raw text has one character
// per position, so its indexes are the pictures' positions.
void RichTextBox::findPictures(QStringView raw) const
{
    pictures_.clear();
    for (qsizetype i = raw.indexOf(QChar::ObjectReplacementCharacter); i >= 0;
         i = raw.indexOf(QChar::ObjectReplacementCharacter, i + 1))
        pictures_.append(int(i));
    picturesKnown_ = true;
}

const QList<int>& RichTextBox::pictures() const
{
    const QTextDocument& doc = content_.textSettled().doc;
    if (!picturesKnown_ && !noPictureFormats())
        findPictures(doc.toRawText());
    return pictures_;
}

// A document that never had a picture format has no picture, and its text need not be read for
// them (a stray replacement character in it is then a character like any other).
bool RichTextBox::noPictureFormats() const
{
    const QList<QTextFormat> formats = content_.textSettled().doc.allFormats();
    if (std::any_of(formats.cbegin(), formats.cend(), [](const QTextFormat& f) { return f.isImageFormat(); }))
        return false;
    pictures_.clear();
    picturesKnown_ = true;
    return true;
}

void RichTextBox::contentsChanged(int from, int removed, int added)
{
    rangeReported_ = true;
    if (!picturesKnown_)
        return;
    // A change of format alone (as many marks make) keeps the pictures where they are.
    if (removed == added) {
        const QTextDocument& doc = content_.textSettled().doc;
        const auto known = std::lower_bound(pictures_.cbegin(), pictures_.cend(), from);
        bool touched = known != pictures_.cend() && *known < from + added;
        for (int i = from; !touched && i < from + added; ++i)
            touched = doc.characterAt(i) == QChar::ObjectReplacementCharacter;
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
    if (const StyledText* putOff = content_.textPutOff())
        return putOff->text;
    // toPlainText() turns paragraph separators into '\n' and non-breaking spaces into ' '; keep
    // the raw characters apart from the paragraph breaks and a table's marks, and leave the
    // pictures out.
    const QTextDocument& doc = content_.textSettled().doc;
    QString text = doc.toRawText();
    if (!picturesKnown_ && !noPictureFormats())
        findPictures(text);
    text = linefeeds::fromDocument(doc, std::move(text), 0);
    if (!pictures().isEmpty())
        text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

int RichTextBox::length() const
{
    if (const StyledText* putOff = content_.textPutOff())
        return int(putOff->text.size());
    return content_.textSettled().doc.characterCount() - 1 - int(pictures().size());
}

namespace {
// Plain text that a document keeps character for character: no line or paragraph separators
// and no frame marks, which it would store otherwise.
bool keptAsItIs(const QString& plain)
{
    return std::none_of(plain.cbegin(), plain.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
    });
}
} // namespace

void RichTextBox::setPlainText(const QString& text) { setStyledText({text, {}, {}}); }

namespace {

// The text as the box keeps it: line breaks of other systems as line feeds, and no pictures'
// placeholders; each run loses what its part of the text lost.
void keepAsTheBoxDoes(RichTextBox::StyledText& styled)
{
    QString& text = styled.text;
    if (!text.contains(u'\r') && !text.contains(QChar::ObjectReplacementCharacter))
        return;
    if (styled.runs.empty()) {
        text = linefeeds::fromLineEnds(std::move(text)).remove(QChar::ObjectReplacementCharacter);
        return;
    }
    QString kept;
    kept.reserve(text.size());
    qsizetype at = 0;
    for (RichTextBox::StyledText::Run& run : styled.runs) {
        const qsizetype end = std::min(at + run.length, text.size());
        const qsizetype before = kept.size();
        for (; at < end; ++at) {
            const QChar c = text[at];
            if (c == QChar::ObjectReplacementCharacter || (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n'))
                continue;
            kept += c == u'\r' ? QChar(u'\n') : c;
        }
        run.length = kept.size() - before;
    }
    text = std::move(kept);
}

} // namespace

void RichTextBox::setStyledText(StyledText text)
{
    // A new whole text states no page of its own (the document object keeps it, put off or not).
    worksheetpage::forgetPage(content_.object());
    keepAsTheBoxDoes(text);
    if (!content_.shownInWindow() && keptAsItIs(text.text)) {
        content_.putOffText(std::move(text));
        Q_EMIT selectionChanged(); // the caret is at the start of the new text
        return;
    }
    content_.dropTextPutOff();
    content_.dropBoldPutOff();
    replaceText(content_.settled(), text);
}

void RichTextBox::replaceText(Held& held, const StyledText& text)
{
    QTextDocument& doc = held.doc;
    // A new text starts a new undo history (when the box keeps one): the old steps would undo
    // into a text that is gone.
    const bool keepsHistory = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    const auto restoreHistory = qScopeGuard([&] { doc.setUndoRedoEnabled(keepsHistory); });
    const LayoutPaused paused(held);
    doc.clear();
    QTextCursor c(&doc);
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(defaultFormat_);
    c.setCharFormat(defaultFormat_);
    insertStyled(c, text);
    // Text brings no pictures.
    pictures_.clear();
    picturesKnown_ = true;
    held.cursor = QTextCursor(&doc);
    held.cursor.setCharFormat(text.runs.empty() ? defaultFormat_ : text.runs.front().format);
    Q_EMIT selectionChanged();
}

// At the cursor, the first paragraph going into the cursor's. A text without runs is plain, in the
// default format; one with a single paragraph format goes in run by run, its paragraphs taking
// the first one's format; any other paragraph by paragraph.
void RichTextBox::insertStyled(QTextCursor& cursor, const StyledText& text) const
{
    if (text.text.isEmpty())
        return;
    // A long text goes in a piece at a time, telling the work it is part of how far it has got.
    std::optional<Progress> progress;
    if (Progress::reporting() && text.text.size() > kReportEvery)
        progress.emplace(QString());
    qsizetype reported = 0;
    const auto insertText = [&](QStringView piece, const QTextCharFormat& format, qsizetype at) {
        insertInPieces(cursor, piece, format, [&](qsizetype inserted) {
            if (progress && at + inserted - reported >= kReportEvery) {
                reported = at + inserted;
                progress->advance(reported, text.text.size());
            }
        });
    };
    if (text.runs.empty()) {
        insertText(text.text, defaultFormat_, 0);
        return;
    }
    if (!text.paragraphs.empty()) {
        cursor.setBlockFormat(text.paragraphs.front().format);
        cursor.setBlockCharFormat(text.paragraphs.front().mark);
    }
    const bool oneParagraphFormat = text.paragraphs.size() <= 1;
    size_t group = 0;
    qsizetype leftInGroup = text.paragraphs.empty() ? 0 : text.paragraphs.front().count;
    qsizetype at = 0;
    for (const StyledText::Run& run : text.runs) {
        const QStringView piece = QStringView(text.text).sliced(at, std::min(run.length, text.text.size() - at));
        const qsizetype pieceStart = at;
        at += piece.size();
        if (oneParagraphFormat) {
            insertText(piece, run.format, pieceStart);
            continue;
        }
        for (qsizetype from = 0; from <= piece.size();) {
            qsizetype end = piece.indexOf(u'\n', from);
            if (end < 0)
                end = piece.size();
            if (end > from)
                insertText(piece.sliced(from, end - from), run.format, pieceStart + from);
            if (end == piece.size())
                break;
            if (--leftInGroup <= 0 && group + 1 < text.paragraphs.size())
                leftInGroup = text.paragraphs[++group].count;
            cursor.insertBlock(text.paragraphs[group].format, text.paragraphs[group].mark);
            from = end + 1;
        }
    }
}

RichTextBox::StyledText RichTextBox::styledText() const
{
    // A text put off is the answer as it stands, unless bold put off goes over it.
    if (const StyledText* putOff = content_.textPutOff(); putOff && content_.boldPutOff().empty())
        return *putOff;
    const QTextDocument& doc = content_.settled().doc;
    StyledText styled;
    styled.text = plainText();
    int lastFormat = -1;
    std::pair<int, int> lastParagraph{-1, -1};
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const std::pair<int, int> paragraph{block.blockFormatIndex(), block.charFormatIndex()};
        if (paragraph != lastParagraph)
            styled.paragraphs.push_back({0, block.blockFormat(), block.charFormat()});
        ++styled.paragraphs.back().count;
        lastParagraph = paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            const QTextCharFormat format = piece.charFormat();
            if (format.isImageFormat())
                continue;
            if (piece.charFormatIndex() != lastFormat || styled.runs.empty())
                styled.runs.push_back({0, format});
            styled.runs.back().length += piece.length();
            lastFormat = piece.charFormatIndex();
        }
        // The paragraph break goes with the run before it.
        if (block.next().isValid()) {
            if (styled.runs.empty())
                styled.runs.push_back({0, block.charFormat()});
            ++styled.runs.back().length;
        }
    }
    if (styled.runs.empty() && !styled.text.isEmpty())
        styled.runs.push_back({styled.text.size(), defaultFormat_});
    return styled;
}

void RichTextBox::setDefaultFont(const QString& family, double pointSize)
{
    QTextDocument& doc = content_.textSettled().doc; // a text put off keeps the font it was given in
    defaultFormat_ = QTextCharFormat();
    defaultFormat_.setFontFamilies({family});
    defaultFormat_.setFontPointSize(pointSize);
    QFont font(family);
    font.setPointSizeF(pointSize);
    doc.setDefaultFont(font);
}

QTextCharFormat RichTextBox::defaultCharFormat() const { return defaultFormat_; }

int RichTextBox::selectionStart() const
{
    if (content_.textPutOff())
        return content_.selectionPutOff().first;
    return toPlain(content_.textSettled().cursor.selectionStart());
}

int RichTextBox::selectionLength() const
{
    if (content_.textPutOff())
        return content_.selectionPutOff().second - content_.selectionPutOff().first;
    const QTextCursor& cursor = content_.textSettled().cursor;
    return toPlain(cursor.selectionEnd()) - toPlain(cursor.selectionStart());
}

void RichTextBox::select(int start, int length)
{
    // A text put off goes in with the selection made here (the caret at its start unless told).
    if (const StyledText* text = content_.textPutOff()) {
        const int last = int(text->text.size());
        start = std::clamp(start, 0, last);
        content_.putOffSelection(start, std::clamp(start + std::max(length, 0), start, last));
        Q_EMIT selectionChanged();
        return;
    }
    QTextCursor& cursor = content_.textSettled().cursor;
    const int last = this->length();
    start = std::clamp(start, 0, last);
    const int end = std::clamp(start + std::max(length, 0), start, last);
    const int from = toDocument(start, true);
    cursor.setPosition(from);
    cursor.setPosition(std::max(toDocument(end, false), from), QTextCursor::KeepAnchor);
    Q_EMIT selectionChanged();
}

void RichTextBox::selectAll() { select(0, length()); }

QString RichTextBox::selectedText() const
{
    const Held& held = content_.textSettled();
    // The document's characters, not QTextCursor::selectedText(), which leaves out a table's
    // marks when the selection spans cells.
    QString text = linefeeds::fromDocument(held.doc, held.cursor.selectionStart(), held.cursor.selectionEnd());
    if (!pictures().isEmpty())
        text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

RichTextBox::CharFormat RichTextBox::selectionFormat() const
{
    const auto& [doc, cursor] = content_.settled();
    CharFormat f;
    if (!cursor.hasSelection()) {
        const QTextCharFormat cf = cursor.charFormat();
        const QStringList families = cf.fontFamilies().toStringList();
        f.fontName = families.isEmpty() ? doc.defaultFont().family() : families.first();
        f.size = cf.fontPointSize() > 0 ? cf.fontPointSize() : doc.defaultFont().pointSizeF();
        f.color = textColor(cf);
        f.bold = cf.fontWeight() >= QFont::Bold;
        f.italic = cf.fontItalic();
        f.underline = cf.fontUnderline();
        return f;
    }
    const int s = cursor.selectionStart(), e = cursor.selectionEnd();
    const QFont def = doc.defaultFont();
    f.fontName = common(doc, s, e, [&](const QTextCharFormat& cf) {
        const QStringList families = cf.fontFamilies().toStringList();
        return families.isEmpty() ? def.family() : families.first();
    });
    f.size = common(doc, s, e, [&](const QTextCharFormat& cf) {
        return cf.fontPointSize() > 0 ? cf.fontPointSize() : def.pointSizeF();
    });
    f.color = common(doc, s, e, [](const QTextCharFormat& cf) { return textColor(cf); });
    f.bold = common(doc, s, e, [](const QTextCharFormat& cf) { return cf.fontWeight() >= QFont::Bold; });
    f.italic = common(doc, s, e, [](const QTextCharFormat& cf) { return cf.fontItalic(); });
    f.underline = common(doc, s, e, [](const QTextCharFormat& cf) { return cf.fontUnderline(); });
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
    mergeAt(content_.settled().cursor, f);
}

void RichTextBox::setSelectionSize(double points)
{
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeAt(content_.settled().cursor, f);
}

void RichTextBox::setSelectionColor(const QColor& color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeAt(content_.settled().cursor, f);
}

void RichTextBox::setSelectionBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeAt(content_.settled().cursor, f);
}

void RichTextBox::setSelectionItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeAt(content_.settled().cursor, f);
}

void RichTextBox::setSelectionUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeAt(content_.settled().cursor, f);
}

void RichTextBox::beginBulkEdit(BulkEdit kind)
{
    QTextDocument& doc = content_.settled().doc;
    if (bulkDepth_++ == 0) {
        bulkFormatsOnly_ = true;
        bulkCursor_ = QTextCursor(&doc);
        bulkCursor_.beginEditBlock();
    }
    bulkFormatsOnly_ = bulkFormatsOnly_ && kind == BulkEdit::FormatsOnly;
}

void RichTextBox::endBulkEdit()
{
    if (bulkDepth_ == 1)
        bulkCursor_.endEditBlock(); // the document reports the edit while the depth still counts it
    if (bulkDepth_ > 0)
        --bulkDepth_;
}

void RichTextBox::setBold(int start, int length, bool on)
{
    const int last = this->length();
    start = std::clamp(start, 0, last);
    const int end = std::clamp(start + length, start, last);
    if (start == end)
        return;
    if (!on && start == 0 && end == last)
        content_.dropBoldPutOff(); // all bold goes: none need be set first
    beginBulkEdit(BulkEdit::FormatsOnly);
    QTextCursor c = bulkCursor_;
    c.setPosition(toDocument(start, true));
    c.setPosition(toDocument(end, false), QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    c.mergeCharFormat(f);
    endBulkEdit();
}

namespace {
// Sorts runs and makes those that overlap or touch one run: bold on both is bold on the whole.
void mergeRuns(std::vector<RichTextBox::Run>& runs)
{
    std::sort(runs.begin(), runs.end());
    size_t kept = 0;
    for (const RichTextBox::Run& run : runs) {
        if (run.first >= run.second)
            continue;
        if (kept > 0 && run.first <= runs[kept - 1].second)
            runs[kept - 1].second = std::max(runs[kept - 1].second, run.second);
        else
            runs[kept++] = run;
    }
    runs.resize(kept);
}
} // namespace

// The box is shown when a window laid its document out.
void RichTextBox::addBold(std::vector<Run> runs)
{
    if (runs.empty())
        return;
    if (content_.shownInWindow())
        applyBold(std::move(runs));
    else
        content_.putOffBold(runs, length());
}

std::vector<RichTextBox::Run> RichTextBox::mergedBoldPutOff() const
{
    std::vector<Run> runs = content_.boldPutOff();
    mergeRuns(runs);
    const int last = length();
    std::erase_if(runs, [last](Run& run) {
        run = {std::max(run.first, 0), std::min(run.second, last)};
        return run.first >= run.second;
    });
    return runs;
}

void RichTextBox::Content::putOffBold(const std::vector<Run>& runs, int textLength)
{
    bold_.insert(bold_.end(), runs.cbegin(), runs.cend());
    // Presses that mark the same characters again add nothing new: once the runs outnumber what
    // the text can hold apart, they are merged, so a box used for long keeps a bounded list.
    if (bold_.size() > size_t(textLength) / 2 + 64)
        mergeRuns(bold_);
}

// The runs go in one bulk edit of formats alone, in document order, a block at a time: each
// part of a run gets the format it has plus bold, set whole (cheaper than merging bold in,
// which Qt does fragment by fragment), and parts already bold are left alone.
void RichTextBox::applyBold(std::vector<Run> runs)
{
    QTextDocument& doc = content_.settled().doc;
    mergeRuns(runs);
    const int last = length();
    struct Piece {
        int start, end;
        int format; // index in the document's formats
    };
    std::vector<Piece> pieces;
    // The bold form of each format met, made once: a new format costs Qt a lookup by content.
    QHash<int, std::optional<QTextCharFormat>> boldOf;
    const auto boldFormat = [&](int format) -> std::optional<QTextCharFormat> {
        auto found = boldOf.constFind(format);
        if (found != boldOf.constEnd())
            return *found;
        QTextCharFormat bold = doc.allFormats().at(format).toCharFormat();
        if (bold.fontWeight() >= QFont::Bold || bold.isImageFormat()) // already bold, or a picture
            return *boldOf.insert(format, std::nullopt);
        bold.setFontWeight(QFont::Bold);
        return *boldOf.insert(format, bold);
    };
    beginBulkEdit(BulkEdit::FormatsOnly);
    QTextCursor cursor(&doc);
    QTextBlock block;
    int blockEnd = -1; // the current block's paragraph mark
    size_t k = 0;
    std::optional<Progress> progress;
    if (Progress::reporting() && runs.size() > 4096)
        progress.emplace(QString());
    size_t done = 0;
    for (const Run& run : runs) {
        if (progress && ++done % 4096 == 0)
            progress->advance(qint64(done), qint64(runs.size()));
        const int start = std::clamp(run.first, 0, last);
        const int end = std::clamp(run.second, start, last);
        if (start == end)
            continue;
        // A run counts plain-text characters; the document also holds the pictures.
        const int runEnd = toDocument(end, false);
        for (int from = toDocument(start, true); from < runEnd;) {
            if (from > blockEnd) {
                block = doc.findBlock(from);
                blockEnd = block.position() + block.length() - 1;
                // The block's fragments as they are before this block is changed; they follow one
                // another from the block's start (asking a fragment its position walks the tree).
                pieces.clear();
                int at = block.position();
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    pieces.push_back({at, at + f.length(), f.charFormatIndex()});
                    at += f.length();
                }
                k = 0;
            }
            while (k < pieces.size() && pieces[k].end <= from)
                ++k;
            if (k == pieces.size()) { // the paragraph mark
                from = blockEnd + 1;
                continue;
            }
            const Piece& piece = pieces[k];
            const int to = std::min(runEnd, piece.end);
            if (const std::optional<QTextCharFormat> bold = boldFormat(piece.format)) {
                cursor.setPosition(from);
                cursor.setPosition(to, QTextCursor::KeepAnchor);
                cursor.setCharFormat(*bold);
            }
            from = to;
        }
    }
    endBulkEdit();
}

std::optional<Qt::Alignment> RichTextBox::alignment() const
{
    const auto& [doc, cursor] = content_.textSettled();
    const int s = cursor.selectionStart(), e = cursor.selectionEnd();
    std::optional<Qt::Alignment> result;
    for (QTextBlock b = doc.findBlock(s); b.isValid(); b = b.next()) {
        const Qt::Alignment a = shownAlignment(b.blockFormat().alignment());
        if (!result)
            result = a;
        else if (*result != a)
            return std::nullopt;
        if (b.position() + b.length() > e)
            break;
    }
    return result.value_or(Qt::AlignLeft);
}

void RichTextBox::setAlignment(Qt::Alignment alignment)
{
    QTextBlockFormat f;
    f.setAlignment(shownAlignment(alignment));
    content_.textSettled().cursor.mergeBlockFormat(f);
}

QList<int> RichTextBox::tabStops() const
{
    QList<int> stops;
    for (const QTextOption::Tab& tab : content_.textSettled().cursor.blockFormat().tabPositions())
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
    content_.textSettled().cursor.mergeBlockFormat(f);
}

void RichTextBox::insertText(const QString& text)
{
    QTextCursor& cursor = content_.settled().cursor;
    cursor.beginEditBlock();
    const QStringList paragraphs = linefeeds::fromLineEnds(text).split(QLatin1Char('\n'));
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
        if (!paragraphs[i].isEmpty())
            cursor.insertText(paragraphs[i]);
    }
    cursor.endEditBlock();
    Q_EMIT selectionChanged();
}

void RichTextBox::insertPicture(const QImage& image, const QSizeF& displaySizePoints)
{
    auto& [doc, cursor] = content_.settled();
    if (image.isNull())
        return;
    // Display sizes are given in points; the document keeps them in twips.
    const QSizeF twips = displaySizePoints.isValid() ? displaySizePoints * 20.0 : QSizeF();
    QTextImageFormat f = rtf::addPicture(doc, image, twips);
    cursor.insertImage(f);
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

// The table a block stands in, the outermost where tables are nested; none in the root frame.
QTextTable* outermostTable(const QTextBlock& block)
{
    QTextTable* table = QTextCursor(block).currentTable();
    while (table) {
        auto* outer = qobject_cast<QTextTable*>(table->parentFrame());
        if (!outer)
            break;
        table = outer;
    }
    return table;
}

// The layout puts a line that it moves to the next page at that page's top, give or take the
// rounding of its fixed-point positions (most of a device pixel, a hundred pages down). A line that
// starts less than kPageEdge device pixels above a page's top is that page's: each page paints the
// lines that reach more than kPageEdge into it, and the next part starts with them.
constexpr double kPageEdge = 1.0;

// The page a line that starts at `y` is on.
int pageAt(double y, double pageHeight) { return int((y + kPageEdge) / pageHeight); }

// Each paragraph of a document to print keeps its shaped text once laid out, so that painting it
// does not shape it again.
void keepShapedText(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
}

// Lays a document to print out (again) on pages of `page`, in the device's own pixels. Set on a
// whole document, the page starts a layout by steps, and Qt's steps can lose a page break where one
// ends: the document is laid out again in one pass after.
void layOutFor(QTextDocument& doc, QPaintDevice* device, const QSizeF& page)
{
    keepShapedText(doc);
    doc.documentLayout()->setPaintDevice(device);
    doc.setPageSize(page);
    doc.pageCount();                                // lays the whole document out, by steps
    doc.markContentsDirty(0, doc.characterCount()); // and again in one pass, with every page break
}

// Qt paints the last line above a page's top with the page (out of sight, but a PDF's text keeps
// it), so a paragraph that runs on from one page to the next would have its line before the break
// in the text of both pages. Such a paragraph is painted line by line from its second page on
// (runOnParagraphs, paintPages), which needs no second layout; not one whose own background or rule
// Qt paints round all its lines, nor one in a table's cell (Qt lays a cell that runs over pages out
// as if its paragraphs did not).
bool paintedByLines(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.background().style() == Qt::NoBrush
           && !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) && !QTextCursor(block).currentTable();
}

// In the copy to print, a paragraph that runs on over a page break and is not painted by lines
// becomes two at each break: the part before ends without its spacing after, the part after starts
// without indent or spacing before. The lines stay where they were; the splits go in from the end,
// in one pass, and the copy is laid out again. Gives the positions of the splits that added a
// character (a split at a line break takes the break's place), ascending, as they were before the
// splits went in.
std::vector<int> splitAtPageBreaks(QTextDocument& copy, double pageHeight, QPaintDevice* device)
{
    QAbstractTextDocumentLayout* layout = copy.documentLayout();
    std::vector<int> splits;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() < 2)
            continue;
        const double top = layout->blockBoundingRect(block).top();
        int page = pageAt(top + lines->lineAt(0).y(), pageHeight);
        for (int i = 1; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const int linePage = pageAt(top + line.y(), pageHeight);
            if (linePage != page && !paintedByLines(block))
                splits.push_back(block.position() + line.textStart());
            page = linePage;
        }
    }
    std::vector<int> added;
    if (splits.empty())
        return added;
    // The splits go in with no layout to follow them, and the copy is laid out again once after.
    copy.setDocumentLayout(nullptr);
    QTextCursor cursor(&copy);
    cursor.beginEditBlock();
    for (auto at = splits.crbegin(); at != splits.crend(); ++at) {
        cursor.setPosition(*at);
        // A line that a line break (not the width) ended: the new paragraph takes the break's place,
        // or the part before would end in one more, empty, line.
        if (copy.characterAt(*at - 1) == QChar(QChar::LineSeparator))
            cursor.deletePreviousChar();
        else
            added.push_back(*at);
        QTextBlockFormat before = cursor.blockFormat();
        QTextBlockFormat after = before;
        before.setBottomMargin(0);
        after.setTopMargin(0);
        after.setTextIndent(0);
        cursor.setBlockFormat(before);
        cursor.insertBlock(after);
    }
    cursor.endEditBlock();
    layOutFor(copy, device, copy.pageSize());
    std::reverse(added.begin(), added.end());
    return added;
}

// Qt's text layout places lines in fixed point (26.6 bits): a document taller than 2^25 device
// pixels, some 2,700 pages at a PDF's 1200 dpi, wraps around to nothing. So the copy is laid out
// and painted a part at a time, each part a document of its own far below that height: at most
// kPartCharacters characters and kPartParagraphs paragraphs (a picture counting as many).
constexpr int kPartCharacters = 128 * 1024;
constexpr int kPartParagraphs = 4096;
constexpr int kParagraphsPerPicture = 64;

// Where a document shows pictures and the names of those pictures, found in one pass over its
// pieces of text.
struct PrintedPictures {
    std::vector<int> positions; // of every picture's character, in order
    QList<QUrl> names;          // each once

    // How many pictures stand in [from, to).
    int countIn(int from, int to) const
    {
        return int(std::lower_bound(positions.begin(), positions.end(), to)
                   - std::lower_bound(positions.begin(), positions.end(), from));
    }
};

PrintedPictures picturesOf(const QTextDocument& doc)
{
    // Which formats (by index) are pictures': a piece's format index is cheap, its format is not.
    const QList<QTextFormat> formats = doc.allFormats();
    std::vector<bool> isPicture(size_t(formats.size()));
    for (qsizetype i = 0; i < formats.size(); ++i)
        isPicture[size_t(i)] = formats[i].isImageFormat();
    PrintedPictures pictures;
    QSet<QString> seen;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const auto format = size_t(fragment.charFormatIndex());
            if (format >= isPicture.size() || !isPicture[format])
                continue;
            const int at = fragment.position();
            for (int i = 0; i < fragment.length(); ++i)
                pictures.positions.push_back(at + i);
            const QString name = fragment.charFormat().toImageFormat().name();
            if (!seen.contains(name)) {
                seen.insert(name);
                pictures.names << QUrl(name);
            }
        }
    }
    return pictures;
}

// Where the part that starts at `from` of `whole` ends: its size reached (inside a paragraph when
// that is long), never inside a table.
int partEnd(const QTextDocument& whole, int from, const PrintedPictures& pictures)
{
    const int end = whole.characterCount() - 1;
    const int limit = from + kPartCharacters;
    int paragraphs = 0;
    for (QTextBlock block = whole.findBlock(from); block.isValid(); block = block.next()) {
        ++paragraphs;
        const int blockEnd = block.position() + block.length();
        const int weight = paragraphs + kParagraphsPerPicture * pictures.countIn(from, std::min(blockEnd, limit));
        if (blockEnd - from < kPartCharacters && weight < kPartParagraphs)
            continue;
        int at = std::clamp(std::min(blockEnd, limit), from + 1, end);
        if (const QTextTable* table = outermostTable(block))
            at = std::max(at, table->lastPosition() + 1);
        return std::min(at, end);
    }
    return end;
}

// The characters [from, to) of a document, with their formats. A cursor that moves works out
// where it stands on its line; in a paragraph not laid out (a document no window shows) Qt first
// breaks the whole paragraph into runs for that, and keeps them: on one paragraph of ten
// megabytes some 80 ms and 70 MB. Inside an edit block a cursor leaves that for later. The block
// changes nothing: the document's signals wait it out and its modified state is put back (with
// no undo, closing a block marks a document modified).
QTextDocumentFragment fragmentOf(const QTextDocument& whole, int from, int to)
{
    auto& doc = const_cast<QTextDocument&>(whole); // only read through
    const bool modified = doc.isModified();
    const QSignalBlocker quiet(&doc);
    QTextCursor range(&doc);
    range.beginEditBlock();
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    QTextDocumentFragment fragment(range);
    range.endEditBlock();
    if (doc.isModified() != modified)
        doc.setModified(modified);
    return fragment;
}

// The characters [from, to) of `whole` as a document of their own, with its formats, pictures and
// page. A part that begins inside a paragraph begins as that paragraph's continuation: no indent,
// no spacing before.
std::unique_ptr<QTextDocument> partOf(const QTextDocument& whole, int from, int to, const QList<QUrl>& pictures,
                                      QPagedPaintDevice* device, const QSizeF& page)
{
    auto part = std::make_unique<QTextDocument>();
    part->setUndoRedoEnabled(false);
    part->setDefaultFont(whole.defaultFont());
    part->setDefaultTextOption(whole.defaultTextOption());
    part->setIndentWidth(whole.indentWidth());
    part->setUseDesignMetrics(whole.useDesignMetrics());
    part->rootFrame()->setFrameFormat(whole.rootFrame()->frameFormat());
    for (const QUrl& name : pictures)
        part->addResource(QTextDocument::ImageResource, name, whole.resource(QTextDocument::ImageResource, name));
    // The page's margins are the only ones: the text runs from margin to margin, as in a word
    // processor (a document's own margin, the border a view keeps round the text, would narrow
    // every line and page).
    part->setDocumentMargin(0);
    // Laid out in the device's own pixels, so that a line is as high and a word as wide as the
    // font says on paper (as in a word processor), not rounded to a screen's pixels. The layout,
    // made for the device and the page, is in place before the text goes in, so that the text is
    // laid out once, in one pass (see layOutFor).
    part->setPageSize(QSizeF(0, 0)); // no page yet: nothing to lay out
    part->documentLayout()->setPaintDevice(device);
    part->setPageSize(page);
    // A fragment drops the format of the paragraph it starts in: the paragraph it goes into has it.
    const QTextBlock first = whole.findBlock(from);
    QTextBlockFormat format = first.blockFormat();
    if (from > first.position()) {
        format.setTopMargin(0);
        format.setTextIndent(0);
    }
    QTextCursor into(part.get());
    into.setBlockFormat(format);
    into.setBlockCharFormat(first.charFormat());
    into.beginEditBlock();
    into.insertFragment(fragmentOf(whole, from, to));
    keepShapedText(*part);
    into.endEditBlock(); // lays the part out
    // A part that starts with a table keeps the empty paragraph before it as it was.
    into.setPosition(0);
    if (into.currentTable()) {
        into.setBlockFormat({});
        into.setBlockCharFormat({});
    }
    return part;
}

// The position in a part, before splitAtPageBreaks() split it at `splits`, of `position` after.
int beforeSplits(int position, const std::vector<int>& splits)
{
    int count = 0;
    while (count < int(splits.size()) && splits[size_t(count)] + count < position)
        ++count;
    return position - count;
}

// Where the next part starts, as a position of this part (laid out on pages `pageHeight` high): the
// top of its last page (inside a paragraph that runs on over it), which the next part lays out
// again with what follows, so that the page breaks fall where one layout of the whole would put
// them. A table that runs onto that page moves the start to the top of the page it starts on. No
// start (the part is painted whole) when that leaves nothing of this part to paint before it.
std::optional<int> nextPartStart(const QTextDocument& part, qreal pageHeight, int* pagesBefore)
{
    const QAbstractTextDocumentLayout* layout = part.documentLayout();
    int page = part.pageCount() - 1;
    for (;;) {
        if (page <= 0)
            return std::nullopt;
        const qreal top = page * pageHeight;
        // The first paragraph of the root frame at or below the page's top, and what comes before it.
        std::optional<int> start;
        bool moved = false;
        for (QTextBlock block = part.lastBlock(); block.isValid(); block = block.previous()) {
            QTextTable* table = outermostTable(block);
            QRectF r = table ? layout->frameBoundingRect(table) : layout->blockBoundingRect(block);
            // A paragraph's first line may have moved down to the next page, below where it starts.
            if (!table && block.layout() && block.layout()->lineCount() > 0)
                r.setTop(r.top() + block.layout()->lineAt(0).y());
            if (r.top() >= top - kPageEdge) {
                start = table ? table->firstPosition() - 1 : block.position();
                if (table)
                    block = part.findBlock(table->firstPosition());
                continue;
            }
            if (table && r.bottom() > top + kPageEdge) {
                page = int(r.top() / pageHeight); // the table runs over the break
                moved = true;
            } else if (!table && block.layout()) {
                // A paragraph that runs on over the break: the next part starts inside it, with its
                // first line on the page.
                const QTextLayout* lines = block.layout();
                const double origin = layout->blockBoundingRect(block).top();
                for (int i = 1; i < lines->lineCount(); ++i) {
                    if (origin + lines->lineAt(i).y() >= top - kPageEdge) {
                        start = block.position() + lines->lineAt(i).textStart();
                        break;
                    }
                }
            }
            break;
        }
        if (moved)
            continue;
        *pagesBefore = page;
        return start;
    }
}

// A paragraph that runs on over pages, where its lines are painted from (the layout's origin in
// the document) and the pages it starts and ends on.
struct RunOnParagraph {
    QTextBlock block;
    QPointF origin;
    int firstPage;
    int lastPage;
};

// The paragraphs of a laid-out document that runs on over pages, in the order of their first page.
std::vector<RunOnParagraph> runOnParagraphs(const QTextDocument& doc, double pageHeight)
{
    std::vector<RunOnParagraph> found;
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() < 2)
            continue;
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        const int first = pageAt(origin.y() + lines->lineAt(0).y(), pageHeight);
        const int last = pageAt(origin.y() + lines->lineAt(lines->lineCount() - 1).y(), pageHeight);
        if (last > first && paintedByLines(block))
            found.push_back({block, origin, first, last});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const RunOnParagraph& a, const RunOnParagraph& b) { return a.firstPage < b.firstPage; });
    return found;
}

// Paints the pages [0, count) of a part laid out on `page`, each on a page of the device of its own
// (the first on the device's current page while `firstPage` holds). False when a page could not
// be added or the user cancelled (then `cancelled` is set).
bool paintPages(QTextDocument& part, const QSizeF& page, int count, QPagedPaintDevice* device, QPainter& painter,
                const std::function<bool()>& goOn, bool& firstPage, bool& cancelled)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    const std::vector<RunOnParagraph> runOn = runOnParagraphs(part, page.height());
    std::size_t nextRunOn = 0;
    std::vector<const RunOnParagraph*> runningOn; // those that started on an earlier page
    for (int index = 0; index < count; ++index) {
        if (!goOn()) {
            cancelled = true;
            return false;
        }
        if (!firstPage && !device->newPage())
            return false;
        firstPage = false;
        std::erase_if(runningOn, [index](const RunOnParagraph* p) { return p->lastPage < index; });
        for (const RunOnParagraph* p : runningOn)
            QTextBlock(p->block).setVisible(false);
        const QRectF view(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        // The lines to paint: those on this page. A line the layout moved to the next page
        // starts at this page's end (and this page's first line where the last page's ended);
        // kPageEdge less on either side leaves each to its own page.
        context.clip = view.adjusted(0, kPageEdge, 0, -kPageEdge);
        part.documentLayout()->draw(&painter, context);
        painter.setPen(Qt::black);
        for (const RunOnParagraph* p : runningOn) {
            QTextBlock(p->block).setVisible(true);
            const QTextLayout* lines = p->block.layout();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                if (pageAt(p->origin.y() + line.y(), page.height()) == index)
                    line.draw(&painter, p->origin);
            }
        }
        painter.restore();
        for (; nextRunOn < runOn.size() && runOn[nextRunOn].firstPage <= index; ++nextRunOn)
            runningOn.push_back(&runOn[nextRunOn]);
    }
    return true;
}

// Lays the document out on the pages of `layout` and paints it page by page, without page numbers,
// a part at a time (each part a copy: the document itself stays as it is). Every step that can
// fail is checked: a painter that cannot begin (no printer, an unwritable file), a page that cannot
// be added, or a device that fails when the job is closed.
bool printPaged(const QTextDocument& doc, const QPageLayout& layout, QPagedPaintDevice* device, QString* error,
                const std::function<void()>& abandon)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The document's paper and margins; a device that cannot take them keeps its own.
    device->setPageLayout(layout);
    const QSizeF points = device->pageLayout().paintRect(QPageLayout::Point).size();
    const QSizeF page(points.width() * device->logicalDpiX() / 72.0, points.height() * device->logicalDpiY() / 72.0);
    if (page.isEmpty())
        return fail(QStringLiteral("The printer reports a page with no room to print on."));
    const PrintedPictures pictures = picturesOf(doc);

    Progress progress(QStringLiteral("Printing the pages..."));
    const int total = std::max(1, doc.characterCount() - 1);
    if (!progress.advance(0, total))
        return false;
    QPainter painter;
    if (!painter.begin(device))
        return fail(QStringLiteral("The printer could not be started."));
    bool firstPage = true;
    bool cancelled = false;
    for (int from = 0;;) {
        const int to = partEnd(doc, from, pictures);
        const bool last = to >= doc.characterCount() - 1;
        const std::unique_ptr<QTextDocument> part = partOf(doc, from, to, pictures.names, device, page);
        const std::vector<int> splits = splitAtPageBreaks(*part, page.height(), device);
        int pages = qMax(1, part->pageCount());
        std::optional<int> next;
        if (!last) {
            next = nextPartStart(*part, page.height(), &pages);
            if (!next)
                pages = qMax(1, part->pageCount());
        }
        const int nextFrom = next ? from + beforeSplits(*next, splits) : to;
        int painted = 0;
        const auto goOn = [&] { return progress.advance(from + qint64(nextFrom - from) * painted++ / pages, total); };
        if (!paintPages(*part, page, pages, device, painter, goOn, firstPage, cancelled)) {
            if (cancelled && abandon)
                abandon();
            painter.end();
            return cancelled ? false : fail(QStringLiteral("The printer could not start a new page."));
        }
        if (last)
            break;
        from = std::max(nextFrom, from + 1);
    }
    progress.advance(total, total);
    if (!painter.end())
        return fail(QStringLiteral("The printer did not accept the document."));
    return true;
}

} // namespace

QPageLayout RichTextBox::page() const { return worksheetpage::pageOf(content_.object()); }

void RichTextBox::setPage(const QPageLayout& page) { worksheetpage::setPage(content_.object(), page); }

bool RichTextBox::printAll(QPagedPaintDevice* device, QString* error, const std::function<void()>& abandon) const
{
    if (!device) {
        if (error)
            *error = QStringLiteral("No printer was given.");
        return false;
    }
    return printPaged(content_.settled().doc, page(), device, error, abandon);
}

bool RichTextBox::print(QPagedPaintDevice* device, QString* error, const std::function<void()>& abandon) const
{
    if (!device) {
        if (error)
            *error = QStringLiteral("No printer was given.");
        return false;
    }
    const auto& [doc, cursor] = content_.settled();
    if (!cursor.hasSelection())
        return printAll(device, error, abandon);
    // A selection goes through RTF, which brings its pictures along.
    RichTextBox copy;
    copy.document()->setDefaultFont(doc.defaultFont());
    copy.loadRtf(selectionRtf());
    return printPaged(*copy.document(), page(), device, error, abandon);
}

namespace {

// The format of a document's first piece of text: most of a passage is in it.
std::optional<int> firstTextFormatIndex(const QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.length() == 1)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormatIndex();
        }
    }
    return std::nullopt;
}

} // namespace

// The text goes in at once, in the format of its first piece and the paragraph format of its
// first paragraph (a document with tables as Qt copies it); then every piece and paragraph formatted otherwise gets its own format, and so
// does every paragraph whose own character format (its mark, all an empty paragraph has) differs.
// A plain passage costs one insertion, a marked one an insertion and a format change per mark.
void RichTextBox::copyDocument(const QTextDocument& source)
{
    Held& held = content_.settled();
    QTextDocument& doc = held.doc;
    QTextCursor& cursor = held.cursor;
    // Pictures are resources of their document; the copy shows them under names of its own.
    QHash<QString, QTextImageFormat> renamed;
    auto pictureCopy = [&](const QTextImageFormat& image) {
        auto found = renamed.constFind(image.name());
        if (found != renamed.constEnd())
            return *found;
        const rtf::StoredPicture stored = rtf::picture(source, image);
        QTextImageFormat copy = image;
        copy.setName(rtf::addPicture(doc, stored.image, stored.sizeTwips, stored.encoded).name());
        return *renamed.insert(image.name(), copy);
    };

    // The text goes in in the formats most of it has; the rest gets its own format afterwards.
    // Formats are kept once per document, so a piece or paragraph in one of them has its index.
    QHash<int, int> paragraphsOf, marksOf; // format index: paragraphs in it
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        ++paragraphsOf[block.blockFormatIndex()];
        ++marksOf[block.charFormatIndex()];
    }
    const auto mostUsed = [](const QHash<int, int>& counts) { // never empty: a document has a paragraph
        return std::max_element(counts.cbegin(), counts.cend()).key();
    };
    const QList<QTextFormat> formats = source.allFormats();
    const int paragraphFormatIndex = mostUsed(paragraphsOf);
    const QTextBlockFormat paragraphFormat = formats.at(paragraphFormatIndex).toBlockFormat();
    // The format of the first piece of text; a document of empty paragraphs has its marks'.
    const std::optional<int> firstText = firstTextFormatIndex(source);
    const int textFormatIndex = firstText ? *firstText : mostUsed(marksOf);
    const QTextCharFormat textFormat = formats.at(textFormatIndex).toCharFormat();
    cursor.setBlockFormat(paragraphFormat);
    const int start = cursor.position();
    // A long document is copied a piece at a time, telling the work it is part of how far it has
    // got: first its text, then its formats.
    std::optional<Progress> progress;
    const qint64 steps = 2 * qint64(source.characterCount());
    if (Progress::reporting() && source.characterCount() > kReportEvery)
        progress.emplace(QString());
    if (source.rootFrame()->childFrames().isEmpty()) {
        insertInPieces(cursor, source.toRawText(), textFormat, [&](qsizetype inserted) {
            if (progress)
                progress->advance(inserted, steps);
        });
    } else { // as text a table's marks would become paragraph breaks: Qt copies the tables
        cursor.insertFragment(QTextDocumentFragment(&source));
    }

    QTextCursor range(&doc);
    int position = 0; // of the block in the source (asking a block its position walks the tree)
    int reported = 0;
    for (QTextBlock block = source.begin(); block.isValid(); position += block.length(), block = block.next()) {
        if (progress && position - reported >= kReportEvery) {
            reported = position;
            progress->advance(source.characterCount() + position, steps);
        }
        if (block.blockFormatIndex() != paragraphFormatIndex) {
            range.setPosition(start + position);
            range.setBlockFormat(block.blockFormat());
        }
        // The paragraph's own character format: an empty paragraph's height, and the format of
        // what is typed into it.
        if (block.charFormatIndex() != textFormatIndex) {
            range.setPosition(start + position);
            range.setBlockCharFormat(block.charFormat());
        }
        if (block.length() == 1)
            continue; // no text
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            if (piece.charFormatIndex() == textFormatIndex)
                continue;
            const int at = start + piece.position();
            const QTextCharFormat format = piece.charFormat();
            range.setPosition(at);
            range.setPosition(at + piece.length(), QTextCursor::KeepAnchor);
            range.setCharFormat(format.isImageFormat() ? pictureCopy(format.toImageFormat()) : format);
        }
    }
}

void RichTextBox::insertDocument(const RichTextBox& from)
{
    QTextCursor& cursor = content_.settled().cursor;
    // Reported as part of the work under way, if any: the text, then its bold (when it is set now).
    const bool boldNow = !from.content_.boldPutOff().empty() && content_.shownInWindow();
    std::optional<Progress> progress;
    if (Progress::reporting()) {
        progress.emplace(QString());
        progress->part(0, boldNow ? 0.7 : 1);
    }
    int plainStart = 0;
    if (const StyledText* text = from.content_.textPutOff()) {
        // A text the source put off goes in as the source would hold it: in its formats, or plain
        // in its default format in a paragraph without a format of its own.
        if (text->text.isEmpty())
            return;
        cursor.setBlockFormat(QTextBlockFormat());
        plainStart = toPlain(cursor.position());
        from.insertStyled(cursor, *text);
    } else {
        // The source's document as it stands: the bold it put off stays put off there.
        const QTextDocument& source = from.content_.textSettled().doc;
        if (source.isEmpty())
            return;
        plainStart = toPlain(cursor.position());
        copyDocument(source);
    }
    // Bold the source put off goes onto the copy; the source keeps it for its own next use.
    if (!from.content_.boldPutOff().empty()) {
        std::vector<Run> runs = from.content_.boldPutOff();
        for (Run& run : runs)
            run = {run.first + plainStart, run.second + plainStart};
        if (progress && boldNow)
            progress->part(0.7, 1);
        addBold(std::move(runs)); // put off in its turn where no window shows this box
    }
}
