// Opening the map screen: LoadMap alone, and the whole construction
// (catalog, 900 cells, map 44, tables, figure), offscreen. The floor for the
// same files runs in the same program, so that run with random interleaving
// (as bench/run.sh does) both are timed under the same conditions.
#include "bench_support.h"
#include "floor.h"

#include "flow/screens.h"
#include "map/map1.h"
#include "map/mapview.h"
#include "world/gsub.h"
#include "world/session.h"

#include "common/core/paths.h"
#include "common/widgets/stage.h"

#include <QCoreApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

void construct(benchmark::State& state, const QString& tree)
{
    common::setProgramFolder(tree);
    for (auto _ : state) {
        map1& screen = Screen<map1>::get();
        benchmark::DoNotOptimize(&screen);
        state.PauseTiming();
        Screen<map1>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// Construction, then the first frame: the window shown and all of it
// painted (offscreen, into a pixmap), as when the story opens the map.
void constructAndPaint(benchmark::State& state, const QString& tree)
{
    common::setProgramFolder(tree);
    for (auto _ : state) {
        map1& screen = Screen<map1>::get();
        screen.show();
        const QPixmap frame = screen.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        Screen<map1>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void loadMapOnly(benchmark::State& state, const QString& tree)
{
    common::setProgramFolder(tree);
    map1& screen = Screen<map1>::get();
    for (auto _ : state) {
        GSub::LoadMap(QStringLiteral("44"));
        mapview::showGameMap(world::session().Map, screen.ImageI, screen.ImageII);
    }
    Screen<map1>::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One copy of the tree for every benchmark here.
QString distinctTree()
{
    static bench::DistinctPictureTree tree;
    return tree.root();
}

void BM_FloorShippedMap(benchmark::State& state)
{
    bench::decodeFloor(state, bench::mapPictureFiles(bench::shippedGameTree()));
}

void BM_FloorDistinctMap(benchmark::State& state)
{
    bench::decodeFloor(state, bench::mapPictureFiles(distinctTree()));
}

void BM_ConstructShippedMap(benchmark::State& state)
{
    construct(state, bench::shippedGameTree());
}

void BM_ConstructDistinctMap(benchmark::State& state)
{
    construct(state, distinctTree());
}

void BM_ConstructAndPaintShippedMap(benchmark::State& state)
{
    constructAndPaint(state, bench::shippedGameTree());
}

void BM_LoadMapShipped(benchmark::State& state)
{
    loadMapOnly(state, bench::shippedGameTree());
}

void BM_LoadMapDistinct(benchmark::State& state)
{
    loadMapOnly(state, distinctTree());
}

} // namespace

BENCHMARK(BM_FloorShippedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDistinctMap)->Unit(benchmark::kMillisecond);
// The pictures are decoded on every core: CPU time is the whole process's.
BENCHMARK(BM_ConstructShippedMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ConstructDistinctMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ConstructAndPaintShippedMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LoadMapShipped)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LoadMapDistinct)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
