#include "app/AppState.h"
#include "platform/Twips.h"
#include "platform/windows/RichTextView.h"
#include "support/FreshAppState.h"
#include "support/PdfText.h"
#include "support/TestServices.h"
#include "transforms/PassageBoxes.h"
#include "worksheet/EditorRules.h"
#include "worksheet/WorksheetFiles.h"
#include "worksheet/windows/QuizForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>

#include <memory>
#include <optional>

namespace {

// A new editor, loaded for a new worksheet, shown, with the passage composed into it.
std::unique_ptr<QuizForm> composedEditor(const QString& passageText, SheetKind kind = SheetKind::Cloze)
{
    appState().WorksheetKind = kind;
    auto editor = std::make_unique<QuizForm>();
    if (!editor->load())
        return {};
    editor->show();
    PassageBoxes passage;
    passage.setPlainPassage(passageText);
    editor->composeFrom(passage.PrevBox, passage.OrigBox, {});
    return editor;
}

// The worksheet passage's first character (the composer puts it in paragraph 7).
int passageStart(QuizForm& editor) { return editor.quizBox().document()->findBlockByNumber(6).position(); }

template <class T> T* child(QuizForm& editor, const char* name) { return editor.findChild<T*>(QLatin1String(name)); }

QAction* action(QuizForm& editor, const char* name) { return child<QAction>(editor, name); }

void choose(QComboBox* box, const QString& entry)
{
    const int index = box->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// The lines of `box` as our PDF of it has them (pdftotext), none when poppler is not installed.
QStringList printedLines(const RichTextBox& box)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() || !worksheetfiles::writePdf(box, pdf))
        return {};
    QStringList lines;
    for (const QString& line : pdfText(pdf).split(u'\n')) {
        const QString words = QString(line).remove(u'\f').simplified();
        if (!words.isEmpty())
            lines << words;
    }
    return lines;
}

QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

class QuizFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshAppState> state;

