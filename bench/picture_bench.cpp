// Clip art files made into the bitmaps a worksheet holds: a drawing at 300 dpi for its printed
// size, against a photograph-like bitmap read as it is.
#include "platform/PictureFile.h"

#include <QFile>

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_CAPTURE(loadPicture, LibreOfficeMetafile, "lo-lines.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPicture, MetafileWithBitmap, "lo-bitmap.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPicture, HandMadeMetafile, "handmade.wmf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPicture, Svg, "shapes.svg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPicture, Png, "block.png")->Unit(benchmark::kMillisecond);
