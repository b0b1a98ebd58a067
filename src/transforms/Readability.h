#pragma once

#include <QString>
#include <QStringView>

// How hard a passage is to read, by Flesch's reading ease and the Flesch-Kincaid grade:
//   reading ease = 206.835 - 1.015 (words / sentences) - 84.6 (syllables / words)
//   grade        = 0.39 (words / sentences) + 11.8 (syllables / words) - 15.59
// The preparation screens show it under the passage, and quillora-cli --dump reports it.

struct Readability {
    int words = 0;
    int sentences = 0;
    int syllables = 0;
    double readingEase() const;
    double grade() const;
};

// The figures of an English text in one pass. A word is a run of letters and digits, apostrophes
// and hyphens inside it ("don't", "well-known"), or a blank ("____", one syllable). A sentence
// ends at ".", "!" or "?" (a run of them counts once) and at a paragraph break after words not yet
// ended, so a title line is a sentence of its own; words left at the end make one more.
Readability readabilityOf(QStringView text);

// The syllables of one English word, by rule rather than by dictionary: each run of vowels ("a",
// "e", "i", "o", "u", and "y" after a consonant) is a syllable, less a silent final "e" ("make",
// but not "table" or "see"), less the "e" of a final "-es" or "-ed" that adds no syllable
// ("likes", "jumped", but "boxes", "wanted"); "ia" and "io" inside a word are two ("reptilian",
// "violin"), but not in "-tion", "-cial", "-tial". A figure (digits) is one syllable, as Flesch
// counted them; every word has at least one. Such rules agree with a dictionary on most words of
// school passages and are off by one on some (the figures are estimates either way).
int syllablesIn(QStringView word);

// "312 words, 24 sentences, reading ease 78, grade 4.6"; for a passage without words,
// "No words to measure yet".
QString readabilityLine(const Readability& r);
