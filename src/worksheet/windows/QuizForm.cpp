#include "worksheet/windows/QuizForm.h"

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/windows/AppPictures.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/WorksheetPage.h"
#include "platform/windows/RichTextView.h"
#include "platform/windows/WidgetStyle.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/EditorRules.h"
#include "worksheet/WorksheetFiles.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kAnswersCaption = QStringLiteral("Answers");
const QString kWorksheetCaption = QStringLiteral("Worksheet");
constexpr int kToolbarHeightTwips = 870;
constexpr int kToolButtonPadding = 10;
constexpr int kTwipsPerPoint = 20;

// The keys of the worksheet's history: Undo and Redo as the desktop has them, and Ctrl+Y.
bool isHistoryKey(const QKeyEvent* key)
{
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
           || QKeySequence(key->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Y);
}

// Only an entry chosen from the list counts: Return in the typing field chooses nothing. What is
// typed there is never applied, so the field keeps no history of its own: Undo and Redo pressed
// there (a click in it keeps the focus there while an alignment button is pressed) act on the
// worksheet, as the Edit menu's items do.
class ListBoxKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        if (event->type() == QEvent::ShortcutOverride && isHistoryKey(static_cast<QKeyEvent*>(event))) {
            event->ignore(); // the window's shortcut takes the key
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QComboBox* makeListBox(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    // On the box too: it hands the field's shortcut keys to the field itself.
    auto* keys = new ListBoxKeys(box);
    box->lineEdit()->installEventFilter(keys);
    box->installEventFilter(keys);
    return box;
}

QLabel* makeCaptionLabel(const QString& text, const char* name, double left, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(timesFont(12, true, true));
    fillBackground(label, QColor(192, 192, 192));
    label->setGeometry(twips::rect(left, 180, 705, 285));
    return label;
}

QPushButton* makeSmallButton(const QString& caption, const char* name, double left, double top, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(timesFont(9.75));
    button->setGeometry(twips::rect(left, top, 375, 240));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QuizForm::QuizForm(QWidget* parent)
    : QMainWindow(parent, Qt::Window | kCloseOnlyTitleBar)
{
    setObjectName(QStringLiteral("QuizForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillora"));
    setWindowIcon(programIcon());

    page_ = new QWidget(this);
    fillBackground(page_, QColor(0, 0, 255));
    setCentralWidget(page_);
    quizBox_.setObjectName(QStringLiteral("QuizBox"));
    answerBox_.setObjectName(QStringLiteral("AnswerBox"));
    quizView_ = new RichTextView(&quizBox_, page_);
    quizView_->setObjectName(QStringLiteral("QuizBox"));
    answerView_ = new RichTextView(&answerBox_, page_);
    answerView_->setObjectName(QStringLiteral("AnswerBox"));
    answerView_->hide();
    quizView_->setAccessibleName(QStringLiteral("Worksheet"));
    answerView_->setAccessibleName(QStringLiteral("Answer key"));
    for (RichTextView* view : {quizView_, answerView_}) {
        // The Edit menu is this window's pop-up; the boxes show no menus of their own.
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
        view->setLineWrapMode(QTextEdit::FixedPixelWidth);
    }
    wrapAtPages();

    buildToolbar();
    buildFormattingControls();
    buildMenus();

    connect(&quizBox_, &RichTextBox::selectionChanged, this, &QuizForm::updateForSelection);
    connect(quizView_, &QTextEdit::cursorPositionChanged, this, &QuizForm::updateForSelection);
    connect(&quizBox_, &RichTextBox::mouseReleased, this, &QuizForm::popUpEditMenu);
    for (RichTextBox* box : {&quizBox_, &answerBox_}) {
        connect(box->document(), &QTextDocument::undoAvailable, this, &QuizForm::updateHistoryItems);
        connect(box->document(), &QTextDocument::redoAvailable, this, &QuizForm::updateHistoryItems);
    }
}

QuizForm::~QuizForm()
{
    // The views go before the boxes whose documents they show.
    delete page_;
    page_ = nullptr;
}

void QuizForm::buildToolbar()
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    // Small enough icons for a caption of two lines under them.
    toolbar_->setIconSize(QSize(20, 20));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setFixedHeight(twips::toPx(kToolbarHeightTwips));
    toolbar_->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    setContextMenuPolicy(Qt::NoContextMenu);

    // Each button as wide as its longest caption, so "Answers" and "Worksheet" take the same
    // room and the four end left of the colour box.
    auto addButton = [this](const QIcon& icon, const QString& caption, const QString& tip, const char* name,
                            auto command, const QString& otherCaption = {}) {
        // A caption may break into lines on its button; elsewhere it reads as one line.
        QAction* action =
            toolbar_->addAction(icon, QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')), this, command);
        if (caption.contains(QLatin1Char('\n')))
            action->setIconText(caption);
        action->setToolTip(tip);
        action->setObjectName(QLatin1String(name));
        if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action))) {
            const QFontMetrics metrics(button->font());
            int text = 0;
            for (const QString& line : (caption + QLatin1Char('\n') + otherCaption).split(QLatin1Char('\n')))
                text = std::max(text, metrics.horizontalAdvance(line));
            button->setFixedWidth(
                std::max(text + kToolButtonPadding, toolbar_->iconSize().width() + kToolButtonPadding));
        }
        return action;
    };
    clipart_ = addButton(toolbarIcon(QStringLiteral("clipart")), QStringLiteral("Clipart"),
                         QStringLiteral("Add Clipart"), "tbClipart", &QuizForm::clipArtWanted);
    zuvurIvoz_ = addButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Word\nProcessor"),
                           QStringLiteral("Open in Your Word Processor"), "tbZuvurIvoz", &QuizForm::handOff);
    answers_ = addButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), kAnswersCaption,
                         QStringLiteral("View Answer Sheet/Worksheet"), "tbAnswers", &QuizForm::toggleAnswers,
                         kWorksheetCaption);
    answers_->setCheckable(true);
    addButton(toolbarIcon(QStringLiteral("quit")), QStringLiteral("Quit"), QStringLiteral("Quit"), "tbQuit",
              &QuizForm::quitProgram);
}

