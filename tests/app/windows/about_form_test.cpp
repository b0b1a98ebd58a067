#include "app/ScreenSize.h"
#include "app/windows/AboutForm.h"
#include "platform/AppFolder.h"
#include "support/Named.h"
#include "support/TestServices.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class AboutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        appfolder::setRoot(QStringLiteral(QUILLORA_SOURCE_DIR "/data"));
        screensize::setOverride(QSize(1024, 768));
    }

    void cleanup()
    {
        screensize::setOverride({});
        appfolder::setRoot({});
    }

    void look()
    {
        AboutForm about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Quillora"));
        QCOMPARE(about.size(), QSize(430, 434));
        QCOMPARE(about.pos(), QPoint(512 - 215, 384 - 217));
        QCOMPARE(about.palette().color(QPalette::Window), QColor(255, 128, 128));
        QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!about.windowIcon().isNull());
        QCOMPARE(named<QLabel>(about, "Picture1")->geometry(), QRect(0, 0, 431, 435));
        QVERIFY(!named<QLabel>(about, "Picture1")->pixmap().isNull());

        QCOMPARE(named<QLabel>(about, "lblProduct")->text(), QStringLiteral("Quillora"));
        QCOMPARE(named<QLabel>(about, "lblProduct")->font().pointSizeF(), 48.0);
        QCOMPARE(named<QLabel>(about, "lblProduct")->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QCOMPARE(named<QLabel>(about, "lblProduct")->y(), 14);
        QCOMPARE(named<QLabel>(about, "lblInvite")->text(),
                 QStringLiteral("For other great educational products, visit our web site at"));
        QCOMPARE(named<QLabel>(about, "lblInvite")->geometry(), QRect(36, 232, 359, 57));
        QCOMPARE(named<QLabel>(about, "lblWebSite")->text(), QStringLiteral("https://www.quillora.example/"));
        QCOMPARE(named<QLabel>(about, "lblWebSite")->geometry(), QRect(40, 280, 365, 29));
        QCOMPARE(named<QLabel>(about, "lblWebSite")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(named<QLabel>(about, "lblWebSite")->font().underline());
        QCOMPARE(named<QLabel>(about, "lblWebSite")->font().pointSizeF(), 15.75);
        QCOMPARE(named<QLabel>(about, "lblWebSite")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(named<QPushButton>(about, "cmdOK")->geometry(), QRect(140, 322, 151, 41));
        QCOMPARE(named<QPushButton>(about, "cmdOK")->font().pointSizeF(), 20.25);
        QCOMPARE(named<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version 1.01"));
        QCOMPARE(named<QLabel>(about, "lblVersion")->geometry(), QRect(6, 416, 105, 17));
    }

    void webLink()
    {
        TestServices box(TestServices::Framework::QtTest);
        AboutForm about;
        about.show();
        box->shellAnswer(Services::ShellResult::Failed);
        QTest::mouseClick(named<QLabel>(about, "lblWebSite"), Qt::LeftButton);
        QVERIFY(box->messages().isEmpty());

        box->shellAnswer(Services::ShellResult::NotFound).answer(Services::Answer::Ok);
        QTest::mouseClick(named<QLabel>(about, "lblWebSite"), Qt::LeftButton);
        QCOMPARE(box->messageTexts(), QStringList{QStringLiteral("Unable to connect to web site.")});
        QCOMPARE(box->shellTargets(), QStringList(2, QStringLiteral("https://www.quillora.example/index.htm")));
        QVERIFY(about.isVisible());
        QVERIFY(box.unexpected().isEmpty());
    }

    void okOrEscapeCloses_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("OK") << false;
        QTest::newRow("Escape") << true;
    }
    void okOrEscapeCloses()
    {
        QFETCH(bool, escape);
        QPointer<AboutForm> about = new AboutForm;
        about->show();
        if (escape) {
            about->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(about));
            QTest::keyClick(about, Qt::Key_Escape);
        } else {
            QTest::mouseClick(named<QPushButton>(about, "cmdOK"), Qt::LeftButton);
        }
        QTRY_VERIFY(about.isNull());
    }

    void closesWhenAnotherWindowOfTheProgramBecomesActive()
    {
        QWidget mainMenu;
        mainMenu.show();
        QPointer<AboutForm> about = new AboutForm(&mainMenu);
        about->show();
        about->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), about->windowHandle());

        // A box the about box opens itself does not close it.
        QPointer<QDialog> own = new QDialog(about);
        own->show();
        own->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), own->windowHandle());
        QVERIFY(!about.isNull());
        QVERIFY(about->isVisible());

        mainMenu.activateWindow();
        QTRY_VERIFY(about.isNull());
        QVERIFY(own.isNull());
    }
};

QTEST_MAIN(AboutTest)
#include "about_form_test.moc"
