// The reading level the preparation screens show under the passage: one pass over the text,
// measured on passages of 100 KB and 1 MB (the screens measure once the passage has rested for a
// quarter of a second, so this is the cost of each update after typing or an option).

#include "BenchPassage.h"
#include "transforms/Readability.h"

#include <benchmark/benchmark.h>

namespace {

void readabilityOfPassage(benchmark::State& state)
{
    const QString& text = benchpassage::passage(state.range(0), benchpassage::kComposeLetters);
    for (auto _ : state)
        benchmark::DoNotOptimize(readabilityOf(text).syllables);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}

} // namespace

BENCHMARK(readabilityOfPassage)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);
