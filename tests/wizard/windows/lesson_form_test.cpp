#include "app/AppState.h"
#include "platform/Twips.h"
#include "platform/windows/RichTextView.h"
#include "support/PdfText.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "wizard/windows/LessonForm.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class LessonFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { appState() = AppState{}; }

    void looksAsDesigned()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        QPointer<LessonForm> form = LessonForm::open(SheetKind::Cloze);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Directions"));
        const QList<QAction*> menus = form->menuBar()->actions();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->text(), QStringLiteral("Options"));
        QCOMPARE(form->printAction()->text(), QStringLiteral("Print these directions"));
        QCOMPARE(form->closeAction()->text(), QStringLiteral("Close"));
        // Text without formatting of its own shows in Times New Roman 14.25 pt.
        QCOMPARE(form->directionBox().defaultCharFormat().fontPointSize(), 14.25);
        delete form;
        QVERIFY(s.unexpected().isEmpty());
    }

    void layoutAtTwoScreenSizes_data()
    {
        QTest::addColumn<QSize>("screenPx");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void layoutAtTwoScreenSizes()
    {
        QFETCH(QSize, screenPx);
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        std::unique_ptr<LessonForm> form(LessonForm::open(SheetKind::Comprehension));
        QVERIFY(form);
        const double w = twips::fromPx(screenPx.width()), h = twips::fromPx(screenPx.height());
        form->applyLayout(QSizeF(w, h));
        const QRect button = form->findChild<QPushButton*>(QStringLiteral("cmdContinue"))->geometry();
        QCOMPARE(button, twips::rect((w - 3795) / 2, h - 2.2 * 675, 3795, 675));
        QCOMPARE(form->directionView()->geometry(), twips::rect(150, 240, w - 300, h - 2.2 * 675 - 240 - 675 / 2.0));
        QVERIFY(s.unexpected().isEmpty());
    }

    void continueAndCloseEndTheViewer()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        QPointer<LessonForm> form = LessonForm::open(SheetKind::Cloze);
        QVERIFY(form);
        form->findChild<QPushButton*>(QStringLiteral("cmdContinue"))->click();
        QTRY_VERIFY(!form);
        form = LessonForm::open(SheetKind::Cloze);
        QVERIFY(form);
        form->closeAction()->trigger();
        QTRY_VERIFY(!form);
        QVERIFY(s.unexpected().isEmpty());
    }

    // Escape closes the viewer; its text cannot be typed into.
    void escapeClosesAndTheTextIsReadOnly()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        QPointer<LessonForm> form = LessonForm::open(SheetKind::Cloze);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        const QString before = form->directionBox().plainText();
        form->directionView()->setFocus();
        QTest::keyClicks(form->directionView(), QStringLiteral("xyz"));
        QTest::keyClick(form->directionView(), Qt::Key_Delete);
        QCOMPARE(form->directionBox().plainText(), before);
        QTest::keyClick(form->directionView(), Qt::Key_Escape);
        QTRY_VERIFY(!form);
        QVERIFY(s.unexpected().isEmpty());
    }

    void printTheDirections_data()
    {
        QTest::addColumn<bool>("selectionOnly");
        QTest::addColumn<bool>("expectAlpha");
        QTest::newRow("All, with text selected") << false << true;
        QTest::newRow("Selection") << true << false;
    }
    void printTheDirections()
    {
        QFETCH(bool, selectionOnly);
        QFETCH(bool, expectAlpha);
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        std::unique_ptr<LessonForm> form(LessonForm::open(SheetKind::Cloze));
        QVERIFY(form);
        RichTextBox& box = form->directionBox();
        const int bravo = box.plainText().indexOf(QStringLiteral("BRAVO"));
        QVERIFY(bravo > 0);
        box.select(bravo, 15);

        const QString pdf = folder.path(QStringLiteral("directions.pdf"));
        s->print(std::make_shared<QPdfWriter>(pdf), selectionOnly).answer(Services::Answer::Ok);
        form->printAction()->trigger();

        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("BRAVO paragraph")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("ALPHA paragraph")), expectAlpha);
        QCOMPARE(s->messages().size(), 1);
        QCOMPARE(s->messages()[0].title, QStringLiteral("Print Successful"));
        QCOMPARE(s->messages()[0].text, QStringLiteral("The directions have been sent to your printer."));
        QVERIFY(form->isVisible());
        QVERIFY(s.unexpected().isEmpty());
    }

    void cancelledPrintIsSilent()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        std::unique_ptr<LessonForm> form(LessonForm::open(SheetKind::Cloze));
        QVERIFY(form);
        s->cancelDialog();
        form->printAction()->trigger();
        QVERIFY(s->messages().isEmpty());
        QVERIFY(form->isVisible());
        QVERIFY(s.unexpected().isEmpty());
    }

    void destroyedWithTheFocusInItsText()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        QWidget screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        LessonForm* form = LessonForm::open(SheetKind::Comprehension, &screen);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->directionView()->setFocus();
        form->directionBox().select(3, 5);
        QTRY_VERIFY(form->directionView()->hasFocus());
        delete form; // the focus leaves the text as the window goes
        QVERIFY(s.unexpected().isEmpty());
    }

    void closesWhenAnotherProgramWindowBecomesActive()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        QWidget screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QPointer<LessonForm> form = LessonForm::open(SheetKind::Cloze, &screen);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form));

        // A dialog of its own does not count.
        auto* dialog = new QDialog(form);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QVERIFY(form);
        delete dialog;

        screen.activateWindow();
        QTRY_VERIFY(!form);
        QVERIFY(s.unexpected().isEmpty());
    }

    // "Help!" can be the click that activates the preparation screen: that activation reaches
    // the program after the viewer has opened, before the viewer ever had the focus.
    void lateActivationOfTheScreenBehindKeepsTheViewer()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        QWidget screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QPointer<LessonForm> form = LessonForm::open(SheetKind::Cloze, &screen);
        QVERIFY(form);
        Q_EMIT qGuiApp->focusWindowChanged(screen.windowHandle());
        QVERIFY(form);

        // Once the viewer has had the focus, the same activation closes it.
        QVERIFY(QTest::qWaitForWindowActive(form));
        screen.activateWindow();
        QTRY_VERIFY(!form);
        QVERIFY(s.unexpected().isEmpty());
    }
};

QTEST_MAIN(LessonFormTest)
#include "lesson_form_test.moc"
