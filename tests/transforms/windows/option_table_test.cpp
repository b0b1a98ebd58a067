#include "platform/Twips.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"
#include "transforms/windows/ClozeRows.h"
#include "transforms/windows/ProofreadingRows.h"

#include "support/CliProcess.h"
#include "support/TestServices.h"

#include <QBitArray>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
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

    QLabel* label(int row) const
    {
        return cloze ? cloze->label(ClozeRows::Row(row)) : proofreading->label(ProofreadingRows::Row(row));
    }
    QPushButton* goButton(int row) const
    {
        return cloze ? cloze->goButton(ClozeRows::Row(row)) : proofreading->goButton(ProofreadingRows::Row(row));
    }
    QComboBox* list(const QString& name) const { return cloze ? cloze->list(name) : proofreading->list(name); }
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

// An entry other than the one shown at load, so the test sees the list's choice reach the rule.
QString chosenEntry(const OptionList& list)
{
    return list.entries.value(std::min<qsizetype>(2, list.entries.size() - 1));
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
    void toolHelpListsEveryOption();
    void keyboardVisitsTheRowsInOrder();
};

// Names, flags and lists are each used once, each row has a piece of words around every list,
// and every row that runs a rule has one.
void OptionTableTest::entriesAreWhole()
{
    QSet<QString> names, flags, lists;
    for (const Option& o : optionTable()) {
        QVERIFY2(!names.contains(o.name), qPrintable(o.name));
        QVERIFY2(!flags.contains(o.flag), qPrintable(o.flag));
        names << o.name;
        flags << o.flag;
        QVERIFY2(o.flag.startsWith(QLatin1String("--")), qPrintable(o.flag));
        QCOMPARE(o.pieces.size(), o.lists.size() + 1);
        QCOMPARE(o.go == OptionGo::RunRule, o.rule != nullptr);
        QVERIFY2(o.go == OptionGo::RunRule || o.screen == OptionScreen::Cloze, "click mode is the CLOZE screen's");
        QCOMPARE(findOptionByFlag(o.flag), &o);
        for (const OptionRowList& l : o.lists) {
            QVERIFY2(!lists.contains(l.list.name), qPrintable(l.list.name));
            lists << l.list.name;
            QVERIFY(l.list.shownIndex() >= 0);
            QVERIFY(!l.placeholder.isEmpty());
            QVERIFY(findOptionList(l.list.name));
            QCOMPARE(findOptionList(l.list.name)->entries, l.list.entries);
        }
    }
    QCOMPARE(qsizetype(lists.size()), optionLists().size());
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
    QCOMPARE(shownWords(label), option.pieces.join(u' '));
    QPushButton* go = rows.frame.findChild<QPushButton*>(goName(option));
    QVERIFY2(go, qPrintable(goName(option)));
    QCOMPARE(rows.goButton(row), go);
    QCOMPARE(go->text(), QStringLiteral("Go!"));
    for (const OptionRowList& l : option.lists) {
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
    for (const OptionRowList& l : option.lists) {
        const QString entry = chosenEntry(l.list);
        rows.list(l.list.name)->setCurrentText(entry);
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

// Each kind's help names each of its options with the row's words.
void OptionTableTest::toolHelpListsEveryOption()
{
    for (OptionScreen screen : {OptionScreen::Cloze, OptionScreen::Proofreading}) {
        const CliRun run = runCli({kindName(screen), QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        const QString help = QString::fromUtf8(run.out);
        for (const Option* o : optionsOf(screen)) {
            QVERIFY2(help.contains(QLatin1String("  ") + o->flag + u' '), qPrintable(o->flag));
            for (const QString& piece : o->pieces)
                QVERIFY2(help.contains(u'"' + piece + u'"'), qPrintable(piece));
        }
    }
}

// The Tab key visits the CLOZE screen's lists top to bottom, then its "Go!" buttons, then the
// word-bank box; on the proofreading screen it visits each row's lists and then its "Go!".
void OptionTableTest::keyboardVisitsTheRowsInOrder()
{
    for (OptionScreen screen : {OptionScreen::Cloze, OptionScreen::Proofreading}) {
        const QList<const Option*> options = optionsOf(screen);
        QStringList expected;
        for (const Option* o : options) {
            for (const OptionRowList& l : o->lists)
                expected << l.list.name;
            if (screen == OptionScreen::Proofreading)
                expected << goName(*o);
        }
        if (screen == OptionScreen::Cloze) {
            for (const Option* o : options)
                expected << goName(*o);
            expected << QStringLiteral("chkWordBank");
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
