#pragma once

// The passages the benchmarks work on, generated from fixed seeds so that every run, and every
// benchmark that names the same recipe, measures the same text. Each generator is made once
// per size and kept for the program's run (passage()).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <vector>

namespace benchpassage {

// Made-up words of random lowercase letters: no real words, so no rule of a proofreading option
// finds more in it than chance gives. Each word is followed by a sentence end (with the chance
// endPercent), a comma (6 in 100) or a space; a line feed follows every sentencesPerParagraph-th
// sentence.
struct Letters {
    std::uint32_t seed;
    int longestWord; // words have 1 to longestWord letters
    int endPercent;
    bool questionsAndExclamations; // 2 in 100 words end with "!" and 2 with "?" (within endPercent)
    int sentencesPerParagraph;
};

// The CLOZE options' passage and the composer's.
inline constexpr Letters kClozeLetters{12345, 12, 8, true, 6};
inline constexpr Letters kComposeLetters{4242, 11, 9, false, 5};

// Sentences of real words drawn from `words`, the first capitalised, with commas (1 word in 9)
// and paragraphs. A sentence ends after firstSentenceEnd + 0..9 words, with "!" one time in
// exclaimOneIn (never when 0) and "." otherwise; a paragraph after paragraphMin +
// 0..paragraphSpread-1 sentences (exactly paragraphMin + 1 when paragraphSpread is 0).
struct Words {
    std::uint32_t seed;
    std::vector<const char*> words;
    int firstSentenceEnd;
    int exclaimOneIn;
    int paragraphMin;
    int paragraphSpread;
};

// Common words, with the ones the misspelling rules change (trial, haul, bead, city, crying,
// letter, phone, piece, cheese, ...): the proofreading options' passage.
inline const Words& proofreadingWords()
{
    static const Words recipe{
        12345,
        {"the",    "quick",  "brown",  "fox",     "jumps",  "over",   "lazy",     "dog",      "and",     "a",
         "little", "cat",    "sat",    "on",      "mat",    "while",  "children", "played",   "happily", "in",
         "garden", "behind", "school", "teacher", "read",   "story",  "about",    "elephant", "who",     "could",
         "fly",    "their",  "piece",  "of",      "cheese", "was",    "eaten",    "by",       "mouse",   "don't",
         "know",   "why",    "rain",   "fell",    "all",    "night",  "I",        "saw",      "yellow",  "balloon",
         "trial",  "haul",   "bead",   "city",    "crying", "letter", "phone"},
        6,
        5,
        5,
        4};
    return recipe;
}

// A shorter list, sentences ending in "." and paragraphs of seven sentences: the command-line
// tool's passage.
inline const Words& commandLineWords()
{
    static const Words recipe{
        2024,
        {"the",    "little", "fox",    "ran",    "down",   "to",      "river", "and",   "drank", "while",    "children",
         "played", "in",     "garden", "behind", "school", "teacher", "read",  "story", "about", "elephant", "who",
         "could",  "fly",    "don't",  "know",   "why",    "rain",    "fell",  "all",   "night", "phone",    "cheese"},
        5,
        0,
        6,
        0};
    return recipe;
}

// About `chars` characters (at least that many, ending after a whole word) of the recipe.
inline QString make(qsizetype chars, const Letters& r)
{
    std::mt19937 gen(r.seed);
    std::uniform_int_distribution<int> wordLength(1, r.longestWord), letter(0, 25), pick(0, 99);
    QString text;
    text.reserve(chars + 32);
    int sentence = 0;
    while (text.size() < chars) {
        const int n = wordLength(gen);
        for (int i = 0; i < n; ++i)
            text += QChar(u'a' + letter(gen));
        const int p = pick(gen);
        if (p < r.endPercent) {
            text += !r.questionsAndExclamations ? u'.' : p < 2 ? u'!' : p < 4 ? u'?' : u'.';
            text += (++sentence % r.sentencesPerParagraph == 0) ? u'\n' : u' ';
        } else if (p < r.endPercent + 6) {
            text += QStringLiteral(", ");
        } else {
            text += u' ';
        }
    }
    return text;
}

inline QString make(qsizetype chars, const Words& r)
{
    const auto count = std::uint32_t(r.words.size());
    QString text;
    text.reserve(chars + 64);
    std::uint32_t state = r.seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int inSentence = 0, inParagraph = 0;
    while (text.size() < chars) {
        QString word = QString::fromLatin1(r.words[next() % count]);
        if (inSentence == 0)
            word[0] = word[0].toUpper();
        text += word;
        ++inSentence;
        if (inSentence > r.firstSentenceEnd + int(next() % 10)) {
            text += (r.exclaimOneIn > 0 && next() % std::uint32_t(r.exclaimOneIn) == 0) ? u'!' : u'.';
            inSentence = 0;
            const int spread = r.paragraphSpread > 0 ? int(next() % std::uint32_t(r.paragraphSpread)) : 0;
            if (++inParagraph > r.paragraphMin + spread) {
                text += u'\n';
                inParagraph = 0;
                continue;
            }
        } else if (next() % 9 == 0) {
            text += u',';
        }
        text += u' ';
    }
    return text;
}

// Numbered words "word0", "word1", ... (repeating after `distinct`), a line feed after every
// wordsPerParagraph-th word and a space after the others: for the file and RTF benchmarks, where
// only the amount of text and of formatting counts.
inline QString numberedWords(qsizetype chars, int distinct, int wordsPerParagraph)
{
    QString text;
    text.reserve(chars + 16);
    for (int word = 0; text.size() < chars; ++word) {
        text += QStringLiteral("word%1").arg(word % distinct);
        text += (word % wordsPerParagraph == wordsPerParagraph - 1) ? u'\n' : u' ';
    }
    return text;
}

// The passage of `chars` characters of a recipe, made on first use and kept.
template <class Recipe> const QString& passage(qsizetype chars, const Recipe& recipe)
{
    static std::map<std::pair<const Recipe*, qsizetype>, QString> cache;
    const auto key = std::make_pair(&recipe, chars);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, make(chars, recipe)).first;
    return it->second;
}

} // namespace benchpassage
