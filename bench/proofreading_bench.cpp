// The proofreading options on long generated passages, each press timed with its write-back into
// PrevBox and its marks in OrigBox, against one setPlainText of the same text in the same run.
//
// Counters: ratio = the option's time / one setPlainText of the passage;
//           x100KB = (1 MB passage only) the option's time on 1 MB / its time on 100 KB.

#include "platform/RichTextBox.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "transforms/Random.h"

#include <benchmark/benchmark.h>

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

// One setPlainText of the passage into a box that holds it already (as the options' write-back
// finds PrevBox): the fastest of three.
double setPlainTextSeconds(const QString& text)
{
    RichTextBox box;
    box.setPlainText(text);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        box.setPlainText(text);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

using Option = std::function<bool(PassageBoxes&)>;

std::map<std::string, double>& secondsAt100KB()
{
    static std::map<std::string, double> m;
    return m;
}

void runOption(benchmark::State& state, const std::string& name, const Option& option)
{
    const qsizetype bytes = state.range(0);
    const QString& text = passage(bytes);
    const double baseline = setPlainTextSeconds(text);
    PassageBoxes boxes;
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        boxes.setPlainPassage(text);
        randomgen::fixSeed(42);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(option(boxes));
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
    }
    randomgen::releaseSeed();
    const double mean = total / double(std::max<qint64>(runs, 1));
    state.counters["ratio"] = mean / baseline;
    state.counters["setPlainText_ms"] = baseline * 1e3;
    if (bytes < 1000000) {
        secondsAt100KB()[name] = mean;
    } else if (auto it = secondsAt100KB().find(name); it != secondsAt100KB().end()) {
        state.counters["x100KB"] = mean / it->second;
    }
}

void registerOption(const char* name, Option option)
{
    for (qsizetype bytes : {qsizetype(100 * 1024), qsizetype(1024 * 1024)}) {
        benchmark::RegisterBenchmark(name, [name, option](benchmark::State& s) { runOption(s, name, option); })
            ->Arg(bytes)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bytes < 1000000 ? 8 : 3);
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
