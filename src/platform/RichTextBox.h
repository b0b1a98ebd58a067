#pragma once

#include "platform/WorksheetPage.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPoint>
#include <QSizeF>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPagedPaintDevice;

// Why a text stays out of a box a window shows (RichTextBox::fitsInWindow()).
inline const QString kTooLongToShowText = QStringLiteral(
    "It is too long to show: it has more lines than a window can hold (some 1.6 million lines of 12-point text).");

// The rich-text box: one QTextDocument and its cursor, with the operations the screens need.
// It works headless; a RichTextView (windows/) shows the same document in a window and
// forwards the mouse events below.
//
// Positions are 0-based character indexes into the plain text, and a paragraph break reads
// as exactly one line feed. A table reads as lines, one for each row, its cells separated by
// a tab: each mark QTextDocument keeps for a cell or a table's end is that one character. Pictures are not characters of the plain text: where a document
// holds pictures, positions are mapped past them, so the rules never see or count them.
class RichTextBox : public QObject {
    Q_OBJECT
public:
    explicit RichTextBox(QObject* parent = nullptr);
    ~RichTextBox() override;

    // The document with everything put off done (see setPlainText() and addBold()).
    QTextDocument* document() { return &content_.settled().doc; }
    const QTextDocument* document() const { return &content_.settled().doc; }
    QTextCursor& cursor() { return content_.settled().cursor; }

    // --- whole text -------------------------------------------------------------------------
    QString plainText() const;
    int length() const; // characters of plainText()
    // Replaces everything with plain text shown in the default character format. A box that no
    // window shows keeps the text aside until its document is next used (length() and
    // plainText() read it from there), so a text replaced again before that costs no document.
    void setPlainText(const QString& text);
    // Replacing the whole text clears the undo history.
    void clear() { setPlainText({}); }

    // A whole text with its formats: the text in runs of one character format each, and its
    // paragraphs in runs of one paragraph format (and paragraph mark format: all an empty
    // paragraph shows) each. Runs without formats give the default formats.
    struct StyledText {
        QString text; // paragraph breaks as line feeds
        struct Run {
            qsizetype length = 0;
            QTextCharFormat format;
        };
        std::vector<Run> runs; // in order, together the whole text (line feeds within them)
        struct Paragraphs {
            qsizetype count = 0;
            QTextBlockFormat format;
            QTextCharFormat mark;
        };
        std::vector<Paragraphs> paragraphs; // in order; the last also takes any paragraph left over
    };
    // Replaces everything with the text in its formats; put off as setPlainText() puts off a text.
    void setStyledText(StyledText text);
    // The whole text with its formats (pictures left out), as setStyledText() takes it: runs of
    // neighbouring characters of one format, paragraphs likewise.
    StyledText styledText() const;

    // The format of text that arrives without one (Times New Roman 12 pt unless set otherwise).
    void setDefaultFont(const QString& family, double pointSize);
    QTextCharFormat defaultCharFormat() const;

    // --- caret and selection ----------------------------------------------------------------
    int selectionStart() const;
    int selectionLength() const;
    // Selects length characters from start (clamped to the text); length 0 places the caret.
    void select(int start, int length);
    void setCaret(int position) { select(position, 0); }
    void selectAll();
    QString selectedText() const; // paragraph breaks as line feeds, tables as plainText() reads them

    // --- character format of the selection, or of the insertion point when nothing is
    // selected. A mixed selection reports no value for that property.
    struct CharFormat {
        std::optional<QString> fontName;
        std::optional<double> size;  // points
        std::optional<QColor> color; // opaque RGB
        std::optional<bool> bold, italic, underline;
    };
    CharFormat selectionFormat() const;
    void setSelectionFontName(const QString& family);
    void setSelectionSize(double points);
    void setSelectionColor(const QColor& color);
    void setSelectionBold(bool on);
    void setSelectionItalic(bool on);
    void setSelectionUnderline(bool on);

