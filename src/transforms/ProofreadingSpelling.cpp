#include "transforms/Proofreading.h"

#include "platform/Services.h"
#include "transforms/Misspell.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"
#include "transforms/WordScan.h"

#include <optional>

namespace {

// A word's misspelled form and the position of the word-end character after it (L + 1 when the
// word ran to the end of the text).
struct Misspelling {
    qsizetype end = 0;
    QString word;
};

// The one step of every misspelling row: the word starting at position s of text (the edit's
// text as it is now) has each character marked in the answer key and is misspelled. Nothing
// when no word starts at s.
std::optional<Misspelling> misspellWordAt(PassageEdit& edit, QStringView text, qsizetype s)
{
    const qsizetype e = FindWordEnd(text, s);
    if (e == s)
        return std::nullopt;
    edit.markChanged(s, e - s);
    return Misspelling{e, MisspellWord(text.sliced(s - 1, e - s))};
}

// The every-Nth and long-words rows change the length of the text at thousands of words of a
// long passage. Both scan left to right and only ever look at text after the last misspelled
// word, which is still the text as it was when the press began; so they scan the original text
// and build the new one alongside it in one pass. A misspelled word's end, which the rows' rules
// give as a position in the changed text, is in the original text simply the end of the old
// word.
class MisspellingPass {
public:
    explicit MisspellingPass(PassageEdit& edit)
        : edit_(edit)
        , source_(edit.text())
        , rewrite_(edit)
    {
    }

    QStringView source() const { return source_; }
    qsizetype length() const { return source_.size(); }

    // ReplaceWord for the word at source position s: gives the source position of the
    // word-end character that followed it (L + 1 when the word ran to the end).
    qsizetype replaceWord(qsizetype s)
    {
        // The edit's text is still the source until finish().
        const std::optional<Misspelling> m = misspellWordAt(edit_, source_, s);
        if (!m)
            return s;
        rewrite_.keepUntil(s);
        rewrite_.replace(m->end - s, m->word);
        return m->end;
    }

    void finish() { rewrite_.finish(); }

private:
    PassageEdit& edit_;
    QStringView source_; // the edit's text, unchanged until finish()
    PassageRewrite rewrite_;
};

} // namespace

qsizetype ReplaceWord(PassageEdit& edit, qsizetype s)
{
    const std::optional<Misspelling> m = misspellWordAt(edit, edit.text(), s);
    if (!m)
        return s;
    edit.replace(s, m->end - s, m->word);
    return s + m->word.size();
}

bool MisspellEveryNth(PassageBoxes& boxes, const QString& ordinal)
{
    const int n = ParseOrdinal(ordinal);
    PassageEdit edit(boxes);
    MisspellingPass pass(edit);
    const QStringView text = pass.source();
    // Only spaces count; the counter starts at 0 and restarts after each misspelled word, so the
    // word right after every Nth counted space is misspelled. The character that ended a
    // misspelled word is passed over uncounted.
    int counted = 0;
    for (qsizetype i = 1; i <= pass.length(); ++i) {
        if (text[i - 1] == u' ')
            ++counted;
        if (counted == n) {
            i = pass.replaceWord(i + 1);
            counted = 0;
        }
    }
    pass.finish();
    edit.commit();
    return true;
}

bool MisspellLongWords(PassageBoxes& boxes, const QString& length)
{
    const int n = ParseCount(length);
    PassageEdit edit(boxes);
    MisspellingPass pass(edit);
    const QStringView text = pass.source();
    // Only a word right after a space the scan looks at is tested, so the first word of the
    // passage or of a paragraph never is, nor the word right after a misspelled one; a word too
    // short to misspell is scanned through.
    for (qsizetype i = 1; i <= pass.length(); ++i) {
        if (text[i - 1] != u' ')
            continue;
        ++i;
        if (FindWordEnd(text, i) - i >= n)
            i = pass.replaceWord(i);
    }
    pass.finish();
    edit.commit();
    return true;
}

bool MisspellRandomWords(PassageBoxes& boxes, const QString& count)
{
    return changeRandomWords(boxes, count, kExcludeBlanksAndBreaks,
                             [](PassageEdit& edit, const WordRange& word) { ReplaceWord(edit, word.start); });
}
