// Composing a worksheet and its key from a long passage with 10% of its words blanked (the
// CLOZE "every 10th word" option: underscores in PrevBox, bold marks in OrigBox), against
// loading the same passage into the two boxes, measured in the same run.
//
// Two loads are measured: the plain text into both boxes (setPlainPassage, the clipboard and
// typed passages; it makes no marks, so it is the cheapest load there is), and the marked passage
// itself, as RTF with its bold words, into both boxes (what loading "that passage" costs with
// its formats).
//
// Counters: "ratio" is the compose time over the plain load, "marked_ratio" over the marked load
// (the goal is at most 2); compare the 1 MB and 100 KB rows of a kind for how composing grows
// (the goal is at most 12 times).

#include "BenchPassage.h"
#include "platform/RichTextBox.h"
#include "support/ScriptedServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "worksheet/ComposeWorksheet.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

void runCompose(benchmark::State& state, WorksheetType type)
{
    // Processor time: the machine may be shared, and the ratio should not depend on its load.
    auto cpuNow = [] { return double(std::clock()) / CLOCKS_PER_SEC; };
    ScriptedServices services;
    services.setLenient(true);
    services.install();

    const QString& text = benchpassage::passage(state.range(0), benchpassage::kComposeLetters);
    const QStringList questions{QStringLiteral("Who is the story about?"), QStringLiteral("Where does it happen?"),
                                QStringLiteral("What happens at the end?")};
    QByteArray markedRtf;
    {
        PassageBoxes marked;
        marked.setPlainPassage(text);
        BlankEveryNth(marked, QStringLiteral("10th"));
        markedRtf = marked.OrigBox.toRtf();
    }
    double composeSeconds = 0, loadSeconds = 0, markedLoadSeconds = 0;
    for (auto _ : state) {
        {
            PassageBoxes loaded;
            const double m0 = cpuNow();
            loaded.PrevBox.loadRtf(markedRtf);
            loaded.OrigBox.loadRtf(markedRtf);
            markedLoadSeconds += cpuNow() - m0;
        }
        PassageBoxes boxes;
        const double t0 = cpuNow();
        boxes.setPlainPassage(text);
        // Boxes no window shows may put a text off until it is used: the load counts it here.
        benchmark::DoNotOptimize(boxes.PrevBox.document());
        benchmark::DoNotOptimize(boxes.OrigBox.document());
        const double t1 = cpuNow();
        BlankEveryNth(boxes, QStringLiteral("10th"));
        // On the screen PrevBox has its written-back text in at once; OrigBox, never shown, keeps
        // its marks for the key's copy to set.
        benchmark::DoNotOptimize(boxes.PrevBox.document());
        RichTextBox quiz, answer;
        const double t2 = cpuNow();
        ComposeWorksheet(type, boxes.PrevBox, boxes.OrigBox, quiz, answer, questions, {});
        benchmark::DoNotOptimize(quiz.document());
        benchmark::DoNotOptimize(answer.document());
        const double t3 = cpuNow();
        composeSeconds += t3 - t2;
        loadSeconds += t1 - t0;
        state.SetIterationTime(t3 - t2);
        benchmark::DoNotOptimize(answer.length());
    }
    state.counters["ratio"] = composeSeconds / loadSeconds;
    state.counters["marked_ratio"] = composeSeconds / markedLoadSeconds;
    state.counters["marked_load_ms"] = 1000 * markedLoadSeconds / double(state.iterations());
    state.counters["compose_ms"] = 1000 * composeSeconds / double(state.iterations());
    state.counters["load_ms"] = 1000 * loadSeconds / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_Compose_Cloze(benchmark::State& s) { runCompose(s, WorksheetType::Cloze); }
void BM_Compose_Proofreading(benchmark::State& s) { runCompose(s, WorksheetType::Proofreading); }
void BM_Compose_Comprehension(benchmark::State& s) { runCompose(s, WorksheetType::Comprehension); }

constexpr int64_t k100K = 100 * 1024, k1M = 1024 * 1024;

} // namespace

#define COMPOSE_BENCH(fn)                                                                                              \
    BENCHMARK(fn)->Arg(k100K)->Arg(k1M)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0)

COMPOSE_BENCH(BM_Compose_Cloze);
COMPOSE_BENCH(BM_Compose_Proofreading);
COMPOSE_BENCH(BM_Compose_Comprehension);
