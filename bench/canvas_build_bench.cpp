// The editor's canvas load: the splash is showing, its click builds the 450
// cells (900 picture reads) with a progress update and a repaint of the splash
// after each cell, then shows the tool window (both palettes) and hides the
// splash. Offscreen. Once on the fresh map, once with a start map of 900
// distinct pictures loaded onto the canvas at the click; each against a floor
// that decodes exactly the contents that load decodes.
#include "bench_support.h"
#include "floor.h"

#include "canvas/form1.h"
#include "editor.h"
#include "splash/form3.h"

#include "common/core/paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The canvas's 900 picture files, straight through the decoders, all 900
// decoded: the old floor, more work than the load does.
void BM_FloorCanvas(benchmark::State& state)
{
    bench::decodeFloor(state, bench::canvasPictureFiles(bench::shippedEditorTree()));
}

// The same work as the load: the canvas's 900 files and the palettes'
// pictures read, each distinct content decoded once.
void BM_FloorCanvasDistinct(benchmark::State& state)
{
    const QString tree = bench::shippedEditorTree();
    bench::decodeFloor(state, bench::canvasPictureFiles(tree) + bench::paletteFiles(tree),
                       bench::FloorSource::MemoryDistinct);
}

const bench::DistinctEditorTree& distinctTree()
{
    static const bench::DistinctEditorTree tree;
    return tree;
}

// The fresh canvas's 900 files, the palettes' pictures, and then the files
// of a map of 900 distinct pictures, each distinct content decoded once, as
// the click with that start map decodes them.
void BM_FloorDistinctMap(benchmark::State& state)
{
    const bench::DistinctEditorTree& tree = distinctTree();
    QStringList files = bench::canvasPictureFiles(tree.root()) + bench::paletteFiles(tree.root());
    files += bench::editorMapPictureFiles(tree.root(), tree.mapFile());
    bench::decodeFloor(state, files, bench::FloorSource::MemoryDistinct);
}

// The click's work: the canvas, the tool window, and the start map (none, or
// the map of distinct pictures) loaded onto it.
void canvasLoad(benchmark::State& state, const QString& tree, const QString& startMap)
{
    common::setProgramFolder(tree);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<mapsmith::Editor>();
        editor->setProgramEnd([](int) {});
        editor->setStartMap(startMap);
        // As at start-up: the splash is up (and painted) before the click.
        editor->splash().show();
        settle();
        state.ResumeTiming();

        editor->showCanvas();

        state.PauseTiming();
        benchmark::DoNotOptimize(editor->canvas().Image1.size());
        editor.reset();
        settle();
        state.ResumeTiming();
    }
}

void BM_CanvasLoad(benchmark::State& state)
{
    canvasLoad(state, bench::shippedEditorTree(), QString());
}

void BM_CanvasLoadDistinctMap(benchmark::State& state)
{
    const bench::DistinctEditorTree& tree = distinctTree();
    canvasLoad(state, tree.root(), tree.mapFile());
}

} // namespace

BENCHMARK(BM_FloorCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCanvasDistinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDistinctMap)->Unit(benchmark::kMillisecond);
// The pictures are read on every core: CPU time is the whole process's.
BENCHMARK(BM_CanvasLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CanvasLoadDistinctMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
