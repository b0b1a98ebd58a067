#pragma once

#include "platform/rtf/RtfUnderline.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextFrame>

#include <utility>
#include <vector>

class QTextBlock;
class QTextBlockFormat;
class QTextDocument;
class QTextFragment;
class QTextCharFormat;
class QTextImageFormat;
class QTextTable;
class QTextTableCellFormat;
class QTextTableFormat;

class Progress;

namespace rtf {

// Writes a QTextDocument, or a range of it, as an RTF document: font and colour tables,
// one \pard paragraph per block (\par between them, none after the last), and runs that
// switch only the character properties that change. A table's rows are written as RTF table
// rows (\trowd ... \cell ... \row; a table in a cell as \nestcell ... \nestrow), each cell
// with its borders, background and vertical alignment, a merged cell as one wide cell or as
// \clvmgf and \clvmrg cells, so that the reader builds the same table again.
class Writer {
public:
    QByteArray write(const QTextDocument& doc);
    QByteArray write(const QTextDocument& doc, int from, int to);
    // The whole document as if the characters of `bold` (document positions [start, end), in
    // order and apart) were bold: text in bold where they fall, pictures as they are. The same
    // file as the document with that bold set, without setting it.
    QByteArray write(const QTextDocument& doc, const std::vector<std::pair<int, int>>& bold);

private:
    QByteArray write(const QTextDocument& doc, int from, int to, const std::vector<std::pair<int, int>>* bold);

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

    void contents(QTextFrame::iterator it, const QTextFrame::iterator& end, int depth);
    void paragraph(const QTextBlock& block, int depth);
    void paragraphProperties(const QTextBlockFormat& f);
    void table(const QTextTable& table, int depth);
    QByteArray rowDefinition(const QTextTable& table, int row, const std::vector<int>& edges);
    void cellBorder(QByteArray& out, const QTextTableCellFormat& cell, const QTextTableFormat& table, int side);
    bool inRange(int first, int last) const { return first <= to_ && last >= from_; }
    RunProps runPropsOf(const QTextCharFormat& f);
    // The run properties of the document's format `formatIndex`, worked out once per write.
    const RunProps& knownRunProps(int formatIndex, const QTextCharFormat& format);
    void switchTo(const RunProps& p); // writes the control words of what differs from the current run
    void text(QStringView s);
    static void appendText(QByteArray& out, QStringView s);
    static void appendFontName(QByteArray& out, QStringView name);
    void picture(const QTextImageFormat& f);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);

    const QTextDocument* doc_ = nullptr;
    int from_ = 0, to_ = 0;                                  // the range written
    const std::vector<std::pair<int, int>>* bold_ = nullptr; // characters written bold
    Progress* progress_ = nullptr;                           // the writing's share of the work under way
    int reported_ = 0;                                       // where the writing last said how far it got
    std::size_t nextBold_ = 0;                               // the first run of bold_ not passed yet
    QString defaultFamily_;
    double defaultSize_ = 12;
    QByteArray body_;
    RunProps current_;
    QHash<int, RunProps> runPropsOf_; // by the document's format index
    QList<QString> fonts_;
    QHash<QString, int> fontIndex_;
    QList<QRgb> colors_;
    QHash<QRgb, int> colorIndex_;
};

} // namespace rtf
