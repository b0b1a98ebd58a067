#include "transforms/OptionTable.h"

#include "transforms/ClozeOptions.h"
#include "transforms/Proofreading.h"

#include <initializer_list>
#include <utility>

namespace {

// The lists' entries.
OptionList ordinalList(const char* name)
{
    return {QString::fromLatin1(name), ordinalEntries(), QStringLiteral("10th")};
}

OptionList numberList(const char* name, int first, int last)
{
    return {QString::fromLatin1(name), numberEntries(first, last), QString::number(first)};
}

OptionList markList(const char* name)
{
    return {QString::fromLatin1(name),
            {QStringLiteral(","), QStringLiteral("."), QStringLiteral("!"), QStringLiteral("?"), QStringLiteral(";")},
            QStringLiteral(",")};
}

QStringList pieces(std::initializer_list<const char*> words)
{
    QStringList list;
    for (const char* w : words)
        list << QString::fromLatin1(w);
    return list;
}

// A row of the CLOZE screen: its yellow band spans the frame from the left, its "Go!" sits at
// the right, and the list lies 30 twips below the band's top. The rows stand kClozeRowStep apart
// from the first, under the heading.
constexpr double kClozeFirstRow = 990, kClozeRowStep = 555;
OptionPlace clozePlace(int row, double points) { return {kClozeFirstRow + row * kClozeRowStep, 30, 4890, points}; }

// The check boxes lie under the last of the five rows, one a line; the explanation under them.
constexpr double kChecksTop = kClozeFirstRow + 5 * kClozeRowStep - 105, kCheckStep = 360;
QRectF checkPlace(int line) { return {90, kChecksTop + line * kCheckStep, 5535, kCheckStep}; }

// A row of the proofreading panel.
OptionPlace proofreadingPlace(double top, double labelLeft, double goLeft) { return {top, labelLeft, goLeft, 12}; }

QList<Option> buildTable()
{
    using S = OptionScreen;
    const auto on = [](const QString& placeholder, OptionList list, double left, double width) {
        return OptionInput{OptionInputKind::List, std::move(list), placeholder, left, width, {}};
    };
    const QString ord = QStringLiteral("ORD"), n = QStringLiteral("N"), mark = QStringLiteral("MARK");
    const auto flag = [](const char* f) { return QString::fromLatin1(f); };
    return {
        // --- CLOZE ---
        {S::Cloze,
         QStringLiteral("EveryNth"),
         pieces({"Blank out every", "word."}),
         {on(ord, ordinalList("CLCombo1"), 2220, 825)},
         clozePlace(0, 15.75),
         flag("--blank-every"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return BlankEveryNth(b, e[0]); }},
        {S::Cloze,
         QStringLiteral("LongWords"),
         pieces({"Blank out words over", "letters long."}),
         {on(n, numberList("CLCombo2", 3, 20), 2700, 675)},
         clozePlace(1, 14.25),
         flag("--blank-long"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return BlankLongWords(b, e[0]); }},
        {S::Cloze,
         QStringLiteral("Random"),
         pieces({"Blank out", "random words."}),
         {on(n, numberList("CLCombo3", 3, 20), 1470, 735)},
         clozePlace(2, 15.75),
         flag("--blank-random"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return BlankRandomWords(b, e[0]); }},
        {S::Cloze,
         QStringLiteral("ClickedWord"),
         pieces({"Blank out a specific word..."}),
         {},
         clozePlace(3, 15.75),
         flag("--blank-click"),
         OptionGo::ClickMode,
         nullptr},
        {S::Cloze,
         QStringLiteral("TheseWords"),
         pieces({"Blank these words:", ""}),
         {OptionInput{OptionInputKind::Text,
                      {QStringLiteral("txtBlankWords"), {}, {}},
                      QStringLiteral("WORDS"),
                      2700, // right of the words at their full width
                      2130,
                      QStringLiteral("Words to blank")}},
         clozePlace(4, 15.75),
         flag("--blank-words"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return blankTheseWords(b, e[0]); },
         QStringLiteral("blank these words")},

        // --- proofreading: spelling ---
        {S::Proofreading,
         QStringLiteral("MisspellEveryNth"),
         pieces({"Misspell every", "word."}),
         {on(ord, ordinalList("SPCombo1"), 1650, 675)},
         proofreadingPlace(630, 120, 4050),
         flag("--misspell-every"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return MisspellEveryNth(b, e[0]); }},
        {S::Proofreading,
         QStringLiteral("MisspellLongWords"),
         pieces({"Misspell words over", "letters long."}),
         {on(n, numberList("SPCombo2", 3, 20), 2160, 675)},
         proofreadingPlace(1080, 120, 4050),
         flag("--misspell-long"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return MisspellLongWords(b, e[0]); }},
        {S::Proofreading,
         QStringLiteral("MisspellRandomWords"),
         pieces({"Misspell", "random words."}),
         {on(n, numberList("SPCombo3", 3, 25), 1080, 675)},
         proofreadingPlace(1530, 120, 4050),
         flag("--misspell-random"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return MisspellRandomWords(b, e[0]); }},

        // --- proofreading: punctuation and capitalization ---
        {S::Proofreading,
         QStringLiteral("RemoveAllCapitals"),
         pieces({"Remove all capitalization."}),
         {},
         proofreadingPlace(2490, 120, 4050),
         flag("--remove-capitals"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList&) { return RemoveAllCapitals(b); }},
        {S::Proofreading,
         QStringLiteral("CapitalizeRandomWords"),
         pieces({"Capitalize", "random words"}),
         {on(n, numberList("CapCombo1", 1, 25), 1080, 645)},
         proofreadingPlace(2940, 90, 4020),
         flag("--capitalize"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return CapitalizeRandomWords(b, e[0]); }},
        {S::Proofreading,
         QStringLiteral("RemoveAllPunctuation"),
         pieces({"Remove all punctuation."}),
         {},
         proofreadingPlace(3420, 90, 4020),
         flag("--remove-punctuation"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList&) { return RemoveAllPunctuation(b); }},
        {S::Proofreading,
         QStringLiteral("AddRandomPunctuation"),
         pieces({"Add", "random", "'s"}),
         {on(n, numberList("PunCombo1", 1, 25), 570, 645), on(mark, markList("PunCombo2"), 2100, 555)},
         proofreadingPlace(3870, 90, 4020),
         flag("--add-punctuation"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return AddRandomPunctuation(b, e[0], e[1]); }},

        // --- proofreading: words ---
        {S::Proofreading,
         QStringLiteral("RemoveRandomWords"),
         pieces({"Remove", "random words."}),
         {on(n, numberList("WordCombo1", 1, 25), 990, 645)},
         proofreadingPlace(4890, 90, 4020),
         flag("--remove-words"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return RemoveRandomWords(b, e[0]); }},
        {S::Proofreading,
         QStringLiteral("RearrangeRandomWords"),
         pieces({"Re-arrange", "random words."}),
         {on(n, numberList("WordCombo2", 1, 25), 1350, 675)},
         proofreadingPlace(5340, 90, 4020),
         flag("--swap-words"),
         OptionGo::RunRule,
         [](PassageBoxes& b, const QStringList& e) { return RearrangeRandomWords(b, e[0]); }},
    };
}

QList<OptionCheck> buildChecks()
{
    const auto choice = [](const char* name, const char* text, int line, const char* flag, const char* help,
                           bool WorksheetChoices::*member) {
        return OptionCheck{OptionScreen::Cloze,
                           QString::fromLatin1(name),
                           QString::fromLatin1(text),
                           checkPlace(line),
                           QString::fromLatin1(flag),
                           QString::fromLatin1(help),
                           member};
    };
    return {
        choice("chkWordBank", "Add a word bank to the worksheet", 0, "--word-bank",
               "after the passage, every blanked word once, in alphabetical order", &WorksheetChoices::wordBank),
        choice("chkNumberBlanks", "Number the blanks", 1, "--number-blanks",
               "\"(1)____\", \"(2)____\" in reading order; the key puts each number before its answer",
               &WorksheetChoices::numberBlanks),
        choice("chkEvenBlanks", "Make every blank the same length", 2, "--even-blanks",
               "every blank as long as the longest one (at least 6), so the length is no clue",
               &WorksheetChoices::evenBlanks),
    };
}

} // namespace

