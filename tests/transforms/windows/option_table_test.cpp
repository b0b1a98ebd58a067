#include "platform/Twips.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"
#include "transforms/SheetBlanks.h"
#include "transforms/WordBank.h"
#include "transforms/windows/ClozeRows.h"
#include "transforms/windows/ProofreadingRows.h"

#include "support/CliProcess.h"
#include "support/TestServices.h"

#include <QBitArray>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <memory>

// Every entry of the option table is an option the teacher can reach on its screen and a
// script can reach through quillora-cli, and both run the same rule: a new entry shows up in
// both places or this test says where it is missing.
namespace {

const QString kPassage = QStringLiteral(
    "Once upon a time, a Fox and a Crow met by the old oak tree. The crow held some cheese in her beak; "
    "the fox wanted it!\nHe said: \"What a fine bird you are, and how sweetly you must sing.\" The crow opened "
    "her beak to sing, and down fell the cheese.");

// The caret index of a click in the passage, for the clicked-word row.
constexpr int kClickAt = 20;

// One screen's rows in a stand-in for its option frame, with the passage they work on.
struct Rows {
    PassageBoxes boxes;
    QWidget frame;
    ClozeRows* cloze = nullptr;
    std::unique_ptr<ProofreadingRows> proofreading;

    explicit Rows(OptionScreen screen)
    {
        frame.resize(twips::size(5655, 7875));
        if (screen == OptionScreen::Cloze)
            cloze = new ClozeRows(&frame, boxes, &frame);
        else
            proofreading = std::make_unique<ProofreadingRows>(&frame, boxes);
    }

    QLabel* label(int row) const { return cloze ? cloze->label(row) : proofreading->label(row); }
    QPushButton* goButton(int row) const { return cloze ? cloze->goButton(row) : proofreading->goButton(row); }
    QComboBox* list(const QString& name) const { return cloze ? cloze->list(name) : proofreading->list(name); }
    QWidget* input(const QString& name) const { return rows().frame.findChild<QWidget*>(name); }
    const Rows& rows() const { return *this; }
};

// The label's and the "Go!" button's object names, by each screen's naming.
QString labelName(const Option& o)
{
    return o.screen == OptionScreen::Cloze ? QLatin1String("lbl") + o.name : o.name + QLatin1String("Label");
}
QString goName(const Option& o)
{
    return o.screen == OptionScreen::Cloze ? QLatin1String("cmdGo") + o.name : o.name + QLatin1String("Go");
}

// The row's words as the teacher reads them, lists left out.
QString shownWords(const QLabel* label)
{
    QStringList words{label->text()};
    for (const QLabel* after : label->findChildren<QLabel*>())
        words << after->text();
    return words.join(u' ').simplified();
}

// An entry other than the one shown at load, so the test sees the list's choice reach the rule;
// for a text box, words of the passage, one in another letter case, and a phrase.
QString chosenEntry(const OptionInput& input)
{
    if (input.kind == OptionInputKind::Text)
        return QStringLiteral("crow, FOX, old oak tree");
    return input.list.entries.value(std::min<qsizetype>(2, input.list.entries.size() - 1));
}

// Shows the entry in the input, as the teacher would choose or type it.
void enter(QWidget* input, const QString& entry)
{
    if (auto* list = qobject_cast<QComboBox*>(input))
        list->setCurrentText(entry);
    else if (auto* box = qobject_cast<QLineEdit*>(input))
        box->setText(entry);
}

QList<int> markedPositions(const QBitArray& marks)
{
    QList<int> positions;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks.testBit(i))
            positions << int(i + 1);
    }
    return positions;
}

QString kindName(OptionScreen screen)
{
    return screen == OptionScreen::Cloze ? QStringLiteral("cloze") : QStringLiteral("proofreading");
}

} // namespace

class OptionTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesAreWhole();
    void everyOptionHasItsRow_data();
    void everyOptionHasItsRow();
    void screenAndToolRunTheSameRule_data();
    void screenAndToolRunTheSameRule();
    void screenAndToolMakeTheSameSheet_data();
    void screenAndToolMakeTheSameSheet();
    void toolHelpListsEveryOption();
    void keyboardVisitsTheRowsInOrder();
};

