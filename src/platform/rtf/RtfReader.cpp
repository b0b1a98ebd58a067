#include "platform/rtf/RtfReader.h"

#include "platform/Progress.h"

#include "platform/PictureFile.h"
#include "platform/TextDecoding.h"
#include "platform/Twips.h"
#include "platform/rtf/DocumentPictures.h"
#include "platform/wmf/Metafile.h"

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
enum Capitals { AllCaps, SmallCaps };
enum PageMeasure { PaperWidth, PaperHeight, MarginLeft, MarginRight, MarginTop, MarginBottom };
enum StyleKind { ParagraphStyle, CharacterStyle };
enum RowProperty {
    RowGap,
    RowLeft,
    RowAlignLeft,
    RowAlignRight,
    RowAlignCentre,
    RowPadding,
    RowPaddingUnit,
    RowWidth,
    RowWidthUnit
};
enum CellProperty {
    CellMergedLeft,
    CellMergedUp,
    CellBackground,
    CellTop,
    CellMiddle,
    CellBottom,
    CellPadding,
    CellPaddingUnit
};
// \brdr... words: a style (BorderStyleWord + Qt's style), no border given, the width or the colour.
enum BorderProperty { BorderStyleWord = 0, BorderNotGiven = 100, BorderWidth, BorderColor };
constexpr int kRowBorder = 4; // border targets: cell sides 0..3, then the row's six
constexpr int kMaxCellEdge = 1 << 20;

} // namespace

Reader::ControlWordTable::ControlWordTable(const std::unordered_map<std::string_view, ControlWordEntry>& words)
{
    size_t size = 64;
    while (size < words.size() * 4)
        size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
    for (const auto& [name, entry] : words) {
        size_t i = hash(name) & mask_;
        while (!slots_[i].name.empty())
            i = (i + 1) & mask_;
        slots_[i] = {name, entry};
    }
}

// Control words are short: a simple hash of their few letters is all the table needs.
size_t Reader::ControlWordTable::hash(std::string_view name)
{
    size_t h = 2166136261u;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ (h >> 15);
}

const Reader::ControlWordEntry* Reader::ControlWordTable::find(std::string_view name) const
{
    for (size_t i = hash(name) & mask_;; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.name.empty())
            return nullptr;
        if (slot.name == name)
            return &slot.entry;
    }
}

