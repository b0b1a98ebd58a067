#pragma once

#include "transforms/PassageBoxes.h"

#include "support/BoldText.h"

#include <ostream>

// OrigBox's text with every bold run in brackets: "The [cat] sat."
inline QString markedText(const RichTextBox& box) { return boldBracketed(box); }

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
