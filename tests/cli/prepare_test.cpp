// quillora-cli cloze | proofreading | comprehension, run as a process the way a script runs it.

#include "transforms/ClozeOptions.h"
#include "transforms/WordScan.h"

#include "support/CliProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

struct Dump {
    bool valid = false;
    QString text;
    std::vector<int> marks;
    QStringList messages;
};

Dump parseDump(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    Dump d;
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return d;
    const QJsonObject o = doc.object();
    // Comprehension adds the worksheet's question list.
    const bool questions = o.contains(u"questions");
    d.valid = o.size() == (questions ? 5 : 4) && o.value(u"text").isString() && o.value(u"marks").isArray()
              && o.value(u"messages").isArray() && (!questions || o.value(u"questions").isArray())
              && o.value(u"readability").isObject();
    d.text = o.value(u"text").toString();
    for (const QJsonValue& v : o.value(u"marks").toArray())
        d.marks.push_back(v.toInt());
    for (const QJsonValue& v : o.value(u"messages").toArray())
        d.messages << v.toString();
    return d;
}

// Runs KIND --dump ARGS on passage (standard input) and parses the result.
Dump dump(const QString& kind, const QString& passage, const QStringList& args)
{
    const CliRun run = runCli(QStringList{kind} + args + QStringList{QStringLiteral("--dump")}, passage.toUtf8());
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const Dump d = parseDump(run.out);
    EXPECT_TRUE(d.valid) << run.out.constData();
    return d;
}

// 1-based positions of inclusive ranges: {{5, 7}, {13, 14}} gives 5 6 7 13 14.
std::vector<int> positions(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> p;
    for (const auto& [first, last] : ranges) {
        for (int i = first; i <= last; ++i)
            p.push_back(i);
    }
    return p;
}

const QString kClickHint =
    QStringLiteral("To blank out a word now, click on the word of your choice in the passage to the right.");
const QString kUndoQuestion = QStringLiteral("Are you sure you want to undo your changes?");

// --- the worked examples: fixed results ---------------------------------------------------------

struct FixedCase {
    const char* name;
    QString kind;
    QString passage;
    QStringList args;
    QString text;
    std::vector<int> marks;
    QStringList messages;
    bool refused = false; // the rules refused the action: exit status 3, nothing written
};

class WorkedExamples : public ::testing::TestWithParam<FixedCase> {};

TEST_P(WorkedExamples, GiveTheTextMarksAndMessagesOfTheScreen)
{
    const FixedCase& c = GetParam();
    if (c.refused) {
        const CliRun run =
            runCli(QStringList{c.kind} + c.args + QStringList{QStringLiteral("--dump")}, c.passage.toUtf8());
        EXPECT_EQ(run.exitCode, 3) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        const QString err = QString::fromUtf8(run.err);
        for (const QString& m : c.messages)
            EXPECT_TRUE(err.contains(m + u'\n')) << err.toStdString();
        EXPECT_TRUE(err.endsWith(QStringLiteral("quillora-cli: nothing was written\n"))) << err.toStdString();
        return;
    }
    const Dump d = dump(c.kind, c.passage, c.args);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.marks, c.marks);
    EXPECT_EQ(d.messages, c.messages);
}

const QString kCloze = QStringLiteral("cloze");
const QString kProof = QStringLiteral("proofreading");
QStringList args(std::initializer_list<const char*> list)
{
    QStringList l;
    for (const char* a : list)
        l << QString::fromUtf8(a);
    return l;
}

