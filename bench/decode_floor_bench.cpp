// The floor for exactly the picture files the map screen reads (floor.h),
// two ways: through the libraries' own file readers (stdio), and each file
// read in one go and decoded from memory, the cheaper of the two and so the
// floor. Beside them the same files through the layers above: Qt's image
// readers, QPixmap(path), and the programs' own picture reader.
#include "bench_support.h"
#include "floor.h"

#include "common/core/pictures.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

namespace {

// The same files through one of the layers above the decoders.
template <class Read>
void readAll(benchmark::State& state, const QString& tree, Read read)
{
    QStringList paths;
    for (const QString& file : bench::mapPictureFiles(tree)) {
        if (QFile::exists(file))
            paths << file;
    }
    for (auto _ : state) {
        for (const QString& path : paths)
            read(path);
    }
    state.counters["files"] = double(paths.size());
}

void qtReader(const QString& path)
{
    QImage image = QImageReader(path).read();
    benchmark::DoNotOptimize(image.constBits());
}

void pixmapFromPath(const QString& path)
{
    QPixmap pixmap(path);
    benchmark::DoNotOptimize(pixmap.cacheKey());
    // QPixmap(path) keeps what it read in QPixmapCache; the programs never
    // do, so every round here starts without it.
    QPixmapCache::clear();
}

void programReader(const QString& path)
{
    auto picture = common::readPicture(path);
    benchmark::DoNotOptimize(picture);
}

void BM_FloorShippedMap(benchmark::State& state)
{
    bench::decodeFloor(state, bench::mapPictureFiles(bench::shippedGameTree()));
}

void BM_FloorStdioShippedMap(benchmark::State& state)
{
    bench::decodeFloor(state, bench::mapPictureFiles(bench::shippedGameTree()), bench::FloorSource::Stdio);
}

void BM_FloorDistinctMap(benchmark::State& state)
{
    static bench::DistinctPictureTree tree;
    bench::decodeFloor(state, bench::mapPictureFiles(tree.root()));
}

void BM_FloorCanvas(benchmark::State& state)
{
    bench::decodeFloor(state, bench::canvasPictureFiles(bench::shippedEditorTree()));
}

void BM_QtReaderShippedMap(benchmark::State& state)
{
    readAll(state, bench::shippedGameTree(), qtReader);
}

void BM_PixmapFromPathShippedMap(benchmark::State& state)
{
    readAll(state, bench::shippedGameTree(), pixmapFromPath);
}

void BM_ReadPictureShippedMap(benchmark::State& state)
{
    readAll(state, bench::shippedGameTree(), programReader);
}

void BM_ReadPictureDistinctMap(benchmark::State& state)
{
    static bench::DistinctPictureTree tree;
    readAll(state, tree.root(), programReader);
}

} // namespace

BENCHMARK(BM_FloorShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStdioShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDistinctMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtReaderShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmapFromPathShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPictureShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPictureDistinctMap)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
