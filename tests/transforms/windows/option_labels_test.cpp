#include "platform/Twips.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"
#include "transforms/windows/ClozeRows.h"
#include "transforms/windows/ProofreadingRows.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The words of every option row, on the CLOZE panel and on the proofreading panel, must stay
// clear of the lists and "Go!" buttons lying over their labels. The rows are placed in twips
// inside their option frame, which is the same at every supported screen size, so one layout
// covers them all; the check uses the label's own font metrics, so it holds for the fonts this
// machine substitutes as well.
class OptionLabelsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PassageBoxes> boxes_;
    std::unique_ptr<QWidget> clozeFrame_;
    std::unique_ptr<QWidget> proofFrame_;

    QWidget* frameFor(const QString& panel) const
    {
        return panel == QLatin1String("cloze") ? clozeFrame_.get() : proofFrame_.get();
    }

private Q_SLOTS:
    void init()
    {
        boxes_ = std::make_unique<PassageBoxes>();
        clozeFrame_ = std::make_unique<QWidget>();
        clozeFrame_->resize(twips::size(5655, 7875));
        new ClozeRows(clozeFrame_.get(), *boxes_, clozeFrame_.get());
        proofFrame_ = std::make_unique<QWidget>();
        proofFrame_->resize(twips::size(5355, 7875));
        new ProofreadingRows(proofFrame_.get(), *boxes_, proofFrame_.get());
    }

    void cleanup()
    {
        clozeFrame_.reset();
        proofFrame_.reset();
        boxes_.reset();
    }

    void wordsEndBeforeTheNextControl_data()
    {
        QTest::addColumn<QString>("panel");
        // Each piece of words as "label object name|words", in the order they are drawn.
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QStringList>("controls");
        auto row = [](const char* tag, const char* panel, QStringList pieces, QStringList controls) {
            QTest::newRow(tag) << QString::fromLatin1(panel) << pieces << controls;
        };
        row("cloze every Nth", "cloze", {"lblEveryNth|Blank out every", "lblEveryNthAfter|word."},
            {"CLCombo1", "cmdGoEveryNth"});
        row("cloze long words", "cloze", {"lblLongWords|Blank out words over", "lblLongWordsAfter|letters long."},
            {"CLCombo2", "cmdGoLongWords"});
        row("cloze random", "cloze", {"lblRandom|Blank out", "lblRandomAfter|random words."},
            {"CLCombo3", "cmdGoRandom"});
        row("cloze clicked word", "cloze", {"lblClickedWord|Blank out a specific word..."}, {"cmdGoClickedWord"});
        row("cloze these words", "cloze", {"lblTheseWords|Blank these words:"}, {"txtBlankWords", "cmdGoTheseWords"});

        row("misspell every Nth", "proof", {"MisspellEveryNthLabel|Misspell every", "MisspellEveryNthLabel|word."},
            {"SPCombo1", "MisspellEveryNthGo"});
        row("misspell long words", "proof",
            {"MisspellLongWordsLabel|Misspell words over", "MisspellLongWordsLabel|letters long."},
            {"SPCombo2", "MisspellLongWordsGo"});
        row("misspell random", "proof", {"MisspellRandomWordsLabel|Misspell", "MisspellRandomWordsLabel|random words."},
            {"SPCombo3", "MisspellRandomWordsGo"});
        row("remove capitals", "proof", {"RemoveAllCapitalsLabel|Remove all capitalization."}, {"RemoveAllCapitalsGo"});
        row("capitalize", "proof", {"CapitalizeRandomWordsLabel|Capitalize", "CapitalizeRandomWordsLabel|random words"},
            {"CapCombo1", "CapitalizeRandomWordsGo"});
        row("remove punctuation", "proof", {"RemoveAllPunctuationLabel|Remove all punctuation."},
            {"RemoveAllPunctuationGo"});
        row("add punctuation", "proof",
            {"AddRandomPunctuationLabel|Add", "AddRandomPunctuationLabel|random", "AddRandomPunctuationLabel|'s"},
            {"PunCombo1", "PunCombo2", "AddRandomPunctuationGo"});
        row("remove words", "proof", {"RemoveRandomWordsLabel|Remove", "RemoveRandomWordsLabel|random words."},
            {"WordCombo1", "RemoveRandomWordsGo"});
        row("rearrange words", "proof",
            {"RearrangeRandomWordsLabel|Re-arrange", "RearrangeRandomWordsLabel|random words."},
            {"WordCombo2", "RearrangeRandomWordsGo"});
    }

    void wordsEndBeforeTheNextControl()
    {
        QFETCH(QString, panel);
        QFETCH(QStringList, pieces);
        QFETCH(QStringList, controls);
        QWidget* frame = frameFor(panel);

        QList<QRect> places;
        for (const QString& name : controls) {
            auto* control = frame->findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            places << QRect(control->mapTo(frame, QPoint(0, 0)), control->size());
        }

        // Where each label's next piece is looked for, so repeated words are found in order.
        QHash<QString, qsizetype> searchFrom;
        for (const QString& piece : pieces) {
            const QString labelName = piece.section(u'|', 0, 0);
            const QString words = piece.section(u'|', 1);
            auto* label = frame->findChild<QLabel*>(labelName);
            QVERIFY2(label, qPrintable(labelName));
            const QString text = label->text();
            const qsizetype start = text.indexOf(words, searchFrom.value(labelName));
            QVERIFY2(start >= 0, qPrintable(piece));
            searchFrom[labelName] = start + words.size();

            const QFontMetrics m(label->font());
            const int textX = label->mapTo(frame, QPoint(0, 0)).x() + label->contentsRect().left()
                              + std::max(0, label->indent()) + label->margin();
            const int left = textX + m.horizontalAdvance(text.left(start));
            const int right = textX + m.horizontalAdvance(text.left(start + words.size()));
            const int labelTop = label->mapTo(frame, QPoint(0, 0)).y();
            for (qsizetype i = 0; i < places.size(); ++i) {
                const QRect& c = places[i];
                if (c.bottom() < labelTop || c.top() > labelTop + label->height())
                    continue; // not on this row
                const QString what = QStringLiteral("\"%1\" spans x %2..%3, %4 spans %5..%6")
                                         .arg(words)
                                         .arg(left)
                                         .arg(right)
                                         .arg(controls[i])
                                         .arg(c.left())
                                         .arg(c.right());
                // The words end at least a pixel left of the control, or start right of it.
                QVERIFY2(right < c.left() || left > c.right(), qPrintable(what));
            }
        }
    }

    // The CLOZE rows leave their words room enough at the size they are set in: none is
    // narrowed to fit (a row whose box reaches its "Go!" has no words after it to make room for).
    void clozeWordsKeepTheirFullWidth()
    {
        for (const Option* option : optionsOf(OptionScreen::Cloze)) {
            auto* label = clozeFrame_->findChild<QLabel*>(QLatin1String("lbl") + option->name);
            QVERIFY2(label, qPrintable(option->name));
            const int stretch = label->font().stretch();
            QVERIFY2(stretch == QFont::AnyStretch || stretch == QFont::Unstretched,
                     qPrintable(option->name + QStringLiteral(" is narrowed to %1%").arg(stretch)));
        }
    }
};

QTEST_MAIN(OptionLabelsTest)
#include "option_labels_test.moc"
