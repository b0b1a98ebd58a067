#include "transforms/SheetBlanks.h"

#include "platform/RichTextBox.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"

#include <algorithm>

QList<BlankSpot> blankSpots(const PassageBoxes& boxes)
{
    const QString prev = boxes.PrevBox.plainText();
    const qsizetype origLength = boxes.OrigBox.length();
    const QBitArray& marks = boxes.marks();
    const std::vector<int>& map = boxes.markMap();
    const auto markedOrigin = [&](qsizetype i) {
        if (i >= qsizetype(map.size()))
            return -1;
        const int origin = map[size_t(i)];
        return origin >= 0 && origin < origLength && origin < marks.size() && marks.testBit(origin) ? origin : -1;
    };

    QList<BlankSpot> spots;
    for (qsizetype i = 0; i < prev.size();) {
        if (prev[i] != QLatin1Char('_')) {
            ++i;
            continue;
        }
        // One run of underscores: the OrigBox characters its marked underscores came from.
        const qsizetype start = i;
        int first = -1, last = -1;
        for (; i < prev.size() && prev[i] == QLatin1Char('_'); ++i) {
            const int origin = markedOrigin(i);
            if (origin < 0)
                continue;
            first = first < 0 ? origin : std::min(first, origin);
            last = std::max(last, origin);
        }
        if (first >= 0)
            spots.append({int(start), int(i), first, last + 1});
    }
    return spots;
}

SheetBlanks sheetBlanksOf(const PassageBoxes& boxes, const WorksheetChoices& choices)
{
    SheetBlanks blanks;
    blanks.numbered = choices.numberBlanks;
    blanks.evenLength = choices.evenBlanks;
    if (blanks.numbered || blanks.evenLength)
        blanks.spots = blankSpots(boxes);
    return blanks;
}

int evenBlankLength(const QList<BlankSpot>& spots)
{
    int longest = kShortestEvenBlank;
    for (const BlankSpot& s : spots)
        longest = std::max(longest, s.sheetEnd - s.sheetStart);
    return longest;
}

QString blankText(int number, int length, bool numbered)
{
    const QString line(length, QLatin1Char('_'));
    return numbered ? u'(' + QString::number(number) + u')' + line : line;
}

QString answerNumber(int number) { return u'(' + QString::number(number) + QStringLiteral(") "); }

namespace {

int blankLength(const SheetBlanks& blanks, const BlankSpot& spot, int even)
{
    return blanks.evenLength ? even : spot.sheetEnd - spot.sheetStart;
}

} // namespace

void styleBlanks(const SheetBlanks& blanks, RichTextBox& sheet, RichTextBox& key)
{
    if (!blanks.styled())
        return;
    const int even = evenBlankLength(blanks.spots);
    // From the last blank back, so the positions of those before it stay true.
    sheet.beginBulkEdit();
    for (qsizetype k = blanks.spots.size() - 1; k >= 0; --k) {
        const BlankSpot& spot = blanks.spots[k];
        sheet.select(spot.sheetStart, spot.sheetEnd - spot.sheetStart);
        sheet.insertText(blankText(int(k + 1), blankLength(blanks, spot, even), blanks.numbered));
    }
    sheet.endBulkEdit();
    if (!blanks.numbered)
        return;
    // Answers in the key's order; two blanks of one answer (a word split by typing) get one number.
    QList<std::pair<int, int>> answers; // key start, number
    for (qsizetype k = 0; k < blanks.spots.size(); ++k)
        answers.append({blanks.spots[k].keyStart, int(k + 1)});
    std::stable_sort(answers.begin(), answers.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    key.beginBulkEdit();
    int lastStart = -1;
    for (const auto& [start, number] : answers) {
        if (start == lastStart)
            continue;
        lastStart = start;
        const QString label = answerNumber(number);
        key.setCaret(start);
        key.insertText(label);
        key.setBold(start, int(label.size()), false);
    }
    key.endBulkEdit();
}

QString styledSheetText(const SheetBlanks& blanks, const QString& prevText)
{
    if (!blanks.styled())
        return prevText;
    const int even = evenBlankLength(blanks.spots);
    QString text;
    int from = 0;
    for (qsizetype k = 0; k < blanks.spots.size(); ++k) {
        const BlankSpot& spot = blanks.spots[k];
        text += QStringView(prevText).mid(from, spot.sheetStart - from);
        text += blankText(int(k + 1), blankLength(blanks, spot, even), blanks.numbered);
        from = spot.sheetEnd;
    }
    text += QStringView(prevText).mid(from);
    return text;
}
