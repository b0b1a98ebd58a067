#pragma once

#include <QByteArray>
#include <QString>

#include <span>

class RichTextBox;

// The file formats a worksheet is written in, one entry each: "Save File" writes the first (RTF),
// "Export as PDF..." and "Export as OpenDocument..." the others, and quillora-cli -o the one its
// name's ending asks for. Adding a
// format is adding an entry (and the function that makes its bytes).
namespace worksheetfiles {

inline const QString kFilter = QStringLiteral("Worksheets (*.rtf)|*.rtf");
inline const QString kSaveTitle = QStringLiteral("Save Worksheet");
inline const QString kPdfFilter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
inline const QString kPdfTitle = QStringLiteral("Export as PDF");
inline const QString kOdtEnding = QStringLiteral(".odt");
inline const QString kOdtFilter = QStringLiteral("OpenDocument Text (*.odt)|*.odt");
inline const QString kOdtTitle = QStringLiteral("Export as OpenDocument");

struct OutputFormat {
    QString ending; // ".rtf": added to a chosen name that has no extension, and ends the key's name
    QString filter; // the save dialog's filter
    QString title;  // the save dialog's title, and the title of the messages of a save
    // The save dialog starts in worksheetsfolder::dialogFolder() (the worksheets folder, or the
    // folder last chosen); otherwise where the platform's dialog likes.
    bool dialogInWorksheetsFolder = false;
    QString progressText; // what the progress dialog says while a save is written
    // The whole of `box` in this format, on the box's page (RichTextBox::page()). False with the
    // reason in *error.
    bool (*bytesOf)(const RichTextBox& box, QByteArray* bytes, QString* error) = nullptr;
};

// Every format; the first is the one a name without a known ending gets.
std::span<const OutputFormat> outputFormats();
// The format of `ending` (".pdf"), which must be in the table.
const OutputFormat& outputFormat(const QString& ending);
// The format a name asks for by its ending, in any letter case; the first format for any other.
const OutputFormat& formatForName(const QString& name);

// The path a worksheet is saved under: the chosen path, with the format's ending added when the
// name has no extension at all.
QString worksheetPath(const QString& chosenPath, const QString& ending = QStringLiteral(".rtf"));
// The answer key's companion: the worksheet path without the format's ending (any letter case),
// followed by "(Answer Key)" and the ending. "notes.rtf" gives "notes(Answer Key).rtf"; a
// worksheet path with another ending keeps it whole: "notes.txt" gives "notes.txt(Answer Key).rtf".
// For PDF, "notes.pdf" gives "notes(Answer Key).pdf".
QString companionPath(const QString& worksheetPath, const QString& ending = QStringLiteral(".rtf"));

} // namespace worksheetfiles
