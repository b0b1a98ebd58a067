#include "worksheet/OutputFormats.h"

#include "platform/RichTextBox.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <memory>

namespace worksheetfiles {
namespace {

bool rtfBytes(const RichTextBox& box, QByteArray* bytes, QString*)
{
    *bytes = box.toRtf();
    return true;
}

// Painted as printing paints it, on the same page and margins, the fonts embedded.
bool pdfBytes(const RichTextBox& box, QByteArray* bytes, QString* error)
{
    bytes->clear();
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Quillora"));
        // The whole document, whatever the caret has selected.
        painted = box.printAll(&pdf, error);
    } // the writer ends the file as it goes
    return painted;
}

// A copy of `source` whose every run states its font family in the property Qt's ODF writer
// reads. The writer of Qt 6.4 looks only at the family of the older single-family property, which
// our documents never set (they give a list of families), and names every other run "Sans": a
// worksheet in Times New Roman would open in a word processor's sans-serif font. Neighbouring runs
// of one family in a paragraph get it in one step, so a key with many bold marks costs no more
// than a paragraph's worth of steps.
std::unique_ptr<QTextDocument> withOdfFamilies(const QTextDocument& source)
{
    std::unique_ptr<QTextDocument> copy(source.clone());
    const QString fallback = source.defaultFont().family();
    const auto familyOf = [&](const QTextCharFormat& format) {
        const QStringList families = format.fontFamilies().toStringList();
        return families.isEmpty() ? fallback : families.first();
    };
    QTextCursor cursor(copy.get());
    cursor.beginEditBlock();
    const auto stateFamily = [&](int start, int end, const QString& family) {
        QTextCharFormat format;
        format.setProperty(QTextFormat::OldFontFamily, family);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    };
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        int start = -1, end = -1;
        QString family;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A picture is written without a text style.
            const QString fragmentFamily =
                fragment.charFormat().isImageFormat() ? QString() : familyOf(fragment.charFormat());
            if (start >= 0 && fragmentFamily != family) {
                stateFamily(start, end, family);
                start = -1;
            }
            if (start < 0 && !fragmentFamily.isEmpty()) {
                start = fragment.position();
                family = fragmentFamily;
            }
            if (start >= 0)
                end = fragment.position() + fragment.length();
        }
        if (start >= 0)
            stateFamily(start, end, family);
    }
    cursor.endEditBlock();
    return copy;
}

// OpenDocument text through Qt's own writer: text, formats, pictures and tables (the word bank's
// box) come through; the page size is the reader's, as ODF from Qt states none.
bool odtBytes(const RichTextBox& box, QByteArray* bytes, QString* error)
{
    bytes->clear();
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, QByteArrayLiteral("odf"));
    const std::unique_ptr<QTextDocument> document = withOdfFamilies(*box.document());
    if (writer.write(document.get()))
        return true;
    if (error)
        *error = QStringLiteral("The OpenDocument text could not be made.");
    return false;
}

const OutputFormat kFormats[] = {
    {QStringLiteral(".rtf"), kFilter, kSaveTitle, true, QStringLiteral("Saving the worksheet..."), &rtfBytes},
    {QStringLiteral(".pdf"), kPdfFilter, kPdfTitle, true, QStringLiteral("Exporting the worksheet as PDF..."),
     &pdfBytes},
    {kOdtEnding, kOdtFilter, kOdtTitle, true, QStringLiteral("Exporting the worksheet as OpenDocument..."), &odtBytes},
};

} // namespace

std::span<const OutputFormat> outputFormats() { return kFormats; }

const OutputFormat& outputFormat(const QString& ending)
{
    for (const OutputFormat& format : kFormats) {
        if (format.ending == ending)
            return format;
    }
    Q_ASSERT_X(false, "outputFormat", "no such format");
    return kFormats[0];
}

const OutputFormat& formatForName(const QString& name)
{
    for (const OutputFormat& format : kFormats) {
        if (name.endsWith(format.ending, Qt::CaseInsensitive))
            return format;
    }
    return kFormats[0];
}

QString worksheetPath(const QString& chosenPath, const QString& ending)
{
    if (QFileInfo(chosenPath).suffix().isEmpty() && !chosenPath.endsWith(QLatin1Char('.')))
        return chosenPath + ending;
    return chosenPath;
}

QString companionPath(const QString& worksheetPath, const QString& ending)
{
    QString stem = worksheetPath;
    if (stem.endsWith(ending, Qt::CaseInsensitive))
        stem.chop(ending.size());
    return stem + QStringLiteral("(Answer Key)") + ending;
}

} // namespace worksheetfiles
