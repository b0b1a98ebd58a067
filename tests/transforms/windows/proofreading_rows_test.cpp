#include "platform/Twips.h"
#include "support/TestServices.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "transforms/Random.h"
#include "transforms/WordScan.h"
#include "transforms/windows/ProofreadingRows.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <memory>

using DirectOption = std::function<bool(PassageBoxes&)>;
Q_DECLARE_METATYPE(DirectOption)

namespace {

QStringList boldRuns(const RichTextBox& box)
{
    QStringList runs;
    QString run;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() > QFont::Normal) {
                run += it.fragment().text();
            } else if (!run.isEmpty()) {
                runs << run;
                run.clear();
            }
        }
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

QStringList numbers(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

// The proofreading rows in a plain widget standing in for Step2ED's option frame.
class ProofreadingRowsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> frame_;
    std::unique_ptr<PassageBoxes> boxes_;
    std::unique_ptr<ProofreadingRows> rows_;

private Q_SLOTS:
    void init()
    {
        frame_ = std::make_unique<QWidget>();
        frame_->resize(twips::size(5355, 7875));
        QPalette p = frame_->palette();
        p.setColor(QPalette::Window, QColor(0, 192, 0));
        frame_->setPalette(p);
        frame_->setAutoFillBackground(true);
        boxes_ = std::make_unique<PassageBoxes>();
        rows_ = std::make_unique<ProofreadingRows>(frame_.get(), *boxes_);
    }

    void cleanup()
    {
        rows_.reset();
        frame_.reset();
        boxes_.reset();
    }

    void panelAndHeadings()
    {
        QFrame* panel = rows_->panel();
        QCOMPARE(panel->parentWidget(), frame_.get());
        QVERIFY(panel->autoFillBackground());
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(0, 128, 0));
        QVERIFY(frame_->rect().contains(panel->geometry()));

        const QStringList texts = {QStringLiteral("Spelling Options"),
                                   QStringLiteral("Punctuation & Capitalization Options"),
                                   QStringLiteral("Misc. Options")};
        const QRect places[] = {twips::rect(120, 150, 4665, 405), twips::rect(120, 2010, 4665, 405),
                                twips::rect(90, 4380, 4665, 405)};
        QCOMPARE(rows_->headings().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QLabel* h = rows_->headings()[i];
            QCOMPARE(h->text(), texts[i]);
            QCOMPARE(h->geometry(), places[i]);
            QVERIFY(panel->rect().contains(h->geometry()));
            QCOMPARE(h->alignment(), Qt::AlignCenter);
            QCOMPARE(h->font().family(), QStringLiteral("Times New Roman"));
            QCOMPARE(h->font().pointSizeF(), 15.75);
            QVERIFY(QFontMetrics(h->font()).horizontalAdvance(h->text()) <= h->width());
            QVERIFY(h->font().bold());
            QVERIFY(h->font().underline());
            QCOMPARE(h->palette().color(QPalette::Window), QColor(255, 128, 128));
        }
    }

    void rowsAtTheirPlaces_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QPoint>("go");
        auto row = [](ProofreadingRows::Row r, const char* words, double left, double top, double goLeft) {
            QTest::newRow(words) << int(r) << QString::fromLatin1(words) << twips::rect(left, top, 4485, 345)
                                 << twips::point(goLeft, top);
        };
        row(ProofreadingRows::MisspellEveryNthRow, "Misspell every word.", 120, 630, 4050);
        row(ProofreadingRows::MisspellLongWordsRow, "Misspell words over letters long.", 120, 1080, 4050);
        row(ProofreadingRows::MisspellRandomWordsRow, "Misspell random words.", 120, 1530, 4050);
        row(ProofreadingRows::RemoveCapitalsRow, "Remove all capitalization.", 120, 2490, 4050);
        row(ProofreadingRows::CapitalizeRow, "Capitalize random words", 90, 2940, 4020);
        row(ProofreadingRows::RemovePunctuationRow, "Remove all punctuation.", 90, 3420, 4020);
        row(ProofreadingRows::AddPunctuationRow, "Add random 's", 90, 3870, 4020);
        row(ProofreadingRows::RemoveWordsRow, "Remove random words.", 90, 4890, 4020);
        row(ProofreadingRows::RearrangeWordsRow, "Re-arrange random words.", 90, 5340, 4020);
    }

    void rowsAtTheirPlaces()
    {
        QFETCH(int, row);
        QFETCH(QString, words);
        QFETCH(QRect, label);
        QFETCH(QPoint, go);
        const auto r = ProofreadingRows::Row(row);
        QLabel* l = rows_->label(r);
        QCOMPARE(l->text().simplified(), words);
        QCOMPARE(l->geometry(), label);
        QCOMPARE(l->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(l->font().pointSizeF(), 12.0);
        QVERIFY(l->font().bold());
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(255, 255, 0));

        QPushButton* b = rows_->goButton(r);
        QCOMPARE(b->text(), QStringLiteral("Go!"));
        QCOMPARE(b->geometry(), QRect(go, twips::size(735, 345)));
        QCOMPARE(b->font().pointSizeF(), 9.75);
        QVERIFY(b->font().bold());
        // The button lies over the label's right end, above it.
        QVERIFY(l->geometry().contains(b->geometry().topLeft()));
        QVERIFY(rows_->panel()->children().indexOf(b) > rows_->panel()->children().indexOf(l));
        QVERIFY(rows_->panel()->rect().contains(b->geometry()));
    }

    void listsWithTheirEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("shown");
        QStringList ordinals;
        for (int i = 2; i <= 20; ++i)
            ordinals << QString::number(i) + (i == 2 ? "nd" : i == 3 ? "rd" : "th");
        QTest::newRow("SPCombo1") << QStringLiteral("SPCombo1") << twips::rect(1650, 630, 675, 345) << ordinals
                                  << QStringLiteral("10th");
        QTest::newRow("SPCombo2") << QStringLiteral("SPCombo2") << twips::rect(2160, 1080, 675, 345) << numbers(3, 20)
                                  << QStringLiteral("3");
        QTest::newRow("SPCombo3") << QStringLiteral("SPCombo3") << twips::rect(1080, 1530, 675, 345) << numbers(3, 25)
                                  << QStringLiteral("3");
        QTest::newRow("CapCombo1") << QStringLiteral("CapCombo1") << twips::rect(1080, 2940, 645, 345) << numbers(1, 25)
                                   << QStringLiteral("1");
        QTest::newRow("PunCombo1") << QStringLiteral("PunCombo1") << twips::rect(570, 3870, 645, 345) << numbers(1, 25)
                                   << QStringLiteral("1");
        QTest::newRow("PunCombo2") << QStringLiteral("PunCombo2") << twips::rect(2100, 3870, 555, 345)
                                   << QStringList{",", ".", "!", "?", ";"} << QStringLiteral(",");
        QTest::newRow("WordCombo1") << QStringLiteral("WordCombo1") << twips::rect(990, 4890, 645, 345)
                                    << numbers(1, 25) << QStringLiteral("1");
        QTest::newRow("WordCombo2") << QStringLiteral("WordCombo2") << twips::rect(1350, 5340, 675, 345)
                                    << numbers(1, 25) << QStringLiteral("1");
    }

    void listsWithTheirEntries()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QStringList, entries);
        QFETCH(QString, shown);
        QComboBox* list = rows_->list(name);
        QVERIFY(list);
        QCOMPARE(list->objectName(), name);
        QVERIFY(!list->isEditable());
        QCOMPARE(list->geometry(), place);
        QCOMPARE(list->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(list->font().pointSizeF(), 9.75);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, entries);
        QCOMPARE(list->currentText(), shown);
    }

    // Each list lies in a gap of its label: the words after it start right of it. (That no words
    // end under a list or a "Go!" button is checked for every row in option_labels_test.)
    void listsLieInTheGapsOfTheirLabels()
    {
        struct Gap {
            ProofreadingRows::Row row;
            const char* list;
            const char* before;
            const char* after;
        };
        const Gap gaps[] = {
            {ProofreadingRows::MisspellEveryNthRow, "SPCombo1", "Misspell every", "word."},
            {ProofreadingRows::MisspellLongWordsRow, "SPCombo2", "Misspell words over", "letters long."},
            {ProofreadingRows::MisspellRandomWordsRow, "SPCombo3", "Misspell", "random words."},
            {ProofreadingRows::CapitalizeRow, "CapCombo1", "Capitalize", "random words"},
            {ProofreadingRows::AddPunctuationRow, "PunCombo1", "Add", "random"},
            {ProofreadingRows::AddPunctuationRow, "PunCombo2", "random", "'s"},
            {ProofreadingRows::RemoveWordsRow, "WordCombo1", "Remove", "random words."},
            {ProofreadingRows::RearrangeWordsRow, "WordCombo2", "Re-arrange", "random words."},
        };
        for (const Gap& g : gaps) {
            QLabel* l = rows_->label(g.row);
            const QString text = l->text();
            const QFontMetrics m(l->font());
            const QRect list = rows_->list(QString::fromLatin1(g.list))->geometry();
            const qsizetype beforeEnd = text.indexOf(QLatin1String(g.before)) + qsizetype(strlen(g.before));
            const qsizetype afterStart = text.indexOf(QLatin1String(g.after), beforeEnd);
            QVERIFY2(afterStart > beforeEnd, g.list);
            QVERIFY2(l->x() + m.horizontalAdvance(text.left(afterStart)) > list.right(), g.list);
        }
    }

    void goMisspellsEveryNthWordWithTheShownEntry()
    {
        TestServices s(TestServices::Framework::QtTest);
        boxes_->setPlainPassage(QStringLiteral("a b c d e f g"));
        rows_->list(QStringLiteral("SPCombo1"))->setCurrentText(QStringLiteral("2nd"));
        QTest::mouseClick(rows_->goButton(ProofreadingRows::MisspellEveryNthRow), Qt::LeftButton);
        QCOMPARE(boxes_->PrevBox.plainText(), QStringLiteral("a b k d e ph g"));
        QCOMPARE(boldRuns(boxes_->OrigBox), (QStringList{QStringLiteral("c"), QStringLiteral("f")}));
        QVERIFY(s.unexpected().isEmpty());
    }

    void tooFewWordsShowsTheMessage()
    {
        TestServices s(TestServices::Framework::QtTest);
        s->answer(Services::Answer::Ok);
        boxes_->setPlainPassage(QStringLiteral("The dog ran."));
        QTest::mouseClick(rows_->goButton(ProofreadingRows::MisspellRandomWordsRow), Qt::LeftButton);
        QCOMPARE(s->messageTexts(), QStringList{tooFewWordsMessage(2)});
        QCOMPARE(boxes_->PrevBox.plainText(), QStringLiteral("The dog ran."));
        QVERIFY(s.unexpected().isEmpty());
    }

    // Every "Go!" runs its own option with its own lists' entries: the same seed gives the same
    // result as calling the option directly.
    void everyGoRunsItsOption_data()
    {
        using Fn = DirectOption;
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("choices"); // list name, entry to show, ...
        QTest::addColumn<Fn>("direct");
        auto add = [](const char* name, ProofreadingRows::Row row, QStringList choices, Fn fn) {
            QTest::newRow(name) << int(row) << choices << fn;
        };
        add("every nth", ProofreadingRows::MisspellEveryNthRow, {"SPCombo1", "3rd"},
            [](PassageBoxes& b) { return MisspellEveryNth(b, "3rd"); });
        add("long words", ProofreadingRows::MisspellLongWordsRow, {"SPCombo2", "5"},
            [](PassageBoxes& b) { return MisspellLongWords(b, "5"); });
        add("random words", ProofreadingRows::MisspellRandomWordsRow, {"SPCombo3", "4"},
            [](PassageBoxes& b) { return MisspellRandomWords(b, "4"); });
        add("remove capitals", ProofreadingRows::RemoveCapitalsRow, {},
            [](PassageBoxes& b) { return RemoveAllCapitals(b); });
        add("capitalize", ProofreadingRows::CapitalizeRow, {"CapCombo1", "6"},
            [](PassageBoxes& b) { return CapitalizeRandomWords(b, "6"); });
        add("remove punctuation", ProofreadingRows::RemovePunctuationRow, {},
            [](PassageBoxes& b) { return RemoveAllPunctuation(b); });
        add("add punctuation", ProofreadingRows::AddPunctuationRow, {"PunCombo1", "3", "PunCombo2", "?"},
            [](PassageBoxes& b) { return AddRandomPunctuation(b, "3", "?"); });
        add("remove words", ProofreadingRows::RemoveWordsRow, {"WordCombo1", "2"},
            [](PassageBoxes& b) { return RemoveRandomWords(b, "2"); });
        add("rearrange", ProofreadingRows::RearrangeWordsRow, {"WordCombo2", "2"},
            [](PassageBoxes& b) { return RearrangeRandomWords(b, "2"); });
    }

    void everyGoRunsItsOption()
    {
        using Fn = DirectOption;
        QFETCH(int, row);
        QFETCH(QStringList, choices);
        QFETCH(Fn, direct);
        TestServices s(TestServices::Framework::QtTest);
        const QString passage = QStringLiteral("Once upon a time, a Fox and a Crow met by the old oak tree.\n"
                                               "The crow held some cheese; the fox wanted it!");
        for (qsizetype i = 0; i + 1 < choices.size(); i += 2)
            rows_->list(choices[i])->setCurrentText(choices[i + 1]);

        PassageBoxes expected;
        expected.setPlainPassage(passage);
        {
            randomgen::FixedSeed seed(17);
            QVERIFY(direct(expected));
        }
        boxes_->setPlainPassage(passage);
        bool applied = false;
        connect(rows_.get(), &ProofreadingRows::optionApplied, this,
                [&](ProofreadingRows::Row r, bool wrote) { applied = (r == row) && wrote; });
        {
            randomgen::FixedSeed seed(17);
            QTest::mouseClick(rows_->goButton(ProofreadingRows::Row(row)), Qt::LeftButton);
        }
        QVERIFY(applied);
        QCOMPARE(boxes_->PrevBox.plainText(), expected.PrevBox.plainText());
        QVERIFY(boxes_->PrevBox.plainText() != passage);
        QCOMPARE(boldRuns(boxes_->OrigBox), boldRuns(expected.OrigBox));
        QVERIFY(s.unexpected().isEmpty());
    }
};

QTEST_MAIN(ProofreadingRowsTest)
#include "proofreading_rows_test.moc"
