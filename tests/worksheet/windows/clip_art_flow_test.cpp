#include "app/AppState.h"
#include "app/windows/Title.h"
#include "navigator/Navigator.h"
#include "platform/AppFolder.h"
#include "platform/rtf/DocumentPictures.h"
#include "support/ScreenFlow.h"
#include "support/TestServices.h"
#include "worksheet/ClipArt.h"
#include "worksheet/windows/AddPic.h"
#include "worksheet/windows/AutoClipWin.h"
#include "worksheet/windows/QuizForm.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

// Clip art in the running program: the editor's "Clipart" button and the picker, and the
// automatic picture chosen in the options and placed by the composer.
class ClipArtEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FlowFixture> fixture;

    // The pictures of a document, in order.
    static QList<QImage> picturesOf(const QTextDocument& doc)
    {
        QList<QImage> pictures;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (f.isImageFormat())
                    pictures << rtf::picture(doc, f.toImageFormat()).image;
            }
        }
        return pictures;
    }

    static void clickRow(QListWidget* list, int row)
    {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // Main menu, "Make a CLOZE Worksheet", the clipboard passage, "Make Worksheet->": the editor.
    static QPointer<QuizForm> composedWorksheet(Navigator& nav, TestServices& s)
    {
        return composeWorksheet(nav, s, SheetKind::Cloze, QStringLiteral("Bees dance to tell the way.\nFlowers wait."));
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<FlowFixture>();
        QVERIFY(fixture->folder.ready());
    }

    void cleanup() { fixture.reset(); }

    void theComposerPlacesThePictureChosenInTheOptions()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        nav.showMainMenu();
        QVERIFY(nav.mainMenu());
        nav.mainMenu()->findChild<QAction*>(QStringLiteral("tbClipArt"))->trigger();
        QPointer<AutoClipWin> options = nav.clipArtOptions();
        QVERIFY(options);
        options->show();
        clickRow(options->findChild<QListWidget*>(QStringLiteral("ClipArtList")), 3);
        options->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        QTRY_VERIFY(options.isNull());

        QPointer<QuizForm> editor = composedWorksheet(nav, s);
        QVERIFY(editor);
        const QImage pic3 = clipart::loadPictureFile(fixture->folder.path(QStringLiteral("images/pic3s.jpg"))).image;
        const QList<QImage> placed = picturesOf(*editor->quizBox().document());
        QCOMPARE(placed.size(), 2);
        for (const QImage& picture : placed)
            QCOMPARE(picture.convertToFormat(pic3.format()), pic3);
        QVERIFY(picturesOf(*editor->answerBox().document()).isEmpty());
        delete editor;
        QVERIFY(s.unexpected().isEmpty());
    }

    void clipartOnTheWorksheetOpensThePickerAndThePictureGoesToTheCaret()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        QPointer<QuizForm> editor = composedWorksheet(nav, s);
        QVERIFY(editor);
        QGuiApplication::clipboard()->setText(QStringLiteral("what the teacher copied"));

        editor->clipartAction()->trigger();
        QPointer<AddPic> picker = nav.picturePicker();
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        QVERIFY(!picker->isModal());
        QCOMPARE(picker->fileListFolder(), appfolder::path(QStringLiteral("\\images")));
        auto* files = picker->findChild<QListWidget*>(QStringLiteral("FileList"));
        clickRow(files, files->row(files->findItems(QStringLiteral("pic1.jpg"), Qt::MatchExactly).first()));

        // The editor is still in use: the teacher types and selects a word before adding.
        RichTextBox& worksheet = editor->quizBox();
        const int bees = worksheet.plainText().indexOf(QStringLiteral("Bees"));
        QVERIFY(bees >= 0);
        worksheet.select(bees, 4);
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("cmdAddPicture")), Qt::LeftButton);
        QTRY_VERIFY(picker.isNull());

        QVERIFY(!worksheet.plainText().contains(QStringLiteral("Bees")));
        // The picture stands where the word was; it is no character of the plain text.
        QCOMPARE(worksheet.plainText().mid(bees, 6), QStringLiteral(" dance"));
        QVERIFY(worksheet.document()->toPlainText().contains(QString(QChar::ObjectReplacementCharacter)
                                                             + QStringLiteral(" dance")));
        const QImage pic1 = clipart::loadPictureFile(fixture->folder.path(QStringLiteral("images/pic1.jpg"))).image;
        const QList<QImage> pictures = picturesOf(*worksheet.document());
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().convertToFormat(pic1.format()), pic1);
        QVERIFY(picturesOf(*editor->answerBox().document()).isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("what the teacher copied"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
        delete editor;
        QVERIFY(s.unexpected().isEmpty());
    }

    void clipartIsRefusedWhileTheAnswerKeyIsOnDisplay()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        QPointer<QuizForm> editor = composedWorksheet(nav, s);
        QVERIFY(editor);
        editor->showAnswerKey();
        QVERIFY(editor->isAnswerKeyShown());
        const int before = int(s->messages().size());
        const QString key = editor->answerBox().plainText();

        s->answer(Services::Answer::Ok);
        editor->clipartAction()->trigger();
        QCOMPARE(s->messages().size(), before + 1);
        QCOMPARE(s->messages().last().text, QStringLiteral("You cannot add clipart to the answer key!"));
        QCOMPARE(s->messages().last().title, kAppTitle);
        QCOMPARE(s->messages().last().buttons, Services::Buttons::Ok);
        QVERIFY(!nav.picturePicker());
        QCOMPARE(editor->answerBox().plainText(), key);

        // Back on the worksheet the button works again.
        editor->showWorksheet();
        editor->clipartAction()->trigger();
        QVERIFY(nav.picturePicker());
        delete editor;
        QVERIFY(s.unexpected().isEmpty());
    }
};

QTEST_MAIN(ClipArtEditorTest)
#include "clip_art_flow_test.moc"
