#include "Commands.h"

#include "platform/RichTextBox.h"
#include "worksheet/WorksheetFiles.h"

#include <cstdio>

namespace cli {

namespace {

// Opens a worksheet as the editor does: a file larger than any worksheet, or anything that is no
// regular file, is refused unread. On failure one line naming the file once: "PATH: reason".
bool load(RichTextBox& box, const QString& path)
{
    QByteArray bytes;
    QString error;
    if (worksheetfiles::readWorksheetFile(path, &bytes, &error) && box.loadRtf(bytes, &error))
        return true;
    fail(QStringLiteral("%1: %2").arg(path, error));
    return false;
}

} // namespace

int text(const QStringList& args)
{
    if (args.size() != 1)
        return usageError("text FILE");
    RichTextBox box;
    if (!load(box, args[0]))
        return 1;
    QByteArray out = box.plainText().toUtf8();
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    // A long document takes a noticeable time to free, and nothing is left to do.
    exitNow(0);
}

int convert(const QStringList& args)
{
    if (args.size() != 2)
        return usageError("convert IN OUT");
    RichTextBox box;
    if (!load(box, args[0]))
        return 1;
    QString error;
    if (!box.saveRtfFile(args[1], &error)) {
        fail(QStringLiteral("%1: %2").arg(args[1], error));
        return 1;
    }
    exitNow(0); // the file is written and closed
}

} // namespace cli
