#include "navigator/Navigator.h"

#include "app/AppState.h"
#include "app/WorksheetsFolder.h"
#include "app/windows/AboutForm.h"
#include "app/windows/SplashBack.h"
#include "app/windows/TWSplash.h"
#include "app/windows/Title.h"
#include "app/windows/WizBack.h"
#include "platform/Services.h"
#include "wizard/windows/PreparationScreens.h"
#include "wizard/windows/Step1.h"
#include "wizard/windows/Step2CL.h"
#include "wizard/windows/Step2COMP.h"
#include "worksheet/ClipArt.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/windows/AddPic.h"
#include "worksheet/windows/AutoClipWin.h"
#include "worksheet/windows/QuizForm.h"

#include <QApplication>

#include <utility>

Navigator::Navigator(QObject* parent)
    : QObject(parent)
{
}

Navigator::~Navigator() = default;

Title* Navigator::mainMenu() const { return mainMenu_.data(); }
WizBack* Navigator::wizardBackdrop() const { return wizBack_.data(); }
AboutForm* Navigator::aboutBox() const { return about_.data(); }
AutoClipWin* Navigator::clipArtOptions() const { return clipArtOptions_.data(); }
AddPic* Navigator::picturePicker() const { return picturePicker_.data(); }
SplashBack* Navigator::splashBackdrop() const { return splashBack_.data(); }
TWSplash* Navigator::splash() const { return splash_.data(); }
Step1* Navigator::passageSource() const { return passageSource_.data(); }
PreparationScreen* Navigator::preparationScreen() const { return preparation_.data(); }
QuizForm* Navigator::editor() const { return editor_.data(); }

void Navigator::start(const QString& worksheet)
{
    startWorksheet_ = worksheet;
    splashBack_ = new SplashBack;
    connect(splashBack_, &SplashBack::splashWanted, this, &Navigator::showSplash);
    splashBack_->start();
}

void Navigator::showSplash()
{
    if (!splash_) {
        splash_ = new TWSplash;
        connect(splash_, &TWSplash::finished, this, &Navigator::endSplash);
    }
    splash_->show();
}

void Navigator::endSplash()
{
    const QString worksheet = std::exchange(startWorksheet_, QString());
    if (worksheet.isEmpty()) {
        showMainMenu();
    } else {
        // The main menu makes the worksheets folder (where the editor's dialogs start); a
        // worksheet opened at start may never show it.
        worksheetsfolder::check();
        // The start-up windows stay while the editor opens the file, so that a message about it
        // has a window of the program behind it; the main menu follows only when it failed.
        if (!showEditorWith(worksheet))
            showMainMenu();
    }
    if (splashBack_)
        splashBack_->close();
    if (splash_)
        splash_->close();
}

void Navigator::showMainMenu()
{
    if (mainMenu_)
        return;
    mainMenu_ = new Title;
    connect(mainMenu_, &Title::wizardWanted, this, &Navigator::startWizard);
    connect(mainMenu_, &Title::openSavedWorksheetWanted, this, &Navigator::openSavedWorksheet);
    connect(mainMenu_, &Title::aboutWanted, this, &Navigator::showAbout);
    connect(mainMenu_, &Title::quitWanted, this, &Navigator::quit);
    connect(mainMenu_, &Title::autoClipArtOptionsWanted, this, &Navigator::showAutoClipArtOptions);
    mainMenu_->showMaximized();
}

void Navigator::closeMainMenu()
{
    if (mainMenu_)
        mainMenu_->close();
}

void Navigator::startWizard()
{
    showWizardBackdrop();
    showPassageSource();
    closeMainMenu();
}

void Navigator::showPassageSource()
{
    // Always a new step, above the backdrop (its parent), which it hides round the clipboard.
    closePassageSource();
    passageSource_ = new Step1(wizBack_);
    // Closed by the user (its close box, Alt+F4): the backdrop goes too, so that the teacher is
    // never left in front of a backdrop that takes no input, and the program ends with its last
    // window. The navigator's own closing disconnects this first.
    connect(passageSource_, &Step1::closed, this, &Navigator::closeWizardBackdrop);
    connect(passageSource_, &Step1::mainMenuWanted, this, [this] {
        showMainMenu();
        closePassageSource();
        closeWizardBackdrop();
    });
    connect(passageSource_, &Step1::preparationWanted, this, &Navigator::showPreparationScreen);
    passageSource_->show();
}

