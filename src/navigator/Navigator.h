#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AboutForm;
class AddPic;
class AutoClipWin;
class SplashBack;
class TWSplash;
class Title;
class WizBack;
class Step1;
class PreparationScreen;
class QuizForm;
class QWidget;

// The screen flow. Screens never create each other: each one asks for the next (a signal such
// as "main menu wanted"), and the navigator, which alone knows every screen, creates and
// closes them in order. Only one of the main menu, the wizard screens and the editor exists
// at a time; the about box and the other small windows open above whichever is current.
class Navigator : public QObject {
    Q_OBJECT
public:
    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    // Program start: the backdrop, the narrow-screen warning, the splash, then the main menu.
    // Given a saved worksheet (an absolute path), the splash leads to the editor with it opened,
    // as "Open Saved Worksheet" opens it; when it cannot be opened, to the main menu once the
    // editor's message is answered.
    void start(const QString& worksheet = QString());

    // Creates and shows a fresh main menu (its load step reads the settings file again).
    void showMainMenu();
    // A worksheet button was pressed (WorksheetKind is set): the wizard backdrop, the passage
    // source step above it, then the main menu closes.
    void startWizard();
    // The passage source step, shown above the wizard backdrop.
    void showPassageSource();
    // "Continue->" of the passage source step (PassageSource, SelectedFile set): the preparation
    // screen of WorksheetKind. When its passage loads, the source step and the backdrop close;
    // when it does not, the source step stays.
    void showPreparationScreen();
    // The wizard backdrop, created afresh when it is not up; closeWizardBackdrop() closes it.
    void showWizardBackdrop();
    void closeWizardBackdrop();
    // "Open Saved Worksheet" chose `path` (SelectedFile and SheetKind::FromFile are set): the
    // editor opens it, and the main menu closes once the editor is up.
    void openSavedWorksheet(const QString& path);
    // "Make Worksheet->" of a preparation screen: on Yes to the confirmation, the editor opens
    // with the worksheet and key composed from the screen's passage, and the screen closes.
    void makeWorksheet(PreparationScreen* screen);
    // The about box, modeless, above the current screen.
    void showAbout();
    // The editor's "Clipart": refused while the answer key is on display; otherwise the picture
    // picker, modeless above the editor, whose picture goes to the worksheet's caret.
    void showPicturePicker();
    // The automatic clip-art options, modeless, above the current screen.
    void showAutoClipArtOptions();
    // Ends the program at once: no window runs its closing step, nothing is saved or asked.
    void quit();

    // The screens that are up now (null when closed).
    Title* mainMenu() const;
    WizBack* wizardBackdrop() const;
    AboutForm* aboutBox() const;
    AutoClipWin* clipArtOptions() const;
    AddPic* picturePicker() const;
    SplashBack* splashBackdrop() const;
    TWSplash* splash() const;
    Step1* passageSource() const;
    PreparationScreen* preparationScreen() const;
    QuizForm* editor() const;

private:
    void showSplash();
    void endSplash();
    void closeMainMenu();
    // A new editor, loaded for AppState's WorksheetKind and shown maximised; null when the
    // worksheet it was to open could not be read (the user has been told).
    QuizForm* showEditor();
    // The editor with the saved worksheet `path` (SelectedFile, SheetKind::FromFile).
    QuizForm* showEditorWith(const QString& path);
    void closePassageSource();

    QPointer<SplashBack> splashBack_;
    QPointer<TWSplash> splash_;
    QPointer<Title> mainMenu_;
    QPointer<WizBack> wizBack_;
    QPointer<AboutForm> about_;
    QPointer<AutoClipWin> clipArtOptions_;
    QPointer<AddPic> picturePicker_;
    QPointer<Step1> passageSource_;
    QPointer<PreparationScreen> preparation_;
    QPointer<QuizForm> editor_;
    // The worksheet given at start, opened when the splash ends.
    QString startWorksheet_;
};
