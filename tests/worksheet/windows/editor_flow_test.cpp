#include "app/AppState.h"
#include "app/windows/Title.h"
#include "navigator/Navigator.h"
#include "support/Named.h"
#include "support/ScreenFlow.h"
#include "support/TestServices.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/windows/QuizForm.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// From the main menu to the worksheet editor and back, as the navigator runs the screens.
class EditorFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FlowFixture> fixture;

    static QPointer<PreparationScreen> preparationScreenFor(Navigator& nav, TestServices& s, int kind)
    {
        return openPreparationScreen(nav, s, SheetKind(kind),
                                     QStringLiteral("Whales sing to each other.\nThey travel far."));
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<FlowFixture>();
        QVERIFY(fixture->folder.ready());
    }
    void cleanup() { fixture.reset(); }

    void mainMenuToEditorForEachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("CLOZE") << 1;
        QTest::newRow("proofreading") << 2;
        QTest::newRow("comprehension") << 3;
    }
    void mainMenuToEditorForEachKind()
    {
        QFETCH(int, kind);
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        QPointer<PreparationScreen> screen = preparationScreenFor(nav, s, kind);
        QVERIFY(screen);
        QTRY_VERIFY(!nav.mainMenu());
        QCOMPARE(int(appState().WorksheetKind), kind);

        // No: nothing changes.
        s->answer(Services::Answer::No);
        click(screen, "cmdMake");
        QVERIFY(!nav.editor());
        QVERIFY(screen && screen->isVisible());

        // Yes: the editor with the worksheet, the key and "Answers"; the screen goes.
        s->answer(Services::Answer::Yes);
        click(screen, "cmdMake");
        QPointer<QuizForm> editor = nav.editor();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QTRY_VERIFY(!screen);
        QCOMPARE(s->messageTexts().last(), QStringLiteral("Are you ready to make this passage into a worksheet?"));
        const WorksheetTexts& texts = worksheetTexts(*worksheetTypeOf(SheetKind(kind)));
        QVERIFY(editor->quizBox().plainText().contains(texts.title));
        QVERIFY(editor->quizBox().plainText().contains(QStringLiteral("Whales sing to each other.\nThey travel far.")));
        QVERIFY(editor->answerBox().plainText().startsWith(texts.keyHeading));
        QCOMPARE(editor->answerBox().plainText().contains(QStringLiteral("Questions:")), kind == 3);
        QVERIFY(editor->hasAnswerKey());
        QCOMPARE(editor->quizBox().selectionStart(), 0);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Quillora"));

        // "Back to Main Screen": a new main menu, the editor goes.
        editor->backToMainAction()->trigger();
        QTRY_VERIFY(!editor);
        QVERIFY(nav.mainMenu() && nav.mainMenu()->isVisible());
        delete nav.mainMenu();
        QVERIFY(s.unexpected().isEmpty());
    }

    // The questions written on the comprehension screen are the ones the worksheet and its key
    // number, in the order they were added.
    void comprehensionQuestionsReachTheWorksheet()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        QPointer<PreparationScreen> screen = preparationScreenFor(nav, s, 3);
        QVERIFY(screen);
        const QStringList questions{QStringLiteral("Why do whales sing?"), QStringLiteral("Where do they travel?")};
        for (const QString& question : questions) {
            click(screen, "cmdOwnQuestion");
            QLineEdit* text = screen->findChild<QLineEdit*>(QStringLiteral("Text1"));
            QVERIFY(text);
            text->setText(question);
            s->answer(Services::Answer::Yes);
            click(screen, "cmdAddOwn");
        }
        s->answer(Services::Answer::Yes);
        click(screen, "cmdMake");
        QPointer<QuizForm> editor = nav.editor();
        QVERIFY(editor);
        const QString numbered =
            QStringLiteral("Questions:\n\n1)   Why do whales sing?\n\n\n2)   Where do they travel?\n\n\n");
        QVERIFY(editor->quizBox().plainText().endsWith(numbered));
        QVERIFY(editor->answerBox().plainText().endsWith(numbered));
        delete editor.data();
        QVERIFY(s.unexpected().isEmpty());
    }

    void openSavedWorksheetFromTheMainMenu()
    {
        const QString path = fixture->folder.path(QStringLiteral("saved.rtf"));
        {
            RichTextBox saved;
            saved.setPlainText(QStringLiteral("Spelling test, week 3."));
            QVERIFY(saved.saveRtfFile(path));
        }
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        nav.showMainMenu();
        QPointer<Title> menu = nav.mainMenu();
        s->chooseFile(path);
        named<QAction>(menu.data(), "tbOpen")->trigger();
        QPointer<QuizForm> editor = nav.editor();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QTRY_VERIFY(!menu);
        QCOMPARE(appState().WorksheetKind, SheetKind::FromFile);
        QCOMPARE(editor->quizBox().plainText(), QStringLiteral("Spelling test, week 3."));
        QVERIFY(!editor->hasAnswerKey());
        delete editor;
        QVERIFY(s.unexpected().isEmpty());
    }

    void unreadableSavedWorksheetKeepsTheMainMenu()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        nav.showMainMenu();
        QPointer<Title> menu = nav.mainMenu();
        s->chooseFile(fixture->folder.passage(QStringLiteral("notrtf.rtf"))).answer(Services::Answer::Ok);
        named<QAction>(menu.data(), "tbOpen")->trigger();
        QVERIFY(!nav.editor());
        QCOMPARE(s->messages().size(), 1);
        QVERIFY(s->messageTexts().first().startsWith(QStringLiteral("The worksheet could not be opened: notrtf.rtf")));
        QTest::qWait(10);
        QVERIFY(menu && menu->isVisible());
        delete menu;
        QVERIFY(s.unexpected().isEmpty());
    }
};

QTEST_MAIN(EditorFlowTest)
#include "editor_flow_test.moc"
