#include "ScreenshotFolder.h"
#include "app/AppState.h"
#include "app/windows/WizBack.h"
#include "support/TestServices.h"
#include "wizard/windows/LessonForm.h"
#include "wizard/windows/PreparationScreen.h"
#include "wizard/windows/PreparationScreens.h"
#include "wizard/windows/QuestionPanel.h"
#include "wizard/windows/Step1.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

// Pictures of the wizard windows for looking at, written to the folder QUILLORA_SHOTS names (run
// under xvfb-run at the screen size wanted, with the real application folder).
class WizardScreenshots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        folder_ = screenshotFolder();
        QVERIFY2(!folder_.isEmpty(), "QUILLORA_SHOTS must name the folder for the pictures");
    }

    void step1()
    {
        auto* backdrop = new WizBack;
        backdrop->show();
        auto* step = new Step1(backdrop);
        step->show();
        QVERIFY(QTest::qWaitForWindowExposed(step));
        QTest::qWait(300);
        step->grab().save(folder_ + QStringLiteral("/step1.png"));
        // The step above its backdrop, as the screen shows them.
        QImage whole = backdrop->grab().toImage();
        QPainter painter(&whole);
        painter.drawPixmap(step->pos(), step->grab());
        painter.end();
        whole.save(folder_ + QStringLiteral("/step1-on-backdrop.png"));
        delete backdrop;
    }

    void preparationScreens()
    {
        const char* passage =
            "The Lantern Path\nEvery evening Mira carried a small lantern down the path to the pond. She counted "
            "the frogs, wrote their names in her notebook, and listened to the reeds whisper in the wind. "
            "One night the lantern went out, and she found that the stars were bright enough to lead her home.";
        QGuiApplication::clipboard()->setText(QString::fromLatin1(passage));
        const std::pair<SheetKind, const char*> screens[] = {{SheetKind::Cloze, "step2cl"},
                                                             {SheetKind::Proofreading, "step2ed"},
                                                             {SheetKind::Comprehension, "step2comp"}};
        for (const auto& [kind, name] : screens) {
            appState().WorksheetKind = kind;
            appState().PassageSource = PassageOrigin::Clipboard;
            PreparationScreen* screen = createPreparationScreen(kind);
            screen->show();
            QVERIFY(QTest::qWaitForWindowExposed(screen));
            QTest::qWait(200);
            screen->grab().save(folder_ + QStringLiteral("/%1.png").arg(QLatin1String(name)));
            if (kind == SheetKind::Cloze) {
                // The typed words' row in use and every check box on.
                if (auto* words = screen->findChild<QLineEdit*>(QStringLiteral("txtBlankWords")))
                    words->setText(QStringLiteral("lantern, frogs, the stars"));
                for (QCheckBox* box : screen->findChildren<QCheckBox*>())
                    box->setChecked(true);
                QTest::qWait(100);
                screen->grab().save(folder_ + QStringLiteral("/step2cl-checked.png"));
            }
            delete screen;
        }
    }

    // The comprehension screen's question panel in each of its modes, two questions on the
    // worksheet.
    void questionPanelModes()
    {
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("The garden grew all summer."));
        appState().WorksheetKind = SheetKind::Comprehension;
        appState().PassageSource = PassageOrigin::Clipboard;
        PreparationScreen* screen = createPreparationScreen(SheetKind::Comprehension);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        auto* panel = screen->findChild<QuestionPanel*>();
        QVERIFY(panel);
        panel->lists().List2()->setStringList({QStringLiteral("What is the main idea of this passage?"),
                                               QStringLiteral("Why did the garden grow so well this summer?")});
        const auto grab = [&](const char* mode) {
            QTest::qWait(200);
            screen->grab().save(folder_ + QStringLiteral("/step2comp-%1.png").arg(QLatin1String(mode)));
        };
        const auto press = [&](const char* name) {
            auto* button = screen->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY2(button, name);
            button->click();
        };
        grab("idle");
        press("cmdBankChoice");
        auto* bank = screen->findChild<QListView*>(QStringLiteral("List1"));
        QVERIFY(bank);
        bank->setCurrentIndex(bank->model()->index(1, 0));
        grab("picking");
        press("cmdCancelBank");
        press("cmdOwnQuestion");
        auto* own = screen->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(own);
        QTest::keyClicks(own, QStringLiteral("What would you have done in the gardener's place?"));
        grab("writing");
        delete screen;
    }

    void typingMode()
    {
        TestServices s(TestServices::Framework::QtTest);
        s->answer(Services::Answer::Ok);
        appState().WorksheetKind = SheetKind::Cloze;
        appState().PassageSource = PassageOrigin::Typed;
        PreparationScreen* screen = createPreparationScreen(SheetKind::Cloze);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QTRY_VERIFY(screen->optionFrame()->isHidden());
        QTest::qWait(200);
        screen->grab().save(folder_ + QStringLiteral("/typing.png"));
        delete screen;
    }

    void viewer()
    {
        LessonForm* form = LessonForm::open(SheetKind::Cloze);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::qWait(200);
        form->grab().save(folder_ + QStringLiteral("/lessonform.png"));
        delete form;
    }

private:
    QString folder_;
};

QTEST_MAIN(WizardScreenshots)
#include "wizard_screenshots.moc"
