#include "platform/rtf/RtfWriter.h"

#include "platform/Progress.h"
#include "platform/TextDecoding.h"
#include "platform/Twips.h"
#include "platform/WorksheetPage.h"
#include "platform/rtf/DocumentPictures.h"
#include "platform/rtf/RtfCodePage.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>

#include <array>
#include <cmath>
#include <optional>

namespace rtf {

namespace {

// How many characters are written between reports of how far the writing has got.
constexpr int kReportEvery = 256 * 1024;

constexpr char kHex[] = "0123456789abcdef";

// The word brings its own backslash and nothing is added after the number. The caller must put a
// delimiter before any text, or \fs24 followed by the text 5 would read as \fs245.
void appendNumber(QByteArray& out, const char* word, long long n)
{
    out += word;
    out += QByteArray::number(n);
}

int toTwips(double px) { return int(std::lround(twips::fromPxF(px))); }

// How each Windows-1252 byte of text is written: plain, escaped or as \'hh.
const std::array<QByteArray, 256>& byteEscapes()
{
    // Built on first use and shared from then on. The tab has to be tested before the range below
    // 0x20, whose other characters are written as nothing. Byte 0xE9 splits into digits 14 and 9
    // and becomes \'e9.
    static const std::array<QByteArray, 256> table = [] {
        std::array<QByteArray, 256> t;
        for (int b = 0; b < 256; ++b) {
            if (b == '\\' || b == '{' || b == '}')
                t[b] = QByteArray("\\") + char(b);
            else if (b == '\t')
                t[b] = "\\tab ";
            else if (b == 0xA0)
                t[b] = "\\~";
            else if (b < 0x20)
                t[b] = "";
            else if (b < 0x80)
                t[b] = QByteArray(1, char(b));
            else
                t[b] = QByteArray("\\'") + kHex[b >> 4] + kHex[b & 15];
        }
        return t;
    }();
    return table;
}

// The paper and margins, so that a word processor lays the document out on our page.
QByteArray pageWords(const QPageLayout& page)
{
    const worksheetpage::Twips t = worksheetpage::toTwips(page);
    QByteArray out;
    for (const auto& [word, value] :
         {std::pair{"\\paperw", t.paperWidth}, std::pair{"\\paperh", t.paperHeight}, std::pair{"\\margl", t.left},
          std::pair{"\\margr", t.right}, std::pair{"\\margt", t.top}, std::pair{"\\margb", t.bottom}})
        out += word + QByteArray::number(value);
    if (page.orientation() == QPageLayout::Landscape)
        out += "\\landscape";
    return out + '\n';
}

} // namespace

// The character count includes the separator that ends the last block, which is not text to write,
// hence the minus one. An empty document has a count of 1 and gives the range 0 to 0.
QByteArray Writer::write(const QTextDocument& doc) { return write(doc, 0, doc.characterCount() - 1); }

QByteArray Writer::write(const QTextDocument& doc, const std::vector<std::pair<int, int>>& bold)
{
    return write(doc, 0, doc.characterCount() - 1, &bold);
}

QByteArray Writer::write(const QTextDocument& doc, int from, int to) { return write(doc, from, to, nullptr); }

QByteArray Writer::write(const QTextDocument& doc, int from, int to, const std::vector<std::pair<int, int>>* bold)
{
    *this = Writer();
    doc_ = &doc;
    bold_ = bold;
    // A long document reports how far the writing has got to the work it is part of.
    std::optional<Progress> progress;
    if (Progress::reporting() && to - from > kReportEvery)
        progress.emplace(QString());
    progress_ = progress ? &*progress : nullptr;
    const QFont def = doc.defaultFont();
    defaultFamily_ = def.family();
    defaultSize_ = def.pointSizeF() > 0 ? def.pointSizeF() : 12;
    fontIndex(defaultFamily_); // \deff0
    body_.reserve(qsizetype(std::max(to - from, 0)) * 11 / 10 + 64);

    from_ = std::max(from, 0);
    to_ = std::min(to, doc.characterCount() - 1);
    contents(doc.rootFrame()->begin(), doc.rootFrame()->end(), 0);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        appendFontName(out, fonts_[i]);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QRgb c : colors_)
        out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
               + QByteArray::number(qBlue(c)) + ';';
    out += "}\n" + pageWords(worksheetpage::pageOf(doc)) + "\\viewkind4\\uc1\n";
    out += body_;
    out += "}\n";
    body_.clear();
    doc_ = nullptr;
    progress_ = nullptr;
    return out;
}

