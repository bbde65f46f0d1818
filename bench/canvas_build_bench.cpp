// The editor's canvas load: the splash is showing, its click builds the 450
// cells (900 picture reads) with a progress update and a repaint of the splash
// after each cell, then shows the tool window (both palettes) and hides the
// splash. Offscreen.
#include "bench_support.h"
#include "floor.h"

#include "canvas/form1.h"
#include "editor.h"
#include "splash/form3.h"

#include "common/paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The canvas's 900 picture files, straight through the decoders.
void BM_FloorCanvas(benchmark::State& state)
{
    bench::decodeFloor(state, bench::canvasPictureFiles(bench::shippedEditorTree()));
}

void BM_CanvasLoad(benchmark::State& state)
{
    common::setProgramFolder(bench::shippedEditorTree());
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<mapsmith::Editor>();
        editor->setProgramEnd([](int) {});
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

} // namespace

BENCHMARK(BM_FloorCanvas)->Unit(benchmark::kMillisecond);
// The pictures are read on every core: CPU time is the whole process's.
BENCHMARK(BM_CanvasLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
