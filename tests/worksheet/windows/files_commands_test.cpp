#include "app/AppState.h"
#include "support/FreshAppState.h"
#include "support/PdfText.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "worksheet/WorksheetFiles.h"
#include "worksheet/windows/QuizForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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

        // Change the worksheet, show the key, then open the saved file.
        editor->quizBox().setPlainText(QStringLiteral("scribbles"));
        action(*editor, "tbAnswers")->trigger();
        QVERIFY(editor->isAnswerKeyShown());
        s->chooseFile(dir.filePath(QStringLiteral("foxes.rtf")));
        action(*editor, "mnuOpenFile")->trigger();

        QCOMPARE(editor->quizBox().plainText(), worksheetText);
        QCOMPARE(editor->quizBox().toRtf(), worksheetRtf);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Loaded Worksheet"));
        QVERIFY(showsWorksheet(*editor));
        QVERIFY(!action(*editor, "tbAnswers")->isEnabled());
        QCOMPARE(editor->findChild<QComboBox*>(QStringLiteral("cmbFontColor"))->currentText(), QStringLiteral("Black"));
        QCOMPARE(appState().SelectedFile, dir.filePath(QStringLiteral("foxes.rtf")));

        // A loaded worksheet saves only itself.
        s->chooseFile(dir.filePath(QStringLiteral("again.rtf")));
        action(*editor, "mnuSaveFile")->trigger();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("again.rtf"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("again(Answer Key).rtf"))));
        QVERIFY(s->messages().isEmpty());
        QVERIFY2(s.unexpected().isEmpty(), qPrintable(s.unexpected().join(u'\n')));
    }

    // "Export as PDF..." writes the worksheet and its key, whichever of them is on display.
    void exportAsPdfWritesTheWorksheetAndItsKey()
    {
        QTemporaryDir dir;
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        action(*editor, "tbAnswers")->trigger();
        QVERIFY(editor->isAnswerKeyShown());
        s->chooseFile(dir.filePath(QStringLiteral("foxes")));
        action(*editor, "mnuExportPdf")->trigger();
        QCOMPARE(s->dialogFilters(), QStringList{QStringLiteral("PDF Files (*.pdf)|*.pdf")});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("foxes(Answer Key).pdf"), QStringLiteral("foxes.pdf")}));
        for (const QString& name : {QStringLiteral("foxes.pdf"), QStringLiteral("foxes(Answer Key).pdf")}) {
            QFile pdf(dir.filePath(name));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.read(5) == "%PDF-");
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

    void windowCommandsAskNothing_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("wanted");
        QTest::newRow("Back to Main Screen") << "mnuBackToMain"
                                             << "mainMenuWanted";
        QTest::newRow("Quit (menu)") << "mnuQuit"
                                     << "quitWanted";
        QTest::newRow("Quit (toolbar)") << "tbQuit"
                                        << "quitWanted";
        QTest::newRow("About This Program") << "mnuAbout"
                                            << "aboutWanted";
        QTest::newRow("Clipart") << "tbClipart"
                                 << "clipArtWanted";
    }
    void windowCommandsAskNothing()
    {
        QFETCH(QString, actionName);
        QFETCH(QString, wanted);
        TestServices s(TestServices::Framework::QtTest);
        auto editor = clozeEditor();
        QVERIFY(editor);
        editor->quizBox().insertText(QStringLiteral("unsaved changes"));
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
};

QTEST_MAIN(FilesCommandsTest)
#include "files_commands_test.moc"