namespace {

void appendDepth(QByteArray& out, int depth)
{
    if (depth >= 1)
        out += "\\intbl";
    if (depth >= 2)
        appendNumber(out, "\\itap", depth);
}

} // namespace

// The blocks and tables of the document or of a cell (depth 1 for a table's cells, 2 for a
// table's in one of them ...) that lie in the range: \par between paragraphs and before a
// table (the reader gives that break to the table), none after the last.
void Writer::contents(QTextFrame::iterator it, const QTextFrame::iterator& end, int depth)
{
    struct Item {
        QTextBlock block;
        const QTextTable* table = nullptr;
    };
    std::vector<Item> items;
    for (; it != end; ++it) {
        if (const QTextFrame* frame = it.currentFrame()) {
            if (const auto* t = qobject_cast<const QTextTable*>(frame)) {
                if (inRange(t->firstPosition() - 1, t->lastPosition()))
                    items.push_back({{}, t});
            } else {
                contents(frame->begin(), frame->end(), depth); // a frame of another kind: its text
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (inRange(block.position(), block.position() + block.length() - 1))
            items.push_back({block, nullptr});
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].table) {
            table(*items[i].table, depth + 1);
            continue;
        }
        const QTextBlock& block = items[i].block;
        const bool beforeTable = i + 1 < items.size() && items[i + 1].table;
        if (beforeTable && depth == 0 && i > 0 && !items[i - 1].table && block.length() == 1)
            continue; // an empty paragraph that ends at a table takes no room: the \par before it is the table's
        if (beforeTable && i == 0 && block.length() == 1) {
            // The empty paragraph Qt keeps before a table at the start of the document or of a
            // cell is the reader's own: written, it would come back as one more.
            const qsizetype mark = body_.size();
            paragraphProperties(block.blockFormat());
            const bool saysNothing = body_.size() == mark;
            body_.truncate(mark);
            if (saysNothing)
                continue;
        }
        paragraph(block, depth);
        if (i + 1 < items.size())
            body_ += "\\par\n";
    }
}

void Writer::paragraph(const QTextBlock& block, int depth)
{
    body_ += "\\pard";
    appendDepth(body_, depth);
    paragraphProperties(block.blockFormat());
    body_ += ' ';

    // The block's text is taken once; its fragments follow one another, so each one's position
    // is counted on from the block's (asking a fragment is a walk up the document's tree), and
    // the run properties of a format are worked out once per write.
    const int blockStart = block.position();
    const QString blockText = block.text();
    if (progress_ && blockStart - reported_ >= kReportEvery) {
        reported_ = blockStart;
        progress_->advance(blockStart - from_, to_ - from_);
    }
    int nextStart = blockStart;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const int fragStart = nextStart;
        nextStart += frag.length();
        const int start = std::max(fragStart, from_);
        const int end = std::min(fragStart + frag.length(), to_);
        if (start >= end)
            continue;
        const RunProps* known = &knownRunProps(frag.charFormatIndex(), frag.charFormat());
        if (known->picture) {
            switchTo(*known);
            const QTextImageFormat image = frag.charFormat().toImageFormat();
            for (int i = start; i < end; ++i)
                picture(image);
            continue;
        }
        if (!bold_) {
            switchTo(*known);
            text(QStringView(blockText).mid(start - blockStart, end - start));
            continue;
        }
        // The piece in and out of the bold runs.
        RunProps boldProps = *known;
        boldProps.bold = true;
        for (int at = start; at < end;) {
            while (nextBold_ < bold_->size() && (*bold_)[nextBold_].second <= at)
                ++nextBold_;
            const bool inBold = nextBold_ < bold_->size() && (*bold_)[nextBold_].first <= at;
            const int until = inBold                      ? std::min(end, (*bold_)[nextBold_].second)
                              : nextBold_ < bold_->size() ? std::min(end, (*bold_)[nextBold_].first)
                                                          : end;
            switchTo(inBold ? boldProps : *known);
            text(QStringView(blockText).mid(at - blockStart, until - at));
            at = until;
        }
    }
    // An empty paragraph has no text to carry a format: its mark (the \par after it) takes the
    // paragraph's own, which sets its height.
    if (block.length() == 1 && !block.charFormat().isImageFormat())
        switchTo(knownRunProps(block.charFormatIndex(), block.charFormat()));
}

