#include "app/AppState.h"
#include "wizard/WizardLayout.h"

#include <gtest/gtest.h>

using namespace wizardlayout;

namespace {
// Screens in twips: 800 x 600, 1024 x 768 and 1920 x 1080 pixels at 15 twips a pixel.
const QSizeF kScreens[] = {{12000, 9000}, {15360, 11520}, {28800, 16200}};
} // namespace

TEST(PrepLayout, PreviewFrameKeepsTheOptionFramesMarginOnTheRight)
{
    struct Case {
        SheetKind kind;
        double optionLeft, optionWidth;
    };
    const Case cases[] = {
        {SheetKind::Cloze, 90, 5655}, {SheetKind::Proofreading, 180, 5355}, {SheetKind::Comprehension, 90, 5655}};
    for (const Case& c : cases) {
        for (const QSizeF& screen : kScreens) {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " screen " << screen.width());
            const PrepDesign design = prepDesign(c.kind);
            const PrepLayout l = prep(design, screen);
            EXPECT_EQ(l.window, QRectF(0, 0, screen.width(), screen.height()));
            EXPECT_EQ(l.background, l.window);
            EXPECT_EQ(l.optionFrame, QRectF(c.optionLeft, 240, c.optionWidth, 7875));
            EXPECT_EQ(l.previewFrame, QRectF(screen.width() - c.optionLeft - 5565, 240, 5565, 5925));
            EXPECT_DOUBLE_EQ(screen.width() - l.previewFrame.right(), l.optionFrame.left());
            // PrevBox: margins of 210 left and right, 300 top and bottom inside the frame.
            EXPECT_EQ(l.prevBox, QRectF(210, 300, 5565 - 420, 5925 - 600));
            EXPECT_EQ(l.saveFrame, QRectF(c.optionLeft, 3210, 4995, 1365));
            // The buttons and the note line up with the preview frame.
            EXPECT_EQ(l.backButton, QRectF(l.previewFrame.left(), 6450, 2685, 615));
            EXPECT_EQ(l.makeButton, QRectF(l.previewFrame.right() - 2685, 6450, 2685, 615));
            EXPECT_DOUBLE_EQ(l.makeButton.right(), l.previewFrame.right());
            EXPECT_EQ(l.noteLabel, QRectF(l.previewFrame.left(), 7200, 5625, 855));
        }
    }
}

TEST(PrepLayout, ClozePreviewEnds90TwipsBeforeTheRightEdge)
{
    EXPECT_EQ(prep(prepDesign(SheetKind::Cloze), {15360, 11520}).previewFrame.left(), 15360 - 90 - 5565);
    EXPECT_EQ(prep(prepDesign(SheetKind::Cloze), {12000, 9000}).previewFrame.left(), 12000 - 90 - 5565);
}

TEST(PrepDesign, TheThreeScreensDifferAsDesigned)
{
    const PrepDesign cl = prepDesign(SheetKind::Cloze);
    const PrepDesign ed = prepDesign(SheetKind::Proofreading);
    const PrepDesign comp = prepDesign(SheetKind::Comprehension);
    EXPECT_EQ(cl.optionCaption, QStringLiteral("Select an action and click the <GO> button:"));
    EXPECT_EQ(ed.optionCaption, QStringLiteral("Select an action then click the <GO> button:"));
    EXPECT_TRUE(comp.optionCaption.isEmpty());
    EXPECT_EQ(cl.previewCaption, QStringLiteral("Preview:"));
    EXPECT_EQ(ed.previewCaption, QStringLiteral("Preview:"));
    EXPECT_EQ(comp.previewCaption, QStringLiteral("Passage Preview:"));
    EXPECT_TRUE(cl.hasUndo);
    EXPECT_TRUE(ed.hasUndo);
    EXPECT_FALSE(comp.hasUndo);
    EXPECT_EQ(cl.undoPoints, 12);
    EXPECT_EQ(ed.undoPoints, 14.25);
    EXPECT_EQ(cl.help, QRectF(3810, 7050, 1305, 735));
    EXPECT_EQ(ed.help, cl.help);
    EXPECT_EQ(comp.help, QRectF(1830, 7200, 2355, 435));
    EXPECT_EQ(cl.helpPoints, 14.25);
    EXPECT_EQ(ed.helpPoints, 18);
    EXPECT_EQ(comp.helpPoints, 14.25);
    // Everything in the option frame fits inside it (7875 high).
    for (const PrepDesign& d : {cl, ed, comp})
        EXPECT_LE(d.help.bottom(), 7875);
}

TEST(Step1Layout, CentredWithContinueMirroringBack)
{
    for (const QSizeF& screen : kScreens) {
        const Step1Layout l = step1(screen);
        EXPECT_EQ(l.window, QRectF((screen.width() - 8790) / 2, (screen.height() - 6525) / 2, 8790, 6525));
        EXPECT_EQ(l.backButton, QRectF(540, 5640, 3555, 705));
        EXPECT_EQ(l.continueButton, QRectF(8790 - 540 - 3555, 5640, 3555, 705));
        EXPECT_DOUBLE_EQ(l.window.width() - l.continueButton.right(), l.backButton.left());
        EXPECT_EQ(l.options[0].top(), 2760);
        EXPECT_EQ(l.options[1].top(), 3660);
        EXPECT_EQ(l.options[2].top(), 4590);
    }
}

TEST(LessonLayout, ButtonAndBoxFollowTheScreen)
{
    for (const QSizeF& screen : kScreens) {
        const double w = screen.width(), h = screen.height();
        const LessonLayout l = lesson(screen);
        EXPECT_EQ(l.window, QRectF(0, 0, w, h));
        EXPECT_EQ(l.background, QRectF(0, 0, w, h + 300));
        EXPECT_EQ(l.continueButton, QRectF((w - 3795) / 2, h - 2.2 * 675, 3795, 675));
        EXPECT_EQ(l.directionBox.topLeft(), QPointF(150, 240));
        EXPECT_DOUBLE_EQ(l.directionBox.width(), w - 300);
        // The box ends half a button height above the button.
        EXPECT_DOUBLE_EQ(l.continueButton.top() - l.directionBox.bottom(), 675 / 2.0);
    }
}
