#include "transforms/WordBank.h"

#include "transforms/PassageBoxes.h"
#include "transforms/SheetBlanks.h"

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
    QStringList bank;
    for (const QString& word : blankedWords) {
        const QString bare = withoutEndPunctuation(word);
        if (!bare.isEmpty() && !bank.contains(bare))
            bank << bare;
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