const Writer::RunProps& Writer::knownRunProps(int formatIndex, const QTextCharFormat& format)
{
    auto known = runPropsOf_.find(formatIndex);
    if (known == runPropsOf_.end())
        known = runPropsOf_.insert(formatIndex, runPropsOf(format));
    return *known;
}

void Writer::paragraphProperties(const QTextBlockFormat& f)
{
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        body_ += "\\qc";
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        body_ += "\\qr";
    else if (a & Qt::AlignJustify)
        body_ += "\\qj";
    if (f.leftMargin() != 0)
        appendNumber(body_, "\\li", toTwips(f.leftMargin()));
    if (f.rightMargin() != 0)
        appendNumber(body_, "\\ri", toTwips(f.rightMargin()));
    if (f.textIndent() != 0)
        appendNumber(body_, "\\fi", toTwips(f.textIndent()));
    if (f.topMargin() != 0)
        appendNumber(body_, "\\sb", toTwips(f.topMargin()));
    if (f.bottomMargin() != 0)
        appendNumber(body_, "\\sa", toTwips(f.bottomMargin()));
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        body_ += "\\pagebb";
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            body_ += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            body_ += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            body_ += "\\tqdec";
        appendNumber(body_, "\\tx", toTwips(tab.position));
    }
}

namespace {

// The right edge of each column, in twips from the table's left: the columns' own widths when
// all are fixed or all relative, else equal shares of the table's width (a relative width
// counts against `textLine`, the page's line). The edges always rise, and shares end exactly at
// the table's width, so that the widths read back give the same edges.
std::vector<int> columnEdges(const QTextTable& table, int textLine)
{
    const QTextTableFormat f = table.format();
    const int columns = std::max(table.columns(), 1);
    const QTextLength width = f.width();
    int total = textLine;
    if (width.type() == QTextLength::PercentageLength) {
        // Qt's table is that share of the line with its border inside; a word processor's cells
        // span their edges with the borders drawn in the gaps round the text: edges nearer by
        // the borders give the cells' text the width it has here.
        total = int(std::lround(textLine * std::clamp(width.rawValue(), 1.0, 100.0) / 100.0))
                - 2 * toTwips(std::max(f.border(), 0.0));
    } else if (width.type() == QTextLength::FixedLength)
        total = std::max(toTwips(width.rawValue()), columns);
    const QList<QTextLength> widths = f.columnWidthConstraints();
    const auto all = [&](QTextLength::Type type) {
        return widths.size() == columns
               && std::all_of(widths.cbegin(), widths.cend(), [&](const QTextLength& l) { return l.type() == type; });
    };
    double shares = 0; // what the relative widths add up to: shares of the whole table
    for (const QTextLength& l : widths)
        shares += std::max(l.rawValue(), 0.0);
    std::vector<int> edges;
    double sum = 0;
    for (int c = 0; c < columns; ++c) {
        int edge = total * (c + 1) / columns;
        if (all(QTextLength::FixedLength)) {
            edge = (edges.empty() ? 0 : edges.back()) + std::max(toTwips(widths[c].rawValue()), 1);
        } else if (all(QTextLength::PercentageLength) && shares > 0) {
            sum += std::max(widths[c].rawValue(), 0.0);
            edge = int(std::lround(total * sum / shares));
        }
        edges.push_back(edge);
    }
    if (all(QTextLength::FixedLength))
        return edges; // each at least a twip wider than the one before
    // Shares: the last edge is the table's width; columns too narrow for a twip of their own
    // take one, from the right.
    edges.back() = std::max(total, columns);
    for (int c = columns - 2; c >= 0; --c)
        edges[size_t(c)] = std::min(edges[size_t(c)], edges[size_t(c) + 1] - 1);
    for (int c = 0; c < columns; ++c) // only when there are more columns than twips
        edges[size_t(c)] = std::max(edges[size_t(c)], c == 0 ? 1 : edges[size_t(c) - 1] + 1);
    return edges;
}

const char* borderStyleWord(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_Dotted:
        return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed:
        return "\\brdrdash";
    case QTextFrameFormat::BorderStyle_Double:
        return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_DotDash:
        return "\\brdrdashd";
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return "\\brdrdashdd";
    case QTextFrameFormat::BorderStyle_Groove:
        return "\\brdrengrave";
    case QTextFrameFormat::BorderStyle_Ridge:
        return "\\brdremboss";
    case QTextFrameFormat::BorderStyle_Inset:
        return "\\brdrinset";
    case QTextFrameFormat::BorderStyle_Outset:
        return "\\brdroutset";
    default:
        return "\\brdrs";
    }
}

} // namespace

