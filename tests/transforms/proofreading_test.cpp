#include "MarkedText.h"
#include "support/TestServices.h"
#include "transforms/Misspell.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "transforms/Random.h"
#include "transforms/WordScan.h"

#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// The runs of bold characters of a box, in order: the words the answer key shows as changed.
QStringList boldRuns(const RichTextBox& box)
{
    QStringList runs;
    QString run;
    const QTextDocument* doc = box.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().fontWeight() > QFont::Normal) {
                run += f.text();
            } else if (!run.isEmpty()) {
                runs.append(run);
                run.clear();
            }
        }
        if (!run.isEmpty() && block.next().isValid()) {
            // A run never spans a paragraph break in these tests; keep runs per paragraph.
            runs.append(run);
            run.clear();
        }
    }
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

// The separators of a text (word-end characters), in order: what the word options keep.
QString separators(const QString& text)
{
    QString s;
    for (QChar c : text) {
        if (isWordEnd(c))
            s += c;
    }
    return s;
}

QStringList words(const QString& text)
{
    QStringList list;
    QString word;
    for (QChar c : text) {
        if (isWordEnd(c)) {
            list.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    list.append(word);
    return list;
}

using Option = std::function<bool(PassageBoxes&)>;

// --- the every-Nth and long-words rows: fixed results ---------------------------------------

struct FixedCase {
    const char* name;
    Option option;
    QString passage;
    QStringList results; // any one of these (the fallback's draw decides between them)
    QStringList marked;  // the bold runs of OrigBox
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class SpellingRows : public ::testing::TestWithParam<FixedCase> {};

TEST_P(SpellingRows, ChangeTheWordsOfTheRuleAndMarkThemAsLoaded)
{
    TestServices unexpectedBoxesFail;
    const FixedCase& c = GetParam();
    randomgen::FixedSeed seed(7);
    PassageBoxes boxes;
    boxes.setPlainPassage(c.passage);
    EXPECT_TRUE(c.option(boxes));
    EXPECT_TRUE(c.results.contains(boxes.PrevBox.plainText()))
        << "got \"" << boxes.PrevBox.plainText().toStdString() << "\"";
    EXPECT_EQ(boxes.OrigBox.plainText(), c.passage) << "the key keeps the passage as loaded";
    EXPECT_EQ(boldRuns(boxes.OrigBox), c.marked);
    EXPECT_TRUE(boldRuns(boxes.PrevBox).isEmpty());
}

Option everyNth(const char* entry)
{
    return [e = QString::fromLatin1(entry)](PassageBoxes& b) { return MisspellEveryNth(b, e); };
}
Option longWords(const char* entry)
{
    return [e = QString::fromLatin1(entry)](PassageBoxes& b) { return MisspellLongWords(b, e); };
}

QString cats(int n)
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("cat");
    return w.join(u' ');
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SpellingRows,
    ::testing::Values(
        FixedCase{"EveryNth_2nd_letters",
                  everyNth("2nd"),
                  QStringLiteral("a b c d e f g"),
                  {QStringLiteral("a b k d e ph g")},
                  {QStringLiteral("c"), QStringLiteral("f")}},
        // After "cat." the space behind the full stop is counted at once, so "emu" comes one word sooner.
        FixedCase{"EveryNth_2nd_punctuation",
                  everyNth("2nd"),
                  QStringLiteral("a b cat. dog emu fox gnu hen"),
                  {QStringLiteral("a b kat. dog eu fox gnu henn"), QStringLiteral("a b kat. dog em fox gnu henn")},
                  {QStringLiteral("cat"), QStringLiteral("emu"), QStringLiteral("hen")}},
        FixedCase{"EveryNth_3rd",
                  everyNth("3rd"),
                  QStringLiteral("The cat sat on the mat."),
                  {QStringLiteral("The cat sat un the mat.")},
                  {QStringLiteral("on")}},
        FixedCase{"EveryNth_2nd_double_space",
                  everyNth("2nd"),
                  QStringLiteral("one two  three four five six seven"),
                  {QStringLiteral("one two  three four phive six seven")},
                  {QStringLiteral("five")}},
        FixedCase{"EveryNth_2nd_word_disappears",
                  everyNth("2nd"),
                  QStringLiteral("x y a z"),
                  {QStringLiteral("x y  z")},
                  {QStringLiteral("a")}},
        FixedCase{"EveryNth_line_feeds_not_counted",
                  everyNth("2nd"),
                  QStringLiteral("a\nb\nc fish dog"),
                  {QStringLiteral("a\nb\nc fish dug")},
                  {QStringLiteral("dog")}},
        FixedCase{"EveryNth_10th_is_every_11th_word",
                  everyNth("10th"),
                  cats(23),
                  {cats(10) + QStringLiteral(" kat ") + cats(10) + QStringLiteral(" kat cat")},
                  {QStringLiteral("cat"), QStringLiteral("cat")}},
        FixedCase{"EveryNth_space_at_the_end", everyNth("2nd"), QStringLiteral("a b "), {QStringLiteral("a b ")}, {}},
        FixedCase{"EveryNth_empty_passage", everyNth("2nd"), QString(), {QString()}, {}},
        // The marks go to the loaded word even after the text before it changed length.
        FixedCase{"LongWords_3",
                  longWords("3"),
                  QStringLiteral("The elephant ate hay."),
                  {QStringLiteral("The elefant ate haie.")},
                  {QStringLiteral("elephant"), QStringLiteral("hay")}},
        FixedCase{"LongWords_4_double_space",
                  longWords("4"),
                  QStringLiteral("I saw a big  elephant."),
                  {QStringLiteral("I saw a big  elephant.")},
                  {}},
        FixedCase{"LongWords_4_after_misspelled",
                  longWords("4"),
                  QStringLiteral("I saw a bigger  elephant."),
                  {QStringLiteral("I saw a biger  elefant.")},
                  {QStringLiteral("bigger"), QStringLiteral("elephant")}},
        FixedCase{"LongWords_4_next_word_skipped",
                  longWords("4"),
                  QStringLiteral("It was a wonderful sunny day."),
                  {QStringLiteral("It was a wonderphul sunny day.")},
                  {QStringLiteral("wonderful")}},
        FixedCase{"LongWords_paragraph_start_not_tested",
                  longWords("3"),
                  QStringLiteral("Elephant\nelephant walks"),
                  {QStringLiteral("Elephant\nelephant walcs")},
                  {QStringLiteral("walks")}},
        FixedCase{"LongWords_short_word_scanned_through",
                  longWords("5"),
                  QStringLiteral("x ab cd fishes"),
                  {QStringLiteral("x ab cd phishes")},
                  {QStringLiteral("fishes")}},
        FixedCase{"LongWords_last_word_to_the_end",
                  longWords("3"),
                  QStringLiteral("a fox"),
                  {QStringLiteral("a phox")},
                  {QStringLiteral("fox")}}));

// --- marks after earlier changes (the mark map) ---------------------------------------------

TEST(SpellingRows, MarksAfterRemovedPunctuationFallOnTheLoadedWords)
{
    TestServices unexpectedBoxesFail;
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("Yes, he said. The cat ran."));
    ASSERT_TRUE(RemoveAllPunctuation(boxes));
    ASSERT_TRUE(MisspellEveryNth(boxes, QStringLiteral("2nd")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Yes he siad The cat rann"));
    EXPECT_EQ(boldRuns(boxes.OrigBox), (QStringList{QStringLiteral("said"), QStringLiteral("ran")}));
}

TEST(SpellingRows, MarksAfterAHandEditFallOnTheLoadedWords)
{
    TestServices unexpectedBoxesFail;
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("I have a fish."));
    boxes.PrevBox.setCaret(0);
    boxes.PrevBox.insertText(QStringLiteral("Oh "));
    ASSERT_TRUE(MisspellLongWords(boxes, QStringLiteral("4")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Oh I hav a phish."));
    EXPECT_EQ(boldRuns(boxes.OrigBox), (QStringList{QStringLiteral("have"), QStringLiteral("fish")}));
}

TEST(SpellingRows, RowsAddUpOnTheTextTheOthersLeft)
{
    TestServices unexpectedBoxesFail;
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("The fish and the dog."));
    ASSERT_TRUE(MisspellLongWords(boxes, QStringLiteral("4")));  // fish
    ASSERT_TRUE(MisspellEveryNth(boxes, QStringLiteral("4th"))); // dog
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The phish and the dug."));
    EXPECT_EQ(boldRuns(boxes.OrigBox), (QStringList{QStringLiteral("fish"), QStringLiteral("dog")}));
    boxes.undoAll();
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("The fish and the dog."));
    EXPECT_TRUE(boldRuns(boxes.OrigBox).isEmpty());
}

// --- ReplaceWord -------------------------------------------------------------------------------

TEST(ReplaceWord, GivesThePositionOfTheWordEndInTheNewText)
{
    TestServices unexpectedBoxesFail;
    struct Case {
        QString text;
        qsizetype s;
        QString after;
        qsizetype result;
        QStringList marked;
    };
    const Case cases[] = {
        {QStringLiteral("a fish, b"), 3, QStringLiteral("a phish, b"), 8, {QStringLiteral("fish")}},
        {QStringLiteral("x back"), 3, QStringLiteral("x bak"), 6, {QStringLiteral("back")}}, // L + 1 of the new text
        {QStringLiteral("x  y"), 3, QStringLiteral("x  y"), 3, {}},                          // empty word
        {QStringLiteral("x a y"), 3, QStringLiteral("x  y"), 3, {QStringLiteral("a")}},      // word disappears
    };
    for (const Case& c : cases) {
        randomgen::FixedSeed seed(1);
        PassageBoxes boxes;
        boxes.setPlainPassage(c.text);
        qsizetype result = 0;
        {
            PassageEdit edit(boxes);
            result = ReplaceWord(edit, c.s);
            EXPECT_EQ(edit.text(), c.after) << c.text.toStdString();
            edit.commit();
        }
        EXPECT_EQ(boxes.PrevBox.plainText(), c.after);
        EXPECT_EQ(result, c.result) << c.text.toStdString();
        EXPECT_EQ(boldRuns(boxes.OrigBox), c.marked) << c.text.toStdString();
    }
}

// --- random words --------------------------------------------------------------------------------

TEST(MisspellRandomWords, TooFewWordBreaksStopsWithTheMessage)
{
    TestServices unexpectedBoxesFail;
    struct Case {
        QString passage;
        const char* entry;
        int count;
    };
    const Case cases[] = {
        {QStringLiteral("The dog ran."), "3", 2},
        {QString(), "3", 0},
        {QString(), "25", 0},
        {QStringLiteral("a\nb c d e"), "5", 4},
    };
    for (const Case& c : cases) {
        TestServices s;
        s->answer(Services::Answer::Ok);
        PassageBoxes boxes;
        boxes.setPlainPassage(c.passage);
        EXPECT_FALSE(MisspellRandomWords(boxes, QString::fromLatin1(c.entry)));
        EXPECT_EQ(s->messageTexts(), QStringList{tooFewWordsMessage(c.count)});
        EXPECT_EQ(boxes.PrevBox.plainText(), c.passage);
        EXPECT_TRUE(boldRuns(boxes.OrigBox).isEmpty());
    }
}

TEST(MisspellRandomWords, ChangesAtMostNWordsAndKeepsTheSeparators)
{
    TestServices unexpectedBoxesFail;
    const QString passage = QStringLiteral("The quick brown fox jumps over the lazy dog.\nThen it naps, happily!");
    const QStringList before = words(passage);
    for (quint64 seedValue : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        randomgen::FixedSeed seed(seedValue);
        PassageBoxes boxes;
        boxes.setPlainPassage(passage);
        ASSERT_TRUE(MisspellRandomWords(boxes, QStringLiteral("3")));
        const QString after = boxes.PrevBox.plainText();
        EXPECT_EQ(separators(after), separators(passage));
        const QStringList now = words(after);
        ASSERT_EQ(now.size(), before.size()) << "no word here is a single letter without a rule";
        const QStringList marked = boldRuns(boxes.OrigBox);
        EXPECT_GE(marked.size(), 1);
        EXPECT_LE(marked.size(), 3);
        for (const QString& m : marked)
            EXPECT_TRUE(before.contains(m)) << "a mark covers a whole loaded word: " << m.toStdString();
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now[i] != before[i]) {
                EXPECT_TRUE(marked.contains(before[i])) << "changed but unmarked: " << before[i].toStdString();
            }
        }
    }
}

