#include "transforms/Proofreading.h"

#include "platform/Services.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"
#include "transforms/WordScan.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The characters that "Remove all punctuation." takes out; every other character stays.
constexpr QStringView kPunctuation = u",.!'?\";:()";

// Code units of the character starting at index i (two for a surrogate pair).
qsizetype characterSize(QStringView text, qsizetype i)
{
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

// The draws of one placement: gives up once `kMaxPlacementDraws` draws found nothing.
class PlacementDraws {
public:
    bool exhausted() const { return count_ >= kMaxPlacementDraws; }
    qsizetype next(qsizetype length)
    {
        ++count_;
        return randomgen::drawPosition(length);
    }

private:
    int count_ = 0;
};

} // namespace

bool RemoveAllCapitals(PassageBoxes& boxes)
{
    PassageEdit edit(boxes);
    const QString& text = edit.text();
    const QString lower = text.toLower();
    if (lower.size() == text.size()) {
        // Every character has a lower-case form of its own size: the same positions throughout.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (lower[i] != text[i])
                edit.setChar(i + 1, lower[i]);
        }
    } else {
        // A few capitals (the dotted capital I) grow when lowered: character by character.
        PassageRewrite rewrite(edit);
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype size = characterSize(text, i);
            const QString one = text.sliced(i, size);
            const QString lowered = one.toLower();
            if (lowered == one)
                rewrite.keep(size);
            else
                rewrite.replace(size, lowered);
            i += size;
        }
        rewrite.finish();
    }
    edit.commit();
    return true;
}

bool CapitalizeRandomWords(PassageBoxes& boxes, const QString& count)
{
    return changeRandomWords(boxes, count, kExcludeBreaks, [](PassageEdit& edit, const WordRange& word) {
        edit.markChanged(word.start, word.length());
        // An empty word has no first character: the draw still counts as one of the N.
        if (word.length() == 0)
            return;
        const QStringView text = edit.text();
        const qsizetype size = std::min(characterSize(text, word.start - 1), word.length());
        const QString first = text.sliced(word.start - 1, size).toString();
        const QString upper = first.toUpper();
        if (upper != first)
            edit.replace(word.start, size, upper);
    });
}

bool RemoveAllPunctuation(PassageBoxes& boxes)
{
    PassageEdit edit(boxes);
    const QStringView text = edit.text();
    PassageRewrite rewrite(edit);
    for (qsizetype p = 1; p <= text.size(); ++p) {
        if (kPunctuation.contains(text[p - 1])) {
            rewrite.keepUntil(p);
            rewrite.skip(1);
        }
    }
    rewrite.finish();
    edit.commit();
    return true;
}

bool AddRandomPunctuation(PassageBoxes& boxes, const QString& count, const QString& markEntry)
{
    randomgen::reseedFromClock();
    const int n = ParseCount(count);
    if (markEntry.isEmpty())
        return false;
    const QChar mark = markEntry.front();
    PassageEdit edit(boxes);
    for (int k = 0; k < n; ++k) {
        // A space with no such mark right before or right after it; the mark goes before it.
        PlacementDraws draws;
        qsizetype p = 0;
        for (;;) {
            if (draws.exhausted() || edit.length() == 0)
                return false; // the marks added by this press are dropped with the edit
            const qsizetype length = edit.length();
            p = draws.next(length);
            if (edit.at(p) == u' ' && (p == 1 || edit.at(p - 1) != mark) && (p == length || edit.at(p + 1) != mark))
                break;
        }
        edit.insert(p, QStringView(&mark, 1));
    }
    edit.commit();
    return true;
}

bool RemoveRandomWords(PassageBoxes& boxes, const QString& count)
{
    return changeRandomWords(boxes, count, kExcludeBreaks, [](PassageEdit& edit, const WordRange& word) {
        edit.markChanged(word.start, word.length());
        edit.remove(word.start, word.length());
    });
}

namespace {

// A swap of the words on both sides of the space at p: the first word runs back from p - 1 to
// a word break (punctuation travels with the word it follows), the second from p + 1 to the
// next space or line feed. When the second word reaches the text's last character, a letter or
// digit there moves with it, and anything else (a closing quote or bracket, a colon, a full
// stop) stays at the end of the text.
void swapAround(PassageEdit& edit, qsizetype p)
{
    const QStringView text = edit.text();
    const qsizetype length = text.size();
    const qsizetype a = FindWordStart(text, p - 1);
    qsizetype b = p + 1;
    while (b < length && !isWordBreak(text[b - 1]))
        ++b;
    if (b == length) {
        const qsizetype lastSize =
            (length >= 2 && text[length - 1].isLowSurrogate() && text[length - 2].isHighSurrogate()) ? 2 : 1;
        const char32_t last = lastSize == 2 ? QChar::surrogateToUcs4(text[length - 2], text[length - 1])
                                            : char32_t(text[length - 1].unicode());
        b = QChar::isLetterOrNumber(last) ? length + 1 : std::max(p + 1, length + 1 - lastSize);
    }

    // Each word without spaces at its ends (only a passage that begins with a space has one).
    qsizetype firstFrom = a, firstTo = p; // [from, to)
    qsizetype secondFrom = p + 1, secondTo = b;
    auto trim = [&](qsizetype& from, qsizetype& to) {
        while (from < to && text[from - 1] == u' ')
            ++from;
        while (to > from && text[to - 2] == u' ')
            --to;
    };
    trim(firstFrom, firstTo);
    trim(secondFrom, secondTo);

    QString swapped;
    std::vector<int> origins;
    swapped.reserve(b - a);
    origins.reserve(size_t(b - a));
    auto append = [&](qsizetype from, qsizetype to) {
        swapped.append(text.sliced(from - 1, to - from));
        for (qsizetype q = from; q < to; ++q)
            origins.push_back(edit.originAt(q));
    };
    append(secondFrom, secondTo);
    append(p, p + 1); // the space between them
    append(firstFrom, firstTo);

    edit.markChanged(a, b - a);
    edit.replace(a, b - a, swapped, origins);
}

} // namespace

bool RearrangeRandomWords(PassageBoxes& boxes, const QString& count)
{
    const int n = ParseCount(count);
    PassageEdit edit(boxes);
    if (!CheckWordCount(n, edit.text()))
        return false;
    randomgen::reseedFromClock();
    for (int k = 0; k < n; ++k) {
        // A space with a character other than a space on both sides.
        PlacementDraws draws;
        qsizetype p = 0;
        for (;;) {
            if (draws.exhausted())
                return false; // marks of the swaps already made stay
            const qsizetype length = edit.length();
            p = draws.next(length);
            if (p >= 2 && p <= length - 1 && edit.at(p) == u' ' && edit.at(p - 1) != u' ' && edit.at(p + 1) != u' ')
                break;
        }
        swapAround(edit, p);
    }
    edit.commit();
    return true;
}
