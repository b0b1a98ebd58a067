#include "worksheet/OutputFormats.h"

#include "platform/RichTextBox.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTextDocumentWriter>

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

// OpenDocument text through Qt's own writer: text, formats, pictures and tables (the word bank's
// box) come through; the page size is the reader's, as ODF from Qt states none.
bool odtBytes(const RichTextBox& box, QByteArray* bytes, QString* error)
{
    bytes->clear();
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, QByteArrayLiteral("odf"));
    if (writer.write(box.document()))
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
