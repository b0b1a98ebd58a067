#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/Settings.h"
#include "app/windows/SplashBack.h"
#include "app/windows/TWSplash.h"
#include "app/windows/Title.h"
#include "app/windows/WizBack.h"
#include "navigator/Navigator.h"
#include "support/FreshAppState.h"
#include "support/Named.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The start-up windows and the screen flow from the backdrop to the wizard.
class StartupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StartUpFixture> fixture;

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StartUpFixture>();
        QVERIFY(fixture->folder.ready());
    }

    void cleanup() { fixture.reset(); }

    void narrowScreenWarning_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("title"); // empty: no warning
        QTest::newRow("640x480") << QSize(640, 480) << QStringLiteral("9600");
        QTest::newRow("799 wide") << QSize(799, 600) << QStringLiteral("11985");
        QTest::newRow("800x600") << QSize(800, 600) << QString();
        QTest::newRow("1024x768") << QSize(1024, 768) << QString();
    }

    void narrowScreenWarning()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, title);
        screensize::setOverride(screen);
        TestServices box(TestServices::Framework::QtTest);
        if (!title.isEmpty())
            box->answer(Services::Answer::Ok);
        auto* back = new SplashBack;
        QSignalSpy ticks(back, &SplashBack::splashWanted);
        back->start();
        QCOMPARE(back->geometry(), QRect(QPoint(0, 0), screen));
        if (title.isEmpty()) {
            QVERIFY(box->messages().isEmpty());
        } else {
            QCOMPARE(box->messages().size(), 1);
            QCOMPARE(box->messages()[0].title, title);
            QCOMPARE(box->messages()[0].text, SplashBack::kNarrowScreenText);
            QCOMPARE(ticks.count(), 0); // the splash comes after the warning
        }
        QTRY_VERIFY(ticks.count() > 1); // the timer repeats
        back->close();
        QVERIFY(box.unexpected().isEmpty());
    }

    void splashLook()
    {
        TWSplash splash;
        QCOMPARE(splash.size(), QSize(512, 332));
        QCOMPARE(splash.pos(), QPoint((1024 - 512) / 2, (768 - 332) / 2));
        QCOMPARE(splash.palette().color(QPalette::Window), QColor(192, 255, 192));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    }

    void splashEndsOnceOnClickOrCharacterKey_data()
    {
        QTest::addColumn<int>("how"); // 0 click, 1 character key, 2 shift then click
        QTest::newRow("click") << 0;
        QTest::newRow("key") << 1;
        QTest::newRow("shift is no character") << 2;
    }

    void splashEndsOnceOnClickOrCharacterKey()
    {
        QFETCH(int, how);
        TWSplash splash;
        splash.show();
        QSignalSpy finished(&splash, &TWSplash::finished);
        if (how == 0) {
            QTest::mouseClick(&splash, Qt::LeftButton);
        } else if (how == 1) {
            QTest::keyClick(&splash, Qt::Key_A);
        } else {
            QTest::keyClick(&splash, Qt::Key_Shift);
            QCOMPARE(finished.count(), 0);
            QTest::mouseClick(&splash, Qt::LeftButton);
        }
        QCOMPARE(finished.count(), 1);
        QTest::mouseClick(&splash, Qt::LeftButton);
        QTest::keyClick(&splash, Qt::Key_B);
        QCOMPARE(finished.count(), 1);
    }

    void wizardBackdropLook()
    {
        screensize::setOverride(QSize(800, 600));
        WizBack back;
        QCOMPARE(back.geometry(), QRect(0, 0, 800, 600));
        QCOMPARE(named<QLabel>(back, "Picture1")->geometry(), QRect(0, 0, 800, 600));
        QVERIFY(!named<QLabel>(back, "Picture1")->pixmap().isNull());
        QCOMPARE(named<QLabel>(back, "Label1")->text(),
                 QStringLiteral("Follow the steps below to create your activity:"));
        QCOMPARE(named<QLabel>(back, "Label1")->geometry(), QRect(8, 6, 473, 35));
        QCOMPARE(named<QLabel>(back, "Label1")->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(named<QLabel>(back, "Label1")->font().pointSizeF(), 14.25);
        QVERIFY(back.testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void startUpToMainMenuAndOnToTheWizard()
    {
        TestServices box(TestServices::Framework::QtTest);
        Navigator navigator;
        navigator.start();
        QTRY_VERIFY(navigator.splash() != nullptr);
        QVERIFY(navigator.mainMenu() == nullptr);
        QTest::mouseClick(navigator.splash(), Qt::LeftButton);

        QVERIFY(navigator.mainMenu() != nullptr);
        QTRY_VERIFY(navigator.splash() == nullptr);
        QTRY_VERIFY(navigator.splashBackdrop() == nullptr);
        QVERIFY(navigator.mainMenu()->isVisible());

        QTest::mouseClick(named<QPushButton>(navigator.mainMenu(), "cmdProof"), Qt::LeftButton);
        QCOMPARE(int(appState().WorksheetKind), 2);
        QVERIFY(navigator.wizardBackdrop() != nullptr);
        QVERIFY(navigator.wizardBackdrop()->isVisible());
        QVERIFY(navigator.wizardBackdrop()->testAttribute(Qt::WA_QuitOnClose)); // keeps the program running
        QTRY_VERIFY(navigator.mainMenu() == nullptr);

        // Back to a fresh main menu, which reads the settings again.
        navigator.closeWizardBackdrop();
        navigator.showMainMenu();
        QVERIFY(navigator.mainMenu() != nullptr);
        QTRY_VERIFY(navigator.wizardBackdrop() == nullptr);
        QCOMPARE(navigator.mainMenu()->settingsLines.line(1), QStringLiteral("Quillora"));

        // Open Saved Worksheet cancelled: the main menu stays.
        box->cancelDialog();
        named<QAction>(navigator.mainMenu(), "tbOpen")->trigger();
        QVERIFY(navigator.mainMenu() != nullptr);
        navigator.mainMenu()->close();
        QVERIFY(box.unexpected().isEmpty());
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
