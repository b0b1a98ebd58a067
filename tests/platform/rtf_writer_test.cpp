#include "RtfTestDocuments.h"
#include "TableShape.h"
#include "platform/RichTextBox.h"
#include "platform/WorksheetPage.h"
#include "platform/rtf/RtfWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>

TEST(RtfWriter, RoundTripKeepsTextFormatsParagraphsAndPictures)
{
    RichTextBox source;
    buildWorksheet(source);
    const QByteArray rtf = source.toRtf();
    RichTextBox copy;
    QString error;
    ASSERT_TRUE(copy.loadRtf(rtf, &error)) << error.toStdString();
    const Snapshot a = snapshot(source), b = snapshot(copy);
    EXPECT_EQ(a, b) << rtf.constData();
    EXPECT_EQ(b.pictures.size(), 1);
    EXPECT_EQ(b.paragraphs.size(), 6);

    // And writing what was read gives the same bytes: nothing drifts on a second trip.
    EXPECT_EQ(copy.toRtf(), rtf);
}

TEST(RtfWriter, WritesWhatOtherReadersExpect)
{
    RichTextBox box;
    buildWorksheet(box);
    const QByteArray rtf = box.toRtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0"));
    EXPECT_TRUE(rtf.contains("Times New Roman;}")) << "the requested family, not the substitute the screen shows";
    EXPECT_TRUE(rtf.contains("Arial;}"));
    // The bare semicolon makes entry 0 the automatic colour, so red is entry 1.
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;}"));
    // Braces and backslashes are RTF syntax, so in text each needs a backslash before it, or a
    // reader would open a group or start a control word.
    EXPECT_TRUE(rtf.contains("CLOZE Worksheet \\{1\\} \\\\ back"));
    EXPECT_TRUE(rtf.contains("\\'96 \\'93quotes\\'94 caf\\'e9")) << "Windows-1252 as \\'hh";
    EXPECT_TRUE(rtf.contains("\\u937?")) << "other characters as \\uN?";
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << "astral characters as two UTF-16 halves";
    EXPECT_TRUE(rtf.contains("col\\tab col"));
    EXPECT_TRUE(rtf.contains("\\tx720\\tx2880"));
    // picw and pich are pixels, while the goal sizes are twips, 1440 to the inch: 1800 by 900 is
    // 1.25 by 0.625 inches.
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw6\\pich3\\picwgoal1800\\pichgoal900"));
    // The newline in the pattern keeps \pard out of the count. A \par after the last paragraph
    // would come back as an extra empty one.
    EXPECT_EQ(rtf.count("\\par\n"), 5) << "between the six paragraphs, not after the last";
    EXPECT_TRUE(rtf.endsWith("last}\n"));
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
    // the comparison.
    for (const char c : rtf)
        ASSERT_TRUE(uchar(c) < 0x80) << "7-bit output";
}

// An empty paragraph is as high as its own format: the saved file gives it to the paragraph's
// mark, and reading takes a mark's format as the empty paragraph's, also in another program's
// file. Empty paragraphs of another size than the text around them keep it.
TEST(RtfWriter, EmptyParagraphsKeepTheirOwnFormat)
{
    struct Look {
        double size;
        bool bold;
        bool operator==(const Look&) const = default;
    };
    // The look of each empty paragraph, in order.
    const auto emptyLooks = [](const QTextDocument& doc) {
        std::vector<Look> looks;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.length() == 1)
                looks.push_back({b.charFormat().fontPointSize(), b.charFormat().fontWeight() >= QFont::Bold});
        }
        return looks;
    };
    RichTextBox made;
    QTextCursor c(made.document());
    const auto format = [](double size, bool bold) {
        QTextCharFormat f;
        f.setFontFamilies({u"Times New Roman"_qs});
        f.setFontPointSize(size);
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        return f;
    };
    c.insertText(u"Title"_qs, format(20, true));
    c.insertBlock(QTextBlockFormat(), format(20, true)); // the empty line under the title, 20 pt
    c.insertBlock(QTextBlockFormat(), format(10, false));
    c.insertText(u"Directions"_qs, format(10, false));
    c.insertBlock(QTextBlockFormat(), format(10, false));
    c.insertBlock(QTextBlockFormat(), format(12, false));
    c.insertText(u"Passage"_qs, format(12, false));
    c.insertBlock(QTextBlockFormat(), format(18, true)); // an empty line in another size
    c.insertBlock(QTextBlockFormat(), format(12, false));
    c.insertText(u"End"_qs, format(12, false));
    c.insertBlock(QTextBlockFormat(), format(14, true)); // the last paragraph, empty, ends no \par
    const std::vector<Look> made_looks{{20, true}, {10, false}, {18, true}, {14, true}};
    ASSERT_EQ(emptyLooks(*made.document()), made_looks);

    RichTextBox saved;
    ASSERT_TRUE(saved.loadRtf(made.toRtf()));
    EXPECT_EQ(saved.plainText(), made.plainText());
    EXPECT_EQ(emptyLooks(*saved.document()), made_looks) << made.toRtf().constData();
    EXPECT_EQ(saved.toRtf(), made.toRtf()); // and written again, the same file

    RichTextBox other; // as a word processor writes it: the mark's format before each \par
    ASSERT_TRUE(other.loadRtf("{\\rtf1\\fs40\\b Title\\par\\par\\fs20\\b0 Directions\\par\\par"
                              "\\fs24 Passage\\par\\fs36\\b\\par\\fs24\\b0 End\\par\\fs28\\b }"));
    EXPECT_EQ(emptyLooks(*other.document()), made_looks);
}

