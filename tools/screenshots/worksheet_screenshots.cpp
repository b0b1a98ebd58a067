#include "ScreenshotFolder.h"
#include "app/AppState.h"
#include "platform/AppFolder.h"
#include "platform/windows/QtServices.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"
#include "transforms/SheetBlanks.h"
#include "transforms/WordBank.h"
#include "worksheet/windows/QuizForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Pictures of the worksheet editor (and its two documents as RTF) for looking at, written to the
// folder QUILLORA_SHOTS names (run under xvfb-run at the screen size wanted, with the real
// application folder).
class WorksheetScreenshots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        folder_ = screenshotFolder();
        QVERIFY2(!folder_.isEmpty(), "QUILLORA_SHOTS must name the folder for the pictures");
    }

    void editorWithWorksheetAndKey()
    {
        TestServices s(TestServices::Framework::QtTest);
        s->setLenient(true);
        appState().WorksheetKind = SheetKind::Cloze;
        appState().AutoClipArtEnabled = true;
        appState().AutoClipArtPath = appfolder::path(QStringLiteral("\\images\\pic1.jpg"));
        PassageBoxes passage;
        passage.setPlainPassage(QStringLiteral(
            "The Lantern Path\nEvery evening Mira carried a small lantern down the path to the pond. She counted "
            "the frogs, wrote their names in her notebook, and listened to the reeds whisper in the wind. "
            "One night the lantern went out, and she found that the stars were bright enough to lead her home."));
        BlankEveryNth(passage, QStringLiteral("5th"));

        auto* editor = new QuizForm;
        QVERIFY(editor->load());
        editor->showMaximized();
        editor->composeFrom(passage.PrevBox, passage.OrigBox, {});
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QTest::qWait(300);
        editor->grab().save(folder_ + QStringLiteral("/quizform-worksheet.png"));
        // The documents as RTF, for opening in a word processor.
        QVERIFY(editor->quizBox().saveRtfFile(folder_ + QStringLiteral("/quizform-worksheet.rtf")));
        QVERIFY(editor->answerBox().saveRtfFile(folder_ + QStringLiteral("/quizform-key.rtf")));
        editor->findChild<QAction*>(QStringLiteral("tbAnswers"))->trigger();
        QTest::qWait(200);
        editor->grab().save(folder_ + QStringLiteral("/quizform-key.png"));
        editor->findChild<QAction*>(QStringLiteral("tbAnswers"))->trigger();

        // The Edit menu open, after an edit that Undo can take back.
        editor->quizBox().setCaret(editor->quizBox().length());
        editor->quizBox().insertText(QStringLiteral(" A line the teacher added."));
        QMenu* edit = editor->editMenu();
        edit->popup(editor->mapToGlobal(editor->menuBar()->actionGeometry(edit->menuAction()).bottomLeft()));
        QTest::qWait(300);
        screen().save(folder_ + QStringLiteral("/quizform-edit-menu.png"));
        edit->close();

        // The question before unsaved work goes, as the real message box shows it.
        QtServices real;
        Services* scripted = setServices(&real);
        QTimer::singleShot(500, this, [this] {
            screen().save(folder_ + QStringLiteral("/quizform-unsaved-question.png"));
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        editor->backToMainAction()->trigger();
        setServices(scripted);

        // A narrow window: the formatting controls on the toolbar's second row.
        editor->showNormal();
        editor->resize(560, 600);
        QTest::qWait(300);
        editor->grab().save(folder_ + QStringLiteral("/quizform-narrow.png"));
        delete editor;
    }

    // A numbered worksheet of even blanks with its word bank, and its key.
    void editorWithNumberedEvenBlanks()
    {
        TestServices s(TestServices::Framework::QtTest);
        s->setLenient(true);
        appState().WorksheetKind = SheetKind::Cloze;
        appState().AutoClipArtEnabled = false;
        PassageBoxes passage;
        passage.setPlainPassage(QStringLiteral(
            "Food Chains\nEvery habitat has a food chain. Grass grows in the sun, a rabbit eats the grass, and a fox "
            "hunts the rabbit. When the fox dies, tiny living things break it down, and the soil feeds the grass "
            "again. If one link of the food chain is lost, the whole habitat changes."));
        blankTheseWords(passage, QStringLiteral("habitat, food chain, rabbit, soil"));
        const QStringList bank = wordBankOf(blankedWords(passage));
        auto* editor = new QuizForm;
        QVERIFY(editor->load());
        editor->showMaximized();
        editor->composeFrom(passage.PrevBox, passage.OrigBox, {}, bank,
                            sheetBlanksOf(passage, WorksheetChoices{true, true, true}));
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QTest::qWait(300);
        editor->grab().save(folder_ + QStringLiteral("/quizform-numbered-even.png"));
        editor->findChild<QAction*>(QStringLiteral("tbAnswers"))->trigger();
        QTest::qWait(200);
        editor->grab().save(folder_ + QStringLiteral("/quizform-numbered-even-key.png"));

        // The worksheet saved and opened again with "Open File": its word bank's box comes back.
        // Then a file with tables of another program: merged cells and a table in a cell.
        QTemporaryDir dir;
        editor->findChild<QAction*>(QStringLiteral("tbAnswers"))->trigger();
        s->chooseFile(dir.filePath(QStringLiteral("food-chains.rtf")));
        editor->findChild<QAction*>(QStringLiteral("mnuSaveFile"))->trigger();
        s->chooseFile(dir.filePath(QStringLiteral("food-chains.rtf")));
        editor->findChild<QAction*>(QStringLiteral("mnuOpenFile"))->trigger();
        QTest::qWait(300);
        editor->grab().save(folder_ + QStringLiteral("/quizform-opened-word-bank.png"));
        s->chooseFile(QStringLiteral(QUILLORA_SOURCE_DIR "/tests/data/rtf/lo-tables.rtf"));
        editor->findChild<QAction*>(QStringLiteral("mnuOpenFile"))->trigger();
        QTest::qWait(300);
        editor->grab().save(folder_ + QStringLiteral("/quizform-opened-tables.png"));
        delete editor;
    }

private:
    static QPixmap screen() { return QGuiApplication::primaryScreen()->grabWindow(0); }

    QString folder_;
};

QTEST_MAIN(WorksheetScreenshots)
#include "worksheet_screenshots.moc"
