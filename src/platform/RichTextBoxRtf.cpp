#include "platform/RichTextBox.h"

#include "platform/AtomicFile.h"
#include "platform/Progress.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QFile>
#include <QFileInfo>

// The Rich Text Format side of the box. The codec lives in rtf/.

QByteArray RichTextBox::selectionRtf() const
{
    const auto& [doc, cursor] = content_.settled();
    return rtf::Writer().write(doc, cursor.selectionStart(), cursor.selectionEnd());
}

bool RichTextBox::insertRtf(const QByteArray& rtf, QString* error)
{
    const bool read = readRtf(rtf, content_.settled().cursor, error);
    if (read)
        Q_EMIT selectionChanged();
    return read;
}

bool RichTextBox::loadRtf(const QByteArray& rtf, QString* error)
{
    // Check first, so that a file that is not RTF leaves the box as it was.
    if (!rtf::Reader::isRtf(rtf)) {
        if (error)
            *error = QStringLiteral("The file is not a Rich Text Format document.");
        return false;
    }
    Progress progress(QStringLiteral("Reading the document..."));
    if (!content_.shownInWindow()) {
        content_.dropTextPutOff();
        content_.dropBoldPutOff();
        auto& [doc, cursor] = content_.settled();
        doc.clear();
        cursor = QTextCursor(&doc);
        const bool read = readWhole(rtf, cursor, error);
        Q_EMIT selectionChanged();
        return read && !progress.cancelled();
    }
    // A box a window shows keeps what it held aside while the new document comes in (with its
    // layout paused), and takes it back when the user cancels the reading or the document is too
    // long for a window.
    RichTextBox before;
    before.defaultFormat_ = defaultFormat_;
    const bool wasModified = content_.object().isModified();
    const std::optional<QPageLayout> oldPage =
        worksheetpage::statesPage(content_.object()) ? std::optional(page()) : std::nullopt;
    progress.part(0, 0.1);
    if (!document()->isEmpty())
        before.copyDocument(*document());
    progress.part(0.1, 1);
    content_.dropTextPutOff();
    content_.dropBoldPutOff();
    Held& held = content_.settled();
    auto& [doc, cursor] = held;
    bool read = false;
    {
        const LayoutPaused paused(held);
        // The old text's history goes with it; the box's owner starts a new one if it keeps one.
        const bool undo = doc.isUndoRedoEnabled();
        doc.setUndoRedoEnabled(false);
        doc.clear();
        cursor = QTextCursor(&doc);
        read = readWhole(rtf, cursor, error, true) && !progress.cancelled();
        if (read && !fitsInWindow(doc)) {
            read = false;
            if (error)
                *error = kTooLongToShowText;
        }
        if (!read) {
            doc.clear();
            cursor = QTextCursor(&doc);
            cursor.setBlockCharFormat(defaultFormat_);
            cursor.setCharFormat(defaultFormat_);
            if (!before.document()->isEmpty())
                copyDocument(*before.document());
            if (oldPage)
                worksheetpage::setPage(doc, *oldPage);
            else
                worksheetpage::forgetPage(doc);
            doc.setModified(wasModified);
        }
        doc.setUndoRedoEnabled(undo);
        // A view's caret goes to the start before the document is laid out, so that showing it
        // does not lay out everything up to the end, where the reading left it.
        cursor.setPosition(0);
        Q_EMIT selectionChanged();
    }
    return read;
}

// The whole document read from RTF at the cursor of an empty document, with the page its file
// states (the program's when it states none).
bool RichTextBox::readWhole(const QByteArray& rtf, QTextCursor& cursor, QString* error, bool forWindow)
{
    QTextDocument& doc = *cursor.document();
    cursor.setBlockCharFormat(defaultFormat_);
    cursor.setCharFormat(defaultFormat_);
    std::optional<worksheetpage::Twips> page;
    const bool read = readRtf(rtf, cursor, error, &page, forWindow);
    if (page)
        worksheetpage::setPage(doc, worksheetpage::fromTwips(*page));
    else
        worksheetpage::forgetPage(doc);
    cursor.setPosition(0);
    return read;
}

// Reads RTF in at the cursor, text arriving without a font in the box's default family.
bool RichTextBox::readRtf(const QByteArray& rtf, QTextCursor& cursor, QString* error,
                          std::optional<worksheetpage::Twips>* page, bool forWindow) const
{
    rtf::Reader reader;
    reader.setDefaultFamily(defaultFormat_.fontFamilies().toStringList().value(0));
    bool tooLong = false;
    if (forWindow) {
        // A document only grows as it is read: once what has come is too long for a window, the
        // rest need not be read (nor held) to know the whole is. Asked again each time the text
        // has grown by half, so that the asking costs a few times one look over the document.
        int askAt = 256 * 1024;
        reader.setKeepReading([&tooLong, askAt](const QTextDocument& doc) mutable {
            const int characters = doc.characterCount();
            if (characters < askAt)
                return true;
            askAt = characters + characters / 2;
            tooLong = !fitsInWindow(doc);
            return !tooLong;
        });
    }
    const bool read = reader.read(rtf, cursor, error);
    if (page)
        *page = reader.statedPage();
    if (read && tooLong) { // what was read is only the start of the document
        if (error)
            *error = kTooLongToShowText;
        return false;
    }
    return read;
}

QByteArray RichTextBox::toRtf() const
{
    // Part of the work under way, if any: a text put off goes into the document, then the writing.
    std::optional<Progress> progress;
    const bool textFirst = content_.textPutOff() != nullptr;
    if (Progress::reporting()) {
        progress.emplace(QString());
        progress->part(0, textFirst ? 0.5 : 1);
    }
    // Bold put off on text alone goes into the file as it stands, without being set first.
    const QTextDocument& doc = content_.textSettled().doc;
    if (progress && textFirst)
        progress->part(0.5, 1);
    if (!content_.boldPutOff().empty() && doc.rootFrame()->childFrames().isEmpty() && noPictureFormats())
        return rtf::Writer().write(doc, mergedBoldPutOff());
    return rtf::Writer().write(content_.settled().doc);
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
