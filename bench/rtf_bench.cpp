// RTF reading and writing against Qt's own HTML import and export of the same document,
// and the cost of many single-character bold marks in one edit block.
#include "BenchPassage.h"
#include "platform/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qsizetype kTargetBytes = 10 * 1000 * 1000;

// A worksheet-like document: paragraphs of words in two fonts and three sizes, every tenth
// word bold, a picture every fifty paragraphs; grown until our RTF of it is 10 MB.
const QByteArray& worksheetRtf()
{
    static const QByteArray rtf = [] {
        RichTextBox box;
        QTextCursor c(box.document());
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        const QStringList fonts{QStringLiteral("Times New Roman"), QStringLiteral("Arial")};
        const double sizes[] = {10, 12, 14};
        QTextCharFormat plain, bold;
        int word = 0;
        for (int paragraph = 0;; ++paragraph) {
            const int style = paragraph % 6;
            plain.setFontFamilies({fonts[style % 2]});
            plain.setFontPointSize(sizes[style % 3]);
            plain.setFontWeight(QFont::Normal);
            bold = plain;
            bold.setFontWeight(QFont::Bold);
            if (paragraph > 0)
                c.insertBlock();
            QString run;
            for (int i = 0; i < 80; ++i, ++word) {
                const QString w = QStringLiteral("word%1 ").arg(word % 9973);
                if (word % 10 == 0) {
                    c.insertText(run, plain);
                    run.clear();
                    c.insertText(w, bold);
                } else {
                    run += w;
                }
            }
            c.insertText(run, plain);
            if (paragraph % 50 == 0) {
                box.setCaret(c.position());
                box.insertPicture(picture, QSizeF(36, 24));
                c.setPosition(box.length());
            }
            if (paragraph % 200 == 199 && box.toRtf().size() >= kTargetBytes)
                break;
        }
        return box.toRtf();
    }();
    return rtf;
}

const QString& worksheetHtml()
{
    static const QString html = [] {
        RichTextBox box;
        box.loadRtf(worksheetRtf());
        return box.document()->toHtml();
    }();
    return html;
}

void BM_RtfRead(benchmark::State& state)
{
    const QByteArray& rtf = worksheetRtf();
    for (auto _ : state) {
        RichTextBox box;
        box.loadRtf(rtf);
        benchmark::DoNotOptimize(box.length());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RtfWrite(benchmark::State& state)
{
    RichTextBox box;
    box.loadRtf(worksheetRtf());
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray out = box.toRtf();
        bytes = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtHtmlImport(benchmark::State& state)
{
    const QString& html = worksheetHtml();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * html.toUtf8().size());
}
BENCHMARK(BM_QtHtmlImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtHtmlExport(benchmark::State& state)
{
    RichTextBox box;
    box.loadRtf(worksheetRtf());
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString out = box.document()->toHtml();
        bytes = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_QtHtmlExport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The four operations timed side by side in one run (best of three each), so the ratios
// compare like with like on a shared machine. Ratios above 1 mean our RTF is faster.
void BM_RtfAgainstQtHtml(benchmark::State& state)
{
    const QByteArray& rtf = worksheetRtf();
    const QString& html = worksheetHtml();
    auto best = [](auto&& work) {
        qint64 ns = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            work();
            ns = std::min(ns, t.nsecsElapsed());
        }
        return double(ns) / 1e9;
    };
    for (auto _ : state) {
        RichTextBox source;
        source.loadRtf(rtf);
        const double read = best([&] {
            RichTextBox b;
            b.loadRtf(rtf);
        });
        const double write = best([&] { benchmark::DoNotOptimize(source.toRtf().size()); });
        const double htmlImport = best([&] {
            QTextDocument d;
            d.setHtml(html);
        });
        const double htmlExport = best([&] { benchmark::DoNotOptimize(source.document()->toHtml().size()); });
        state.counters["rtf_MB"] = double(rtf.size()) / 1e6;
        state.counters["read_MBps"] = double(rtf.size()) / 1e6 / read;
        state.counters["write_MBps"] = double(rtf.size()) / 1e6 / write;
        state.counters["html_import_s"] = htmlImport;
        state.counters["html_export_s"] = htmlExport;
        state.counters["read_vs_html_import"] = htmlImport / read;
        state.counters["write_vs_html_export"] = htmlExport / write;
    }
}
BENCHMARK(BM_RtfAgainstQtHtml)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A file whose every word is in a font of its own (as some converters write them): reading
// must stay linear in the number of fonts. Numbers have five digits, so a file of 100 times
// the fonts is 100 times the size.
QByteArray manyFontsRtf(int fonts)
{
    const auto number = [](int i) { return QByteArray::number(i).rightJustified(5, '0'); };
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        rtf += "{\\f" + number(i) + "\\fnil Font " + number(i) + ";}";
    rtf += "}\n";
    for (int i = 0; i < fonts; ++i)
        rtf += "\\f" + number(i) + " word" + number(i) + (i % 12 == 11 ? "\\par\n" : " ");
    return rtf + "}";
}

void BM_RtfReadManyFonts(benchmark::State& state)
{
    const QByteArray rtf = manyFontsRtf(int(state.range(0)));
    for (auto _ : state) {
        RichTextBox box;
        box.loadRtf(rtf);
        benchmark::DoNotOptimize(box.length());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfReadManyFonts)
    ->Arg(160)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// Single-character bold marks spread over a 1 MB passage, inside one bulk edit, with the
// document laid out as it is when a window shows it.
void BM_BoldMarks(benchmark::State& state)
{
    const int marks = int(state.range(0));
    const QString passage = benchpassage::numberedWords(1000 * 1000, 1000, 100);
    for (auto _ : state) {
        state.PauseTiming();
        RichTextBox box;
        box.document()->documentLayout(); // a view would have one
        box.setPlainText(passage);
        const int step = box.length() / marks;
        state.ResumeTiming();
        box.beginBulkEdit();
        for (int i = 0; i < marks; ++i)
            box.setBold(i * step, 1, true);
        box.endBulkEdit();
        benchmark::DoNotOptimize(box.length());
    }
    state.SetComplexityN(marks);
}
BENCHMARK(BM_BoldMarks)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

} // namespace
