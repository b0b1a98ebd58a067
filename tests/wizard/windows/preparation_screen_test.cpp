#include "app/AppState.h"
#include "platform/AppFolder.h"
#include "platform/Twips.h"
#include "platform/windows/RichTextView.h"
#include "support/CliProcess.h"
#include "support/TallDocument.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "transforms/Readability.h"
#include "wizard/PassageLoad.h"
#include "wizard/windows/LessonForm.h"
#include "wizard/windows/PreparationScreens.h"
#include "wizard/windows/Step1.h"
#include "wizard/windows/Step2ED.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <cmath>
#include <memory>

namespace {
const QString kTypingText =
    QStringLiteral("Type your reading selection into the space provided. Don't worry about formatting (bold, center, "
                   "italics, etc.) just yet. You will have a chance to format your selection later. Click the "
                   "<Save Passage> button when you have finished typing.");
const QString kSavedText = QStringLiteral("Great! You are now ready to begin making your worksheet.");
const QString kUndoQuestion = QStringLiteral("Are you sure you want to undo your changes?");

// Owns a screen for the length of a test.
struct Screen {
    explicit Screen(PreparationScreen* s)
        : window(s)
    {
    }
    ~Screen() { delete window; }
    PreparationScreen* operator->() const { return window; }
    QWidget* child(const char* name) const { return window->findChild<QWidget*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }

    QPointer<PreparationScreen> window;
};

std::unique_ptr<Screen> openScreen(SheetKind kind, PassageOrigin source, const QString& file = {})
{
    appState().WorksheetKind = kind;
    appState().PassageSource = source;
    appState().SelectedFile = file;
    return std::make_unique<Screen>(createPreparationScreen(kind));
}

// "Continue->" on a passage source step, with the navigator's part done here: the screen of
// the kind is created, and dropped again when its passage could not be loaded.
std::unique_ptr<Screen> continueFrom(Step1& step)
{
    std::unique_ptr<Screen> screen;
    QObject::connect(&step, &Step1::preparationWanted, &step, [&] {
        screen = std::make_unique<Screen>(createPreparationScreen(appState().WorksheetKind));
        if (!screen->window->isLoaded())
            screen.reset();
    });
    step.findChild<QPushButton*>(QStringLiteral("cmdContinue"))->click();
    return screen;
}

std::optional<bool> boldAt(RichTextBox& box, int index)
{
    box.select(index, 1);
    return box.selectionFormat().bold;
}

bool anyBold(RichTextBox& box)
{
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                return true;
        }
    }
    return false;
}
} // namespace

class PreparationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        appState() = AppState{};
        // The program's own data files (the comprehension screen reads its question bank) unless
        // a test installs a folder of its own.
        appfolder::setRoot(QStringLiteral(QUILLORA_APP_DIR));
    }
    void cleanup() { appfolder::setRoot(QString()); }

    void eachKindGetsItsScreen_data()
    {
        QTest::addColumn<SheetKind>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("hasUndo");
        QTest::newRow("CLOZE") << SheetKind::Cloze << "Step2CL" << true;
        QTest::newRow("proofreading") << SheetKind::Proofreading << "Step2ED" << true;
        QTest::newRow("comprehension") << SheetKind::Comprehension << "Step2COMP" << false;
    }
    void eachKindGetsItsScreen()
    {
        QFETCH(SheetKind, kind);
        QFETCH(QString, className);
        QFETCH(bool, hasUndo);
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("Bees make honey.\nAnts dig tunnels."));
        appState().WorksheetKind = kind;
        Step1 step;
        step.option(1)->setChecked(true);
        s->answer(Services::Answer::Ok);
        const auto screen = continueFrom(step);
        QVERIFY(screen);
        QCOMPARE(QString::fromLatin1(screen->window->metaObject()->className()), className);
        QCOMPARE(screen->window->windowTitle(), QStringLiteral("Prepare your reading selection"));
        QCOMPARE((*screen)->boxes().PrevBox.plainText(), QStringLiteral("Bees make honey.\nAnts dig tunnels."));
        QCOMPARE((*screen)->boxes().OrigBox.plainText(), QStringLiteral("Bees make honey.\nAnts dig tunnels."));
        QVERIFY(!anyBold((*screen)->boxes().PrevBox));
        QCOMPARE(screen->button("cmdUndo") != nullptr, hasUndo);
        QVERIFY(screen->button("cmdHelp"));
        QVERIFY(screen->button("cmdMake")->isEnabled());
        // PrevBox is shown and editable; OrigBox has no view at all.
        auto* view = screen->window->findChild<RichTextView*>(QStringLiteral("PrevBox"));
        QVERIFY(view && !view->isReadOnly());
        QCOMPARE(view->box(), &(*screen)->boxes().PrevBox);
        QCOMPARE(screen->window->findChildren<RichTextView*>().size(), 1);
        QVERIFY(s.unexpected().isEmpty());
    }

    void passageFileWithBoldArrivesInBothBoxes()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        appState().WorksheetKind = SheetKind::Proofreading;
        Step1 step;
        s->chooseFile(folder.passage(QStringLiteral("fable.rtf")));
        const auto screen = continueFrom(step);
        QVERIFY(screen);
        QVERIFY(qobject_cast<Step2ED*>(screen->window));
        for (RichTextBox* box : {&(*screen)->boxes().PrevBox, &(*screen)->boxes().OrigBox}) {
            const QString text = box->plainText();
            QVERIFY2(text.startsWith(QStringLiteral("The Fox and the Grapes")), qPrintable(text));
            QCOMPARE(boldAt(*box, text.indexOf(QStringLiteral("grapes"))), true);
            QCOMPARE(boldAt(*box, text.indexOf(QStringLiteral("hungry"))), false);
        }
        QVERIFY(s->messages().isEmpty());
        QVERIFY(s.unexpected().isEmpty());
    }

    void unreadablePassageFileKeepsStep1()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        appState().WorksheetKind = SheetKind::Cloze;
        Step1 step;
        s->chooseFile(folder.passage(QStringLiteral("notrtf.rtf"))).answer(Services::Answer::Ok);
        QVERIFY(!continueFrom(step));
        QCOMPARE(s->messageTexts(), QStringList{QStringLiteral("The passage file could not be opened: notrtf.rtf")});
        QVERIFY(s.unexpected().isEmpty());
    }

    void passageOverTenMegabytesKeepsStep1()
    {
        TestAppFolder folder;
        QFile big(folder.passage(QStringLiteral("big.rtf")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write("{\\rtf1 " + QByteArray(10 * 1024 * 1024, 'a') + "}");
        big.close();
        TestServices s(TestServices::Framework::QtTest);
        appState().WorksheetKind = SheetKind::Proofreading;
        Step1 step;
        s->chooseFile(big.fileName()).answer(Services::Answer::Ok);
        QVERIFY(!continueFrom(step));
        QCOMPARE(s->messageTexts(),
                 QStringList{QStringLiteral("This passage is too long: passages of up to 10 MB can be used.")});
        QVERIFY(s.unexpected().isEmpty());
    }

    // A passage with more lines than a window can hold stays out and the teacher is told why,
    // instead of the screen's passage holding the window for good; a file's reading she cancels
    // stays out and tells nothing. Either way Step1 stays.
    void passagesThatStayOutKeepStep1_data()
    {
        QTest::addColumn<bool>("fromClipboard");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<QStringList>("shown");
        const QStringList tooMany{passageload::kTooManyLinesText};
        QTest::newRow("a file of too many lines") << false << 0 << tooMany;
        QTest::newRow("a clipboard of too many lines") << true << 0 << tooMany;
        QTest::newRow("a file's reading cancelled") << false << 2 << QStringList{};
    }
    void passagesThatStayOutKeepStep1()
    {
        QFETCH(bool, fromClipboard);
        QFETCH(int, cancelAt);
        QFETCH(QStringList, shown);
        TestAppFolder folder;
        const QString tall = folder.passage(QStringLiteral("tall.rtf"));
        QVERIFY(writeTooTallToShow(tall));
        QGuiApplication::clipboard()->setText(QString(1'800'000, u'\n'));
        TestServices s(TestServices::Framework::QtTest);
        appState().WorksheetKind = SheetKind::Cloze;
        Step1 step;
        if (fromClipboard) {
            step.option(1)->setChecked(true);
            s->answer(Services::Answer::Ok); // the copy instruction
        } else {
            s->chooseFile(tall);
        }
        if (cancelAt > 0)
            s->cancelProgressAt(cancelAt);
        if (!shown.isEmpty())
            s->answer(Services::Answer::Ok);
        QVERIFY(!continueFrom(step));
        QStringList told = s->messageTexts();
        if (fromClipboard)
            told.removeFirst();
        QCOMPARE(told, shown);
        if (cancelAt > 0) {
            QCOMPARE(s->progressRuns().size(), 1);
            QCOMPARE(s->progressRuns()[0].what, passageload::kOpeningText);
        }
        QVERIFY(s.unexpected().isEmpty());
    }

    void typingModeThenSavePassage()
    {
        TestServices s(TestServices::Framework::QtTest);
        const auto screen = openScreen(SheetKind::Cloze, PassageOrigin::Typed);
        QVERIFY((*screen)->isTyping());
        s->answer(Services::Answer::Ok);
        screen->window->show();
        QTRY_VERIFY(!screen->child("OptionFrame")->isVisible());
        QCOMPARE(s->messageTexts(), QStringList{kTypingText});
        QVERIFY(screen->child("SaveFrame")->isVisible());
        QVERIFY(!screen->button("cmdHelp")->isVisible());
        QVERIFY(!screen->button("cmdUndo")->isVisible());
        QVERIFY(!screen->button("cmdMake")->isEnabled());
        QVERIFY(screen->button("cmdBack")->isEnabled());
        QCOMPARE((*screen)->boxes().PrevBox.selectionStart(), 0);

        auto* view = screen->window->findChild<RichTextView*>(QStringLiteral("PrevBox"));
        QTest::keyClicks(view, QStringLiteral("Our class garden grew tall."));
        QCOMPARE((*screen)->boxes().OrigBox.plainText(), QString()); // nothing is saved before the button

        s->answer(Services::Answer::Ok);
        screen->button("cmdSave")->click();
        QCOMPARE((*screen)->boxes().OrigBox.plainText(), QStringLiteral("Our class garden grew tall."));
        QCOMPARE((*screen)->boxes().PrevBox.plainText(), QStringLiteral("Our class garden grew tall."));
        QCOMPARE(s->messageTexts().last(), kSavedText);
        QVERIFY(screen->child("OptionFrame")->isVisible());
        QVERIFY(!screen->child("SaveFrame")->isVisible());
        QVERIFY(screen->button("cmdMake")->isEnabled());
        QVERIFY(!(*screen)->isTyping());
        QVERIFY(s.unexpected().isEmpty());
    }

    // Under the passage, every screen shows its reading level, measured again once the passage
    // has changed: after typing and after an option, whose "Go!" and the tool's flag leave the
    // figures that quillora-cli --dump reports.
    void readingLevelFollowsThePassage_data()
    {
        QTest::addColumn<SheetKind>("kind");
        QTest::addColumn<QString>("go");   // the option's "Go!", empty: the screen has none
        QTest::addColumn<QString>("list"); // the option's list and the entry chosen in it
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("tool"); // the same press in quillora-cli
        // Blanks count as words of one syllable; without its full stops the passage is one sentence.
        QTest::newRow("CLOZE") << SheetKind::Cloze << "cmdGoLongWords"
                               << "CLCombo2"
                               << "5" << QStringList{"cloze", "--blank-long", "5"};
        QTest::newRow("proofreading") << SheetKind::Proofreading << "RemoveAllPunctuationGo" << QString() << QString()
                                      << QStringList{"proofreading", "--remove-punctuation"};
        QTest::newRow("comprehension") << SheetKind::Comprehension << QString() << QString() << QString()
                                       << QStringList();
    }
    void readingLevelFollowsThePassage()
    {
        QFETCH(SheetKind, kind);
        QFETCH(QString, go);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(QStringList, tool);
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("The cat sat on the mat."));
        const auto screen = openScreen(kind, PassageOrigin::Clipboard);
        auto* level = screen->window->findChild<QLabel*>(QStringLiteral("lblReadability"));
        QVERIFY(level);
        QCOMPARE(level->text(), QStringLiteral("6 words, 1 sentence, reading ease 116, grade -1.4"));
        QCOMPARE(level->parentWidget(), screen->child("PreviewFrame"));
        QCOMPARE(level->geometry(), twips::rect((*screen)->layout().readability));
        QVERIFY(level->geometry().top() > screen->child("PrevBox")->geometry().bottom());
        QVERIFY(level->geometry().bottom() < screen->child("PreviewFrame")->height());

        auto* view = screen->window->findChild<RichTextView*>(QStringLiteral("PrevBox"));
        (*screen)->boxes().PrevBox.setCaret((*screen)->boxes().PrevBox.length());
        QTest::keyClicks(view, QStringLiteral(" It was a wonderful afternoon."));
        QTRY_COMPARE(level->text(), readabilityLine(readabilityOf((*screen)->boxes().PrevBox.plainText())));
        QVERIFY(level->text().startsWith(QStringLiteral("11 words, 2 sentences")));

        if (!go.isEmpty()) {
            const QString typed = (*screen)->boxes().PrevBox.plainText();
            const QString before = level->text();
            if (!list.isEmpty())
                screen->window->findChild<QComboBox*>(list)->setCurrentText(entry);
            QTest::mouseClick(screen->button(qPrintable(go)), Qt::LeftButton);
            QTRY_VERIFY(level->text() != before);

            const CliRun run = runCli(tool << QStringLiteral("--dump"), typed.toUtf8());
            QCOMPARE(run.exitCode, 0);
            const QJsonObject dumped = QJsonDocument::fromJson(run.out).object().value(u"readability").toObject();
            const Readability r{dumped.value(u"words").toInt(), dumped.value(u"sentences").toInt(),
                                dumped.value(u"syllables").toInt()};
            QCOMPARE(level->text(), readabilityLine(r));
            QVERIFY(std::abs(dumped.value(u"readingEase").toDouble() - r.readingEase()) <= 0.05 + 1e-9);
        }
        QVERIFY(s.unexpected().isEmpty());
    }

    // Typing in the passage box can be undone and redone; an option press or "Undo All Changes"
    // starts a fresh history.
    void undoAndRedoTyping()
    {
        TestServices s(TestServices::Framework::QtTest);
        const auto screen = openScreen(SheetKind::Cloze, PassageOrigin::Typed);
        s->answer(Services::Answer::Ok);
        screen->window->show();
        QTRY_VERIFY(screen->child("SaveFrame")->isVisible());
        RichTextBox& prev = (*screen)->boxes().PrevBox;
        auto* view = screen->window->findChild<RichTextView*>(QStringLiteral("PrevBox"));
        const QString typed = QStringLiteral("Owls hunt at night.");
        QTest::keyClicks(view, typed);
        QCOMPARE(prev.plainText(), typed);
        for (int i = 0; i < 30 && !prev.plainText().isEmpty(); ++i)
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(prev.plainText(), QString());
        for (int i = 0; i < 30 && prev.plainText() != typed; ++i)
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(prev.plainText(), typed);

        s->answer(Services::Answer::Ok);
        screen->button("cmdSave")->click();
        auto* everyNth = screen->window->findChild<QComboBox*>(QStringLiteral("CLCombo1"));
        everyNth->setCurrentText(QStringLiteral("2nd"));
        screen->button("cmdGoEveryNth")->click();
        const QString blanked = prev.plainText();
        QVERIFY(blanked != typed);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(prev.plainText(), blanked);

        s->answer(Services::Answer::Yes);
        screen->button("cmdUndo")->click();
        QCOMPARE(prev.plainText(), typed);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(prev.plainText(), typed);
        QVERIFY(s.unexpected().isEmpty());
    }

    void savePassageWithNothingTyped()
    {
        TestServices s(TestServices::Framework::QtTest);
        const auto screen = openScreen(SheetKind::Comprehension, PassageOrigin::Typed);
        s->answer(Services::Answer::Ok).answer(Services::Answer::Ok);
        screen->window->show();
        QTRY_VERIFY(screen->child("SaveFrame")->isVisible());
        screen->button("cmdSave")->click();
        QCOMPARE((*screen)->boxes().PrevBox.plainText(), QString());
        QCOMPARE((*screen)->boxes().OrigBox.plainText(), QString());
        QVERIFY(screen->button("cmdMake")->isEnabled());
        QCOMPARE(s->messageTexts(), (QStringList{kTypingText, kSavedText}));
        QVERIFY(s.unexpected().isEmpty());
    }

    void backThenContinueLoadsTheClipboardAfresh()
    {
        TestServices s(TestServices::Framework::QtTest);
        appState().WorksheetKind = SheetKind::Cloze;
        QGuiApplication::clipboard()->setText(QStringLiteral("The first passage."));
        auto step = std::make_unique<Step1>();
        step->option(1)->setChecked(true);
        s->answer(Services::Answer::Ok);
        auto screen = continueFrom(*step);
        QVERIFY(screen);
        (*screen)->boxes().PrevBox.setPlainText(QStringLiteral("The _____ passage."));

        QSignalSpy back(screen->window, &PreparationScreen::backWanted);
        screen->button("cmdBack")->click();
        QCOMPARE(back.count(), 1);
        screen.reset();

        QGuiApplication::clipboard()->setText(QStringLiteral("A second passage."));
        step = std::make_unique<Step1>();
        QVERIFY(step->option(0)->isChecked()); // a new step starts on the first option
        step->option(1)->setChecked(true);
        s->answer(Services::Answer::Ok);
        screen = continueFrom(*step);
        QVERIFY(screen);
        QCOMPARE((*screen)->boxes().PrevBox.plainText(), QStringLiteral("A second passage."));
        QCOMPARE((*screen)->boxes().OrigBox.plainText(), QStringLiteral("A second passage."));
        QVERIFY(s.unexpected().isEmpty());
    }

    void undoAfterChangesRestoresThePassage()
    {
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("One two three four."));
        const auto screen = openScreen(SheetKind::Cloze, PassageOrigin::Clipboard);
        PassageBoxes& boxes = (*screen)->boxes();
        // Two options have run: words blanked in PrevBox, marked bold in OrigBox.
        boxes.PrevBox.setPlainText(QStringLiteral("One ___ three ____."));
        boxes.OrigBox.setBold(4, 3, true);
        boxes.OrigBox.setBold(14, 4, true);

        s->answer(Services::Answer::No);
        screen->button("cmdUndo")->click();
        QCOMPARE(boxes.PrevBox.plainText(), QStringLiteral("One ___ three ____."));
        QCOMPARE(boldAt(boxes.OrigBox, 4), true);

        s->answer(Services::Answer::Yes);
        screen->button("cmdUndo")->click();
        QCOMPARE(boxes.PrevBox.plainText(), QStringLiteral("One two three four."));
        QVERIFY(!anyBold(boxes.OrigBox));
        QVERIFY(!anyBold(boxes.PrevBox));
        QCOMPARE(s->messages().size(), 2);
        QCOMPARE(s->messages()[0].text, kUndoQuestion);
        QCOMPARE(s->messages()[0].buttons, Services::Buttons::YesNo);
        QVERIFY(s.unexpected().isEmpty());
    }

    // Undo gives PrevBox the passage back in its own formats, and takes every bold off OrigBox,
    // the passage's own too.
    void undoGivesThePassageBackInItsFormats()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        const auto screen = openScreen(SheetKind::Proofreading, PassageOrigin::IncludedFile,
                                       folder.passage(QStringLiteral("fable.rtf")));
        QVERIFY((*screen)->isLoaded());
        PassageBoxes& boxes = (*screen)->boxes();
        const QString loaded = boxes.OrigBox.plainText();
        QCOMPARE(boldAt(boxes.PrevBox, 0), true);

        s->answer(Services::Answer::Yes);
        screen->button("cmdUndo")->click();
        QCOMPARE(boxes.PrevBox.plainText(), loaded);
        QCOMPARE(boxes.OrigBox.plainText(), loaded);
        QVERIFY(!anyBold(boxes.OrigBox));
        QCOMPARE(boldAt(boxes.PrevBox, 0), true);
        boxes.PrevBox.select(int(loaded.indexOf(QStringLiteral("fox"))), 3);
        QCOMPARE(boxes.PrevBox.selectionFormat().italic, std::optional(true));
        QVERIFY(s.unexpected().isEmpty());
    }

    void layoutFollowsTheScreenSize_data()
    {
        QTest::addColumn<SheetKind>("kind");
        QTest::addColumn<QSize>("screenPx");
        QTest::addColumn<int>("optionLeft");
        QTest::newRow("CLOZE 1024x768") << SheetKind::Cloze << QSize(1024, 768) << 90;
        QTest::newRow("CLOZE 800x600") << SheetKind::Cloze << QSize(800, 600) << 90;
        QTest::newRow("proofreading 1280x1024") << SheetKind::Proofreading << QSize(1280, 1024) << 180;
        QTest::newRow("comprehension 800x600") << SheetKind::Comprehension << QSize(800, 600) << 90;
    }
    void layoutFollowsTheScreenSize()
    {
        QFETCH(SheetKind, kind);
        QFETCH(QSize, screenPx);
        QFETCH(int, optionLeft);
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("Text."));
        const auto screen = openScreen(kind, PassageOrigin::Clipboard);
        (*screen)->applyLayout(QSizeF(twips::fromPx(screenPx.width()), twips::fromPx(screenPx.height())));

        QCOMPARE(screen->window->size(), screenPx);
        const QRect preview = screen->child("PreviewFrame")->geometry();
        QCOMPARE(preview.x(), twips::toPx(twips::fromPx(screenPx.width()) - optionLeft - 5565));
        QCOMPARE(preview.size(), twips::size(5565, 5925));
        QCOMPARE(preview.y(), screen->child("OptionFrame")->y());
        QCOMPARE(screen->child("OptionFrame")->x(), twips::toPx(optionLeft));
        QCOMPARE(screen->child("SaveFrame")->x(), twips::toPx(optionLeft));
        const QRect back = screen->button("cmdBack")->geometry();
        const QRect make = screen->button("cmdMake")->geometry();
        QCOMPARE(back.x(), preview.x());
        QVERIFY(qAbs((make.x() + make.width()) - (preview.x() + preview.width())) <= 1);
        QCOMPARE(back.y(), twips::toPx(6450));
        QCOMPARE(screen->child("NoteLabel")->x(), preview.x());
        QCOMPARE(screen->child("PrevBox")->geometry(), twips::rect(210, 300, 5145, 5325));
        QVERIFY(s.unexpected().isEmpty());
    }

    void helpShowsTheDirectionsOfTheKind_data()
    {
        QTest::addColumn<SheetKind>("kind");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("byF1");
        for (const bool byF1 : {false, true}) {
            const char* how = byF1 ? "F1" : "Help!";
            QTest::addRow("CLOZE, %s", how) << SheetKind::Cloze << "CLOZE and proofreading directions" << byF1;
            QTest::addRow("proofreading, %s", how)
                << SheetKind::Proofreading << "CLOZE and proofreading directions" << byF1;
            QTest::addRow("comprehension, %s", how) << SheetKind::Comprehension << "Comprehension directions" << byF1;
        }
    }
    void helpShowsTheDirectionsOfTheKind()
    {
        QFETCH(SheetKind, kind);
        QFETCH(QString, heading);
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("Text."));
        QFETCH(bool, byF1);
        const auto screen = openScreen(kind, PassageOrigin::Clipboard);
        screen->window->show();
        if (byF1) {
            screen->window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(screen->window));
            QTest::keyClick(screen->window, Qt::Key_F1);
        } else {
            screen->button("cmdHelp")->click();
        }
        auto* viewer = screen->window->findChild<LessonForm*>();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY2(viewer->directionBox().plainText().contains(heading), qPrintable(viewer->directionBox().plainText()));
        QVERIFY(!viewer->directionBox().plainText().contains(
            kind == SheetKind::Comprehension ? QStringLiteral("CLOZE") : QStringLiteral("Comprehension")));
        QVERIFY(s->messages().isEmpty());
        QVERIFY(s.unexpected().isEmpty());
    }

    void missingHelpShowsAMessageAndNoViewer()
    {
        TestAppFolder folder({TestAppFolder::Part::Questions, TestAppFolder::Part::Passages}); // no help documents
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("Text."));
        const auto screen = openScreen(SheetKind::Cloze, PassageOrigin::Clipboard);
        s->answer(Services::Answer::Ok);
        screen->button("cmdHelp")->click();
        QVERIFY(!screen->window->findChild<LessonForm*>());
        QCOMPARE(s->messageTexts(), QStringList{QStringLiteral("The directions file could not be found.")});
        QVERIFY(s.unexpected().isEmpty());
    }

    void closedWithTheFocusInThePassageAndTheViewerOpen()
    {
        TestAppFolder folder;
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("Text of the passage."));
        auto screen = openScreen(SheetKind::Cloze, PassageOrigin::Clipboard);
        screen->window->show();
        QVERIFY(QTest::qWaitForWindowActive(screen->window));
        auto* view = screen->window->findChild<RichTextView*>(QStringLiteral("PrevBox"));
        view->setFocus();
        (*screen)->boxes().PrevBox.select(2, 4);
        QTRY_VERIFY(view->hasFocus());
        screen->button("cmdHelp")->click();
        QVERIFY(screen->window->findChild<LessonForm*>());
        screen.reset(); // takes the viewer down with it
        QVERIFY(s.unexpected().isEmpty());
    }

    void makeWorksheetAsksForTheComposer()
    {
        TestServices s(TestServices::Framework::QtTest);
        QGuiApplication::clipboard()->setText(QStringLiteral("Text."));
        const auto screen = openScreen(SheetKind::Cloze, PassageOrigin::Clipboard);
        QSignalSpy make(screen->window, &PreparationScreen::makeWorksheetWanted);
        screen->button("cmdMake")->click();
        QCOMPARE(make.count(), 1);
        QVERIFY(s.unexpected().isEmpty());
    }
};

QTEST_MAIN(PreparationTest)
#include "preparation_screen_test.moc"
