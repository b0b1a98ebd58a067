#include "transforms/Proofreading.h"

#include "platform/Services.h"
#include "transforms/Misspell.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"
#include "transforms/WordScan.h"

namespace {

// The every-Nth and long-words rows change the length of the text at thousands of words of a
// long passage. Both scan left to right and only ever look at text after the last misspelled
// word, which is still the text as it was when the press began; so they scan the original text
// and build the new one alongside it in one pass. A misspelled word's end, which the rows' rules
// give as a position in the changed text, is in the original text simply the end of the old
// word.
class MisspellingPass {
public:
    explicit MisspellingPass(PassageEdit& edit)
        : edit_(edit), source_(edit.text()), rewrite_(edit) {}

    QStringView source() const { return source_; }
    qsizetype length() const { return source_.size(); }

    // ReplaceWord for the word at source position s: gives the source position of the
    // word-end character that followed it (L + 1 when the word ran to the end).
    qsizetype replaceWord(qsizetype s)
    {
        const qsizetype e = FindWordEnd(source_, s);
        if (e == s)
            return s;
        edit_.markChanged(s, e - s); // the edit's text is still the source until finish()
        const QString misspelled = MisspellWord(source_.sliced(s - 1, e - s));
        rewrite_.keepUntil(s);
        rewrite_.replace(e - s, misspelled);
        return e;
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
    const qsizetype e = FindWordEnd(edit.text(), s);
    if (e == s)
        return s;
    edit.markChanged(s, e - s);
    const QString misspelled = MisspellWord(QStringView(edit.text()).sliced(s - 1, e - s));
    edit.replace(s, e - s, misspelled);
    return s + misspelled.size();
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
    return ChangeRandomWords(boxes, count, kExcludeBlanksAndBreaks,
                             [](PassageEdit& edit, const WordRange& word) { ReplaceWord(edit, word.start); });
}
