#include "app/AppState.h"
#include "app/WorksheetsFolder.h"
#include "platform/AppFolder.h"
#include "platform/WorksheetPage.h"
#include "platform/windows/RichTextView.h"
#include "support/FreshAppState.h"
#include "support/PdfText.h"
#include "support/TallDocument.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/WordBank.h"
#include "worksheet/WorksheetFiles.h"
#include "worksheet/windows/QuizForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPdfWriter>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include <memory>

// The editor's File and Help commands and its hand-off and Quit buttons, driven through the
// window's own actions with the scripted services standing in for the teacher.
namespace {

// A CLOZE worksheet whose every second word is blanked, with its key.
std::unique_ptr<QuizForm> clozeEditor()
{
    appState().WorksheetKind = SheetKind::Cloze;
    auto editor = std::make_unique<QuizForm>();
    if (!editor->load())
        return {};
    editor->show();
    PassageBoxes passage;
    passage.setPlainPassage(QStringLiteral("Seven quiet foxes crossed the frozen river at dawn."));
    BlankEveryNth(passage, QStringLiteral("2nd"));
    editor->composeFrom(passage.PrevBox, passage.OrigBox, {});
    return editor;
}

QAction* action(QuizForm& editor, const char* name) { return editor.findChild<QAction*>(QLatin1String(name)); }
QWidget* view(QuizForm& editor, const char* name) { return editor.findChild<QWidget*>(QLatin1String(name)); }

bool showsWorksheet(QuizForm& editor)
{
    return view(editor, "QuizBox")->isVisible() && !view(editor, "AnswerBox")->isVisible()
           && action(editor, "tbAnswers")->text() == QLatin1String("Answers")
           && !action(editor, "tbAnswers")->isChecked();
}

} // namespace

class FilesCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshAppState> state;

