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

// Whether the character at index i (0-based) belongs to a word.
bool inWord(QStringView text, qsizetype i)
{
    if (i < 0 || i >= text.size())
        return false;
    if (isLetterLike(text[i]))
        return true;
    return isJoiner(text[i]) && i > 0 && i + 1 < text.size() && isLetterLike(text[i - 1]) && isLetterLike(text[i + 1]);
}

// The end (0-based, exclusive) of `words` standing at index `at` of text, each a whole word and
// one or more spaces between them; -1 when they do not stand there.
qsizetype phraseEndAt(QStringView text, qsizetype at, const QStringList& words)
{
    // A word that begins or ends with punctuation ("U.S.") needs no break on that side.
    if (isLetterLike(words.front().front()) && inWord(text, at - 1))
        return -1;
    qsizetype p = at;
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (k > 0) {
            const qsizetype spaces = p;
            while (p < text.size() && text[p] == u' ')
                ++p;
            if (p == spaces)
                return -1;
        }
        const QString& word = words[k];
        if (text.mid(p, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return -1;
        p += word.size();
        if (isLetterLike(word.back()) && inWord(text, p))
            return -1;
    }
    return p;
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
        counter += int(w[i - 1] == u' '); // added, not branched on: spaces come at no steady rhythm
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

QStringList wordsToBlank(const QString& entry)
{
    QStringList words;
    for (const QString& piece : entry.split(u',')) {
        const QString word = piece.simplified();
        if (!word.isEmpty() && !words.contains(word, Qt::CaseInsensitive))
            words << word;
    }
    return words;
}

QString wordsNotFoundMessage(const QStringList& missing)
{
    return QStringLiteral("These words are not in the passage: ") + missing.join(QStringLiteral(", ")) + u'.';
}

QString typeWordsMessage() { return QStringLiteral("Type the words or phrases to blank, separated by commas."); }

bool blankTheseWords(PassageBoxes& boxes, const QString& entry)
{
    const QStringList wanted = wordsToBlank(entry);
    if (wanted.isEmpty()) {
        services().message(typeWordsMessage(), {}, Services::Buttons::Ok);
        return false;
    }
    PassageEdit edit(boxes);
    const QString text = edit.text();
    // A typed apostrophe finds a word processor's curly one and the other way round, as the
    // word scan joins letters with either; the search runs on copies with one kind alone.
    const auto oneApostrophe = [](QString s) { return s.replace(u'\u2019', u'\''); };
    const QString searched = oneApostrophe(text);
    // Every occurrence is found in the text as it was before this press, then blanked.
    QList<std::pair<qsizetype, qsizetype>> found; // 0-based start, end
    QStringList missing;
    for (const QString& phrase : wanted) {
        const QStringList words = oneApostrophe(phrase).split(u' ');
        bool any = false;
        for (qsizetype at = searched.indexOf(words[0], 0, Qt::CaseInsensitive); at >= 0;
             at = searched.indexOf(words[0], at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = phraseEndAt(searched, at, words);
            if (end < 0)
                continue;
            found.append({at, end});
            any = true;
        }
        if (!any)
            missing << phrase;
    }
    if (found.isEmpty()) {
        services().message(wordsNotFoundMessage(missing), {}, Services::Buttons::Ok);
        return false;
    }
    for (const auto& [start, end] : found) {
        for (qsizetype i = start; i < end; ++i) {
            if (text[i] != u'_')
                blank(edit, i + 1, i + 2);
        }
    }
    edit.commit();
    if (!missing.isEmpty())
        services().message(wordsNotFoundMessage(missing), {}, Services::Buttons::Ok);
    return true;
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
