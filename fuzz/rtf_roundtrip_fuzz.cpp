// The round-trip oracle: whatever the reader makes of arbitrary bytes, our writer and reader
// keep it. Read, write, read again: the same text, the same paragraphs, the same bold,
// italic and underlined characters, the same page breaks; and writing the second document
// gives the same bytes as writing the first.
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
            const QChar code(u'a' + (f.fontWeight() >= QFont::Bold ? 1 : 0) + (f.fontItalic() ? 2 : 0) +
                             int(f.underlineStyle()) * 4);
            out += QString(it.fragment().length(), code);
        }
        out += u'\n';
    }
    return out;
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
    if (rtf::Writer().write(second) != written)
        fail("the bytes written the second time", written);
    return 0;
}