const Reader::ControlWordTable& Reader::controlWords()
{
    using R = Reader;
    using D = Destination;
    // A destination word: opens a group of that kind; "starrable" ones may follow \*.
    const auto to = [](D d, bool starrable = false) { return ControlWordEntry{&R::setDestination, 0, starrable, d}; };
    static const ControlWordTable table = [&] {
        std::unordered_map<std::string_view, ControlWordEntry> t = {
            // destinations we read
            {"fonttbl", to(D::FontTable, true)},
            {"colortbl", to(D::ColorTable, true)},
            {"stylesheet", to(D::StyleSheet, true)},
            {"pict", to(D::Picture, true)},
            {"shppict", {&R::setShapePicture, 0, true}},
            {"nonshppict", {&R::setNonShapePicture, 0, true}},
            {"fldrslt", to(D::Body, true)},
            {"result", to(D::Body, true)},
            {"pn", to(D::ListNumbering, true)},
            {"pntxtb", to(D::ListLabelText, true)},
            {"pntxta", {&R::setDestination, 1, true, D::ListLabelText}},
            {"pntext", {&R::markListText, 0, true}},
            {"listtext", {&R::markListText, 0, true}},
            {"shpinst", to(D::Shape, true)},
            {"do", to(D::Shape, true)},
            {"shptxt", {&R::setTextBox, 0, true}},
            {"dptxbxtext", {&R::setTextBox, 0, true}},
            {"s", {&R::setStyle, ParagraphStyle}},
            {"cs", {&R::setStyle, CharacterStyle, true}},
            {"sbasedon", {&R::setBasedOn}},
            // Destinations that hold nothing to show. Some tools write them without \*, so
            // each is skipped wherever it appears.
            {"nesttableprops", to(D::Body, true)}, // a nested row's definition: read as body words
            {"fldinst", to(D::Skip, true)},
            {"shprslt", to(D::Skip, true)},
            {"sp", to(D::Skip, true)},
        };
        for (const char* word : {"info",
                                 "header",
                                 "headerl",
                                 "headerr",
                                 "headerf",
                                 "footer",
                                 "footerl",
                                 "footerr",
                                 "footerf",
                                 "footnote",
                                 "annotation",
                                 "listtable",
                                 "listoverridetable",
                                 "revtbl",
                                 "rsidtbl",
                                 "filetbl",
                                 "objdata",
                                 "objclass",
                                 "nonesttables",
                                 "ftnsep",
                                 "ftnsepc",
                                 "aftnsep",
                                 "aftnsepc",
                                 "ftncn",
                                 "aftncn",
                                 "xe",
                                 "tc",
                                 "txe",
                                 "bkmkstart",
                                 "bkmkend",
                                 "private",
                                 "template",
                                 "docvar",
                                 "themedata",
                                 "colorschememapping",
                                 "datastore",
                                 "latentstyles",
                                 "xmlnstbl",
                                 "generator",
                                 "pgdsctbl",
                                 "mmathPr",
                                 "picprop",
                                 "blipuid",
                                 "wgrffmtfilter",
                                 "defchp",
                                 "defpap",
                                 "fchars",
                                 "lchars",
                                 "userprops",
                                 "xmlopen",
                                 "xmlclose",
                                 "xmlattrname",
                                 "xmlattrvalue",
                                 "passwordhash",
                                 "protusertbl",
                                 "oleclsid",
                                 "falt",
                                 "panose",
                                 "fname",
                                 "fontemb",
                                 "fontfile",
                                 "listpicture",
                                 "pgptbl",
                                 "pgp",
                                 "atnid",
                                 "atnauthor",
                                 "atrfstart",
                                 "atrfend",
                                 "atndate",
                                 "atnref",
                                 "atnparent",
                                 "atnicn",
                                 "title",
                                 "subject",
                                 "author",
                                 "operator",
                                 "keywords",
                                 "comment",
                                 "doccomm",
                                 "company",
                                 "manager",
                                 "category",
                                 "hlinkbase",
                                 "creatim",
                                 "revtim",
                                 "printim",
                                 "buptim",
                                 "formfield",
                                 "datafield",
                                 "keycode",
                                 "leveltext",
                                 "levelnumbers",
                                 "rxe",
                                 "mmath",
                                 "ffdeftext",
                                 "fffcname",
                                 "ffname",
                                 "ffentrymcr",
                                 "ffexitmcr",
                                 "ffformat",
                                 "ffhelptext",
                                 "ffl",
                                 "ffstattext",
                                 "ud",
                                 "pnseclvl",
                                 "sn",
                                 "sv"})
            t.emplace(word, to(D::Skip, true));
        t.insert({
            // document
            {"ansi", {&R::setCodePage, 1252}},
            {"mac", {&R::setCodePage, 10000}},
            {"pc", {&R::setCodePage, 437}},
            {"pca", {&R::setCodePage, 850}},
            {"ansicpg", {&R::setCodePage, -1}},
            {"deff", {&R::setDefaultFont}},
            {"uc", {&R::setUnicodeSkip}},
            {"u", {&R::unicodeChar}},
            // the page, in twips
            {"paperw", {&R::setPageMeasure, PaperWidth}},
            {"paperh", {&R::setPageMeasure, PaperHeight}},
            {"margl", {&R::setPageMeasure, MarginLeft}},
            {"margr", {&R::setPageMeasure, MarginRight}},
            {"margt", {&R::setPageMeasure, MarginTop}},
            {"margb", {&R::setPageMeasure, MarginBottom}},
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
            {"ulnone", {&R::setUnderline, int(Underline::None)}},
            {"strike", {&R::setStrike}},
            {"caps", {&R::setCapitals, AllCaps}},
            {"scaps", {&R::setCapitals, SmallCaps}},
            {"v", {&R::setHidden}},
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
            // old-style list labels (inside \pn)
            {"pnlvlblt", {&R::setListLabelKind, int(ListLabel::Kind::Bullet)}},
            {"pnlvlbody", {&R::setListLabelKind, int(ListLabel::Kind::Number)}},
            {"pnlvlcont", {&R::setListLabelKind, int(ListLabel::Kind::None)}},
            {"pnf", {&R::setListLabelFont}},
            {"pnstart", {&R::setListLabelStart}},
            // breaks and special characters
            {"par", {&R::paragraph}},
            {"sect", {&R::paragraph}},
            {"page", {&R::pageBreak}},
            {"cell", {&R::cell}},
            {"nestcell", {&R::cell, 1}},
            {"row", {&R::row}},
            {"nestrow", {&R::row, 1}},
            // tables
            {"intbl", {&R::setInTable}},
            {"itap", {&R::setNesting}},
            {"trowd", {&R::resetRow}},
            {"trgaph", {&R::setRowProperty, RowGap}},
            {"trleft", {&R::setRowProperty, RowLeft}},
            {"trql", {&R::setRowProperty, RowAlignLeft}},
            {"trqr", {&R::setRowProperty, RowAlignRight}},
            {"trqc", {&R::setRowProperty, RowAlignCentre}},
            {"trpaddl", {&R::setRowProperty, RowPadding}},
            {"trpaddfl", {&R::setRowProperty, RowPaddingUnit}},
            {"trwWidth", {&R::setRowProperty, RowWidth}},
            {"trftsWidth", {&R::setRowProperty, RowWidthUnit}},
            {"clmrg", {&R::setCellProperty, CellMergedLeft}},
            {"clvmrg", {&R::setCellProperty, CellMergedUp}},
            {"clcbpat", {&R::setCellProperty, CellBackground}},
            {"clvertalt", {&R::setCellProperty, CellTop}},
            {"clvertalc", {&R::setCellProperty, CellMiddle}},
            {"clvertalb", {&R::setCellProperty, CellBottom}},
            {"clpadl", {&R::setCellProperty, CellPadding}},
            {"clpadfl", {&R::setCellProperty, CellPaddingUnit}},
            {"cellx", {&R::cellEdge}},
            {"clbrdrt", {&R::setBorderTarget, TopSide}},
            {"clbrdrb", {&R::setBorderTarget, BottomSide}},
            {"clbrdrl", {&R::setBorderTarget, LeftSide}},
            {"clbrdrr", {&R::setBorderTarget, RightSide}},
            {"trbrdrt", {&R::setBorderTarget, kRowBorder + TopSide}},
            {"trbrdrb", {&R::setBorderTarget, kRowBorder + BottomSide}},
            {"trbrdrl", {&R::setBorderTarget, kRowBorder + LeftSide}},
            {"trbrdrr", {&R::setBorderTarget, kRowBorder + RightSide}},
            {"trbrdrh", {&R::setBorderTarget, kRowBorder + RowDefinition::kInnerHorizontal}},
            {"trbrdrv", {&R::setBorderTarget, kRowBorder + RowDefinition::kInnerVertical}},
            {"brdrw", {&R::setBorderProperty, BorderWidth}},
            {"brdrcf", {&R::setBorderProperty, BorderColor}},
            {"brdrnil", {&R::setBorderProperty, BorderNotGiven}},
            {"brdrtbl", {&R::setBorderProperty, BorderNotGiven}},
            {"chftn", {&R::footnoteMark}},
            {"line", {&R::character, 0x2028}},
            {"tab", {&R::character, '\t'}},
            {"emdash", {&R::character, 0x2014}},
            {"endash", {&R::character, 0x2013}},
            {"emspace", {&R::character, 0x2003}},
            {"enspace", {&R::character, 0x2002}},
            {"qmspace", {&R::character, 0x2005}},
            {"bullet", {&R::character, 0x2022}},
            {"lquote", {&R::character, 0x2018}},
            {"rquote", {&R::character, 0x2019}},
            {"ldblquote", {&R::character, 0x201C}},
            {"rdblquote", {&R::character, 0x201D}},
            {"zwj", {&R::character, 0x200D}},
            {"zwnj", {&R::character, 0x200C}},
            // pictures
            {"pngblip", {&R::setPictureKind, Picture::Png}},
            {"jpegblip", {&R::setPictureKind, Picture::Jpeg}},
            {"dibitmap", {&R::setPictureKind, Picture::Dib}},
            {"wbitmap", {&R::setPictureKind, Picture::Wbitmap}},
            {"emfblip", {&R::setPictureKind, Picture::Unknown}},
            {"wmetafile", {&R::setPictureKind, Picture::Wmf}},
            {"macpict", {&R::setPictureKind, Picture::Unknown}},
            {"picw", {&R::setPictureSize, PicW}},
            {"pich", {&R::setPictureSize, PicH}},
            {"picwgoal", {&R::setPictureSize, GoalW}},
            {"pichgoal", {&R::setPictureSize, GoalH}},
            {"picscalex", {&R::setPictureSize, ScaleX}},
            {"picscaley", {&R::setPictureSize, ScaleY}},
            {"wbmbitspixel", {&R::setPictureSize, BitsPerPixel}},
            {"wbmwidthbytes", {&R::setPictureSize, WidthBytes}},
        });
        for (const UnderlineWord& u : kUnderlineWords)
            t.insert({u.word, {&R::setUnderline, int(u.kind)}});
        // Paragraph borders: their \brdr... words describe nothing of a table.
        for (const char* word : {"brdrt", "brdrb", "brdrl", "brdrr", "brdrbtw", "brdrbar", "box"})
            t.insert({word, {&R::setBorderTarget, -1}});
        using S = QTextFrameFormat::BorderStyle;
        const std::pair<const char*, S> styles[] = {
            {"brdrs", S::BorderStyle_Solid},
            {"brdrth", S::BorderStyle_Solid},
            {"brdrsh", S::BorderStyle_Solid},
            {"brdrhair", S::BorderStyle_Solid},
            {"brdrwavy", S::BorderStyle_Solid},
            {"brdrframe", S::BorderStyle_Solid},
            {"brdrdb", S::BorderStyle_Double},
            {"brdrtriple", S::BorderStyle_Double},
            {"brdrwavydb", S::BorderStyle_Double},
            {"brdrdot", S::BorderStyle_Dotted},
            {"brdrdash", S::BorderStyle_Dashed},
            {"brdrdashsm", S::BorderStyle_Dashed},
            {"brdrdashd", S::BorderStyle_DotDash},
            {"brdrdashdd", S::BorderStyle_DotDotDash},
            {"brdrdashdotstr", S::BorderStyle_DotDash},
            {"brdrengrave", S::BorderStyle_Groove},
            {"brdremboss", S::BorderStyle_Ridge},
            {"brdrinset", S::BorderStyle_Inset},
            {"brdroutset", S::BorderStyle_Outset},
            {"brdrnone", S::BorderStyle_None},
        };
        for (const auto& [word, style] : styles)
            t.insert({word, {&R::setBorderProperty, BorderStyleWord + int(style)}});
        return ControlWordTable(t);
    }();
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
        return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8 | quint32(quint8(dib[at + 2])) << 16
               | quint32(quint8(dib[at + 3])) << 24;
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

// A Windows Metafile (\wmetafile), drawn at print resolution for the size it is shown at: its
// goal size, else its own size (hundredths of a millimetre), else that of its drawing. The goal
// size is filled in when it was not given, since the bitmap's pixels are no measure of it.
QImage metafileToImage(const QByteArray& data, QSize himetric, QSize& goal, QSizeF scale)
{
    const std::optional<wmf::Metafile> metafile = wmf::Metafile::fromData(data);
    if (!metafile)
        return {};
    if (goal.width() <= 0 || goal.height() <= 0) {
        const QSizeF frame = metafile->frame().size();
        QSizeF twips =
            himetric.width() > 0 && himetric.height() > 0
                ? QSizeF(himetric) * (1440.0 / 2540.0)
                : frame * (picturefile::kUnsizedMetafileSide * 1440 / std::max(frame.width(), frame.height()));
        twips = twips.boundedTo(QSizeF(kMaxTwips, kMaxTwips));
        goal = QSize(std::max(1, int(twips.width())), std::max(1, int(twips.height())));
    }
    const QSizeF inches(std::min(goal.width() * scale.width(), double(kMaxTwips)) / 1440,
                        std::min(goal.height() * scale.height(), double(kMaxTwips)) / 1440);
    return metafile->toImage(inches, picturefile::kPrintDpi);
}

// A device-dependent bitmap (\wbitmap): rows of raw pixels, monochrome or 24/32-bit.
QImage wbitmapToImage(const QByteArray& bits, int width, int height, int bitsPerPixel, int widthBytes)
{
    if (width <= 0 || height <= 0 || width > kMaxPicturePixels || height > kMaxPicturePixels)
        return {};
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return {};
    if (widthBytes <= 0)
        widthBytes = ((width * bitsPerPixel + 15) / 16) * 2;
    if (qint64(widthBytes) * height > bits.size())
        return {};
    QImage image;
    if (bitsPerPixel == 1) {
        image = QImage(width, height, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    } else {
        image = QImage(width, height, QImage::Format_RGB32);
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

    // What the caller set stays; everything else starts afresh.
    const QString family = defaultFamily_;
    auto keepReading = std::move(keepReading_);
    *this = Reader();
    defaultFamily_ = family;
    keepReading_ = std::move(keepReading);
    cursor_ = &cursor;
    words_ = &controlWords();
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    hostBlockFormat_ = cursor.blockFormat();
    knownBlockFormat_ = hostBlockFormat_;
    hostTail_ = !cursor.atBlockEnd();
    docParagraphStart_ = cursor.position();
    const int startPosition = cursor.position();
    states_.reserve(64);
    states_.emplace_back().destination = Destination::Skip; // outside the document's group

    Tokenizer tokens(input);
    Progress progress(QStringLiteral("Reading the document..."));
    int untilReport = 0;
    for (Token t = tokens.next(); t.type != Token::End && !finished_; t = tokens.next()) {
        handleToken(t);
        if (--untilReport < 0) {
            if (!progress.advance(tokens.position(), input.size()))
                break; // cancelled: whoever reads knows from its own Progress
            if (keepReading_ && !keepReading_(*cursor.document()))
                break;
            untilReport = 4096;
        }
    }

    flushBytes();
    flushRun();
    while (!openTables_.empty()) // a table the file did not end
        closeTable();
    // A paragraph the reading began and did not end is the host's, in the host's format.
    if (knownBlockFormat_ && *knownBlockFormat_ != hostBlockFormat_)
        cursor.setBlockFormat(hostBlockFormat_);
    // The last paragraph has no \par of its own: its format goes to the block only when the
    // block holds nothing but what was read (never to the paragraph a fragment went into).
    const QTextBlock block = cursor.block();
    if (block.position() == docParagraphStart_ && block.position() + block.length() - 1 == cursor.position()
        && (cursor.position() != startPosition || paragraphs_ > 0)) {
        applyParagraphFormat();
        // An empty last paragraph is as high as the format in force where the document ends, as
        // the writer states it.
        if (block.length() == 1 && state().destination == Destination::Body)
            setMarkFormat(cursor, charFormat(state().chars));
    }
    cursor.endEditBlock();
    cursor_ = nullptr;
    return true;
}

namespace {

// "{*\word": a "*" written as text where "\*" was meant.
bool isStrayStar(QByteArrayView text)
{
    if (!text.startsWith('*'))
        return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
}

} // namespace

void Reader::handleToken(const Token& t)
{
    if (t.type != Token::Text && t.type != Token::HexByte && (!pendingView_.isEmpty() || !pendingBytes_.isEmpty()))
        flushBytes();
    const bool groupStarts = std::exchange(atGroupStart_, false);
    if (groupStarts && t.type == Token::Text && isStrayStar(t.data)) {
        state().starred = true;
        return;
    }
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
        bytes(t.data, true);
        break;
    case Token::Binary:
        if (skipCount_ > 0)
            --skipCount_;
        else if (state().destination == Destination::Picture
                 && picture_.binary.size() + t.data.size() <= kMaxPictureBytes)
            picture_.binary.append(t.data);
        break;
    case Token::End:
        break;
    }
}

void Reader::groupStart()
{
    skipCount_ = 0;
    atGroupStart_ = true;
    if (states_.size() >= kMaxDepth) {
        ++overflowDepth_;
        return;
    }
    if (states_.size() == 1) { // the document's own group
        states_.push_back(State{});
        return;
    }
    states_.push_back(states_.back()); // the group starts in its parent's state
    State& s = state();
    s.starred = false;
    s.styleEntry = s.styleSheet;
    s.styleSheet = false;
    if (s.styleEntry) { // a style holds only what its definition says
        s.chars = CharProps{};
        s.para = ParaProps{};
        s.styleNumber = 0;
        s.basedOn = -1;
    }
    s.textBox = false;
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
    if (state().textBox && state().destination == Destination::Body) {
        // A text box's paragraphs stand apart from the text around their anchor.
        flushRun();
        if (paragraphHasText())
            endParagraph();
    }
    const State closing = std::move(states_.back());
    states_.pop_back();
    leaveGroup(closing);
}

void Reader::leaveGroup(const State& closing)
{
    switch (closing.destination) {
    case Destination::FontTable:
        commitFont();
        break;
    case Destination::Picture:
        if (state().destination != Destination::Picture)
            finishPicture();
        break;
    case Destination::StyleSheet:
        if (closing.styleEntry) {
            const CharProps base = styles_.value(closing.basedOn);
            styles_.insert(closing.styleNumber, closing.basedOn >= 0 ? overlay(base, closing.chars) : closing.chars);
        }
        break;
    case Destination::ListNumbering:
        if (state().destination == Destination::Body)
            listLabel();
        break;
    default:
        break;
    }
}

void Reader::controlWord(const Token& t)
{
    if (skipCount_ > 0) {
        --skipCount_;
        return;
    }
    State& s = state();
    if (s.destination == Destination::Skip && !s.starred)
        return; // nothing in a skipped group is looked up
    const ControlWordEntry* entry = words_->find(std::string_view(t.name.data(), size_t(t.name.size())));
    if (s.starred) {
        // \* marks a destination that readers may ignore: keep it only when we know it.
        s.starred = false;
        if (!entry || !entry->destination) {
            s.destination = Destination::Skip;
            return;
        }
    }
    if (!entry || s.destination == Destination::Skip)
        return;
    (this->*entry->handler)(Word{t.parameter, t.hasParameter, entry->arg, entry->target});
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
        character({0, false, 0x00A0, Destination::Body});
        break;
    case '_':
        character({0, false, 0x2011, Destination::Body});
        break;
    case '\r':
    case '\n':
        paragraph({});
        break;
    case '-': // optional hyphen
        character({0, false, 0x00AD, Destination::Body});
        break;
    default: // \: index entry, \| formula: nothing to show
        break;
    }
}

// --- text ------------------------------------------------------------------------------

void Reader::bytes(QByteArrayView data, bool inInput)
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
        // A piece of text that stands alone in the input is read from there, not copied.
        if (inInput && pendingView_.isEmpty() && pendingBytes_.isEmpty()) {
            pendingView_ = data;
            break;
        }
        if (!pendingView_.isEmpty()) {
            pendingBytes_.append(pendingView_);
            pendingView_ = {};
        }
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
    case Destination::ListLabelText: {
        QByteArray& label = state().labelAfter ? listLabel_.after : listLabel_.before;
        if (label.size() + data.size() <= 64)
            label.append(data);
        break;
    }
    case Destination::StyleSheet:
    case Destination::ListNumbering:
    case Destination::Shape:
    case Destination::Skip:
        break;
    }
}