void Writer::table(const QTextTable& t, int depth)
{
    // A word processor takes a table's width from its edges: a table as wide as the line spans
    // the line of the document's page.
    const int textLine = toTwips(worksheetpage::textWidthPixels(worksheetpage::pageOf(*doc_)));
    const std::vector<int> edges = columnEdges(t, textLine);
    const QByteArray cellEnd = depth > 1 ? "\\nestcell " : "\\cell ";
    for (int r = 0; r < t.rows(); ++r) {
        // A row lies in the range when a cell on it does (a row all of whose cells are merged
        // into the ones above is written too: it holds the merged cells' place).
        bool inside = false;
        for (int c = 0; c < t.columns() && !inside; ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            inside = inRange(cell.firstPosition() - 1, cell.lastPosition());
        }
        if (!inside)
            continue;
        const QByteArray definition = rowDefinition(t, r, edges);
        if (depth == 1)
            body_ += definition;
        for (int c = 0; c < t.columns();) {
            const QTextTableCell cell = t.cellAt(r, c);
            const qsizetype before = body_.size();
            if (cell.row() == r)
                contents(cell.begin(), cell.end(), depth);
            if (body_.size() == before) { // a cell merged into the one above, or out of the range
                body_ += "\\pard";
                appendDepth(body_, depth);
                body_ += ' ';
            }
            body_ += cellEnd;
            c += std::max(cell.columnSpan(), 1);
        }
        if (depth == 1)
            body_ += "\\row\n";
        else
            body_ += "{\\*\\nesttableprops " + definition + "\\nestrow}{\\nonesttables\\par}\n";
    }
}

// \trowd and each cell's properties before its right edge: a cell spanning columns ends at
// the last one's edge; one spanning rows is \clvmgf in its first row and \clvmrg below.
QByteArray Writer::rowDefinition(const QTextTable& t, int row, const std::vector<int>& edges)
{
    const QTextTableFormat f = t.format();
    QByteArray out = "\\trowd";
    const int padding = toTwips(f.cellPadding());
    appendNumber(out, "\\trgaph", padding);
    if (padding > 0) { // above and below the text too, as Qt pads a cell (in twips: units 3)
        appendNumber(out, "\\trpaddt", padding);
        appendNumber(out, "\\trpaddb", padding);
        out += "\\trpaddft3\\trpaddfb3";
    }
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        out += "\\trqc";
    else if (a & Qt::AlignRight)
        out += "\\trqr";
    if (f.width().type() == QTextLength::PercentageLength)
        appendNumber(out, "\\trftsWidth2\\trwWidth", std::lround(std::clamp(f.width().rawValue(), 1.0, 100.0) * 50));
    for (int c = 0; c < t.columns();) {
        const QTextTableCell cell = t.cellAt(row, c);
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (cell.row() != row)
            out += "\\clvmrg";
        else if (cell.rowSpan() > 1)
            out += "\\clvmgf";
        for (const int side : {0, 2, 1, 3}) // top, left, bottom, right
            cellBorder(out, format, f, side);
        if (format.background().style() != Qt::NoBrush)
            appendNumber(out, "\\clcbpat", colorIndex(format.background().color()));
        if (format.verticalAlignment() == QTextCharFormat::AlignMiddle)
            out += "\\clvertalc";
        else if (format.verticalAlignment() == QTextCharFormat::AlignBottom)
            out += "\\clvertalb";
        c += std::max(cell.columnSpan(), 1);
        appendNumber(out, "\\cellx", edges[size_t(std::min(c, int(edges.size())) - 1)]);
    }
    return out + '\n';
}