TEST(MisspellRandomWords, ShortPassageGetsWordsMisspelledMoreThanOnce)
{
    TestServices unexpectedBoxesFail;
    // 25 draws over three words: some word is drawn again and misspelled from its new form.
    randomgen::FixedSeed seed(3);
    PassageBoxes boxes;
    // Words that no rule changes: each misspelling drops one letter.
    QStringList passage;
    for (int i = 0; i < 9; ++i)
        passage << QStringLiteral("bdgmrtw hjqxzvb tqxzdgb");
    boxes.setPlainPassage(passage.join(u'\n'));
    ASSERT_TRUE(MisspellRandomWords(boxes, QStringLiteral("25")));
    // 25 draws over 27 words of equal length: some word is drawn twice (and left two letters short).
    qsizetype shortest = 7;
    for (const QString& w : words(boxes.PrevBox.plainText()))
        shortest = std::min(shortest, w.size());
    EXPECT_LE(shortest, 5);
}

TEST(MisspellRandomWords, NothingEligibleStopsWithTheMessage)
{
    TestServices s;
    s->answer(Services::Answer::Ok);
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("___ __ ___ . ,"));
    EXPECT_FALSE(MisspellRandomWords(boxes, QStringLiteral("3")));
    EXPECT_EQ(s->messageTexts(), QStringList{noMoreWordsMessage()});
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("___ __ ___ . ,"));
}

