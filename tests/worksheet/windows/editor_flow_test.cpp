#include "app/AppState.h"
#include "app/windows/Title.h"
#include "navigator/Navigator.h"
#include "support/CliProcess.h"
#include "support/Named.h"
#include "support/PdfText.h"
#include "support/ScreenFlow.h"
#include "support/TestServices.h"
#include "support/ZipEntries.h"
#include "transforms/OptionTable.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/OutputFormats.h"
#include "worksheet/WorksheetFiles.h"
#include "worksheet/windows/QuizForm.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <map>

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

        // "Back to Main Screen": the worksheet was never saved, so the teacher is asked; then a
        // new main menu, and the editor goes.
        s->answer(Services::Answer::Discard);
        editor->backToMainAction()->trigger();
        QCOMPARE(s->messageTexts().last(), worksheetfiles::kUnsavedChangesText);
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

    // The CLOZE screen's typed words and check boxes reach the worksheet: numbered blanks of one
    // length and the word bank, and in the key each number before its bold answer.
    void clozeChoicesReachTheWorksheet()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        QPointer<PreparationScreen> screen = preparationScreenFor(nav, s, int(SheetKind::Cloze));
        QVERIFY(screen);
        QLineEdit* words = screen->findChild<QLineEdit*>(QStringLiteral("txtBlankWords"));
        QVERIFY(words);
        words->setText(QStringLiteral("sing, travel"));
        click(screen, "cmdGoTheseWords");
        for (const char* box : {"chkWordBank", "chkNumberBlanks", "chkEvenBlanks"}) {
            QCheckBox* check = screen->findChild<QCheckBox*>(QLatin1String(box));
            QVERIFY2(check, box);
            check->setChecked(true);
        }
        s->answer(Services::Answer::Yes);
        click(screen, "cmdMake");
        QPointer<QuizForm> editor = nav.editor();
        QVERIFY(editor);
        const QString sheet = editor->quizBox().plainText();
        QVERIFY2(sheet.contains(QStringLiteral("Whales (1)______ to each other.\nThey (2)______ far.")),
                 qPrintable(sheet));
        QVERIFY(sheet.contains(QStringLiteral("Word Bank:     sing     travel")));
        QVERIFY(editor->answerBox().plainText().contains(
            QStringLiteral("Whales (1) sing to each other.\nThey (2) travel far.")));
        delete editor.data();
        QVERIFY(s.unexpected().isEmpty());
    }

    // The screen and quillora-cli make the same files of the same worksheet: each check box of
    // the CLOZE screen against its switch, and every output format, the editor's command for it
    // against -o with its ending. RTF files are the same bytes, OpenDocument packages hold the
    // same files, PDFs read the same.
    void screenAndToolMakeTheSameFiles_data()
    {
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QString>("ending");
        QStringList all;
        for (const OptionCheck* check : checksOf(OptionScreen::Cloze)) {
            QTest::newRow(qPrintable(check->name + QStringLiteral(", .rtf"))) << QStringList{check->name} << ".rtf";
            all << check->name;
        }
        for (const worksheetfiles::OutputFormat& format : worksheetfiles::outputFormats())
            QTest::newRow(qPrintable(QStringLiteral("every box, ") + format.ending)) << all << format.ending;
    }
    void screenAndToolMakeTheSameFiles()
    {
        QFETCH(QStringList, checks);
        QFETCH(QString, ending);
        // The editor's command for each format.
        const std::map<QString, const char*> commands{{QStringLiteral(".rtf"), "mnuSaveFile"},
                                                      {QStringLiteral(".pdf"), "mnuExportPdf"},
                                                      {QStringLiteral(".odt"), "mnuExportOdt"}};
        QVERIFY2(commands.count(ending), qPrintable(ending + QStringLiteral(" has no command in the editor")));
        const QString passage = QStringLiteral("Whales sing to each other.\nThey travel far, and each one sings.");
        const QString words = QStringLiteral("sing, each other, travel");
        QTemporaryDir dir;

        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        QPointer<PreparationScreen> screen = openPreparationScreen(nav, s, SheetKind::Cloze, passage);
        QVERIFY(screen);
        appState().AutoClipArtEnabled = false; // as the tool's --clip-art none
        named<QLineEdit>(screen.data(), "txtBlankWords")->setText(words);
        click(screen, "cmdGoTheseWords");
        QStringList args{QStringLiteral("cloze"), QStringLiteral("--blank-words"), words};
        for (const QString& name : checks) {
            named<QCheckBox>(screen.data(), qPrintable(name))->setChecked(true);
            for (const OptionCheck& check : optionChecks()) {
                if (check.name == name)
                    args << check.flag;
            }
        }
        s->answer(Services::Answer::Yes);
        click(screen, "cmdMake");
        QPointer<QuizForm> editor = nav.editor();
        QVERIFY(editor);
        s->chooseFile(dir.filePath(QStringLiteral("screen") + ending));
        named<QAction>(editor.data(), commands.at(ending))->trigger();

        const CliRun run =
            runCli(args
                       + QStringList{QStringLiteral("--clip-art"), QStringLiteral("none"), QStringLiteral("-o"),
                                     dir.filePath(QStringLiteral("tool") + ending)},
                   passage.toUtf8());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        for (const QString& suffix : {QString(), QStringLiteral("(Answer Key)")}) {
            const QString fromScreen = dir.filePath(QStringLiteral("screen") + suffix + ending);
            const QString fromTool = dir.filePath(QStringLiteral("tool") + suffix + ending);
            QVERIFY2(QFile::exists(fromScreen) && QFile::exists(fromTool), qPrintable(suffix));
            if (ending == QLatin1String(".odt")) {
                // Qt lists the styles of content.xml in an order of its own in each process, so
                // that file is compared by its size alone.
                std::map<QString, ZipEntry> screenFiles = zipEntries(fromScreen), toolFiles = zipEntries(fromTool);
                QVERIFY(screenFiles.count(QStringLiteral("content.xml"))
                        && toolFiles.count(QStringLiteral("content.xml")));
                screenFiles[QStringLiteral("content.xml")].crc = toolFiles[QStringLiteral("content.xml")].crc = 0;
                QVERIFY(screenFiles == toolFiles);
            } else if (ending == QLatin1String(".pdf")) {
                QVERIFY(pdfText(fromScreen).contains(QStringLiteral("Whales")));
                QCOMPARE(pdfText(fromScreen), pdfText(fromTool));
            } else {
                QFile a(fromScreen), b(fromTool);
                QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
                QVERIFY(a.readAll() == b.readAll());
            }
        }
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

    // The navigator ends an editor with unsaved work only when the teacher lets it: the program's
    // quit and a worksheet opened from a main menu while the editor is up both ask first, and
    // Cancel keeps the editor and its worksheet.
    void theNavigatorEndsAnEditorOnlyWhenTheTeacherLetsIt_data()
    {
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("quit, Cancel") << true << true;
        QTest::newRow("quit, Don't Save") << true << false;
        QTest::newRow("open from a main menu, Cancel") << false << true;
        QTest::newRow("open from a main menu, Don't Save") << false << false;
    }
    void theNavigatorEndsAnEditorOnlyWhenTheTeacherLetsIt()
    {
        QFETCH(bool, quits);
        QFETCH(bool, cancelled);
        const QString path = fixture->folder.path(QStringLiteral("saved.rtf"));
        {
            RichTextBox saved;
            saved.setPlainText(QStringLiteral("Another worksheet."));
            QVERIFY(saved.saveRtfFile(path));
        }
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        QPointer<QuizForm> editor =
            composeWorksheet(nav, s, SheetKind::Cloze, QStringLiteral("Whales sing to each other."));
        QVERIFY(editor);
        const QString sheet = editor->quizBox().plainText();
        s->answer(cancelled ? Services::Answer::Cancel : Services::Answer::Discard);
        if (quits)
            nav.quit();
        else
            nav.openSavedWorksheet(path);
        QCOMPARE(s->messageTexts().last(), worksheetfiles::kUnsavedChangesText);
        if (cancelled) {
            QVERIFY(editor && nav.editor() == editor);
            QCOMPARE(editor->quizBox().plainText(), sheet);
        } else if (!quits) {
            QTRY_VERIFY(!editor);
            QVERIFY(nav.editor());
            QCOMPARE(nav.editor()->quizBox().plainText(), QStringLiteral("Another worksheet."));
        }
        delete nav.editor();
        delete editor.data();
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
