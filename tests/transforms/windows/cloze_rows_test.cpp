#include "platform/Twips.h"
#include "platform/windows/RichTextView.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"
#include "transforms/WordScan.h"
#include "transforms/windows/ClozeRows.h"

#include "support/Named.h"
#include "support/TestServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>

namespace {

// The bold runs of a box's text, in brackets.
QString markedText(const RichTextBox& box)
{
    QString out;
    bool inBold = false;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const bool bold = it.fragment().charFormat().fontWeight() >= QFont::Bold;
            if (bold != inBold)
                out += bold ? u'[' : u']';
            inBold = bold;
            out += it.fragment().text();
        }
    }
    return inBold ? out + u']' : out;
}

// A stand-in for Step2CL: a screen window holding a green option frame and the passage view.
struct Screen {
    PassageBoxes boxes; // outlives the window, whose view shows PrevBox's document
    QWidget window;
    QWidget* frame;
    RichTextView* view;
    ClozeRows* rows;

    Screen()
    {
        window.resize(1024, 768);
        frame = new QWidget(&window);
        frame->setGeometry(twips::rect(90, 600, 5655, 7875));
        frame->setAutoFillBackground(true);
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, QColor(0, 192, 0));
        frame->setPalette(p);
        view = new RichTextView(&boxes.PrevBox, &window);
        view->setGeometry(twips::rect(6500, 900, 5145, 5325));
        rows = new ClozeRows(frame, boxes, &window);
    }
    template <class T> T* find(const char* name) { return frame->findChild<T*>(QLatin1String(name)); }
};

} // namespace

class ClozeRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsSitAtTheirPlacesWithTheirFonts_data();
    void controlsSitAtTheirPlacesWithTheirFonts();
    void listsShowTheirFirstChoice();
    void labelsAndParagraphReadAsDesigned();
    void goBlanksEveryNthWord();
    void goOnALongPassageReportsItsWork();
    void goRowsUseTheirLists();
    void clickModeShowsTheHintAndThePointer();
    void checkBoxesAreOffAndClearOfTheRows();
    void typedWordsAreBlankedByGoAndEnter();
};

void ClozeRowsTest::controlsSitAtTheirPlacesWithTheirFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<double>("points");
    QTest::newRow("heading") << "lblClozeHeading" << twips::rect(60, 390, 5265, 555) << 20.25;
    // Five rows 555 twips apart from 990; lists and buttons 30 twips below a row's top.
    QTest::newRow("every-Nth label") << "lblEveryNth" << twips::rect(30, 990, 5595, 405) << 15.75;
    QTest::newRow("CLCombo1") << "CLCombo1" << twips::rect(2220, 1020, 825, 345) << 9.75;
    QTest::newRow("long-words label") << "lblLongWords" << twips::rect(30, 1545, 5595, 405) << 14.25;
    QTest::newRow("CLCombo2") << "CLCombo2" << twips::rect(2700, 1575, 675, 345) << 9.75;
    QTest::newRow("random label") << "lblRandom" << twips::rect(30, 2100, 5595, 405) << 15.75;
    QTest::newRow("CLCombo3") << "CLCombo3" << twips::rect(1470, 2130, 735, 345) << 9.75;
    QTest::newRow("clicked-word label") << "lblClickedWord" << twips::rect(30, 2655, 5595, 405) << 15.75;
    QTest::newRow("these-words label") << "lblTheseWords" << twips::rect(30, 3210, 5595, 405) << 15.75;
    QTest::newRow("txtBlankWords") << "txtBlankWords" << twips::rect(2700, 3240, 2130, 345) << 9.75;
    QTest::newRow("Go! 1") << "cmdGoEveryNth" << twips::rect(4890, 1020, 735, 345) << 9.75;
    QTest::newRow("Go! 2") << "cmdGoLongWords" << twips::rect(4890, 1575, 735, 345) << 9.75;
    QTest::newRow("Go! 3") << "cmdGoRandom" << twips::rect(4890, 2130, 735, 345) << 9.75;
    QTest::newRow("Go! 4") << "cmdGoClickedWord" << twips::rect(4890, 2685, 735, 345) << 9.75;
    QTest::newRow("Go! 5") << "cmdGoTheseWords" << twips::rect(4890, 3240, 735, 345) << 9.75;
    QTest::newRow("word bank") << "chkWordBank" << twips::rect(90, 3660, 5535, 360) << 12.0;
    QTest::newRow("number the blanks") << "chkNumberBlanks" << twips::rect(90, 4020, 5535, 360) << 12.0;
    QTest::newRow("even blanks") << "chkEvenBlanks" << twips::rect(90, 4380, 5535, 360) << 12.0;
}

