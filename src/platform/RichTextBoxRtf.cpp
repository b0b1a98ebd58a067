#include "platform/RichTextBox.h"

#include "platform/AtomicFile.h"

#include <QFile>

// The Rich Text Format side of the box. The codec lives in rtf/.
// TODO(rtf): wire to the rtf reader and writer.

QByteArray RichTextBox::selectionRtf() const { return {}; }

bool RichTextBox::insertRtf(const QByteArray&, QString* error)
{
    if (error)
        *error = QStringLiteral("not implemented");
    return false;
}

bool RichTextBox::loadRtf(const QByteArray&, QString* error)
{
    if (error)
        *error = QStringLiteral("not implemented");
    return false;
}

QByteArray RichTextBox::toRtf() const { return {}; }

bool RichTextBox::loadRtfFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return loadRtf(file.readAll(), error);
}

bool RichTextBox::saveRtfFile(const QString& path, QString* error) const
{
    return writeFileAtomically(path, toRtf(), error);
}
