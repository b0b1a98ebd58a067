#pragma once

#include "app/AppState.h"
#include "transforms/SheetBlanks.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class RichTextBox;

// The worksheet composer: "Make Worksheet->" turns a preparation screen's passage into the
// worksheet (QuizBox, from PrevBox) and its answer key (AnswerBox, from OrigBox with its bold
// change marks), each under its head, and for comprehension with the numbered questions.

enum class WorksheetType { Cloze, Proofreading, Comprehension };

// The type of a worksheet kind (CLOZE, proofreading or comprehension); none for any other kind.
std::optional<WorksheetType> worksheetTypeOf(SheetKind worksheetKind);

// The widest the automatic clip art stands either side of the title: 1.67 inches.
inline constexpr double kClipArtInches = 160.0 / 96.0;

// The size (twips) a clip-art picture of sizeTwips takes either side of `title` so that the
// picture, the title and the picture again stay on one line of `page`, in our print and in a
// word processor's: at most kClipArtInches wide, smaller where the line needs it, the picture's
// proportions kept (an empty size when the title leaves no room).
QSizeF headPictureSize(QSizeF sizeTwips, const QString& title, const QPageLayout& page);

// The worksheet's head line: "Name", 36 underscores, 29 spaces, "Date", 23 underscores.
QString nameDateLine();

// The texts of each type's heads.
struct WorksheetTexts {
    QString title; // the worksheet's title line, with its spaces
    QString directions;
    QString keyHeading; // the answer key's first line
    QString keyNote;
};
const WorksheetTexts& worksheetTexts(WorksheetType type);

// "Are you ready to make this passage into a worksheet?"; true on Yes.
bool confirmComposing();

// What the progress dialog says while a worksheet is made (ComposeWorksheet reports its work).
inline const QString kComposingText = QStringLiteral("Making the worksheet...");

// The picture that goes onto every new worksheet when it is switched on.
struct AutoClipArt {
    bool enabled = false;
    QString path;
};

// Replaces QuizBox and AnswerBox with the worksheet and the key. The passages are copied with
// their character and paragraph formats and their pictures; PrevBox and OrigBox keep their
// contents (their carets go to the start). The clip-art picture is read straight from its
// file and never goes through the clipboard; when it is missing or unreadable the worksheet
// has no picture. A CLOZE worksheet given a word bank (transforms/WordBank.h) ends with it:
// an empty paragraph, then a one-cell bordered table with "Word Bank:" in bold and the words;
// the key never has one, and an empty word bank adds nothing. A CLOZE worksheet's blanks are
// numbered or evened as `blanks` asks (SheetBlanks.h), on copies of the passage. Both carets
// end at the start.
void ComposeWorksheet(WorksheetType type, RichTextBox& PrevBox, RichTextBox& OrigBox, RichTextBox& QuizBox,
                      RichTextBox& AnswerBox, const QStringList& questions, const AutoClipArt& clipArt,
                      const QStringList& wordBank = {}, const SheetBlanks& blanks = {});
