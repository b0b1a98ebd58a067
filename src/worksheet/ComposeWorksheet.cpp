#include "worksheet/ComposeWorksheet.h"

#include "platform/DesignFont.h"
#include "platform/PictureFile.h"
#include "platform/Progress.h"
#include "platform/RichTextBox.h"
#include "platform/Services.h"
#include "platform/WorksheetPage.h"
#include "platform/rtf/DocumentPictures.h"
#include "transforms/WordBank.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextTable>

#include <algorithm>

namespace {

const QString kLineFeed = QStringLiteral("\n");

void insertPicture(RichTextBox& box, const picturefile::Picture& picture, QSizeF sizeTwips)
{
    const QTextImageFormat format = rtf::addPicture(*box.document(), picture.image, sizeTwips, picture.encoded);
    box.cursor().insertImage(format);
}

// The width of the title in points, in its font (Times New Roman 20 pt bold), measured at a large
// pixel size so that neither the screen's resolution nor hinting changes it.
double titleWidthPoints(const QString& title)
{
    constexpr int kMeasuringPixels = 1000;
    QFont font(designFontFamily());
    font.setBold(true);
    font.setPixelSize(kMeasuringPixels);
    return QFontMetricsF(font).horizontalAdvance(title) * 20.0 / kMeasuringPixels;
}

// The format of what is typed next, made from scratch: after a picture the caret's format is
// the picture's own.
void startPlainFormat(RichTextBox& box)
{
    QTextCharFormat format;
    format.setFontFamilies({designFontFamily()});
    box.cursor().setCharFormat(format);
}

void insertHeadText(RichTextBox& box, const QString& text) { box.insertText(text); }

// The format of the last character of the passage that starts at `from` (a picture is no
// character); none when the passage has no text.
std::optional<QTextCharFormat> lastCharacterFormat(const QTextDocument& doc, int from)
{
    for (QTextBlock block = doc.lastBlock(); block.isValid() && block.position() + block.length() > from;
         block = block.previous()) {
        std::optional<QTextCharFormat> last;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            if (!piece.charFormat().isImageFormat() && piece.position() + piece.length() > from)
                last = piece.charFormat();
        }
        if (last)
            return last;
    }
    return std::nullopt;
}

// After the passage (which starts at passageStart): an empty paragraph, "Questions:" bold and
// underlined, an empty paragraph, then each numbered question in bold, followed by two empty
// paragraphs, all in the format of the passage's last character.
void insertQuestions(RichTextBox& box, const QStringList& questions, int passageStart)
{
    box.setCaret(box.length());
    if (const std::optional<QTextCharFormat> last = lastCharacterFormat(*box.document(), passageStart))
        box.cursor().setCharFormat(*last);
    insertHeadText(box, kLineFeed + kLineFeed);
    box.setSelectionBold(true);
    box.setSelectionUnderline(true);
    insertHeadText(box, QStringLiteral("Questions:\n\n"));
    box.setSelectionUnderline(false);
    QString lines;
    for (int i = 0; i < questions.size(); ++i)
        lines += QString::number(i + 1) + QStringLiteral(")   ") + questions[i] + QStringLiteral("\n\n\n");
    if (!lines.isEmpty())
        insertHeadText(box, lines);
}

// After the passage: an empty paragraph, then a box (a table of one cell with a thin black
// border) holding "Word Bank:" in bold and the words, five spaces before each.
void insertWordBank(RichTextBox& box, const QStringList& wordBank)
{
    box.setCaret(box.length());
    QTextCursor& cursor = box.cursor();
    QTextCharFormat plain;
    plain.setFontFamilies({designFontFamily()});
    plain.setFontPointSize(12);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    cursor.insertBlock(left, plain);
    // The table goes into a paragraph of its own, which takes no room (Qt's way with a paragraph
    // that ends at a table): the one before it is the empty line.
    cursor.insertBlock(left, plain);

    QTextTableFormat frame;
    frame.setBorder(1);
    frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    frame.setBorderBrush(Qt::black);
    frame.setBorderCollapse(true);
    frame.setCellSpacing(0);
    frame.setCellPadding(6);
    frame.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* table = cursor.insertTable(1, 1, frame);
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    cell.setBlockFormat(left);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    cell.insertText(QStringLiteral("Word Bank:"), bold);
    cell.insertText(wordBankLine(wordBank), plain);
}