void QuizForm::buildFormattingControls()
{
    // Placed on the toolbar at their design places, right of the four buttons.
    QLabel* colorCaption = makeCaptionLabel(QStringLiteral("Color:"), "lblColor", 3720, toolbar_);
    QLabel* fontCaption = makeCaptionLabel(QStringLiteral("Font:"), "lblFont", 4890, toolbar_);
    QLabel* sizeCaption = makeCaptionLabel(QStringLiteral("Size:"), "lblSize", 7050, toolbar_);
    makeCaptionLabel(QStringLiteral("Style:"), "lblStyle", 8160, toolbar_);
    makeCaptionLabel(QStringLiteral("Align:"), "lblAlign", 9600, toolbar_);

    colorBox_ = makeListBox("cmbFontColor", toolbar_);
    colorBox_->setGeometry(twips::rect(3720, 450, 1095, 315));
    fontBox_ = makeListBox("cmbFontName", toolbar_);
    fontBox_->setGeometry(twips::rect(4890, 450, 2040, 315));
    sizeBox_ = makeListBox("cmbFontSize", toolbar_);
    sizeBox_->setGeometry(twips::rect(7020, 450, 870, 315));
    // Named for screen readers, and labelled by their captions (where some desktops look).
    colorBox_->setAccessibleName(QStringLiteral("Text colour"));
    fontBox_->setAccessibleName(QStringLiteral("Font"));
    sizeBox_->setAccessibleName(QStringLiteral("Font size"));
    colorCaption->setBuddy(colorBox_);
    fontCaption->setBuddy(fontBox_);
    sizeCaption->setBuddy(sizeBox_);
    // The drop-down shows whole font names, however narrow the box.
    fontBox_->view()->setTextElideMode(Qt::ElideNone);
    connect(colorBox_, &QComboBox::activated, this, &QuizForm::chooseColor);
    connect(fontBox_, &QComboBox::activated, this, &QuizForm::chooseFont);
    connect(sizeBox_, &QComboBox::activated, this, &QuizForm::chooseSize);

    boldButton_ = makeSmallButton(QStringLiteral("B"), "BoldButton", 8175, 525, toolbar_);
    italicButton_ = makeSmallButton(QStringLiteral("I"), "ItalicButton", 8625, 525, toolbar_);
    QFont italic = italicButton_->font();
    italic.setItalic(true);
    italicButton_->setFont(italic);
    underlineButton_ = makeSmallButton(QStringLiteral("U"), "UnderlineButton", 9075, 525, toolbar_);
    underlineButton_->setFont(timesFont(9.75, true, true));
    connect(boldButton_, &QPushButton::clicked, this, &QuizForm::toggleBold);
    connect(italicButton_, &QPushButton::clicked, this, &QuizForm::toggleItalic);
    connect(underlineButton_, &QPushButton::clicked, this, &QuizForm::toggleUnderline);
    // Ctrl+B, Ctrl+I and Ctrl+U do what their buttons do, wherever the focus is in the window.
    const struct {
        QPushButton* button;
        const char* name;
        QKeySequence keys;
        const char* what;
    } styles[] = {
        {boldButton_, "actBold", QKeySequence(Qt::CTRL | Qt::Key_B), "Bold"},
        {italicButton_, "actItalic", QKeySequence(Qt::CTRL | Qt::Key_I), "Italic"},
        {underlineButton_, "actUnderline", QKeySequence(Qt::CTRL | Qt::Key_U), "Underline"},
    };
    for (const auto& style : styles) {
        QAction* shortcut = addAction(QString(), style.keys, style.button, &QPushButton::click);
        shortcut->setObjectName(QLatin1String(style.name));
        const QString what = QLatin1String(style.what);
        style.button->setAccessibleName(what);
        style.button->setToolTip(what + QStringLiteral(" (") + style.keys.toString(QKeySequence::NativeText)
                                 + QLatin1Char(')'));
    }

    auto* left = makeSmallButton(QStringLiteral("<"), "AlignLeftButton", 9615, 510, toolbar_);
    auto* centre = makeSmallButton(QStringLiteral("C"), "AlignCenterButton", 10050, 510, toolbar_);
    auto* right = makeSmallButton(QStringLiteral(">"), "AlignRightButton", 10515, 510, toolbar_);
    left->setAccessibleName(QStringLiteral("Align left"));
    centre->setAccessibleName(QStringLiteral("Centre"));
    right->setAccessibleName(QStringLiteral("Align right"));
    // Their design places, kept for a window too narrow to show them beside the buttons.
    int leftmost = std::numeric_limits<int>::max();
    int rightmost = 0;
    for (QWidget* control : toolbar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QToolButton*>(control) == nullptr) {
            designPlaces_.emplace_back(control, control->geometry());
            leftmost = std::min(leftmost, control->geometry().left());
            rightmost = std::max(rightmost, control->geometry().right());
        }
    }
    formattingSpan_ = {leftmost, rightmost};
    // The narrowest window still shows every control on the second row.
    setMinimumWidth(rightmost - leftmost + 2 * kToolButtonPadding);
    connect(left, &QPushButton::clicked, this, [this] { alignSelection(Qt::AlignLeft); });
    connect(centre, &QPushButton::clicked, this, [this] { alignSelection(Qt::AlignHCenter); });
    connect(right, &QPushButton::clicked, this, [this] { alignSelection(Qt::AlignRight); });
}

