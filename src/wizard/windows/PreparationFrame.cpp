#include "wizard/windows/PreparationFrame.h"

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/windows/AppPictures.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/RichTextView.h"
#include "wizard/PassageLoad.h"
#include "wizard/UndoChanges.h"
#include "wizard/windows/LessonForm.h"
#include "wizard/windows/WizardStyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kNote = QStringLiteral(
    "Click the \"Help\" button in the frame to the left for an explanation of each button. "
    "Click the \"Make Worksheet\" button above when you are ready to proceed.");
const QString kTypingText = QStringLiteral(
    "Type your reading selection into the space provided. Don't worry about formatting (bold, center, "
    "italics, etc.) just yet. You will have a chance to format your selection later. Click the "
    "<Save Passage> button when you have finished typing.");
const QString kSavedText = QStringLiteral("Great! You are now ready to begin making your worksheet.");
const QColor kGreen(0, 192, 0);
} // namespace

PreparationFrame::PreparationFrame(QWidget* window, std::int16_t worksheetKind)
    : window_(window), kind_(worksheetKind), design_(wizardlayout::prepDesign(worksheetKind))
{
    typingTimer_.setSingleShot(true);
    typingTimer_.setInterval(1);
    connect(&typingTimer_, &QTimer::timeout, this, &PreparationFrame::Timer1_Timer);
    buildControls();
    Form_Load();
}

PreparationFrame::~PreparationFrame()
{
    // The views show documents of boxes_, which go with this object: take them down first.
    delete prevView_;
    delete optionFrame_;
}

QWidget* PreparationFrame::optionFrame() const { return optionFrame_; }

void PreparationFrame::buildControls()
{
    window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window_->setWindowTitle(design_.windowCaption);
    window_->setWindowIcon(programIcon());
    window_->setAttribute(Qt::WA_DeleteOnClose);

    background_ = wizardstyle::stretchedPicture(QStringLiteral("\\images\\quilloraback1.jpg"), window_);
    background_->setObjectName(QStringLiteral("Background"));

    optionFrame_ = new CaptionFrame(design_.optionCaption, kGreen, window_);
    optionFrame_->setObjectName(QStringLiteral("OptionFrame"));

    previewFrame_ = new CaptionFrame(design_.previewCaption, QColor(255, 128, 128), window_);
    previewFrame_->setObjectName(QStringLiteral("PreviewFrame"));
    prevView_ = new RichTextView(&boxes_.PrevBox, previewFrame_);
    prevView_->setObjectName(QStringLiteral("PrevBox"));

    saveFrame_ = new CaptionFrame({}, kGreen, window_);
    saveFrame_->setObjectName(QStringLiteral("SaveFrame"));
    saveFrame_->hide();
    saveButton_ = new QPushButton(QStringLiteral("Save Passage"), saveFrame_);
    saveButton_->setObjectName(QStringLiteral("cmdSave"));
    saveButton_->setFont(timesFont(20.25, true));
    connect(saveButton_, &QPushButton::clicked, this, &PreparationFrame::cmdSave_Click);

    if (design_.hasUndo) {
        undoButton_ = wizardstyle::wrappingButton(QStringLiteral("Undo All Changes"), design_.undoPoints, optionFrame_);
        undoButton_->setObjectName(QStringLiteral("cmdUndo"));
        connect(undoButton_, &QPushButton::clicked, this, &PreparationFrame::cmdUndo_Click);
    }
    helpButton_ = new QPushButton(QStringLiteral("Help!"), optionFrame_);
    helpButton_->setObjectName(QStringLiteral("cmdHelp"));
    helpButton_->setFont(timesFont(design_.helpPoints, true));
    connect(helpButton_, &QPushButton::clicked, this, &PreparationFrame::cmdHelp_Click);

    backButton_ = wizardstyle::navigationButton(QStringLiteral("<- Back"), 14.25, window_);
    backButton_->setObjectName(QStringLiteral("cmdBack"));
    connect(backButton_, &QPushButton::clicked, this, &PreparationFrame::backWanted);
    makeButton_ = wizardstyle::navigationButton(QStringLiteral("Make Worksheet->"), 14.25, window_);
    makeButton_->setObjectName(QStringLiteral("cmdMake"));
    connect(makeButton_, &QPushButton::clicked, this, &PreparationFrame::makeWorksheetWanted);

    noteLabel_ = new QLabel(kNote, window_);
    noteLabel_->setObjectName(QStringLiteral("NoteLabel"));
    noteLabel_->setWordWrap(true);
    noteLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    noteLabel_->setFont(timesFont(11.25, true));
    fillBackground(noteLabel_, Qt::white);
}

void PreparationFrame::applyLayout(QSizeF screenTwips)
{
    using wizardstyle::toPx;
    layout_ = wizardlayout::prep(design_, screenTwips);
    window_->setGeometry(toPx(layout_.window));
    background_->setGeometry(toPx(layout_.background));
    background_->lower();
    optionFrame_->setGeometry(toPx(layout_.optionFrame));
    previewFrame_->setGeometry(toPx(layout_.previewFrame));
    prevView_->setGeometry(toPx(layout_.prevBox));
    saveFrame_->setGeometry(toPx(layout_.saveFrame));
    saveButton_->setGeometry(toPx(layout_.saveButton));
    if (undoButton_)
        undoButton_->setGeometry(toPx(layout_.undoButton));
    helpButton_->setGeometry(toPx(layout_.helpButton));
    backButton_->setGeometry(toPx(layout_.backButton));
    makeButton_->setGeometry(toPx(layout_.makeButton));
    noteLabel_->setGeometry(toPx(layout_.noteLabel));
}

void PreparationFrame::Form_Load()
{
    const QSize px = screensize::pixels();
    applyLayout(QSizeF(twips::fromPx(px.width()), twips::fromPx(px.height())));
    window_->setWindowState(Qt::WindowMaximized);

    const AppState& state = appState();
    switch (passageload::load(boxes_, state.PassageSource, state.SelectedFile)) {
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
    }
}

// The typing mode, once the screen is up.
void PreparationFrame::Timer1_Timer()
{
    typingTimer_.stop();
    prevView_->setGeometry(wizardstyle::toPx(layout_.prevBox));
    boxes_.PrevBox.clear();
    saveFrame_->show();
    saveFrame_->raise();
    optionFrame_->hide();
    services().message(kTypingText);
    makeButton_->setEnabled(false);
    boxes_.PrevBox.setCaret(0);
    prevView_->setFocus();
}

void PreparationFrame::cmdSave_Click()
{
    boxes_.OrigBox.setPlainText(boxes_.PrevBox.plainText());
    saveFrame_->hide();
    optionFrame_->show();
    prevView_->setGeometry(wizardstyle::toPx(layout_.prevBox));
    services().message(kSavedText);
    makeButton_->setEnabled(true);
    typing_ = false;
}

void PreparationFrame::cmdUndo_Click()
{
    undochanges::undoAllChanges(boxes_);
}

void PreparationFrame::cmdHelp_Click() { LessonForm::open(kind_, window_); }
