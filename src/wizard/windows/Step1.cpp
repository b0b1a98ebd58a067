#include "wizard/windows/Step1.h"

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "platform/AppFolder.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "wizard/WizardLayout.h"
#include "wizard/windows/WizardStyle.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString kExplanation = QStringLiteral(
    "The first step in creating a worksheet is to acquire a reading passage. You have three choices for "
    "getting a reading passage. You can use one of the passages included with this program, you can copy "
    "and paste a passage from another source (like the internet or another document), or you can type the "
    "reading passage yourself. Choose one of these options below to continue...");

const QString kClipboardTitle = QStringLiteral("Aquire your passage before continuing...");
const QString kClipboardText = QStringLiteral(
    "Before continuing, you should copy your reading selection. Open up your source (example: the Internet, "
    "a word processing document, etc...), highlight the text you want, and hit Ctrl+C on the keyboard. After "
    "you have done this, click <OK> below to continue. DO NOT CLICK OK UNTIL YOU HAVE COPIED YOUR SELECTION!");
} // namespace

Step1::Step1(QWidget* backdrop)
    : QWidget(backdrop, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Step1"));
    setAttribute(Qt::WA_DeleteOnClose);
    fillBackground(this, QColor(128, 128, 255));

    label_ = new QLabel(kExplanation, this);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label_->setFont(timesFont(14.25, true));

    const QString captions[3] = {QStringLiteral("Use a selection included with Quillora"),
                                 QStringLiteral("Copy and paste a selection from an outside source"),
                                 QStringLiteral("Type your own selection")};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(captions[i], this);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        options_[i]->setFont(timesFont(15.75, true));
        fillBackground(options_[i], QColor(255, 255, 128));
        options_[i]->setCursor(Qt::PointingHandCursor);
        group->addButton(options_[i], i);
    }
    options_[0]->setChecked(true);

    backButton_ = navigationButton(QStringLiteral("<- Back"), 24, this);
    backButton_->setObjectName(QStringLiteral("cmdBack"));
    continueButton_ = navigationButton(QStringLiteral("Continue->"), 24, this);
    continueButton_->setObjectName(QStringLiteral("cmdContinue"));
    connect(backButton_, &QPushButton::clicked, this, &Step1::mainMenuWanted);
    connect(continueButton_, &QPushButton::clicked, this, &Step1::continueToPreparation);

    load();
}

void Step1::load()
{
    const wizardlayout::Step1Layout l = wizardlayout::step1(screensize::sizeTwips());
    setGeometry(twips::rect(l.window));
    label_->setGeometry(twips::rect(l.label));
    for (int i = 0; i < 3; ++i)
        options_[i]->setGeometry(twips::rect(l.options[i]));
    backButton_->setGeometry(twips::rect(l.backButton));
    continueButton_->setGeometry(twips::rect(l.continueButton));
}

void Step1::continueToPreparation()
{
    AppState& state = appState();
    state.PassageSource = options_[0]->isChecked()   ? PassageOrigin::IncludedFile
                          : options_[1]->isChecked() ? PassageOrigin::Clipboard
                                                     : PassageOrigin::Typed;
    if (state.PassageSource == PassageOrigin::Clipboard && !acquireClipboardPassage())
        return;
    if (state.PassageSource == PassageOrigin::IncludedFile && !choosePassageFile())
        return;
    Q_EMIT preparationWanted();
}

void Step1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

// Hides the wizard so the user can reach the other program, and waits for the copy.
bool Step1::acquireClipboardPassage()
{
    QWidget* backdrop = parentWidget();
    hide();
    if (backdrop)
        backdrop->hide();
    const auto answer = services().message(kClipboardText, kClipboardTitle, Services::Buttons::OkCancel);
    if (answer == Services::Answer::Ok)
        return true;
    if (backdrop)
        backdrop->show();
    show();
    return false;
}

bool Step1::choosePassageFile()
{
    const auto path =
        services().openFile(QStringLiteral("Open a Saved Worksheet"), QStringLiteral("Worksheets (*.rtf)|*.rtf"),
                            appfolder::path(QStringLiteral("\\passages")));
    if (!path)
        return false;
    appState().SelectedFile = *path;
    return true;
}