void Reader::flushBytes()
{
    if (pendingView_.isEmpty() && pendingBytes_.isEmpty())
        return;
    const QByteArrayView pending = pendingView_.isEmpty() ? QByteArrayView(pendingBytes_) : pendingView_;
    const SymbolFont symbol = symbolFontOf(fontOf(state().chars.font), state().listText);
    if (symbol == SymbolFont::None && state().destination == Destination::Body && !state().chars.hidden) {
        // Decoded straight into the run.
        decoder_.setCodePage(codePageOfFont(state().chars.font));
        QString& run = openRun();
        const qsizetype from = run.size();
        decoder_.decode(pending, run);
        // A code page of our own tables gives a control character only for a control byte.
        const bool mayHoldForeign =
            !textdecoding::hasOwnTable(decoder_.codePage())
            || std::any_of(pending.begin(), pending.end(), [](char b) { return static_cast<unsigned char>(b) < 0x20; });
        if (mayHoldForeign)
            removeForeignCharacters(run, from);
    } else {
        // The buffer keeps its room from one piece of text to the next.
        decoded_.resize(0);
        if (symbol != SymbolFont::None) {
            decoded_.reserve(pending.size());
            for (const char b : pending)
                decoded_ += QChar(symbolCharacter(symbol, static_cast<unsigned char>(b)));
        } else {
            decoder_.setCodePage(codePageOfFont(state().chars.font));
            decoder_.decode(pending, decoded_);
        }
        text(decoded_);
    }
    pendingView_ = {};
    pendingBytes_.resize(0);
}