void composeWorksheetHead(const WorksheetTexts& texts, RichTextBox& QuizBox, const picturefile::Picture& picture)
{
    const QSizeF pictureTwips =
        picture.isNull() ? QSizeF() : headPictureSize(picture.sizeTwips, texts.title, QuizBox.page());
    QuizBox.setSelectionFontName(designFontFamily());
    QuizBox.setSelectionSize(12);
    QuizBox.setAlignment(Qt::AlignHCenter);
    insertHeadText(QuizBox, nameDateLine() + kLineFeed);

    QuizBox.setSelectionSize(20);
    const bool withPicture = !picture.isNull() && !pictureTwips.isEmpty();
    if (withPicture)
        insertPicture(QuizBox, picture, pictureTwips);

    QuizBox.setCaret(QuizBox.length());
    startPlainFormat(QuizBox);
    QuizBox.setSelectionSize(20);
    QuizBox.setSelectionBold(true);
    QuizBox.setSelectionItalic(false);
    QuizBox.setSelectionFontName(designFontFamily());
    insertHeadText(QuizBox, texts.title);
    if (withPicture)
        insertPicture(QuizBox, picture, pictureTwips);

    QuizBox.setCaret(QuizBox.length());
    startPlainFormat(QuizBox);
    QuizBox.setSelectionSize(20);
    QuizBox.setSelectionBold(true);
    insertHeadText(QuizBox, kLineFeed);

    QuizBox.setSelectionBold(false);
    QuizBox.setSelectionItalic(true);
    QuizBox.setSelectionFontName(designFontFamily());
    QuizBox.setSelectionSize(10);
    insertHeadText(QuizBox, kLineFeed + texts.directions + QStringLiteral("\n\n\n"));
    QuizBox.setSelectionItalic(false);
    QuizBox.setAlignment(Qt::AlignLeft);
}

// The key's head follows the same plan without a name line or pictures. Its four closing line
// feeds leave three empty paragraphs before the passage, and again only the last paragraph is
// turned to the left.
void composeKeyHead(const WorksheetTexts& texts, RichTextBox& AnswerBox)
{
    AnswerBox.setSelectionFontName(designFontFamily());
    AnswerBox.setAlignment(Qt::AlignHCenter);
    AnswerBox.setSelectionBold(true);
    AnswerBox.setSelectionSize(20);
    insertHeadText(AnswerBox, texts.keyHeading + kLineFeed);

    AnswerBox.setSelectionBold(false);
    AnswerBox.setSelectionItalic(true);
    AnswerBox.setSelectionSize(10);
    insertHeadText(AnswerBox, kLineFeed + texts.keyNote + QStringLiteral("\n\n\n\n"));
    AnswerBox.setSelectionItalic(false);
    AnswerBox.setAlignment(Qt::AlignLeft);
}

} // namespace

std::optional<WorksheetType> worksheetTypeOf(SheetKind worksheetKind)
{
    switch (worksheetKind) {
    case SheetKind::Cloze:
        return WorksheetType::Cloze;
    case SheetKind::Proofreading:
        return WorksheetType::Proofreading;
    case SheetKind::Comprehension:
        return WorksheetType::Comprehension;
    default:
        return std::nullopt;
    }
}

QSizeF headPictureSize(QSizeF sizeTwips, const QString& title, const QPageLayout& page)
{
    if (sizeTwips.isEmpty())
        return sizeTwips;
    // Room for a word processor that sets the line a little wider than we measure it.
    constexpr double kSlack = 0.08;
    const double textWidth = worksheetpage::textWidthPoints(page) * (1.0 - kSlack);
    const double room = (textWidth - titleWidthPoints(title)) / 2.0 * 20.0;
    const double widest = std::min(kClipArtInches * 1440.0, std::max(room, 0.0));
    if (sizeTwips.width() <= widest)
        return sizeTwips;
    return sizeTwips * (widest / sizeTwips.width());
}

QString nameDateLine()
{
    // The line is 96 characters long: 4 + 36 for the name, 29 spaces, then 4 + 23 for the date.
    // Its blanks are plain characters, so their width on paper depends on the font.
    return QStringLiteral("Name") + QString(36, QLatin1Char('_')) + QString(29, QLatin1Char(' '))
           + QStringLiteral("Date") + QString(23, QLatin1Char('_'));
}

