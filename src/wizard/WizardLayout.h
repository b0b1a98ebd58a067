#pragma once

#include "app/AppState.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

// The wizard windows' geometry, in twips: the place of every control of theirs. The full-screen
// windows compute a few positions from the screen size when they load; these functions are those
// computations, so they can be checked at any screen size without a window. The option frames
// of the CLOZE and proofreading screens are laid out by the option table instead
// (transforms/OptionTable.h), each row beside its option.
namespace wizardlayout {

// --- Step1: the passage source step -----------------------------------------------------------
inline constexpr double kStep1Width = 8790;
inline constexpr double kStep1Height = 6525;

struct Step1Layout {
    QRectF window;     // on the screen
    QRectF label;      // the rest inside the window
    QRectF options[3]; // included passage, clipboard, typed
    QRectF backButton;
    QRectF continueButton;
};
Step1Layout step1(QSizeF screen);

// --- the preparation screens ------------------------------------------------------------------
// What sets the three screens apart.
struct PrepDesign {
    QString windowCaption;
    QString previewCaption;
    QString optionCaption; // empty: the frame has no caption
    double optionLeft = 0;
    double optionWidth = 0;
    bool hasUndo = false;
    double undoPoints = 0;
    QRectF help; // inside the option frame
    double helpPoints = 0;
};
PrepDesign prepDesign(SheetKind worksheetKind); // Step2CL, Step2ED, otherwise Step2COMP

struct PrepLayout {
    QRectF window; // on the screen
    QRectF background;
    QRectF optionFrame;
    QRectF previewFrame;
    QRectF prevBox; // inside the preview frame
    QRectF saveFrame;
    QRectF saveButton; // inside the "Save Passage" frame
    QRectF undoButton; // inside the option frame (CLOZE and proofreading)
    QRectF helpButton; // inside the option frame
    QRectF backButton;
    QRectF makeButton;
    QRectF noteLabel;
};
PrepLayout prep(const PrepDesign& design, QSizeF screen);

// --- the question panel of Step2COMP's option frame -------------------------------------------
// In the option frame; the lists and "Remove Question" of the question frame in that frame.
struct QuestionPanelLayout {
    QRectF panel;
    QRectF heading;
    // Idle: the two choices and the "<OR>" between them.
    QRectF bankChoice;
    QRectF separator;
    QRectF ownChoice;
    // Picking from the bank.
    QRectF bankHint;
    QRectF bankList; // List1
    QRectF cancelBank;
    QRectF addBank;
    // Writing one's own question.
    QRectF ownHint;
    QRectF ownText; // Text1
    QRectF cancelOwn;
    QRectF addOwn;
    // "Questions on this worksheet:"
    QRectF questionFrame;
    QRectF worksheetList; // List2, in the question frame
    QRectF removeButton;  // in the question frame
};
QuestionPanelLayout questionPanel();

// --- LessonForm: the directions viewer ------------------------------------------------------
struct LessonLayout {
    QRectF window;
    QRectF background;
    QRectF continueButton;
    QRectF directionBox;
};
LessonLayout lesson(QSizeF screen);

} // namespace wizardlayout
