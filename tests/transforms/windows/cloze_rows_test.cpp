#include "platform/Twips.h"
#include "platform/windows/RichTextView.h"
#include "transforms/PassageBoxes.h"
#include "transforms/WordScan.h"
#include "transforms/windows/ClozeRows.h"

#include "support/Named.h"
#include "support/TestServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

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
    void goRowsUseTheirLists();
    void clickModeShowsTheHintAndThePointer();
    void wordBankBoxIsOffAndClearOfTheRows();
};

void ClozeRowsTest::controlsSitAtTheirPlacesWithTheirFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<double>("points");
    QTest::newRow("heading") << "lblClozeHeading" << twips::rect(60, 390, 5265, 555) << 20.25;
    QTest::newRow("every-Nth label") << "lblEveryNth" << twips::rect(30, 1080, 5595, 405) << 15.75;
    QTest::newRow("CLCombo1") << "CLCombo1" << twips::rect(2220, 1110, 825, 345) << 9.75;
    QTest::newRow("long-words label") << "lblLongWords" << twips::rect(30, 1770, 5595, 405) << 14.25;
    QTest::newRow("CLCombo2") << "CLCombo2" << twips::rect(2700, 1800, 675, 345) << 9.75;
    QTest::newRow("random label") << "lblRandom" << twips::rect(30, 2430, 5595, 405) << 15.75;
    QTest::newRow("CLCombo3") << "CLCombo3" << twips::rect(1470, 2460, 735, 345) << 9.75;
    QTest::newRow("clicked-word label") << "lblClickedWord" << twips::rect(30, 3090, 5595, 405) << 15.75;
    QTest::newRow("Go! 1") << "cmdGoEveryNth" << twips::rect(4890, 1110, 735, 345) << 9.75;
    QTest::newRow("Go! 2") << "cmdGoLongWords" << twips::rect(4890, 1800, 735, 345) << 9.75;
    QTest::newRow("Go! 3") << "cmdGoRandom" << twips::rect(4890, 2460, 735, 345) << 9.75;
    QTest::newRow("Go! 4") << "cmdGoClickedWord" << twips::rect(4890, 3120, 735, 345) << 9.75;
    QTest::newRow("explanation") << "lblExplanation" << twips::rect(360, 4350, 4725, 2505) << 9.75;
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
    // The whole paragraph fits its place.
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

// The word-bank check box sits under the rows, off whenever the rows are made, its caption
// whole, touching no other control of the frame.
void ClozeRowsTest::wordBankBoxIsOffAndClearOfTheRows()
{
    for (int opening = 0; opening < 2; ++opening) {
        Screen screen;
        auto* box = screen.find<QCheckBox>("chkWordBank");
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Add a word bank to the worksheet"));
        QVERIFY(!box->isChecked());
        QVERIFY(!screen.rows->wordBankWanted());
        box->setChecked(true); // the next opening starts off again
        QVERIFY(screen.rows->wordBankWanted());

        screen.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        QVERIFY(screen.frame->rect().contains(box->geometry()));
        QVERIFY2(box->sizeHint().width() <= box->width(), "the caption is cut off");
        QVERIFY(box->sizeHint().height() <= box->height());
        for (QWidget* other : screen.frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == box)
                continue;
            QVERIFY2(!other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
        }
        const int lastRowBottom = screen.find<QLabel>("lblClickedWord")->geometry().bottom();
        QVERIFY(box->geometry().top() > lastRowBottom);
    }
}

QTEST_MAIN(ClozeRowsTest)
#include "cloze_rows_test.moc"
