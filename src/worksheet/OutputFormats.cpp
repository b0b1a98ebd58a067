#include "worksheet/OutputFormats.h"

#include "platform/RichTextBox.h"
#include "platform/WorksheetPage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QXmlStreamWriter>
// Qt's own zip reader and writer, the ones its ODF writer packs with (Qt has no public zip API).
#include <private/qzipreader_p.h>
#include <private/qzipwriter_p.h>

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
            const QTextCharFormat format = fragment.charFormat();
            // A picture is written without a text style.
            const QString fragmentFamily = format.isImageFormat() ? QString() : familyOf(format);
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

// The styles part of an OpenDocument text that gives its default page (the master page
// "Standard", which every paragraph without a page of its own is laid out on) the size and
// margins of `page`.
QByteArray pageStyles(const QPageLayout& page)
{
    const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    const QString style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
    const QString fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
    const QRectF paper = page.fullRect(QPageLayout::Point);
    const QMarginsF margins = page.margins(QPageLayout::Point);
    const auto points = [](qreal value) { return QString::number(value, 'f', 2) + QStringLiteral("pt"); };

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeNamespace(office, QStringLiteral("office"));
    xml.writeNamespace(style, QStringLiteral("style"));
    xml.writeNamespace(fo, QStringLiteral("fo"));
    xml.writeStartDocument();
    xml.writeStartElement(office, QStringLiteral("document-styles"));
    xml.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(office, QStringLiteral("automatic-styles"));
    xml.writeStartElement(style, QStringLiteral("page-layout"));
    xml.writeAttribute(style, QStringLiteral("name"), QStringLiteral("WorksheetPage"));
    xml.writeEmptyElement(style, QStringLiteral("page-layout-properties"));
    xml.writeAttribute(fo, QStringLiteral("page-width"), points(paper.width()));
    xml.writeAttribute(fo, QStringLiteral("page-height"), points(paper.height()));
    xml.writeAttribute(style, QStringLiteral("print-orientation"),
                       page.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                    : QStringLiteral("portrait"));
    xml.writeAttribute(fo, QStringLiteral("margin-top"), points(margins.top()));
    xml.writeAttribute(fo, QStringLiteral("margin-bottom"), points(margins.bottom()));
    xml.writeAttribute(fo, QStringLiteral("margin-left"), points(margins.left()));
    xml.writeAttribute(fo, QStringLiteral("margin-right"), points(margins.right()));
    xml.writeEndElement(); // page-layout
    xml.writeEndElement(); // automatic-styles
    xml.writeStartElement(office, QStringLiteral("master-styles"));
    xml.writeEmptyElement(style, QStringLiteral("master-page"));
    xml.writeAttribute(style, QStringLiteral("name"), QStringLiteral("Standard"));
    xml.writeAttribute(style, QStringLiteral("page-layout-name"), QStringLiteral("WorksheetPage"));
    xml.writeEndElement(); // master-styles
    xml.writeEndElement(); // document-styles
    xml.writeEndDocument();
    return bytes;
}

// The package Qt's ODF writer made, with a styles part that states the worksheet's page: Qt
// writes the content alone, so a word processor would lay the worksheet out on a page of its
// own choosing and break the lines of its head elsewhere. The package is written again entry by
// entry, the uncompressed "mimetype" first as the format asks, and its manifest lists the new
// part. False when Qt's package cannot be read back.
bool addPage(QByteArray* package, const QPageLayout& page)
{
    QBuffer in(package);
    in.open(QIODevice::ReadOnly);
    QZipReader reader(&in);
    const QList<QZipReader::FileInfo> entries = reader.fileInfoList();
    if (reader.status() != QZipReader::NoError || entries.isEmpty())
        return false;

    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    {
        QZipWriter writer(&out);
        writer.setCompressionPolicy(QZipWriter::NeverCompress);
        writer.addFile(QStringLiteral("mimetype"), reader.fileData(QStringLiteral("mimetype")));
        writer.setCompressionPolicy(QZipWriter::AutoCompress);
        for (const QZipReader::FileInfo& entry : entries) {
            const QString name = entry.filePath;
            if (!entry.isFile || name == QLatin1String("mimetype") || name == QLatin1String("styles.xml"))
                continue;
            QByteArray data = reader.fileData(name);
            if (name == QLatin1String("META-INF/manifest.xml")) {
                const qsizetype end = data.lastIndexOf("</manifest:manifest>");
                if (end < 0)
                    return false;
                data.insert(end, " <manifest:file-entry manifest:media-type=\"text/xml\" "
                                 "manifest:full-path=\"styles.xml\"/>\n");
            }
            writer.addFile(name, data);
        }
        writer.addFile(QStringLiteral("styles.xml"), pageStyles(page));
        writer.close();
        if (writer.status() != QZipWriter::NoError)
            return false;
    }
    *package = result;
    return true;
}

// OpenDocument text through Qt's own writer: text, formats, pictures and tables (the word bank's
// box) come through, on the page the worksheet has on paper.
bool odtBytes(const RichTextBox& box, QByteArray* bytes, QString* error)
{
    bytes->clear();
    bool written = false;
    {
        QBuffer buffer(bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, QByteArrayLiteral("odf"));
        const std::unique_ptr<QTextDocument> document = withOdfFamilies(*box.document());
        written = writer.write(document.get());
    }
    if (written && addPage(bytes, worksheetpage::pageOf(*box.document())))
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
