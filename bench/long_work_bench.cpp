// The work a teacher waits for on the largest passages: exporting a worksheet as PDF, and opening
// a saved worksheet in a box that a window shows.
//
// PdfExport/SHAPE/SIZE: a CLOZE worksheet composed from a passage (every tenth word blanked),
// then written as PDF and as RTF, in the same run. Two shapes: one long paragraph, and a
// paragraph of one short word each (1.3 million paragraphs at 10 MB). Counters: compose_ms,
// pdf_ms, rtf_ms; to_rtf = composing and the PDF over composing and the RTF (goal at most 15 at
// 10 MB); to_1mb on the 10 MB rows = composing and the PDF over the same at 1 MB (goal at most 12).
//
// OpenWorksheet/PARAGRAPHS: a saved worksheet of that many empty paragraphs, opened into a box
// whose document a text view shows (as the editor's is), three times. Counters (the quickest of
// the three): blocking_ms = the open until it
// returns to the event loop (the time the window would not answer but for the progress dialog),
// laid_out_ms = until the view has laid out the whole document; to_150k on the 1,500,000 row = its
// laid_out_ms over the 150,000 row's (goal at most 12). A window cannot lay out more than some
// 1.7 million lines of 12-point text (Qt places lines in fixed point): the 3,000,000 row is refused
// (refused = 1), and its blocking_ms is how long that takes.
//
// Times are processor time of this process, so the ratios hold on a shared machine.

#include "BenchPassage.h"
#include "platform/RichTextBox.h"
#include "platform/windows/RichTextView.h"
#include "support/ScriptedServices.h"
#include "support/TallDocument.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/OutputFormats.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>

#include <algorithm>
#include <climits>
#include <ctime>
#include <map>
#include <string>

namespace {

double cpuNow() { return double(std::clock()) / CLOCKS_PER_SEC; }

constexpr int64_t k1M = 1 << 20, k10M = 10 << 20;

enum class Shape { OneParagraph, ShortParagraphs };

QString passageOf(Shape shape, int64_t chars)
{
    return shape == Shape::OneParagraph ? benchpassage::numberedWords(chars, 997, INT_MAX)
                                        : benchpassage::numberedWords(chars, 997, 1);
}

std::map<Shape, double>& pdfSecondsAt1M()
{
    static std::map<Shape, double> seconds;
    return seconds;
}

// The worksheet of the passage, as quillora-cli makes it before it saves.
void compose(Shape shape, int64_t chars, RichTextBox& quiz, RichTextBox& answer)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(passageOf(shape, chars));
    BlankEveryNth(boxes, QStringLiteral("10th"));
    ComposeWorksheet(WorksheetType::Cloze, boxes.PrevBox, boxes.OrigBox, quiz, answer, {}, {});
    benchmark::DoNotOptimize(quiz.document());
}

void PdfExport(benchmark::State& state, Shape shape)
{
    ScriptedServices services;
    services.setLenient(true);
    services.install();
    double composeSeconds = 0, pdfSeconds = 0, rtfSeconds = 0;
    for (auto _ : state) {
        RichTextBox quiz, answer;
        const double t0 = cpuNow();
        compose(shape, state.range(0), quiz, answer);
        QByteArray bytes;
        const double t1 = cpuNow();
        if (!worksheetfiles::outputFormat(QStringLiteral(".pdf")).bytesOf(quiz, &bytes, nullptr))
            state.SkipWithError("PDF failed");
        const double t2 = cpuNow();
        if (!worksheetfiles::outputFormat(QStringLiteral(".rtf")).bytesOf(quiz, &bytes, nullptr))
            state.SkipWithError("RTF failed");
        const double t3 = cpuNow();
        composeSeconds += t1 - t0;
        pdfSeconds += t2 - t1;
        rtfSeconds += t3 - t2;
        state.SetIterationTime(t2 - t0);
    }
    const auto n = double(state.iterations());
    state.counters["compose_ms"] = 1000 * composeSeconds / n;
    state.counters["pdf_ms"] = 1000 * pdfSeconds / n;
    state.counters["rtf_ms"] = 1000 * rtfSeconds / n;
    // As a teacher (or quillora-cli -o) meets them: the worksheet made, then written.
    state.counters["to_rtf"] = (composeSeconds + pdfSeconds) / (composeSeconds + rtfSeconds);
    if (state.range(0) == k1M)
        pdfSecondsAt1M()[shape] = (composeSeconds + pdfSeconds) / n;
    else if (pdfSecondsAt1M().count(shape))
        state.counters["to_1mb"] = (composeSeconds + pdfSeconds) / n / pdfSecondsAt1M()[shape];
}

void PdfExport_OneParagraph(benchmark::State& s) { PdfExport(s, Shape::OneParagraph); }
void PdfExport_ShortParagraphs(benchmark::State& s) { PdfExport(s, Shape::ShortParagraphs); }

double& laidOutSecondsAt150k()
{
    static double seconds = 0;
    return seconds;
}

void OpenWorksheet(benchmark::State& state)
{
    const QByteArray rtf = emptyLinesRtf(state.range(0), 24);
    // The quickest of the runs: what the work itself costs, whatever else the machine did.
    double blocking = 1e9, laidOut = 1e9;
    for (auto _ : state) {
        RichTextBox box;
        RichTextView view(&box);
        view.resize(800, 600);
        view.show();
        QApplication::processEvents();
        const double t0 = cpuNow();
        const bool opened = box.loadRtf(rtf);
        const double t1 = cpuNow();
        state.counters["refused"] = opened ? 0 : 1;
        // What the view has left to lay out, done now.
        const QTextDocument* doc = box.document();
        benchmark::DoNotOptimize(doc->documentLayout()->blockBoundingRect(doc->lastBlock()));
        const double t2 = cpuNow();
        blocking = std::min(blocking, t1 - t0);
        laidOut = std::min(laidOut, t2 - t0);
        state.SetIterationTime(t2 - t0);
    }
    state.counters["blocking_ms"] = 1000 * blocking;
    state.counters["laid_out_ms"] = 1000 * laidOut;
    if (state.range(0) == 150'000)
        laidOutSecondsAt150k() = laidOut;
    else if (state.range(0) == 1'500'000 && laidOutSecondsAt150k() > 0)
        state.counters["to_150k"] = laidOut / laidOutSecondsAt150k();
}

} // namespace

BENCHMARK(PdfExport_OneParagraph)->Arg(k1M)->Arg(k10M)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PdfExport_ShortParagraphs)
    ->Arg(k1M)
    ->Arg(k10M)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWorksheet)
    ->Arg(150'000)
    ->Arg(1'500'000)
    ->Arg(3'000'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
