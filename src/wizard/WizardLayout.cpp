#include "wizard/WizardLayout.h"

#include "app/AppState.h"

namespace wizardlayout {

Step1Layout step1(QSizeF screen)
{
    Step1Layout l;
    l.window =
        QRectF((screen.width() - kStep1Width) / 2, (screen.height() - kStep1Height) / 2, kStep1Width, kStep1Height);
    l.label = QRectF(203, 300, 8385, 1995);
    const double optionWidth = 7125;
    const double optionLeft = (kStep1Width - optionWidth) / 2;
    const double tops[3] = {2760, 3660, 4590};
    for (int i = 0; i < 3; ++i)
        l.options[i] = QRectF(optionLeft, tops[i], optionWidth, 585);
    const double buttonWidth = 3555, buttonHeight = 705, margin = 540;
    l.backButton = QRectF(margin, 5640, buttonWidth, buttonHeight);
    // "Continue->" keeps the same margin to the right edge as "<- Back" to the left one.
    l.continueButton = QRectF(kStep1Width - margin - buttonWidth, 5640, buttonWidth, buttonHeight);
    return l;
}

PrepDesign prepDesign(SheetKind worksheetKind)
{
    PrepDesign d;
    d.windowCaption = QStringLiteral("Prepare your reading selection");
    switch (worksheetKind) {
    case SheetKind::Cloze:
        d.previewCaption = QStringLiteral("Preview:");
        d.optionCaption = QStringLiteral("Select an action and click the <GO> button:");
        d.optionLeft = 90;
        d.optionWidth = 5655;
        d.hasUndo = true;
        d.undoPoints = 12;
        d.help = QRectF(3810, 7050, 1305, 735);
        d.helpPoints = 14.25;
        break;
    case SheetKind::Proofreading:
        d.previewCaption = QStringLiteral("Preview:");
        d.optionCaption = QStringLiteral("Select an action then click the <GO> button:");
        d.optionLeft = 180;
        d.optionWidth = 5355;
        d.hasUndo = true;
        d.undoPoints = 14.25;
        d.help = QRectF(3810, 7050, 1305, 735);
        d.helpPoints = 18;
        break;
    default:
        d.previewCaption = QStringLiteral("Passage Preview:");
        d.optionLeft = 90;
        d.optionWidth = 5655;
        d.help = QRectF(1830, 7200, 2355, 435);
        d.helpPoints = 14.25;
        break;
    }
    return d;
}

PrepLayout prep(const PrepDesign& design, QSizeF screen)
{
    // Design values: the option frame's top is shared by the preview frame.
    const double optionTop = 240, optionHeight = 7875;
    const double previewWidth = 5565, previewHeight = 5925;
    const double prevBoxLeft = 210, prevBoxTop = 300;
    const double buttonWidth = 2685, buttonHeight = 615, buttonTop = 6450;

    PrepLayout l;
    const double width = screen.width(), height = screen.height();
    l.window = QRectF((screen.width() - width) / 2, (screen.height() - height) / 2, width, height);
    l.background = QRectF(0, 0, width, height);
    l.optionFrame = QRectF(design.optionLeft, optionTop, design.optionWidth, optionHeight);
    // The preview frame's right margin equals the option frame's left margin.
    l.previewFrame = QRectF(width - design.optionLeft - previewWidth, optionTop, previewWidth, previewHeight);
    l.prevBox = QRectF(prevBoxLeft, prevBoxTop, previewWidth - 2 * prevBoxLeft, previewHeight - 2 * prevBoxTop);
    l.saveFrame = QRectF(design.optionLeft, 3210, 4995, 1365);
    l.saveButton = QRectF((4995 - 3465) / 2.0, (1365 - 675) / 2.0, 3465, 675);
    l.undoButton = QRectF(240, 7050, 1305, 735);
    l.helpButton = design.help;
    // The two buttons line up with the preview frame's edges.
    l.backButton = QRectF(l.previewFrame.left(), buttonTop, buttonWidth, buttonHeight);
    l.makeButton = QRectF(l.previewFrame.right() - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    l.noteLabel = QRectF(l.previewFrame.left(), 7200, 5625, 855);
    return l;
}

QuestionPanelLayout questionPanel()
{
    QuestionPanelLayout l;
    l.heading = QRectF(180, 240, 5265, 795);
    l.bankChoice = QRectF(210, 1410, 5235, 765);
    l.separator = QRectF(2190, 2400, 1215, 375);
    l.ownChoice = QRectF(270, 2940, 5235, 765);
    l.bankHint = QRectF(180, 1200, 5235, 465);
    l.bankList = QRectF(180, 1740, 5295, 735);
    l.cancelBank = QRectF(210, 2460, 1725, 315);
    l.addBank = QRectF(3750, 2460, 1725, 315);
    l.ownHint = QRectF(240, 2400, 5235, 465);
    l.ownText = QRectF(240, 2970, 5295, 405);
    l.cancelOwn = QRectF(270, 3360, 1725, 315);
    l.addOwn = QRectF(3810, 3360, 1725, 315);
    l.questionFrame = QRectF(120, 4920, 5415, 2145);
    l.worksheetList = QRectF(90, 420, 5235, 960);
    l.removeButton = QRectF(1680, 1590, 2355, 435);
    // Over the option frame's design width, down to the question frame's bottom ("Help!" stays
    // clear below it).
    l.panel = QRectF(0, 0, 5655, l.questionFrame.bottom());
    return l;
}

LessonLayout lesson(QSizeF screen)
{
    const double continueWidth = 3795, continueHeight = 675;
    const double boxLeft = 150, boxTop = 240;

    LessonLayout l;
    const double width = screen.width(), height = screen.height();
    l.window = QRectF(0, 0, width, height);
    l.background = QRectF(0, 0, width, height + 300);
    l.continueButton =
        QRectF((width - continueWidth) / 2, height - 2.2 * continueHeight, continueWidth, continueHeight);
    // Equal margins left and right; the box ends half a button height above the button.
    l.directionBox =
        QRectF(boxLeft, boxTop, width - 2 * boxLeft, l.continueButton.top() - boxTop - 0.5 * continueHeight);
    return l;
}

} // namespace wizardlayout
