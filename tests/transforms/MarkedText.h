#pragma once

#include "transforms/PassageBoxes.h"

#include <QTextBlock>
#include <QTextFragment>

#include <ostream>

// OrigBox's text with every bold run in brackets: "The [cat] sat." reads at a glance in a
// table of cases and in a failure message.
inline QString markedText(const RichTextBox& box)
{
    QString out;
    bool inBold = false;
    const QTextDocument* doc = box.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin())
            out += u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const bool bold = f.charFormat().fontWeight() >= QFont::Bold;
            if (bold != inBold)
                out += bold ? u'[' : u']';
            inBold = bold;
            out += f.text();
        }
    }
    if (inBold)
        out += u']';
    return out;
}

// The OrigBox indexes (0-based) that the options marked.
inline QList<int> markedIndexes(const PassageBoxes& boxes)
{
    QList<int> list;
    for (int i = 0; i < boxes.marks().size(); ++i) {
        if (boxes.marks().testBit(i))
            list << i;
    }
    return list;
}

inline std::string str(const QString& s) { return s.toStdString(); }

// Readable QString values in GoogleTest failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
