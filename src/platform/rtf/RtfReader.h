#pragma once

#include "platform/DesignFont.h"
#include "platform/WorksheetPage.h"
#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfSymbolFonts.h"
#include "platform/rtf/RtfTables.h"
#include "platform/rtf/RtfTokenizer.h"
#include "platform/rtf/RtfUnderline.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

// Reads an RTF document into a QTextDocument at a cursor.
//
// The reader keeps a stack of group states (destination, character and paragraph
// properties) and looks each control word up in one table of member functions. Text is
// gathered into runs and inserted through the one cursor, run by run, inside one edit block.
// A paragraph in a table (\intbl, nested to the depth \itap gives) goes into the cell being
// read of the open table of its depth; a table is built in the document once a paragraph
// outside it comes (RtfTables.h). Anything it does not understand is skipped; only input that
// is not RTF at all is refused.
class Reader {
public:
    // The font used where the file names none.
    void setDefaultFamily(const QString& family) { defaultFamily_ = family; }

    // Asked now and then while reading, with the document as far as it has been read: reading
    // stops (the document keeps what came so far) when it answers false, for a document that
    // is already more than its reader can take.
    void setKeepReading(std::function<bool(const QTextDocument&)> keepReading)
    {
        keepReading_ = std::move(keepReading);
    }

    // True when the bytes start with an RTF header ("{\rtf", after white space or a BOM); the
    // program's one rule, textdecoding::isRtf.
    static bool isRtf(QByteArrayView input);

    // Inserts the document at the cursor (replacing its selection). Returns false, with a
    // message for the user in *error, only when the input is not RTF; then nothing changes.
    bool read(QByteArrayView input, QTextCursor& cursor, QString* error = nullptr);

    // The page the document read last states (\paperw, \paperh, \margl, \margr, \margt,
    // \margb), none when it states none. The reader leaves it to the caller whether it applies.
    std::optional<worksheetpage::Twips> statedPage() const { return statesPage_ ? std::optional(page_) : std::nullopt; }

private:
    // Where the text of a group goes.
    enum class Destination {
        Body,          // the document
        FontTable,     // font entries: number, character set, name
        ColorTable,    // colour entries
        StyleSheet,    // style definitions: their formatting is kept, their names are not
        Picture,       // hex or binary picture data
        ListNumbering, // an old-style \pn group: its label's kind, font and texts
        ListLabelText, // \pntxtb / \pntxta inside a \pn group
        Shape,         // a drawing object: only its text box goes to the document
        Skip,          // everything else
    };

    struct Word {
        int parameter;
        bool hasParameter;
        int arg; // from the table: which alignment, which underline, ...
        Destination destination;
    };
    using Handler = void (Reader::*)(const Word&);

    struct ControlWordEntry {
        Handler handler;
        int arg = 0;
        bool destination = false;               // may follow \* and open a destination we understand
        Destination target = Destination::Skip; // for setDestination
    };
    // The control words by name, in one flat table: a lookup is a hash of a few letters and a
    // probe or two.
    class ControlWordTable {
    public:
        explicit ControlWordTable(const std::unordered_map<std::string_view, ControlWordEntry>& words);
        const ControlWordEntry* find(std::string_view name) const;

    private:
        static size_t hash(std::string_view name);
        struct Slot {
            std::string_view name; // empty: a free slot
            ControlWordEntry entry;
        };
        std::vector<Slot> slots_;
        size_t mask_ = 0;
    };
    static const ControlWordTable& controlWords();