TEST(RtfWriter, PlainTextAfterReadingOurOwnFileHasTheSameParagraphCount)
{
    // The break is a separator, so "one\n" is two paragraphs and "\n\n" is three empty ones. The
    // last text checks that a tab and a no-break space are not turned into ordinary spaces.
    for (const QString& text : {u""_qs, u"one"_qs, u"one\n"_qs, u"\n\n"_qs, u"a\nb\nc"_qs, u"a\tb\u00A0c"_qs}) {
        RichTextBox box;
        box.setPlainText(text);
        RichTextBox back;
        ASSERT_TRUE(back.loadRtf(box.toRtf()));
        EXPECT_EQ(back.plainText(), text) << text.toStdString();
        EXPECT_EQ(back.selectionFormat().fontName, u"Times New Roman"_qs);
        EXPECT_EQ(back.selectionFormat().size, 12.0);
    }
}

TEST(RtfWriter, SelectionFragmentInsertsAtTheCaret)
{
    RichTextBox source;
    // Loads as "plain bold tail", "centred" and "end". "plain " is six characters long, so the
    // bold word starts at position 6.
    source.loadRtf(R"({\rtf1 plain {\b bold} tail\par\pard\qc centred\par\pard end})");
    RichTextBox target;
    target.setPlainText(QStringLiteral("[]"));

    // Part of one paragraph: the words arrive with their formats; the host paragraph stays.
    source.select(6, 4);
    // Between the brackets. The four inserted characters take positions 1 to 4, which puts the
    // caret at 5, just before the closing bracket.
    target.setCaret(1);
    ASSERT_TRUE(target.insertRtf(source.selectionRtf()));
    EXPECT_EQ(target.plainText(), u"[bold]"_qs);
    EXPECT_EQ(target.selectionStart(), 5) << "caret after the inserted text";
    target.select(1, 4);
    EXPECT_EQ(target.selectionFormat().bold, true);
    // The opening bracket must stay unbold: the fragment's format may not leak into the text
    // around it.
    target.select(0, 1);
    EXPECT_EQ(target.selectionFormat().bold, false);

    // The whole document at the end of a paragraph: its paragraphs keep their alignment.
    source.selectAll();
    RichTextBox head;
    head.setPlainText(QStringLiteral("Head\n"));
    // The text ends in a break, so this is the empty second paragraph, at position 5.
    head.setCaret(head.length());
    ASSERT_TRUE(head.insertRtf(source.selectionRtf()));
    EXPECT_EQ(head.plainText(), u"Head\nplain bold tail\ncentred\nend"_qs);
    // Start of "centred": 5 for "Head" and its break, 15 for "plain bold tail", 1 for the next
    // break.
    head.setCaret(21);
    EXPECT_EQ(alignmentCode(head), 2);
    head.setCaret(head.length());
    EXPECT_EQ(alignmentCode(head), 0);

    // An empty fragment changes nothing, not even the alignment of an empty paragraph.
    RichTextBox empty;
    empty.setAlignment(Qt::AlignHCenter);
    // Inserting nothing still counts as success, so the call returns true.
    ASSERT_TRUE(empty.insertRtf(RichTextBox().selectionRtf()));
    EXPECT_EQ(alignmentCode(empty), 2);

    // Inserting over a selection replaces it.
    target.select(1, 4);
    ASSERT_TRUE(target.insertRtf(R"({\rtf1 X})"));
    EXPECT_EQ(target.plainText(), u"[X]"_qs);
}

