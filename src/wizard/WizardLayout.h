#pragma once

#include "app/AppState.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

// The wizard windows' geometry, in twips. The full-screen windows compute a few positions from
// the screen size when they load; these functions are those computations, so they can be
// checked at any screen size without a window.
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
PrepDesign prepDesign(WorksheetKind worksheetKind); // Step2CL, Step2ED, otherwise Step2COMP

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

// --- LessonForm: the directions viewer ------------------------------------------------------
struct LessonLayout {
    QRectF window;
    QRectF background;
    QRectF continueButton;
    QRectF directionBox;
};
LessonLayout lesson(QSizeF screen);

} // namespace wizardlayout
