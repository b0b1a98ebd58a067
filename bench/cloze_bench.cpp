// The CLOZE options on long passages, each with its write-back into PrevBox and its marks in
// OrigBox, against one setPlainText of the same text into the box, measured in the same run.
//
// Counters: "ratio" is the option's time over the setPlainText time; compare the 1 MB and 100 KB
// rows of an option for how it grows.
//
// The second argument is 1 for PrevBox as on the screen, where its view gives the document a
// layout (every write-back lays the text out again), and 0 for headless use (the command-line
// tool). OrigBox is hidden and has no layout in either case.
//
// A box no window shows may put off putting a new text or bold into its document until the
// document is next used; both timings ask for the documents at their end, so that the work is
// counted where it is caused.

#include "BenchPassage.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Random.h"

#include "support/ScriptedServices.h"

#include <QAbstractTextDocumentLayout>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

namespace {

using Option = std::function<void(PassageBoxes&)>;

void runOption(benchmark::State& state, const Option& option)
{
    // Processor time: the machine may be shared, and the ratio should not depend on its load.
    auto cpuNow = [] { return double(std::clock()) / CLOCKS_PER_SEC; };
    ScriptedServices services;
    services.setLenient(true);
    services.install();
    randomgen::FixedSeed seed(99);

    const QString& text = benchpassage::passage(state.range(0), benchpassage::kClozeLetters);
    double optionSeconds = 0, setTextSeconds = 0;
    for (auto _ : state) {
        PassageBoxes boxes;
        if (state.range(1))
            boxes.PrevBox.document()->documentLayout();
        const double t0 = cpuNow();
        boxes.PrevBox.setPlainText(text);
        benchmark::DoNotOptimize(boxes.PrevBox.document());
        const double t1 = cpuNow();
        boxes.setPlainPassage(text);
        benchmark::DoNotOptimize(boxes.PrevBox.document());
        benchmark::DoNotOptimize(boxes.OrigBox.document());
        const double t2 = cpuNow();
        option(boxes);
        benchmark::DoNotOptimize(boxes.PrevBox.document());
        benchmark::DoNotOptimize(boxes.OrigBox.document());
        const double t3 = cpuNow();
        const double optionTime = t3 - t2;
        optionSeconds += optionTime;
        setTextSeconds += t1 - t0;
        state.SetIterationTime(optionTime);
        benchmark::DoNotOptimize(boxes.PrevBox.length());
    }
    state.counters["ratio"] = optionSeconds / setTextSeconds;
    state.counters["option_ms"] = 1000 * optionSeconds / double(state.iterations());
    state.counters["setPlainText_ms"] = 1000 * setTextSeconds / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_BlankEveryNth_2nd(benchmark::State& s)
{
    runOption(s, [](PassageBoxes& b) { BlankEveryNth(b, QStringLiteral("2nd")); });
}
void BM_BlankEveryNth_10th(benchmark::State& s)
{
    runOption(s, [](PassageBoxes& b) { BlankEveryNth(b, QStringLiteral("10th")); });
}
void BM_BlankLongWords_3(benchmark::State& s)
{
    runOption(s, [](PassageBoxes& b) { BlankLongWords(b, QStringLiteral("3")); });
}
void BM_BlankRandomWords_20(benchmark::State& s)
{
    runOption(s, [](PassageBoxes& b) { BlankRandomWords(b, QStringLiteral("20")); });
}
void BM_BlankClickedWord(benchmark::State& s)
{
    runOption(s, [](PassageBoxes& b) {
        ClozeClickState click{true, false};
        BlankClickedWord(b, click, b.PrevBox.length() / 2);
    });
}

constexpr int64_t k100K = 100 * 1024, k1M = 1024 * 1024;

} // namespace

#define CLOZE_BENCH(fn)                                                                                                \
    BENCHMARK(fn)->ArgsProduct({{k100K, k1M}, {1, 0}})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0)

CLOZE_BENCH(BM_BlankEveryNth_2nd);
CLOZE_BENCH(BM_BlankEveryNth_10th);
CLOZE_BENCH(BM_BlankLongWords_3);
CLOZE_BENCH(BM_BlankRandomWords_20);
CLOZE_BENCH(BM_BlankClickedWord);
