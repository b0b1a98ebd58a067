#include "app/AppState.h"
#include "platform/Twips.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "transforms/QuestionBank.h"
#include "wizard/windows/PreparationScreens.h"
#include "wizard/windows/QuestionPanel.h"
#include "wizard/windows/Step2COMP.h"
#include "wizard/windows/WizardStyle.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using Answer = Services::Answer;

namespace {

// tests/data/wizard/compquestions.que, as the bank shows it.
const QStringList kGeneric = {QStringLiteral("What is the main idea of the passage?"),
                              QStringLiteral("Who is the most important character?"), QString(),
                              QStringLiteral("What happens last?")};
const QStringList kFableQuestions = {QStringLiteral("Where were the grapes?"),
                                     QStringLiteral("Why did the fox walk away?")};

// The controls of each mode, by object name.
const QStringList kIdleControls = {QStringLiteral("cmdBankChoice"), QStringLiteral("lblOr"),
                                   QStringLiteral("cmdOwnQuestion")};
const QStringList kPickingControls = {QStringLiteral("lblBankHint"), QStringLiteral("List1"),
                                      QStringLiteral("cmdCancelBank"), QStringLiteral("cmdAddBank")};
const QStringList kWritingControls = {QStringLiteral("lblOwnHint"), QStringLiteral("Text1"),
                                      QStringLiteral("cmdCancelOwn"), QStringLiteral("cmdAddOwn")};
const QStringList kAlwaysShown = {QStringLiteral("lblQuestionsHeading"), QStringLiteral("QuestionFrame"),
                                  QStringLiteral("List2"), QStringLiteral("cmdRemove")};

std::unique_ptr<Step2COMP> openScreen(PassageOrigin source, const QString& file = {})
{
    appState().WorksheetKind = SheetKind::Comprehension;
    appState().PassageSource = source;
    appState().SelectedFile = file;
    return std::unique_ptr<Step2COMP>(qobject_cast<Step2COMP*>(createPreparationScreen(SheetKind::Comprehension)));
}

QStringList entries(const QListView* view)
{
    return qobject_cast<const QStringListModel*>(view->model())->stringList();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class QuestionPanelTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestAppFolder> folder_;
    std::unique_ptr<Step2COMP> screen_;

    template <class T = QWidget> T* child(const char* name) const
    {
        T* w = screen_->findChild<T*>(QLatin1String(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QListView* List1() const { return child<QListView>("List1"); }
    QListView* List2() const { return child<QListView>("List2"); }
    QLineEdit* Text1() const { return child<QLineEdit>("Text1"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    void select(QListView* view, int row) const { view->setCurrentIndex(view->model()->index(row, 0)); }

    // A comprehension screen on a clipboard passage, in the test's application folder.
    void openClipboardScreen()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("The garden grew all summer."));
        screen_ = openScreen(PassageOrigin::Clipboard);
    }

    QStringList shownControls() const
    {
        QStringList shown;
        for (const QStringList* names : {&kIdleControls, &kPickingControls, &kWritingControls, &kAlwaysShown}) {
            for (const QString& name : *names) {
                if (child(name.toLatin1().constData())->isVisibleTo(screen_.get()))
                    shown << name;
            }
        }
        return shown;
    }

private Q_SLOTS:
    void init() { folder_ = std::make_unique<TestAppFolder>(); }

    void cleanup()
    {
        screen_.reset();
        folder_.reset();
    }

    void bankFollowsThePassageSource_data()
    {
        QTest::addColumn<PassageOrigin>("source");
        QTest::addColumn<QString>("passage");
        QTest::addColumn<bool>("withPassageQuestions");
        QTest::addColumn<QStringList>("bank");
        QTest::newRow("clipboard") << PassageOrigin::Clipboard << "fable.rtf" << true << kGeneric;
        QTest::newRow("typed") << PassageOrigin::Typed << "fable.rtf" << true << kGeneric;
        QTest::newRow("passage file with its questions")
            << PassageOrigin::IncludedFile << "fable.rtf" << true << kFableQuestions + kGeneric;
        QTest::newRow("passage file without questions")
            << PassageOrigin::IncludedFile << "fable.rtf" << false << kGeneric;
    }

    void bankFollowsThePassageSource()
    {
        QFETCH(PassageOrigin, source);
        QFETCH(QString, passage);
        QFETCH(bool, withPassageQuestions);
        QFETCH(QStringList, bank);
        TestServices s(TestServices::Framework::QtTest);
        if (withPassageQuestions)
            writeFile(folder_->passage(QStringLiteral("fable.que")),
                      "Where were the grapes?\r\nWhy did the fox walk away?\r\n");
        QGuiApplication::clipboard()->setText(QStringLiteral("Some copied text."));
        screen_ = openScreen(source, folder_->passage(passage));
        QCOMPARE(entries(List1()), bank);
        QCOMPARE(entries(List2()), QStringList());
        QCOMPARE(screen_->questions(), QStringList());
        QVERIFY(s->messages().isEmpty()); // the typed screen's hint comes later, once shown
        QVERIFY(s.unexpected().isEmpty());
    }

    void missingGenericQuestionsAreReportedOnce_data()
    {
        QTest::addColumn<PassageOrigin>("source");
        QTest::addColumn<QStringList>("bank");
        QTest::newRow("clipboard") << PassageOrigin::Clipboard << QStringList();
        QTest::newRow("passage file with its questions") << PassageOrigin::IncludedFile << kFableQuestions;
    }

    void missingGenericQuestionsAreReportedOnce()
    {
        QFETCH(PassageOrigin, source);
        QFETCH(QStringList, bank);
        QVERIFY(QFile::remove(folder_->path(QStringLiteral("compquestions.que"))));
        writeFile(folder_->passage(QStringLiteral("fable.que")),
                  "Where were the grapes?\r\nWhy did the fox walk away?");
        TestServices s(TestServices::Framework::QtTest);
        s->answer(Answer::Ok);
        QGuiApplication::clipboard()->setText(QStringLiteral("Some copied text."));
        screen_ = openScreen(source, folder_->passage(QStringLiteral("fable.rtf")));
        QVERIFY(screen_->isLoaded());
        QCOMPARE(s->messageTexts(), QStringList{kGenericQuestionsUnreadable});
        QCOMPARE(entries(List1()), bank);
        QVERIFY(s.unexpected().isEmpty());
    }

    void aQuestionFileThatIsNoFileOrTooLargeIsPassedOverWithAMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("over 1 MB") << "large"
                                   << "larger than 1 MB";
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe that would wait for ever") << "pipe"
                                                         << "not a regular file";
        QTest::newRow("a link to an endless device") << "device"
                                                     << "not a regular file";
#endif
    }

    void aQuestionFileThatIsNoFileOrTooLargeIsPassedOverWithAMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        const QString questions = folder_->passage(QStringLiteral("fable.que"));
        if (kind == QLatin1String("large"))
            writeFile(questions, QByteArray(1024 * 1024, '?') + "\r\n");
#ifdef Q_OS_UNIX
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(questions).constData(), 0600), 0);
        if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), questions));
