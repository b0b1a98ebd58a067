#include "wizard/windows/PreparationScreen.h"

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/windows/AppPictures.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/RichTextView.h"
#include "transforms/Readability.h"
#include "wizard/PassageLoad.h"
#include "wizard/UndoChanges.h"
#include "wizard/windows/LessonForm.h"
#include "wizard/windows/WizardStyle.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace {
const QString kNote =
    QStringLiteral("Click the \"Help\" button in the frame to the left for an explanation of each button. "
                   "Click the \"Make Worksheet\" button above when you are ready to proceed.");
const QString kTypingText =
    QStringLiteral("Type your reading selection into the space provided. Don't worry about formatting (bold, center, "
                   "italics, etc.) just yet. You will have a chance to format your selection later. Click the "
                   "<Save Passage> button when you have finished typing.");
const QString kSavedText = QStringLiteral("Great! You are now ready to begin making your worksheet.");
const QColor kGreen(0, 192, 0);
// How long the passage must rest before its reading level is measured again.
constexpr int kReadabilityDelayMs = 250;
} // namespace

PreparationScreen::PreparationScreen(SheetKind worksheetKind, QWidget* parent)
    : QWidget(parent)
    , kind_(worksheetKind)
    , design_(wizardlayout::prepDesign(worksheetKind))
{
    typingTimer_.setSingleShot(true);
    typingTimer_.setInterval(1);
    connect(&typingTimer_, &QTimer::timeout, this, &PreparationScreen::enterTypingMode);
    buildControls();
    load();
}

PreparationScreen::~PreparationScreen()
{
    // The views and the option rows work on boxes_, which goes before QWidget deletes the
    // children: take them down first.
    delete prevView_;
    delete optionFrame_;
}

QWidget* PreparationScreen::optionFrame() const { return optionFrame_; }

void PreparationScreen::buildControls()
{
    setWindowFlags(Qt::Window | kCloseOnlyTitleBar);
    setWindowTitle(design_.windowCaption);
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    background_ = wizardstyle::stretchedPicture(QStringLiteral("\\images\\quilloraback1.jpg"), this);
    background_->setObjectName(QStringLiteral("Background"));

    optionFrame_ = new CaptionFrame(design_.optionCaption, kGreen, this);
    optionFrame_->setObjectName(QStringLiteral("OptionFrame"));

    previewFrame_ = new CaptionFrame(design_.previewCaption, QColor(255, 128, 128), this);
    previewFrame_->setObjectName(QStringLiteral("PreviewFrame"));
    prevView_ = new RichTextView(&boxes_.PrevBox, previewFrame_);
    prevView_->setObjectName(QStringLiteral("PrevBox"));
    prevView_->setAccessibleName(QStringLiteral("Passage"));
    readabilityLabel_ = new QLabel(previewFrame_);
    readabilityLabel_->setObjectName(QStringLiteral("lblReadability"));
    readabilityLabel_->setAccessibleName(QStringLiteral("Reading level of the passage"));
    readabilityLabel_->setFont(timesFont(9, false));
    readabilityLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    readabilityTimer_.setSingleShot(true);
    readabilityTimer_.setInterval(kReadabilityDelayMs);
    connect(&readabilityTimer_, &QTimer::timeout, this, &PreparationScreen::showReadability);
    connect(boxes_.PrevBox.document(), &QTextDocument::contentsChanged, &readabilityTimer_,
            qOverload<>(&QTimer::start));

    saveFrame_ = new CaptionFrame({}, kGreen, this);
    saveFrame_->setObjectName(QStringLiteral("SaveFrame"));
    saveFrame_->hide();
    saveButton_ = new QPushButton(QStringLiteral("Save Passage"), saveFrame_);
    saveButton_->setObjectName(QStringLiteral("cmdSave"));
    saveButton_->setFont(timesFont(20.25, true));
    connect(saveButton_, &QPushButton::clicked, this, &PreparationScreen::savePassage);

    if (design_.hasUndo) {
        undoButton_ = wizardstyle::wrappingButton(QStringLiteral("Undo All Changes"), design_.undoPoints, optionFrame_);
        undoButton_->setObjectName(QStringLiteral("cmdUndo"));
        connect(undoButton_, &QPushButton::clicked, this, &PreparationScreen::undoAllChanges);
    }
    helpButton_ = new QPushButton(QStringLiteral("Help!"), optionFrame_);
    helpButton_->setObjectName(QStringLiteral("cmdHelp"));
    helpButton_->setFont(timesFont(design_.helpPoints, true));
    connect(helpButton_, &QPushButton::clicked, this, &PreparationScreen::showDirections);
    // F1 shows the directions, as "Help!" does.
    auto* directionsKey = new QAction(this);
    directionsKey->setObjectName(QStringLiteral("actDirections"));
    directionsKey->setShortcut(QKeySequence(Qt::Key_F1));
    connect(directionsKey, &QAction::triggered, this, &PreparationScreen::showDirections);
    addAction(directionsKey);

    backButton_ = navigationButton(QStringLiteral("<- Back"), 14.25, this);
    backButton_->setObjectName(QStringLiteral("cmdBack"));
    connect(backButton_, &QPushButton::clicked, this, &PreparationScreen::backWanted);
    makeButton_ = navigationButton(QStringLiteral("Make Worksheet->"), 14.25, this);
    makeButton_->setObjectName(QStringLiteral("cmdMake"));
    connect(makeButton_, &QPushButton::clicked, this, &PreparationScreen::makeWorksheetWanted);

    noteLabel_ = new QLabel(kNote, this);
    noteLabel_->setObjectName(QStringLiteral("NoteLabel"));
    noteLabel_->setWordWrap(true);
    noteLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    noteLabel_->setFont(timesFont(11.25, true));
    fillBackground(noteLabel_, Qt::white);
}

