#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/Settings.h"
#include "app/WorksheetsFolder.h"
#include "app/windows/Title.h"
#include "platform/AppFolder.h"
#include "support/FreshAppState.h"
#include "support/Named.h"
#include "support/TestServices.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// The main menu on its own, over a temporary copy of the application folder.
class TitleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StartUpFixture> fixture;

    void writeSettings(const QByteArray& bytes) { QVERIFY(fixture->folder.writeSettings(bytes)); }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StartUpFixture>();
        QVERIFY(fixture->folder.ready());
    }

    void cleanup() { fixture.reset(); }

    void layoutFollowsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    void layoutFollowsTheScreen()
    {
        QFETCH(QSize, screen);
        screensize::setOverride(screen);
        TestServices box(TestServices::Framework::QtTest);
        Title title;
        const int w = screen.width(), h = screen.height();
        QCOMPARE(title.size(), screen);
        QCOMPARE(title.windowTitle(), QStringLiteral("Quillora"));
        QVERIFY(!(title.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!title.windowIcon().isNull());
        QCOMPARE(title.palette().color(QPalette::Window), QColor(Qt::white));

        const int toolbar = named<QToolBar>(title, "Toolbar1")->height();
        QVERIFY(toolbar > 32);
        QCOMPARE(named<QToolBar>(title, "Toolbar1")->geometry(), QRect(0, 0, w, toolbar));
        QCOMPARE(named<QLabel>(title, "Picture1")->geometry(), QRect(0, toolbar, w, h - toolbar));
        QVERIFY(!named<QLabel>(title, "Picture1")->pixmap().isNull());

        // 7215 x 630 twips; centred; tops at 0.55 of the height and 1.2 button heights apart.
        const QSize button(481, 42);
        const int left = (w - button.width()) / 2;
        QCOMPARE(named<QPushButton>(title, "cmdCloze")->geometry(), QRect(QPoint(left, qRound(0.55 * h)), button));
        QCOMPARE(named<QPushButton>(title, "cmdProof")->geometry(),
                 QRect(QPoint(left, qRound(0.55 * h + 1.2 * 42)), button));
        QCOMPARE(named<QPushButton>(title, "cmdComp")->geometry(),
                 QRect(QPoint(left, qRound(0.55 * h + 2.4 * 42)), button));
        for (QPushButton* b : {named<QPushButton>(title, "cmdCloze"), named<QPushButton>(title, "cmdProof"),
                               named<QPushButton>(title, "cmdComp")}) {
            QCOMPARE(b->font().family(), QStringLiteral("Times New Roman"));
            QCOMPARE(b->font().pointSizeF(), 21.75);
            QVERIFY(b->font().bold());
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(named<QPushButton>(title, "cmdCloze")->text(), QStringLiteral("Make a CLOZE Worksheet"));
        QCOMPARE(named<QPushButton>(title, "cmdProof")->text(), QStringLiteral("Make a Proofreading Worksheet"));
        QCOMPARE(named<QPushButton>(title, "cmdComp")->text(), QStringLiteral("Make a Comprehension Worksheet"));
        QCOMPARE(title.pathbox, fixture->folder.root());
        QVERIFY(box.unexpected().isEmpty());
    }

    void missingPictureLeavesTheBackground()
    {
        QVERIFY(QFile::remove(fixture->folder.path(QStringLiteral("images/quilloratitle.jpg"))));
        TestServices box(TestServices::Framework::QtTest);
        Title title;
        QVERIFY(named<QLabel>(title, "Picture1")->pixmap().isNull());
        QVERIFY(box->messages().isEmpty());
    }

    void toolbarButtons()
    {
        TestServices box(TestServices::Framework::QtTest);
        Title title;
        const QList<QAction*> actions = named<QToolBar>(title, "Toolbar1")->actions();
        QCOMPARE(actions.size(), 4);
        const QStringList captions{QStringLiteral("Open Saved Worksheet"), QStringLiteral("AutoClipArt Options"),
                                   QStringLiteral("About"), QStringLiteral("Quit")};
        const QStringList tips{QStringLiteral("Open a Saved Worksheet"), QStringLiteral("Change AutoClipArt Options"),
                               QStringLiteral("About Quillora (F1)"), QStringLiteral("Quit Quillora (Ctrl+Q)")};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(actions[i]->text(), captions[i]);
            QCOMPARE(actions[i]->toolTip(), tips[i]);
            QVERIFY(!actions[i]->icon().isNull());
        }
        QCOMPARE(named<QToolBar>(title, "Toolbar1")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

        QSignalSpy clipArt(&title, &Title::autoClipArtOptionsWanted);
        QSignalSpy about(&title, &Title::aboutWanted);
        QSignalSpy quit(&title, &Title::quitWanted);
        named<QAction>(title, "tbClipArt")->trigger();
        named<QAction>(title, "tbAbout")->trigger();
        QCOMPARE(clipArt.count(), 1);
        QCOMPARE(about.count(), 1);
        QCOMPARE(quit.count(), 0);
        QTest::mouseClick(named<QToolBar>(title, "Toolbar1")->widgetForAction(named<QAction>(title, "tbQuit")),
                          Qt::LeftButton);
        QCOMPARE(quit.count(), 1);

        // F1 tells about the program: the main menu has no directions.
        title.show();
        title.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&title));
        QTest::keyClick(&title, Qt::Key_F1);
        QCOMPARE(about.count(), 2);
    }

    void worksheetButtonsSetTheKind_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");
        QTest::newRow("CLOZE") << 0 << 1;
        QTest::newRow("proofreading") << 1 << 2;
        QTest::newRow("comprehension") << 2 << 3;
    }

    void worksheetButtonsSetTheKind()
    {
        QFETCH(int, index);
        QFETCH(int, kind);
        TestServices box(TestServices::Framework::QtTest);
        Title title;
        QSignalSpy wizard(&title, &Title::wizardWanted);
        QPushButton* buttons[] = {named<QPushButton>(title, "cmdCloze"), named<QPushButton>(title, "cmdProof"),
                                  named<QPushButton>(title, "cmdComp")};
        QTest::mouseClick(buttons[index], Qt::LeftButton);
        QCOMPARE(int(appState().WorksheetKind), kind);
        QCOMPARE(wizard.count(), 1);
    }

    void firstRunWelcomeAfterTheWindowIsUp()
    {
        writeSettings("Quillora\r\n1.01\r\n+++++\r\nnopic\r\n");
        TestServices box(TestServices::Framework::QtTest);
        box->answer(Services::Answer::Ok);
        {
            Title title;
            QVERIFY(box->messages().isEmpty());
            title.show();
            QTRY_COMPARE(box->messages().size(), 1);
            QCOMPARE(box->messages()[0].title, QStringLiteral("Thank you!"));
            QCOMPARE(title.settingsLines.line(3), QStringLiteral("*****"));
        }
        // A fresh main menu reads the file again; the welcome does not come back.
        Title again;
        again.show();
        QTest::qWait(20);
        QCOMPARE(box->messages().size(), 1);
        QVERIFY(box.unexpected().isEmpty());
    }

    void loadStepReadsSettingsAndMakesTheFolder()
    {
        writeSettings("Quillora\r\n1.01\r\n*****\r\npic3\r\n");
        TestServices box(TestServices::Framework::QtTest);
        QVERIFY(!QDir(fixture->folder.path(QStringLiteral("worksheets"))).exists());
        Title title;
        QVERIFY(QDir(fixture->folder.path(QStringLiteral("worksheets"))).exists());
        QVERIFY(appState().AutoClipArtEnabled);
        QCOMPARE(appState().AutoClipArtPath, fixture->folder.path(QStringLiteral("images/pic3s.jpg")));
        QCOMPARE(title.settingsLines.count(), 4);
    }

    void openSavedWorksheet()
    {
        TestServices box(TestServices::Framework::QtTest);
        Title title;
        QSignalSpy open(&title, &Title::openSavedWorksheetWanted);

        box->cancelDialog();
        named<QAction>(title, "tbOpen")->trigger();
        QCOMPARE(open.count(), 0);
        QCOMPARE(int(appState().WorksheetKind), 0);
        QCOMPARE(appState().SelectedFile, QString());

        const QString chosen = fixture->folder.path(QStringLiteral("worksheets/Frogs.rtf"));
        box->chooseFile(chosen);
        named<QAction>(title, "tbOpen")->trigger();
        QCOMPARE(open.count(), 1);
        QCOMPARE(open[0][0].toString(), chosen);
        QCOMPARE(appState().SelectedFile, chosen);
        QCOMPARE(int(appState().WorksheetKind), 99);

        QCOMPARE(box->dialogTitles(), QStringList(2, QStringLiteral("Open a Saved Worksheet")));
        QCOMPARE(box->dialogFilters().first(), QStringLiteral("Worksheets (*.rtf)|*.rtf"));
        QCOMPARE(box->dialogFolders().first(), appfolder::writablePath(worksheetsfolder::kRelativeName));
        QVERIFY(box.unexpected().isEmpty());
    }
};

QTEST_MAIN(TitleTest)
#include "title_test.moc"
