#include "app/AppState.h"
#include "app/WorksheetsFolder.h"
#include "app/windows/TWSplash.h"
#include "app/windows/Title.h"
#include "navigator/Navigator.h"
#include "platform/RichTextBox.h"
#include "support/FreshAppState.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "worksheet/windows/QuizForm.h"

#include <QFile>
#include <QPointer>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The program's start with a saved worksheet given on its command line: once the splash ends,
// the editor shows that worksheet as "Open Saved Worksheet" would; a file that cannot be opened
// gives the editor's message and then the main menu. The worksheets folder is made either way.
class NavigatorStartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshAppState> state;
    std::unique_ptr<TestAppFolder> folder;

private Q_SLOTS:
    void init()
    {
        state = std::make_unique<FreshAppState>();
        folder = std::make_unique<TestAppFolder>(TestAppFolder::kStartUpFiles | TestAppFolder::Part::Passages);
        QVERIFY(folder->ready());
        RichTextBox saved;
        saved.setPlainText(QStringLiteral("Spelling test, week 3.\nWrite each word twice."));
        QVERIFY(saved.saveRtfFile(folder->path(QStringLiteral("week 3.rtf"))));
        QVERIFY(folder->write(QStringLiteral("a folder.rtf/inside.txt"), "not a worksheet"));
        // Larger than any worksheet, and sparse: it takes no room on the disk.
        QFile huge(folder->path(QStringLiteral("huge.rtf")));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write("{\\rtf1 ") == 7 && huge.resize(qint64(3) << 30));
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(folder->path(QStringLiteral("pipe.rtf"))).constData(), 0600), 0);
#endif
    }
    void cleanup()
    {
        folder.reset();
        state.reset();
    }

    void splashLeadsToTheWorksheetOrTheMainMenu_data()
    {
        QTest::addColumn<QString>("file");    // relative to the test folder; empty: none given
        QTest::addColumn<QString>("message"); // how the message begins; empty: none, the editor opens
        QTest::newRow("no file") << QString() << QString();
        QTest::newRow("a saved worksheet") << QStringLiteral("week 3.rtf") << QString();
        QTest::newRow("not RTF") << QStringLiteral("passages/notrtf.rtf")
                                 << QStringLiteral("The worksheet could not be opened: notrtf.rtf\n");
        QTest::newRow("missing") << QStringLiteral("gone.rtf")
                                 << QStringLiteral("The worksheet could not be opened: gone.rtf\n");
        QTest::newRow("a folder") << QStringLiteral("a folder.rtf")
                                  << QStringLiteral("The worksheet could not be opened: a folder.rtf\n");
        // Refused before a byte is read: neither waits for ever nor fills the memory.
        QTest::newRow("too large") << QStringLiteral("huge.rtf")
                                   << QStringLiteral("The worksheet could not be opened: huge.rtf\n");
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe") << QStringLiteral("pipe.rtf")
                                << QStringLiteral("The worksheet could not be opened: pipe.rtf\n");
#endif
    }

    void splashLeadsToTheWorksheetOrTheMainMenu()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        const QString path = file.isEmpty() ? QString() : folder->path(file);
        const bool opens = !file.isEmpty() && message.isEmpty();
        TestServices s(TestServices::Framework::QtTest);
        if (!message.isEmpty())
            s->answer(Services::Answer::Ok);

        Navigator navigator;
        navigator.start(path);
        QTRY_VERIFY(navigator.splash() != nullptr);
        QVERIFY(!navigator.editor());
        QVERIFY(!navigator.mainMenu());
        QTest::mouseClick(navigator.splash(), Qt::LeftButton);

        QTRY_VERIFY(!navigator.splash());
        QTRY_VERIFY(!navigator.splashBackdrop());
        // Whichever window follows, the editor's dialogs can start in the worksheets folder.
        QVERIFY(worksheetsfolder::exists(folder->root()));
        if (opens) {
            QPointer<QuizForm> editor = navigator.editor();
            QVERIFY(editor);
            QVERIFY(editor->isVisible());
            QVERIFY(!navigator.mainMenu());
            QCOMPARE(editor->quizBox().plainText(), QStringLiteral("Spelling test, week 3.\nWrite each word twice."));
            QVERIFY(!editor->hasAnswerKey());
            QCOMPARE(appState().WorksheetKind, SheetKind::FromFile);
            QCOMPARE(appState().SelectedFile, path);
            QVERIFY(s->messages().isEmpty());
            delete editor.data();
        } else {
            QVERIFY(!navigator.editor());
            QPointer<Title> menu = navigator.mainMenu();
            QVERIFY(menu);
            QVERIFY(menu->isVisible());
            if (message.isEmpty()) {
                QVERIFY(s->messages().isEmpty());
            } else {
                QCOMPARE(s->messages().size(), 1);
                QVERIFY2(s->messages()[0].text.startsWith(message), qPrintable(s->messages()[0].text));
                QVERIFY(s->messages()[0].text.size() > message.size()); // with the reason
                QCOMPARE(s->messages()[0].title, QStringLiteral("Open a Saved Worksheet"));
            }
            delete menu.data();
        }
        QCOMPARE(s->pendingAnswers(), 0);
        QVERIFY(s.unexpected().isEmpty());
    }

    void backToTheMainMenuAfterAWorksheetOpenedAtStart()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator navigator;
        navigator.start(folder->path(QStringLiteral("week 3.rtf")));
        QTRY_VERIFY(navigator.splash() != nullptr);
        QTest::mouseClick(navigator.splash(), Qt::LeftButton);
        QPointer<QuizForm> editor = navigator.editor();
        QVERIFY(editor);
        Q_EMIT editor->mainMenuWanted();
        QVERIFY(navigator.mainMenu());
        QVERIFY(navigator.mainMenu()->isVisible());
        QTRY_VERIFY(!editor);
        delete navigator.mainMenu();
        QVERIFY(s.unexpected().isEmpty());
    }
};

QTEST_MAIN(NavigatorStartTest)
#include "navigator_start_test.moc"
