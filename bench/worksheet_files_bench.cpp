// Saving a worksheet with its answer key ("Save File": two RTF files, each written whole and
// renamed into place) and printing a worksheet to a PDF printer, for passages of growing size
// with every tenth word bold in the key, as a CLOZE key has them.

#include "BenchPassage.h"
#include "platform/RichTextBox.h"
#include "support/ScriptedServices.h"
#include "worksheet/OutputFormats.h"
#include "worksheet/WorksheetFiles.h"

#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// About `bytes` characters of words, a paragraph every 60 words; every tenth word bold in `key`.
void fill(RichTextBox& sheet, RichTextBox& key, qsizetype bytes)
{
    const QString text = benchpassage::numberedWords(bytes, 997, 60);
    sheet.setPlainText(text);
    key.setPlainText(text);
    key.beginBulkEdit();
    int word = 0;
    for (qsizetype start = 0; start < text.size(); ++word) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u' ' && text[end] != u'\n')
            ++end;
        if (word % 10 == 0)
            key.setBold(int(start), int(end - start), true);
        start = end + 1;
    }
    key.endBulkEdit();
}

void SaveWorksheetAndKey(benchmark::State& state)
{
    RichTextBox sheet, key;
    fill(sheet, key, state.range(0));
    QTemporaryDir dir;
    ScriptedServices script;
    script.install();
    worksheetfiles::EditorState editor;
    editor.answerKeyExists = true;
    for (auto _ : state) {
        script.chooseFile(dir.filePath(QStringLiteral("sheet.rtf")));
        if (!worksheetfiles::saveWorksheet(sheet, key, editor))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(SaveWorksheetAndKey)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void PrintWorksheetToPdf(benchmark::State& state)
{
    RichTextBox sheet, key;
    fill(sheet, key, state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("sheet.pdf")));
        if (!sheet.print(&writer))
            state.SkipWithError("print failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PrintWorksheetToPdf)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// "Export as OpenDocument...": the bytes of the key (the document with the most runs).
void ExportKeyAsOpenDocument(benchmark::State& state)
{
    RichTextBox sheet, key;
    fill(sheet, key, state.range(0));
    const worksheetfiles::OutputFormat& odt = worksheetfiles::outputFormat(worksheetfiles::kOdtEnding);
    for (auto _ : state) {
        QByteArray bytes;
        QString error;
        if (!odt.bytesOf(key, &bytes, &error))
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ExportKeyAsOpenDocument)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
