#pragma once

#include "platform/rtf/RtfUnderline.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

class QTextBlock;
class QTextDocument;
class QTextFragment;
class QTextCharFormat;
class QTextImageFormat;
class QTextTable;

namespace rtf {

// Writes a QTextDocument, or a range of it, as an RTF document: font and colour tables,
// one \pard paragraph per block (\par between them, none after the last), and runs that
// switch only the character properties that change. A table's rows are written as RTF table
// rows (\trowd ... \cell ... \row), with a border round each cell when the table has one.
class Writer {
public:
    QByteArray write(const QTextDocument& doc);
    QByteArray write(const QTextDocument& doc, int from, int to);

private:
    struct RunProps {
        int font = -1;
        int halfPoints = -1;
        int color = -1;
        bool bold = false, italic = false, strike = false;
        Underline underline = Underline::None;
        QFont::Capitalization capitals = QFont::MixedCase;
        int vertical = 0;
        bool picture = false; // not written: an image format's run is its pictures
    };

    void paragraph(const QTextBlock& block, int from, int to);
    void rowDefinition(const QTextTable& table);
    RunProps runPropsOf(const QTextCharFormat& f);
    void switchTo(const RunProps& p); // writes the control words of what differs from the current run
    void text(QStringView s);
    static void appendText(QByteArray& out, QStringView s);
    static void appendFontName(QByteArray& out, QStringView name);
    void picture(const QTextImageFormat& f);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);

    const QTextDocument* doc_ = nullptr;
    QString defaultFamily_;
    double defaultSize_ = 12;
    QByteArray body_;
    bool inTable_ = false; // the paragraph being written is in a table cell
    RunProps current_;
    QHash<int, RunProps> runPropsOf_; // by the document's format index
    QList<QString> fonts_;
    QHash<QString, int> fontIndex_;
    QList<QRgb> colors_;
    QHash<QRgb, int> colorIndex_;
};

} // namespace rtf