TEST(RtfWriter, FilesSaveAtomicallyAndLoadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.rtf"));
    RichTextBox box;
    buildWorksheet(box);
    QString error;
    ASSERT_TRUE(box.saveRtfFile(path, &error)) << error.toStdString();
    RichTextBox back;
    ASSERT_TRUE(back.loadRtfFile(path, &error)) << error.toStdString();
    EXPECT_EQ(snapshot(back), snapshot(box));
    // The parent folder does not exist, so saving must return false and fill in the message.
    EXPECT_FALSE(box.saveRtfFile(dir.filePath(QStringLiteral("missing/x.rtf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RichTextBox, SetPlainTextShowsTheDefaultFormat)
{
    RichTextBox box;
    // \fs counts half-points, so this is bold Arial at 20 points, a format that must not survive
    // setPlainText.
    box.loadRtf(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs40\b big})");
    box.setPlainText(QStringLiteral("a\nb"));
    box.selectAll();
    const auto f = box.selectionFormat();
    EXPECT_EQ(f.fontName, u"Times New Roman"_qs);
    EXPECT_EQ(f.size, 12.0);
    EXPECT_EQ(f.bold, false);
    EXPECT_EQ(box.length(), 3);
}

// A box that no window shows has no layout, and Qt then reports no changed range: what the
// box knows of its pictures must still follow every change.
TEST(RichTextBox, PicturesAreFollowedThroughEveryChangeWithoutAWindow)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    RichTextBox box;
    box.setPlainText(QStringLiteral("abcd"));
    box.setCaret(2);
    box.insertPicture(image);
    EXPECT_EQ(box.length(), 4);
    EXPECT_EQ(box.plainText(), u"abcd"_qs);

    // Replacing the text drops the picture too. If the box still counted it, the length or the
    // selection below would be off by one and "Q" would not replace "z".
    box.setPlainText(QStringLiteral("xyz"));
    EXPECT_EQ(box.length(), 3);
    box.select(2, 1);
    box.insertText(QStringLiteral("Q"));
    EXPECT_EQ(box.plainText(), u"xyQ"_qs);

    // Taken before any picture goes in, so loading it later must clear both pictures from the
    // box's count.
    const QByteArray plain = box.toRtf();
    box.setCaret(0);
    // Two pictures at the same position, with the length still 3.
    box.insertPicture(image);
    box.insertPicture(image);
    EXPECT_EQ(box.length(), 3);
    EXPECT_EQ(box.plainText(), u"xyQ"_qs);
    ASSERT_TRUE(box.loadRtf(plain));
    EXPECT_EQ(box.length(), 3);
}

TEST(RichTextBox, LineEndsOfOtherProgramsBecomeOneParagraphBreak)
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("a\r\nb\rc\nd"));
    EXPECT_EQ(box.plainText(), u"a\nb\nc\nd"_qs);
    box.setCaret(1);
    box.insertText(QStringLiteral("x\r\ny"));
    EXPECT_EQ(box.plainText(), u"ax\ny\nb\nc\nd"_qs);
    // The plain text alone could hide a line break inside one paragraph; the block count shows
    // that the breaks are real paragraphs.
    EXPECT_EQ(box.document()->blockCount(), 5);
}

TEST(RichTextBox, PrintsTheSelectionOrTheWholeDocument)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    auto printed = [&](RichTextBox& box, const QString& name) {
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        {
            // The inner scope destroys the writer, which finishes the PDF before pdftotext opens
            // it.
            QPdfWriter writer(pdf);
            EXPECT_TRUE(box.print(&writer));
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        // simplified() folds line ends and page breaks into single spaces, so the expected strings
        // don't depend on layout.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified().toStdString();
    };
    RichTextBox box;
    box.setPlainText(QStringLiteral("first paragraph\nsecond paragraph\nthird paragraph"));
    box.setCaret(5);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    box.insertPicture(image);
    EXPECT_EQ(printed(box, QStringLiteral("all")), "first paragraph second paragraph third paragraph");
    // Reads the PDF that printed() left under the same name, so printed() has to run first.
    auto images = [&](const QString& name) {
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), dir.filePath(name + QStringLiteral(".pdf"))});
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.readAllStandardOutput().count('\n') - 2; // two header lines
    };
    EXPECT_EQ(images(QStringLiteral("all")), 1);
    // Positions are the plain text's: the picture after "first" takes none.
    box.select(7, 20);
    // Position 7 is the second letter of "paragraph". Eight letters, the break, "second " and
    // "para" make 20 characters. The picture sits at 5, before the selection, so it is not
    // printed.
    EXPECT_EQ(printed(box, QStringLiteral("selection")), "aragraph second para");
    EXPECT_EQ(images(QStringLiteral("selection")), 0);
    // Takes the "t", the space and the "p" at positions 4 to 6. The picture lies between the first
    // two, so it is printed with them.
    box.select(4, 3);
    EXPECT_EQ(printed(box, QStringLiteral("picture")), "t p");
    EXPECT_EQ(images(QStringLiteral("picture")), 1);
}

