// RTF reading and writing against Qt's own HTML import and export of the same document,
// a long document as LibreOffice writes it (read in the process, and `quillora-cli text` of it
// against GNU unrtf as whole processes), and the cost of many single-character bold marks in
// one edit block.
//
// The LibreOffice document is made once by LibreOffice itself (soffice) from a generated
// OpenDocument file and kept in the temporary folder; without soffice those benchmarks are
// skipped, as the process comparison is without unrtf. The tool is looked for beside this
// program's build folder (../app/quillora-cli); the environment variable QUILLORA_CLI overrides
// that.
#include "BenchPassage.h"
#include "platform/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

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

// A long OpenDocument text in the shape of a passage a teacher keeps: chapters of justified
// and plain paragraphs, words in bold, italic, underlined and in another font, size and colour,
// and every fortieth paragraph a bordered table whose first row has a merged cell.
QByteArray libreOfficeSource(int paragraphs)
{
    static const char* const kWords[] = {
        "the",     "quick",   "brown",   "fox",     "jumps",     "over",    "lazy",     "dog",    "river",  "mountain",
        "teacher", "student", "reading", "passage", "worksheet", "answer",  "question", "garden", "winter", "summer",
        "history", "science", "number",  "letter",  "story",     "ancient", "modern",   "bright", "quiet"};
    constexpr int kWordCount = int(std::size(kWords));
    QByteArray out = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
<style:style style:name="U" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
<style:style style:name="S" style:family="text"><style:text-properties fo:font-family="Liberation Sans" fo:font-size="10pt" fo:color="#c00000"/></style:style>
<style:style style:name="H" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-size="16pt" fo:font-weight="bold"/></style:style>
<style:style style:name="J" style:family="paragraph"><style:paragraph-properties fo:text-align="justify" fo:margin-left="0.25in"/></style:style>
<style:style style:name="C" style:family="table-cell"><style:table-cell-properties fo:padding="0.04in" fo:border="0.5pt solid #000000"/></style:style>
</office:automatic-styles>
<office:body><office:text>
)";
    const auto word = [&](int i) { return QByteArray(kWords[i % kWordCount]); };
    int w = 0;
    for (int p = 0; p < paragraphs; ++p) {
        if (p % 25 == 0)
            out += "<text:p text:style-name=\"H\">Chapter " + QByteArray::number(p / 25 + 1) + "</text:p>\n";
        out += p % 3 == 0 ? "<text:p text:style-name=\"J\">" : "<text:p>";
        for (int i = 0; i < 70; ++i, ++w) {
            const QByteArray text = word(w * 7 + p);
            const char* style = (w + 1) % 7 == 0    ? "B"
                                : (w + 1) % 11 == 0 ? "I"
                                : (w + 1) % 13 == 0 ? "U"
                                : (w + 1) % 29 == 0 ? "S"
                                                    : nullptr;
            if (i > 0)
                out += ' ';
            out += style ? "<text:span text:style-name=\"" + QByteArray(style) + "\">" + text + "</text:span>" : text;
        }
        out += ".</text:p>\n";
        if (p % 40 != 39)
            continue;
        out += "<table:table><table:table-column table:number-columns-repeated=\"3\"/>";
        for (int r = 0; r < 4; ++r) {
            out += "<table:table-row>";
            for (int c = 0; c < 3; ++c) {
                if (r == 0 && c == 0) {
                    out += "<table:table-cell table:style-name=\"C\" table:number-columns-spanned=\"2\"><text:p>"
                           "<text:span text:style-name=\"B\">Heading "
                           + QByteArray::number(p)
                           + "</text:span></text:p></table:table-cell><table:covered-table-cell/>";
                    ++c;
                    continue;
                }
                out += "<table:table-cell table:style-name=\"C\"><text:p>" + word(r * 3 + c + p) + ' '
                       + word(r + c * 5 + p) + "</text:p></table:table-cell>";
            }
            out += "</table:table-row>";
        }
        out += "</table:table>\n";
    }
    return out + "</office:text></office:body></office:document>\n";
}

// The document above as LibreOffice saves it as RTF: 3.6 MB, about 270 tables. Made once per
// machine (LibreOffice takes seconds); an empty path when LibreOffice is not installed.
const QString& libreOfficeFile()
{
    static const QString path = []() -> QString {
        const QDir dir(QDir::temp().filePath(QStringLiteral("quillora-rtf-bench")));
        const QString rtf = dir.filePath(QStringLiteral("libreoffice-long-v1.rtf"));
        if (QFile::exists(rtf))
            return rtf;
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty() || !dir.mkpath(QStringLiteral(".")))
            return {};
        const QString source = dir.filePath(QStringLiteral("libreoffice-long-v1.fodt"));
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly) || f.write(libreOfficeSource(2680)) < 0)
            return {};
        f.close();
        QProcess p;
        p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("-env:UserInstallation=")
                              + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"), dir.path(),
                          source});
        if (!p.waitForFinished(600000) || p.exitCode() != 0 || !QFile::exists(rtf))
            return {};
        return rtf;
    }();
    return path;
}

void BM_RtfReadLibreOffice(benchmark::State& state)
{
    QFile file(libreOfficeFile());
    if (libreOfficeFile().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("LibreOffice (soffice) is needed to make the file");
        return;
    }
    const QByteArray rtf = file.readAll();
    for (auto _ : state) {
        RichTextBox box;
        box.loadRtf(rtf);
        benchmark::DoNotOptimize(box.length());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfReadLibreOffice)->Unit(benchmark::kMillisecond)->UseRealTime();

QString cliPath()
{
    const QString fromEnv = qEnvironmentVariable("QUILLORA_CLI");
    return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../app/quillora-cli")
                             : fromEnv;
}

// Seconds one run of the program takes, its output thrown away; negative when it failed.
double runSeconds(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    const bool ok =
        process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ok ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// `quillora-cli text FILE` against `unrtf --text FILE` on the LibreOffice file, whole processes,
// seven runs of each taken in turns; counters are the medians and ratio = unrtf's over ours
// (above 1: we are faster).
void BM_TextAgainstUnrtf(benchmark::State& state)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (libreOfficeFile().isEmpty() || unrtf.isEmpty() || !QFile::exists(cliPath())) {
        state.SkipWithError("needs soffice, unrtf and quillora-cli (QUILLORA_CLI)");
        return;
    }
    for (auto _ : state) {
        std::vector<double> ours, theirs;
        for (int i = 0; i < 7; ++i) {
            ours.push_back(runSeconds(cliPath(), {QStringLiteral("text"), libreOfficeFile()}));
            theirs.push_back(runSeconds(unrtf, {QStringLiteral("--text"), libreOfficeFile()}));
        }
        if (*std::min_element(ours.begin(), ours.end()) < 0 || *std::min_element(theirs.begin(), theirs.end()) < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        state.counters["quillora_ms"] = median(ours) * 1000;
        state.counters["unrtf_ms"] = median(theirs) * 1000;
        state.counters["ratio"] = median(theirs) / median(ours);
    }
}
BENCHMARK(BM_TextAgainstUnrtf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
