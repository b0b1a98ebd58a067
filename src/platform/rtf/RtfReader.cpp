#include "platform/rtf/RtfReader.h"

#include "platform/TextDecoding.h"
#include "platform/rtf/DocumentPictures.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace rtf {

namespace {

// Deeper groups than this share their parent's state, so a file of nothing but braces
// cannot make the reader hold millions of states.
constexpr int kMaxDepth = 10000;
constexpr int kMaxTwips = 31680; // 22 inches: the largest page any word processor offers
constexpr int kMaxTabs = 64;
constexpr int kMaxPictureBytes = 64 << 20;
constexpr int kMaxPicturePixels = 16384;

enum Alignment { Left, Right, Centre, Justified };
enum Indent { IndentLeft, IndentRight, IndentFirst, SpaceBefore, SpaceAfter };
enum PictureSize { PicW, PicH, GoalW, GoalH, ScaleX, ScaleY, BitsPerPixel, WidthBytes };

using D = int; // destination codes for setDestination
constexpr D kSkip = 0, kFontTable = 1, kColorTable = 2, kPicture = 3, kBody = 4;

} // namespace

const std::unordered_map<std::string_view, Reader::ControlWordEntry>& Reader::controlWords()
{
    using R = Reader;
    static const std::unordered_map<std::string_view, ControlWordEntry> table = {
        // destinations
        {"fonttbl", {&R::setDestination, kFontTable, true}},
        {"colortbl", {&R::setDestination, kColorTable, true}},
        {"pict", {&R::setDestination, kPicture, true}},
        {"shppict", {&R::setShapePicture, 0, true}},
        {"nonshppict", {&R::setNonShapePicture, 0, true}},
        {"fldrslt", {&R::setDestination, kBody, true}},
        {"result", {&R::setDestination, kBody, true}},
        {"fldinst", {&R::setDestination, kSkip, true}},
        {"stylesheet", {&R::setDestination, kSkip}},
        {"info", {&R::setDestination, kSkip}},
        {"header", {&R::setDestination, kSkip}},
        {"headerl", {&R::setDestination, kSkip}},
        {"headerr", {&R::setDestination, kSkip}},
        {"headerf", {&R::setDestination, kSkip}},
        {"footer", {&R::setDestination, kSkip}},
        {"footerl", {&R::setDestination, kSkip}},
        {"footerr", {&R::setDestination, kSkip}},
        {"footerf", {&R::setDestination, kSkip}},
        {"footnote", {&R::setDestination, kSkip}},
        {"annotation", {&R::setDestination, kSkip}},
        {"pn", {&R::setDestination, kSkip}},
        {"listtable", {&R::setDestination, kSkip}},
        {"listoverridetable", {&R::setDestination, kSkip}},
        {"revtbl", {&R::setDestination, kSkip}},
        {"rsidtbl", {&R::setDestination, kSkip}},
        {"filetbl", {&R::setDestination, kSkip}},
        {"objdata", {&R::setDestination, kSkip}},
        {"nonesttables", {&R::setDestination, kSkip}},
        {"ftnsep", {&R::setDestination, kSkip}},
        {"ftnsepc", {&R::setDestination, kSkip}},
        {"aftnsep", {&R::setDestination, kSkip}},
        {"aftnsepc", {&R::setDestination, kSkip}},
        {"xe", {&R::setDestination, kSkip}},
        {"tc", {&R::setDestination, kSkip}},
        {"txe", {&R::setDestination, kSkip}},
        {"bkmkstart", {&R::setDestination, kSkip}},
        {"bkmkend", {&R::setDestination, kSkip}},
        {"private", {&R::setDestination, kSkip}},
        {"template", {&R::setDestination, kSkip}},
        {"docvar", {&R::setDestination, kSkip}},
        // document
        {"ansi", {&R::setCodePage, 1252}},
        {"mac", {&R::setCodePage, 10000}},
        {"pc", {&R::setCodePage, 437}},
        {"pca", {&R::setCodePage, 850}},
        {"ansicpg", {&R::setCodePage, -1}},
        {"deff", {&R::setDefaultFont}},
        {"uc", {&R::setUnicodeSkip}},
        {"u", {&R::unicodeChar}},
        // fonts and colours
        {"f", {&R::setFont}},
        {"fcharset", {&R::setFontCharset}},
        {"fs", {&R::setFontSize}},
        {"cf", {&R::setColor}},
        {"red", {&R::setColorComponent, 0}},
        {"green", {&R::setColorComponent, 1}},
        {"blue", {&R::setColorComponent, 2}},
        // character properties
        {"plain", {&R::resetChars}},
        {"b", {&R::setBold}},
        {"i", {&R::setItalic}},
        {"ul", {&R::setUnderline, 1}},
        {"uld", {&R::setUnderline, 1}},
        {"uldb", {&R::setUnderline, 1}},
        {"uldash", {&R::setUnderline, 1}},
        {"ulth", {&R::setUnderline, 1}},
        {"ulw", {&R::setUnderline, 1}},
        {"ulwave", {&R::setUnderline, 1}},
        {"ulnone", {&R::setUnderline, 0}},
        {"strike", {&R::setStrike}},
        {"super", {&R::setVertical, 1}},
        {"sub", {&R::setVertical, -1}},
        {"nosupersub", {&R::setVertical, 0}},
        // paragraph properties
        {"pard", {&R::resetParagraph}},
        {"ql", {&R::setAlignment, Left}},
        {"qr", {&R::setAlignment, Right}},
        {"qc", {&R::setAlignment, Centre}},
        {"qj", {&R::setAlignment, Justified}},
        {"li", {&R::setIndent, IndentLeft}},
        {"ri", {&R::setIndent, IndentRight}},
        {"fi", {&R::setIndent, IndentFirst}},
        {"sb", {&R::setIndent, SpaceBefore}},
        {"sa", {&R::setIndent, SpaceAfter}},
        {"tqr", {&R::setTabType, QTextOption::RightTab}},
        {"tqc", {&R::setTabType, QTextOption::CenterTab}},
        {"tqdec", {&R::setTabType, QTextOption::DelimiterTab}},
        {"tx", {&R::addTab}},
        {"tb", {&R::addTab}},
        {"pagebb", {&R::setPageBreakBefore}},
        // breaks and special characters
        {"par", {&R::paragraph}},
        {"sect", {&R::paragraph}},
        {"page", {&R::pageBreak}},
        {"cell", {&R::cell}},
        {"nestcell", {&R::cell}},
        {"row", {&R::row}},
        {"nestrow", {&R::row}},
        {"line", {&R::character, 0x2028}},
        {"tab", {&R::character, '\t'}},
        {"emdash", {&R::character, 0x2014}},
        {"endash", {&R::character, 0x2013}},
        {"emspace", {&R::character, 0x2003}},
        {"enspace", {&R::character, 0x2002}},
        {"bullet", {&R::character, 0x2022}},
        {"lquote", {&R::character, 0x2018}},
        {"rquote", {&R::character, 0x2019}},
        {"ldblquote", {&R::character, 0x201C}},
        {"rdblquote", {&R::character, 0x201D}},
        // pictures
        {"pngblip", {&R::setPictureKind, Picture::Png}},
        {"jpegblip", {&R::setPictureKind, Picture::Jpeg}},
        {"dibitmap", {&R::setPictureKind, Picture::Dib}},
        {"wbitmap", {&R::setPictureKind, Picture::Wbitmap}},
        {"emfblip", {&R::setPictureKind, Picture::Unknown}},
        {"wmetafile", {&R::setPictureKind, Picture::Unknown}},
        {"macpict", {&R::setPictureKind, Picture::Unknown}},
        {"picw", {&R::setPictureSize, PicW}},
        {"pich", {&R::setPictureSize, PicH}},
        {"picwgoal", {&R::setPictureSize, GoalW}},
        {"pichgoal", {&R::setPictureSize, GoalH}},
        {"picscalex", {&R::setPictureSize, ScaleX}},
        {"picscaley", {&R::setPictureSize, ScaleY}},
        {"wbmbitspixel", {&R::setPictureSize, BitsPerPixel}},
        {"wbmwidthbytes", {&R::setPictureSize, WidthBytes}},
    };
    return table;
}

