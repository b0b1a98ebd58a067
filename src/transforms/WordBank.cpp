#include "transforms/WordBank.h"

#include "transforms/PassageBoxes.h"

#include <QHash>

#include <algorithm>

namespace {

QString withoutEndPunctuation(const QString& word)
{
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && (word[start].isPunct() || word[start].isSpace()))
        ++start;
    while (end > start && (word[end - 1].isPunct() || word[end - 1].isSpace()))
        --end;
    return word.mid(start, end - start);
}

} // namespace

QStringList blankedWords(const PassageBoxes& boxes)
{
    const QString prev = boxes.PrevBox.plainText();
    const QString orig = boxes.OrigBox.plainText();
    const std::vector<int>& map = boxes.markMap();
    const QBitArray& marks = boxes.marks();
    const auto markedOrigin = [&](qsizetype i) {
        if (i >= qsizetype(map.size()))
            return -1;
        const int origin = map[size_t(i)];
        return origin >= 0 && origin < orig.size() && origin < marks.size() && marks.testBit(origin) ? origin : -1;
    };

    QStringList words;
    for (qsizetype i = 0; i < prev.size();) {
        if (prev[i] != QLatin1Char('_')) {
            ++i;
            continue;
        }
        // One run of underscores: the OrigBox characters its marked underscores came from.
        int first = -1, last = -1;
        for (; i < prev.size() && prev[i] == QLatin1Char('_'); ++i) {
            const int origin = markedOrigin(i);
            if (origin < 0)
                continue;
            first = first < 0 ? origin : std::min(first, origin);
            last = std::max(last, origin);
        }
        if (first >= 0)
            words << orig.mid(first, last - first + 1);
    }
    return words;
}

QStringList wordBankOf(const QStringList& blankedWords)
{
    // Each word once whatever its case: the spelling of its first occurrence while every
    // occurrence is capitalised ("Paris", a name), in lower case as soon as one is not ("The ...
    // the").
    QStringList bank;
    QHash<QString, qsizetype> entryOf; // by the word in lower case
    for (const QString& word : blankedWords) {
        const QString bare = withoutEndPunctuation(word);
        if (bare.isEmpty())
            continue;
        const QString lower = bare.toLower();
        const auto found = entryOf.constFind(lower);
        if (found == entryOf.cend()) {
            entryOf.insert(lower, bank.size());
            bank << bare;
        } else if (!bare.front().isUpper()) {
            bank[*found] = lower;
        }
    }
    for (QString& entry : bank) {
        if (!entry.front().isUpper())
            entry = entry.toLower();
    }
    std::sort(bank.begin(), bank.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return bank;
}

QString wordBankLine(const QStringList& wordBank)
{
    QString line;
    for (const QString& word : wordBank)
        line += QStringLiteral("     ") + word;
    return line;
}
