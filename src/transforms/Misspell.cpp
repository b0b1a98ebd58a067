#include "transforms/Misspell.h"

#include "transforms/Random.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Where a rule looks for its group.
enum class Range {
    Whole,      // the whole word
    FromSecond, // groups that start at the second character or later
    LastOfLong, // the last character of a word of more than two characters
};

// One substitution: the first occurrence of `group` inside the range becomes `replacement`.
// A rule with an empty group stands for the doubled-character rule.
struct Rule {
    QStringView group;
    QStringView replacement;
    Range range;
};

// The order is the rule: the first rule that finds its group wins.
constexpr Rule kRules[] = {
    {u"f", u"ph", Range::Whole},      // 1
    {u"ph", u"f", Range::Whole},      // 2
    {u"ck", u"k", Range::Whole},      // 3
    {u"k", u"c", Range::Whole},       // 4
    {u"o", u"u", Range::Whole},       // 5
    {u"ie", u"ei", Range::Whole},     // 6
    {u"ei", u"ie", Range::Whole},     // 7
    {u"", u"", Range::FromSecond},    // 8: any doubled character, written once
    {u"ai", u"ia", Range::Whole},     // 9
    {u"ia", u"ai", Range::Whole},     // 10
    {u"y", u"i", Range::FromSecond},  // 11: "ie" when the "y" ends the word
    {u"ea", u"ee", Range::Whole},     // 12
    {u"au", u"ou", Range::Whole},     // 13
    {u"ee", u"ea", Range::Whole},     // 14
    {u"n", u"nn", Range::FromSecond}, // 15
    {u"s", u"ss", Range::FromSecond}, // 16
    {u"l", u"ll", Range::FromSecond}, // 17
    {u"cc", u"ck", Range::Whole},     // 18
    {u"c", u"k", Range::Whole},       // 19
    {u"e", u"", Range::LastOfLong},   // 20: a final "e" is dropped
};

constexpr qsizetype kDoubledRule = 8;
constexpr qsizetype kYRule = 11;

// First index at or after `from` where `group` stands in `word`, or -1.
qsizetype findGroup(QStringView word, QStringView group, qsizetype from)
{
    const qsizetype last = word.size() - group.size();
    for (qsizetype i = from; i <= last; ++i) {
        qsizetype k = 0;
        while (k < group.size() && word[i + k] == group[k])
            ++k;
        if (k == group.size())
            return i;
    }
    return -1;
}

bool hasSurrogates(QStringView word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isSurrogate(); });
}

// Where each character of `word` starts, plus the end: a surrogate pair is one character, so no
// rule ever cuts one in two.
std::vector<qsizetype> characterStarts(QStringView word)
{
    std::vector<qsizetype> starts;
    starts.reserve(size_t(word.size()) + 1);
    for (qsizetype i = 0; i < word.size(); ++i) {
        starts.push_back(i);
        if (word[i].isHighSurrogate() && i + 1 < word.size() && word[i + 1].isLowSurrogate())
            ++i;
    }
    starts.push_back(word.size());
    return starts;
}

// The second of the first two equal characters that follow each other, the first character of
// the word never taking part: [from, to) in code units, or nothing.
std::optional<std::pair<qsizetype, qsizetype>> findDoubled(QStringView word)
{
    if (!hasSurrogates(word)) { // each code unit a character
        for (qsizetype k = 1; k + 1 < word.size(); ++k) {
            if (word[k] == word[k + 1])
                return std::pair{k + 1, k + 2};
        }
        return std::nullopt;
    }
    const std::vector<qsizetype> at = characterStarts(word);
    const size_t count = at.size() - 1;
    for (size_t k = 1; k + 1 < count; ++k) {
        const QStringView one = word.sliced(at[k], at[k + 1] - at[k]);
        const QStringView next = word.sliced(at[k + 1], at[k + 2] - at[k + 1]);
        if (one == next)
            return std::pair{at[k + 1], at[k + 2]};
    }
    return std::nullopt;
}

} // namespace

namespace misspell {

int applyFirstRule(QString& word)
{
    const qsizetype length = word.size();
    for (qsizetype n = 0; n < qsizetype(std::size(kRules)); ++n) {
        const Rule& rule = kRules[n];
        const qsizetype number = n + 1;
        const QStringView group = rule.group;

        if (number == kDoubledRule) {
            const auto doubled = findDoubled(word);
            if (!doubled)
                continue;
            word.remove(doubled->first, doubled->second - doubled->first);
            return int(number);
        }

        qsizetype at = -1;
        switch (rule.range) {
        case Range::Whole:
            at = findGroup(word, group, 0);
            break;
        case Range::FromSecond:
            at = findGroup(word, group, 1);
            break;
        case Range::LastOfLong:
            if (word.back() == group.front()
                && (hasSurrogates(word) ? characterStarts(word).size() - 1 : size_t(length)) > 2)
                at = length - 1;
            break;
        }
        if (at < 0)
            continue;

        QStringView replacement = rule.replacement;
        if (number == kYRule && at == length - 1)
            replacement = u"ie";
        word.replace(at, group.size(), replacement.data(), replacement.size());
        return int(number);
    }
    return 0;
}

QString dropCharacter(QStringView word, double r)
{
    const std::vector<qsizetype> at = characterStarts(word);
    const qsizetype length = qsizetype(at.size()) - 1; // in characters
    if (length == 0)
        return {};
    qsizetype p = qsizetype(std::floor(double(length) * r)) + 1;
    p = std::clamp<qsizetype>(p, 1, length);               // r is below 1; guard rounding all the same
    const qsizetype drop = (p == length) ? length - 1 : p; // position p + 1 is character p
    QString result;
    result.reserve(word.size() - 1);
    result.append(word.first(at[size_t(drop)]));
    result.append(word.sliced(at[size_t(drop) + 1]));
    return result;
}

} // namespace misspell

QString MisspellWord(QStringView word, const MisspellDraw& draw)
{
    if (word.isEmpty())
        return {};
    QString result = word.toString();
    if (misspell::applyFirstRule(result) != 0)
        return result;
    return misspell::dropCharacter(word, draw());
}

QString MisspellWord(QStringView word)
{
    randomgen::reseedFromClock();
    return MisspellWord(word, [] { return randomgen::next(); });
}