namespace {

// Characters that QTextDocument gives a meaning of its own (block and frame breaks, the
// picture placeholder) or that are not text: they never come from a file as text.
bool isForeignCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x2029) // most text: decided at once
        return false;
    return (u < 0x20 && u != '\t') || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0xFEFF;
}

} // namespace

void Reader::removeForeignCharacters(QString& text, qsizetype from)
{
    const auto first = std::as_const(text).begin() + from;
    if (std::none_of(first, std::as_const(text).end(), isForeignCharacter))
        return;
    text.truncate(std::remove_if(text.begin() + from, text.end(), isForeignCharacter) - text.begin());
}

QString& Reader::openRun()
{
    placeParagraph(paragraphDepth());
    if (!run_.isEmpty() && !(runProps_ == state().chars))
        flushRun();
    runProps_ = state().chars;
    for (; pendingCells_ > 0; --pendingCells_)
        run_ += QLatin1Char('\t');
    return run_;
}

void Reader::text(QStringView s)
{
    if (s.isEmpty() || state().destination != Destination::Body || state().chars.hidden)
        return;
    if (std::any_of(s.begin(), s.end(), isForeignCharacter)) {
        QString clean = s.toString();
        clean.removeIf(isForeignCharacter);
        if (clean.isEmpty())
            return;
        text(clean);
        return;
    }
    openRun() += s;
}

void Reader::flushRun()
{
    if (run_.isEmpty())
        return;
    putText(run_, charFormat(runProps_));
    run_.resize(0);
}

void Reader::putText(const QString& text, const QTextCharFormat& format)
{
    written_ += text.size();
    if (openTables_.empty()) {
        cursor_->insertText(text, format);
        return;
    }
    CellPiece piece;
    piece.text = text;
    piece.format = format;
    openTables_.back().cell.pieces.push_back(std::move(piece));
}

void Reader::putPicture(const QTextImageFormat& format)
{
    ++written_;
    if (openTables_.empty()) {
        cursor_->insertImage(format);
        return;
    }
    CellPiece piece;
    piece.kind = CellPiece::Picture;
    piece.format = format;
    openTables_.back().cell.pieces.push_back(std::move(piece));
}

