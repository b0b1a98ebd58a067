#pragma once

#include "BoxFormatCodes.h"
#include "platform/RichTextBox.h"

#include <QImage>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>

#include <ostream>

namespace {

// Every character's format and every paragraph's alignment and tabs, for comparing documents.
struct Snapshot {
    QString text;
    QList<QString> formats;
    QList<QString> paragraphs;
    QList<QString> pictures;
    bool operator==(const Snapshot&) const = default;
};

// For readable failure messages.
inline std::string joined(const QList<QString>& list) { return list.join(u'|').toStdString(); }

inline Snapshot snapshot(RichTextBox& box)
{
    Snapshot s;
    s.text = box.plainText();
    for (int i = 0; i < box.length(); ++i) {
        if (s.text[i] == QLatin1Char('\n'))
            continue;
        box.select(i, 1);
        const auto f = box.selectionFormat();
        s.formats << QStringLiteral("%1 %2 %3 %4%5%6")
                         .arg(f.fontName.value_or(u"?"_qs))
                         .arg(f.size.value_or(-1))
                         .arg(bgrOf(f).value_or(1), 6, 16, QLatin1Char('0'))
                         .arg(f.bold.value_or(false))
                         .arg(f.italic.value_or(false))
                         .arg(f.underline.value_or(false));
    }
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        box.setCaret(b.position());
        QStringList tabs;
        for (int t : box.tabStops())
            tabs << QString::number(t);
        s.paragraphs << QStringLiteral("%1 [%2]").arg(alignmentCode(box)).arg(tabs.join(u' '));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (!cf.isImageFormat())
                continue;
            const QTextImageFormat f = cf.toImageFormat();
            const QImage image = box.document()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            s.pictures << QStringLiteral("%1 %2x%3 %4x%5 %6")
                              .arg(it.fragment().position())
                              .arg(f.width())
                              .arg(f.height())
                              .arg(image.width())
                              .arg(image.height())
                              .arg(image.pixel(0, 0), 0, 16);
        }
    }
    box.setCaret(0);
    return s;
}

inline std::ostream& operator<<(std::ostream& os, const Snapshot& s)
{
    return os << s.text.toStdString() << "\n"
              << s.formats.join(u'|').toStdString() << "\n"
              << s.paragraphs.join(u'|').toStdString() << "\n"
              << s.pictures.join(u'|').toStdString();
}

// A worksheet-like document: centred heading, mixed fonts and sizes, colours, tabs, a picture
// and text outside Windows-1252.
inline void buildWorksheet(RichTextBox& box)
{
    box.setPlainText({});
    box.setAlignment(Qt::AlignHCenter);
    box.setSelectionSize(20);
    box.setSelectionBold(true);
    box.insertText(QStringLiteral("CLOZE Worksheet {1} \\ back\n"));
    box.setSelectionBold(false);
    box.setSelectionItalic(true);
    box.setSelectionSize(10);
    box.insertText(QStringLiteral("Directions:  fill the blanks – “quotes” café\n"));
    box.setSelectionItalic(false);
    box.setSelectionSize(12);
    box.setAlignment(Qt::AlignLeft);
    box.setTabStops({720, 2880});
    box.insertText(QStringLiteral("col\tcol\tΩ 中文 😀\n"));
    box.setTabStops({});
    box.setAlignment(Qt::AlignRight);
    box.setSelectionFontName(QStringLiteral("Arial"));
    box.setSelectionColor(QColor(255, 0, 0));
    box.setSelectionUnderline(true);
    box.insertText(QStringLiteral("red underlined Arial"));
    box.setSelectionUnderline(false);
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    box.insertPicture(image, QSizeF(90, 45));
    box.insertText(QStringLiteral("\n\nlast"));
}

} // namespace