// One side of a cell (0 top, 1 bottom, 2 left, 3 right, as Qt orders them): the cell's own
// border, else the table's.
void Writer::cellBorder(QByteArray& out, const QTextTableCellFormat& cell, const QTextTableFormat& table, int side)
{
    static const char* const kSideWord[] = {"\\clbrdrt", "\\clbrdrb", "\\clbrdrl", "\\clbrdrr"};
    double width = table.border();
    auto style = table.borderStyle();
    QBrush brush = table.borderBrush();
    if (cell.hasProperty(QTextFormat::TableCellTopBorder + side)) {
        width = cell.doubleProperty(QTextFormat::TableCellTopBorder + side);
        if (cell.hasProperty(QTextFormat::TableCellTopBorderStyle + side))
            style = QTextFrameFormat::BorderStyle(cell.intProperty(QTextFormat::TableCellTopBorderStyle + side));
        if (cell.hasProperty(QTextFormat::TableCellTopBorderBrush + side))
            brush = cell.brushProperty(QTextFormat::TableCellTopBorderBrush + side);
    }
    if (width <= 0 || style == QTextFrameFormat::BorderStyle_None)
        return;
    out += kSideWord[side];
    out += borderStyleWord(style);
    appendNumber(out, "\\brdrw", std::clamp(toTwips(width), 1, 255));
    if (brush.style() != Qt::NoBrush)
        appendNumber(out, "\\brdrcf", colorIndex(brush.color()));
}

// Besides reading the format, this registers its font and colour, so any format passed here adds
// to the tables in the header.
Writer::RunProps Writer::runPropsOf(const QTextCharFormat& f)
{
    RunProps p;
    p.picture = f.isImageFormat();
    const QStringList families = f.fontFamilies().toStringList();
    p.font = fontIndex(families.isEmpty() || families.first().isEmpty() ? defaultFamily_ : families.first());
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize_;
    // RTF sizes are in half points, so 10.5 points become 21.
    p.halfPoints = int(std::lround(size * 2));
    p.color = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                  ? colorIndex(f.foreground().color())
                  : 0;
    // RTF has just bold on or off; weights below Bold, such as DemiBold, are written as not bold.
    p.bold = f.fontWeight() >= QFont::Bold;
    p.italic = f.fontItalic();
    p.underline = underlineOf(f);
    p.capitals = f.fontCapitalization();
    if (p.capitals != QFont::AllUppercase && p.capitals != QFont::SmallCaps)
        p.capitals = QFont::MixedCase; // RTF has no words for the others
    p.strike = f.fontStrikeOut();
    p.vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                 : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1
                                                                            : 0;
    return p;
}

// Writes only the words for properties that changed. Since they are compared with what was last
// written, all character formatting in the body has to go through here, or the record and the
// output would drift apart.
void Writer::switchTo(const RunProps& p)
{
    const qsizetype before = body_.size();
    if (p.font != current_.font)
        appendNumber(body_, "\\f", p.font);
    if (p.halfPoints != current_.halfPoints)
        appendNumber(body_, "\\fs", p.halfPoints);
    if (p.color != current_.color)
        appendNumber(body_, "\\cf", p.color);
    if (p.bold != current_.bold)
        body_ += p.bold ? "\\b" : "\\b0";
    if (p.italic != current_.italic)
        body_ += p.italic ? "\\i" : "\\i0";
    if (p.underline != current_.underline) {
        body_ += '\\';
        body_ += underlineWord(p.underline);
    }
    if (p.capitals != current_.capitals) {
        // Small and full capitals are separate switches in RTF, so the old one is turned off
        // before the new one goes on: from small to full gives \scaps0\caps.
        if (current_.capitals != QFont::MixedCase)
            body_ += current_.capitals == QFont::AllUppercase ? "\\caps0" : "\\scaps0";
        if (p.capitals != QFont::MixedCase)
            body_ += p.capitals == QFont::AllUppercase ? "\\caps" : "\\scaps";
    }
    if (p.strike != current_.strike)
        body_ += p.strike ? "\\strike" : "\\strike0";
    if (p.vertical != current_.vertical)
        body_ += p.vertical > 0 ? "\\super" : p.vertical < 0 ? "\\sub" : "\\nosupersub";
    // One space ends the last word, so that a letter or digit of the text is not read as part of
    // it. When nothing was written there must be no space, as it would show up as text.
    if (body_.size() != before)
        body_ += ' ';
    current_ = p;
}

void Writer::text(QStringView s) { appendText(body_, s); }