// Ends the current paragraph where it was placed.
void Reader::putParagraphEnd()
{
    const QTextBlockFormat ended = paragraphFormat();
    const QTextCharFormat next = charFormat(state().chars);
    ++written_;
    if (openTables_.empty()) {
        // A paragraph begins in the format the one before it ended in, which it mostly ends in
        // too: setting a paragraph's format costs a change that walks the document.
        if (knownBlockFormat_ != ended)
            cursor_->setBlockFormat(ended);
        // Known without a look up the document where the reader began the paragraph.
        const bool empty =
            paragraphBegunHere_ ? cursor_->position() == docParagraphStart_ : cursor_->block().length() == 1;
        Q_ASSERT(empty == (cursor_->block().length() == 1));
        // An empty paragraph is as high as its mark: the format in force at its \par, which it
        // mostly has already (the one before ended in it).
        if (empty && knownMarkFormat_ != next)
            setMarkFormat(*cursor_, next);
        docBreakEndedGap_ = empty && docParagraphStart_ != docTableEnd_;
        cursor_->insertBlock(ended, next);
        knownBlockFormat_ = ended;
        knownMarkFormat_ = next;
        paragraphBegunHere_ = !hostTail_;
        docBreakAt_ = docParagraphStart_ = cursor_->position();
    } else {
        CellPiece piece;
        piece.kind = CellPiece::ParagraphEnd;
        piece.format = ended;
        piece.next = next;
        openTables_.back().cell.pieces.push_back(std::move(piece));
    }
    paragraphStart_ = written_;
    placed_ = false;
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
    QChar c = n >= 0 && n <= 0xFFFF ? QChar(char16_t(n)) : QChar(QChar::ReplacementCharacter);
    const bool label = state().listText;
    const SymbolFont symbol = symbolFontOf(fontOf(state().chars.font), label);
    const char16_t u = c.unicode();
    if (symbol != SymbolFont::None && label && u >= 0x20 && u <= 0xFF)
        c = QChar(symbolCharacter(symbol, static_cast<unsigned char>(u)));
    else if (symbol != SymbolFont::None)
        c = QChar(symbolCodePoint(symbol, u));
    else if (label) // a bullet's private-use character in no symbol font: a Symbol font bullet
        c = QChar(symbolCodePoint(SymbolFont::Symbol, u));
    if (state().destination == Destination::Body) {
        text(QStringView(&c, 1));
    } else if (state().destination == Destination::FontTable) {
        decodeFontName(); // a name may mix code-page bytes and \u characters
        fontFamily_ += c;
    }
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
        f.setLeftMargin(twips::toPxF(p.left));
    if (p.right)
        f.setRightMargin(twips::toPxF(p.right));
    if (p.first)
        f.setTextIndent(twips::toPxF(p.first));
    if (p.before)
        f.setTopMargin(twips::toPxF(p.before));
    if (p.after)
        f.setBottomMargin(twips::toPxF(p.after));
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

QTextBlockFormat Reader::paragraphFormat()
{
    QTextBlockFormat f = blockFormat(state().para);
    if (std::exchange(pageBreakPending_, false))
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

void Reader::applyParagraphFormat()
{
    cursor_->setBlockFormat(paragraphFormat());
    knownBlockFormat_.reset();
    knownMarkFormat_.reset();
}

bool Reader::paragraphHasText() const { return !run_.isEmpty() || written_ != paragraphStart_; }

void Reader::endParagraph()
{
    placeParagraph(paragraphDepth());
    flushRun();
    pendingCells_ = 0;
    putParagraphEnd();
    ++paragraphs_;
    paragraphHasLabel_ = false;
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
    // Qt breaks pages between blocks: the text after the break starts a new paragraph, and
    // only that paragraph starts a page.
    flushRun();
    if (paragraphHasText())
        endParagraph();
    pageBreakPending_ = true;
}

// --- tables ----------------------------------------------------------------------------

int Reader::paragraphDepth() const
{
    const ParaProps& p = state().para;
    return std::clamp(p.inTable ? std::max(p.nesting, 1) : p.nesting, 0, kMaxTableDepth);
}

// Row words describe the row of the paragraph's table: a nested row's definition comes in its
// last paragraph (Word and LibreOffice write it in \nesttableprops), an outer row's before or
// after its cells, outside any table or in one of its paragraphs.
int Reader::rowWordsDepth() const { return std::clamp(placed_ ? placedDepth_ : paragraphDepth(), 1, kMaxTableDepth); }

void Reader::placeParagraph(int depth)
{
    if (placed_)
        return;
    while (int(openTables_.size()) > depth)
        closeTable();
    while (int(openTables_.size()) < depth)
        openTable();
    placed_ = true;
    placedDepth_ = depth;
}

void Reader::openTable()
{
    openTables_.emplace_back();
    ++written_;
    paragraphStart_ = written_;
}

// Ends the innermost open table (a cell or row left open ends with it) and puts it where it
// belongs: into the cell around it, or into the document, where it takes the place of the
// paragraph break before it (Qt keeps a paragraph before every table: the break is the table's).
void Reader::closeTable()
{
    knownBlockFormat_.reset(); // the paragraph after a table has the table's last paragraph's format
    knownMarkFormat_.reset();
    paragraphBegunHere_ = false;
    flushRun();
    const int depth = int(openTables_.size());
    OpenTable table = std::move(openTables_.back());
    openTables_.pop_back();
    const bool paragraphHere = placed_ && placedDepth_ >= depth;
    if (paragraphHere) {
        table.cell.lastParagraph = paragraphFormat();
        placed_ = false;
    }
    if (paragraphHere || !table.cell.pieces.empty())
        table.row.cells.push_back(std::move(table.cell));
    if (!table.row.cells.empty()) {
        table.row.definition = rowDefinitions_[size_t(depth)];
        table.content.rows.push_back(std::move(table.row));
    }
    ++written_;
    paragraphStart_ = written_;
    if (table.content.rows.empty())
        return;
    if (!openTables_.empty()) {
        CellContent& outer = openTables_.back().cell;
        CellPiece piece;
        piece.kind = CellPiece::Table;
        piece.table = int(nestedTables_.size());
        piece.hasFormat = !outer.pieces.empty() && outer.pieces.back().kind == CellPiece::ParagraphEnd;
        if (piece.hasFormat) {
            piece.format = outer.pieces.back().format;
            outer.pieces.pop_back();
        }
        nestedTables_.push_back(std::move(table.content));
        outer.pieces.push_back(std::move(piece));
        return;
    }
    // Qt shows no empty paragraph that ends at a table: the paragraph a table follows ends there
    // itself, in place of its break. An empty paragraph is a gap before the table only when it
    // keeps its break and the table starts a paragraph of its own (one that takes no room). The
    // empty paragraph that follows a table is no gap: it is what stands between two tables.
    if (docBreakAt_ == cursor_->position() && !docBreakEndedGap_)
        cursor_->deletePreviousChar();
    insertTable(*cursor_, table.content, nestedTables_);
    nestedTables_.clear();
    docBreakAt_ = -1;
    docParagraphStart_ = docTableEnd_ = cursor_->position();
}

// Ends the cell of the table at `depth` with the current paragraph (and any table nested in it).
void Reader::endCell(int depth)
{
    flushRun();
    while (int(openTables_.size()) > depth)
        closeTable();
    OpenTable& table = openTables_.back();
    if (table.row.cells.size() >= size_t(kMaxTableColumns)) {
        putParagraphEnd(); // a row has no more cells: the text goes on in its last one
    } else {
        table.cell.lastParagraph = paragraphFormat();
        table.cell.lastMark = charFormat(state().chars);
        table.row.cells.push_back(std::move(table.cell));
        table.cell = CellContent();
        ++written_;
    }
    paragraphStart_ = written_;
    placed_ = false;
    pendingCells_ = 0;
    ++paragraphs_;
    paragraphHasLabel_ = false;
}

// Ends the row of the table at `depth`; text after its last cell mark is a cell of its own.
void Reader::endRow(int depth)
{
    flushRun();
    if (placed_ && placedDepth_ >= depth && paragraphHasText())
        endCell(depth);
    while (int(openTables_.size()) > depth)
        closeTable();
    OpenTable& table = openTables_.back();
    if (!table.cell.pieces.empty()) {
        table.row.cells.push_back(std::move(table.cell));
        table.cell = CellContent();
    }
    if (!table.row.cells.empty()) {
        table.row.definition = rowDefinitions_[size_t(depth)];
        table.content.rows.push_back(std::move(table.row));
    }
    table.row = RowContent();
    ++written_;
    paragraphStart_ = written_;
    placed_ = false;
    pendingCells_ = 0;
}

void Reader::cell(const Word& w)
{
    if (state().destination != Destination::Body)
        return;
    const bool nested = w.arg != 0;
    int depth = placed_ ? placedDepth_ : paragraphDepth();
    if (depth == 0 && !placed_ && !openTables_.empty()) // an unmarked paragraph ending a cell is in it
        depth = nested ? int(openTables_.size()) : 1;
    if (depth == 0) {
        ++pendingCells_; // a cell mark outside any table reads as the tab it stands for in text
        return;
    }
    placeParagraph(depth);
    endCell(nested && depth >= 2 ? depth : 1);
}

void Reader::row(const Word& w)
{
    if (state().destination != Destination::Body)
        return;
    const bool nested = w.arg != 0;
    const int depth = nested ? std::max(placed_ ? placedDepth_ : paragraphDepth(), 2) : 1;
    if (int(openTables_.size()) < depth) {
        if (!nested && openTables_.empty()) { // a row mark outside any table ends a line
            pendingCells_ = 0;
            endParagraph();
        }
        return;
    }
    endRow(depth);
}

void Reader::setInTable(const Word& w) { state().para.inTable = !w.hasParameter || w.parameter != 0; }
void Reader::setNesting(const Word& w) { state().para.nesting = std::clamp(w.parameter, 0, kMaxTableDepth); }

void Reader::resetRow(const Word&)
{
    if (state().destination != Destination::Body)
        return;
    rowDefinitions_[size_t(rowWordsDepth())] = RowDefinition();
    nextCell_ = CellDefinition();
    borderTarget_ = -1;
}

void Reader::setRowProperty(const Word& w)
{
    if (state().destination != Destination::Body)
        return;
    RowDefinition& row = rowDefinitions_[size_t(rowWordsDepth())];
    const int v = std::clamp(w.parameter, -kMaxCellEdge, kMaxCellEdge);
    switch (w.arg) {
    case RowGap:
        row.gap = v;
        break;
    case RowLeft:
        row.left = v;
        break;
    case RowAlignLeft:
        row.alignment = Qt::AlignLeft;
        break;
    case RowAlignRight:
        row.alignment = Qt::AlignRight;
        break;
    case RowAlignCentre:
        row.alignment = Qt::AlignHCenter;
        break;
    case RowPadding:
        row.padding = v;
        break;
    case RowPaddingUnit:
        row.paddingUnit = v;
        break;
    case RowWidth:
        row.width = v;
        break;
    case RowWidthUnit:
        row.widthUnit = v;
        break;
    }
}

void Reader::setCellProperty(const Word& w)
{
    if (state().destination != Destination::Body)
        return;
    switch (w.arg) {
    case CellMergedLeft:
        nextCell_.mergedLeft = true;
        break;
    case CellMergedUp:
        nextCell_.mergedUp = true;
        break;
    case CellBackground:
        nextCell_.background = w.parameter > 0 && w.parameter < colors_.size() ? colors_[w.parameter] : QColor();
        break;
    case CellTop:
        nextCell_.verticalAlignment = QTextCharFormat::AlignTop;
        break;
    case CellMiddle:
        nextCell_.verticalAlignment = QTextCharFormat::AlignMiddle;
        break;
    case CellBottom:
        nextCell_.verticalAlignment = QTextCharFormat::AlignBottom;
        break;
    case CellPadding:
        nextCell_.padding = std::clamp(w.parameter, 0, kMaxTwips);
        break;
    case CellPaddingUnit:
        nextCell_.paddingUnit = w.parameter;
        break;
    }
}

void Reader::cellEdge(const Word& w)
{
    if (state().destination != Destination::Body)
        return;
    RowDefinition& row = rowDefinitions_[size_t(rowWordsDepth())];
    nextCell_.right = std::clamp(w.parameter, -kMaxCellEdge, kMaxCellEdge);
    if (row.cells.size() < size_t(kMaxTableColumns))
        row.cells.push_back(nextCell_);
    nextCell_ = CellDefinition();
    borderTarget_ = -1;
}

void Reader::setBorderTarget(const Word& w)
{
    if (state().destination == Destination::Body)
        borderTarget_ = w.arg;
}

void Reader::setBorderProperty(const Word& w)
{
    if (state().destination != Destination::Body || borderTarget_ < 0)
        return;
    CellBorder& b = borderTarget_ < kRowBorder
                        ? nextCell_.borders[size_t(borderTarget_)]
                        : rowDefinitions_[size_t(rowWordsDepth())].borders[size_t(borderTarget_ - kRowBorder)];
    switch (w.arg) {
    case BorderNotGiven:
        b = CellBorder();
        break;
    case BorderWidth:
        b.width = std::clamp(w.parameter, 0, 255);
        break;
    case BorderColor:
        b.color = w.parameter > 0 && w.parameter < colors_.size() ? colors_[w.parameter] : QColor();
        break;
    default:
        b.given = true;
        b.style = QTextFrameFormat::BorderStyle(w.arg - BorderStyleWord);
        break;
    }
}

void Reader::resetParagraph(const Word&) { state().para = ParaProps{}; }
void Reader::setAlignment(const Word& w) { state().para.alignment = w.arg; }
// Only the document's own page counts: a value out of any page's range is no measure.
void Reader::setPageMeasure(const Word& w)
{
    if (!w.hasParameter || w.parameter <= 0 || w.parameter > kMaxTwips || states_.size() > 2)
        return;
    statesPage_ = true;
    int* const measures[] = {&page_.paperWidth, &page_.paperHeight, &page_.left,
                             &page_.right,      &page_.top,         &page_.bottom};
    *measures[w.arg] = w.parameter;
}

void Reader::setPageBreakBefore(const Word& w) { state().para.pageBreakBefore = !w.hasParameter || w.parameter != 0; }

void Reader::setIndent(const Word& w)
{
    const int v = std::clamp(w.parameter, -kMaxTwips, kMaxTwips);
    ParaProps& p = state().para;
    switch (w.arg) {
    case IndentLeft:
        p.left = v;
        break;
    case IndentRight:
        p.right = v;
        break;
    case IndentFirst:
        p.first = v;
        break;
    case SpaceBefore:
        p.before = std::max(v, 0);
        break;
    case SpaceAfter:
        p.after = std::max(v, 0);
        break;
    }
}

void Reader::setTabType(const Word& w) { state().para.nextTabType = QTextOption::TabType(w.arg); }

void Reader::addTab(const Word& w)
{
    ParaProps& p = state().para;
    if (p.tabs.size() < kMaxTabs)
        p.tabs.append(QTextOption::Tab(twips::toPxF(std::clamp(w.parameter, 0, kMaxTwips)), p.nextTabType));
    p.nextTabType = QTextOption::LeftTab;
}

// --- characters ------------------------------------------------------------------------

namespace {

// Qt's format collection hashes a font-family list by its type alone, so documents with many
// fonts would compare every new format with every other one. A plain string property beside
// the list gives each family a hash of its own.
constexpr int kFamilyKeyProperty = QTextFormat::UserProperty + 0x5202;

} // namespace

QTextCharFormat Reader::familyFormat(const QString& family)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    format.setProperty(kFamilyKeyProperty, family);
    return format;
}

const QTextCharFormat& Reader::fontFormat(int font)
{
    if (const Font* f = fontOf(font))
        return f->format;
    if (!haveFallbackFormat_) {
        const Font* fallback = fontOf(defaultFont_);
        fallbackFormat_ = familyFormat(fallback ? fallback->family : defaultFamily_);
        haveFallbackFormat_ = true;
    }
    return fallbackFormat_;
}

size_t Reader::CharPropsHash::operator()(const CharProps& p) const
{
    const size_t flags = size_t(p.bold) | size_t(p.italic) << 1 | size_t(p.strike) << 2 | size_t(p.smallCaps) << 3
                         | size_t(p.allCaps) << 4 | size_t(p.hidden) << 5 | size_t(p.underline) << 6
                         | size_t(p.vertical + 1) << 12;
    return qHashMulti(0, p.font, p.halfPoints, p.color, flags);
}

void Reader::forgetFormats()
{
    formats_.clear();
    recentFormats_ = {};
}

const QTextCharFormat& Reader::charFormat(const CharProps& p)
{
    // Runs mostly alternate between a few formats: the last ones used are looked at first,
    // the latest first.
    for (size_t i = 1; i <= recentFormats_.size(); ++i) {
        const RecentFormat& recent = recentFormats_[(nextRecent_ + recentFormats_.size() - i) % recentFormats_.size()];
        if (recent.format && recent.props == p)
            return *recent.format;
    }
    auto known = formats_.find(p);
    if (known == formats_.end()) {
        // Only what differs from plain text is set: every property is an allocation in each of
        // the document's formats, and an absent one reads as its plain value.
        QTextCharFormat f = fontFormat(p.font);
        f.setFontPointSize(p.halfPoints / 2.0);
        if (p.bold)
            f.setFontWeight(QFont::Bold);
        if (p.italic)
            f.setFontItalic(true);
        if (p.underline != Underline::None)
            f.setUnderlineStyle(qtUnderlineStyle(p.underline));
        if (p.underline != Underline::None && p.underline != Underline::Single)
            f.setProperty(kUnderlineKindProperty, int(p.underline));
        if (p.strike)
            f.setFontStrikeOut(true);
        if (p.allCaps || p.smallCaps)
            f.setFontCapitalization(p.allCaps ? QFont::AllUppercase : QFont::SmallCaps);
        if (p.vertical)
            f.setVerticalAlignment(p.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                  : QTextCharFormat::AlignSubScript);
        if (p.color > 0 && p.color < colors_.size() && colors_[p.color].isValid())
            f.setForeground(colors_[p.color]);
        // Qt caches a format's hash in the format's data once it has compared it with another;
        // each run inserted in it then copies the hash instead of working it out again.
        static const QTextCharFormat other = [] {
            QTextCharFormat o;
            o.setFontPointSize(1);
            return o;
        }();
        (void)(f == other);
        known = formats_.emplace(p, std::move(f)).first;
    }
    recentFormats_[nextRecent_] = {p, &known->second};
    nextRecent_ = (nextRecent_ + 1) % recentFormats_.size();
    return known->second;
}

const Reader::Font* Reader::fontOf(int font) const
{
    const auto it = fonts_.constFind(font >= 0 ? font : defaultFont_);
    return it != fonts_.cend() ? &*it : nullptr;
}

// Each property the top set (that differs from plain text) over the base's: a style's
// formatting under the control words that follow it.
Reader::CharProps Reader::overlay(const CharProps& base, const CharProps& top)
{
    const CharProps plain;
    CharProps r = base;
    const auto take = [](auto& to, const auto& from, const auto& def) {
        if (from != def)
            to = from;
    };
    take(r.font, top.font, plain.font);
    take(r.halfPoints, top.halfPoints, plain.halfPoints);
    take(r.color, top.color, plain.color);
    take(r.bold, top.bold, plain.bold);
    take(r.italic, top.italic, plain.italic);
    take(r.strike, top.strike, plain.strike);
    take(r.smallCaps, top.smallCaps, plain.smallCaps);
    take(r.allCaps, top.allCaps, plain.allCaps);
    take(r.hidden, top.hidden, plain.hidden);
    take(r.underline, top.underline, plain.underline);
    take(r.vertical, top.vertical, plain.vertical);
    return r;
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
    state().chars.underline = w.hasParameter && w.parameter == 0 ? Underline::None : Underline(w.arg);
}

void Reader::setCapitals(const Word& w)
{
    const bool on = !w.hasParameter || w.parameter != 0;
    (w.arg == AllCaps ? state().chars.allCaps : state().chars.smallCaps) = on;
}

void Reader::setHidden(const Word& w) { state().chars.hidden = !w.hasParameter || w.parameter != 0; }

void Reader::setStyle(const Word& w)
{
    State& s = state();
    if (s.destination == Destination::StyleSheet) {
        if (s.styleEntry)
            s.styleNumber = w.parameter;
        return;
    }
    const auto style = styles_.constFind(w.parameter);
    if (style != styles_.cend())
        s.chars = overlay(s.chars, *style);
}

void Reader::setBasedOn(const Word& w)
{
    if (state().styleEntry && w.parameter != state().styleNumber)
        state().basedOn = w.parameter;
}

void Reader::footnoteMark(const Word&)
{
    if (state().destination != Destination::Body)
        return;
    const QString mark = QString::number(++footnotes_);
    text(mark);
}

// --- list labels and text boxes -----------------------------------------------------------

void Reader::markListText(const Word&)
{
    if (state().destination != Destination::Body)
        return;
    paragraphHasLabel_ = true;
    state().listText = true;
}

// The symbol table text in the font is read with: the font's own (\fcharset2), or, in a list
// label, the one its name calls for. LibreOffice writes a label's Symbol font without the
// symbol character set, and its bullet as the Latin-1 character of the font's byte.
SymbolFont Reader::symbolFontOf(const Font* font, bool label)
{
    if (font && font->symbol != SymbolFont::None)
        return font->symbol;
    return label && font ? symbolFontForFamily(font->family) : SymbolFont::None;
}

void Reader::setListLabelKind(const Word& w)
{
    if (state().destination == Destination::ListNumbering)
        listLabel_.kind = ListLabel::Kind(w.arg);
}

void Reader::setListLabelFont(const Word& w)
{
    if (state().destination == Destination::ListNumbering)
        listLabel_.font = w.parameter;
}

void Reader::setListLabelStart(const Word& w)
{
    if (state().destination == Destination::ListNumbering)
        listLabel_.start = std::clamp(w.parameter, 0, 1 << 20);
}

// A paragraph that carries an old-style \pn group but no \pntext of its own gets its label
// (bullet or number, then a tab) from the group, as a reader that knows lists shows it.
void Reader::listLabel()
{
    const ListLabel label = std::exchange(listLabel_, ListLabel{});
    if (paragraphHasLabel_ || label.kind == ListLabel::Kind::None)
        return;
    paragraphHasLabel_ = true;
    const auto decode = [&](const QByteArray& bytes) {
        QString out;
        const SymbolFont symbol = symbolFontOf(fontOf(label.font), true);
        if (symbol != SymbolFont::None) {
            for (const char b : bytes)
                out += QChar(symbolCharacter(symbol, static_cast<unsigned char>(b)));
        } else {
            CodePageDecoder(codePageOfFont(label.font)).decode(bytes, out);
        }
        return out;
    };
    QString text = decode(label.before);
    if (label.kind == ListLabel::Kind::Bullet) {
        if (text.isEmpty())
            text = QChar(0x2022);
    } else {
        labelNumber_ = lastNumberedParagraph_ == paragraphs_ - 1 ? labelNumber_ + 1 : label.start;
        lastNumberedParagraph_ = paragraphs_;
        text += QString::number(labelNumber_);
    }
    text += decode(label.after) + QLatin1Char('\t');
    CharProps chars = state().chars;
    chars.hidden = false;
    std::swap(state().chars, chars);
    this->text(text);
    std::swap(state().chars, chars);
}

void Reader::setTextBox(const Word&)
{
    State& s = state();
    if (s.destination != Destination::Body && s.destination != Destination::Shape)
        return;
    flushRun();
    if (paragraphHasText())
        endParagraph();
    s.destination = Destination::Body;
    s.textBox = true;
}

// --- document, font table and colour table ------------------------------------------------

void Reader::setDestination(const Word& w)
{
    State& s = state();
    const Destination d = w.destination;
    if (d == Destination::Body && s.destination != Destination::Body)
        return; // a result inside something we skip stays skipped
    if (d == Destination::ListLabelText) {
        if (s.destination != Destination::ListNumbering)
            return;
        s.labelAfter = w.arg != 0;
    }
    if (d == Destination::Shape && s.destination != Destination::Body)
        return; // a drawing inside something we skip (a shape's result) stays skipped
    if (d == Destination::Picture)
        picture_ = Picture{};
    if (d == Destination::FontTable)
        fontNumber_ = -1;
    if (d == Destination::ColorTable) {
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
    }
    if (d == Destination::StyleSheet)
        s.styleSheet = true;
    if (d == Destination::ListNumbering)
        listLabel_ = ListLabel{};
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

void Reader::decodeFontName()
{
    const int codePage = fontCharset_ >= 0 ? codePageForCharset(fontCharset_) : 0;
    CodePageDecoder(codePage ? codePage : documentCodePage_).decode(fontName_, fontFamily_);
    fontName_.clear();
}

void Reader::commitFont()
{
    decodeFontName();
    fontFamily_.removeIf([](QChar c) { return c.unicode() < 0x20; });
    const QString family = fontFamily_.trimmed();
    if (fontNumber_ >= 0 && !family.isEmpty() && !fonts_.contains(fontNumber_)) {
        Font font;
        font.codePage = fontCharset_ >= 0 ? codePageForCharset(fontCharset_) : 0;
        font.family = family;
        if (fontCharset_ == 2)
            font.symbol = symbolFontForFamily(font.family);
        font.format = familyFormat(family);
        fonts_.insert(fontNumber_, font);
    }
    fontFamily_.clear();
    fontCharset_ = -1;
    forgetFormats();
    haveFallbackFormat_ = false;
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
        forgetFormats();
    }
}

// --- pictures --------------------------------------------------------------------------

void Reader::setPictureKind(const Word& w) { picture_.kind = Picture::Kind(w.arg); }

void Reader::setPictureSize(const Word& w)
{
    const int v = w.parameter;
    switch (w.arg) {
    case PicW:
        picture_.width = v;
        break;
    case PicH:
        picture_.height = v;
        break;
    case GoalW:
        picture_.goalWidth = v;
        break;
    case GoalH:
        picture_.goalHeight = v;
        break;
    case ScaleX:
        picture_.scaleX = v;
        break;
    case ScaleY:
        picture_.scaleY = v;
        break;
    case BitsPerPixel:
        picture_.bitsPerPixel = v;
        break;
    case WidthBytes:
        picture_.widthBytes = v;
        break;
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
    if (state().inNonShpPict && lastShapePictureEnd_ == written_)
        return;

    const QByteArray data = pict.binary.isEmpty() ? fromHex(pict.hex) : pict.binary;
    QImage image;
    switch (pict.kind) {
    case Picture::Png:
        image = QImage::fromData(data, "PNG");
        break;
    case Picture::Jpeg:
        image = QImage::fromData(data, "JPEG");
        break;
    case Picture::Dib:
        image = dibToImage(data);
        break;
    case Picture::Wbitmap:
        image = wbitmapToImage(data, pict.width, pict.height, pict.bitsPerPixel, pict.widthBytes);
        break;
    case Picture::Wmf: {
        QSize goal(pict.goalWidth, pict.goalHeight);
        const QSizeF scale(pict.scaleX > 0 ? pict.scaleX / 100.0 : 1.0, pict.scaleY > 0 ? pict.scaleY / 100.0 : 1.0);
        image = metafileToImage(data, QSize(pict.width, pict.height), goal, scale);
        pict.goalWidth = goal.width();
        pict.goalHeight = goal.height();
        break;
    }
    case Picture::Unknown:
        break;
    }
    // Nothing a page can show needs more pixels a side; PNG could not even store some of them.
    if (image.isNull() || image.width() > kMaxPicturePixels || image.height() > kMaxPicturePixels)
        return;

    const auto clampTwips = [](double tw) { return std::clamp(tw, 1.0, double(kMaxTwips)); };
    const double w = pict.goalWidth > 0 ? pict.goalWidth : twips::fromPxF(image.width());
    const double h = pict.goalHeight > 0 ? pict.goalHeight : twips::fromPxF(image.height());
    const double sx = pict.scaleX > 0 ? pict.scaleX / 100.0 : 1.0;
    const double sy = pict.scaleY > 0 ? pict.scaleY / 100.0 : 1.0;
    const QSizeF size(clampTwips(w * sx), clampTwips(h * sy));

    const QTextImageFormat f =
        addPicture(*cursor_->document(), image, size,
                   pict.kind == Picture::Png || pict.kind == Picture::Jpeg ? data : QByteArray());
    placeParagraph(paragraphDepth());
    putPicture(f);
    if (!state().inNonShpPict)
        lastShapePictureEnd_ = written_;
}

} // namespace rtf
