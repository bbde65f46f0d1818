// The undo history's memory: 2 000 fills of the whole map (each a step of
// 450 cells) on the map document, the way a map maker flooding the map back
// and forth would, then every step undone. Measured in a fresh process
// (one repetition): the resident set before, after the fills and after the
// undos, and the heap the history holds per step kept (mallinfo2, which the
// allocator's reuse of freed memory does not blur).
// Budget: about 8 KiB per whole-map step; the history keeps at most
// MapDocument::UndoLimit steps, so the growth stops there.
#include "document/mapdocument.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace {

using namespace mapsmith;

double residentKiB()
{
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

double heapInUse()
{
    return double(::mallinfo2().uordblks);
}

void BM_UndoHistory2000Fills(benchmark::State& state)
{
    constexpr int Fills = 2000;
    for (auto _ : state) {
        MapDocument document(CellValue{QStringLiteral("2"), QStringLiteral("/data/pic/2.jpg")},
                             CellValue{QStringLiteral("0"), QStringLiteral("/data/thi/0.gif")});
        const double rssBefore = residentKiB();
        const double heapBefore = heapInUse();
        for (int n = 0; n < Fills; ++n) {
            const int k = 3 + n % 2;
            document.fill(Layer::Background, 0,
                          CellValue{QString::number(k), QStringLiteral("/data/pic/%1.jpg").arg(k)});
        }
        const double rssAfter = residentKiB();
        const double heapAfter = heapInUse();
        while (document.undoStack().canUndo())
            document.undoStack().undo();
        const double rssUndone = residentKiB();
        const int kept = document.undoStack().count();
        state.counters["rss_before_kib"] = rssBefore;
        state.counters["rss_after_fills_kib"] = rssAfter;
        state.counters["rss_after_undos_kib"] = rssUndone;
        state.counters["steps_kept"] = kept;
        state.counters["heap_per_step_bytes"] = (heapAfter - heapBefore) / kept;
    }
}
BENCHMARK(BM_UndoHistory2000Fills)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
