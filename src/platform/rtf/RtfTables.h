#pragma once

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFrameFormat>

#include <array>
#include <vector>

class QTextCursor;
class QTextTable;

// RTF tables as the reader gathers them and as a QTextTable holds them.
//
// RTF describes a table row by row: a row definition (\trowd, then each cell's properties ended
// by its right edge, \cellxN) and the row's cells, each ended by \cell (\nestcell in a table
// nested in a cell). The reader keeps each table's cells aside until the table ends, because a
// nested table's row definition comes only after its cells, and because the columns of a table
// are the right edges of all its rows together: a cell whose edges skip some of them spans
// those columns, as a merged cell does.
namespace rtf {

// The deepest table nesting kept apart; deeper tables read as part of the one at this depth.
inline constexpr int kMaxTableDepth = 16;
// The most columns a table gets (Word's own limit is 63).
inline constexpr int kMaxTableColumns = 64;

// The sides of a cell in the order of Qt's cell border properties.
enum BorderSide { TopSide, BottomSide, LeftSide, RightSide };

struct CellBorder {
    bool given = false; // the file said something of this side
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    int width = 0; // twips
    QColor color;  // invalid: the automatic colour
    bool operator==(const CellBorder&) const = default;
};

// One cell of a row definition: what comes before its \cellx.
struct CellDefinition {
    int right = 0;                       // \cellx: twips from the left margin
    bool mergedLeft = false;             // \clmrg: part of the cell before it
    bool mergedUp = false;               // \clvmrg: part of the cell above it
    std::array<CellBorder, 4> borders{}; // by BorderSide
    QColor background;                   // \clcbpat
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignTop;
    int padding = 0, paddingUnit = 0; // \clpadl and \clpadfl (3: twips)
};

// A row definition: \trowd and everything up to the row's end.
struct RowDefinition {
    std::vector<CellDefinition> cells;
    int gap = 0;                      // \trgaph: half the space between cells, which Qt takes as padding
    int padding = 0, paddingUnit = 0; // \trpaddl and \trpaddfl (3: twips)
    int left = 0;                     // \trleft: the row's left edge
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 0, widthUnit = 0;              // \trwWidth and \trftsWidth (2: fiftieths of a percent)
    std::array<CellBorder, 6> borders{};       // \trbrdrt, b, l, r (BorderSide), then h and v
    static constexpr int kInnerHorizontal = 4; // \trbrdrh
    static constexpr int kInnerVertical = 5;   // \trbrdrv
};

// The text of a cell, kept as the steps that put it into the cell when its table is built.
struct CellPiece {
    enum Kind : unsigned char {
        Text,         // text in a character format
        Picture,      // one picture (format is its image format)
        ParagraphEnd, // format: the block format of the paragraph it ends; next: the new one's
        Table,        // a nested table (nested[table]); format: the block format of the
                      // paragraph before it, when a paragraph end came just before
    };
    Kind kind = Text;
    bool hasFormat = true;
    int table = -1;
    QString text;
    QTextFormat format;
    QTextCharFormat next;
};

struct CellContent {
    std::vector<CellPiece> pieces;
    QTextBlockFormat lastParagraph; // the format of the cell's last paragraph
    QTextCharFormat lastMark;       // the character format in force at the cell's end
    bool holdsAnything() const;     // more than paragraph ends
};

struct RowContent {
    RowDefinition definition;
    std::vector<CellContent> cells;
};

struct TableContent {
    std::vector<RowContent> rows;
};

// Gives the empty paragraph at `cursor` the format of its mark (the \par or cell end after it),
// which sets its height. The mark before a cell's first paragraph is the cell's own and holds its
// spans, padding and borders: there the format is merged into it, not set.
void setMarkFormat(QTextCursor& cursor, const QTextCharFormat& format);

// Builds the table at the cursor (its nested tables are taken from `nested`, by index, each
// narrowed to its cell when it is wider) and puts the cursor in the paragraph after it. The
// table needs a row with a cell.
void insertTable(QTextCursor& cursor, const TableContent& table, const std::vector<TableContent>& nested);

} // namespace rtf
