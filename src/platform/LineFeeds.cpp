#include "platform/LineFeeds.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace linefeeds {

namespace {

// Puts the reading of each frame mark of the frame's children that lies in text (which holds
// the document from position `from`).
void markFrames(const QTextFrame& frame, QString& text, int from)
{
    const int to = from + int(text.size());
    const auto put = [&](int position, char16_t c) {
        if (position >= from && position < to)
            text[position - from] = QChar(c);
    };
    for (const QTextFrame* child : frame.childFrames()) {
        if (child->lastPosition() < from || child->firstPosition() - 1 >= to)
            continue;
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            for (int r = 0; r < table->rows(); ++r) {
                bool rowStarted = false;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c) // a cell spanning from above or the left
                        continue;
                    put(cell.firstPosition() - 1, rowStarted ? u'\t' : u'\n');
                    rowStarted = true;
                }
            }
        } else {
            put(child->firstPosition() - 1, u'\n');
        }
        put(child->lastPosition(), u'\n');
        markFrames(*child, text, from);
    }
}

} // namespace

QString fromSeparators(QString text)
{
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

QString fromLineEnds(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString fromDocument(const QTextDocument& doc, QString raw, int from)
{
    raw = fromSeparators(std::move(raw));
    if (!doc.rootFrame()->childFrames().isEmpty())
        markFrames(*doc.rootFrame(), raw, from);
    return raw;
}

QString fromDocument(const QTextDocument& doc, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, doc.characterCount() - 1);
    QString raw;
    raw.reserve(std::max(to - from, 0));
    for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        const int start = block.position();
        const QString text = block.text();
        const int first = std::max(from, start), last = std::min(to, start + int(text.size()));
        if (last > first)
            raw += QStringView(text).mid(first - start, last - first);
        const int mark = start + block.length() - 1;
        if (mark >= from && mark < to)
            raw += doc.characterAt(mark);
    }
    return fromDocument(doc, std::move(raw), from);
}

} // namespace linefeeds
