#pragma once

#include "platform/RichTextBox.h"
#include "transforms/SheetBlanks.h"
#include "worksheet/WorksheetFiles.h"

#include <QMainWindow>
#include <QRect>

#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTextDocument;
class QPushButton;
class QToolBar;
class QWidget;
class RichTextView;

// The worksheet editor: the worksheet (QuizBox) in an editable rich-text box under a toolbar
// with the formatting controls, an Edit menu that also pops up on a right click, and a toolbar
// button that switches between the worksheet and its answer key (AnswerBox).
//
// Creating it builds the window; load() then runs the load step for WorksheetKind of AppState
// (a new worksheet, which the composer fills next, or FromFile: the worksheet at SelectedFile).
//
// The window wires every command itself, each where it is created: the formatting controls, the
// Edit menu and "Answers" act on the boxes here, the File menu's open, save, export and print and
// the word-processor button ("tbZuvurIvoz") call worksheet/WorksheetFiles, and the commands that
// lead to another window or out of the program become the signals below, which the navigator
// connects.
//
// Each document keeps its own undo history, which starts where the composer or the opened file
// left it; "Undo" and "Redo" act on the document on display. While the key is on display the
// Edit menu offers only those two. A worksheet whose documents changed since they were
// composed, opened or last saved (a composed worksheet never saved counts as changed) is not
// let go without asking "Do you want to save the changes to this worksheet?": every way out
// (Quit, the close box, "Back to Main Screen", "Open File", and the navigator's own ending of
// the editor) goes through confirmEnding().
//
// Both boxes wrap their lines at the width of the page's text, as print does; a window too
// narrow for it scrolls sideways.
//
// Object names, for tests: toolbar "Toolbar" with the actions "tbClipart", "tbZuvurIvoz",
// "tbAnswers", "tbQuit"; menus "mnuFile" ("mnuOpenFile", "mnuSaveFile", "mnuExportPdf",
// "mnuExportOdt", "mnuPrint", "mnuBackToMain", "mnuQuit"), "mnuEdit" ("mnuUndo", "mnuRedo",
// "mnuCut", "mnuCopy", "mnuPaste", "mnuDelete", "mnuSelectAll") and "mnuHelp" ("mnuAbout"); the
// window's own shortcuts "actBold", "actItalic", "actUnderline"; boxes "QuizBox" and "AnswerBox";
// on the toolbar "cmbFontColor", "cmbFontName", "cmbFontSize", "BoldButton", "ItalicButton",
// "UnderlineButton", "AlignLeftButton", "AlignCenterButton", "AlignRightButton" and their
// captions "lblColor", "lblFont", "lblSize", "lblStyle", "lblAlign".
class QuizForm : public QMainWindow {
    Q_OBJECT
public:
    explicit QuizForm(QWidget* parent = nullptr);
    ~QuizForm() override;

    // The load step for AppState's WorksheetKind. For FromFile it opens SelectedFile; when that
    // cannot be read the user is told and false is returned (the window is then not to be
    // shown). The window is not shown here: the caller shows it maximised.
    bool load();

    RichTextBox& quizBox() { return quizBox_; }
    RichTextBox& answerBox() { return answerBox_; }
    RichTextView* quizView() const { return quizView_; }

    // Composes the worksheet and key of WorksheetKind from a preparation screen's boxes and
    // enables "Answers".
    void composeFrom(RichTextBox& PrevBox, RichTextBox& OrigBox, const QStringList& questions,
                     const QStringList& wordBank = {}, const SheetBlanks& blanks = {});

    // Whether an answer key exists ("Answers" enabled): true after composing, false for a
    // worksheet opened from a file.
    bool hasAnswerKey() const;
    void setAnswerKeyAvailable(bool available);
    // Whether the key is on display; showWorksheet() switches back to the worksheet view.
    bool isAnswerKeyShown() const;
    void showWorksheet();
    void showAnswerKey();

    // For tests: commands to trigger, and the menu that also pops up on a right click.
    QAction* backToMainAction() const { return backToMain_; }
    QAction* clipartAction() const { return clipart_; }
    QMenu* editMenu() const { return editMenu_; }

    // Whether the worksheet or its key changed since they were composed, opened or last saved.
    bool hasUnsavedChanges() const;
    // Asks whether to save unsaved changes before the worksheet goes: true when it may go (saved,
    // not wanted, or nothing to lose), false on Cancel or when the save did not happen. Once
    // true, the editor's ending asks no more.
    bool confirmEnding();

    // Runs the selection-change update (the toolbar and the Edit menu follow QuizBox's
    // selection); it also runs by itself whenever the selection or caret moves.
    void updateForSelection();

Q_SIGNALS:
    void mainMenuWanted();
    void quitWanted();
    void aboutWanted();
    void clipArtWanted(); // "Clipart": the picture picker

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildFormattingControls();
    void buildMenus();
    void fillLists();
    void finishLoad();
    void fitBoxes();
    void layOutToolbar();
    void startHistory();
    void wrapAtPages();
    bool askToSave();
    void updateEditItems();
    void updateHistoryItems();
    QTextDocument* shownDocument();
    void undoShown();
    void redoShown();

    void chooseColor(int index);
    void chooseFont(int index);
    void chooseSize(int index);
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void alignSelection(Qt::Alignment alignment);
    void focusWorksheet();

    void cutSelection();
    void copySelection();
    void pasteText();
    void deleteSelection();
    void selectAllText();
    void popUpEditMenu(Qt::MouseButton button, QPoint position);
    void toggleAnswers();

    // The File menu's commands and the hand-off button (worksheet/WorksheetFiles).
    worksheetfiles::EditorState editorState();
    void openFile();
    bool saveFile();
    void exportPdf();
    void exportOdt();
    void printWorksheet();
    void handOff();
    void quitProgram();

    RichTextBox quizBox_;
    RichTextBox answerBox_;
    QWidget* page_ = nullptr;
    RichTextView* quizView_ = nullptr;
    RichTextView* answerView_ = nullptr;

    QToolBar* toolbar_ = nullptr;
    QAction* clipart_ = nullptr;
    QAction* zuvurIvoz_ = nullptr;
    QAction* answers_ = nullptr;

    QComboBox* colorBox_ = nullptr;
    QComboBox* fontBox_ = nullptr;
    QComboBox* sizeBox_ = nullptr;
    QPushButton* boldButton_ = nullptr;
    QPushButton* italicButton_ = nullptr;
    QPushButton* underlineButton_ = nullptr;

    QMenu* editMenu_ = nullptr;
    QAction* backToMain_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* selectAll_ = nullptr;
    // The formatting controls on the toolbar and their design places (pixels).
    std::vector<std::pair<QWidget*, QRect>> designPlaces_;
    std::pair<int, int> formattingSpan_; // their leftmost and rightmost pixel
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;

    // A composed worksheet that was never saved: there is something to lose even before an edit.
    bool neverSaved_ = false;
    // The teacher agreed to the worksheet's going (or there was nothing to lose).
    bool endingAgreed_ = false;
};