    // Bold on or off for a range, without moving the caret. Calls between beginBulkEdit() and
    // endBulkEdit() go into one edit block, so the document is laid out once at the end. A bulk
    // edit that promises to change formats only (not one character) keeps what the box knows
    // of its pictures' places, which otherwise it looks for again after the edit.
    void setBold(int start, int length, bool on);
    enum class BulkEdit { Any, FormatsOnly };
    void beginBulkEdit(BulkEdit kind = BulkEdit::Any);
    void endBulkEdit();
    // Bold on for runs of characters, each [start, end) in any order, every part keeping the rest
    // of its format; paragraph marks and pictures stay as they are. A box that no window shows
    // puts this off until its document is next used, and a copy of it (insertDocument) takes
    // the runs along without setting them here: a box that is only copied pays for them once.
    // Any use of the box (its document, formats, RTF, printing, editing) sees them set.
    using Run = std::pair<int, int>;
    void addBold(std::vector<Run> runs);

    // --- paragraphs (of the paragraph holding the caret, or every paragraph of the selection)
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter (justified reads as left); no value
    // when the selection mixes them.
    std::optional<Qt::Alignment> alignment() const;
    // Left, right or centre: any other horizontal alignment sets left.
    void setAlignment(Qt::Alignment alignment);
    QList<int> tabStops() const; // twips
    void setTabStops(const QList<int>& twipsPositions);

    // --- editing at the caret --------------------------------------------------------------
    // Inserts plain text at the caret, replacing the selection; a line feed ends the paragraph
    // and the new paragraph keeps the alignment of the one it was split from.
    void insertText(const QString& text);
    // Copies the whole of `from` (paragraph and character formats, pictures) to the caret.
    void insertDocument(const RichTextBox& from);
    void insertPicture(const QImage& image, const QSizeF& displaySizePoints = {});
    void paste(); // plain text or picture from the clipboard

    // --- Rich Text Format ------------------------------------------------------------------
    QByteArray selectionRtf() const;                                 // the selection as a complete RTF document
    bool insertRtf(const QByteArray& rtf, QString* error = nullptr); // at the caret
    // Replaces everything. A box a window shows is left as it was when the reading is cancelled
    // (Progress) or the document would not fit in a window (kTooLongToShowText).
    bool loadRtf(const QByteArray& rtf, QString* error = nullptr);
    QByteArray toRtf() const;
    bool loadRtfFile(const QString& path, QString* error = nullptr);
    bool saveRtfFile(const QString& path, QString* error = nullptr) const; // atomic

    // Whether a window can show the document, or the plain text in this box's default format:
    // Qt's text layout places lines in fixed point, and a view's layout of a document taller than
    // 2^25 pixels never ends. Judged from the paragraphs, their characters and their fonts (each
    // character taken as wide as its font is high, the lines wrapped at five inches), so that
    // every text the passage limit allows fits.
    static bool fitsInWindow(const QTextDocument& doc);
    bool fitsInWindow(QStringView plainText) const;

    // --- the page (platform/WorksheetPage.h) ----------------------------------------------------
    // The page the document is printed and saved on: the one its RTF file stated when it was
    // loaded, or the one given here; a box that states none (a new text) has the locale's paper
    // with half-inch margins. The saved RTF states it; printing and PDF paint on it.
    QPageLayout page() const;
    void setPage(const QPageLayout& page);

    // --- printing --------------------------------------------------------------------------
    // Prints the selection when there is one, otherwise the whole document, on the box's page():
    // the device is set to that paper and those margins. False, with the reason in *error, when
    // the device could not be painted on or did not take the pages. The work is reported
    // (Progress); when the user cancels it, `abandon` is called before the painting ends (to drop
    // a printer's job) and the result is false with no reason.
    bool print(QPagedPaintDevice* device, QString* error = nullptr, const std::function<void()>& abandon = {}) const;
    // Prints the whole document, whatever is selected.
    bool printAll(QPagedPaintDevice* device, QString* error = nullptr, const std::function<void()>& abandon = {}) const;

    // The document position of a plain-text position: after the pictures that stand there
    // when afterPictures, before them otherwise. For work on the document itself.
    int toDocument(int plainPosition, bool afterPictures) const;

    // Called by a RichTextView; they become the signals below.
    void notifyClicked(int documentPosition) { Q_EMIT clicked(toPlain(documentPosition)); }
    void notifyMouseReleased(Qt::MouseButton button, QPoint position) { Q_EMIT mouseReleased(button, position); }

Q_SIGNALS:
    void selectionChanged();
    void clicked(int caretPosition);
    void mouseReleased(Qt::MouseButton button, QPoint position);

private:
    // The document and the caret in it.
    struct Held {
        QTextDocument doc;
        QTextCursor cursor{&doc};
    };