    struct CharProps {
        int font = -1; // index into the font table; -1 the default font
        int halfPoints = 24;
        int color = 0; // 0 is the automatic colour
        bool bold = false, italic = false, strike = false;
        bool smallCaps = false, allCaps = false, hidden = false;
        Underline underline = Underline::None;
        int vertical = 0; // 1 superscript, -1 subscript
        bool operator==(const CharProps&) const = default;
    };
    struct ParaProps {
        int alignment = 0;                                         // 0 left, 1 right, 2 centre, 3 justified
        int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
        bool pageBreakBefore = false;                              // \pagebb
        bool inTable = false;                                      // \intbl
        int nesting = 0;                                           // \itap: 1 a table, 2 a table in it ...
        QList<QTextOption::Tab> tabs;
        QTextOption::TabType nextTabType = QTextOption::LeftTab;
    };
    struct State {
        Destination destination = Destination::Body;
        CharProps chars;
        ParaProps para;
        int unicodeSkip = 1;  // \ucN
        bool starred = false; // the group began with \*
        bool inNonShpPict = false;
        bool styleSheet = false; // the style sheet's own group: each group inside is a style
        bool styleEntry = false; // one style's definition
        int styleNumber = 0;     // \sN or \csN of that style
        int basedOn = -1;        // \sbasedonN
        bool labelAfter = false; // \pntxta rather than \pntxtb
        bool textBox = false;    // the text of a shape's text box
        bool listText = false;   // a list label (\listtext, \pntext)
    };
    struct Font {
        QString family;
        int codePage = 0; // 0: the document's
        SymbolFont symbol = SymbolFont::None;
        QTextCharFormat format; // its family, the base of every run in it
    };
    struct Picture {
        enum Kind { Unknown, Png, Jpeg, Dib, Wbitmap, Wmf } kind = Unknown;
        QByteArray hex;
        QByteArray binary;
        int width = 0, height = 0, goalWidth = 0, goalHeight = 0;
        int scaleX = 100, scaleY = 100;
        int bitsPerPixel = 1, widthBytes = 0;
    };
    // The label an old-style \pn group gives its paragraph.
    struct ListLabel {
        enum class Kind { None, Bullet, Number } kind = Kind::None;
        int font = -1;
        int start = 1;
        QByteArray before, after; // \pntxtb, \pntxta
    };

    State& state() { return states_.back(); }
    const State& state() const { return states_.back(); }

    void handleToken(const Token& t);
    void groupStart();
    void groupEnd();
    void controlWord(const Token& t);
    void controlSymbol(char symbol);
    void bytes(QByteArrayView data, bool inInput = false); // inInput: a view of the input itself
    void flushBytes();
    void text(QStringView s);
    QString& openRun(); // the run, ready for text in the current properties
    static void removeForeignCharacters(QString& text, qsizetype from);
    void flushRun();
    void endParagraph();
    void applyParagraphFormat();
    bool paragraphHasText() const;
    void leaveGroup(const State& closing);
    void listLabel();

    // Where text goes: the document, or the cell being read of the innermost open table.
    void putText(const QString& text, const QTextCharFormat& format);
    void putPicture(const QTextImageFormat& format);
    void putParagraphEnd();
    QTextBlockFormat paragraphFormat(); // the current paragraph's, with a page break put off
    // Tables.
    int paragraphDepth() const; // 0 the document, 1 a table, 2 a table in a table's cell ...
    int rowWordsDepth() const;  // which depth's row definition \trowd, \cellx ... describe
    void placeParagraph(int depth);
    void openTable();
    void closeTable();
    void endCell(int depth);
    void endRow(int depth);

    static CharProps overlay(const CharProps& base, const CharProps& top);
    static QTextCharFormat familyFormat(const QString& family);
    const QTextCharFormat& fontFormat(int font);

    const QTextCharFormat& charFormat(const CharProps& p);
    const Font* fontOf(int font) const;
    static SymbolFont symbolFontOf(const Font* font, bool label);
    QTextBlockFormat blockFormat(const ParaProps& p) const;
    int codePageOfFont(int font) const;

    void fontTableText(QByteArrayView data);
    void commitFont();
    void decodeFontName();
    void colorTableText(QByteArrayView data);
    void finishPicture();

    // Control words (the table in RtfReader.cpp maps names to these).
    void setDestination(const Word& w);
    void setShapePicture(const Word& w);
    void setNonShapePicture(const Word& w);
    void setCodePage(const Word& w);
    void setDefaultFont(const Word& w);
    void setFont(const Word& w);
    void setFontCharset(const Word& w);
    void setFontSize(const Word& w);
    void setColor(const Word& w);
    void setColorComponent(const Word& w);
    void setBold(const Word& w);
    void setItalic(const Word& w);
    void setUnderline(const Word& w);
    void setCapitals(const Word& w);
    void setHidden(const Word& w);
    void setStyle(const Word& w);
    void setBasedOn(const Word& w);
    void setTextBox(const Word& w);
    void markListText(const Word& w);
    void setListLabelKind(const Word& w);
    void setListLabelFont(const Word& w);
    void setListLabelStart(const Word& w);
    void footnoteMark(const Word& w);
    void setStrike(const Word& w);
    void setVertical(const Word& w);
    void resetChars(const Word& w);
    void resetParagraph(const Word& w);
    void setAlignment(const Word& w);
    void setIndent(const Word& w);
    void setTabType(const Word& w);
    void addTab(const Word& w);
    void setPageBreakBefore(const Word& w);
    void setPageMeasure(const Word& w);
    void paragraph(const Word& w);
    void pageBreak(const Word& w);
    void cell(const Word& w);
    void row(const Word& w);
    void setInTable(const Word& w);
    void setNesting(const Word& w);
    void resetRow(const Word& w);
    void setRowProperty(const Word& w);
    void setCellProperty(const Word& w);
    void cellEdge(const Word& w);
    void setBorderTarget(const Word& w);
    void setBorderProperty(const Word& w);
    void character(const Word& w);
    void unicodeChar(const Word& w);
    void setUnicodeSkip(const Word& w);
    void setPictureKind(const Word& w);
    void setPictureSize(const Word& w);

