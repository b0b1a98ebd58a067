#include "ScreenshotFolder.h"
#include "app/AppState.h"
#include "platform/AppFolder.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "worksheet/windows/QuizForm.h"

#include <QAction>
#include <QDir>
#include <QTest>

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
        delete editor;
    }

private:
    QString folder_;
};

QTEST_MAIN(WorksheetScreenshots)
#include "worksheet_screenshots.moc"