INSTANTIATE_TEST_SUITE_P(Cloze, WorkedExamples,
                         ::testing::Values(FixedCase{"Every2nd",
                                                     kCloze,
                                                     "The cat sat on the mat.",
                                                     args({"--blank-every", "2nd"}),
                                                     "The ___ sat __ the ___.",
                                                     positions({{5, 7}, {13, 14}, {20, 22}}),
                                                     {}},
                                           FixedCase{"Every3rd",
                                                     kCloze,
                                                     "The cat sat on the mat.",
                                                     args({"--blank-every", "3rd"}),
                                                     "The cat ___ on the ___.",
                                                     positions({{9, 11}, {20, 22}}),
                                                     {}},
                                           FixedCase{"Every2nd_space_after_blank_passed_over",
                                                     kCloze,
                                                     "One. Two three four five.",
                                                     args({"--blank-every", "2nd"}),
                                                     "One. ___ three ____ five.",
                                                     positions({{6, 8}, {16, 19}}),
                                                     {}},
                                           FixedCase{"Every2nd_full_stop_ends_blank",
                                                     kCloze,
                                                     "I ran. He sat down now.",
                                                     args({"--blank-every", "2nd"}),
                                                     "I ___. __ sat ____ now.",
                                                     positions({{3, 5}, {8, 9}, {15, 18}}),
                                                     {}},
                                           FixedCase{"Every2nd_last_word_to_the_end",
                                                     kCloze,
                                                     "the cat",
                                                     args({"--blank-every", "2nd"}),
                                                     "the ___",
                                                     positions({{5, 7}}),
                                                     {}},
                                           FixedCase{"Long4",
                                                     kCloze,
                                                     "It was a wonderful sunny day.",
                                                     args({"--blank-long", "4"}),
                                                     "It was a _________ sunny day.",
                                                     positions({{10, 18}}),
                                                     {}},
                                           FixedCase{"Long3_first_word_not_tested",
                                                     kCloze,
                                                     "big dogs run",
                                                     args({"--blank-long", "3"}),
                                                     "big ____ run",
                                                     positions({{5, 8}}),
                                                     {}},
                                           FixedCase{"Random_too_few_words",
                                                     kCloze,
                                                     "The dog ran.",
                                                     args({"--blank-random", "3"}),
                                                     "The dog ran.",
                                                     {},
                                                     {tooFewWordsMessage(2)},
                                                     true},
                                           FixedCase{"Click_inside_word_keeps_comma",
                                                     kCloze,
                                                     "The dog, ran.",
                                                     args({"--blank-click", "6"}),
                                                     "The ___, ran.",
                                                     positions({{5, 7}}),
                                                     {kClickHint}},
                                           FixedCase{"Click_before_word_blanks_word_on_the_right",
                                                     kCloze,
                                                     "The dog, ran.",
                                                     args({"--blank-click", "4"}),
                                                     "The ___, ran.",
                                                     positions({{5, 7}}),
                                                     {kClickHint}},
                                           FixedCase{"Click_behind_comma",
                                                     kCloze,
                                                     "The dog, ran.",
                                                     args({"--blank-click", "8"}),
                                                     "The ___, ran.",
                                                     positions({{5, 7}}),
                                                     {kClickHint}},
                                           // The hint comes with the first press only; each click is its own press.
                                           FixedCase{"Two_clicks_one_hint",
                                                     kCloze,
                                                     "The dog, ran.",
                                                     args({"--blank-click", "2", "--blank-click", "10"}),
                                                     "___ dog, ___.",
                                                     positions({{1, 3}, {10, 12}}),
                                                     {kClickHint}},
                                           FixedCase{"Actions_add_up",
                                                     kCloze,
                                                     "The cat sat on the mat.",
                                                     args({"--blank-every", "3rd", "--blank-long", "3"}),
                                                     "The ___ ___ on ___ ___.",
                                                     positions({{5, 7}, {9, 11}, {16, 18}, {20, 22}}),
                                                     {}},
                                           FixedCase{"Undo_takes_everything_back",
                                                     kCloze,
                                                     "The cat sat on the mat.",
                                                     args({"--blank-every", "2nd", "--undo"}),
                                                     "The cat sat on the mat.",
                                                     {},
                                                     {kUndoQuestion}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Proofreading, WorkedExamples,
    ::testing::Values(
        FixedCase{
            "Misspell2nd", kProof, "a b c d e f g", args({"--misspell-every", "2nd"}), "a b k d e ph g", {5, 11}, {}},
        FixedCase{"Misspell3rd",
                  kProof,
                  "The cat sat on the mat.",
                  args({"--misspell-every", "3rd"}),
                  "The cat sat un the mat.",
                  positions({{13, 14}}),
                  {}},
        FixedCase{"Misspell2nd_empty_word_after_double_space",
                  kProof,
                  "one two  three four five six seven",
                  args({"--misspell-every", "2nd"}),
                  "one two  three four phive six seven",
                  positions({{21, 24}}),
                  {}},
        FixedCase{
            "Misspell2nd_word_disappears", kProof, "x y a z", args({"--misspell-every", "2nd"}), "x y  z", {5}, {}},
        // The second group of marks falls on "hay" as loaded, though "elefant" is a letter shorter.
        FixedCase{"MisspellLong3",
                  kProof,
                  "The elephant ate hay.",
                  args({"--misspell-long", "3"}),
                  "The elefant ate haie.",
                  positions({{5, 12}, {18, 20}}),
                  {}},
        FixedCase{"MisspellLong4_double_space",
                  kProof,
                  "I saw a big  elephant.",
                  args({"--misspell-long", "4"}),
                  "I saw a big  elephant.",
                  {},
                  {}},
        FixedCase{"MisspellLong4_after_misspelled",
                  kProof,
                  "I saw a bigger  elephant.",
                  args({"--misspell-long", "4"}),
                  "I saw a biger  elefant.",
                  positions({{9, 14}, {17, 24}}),
                  {}},
        FixedCase{"MisspellLong4_next_word_skipped",
                  kProof,
                  "It was a wonderful sunny day.",
                  args({"--misspell-long", "4"}),
                  "It was a wonderphul sunny day.",
                  positions({{10, 18}}),
                  {}},
        FixedCase{"MisspellRandom_too_few_words",
                  kProof,
                  "The dog ran.",
                  args({"--misspell-random", "3"}),
                  "The dog ran.",
                  {},
                  {tooFewWordsMessage(2)},
                  true},
        FixedCase{"MisspellRandom_empty_passage",
                  kProof,
                  "",
                  args({"--misspell-random", "3"}),
                  "",
                  {},
                  {tooFewWordsMessage(0)},
                  true},
        FixedCase{"RemoveCapitals", kProof, "The Cat SAT.", args({"--remove-capitals"}), "the cat sat.", {}, {}},
        FixedCase{"RemovePunctuation",
                  kProof,
                  "Don't! (she said); ok: \"fine?\"",
                  args({"--remove-punctuation"}),
                  "Dont she said ok fine",
                  {},
                  {}},
        FixedCase{"Capitalize_too_few_words",
                  kProof,
                  "one two",
                  args({"--capitalize", "3"}),
                  "one two",
                  {},
                  {tooFewWordsMessage(1)},
                  true},
        FixedCase{"AddPunctuation_gives_up_silently",
                  kProof,
                  "a b",
                  args({"--add-punctuation", "2", "."}),
                  "a b",
                  {},
                  {},
                  true},
        FixedCase{
            "SwapWords_gives_up_silently", kProof, "one  two", args({"--swap-words", "1"}), "one  two", {}, {}, true},
        FixedCase{"Undo_after_several",
                  kProof,
                  "The Cat SAT on the mat.",
                  args({"--remove-capitals", "--misspell-every", "3rd", "--undo"}),
                  "The Cat SAT on the mat.",
                  {},
                  {kUndoQuestion}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- random actions: fixed seed ---------------------------------------------------------------

const QString kLongPassage =
    QStringLiteral("once upon a time a little fox lived in the deep wood behind the old mill.\n"
                   "every morning the fox ran down to the river to drink, and every evening it came home again.\n"
                   "one day a hunter saw the fox and followed it all the way back to its den.");

TEST(Seed, SameCommandGivesTheSameOutputAndAnotherSeedAnother)
{
    const QStringList cloze{QStringLiteral("cloze"),          QStringLiteral("--seed"), QStringLiteral("42"),
                            QStringLiteral("--blank-random"), QStringLiteral("8"),      QStringLiteral("--dump")};
    const CliRun first = runCli(cloze, kLongPassage.toUtf8());
    const CliRun second = runCli(cloze, kLongPassage.toUtf8());
    ASSERT_EQ(first.exitCode, 0) << first.err.constData();
    EXPECT_EQ(first.out, second.out);

    QStringList other = cloze;
    other[2] = QStringLiteral("43");
    EXPECT_NE(runCli(other, kLongPassage.toUtf8()).out, first.out);

    // The misspelling engine reseeds at every call; a fixed seed holds through it too.
    const QStringList proof{QStringLiteral("proofreading"),
                            QStringLiteral("--seed"),
                            QStringLiteral("7"),
                            QStringLiteral("--misspell-random"),
                            QStringLiteral("10"),
                            QStringLiteral("--capitalize"),
                            QStringLiteral("5"),
                            QStringLiteral("--add-punctuation"),
                            QStringLiteral("4"),
                            QStringLiteral(";"),
                            QStringLiteral("--remove-words"),
                            QStringLiteral("3"),
                            QStringLiteral("--swap-words"),
                            QStringLiteral("3"),
                            QStringLiteral("--dump")};
    const CliRun a = runCli(proof, kLongPassage.toUtf8());
    ASSERT_EQ(a.exitCode, 0) << a.err.constData();
    EXPECT_EQ(a.out, runCli(proof, kLongPassage.toUtf8()).out);
    EXPECT_NE(parseDump(a.out).text, kLongPassage);
}

TEST(Seed, RandomBlanksAreWholeWordsMarkedWhereTheyStand)
{
    const Dump d =
        dump(kCloze, kLongPassage,
             {QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--blank-random"), QStringLiteral("10")});
    ASSERT_EQ(d.text.size(), kLongPassage.size());
    std::vector<int> blanked;
    for (qsizetype i = 0; i < d.text.size(); ++i) {
        if (d.text[i] == u'_')
            blanked.push_back(int(i + 1));
        else
            EXPECT_EQ(d.text[i], kLongPassage[i]) << "position " << i + 1;
    }
    EXPECT_EQ(d.marks, blanked);
    // Ten different words: a blanked word is never drawn again.
    const QStringList before = kLongPassage.split(QRegularExpression(QStringLiteral("[ \n.,]+")), Qt::SkipEmptyParts);
    const QStringList after = d.text.split(QRegularExpression(QStringLiteral("[ \n.,]+")), Qt::SkipEmptyParts);
    ASSERT_EQ(before.size(), after.size());
    int words = 0;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            EXPECT_EQ(after[i], QString(before[i].size(), u'_'));
            ++words;
        }
    }
    EXPECT_EQ(words, 10);
}

TEST(Seed, SwapsKeepTheWordsAndMarkThem)
{
    const Dump d =
        dump(kProof, kLongPassage,
             {QStringLiteral("--seed"), QStringLiteral("11"), QStringLiteral("--swap-words"), QStringLiteral("4")});
    auto sortedWords = [](const QString& text) {
        QStringList w = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        w.sort();
        return w;
    };
    EXPECT_NE(d.text, kLongPassage);
    EXPECT_EQ(d.text.size(), kLongPassage.size());
    EXPECT_EQ(sortedWords(d.text), sortedWords(kLongPassage));
    EXPECT_FALSE(d.marks.empty());
    EXPECT_TRUE(std::is_sorted(d.marks.begin(), d.marks.end()));
    EXPECT_EQ(std::set<int>(d.marks.begin(), d.marks.end()).size(), d.marks.size());
}

// --- input ------------------------------------------------------------------------------------

class Files : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// "red" is bold in the file and stays unmarked; "big" was bold too and is marked once blanked.
const QByteArray kBoldRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                            "The {\\b big} cat sat on the {\\b red} mat.}";

TEST_F(Files, RtfPassageOwnBoldIsNoMark)
{
    const QString path = write(QStringLiteral("bold.rtf"), kBoldRtf);

    const CliRun plain = runCli({QStringLiteral("cloze"), QStringLiteral("--in"), path, QStringLiteral("--dump")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.constData();
    const Dump loaded = parseDump(plain.out);
    EXPECT_EQ(loaded.text, QStringLiteral("The big cat sat on the red mat."));
    EXPECT_TRUE(loaded.marks.empty());

    const CliRun run = runCli({QStringLiteral("cloze"), QStringLiteral("--in"), path, QStringLiteral("--blank-every"),
                               QStringLiteral("2nd"), QStringLiteral("--dump")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const Dump d = parseDump(run.out);
    EXPECT_EQ(d.text, QStringLiteral("The ___ cat ___ on ___ red ___."));
    EXPECT_EQ(d.marks, positions({{5, 7}, {13, 15}, {20, 22}, {28, 30}}));
}

TEST_F(Files, RtfContentIsRecognisedWhateverTheName)
{
    const QString path = write(QStringLiteral("passage.txt"), kBoldRtf);
    const CliRun run = runCli({QStringLiteral("comprehension"), QStringLiteral("--in"), path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QByteArray("The big cat sat on the red mat.\n"));
}

TEST_F(Files, PlainTextFileIsAClipboardPassage)
{
    // UTF-8 with a byte-order mark and Windows line ends; the clipboard gives line feeds.
    const QString path = write(QStringLiteral("passage.txt"), "\xEF\xBB\xBF"
                                                              "Caf\xC3\xA9 one.\r\nTwo three.");
    const Dump d = [&] {
        const CliRun run =
            runCli({QStringLiteral("proofreading"), QStringLiteral("--in"), path, QStringLiteral("--dump")});
        EXPECT_EQ(run.exitCode, 0);
        return parseDump(run.out);
    }();
    EXPECT_EQ(d.text, QStringLiteral("Caf\u00e9 one.\nTwo three."));
}

// Characters outside the Basic Multilingual Plane come out whole from every rule that takes
// characters apart: the output never holds a stray half ("?" or U+FFFD once encoded).
TEST(Seed, NoRuleSplitsACharacterOutsideTheBasicPlane)
{
    const QString passage = QStringLiteral("The xx\U0001F680 dog \U0001D400\U0001D401c and \U0001F680\U0001F680 "
                                           "\U00010428ran \U0001F680e big.");
    const QStringList actions[] = {
        {QStringLiteral("--misspell-long"), QStringLiteral("3")},
        {QStringLiteral("--misspell-random"), QStringLiteral("5")},
        {QStringLiteral("--misspell-every"), QStringLiteral("2nd")},
        {QStringLiteral("--swap-words"), QStringLiteral("3")},
        {QStringLiteral("--capitalize"), QStringLiteral("5")},
        {QStringLiteral("--remove-capitals")},
    };
    for (const QStringList& action : actions) {
        for (const int seed : {1, 2, 3}) {
            const Dump d = dump(QStringLiteral("proofreading"), passage,
                                QStringList{QStringLiteral("--seed"), QString::number(seed)} + action);
            EXPECT_FALSE(d.text.contains(u'?') || d.text.contains(QChar::ReplacementCharacter))
                << action.join(u' ').toStdString() << " seed " << seed << ": " << d.text.toStdString();
        }
    }
    EXPECT_EQ(dump(QStringLiteral("proofreading"), passage, {QStringLiteral("--remove-capitals")}).text,
              QStringLiteral("the xx\U0001F680 dog \U0001D400\U0001D401c and \U0001F680\U0001F680 "
                             "\U00010428ran \U0001F680e big."));
}

// One rule for every plain-text input, from a file or standard input: a byte-order mark
// decides, else valid UTF-8, else Windows-1252; CR LF and lone CR are line ends, and the one
// ending the last line ends the file.
TEST_F(Files, PlainTextInEveryCommonEncoding)
{
    const QString passage = QStringLiteral("Caf\u00e9 \u201cdog\u201d.\nTwo.");
    auto utf16 = [&](bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : passage + QStringLiteral("\r\n")) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
        }
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8", passage.toUtf8()},
        {"UTF-8 with its mark and CR LF", "\xEF\xBB\xBF" + passage.toUtf8().replace("\n", "\r\n") + "\r\n"},
        {"UTF-16LE with its mark", utf16(false)},
        {"UTF-16BE with its mark", utf16(true)},
        {"Windows-1252", "Caf\xe9 \x93"
                         "dog\x94.\nTwo."},
        {"Windows-1252, old Mac line ends", "Caf\xe9 \x93"
                                            "dog\x94.\rTwo.\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("passage.txt"), c.bytes);
        for (const bool fromFile : {true, false}) {
            const CliRun run =
                fromFile
                    ? runCli({QStringLiteral("comprehension"), QStringLiteral("--in"), path, QStringLiteral("--dump")})
                    : runCli({QStringLiteral("comprehension"), QStringLiteral("--dump")}, c.bytes);
            ASSERT_EQ(run.exitCode, 0) << run.err.constData();
            EXPECT_EQ(parseDump(run.out).text, passage) << (fromFile ? "file" : "standard input");
        }
    }
}

// The same RTF test as the text command and the screens: a byte-order mark and white space may
// come before "{\\rtf", whatever the file is named; a file named .rtf must be RTF.
TEST_F(Files, RtfIsToldByOneRule)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int exitCode;
        QString text;
    };
    const Case cases[] = {
        {"x.txt", "\xEF\xBB\xBF" + kBoldRtf, 0, QStringLiteral("The big cat sat on the red mat.")},
        {"y.txt", "  \r\n\t" + kBoldRtf, 0, QStringLiteral("The big cat sat on the red mat.")},
        {"z.rtf", "\xEF\xBB\xBF\r\n" + kBoldRtf, 0, QStringLiteral("The big cat sat on the red mat.")},
        {"w.txt", "x" + kBoldRtf, 0, QString::fromUtf8("x" + kBoldRtf)},
        {"v.rtf", "x" + kBoldRtf, 1, QString()},
    };
    for (const Case& c : cases) {
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        const CliRun run = runCli({QStringLiteral("cloze"), QStringLiteral("--in"), path, QStringLiteral("--dump")});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << run.err.constData();
        if (c.exitCode == 0) {
            EXPECT_EQ(parseDump(run.out).text, c.text) << c.name;
            const CliRun text = runCli({QStringLiteral("text"), path});
            EXPECT_EQ(text.exitCode, c.text.startsWith(u'x') ? 1 : 0) << c.name << ": text agrees";
        }
    }
    const CliRun piped = runCli({QStringLiteral("cloze"), QStringLiteral("--dump")}, "\xEF\xBB\xBF " + kBoldRtf);
    EXPECT_EQ(parseDump(piped.out).text, QStringLiteral("The big cat sat on the red mat.")) << "standard input too";
}

// A passage over 10 MB is refused before it is read whole, from a file, a pipe or an endless
// device; exactly 10 MB is still taken in.
TEST_F(Files, PassagesOverTenMegabytesAreRefused)
{
    const QByteArray tooLong = "x" + QByteArray(10 * 1024 * 1024, ' ');
    const QString message = QStringLiteral("This passage is too long: passages of up to 10 MB can be used.");
    const QString big = write(QStringLiteral("big.txt"), tooLong);
    const QString bigRtf = write(QStringLiteral("big.rtf"), "{\\rtf1 " + tooLong + "}");
    struct Case {
        QStringList args;
        QByteArray input;
        QString named;
    };
    const Case cases[] = {
        {{QStringLiteral("--in"), big}, {}, big},
        {{QStringLiteral("--in"), bigRtf}, {}, bigRtf},
        {{}, tooLong, QStringLiteral("standard input")},
#ifdef Q_OS_UNIX
        {{QStringLiteral("--in"), QStringLiteral("/dev/zero")}, {}, QStringLiteral("/dev/zero")},
#endif
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(QStringList{QStringLiteral("cloze")} + c.args, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.named.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("quillora-cli: %1: %2\n").arg(c.named, message));
    }
    QByteArray atTheLimit = tooLong;
    atTheLimit.chop(1);
    const CliRun run = runCli({QStringLiteral("comprehension"), QStringLiteral("--dump")}, atTheLimit);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
}

TEST(Output, WithoutDumpThePassageIsPrinted)
{
    const CliRun run = runCli({QStringLiteral("cloze"), QStringLiteral("--blank-every"), QStringLiteral("2nd")},
                              "The cat sat on the mat.");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QByteArray("The ___ sat __ the ___.\n"));
    EXPECT_TRUE(run.err.isEmpty());
}

TEST(Output, JsonEscapesQuotesBackslashesAndControlCharacters)
{
    const QString passage = QStringLiteral("He said \"no\" \\ then\ttabbed\x01 na\u00efve \u2603.\nEnd");
    const CliRun run = runCli({QStringLiteral("comprehension"), QStringLiteral("--dump")}, passage.toUtf8());
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.out.contains('\t'));
    EXPECT_TRUE(run.out.contains("na\xC3\xAFve")); // non-ASCII stays UTF-8
    const Dump d = parseDump(run.out);
    ASSERT_TRUE(d.valid) << run.out.constData();
    EXPECT_EQ(d.text, passage);
}

// A refusal ends the run with status 3 and its message, and writes nothing: no text, no
// worksheet, not even a part of one. A message that only informs lets the run go on.
TEST(Output, ARefusedActionExitsThreeAndWritesNothing)
{
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("sheet.rtf"));
    const struct {
        QStringList args;
        QString message;
        QByteArray passage = "The dog ran.";
    } refusals[] = {
        {{QStringLiteral("--blank-random"), QStringLiteral("3")}, tooFewWordsMessage(2)},
        // Enough word breaks, but only two words that are not blanks yet.
        {{QStringLiteral("--blank-random"), QStringLiteral("3")}, wordsLeftMessage(2), "ab cd __ __"},
        {{QStringLiteral("--blank-words"), QStringLiteral("cat, hen")},
         wordsNotFoundMessage({QStringLiteral("cat"), QStringLiteral("hen")})},
        {{QStringLiteral("--blank-words"), QStringLiteral(" , ,")}, typeWordsMessage()},
        // The first press is done, the second refused: still nothing is written.
        {{QStringLiteral("--blank-words"), QStringLiteral("dog"), QStringLiteral("--blank-random"),
          QStringLiteral("5")},
         tooFewWordsMessage(2)},
    };
    for (const auto& r : refusals) {
        for (const QStringList& output : {QStringList{}, QStringList{QStringLiteral("-o"), sheet}}) {
            const CliRun run = runCli(QStringList{QStringLiteral("cloze")} + r.args + output, r.passage);
            EXPECT_EQ(run.exitCode, 3) << r.args.join(u' ').toStdString();
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_EQ(QString::fromUtf8(run.err), r.message + QStringLiteral("\nquillora-cli: nothing was written\n"));
            EXPECT_TRUE(QDir(dir.path()).isEmpty());
        }
    }
    const CliRun informed =
        runCli({QStringLiteral("cloze"), QStringLiteral("--blank-words"), QStringLiteral("dog, cat")}, "The dog ran.");
    EXPECT_EQ(informed.exitCode, 0);
    EXPECT_EQ(informed.out, QByteArray("The ___ ran.\n"));
    EXPECT_EQ(QString::fromUtf8(informed.err).trimmed(), wordsNotFoundMessage({QStringLiteral("cat")}));
}

TEST(Output, HelpDocumentsEveryKindAndAction)
{
    const CliRun run = runCli({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* word : {"cloze",
                             "proofreading",
                             "comprehension",
                             "text FILE",
                             "convert IN OUT",
                             "--in FILE",
                             "--seed N",
                             "--dump",
                             "--blank-every ORD",
                             "--blank-long N",
                             "--blank-random N",
                             "--blank-click INDEX",
                             "--misspell-every ORD",
                             "--misspell-long N",
                             "--misspell-random N",
                             "--remove-capitals",
                             "--capitalize N",
                             "--remove-punctuation",
                             "--add-punctuation N MARK",
                             "--remove-words N",
                             "--swap-words N",
                             "--undo",
                             "from 3 to 25",
                             "from 2nd to 20th",
                             "one of , . ! ? ;"})
        EXPECT_TRUE(run.out.contains(word)) << word;

    // A kind's own help lists its actions only.
    const CliRun cloze = runCli({QStringLiteral("cloze"), QStringLiteral("--help")});
    EXPECT_EQ(cloze.exitCode, 0);
    EXPECT_TRUE(cloze.out.contains("--blank-click INDEX"));
    EXPECT_TRUE(cloze.out.contains("--undo"));
    EXPECT_FALSE(cloze.out.contains("--swap-words"));
}

// --- errors -----------------------------------------------------------------------------------

TEST_F(Files, UnreadableInputExitsOneWithAOneLineReason)
{
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString notRtf = write(QStringLiteral("broken.rtf"), "just some words, no rich text");
    for (const QString& path : {missing, notRtf, dir.path()}) {
        const CliRun run = runCli({QStringLiteral("cloze"), QStringLiteral("--in"), path,
                                   QStringLiteral("--blank-every"), QStringLiteral("2nd"), QStringLiteral("--dump")});
        EXPECT_EQ(run.exitCode, 1) << path.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_TRUE(run.err.contains(path.toUtf8())) << run.err.constData();
    }
}

struct UsageCase {
    const char* name;
    QStringList args;
    const char* mentions; // what the reason names
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, ExitTwoWithAUsageText)
{
    const UsageCase& c = GetParam();
    const CliRun run = runCli(c.args, "The cat sat on the mat.");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_TRUE(run.err.contains("usage: quillora-cli")) << run.err.constData();
    EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageErrors,
    ::testing::Values(
        UsageCase{"UnknownKind", args({"worksheet", "--dump"}), "unknown command 'worksheet'"},
        UsageCase{"NoCommand", {}, "cloze"},
        UsageCase{"WrongKind_proofreading_action", args({"cloze", "--swap-words", "1"}), "proofreading action"},
        UsageCase{"WrongKind_cloze_action", args({"proofreading", "--blank-every", "2nd"}), "cloze action"},
        UsageCase{"WrongKind_comprehension", args({"comprehension", "--misspell-long", "3"}), "proofreading action"},
        UsageCase{"UnknownOption", args({"cloze", "--blank-all"}), "unknown option '--blank-all'"},
        UsageCase{"StrayArgument", args({"cloze", "passage.txt"}), "unexpected argument"},
        UsageCase{"OrdinalOutOfRange", args({"cloze", "--blank-every", "1st"}), "from 2nd to 20th"},
        UsageCase{"OrdinalWithoutSuffix", args({"proofreading", "--misspell-every", "10"}), "from 2nd to 20th"},
        UsageCase{"CountBelowRange", args({"cloze", "--blank-long", "2"}), "from 3 to 20"},
        UsageCase{"CountAboveRange", args({"cloze", "--blank-random", "21"}), "from 3 to 20"},
        UsageCase{"MisspellRandomRange", args({"proofreading", "--misspell-random", "26"}), "from 3 to 25"},
        UsageCase{"CapitalizeZero", args({"proofreading", "--capitalize", "0"}), "from 1 to 25"},
        UsageCase{"NotANumber", args({"proofreading", "--remove-words", "two"}), "from 1 to 25"},
        UsageCase{"UnknownMark", args({"proofreading", "--add-punctuation", "2", ":"}), "one of , . ! ? ;"},
        UsageCase{"ClickPastTheEnd", args({"cloze", "--blank-click", "24"}), "from 0 to 23"},
        UsageCase{"ClickNegative", args({"cloze", "--blank-click", "-1"}), "INDEX"},
        UsageCase{"MissingOrdinal", args({"cloze", "--blank-every"}), "--blank-every ORD"},
        UsageCase{"MissingMark", args({"proofreading", "--add-punctuation", "3"}), "--add-punctuation N MARK"},
        UsageCase{"MissingFile", args({"cloze", "--in"}), "--in needs a FILE"},
        UsageCase{"MissingSeed", args({"cloze", "--seed"}), "--seed needs"},
        UsageCase{"BadSeed", args({"cloze", "--seed", "-1"}), "--seed takes a whole number"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Files, TextAndConvertStillWork)
{
    const QString in = write(QStringLiteral("bold.rtf"), kBoldRtf);
    const CliRun text = runCli({QStringLiteral("text"), in});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, QByteArray("The big cat sat on the red mat.\n"));
    const QString out = dir.filePath(QStringLiteral("copy.rtf"));
    EXPECT_EQ(runCli({QStringLiteral("convert"), in, out}).exitCode, 0);
    EXPECT_EQ(runCli({QStringLiteral("text"), out}).out, text.out);
}

} // namespace

TEST(WordBankFlag, ListsTheBlankedWordsAfterThePassage)
{
    const QByteArray passage = "Cats nap. Dogs run. Cats nap.";
    struct Case {
        QStringList args;
        int exitCode;
        QByteArray out;
    };
    const Case cases[] = {
        {{QStringLiteral("cloze"), QStringLiteral("--blank-every"), QStringLiteral("2nd"),
          QStringLiteral("--word-bank")},
         0,
         "Cats ___. ____ run. ____ nap.\n\nWord Bank:     Cats     Dogs     nap\n"},
        {{QStringLiteral("cloze"), QStringLiteral("--word-bank")}, 0, "Cats nap. Dogs run. Cats nap.\n"},
        {{QStringLiteral("cloze"), QStringLiteral("--blank-every"), QStringLiteral("2nd"),
          QStringLiteral("--word-bank"), QStringLiteral("--dump")},
         0,
         "\"wordBank\": [\"Cats\", \"Dogs\", \"nap\"]}\n"},
        {{QStringLiteral("proofreading"), QStringLiteral("--word-bank")}, 2, ""},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args, passage);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString() << run.err.constData();
        if (c.exitCode == 0) {
            EXPECT_TRUE(run.out.endsWith(c.out)) << run.out.constData();
        }
    }
}

// The manners scripts expect: --version and -h, "-" for standard input, and no "-o -".
TEST(Conventions, VersionHelpAndDashes)
{
    const CliRun version = runCli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(
        QString::fromUtf8(version.out).contains(QRegularExpression(QStringLiteral("^quillora-cli \\d+\\.\\d+\\n$"))))
        << version.out.constData();

    const CliRun shortHelp = runCli({QStringLiteral("-h")});
    EXPECT_EQ(shortHelp.exitCode, 0);
    EXPECT_EQ(shortHelp.out, runCli({QStringLiteral("--help")}).out);
    EXPECT_TRUE(shortHelp.out.contains("Exit status"));

    const CliRun dashIn = runCli({QStringLiteral("cloze"), QStringLiteral("--in"), QStringLiteral("-"),
                                  QStringLiteral("--blank-words"), QStringLiteral("owls")},
                                 "Owls hunt.\n");
    EXPECT_EQ(dashIn.exitCode, 0) << dashIn.err.constData();
    EXPECT_EQ(dashIn.out, QByteArray("____ hunt.\n"));

    const CliRun dashOut = runCli({QStringLiteral("cloze"), QStringLiteral("-o"), QStringLiteral("-")}, "Owls hunt.");
    EXPECT_EQ(dashOut.exitCode, 2);
    EXPECT_TRUE(dashOut.out.isEmpty());
    EXPECT_TRUE(dashOut.err.startsWith("quillora-cli: -o - is not possible")) << dashOut.err.constData();
    EXPECT_TRUE(dashOut.err.contains("usage: quillora-cli cloze"));
}

// --dump reports the reading level of the passage after the actions, as the screens show it.
TEST(Output, DumpGivesTheReadingLevel)
{
    const CliRun run = runCli({QStringLiteral("cloze"), QStringLiteral("--dump")}, "The cat sat on the mat.\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject r = QJsonDocument::fromJson(run.out).object().value(u"readability").toObject();
    EXPECT_EQ(r.value(u"words").toInt(), 6);
    EXPECT_EQ(r.value(u"sentences").toInt(), 1);
    EXPECT_EQ(r.value(u"syllables").toInt(), 6);
    EXPECT_DOUBLE_EQ(r.value(u"readingEase").toDouble(), 116.1);
    EXPECT_DOUBLE_EQ(r.value(u"grade").toDouble(), -1.4); // -1.45 as the machine holds it
}
