#include "platform/rtf/RtfTables.h"

#include "platform/Twips.h"

#include <QTextCursor>
#include <QTextTable>

#include <algorithm>

namespace rtf {

bool CellContent::holdsAnything() const
{
    return std::any_of(pieces.cbegin(), pieces.cend(),
                       [](const CellPiece& p) { return p.kind != CellPiece::ParagraphEnd; });
}

namespace {

constexpr int kMaxTableTwips = 31680;   // 22 inches: wider rows are written in relative units
constexpr int kDefaultCellTwips = 1440; // a cell whose right edge is missing or out of order

// What the borders of a cell and of a table in it take from the cell's width.
constexpr int kNestedBorderTwips = 4 * twips::kPerPixel;

// One cell of the table being built and what goes into it.
struct PlacedCell {
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    const CellDefinition* definition = nullptr; // none when the row defined fewer cells
    const RowDefinition* rowDefinition = nullptr;
    std::vector<const CellContent*> contents; // a merged cell's content follows the first's
};

// The right edge of each cell of a row. Edges the row does not give, or that do not lie right
// of the cell before, continue with the width of the cell before (a row without a definition
// shares the text line equally).
std::vector<int> rightEdges(const RowContent& row)
{
    const std::vector<CellDefinition>& defined = row.definition.cells;
    const int cells = int(row.cells.size());
    std::vector<int> edges;
    edges.reserve(size_t(cells));
    int previous = row.definition.left, width = 0;
    for (int i = 0; i < cells; ++i) {
        int right = i < int(defined.size()) ? defined[size_t(i)].right : previous;
        if (right <= previous)
            right = previous
                    + (width > 0         ? width
                       : defined.empty() ? twips::kLetterTextLine / cells
                                         : kDefaultCellTwips);
        width = right - previous;
        edges.push_back(right);
        previous = right;
    }
    return edges;
}

// The column boundaries: every right edge of every row, each once. Empty when there are more
// than a table can have. (Edges are taken as they are: a few twips apart they still end
// different cells, and the table is written back with the same edges.)
std::vector<int> columnBoundaries(const std::vector<std::vector<int>>& edges)
{
    std::vector<int> all;
    for (const std::vector<int>& row : edges)
        all.insert(all.end(), row.cbegin(), row.cend());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    if (int(all.size()) > kMaxTableColumns)
        all.clear();
    return all;
}

// The side of a cell as drawn: its own border when the file gave one, else the row's.
CellBorder borderOf(const PlacedCell& cell, int side, int columns)
{
    if (cell.definition && cell.definition->borders[size_t(side)].given)
        return cell.definition->borders[size_t(side)];
    const auto& row = cell.rowDefinition->borders;
    const auto either = [&](int outer, bool atEdge) {
        return atEdge || row[size_t(outer)].given ? row[size_t(outer)] : row[RowDefinition::kInnerVertical];
    };
    switch (side) {
    case TopSide:
        return row[TopSide].given ? row[TopSide] : row[RowDefinition::kInnerHorizontal];
    case BottomSide:
        return row[BottomSide].given ? row[BottomSide] : row[RowDefinition::kInnerHorizontal];
    case LeftSide:
        return either(LeftSide, cell.column == 0);
    default:
        return either(RightSide, cell.column + cell.columnSpan == columns);
    }
}

// A border as it is drawn: none at all, or at least a pixel wide.
CellBorder drawn(CellBorder b)
{
    if (b.style == QTextFrameFormat::BorderStyle_None)
        return {};
    b.given = true;
    b.width = std::clamp(b.width, twips::kPerPixel, 255);
    if (!b.color.isValid())
        b.color = Qt::black;
    return b;
}

// Places the rows' cells on the grid of columns, joining the cells RTF marks as merged.
std::vector<PlacedCell> placeCells(const TableContent& table, const std::vector<std::vector<int>>& edges,
                                   const std::vector<int>& boundaries, int columns)
{
    const auto columnOf = [&](int edge) {
        if (boundaries.empty())
            return 0;
        const auto it = std::lower_bound(boundaries.cbegin(), boundaries.cend(), edge);
        return int(std::min(it - boundaries.cbegin(), std::ptrdiff_t(columns - 1)));
    };
    std::vector<PlacedCell> placed;
    std::vector<int> above(size_t(columns), -1); // the placed cell over each column of the row before
    for (int r = 0; r < int(table.rows.size()); ++r) {
        const RowContent& row = table.rows[size_t(r)];
        const int cells = int(row.cells.size());
        std::vector<int> covering(size_t(columns), -1);
        int column = 0, last = -1;
        for (int i = 0; i < cells; ++i) {
            const CellContent* content = &row.cells[size_t(i)];
            if (column >= columns) { // no room left: the text goes to the row's last cell
                if (last >= 0 && content->holdsAnything())
                    placed[size_t(last)].contents.push_back(content);
                continue;
            }
            const CellDefinition* def =
                i < int(row.definition.cells.size()) ? &row.definition.cells[size_t(i)] : nullptr;
            int end = boundaries.empty() ? column : std::max(columnOf(edges[size_t(r)][size_t(i)]), column);
            if (i == cells - 1)
                end = columns - 1;
            const int up = above[size_t(column)];
            int into = -1;
            if (def && def->mergedLeft && last >= 0 && placed[size_t(last)].row == r
                && placed[size_t(last)].rowSpan == 1) {
                into = last;
                placed[size_t(into)].columnSpan = end - placed[size_t(into)].column + 1;
            } else if (def && def->mergedUp && up >= 0 && placed[size_t(up)].column == column
                       && placed[size_t(up)].column + placed[size_t(up)].columnSpan - 1 == end
                       && placed[size_t(up)].row + placed[size_t(up)].rowSpan == r) {
                into = up;
                ++placed[size_t(into)].rowSpan;
            }
            if (into >= 0) {
                if (content->holdsAnything())
                    placed[size_t(into)].contents.push_back(content);
            } else {
                placed.push_back({r, column, 1, end - column + 1, def, &row.definition, {content}});
                into = int(placed.size()) - 1;
            }
            for (int c = column; c <= end; ++c)
                covering[size_t(c)] = into;
            last = into;
            column = end + 1;
        }
        above = std::move(covering);
    }
    return placed;
}

// A column boundary at which no cell ends (a cell merged with the one after it, a row's last
// cell reaching to the table's right edge past its own) is no boundary: the columns on either
// side of it become one.
void dropUnusedColumns(std::vector<PlacedCell>& placed, std::vector<int>& boundaries, int& columns)
{
    std::vector<int> kept(size_t(columns) + 1, 0); // kept[c]: the boundaries kept before column c
    std::vector<bool> ends(size_t(columns), false);
    for (const PlacedCell& cell : placed)
        ends[size_t(cell.column + cell.columnSpan - 1)] = true;
    for (int c = 0; c < columns; ++c)
        kept[size_t(c) + 1] = kept[size_t(c)] + (ends[size_t(c)] ? 1 : 0);
    if (kept.back() == columns)
        return;
    for (PlacedCell& cell : placed) {
        const int end = cell.column + cell.columnSpan - 1;
        cell.column = kept[size_t(cell.column)];
        cell.columnSpan = kept[size_t(end) + 1] - cell.column;
    }
    if (!boundaries.empty()) {
        std::vector<int> used;
        for (int c = 0; c < columns; ++c) {
            if (ends[size_t(c)])
                used.push_back(boundaries[size_t(c)]);
        }
        boundaries = std::move(used);
    }
    columns = kept.back();
}

// The widths of a table's columns, in twips (or parts of the whole, when relative).
struct Columns {
    std::vector<int> widths;
    bool relative = false; // the widths are shares of the table's, itself a share of the line
    int fiftieths = 0;     // that share, in fiftieths of a percent (0: all of it)
    int total = 0;
    int width(int column, int span) const
    {
        int sum = 0;
        for (int c = column; c < column + span; ++c)
            sum += widths[size_t(c)];
        return sum;
    }
};

// The columns between the boundaries; without boundaries (more edges than columns), `count`
// equal shares of the text line. The widths are relative when the row says they are shares of
// the page (or when the table is wider than any page, as some producers write a table of
// relative width). A table of fixed widths wider than its room, when it has one (a table in a
// cell narrower than it, as producers write some), is narrowed to fit, in whole twips, so that
// it reads back with the same widths.
Columns columnsOf(const TableContent& table, const std::vector<int>& boundaries, int count, int room)
{
    Columns columns;
    if (boundaries.empty()) {
        columns.widths.assign(size_t(count), 1);
        columns.relative = true;
        columns.total = count;
        return columns;
    }
    const RowDefinition& first = table.rows.front().definition;
    int left = first.left;
    if (left >= boundaries.front())
        left = boundaries.front() - kDefaultCellTwips;
    for (const int edge : boundaries) {
        columns.widths.push_back(edge - left);
        left = edge;
    }
    columns.total = columns.width(0, int(columns.widths.size()));
    columns.fiftieths = first.widthUnit == 2 ? std::clamp(first.width, 0, 5000) : 0;
    columns.relative = columns.fiftieths > 0 || columns.total > kMaxTableTwips;
    if (!columns.relative && room > 0 && columns.total > room + int(columns.widths.size())) {
        for (int& width : columns.widths)
            width = std::max(int(qint64(width) * room / columns.total), 1);
        columns.total = columns.width(0, int(columns.widths.size()));
    }
    return columns;
}

void setColumnWidths(QTextTableFormat& format, const Columns& columns)
{
    QList<QTextLength> widths;
    for (const int width : columns.widths)
        widths << (columns.relative ? QTextLength(QTextLength::PercentageLength, 100.0 * width / columns.total)
                                    : QTextLength(QTextLength::FixedLength, twips::toPxF(width)));
    format.setColumnWidthConstraints(widths);
    if (columns.relative)
        format.setWidth(
            QTextLength(QTextLength::PercentageLength, columns.fiftieths > 0 ? columns.fiftieths / 50.0 : 100.0));
}

// The table's own border when every side of every cell has the same one; cells then draw none
// of their own.
bool setUniformBorder(QTextTableFormat& format, const std::vector<PlacedCell>& placed, int columns)
{
    format.setBorder(0);
    const CellBorder first = drawn(borderOf(placed.front(), TopSide, columns));
    for (const PlacedCell& cell : placed) {
        for (int side = TopSide; side <= RightSide; ++side) {
            if (!(drawn(borderOf(cell, side, columns)) == first))
                return false;
        }
    }
    if (!first.given)
        return true;
    format.setBorder(twips::toPxF(first.width));
    format.setBorderStyle(first.style);
    format.setBorderBrush(first.color);
    return true;
}

QTextTableCellFormat cellFormat(const PlacedCell& cell, bool ownBorders, int columns)
{
    QTextTableCellFormat f;
    if (ownBorders) {
        for (int side = TopSide; side <= RightSide; ++side) {
            const CellBorder b = drawn(borderOf(cell, side, columns));
            if (!b.given)
                continue;
            f.setProperty(QTextFormat::TableCellTopBorder + side, twips::toPxF(b.width));
            f.setProperty(QTextFormat::TableCellTopBorderStyle + side, int(b.style));
            f.setProperty(QTextFormat::TableCellTopBorderBrush + side, QBrush(b.color));
        }
    }
    if (cell.definition) {
        if (cell.definition->background.isValid())
            f.setBackground(cell.definition->background);
        if (cell.definition->verticalAlignment != QTextCharFormat::AlignTop)
            f.setVerticalAlignment(cell.definition->verticalAlignment);
    }
    return f;
}

// The space between a cell's edges and its text, in twips.
int paddingOf(const TableContent& table)
{
    const RowDefinition& first = table.rows.front().definition;
    int padding = first.gap;
    if (first.paddingUnit == 3)
        padding = first.padding;
    if (!first.cells.empty() && first.cells.front().paddingUnit == 3)
        padding = first.cells.front().padding;
    return std::clamp(padding, 0, twips::kLetterTextLine / 4);
}

void insertTableIn(QTextCursor& cursor, const TableContent& table, const std::vector<TableContent>& nested, int room);

// `room`: what a table in the cell may take (0: as wide as it says).
void fillCell(QTextCursor& cursor, const PlacedCell& cell, const std::vector<TableContent>& nested, int room)
{
    const CellContent* previous = nullptr;
    // The paragraph the cursor is in ends at a cell's end: its format, and its mark's when empty.
    const auto endParagraph = [&cursor](const CellContent& content) {
        cursor.setBlockFormat(content.lastParagraph);
        if (cursor.block().length() == 1)
            setMarkFormat(cursor, content.lastMark);
    };
    for (const CellContent* content : cell.contents) {
        if (previous) { // a merged cell's text starts a paragraph of its own
            endParagraph(*previous);
            cursor.insertBlock();
        }
        for (const CellPiece& piece : content->pieces) {
            switch (piece.kind) {
            case CellPiece::Text:
                cursor.insertText(piece.text, piece.format.toCharFormat());
                break;
            case CellPiece::Picture:
                cursor.insertImage(piece.format.toImageFormat());
                break;
            case CellPiece::ParagraphEnd:
                cursor.setBlockFormat(piece.format.toBlockFormat());
                if (cursor.block().length() == 1) // an empty paragraph: as high as its mark
                    setMarkFormat(cursor, piece.next);
                cursor.insertBlock(QTextBlockFormat(), piece.next);
                break;
            case CellPiece::Table:
                if (piece.hasFormat)
                    cursor.setBlockFormat(piece.format.toBlockFormat());
                if (piece.table >= 0 && piece.table < int(nested.size()))
                    insertTableIn(cursor, nested[size_t(piece.table)], nested, room);
                break;
            }
        }
        previous = content;
    }
    if (previous)
        endParagraph(*previous);
}

void insertTableIn(QTextCursor& cursor, const TableContent& table, const std::vector<TableContent>& nested, int room)
{
    if (table.rows.empty())
        return;
    std::vector<std::vector<int>> edges;
    edges.reserve(table.rows.size());
    size_t widest = 1;
    for (const RowContent& row : table.rows) {
        edges.push_back(rightEdges(row));
        widest = std::max(widest, row.cells.size());
    }
    std::vector<int> boundaries = columnBoundaries(edges);
    int columns = boundaries.empty() ? int(std::min<size_t>(widest, size_t(kMaxTableColumns))) : int(boundaries.size());
    std::vector<PlacedCell> placed = placeCells(table, edges, boundaries, columns);
    if (placed.empty())
        return;
    dropUnusedColumns(placed, boundaries, columns);
    const Columns across = columnsOf(table, boundaries, columns, room);

    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    const int padding = paddingOf(table);
    format.setCellPadding(twips::toPxF(padding));
    format.setAlignment(table.rows.front().definition.alignment);
    setColumnWidths(format, across);
    const bool ownBorders = !setUniformBorder(format, placed, columns);
    // The room of a table in a cell: the cell's width less its padding and what the borders of
    // the cell and of the table take; none in a cell whose width is a share of the page's.
    const auto roomIn = [&](const PlacedCell& cell) {
        if (across.relative)
            return 0;
        return std::max(across.width(cell.column, cell.columnSpan) - 2 * padding - kNestedBorderTwips, 1);
    };

    QTextTable* built = cursor.insertTable(int(table.rows.size()), columns, format);
    for (const PlacedCell& cell : placed) {
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            built->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    }
    for (const PlacedCell& cell : placed) {
        QTextTableCell target = built->cellAt(cell.row, cell.column);
        target.setFormat(cellFormat(cell, ownBorders, columns));
        QTextCursor at = target.firstCursorPosition();
        fillCell(at, cell, nested, roomIn(cell));
    }
    cursor.setPosition(built->lastPosition() + 1);
}

} // namespace

void setMarkFormat(QTextCursor& cursor, const QTextCharFormat& format)
{
    if (cursor.blockCharFormat().isTableCellFormat())
        cursor.mergeBlockCharFormat(format);
    else
        cursor.setBlockCharFormat(format);
}

void insertTable(QTextCursor& cursor, const TableContent& table, const std::vector<TableContent>& nested)
{
    insertTableIn(cursor, table, nested, 0);
}

} // namespace rtf