// A font name takes no control words of text (\~, \tab): only escaped bytes and \uN, and no
// semicolon, which would end the entry early.
void Writer::appendFontName(QByteArray& out, QStringView name)
{
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c < 0x20 || c == ';')
            continue;
        if (c < 0x80) {
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            out += char(c);
        } else if (const int b = textdecoding::windows1252Byte(c); b >= 0) {
            out += QByteArray("\\'") + kHex[b >> 4] + kHex[b & 15];
        } else {
            // The question mark serves both as the end of the number and as the fallback
            // character.
            appendNumber(out, "\\u", qint16(c));
            out += '?';
        }
    }
}

void Writer::appendText(QByteArray& out, QStringView s)
{
    const auto& escapes = byteEscapes();
    char16_t previous = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A run of characters that stand for themselves goes in at once.
        qsizetype plain = i;
        while (plain < s.size()) {
            const char16_t p = s[plain].unicode();
            if (p < 0x20 || p >= 0x80 || p == u'\\' || p == u'{' || p == u'}' || (p == u' ' && previous == u' '))
                break;
            previous = p;
            ++plain;
        }
        if (plain > i) {
            const qsizetype at = out.size();
            out.resize(at + (plain - i));
            char* to = out.data() + at;
            for (qsizetype k = i; k < plain; ++k)
                *to++ = char(s[k].unicode());
            i = plain - 1;
            continue;
        }
        const char16_t c = s[i].unicode();
        const bool spaceAfterSpace = c == u' ' && previous == u' ';
        previous = c;
        // A space after a space goes in a group of its own: LibreOffice widens the spaces of a run
        // written together (by a six-per-em space each), which would push the worksheet's spaced
        // head lines onto two lines; a group apart keeps each the width of one space.
        if (spaceAfterSpace) {
            out += "{ }";
            continue;
        }
        if (c < 0x80) {
            if (c >= 0x20 && c != '\\' && c != '{' && c != '}')
                out += char(c);
            else
                out += escapes[c];
            continue;
        }
        if (c == 0x2028) {
            out += "\\line ";
            continue;
        }
        if (c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator)
            continue;
        const int b = textdecoding::windows1252Byte(c);
        if (b >= 0) {
            out += escapes[b];
            continue;
        }
        appendNumber(out, "\\u", qint16(c)); // RTF's \u takes a signed 16-bit number
        out += '?';
    }
}

// Encoded bytes, where the stored picture has them, are written unchanged; otherwise the image is
// encoded as PNG. With neither, nothing is written at all.
void Writer::picture(const QTextImageFormat& f)
{
    StoredPicture p = rtf::picture(*doc_, f);
    if (p.image.isNull() && p.encoded.isEmpty())
        return;
    QByteArray bytes = p.encoded;
    if (bytes.isEmpty()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        p.image.save(&buffer, "PNG");
    }
    body_ += bytes.startsWith("\xFF\xD8") ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    appendNumber(body_, "\\picw", p.image.width());
    appendNumber(body_, "\\pich", p.image.height());
    appendNumber(body_, "\\picwgoal", std::lround(p.sizeTwips.width()));
    appendNumber(body_, "\\pichgoal", std::lround(p.sizeTwips.height()));
    body_ += '\n';
    const qsizetype start = body_.size();
    // Makes room for two digits a byte and a line end after each 64 bytes, plus one spare, and
    // cuts the rest off after the loop. For 100 bytes that is 202 reserved and 201 used. The
    // pointer is taken after the resize because resizing may move the buffer.
    body_.resize(start + bytes.size() * 2 + bytes.size() / 64 + 1);
    char* out = body_.data() + start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        *out++ = kHex[b >> 4];
        *out++ = kHex[b & 15];
        if (i % 64 == 63)
            *out++ = '\n';
    }
    body_.resize(out - body_.data());
    body_ += "}";
}

int Writer::fontIndex(const QString& family)
{
    const auto it = fontIndex_.constFind(family);
    if (it != fontIndex_.cend())
        return *it;
    fonts_.append(family);
    fontIndex_.insert(family, int(fonts_.size() - 1));
    return int(fonts_.size() - 1);
}

int Writer::colorIndex(const QColor& c)
{
    // Transparency is masked off, so colours that differ only in alpha share one entry.
    const QRgb rgb = c.rgb() & 0xffffff;
    const auto it = colorIndex_.constFind(rgb);
    if (it != colorIndex_.cend())
        return *it;
    colors_.append(rgb);
    // The size after appending is a number counted from 1, which leaves 0 for the automatic
    // colour.
    colorIndex_.insert(rgb, int(colors_.size()));
    return int(colors_.size());
}

} // namespace rtf
