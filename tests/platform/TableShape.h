#pragma once

#include "platform/LineFeeds.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The tables of a document, in document order (a table in a cell after the table holding it),
// separated by "; ": rows x columns, then each row's cells ("/" between rows, "|" between
// cells) with their text as the box reads it, and a cell's span in braces when it is more than
// one row or column ("{rows x columns}").
inline void appendTableShapes(const QTextFrame& frame, QStringList& out)
{
    for (const QTextFrame* child : frame.childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            QString shape = QStringLiteral("%1x%2 ").arg(table->rows()).arg(table->columns());
            for (int r = 0; r < table->rows(); ++r) {
                if (r > 0)
                    shape += u'/';
                bool first = true;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    if (!first)
                        shape += u'|';
                    first = false;
                    shape += linefeeds::fromDocument(*table->document(), cell.firstPosition(), cell.lastPosition());
                    if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                        shape += QStringLiteral("{%1x%2}").arg(cell.rowSpan()).arg(cell.columnSpan());
                }
            }
            out << shape;
        }
        appendTableShapes(*child, out);
    }
}

inline QString tableShapes(const QTextDocument& doc)
{
    QStringList out;
    appendTableShapes(*doc.rootFrame(), out);
    return out.join(QStringLiteral("; "));
}

} // namespace