// Names, flags and lists are each used once, each row has a piece of words around every list,
// and every row that runs a rule has one.
void OptionTableTest::entriesAreWhole()
{
    QSet<QString> names, flags, inputs;
    int lists = 0;
    for (const Option& o : optionTable()) {
        QVERIFY2(!names.contains(o.name), qPrintable(o.name));
        QVERIFY2(!flags.contains(o.flag), qPrintable(o.flag));
        names << o.name;
        flags << o.flag;
        QVERIFY2(o.flag.startsWith(QLatin1String("--")), qPrintable(o.flag));
        QCOMPARE(o.pieces.size(), o.inputs.size() + 1);
        QCOMPARE(o.go == OptionGo::RunRule, o.rule != nullptr);
        QVERIFY2(o.go == OptionGo::RunRule || o.screen == OptionScreen::Cloze, "click mode is the CLOZE screen's");
        QCOMPARE(findOptionByFlag(o.flag), &o);
        for (const OptionInput& l : o.inputs) {
            QVERIFY(!l.placeholder.isEmpty());
            QVERIFY2(!inputs.contains(l.list.name), qPrintable(l.list.name));
            inputs << l.list.name;
            if (l.kind == OptionInputKind::Text) {
                QVERIFY(l.list.entries.isEmpty());
                QVERIFY(!findOptionList(l.list.name));
                QVERIFY(!l.accessibleName.isEmpty());
                continue;
            }
            ++lists;
            QVERIFY(l.list.shownIndex() >= 0);
            QVERIFY(findOptionList(l.list.name));
            QCOMPARE(findOptionList(l.list.name)->entries, l.list.entries);
        }
    }
    QCOMPARE(qsizetype(lists), optionLists().size());
    // The check boxes' names and switches are their own.
    for (const OptionCheck& c : optionChecks()) {
        QVERIFY2(!inputs.contains(c.name) && !names.contains(c.name), qPrintable(c.name));
        QVERIFY2(!flags.contains(c.flag) && c.flag.startsWith(QLatin1String("--")), qPrintable(c.flag));
        QVERIFY(c.choice && !c.text.isEmpty() && !c.help.isEmpty());
        inputs << c.name;
        flags << c.flag;
    }
}

void OptionTableTest::everyOptionHasItsRow_data()
{
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < optionTable().size(); ++i)
        QTest::newRow(qPrintable(optionTable()[i].name)) << int(i);
}

// The row of the option sits on its screen at its place in the table's order, named after the
// option, with its words and its lists showing their entries.
void OptionTableTest::everyOptionHasItsRow()
{
    QFETCH(int, index);
    const Option& option = optionTable()[index];
    const QList<const Option*> ofScreen = optionsOf(option.screen);
    const int row = int(ofScreen.indexOf(&option));
    QVERIFY(row >= 0);

    Rows rows(option.screen);
    QLabel* label = rows.frame.findChild<QLabel*>(labelName(option));
    QVERIFY2(label, qPrintable(labelName(option)));
    QCOMPARE(rows.label(row), label);
    QCOMPARE(shownWords(label), option.pieces.join(u' ').simplified());
    QPushButton* go = rows.frame.findChild<QPushButton*>(goName(option));
    QVERIFY2(go, qPrintable(goName(option)));
    QCOMPARE(rows.goButton(row), go);
    QCOMPARE(go->text(), QStringLiteral("Go!"));
    for (const OptionInput& l : option.inputs) {
        if (l.kind == OptionInputKind::Text) {
            auto* box = rows.frame.findChild<QLineEdit*>(l.list.name);
            QVERIFY2(box, qPrintable(l.list.name));
            QVERIFY(box->text().isEmpty());
            QCOMPARE(box->accessibleName(), l.accessibleName);
            QCOMPARE(box->y(), go->y());
            continue;
        }
        QComboBox* list = rows.frame.findChild<QComboBox*>(l.list.name);
        QVERIFY2(list, qPrintable(l.list.name));
        QCOMPARE(rows.list(l.list.name), list);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        QCOMPARE(entries, l.list.entries);
        QCOMPARE(list->currentText(), l.list.shownAtLoad);
        QCOMPARE(list->y(), go->y()); // on the row of its "Go!"
    }
}

void OptionTableTest::screenAndToolRunTheSameRule_data() { everyOptionHasItsRow_data(); }