// --- capitals ------------------------------------------------------------------------------------

TEST(RemoveAllCapitals, LowersEveryCharacterAndMarksNothing)
{
    TestServices unexpectedBoxesFail;
    struct Case {
        QString passage;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("The Cat SAT."), QStringLiteral("the cat sat.")},
        {QString::fromUtf8("ÉCOLE Ürün ΣΟΦΙΑ Привет"), QString::fromUtf8("école ürün σοφια привет")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        PassageBoxes boxes;
        boxes.setPlainPassage(c.passage);
        EXPECT_TRUE(RemoveAllCapitals(boxes));
        EXPECT_EQ(boxes.PrevBox.plainText(), c.expected);
        EXPECT_TRUE(boldRuns(boxes.OrigBox).isEmpty());
    }
}

TEST(RemoveAllCapitals, ACapitalThatGrowsKeepsLaterMarksOnTheirWords)
{
    TestServices unexpectedBoxesFail;
    PassageBoxes boxes;
    const QString passage = QString::fromUtf8("\u0130ZM\u0130R is far off.");
    boxes.setPlainPassage(passage);
    ASSERT_TRUE(RemoveAllCapitals(boxes));
    const QString lowered = passage.toLower();
    ASSERT_GT(lowered.size(), passage.size()) << "the dotted capital I lowers to two characters";
    EXPECT_EQ(boxes.PrevBox.plainText(), lowered);
    ASSERT_TRUE(MisspellLongWords(boxes, QStringLiteral("3")));
    EXPECT_EQ(boldRuns(boxes.OrigBox), (QStringList{QStringLiteral("far")}));
}