void ClozeRowsTest::controlsSitAtTheirPlacesWithTheirFonts()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(double, points);
    Screen screen;
    auto* w = screen.frame->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), screen.frame);
    QCOMPARE(w->geometry(), place);
    QCOMPARE(w->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(w->font().pointSizeF(), points);
    QVERIFY(w->font().bold());
    QCOMPARE(w->font().underline(), name == QLatin1String("lblClozeHeading"));
}

void ClozeRowsTest::listsShowTheirFirstChoice()
{
    Screen screen;
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo1")->currentText(), QStringLiteral("10th"));
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo1")->count(), 19);
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo1")->itemText(0), QStringLiteral("2nd"));
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo2")->currentText(), QStringLiteral("3"));
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo2")->count(), 18);
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo2")->itemText(17), QStringLiteral("20"));
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo3")->currentText(), QStringLiteral("3"));
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo3")->count(), 18);
    for (QComboBox* combo : {named<QComboBox>(screen.frame, "CLCombo1"), named<QComboBox>(screen.frame, "CLCombo2"),
                             named<QComboBox>(screen.frame, "CLCombo3")})
        QVERIFY(!combo->isEditable());
}

void ClozeRowsTest::labelsAndParagraphReadAsDesigned()
{
    Screen screen;
    QCOMPARE(screen.find<QLabel>("lblClozeHeading")->text(), QStringLiteral("CLOZE Options"));
    QCOMPARE(screen.find<QLabel>("lblEveryNth")->text(), QStringLiteral("Blank out every"));
    QCOMPARE(screen.find<QLabel>("lblEveryNthAfter")->text(), QStringLiteral("word."));
    QCOMPARE(screen.find<QLabel>("lblLongWords")->text(), QStringLiteral("Blank out words over"));
    QCOMPARE(screen.find<QLabel>("lblLongWordsAfter")->text(), QStringLiteral("letters long."));
    QCOMPARE(screen.find<QLabel>("lblRandom")->text(), QStringLiteral("Blank out"));
    QCOMPARE(screen.find<QLabel>("lblRandomAfter")->text(), QStringLiteral("random words."));
    QCOMPARE(screen.find<QLabel>("lblClickedWord")->text(), QStringLiteral("Blank out a specific word..."));
    for (const char* name : {"lblEveryNth", "lblLongWords", "lblRandom", "lblClickedWord"})
        QCOMPARE(screen.find<QLabel>(name)->palette().color(QPalette::Window), QColor(255, 255, 0));

    // The words after each list start behind it, not under it.
    const QRect combo1 = named<QComboBox>(screen.frame, "CLCombo1")->geometry();
    QLabel* after1 = screen.find<QLabel>("lblEveryNthAfter");
    QVERIFY(after1->mapTo(screen.frame, QPoint(0, 0)).x() >= combo1.right());

    QLabel* paragraph = screen.find<QLabel>("lblExplanation");
    QVERIFY(paragraph->text().startsWith(QStringLiteral("CLOZE is a reading comprehension teaching technique")));
    QVERIFY(paragraph->text().contains(QStringLiteral("and the conjugation agrees with the rest of the sentence.")));
    QVERIFY(
        paragraph->text().endsWith(QStringLiteral("Click the \"Help\" button below for a detailed explanation of the "
                                                  "controls for creating a CLOZE worksheet from this passage.")));
    QVERIFY(paragraph->alignment() & Qt::AlignHCenter);
    QCOMPARE(paragraph->palette().color(QPalette::Window), QColor(255, 255, 255));
    // Under the check boxes, down to the buttons at the frame's foot; the whole paragraph fits
    // its place, in a font no smaller than 7.5 points.
    QCOMPARE(paragraph->geometry(), twips::rect(195, 4800, 5265, 2160));
    QVERIFY(paragraph->font().pointSizeF() >= 7.5 && paragraph->font().pointSizeF() <= 9.75);
    QVERIFY(paragraph->heightForWidth(paragraph->width()) <= paragraph->height());
}

void ClozeRowsTest::goBlanksEveryNthWord()
{
    Screen screen;
    screen.boxes.setPlainPassage(QStringLiteral("The cat sat on the mat."));
    named<QComboBox>(screen.frame, "CLCombo1")->setCurrentText(QStringLiteral("2nd"));
    QTest::mouseClick(named<QPushButton>(screen.frame, "cmdGoEveryNth"), Qt::LeftButton);
    QCOMPARE(screen.boxes.PrevBox.plainText(), QStringLiteral("The ___ sat __ the ___."));
    QCOMPARE(markedText(screen.boxes.OrigBox), QStringLiteral("The [cat] sat [on] the [mat]."));
    QCOMPARE(markedText(screen.boxes.PrevBox), QStringLiteral("The ___ sat __ the ___.")); // no bold in PrevBox
}