// Printing only reads the document: whether it had changes, its undo steps and its text stay as
// they were, and whoever watches it hears of no change (a watcher would take one for the user's).
// The paragraph is long enough to be printed in several parts.
TEST(RichTextBox, PrintingLeavesTheDocumentAsItWas)
{
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    struct Case {
        const char* name;
        bool undo;
        bool modified;
    };
    const Case cases[] = {
        {"no undo, no changes", false, false},
        {"no undo, changed", false, true},
        {"undo, no changes", true, false},
        {"undo, changed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.document()->setUndoRedoEnabled(c.undo);
        box.setPlainText(text);
        box.setCaret(0);
        box.insertText(QStringLiteral("Start "));
        QTextDocument* doc = box.document();
        doc->setModified(c.modified);
        const int undoSteps = doc->availableUndoSteps();
        int heard = 0;
        QObject::connect(doc, &QTextDocument::contentsChanged, [&] { ++heard; });
        QObject::connect(doc, &QTextDocument::modificationChanged, [&] { ++heard; });
        QObject::connect(doc, &QTextDocument::undoCommandAdded, [&] { ++heard; });
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            QString error;
            ASSERT_TRUE(box.printAll(&writer, &error)) << error.toStdString();
        }
        EXPECT_GT(pdf.size(), 0);
        EXPECT_EQ(doc->isModified(), c.modified);
        EXPECT_EQ(doc->availableUndoSteps(), undoSteps);
        EXPECT_EQ(heard, 0);
        EXPECT_EQ(box.plainText(), QStringLiteral("Start ") + text);
    }
}