TEST(CapitalizeRandomWords, CapitalizesTheFirstCharacterOfTheDrawnWord)
{
    TestServices unexpectedBoxesFail;
    struct Case {
        QString passage;
        QMap<QString, QString> resultByMarkedWord;
    };
    const Case cases[] = {
        {QStringLiteral("the cat."),
         {{QStringLiteral("the"), QStringLiteral("The cat.")}, {QStringLiteral("cat"), QStringLiteral("the Cat.")}}},
        {QString::fromUtf8("élan ørsted"),
         {{QString::fromUtf8("élan"), QString::fromUtf8("Élan ørsted")},
          {QString::fromUtf8("ørsted"), QString::fromUtf8("élan Ørsted")}}},
        // A word that starts with a quote or is already capitalized is marked, not changed.
        {QStringLiteral("\"hi\" Bob"),
         {{QStringLiteral("\"hi\""), QStringLiteral("\"hi\" Bob")},
          {QStringLiteral("Bob"), QStringLiteral("\"hi\" Bob")}}},
    };
    for (const Case& c : cases) {
        std::set<QString> seen;
        for (quint64 seedValue = 1; seedValue <= 12; ++seedValue) {
            randomgen::FixedSeed seed(seedValue);
            PassageBoxes boxes;
            boxes.setPlainPassage(c.passage);
            ASSERT_TRUE(CapitalizeRandomWords(boxes, QStringLiteral("1")));
            const QStringList marked = boldRuns(boxes.OrigBox);
            ASSERT_EQ(marked.size(), 1) << c.passage.toStdString();
            ASSERT_TRUE(c.resultByMarkedWord.contains(marked[0])) << marked[0].toStdString();
            EXPECT_EQ(boxes.PrevBox.plainText(), c.resultByMarkedWord.value(marked[0]));
            seen.insert(marked[0]);
        }
        EXPECT_EQ(seen.size(), 2u) << "both words can be drawn: " << c.passage.toStdString();
    }
}

