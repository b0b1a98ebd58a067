#include "transforms/WordBank.h"

#include "transforms/PassageBoxes.h"
#include "transforms/SheetBlanks.h"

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
    const QString orig = boxes.OrigBox.plainText();
    QStringList words;
    for (const BlankSpot& spot : blankSpots(boxes))
        words << orig.mid(spot.keyStart, spot.keyEnd - spot.keyStart);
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