void QuizForm::buildMenus()
{
    auto addMenu = [this](const QString& title, const char* name) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    auto addItem = [this](QMenu* menu, const QString& text, const char* name, auto command,
                          const QList<QKeySequence>& keys = {}) {
        QAction* action = menu->addAction(text, this, command);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        return action;
    };
    const auto ctrl = [](Qt::Key key) { return QList<QKeySequence>{QKeySequence(Qt::CTRL | key)}; };
    QMenu* fileMenu = addMenu(QStringLiteral("&File"), "mnuFile");
    addItem(fileMenu, QStringLiteral("Open File"), "mnuOpenFile", &QuizForm::openFile, ctrl(Qt::Key_O));
    addItem(fileMenu, QStringLiteral("Save File"), "mnuSaveFile", &QuizForm::saveFile, ctrl(Qt::Key_S));
    addItem(fileMenu, QStringLiteral("Export as PDF..."), "mnuExportPdf", &QuizForm::exportPdf);
    addItem(fileMenu, QStringLiteral("Export as OpenDocument..."), "mnuExportOdt", &QuizForm::exportOdt);
    fileMenu->addSeparator();
    addItem(fileMenu, QStringLiteral("Print"), "mnuPrint", &QuizForm::printWorksheet, ctrl(Qt::Key_P));
    fileMenu->addSeparator();
    backToMain_ = addItem(fileMenu, QStringLiteral("Back to Main Screen"), "mnuBackToMain", [this] {
        if (confirmEnding())
            Q_EMIT mainMenuWanted();
    });
    addItem(fileMenu, QStringLiteral("Quit"), "mnuQuit", &QuizForm::quitProgram, ctrl(Qt::Key_Q));

    editMenu_ = addMenu(QStringLiteral("&Edit"), "mnuEdit");
    undo_ = addItem(editMenu_, QStringLiteral("&Undo"), "mnuUndo", &QuizForm::undoShown, ctrl(Qt::Key_Z));
    redo_ = addItem(editMenu_, QStringLiteral("&Redo"), "mnuRedo", &QuizForm::redoShown,
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu_->addSeparator();
    cut_ = addItem(editMenu_, QStringLiteral("Cu&t"), "mnuCut", &QuizForm::cutSelection);
    copy_ = addItem(editMenu_, QStringLiteral("&Copy"), "mnuCopy", &QuizForm::copySelection);
    paste_ = addItem(editMenu_, QStringLiteral("&Paste"), "mnuPaste", &QuizForm::pasteText);
    delete_ = addItem(editMenu_, QStringLiteral("&Delete"), "mnuDelete", &QuizForm::deleteSelection);
    editMenu_->addSeparator();
    selectAll_ =
        addItem(editMenu_, QStringLiteral("&Select All"), "mnuSelectAll", &QuizForm::selectAllText, ctrl(Qt::Key_A));
    updateHistoryItems();

    QMenu* helpMenu = addMenu(QStringLiteral("&Help"), "mnuHelp");
    // The editor has no directions of its own: F1 tells about the program.
    addItem(helpMenu, QStringLiteral("About This Program"), "mnuAbout", &QuizForm::aboutWanted,
            {QKeySequence(Qt::Key_F1)});
}

bool QuizForm::load()
{
    zuvurIvoz_->setEnabled(true);
    answers_->setEnabled(true);
    if (appState().WorksheetKind == SheetKind::FromFile) {
        if (!worksheetfiles::loadWorksheet(quizBox_, appState().SelectedFile))
            return false;
        answers_->setEnabled(false);
    } else {
        quizBox_.setTabStops({0, 15, 30, 45});
    }
    startHistory();
    wrapAtPages();
    fillLists();
    quizBox_.setCaret(1);
    colorBox_->setEditText(QStringLiteral("Black"));
    resize(screensize::pixels());
    updateForSelection();
    fitBoxes();
    return true;
}

void QuizForm::fillLists()
{
    colorBox_->clear();
    for (const editorrules::ColorEntry& entry : editorrules::colorEntries())
        colorBox_->addItem(entry.name);
    colorBox_->setCurrentIndex(0);

    QStringList fonts = QFontDatabase::families();
    fonts.sort();
    fontBox_->clear();
    fontBox_->addItems(fonts);
    fontBox_->setCurrentIndex(0);
    fontBox_->setEditText(QStringLiteral("Courier New"));

    sizeBox_->clear();
    sizeBox_->addItems(editorrules::sizeEntries());
    sizeBox_->setCurrentIndex(editorrules::kInitialSizeIndex);

    // Wide enough for the longest name, so that the drop-down never cuts one short.
    int widest = 0;
    const QFontMetrics metrics(fontBox_->view()->font());
    for (const QString& family : fonts)
        widest = std::max(widest, metrics.horizontalAdvance(family));
    fontBox_->view()->setMinimumWidth(widest + fontBox_->view()->verticalScrollBar()->sizeHint().width()
                                      + 4 * fontBox_->view()->frameWidth() + 2 * kToolButtonPadding);
}

void QuizForm::composeFrom(RichTextBox& PrevBox, RichTextBox& OrigBox, const QStringList& questions,
                           const QStringList& wordBank, const SheetBlanks& blanks)
{
    const auto type = worksheetTypeOf(appState().WorksheetKind);
    if (!type)
        return;
    {
        // The views catch up once at the end, not after every step.
        const QSignalBlocker quiet(quizBox_), quietKey(answerBox_);
        ComposeWorksheet(*type, PrevBox, OrigBox, quizBox_, answerBox_, questions,
                         AutoClipArt{appState().AutoClipArtEnabled, appState().AutoClipArtPath}, wordBank, blanks);
    }
    setAnswerKeyAvailable(true);
    answerBox_.setCaret(0);
    quizBox_.setCaret(0);
    startHistory();
    wrapAtPages();
    neverSaved_ = true;
}

// The page's lines: each box wraps at the width of its page's text, as print does: the page its
// file states, or the locale's paper with half-inch margins. The wrap width holds the document's
// margin on either side (the white border round the text, which paper does not have), so that
// the lines themselves are as wide as the page's.
void QuizForm::wrapAtPages()
{
    const std::pair<RichTextBox*, RichTextView*> boxes[] = {{&quizBox_, quizView_}, {&answerBox_, answerView_}};
    for (const auto& [box, view] : boxes) {
        const double points = worksheetpage::statesPage(*box->document()) ? worksheetpage::textWidthPoints(box->page())
                                                                          : editorrules::worksheetPageTextWidth();
        const double border = 2 * box->document()->documentMargin();
        view->setLineWrapColumnOrWidth(int(std::lround(twips::toPxF(points * kTwipsPerPoint) + border)));
    }
    if (toolbar_) // placed once the window is built
        fitBoxes();
}

void QuizForm::startHistory()
{
    // The documents as composed or opened are where Undo stops, and what counts as unchanged.
    for (RichTextBox* box : {&quizBox_, &answerBox_}) {
        box->document()->setUndoRedoEnabled(false);
        box->document()->setUndoRedoEnabled(true);
        box->document()->setModified(false);
    }
    neverSaved_ = false;
    endingAgreed_ = false;
    updateHistoryItems();
}

bool QuizForm::hasUnsavedChanges() const
{
    return neverSaved_ || quizBox_.document()->isModified() || (hasAnswerKey() && answerBox_.document()->isModified());
}

bool QuizForm::askToSave()
{
    if (!hasUnsavedChanges())
        return true;
    switch (services().message(worksheetfiles::kUnsavedChangesText, {}, Services::Buttons::SaveDiscardCancel)) {
    case Services::Answer::Save:
        return saveFile();
    case Services::Answer::Discard:
        return true;
    default:
        return false;
    }
}

bool QuizForm::confirmEnding()
{
    if (!endingAgreed_)
        endingAgreed_ = askToSave();
    return endingAgreed_;
}

void QuizForm::closeEvent(QCloseEvent* event)
{
    if (!confirmEnding()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

QTextDocument* QuizForm::shownDocument() { return isAnswerKeyShown() ? answerBox_.document() : quizBox_.document(); }

void QuizForm::undoShown()
{
    RichTextView* view = isAnswerKeyShown() ? answerView_ : quizView_;
    view->undo();
    view->box()->cursor() = view->textCursor();
}

void QuizForm::redoShown()
{
    RichTextView* view = isAnswerKeyShown() ? answerView_ : quizView_;
    view->redo();
    view->box()->cursor() = view->textCursor();
}

void QuizForm::updateHistoryItems()
{
    if (!undo_)
        return;
    const QTextDocument* doc = shownDocument();
    undo_->setEnabled(doc->isUndoAvailable());
    redo_->setEnabled(doc->isRedoAvailable());
}

bool QuizForm::hasAnswerKey() const { return answers_->isEnabled(); }

void QuizForm::setAnswerKeyAvailable(bool available)
{
    if (!available)
        showWorksheet();
    answers_->setEnabled(available);
}

bool QuizForm::isAnswerKeyShown() const { return answers_->text() == kWorksheetCaption; }

void QuizForm::showAnswerKey()
{
    if (!answers_->isEnabled())
        return;
    answers_->setChecked(true);
    answers_->setText(kWorksheetCaption);
    quizView_->hide();
    answerView_->show();
    updateEditItems();
    updateHistoryItems();
}

void QuizForm::showWorksheet()
{
    answers_->setChecked(false);
    answers_->setText(kAnswersCaption);
    quizView_->show();
    answerView_->hide();
    updateEditItems();
    updateHistoryItems();
}

worksheetfiles::EditorState QuizForm::editorState()
{
    worksheetfiles::EditorState state;
    state.answerKeyExists = hasAnswerKey();
    state.answerKeyShown = isAnswerKeyShown();
    state.caption = windowTitle();
    return state;
}

void QuizForm::openFile()
{
    if (!askToSave())
        return;
    worksheetfiles::EditorState state = editorState();
    if (!worksheetfiles::openWorksheet(quizBox_, state, appState()))
        return;
    setAnswerKeyAvailable(false); // back to the worksheet view: the loaded worksheet is shown
    setWindowTitle(state.caption);
    colorBox_->setEditText(QStringLiteral("Black"));
    startHistory();
    wrapAtPages();
}

bool QuizForm::saveFile()
{
    if (!worksheetfiles::saveWorksheet(quizBox_, answerBox_, editorState()))
        return false;
    quizBox_.document()->setModified(false);
    answerBox_.document()->setModified(false);
    neverSaved_ = false;
    return true;
}

void QuizForm::exportPdf() { worksheetfiles::exportPdf(quizBox_, answerBox_, editorState()); }

void QuizForm::exportOdt()
{
    worksheetfiles::saveAs(worksheetfiles::outputFormat(worksheetfiles::kOdtEnding), quizBox_, answerBox_,
                           editorState());
}

void QuizForm::printWorksheet()
{
    worksheetfiles::EditorState state = editorState();
    state.viewChanged = [this, &state] {
        if (state.answerKeyShown)
            showAnswerKey();
        else
            showWorksheet();
    };
    if (state.answerKeyShown)
        state.viewChanged();
    worksheetfiles::printWorksheet(quizBox_, answerBox_, state);
    showWorksheet();
}

void QuizForm::handOff() { worksheetfiles::handOffWorksheet(quizBox_); }

void QuizForm::quitProgram()
{
    if (!confirmEnding())
        return;
    quizBox_.clear();
    Q_EMIT quitWanted();
}

void QuizForm::toggleAnswers()
{
    if (answers_->text() == kAnswersCaption)
        showAnswerKey();
    else
        showWorksheet();
}

void QuizForm::updateForSelection()
{
    const RichTextBox::CharFormat format = quizBox_.selectionFormat();
    if (format.size)
        sizeBox_->setEditText(QString::number(*format.size));
    if (format.fontName)
        fontBox_->setEditText(*format.fontName);
    const editorrules::ColorUpdate color = editorrules::colorUpdate(format.color);
    if (color.shown == editorrules::ColorShown::BlackWithoutEntry) {
        colorBox_->setCurrentIndex(-1);
        colorBox_->setEditText(editorrules::colorEntries().first().name);
    } else if (color.shown == editorrules::ColorShown::Entry) {
        colorBox_->setCurrentIndex(color.index);
    }

    updateEditItems();
}

void QuizForm::updateEditItems()
{
    // They act on the worksheet, so they wait while the key is on display.
    const bool worksheet = !isAnswerKeyShown();
    const bool selected = worksheet && quizBox_.selectionLength() != 0;
    cut_->setEnabled(selected);
    copy_->setEnabled(selected);
    delete_->setEnabled(selected);
    paste_->setEnabled(worksheet && !QGuiApplication::clipboard()->text().isEmpty());
    selectAll_->setEnabled(worksheet && quizBox_.length() > 0);
}

void QuizForm::focusWorksheet()
{
    // The view types with its own cursor: give it the box's, with the insertion-point format.
    quizView_->setTextCursor(quizBox_.cursor());
    quizView_->setFocus();
}

void QuizForm::chooseColor(int index)
{
    const auto& entries = editorrules::colorEntries();
    if (index < 0 || index >= entries.size())
        return;
    quizBox_.setSelectionColor(entries[index].color);
    focusWorksheet();
}

void QuizForm::chooseFont(int index)
{
    if (index < 0)
        return;
    quizBox_.setSelectionFontName(fontBox_->itemText(index));
    focusWorksheet();
}

void QuizForm::chooseSize(int index)
{
    bool ok = false;
    const double size = sizeBox_->itemText(index).toDouble(&ok);
    if (index < 0 || !ok || size <= 0)
        return;
    quizBox_.setSelectionSize(size);
    focusWorksheet();
}

void QuizForm::toggleBold()
{
    quizView_->setFocus();
    const auto bold = quizBox_.selectionFormat().bold;
    quizBox_.setSelectionBold(!(bold && *bold));
    focusWorksheet();
}

void QuizForm::toggleItalic()
{
    quizView_->setFocus();
    const auto italic = quizBox_.selectionFormat().italic;
    quizBox_.setSelectionItalic(!(italic && *italic));
    focusWorksheet();
}

void QuizForm::toggleUnderline()
{
    quizView_->setFocus();
    const auto underline = quizBox_.selectionFormat().underline;
    quizBox_.setSelectionUnderline(!(underline && *underline));
    focusWorksheet();
}

void QuizForm::alignSelection(Qt::Alignment alignment) { quizBox_.setAlignment(alignment); }

void QuizForm::cutSelection()
{
    copySelection();
    deleteSelection();
}

void QuizForm::copySelection()
{
    // Plain text only: a picture in the selection stays behind, and so does its placeholder.
    if (quizBox_.selectionLength() > 0)
        QGuiApplication::clipboard()->setText(quizBox_.selectedText().remove(QChar::ObjectReplacementCharacter));
}

void QuizForm::deleteSelection()
{
    quizBox_.cursor().removeSelectedText();
    quizBox_.setCaret(quizBox_.cursor().position());
}

void QuizForm::pasteText()
{
    // Only text, never pictures or formats. The clipboard may have changed since the item was
    // enabled: with no text on it now, the selection stays.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    quizBox_.insertText(text);
}

void QuizForm::selectAllText() { quizBox_.select(0, quizBox_.length()); }

void QuizForm::popUpEditMenu(Qt::MouseButton button, QPoint position)
{
    if (button != Qt::RightButton || isAnswerKeyShown())
        return;
    editMenu_->popup(quizView_->viewport()->mapToGlobal(position));
}

void QuizForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layOutToolbar();
    fitBoxes();
}

void QuizForm::layOutToolbar()
{
    // The formatting controls stand at their design places right of the buttons; a window too
    // narrow for that shows them on a second row of the toolbar, below the buttons.
    const auto [left, right] = formattingSpan_;
    const int row = twips::toPx(kToolbarHeightTwips);
    const bool twoRows = width() <= right + kToolButtonPadding;
    const QPoint shift = twoRows ? QPoint(kToolButtonPadding - left, row) : QPoint();
    toolbar_->setContentsMargins(0, 0, 0, twoRows ? row : 0);
    toolbar_->setFixedHeight(twoRows ? 2 * row : row);
    for (const auto& [control, place] : designPlaces_)
        control->setGeometry(place.translated(shift));
}

void QuizForm::fitBoxes()
{
    if (!quizView_)
        return;
    const QSize size = editorrules::worksheetBoxSize(this->size(), toolbar_->height(), quizView_->size());
    // A whole line of the page, the frame and the scroll bar beside it.
    const int pageWidth = quizView_->lineWrapColumnOrWidth() + 2 * quizView_->frameWidth()
                          + quizView_->verticalScrollBar()->sizeHint().width();
    quizView_->setGeometry(editorrules::worksheetBoxPlace(this->size(), size, pageWidth));
    answerView_->setGeometry(quizView_->geometry());
}
