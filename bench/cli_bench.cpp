// quillora-cli on a 1 MB plain-text passage, run as a process the way a script runs it: each
// action against the same command with no action, in one run.
//
// Time = the whole process (start, loading the passage into both boxes, the action, printing
// the passage), each command run seven times. Counters: median_ms, its median time; action_ms =
// that median less the median of the command with no action (the bare load), i.e. what the action
// itself costs; to_bare = the command's median over the bare load's (the goal is at most 3).
//
// Whole worksheets: `quillora-cli convert` of the passage as an RTF file (read and written
// again) against a full command on the same file: the passage loaded, five actions, the
// worksheet and its key composed and both saved with -o. Each runs seven times; counter
// median_ms is its median time, and counter ratio = the full command's median over the
// conversion's (the goal is at most 3). The median, not the mean, so that a run slowed by
// something else on the machine does not move the figure.
//
// The tool is looked for beside this program's build folder (../app/quillora-cli); the
// environment variable QUILLORA_CLI overrides that.

#include "BenchPassage.h"
#include "platform/RichTextBox.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QString cliPath()
{
    const QString fromEnv = qEnvironmentVariable("QUILLORA_CLI");
    return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../app/quillora-cli")
                             : fromEnv;
}

const QString& passageFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("passage.txt"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(benchpassage::make(1 << 20, benchpassage::commandLineWords()).toUtf8().left(1 << 20));
        return p;
    }();
    return path;
}

// The same passage as an RTF file written by our writer, for convert and the full commands.
const QString& rtfPassageFile()
{
    static const QString path = [] {
        QFile in(passageFile());
        const QString p = QFileInfo(passageFile()).dir().filePath(QStringLiteral("passage.rtf"));
        if (in.open(QIODevice::ReadOnly)) {
            RichTextBox box;
            box.setPlainText(QString::fromUtf8(in.readAll()));
            box.saveRtfFile(p);
        }
        return p;
    }();
    return path;
}

// Mean seconds of the command with no action, per kind, filled by the baselines that run first.
std::map<std::string, double>& baselines()
{
    static std::map<std::string, double> b;
    return b;
}

double timeProcess(benchmark::State& state, const QStringList& args);

void runCommand(benchmark::State& state, const std::string& kind, const QStringList& action)
{
    if (!QFile::exists(cliPath())) {
        state.SkipWithError("quillora-cli not found; set QUILLORA_CLI");
        return;
    }
    const QStringList args = QStringList{QString::fromStdString(kind), QStringLiteral("--in"), passageFile(),
                                         QStringLiteral("--seed"), QStringLiteral("1")}
                             + action;
    const double median = timeProcess(state, args);
    if (median <= 0)
        return;
    if (action.isEmpty()) {
        baselines()[kind] = median;
    } else if (baselines().count(kind)) {
        state.counters["action_ms"] = (median - baselines()[kind]) * 1000.0;
        state.counters["to_bare"] = median / baselines()[kind];
    }
}

struct Command {
    std::string kind;
    QStringList action;
};

const std::vector<Command> kCommands = {
    {"cloze", {}},
    {"cloze", {"--blank-every", "10th"}},
    {"cloze", {"--blank-every", "2nd"}},
    {"cloze", {"--blank-long", "3"}},
    {"cloze", {"--blank-random", "20"}},
    {"cloze", {"--blank-click", "524288"}},
    {"cloze", {"--undo"}},
    {"proofreading", {}},
    {"proofreading", {"--misspell-every", "10th"}},
    {"proofreading", {"--misspell-every", "2nd"}},
    {"proofreading", {"--misspell-long", "3"}},
    {"proofreading", {"--misspell-random", "25"}},
    {"proofreading", {"--remove-capitals"}},
    {"proofreading", {"--capitalize", "25"}},
    {"proofreading", {"--remove-punctuation"}},
    {"proofreading", {"--add-punctuation", "25", ";"}},
    {"proofreading", {"--remove-words", "25"}},
    {"proofreading", {"--swap-words", "25"}},
};

// Runs the tool with args `iterations` times; the median seconds, or a negative value on failure.
double timeProcess(benchmark::State& state, const QStringList& args)
{
    std::vector<double> times;
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        const auto start = Clock::now();
        process.start(cliPath(), args);
        const bool ok =
            process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("quillora-cli failed");
            return -1;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    state.counters["median_ms"] = median * 1000.0;
    return median;
}

double& convertSeconds()
{
    static double seconds = 0;
    return seconds;
}

void runConvert(benchmark::State& state)
{
    if (!QFile::exists(cliPath())) {
        state.SkipWithError("quillora-cli not found; set QUILLORA_CLI");
        return;
    }
    static QTemporaryDir out;
    convertSeconds() =
        timeProcess(state, {QStringLiteral("convert"), rtfPassageFile(), out.filePath(QStringLiteral("copy.rtf"))});
}

void runWholeWorksheet(benchmark::State& state, const std::string& kind, const QStringList& actions)
{
    if (!QFile::exists(cliPath())) {
        state.SkipWithError("quillora-cli not found; set QUILLORA_CLI");
        return;
    }
    static QTemporaryDir out;
    const QStringList args = QStringList{QString::fromStdString(kind), QStringLiteral("--in"), rtfPassageFile(),
                                         QStringLiteral("--seed"), QStringLiteral("1")}
                             + actions + QStringList{QStringLiteral("-o"), out.filePath(QString::fromStdString(kind))};
    const double median = timeProcess(state, args);
    if (median > 0 && convertSeconds() > 0)
        state.counters["ratio"] = median / convertSeconds();
}

const std::vector<Command> kWholeWorksheets = {
    {"cloze",
     {"--blank-every", "10th", "--blank-long", "9", "--blank-random", "20", "--blank-click", "524288", "--blank-every",
      "7th"}},
    {"proofreading",
     {"--misspell-every", "10th", "--remove-capitals", "--add-punctuation", "25", ";", "--swap-words", "25",
      "--remove-words", "25"}},
    {"comprehension",
     {"--question", "Who is the story about?", "--bank-question", "1", "--bank-question", "2", "--question",
      "Where does it happen?", "--bank-question", "3"}},
};

// Baselines first: Google Benchmark runs benchmarks in the order they were registered.
const bool kRegistered = [] {
    for (const Command& c : kCommands) {
        const std::string name = "Cli1MB/" + c.kind + "/"
                                 + (c.action.isEmpty() ? std::string("no-action") : c.action.join(u' ').toStdString());
        benchmark::RegisterBenchmark(name.c_str(),
                                     [c](benchmark::State& state) { runCommand(state, c.kind, c.action); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(7);
    }
    benchmark::RegisterBenchmark("Worksheet1MB/convert", runConvert)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(7);
    for (const Command& c : kWholeWorksheets) {
        const std::string name = "Worksheet1MB/" + c.kind + "/five-actions-compose-save";
        benchmark::RegisterBenchmark(name.c_str(),
                                     [c](benchmark::State& state) { runWholeWorksheet(state, c.kind, c.action); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(7);
    }
    return true;
}();

} // namespace