void PreparationScreen::applyLayout(QSizeF screenTwips)
{
    layout_ = wizardlayout::prep(design_, screenTwips);
    setGeometry(twips::rect(layout_.window));
    background_->setGeometry(twips::rect(layout_.background));
    background_->lower();
    optionFrame_->setGeometry(twips::rect(layout_.optionFrame));
    previewFrame_->setGeometry(twips::rect(layout_.previewFrame));
    prevView_->setGeometry(twips::rect(layout_.prevBox));
    readabilityLabel_->setGeometry(twips::rect(layout_.readability));
    saveFrame_->setGeometry(twips::rect(layout_.saveFrame));
    saveButton_->setGeometry(twips::rect(layout_.saveButton));
    if (undoButton_)
        undoButton_->setGeometry(twips::rect(layout_.undoButton));
    helpButton_->setGeometry(twips::rect(layout_.helpButton));
    backButton_->setGeometry(twips::rect(layout_.backButton));
    makeButton_->setGeometry(twips::rect(layout_.makeButton));
    noteLabel_->setGeometry(twips::rect(layout_.noteLabel));
}

void PreparationScreen::load()
{
    applyLayout(screensize::sizeTwips());
    setWindowState(Qt::WindowMaximized);

    const AppState& state = appState();
    const passageload::Outcome outcome = passageload::load(boxes_, state.PassageSource, state.SelectedFile);
    // Ctrl+Z and Ctrl+Shift+Z undo and redo the teacher's typing in PrevBox. An option press and
    // "Undo All Changes" replace the whole text, which starts a fresh history: an option's
    // changes are not undone piece by piece.
    boxes_.PrevBox.document()->setUndoRedoEnabled(true);
    showReadability();
    switch (outcome) {
    case passageload::Outcome::Loaded:
        break;
    case passageload::Outcome::Typing:
        typing_ = true;
        typingTimer_.start();
        break;
    case passageload::Outcome::Failed:
        loaded_ = false;
        services().message(passageload::openFailureText(state.SelectedFile));
        break;
    case passageload::Outcome::TooLong:
        loaded_ = false;
        services().message(passageload::kTooLongText);
        break;
    case passageload::Outcome::TooManyLines:
        loaded_ = false;
        services().message(passageload::kTooManyLinesText);
        break;
    case passageload::Outcome::Cancelled:
        loaded_ = false;
        break;
    }
}

// The typing mode, once the screen is up.
void PreparationScreen::enterTypingMode()
{
    typingTimer_.stop();
    prevView_->setGeometry(twips::rect(layout_.prevBox));
    boxes_.PrevBox.clear();
    saveFrame_->show();
    saveFrame_->raise();
    optionFrame_->hide();
    services().message(kTypingText);
    makeButton_->setEnabled(false);
    boxes_.PrevBox.setCaret(0);
    prevView_->setFocus();
}

void PreparationScreen::savePassage()
{
    boxes_.OrigBox.setPlainText(boxes_.PrevBox.plainText());
    saveFrame_->hide();
    optionFrame_->show();
    prevView_->setGeometry(twips::rect(layout_.prevBox));
    services().message(kSavedText);
    makeButton_->setEnabled(true);
    typing_ = false;
}

void PreparationScreen::undoAllChanges() { undochanges::undoAllChanges(boxes_); }

void PreparationScreen::showDirections() { LessonForm::open(kind_, this); }

// One pass over the passage's text: for a passage of a megabyte a few milliseconds, after the
// typing or the option has settled, never on every keystroke.
void PreparationScreen::showReadability()
{
    readabilityLabel_->setText(readabilityLine(readabilityOf(boxes_.PrevBox.plainText())));
}
