#pragma once

#include "platform/FormatCodes.h"

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <ostream>

// A paragraph of a document as a row of a table: its text (a picture reads "[pic]"), its
// alignment (0 left, 1 right, 2 centre) and the character format shared by all its text.
// Empty paragraphs have no format; "mixed" marks a paragraph whose text changes format.
struct Paragraph {
    QString text;
    int align = 0;
    QString font;
    double size = 0;
    bool bold = false, italic = false, underline = false;
    bool mixed = false;

    bool operator==(const Paragraph&) const = default;
};

inline Paragraph plainRow(const QString& text, int align)
{
    Paragraph p;
    p.text = text;
    p.align = align;
    return p;
}

inline Paragraph formattedRow(const QString& text, int align, const QString& font, double size, bool bold, bool italic,
                              bool underline)
{
    return Paragraph{text, align, font, size, bold, italic, underline, false};
}

inline QList<Paragraph> paragraphsOf(const QTextDocument& doc)
{
    QList<Paragraph> rows;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        Paragraph p;
        p.align = formatcodes::alignmentCode(block.blockFormat().alignment());
        bool first = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                p.text += QStringLiteral("[pic]");
                continue;
            }
            p.text += frag.text();
            const QStringList families = f.fontFamilies().toStringList();
            Paragraph looks;
            looks.font = families.value(0, doc.defaultFont().family());
            looks.size = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
            looks.bold = f.fontWeight() >= QFont::Bold;
            looks.italic = f.fontItalic();
            looks.underline = f.fontUnderline();
            if (first) {
                p.font = looks.font;
                p.size = looks.size;
                p.bold = looks.bold;
                p.italic = looks.italic;
                p.underline = looks.underline;
                first = false;
            } else if (p.font != looks.font || p.size != looks.size || p.bold != looks.bold || p.italic != looks.italic
                       || p.underline != looks.underline) {
                p.mixed = true;
            }
        }
        rows << p;
    }
    return rows;
}

inline void PrintTo(const Paragraph& p, std::ostream* os)
{
    *os << "{\"" << p.text.toStdString() << "\" align " << p.align << ' ' << p.font.toStdString() << ' ' << p.size
        << (p.bold ? " bold" : "") << (p.italic ? " italic" : "") << (p.underline ? " underline" : "")
        << (p.mixed ? " mixed" : "") << '}';
}