private Q_SLOTS:
    void init() { state = std::make_unique<FreshAppState>(); }
    void cleanup() { state.reset(); }

    // The editor breaks lines where paper does: a worksheet opened from a file wraps at the text
    // width of the page its file states, not the locale's.
    void anOpenedWorksheetWrapsAtItsOwnPage()
    {
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        // The width of the document's lines: its text width less its margin on either side.
        const auto lineWidth = [&] {
            const QTextDocument* doc = editor->quizBox().document();
            return qRound(doc->textWidth() - 2 * doc->documentMargin());
        };
        const int localeWidth = lineWidth();
        const QPageLayout narrow(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(144, 72, 144, 72));
        editor->quizBox().setPage(narrow);
        s->chooseFile(dir.filePath(QStringLiteral("narrow.rtf")));
        action(*editor, "mnuSaveFile")->trigger();

        s->chooseFile(dir.filePath(QStringLiteral("narrow.rtf")));
        action(*editor, "mnuOpenFile")->trigger();
        const int narrowWidth = qRound(worksheetpage::textWidthPoints(narrow) / 0.75);
        QVERIFY(narrowWidth < localeWidth - 100);
        QCOMPARE(lineWidth(), narrowWidth);
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // Long work the teacher cancels leaves the editor as it was: the worksheet and key, what is on
    // display, the caption and the unsaved change; and no file is written.
    void cancelledLongWorkLeavesTheEditorAsItWas_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("what");
        QTest::newRow("Export as PDF") << "mnuExportPdf"
                                       << "new.pdf"
                                       << "Exporting the worksheet as PDF...";
        QTest::newRow("Open File") << "mnuOpenFile"
                                   << "long.rtf" << worksheetfiles::kOpeningText;
    }
    void cancelledLongWorkLeavesTheEditorAsItWas()
    {
        QFETCH(QString, command);
        QFETCH(QString, chosen);
        QFETCH(QString, what);
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        {
            RichTextBox longSheet;
            QString lines;
            for (int i = 0; i < 20000; ++i)
                lines += QStringLiteral("Line %1 of a long worksheet.\n").arg(i);
            longSheet.setPlainText(lines);
            QVERIFY(longSheet.saveRtfFile(dir.filePath(QStringLiteral("long.rtf"))));
        }
        auto editor = clozeEditor();
        QVERIFY(editor);
        editor->quizBox().setPlainText(editor->quizBox().plainText().repeated(300));
        editor->quizBox().setCaret(5);
        editor->quizBox().insertText(QStringLiteral("typed "));
        const QByteArray quizBefore = editor->quizBox().toRtf(), keyBefore = editor->answerBox().toRtf();
        const QString caption = editor->windowTitle();
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        if (command == QLatin1String("mnuOpenFile"))
            s->answer(Services::Answer::Discard);
        s->chooseFile(dir.filePath(chosen)).cancelProgressAt(2);
        const qsizetype runsBefore = s->progressRuns().size(); // making the worksheet was one
        action(*editor, command.toLatin1().constData())->trigger();

        QCOMPARE(s->progressRuns().size(), runsBefore + 1);
        QCOMPARE(s->progressRuns().last().what, what);
        QVERIFY(s->progressRuns().last().cancellable);
        QCOMPARE(s->progressRuns().last().fractions.size(), 2); // stopped at the Cancel
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        QVERIFY(editor->quizBox().toRtf() == quizBefore);
        QVERIFY(editor->answerBox().toRtf() == keyBefore);
        QCOMPARE(editor->windowTitle(), caption);
        QVERIFY(action(*editor, "tbAnswers")->isEnabled());
        QVERIFY(showsWorksheet(*editor));
        QVERIFY(editor->hasUnsavedChanges());
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // A worksheet with more lines than a window can hold (here huge empty lines) is refused with
    // the reason, leaving the worksheet on display, instead of holding the window for good.
    void aWorksheetTooLongToShowIsNotOpened()
    {
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        const QString tall = dir.filePath(QStringLiteral("tall.rtf"));
        QVERIFY(writeTooTallToShow(tall));
        auto editor = clozeEditor();
        QVERIFY(editor);
        const QByteArray quizBefore = editor->quizBox().toRtf();

        s->answer(Services::Answer::Discard).chooseFile(tall).answer(Services::Answer::Ok);
        action(*editor, "mnuOpenFile")->trigger();

        const QStringList shown = s->messageTexts();
        QCOMPARE(shown.size(), 2); // the unsaved worksheet's question, then why the file stays shut
        QCOMPARE(shown.last(), QStringLiteral("The worksheet could not be opened: tall.rtf\n") + kTooLongToShowText);
        QVERIFY(!s->messages().last().duringWork); // the progress dialog has gone
        QVERIFY(editor->quizBox().toRtf() == quizBefore);
        QVERIFY(showsWorksheet(*editor));
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    void saveThenOpenShowsTheSameWorksheetWithoutKey()
    {
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        const QString worksheetText = editor->quizBox().plainText();
        const QByteArray worksheetRtf = editor->quizBox().toRtf();
        QVERIFY(worksheetText.contains(QStringLiteral("____")));

        s->chooseFile(dir.filePath(QStringLiteral("foxes")));
        action(*editor, "mnuSaveFile")->trigger();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("foxes(Answer Key).rtf"), QStringLiteral("foxes.rtf")}));

        // Change the worksheet, show the key, then open the saved file, letting the change go.
        editor->quizBox().setPlainText(QStringLiteral("scribbles"));
        action(*editor, "tbAnswers")->trigger();
        QVERIFY(editor->isAnswerKeyShown());
        s->answer(Services::Answer::Discard).chooseFile(dir.filePath(QStringLiteral("foxes.rtf")));
        action(*editor, "mnuOpenFile")->trigger();
        QCOMPARE(s->messageTexts(), QStringList{worksheetfiles::kUnsavedChangesText});

        QCOMPARE(editor->quizBox().plainText(), worksheetText);
        QCOMPARE(editor->quizBox().toRtf(), worksheetRtf);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Loaded Worksheet"));
        QVERIFY(showsWorksheet(*editor));
        QVERIFY(!action(*editor, "tbAnswers")->isEnabled());
        QCOMPARE(editor->findChild<QComboBox*>(QStringLiteral("cmbFontColor"))->currentText(), QStringLiteral("Black"));
        QCOMPARE(appState().SelectedFile, dir.filePath(QStringLiteral("foxes.rtf")));
        QCOMPARE(editor->quizBox().selectionStart(), 1);          // as the main menu's open leaves it
        QCOMPARE(editor->quizView()->textCursor().position(), 1); // where typing goes
        QVERIFY(!editor->hasUnsavedChanges());
        QVERIFY2(!action(*editor, "mnuUndo")->isEnabled(), "the opened file is where the history starts");

        // A loaded worksheet saves only itself.
        s->chooseFile(dir.filePath(QStringLiteral("again.rtf")));
        action(*editor, "mnuSaveFile")->trigger();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("again.rtf"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("again(Answer Key).rtf"))));
        QCOMPARE(s->messages().size(), 1);
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // A worksheet with a word bank, saved and opened again through the editor's own commands,
    // shows its box again: the one bordered cell with the bank's words, its heading bold.
    void aSavedWordBankOpensAgainAsItsBox()
    {
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        appState().WorksheetKind = SheetKind::Cloze;
        QuizForm editor;
        QVERIFY(editor.load());
        editor.show();
        PassageBoxes passage;
        passage.setPlainPassage(QStringLiteral("Seven quiet foxes crossed the frozen river at dawn."));
        BlankEveryNth(passage, QStringLiteral("2nd"));
        const QStringList bank = wordBankOf(blankedWords(passage));
        editor.composeFrom(passage.PrevBox, passage.OrigBox, {}, bank);
        const QString worksheetText = editor.quizBox().plainText();
        s->chooseFile(dir.filePath(QStringLiteral("bank.rtf")));
        action(editor, "mnuSaveFile")->trigger();
        editor.quizBox().setPlainText(QStringLiteral("scribbles"));
        s->answer(Services::Answer::Discard).chooseFile(dir.filePath(QStringLiteral("bank.rtf")));
        action(editor, "mnuOpenFile")->trigger();

        QCOMPARE(editor.quizBox().plainText(), worksheetText);
        QList<QTextTable*> tables;
        for (QTextFrame* frame : editor.quizBox().document()->rootFrame()->childFrames())
            tables << qobject_cast<QTextTable*>(frame);
        QCOMPARE(tables.size(), 1);
        QVERIFY(tables.first());
        const QTextTable& box = *tables.first();
        QCOMPARE(box.rows(), 1);
        QCOMPARE(box.columns(), 1);
        QCOMPARE(box.format().border(), 1.0);
        QCOMPARE(box.format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);
        const QTextBlock block = box.cellAt(0, 0).firstCursorPosition().block();
        QCOMPARE(block.text(), QStringLiteral("Word Bank:") + wordBankLine(bank));
        QVERIFY(block.begin().fragment().text().startsWith(QStringLiteral("Word Bank:")));
        QCOMPARE(block.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        QVERIFY(showsWorksheet(editor));
        QVERIFY(!editor.hasUnsavedChanges());
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    void exportWritesTheWorksheetAndItsKey_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("PDF") << "mnuExportPdf"
                             << "PDF Files (*.pdf)|*.pdf"
                             << ".pdf" << QByteArray("%PDF-");
        QTest::newRow("OpenDocument") << "mnuExportOdt"
                                      << "OpenDocument Text (*.odt)|*.odt"
                                      << ".odt" << QByteArray("PK\x03\x04");
    }

    // "Export as PDF..." and "Export as OpenDocument..." write the worksheet and its key in their
    // format, whichever of them is on display.
    void exportWritesTheWorksheetAndItsKey()
    {
        QFETCH(QString, command);
        QFETCH(QString, filter);
        QFETCH(QString, ending);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        action(*editor, "tbAnswers")->trigger();
        QVERIFY(editor->isAnswerKeyShown());
        s->chooseFile(dir.filePath(QStringLiteral("foxes")));
        action(*editor, qPrintable(command))->trigger();
        QCOMPARE(s->dialogFilters(), QStringList{filter});
        const QStringList names{QStringLiteral("foxes(Answer Key)") + ending, QStringLiteral("foxes") + ending};
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), names);
        for (const QString& name : names) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.read(start.size()) == start);
        }
        QVERIFY(s->messages().isEmpty());
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    void printFromTheKeyViewEndsOnTheWorksheet_data()
    {
        QTest::addColumn<bool>("keyDialogCancelled");
        QTest::newRow("key printed") << false;
        QTest::newRow("key dialog cancelled") << true;
    }
    void printFromTheKeyViewEndsOnTheWorksheet()
    {
        QFETCH(bool, keyDialogCancelled);
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        action(*editor, "tbAnswers")->trigger();
        s->print(std::make_shared<QPdfWriter>(dir.filePath(QStringLiteral("sheet.pdf")))).answer(Services::Answer::Yes);
        if (keyDialogCancelled)
            s->cancelDialog();
        else
            s->print(std::make_shared<QPdfWriter>(dir.filePath(QStringLiteral("key.pdf"))))
                .answer(Services::Answer::Ok);
        action(*editor, "mnuPrint")->trigger();

        QVERIFY(showsWorksheet(*editor));
        QVERIFY(editor->editMenu()->isEnabled());
        const QString sheet = pdfText(dir.filePath(QStringLiteral("sheet.pdf")));
        QVERIFY2(sheet.contains(QStringLiteral("Seven ____")), qPrintable(sheet));
        QStringList expected{worksheetfiles::kAlsoPrintKeyText};
        if (!keyDialogCancelled) {
            expected << worksheetfiles::kPrintedText;
            const QString key = pdfText(dir.filePath(QStringLiteral("key.pdf")));
            QVERIFY2(key.contains(QStringLiteral("Seven quiet foxes")), qPrintable(key));
        }
        QCOMPARE(s->messageTexts(), expected);
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    void zuvurIvozHandsOverTheWorksheetEvenFromTheKeyView()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        action(*editor, "tbAnswers")->trigger();
        s->shellAnswer(Services::ShellResult::NotFound).answer(Services::Answer::Ok);
        action(*editor, "tbZuvurIvoz")->trigger();
        const QString handOff = folder.path(QStringLiteral("worksheets.rtf"));
        QCOMPARE(s->shellTargets(), QStringList{handOff});
        QCOMPARE(s->messageTexts(), QStringList{worksheetfiles::kNoWordProcessorText});
        RichTextBox written;
        QVERIFY(written.loadRtfFile(handOff));
        QCOMPARE(written.plainText(), editor->quizBox().plainText());
        QVERIFY2(editor->isAnswerKeyShown(), "the hand-off changes nothing on screen");
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // A worksheet with nothing to lose (saved, opened, or changed and undone since) lets every
    // command go without a question.
    void windowCommandsAskNothingWhenNothingIsLost_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("worksheet");
        for (const char* worksheet : {"saved", "saved, changed and undone"}) {
            QTest::addRow("Back to Main Screen, %s", worksheet) << "mnuBackToMain"
                                                                << "mainMenuWanted" << worksheet;
            QTest::addRow("Quit (menu), %s", worksheet) << "mnuQuit"
                                                        << "quitWanted" << worksheet;
            QTest::addRow("Quit (toolbar), %s", worksheet) << "tbQuit"
                                                           << "quitWanted" << worksheet;
        }
        QTest::newRow("About This Program") << "mnuAbout"
                                            << "aboutWanted"
                                            << "changed";
        QTest::newRow("Clipart") << "tbClipart"
                                 << "clipArtWanted"
                                 << "changed";
    }
    void windowCommandsAskNothingWhenNothingIsLost()
    {
        QFETCH(QString, actionName);
        QFETCH(QString, wanted);
        QFETCH(QString, worksheet);
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        if (worksheet.startsWith(QLatin1String("saved"))) {
            s->chooseFile(dir.filePath(QStringLiteral("kept.rtf")));
            action(*editor, "mnuSaveFile")->trigger();
        }
        if (worksheet != QLatin1String("saved"))
            editor->quizBox().insertText(QStringLiteral("unsaved changes"));
        if (worksheet.endsWith(QLatin1String("undone")))
            action(*editor, "mnuUndo")->trigger();
        QSignalSpy mainMenu(editor.get(), &QuizForm::mainMenuWanted);
        QSignalSpy quit(editor.get(), &QuizForm::quitWanted);
        QSignalSpy about(editor.get(), &QuizForm::aboutWanted);
        QSignalSpy clipArt(editor.get(), &QuizForm::clipArtWanted);
        editor->findChild<QAction*>(actionName)->trigger();
        QCOMPARE(mainMenu.count(), wanted == QLatin1String("mainMenuWanted") ? 1 : 0);
        QCOMPARE(quit.count(), wanted == QLatin1String("quitWanted") ? 1 : 0);
        QCOMPARE(about.count(), wanted == QLatin1String("aboutWanted") ? 1 : 0);
        QCOMPARE(clipArt.count(), wanted == QLatin1String("clipArtWanted") ? 1 : 0);
        QVERIFY(s->messages().isEmpty());
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // Every way out of a worksheet with unsaved changes asks, and each answer does what it says:
    // Save saves and goes on, Don't Save goes on, Cancel (or a save that did not happen) stays
    // with the worksheet as it was. The key's changes count as much as the worksheet's.
    void everyWayOutAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("changed");
        for (const char* way : {"mnuBackToMain", "mnuQuit", "tbQuit", "close box", "mnuOpenFile"}) {
            for (const char* answer : {"Save", "Don't Save", "Cancel", "Save, dialog cancelled"})
                QTest::addRow("%s: %s", way, answer) << way << answer << "worksheet";
        }
        QTest::newRow("close box: key changed, Cancel") << "close box"
                                                        << "Cancel"
                                                        << "key";
        QTest::newRow("mnuQuit: never saved, Cancel") << "mnuQuit"
                                                      << "Cancel"
                                                      << "nothing";
    }
    void everyWayOutAsksAboutUnsavedChanges()
    {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        QFETCH(QString, changed);
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        std::unique_ptr<QuizForm> owned = clozeEditor();
        QVERIFY(owned);
        QPointer<QuizForm> editor = owned.get();
        if (changed == QLatin1String("worksheet"))
            editor->quizBox().insertText(QStringLiteral("A lesson's work. "));
        else if (changed == QLatin1String("key"))
            editor->answerBox().insertText(QStringLiteral("A better key. "));
        const QString sheet = editor->quizBox().plainText();
        const QString saved = dir.filePath(QStringLiteral("lesson.rtf"));

        const bool goesOn = answer == QLatin1String("Save") || answer == QLatin1String("Don't Save");
        if (answer == QLatin1String("Save"))
            s->answer(Services::Answer::Save).chooseFile(saved);
        else if (answer == QLatin1String("Don't Save"))
            s->answer(Services::Answer::Discard);
        else if (answer == QLatin1String("Cancel"))
            s->answer(Services::Answer::Cancel);
        else
            s->answer(Services::Answer::Save).cancelDialog();
        const bool opens = way == QLatin1String("mnuOpenFile");
        if (opens && goesOn)
            s->cancelDialog(); // the open dialog, cancelled: the worksheet stays as it is

        QSignalSpy mainMenu(editor.data(), &QuizForm::mainMenuWanted);
        QSignalSpy quit(editor.data(), &QuizForm::quitWanted);
        bool closed = false;
        if (way == QLatin1String("close box")) {
            closed = editor->close();
            if (closed)
                owned.release(); // the window deletes itself
        } else {
            action(*editor, qPrintable(way))->trigger();
        }

        QCOMPARE(s->messageTexts(), QStringList{worksheetfiles::kUnsavedChangesText});
        QCOMPARE(s->messages().constFirst().buttons, Services::Buttons::SaveDiscardCancel);
        QCOMPARE(QFile::exists(saved), answer == QLatin1String("Save"));
        if (answer == QLatin1String("Save")) {
            RichTextBox written;
            QVERIFY(written.loadRtfFile(saved));
            QCOMPARE(written.plainText(), sheet);
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("lesson(Answer Key).rtf"))));
        }
        QCOMPARE(mainMenu.count(), goesOn && way == QLatin1String("mnuBackToMain") ? 1 : 0);
        QCOMPARE(quit.count(), goesOn && way.endsWith(QLatin1String("Quit")) ? 1 : 0);
        QCOMPARE(closed, goesOn && way == QLatin1String("close box"));
        if (opens)
            QCOMPARE(s->dialogTitles().contains(worksheetfiles::kOpenTitle), goesOn);
        if (!closed && !quit.count()) {
            QCOMPARE(editor->quizBox().plainText(), sheet);
            QVERIFY(editor->hasAnswerKey());
        }
        if (closed)
            QTRY_VERIFY(editor.isNull());
        QCOMPARE(s->pendingAnswers(), 0);
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // A print that fails says so, titled "Print", and offers no key after a failed worksheet.
    void aFailedPrintIsTold_data()
    {
        QTest::addColumn<bool>("keyFails");
        QTest::newRow("worksheet fails") << false;
        QTest::newRow("key fails") << true;
    }
    void aFailedPrintIsTold()
    {
        QFETCH(bool, keyFails);
        QTemporaryDir dir;
        // A printer that cannot start: its file would be a folder.
        const auto broken = std::make_shared<QPdfWriter>(dir.path());
        const auto working = std::make_shared<QPdfWriter>(dir.filePath(QStringLiteral("sheet.pdf")));
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        if (keyFails)
            s->print(working).answer(Services::Answer::Yes).print(broken).answer(Services::Answer::Ok);
        else
            s->print(broken).answer(Services::Answer::Ok);
        action(*editor, "mnuPrint")->trigger();

        QStringList texts = s->messageTexts();
        QVERIFY(!texts.isEmpty());
        const QString told = texts.takeLast();
        QVERIFY2(told.startsWith(keyFails ? worksheetfiles::kKeyPrintFailedText : worksheetfiles::kPrintFailedText),
                 qPrintable(told));
        QVERIFY(told.size() > worksheetfiles::kPrintFailedText.size() + 2 && told.endsWith(QLatin1Char('.')));
        QCOMPARE(s->messages().constLast().title, QStringLiteral("Print"));
        QCOMPARE(texts, keyFails ? QStringList{worksheetfiles::kAlsoPrintKeyText} : QStringList());
        QVERIFY(!s->messageTexts().contains(worksheetfiles::kPrintedText));
        QVERIFY(showsWorksheet(*editor));
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // Save, Export and Open start in the worksheets folder of the writable folder (the user's
    // data folder when the program's own folder cannot be written, as in an installed copy),
    // and afterwards in the folder last chosen in any of them.
    void dialogsStartInTheWorksheetsFolderThenTheLastOneUsed_data()
    {
        QTest::addColumn<bool>("writableAppFolder");
        QTest::newRow("portable copy") << true;
        QTest::newRow("read-only application folder") << false;
    }
    void dialogsStartInTheWorksheetsFolderThenTheLastOneUsed()
    {
        QFETCH(bool, writableAppFolder);
        QStandardPaths::setTestModeEnabled(true);
        worksheetsfolder::forgetDialogFolder();
        TestAppFolder folder;
        QTemporaryDir elsewhere;
        if (!writableAppFolder) {
            // A folder below a plain file cannot be written, by anyone.
            QFile plain(elsewhere.filePath(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            appfolder::setRoot(plain.fileName() + QStringLiteral("/app"));
        }
        const QString worksheets = appfolder::writablePath(worksheetsfolder::kRelativeName);
        QCOMPARE(worksheets.startsWith(folder.root()), writableAppFolder);
        QVERIFY(!worksheets.contains(QStringLiteral("passages")));
        worksheetsfolder::check(); // made at start, as the main menu does

        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        s->cancelDialog().cancelDialog().answer(Services::Answer::Discard).cancelDialog();
        for (const char* command : {"mnuSaveFile", "mnuExportPdf", "mnuOpenFile"})
            action(*editor, command)->trigger();
        QCOMPARE(s->dialogFolders(), QStringList(3, worksheets));

        s->chooseFile(elsewhere.filePath(QStringLiteral("frogs.pdf")));
        action(*editor, "mnuExportPdf")->trigger();
        s->answer(Services::Answer::Discard).cancelDialog().cancelDialog();
        action(*editor, "mnuOpenFile")->trigger();
        action(*editor, "mnuSaveFile")->trigger();
        QCOMPARE(s->dialogFolders().mid(4), QStringList(2, elsewhere.path()));
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
        worksheetsfolder::forgetDialogFolder();
    }

    // Before a save writes over files that are there, one question names all of them; No shows
    // the dialog again.
    void theReplaceQuestionNamesEveryFile()
    {
        QTemporaryDir dir;
        for (const char* name : {"frogs.rtf", "frogs(Answer Key).rtf", "toads(Answer Key).rtf"}) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        s->chooseFile(dir.filePath(QStringLiteral("frogs.rtf")))
            .answer(Services::Answer::No)
            .chooseFile(dir.filePath(QStringLiteral("toads")))
            .answer(Services::Answer::Yes);
        action(*editor, "mnuSaveFile")->trigger();
        QCOMPARE(s->messageTexts(),
                 (QStringList{QStringLiteral("frogs.rtf and frogs(Answer Key).rtf already exist.\nDo you want to "
                                             "replace them?"),
                              QStringLiteral("toads(Answer Key).rtf already exists.\nDo you want to replace it?")}));
        QCOMPARE(s->messages().constFirst().title, worksheetfiles::kSaveTitle);
        const auto contents = [&dir](const char* name) {
            QFile f(dir.filePath(QLatin1String(name)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QCOMPARE(contents("frogs.rtf"), QByteArray("old"));
        QVERIFY(contents("toads.rtf").startsWith("{\\rtf"));
        QVERIFY(contents("toads(Answer Key).rtf").startsWith("{\\rtf"));
        QVERIFY(!editor->hasUnsavedChanges());
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }
};

QTEST_MAIN(FilesCommandsTest)
#include "files_commands_test.moc"