    // What the box holds, and the work that a box no window shows puts off: a new plain text
    // (setPlainText()) and added bold (addBold()). The box reaches its document only through
    // settled(), which does all of that work first, or textSettled(), which puts the text in
    // and may leave the bold waiting (enough for what reads or moves by positions alone).
    // Doing the work changes nothing a reader of the box sees, so both are const.
    class Content {
    public:
        explicit Content(RichTextBox& box)
            : box_(box)
        {
        }
        Held& settled();
        const Held& settled() const;
        Held& textSettled();
        const Held& textSettled() const;

        // The document as an object (its properties, such as the page), whatever is put off.
        QTextDocument& object() const { return held_.doc; }
        // The work put off, read as it stands.
        const StyledText* textPutOff() const { return text_ ? &*text_ : nullptr; }
        const std::vector<Run>& boldPutOff() const { return bold_; }
        // Keeps a new plain text aside; whoever follows the document hears of it now, as if it
        // were in.
        void putOffText(StyledText text);
        // Keeps runs aside, merged once they outnumber what a text of textLength holds apart.
        void putOffBold(const std::vector<Run>& runs, int textLength);
        // The selection of a text put off, [start, end), made when the text goes in.
        void putOffSelection(int start, int end) { selection_ = std::pair{start, end}; }
        std::pair<int, int> selectionPutOff() const { return selection_.value_or(std::pair{0, 0}); }
        void dropTextPutOff()
        {
            text_.reset();
            selection_.reset();
        }
        void dropBoldPutOff() { bold_.clear(); }
        bool shownInWindow() const;

    private:
        void settleText() const;
        void settleBold() const;

        RichTextBox& box_;
        mutable Held held_;
        mutable std::optional<StyledText> text_;
        mutable std::optional<std::pair<int, int>> selection_;
        mutable std::vector<Run> bold_; // by plain-text position
    };

    // While a whole new text goes into a document that a window shows, the document has no page
    // to lay it out on; the page comes back when the text is in. A view lays a document out at
    // once, whole, after any change but one that gives the document all its text (as putting the
    // page back does), which it lays out a step at a time while the window goes on answering: a
    // worksheet of millions of paragraphs otherwise held the window for minutes.
    class LayoutPaused {
    public:
        explicit LayoutPaused(Held& held);
        ~LayoutPaused();
        LayoutPaused(const LayoutPaused&) = delete;
        LayoutPaused& operator=(const LayoutPaused&) = delete;

    private:
        QTextDocument* doc_;
        QSizeF page_;
    };

    // Document positions of the pictures (object replacement characters), ascending; built
    // again only after an edit that may have added or removed one.
    const QList<int>& pictures() const;
    bool noPictureFormats() const; // true, and the pictures known to be none, when so
    void findPictures(QStringView raw) const;
    // The work Content puts off: a new plain text into the document, and bold.
    void replaceText(Held& held, const StyledText& text);
    void insertStyled(QTextCursor& cursor, const StyledText& text) const;
    void applyBold(std::vector<Run> runs);
    std::vector<Run> mergedBoldPutOff() const;      // in order, apart, within the text
    void copyDocument(const QTextDocument& source); // at the caret, formats and pictures
    // `forWindow`: the reading stops as soon as what it has read is too long for a window, and is
    // false with kTooLongToShowText.
    bool readWhole(const QByteArray& rtf, QTextCursor& cursor, QString* error, bool forWindow = false);
    bool readRtf(const QByteArray& rtf, QTextCursor& cursor, QString* error,
                 std::optional<worksheetpage::Twips>* page = nullptr, bool forWindow = false) const;
    void contentsChanged(int from, int removed, int added);
    int toPlain(int documentPosition) const;

    Content content_{*this};
    QTextCharFormat defaultFormat_;
    int bulkDepth_ = 0;
    bool bulkFormatsOnly_ = false; // every bulk edit open now changes formats only
    QTextCursor bulkCursor_;
    mutable QList<int> pictures_;
    mutable bool picturesKnown_ = false;
    bool rangeReported_ = false; // the change being finished came with its range
};
