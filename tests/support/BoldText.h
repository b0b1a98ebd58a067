#pragma once

#include "platform/RichTextBox.h"

#include <QTextBlock>
#include <QTextFragment>

// A box's text as its document holds it, with every bold run in brackets: "The [cat] sat."
// reads at a glance in a table of cases and in a failure message. Pictures show as `picture`.
inline QString boldBracketed(const RichTextBox& box, QChar picture = QChar::ObjectReplacementCharacter)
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
            out += f.charFormat().isImageFormat() ? QString(f.length(), picture) : f.text();
        }
    }
    if (inBold)
        out += u']';
    return out;
}