// The write-back of a long passage into the shown box is work the teacher waits for: reported,
// from start to end, and not to be cancelled.
void ClozeRowsTest::goOnALongPassageReportsItsWork()
{
    TestServices services(TestServices::Framework::QtTest);
    Screen screen;
    QString text;
    for (int i = 0; i < 9000; ++i)
        text += QStringLiteral("Line %1 of a long passage about owls.\n").arg(i);
    screen.boxes.setPlainPassage(text);
    named<QComboBox>(screen.frame, "CLCombo1")->setCurrentText(QStringLiteral("2nd"));
    named<QPushButton>(screen.frame, "cmdGoEveryNth")->click();
    QVERIFY(screen.boxes.PrevBox.plainText().startsWith(QStringLiteral("Line _ of _ long")));
    QCOMPARE(services->progressRuns().size(), 1);
    const auto& run = services->progressRuns()[0];
    QCOMPARE(run.what, kChangingPassageText);
    QVERIFY(!run.cancellable);
    QVERIFY(run.ended);
    QVERIFY2(run.fractions.size() > 3, qPrintable(QString::number(run.fractions.size())));
    QVERIFY(std::is_sorted(run.fractions.begin(), run.fractions.end()));
    QVERIFY(run.fractions.back() > 0.8);
    QVERIFY(services.unexpected().isEmpty());
}

void ClozeRowsTest::goRowsUseTheirLists()
{
    TestServices services(TestServices::Framework::QtTest);
    Screen screen;
    screen.boxes.setPlainPassage(QStringLiteral("It was a wonderful sunny day."));
    named<QComboBox>(screen.frame, "CLCombo2")->setCurrentText(QStringLiteral("4"));
    named<QPushButton>(screen.frame, "cmdGoLongWords")->click();
    QCOMPARE(screen.boxes.PrevBox.plainText(), QStringLiteral("It was a _________ sunny day."));

    services->answer(Services::Answer::Ok);
    screen.boxes.setPlainPassage(QStringLiteral("The dog ran."));
    named<QPushButton>(screen.frame, "cmdGoRandom")->click(); // shows "3"
    QCOMPARE(services->messageTexts(), QStringList{tooFewWordsMessage(2)});
    QCOMPARE(screen.boxes.PrevBox.plainText(), QStringLiteral("The dog ran."));
    QVERIFY(services.unexpected().isEmpty());
}