ClozeFrameLayout clozeFrameLayout()
{
    const double explanationTop = kChecksTop + 3 * kCheckStep + 60;
    return {QRectF(60, 390, 5265, 555), QRectF(195, explanationTop, 5265, 6960 - explanationTop)};
}

ProofreadingFrameLayout proofreadingFrameLayout()
{
    const double headingWidth = 4665, headingHeight = 405;
    const auto heading = [&](const char* text, double left, double top) {
        return OptionHeading{QString::fromLatin1(text), QRectF(left, top, headingWidth, headingHeight)};
    };
    return {QRectF(225, 360, 4905, 6000),
            {heading("Spelling Options", 120, 150), heading("Punctuation & Capitalization Options", 120, 2010),
             heading("Misc. Options", 90, 4380)}};
}

const QList<Option>& optionTable()
{
    static const QList<Option> table = buildTable();
    return table;
}

QList<const Option*> optionsOf(OptionScreen screen)
{
    QList<const Option*> options;
    for (const Option& o : optionTable()) {
        if (o.screen == screen)
            options << &o;
    }
    return options;
}

const Option* findOptionByFlag(QStringView flag)
{
    for (const Option& o : optionTable()) {
        if (o.flag == flag)
            return &o;
    }
    return nullptr;
}

int rowOfOption(OptionScreen screen, QStringView name)
{
    const QList<const Option*> options = optionsOf(screen);
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i]->name == name)
            return int(i);
    }
    return -1;
}

const QList<OptionCheck>& optionChecks()
{
    static const QList<OptionCheck> checks = buildChecks();
    return checks;
}

QList<const OptionCheck*> checksOf(OptionScreen screen)
{
    QList<const OptionCheck*> checks;
    for (const OptionCheck& c : optionChecks()) {
        if (c.screen == screen)
            checks << &c;
    }
    return checks;
}
