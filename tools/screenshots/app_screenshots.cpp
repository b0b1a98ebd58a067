#include "ScreenshotFolder.h"
#include "app/windows/AboutForm.h"
#include "app/windows/SplashBack.h"
#include "app/windows/TWSplash.h"
#include "app/windows/Title.h"
#include "app/windows/WizBack.h"
#include "support/FreshAppState.h"
#include "support/TestServices.h"

#include <QTest>

#include <memory>

// Pictures of the start-up windows, the main menu and the about box for looking at, written to the
// folder QUILLORA_SHOTS names (run under xvfb-run at the screen size wanted). The windows
// show the delivered pictures from a temporary application folder whose welcome was already
// shown, so nothing is written to a real one.
class AppScreenshots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        folder_ = screenshotFolder();
        QVERIFY2(!folder_.isEmpty(), "QUILLORA_SHOTS must name the folder for the pictures");
    }

    void init()
    {
        dir_ = std::make_unique<StartUpFixture>();
        QVERIFY(dir_->folder.ready());
        screensize::setOverride({}); // the real screen
    }

    void cleanup() { dir_.reset(); }

    void startUpWindows()
    {
        auto* backdrop = new SplashBack;
        backdrop->show();
        auto* splash = new TWSplash;
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        QTest::qWait(200);
        backdrop->grab().save(folder_ + QStringLiteral("/splashback.png"));
        splash->grab().save(folder_ + QStringLiteral("/twsplash.png"));
        delete splash;
        delete backdrop;

        auto* wizardBackdrop = new WizBack;
        wizardBackdrop->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizardBackdrop));
        QTest::qWait(200);
        wizardBackdrop->grab().save(folder_ + QStringLiteral("/wizback.png"));
        delete wizardBackdrop;
    }

    void mainMenuAndAbout()
    {
        TestServices s(TestServices::Framework::QtTest);
        auto* title = new Title;
        title->show();
        QVERIFY(QTest::qWaitForWindowExposed(title));
        QTest::qWait(200);
        title->grab().save(folder_ + QStringLiteral("/title.png"));

        auto* about = new AboutForm(title);
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QTest::qWait(200);
        about->grab().save(folder_ + QStringLiteral("/about.png"));
        delete title;
    }

private:
    QString folder_;
    std::unique_ptr<StartUpFixture> dir_;
};

QTEST_MAIN(AppScreenshots)
#include "app_screenshots.moc"