namespace {

QByteArray fromHex(const QByteArray& hex)
{
    QByteArray out;
    out.reserve(hex.size() / 2);
    int high = -1;
    for (const char c : hex) {
        const int v = hexDigitValue(c);
        if (v < 0)
            continue;
        if (high < 0)
            high = v;
        else {
            out.append(char(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

// A device-independent bitmap as RTF stores it (BITMAPINFO and bits, no file header):
// put a BMP file header in front so that Qt's BMP reader takes it.
QImage dibToImage(const QByteArray& dib)
{
    if (dib.size() < 40)
        return {};
    const auto u32 = [&](int at) {
        return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8 | quint32(quint8(dib[at + 2])) << 16 |
               quint32(quint8(dib[at + 3])) << 24;
    };
    const quint32 headerSize = u32(0);
    const int bitCount = quint8(dib[14]) | quint8(dib[15]) << 8;
    quint32 colors = u32(32);
    if (colors == 0 && bitCount <= 8)
        colors = 1u << bitCount;
    const qint64 offset = 14 + qint64(headerSize) + qint64(std::min<quint32>(colors, 256)) * 4;
    QByteArray file("BM");
    const auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char(v >> (8 * i) & 0xff));
    };
    put32(quint32(14 + dib.size()));
    put32(0);
    put32(quint32(std::min<qint64>(offset, 0x7fffffff)));
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

// A device-dependent bitmap (\wbitmap): rows of raw pixels, monochrome or 24/32-bit.
QImage wbitmapToImage(const QByteArray& bits, int width, int height, int bitsPerPixel, int widthBytes)
{
    if (width <= 0 || height <= 0 || width > kMaxPicturePixels || height > kMaxPicturePixels)
        return {};
    if (widthBytes <= 0)
        widthBytes = ((width * bitsPerPixel + 15) / 16) * 2;
    if (qint64(widthBytes) * height > bits.size())
        return {};
    QImage image;
    if (bitsPerPixel == 1) {
        image = QImage(width, height, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    } else if (bitsPerPixel == 24 || bitsPerPixel == 32) {
        image = QImage(width, height, QImage::Format_RGB32);
    } else {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        const uchar* src = reinterpret_cast<const uchar*>(bits.constData()) + qint64(y) * widthBytes;
        if (bitsPerPixel == 1) {
            std::copy_n(src, std::min(widthBytes, int(image.bytesPerLine())), image.scanLine(y));
        } else {
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            const int step = bitsPerPixel / 8;
            for (int x = 0; x < width && (x + 1) * step <= widthBytes; ++x)
                dst[x] = qRgb(src[x * step + 2], src[x * step + 1], src[x * step]);
        }
    }
    return image;
}

} // namespace

bool Reader::isRtf(QByteArrayView input) { return textdecoding::isRtf(input); }

bool Reader::read(QByteArrayView input, QTextCursor& cursor, QString* error)
{
    if (!isRtf(input)) {
        if (error)
            *error = QStringLiteral("The file is not a Rich Text Format document.");
        return false;
    }
    if (input.startsWith("\xEF\xBB\xBF"))
        input = input.sliced(3);

    const QString family = defaultFamily_;
    *this = Reader();
    defaultFamily_ = family;
    cursor_ = &cursor;
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    hostBlockFormat_ = cursor.blockFormat();
    paragraphStart_ = cursor.position();
    const int startPosition = cursor.position();
    states_.reserve(64);
    states_.emplace_back().destination = Destination::Skip; // outside the document's group

    Tokenizer tokens(input);
    for (Token t = tokens.next(); t.type != Token::End && !finished_; t = tokens.next())
        handleToken(t);

    flushBytes();
    flushRun();
    // The last paragraph has no \par of its own: its format goes to the block only when the
    // block holds nothing but what was read (never to the paragraph a fragment went into).
    const QTextBlock block = cursor.block();
    if (block.position() == paragraphStart_ && block.position() + block.length() - 1 == cursor.position() &&
        (cursor.position() != startPosition || paragraphs_ > 0))
        applyParagraphFormat();
    cursor.endEditBlock();
    cursor_ = nullptr;
    return true;
}

void Reader::handleToken(const Token& t)
{
    if (t.type != Token::Text && t.type != Token::HexByte)
        flushBytes();
    switch (t.type) {
    case Token::GroupStart:
        groupStart();
        break;
    case Token::GroupEnd:
        groupEnd();
        break;
    case Token::ControlWord:
        controlWord(t);
        break;
    case Token::ControlSymbol:
        if (skipCount_ > 0 && t.name[0] != '*') {
            --skipCount_;
            break;
        }
        controlSymbol(t.name[0]);
        break;
    case Token::HexByte: {
        const char byte = char(t.value);
        bytes(QByteArrayView(&byte, 1));
        break;
    }
    case Token::Text:
        bytes(t.data);
        break;
    case Token::Binary:
        if (skipCount_ > 0)
            --skipCount_;
        else if (state().destination == Destination::Picture && picture_.binary.size() + t.data.size() <= kMaxPictureBytes)
            picture_.binary.append(t.data);
        break;
    case Token::End:
        break;
    }
}

void Reader::groupStart()
{
    skipCount_ = 0;
    if (states_.size() >= kMaxDepth) {
        ++overflowDepth_;
        return;
    }
    if (states_.size() == 1) { // the document's own group
        states_.push_back(State{});
        return;
    }
    State s = state();
    s.starred = false;
    states_.push_back(std::move(s));
}

void Reader::groupEnd()
{
    skipCount_ = 0;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (states_.size() <= 2) { // the brace that closes the document; what follows is not ours
        finished_ = true;
        return;
    }
    const Destination closing = state().destination;
    states_.pop_back();
    if (closing == Destination::FontTable)
        commitFont();
    if (closing == Destination::Picture && state().destination != Destination::Picture)
        finishPicture();
}

void Reader::controlWord(const Token& t)
{
    const auto& table = controlWords();
    const auto it = table.find(std::string_view(t.name.data(), size_t(t.name.size())));
    if (skipCount_ > 0) {
        --skipCount_;
        return;
    }
    State& s = state();
    if (s.starred) {
        // \* marks a destination that readers may ignore: keep it only when we know it.
        s.starred = false;
        if (it == table.end() || !it->second.destination) {
            s.destination = Destination::Skip;
            return;
        }
    }
    if (it == table.end() || s.destination == Destination::Skip)
        return;
    (this->*it->second.handler)(Word{t.parameter, t.hasParameter, it->second.arg});
}

void Reader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        state().starred = true;
        break;
    case '\\':
    case '{':
    case '}':
        bytes(QByteArrayView(&symbol, 1));
        break;
    case '~':
        character({0, false, 0x00A0});
        break;
    case '_':
        character({0, false, 0x2011});
        break;
    case '\r':
    case '\n':
        paragraph({});
        break;
    default: // \- optional hyphen, \: index entry, \| formula: nothing to show
        break;
    }
}

// --- text ------------------------------------------------------------------------------

void Reader::bytes(QByteArrayView data)
{
    if (skipCount_ > 0) {
        const qsizetype n = std::min<qsizetype>(skipCount_, data.size());
        skipCount_ -= int(n);
        data = data.sliced(n);
        if (data.isEmpty())
            return;
    }
    switch (state().destination) {
    case Destination::Body:
        if (pendingBytes_.size() + data.size() > (1 << 16))
            flushBytes();
        pendingBytes_.append(data);
        break;
    case Destination::FontTable:
        fontTableText(data);
        break;
    case Destination::ColorTable:
        colorTableText(data);
        break;
    case Destination::Picture:
        if (picture_.hex.size() + data.size() <= 2 * kMaxPictureBytes)
            picture_.hex.append(data);
        break;
    case Destination::Skip:
        break;
    }
}

void Reader::flushBytes()
{
    if (pendingBytes_.isEmpty())
        return;
    decoder_.setCodePage(codePageOfFont(state().chars.font));
    QString decoded;
    decoder_.decode(pendingBytes_, decoded);
    pendingBytes_.clear();
    text(decoded);
}

namespace {

// Characters that QTextDocument gives a meaning of its own (block and frame breaks, the
// picture placeholder) or that are not text: they never come from a file as text.
bool isForeignCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t') || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0xFEFF;
}

} // namespace

void Reader::text(QStringView s)
{
    if (s.isEmpty() || state().destination != Destination::Body)
        return;
    if (std::any_of(s.begin(), s.end(), isForeignCharacter)) {
        QString clean = s.toString();
        clean.removeIf(isForeignCharacter);
        if (clean.isEmpty())
            return;
        text(clean);
        return;
    }
    if (!run_.isEmpty() && !(runProps_ == state().chars))
        flushRun();
    runProps_ = state().chars;
    for (; pendingCells_ > 0; --pendingCells_)
        run_ += QLatin1Char('\t');
    run_ += s;
}

void Reader::flushRun()
{
    if (run_.isEmpty())
        return;
    cursor_->insertText(run_, charFormat(runProps_));
    run_.clear();
}

void Reader::character(const Word& w)
{
    flushBytes();
    const QChar c(char16_t(w.arg));
    text(QStringView(&c, 1));
}

void Reader::unicodeChar(const Word& w)
{
    // \uN is a signed 16-bit number; values outside Unicode's first plane's range are noise.
    int n = w.parameter;
    if (n < 0)
        n += 65536;
    const QChar c = n >= 0 && n <= 0xFFFF ? QChar(char16_t(n)) : QChar(QChar::ReplacementCharacter);
    if (state().destination == Destination::Body)
        text(QStringView(&c, 1));
    skipCount_ = state().unicodeSkip;
}

void Reader::setUnicodeSkip(const Word& w) { state().unicodeSkip = std::clamp(w.parameter, 0, 16); }

// --- paragraphs ------------------------------------------------------------------------

QTextBlockFormat Reader::blockFormat(const ParaProps& p) const
{
    QTextBlockFormat f;
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    f.setAlignment(kAlign[p.alignment]);
    if (p.left)
        f.setLeftMargin(p.left / kTwipsPerPixel);
    if (p.right)
        f.setRightMargin(p.right / kTwipsPerPixel);
    if (p.first)
        f.setTextIndent(p.first / kTwipsPerPixel);
    if (p.before)
        f.setTopMargin(p.before / kTwipsPerPixel);
    if (p.after)
        f.setBottomMargin(p.after / kTwipsPerPixel);
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

void Reader::applyParagraphFormat() { cursor_->setBlockFormat(blockFormat(state().para)); }

void Reader::endParagraph()
{
    flushRun();
    pendingCells_ = 0;
    applyParagraphFormat();
    cursor_->insertBlock(hostBlockFormat_, charFormat(state().chars));
    paragraphStart_ = cursor_->position();
    ++paragraphs_;
}

void Reader::paragraph(const Word&)
{
    if (state().destination == Destination::Body)
        endParagraph();
}

void Reader::pageBreak(const Word&)
{
    if (state().destination != Destination::Body)
        return;
    // Qt breaks pages between blocks: the text after the break starts a new paragraph.
    flushRun();
    if (cursor_->position() != paragraphStart_)
        endParagraph();
    state().para.pageBreakBefore = true;
}

void Reader::cell(const Word&)
{
    if (state().destination == Destination::Body)
        ++pendingCells_;
}

void Reader::row(const Word& w)
{
    pendingCells_ = 0;
    paragraph(w);
}

void Reader::resetParagraph(const Word&) { state().para = ParaProps{}; }
void Reader::setAlignment(const Word& w) { state().para.alignment = w.arg; }
void Reader::setPageBreakBefore(const Word& w) { state().para.pageBreakBefore = !w.hasParameter || w.parameter != 0; }

void Reader::setIndent(const Word& w)
{
    const int v = std::clamp(w.parameter, -kMaxTwips, kMaxTwips);
    ParaProps& p = state().para;
    switch (w.arg) {
    case IndentLeft: p.left = v; break;
    case IndentRight: p.right = v; break;
    case IndentFirst: p.first = v; break;
    case SpaceBefore: p.before = std::max(v, 0); break;
    case SpaceAfter: p.after = std::max(v, 0); break;
    }
}

void Reader::setTabType(const Word& w) { state().para.nextTabType = QTextOption::TabType(w.arg); }

void Reader::addTab(const Word& w)
{
    ParaProps& p = state().para;
    if (p.tabs.size() < kMaxTabs)
        p.tabs.append(QTextOption::Tab(std::clamp(w.parameter, 0, kMaxTwips) / kTwipsPerPixel, p.nextTabType));
    p.nextTabType = QTextOption::LeftTab;
}

// --- characters ------------------------------------------------------------------------

QTextCharFormat Reader::charFormat(const CharProps& p)
{
    if (haveRunFormat_ && formatProps_ == p)
        return format_;
    QTextCharFormat f;
    const auto font = fonts_.constFind(p.font >= 0 ? p.font : defaultFont_);
    const auto fallback = fonts_.constFind(defaultFont_);
    QString family = font != fonts_.cend() ? font->family : fallback != fonts_.cend() ? fallback->family : QString();
    f.setFontFamilies(QStringList{family.isEmpty() ? defaultFamily_ : family});
    f.setFontPointSize(p.halfPoints / 2.0);
    f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(p.italic);
    f.setFontUnderline(p.underline);
    if (p.strike)
        f.setFontStrikeOut(true);
    if (p.vertical)
        f.setVerticalAlignment(p.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    if (p.color > 0 && p.color < colors_.size() && colors_[p.color].isValid())
        f.setForeground(colors_[p.color]);
    haveRunFormat_ = true;
    formatProps_ = p;
    format_ = f;
    return f;
}

int Reader::codePageOfFont(int font) const
{
    const auto it = fonts_.constFind(font >= 0 ? font : defaultFont_);
    return it != fonts_.cend() && it->codePage ? it->codePage : documentCodePage_;
}

void Reader::resetChars(const Word&) { state().chars = CharProps{}; }

void Reader::setFont(const Word& w)
{
    if (state().destination == Destination::FontTable) {
        commitFont();
        fontNumber_ = w.parameter;
        return;
    }
    state().chars.font = w.parameter;
}

void Reader::setFontSize(const Word& w)
{
    const int hp = w.hasParameter ? w.parameter : 24;
    if (hp > 0)
        state().chars.halfPoints = std::min(hp, 3276);
}

void Reader::setColor(const Word& w) { state().chars.color = std::max(w.parameter, 0); }
void Reader::setBold(const Word& w) { state().chars.bold = !w.hasParameter || w.parameter != 0; }
void Reader::setItalic(const Word& w) { state().chars.italic = !w.hasParameter || w.parameter != 0; }
void Reader::setStrike(const Word& w) { state().chars.strike = !w.hasParameter || w.parameter != 0; }
void Reader::setVertical(const Word& w) { state().chars.vertical = w.arg; }

void Reader::setUnderline(const Word& w)
{
    state().chars.underline = w.arg != 0 && (!w.hasParameter || w.parameter != 0);
}

// --- document, font table and colour table ------------------------------------------------

void Reader::setDestination(const Word& w)
{
    static constexpr Destination kDest[] = {Destination::Skip, Destination::FontTable, Destination::ColorTable,
                                            Destination::Picture, Destination::Body};
    State& s = state();
    const Destination d = kDest[w.arg];
    if (d == Destination::Body && s.destination != Destination::Body)
        return; // a result inside something we skip stays skipped
    if (d == Destination::Picture)
        picture_ = Picture{};
    if (d == Destination::FontTable)
        fontNumber_ = -1;
    if (d == Destination::ColorTable) {
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
    }
    s.destination = d;
}

void Reader::setShapePicture(const Word&) { state().inNonShpPict = false; }

void Reader::setNonShapePicture(const Word&) { state().inNonShpPict = true; }

void Reader::setCodePage(const Word& w)
{
    documentCodePage_ = w.arg > 0 ? w.arg : w.parameter;
    if (w.arg < 0 && w.parameter <= 0)
        documentCodePage_ = 1252;
}

void Reader::setDefaultFont(const Word& w) { defaultFont_ = w.parameter; }

void Reader::setFontCharset(const Word& w)
{
    if (state().destination == Destination::FontTable)
        fontCharset_ = w.parameter;
}

void Reader::fontTableText(QByteArrayView data)
{
    for (const char c : data) {
        if (c == ';')
            commitFont();
        else
            fontName_.append(c);
    }
}

void Reader::commitFont()
{
    if (fontNumber_ >= 0 && !fontName_.trimmed().isEmpty() && !fonts_.contains(fontNumber_)) {
        Font font;
        font.codePage = fontCharset_ >= 0 && fontCharset_ != 1 && fontCharset_ != 2 ? codePageForCharset(fontCharset_) : 0;
        CodePageDecoder decoder(font.codePage ? font.codePage : documentCodePage_);
        decoder.decode(fontName_.trimmed(), font.family);
        font.family.removeIf([](QChar c) { return c.unicode() < 0x20; });
        fonts_.insert(fontNumber_, font);
    }
    fontName_.clear();
    fontCharset_ = -1;
    haveRunFormat_ = false;
}

void Reader::setColorComponent(const Word& w)
{
    const int v = std::clamp(w.parameter, 0, 255);
    (w.arg == 0 ? red_ : w.arg == 1 ? green_ : blue_) = v;
    colorSet_ = true;
}

void Reader::colorTableText(QByteArrayView data)
{
    for (const char c : data) {
        if (c != ';')
            continue;
        colors_.append(colorSet_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
        haveRunFormat_ = false;
    }
}

// --- pictures --------------------------------------------------------------------------

void Reader::setPictureKind(const Word& w) { picture_.kind = Picture::Kind(w.arg); }

void Reader::setPictureSize(const Word& w)
{
    const int v = w.parameter;
    switch (w.arg) {
    case PicW: picture_.width = v; break;
    case PicH: picture_.height = v; break;
    case GoalW: picture_.goalWidth = v; break;
    case GoalH: picture_.goalHeight = v; break;
    case ScaleX: picture_.scaleX = v; break;
    case ScaleY: picture_.scaleY = v; break;
    case BitsPerPixel: picture_.bitsPerPixel = v; break;
    case WidthBytes: picture_.widthBytes = v; break;
    }
}

void Reader::finishPicture()
{
    Picture pict = std::move(picture_);
    picture_ = Picture{};
    if (state().destination != Destination::Body || pict.kind == Picture::Unknown)
        return;
    flushRun();
    // Word writes each picture twice, for new readers and old; take the first.
    if (state().inNonShpPict && lastShapePictureEnd_ == cursor_->position())
        return;

    const QByteArray data = pict.binary.isEmpty() ? fromHex(pict.hex) : pict.binary;
    QImage image;
    switch (pict.kind) {
    case Picture::Png: image = QImage::fromData(data, "PNG"); break;
    case Picture::Jpeg: image = QImage::fromData(data, "JPEG"); break;
    case Picture::Dib: image = dibToImage(data); break;
    case Picture::Wbitmap: image = wbitmapToImage(data, pict.width, pict.height, pict.bitsPerPixel, pict.widthBytes); break;
    case Picture::Unknown: break;
    }
    // Nothing a page can show needs more pixels a side; PNG could not even store some of them.
    if (image.isNull() || image.width() > kMaxPicturePixels || image.height() > kMaxPicturePixels)
        return;

    const auto clampTwips = [](double tw) { return std::clamp(tw, 1.0, double(kMaxTwips)); };
    const double w = pict.goalWidth > 0 ? pict.goalWidth : image.width() * kTwipsPerPixel;
    const double h = pict.goalHeight > 0 ? pict.goalHeight : image.height() * kTwipsPerPixel;
    const double sx = pict.scaleX > 0 ? pict.scaleX / 100.0 : 1.0;
    const double sy = pict.scaleY > 0 ? pict.scaleY / 100.0 : 1.0;
    const QSizeF size(clampTwips(w * sx), clampTwips(h * sy));

    const QTextImageFormat f = addPicture(*cursor_->document(), image, size,
                                          pict.kind == Picture::Png || pict.kind == Picture::Jpeg ? data : QByteArray());
    cursor_->insertImage(f);
    if (!state().inNonShpPict)
        lastShapePictureEnd_ = cursor_->position();
}

} // namespace rtf
