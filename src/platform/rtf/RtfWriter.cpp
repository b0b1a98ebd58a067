#include "platform/rtf/RtfWriter.h"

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

namespace rtf {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendNumber(QByteArray& out, const char* word, long long n)
{
    out += word;
    out += QByteArray::number(n);
}

int toTwips(double px) { return int(std::lround(twips::fromPxF(px))); }

// How each Windows-1252 byte of text is written: plain, escaped or as \'hh.
const std::array<QByteArray, 256>& byteEscapes()
{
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

QByteArray Writer::write(const QTextDocument& doc) { return write(doc, 0, doc.characterCount() - 1); }

QByteArray Writer::write(const QTextDocument& doc, int from, int to)
{
    *this = Writer();
    doc_ = &doc;
    const QFont def = doc.defaultFont();
    defaultFamily_ = def.family();
    defaultSize_ = def.pointSizeF() > 0 ? def.pointSizeF() : 12;
    fontIndex(defaultFamily_); // \deff0
    body_.reserve(qsizetype(std::max(to - from, 0)) * 11 / 10 + 64);

    from = std::max(from, 0);
    to = std::min(to, doc.characterCount() - 1);
    bool first = true;
    // Tables: each row is a \trowd row definition, its cells' paragraphs marked \intbl, each
    // cell closed by \cell and the row by \row (which also end the last paragraph of each).
    QTextTable* previousTable = nullptr;
    int previousCell = -1, previousRow = -1;
    for (QTextBlock block = doc.findBlock(from); block.isValid() && (first || block.position() <= to);
         block = block.next()) {
        QTextTable* table = QTextCursor(block).currentTable();
        const QTextTableCell cell = table ? table->cellAt(block.position()) : QTextTableCell();
        const int cellIndex = cell.isValid() ? cell.row() * table->columns() + cell.column() : -1;
        const bool newRow = table && (table != previousTable || cell.row() != previousRow);
        if (previousTable && (table != previousTable || cellIndex != previousCell)) {
            body_ += "\\cell ";
            if (table != previousTable || cell.row() != previousRow)
                body_ += "\\row\n";
        } else if (!first) {
            body_ += "\\par\n";
        }
        first = false;
        if (newRow)
            rowDefinition(*table);
        inTable_ = table != nullptr;
        paragraph(block, from, to);
        previousTable = table;
        previousCell = cellIndex;
        previousRow = cell.isValid() ? cell.row() : -1;
    }
    if (previousTable)
        body_ += "\\cell \\row\n";
    inTable_ = false;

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
    return out;
}

void Writer::paragraph(const QTextBlock& block, int from, int to)
{
    const QTextBlockFormat f = block.blockFormat();
    body_ += "\\pard";
    if (inTable_)
        body_ += "\\intbl";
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
    body_ += ' ';

    // The block's text is taken once; its fragments follow one another, so each one's position
    // is counted on from the block's (asking a fragment is a walk up the document's tree), and
    // the run properties of a format are worked out once per write.
    const int blockStart = block.position();
    const QString blockText = block.text();
    int nextStart = blockStart;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const int fragStart = nextStart;
        nextStart += frag.length();
        const int start = std::max(fragStart, from);
        const int end = std::min(fragStart + frag.length(), to);
        if (start >= end)
            continue;
        const int formatIndex = frag.charFormatIndex();
        auto known = runPropsOf_.constFind(formatIndex);
        if (known == runPropsOf_.cend())
            known = runPropsOf_.insert(formatIndex, runPropsOf(frag.charFormat()));
        switchTo(*known);
        if (known->picture) {
            const QTextImageFormat image = frag.charFormat().toImageFormat();
            for (int i = start; i < end; ++i)
                picture(image);
            continue;
        }
        text(QStringView(blockText).mid(start - blockStart, end - start));
    }
}

// A row of equal columns over the table's width (a percentage width counts against a 6.5-inch
// text line, the page a worksheet is printed on), each cell boxed when the table has a border.
void Writer::rowDefinition(const QTextTable& table)
{
    const QTextTableFormat f = table.format();
    constexpr int kTextLineTwips = 9360;
    const QTextLength width = f.width();
    int totalTwips = kTextLineTwips;
    if (width.type() == QTextLength::PercentageLength)
        totalTwips = int(std::lround(kTextLineTwips * width.rawValue() / 100.0));
    else if (width.type() == QTextLength::FixedLength)
        totalTwips = toTwips(width.rawValue());
    body_ += "\\trowd";
    appendNumber(body_, "\\trgaph", toTwips(f.cellPadding()));
    const int columns = std::max(table.columns(), 1);
    const QByteArray border = f.border() > 0
                                  ? QByteArray("\\brdrs\\brdrw") + QByteArray::number(std::max(toTwips(f.border()), 1))
                                  : QByteArray();
    for (int c = 0; c < columns; ++c) {
        if (!border.isEmpty())
            body_ += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
        appendNumber(body_, "\\cellx", totalTwips * (c + 1) / columns);
    }
    body_ += '\n';
}

Writer::RunProps Writer::runPropsOf(const QTextCharFormat& f)
{
    RunProps p;
    p.picture = f.isImageFormat();
    const QStringList families = f.fontFamilies().toStringList();
    p.font = fontIndex(families.isEmpty() || families.first().isEmpty() ? defaultFamily_ : families.first());
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize_;
    p.halfPoints = int(std::lround(size * 2));
    p.color = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                  ? colorIndex(f.foreground().color())
                  : 0;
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
        if (current_.capitals != QFont::MixedCase)
            body_ += current_.capitals == QFont::AllUppercase ? "\\caps0" : "\\scaps0";
        if (p.capitals != QFont::MixedCase)
            body_ += p.capitals == QFont::AllUppercase ? "\\caps" : "\\scaps";
    }
    if (p.strike != current_.strike)
        body_ += p.strike ? "\\strike" : "\\strike0";
    if (p.vertical != current_.vertical)
        body_ += p.vertical > 0 ? "\\super" : p.vertical < 0 ? "\\sub" : "\\nosupersub";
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
            appendNumber(out, "\\u", qint16(c));
            out += '?';
        }
    }
}

void Writer::appendText(QByteArray& out, QStringView s)
{
    const auto& escapes = byteEscapes();
    char16_t previous = 0;
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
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
    const QRgb rgb = c.rgb() & 0xffffff;
    const auto it = colorIndex_.constFind(rgb);
    if (it != colorIndex_.cend())
        return *it;
    colors_.append(rgb);
    colorIndex_.insert(rgb, int(colors_.size()));
    return int(colors_.size());
}

} // namespace rtf
