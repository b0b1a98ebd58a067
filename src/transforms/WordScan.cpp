#include "transforms/WordScan.h"

#include "platform/Services.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"

#include <cmath>

int ParseOrdinal(QStringView entry)
{
    if (entry.size() < 3)
        return 0;
    bool ok = false;
    const int n = entry.first(entry.size() - 2).trimmed().toInt(&ok);
    return ok ? n : 0;
}

int ParseCount(QStringView entry)
{
    bool ok = false;
    const double v = entry.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e9)
        return 0;
    return int(std::trunc(v));
}

qsizetype CountWords(QStringView text)
{
    qsizetype n = 0;
    for (QChar c : text)
        n += isWordBreak(c) ? 1 : 0;
    return n;
}

QString tooFewWordsMessage(qsizetype count)
{
    const QString c = QString::number(count);
    return QStringLiteral("Oops! There are only ") + c
           + QStringLiteral(" words in this selection! Please choose a number less than ") + c + QStringLiteral(".");
}

bool CheckWordCount(qsizetype n, QStringView text)
{
    const qsizetype count = CountWords(text);
    if (n <= count)
        return true;
    services().message(tooFewWordsMessage(count), {}, Services::Buttons::Ok);
    return false;
}

qsizetype FindWordStart(QStringView text, qsizetype p)
{
    qsizetype q = p;
    while (q > 1 && !isWordBreak(text[q - 1]))
        --q;
    // The walk also stops when q reaches 1; position 1 is then the start even if it is a break.
    return q > 1 ? q + 1 : 1;
}

qsizetype FindWordEnd(QStringView text, qsizetype s)
{
    qsizetype e = s;
    const qsizetype last = text.size();
    while (e <= last && !isWordEnd(text[e - 1]))
        ++e;
    return e;
}

std::optional<WordRange> PickRandomWord(QStringView text, QStringView excluded)
{
    // The draws below would never end on a text without an eligible character.
    bool any = false;
    for (QChar c : text) {
        if (!excluded.contains(c)) {
            any = true;
            break;
        }
    }
    if (!any)
        return std::nullopt;

    qsizetype p = 0;
    do {
        p = randomgen::drawPosition(text.size());
    } while (excluded.contains(text[p - 1]));
    const qsizetype start = FindWordStart(text, p);
    return WordRange{start, FindWordEnd(text, start)};
}

QString noMoreWordsMessage() { return QStringLiteral("There are no more words in this passage that can be chosen."); }

QString wordsLeftMessage(int left)
{
    if (left <= 0)
        return noMoreWordsMessage();
    if (left == 1)
        return QStringLiteral("There is only 1 word left in this passage that can be chosen.");
    return QStringLiteral("There are only %1 words left in this passage that can be chosen.").arg(left);
}

bool changeRandomWords(PassageBoxes& boxes, const QString& entry, QStringView excluded,
                       const std::function<void(PassageEdit&, const WordRange&)>& change)
{
    const int n = ParseCount(entry);
    PassageEdit edit(boxes);
    if (!CheckWordCount(n, edit.text()))
        return false;
    randomgen::reseedFromClock();
    for (int k = 0; k < n; ++k) {
        const std::optional<WordRange> word = PickRandomWord(edit.text(), excluded);
        if (!word) {
            // Each change took its word out of the draw, so the k words changed so far were all
            // that could be chosen. Nothing is written back.
            services().message(wordsLeftMessage(k), {}, Services::Buttons::Ok);
            return false;
        }
        change(edit, *word);
    }
    edit.commit();
    return true;
}

void MarkChanged(PassageEdit& edit, qsizetype start, qsizetype length) { edit.markChanged(start, length); }

QStringList ordinalEntries()
{
    QStringList entries;
    for (int n = 2; n <= 20; ++n) {
        const int lastDigit = n % 10;
        const bool teen = n % 100 >= 11 && n % 100 <= 13;
        const char* suffix = teen ? "th" : lastDigit == 1 ? "st" : lastDigit == 2 ? "nd" : lastDigit == 3 ? "rd" : "th";
        entries << QString::number(n) + QLatin1String(suffix);
    }
    return entries;
}

QStringList numberEntries(int first, int last)
{
    QStringList entries;
    for (int n = first; n <= last; ++n)
        entries << QString::number(n);
    return entries;
}

const QList<OptionList>& optionLists()
{
    static const QList<OptionList> lists = [] {
        QList<OptionList> all;
        for (const Option& option : optionTable()) {
            for (const OptionRowList& l : option.lists)
                all << l.list;
        }
        return all;
    }();
    return lists;
}

const OptionList* findOptionList(QStringView name)
{
    for (const OptionList& list : optionLists()) {
        if (list.name == name)
            return &list;
    }
    return nullptr;
}
