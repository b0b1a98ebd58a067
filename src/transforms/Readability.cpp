#include "transforms/Readability.h"

#include "transforms/WordScan.h"

#include <algorithm>

namespace {

bool isVowel(QChar c, bool afterConsonant)
{
    switch (c.toLower().unicode()) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u':
        return true;
    case u'y':
        return afterConsonant;
    default:
        return false;
    }
}

bool isSentenceEnd(QChar c) { return c == u'.' || c == u'!' || c == u'?'; }

} // namespace

double Readability::readingEase() const
{
    if (words == 0 || sentences == 0)
        return 0;
    return 206.835 - 1.015 * words / sentences - 84.6 * syllables / words;
}

double Readability::grade() const
{
    if (words == 0 || sentences == 0)
        return 0;
    return 0.39 * words / sentences + 11.8 * syllables / words - 15.59;
}

int syllablesIn(QStringView word)
{
    QString w;
    for (QChar c : word) {
        if (c.isLetter())
            w += c.toLower();
    }
    if (w.isEmpty())
        return 1; // a figure or a blank
    int count = 0;
    bool inVowels = false;
    for (qsizetype i = 0; i < w.size(); ++i) {
        const bool vowel = isVowel(w[i], i > 0 && !isVowel(w[i - 1], true));
        if (vowel && !inVowels)
            ++count;
        // "ia", "io": two syllables, unless in "-tion", "-sion", "-cial", "-tial", "-cian".
        if (vowel && inVowels && w[i - 1] == u'i' && (w[i] == u'a' || w[i] == u'o') && i >= 2 && w[i - 2] != u't'
            && w[i - 2] != u's' && w[i - 2] != u'c' && w[i - 2] != u'g')
            ++count;
        inVowels = vowel;
    }
    const qsizetype n = w.size();
    const auto endsWith = [&](const char* s) { return w.endsWith(QLatin1String(s)); };
    if (n > 2 && endsWith("e") && !endsWith("ee") && !endsWith("ie") && !isVowel(w[n - 2], true)
        && !(endsWith("le") && n > 3 && !isVowel(w[n - 3], true)))
        --count; // silent final e
    else if (n > 3 && endsWith("ed") && w[n - 3] != u't' && w[n - 3] != u'd' && !isVowel(w[n - 3], true))
        --count; // "jumped"
    else if (n > 3 && endsWith("es") && !isVowel(w[n - 3], true)
             && !(w[n - 3] == u's' || w[n - 3] == u'x' || w[n - 3] == u'z' || w[n - 3] == u'c' || w[n - 3] == u'g'
                  || (w[n - 3] == u'h' && (w[n - 4] == u'c' || w[n - 4] == u's'))))
        --count; // "likes"
    return std::max(count, 1);
}

Readability readabilityOf(QStringView text)
{
    Readability r;
    bool openSentence = false; // words since the last sentence end
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (isLetterLike(c)) {
            const qsizetype start = i;
            while (i < n && (isLetterLike(text[i]) || (isJoiner(text[i]) && i + 1 < n && isLetterLike(text[i + 1]))))
                ++i;
            ++r.words;
            r.syllables += syllablesIn(text.mid(start, i - start));
            openSentence = true;
            continue;
        }
        if ((isSentenceEnd(c) || c == u'\n') && openSentence) {
            ++r.sentences;
            openSentence = false;
        }
        ++i;
    }
    if (openSentence)
        ++r.sentences;
    return r;
}

QString readabilityLine(const Readability& r)
{
    if (r.words == 0)
        return QStringLiteral("No words to measure yet");
    return QStringLiteral("%1 %2, %3 %4, reading ease %5, grade %6")
        .arg(r.words)
        .arg(r.words == 1 ? QStringLiteral("word") : QStringLiteral("words"))
        .arg(r.sentences)
        .arg(r.sentences == 1 ? QStringLiteral("sentence") : QStringLiteral("sentences"))
        .arg(qRound(r.readingEase()))
        .arg(r.grade(), 0, 'f', 1);
}