    QTextCursor* cursor_ = nullptr;
    const ControlWordTable* words_ = nullptr;
    QString defaultFamily_ = designFontFamily();
    std::vector<State> states_;
    int overflowDepth_ = 0; // groups nested deeper than we keep states for
    bool finished_ = false;
    std::function<bool(const QTextDocument&)> keepReading_;

    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    CodePageDecoder decoder_;
    QByteArray pendingBytes_;
    QByteArrayView pendingView_; // text not decoded yet that is one piece of the input
    QString decoded_;            // pending text decoded, where it does not go straight into the run
    int skipCount_ = 0;          // fallback characters still to skip after \uN

    QHash<int, Font> fonts_;
    int fontNumber_ = -1;
    int fontCharset_ = -1;
    QByteArray fontName_; // bytes of the entry's name not yet decoded
    QString fontFamily_;  // the name decoded so far

    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    Picture picture_;
    qint64 lastShapePictureEnd_ = -1;

    // Tables: one open table for each depth the current paragraph is in, the innermost last.
    struct OpenTable {
        TableContent content;
        RowContent row;   // the row being read
        CellContent cell; // the cell being read
    };
    std::vector<OpenTable> openTables_;
    std::vector<TableContent> nestedTables_;                       // tables closed inside cells
    std::array<RowDefinition, kMaxTableDepth + 1> rowDefinitions_; // the current one of each depth
    CellDefinition nextCell_;                                      // what comes before its \cellx
    int borderTarget_ = -1;                                        // which border \brdr... words set
    bool placed_ = false;                                          // the current paragraph has its place
    int placedDepth_ = 0;                                          // ... at this depth
    qint64 written_ = 0;                                           // every character put anywhere
    int docBreakAt_ = -1;                                          // the document position after our last break
    int docParagraphStart_ = 0;                                    // where the document's current paragraph began
    int docTableEnd_ = -1;                                         // the document position after the last table
    bool docBreakEndedGap_ = false; // the last break ended an empty paragraph that follows no table

    QString run_;
    CharProps runProps_;
    // The format made for each set of character properties met, so that a run in properties
    // met before shares its format (and Qt finds it among the document's formats at once).
    struct CharPropsHash {
        size_t operator()(const CharProps& p) const;
    };
    std::unordered_map<CharProps, QTextCharFormat, CharPropsHash> formats_;
    struct RecentFormat {
        CharProps props;
        const QTextCharFormat* format = nullptr;
    };
    std::array<RecentFormat, 4> recentFormats_{};
    size_t nextRecent_ = 0;
    void forgetFormats(); // the font or colour table changed
    int pendingCells_ = 0;
    qint64 paragraphStart_ = 0;     // written_ when the current paragraph began
    int paragraphs_ = 0;            // paragraphs ended so far
    bool pageBreakPending_ = false; // \page: the next paragraph starts a page
    bool atGroupStart_ = false;     // no token yet since the last "{"

    QHash<int, CharProps> styles_;
    QTextCharFormat fallbackFormat_; // for runs in a font the table does not have
    bool haveFallbackFormat_ = false;

    ListLabel listLabel_;
    bool paragraphHasLabel_ = false; // a \pntext or \listtext group gave this paragraph its label
    int labelNumber_ = 0;
    int lastNumberedParagraph_ = -2;
    int footnotes_ = 0;
    QTextBlockFormat hostBlockFormat_;
    // The format of the cursor's paragraph, where the reader gave it and nothing changed it since.
    std::optional<QTextBlockFormat> knownBlockFormat_;
    // The format of the cursor's paragraph's mark, where the reader gave it and nothing changed it
    // since.
    std::optional<QTextCharFormat> knownMarkFormat_;
    // Whether the host's paragraph goes on after the cursor, and whether the cursor's paragraph is
    // one the reader began with nothing of the host's in it (empty while nothing went in since).
    bool hostTail_ = false;
    bool paragraphBegunHere_ = false;
    worksheetpage::Twips page_;
    bool statesPage_ = false;
};

} // namespace rtf
