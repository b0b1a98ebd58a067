// Clip art files made into the bitmaps a worksheet holds: a drawing at 300 dpi for its printed
// size, against a photograph-like bitmap read as it is.
#include "platform/PictureFile.h"
#include "platform/WmfBuilder.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(QUILLORA_TEST_DATA "/pictures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void loadPicture(benchmark::State& state, const char* name)
{
    const QByteArray bytes = fixture(name);
    qint64 pixels = 0;
    for (auto _ : state) {
        const picturefile::Picture picture = picturefile::fromData(bytes);
        pixels = qint64(picture.image.width()) * picture.image.height();
        benchmark::DoNotOptimize(picture.image.constBits());
    }
    state.counters["pixels"] = double(pixels);
}

// Metafiles that ask for far more drawing than any picture: what they cost is bounded by the
// player's ration of work, whatever the file asks for. Each is a page-sized picture (7.25 x 10
// inches at 300 dpi) drawing the same record over and over.
QByteArray overdrawnPage(const std::function<void(WmfBuilder&)>& record, int times)
{
    WmfBuilder b;
    b.add(0x0103, {8}).point(0x020B, 0, 0).point(0x020C, 725, 1000);
    b.pen(0, 0, Qt::black).select(0).brush(0, Qt::red).select(1).font(-1000, 400, "Liberation Sans").select(2);
    for (int i = 0; i < times; ++i)
        record(b);
    return b.bytes(QRect(0, 0, 725, 1000), 100);
}

void loadOverdrawn(benchmark::State& state, const std::function<void(WmfBuilder&)>& record)
{
    const QByteArray bytes = overdrawnPage(record, int(state.range(0)));
    for (auto _ : state) {
        const picturefile::Picture picture = picturefile::fromData(bytes);
        benchmark::DoNotOptimize(picture.image.constBits());
    }
    state.counters["bytes"] = double(bytes.size());
}

void pageEllipses(benchmark::State& state)
{
    loadOverdrawn(state, [](WmfBuilder& b) { b.box(0x0418, QRect(0, 0, 725, 1000)); });
}

void pageLetters(benchmark::State& state)
{
    loadOverdrawn(state, [](WmfBuilder& b) { b.textOut(0, 0, "W"); });
}

// A polygon of 4000 points, each far from the one before: Qt would take a minute to smooth it.
void tangles(benchmark::State& state)
{
    QList<QPoint> points;
    for (int i = 0; i < 4000; ++i)
        points << QPoint((i * 37) % 725, (i * 91) % 1000);
    loadOverdrawn(state, [&points](WmfBuilder& b) { b.poly(0x0324, points); });
}

} // namespace

BENCHMARK_CAPTURE(loadPicture, LibreOfficeMetafile, "lo-lines.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPicture, MetafileWithBitmap, "lo-bitmap.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPicture, HandMadeMetafile, "handmade.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPicture, Svg, "shapes.svg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPicture, Png, "block.png")->Unit(benchmark::kMillisecond);
BENCHMARK(pageEllipses)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(pageLetters)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(tangles)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
