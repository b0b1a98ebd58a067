#pragma once

#include "app/AppState.h"
#include "platform/windows/RichTextView.h"
#include "transforms/PassageBoxes.h"
#include "wizard/WizardLayout.h"
#include "wizard/windows/WizardStyle.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

// The screen shared by the three preparation screens (Step2CL, Step2ED, Step2COMP): the
// background, the option frame on the left (its rows come from the screen that derives from
// this one), the passage preview on the right, "<- Back", "Make Worksheet->", the note, "Help!",
// "Undo All Changes" and the typing mode's "Save Passage". Creating it runs the load step, which
// loads the passage; a derived screen adds its rows afterwards, into optionFrame().
class PreparationScreen : public QWidget {
    Q_OBJECT
public:
    ~PreparationScreen() override;

    SheetKind worksheetKind() const { return kind_; }

    // PrevBox (shown, editable) and OrigBox (never shown).
    PassageBoxes& boxes() { return boxes_; }
    RichTextView* prevView() const { return prevView_; }

    // Where the screen's option rows go, in the frame's own twips coordinates.
    QWidget* optionFrame() const;

    // False when the passage file could not be loaded; the screen is then not to be shown.
    bool isLoaded() const { return loaded_; }
    // The typing mode is waiting for "Save Passage".
    bool isTyping() const { return typing_; }

    const wizardlayout::PrepLayout& layout() const { return layout_; }

    // The load step's positions for a screen of the given size in twips (the load step uses
    // the screen's own size).
    void applyLayout(QSizeF screenTwips);

Q_SIGNALS:
    // "<- Back": a new passage source step is wanted; this screen is to close.
    void backWanted();
    // "Make Worksheet->": compose the worksheet from this screen's passage.
    void makeWorksheetWanted();

protected:
    PreparationScreen(SheetKind worksheetKind, QWidget* parent);

private:
    void buildControls();
    void load();
    void enterTypingMode();
    void savePassage();
    void undoAllChanges();
    void showDirections();

    SheetKind kind_;
    wizardlayout::PrepDesign design_;
    wizardlayout::PrepLayout layout_;
    PassageBoxes boxes_;
    bool loaded_ = true;
    bool typing_ = false;
    QTimer typingTimer_;

    QLabel* background_ = nullptr;
    QPointer<CaptionFrame> optionFrame_;
    QPointer<CaptionFrame> previewFrame_;
    QPointer<RichTextView> prevView_;
    CaptionFrame* saveFrame_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* makeButton_ = nullptr;
    QLabel* noteLabel_ = nullptr;
};
