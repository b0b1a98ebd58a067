#include "app/AppState.h"
#include "app/windows/Title.h"
#include "app/windows/WizBack.h"
#include "navigator/Navigator.h"
#include "support/ScreenFlow.h"
#include "support/TestServices.h"
#include "wizard/windows/Step1.h"
#include "wizard/windows/Step2CL.h"
#include "wizard/windows/Step2COMP.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The wizard's screens as the navigator opens and closes them.
class WizardFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FlowFixture> fixture;

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<FlowFixture>();
        QVERIFY(fixture->folder.ready());
        appState().WorksheetKind = SheetKind::Cloze;
    }
    void cleanup() { fixture.reset(); }

    void backFromTheSourceStepShowsTheMainMenu()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        nav.startWizard();
        QPointer<Step1> step = nav.passageSource();
        QPointer<WizBack> backdrop = nav.wizardBackdrop();
        QVERIFY(step && backdrop);
        QVERIFY(step->isVisible());
        QCOMPARE(step->parentWidget(), backdrop.data());
        click(step, "cmdBack");
        QTRY_VERIFY(!step && !backdrop);
        QVERIFY(nav.mainMenu());
        QVERIFY(nav.mainMenu()->isVisible());
        delete nav.mainMenu();
        QVERIFY(s.unexpected().isEmpty());
    }

    // Closing the source step itself (its close box) takes the backdrop with it: no window of
    // the program is left alone behind the backdrop, which takes no input.
    void closingTheSourceStepClosesTheBackdrop()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        nav.startWizard();
        QPointer<Step1> step = nav.passageSource();
        QPointer<WizBack> backdrop = nav.wizardBackdrop();
        QVERIFY(step && backdrop);
        step->close();
        QTRY_VERIFY(!step && !backdrop);
        QVERIFY(!nav.wizardBackdrop());
        QVERIFY(!nav.mainMenu());
        QVERIFY(s.unexpected().isEmpty());
    }

    void clipboardPassageThereAndBackAgain()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        nav.startWizard();
        QGuiApplication::clipboard()->setText(QStringLiteral("Frogs sing at night."));
        nav.passageSource()->option(1)->setChecked(true);
        QPointer<Step1> step = nav.passageSource();
        s->answer(Services::Answer::Ok);
        click(step, "cmdContinue");

        QPointer<Step2CL> screen = qobject_cast<Step2CL*>(nav.preparationScreen());
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        QTRY_VERIFY(!step && !nav.wizardBackdrop());
        QCOMPARE(screen->boxes().PrevBox.plainText(), QStringLiteral("Frogs sing at night."));

        // "<- Back": a new source step above a new backdrop; the screen and its passage go.
        click(screen, "cmdBack");
        QTRY_VERIFY(!screen);
        step = nav.passageSource();
        QVERIFY(step && step->isVisible());
        QVERIFY(nav.wizardBackdrop() && nav.wizardBackdrop()->isVisible());
        QVERIFY(step->option(0)->isChecked());

        // "Continue->" again takes the clipboard's current text.
        QGuiApplication::clipboard()->setText(QStringLiteral("Owls hunt at night."));
        step->option(1)->setChecked(true);
        s->answer(Services::Answer::Ok);
        click(step, "cmdContinue");
        screen = qobject_cast<Step2CL*>(nav.preparationScreen());
        QVERIFY(screen);
        QCOMPARE(screen->boxes().PrevBox.plainText(), QStringLiteral("Owls hunt at night."));
        QCOMPARE(screen->boxes().OrigBox.plainText(), QStringLiteral("Owls hunt at night."));
        delete screen;
        QVERIFY(s.unexpected().isEmpty());
    }

    void passageFileIsChosenAgainAfterBack()
    {
        TestServices s(TestServices::Framework::QtTest);
        appState().WorksheetKind = SheetKind::Comprehension;
        Navigator nav;
        nav.startWizard();
        s->chooseFile(fixture->folder.passage(QStringLiteral("fable.rtf")));
        click(nav.passageSource(), "cmdContinue");
        QPointer<QWidget> screen = nav.preparationScreen();
        QVERIFY(qobject_cast<Step2COMP*>(screen));
        click(screen, "cmdBack");
        QTRY_VERIFY(!screen);

        s->cancelDialog();
        QPointer<Step1> step = nav.passageSource();
        click(step, "cmdContinue");
        QVERIFY(!nav.preparationScreen());
        QVERIFY(step && step->isVisible());
        QCOMPARE(s->dialogTitles().size(), 2);
        delete nav.wizardBackdrop();
        QVERIFY(s.unexpected().isEmpty());
    }

    void unreadablePassageFileKeepsTheWizard()
    {
        TestServices s(TestServices::Framework::QtTest);
        Navigator nav;
        nav.startWizard();
        QPointer<Step1> step = nav.passageSource();
        s->chooseFile(fixture->folder.passage(QStringLiteral("notrtf.rtf"))).answer(Services::Answer::Ok);
        click(step, "cmdContinue");
        QCOMPARE(s->messageTexts(), QStringList{QStringLiteral("The passage file could not be opened: notrtf.rtf")});
        QVERIFY(!nav.preparationScreen());
        QTest::qWait(10);
        QVERIFY(step && step->isVisible());
        QVERIFY(nav.wizardBackdrop() && nav.wizardBackdrop()->isVisible());
        delete nav.wizardBackdrop();
        QVERIFY(s.unexpected().isEmpty());
    }
};

QTEST_MAIN(WizardFlowTest)
#include "wizard_flow_test.moc"