void ClozeRowsTest::clickModeShowsTheHintAndThePointer()
{
    TestServices services(TestServices::Framework::QtTest);
    Screen screen;
    screen.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
    screen.boxes.setPlainPassage(QStringLiteral("The dog ran away."));
    QWidget* viewport = screen.view->viewport();
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
    named<QPushButton>(screen.frame, "cmdGoEveryNth")
        ->setCursor(Qt::PointingHandCursor); // a control with its own pointer

    // A click with click mode off does nothing.
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      screen.view->cursorRect(QTextCursor(screen.boxes.PrevBox.document())).center());
    QCOMPARE(screen.boxes.PrevBox.plainText(), QStringLiteral("The dog ran away."));

    services->answer(Services::Answer::Ok);
    named<QPushButton>(screen.frame, "cmdGoClickedWord")->click();
    QCOMPARE(services->messageTexts(),
             QStringList{QStringLiteral(
                 "To blank out a word now, click on the word of your choice in the passage to the right.")});
    QVERIFY(screen.rows->clickState().ClickMode);
    QCOMPARE(screen.window.cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(viewport->cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(named<QPushButton>(screen.frame, "cmdGoEveryNth")->cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(named<QComboBox>(screen.frame, "CLCombo1")->cursor().shape(),
             Qt::SizeHorCursor); // inherits from the window

    // A real click inside "dog" blanks it and ends click mode.
    QTextCursor inDog(screen.boxes.PrevBox.document());
    inDog.setPosition(5);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, screen.view->cursorRect(inDog).center());
    QCOMPARE(screen.boxes.PrevBox.plainText(), QStringLiteral("The ___ ran away."));
    QCOMPARE(markedText(screen.boxes.OrigBox), QStringLiteral("The [dog] ran away."));
    QVERIFY(!screen.rows->clickState().ClickMode);
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(named<QPushButton>(screen.frame, "cmdGoEveryNth")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(screen.window.cursor().shape(), Qt::ArrowCursor);

    // On and off again: no second hint, no blank.
    named<QPushButton>(screen.frame, "cmdGoClickedWord")->click();
    QVERIFY(screen.rows->clickState().ClickMode);
    QCOMPARE(viewport->cursor().shape(), Qt::SizeHorCursor);
    named<QPushButton>(screen.frame, "cmdGoClickedWord")->click();
    QVERIFY(!screen.rows->clickState().ClickMode);
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(services->messages().size(), 1);
    QCOMPARE(screen.boxes.PrevBox.plainText(), QStringLiteral("The ___ ran away."));
    QVERIFY(services.unexpected().isEmpty());
}

// The table's check boxes sit under the rows, one a line, off whenever the rows are made,
// their captions whole, touching no other control of the frame; each turns on its own choice.
void ClozeRowsTest::checkBoxesAreOffAndClearOfTheRows()
{
    const QList<const OptionCheck*> checks = checksOf(OptionScreen::Cloze);
    QCOMPARE(checks.size(), 3);
    for (const OptionCheck* check : checks) {
        for (int opening = 0; opening < 2; ++opening) {
            Screen screen;
            auto* box = screen.frame->findChild<QCheckBox*>(check->name);
            QVERIFY2(box, qPrintable(check->name));
            QCOMPARE(box->text(), check->text);
            QCOMPARE(box->accessibleName(), check->text);
            QVERIFY(!box->isChecked());
            QCOMPARE(screen.rows->worksheetChoices(), WorksheetChoices{});
            box->setChecked(true); // the next opening starts off again
            WorksheetChoices expected;
            expected.*(check->choice) = true;
            QCOMPARE(screen.rows->worksheetChoices(), expected);

            screen.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
            QVERIFY(screen.frame->rect().contains(box->geometry()));
            QVERIFY2(box->sizeHint().width() <= box->width(), "the caption is cut off");
            QVERIFY2(box->sizeHint().height() <= box->height(), qPrintable(QString::number(box->sizeHint().height())));
            for (QWidget* other : screen.frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other == box)
                    continue;
                QVERIFY2(!other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
            }
            const int lastRowBottom = screen.find<QLabel>("lblTheseWords")->geometry().bottom();
            QVERIFY(box->geometry().top() > lastRowBottom);
        }
    }
    const QStringList names = {QStringLiteral("chkWordBank"), QStringLiteral("chkNumberBlanks"),
                               QStringLiteral("chkEvenBlanks")};
    for (qsizetype i = 0; i < checks.size(); ++i)
        QCOMPARE(checks[i]->name, names[i]);
}

// The typed words are blanked by "Go!" and by Enter in their box, each a press of the row; the
// box and its button say what they are for.
void ClozeRowsTest::typedWordsAreBlankedByGoAndEnter()
{
    TestServices services(TestServices::Framework::QtTest);
    services->answer(Services::Answer::Ok);
    Screen screen;
    auto* words = screen.find<QLineEdit>("txtBlankWords");
    QVERIFY(words);
    QVERIFY(words->text().isEmpty());
    QCOMPARE(words->accessibleName(), QStringLiteral("Words to blank"));
    QCOMPARE(screen.find<QPushButton>("cmdGoTheseWords")->accessibleName(), QStringLiteral("Go: blank these words"));
    QCOMPARE(screen.find<QLabel>("lblTheseWords")->text(), QStringLiteral("Blank these words:"));

    screen.boxes.setPlainPassage(QStringLiteral("Owls hunt mice. Mice hide from owls."));
    int pressed = 0;
    connect(screen.rows, &ClozeRows::optionApplied, this, [&](int row, bool wrote) {
        QCOMPARE(row, rowOfOption(OptionScreen::Cloze, u"TheseWords"));
        pressed += wrote ? 1 : 0;
    });
    words->setText(QStringLiteral("mice, bats"));
    QTest::mouseClick(screen.find<QPushButton>("cmdGoTheseWords"), Qt::LeftButton);
    QCOMPARE(screen.boxes.PrevBox.plainText(), QStringLiteral("Owls hunt ____. ____ hide from owls."));
    QCOMPARE(services->messageTexts(), QStringList{wordsNotFoundMessage({QStringLiteral("bats")})});
    words->setText(QStringLiteral("OWLS"));
    QTest::keyClick(words, Qt::Key_Return);
    QCOMPARE(screen.boxes.PrevBox.plainText(), QStringLiteral("____ hunt ____. ____ hide from ____."));
    QCOMPARE(markedText(screen.boxes.OrigBox), QStringLiteral("[Owls] hunt [mice]. [Mice] hide from [owls]."));
    QCOMPARE(pressed, 2);
    QVERIFY(services.unexpected().isEmpty());
}

QTEST_MAIN(ClozeRowsTest)
#include "cloze_rows_test.moc"