// A print that cannot happen says so, instead of passing for a printed page.
TEST(RichTextBox, PrintReportsADeviceThatCannotBePaintedOn)
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setPlainText(QStringLiteral("nothing will come of this"));
    struct Case {
        const char* name;
        QString pdfPath;
    };
    const Case cases[] = {
        {"folder that does not exist", dir.filePath(QStringLiteral("missing/folder/out.pdf"))},
        {"a folder in the way of the file", dir.path()},
    };
    for (const Case& c : cases) {
        QPdfWriter writer(c.pdfPath);
        // A fresh string for each case, so a message from the previous one cannot satisfy the
        // check.
        QString error;
        EXPECT_FALSE(box.print(&writer, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    QString error;
    EXPECT_FALSE(box.print(nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Paragraphs and a paragraph in a table's cell that run over pages: every word once, in order,
// none painted (out of sight, but in the PDF's text) with the page before or after its own.
TEST(RichTextBox, PrintsALongDocumentOnSeveralPagesWithNothingLost)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line%1").arg(i);
    struct Case {
        const char* name;
        std::function<void(RichTextBox&)> make;
        int pages;
    };
    const Case cases[] = {
        {"a paragraph a line", [&](RichTextBox& box) { box.setPlainText(lines.join(QLatin1Char('\n'))); }, 4},
        {"one long paragraph in a table's cell",
         [&](RichTextBox& box) {
             box.setPlainText(u"Before"_qs);
             box.setCaret(box.length());
             QTextTable* table = box.cursor().insertTable(1, 1);
             table->cellAt(0, 0).firstCursorPosition().insertText(lines.join(QChar(QChar::LineSeparator)));
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        c.make(box);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
        {
            QPdfWriter writer(pdf);
            QString error;
            ASSERT_TRUE(box.print(&writer, &error)) << error.toStdString();
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        EXPECT_GE(pages.size(), c.pages);
        // Every line once, in order, none cut off at a page edge.
        QStringList printed = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        printed.removeAll(u"Before"_qs);
        EXPECT_EQ(printed, lines);
    }
}

namespace {

// The word bank's box as the composer makes it: one cell with a thin black border, the page wide.
QTextTableFormat boxFormat()
{
    QTextTableFormat frame;
    frame.setBorder(1);
    frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    frame.setBorderBrush(Qt::black);
    frame.setBorderCollapse(true);
    frame.setCellSpacing(0);
    frame.setCellPadding(6);
    frame.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return frame;
}

QString fixtureRtf(const char* name)
{
    QFile f(QStringLiteral(QUILLORA_SOURCE_DIR "/tests/data/rtf/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// What a table looks like, beyond its cells' places (TableShape.h): the table's and every
// cell's format as the writer writes them.
QString tableFormats(const QTextFrame& frame)
{
    QString out;
    for (const QTextFrame* child : frame.childFrames()) {
        if (const auto* t = qobject_cast<const QTextTable*>(child)) {
            const QTextTableFormat f = t->format();
            QStringList widths;
            for (const QTextLength& l : f.columnWidthConstraints())
                widths << QStringLiteral("%1:%2").arg(int(l.type())).arg(l.rawValue(), 0, 'f', 2);
            out += QStringLiteral("[border %1 %2 %3 width %4:%5 padding %6 align %7 columns %8]")
                       .arg(f.border())
                       .arg(int(f.borderStyle()))
                       .arg(f.borderBrush().color().name())
                       .arg(int(f.width().type()))
                       .arg(f.width().rawValue())
                       .arg(f.cellPadding())
                       .arg(int(f.alignment()))
                       .arg(widths.join(u' '));
            for (int r = 0; r < t->rows(); ++r)
                for (int c = 0; c < t->columns(); ++c) {
                    const QTextTableCell cell = t->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    out += QStringLiteral("(%1 %2 %3/%4 %5/%6)")
                               .arg(cf.background().style() == Qt::NoBrush ? u"-"_qs : cf.background().color().name())
                               .arg(int(cf.verticalAlignment()))
                               .arg(cf.topBorder())
                               .arg(int(cf.topBorderStyle()))
                               .arg(cf.leftBorder())
                               .arg(int(cf.leftBorderStyle()));
                }
        }
        out += tableFormats(*child);
    }
    return out;
}

} // namespace

// A one-cell table with a border is written as an RTF table row whose cell has four borders and
// Qt's padding on every side, its paragraph marked as in the table, between the paragraphs before
// and after it. The page wide table ends at the right margin of the document's page (Letter,
// half-inch margins: 7.5 inches), where a word processor draws it.
TEST(RtfWriter, ATableIsWrittenAsRowsOfBorderedCells)
{
    QTextDocument doc;
    worksheetpage::setPage(doc, worksheetpage::fromTwips({12240, 15840, 720, 720, 720, 720}));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Before"));
    QTextTable* table = c.insertTable(1, 1, boxFormat());
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Inside"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("After"));

    const QString rtf = QString::fromLatin1(rtf::Writer().write(doc));
    static const QRegularExpression shape(QStringLiteral(
        "Before\\\\par\\s*"
        "\\\\trowd\\\\trgaph90\\\\trpaddt90\\\\trpaddb90\\\\trpaddft3\\\\trpaddfb3\\\\trftsWidth2\\\\trwWidth5000"
        "\\\\clbrdrt\\\\brdrs\\\\brdrw15\\\\brdrcf1\\\\clbrdrl\\\\brdrs\\\\brdrw15\\\\brdrcf1"
        "\\\\clbrdrb\\\\brdrs\\\\brdrw15\\\\brdrcf1\\\\clbrdrr\\\\brdrs\\\\brdrw15\\\\brdrcf1\\\\cellx10770\\s*"
        "\\\\pard\\\\intbl[^ ]* [^\\\\]*Inside\\\\cell \\\\row\\s*\\\\pard[^ ]* [^\\\\]*After\\}?"));
    EXPECT_TRUE(shape.match(rtf).hasMatch()) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\colortbl;\\red0\\green0\\blue0;}"))) << "the border's black";
    EXPECT_EQ(rtf.count(QStringLiteral("\\trowd")), 1);

    // A table without a border has no cell borders; two rows give two row definitions.
    QTextDocument plain;
    QTextCursor p(&plain);
    QTextTableFormat noBorder;
    noBorder.setBorder(0);
    QTextTable* grid = p.insertTable(2, 2, noBorder);
    grid->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("x"));
    const QString gridRtf = QString::fromLatin1(rtf::Writer().write(plain));
    EXPECT_EQ(gridRtf.count(QStringLiteral("\\trowd")), 2);
    EXPECT_EQ(gridRtf.count(QStringLiteral("\\cell ")), 4);
    EXPECT_EQ(gridRtf.count(QStringLiteral("\\row")), 2);
    EXPECT_FALSE(gridRtf.contains(QStringLiteral("\\clbrdr")));
    EXPECT_FALSE(gridRtf.contains(QStringLiteral("\\par\n"))) << "Qt's paragraph before the table is none of ours";
}

// Every table the reader builds, and every table the program makes, is written so that reading
// it gives the same table: cells, spans, nesting, formats, and the same text around it; and
// writing that again gives the same bytes. A table read from RTF comes back with the very
// formats it was read with; one Qt made, or with columns narrower than a twip's share, comes
// back in whole twips and with its columns' widths spelled out, and stays so.
TEST(RtfWriter, TablesSurviveTheRoundTrip)
{
    struct Case {
        const char* name;
        std::function<void(RichTextBox&)> make;
        bool formatsAsRead = true;
    };
    const auto fromRtf = [](QString rtf) { return [rtf](RichTextBox& box) { box.loadRtf(rtf.toLatin1()); }; };
    const Case cases[] = {
        {"LibreOffice's table with merged cells and a nested table", fromRtf(fixtureRtf("lo-tables.rtf"))},
        {"a nested row definition closed late", fromRtf(fixtureRtf("late-nesttableprops.rtf"))},
        {"Word's nested table", fromRtf(fixtureRtf("nested-table.rtf"))},
        {"a table after a picture", fromRtf(fixtureRtf("word.rtf"))},
        {"rows whose edges differ, merged down, shading and borders",
         fromRtf(
             uR"({\rtf1{\colortbl;\red0\green0\blue0;\red200\green220\blue240;})"
             uR"(\trowd\trqr\clvmgf\clcbpat2\clbrdrt\brdrdot\brdrw20\cellx1000\cellx2000\cellx3000\intbl\b a\cell b\cell c\cell\row)"
             uR"(\trowd\trqr\clvmrg\clcbpat2\cellx1000\clvertalb\cellx3000\intbl\cell\b0 d\cell\row)"
             uR"(\pard\par\par\intbl alone\cell\row\pard end})"_qs)},
        {"columns a few twips wide, of a relative table and of a fixed one",
         fromRtf(
             uR"({\rtf1\trowd\trftsWidth2\trwWidth5000\cellx3\cellx6\cellx9\cellx12000\intbl a\cell b\cell c\cell d\cell\row)"
             uR"(\trowd\trftsWidth2\trwWidth5000\cellx6\cellx12000\intbl e\cell f\cell\row\pard\par)"
             uR"(\trowd\cellx1000\cellx1004\cellx2000\intbl g\cell h\cell i\cell\row\pard})"_qs),
         false},
        {"a row whose every cell is merged into the row above",
         fromRtf(
             uR"({\rtf1\trowd\clvmgf\cellx1000\intbl tall\cell\row\trowd\clvmrg\cellx1000\intbl\cell\row\pard after})"_qs)},
        {"a table first in the text and a table in an empty cell",
         fromRtf(
             uR"({\rtf1\intbl\itap2 x\nestcell{\*\nesttableprops\trowd\cellx500\nestrow}\pard\intbl\cell\row})"_qs)},
        {"the word bank's box, an empty line after the passage",
         [](RichTextBox& box) {
             box.setPlainText(u"Passage.\n\n"_qs);
             box.setCaret(box.length());
             QTextTable* t = box.cursor().insertTable(1, 1, boxFormat());
             QTextCursor cell = t->cellAt(0, 0).firstCursorPosition();
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             cell.insertText(u"Word Bank:"_qs, bold);
             cell.insertText(u"     owls     night"_qs, QTextCharFormat());
         },
         false},
        {"Qt's own tables: default look, spans, relative and fixed columns",
         [](RichTextBox& box) {
             QTextCursor c(box.document());
             QTextTable* plain = c.insertTable(3, 3);
             plain->mergeCells(0, 0, 2, 2);
             plain->mergeCells(2, 1, 1, 2);
             plain->cellAt(0, 0).firstCursorPosition().insertText(u"big"_qs);
             c.movePosition(QTextCursor::End);
             c.insertText(u"between"_qs);
             QTextTableFormat shares;
             shares.setWidth(QTextLength(QTextLength::PercentageLength, 80));
             shares.setColumnWidthConstraints(
                 {QTextLength(QTextLength::PercentageLength, 30), QTextLength(QTextLength::PercentageLength, 70)});
             c.insertTable(1, 2, shares);
             c.movePosition(QTextCursor::End);
             QTextTableFormat fixed;
             fixed.setColumnWidthConstraints(
                 {QTextLength(QTextLength::FixedLength, 50), QTextLength(QTextLength::FixedLength, 120.4)});
             c.insertTable(2, 2, fixed)->cellAt(1, 1).firstCursorPosition().insertText(u"x"_qs);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox first;
        c.make(first);
        ASSERT_FALSE(tableShapes(*first.document()).isEmpty());
        const QByteArray rtf = first.toRtf();
        RichTextBox second;
        ASSERT_TRUE(second.loadRtf(rtf));
        EXPECT_EQ(second.plainText(), first.plainText()) << rtf.constData();
        EXPECT_EQ(tableShapes(*second.document()), tableShapes(*first.document()));
        EXPECT_EQ(snapshot(second), snapshot(first));
        if (c.formatsAsRead) {
            EXPECT_EQ(tableFormats(*second.document()->rootFrame()).toStdString(),
                      tableFormats(*first.document()->rootFrame()).toStdString());
        }
        // The second time formats and widths come back as they were written.
        RichTextBox third;
        ASSERT_TRUE(third.loadRtf(second.toRtf()));
        EXPECT_EQ(tableFormats(*third.document()->rootFrame()), tableFormats(*second.document()->rootFrame()));
        EXPECT_EQ(second.toRtf(), rtf) << "the bytes do not drift";
    }
}

// A selection in a table is written as the rows it touches, each cell with its part of the text.
TEST(RtfWriter, ASelectionInATableKeepsItsRows)
{
    RichTextBox box;
    ASSERT_TRUE(box.loadRtf(R"({\rtf1 before\par\trowd\cellx1000\cellx2000\intbl a1\cell a2\cell\row)"
                            R"(\intbl b1\cell b2\cell\row\pard after})"));
    const QString text = box.plainText();
    ASSERT_EQ(text, u"before\na1\ta2\nb1\tb2\nafter"_qs);
    box.select(int(text.indexOf(u"b1"_qs)), 2);
    RichTextBox copy;
    ASSERT_TRUE(copy.loadRtf(box.selectionRtf()));
    EXPECT_EQ(tableShapes(*copy.document()), u"1x2 b1|"_qs) << box.selectionRtf().constData();
    // A selection reaching into a table from outside takes in the table, as Qt selects it.
    box.select(int(text.indexOf(u"fore"_qs)), int(text.indexOf(u"a2"_qs)) + 1 - int(text.indexOf(u"fore"_qs)));
    ASSERT_TRUE(copy.loadRtf(box.selectionRtf()));
    EXPECT_EQ(copy.plainText(), box.selectedText());
    EXPECT_EQ(tableShapes(*copy.document()), u"2x2 a1|a2/b1|b2"_qs);
}
