#include "wizard/PassageLoad.h"

#include "app/AppState.h"
#include "platform/Progress.h"
#include "platform/RichTextBox.h"
#include "platform/TextDecoding.h"
#include "transforms/PassageBoxes.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace passageload {
namespace {
QString clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

// Over the limit as UTF-8; a UTF-16 unit is at most three bytes of it.
bool tooLong(const QString& text)
{
    if (text.size() > kMaxPassageBytes)
        return true;
    return text.size() * 3 > kMaxPassageBytes && text.toUtf8().size() > kMaxPassageBytes;
}

Outcome loadFile(PassageBoxes& boxes, const QString& path)
{
    const filelimits::FileRead read = filelimits::readFile(path, kMaxPassageBytes);
    if (read.outcome == filelimits::ReadOutcome::TooLarge)
        return Outcome::TooLong;
    if (read.outcome != filelimits::ReadOutcome::Read)
        return Outcome::Failed;
    const Progress progress(kOpeningText, Progress::Cancel::Allowed);
    QString error;
    if (boxes.loadPassageRtf(read.bytes, &error))
        return Outcome::Loaded;
    if (progress.cancelled())
        return Outcome::Cancelled;
    return error == kTooLongToShowText ? Outcome::TooManyLines : Outcome::Failed;
}
} // namespace

Outcome readPassage(QFile& file, QByteArray* bytes)
{
    switch (textdecoding::readAtMost(file, kMaxPassageBytes, bytes)) {
    case textdecoding::ReadResult::Read:
        return Outcome::Loaded;
    case textdecoding::ReadResult::TooLarge:
        bytes->clear();
        return Outcome::TooLong;
    case textdecoding::ReadResult::Failed:
        break;
    }
    bytes->clear();
    return Outcome::Failed;
}

Outcome load(PassageBoxes& boxes, PassageOrigin source, const QString& selectedFile)
{
    switch (source) {
    case PassageOrigin::Clipboard: {
        // The clipboard is read once per box, as the text is put in.
        const QString text = clipboardText();
        if (tooLong(text))
            return Outcome::TooLong;
        if (!boxes.PrevBox.fitsInWindow(text))
            return Outcome::TooManyLines;
        const Progress progress(kOpeningText);
        boxes.PrevBox.setPlainText(text);
        boxes.OrigBox.setPlainText(clipboardText());
        return Outcome::Loaded;
    }
    case PassageOrigin::IncludedFile:
        return loadFile(boxes, selectedFile);
    default:
        boxes.setPlainPassage({});
        return Outcome::Typing;
    }
}

QString openFailureText(const QString& path)
{
    return QStringLiteral("The passage file could not be opened: ") + QFileInfo(path).fileName();
}

} // namespace passageload
