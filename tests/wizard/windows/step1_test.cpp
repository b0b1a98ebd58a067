#include "app/AppState.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "wizard/windows/Step1.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class Step1Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        appState() = AppState{};
        appState().WorksheetKind = SheetKind::Cloze;
    }

    void firstOptionSelectedAndButtonsPlaced()
    {
        QWidget backdrop;
        auto* step = new Step1(&backdrop);
        QVERIFY(step->option(0)->isChecked());
        QCOMPARE(step->size(), QSize(586, 435)); // 8790 x 6525 twips
        auto* back = step->findChild<QPushButton*>(QStringLiteral("cmdBack"));
        auto* cont = step->findChild<QPushButton*>(QStringLiteral("cmdContinue"));
        QCOMPARE(back->geometry(), QRect(36, 376, 237, 47));
        // "Continue->" keeps the right margin that "<- Back" keeps on the left.
        QCOMPARE(step->width() - cont->geometry().right() - 1, back->x());
        QCOMPARE(cont->cursor().shape(), Qt::PointingHandCursor);
        // Centred on the (offscreen) screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(step->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(step->geometry().center().y() - screen.center().y()) <= 1);
    }

    void backAsksForTheMainMenu()
    {
        TestServices s(TestServices::Framework::QtTest);
        Step1 step;
        QSignalSpy menu(&step, &Step1::mainMenuWanted);
        QSignalSpy prep(&step, &Step1::preparationWanted);
        step.findChild<QPushButton*>(QStringLiteral("cmdBack"))->click();
        QCOMPARE(menu.count(), 1);
        QCOMPARE(prep.count(), 0);
        QVERIFY(s.unexpected().isEmpty());
    }

    void passageDialogOpensInPassagesListingRtf()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        Step1 step;
        QSignalSpy prep(&step, &Step1::preparationWanted);
        s->cancelDialog().chooseFile(folder.passage(QStringLiteral("fable.rtf")));

        step.findChild<QPushButton*>(QStringLiteral("cmdContinue"))->click(); // Cancel
        QCOMPARE(prep.count(), 0);
        QCOMPARE(appState().PassageSource, PassageOrigin::IncludedFile);
        QVERIFY(appState().SelectedFile.isEmpty());

        step.findChild<QPushButton*>(QStringLiteral("cmdContinue"))->click(); // OK
        QCOMPARE(prep.count(), 1);
        QCOMPARE(appState().SelectedFile, folder.passage(QStringLiteral("fable.rtf")));
        QCOMPARE(s->dialogFolders(), QStringList(2, folder.path(QStringLiteral("passages"))));
        QCOMPARE(s->dialogFilters().value(0), QStringLiteral("Worksheets (*.rtf)|*.rtf"));
        QCOMPARE(s->dialogTitles().value(0), QStringLiteral("Open a Saved Worksheet"));
        QVERIFY(s->messages().isEmpty());
        QVERIFY(s.unexpected().isEmpty());
    }

    void clipboardCancelComesBackWithTheClipboardOption()
    {
        TestServices s(TestServices::Framework::QtTest);
        QWidget backdrop;
        backdrop.show();
        auto* step = new Step1(&backdrop);
        step->show();
        step->option(1)->setChecked(true);
        QSignalSpy prep(step, &Step1::preparationWanted);

        s->answer(Services::Answer::Cancel);
        step->findChild<QPushButton*>(QStringLiteral("cmdContinue"))->click();

        QCOMPARE(prep.count(), 0);
        QVERIFY(step->isVisible());
        QVERIFY(backdrop.isVisible());
        QVERIFY(step->option(1)->isChecked());
        QCOMPARE(s->messages().size(), 1);
        QCOMPARE(s->messages()[0].title, QStringLiteral("Aquire your passage before continuing..."));
        QVERIFY(s->messages()[0].text.startsWith(
            QStringLiteral("Before continuing, you should copy your reading selection.")));
        QVERIFY(
            s->messages()[0].text.endsWith(QStringLiteral("DO NOT CLICK OK UNTIL YOU HAVE COPIED YOUR SELECTION!")));
        QCOMPARE(s->messages()[0].buttons, Services::Buttons::OkCancel);
        QVERIFY(s.unexpected().isEmpty());
    }

    void clipboardOkAsksForThePreparationScreenWithTheWizardHidden()
    {
        TestServices s(TestServices::Framework::QtTest);
        QWidget backdrop;
        backdrop.show();
        auto* step = new Step1(&backdrop);
        step->show();
        step->option(1)->setChecked(true);
        bool hiddenWhenAsked = false;
        connect(step, &Step1::preparationWanted, this,
                [&] { hiddenWhenAsked = !step->isVisible() && !backdrop.isVisible(); });
        s->answer(Services::Answer::Ok);
        step->findChild<QPushButton*>(QStringLiteral("cmdContinue"))->click();
        QVERIFY(hiddenWhenAsked);
        QCOMPARE(appState().PassageSource, PassageOrigin::Clipboard);
        QVERIFY(s.unexpected().isEmpty());
    }

    // The three option rows show yellow across their whole width, past the end of their text:
    // a button fills with the palette's Button role, which must carry the colour too.
    void optionRowsAreYellow()
    {
        TestServices s(TestServices::Framework::QtTest);
        Step1 step;
        step.show();
        QVERIFY(QTest::qWaitForWindowExposed(&step));
        for (int i = 0; i < 3; ++i) {
            QRadioButton* option = step.option(i);
            const QImage image = option->grab().toImage();
            const QPoint rightEnd(image.width() - 3, image.height() / 2);
            QCOMPARE(QColor(image.pixel(rightEnd)), QColor(255, 255, 128));
        }
        QVERIFY(s.unexpected().isEmpty());
    }

    void typedSourceAsksAtOnce()
    {
        TestServices s(TestServices::Framework::QtTest);
        Step1 step;
        step.option(2)->setChecked(true);
        QSignalSpy prep(&step, &Step1::preparationWanted);
        step.findChild<QPushButton*>(QStringLiteral("cmdContinue"))->click();
        QCOMPARE(prep.count(), 1);
        QCOMPARE(appState().PassageSource, PassageOrigin::Typed);
        QVERIFY(s->messages().isEmpty());
        QVERIFY(s.unexpected().isEmpty());
    }
};

QTEST_MAIN(Step1Test)
#include "step1_test.moc"
