#include "platform/RichTextBox.h"

#include "platform/AtomicFile.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QFile>
#include <QFileInfo>

// The Rich Text Format side of the box. The codec lives in rtf/.

QByteArray RichTextBox::selectionRtf() const
{
    settle();
    return rtf::Writer().write(doc_, cursor_.selectionStart(), cursor_.selectionEnd());
}

bool RichTextBox::insertRtf(const QByteArray& rtf, QString* error)
{
    settle();
    rtf::Reader reader;
    reader.setDefaultFamily(defaultFormat_.fontFamilies().toStringList().value(0));
    if (!reader.read(rtf, cursor_, error))
        return false;
    Q_EMIT selectionChanged();
    return true;
}

bool RichTextBox::loadRtf(const QByteArray& rtf, QString* error)
{
    // Check first, so that a file that is not RTF leaves the box as it was.
    if (!rtf::Reader::isRtf(rtf)) {
        if (error)
            *error = QStringLiteral("The file is not a Rich Text Format document.");
        return false;
    }
    pendingText_.reset();
    pendingBold_.clear();
    doc_.clear();
    cursor_ = QTextCursor(&doc_);
    cursor_.setBlockCharFormat(defaultFormat_);
    cursor_.setCharFormat(defaultFormat_);
    rtf::Reader reader;
    reader.setDefaultFamily(defaultFormat_.fontFamilies().toStringList().value(0));
    reader.read(rtf, cursor_, error);
    cursor_.setPosition(0);
    Q_EMIT selectionChanged();
    return true;
}

QByteArray RichTextBox::toRtf() const
{
    settle();
    return rtf::Writer().write(doc_);
}

bool RichTextBox::loadRtfFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    return loadRtf(file.readAll(), error);
}

bool RichTextBox::saveRtfFile(const QString& path, QString* error) const
{
    return writeFileAtomically(path, toRtf(), error);
}