// The texts are built on the first call and live until the program ends, so callers may keep the
// reference. Each set is filled by position and must follow the order of the struct's fields.
const WorksheetTexts& worksheetTexts(WorksheetType type)
{
    const QString changedNote =
        QStringLiteral("Words that have been altered or changed on the worksheet will appear in bold here.");
    static const WorksheetTexts cloze{
        QString(15, QLatin1Char(' ')) + QStringLiteral("CLOZE Worksheet") + QString(15, QLatin1Char(' ')),
        QStringLiteral("Directions:  Try to fill the blanks in the paragraph below using clues taken from the rest "
                       "of the sentences. Make sure that the words you choose match the tone and style of the rest "
                       "of the passage, and make sure that the words you choose make sense in the context of the "
                       "sentence and the passage as a whole."),
        QStringLiteral("CLOZE Practice Worksheet (Answer Key)"),
        changedNote,
    };
    static const WorksheetTexts proofreading{
        QString(15, QLatin1Char(' ')) + QStringLiteral("Proofreading Worksheet") + QString(15, QLatin1Char(' ')),
        QStringLiteral("Directions:  Proofread the paragraph below. Try to find all of the errors in spelling, "
                       "punctuation, capitalization, and grammar."),
        QStringLiteral("Proofreading Practice Worksheet (Answer Key)"),
        changedNote,
    };
    static const WorksheetTexts comprehension{
        QString(11, QLatin1Char(' ')) + QStringLiteral("Reading Comprehension Worksheet")
            + QString(11, QLatin1Char(' ')),
        QStringLiteral("Directions:  Read the passage below carefully. When you have finished reading it "
                       "completely, answer the questions that follow."),
        QStringLiteral("Reading Comprehension Practice Worksheet (Answer Key)"),
        QStringLiteral("This key includes the passage and the selected reading comprehension questions."),
    };
    switch (type) {
    case WorksheetType::Cloze:
        return cloze;
    case WorksheetType::Proofreading:
        return proofreading;
    case WorksheetType::Comprehension:
        // Comprehension leaves the switch for the return below it, so every path returns a set of
        // texts.
        break;
    }
    return comprehension;
}

bool confirmComposing()
{
    // Only an explicit No stops the composing; any other answer counts as consent.
    return services().message(QStringLiteral("Are you ready to make this passage into a worksheet?"),
                              QStringLiteral("Edit complete?"), Services::Buttons::YesNo)
           != Services::Answer::No;
}

void ComposeWorksheet(WorksheetType type, RichTextBox& PrevBox, RichTextBox& OrigBox, RichTextBox& QuizBox,
                      RichTextBox& AnswerBox, const QStringList& questions, const AutoClipArt& clipArt,
                      const QStringList& wordBank, const SheetBlanks& blanks)
{
    // A worksheet of a long passage takes a while: the passage goes into the worksheet, then into
    // its key.
    Progress progress(kComposingText);
    progress.part(0, 0.5);
    const WorksheetTexts& texts = worksheetTexts(type);
    const picturefile::Picture picture = clipArt.enabled ? picturefile::load(clipArt.path) : picturefile::Picture{};
    PrevBox.setCaret(0);
    OrigBox.setCaret(0);

    QuizBox.clear();
    AnswerBox.clear();
    // One edit block per document: the documents are laid out once, at the end.
    QuizBox.beginBulkEdit();
    AnswerBox.beginBulkEdit();

    composeWorksheetHead(texts, QuizBox, picture);
    composeKeyHead(texts, AnswerBox);

    const int quizPassage = QuizBox.document()->characterCount() - 1;
    const int keyPassage = AnswerBox.document()->characterCount() - 1;
    if (type == WorksheetType::Cloze && blanks.styled()) {
        RichTextBox sheet, key;
        sheet.insertDocument(PrevBox);
        key.insertDocument(OrigBox);
        styleBlanks(blanks, sheet, key);
        QuizBox.insertDocument(sheet);
        progress.part(0.5, 1);
        AnswerBox.insertDocument(key);
    } else {
        QuizBox.insertDocument(PrevBox);
        progress.part(0.5, 1);
        AnswerBox.insertDocument(OrigBox);
    }
    if (type == WorksheetType::Comprehension)
        insertQuestions(QuizBox, questions, quizPassage);
    if (type == WorksheetType::Cloze && !wordBank.isEmpty())
        insertWordBank(QuizBox, wordBank);
    if (type == WorksheetType::Comprehension)
        insertQuestions(AnswerBox, questions, keyPassage);

    AnswerBox.endBulkEdit();
    QuizBox.endBulkEdit();
    AnswerBox.setCaret(0);
    QuizBox.setCaret(0);
}