#endif
        TestServices s(TestServices::Framework::QtTest);
        s->answer(Answer::Ok);
        screen_ = openScreen(PassageOrigin::IncludedFile, folder_->passage(QStringLiteral("fable.rtf")));
        QVERIFY(screen_->isLoaded());
        QCOMPARE(entries(List1()), kGeneric);
        QCOMPARE(s->messageTexts().size(), 1);
        QVERIFY2(s->messageTexts().first().contains(QStringLiteral("fable.que")),
                 qPrintable(s->messageTexts().first()));
        QVERIFY2(s->messageTexts().first().contains(says), qPrintable(s->messageTexts().first()));
        QVERIFY(s.unexpected().isEmpty());
    }

    void aPassageThatFailsToLoadGetsOnlyItsOwnMessage()
    {
        QVERIFY(QFile::remove(folder_->path(QStringLiteral("compquestions.que"))));
        TestServices s(TestServices::Framework::QtTest);
        s->answer(Answer::Ok);
        screen_ = openScreen(PassageOrigin::IncludedFile, folder_->passage(QStringLiteral("notrtf.rtf")));
        QVERIFY(!screen_->isLoaded());
        QCOMPARE(s->messageTexts().size(), 1);
        QVERIFY(s->messageTexts().first() != kGenericQuestionsUnreadable);
        QVERIFY(s.unexpected().isEmpty());
    }

    void controlsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("inQuestionFrame");
        auto row = [](const char* name, const char* text, int l, int t, int w, int h, double points,
                      bool inFrame = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << twips::rect(l, t, w, h)
                                << points << inFrame;
        };
        row("lblQuestionsHeading", "To create the questions for your reading comprehension worksheet:", 180, 240, 5265,
            795, 14.25);
        row("cmdBankChoice", "Select from a list of generic questions", 210, 1410, 5235, 765, 14.25);
        row("lblBankHint",
            "Select a comprehension question from the list below and click the ADD button to add it to your worksheet",
            180, 1200, 5235, 465, 9.75);
        row("List1", "", 180, 1740, 5295, 735, 9.75);
        row("cmdCancelBank", "Cancel", 210, 2460, 1725, 315, 9.75);
        row("cmdAddBank", "Add this question", 3750, 2460, 1725, 315, 9.75);
        row("lblOr", "<OR>", 2190, 2400, 1215, 375, 18);
        row("cmdOwnQuestion", "Write your own question", 270, 2940, 5235, 765, 14.25);
        row("lblOwnHint", "Type a comprehension question below and click the ADD button to add it to your worksheet.",
            240, 2400, 5235, 465, 9.75);
        row("Text1", "", 240, 2970, 5295, 405, 12);
        row("cmdCancelOwn", "Cancel", 270, 3360, 1725, 315, 9.75);
        row("cmdAddOwn", "Add this question", 3810, 3360, 1725, 315, 9.75);
        row("QuestionFrame", "Questions on this worksheet:", 120, 4920, 5415, 2145, 12);
        row("List2", "", 90, 420, 5235, 960, 9.75, true);
        row("cmdRemove", "Remove Question", 1680, 1590, 2355, 435, 12, true);
    }

    void controlsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, place);
        QFETCH(double, points);
        QFETCH(bool, inQuestionFrame);
        openClipboardScreen();
        QWidget* w = child(name.toLatin1().constData());
        QVERIFY(w);
        QWidget* optionFrame = screen_->optionFrame();
        QWidget* frame = inQuestionFrame ? child("QuestionFrame") : optionFrame;
        QCOMPARE(w->mapTo(frame, QPoint(0, 0)), place.topLeft());
        QCOMPARE(w->size(), place.size());
        // All texts in Times New Roman bold; the frame's caption is painted in its own font.
        if (name != QLatin1String("QuestionFrame")) {
            QCOMPARE(w->font().family(), QStringLiteral("Times New Roman"));
            QCOMPARE(w->font().pointSizeF(), points);
            QVERIFY(w->font().bold());
            QCOMPARE(w->font().underline(), name == QLatin1String("lblQuestionsHeading"));
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            QCOMPARE(label->text(), text);
            // The whole text shows inside the label: a wrapped text in all its lines, a one-line
            // text (the large "<OR>", in a box lower than its font's line) with all of its ink.
            const QFontMetrics metrics(label->font());
            if (label->wordWrap()) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(name));
            } else {
                QVERIFY2(metrics.horizontalAdvance(text) <= label->width(), qPrintable(name));
                QVERIFY2(metrics.tightBoundingRect(text).height() <= label->height(), qPrintable(name));
            }
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            QCOMPARE(b->text(), text);
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(text) < b->width(), qPrintable(name));
        } else if (auto* captioned = qobject_cast<CaptionFrame*>(w)) {
            QCOMPARE(captioned->caption(), text);
        }
    }

    void helpStaysClearOfThePanel()
    {
        openClipboardScreen();
        QWidget* optionFrame = screen_->optionFrame();
        auto* help = button("cmdHelp");
        QCOMPARE(help->geometry(), twips::rect(1830, 7200, 2355, 435));
        QCOMPARE(optionFrame->childAt(help->geometry().center()), help);
        QVERIFY(child("QuestionFrame")->geometry().bottom() < help->geometry().top());
    }

    void modesShowTheirControls_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("idle at load") << QStringList() << kIdleControls + kAlwaysShown;
        QTest::newRow("picking") << QStringList{"cmdBankChoice"} << kPickingControls + kAlwaysShown;
        QTest::newRow("picking cancelled")
            << QStringList{"cmdBankChoice", "cmdCancelBank"} << kIdleControls + kAlwaysShown;
        QTest::newRow("writing") << QStringList{"cmdOwnQuestion"} << kWritingControls + kAlwaysShown;
        QTest::newRow("writing cancelled")
            << QStringList{"cmdOwnQuestion", "cmdCancelOwn"} << kIdleControls + kAlwaysShown;
        QTest::newRow("writing after picking")
            << QStringList{"cmdBankChoice", "cmdCancelBank", "cmdOwnQuestion"} << kWritingControls + kAlwaysShown;
    }

    void modesShowTheirControls()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, shown);
        openClipboardScreen();
        screen_->show();
        for (const QString& name : clicks)
            button(name.toLatin1().constData())->click();
        QStringList actual = shownControls();
        actual.sort();
        shown.sort();
        QCOMPARE(actual, shown);
    }

    void addingABankQuestionMovesIt()
    {
        TestServices s(TestServices::Framework::QtTest);
        openClipboardScreen();
        screen_->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
        button("cmdBankChoice")->click();

        // A click on the empty entry selects it, and adding it does nothing.
        QListView* bank = List1();
        QTest::mouseClick(bank->viewport(), Qt::LeftButton, {}, bank->visualRect(bank->model()->index(2, 0)).center());
        QCOMPARE(bank->selectionModel()->selectedRows().value(0).row(), 2);
        button("cmdAddBank")->click();
        QVERIFY(s->messages().isEmpty());
        QCOMPARE(shownControls().contains(QStringLiteral("List1")), true);

        // No: nothing changes, the mode and the selection stay.
        QTest::mouseClick(bank->viewport(), Qt::LeftButton, {}, bank->visualRect(bank->model()->index(1, 0)).center());
        s->answer(Answer::No);
        button("cmdAddBank")->click();
        QCOMPARE(s->messageTexts(), QStringList{kAddQuestionConfirmation});
        QCOMPARE(entries(List1()), kGeneric);
        QCOMPARE(screen_->questions(), QStringList());
        QVERIFY(List1()->isVisible());
        QCOMPARE(bank->selectionModel()->selectedRows().value(0).row(), 1);

        s->answer(Answer::Yes);
        button("cmdAddBank")->click();
        QCOMPARE(screen_->questions(), QStringList{kGeneric[1]});
        QCOMPARE(entries(List2()), QStringList{kGeneric[1]});
        QCOMPARE(entries(List1()), (QStringList{kGeneric[0], kGeneric[2], kGeneric[3]}));
        QVERIFY(!List1()->isVisible());
        QVERIFY(button("cmdBankChoice")->isVisible());

        // The next pick starts with nothing selected.
        button("cmdBankChoice")->click();
        QVERIFY(List1()->selectionModel()->selectedRows().isEmpty());
        button("cmdAddBank")->click();
        QCOMPARE(s->messages().size(), 2);
        QVERIFY(s.unexpected().isEmpty());
    }

    void writingOwnQuestions()
    {
        TestServices s(TestServices::Framework::QtTest);
        openClipboardScreen();
        screen_->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));

        button("cmdOwnQuestion")->click();
        button("cmdAddOwn")->click(); // nothing typed: ignored
        QVERIFY(s->messages().isEmpty());
        QVERIFY(Text1()->isVisible());

        QTest::keyClicks(Text1(), QStringLiteral("How did the garden change?"));
        button("cmdCancelOwn")->click();
        QVERIFY(!Text1()->isVisible());
        button("cmdOwnQuestion")->click();
        QCOMPARE(Text1()->text(), QStringLiteral("How did the garden change?")); // kept over a cancel

        s->answer(Answer::No);
        button("cmdAddOwn")->click();
        QCOMPARE(screen_->questions(), QStringList());
        QCOMPARE(Text1()->text(), QStringLiteral("How did the garden change?"));
        QVERIFY(Text1()->isVisible());

        s->answer(Answer::Yes);
        button("cmdAddOwn")->click();
        QCOMPARE(screen_->questions(), QStringList{QStringLiteral("How did the garden change?")});
        QCOMPARE(Text1()->text(), QString());
        QVERIFY(!Text1()->isVisible());
        QCOMPARE(entries(List1()), kGeneric); // the bank is not touched

        // A bank question comes after it: the worksheet keeps the order of adding.
        button("cmdBankChoice")->click();
        select(List1(), 3);
        s->answer(Answer::Yes);
        button("cmdAddBank")->click();
        QCOMPARE(screen_->questions(), (QStringList{QStringLiteral("How did the garden change?"), kGeneric[3]}));
        QCOMPARE(s->messageTexts(), QStringList(3, kAddQuestionConfirmation));
        QVERIFY(s.unexpected().isEmpty());
    }

    // Enter in the question box adds the question as "Add this question" does, asking first.
    void enterAddsTheTypedQuestion_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("keypad Enter") << Qt::Key_Enter;
    }
    void enterAddsTheTypedQuestion()
    {
        QFETCH(Qt::Key, key);
        TestServices s(TestServices::Framework::QtTest);
        openClipboardScreen();
        screen_->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
        button("cmdOwnQuestion")->click();
        QTest::keyClicks(Text1(), QStringLiteral("Why did the fox wait?"));
        s->answer(Answer::No).answer(Answer::Yes);
        QTest::keyClick(Text1(), key);
        QCOMPARE(screen_->questions(), QStringList());
        QTest::keyClick(Text1(), key);
        QCOMPARE(screen_->questions(), QStringList{QStringLiteral("Why did the fox wait?")});
        QVERIFY(!Text1()->isVisible());
        QCOMPARE(s->messageTexts(), QStringList(2, kAddQuestionConfirmation));
        QVERIFY(s.unexpected().isEmpty());
    }

    void removingAQuestionReturnsItToTheBank()
    {
        TestServices s(TestServices::Framework::QtTest);
        openClipboardScreen();
        screen_->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
        const QString own = QStringLiteral("Mine?");
        button("cmdOwnQuestion")->click();
        QTest::keyClicks(Text1(), own);
        s->answer(Answer::Yes);
        button("cmdAddOwn")->click();
        button("cmdBankChoice")->click();
        select(List1(), 0);
        s->answer(Answer::Yes);
        button("cmdAddBank")->click();
        QCOMPARE(screen_->questions(), (QStringList{own, kGeneric[0]}));

        // Nothing selected.
        s->answer(Answer::Ok);
        button("cmdRemove")->click();
        QCOMPARE(s->messageTexts().last(), kRemoveNothingSelected);
        QCOMPARE(screen_->questions(), (QStringList{own, kGeneric[0]}));

        // No changes nothing.
        select(List2(), 0);
        s->answer(Answer::No);
        button("cmdRemove")->click();
        QCOMPARE(s->messageTexts().last(), kRemoveQuestionConfirmation);
        QCOMPARE(screen_->questions(), (QStringList{own, kGeneric[0]}));
        QCOMPARE(entries(List1()), kGeneric.mid(1));

        // The typed question joins the bank at its end, at once while picking.
        button("cmdBankChoice")->click();
        s->answer(Answer::Yes);
        button("cmdRemove")->click();
        QCOMPARE(screen_->questions(), QStringList{kGeneric[0]});
        QCOMPARE(entries(List1()), kGeneric.mid(1) + QStringList{own});
        QVERIFY(List1()->isVisible());

        // The selection went with the removed question.
        s->answer(Answer::Ok);
        button("cmdRemove")->click();
        QCOMPARE(s->messageTexts().last(), kRemoveNothingSelected);
        QCOMPARE(screen_->questions(), QStringList{kGeneric[0]});
        QCOMPARE(s->pendingAnswers(), 0);
        QVERIFY(s.unexpected().isEmpty());
    }

    // A question longer than the list is wide wraps onto more lines instead of running out of
    // sight; an empty entry still has a row of its own.
    void longQuestionsWrapInTheLists()
    {
        openClipboardScreen();
        screen_->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
        const QString longQuestion = QStringLiteral("Choose a word from the passage that you did not know. What do you "
                                                    "think it means? Which clues helped you?");
        auto* panel = screen_->findChild<QuestionPanel*>();
        panel->lists().setBank({QStringLiteral("Who?"), QString(), longQuestion});
        panel->lists().List2()->setStringList({longQuestion, QStringLiteral("Why?")});
        button("cmdBankChoice")->click();
        for (QListView* view : {List1(), List2()}) {
            view->doItemsLayout();
            const QAbstractItemModel* model = view->model();
            const QRect longRow = view->visualRect(model->index(model->rowCount() == 3 ? 2 : 0, 0));
            const QRect shortRow = view->visualRect(model->index(model->rowCount() == 3 ? 0 : 1, 0));
            QVERIFY(longRow.height() >= 2 * shortRow.height() - 2);
            QVERIFY(longRow.right() < view->viewport()->width());
            QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        }
        QCOMPARE(List1()->visualRect(List1()->model()->index(1, 0)).height(),
                 List1()->visualRect(List1()->model()->index(0, 0)).height());
    }
};

QTEST_MAIN(QuestionPanelTest)
#include "question_panel_test.moc"
