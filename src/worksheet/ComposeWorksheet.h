#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class RichTextBox;

// The worksheet composer: "Make Worksheet->" turns a preparation screen's passage into the
// worksheet (QuizBox, from PrevBox) and its answer key (AnswerBox, from OrigBox with its bold
// change marks), each under its head, and for comprehension with the numbered questions.

enum class WorksheetType { Cloze, Proofreading, Comprehension };

// The type of a WorksheetKind (1, 2 or 3); none for any other kind.
std::optional<WorksheetType> worksheetTypeOf(std::int16_t worksheetKind);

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

// The picture that goes onto every new worksheet when it is switched on.
struct AutoClipArt {
    bool enabled = false;
    QString path;
};

// Replaces QuizBox and AnswerBox with the worksheet and the key. The passages are copied with
// their character and paragraph formats and their pictures; PrevBox and OrigBox keep their
// contents (their carets go to the start). The clip-art picture is read straight from its
// file and never goes through the clipboard; when it is missing or unreadable the worksheet
// has no picture. Both carets end at the start.
void ComposeWorksheet(WorksheetType type, RichTextBox& PrevBox, RichTextBox& OrigBox, RichTextBox& QuizBox,
                      RichTextBox& AnswerBox, const QStringList& questions, const AutoClipArt& clipArt);