TEST(CapitalizeRandomWords, EmptyWordCountsAndChangesNothing)
{
    TestServices unexpectedBoxesFail;
    // Every draw lands in "x", whose backward walk ends on the leading space: an empty word.
    randomgen::FixedSeed seed(5);
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral(" x"));
    EXPECT_TRUE(CapitalizeRandomWords(boxes, QStringLiteral("1")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral(" x"));
    EXPECT_TRUE(boldRuns(boxes.OrigBox).isEmpty());
}

TEST(WordOptions, TooFewWordBreaksOrNothingEligibleStop)
{
    TestServices unexpectedBoxesFail;
    using Fn = bool (*)(PassageBoxes&, const QString&);
    const std::pair<const char*, Fn> options[] = {
        {"capitalize", CapitalizeRandomWords}, {"remove", RemoveRandomWords}, {"rearrange", RearrangeRandomWords}};
    for (const auto& [name, fn] : options) {
        {
            TestServices s;
            s->answer(Services::Answer::Ok);
            PassageBoxes boxes;
            boxes.setPlainPassage(QStringLiteral("one two"));
            EXPECT_FALSE(fn(boxes, QStringLiteral("3"))) << name;
            EXPECT_EQ(s->messageTexts(), QStringList{tooFewWordsMessage(1)}) << name;
            EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("one two"));
        }
    }
    for (const auto& [name, fn] : {options[0], options[1]}) {
        TestServices s;
        s->answer(Services::Answer::Ok);
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("   "));
        EXPECT_FALSE(fn(boxes, QStringLiteral("1"))) << name;
        EXPECT_EQ(s->messageTexts(), QStringList{noMoreWordsMessage()}) << name;
        EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("   "));
    }
}

// --- punctuation ---------------------------------------------------------------------------------

