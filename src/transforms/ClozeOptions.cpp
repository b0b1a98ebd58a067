#include "transforms/ClozeOptions.h"

#include "platform/Services.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"
#include "transforms/WordScan.h"

namespace {

// Every character from start to end - 1 becomes "_" and is marked, one at a time.
void blank(PassageEdit& edit, qsizetype start, qsizetype end)
{
    for (qsizetype q = start; q < end; ++q) {
        edit.setChar(q, u'_');
        MarkChanged(edit, q, 1);
    }
}

} // namespace

bool BlankEveryNth(PassageBoxes& boxes, const QString& entry)
{
    const int n = ParseOrdinal(entry);
    PassageEdit edit(boxes);
    const QString& w = edit.text();
    const qsizetype length = edit.length();
    // Only spaces count: the first word of a paragraph is counted with the last word of the one
    // before. The step after a blank passes over the character that ended it uncounted; when
    // that is a punctuation mark, the space after it counts at once and the next blank comes one
    // word sooner.
    int counter = 1;
    for (qsizetype i = 1; i <= length; ++i) {
        if (w[i - 1] == u' ')
            ++counter;
        if (counter == n) {
            const qsizetype end = FindWordEnd(w, i + 1);
            blank(edit, i + 1, end);
            i = end;
            counter = 1;
        }
    }
    edit.commit();
    return true;
}

bool BlankLongWords(PassageBoxes& boxes, const QString& entry)
{
    const int n = ParseCount(entry);
    PassageEdit edit(boxes);
    const QString& w = edit.text();
    const qsizetype length = edit.length();
    // Only a word right after a space that the scan looks at is tested: never the passage's
    // first word nor one starting a paragraph, and never the word right after a blanked one
    // when a space ended the blank.
    for (qsizetype i = 1; i <= length; ++i) {
        if (w[i - 1] != u' ')
            continue;
        ++i;
        const qsizetype end = FindWordEnd(w, i);
        if (end - i >= n) {
            blank(edit, i, end);
            i = end;
        }
    }
    edit.commit();
    return true;
}

bool BlankRandomWords(PassageBoxes& boxes, const QString& entry)
{
    // "_" is excluded from the draws, so a blanked word is never drawn again.
    return changeRandomWords(boxes, entry, kExcludeBlanksAndBreaks,
                             [](PassageEdit& edit, const WordRange& word) { blank(edit, word.start, word.end); });
}

QString clickHintMessage()
{
    return QStringLiteral("To blank out a word now, click on the word of your choice in the passage to the right.");
}

void ToggleClickMode(ClozeClickState& state)
{
    state.ClickMode = !state.ClickMode;
    if (state.ClickHintPending) {
        services().message(clickHintMessage(), {}, Services::Buttons::Ok);
        state.ClickHintPending = false;
    }
}

bool BlankClickedWord(PassageBoxes& boxes, ClozeClickState& state, int caretIndex)
{
    if (!state.ClickMode)
        return false;
    state.ClickMode = false; // one click is served per press
    PassageEdit edit(boxes);
    const qsizetype length = edit.length();
    if (length == 0)
        return false;
    // The caret index is the 1-based position of the character just before the caret; a caret
    // before the first character counts as on it.
    const qsizetype p = std::clamp<qsizetype>(caretIndex, 1, length);
    const qsizetype start = FindWordStart(edit.text(), p);
    blank(edit, start, FindWordEnd(edit.text(), start));
    edit.commit();
    return true;
}
