#include "transforms/Readability.h"

#include <gtest/gtest.h>

#include "platform/RichTextBox.h"

#include <QDir>

// Syllables by rule: words a dictionary divides, each rule of the counter at least once.
TEST(Readability, CountsSyllablesAsADictionaryDividesTheseWords)
{
    const struct {
        const char* word;
        int syllables;
    } words[] = {
        {"cat", 1},     {"the", 1},        {"make", 1},       {"see", 1},       {"table", 2},     {"jumped", 1},
        {"wanted", 2},  {"likes", 1},      {"boxes", 2},      {"beaches", 2},   {"garden", 2},    {"yellow", 2},
        {"happy", 2},   {"rhythm", 1},     {"beautiful", 3},  {"reptilian", 4}, {"violin", 3},    {"nation", 2},
        {"special", 2}, {"children", 2},   {"Australian", 4}, {"platypus", 3},  {"seemingly", 3}, {"creature", 2},
        {"don't", 1},   {"well-known", 2}, {"1999", 1},       {"______", 1},    {"tomato", 3},    {"friend", 1},
    };
    for (const auto& w : words)
        EXPECT_EQ(syllablesIn(QString::fromUtf8(w.word)), w.syllables) << w.word;
}

// Worked examples with published figures. "The cat sat on the mat." is the reading-ease example
// of the Flesch-Kincaid article of the English Wikipedia: 6 words, 1 sentence, 6 syllables,
// reading ease 116 (206.835 - 1.015 x 6 - 84.6 x 1 = 116.145); its grade is
// 0.39 x 6 + 11.8 x 1 - 15.59 = -1.45.
TEST(Readability, GivesThePublishedFiguresOfWorkedExamples)
{
    const struct {
        const char* text;
        int words, sentences, syllables;
        double ease, grade;
    } cases[] = {
        {"The cat sat on the mat.", 6, 1, 6, 116.145, -1.45},
        // Thirteen words of 26 syllables in one sentence: 206.835 - 13.195 - 169.2.
        {"The Australian platypus is seemingly a hybrid of a mammal and reptilian creature.", 13, 1, 26, 24.44, 13.080},
        // A title line, then two sentences: "!?" ends one sentence, quotes are no words, a figure
        // is a word of one syllable.
        {"A Fox Story\nThe fox ran!? \"Why,\" she said, \"not 3 hens?\"", 12, 3, 13,
         206.835 - 1.015 * 12 / 3 - 84.6 * 13 / 12, 0.39 * 12 / 3 + 11.8 * 13 / 12 - 15.59},
    };
    for (const auto& c : cases) {
        const Readability r = readabilityOf(QString::fromUtf8(c.text));
        EXPECT_EQ(r.words, c.words) << c.text;
        EXPECT_EQ(r.sentences, c.sentences) << c.text;
        EXPECT_EQ(r.syllables, c.syllables) << c.text;
        EXPECT_NEAR(r.readingEase(), c.ease, 0.01) << c.text;
        EXPECT_NEAR(r.grade(), c.grade, 0.01) << c.text;
    }
}

// Grades published from counts alone, in the Flesch-Kincaid article of the English Wikipedia:
// the lowest grade there can be, -3.4 (every sentence one word of one syllable), and "Green Eggs
// and Ham" at 5.7 words a sentence and 1.02 syllables a word, grade -1.3 (here 570 words in 100
// sentences, 581 syllables).
TEST(Readability, GivesThePublishedGradesOfCounts)
{
    const struct {
        Readability counts;
        const char* grade;
    } cases[] = {
        {{1, 1, 1}, "-3.4"},
        {{40, 40, 40}, "-3.4"},
        {{570, 100, 581}, "-1.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::number(c.counts.grade(), 'f', 1), QLatin1String(c.grade)) << c.counts.words;
}

TEST(Readability, LineReadsAsTheScreenShowsIt)
{
    EXPECT_EQ(readabilityLine(readabilityOf(u"The cat sat on the mat.")),
              QStringLiteral("6 words, 1 sentence, reading ease 116, grade -1.4"));
    EXPECT_EQ(readabilityLine(readabilityOf(u"  \n. ")), QStringLiteral("No words to measure yet"));
    EXPECT_EQ(readabilityLine(readabilityOf(u"Go")),
              QStringLiteral("1 word, 1 sentence, reading ease 121, grade -3.4"));
}

// The passages delivered for the primary and middle grades read as such: easy (reading ease 60 or
// more; the easiest stories of the first grades pass 100, as short words in short sentences do),
// at most grade 9; and no two figures contradict each other.
TEST(Readability, IncludedPassagesGetSensibleFigures)
{
    const QStringList passages =
        QDir(QStringLiteral(QUILLORA_APP_DIR "/passages")).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_FALSE(passages.isEmpty());
    for (const QString& name : passages) {
        RichTextBox box;
        ASSERT_TRUE(box.loadRtfFile(QStringLiteral(QUILLORA_APP_DIR "/passages/") + name));
        const Readability r = readabilityOf(box.plainText());
        SCOPED_TRACE(name.toStdString() + ": " + readabilityLine(r).toStdString());
        EXPECT_GT(r.words, 100);
        EXPECT_GT(r.sentences, 5);
        EXPECT_GE(r.readingEase(), 60);
        EXPECT_LE(r.readingEase(), 120);
        EXPECT_GE(r.grade(), -1);
        EXPECT_LE(r.grade(), 9);
        EXPECT_GE(double(r.syllables) / r.words, 1.0);
        EXPECT_LE(double(r.syllables) / r.words, 1.7);
    }
}
