// The proofreading options on long generated passages, each press timed with its write-back into
// PrevBox and its marks in OrigBox, against one setPlainText of the same text in the same run.
//
// Counters: ratio = the option's time / one setPlainText of the passage into PrevBox;
//           x100KB = (1 MB rows only) the option's time on 1 MB / its time on 100 KB.

#include "platform/RichTextBox.h"
#include "platform/ScriptedServices.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "transforms/Random.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A passage of about `bytes` characters: sentences of common words with commas, capitals,
// apostrophes and quotes, in paragraphs.
QString makePassage(qsizetype bytes)
{
    static const char* const kWords[] = {
        "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and", "a", "little", "cat",
        "sat", "on", "mat", "while", "children", "played", "happily", "in", "garden", "behind", "school",
        "teacher", "read", "story", "about", "elephant", "who", "could", "fly", "their", "piece", "of",
        "cheese", "was", "eaten", "by", "mouse", "don't", "know", "why", "rain", "fell", "all", "night",
        "I", "saw", "yellow", "balloon", "trial", "haul", "bead", "city", "crying", "letter", "phone"};
    constexpr int kCount = int(std::size(kWords));
    QString text;
    text.reserve(bytes + 64);
    quint32 state = 12345;
    auto next = [&state] { state = state * 1664525u + 1013904223u; return state >> 8; };
    int inSentence = 0, inParagraph = 0;
    while (text.size() < bytes) {
        QString word = QString::fromLatin1(kWords[next() % kCount]);
        if (inSentence == 0)
            word[0] = word[0].toUpper();
        text += word;
        ++inSentence;
        if (inSentence > 6 + int(next() % 10)) {
            text += (next() % 5 == 0) ? u'!' : u'.';
            inSentence = 0;
            if (++inParagraph > 5 + int(next() % 4)) {
                text += u'\n';
                inParagraph = 0;
                continue;
            }
        } else if (next() % 9 == 0) {
            text += u',';
        }
        text += u' ';
    }
    return text;
}

const QString& passage(qsizetype bytes)
{
    static std::map<qsizetype, QString> cache;
    auto it = cache.find(bytes);
    if (it == cache.end())
        it = cache.emplace(bytes, makePassage(bytes)).first;
    return it->second;
}

using Option = std::function<bool(PassageBoxes&)>;

// Seconds per press at 100 KB, by option and layout, for the 1 MB rows' x100KB.
std::map<std::pair<std::string, int>, double>& secondsAt100KB()
{
    static std::map<std::pair<std::string, int>, double> m;
    return m;
}

// Each iteration times one setPlainText of the passage into a fresh PrevBox, then one press of
// the option on a freshly loaded passage. With layout = 1 PrevBox has a layout, as when its view
// shows it on the screen (every write-back lays the text out again); with 0 it is headless, as in
// the command-line tool. OrigBox is hidden and never has one.
void runOption(benchmark::State& state, const std::string& name, const Option& option)
{
    ScriptedServices services;
    services.setLenient(true);
    services.install();
    const qsizetype bytes = state.range(0);
    const int layout = int(state.range(1));
    const QString& text = passage(bytes);
    double optionSeconds = 0, setTextSeconds = 0;
    for (auto _ : state) {
        PassageBoxes boxes;
        if (layout)
            boxes.PrevBox.document()->documentLayout();
        const auto t0 = Clock::now();
        boxes.PrevBox.setPlainText(text);
        const auto t1 = Clock::now();
        boxes.setPlainPassage(text);
        randomgen::fixSeed(42);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(option(boxes));
        const auto t3 = Clock::now();
        const double seconds = std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(seconds);
        optionSeconds += seconds;
        setTextSeconds += std::chrono::duration<double>(t1 - t0).count();
    }
    randomgen::releaseSeed();
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ratio"] = optionSeconds / setTextSeconds;
    state.counters["setPlainText_ms"] = 1e3 * setTextSeconds / runs;
    const auto key = std::make_pair(name, layout);
    if (bytes < 1000000)
        secondsAt100KB()[key] = optionSeconds / runs;
    else if (auto it = secondsAt100KB().find(key); it != secondsAt100KB().end())
        state.counters["x100KB"] = optionSeconds / runs / it->second;
}

void registerOption(const char* name, Option option)
{
    for (int layout : {1, 0}) {
        for (qsizetype bytes : {qsizetype(100 * 1024), qsizetype(1024 * 1024)}) {
            benchmark::RegisterBenchmark(name, [name, option](benchmark::State& s) { runOption(s, name, option); })
                ->Args({bytes, layout})
                ->ArgNames({"bytes", "layout"})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(bytes < 1000000 ? 5 : 2);
        }
    }
}

const bool registered = [] {
    registerOption("MisspellEveryNth/2nd", [](PassageBoxes& b) { return MisspellEveryNth(b, QStringLiteral("2nd")); });
    registerOption("MisspellLongWords/3", [](PassageBoxes& b) { return MisspellLongWords(b, QStringLiteral("3")); });
    registerOption("MisspellRandomWords/25", [](PassageBoxes& b) { return MisspellRandomWords(b, QStringLiteral("25")); });
    registerOption("RemoveAllCapitals", [](PassageBoxes& b) { return RemoveAllCapitals(b); });
    registerOption("CapitalizeRandomWords/25", [](PassageBoxes& b) { return CapitalizeRandomWords(b, QStringLiteral("25")); });
    registerOption("RemoveAllPunctuation", [](PassageBoxes& b) { return RemoveAllPunctuation(b); });
    registerOption("AddRandomPunctuation/25", [](PassageBoxes& b) {
        return AddRandomPunctuation(b, QStringLiteral("25"), QStringLiteral(","));
    });
    registerOption("RemoveRandomWords/25", [](PassageBoxes& b) { return RemoveRandomWords(b, QStringLiteral("25")); });
    registerOption("RearrangeRandomWords/25", [](PassageBoxes& b) { return RearrangeRandomWords(b, QStringLiteral("25")); });
    return true;
}();

} // namespace