TEST(RemoveAllPunctuation, RemovesTheTenMarksOnly)
{
    TestServices unexpectedBoxesFail;
    struct Case {
        QString passage;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Don't! (she said); ok: fine?"), QStringLiteral("Dont she said ok fine")},
        {QStringLiteral("Yes, he said."), QStringLiteral("Yes he said")},
        {QStringLiteral("\"Hi,\" she said."), QStringLiteral("Hi she said")},
        {QString::fromUtf8("well-known \u2014 \u2018x\u2019 \u201cy\u201d [z] {w} a/b _c_"),
         QString::fromUtf8("well-known \u2014 \u2018x\u2019 \u201cy\u201d [z] {w} a/b _c_")},
        {QStringLiteral(".,!'?\";:()"), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        PassageBoxes boxes;
        boxes.setPlainPassage(c.passage);
        EXPECT_TRUE(RemoveAllPunctuation(boxes));
        EXPECT_EQ(boxes.PrevBox.plainText(), c.expected);
        EXPECT_TRUE(boldRuns(boxes.OrigBox).isEmpty());
    }
}

TEST(AddRandomPunctuation, PutsTheMarkBeforeASpace)
{
    TestServices unexpectedBoxesFail;
    std::set<QString> seen;
    for (quint64 seedValue = 1; seedValue <= 12; ++seedValue) {
        randomgen::FixedSeed seed(seedValue);
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("the dog ran"));
        ASSERT_TRUE(AddRandomPunctuation(boxes, QStringLiteral("1"), QStringLiteral(",")));
        const QString t = boxes.PrevBox.plainText();
        EXPECT_TRUE(t == u"the, dog ran" || t == u"the dog, ran") << t.toStdString();
        EXPECT_TRUE(boldRuns(boxes.OrigBox).isEmpty());
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(AddRandomPunctuation, NeverNextToTheSameMark)
{
    TestServices unexpectedBoxesFail;
    const QString passage = QStringLiteral("One day. A cat sat! Did it? Yes; it did, twice.\nThe end");
    for (const char* mark : {",", ".", "!", "?", ";"}) {
        randomgen::FixedSeed seed(11);
        PassageBoxes boxes;
        boxes.setPlainPassage(passage);
        const QString m = QString::fromLatin1(mark);
        ASSERT_TRUE(AddRandomPunctuation(boxes, QStringLiteral("4"), m)) << mark;
        const QString t = boxes.PrevBox.plainText();
        EXPECT_EQ(t.size(), passage.size() + 4);
        EXPECT_EQ(t.count(m), passage.count(m) + 4) << t.toStdString();
        EXPECT_FALSE(t.contains(m + m)) << t.toStdString();
        EXPECT_FALSE(t.contains(m + u' ' + m)) << t.toStdString();
        // Taking the new marks out again gives back the passage: each stands right before a space.
        qsizetype i = 0, j = 0;
        int added = 0;
        while (i < t.size()) {
            if (j < passage.size() && t[i] == passage[j]) {
                ++i, ++j;
            } else {
                ASSERT_TRUE(t[i] == m[0] && i + 1 < t.size() && t[i + 1] == u' ') << t.toStdString();
                ++i, ++added;
            }
        }
        EXPECT_EQ(j, passage.size());
        EXPECT_EQ(added, 4);
        EXPECT_EQ(boldRuns(boxes.OrigBox), QStringList());
    }
}

TEST(AddRandomPunctuation, GivesUpAndDiscardsThePress)
{
    TestServices unexpectedBoxesFail;
    struct Case {
        QString passage;
        const char* count;
        const char* mark;
    };
    const Case cases[] = {
        {QStringLiteral("a b"), "2", "."}, // the first "." lands, the second finds no space
        {QStringLiteral("nospace"), "1", ","},
        {QStringLiteral("a ,b, d"), "1", ","},
        {QString(), "1", "!"},
    };
    for (const Case& c : cases) {
        randomgen::FixedSeed seed(2);
        PassageBoxes boxes;
        boxes.setPlainPassage(c.passage);
        EXPECT_FALSE(AddRandomPunctuation(boxes, QString::fromLatin1(c.count), QString::fromLatin1(c.mark)));
        EXPECT_EQ(boxes.PrevBox.plainText(), c.passage);
    }
}

TEST(AddRandomPunctuation, ADifferentMarkMayAlreadyStandBeforeTheSpace)
{
    TestServices unexpectedBoxesFail;
    randomgen::FixedSeed seed(4);
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("end. The"));
    ASSERT_TRUE(AddRandomPunctuation(boxes, QStringLiteral("1"), QStringLiteral(",")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("end., The"));
}

// --- removing and swapping words -----------------------------------------------------------------

TEST(RemoveRandomWords, RemovesTheWordAndKeepsItsSeparators)
{
    TestServices unexpectedBoxesFail;
    const QMap<QString, QString> resultByWord = {
        {QStringLiteral("the"), QStringLiteral(" big dog ran.")},
        {QStringLiteral("big"), QStringLiteral("the  dog ran.")},
        {QStringLiteral("dog"), QStringLiteral("the big  ran.")},
        {QStringLiteral("ran"), QStringLiteral("the big dog .")},
    };
    std::set<QString> seen;
    for (quint64 seedValue = 1; seedValue <= 24; ++seedValue) {
        randomgen::FixedSeed seed(seedValue);
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("the big dog ran."));
        ASSERT_TRUE(RemoveRandomWords(boxes, QStringLiteral("1")));
        const QStringList marked = boldRuns(boxes.OrigBox);
        ASSERT_EQ(marked.size(), 1);
        EXPECT_EQ(boxes.PrevBox.plainText(), resultByWord.value(marked[0]));
        seen.insert(marked[0]);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(RemoveRandomWords, LaterRemovalsOfOnePressMarkTheirLoadedWords)
{
    TestServices unexpectedBoxesFail;
    const QString passage = QStringLiteral("alpha beta, gamma delta epsilon.\nzeta eta theta");
    const QStringList before = words(passage);
    for (quint64 seedValue = 1; seedValue <= 6; ++seedValue) {
        randomgen::FixedSeed seed(seedValue);
        PassageBoxes boxes;
        boxes.setPlainPassage(passage);
        ASSERT_TRUE(RemoveRandomWords(boxes, QStringLiteral("3")));
        const QString after = boxes.PrevBox.plainText();
        EXPECT_EQ(separators(after), separators(passage));
        const QStringList now = words(after);
        ASSERT_EQ(now.size(), before.size());
        // The marked words are exactly the words now empty.
        QStringList emptied;
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now[i].isEmpty() && !before[i].isEmpty())
                emptied << before[i];
        }
        EXPECT_EQ(boldRuns(boxes.OrigBox), emptied) << after.toStdString();
    }
}

struct SwapCase {
    QString passage;
    QMap<QString, QString> resultByMarkedSpan;
};

TEST(RearrangeRandomWords, SwapsNeighboursAndMarksTheirSpan)
{
    TestServices unexpectedBoxesFail;
    const SwapCase cases[] = {
        {QStringLiteral("The big dog."),
         {{QStringLiteral("The big"), QStringLiteral("big The dog.")},
          {QStringLiteral("big dog"), QStringLiteral("The dog big.")}}},
        // The second word that runs to the end of the text takes its last letter along.
        {QStringLiteral("the big dog"),
         {{QStringLiteral("the big"), QStringLiteral("big the dog")},
          {QStringLiteral("big dog"), QStringLiteral("the dog big")}}},
        {QStringLiteral("big dog, cat ran."),
         {{QStringLiteral("big dog,"), QStringLiteral("dog, big cat ran.")},
          {QStringLiteral("dog, cat"), QStringLiteral("big cat dog, ran.")},
          {QStringLiteral("cat ran"), QStringLiteral("big dog, ran cat.")}}},
        // A space that begins a line has an empty first word.
        {QStringLiteral("abc\n def ghi."),
         {{QStringLiteral(" def"), QStringLiteral("abc\ndef  ghi.")},
          {QStringLiteral("def ghi"), QStringLiteral("abc\n ghi def.")}}},
        // A passage that begins with a space loses it when its first word is swapped.
        {QStringLiteral(" ab cd."), {{QStringLiteral(" ab cd"), QStringLiteral("cd ab.")}}},
        {QStringLiteral("a b"), {{QStringLiteral("a b"), QStringLiteral("b a")}}},
        // A last character that is not a letter or digit stays at the end of the text.
        {QStringLiteral("He said \"big dog\""),
         {{QStringLiteral("He said"), QStringLiteral("said He \"big dog\"")},
          {QStringLiteral("said \"big"), QStringLiteral("He \"big said dog\"")},
          {QStringLiteral("\"big dog"), QStringLiteral("He said dog \"big\"")}}},
        {QStringLiteral("(big dog)"), {{QStringLiteral("(big dog"), QStringLiteral("dog (big)")}}},
        {QStringLiteral("big dog:"), {{QStringLiteral("big dog"), QStringLiteral("dog big:")}}},
        {QStringLiteral("big 42"), {{QStringLiteral("big 42"), QStringLiteral("42 big")}}},
        // A last character outside the Basic Multilingual Plane is one character too.
        {QStringLiteral("big dog\U0001D400"),
         {{QStringLiteral("big dog\U0001D400"), QStringLiteral("dog\U0001D400 big")}}},
        {QStringLiteral("big dog\U0001F680"), {{QStringLiteral("big dog"), QStringLiteral("dog big\U0001F680")}}},
    };
    for (const SwapCase& c : cases) {
        std::set<QString> seen;
        for (quint64 seedValue = 1; seedValue <= 16; ++seedValue) {
            randomgen::FixedSeed seed(seedValue);
            PassageBoxes boxes;
            boxes.setPlainPassage(c.passage);
            ASSERT_TRUE(RearrangeRandomWords(boxes, QStringLiteral("1"))) << c.passage.toStdString();
            const QStringList marked = boldRuns(boxes.OrigBox);
            ASSERT_EQ(marked.size(), 1) << c.passage.toStdString();
            ASSERT_TRUE(c.resultByMarkedSpan.contains(marked[0])) << "span \"" << marked[0].toStdString() << '"';
            EXPECT_EQ(boxes.PrevBox.plainText(), c.resultByMarkedSpan.value(marked[0]));
            seen.insert(marked[0]);
        }
        EXPECT_EQ(seen.size(), size_t(c.resultByMarkedSpan.size())) << c.passage.toStdString();
    }
}

TEST(RearrangeRandomWords, GivesUpWhenNoSpaceHasWordsOnBothSides)
{
    TestServices unexpectedBoxesFail;
    randomgen::FixedSeed seed(9);
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("one  two"));
    EXPECT_FALSE(RearrangeRandomWords(boxes, QStringLiteral("1")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("one  two"));
    EXPECT_TRUE(boldRuns(boxes.OrigBox).isEmpty());
}

TEST(RearrangeRandomWords, GivingUpKeepsTheMarksOfEarlierSwaps)
{
    TestServices unexpectedBoxesFail;
    // The first swap moves "b" to the end of the text; then no space has a character on both sides.
    randomgen::FixedSeed seed(9);
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("x\n b"));
    EXPECT_FALSE(RearrangeRandomWords(boxes, QStringLiteral("2")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("x\n b"));
    EXPECT_EQ(boldRuns(boxes.OrigBox), QStringList{QStringLiteral(" b")});
}

TEST(RearrangeRandomWords, ManySwapsKeepTheWordsAndTheLength)
{
    TestServices unexpectedBoxesFail;
    const QString passage = QStringLiteral("Once upon a time, there lived a fox.\nIt was sly; it ran fast!");
    auto sorted = [](QString s) {
        std::sort(s.begin(), s.end());
        return s;
    };
    for (quint64 seedValue = 1; seedValue <= 6; ++seedValue) {
        randomgen::FixedSeed seed(seedValue);
        PassageBoxes boxes;
        boxes.setPlainPassage(passage);
        ASSERT_TRUE(RearrangeRandomWords(boxes, QStringLiteral("12")));
        const QString after = boxes.PrevBox.plainText();
        EXPECT_EQ(sorted(after), sorted(passage)) << after.toStdString() << " seed " << seedValue;
        EXPECT_EQ(after.count(u'\n'), 1);
    }
}

// --- the shared generator --------------------------------------------------------------------

TEST(MisspellWord, SharedGeneratorVersionFollowsTheRules)
{
    TestServices unexpectedBoxesFail;
    EXPECT_EQ(MisspellWord(u"phone"), QStringLiteral("fone"));
    for (int i = 0; i < 20; ++i) {
        const QString s = MisspellWord(u"Sam");
        EXPECT_TRUE(s == u"Sa" || s == u"Sm") << s.toStdString();
    }
    EXPECT_EQ(MisspellWord(u"a"), QString());
    EXPECT_EQ(MisspellWord(u""), QString());
}

} // namespace
