// Editing in the editor, offscreen, on the shipped tree: what the user waits
// for between a gesture and its picture. Each figure goes through the map
// document and the canvas that shows it (tags, pictures, marks), as a real
// gesture does:
//   - a stroke over 25 cells (one row of a drag),
//   - a fill of all 450 cells, and undoing and redoing it,
//   - a 25 x 18 stamp put down (both layers of every cell) and its undo,
//   - a rectangle over the whole map and its undo,
//   - the recovery writer's part on the user-interface thread (taking the
//     map and handing it to its thread), and the whole write on that thread.
// Budget: under one 60 Hz frame (16 ms) each; the recovery writer's part on
// the user-interface thread under 2 ms.
#include "bench_support.h"

#include "canvas/form1.h"
#include "document/mapdocument.h"
#include "editor.h"
#include "toolwindow/form2.h"
#include "recovery/recoveryfile.h"
#include "recovery/recoverywriter.h"
#include "tools/rectangletool.h"
#include "tools/stamptool.h"

#include "common/core/paths.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace mapsmith;

struct ShippedEditor {
    ShippedEditor()
    {
        common::setProgramFolder(bench::shippedEditorTree());
        editor = std::make_unique<Editor>();
        editor->setProgramEnd([](int) {});
        editor->showCanvas();
        QCoreApplication::processEvents();
    }
    Form1& canvas() { return editor->canvas(); }
    MapDocument& document() { return editor->document(); }
    std::unique_ptr<Editor> editor;
};

void BM_Stroke25Cells(benchmark::State& state)
{
    ShippedEditor shipped;
    int n = 0;
    for (auto _ : state) {
        // Alternate brushes so that every paint changes its cell.
        shipped.editor->tools().Image2_Click(1 + n % 2);
        const int stroke = shipped.document().newStroke();
        for (int i = 0; i < 25; ++i)
            shipped.document().paint(
                Layer::Thing, 100 + i,
                CellValue{QString::number(-(1 + n % 2)), shipped.editor->tools().thingPalette().entry(1 + n % 2)->Tag},
                stroke);
        ++n;
    }
}

void BM_Fill450Cells(benchmark::State& state)
{
    ShippedEditor shipped;
    Palette& palette = shipped.editor->tools().backgroundPalette();
    int n = 0;
    for (auto _ : state) {
        const int k = 3 + n % 2;
        benchmark::DoNotOptimize(
            shipped.document().fill(Layer::Background, 0, CellValue{QString::number(k), palette.entry(k)->Tag}));
        ++n;
    }
}

void BM_UndoFill450Cells(benchmark::State& state)
{
    ShippedEditor shipped;
    Palette& palette = shipped.editor->tools().backgroundPalette();
    shipped.document().fill(Layer::Background, 0, CellValue{QStringLiteral("5"), palette.entry(5)->Tag});
    for (auto _ : state) {
        shipped.document().undoStack().undo();
        state.PauseTiming();
        shipped.document().undoStack().redo();
        state.ResumeTiming();
    }
}

void BM_RedoFill450Cells(benchmark::State& state)
{
    ShippedEditor shipped;
    Palette& palette = shipped.editor->tools().backgroundPalette();
    shipped.document().fill(Layer::Background, 0, CellValue{QStringLiteral("5"), palette.entry(5)->Tag});
    for (auto _ : state) {
        state.PauseTiming();
        shipped.document().undoStack().undo();
        state.ResumeTiming();
        shipped.document().undoStack().redo();
    }
}

// A 25 x 18 block of one background and one thing in every cell.
CellBlock wholeMapBlock(ShippedEditor& shipped, int background, int thing)
{
    CellBlock block;
    block.width = common::MapColumns;
    block.height = common::MapRows;
    block.background.assign(
        common::MapCellCount,
        CellValue{QString::number(background), shipped.editor->tools().backgroundPalette().entry(background)->Tag});
    block.thing.assign(common::MapCellCount,
                       CellValue{QString::number(-thing), shipped.editor->tools().thingPalette().entry(thing)->Tag});
    return block;
}

// The stamp put down on the whole map: 900 cells change, one step. Two
// blocks in turn, so that every cell changes each time.
void BM_Stamp25x18(benchmark::State& state)
{
    ShippedEditor shipped;
    const CellBlock blocks[] = {wholeMapBlock(shipped, 3, 1), wholeMapBlock(shipped, 4, 2)};
    int n = 0;
    for (auto _ : state) {
        StampTool stamp(shipped.document(), shipped.editor->editing(), blocks[n % 2]);
        stamp.press(CellHit{0, Layer::Thing});
        stamp.release();
        ++n;
    }
}

void BM_UndoStamp25x18(benchmark::State& state)
{
    ShippedEditor shipped;
    StampTool stamp(shipped.document(), shipped.editor->editing(), wholeMapBlock(shipped, 3, 1));
    stamp.press(CellHit{0, Layer::Thing});
    for (auto _ : state) {
        shipped.document().undoStack().undo();
        state.PauseTiming();
        shipped.document().undoStack().redo();
        state.ResumeTiming();
    }
}

// A rectangle dragged from the first cell to the last and released.
void dragWholeMapRectangle(ShippedEditor& shipped)
{
    RectangleTool rectangle(shipped.document(), shipped.editor->editing());
    rectangle.press(CellHit{0, Layer::Background});
    rectangle.enter(CellHit{common::MapCellCount - 1, Layer::Background});
    rectangle.release();
}

void BM_RectangleWholeMap(benchmark::State& state)
{
    ShippedEditor shipped;
    int n = 0;
    for (auto _ : state) {
        shipped.editor->tools().Image1_Click(3 + n % 2);
        dragWholeMapRectangle(shipped);
        ++n;
    }
}

void BM_UndoRectangleWholeMap(benchmark::State& state)
{
    ShippedEditor shipped;
    shipped.editor->tools().Image1_Click(5);
    dragWholeMapRectangle(shipped);
    for (auto _ : state) {
        shipped.document().undoStack().undo();
        state.PauseTiming();
        shipped.document().undoStack().redo();
        state.ResumeTiming();
    }
}

// The user-interface thread's part of one recovery write: the ids taken and
// the write started. The write itself (the previous round's) is waited for
// outside the timing.
void BM_RecoveryWriteStarted(benchmark::State& state)
{
    QTemporaryDir folder;
    ShippedEditor shipped;
    RecoveryWriter writer(RecoveryFile(folder.filePath(QStringLiteral("recovery.mapsmith"))), [&] {
        return RecoveryData{shipped.document().fileName(), shipped.document().ids()};
    });
    for (auto _ : state) {
        writer.writeNow();
        state.PauseTiming();
        writer.finishWrite();
        state.ResumeTiming();
    }
}

// The whole write, as its thread does it: encoding, writing, flushing and
// putting the file in place.
void BM_RecoveryWriteWhole(benchmark::State& state)
{
    QTemporaryDir folder;
    ShippedEditor shipped;
    const RecoveryFile file(folder.filePath(QStringLiteral("recovery.mapsmith")));
    const RecoveryData data{shipped.document().fileName(), shipped.document().ids()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.write(data));
    }
}

} // namespace

BENCHMARK(BM_Stroke25Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill450Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoFill450Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoFill450Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stamp25x18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStamp25x18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleWholeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRectangleWholeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryWriteStarted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecoveryWriteWhole)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
