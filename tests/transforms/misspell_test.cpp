#include "transforms/Misspell.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A word that a rule changes; the fallback's draw must never be asked for.
struct RuleCase {
    const char16_t* word;
    const char16_t* expected;
    int rule;
};

class MisspellRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(MisspellRules, FirstMatchingRuleChangesFirstOccurrenceOnly)
{
    const RuleCase& c = GetParam();
    int draws = 0;
    const QString result = MisspellWord(QStringView(c.word), [&] {
        ++draws;
        return 0.5;
    });
    EXPECT_EQ(result, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.word).toStdString();
    EXPECT_EQ(draws, 0) << "a word that a rule changes needs no draw";

    QString inPlace = QString::fromUtf16(c.word);
    EXPECT_EQ(misspell::applyFirstRule(inPlace), c.rule) << QString::fromUtf16(c.word).toStdString();
    EXPECT_EQ(inPlace, QString::fromUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    SingleCalls, MisspellRules,
    ::testing::Values(
        RuleCase{u"fish", u"phish", 1}, RuleCase{u"of", u"oph", 1},
        RuleCase{u"feet", u"pheet", 1},                                  // the doubled "ee" is never reached
        RuleCase{u"phone", u"fone", 2}, RuleCase{u"Phone", u"Phune", 5}, // capital P keeps "Ph" from rule 2
        RuleCase{u"graph", u"graf", 2}, RuleCase{u"back", u"bak", 3}, RuleCase{u"chicken", u"chiken", 3},
        RuleCase{u"kite", u"cite", 4}, RuleCase{u"dog", u"dug", 5}, RuleCase{u"good", u"guod", 5}, // first "o" only
        RuleCase{u"account", u"accuunt", 5}, // before rule 8 sees "cc"
        RuleCase{u"piece", u"peice", 6}, RuleCase{u"tie", u"tei", 6}, RuleCase{u"their", u"thier", 7},
        RuleCase{u"letter", u"leter", 8}, RuleCase{u"ball", u"bal", 8},
        RuleCase{u"happy", u"hapy", 8},    // before rule 11
        RuleCase{u"llama", u"lllama", 17}, // the pair at positions 1-2 is not doubled for rule 8
        RuleCase{u"rain", u"rian", 9}, RuleCase{u"trial", u"trail", 10}, RuleCase{u"city", u"citie", 11}, // final "y"
        RuleCase{u"crying", u"criing", 11}, RuleCase{u"yes", u"yess", 16}, // "y" in position 1 is not seen by rule 11
        RuleCase{u"yearly", u"yearlie", 11},                               // before rule 12
        RuleCase{u"bead", u"beed", 12}, RuleCase{u"haul", u"houl", 13}, RuleCase{u"eel", u"eal", 14},
        RuleCase{u"seen", u"sen", 8}, RuleCase{u"and", u"annd", 15}, RuleCase{u"is", u"iss", 16},
        RuleCase{u"Fish", u"Fissh", 16}, // capital F does not match rule 1
        RuleCase{u"help", u"hellp", 17}, RuleCase{u"cca", u"cka", 18}, RuleCase{u"cat", u"kat", 19},
        RuleCase{u"the", u"th", 20},
        // Beyond the worked examples: the ranges of the position-limited rules.
        RuleCase{u"nun", u"nunn", 15}, // the "n" at position 1 is skipped
        RuleCase{u"sss", u"ss", 8}, RuleCase{u"lyre", u"lire", 11}, RuleCase{u"eke", u"ece", 4},
        RuleCase{u"ice", u"ike", 19}, RuleCase{u"bee", u"be", 8},
        RuleCase{u"ee", u"ea", 14},      // a pair at the start reaches rule 14
        RuleCase{u"Mme", u"Mm", 20},     // "Mm" is the first pair, never seen by rule 8
        RuleCase{u"zi-y", u"zi-ie", 11}, // any character may stand before the "y"
        // A character outside the Basic Multilingual Plane is one character, doubled or not.
        RuleCase{u"a\U0001F680\U0001F680", u"a\U0001F680", 8},
        RuleCase{u"\U0001F680\U0001F680\U0001F680", u"\U0001F680\U0001F680", 8},
        RuleCase{u"\U0001D400ne", u"\U0001D400nne", 15} // the "n" is the second character
        ));

// A word no rule changes: the fallback drops one character chosen by the draw r.
struct FallbackCase {
    const char16_t* word;
    double r;
    const char16_t* expected;
};

class MisspellFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(MisspellFallback, DropsTheCharacterTheDrawPicks)
{
    const FallbackCase& c = GetParam();
    int draws = 0;
    const QString result = MisspellWord(QStringView(c.word), [&] {
        ++draws;
        return c.r;
    });
    EXPECT_EQ(result, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.word).toStdString() << " r=" << c.r;
    EXPECT_EQ(draws, 1);
    QString copy = QString::fromUtf16(c.word);
    EXPECT_EQ(misspell::applyFirstRule(copy), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SingleCalls, MisspellFallback,
    ::testing::Values(FallbackCase{u"me", 0.0, u"m"},  // rule 20 needs more than two characters
                      FallbackCase{u"me", 0.99, u"m"}, // every draw removes the "e"
                      FallbackCase{u"it", 0.0, u"i"}, FallbackCase{u"it", 0.7, u"i"}, FallbackCase{u"a", 0.0, u""},
                      FallbackCase{u"a", 0.999, u""}, FallbackCase{u"Sam", 0.0, u"Sm"},     // p = 1 drops position 2
                      FallbackCase{u"Sam", 0.33, u"Sm"}, FallbackCase{u"Sam", 0.34, u"Sa"}, // p = 2 drops position 3
                      FallbackCase{u"Sam", 0.9, u"Sa"},                                     // p = L drops the last
                      // "the" + carriage return: rule 20 sees the CR, not the "e".
                      FallbackCase{u"the\r", 0.0, u"te\r"},  // p = 1
                      FallbackCase{u"the\r", 0.25, u"th\r"}, // p = 2
                      FallbackCase{u"the\r", 0.5, u"the"},   // p = 3
                      FallbackCase{u"the\r", 0.75, u"the"},  // p = 4 = L
                      FallbackCase{u"I", 0.5, u""}, FallbackCase{u"?!", 0.1, u"?"},
                      FallbackCase{u"\u00c9t\u00e9", 0.0, u"\u00c9\u00e9"}, // accented letters match no group
                      // Positions count characters: a surrogate pair is dropped whole or kept whole.
                      FallbackCase{u"xx\U0001F680", 0.0, u"x\U0001F680"}, FallbackCase{u"xx\U0001F680", 0.5, u"xx"},
                      FallbackCase{u"xx\U0001F680", 0.9, u"xx"}, FallbackCase{u"\U0001D400b", 0.0, u"\U0001D400"},
                      FallbackCase{u"\U0001F680", 0.5, u""},
                      FallbackCase{u"\U0001F680e", 0.0, u"\U0001F680"} // two characters: rule 20 does not apply
                      ));

TEST(MisspellWord, EmptyWordComesBackEmptyWithoutADraw)
{
    int draws = 0;
    EXPECT_EQ(MisspellWord(QStringView(),
                           [&] {
                               ++draws;
                               return 0.0;
                           }),
              QString());
    EXPECT_EQ(draws, 0);
}

TEST(MisspellWord, TwiceFromTheNewForm)
{
    const auto never = [] {
        ADD_FAILURE() << "no draw expected";
        return 0.0;
    };
    const QString once = MisspellWord(u"fish", never);
    EXPECT_EQ(once, QStringLiteral("phish"));
    EXPECT_EQ(MisspellWord(once, never), QStringLiteral("fish"));
}

// Every non-empty word changes, by at most one character of length, whatever the draw.
TEST(MisspellWord, NonEmptyWordAlwaysChangesByAtMostOneCharacter)
{
    const QStringList words = {QStringLiteral("x"),      QStringLiteral("me"),     QStringLiteral("Sam"),
                               QStringLiteral("rhythm"), QStringLiteral("zzz"),    QStringLiteral("xyzzy"),
                               QStringLiteral("Quiz"),   QStringLiteral("don't"),  QStringLiteral("well-known"),
                               QStringLiteral("\"Hi\""), QStringLiteral("12345"),  QStringLiteral("the\r"),
                               QStringLiteral("ABC"),    QStringLiteral("street"), QStringLiteral("bookkeeper")};
    for (const QString& w : words) {
        for (double r : {0.0, 0.2, 0.5, 0.8, 0.9999}) {
            const QString m = MisspellWord(w, [r] { return r; });
            EXPECT_NE(m, w) << w.toStdString();
            EXPECT_LE(std::abs(m.size() - w.size()), 1) << w.toStdString();
        }
    }
}

// No word comes back with half a surrogate pair, whatever the rule or the draw.
TEST(MisspellWord, NeverCutsASurrogatePair)
{
    const QString rocket = QStringLiteral("\U0001F680");
    const QStringList words = {rocket,
                               rocket + rocket,
                               QStringLiteral("xx") + rocket,
                               rocket + QStringLiteral("xx"),
                               QStringLiteral("a") + rocket + QStringLiteral("b"),
                               QStringLiteral("\U0001D400\U0001D401"),
                               QStringLiteral("tr\U0001D400e"),
                               rocket + QStringLiteral("e"),
                               QStringLiteral("z") + rocket + rocket};
    for (const QString& w : words) {
        for (double r : {0.0, 0.2, 0.4, 0.5, 0.7, 0.9999}) {
            const QString m = MisspellWord(w, [r] { return r; });
            EXPECT_NE(m, w) << w.toStdString();
            EXPECT_TRUE(m.isValidUtf16()) << w.toStdString() << " r=" << r;
        }
    }
}

} // namespace