// "Go!" on the screen (then a click, for the clicked-word row) and the tool's flag with the
// same entries and seed leave the same text, the same marks and the same messages.
void OptionTableTest::screenAndToolRunTheSameRule()
{
    QFETCH(int, index);
    const Option& option = optionTable()[index];
    const int row = int(optionsOf(option.screen).indexOf(&option));
    constexpr quint64 seed = 17;

    QStringList args{kindName(option.screen), QStringLiteral("--seed"), QString::number(seed), option.flag};
    TestServices services(TestServices::Framework::QtTest);
    services->answer(Services::Answer::Ok);
    Rows rows(option.screen);
    rows.boxes.setPlainPassage(kPassage);
    for (const OptionInput& l : option.inputs) {
        const QString entry = chosenEntry(l);
        enter(rows.input(l.list.name), entry);
        args << entry;
    }
    {
        randomgen::FixedSeed fixed(seed);
        QTest::mouseClick(rows.goButton(row), Qt::LeftButton);
        if (option.go == OptionGo::ClickMode) {
            rows.boxes.PrevBox.notifyClicked(kClickAt);
            args << QString::number(kClickAt);
        }
    }
    QVERIFY2(rows.boxes.PrevBox.plainText() != kPassage, "the option changed nothing");

    const CliRun run = runCli(args + QStringList{QStringLiteral("--dump")}, kPassage.toUtf8());
    QVERIFY2(run.exitCode == 0, qPrintable(args.join(u' ') + QLatin1String(": ") + QString::fromUtf8(run.err)));
    const QJsonObject dump = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(dump.value(u"text").toString(), rows.boxes.PrevBox.plainText());
    QList<int> marks;
    for (const QJsonValue& v : dump.value(u"marks").toArray())
        marks << v.toInt();
    QCOMPARE(marks, markedPositions(rows.boxes.marks()));
    QStringList messages;
    for (const QJsonValue& v : dump.value(u"messages").toArray())
        messages << v.toString();
    QCOMPARE(messages, services->messageTexts());
    QVERIFY(services.unexpected().isEmpty());
}

void OptionTableTest::screenAndToolMakeTheSameSheet_data()
{
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < optionChecks().size(); ++i)
        QTest::newRow(qPrintable(optionChecks()[i].name)) << int(i);
}

// A check box on the screen and its switch in the tool give the same worksheet passage and word
// bank, after the same typed words were blanked.
void OptionTableTest::screenAndToolMakeTheSameSheet()
{
    QFETCH(int, index);
    const OptionCheck& check = optionChecks()[index];
    const QString words = QStringLiteral("the crow, cheese, a, sing");
    TestServices services(TestServices::Framework::QtTest);
    services->answer(Services::Answer::Ok);
    Rows rows(check.screen);
    rows.boxes.setPlainPassage(kPassage);
    enter(rows.input(QStringLiteral("txtBlankWords")), words);
    QTest::mouseClick(rows.frame.findChild<QPushButton*>(QStringLiteral("cmdGoTheseWords")), Qt::LeftButton);
    rows.frame.findChild<QCheckBox*>(check.name)->setChecked(true);
    const WorksheetChoices choices = rows.cloze->worksheetChoices();
    QString expected = styledSheetText(sheetBlanksOf(rows.boxes, choices), rows.boxes.PrevBox.plainText()) + u'\n';
    if (choices.wordBank)
        expected += QStringLiteral("\nWord Bank:") + wordBankLine(wordBankOf(blankedWords(rows.boxes))) + u'\n';
    QVERIFY(expected.contains(u'_'));

    const CliRun run =
        runCli({kindName(check.screen), QStringLiteral("--blank-words"), words, check.flag}, kPassage.toUtf8());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(QString::fromUtf8(run.out), expected);
    QVERIFY(services.unexpected().isEmpty());
}

// Each kind's help names each of its options with the row's words.
void OptionTableTest::toolHelpListsEveryOption()
{
    for (OptionScreen screen : {OptionScreen::Cloze, OptionScreen::Proofreading}) {
        const CliRun run = runCli({kindName(screen), QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        const QString help = QString::fromUtf8(run.out);
        for (const Option* o : optionsOf(screen)) {
            QVERIFY2(help.contains(QLatin1String("  ") + o->flag + u' '), qPrintable(o->flag));
            for (const QString& piece : o->pieces) {
                if (!piece.isEmpty())
                    QVERIFY2(help.contains(u'"' + piece + u'"'), qPrintable(piece));
            }
        }
        for (const OptionCheck* c : checksOf(screen))
            QVERIFY2(help.contains(c->flag + u' ') && help.contains(c->help), qPrintable(c->flag));
    }
}

// The Tab key visits the CLOZE screen's inputs top to bottom, then its "Go!" buttons, then the
// check boxes; on the proofreading screen it visits each row's lists and then its "Go!".
void OptionTableTest::keyboardVisitsTheRowsInOrder()
{
    for (OptionScreen screen : {OptionScreen::Cloze, OptionScreen::Proofreading}) {
        const QList<const Option*> options = optionsOf(screen);
        QStringList expected;
        for (const Option* o : options) {
            for (const OptionInput& l : o->inputs)
                expected << l.list.name;
            if (screen == OptionScreen::Proofreading)
                expected << goName(*o);
        }
        if (screen == OptionScreen::Cloze) {
            for (const Option* o : options)
                expected << goName(*o);
            for (const OptionCheck* c : checksOf(screen))
                expected << c->name;
        }

        Rows rows(screen);
        QStringList visited;
        for (QWidget* w = rows.frame.nextInFocusChain(); w != &rows.frame; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus)
                visited << w->objectName();
        }
        QCOMPARE(visited, expected);
    }
}

QTEST_MAIN(OptionTableTest)
#include "option_table_test.moc"
