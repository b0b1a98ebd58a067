// Feeds arbitrary bytes to the RTF reader, then checks that what it read survives our own
// writer and reader unchanged.
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    if (!rtf::Reader().read(input, cursor))
        return 0;

    const QByteArray written = rtf::Writer().write(doc);
    QTextDocument again;
    QTextCursor cursor2(&again);
    if (!rtf::Reader().read(written, cursor2) || again.toRawText() != doc.toRawText()) {
        std::fprintf(stderr, "round trip changed the text:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}
