// The proofreading options on long generated passages, each press timed with its write-back into
// PrevBox and its marks in OrigBox, against one setPlainText of the same text in the same run.
//
// Counters (processor time): ratio = the option's time / one setPlainText of the passage into
// PrevBox; x100KB = on the 1 MB rows, the option's time on 1 MB / its time on 100 KB.

#include "BenchPassage.h"
#include "platform/RichTextBox.h"
#include "support/ScriptedServices.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "transforms/Random.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace {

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
// the command-line tool. OrigBox is hidden and never has one. A box no window shows may put off
// putting a new text or bold into its document until the document is next used: both timings
// ask for the documents at their end, so that the work is counted where it is caused.
void runOption(benchmark::State& state, const std::string& name, const Option& option)
{
    // Processor time: the machine may be shared, and the ratios should not depend on its load.
    auto cpuNow = [] { return double(std::clock()) / CLOCKS_PER_SEC; };
    ScriptedServices services;
    services.setLenient(true);
    services.install();
    const qsizetype bytes = state.range(0);
    const int layout = int(state.range(1));
    const QString& text = benchpassage::passage(bytes, benchpassage::proofreadingWords());
    double optionSeconds = 0, setTextSeconds = 0;
    for (auto _ : state) {
        PassageBoxes boxes;
        if (layout)
            boxes.PrevBox.document()->documentLayout();
        const double t0 = cpuNow();
        boxes.PrevBox.setPlainText(text);
        benchmark::DoNotOptimize(boxes.PrevBox.document());
        const double t1 = cpuNow();
        boxes.setPlainPassage(text);
        benchmark::DoNotOptimize(boxes.PrevBox.document());
        benchmark::DoNotOptimize(boxes.OrigBox.document());
        randomgen::fixSeed(42);
        const double t2 = cpuNow();
        benchmark::DoNotOptimize(option(boxes));
        benchmark::DoNotOptimize(boxes.PrevBox.document());
        benchmark::DoNotOptimize(boxes.OrigBox.document());
        const double t3 = cpuNow();
        state.SetIterationTime(t3 - t2);
        optionSeconds += t3 - t2;
        setTextSeconds += t1 - t0;
    }
    randomgen::releaseSeed();
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ratio"] = optionSeconds / setTextSeconds;
    state.counters["option_ms"] = 1e3 * optionSeconds / runs;
    state.counters["setPlainText_ms"] = 1e3 * setTextSeconds / runs;
    // Every row carries the same counters (the CSV and JSON reporters want that): 0 at 100 KB.
    const auto key = std::make_pair(name, layout);
    double growth = 0;
    if (bytes < 1000000)
        secondsAt100KB()[key] = optionSeconds / runs;
    else if (auto it = secondsAt100KB().find(key); it != secondsAt100KB().end())
        growth = optionSeconds / runs / it->second;
    state.counters["x100KB"] = growth;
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
    registerOption("MisspellRandomWords/25",
                   [](PassageBoxes& b) { return MisspellRandomWords(b, QStringLiteral("25")); });
    registerOption("RemoveAllCapitals", [](PassageBoxes& b) { return RemoveAllCapitals(b); });
    registerOption("CapitalizeRandomWords/25",
                   [](PassageBoxes& b) { return CapitalizeRandomWords(b, QStringLiteral("25")); });
    registerOption("RemoveAllPunctuation", [](PassageBoxes& b) { return RemoveAllPunctuation(b); });
    registerOption("AddRandomPunctuation/25",
                   [](PassageBoxes& b) { return AddRandomPunctuation(b, QStringLiteral("25"), QStringLiteral(",")); });
    registerOption("RemoveRandomWords/25", [](PassageBoxes& b) { return RemoveRandomWords(b, QStringLiteral("25")); });
    registerOption("RearrangeRandomWords/25",
                   [](PassageBoxes& b) { return RearrangeRandomWords(b, QStringLiteral("25")); });
    return true;
}();

} // namespace