private Q_SLOTS:
    void init()
    {
        state = std::make_unique<FreshAppState>();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { state.reset(); }

    void windowToolbarAndMenusAreAsDesigned()
    {
        auto editor = composedEditor(QStringLiteral("Text."));
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Quillora"));
        QCOMPARE(editor->centralWidget()->palette().color(QPalette::Window), QColor(0, 0, 255));
        QVERIFY(!(editor->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(editor->windowFlags() & Qt::WindowMaximizeButtonHint));

        QToolBar* toolbar = child<QToolBar>(*editor, "Toolbar");
        QVERIFY(toolbar);
        const struct {
            const char* name;
            const char* caption;
            const char* tip;
        } buttons[] = {
            {"tbClipart", "Clipart", "Add Clipart"},
            {"tbZuvurIvoz", "Word Processor", "Open in Your Word Processor"},
            {"tbAnswers", "Answers", "View Answer Sheet/Worksheet"},
            {"tbQuit", "Quit", "Quit"},
        };
        QCOMPARE(toolbar->actions().size(), 4);
        for (int i = 0; i < 4; ++i) {
            QAction* a = toolbar->actions().at(i);
            QCOMPARE(a->objectName(), QLatin1String(buttons[i].name));
            QCOMPARE(a->text(), QLatin1String(buttons[i].caption));
            QCOMPARE(a->toolTip(), QLatin1String(buttons[i].tip));
            QVERIFY2(!a->icon().isNull(), buttons[i].name);
        }
        QVERIFY(action(*editor, "tbZuvurIvoz")->isEnabled());
        QVERIFY(action(*editor, "tbAnswers")->isEnabled());

        QList<QMenu*> menus;
        for (QAction* a : editor->menuBar()->actions())
            menus << a->menu();
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[0]->title(), QStringLiteral("&File"));
        QCOMPARE(menuTexts(menus[0]),
                 (QStringList{"Open File", "Save File", "Export as PDF...", "Export as OpenDocument...", "-", "Print",
                              "-", "Back to Main Screen", "Quit"}));
        QCOMPARE(menus[1]->title(), QStringLiteral("&Edit"));
        QCOMPARE(menus[1]->objectName(), QStringLiteral("mnuEdit"));
        QCOMPARE(menuTexts(menus[1]),
                 (QStringList{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "&Select All"}));
        QCOMPARE(menus[2]->title(), QStringLiteral("&Help"));
        QCOMPARE(menuTexts(menus[2]), QStringList{"About This Program"});

        // The formatting controls at their design places on the toolbar.
        const struct {
            const char* name;
            QRect place;
        } places[] = {
            {"cmbFontColor", twips::rect(3720, 450, 1095, 315)},
            {"cmbFontName", twips::rect(4890, 450, 2040, 315)},
            {"cmbFontSize", twips::rect(7020, 450, 870, 315)},
            {"BoldButton", twips::rect(8175, 525, 375, 240)},
            {"ItalicButton", twips::rect(8625, 525, 375, 240)},
            {"UnderlineButton", twips::rect(9075, 525, 375, 240)},
            {"AlignLeftButton", twips::rect(9615, 510, 375, 240)},
            {"AlignCenterButton", twips::rect(10050, 510, 375, 240)},
            {"AlignRightButton", twips::rect(10515, 510, 375, 240)},
        };
        for (const auto& p : places) {
            QWidget* w = child<QWidget>(*editor, p.name);
            QVERIFY2(w, p.name);
            QCOMPARE(w->parentWidget(), toolbar);
            QCOMPARE(w->geometry(), p.place);
        }
        // The four buttons end left of the first list, with either caption of the third.
        for (int view = 0; view < 2; ++view) {
            QVERIFY(toolbar->widgetForAction(toolbar->actions().last())->geometry().right() < twips::toPx(3720));
            action(*editor, "tbAnswers")->trigger();
            QApplication::processEvents();
        }
    }

    void listsAreFilledAndFollowTheCaret()
    {
        auto editor = composedEditor(QStringLiteral("Text."));
        auto* colors = child<QComboBox>(*editor, "cmbFontColor");
        auto* fonts = child<QComboBox>(*editor, "cmbFontName");
        auto* sizes = child<QComboBox>(*editor, "cmbFontSize");
        QCOMPARE(colors->count(), 4);
        QCOMPARE(colors->itemText(3), QStringLiteral("Green"));
        QCOMPARE(sizes->count(), 33);
        QCOMPARE(sizes->itemText(32), QStringLiteral("8"));
        QStringList fontNames;
        for (int i = 0; i < fonts->count(); ++i)
            fontNames << fonts->itemText(i);
        QStringList sorted = fontNames;
        sorted.sort();
        QCOMPARE(fontNames, sorted);
        QVERIFY(!fontNames.isEmpty());

        // The caret at the start of the worksheet: its Name/Date line's font and size.
        QCOMPARE(fonts->currentText(), QStringLiteral("Times New Roman"));
        QCOMPARE(sizes->currentText(), QStringLiteral("12"));
        QCOMPARE(colors->currentText(), QStringLiteral("Black"));
        // The title.
        editor->quizBox().select(editor->quizBox().document()->findBlockByNumber(1).position() + 20, 3);
        QCOMPARE(sizes->currentText(), QStringLiteral("20"));
    }

    void partlyBoldSelectionAndB()
    {
        auto editor = composedEditor(QStringLiteral("Some words here."));
        RichTextBox& box = editor->quizBox();
        const int start = passageStart(*editor);
        box.select(start, 4);
        box.setSelectionBold(true);
        box.select(start, 10); // "Some words": partly bold
        QVERIFY(!box.selectionFormat().bold.has_value());
        auto* bold = child<QPushButton>(*editor, "BoldButton");
        bold->click();
        QCOMPARE(box.selectionFormat().bold, std::optional<bool>(true));
        bold->click();
        QCOMPARE(box.selectionFormat().bold, std::optional<bool>(false));

        // Italic and underline follow the same rule.
        for (const char* name : {"ItalicButton", "UnderlineButton"}) {
            child<QPushButton>(*editor, name)->click();
            const auto f = box.selectionFormat();
            QVERIFY2(name[0] == 'I' ? f.italic == std::optional<bool>(true) : f.underline == std::optional<bool>(true),
                     name);
            child<QPushButton>(*editor, name)->click();
            const auto g = box.selectionFormat();
            QVERIFY2(name[0] == 'I' ? g.italic == std::optional<bool>(false)
                                    : g.underline == std::optional<bool>(false),
                     name);
        }
    }

    void bAtTheCaretFormatsWhatIsTypedNext()
    {
        auto editor = composedEditor(QStringLiteral("Plain"));
        RichTextBox& box = editor->quizBox();
        box.setCaret(box.length());
        child<QPushButton>(*editor, "BoldButton")->click();
        QTest::keyClicks(editor->quizView(), QStringLiteral("xy"));
        QVERIFY(box.plainText().endsWith(QStringLiteral("Plainxy")));
        box.select(box.length() - 2, 2);
        QCOMPARE(box.selectionFormat().bold, std::optional<bool>(true));
    }

    void colourAndSizeBoxesFollowTheSelection()
    {
        auto editor = composedEditor(QStringLiteral("red blue grey black"));
        RichTextBox& box = editor->quizBox();
        auto* colors = child<QComboBox>(*editor, "cmbFontColor");
        auto* sizes = child<QComboBox>(*editor, "cmbFontSize");
        const int s = passageStart(*editor);
        box.select(s, 3);
        choose(colors, QStringLiteral("Red"));
        box.select(s + 4, 4);
        choose(colors, QStringLiteral("Blue"));
        box.select(s + 9, 4);
        box.setSelectionColor(QColor(0x80, 0x80, 0x80));
        box.select(s + 4, 4);
        choose(sizes, QStringLiteral("10"));

        const struct {
            const char* what;
            int start, length;
            QString colorText;
            int colorIndex;
            QString sizeText;
        } steps[] = {
            {"red", s, 3, "Red", 2, "12"},
            {"red and blue: mixed colours and sizes leave both boxes", s, 8, "Red", 2, "12"},
            {"blue", s + 4, 4, "Blue", 1, "10"},
            {"grey: not in the list", s + 9, 4, "Blue", 1, "12"},
            {"black: the text without an entry", s + 14, 5, "Black", -1, "12"},
            {"grey and black: mixed", s + 9, 10, "Black", -1, "12"},
            {"blue again", s + 4, 4, "Blue", 1, "10"},
            {"blue and grey: mixed sizes", s + 4, 9, "Blue", 1, "10"},
        };
        for (const auto& step : steps) {
            box.select(step.start, step.length);
            QVERIFY2(colors->currentText() == step.colorText, step.what);
            QVERIFY2(colors->currentIndex() == step.colorIndex, step.what);
            QVERIFY2(sizes->currentText() == step.sizeText, step.what);
        }
    }

    void typedEntriesAreNeverApplied()
    {
        auto editor = composedEditor(QStringLiteral("Words to colour"));
        RichTextBox& box = editor->quizBox();
        box.select(passageStart(*editor), 5);
        auto* colors = child<QComboBox>(*editor, "cmbFontColor");
        auto* sizes = child<QComboBox>(*editor, "cmbFontSize");
        colors->setFocus();
        colors->lineEdit()->selectAll();
        QTest::keyClicks(colors->lineEdit(), QStringLiteral("Red"));
        QTest::keyClick(colors->lineEdit(), Qt::Key_Return);
        sizes->lineEdit()->selectAll();
        QTest::keyClicks(sizes->lineEdit(), QStringLiteral("40"));
        QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
        box.select(passageStart(*editor), 5);
        QCOMPARE(box.selectionFormat().color, std::optional<QColor>(QColor(Qt::black)));
        QCOMPARE(box.selectionFormat().size, std::optional<double>(12));
        QCOMPARE(colors->count(), 4);
        QCOMPARE(sizes->count(), 33);

        // Chosen from the list, they apply.
        choose(sizes, QStringLiteral("40"));
        QCOMPARE(box.selectionFormat().size, std::optional<double>(40));
        auto* fonts = child<QComboBox>(*editor, "cmbFontName");
        const QString font = fonts->itemText(fonts->count() - 1);
        choose(fonts, font);
        QCOMPARE(box.selectionFormat().fontName, std::optional<QString>(font));
    }

    void alignmentButtons()
    {
        auto editor = composedEditor(QStringLiteral("One.\nTwo.\nThree."));
        RichTextBox& box = editor->quizBox();
        const int s = passageStart(*editor);
        const struct {
            const char* button;
            Qt::Alignment alignment;
        } cases[] = {{"AlignCenterButton", Qt::AlignHCenter},
                     {"AlignRightButton", Qt::AlignRight},
                     {"AlignLeftButton", Qt::AlignLeft}};
        for (const auto& c : cases) {
            box.select(s + 2, 5); // "e.\nTw": two paragraphs
            child<QPushButton>(*editor, c.button)->click();
            QCOMPARE(box.alignment(), std::optional<Qt::Alignment>(c.alignment));
            box.select(s + 11, 0); // "Three." keeps left
            QCOMPARE(box.alignment(), std::optional<Qt::Alignment>(Qt::AlignLeft));
        }
    }

    void editItemsEnableWithTheSelectionAndTheClipboard()
    {
        auto editor = composedEditor(QStringLiteral("Some text."));
        RichTextBox& box = editor->quizBox();
        QAction* cut = action(*editor, "mnuCut");
        QAction* copy = action(*editor, "mnuCopy");
        QAction* del = action(*editor, "mnuDelete");
        QAction* paste = action(*editor, "mnuPaste");
        QAction* selectAll = action(*editor, "mnuSelectAll");

        box.setCaret(3);
        QVERIFY(!cut->isEnabled() && !copy->isEnabled() && !del->isEnabled());
        QVERIFY(!paste->isEnabled()); // empty clipboard
        QVERIFY(selectAll->isEnabled());
        box.select(3, 2);
        QVERIFY(cut->isEnabled() && copy->isEnabled() && del->isEnabled());

        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        box.setCaret(4);
        QVERIFY(paste->isEnabled());
        auto* picture = new QMimeData;
        picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(picture);
        box.setCaret(5);
        QVERIFY(!paste->isEnabled()); // a picture is no text

        selectAll->trigger();
        QCOMPARE(box.selectionStart(), 0);
        QCOMPARE(box.selectionLength(), box.length());
        del->trigger();
        QCOMPARE(box.length(), 0);
        QVERIFY(!selectAll->isEnabled()); // an empty worksheet
    }

    void cutCopyPasteAndDeleteWorkOnPlainText()
    {
        auto editor = composedEditor(QStringLiteral("Cats nap often."));
        RichTextBox& box = editor->quizBox();
        const int s = passageStart(*editor);
        // A picture inside the copied text stays behind: only the text goes.
        box.setCaret(s + 4);
        QImage image(6, 6, QImage::Format_RGB32);
        image.fill(Qt::blue);
        box.insertPicture(image);
        box.select(s, 9); // "Cats[pic] nap ": the picture is no character of the text
        box.setSelectionBold(true);
        action(*editor, "mnuCopy")->trigger();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(!mime->hasImage());
        QVERIFY(!mime->hasHtml());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Cats nap "));

        box.select(s + 4, 4); // " nap"
        action(*editor, "mnuCut")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" nap"));
        QVERIFY(box.document()->toPlainText().endsWith(QStringLiteral("Cats\uFFFC often.")));

        box.select(box.length() - 6, 5); // "often"
        action(*editor, "mnuPaste")->trigger();
        QVERIFY(box.document()->toPlainText().endsWith(QStringLiteral("Cats\uFFFC  nap.")));
        box.select(box.length() - 4, 3);
        QCOMPARE(box.selectionFormat().bold, std::optional<bool>(false)); // no formats came along

        box.select(s, 4);
        action(*editor, "mnuDelete")->trigger();
        QVERIFY(box.document()->toPlainText().endsWith(QStringLiteral("\n\uFFFC  nap.")));
        QVERIFY(!QGuiApplication::clipboard()->text().contains(QStringLiteral("Cats")));
    }

    void pasteWithNothingOnTheClipboardKeepsTheSelection()
    {
        auto editor = composedEditor(QStringLiteral("Keep me."));
        RichTextBox& box = editor->quizBox();
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        box.select(passageStart(*editor), 4);
        QGuiApplication::clipboard()->clear(); // another program emptied it since
        action(*editor, "mnuPaste")->trigger();
        QVERIFY(box.plainText().endsWith(QStringLiteral("Keep me.")));
    }

    void answerKeyView()
    {
        auto editor = composedEditor(QStringLiteral("Bold me later."));
        RichTextBox& box = editor->quizBox();
        QAction* answers = action(*editor, "tbAnswers");
        QWidget* quizView = child<QWidget>(*editor, "QuizBox");
        QWidget* keyView = child<QWidget>(*editor, "AnswerBox");
        QVERIFY(quizView != keyView);
        QVERIFY(quizView->isVisible() && !keyView->isVisible());
        box.select(passageStart(*editor), 4);

        answers->trigger();
        QCOMPARE(answers->text(), QStringLiteral("Worksheet"));
        QVERIFY(answers->isChecked());
        QVERIFY(editor->isAnswerKeyShown());
        QVERIFY(!quizView->isVisible() && keyView->isVisible());
        // The Edit menu keeps Undo and Redo (of the key); the commands on the worksheet wait.
        QVERIFY(editor->editMenu()->menuAction()->isEnabled());
        for (const char* name : {"mnuCut", "mnuCopy", "mnuPaste", "mnuDelete", "mnuSelectAll"})
            QVERIFY2(!action(*editor, name)->isEnabled(), name);
        QCOMPARE(keyView->geometry(), quizView->geometry());

        // "B" still acts on the hidden worksheet's selection, and not on the key.
        child<QPushButton>(*editor, "BoldButton")->click();
        QCOMPARE(box.selectionFormat().bold, std::optional<bool>(true));
        QVERIFY(!editor->answerBox().plainText().isEmpty());
        editor->answerBox().select(0, editor->answerBox().length());
        QVERIFY(!editor->answerBox().selectionFormat().italic.has_value()); // untouched mix

        // No pop-up over the key.
        QTest::mouseClick(static_cast<RichTextView*>(keyView)->viewport(), Qt::RightButton);
        QVERIFY(!QApplication::activePopupWidget());

        answers->trigger();
        QCOMPARE(answers->text(), QStringLiteral("Answers"));
        QVERIFY(!answers->isChecked());
        QVERIFY(quizView->isVisible() && !keyView->isVisible());
        QVERIFY(action(*editor, "mnuSelectAll")->isEnabled());
        QVERIFY(action(*editor, "mnuCut")->isEnabled()); // the selection is back
    }

    void rightClickOverTheWorksheetPopsUpEdit()
    {
        auto editor = composedEditor(QStringLiteral("Pop."));
        auto* view = editor->quizView();
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(editor->editMenu()));
        editor->editMenu()->close();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(!QApplication::activePopupWidget());
    }

    // The boxes take the window's height less the toolbar's and 600 twips. Their lines are as
    // wide as the page's text and break where the printed page's do (our PDF of the worksheet,
    // read back): a wider window centres them on the blue, a narrower one scrolls sideways and
    // breaks the lines no differently.
    void boxesFollowTheWindowSizeAndShowThePagesLines()
    {
        auto editor = composedEditor(QString(QStringLiteral("A long line of the passage, ")).repeated(40));
        auto* quizView = static_cast<RichTextView*>(child<QWidget>(*editor, "QuizBox"));
        QWidget* keyView = child<QWidget>(*editor, "AnswerBox");
        QToolBar* toolbar = child<QToolBar>(*editor, "Toolbar");
        QCOMPARE(toolbar->height(), twips::toPx(870));
        const double textPoints = editorrules::worksheetPageTextWidth();
        const int pageText = qRound(textPoints / 0.75);
        QTextDocument* doc = editor->quizBox().document();

        // The passage's paragraph, line by line, as the editor shows it.
        const auto passageLines = [](QTextDocument* d) {
            d->documentLayout(); // laid out
            QStringList lines;
            const QTextBlock block = d->findBlockByNumber(6);
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                lines << block.text().mid(line.textStart(), line.textLength()).simplified();
            }
            return lines;
        };
        const QStringList shown = passageLines(doc);
        QVERIFY(shown.size() > 3);
        QCOMPARE(qRound(doc->findBlockByNumber(6).layout()->lineAt(0).width()), pageText);
        const QStringList printed = printedLines(editor->quizBox());
        if (!printed.isEmpty()) { // poppler's pdftotext is there to read the PDF
            QCOMPARE(printed.mid(printed.size() - shown.size()), shown);
        }

        for (QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(600, 500)}) {
            editor->resize(size);
            QApplication::processEvents();
            const bool wide = size.width() - twips::toPx(100) > quizView->width();
            QCOMPARE(quizView->height(), editor->height() - toolbar->height() - twips::toPx(600));
            QCOMPARE(keyView->geometry(), quizView->geometry());
            QCOMPARE(passageLines(doc), shown);
            if (size.width() > 1000) {
                QVERIFY(wide);
                QVERIFY(quizView->viewport()->width() >= pageText);
                QVERIFY2(qAbs(quizView->geometry().center().x() - editor->width() / 2) <= 1, "centred");
                QVERIFY(!quizView->horizontalScrollBar()->isVisible());
            } else {
                QCOMPARE(quizView->width(), editor->width() - twips::toPx(100));
                QCOMPARE(quizView->pos(), QPoint(0, 0));
                QVERIFY(quizView->horizontalScrollBar()->maximum() > 0);
            }
        }
    }

    // Each document undoes and redoes its own edits, from where the composer left it: typing,
    // toolbar formats, pasting (by the menu and by the keys), deleting and a picture, by the keys
    // and by the Edit menu. The keys work also from the toolbar's list boxes, whose typed text
    // is never applied (a click in one leaves the focus there while "C" is pressed).
    void undoAndRedoInTheWorksheetAndTheKey_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("onKey");
        QTest::addColumn<bool>("keysInSizeBox");
        for (const char* edit :
             {"typing", "bold button", "colour list", "centre button", "paste", "paste keys", "delete", "picture"})
            QTest::newRow(edit) << QString::fromLatin1(edit) << false << false;
        QTest::newRow("centre button, keys in the size box") << QStringLiteral("centre button") << false << true;
        QTest::newRow("typing in the key") << QStringLiteral("typing") << true << false;
    }
    void undoAndRedoInTheWorksheetAndTheKey()
    {
        QFETCH(QString, edit);
        QFETCH(bool, onKey);
        QFETCH(bool, keysInSizeBox);
        auto editor = composedEditor(QStringLiteral("Undo me gently."));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QAction* undo = action(*editor, "mnuUndo");
        QAction* redo = action(*editor, "mnuRedo");
        QVERIFY2(!undo->isEnabled() && !redo->isEnabled(), "the composed worksheet is where history starts");
        if (onKey)
            action(*editor, "tbAnswers")->trigger();
        RichTextBox& box = onKey ? editor->answerBox() : editor->quizBox();
        RichTextBox& other = onKey ? editor->quizBox() : editor->answerBox();
        auto* view = editor->findChild<RichTextView*>(QLatin1String(onKey ? "AnswerBox" : "QuizBox"));
        view->setFocus();
        const QByteArray before = box.toRtf();
        const QByteArray otherBefore = other.toRtf();
        const int start = box.plainText().indexOf(QStringLiteral("me gently"));
        QVERIFY(start > 0);

        box.select(start, 2);
        view->setTextCursor(box.cursor());
        if (edit == QLatin1String("typing")) {
            QTest::keyClicks(view, QStringLiteral("you"));
        } else if (edit == QLatin1String("bold button")) {
            child<QPushButton>(*editor, "BoldButton")->click();
        } else if (edit == QLatin1String("colour list")) {
            choose(child<QComboBox>(*editor, "cmbFontColor"), QStringLiteral("Red"));
        } else if (edit == QLatin1String("centre button")) {
            child<QPushButton>(*editor, "AlignCenterButton")->click();
        } else if (edit.startsWith(QLatin1String("paste"))) {
            QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
            editor->updateForSelection();
            if (edit == QLatin1String("paste"))
                action(*editor, "mnuPaste")->trigger();
            else
                QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        } else if (edit == QLatin1String("delete")) {
            action(*editor, "mnuDelete")->trigger();
        } else {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            box.insertPicture(picture);
        }
        QWidget* keys = view;
        if (keysInSizeBox) {
            keys = child<QComboBox>(*editor, "cmbFontSize")->lineEdit();
            keys->setFocus();
            QTRY_VERIFY(keys->hasFocus());
        }
        const QByteArray after = box.toRtf();
        QVERIFY(after != before);
        QVERIFY(undo->isEnabled());

        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.toRtf(), before);
        QVERIFY(redo->isEnabled());
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box.toRtf(), after);
        undo->trigger();
        QCOMPARE(box.toRtf(), before);
        QTest::keyClick(keys, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box.toRtf(), after);
        redo->trigger(); // nothing more to redo
        QCOMPARE(box.toRtf(), after);
        QCOMPARE(other.toRtf(), otherBefore);

        // Undo never reaches past the composed worksheet, and the other document's history is
        // its own (empty).
        for (int i = 0; i < 10; ++i)
            undo->trigger();
        QCOMPARE(box.toRtf(), before);
        QVERIFY(!box.plainText().isEmpty());
        action(*editor, "tbAnswers")->trigger();
        QVERIFY2(!undo->isEnabled(), "the other document has no history");
    }

    // No Alt combination types into the worksheet: each opens its menu or does nothing.
    void altKeysNeverTypeIntoTheWorksheet()
    {
        auto editor = composedEditor(QStringLiteral("Name and date."));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        RichTextView* view = editor->quizView();
        view->setFocus();
        editor->quizBox().setCaret(1);
        view->setTextCursor(editor->quizBox().cursor());
        const QString before = editor->quizBox().plainText();
        const struct {
            Qt::Key key;
            const char* text;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {
            {Qt::Key_F, "f", Qt::AltModifier},
            {Qt::Key_H, "h", Qt::AltModifier},
            {Qt::Key_Q, "q", Qt::AltModifier},
            {Qt::Key_E, "e", Qt::AltModifier},
            {Qt::Key_X, "X", Qt::AltModifier | Qt::ShiftModifier},
            {Qt::Key_5, "5", Qt::AltModifier},
        };
        for (const auto& k : keys) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
            QApplication::sendEvent(view, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, QString::fromLatin1(k.text));
            QApplication::sendEvent(view, &release);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            QCOMPARE(editor->quizBox().plainText(), before);
        }
        // The menus' access keys.
        for (QAction* menu : editor->menuBar()->actions())
            QVERIFY2(menu->text().contains(QLatin1Char('&')), qPrintable(menu->text()));
        // Plain typing still types.
        QTest::keyClicks(view, QStringLiteral("a"));
        QVERIFY(editor->quizBox().plainText() != before);
    }

    // The desktop's keys, each doing what its command does, and shown in the menus.
    void standardShortcuts()
    {
        auto editor = composedEditor(QStringLiteral("Keys for everything."));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        const struct {
            const char* action;
            QKeySequence keys;
        } shown[] = {
            {"mnuOpenFile", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"mnuSaveFile", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"mnuPrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
            {"mnuQuit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {"mnuUndo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
            {"mnuRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
            {"mnuSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A)},
            {"mnuAbout", QKeySequence(Qt::Key_F1)},
        };
        for (const auto& a : shown)
            QCOMPARE(action(*editor, a.action)->shortcut(), a.keys);

        TestServices s(TestServices::Framework::QtTest);
        RichTextView* view = editor->quizView();
        view->setFocus();
        RichTextBox& box = editor->quizBox();
        const int start = box.plainText().indexOf(QStringLiteral("Keys"));
        // The dialogs of Ctrl+O, Ctrl+S and Ctrl+P, each cancelled (Ctrl+O first asks about the
        // worksheet that was never saved).
        s->answer(Services::Answer::Discard).cancelDialog().cancelDialog().cancelDialog();
        for (Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_P})
            QTest::keyClick(view, key, Qt::ControlModifier);
        QCOMPARE(s->dialogTitles(), (QStringList{"Open a Saved Worksheet", "Save Worksheet", "Print"}));

        const struct {
            Qt::Key key;
            std::optional<bool> RichTextBox::CharFormat::*property;
        } styles[] = {{Qt::Key_B, &RichTextBox::CharFormat::bold},
                      {Qt::Key_I, &RichTextBox::CharFormat::italic},
                      {Qt::Key_U, &RichTextBox::CharFormat::underline}};
        for (const auto& st : styles) {
            box.select(start, 4);
            view->setTextCursor(box.cursor());
            QTest::keyClick(view, st.key, Qt::ControlModifier);
            QCOMPARE(box.selectionFormat().*st.property, std::optional<bool>(true));
            QTest::keyClick(view, st.key, Qt::ControlModifier);
            QCOMPARE(box.selectionFormat().*st.property, std::optional<bool>(false));
        }
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box.selectionLength(), box.length());

        QSignalSpy about(editor.get(), &QuizForm::aboutWanted);
        QTest::keyClick(view, Qt::Key_F1);
        QCOMPARE(about.count(), 1);
        QSignalSpy quit(editor.get(), &QuizForm::quitWanted);
        s->answer(Services::Answer::Discard);
        QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quit.count(), 1);
        QCOMPARE(s->messageTexts(), QStringList(2, worksheetfiles::kUnsavedChangesText));
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // The font list's drop-down is wide enough for its longest name, and at every window size
    // the toolbar shows each of its controls whole.
    void toolbarControlsStayWholeAtEverySize()
    {
        auto editor = composedEditor(QStringLiteral("Small."));
        auto* fonts = child<QComboBox>(*editor, "cmbFontName");
        int widest = 0;
        for (int i = 0; i < fonts->count(); ++i)
            widest = std::max(widest, fonts->view()->fontMetrics().horizontalAdvance(fonts->itemText(i)));
        QVERIFY(fonts->view()->minimumWidth() > widest);
        QCOMPARE(fonts->view()->textElideMode(), Qt::ElideNone);

        QToolBar* toolbar = child<QToolBar>(*editor, "Toolbar");
        for (int width : {1920, 1024, 800, 640, 400}) {
            editor->resize(width, 600);
            QApplication::processEvents();
            const QRect bar = toolbar->rect();
            for (QWidget* w : toolbar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                QVERIFY2(w->isVisible(), qPrintable(QStringLiteral("%1 at %2").arg(w->objectName()).arg(width)));
                QVERIFY2(bar.contains(w->geometry()),
                         qPrintable(QStringLiteral("%1 at %2").arg(w->objectName()).arg(width)));
            }
            for (QAction* a : toolbar->actions())
                QVERIFY2(toolbar->widgetForAction(a)->isVisible(), qPrintable(a->objectName()));
        }
    }

    void openingASavedWorksheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.rtf"));
        {
            RichTextBox saved;
            saved.setPlainText(QStringLiteral("A saved worksheet."));
            QVERIFY(saved.saveRtfFile(path));
        }
        TestServices s(TestServices::Framework::QtTest);
        appState().WorksheetKind = SheetKind::FromFile;
        appState().SelectedFile = path;
        QuizForm editor;
        QVERIFY(editor.load());
        QCOMPARE(editor.quizBox().plainText(), QStringLiteral("A saved worksheet."));
        QVERIFY(!editor.hasAnswerKey());
        QVERIFY(action(editor, "tbZuvurIvoz")->isEnabled());
        QCOMPARE(editor.quizBox().selectionStart(), 1);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Quillora"));
        QVERIFY2(!editor.hasUnsavedChanges(), "an opened worksheet has nothing to lose yet");
        QVERIFY(!action(editor, "mnuUndo")->isEnabled());
        action(editor, "tbAnswers")->trigger(); // disabled: nothing happens
        QVERIFY(!editor.isAnswerKeyShown());
        QVERIFY(s.unexpected().isEmpty());
    }

    void unreadableSavedWorksheetIsReported()
    {
        QTemporaryDir dir;
        const QString notRtf = dir.filePath(QStringLiteral("letter.rtf"));
        {
            QFile f(notRtf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Dear parents, ...");
        }
        const struct {
            QString path;
            QString name;
        } cases[] = {{notRtf, QStringLiteral("letter.rtf")},
                     {dir.filePath(QStringLiteral("gone.rtf")), QStringLiteral("gone.rtf")}};
        for (const auto& c : cases) {
            TestServices s(TestServices::Framework::QtTest);
            s->answer(Services::Answer::Ok);
            appState().WorksheetKind = SheetKind::FromFile;
            appState().SelectedFile = c.path;
            QuizForm editor;
            QVERIFY(!editor.load());
            QCOMPARE(s->messages().size(), 1);
            QVERIFY(s->messages()[0].text.startsWith(QStringLiteral("The worksheet could not be opened: ") + c.name));
            QVERIFY(s->messages()[0].text.size() > 36 + c.name.size()); // with the reason
            QCOMPARE(s->messages()[0].title, QStringLiteral("Open a Saved Worksheet"));
            QVERIFY(s.unexpected().isEmpty());
        }
    }
};

QTEST_MAIN(QuizFormTest)
#include "quiz_form_test.moc"
