// The round-trip oracle: whatever the reader makes of arbitrary bytes, our writer and reader
// keep it. Read, write, read again: the same text, the same paragraphs, the same bold,
// italic and underlined characters, the same page breaks, the same tables (each one's rows and
// columns, its alignment, width and kinds of column widths, its cells' places, spans, borders,
// backgrounds and vertical alignment, and the tables in its cells); and writing the second document gives the same bytes as writing the
// first.
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What a reader of the document sees of its structure, one line per paragraph: its page
// break, then one letter per character for bold, italic and underline.
QString structure(const QTextDocument& doc)
{
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        out += block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? u"P:"_qs : u"-:"_qs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QChar code(u'a' + (f.fontWeight() >= QFont::Bold ? 1 : 0) + (f.fontItalic() ? 2 : 0)
                             + int(f.underlineStyle()) * 4);
            out += QString(it.fragment().length(), code);
        }
        out += u'\n';
    }
    return out;
}

// Each table below the frame, in document order, a line for it and one for each of its cells.
void tables(const QTextFrame& frame, QString& out)
{
    for (const QTextFrame* child : frame.childFrames()) {
        const auto* table = qobject_cast<const QTextTable*>(child);
        if (!table) {
            out += u"frame\n"_qs;
            tables(*child, out);
            continue;
        }
        const QTextTableFormat f = table->format();
        // Column widths are compared by kind only: shares too narrow for a twip each are
        // widened on the first trip (the bytes written the second time show they then hold).
        QString columns;
        for (const QTextLength& width : f.columnWidthConstraints())
            columns += width.type() == QTextLength::FixedLength ? u'f' : u'%';
        out += QStringLiteral("table at %1: %2x%3, border %4 style %5 %6, padding %7, align %8, width %9:%10 [%11]\n")
                   .arg(table->firstPosition())
                   .arg(table->rows())
                   .arg(table->columns())
                   .arg(f.border())
                   .arg(int(f.borderStyle()))
                   .arg(f.borderBrush().color().name())
                   .arg(f.cellPadding())
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(int(f.width().type()))
                   .arg(f.width().rawValue())
                   .arg(columns);
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                QString borders;
                for (int side = 0; side < 4; ++side)
                    borders += QStringLiteral(" %1/%2/%3")
                                   .arg(cf.doubleProperty(QTextFormat::TableCellTopBorder + side))
                                   .arg(cf.intProperty(QTextFormat::TableCellTopBorderStyle + side))
                                   .arg(cf.brushProperty(QTextFormat::TableCellTopBorderBrush + side).color().name());
                out += QStringLiteral("  cell %1,%2 %3x%4 background %5 valign %6 borders%7\n")
                           .arg(r)
                           .arg(c)
                           .arg(cell.rowSpan())
                           .arg(cell.columnSpan())
                           .arg(cf.background().style() == Qt::NoBrush ? u"-"_qs : cf.background().color().name())
                           .arg(int(cf.verticalAlignment()))
                           .arg(borders);
            }
        }
        tables(*child, out);
    }
}

[[noreturn]] void fail(const char* what, const QByteArray& written)
{
    std::fprintf(stderr, "round trip changed %s; written:\n%s\n", what, written.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    QTextCursor cursor(&first);
    if (!rtf::Reader().read(input, cursor))
        return 0;

    const QByteArray written = rtf::Writer().write(first);
    QTextDocument second;
    QTextCursor cursor2(&second);
    if (!rtf::Reader().read(written, cursor2))
        fail("an RTF document into something else", written);
    if (second.toRawText() != first.toRawText())
        fail("the text", written);
    if (second.blockCount() != first.blockCount())
        fail("the paragraph count", written);
    if (structure(second) != structure(first))
        fail("the formats or page breaks", written);
    QString firstTables, secondTables;
    tables(*first.rootFrame(), firstTables);
    tables(*second.rootFrame(), secondTables);
    if (secondTables != firstTables)
        fail("the tables", written);
    if (rtf::Writer().write(second) != written)
        fail("the bytes written the second time", written);
    return 0;
}