void Navigator::showPreparationScreen()
{
    PreparationScreen* screen = createPreparationScreen(appState().WorksheetKind);
    if (!screen)
        return;
    if (!screen->isLoaded()) {
        delete screen;
        if (passageSource_)
            passageSource_->show();
        return;
    }
    preparation_ = screen;
    connect(screen, &PreparationScreen::backWanted, this, [this, screen] {
        showWizardBackdrop();
        showPassageSource();
        screen->close();
    });
    connect(screen, &PreparationScreen::makeWorksheetWanted, this, [this, screen] { makeWorksheet(screen); });
    screen->show();
    closePassageSource();
    closeWizardBackdrop();
}

void Navigator::closePassageSource()
{
    if (!passageSource_)
        return;
    disconnect(passageSource_, &Step1::closed, this, nullptr);
    passageSource_->close();
}

void Navigator::showWizardBackdrop()
{
    if (!wizBack_)
        wizBack_ = new WizBack;
    wizBack_->show();
}

void Navigator::closeWizardBackdrop()
{
    // Closing deletes it later; forget it now, so that a backdrop wanted before the event loop
    // runs again is a new one and not the one about to go.
    if (wizBack_)
        wizBack_->close();
    wizBack_ = nullptr;
}

void Navigator::openSavedWorksheet(const QString& path)
{
    if (showEditorWith(path))
        closeMainMenu();
}

QuizForm* Navigator::showEditorWith(const QString& path)
{
    // The editor's load step opens SelectedFile.
    appState().SelectedFile = path;
    appState().WorksheetKind = SheetKind::FromFile;
    return showEditor();
}

void Navigator::makeWorksheet(PreparationScreen* screen)
{
    if (!confirmComposing())
        return;
    QuizForm* editor = showEditor();
    if (!editor)
        return;
    // Only the comprehension screen has a question list, only the CLOZE screen a word bank.
    const auto* comprehension = qobject_cast<const Step2COMP*>(screen);
    const QStringList questions = comprehension ? comprehension->questions() : QStringList();
    QStringList wordBank;
    SheetBlanks blanks;
    if (auto* cloze = qobject_cast<Step2CL*>(screen)) {
        wordBank = cloze->wordBank();
        blanks = cloze->sheetBlanks();
    }
    editor->composeFrom(screen->boxes().PrevBox, screen->boxes().OrigBox, questions, wordBank, blanks);
    screen->close();
}

QuizForm* Navigator::showEditor()
{
    // A worksheet on screen goes only when the teacher lets it (its unsaved changes).
    if (editor_ && !editor_->close())
        return nullptr;
    auto* editor = new QuizForm;
    if (!editor->load()) {
        delete editor;
        return nullptr;
    }
    editor_ = editor;
    connect(editor, &QuizForm::mainMenuWanted, this, [this, editor] {
        showMainMenu();
        editor->close();
    });
    connect(editor, &QuizForm::quitWanted, this, &Navigator::quit);
    connect(editor, &QuizForm::aboutWanted, this, &Navigator::showAbout);
    connect(editor, &QuizForm::clipArtWanted, this, &Navigator::showPicturePicker);
    editor->showMaximized();
    return editor;
}

void Navigator::showAbout()
{
    // Each opening creates the box afresh.
    if (about_)
        about_->close();
    about_ = new AboutForm(QApplication::activeWindow());
    about_->show();
    about_->activateWindow();
}

void Navigator::showPicturePicker()
{
    QuizForm* editor = editor_.data();
    if (!editor)
        return;
    if (editor->isAnswerKeyShown()) {
        services().message(clipart::kNoClipArtOnAnswerKey);
        return;
    }
    // One picker at a time; it belongs to the editor and goes with it.
    if (!picturePicker_) {
        picturePicker_ = new AddPic(editor);
        connect(picturePicker_, &AddPic::pictureChosen, editor, [editor](const picturefile::Picture& picture) {
            clipart::insertChosenPicture(editor->quizBox(), picture);
            editor->activateWindow();
            editor->quizView()->setFocus();
        });
    }
    picturePicker_->show();
    picturePicker_->raise();
    picturePicker_->activateWindow();
}

void Navigator::showAutoClipArtOptions()
{
    // Each opening reads the settings file afresh.
    if (clipArtOptions_)
        clipArtOptions_->close();
    clipArtOptions_ = new AutoClipWin(QApplication::activeWindow());
    clipArtOptions_->show();
    clipArtOptions_->activateWindow();
}

void Navigator::quit()
{
    if (editor_ && !editor_->confirmEnding())
        return;
    QCoreApplication::exit(0);
}
