// Importing a tile sheet of 1 000 cells (40 × 25, every cell a picture of
// its own) as `mapsmith --import` does it, process start aside: both trees
// read, the plan made (each cell cut, written as a GIF and read back to find
// pictures already there), the cells put into the set and both trees
// written (1 000 pictures in each, the count file, the thing table and its
// backup). Every run writes into a fresh copy of the shipped editor and game
// trees; making the copy is not timed. Target: under one second.
#include "bench_support.h"

#include "pictures/pictureimport.h"
#include "pictures/picturewrite.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <optional>

namespace {

using namespace mapsmith;

constexpr int Columns = 40;
constexpr int Rows = 25;

QString writeSheet(const QTemporaryDir& dir)
{
    QImage sheet(Columns * PictureCellSize, Rows * PictureCellSize, QImage::Format_ARGB32);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const int column = x / PictureCellSize;
            const int row = y / PictureCellSize;
            // Every cell its own colours, some pixels see-through.
            const bool clear = (x % PictureCellSize + y % PictureCellSize) % 11 == 0;
            sheet.setPixel(x, y, clear ? qRgba(0, 0, 0, 0)
                                       : qRgb(column * 6, row * 10, (x % PictureCellSize) * 8));
        }
    const QString path = dir.filePath(QStringLiteral("sheet.png"));
    sheet.save(path);
    return path;
}

void BM_ImportSheet1000Cells(benchmark::State& state)
{
    QTemporaryDir files;
    const QString sheet = writeSheet(files);
    ImportOptions options;
    options.passable = false;
    std::optional<QTemporaryDir> trees;
    for (auto _ : state) {
        state.PauseTiming();
        // The last run's copy goes while the clock stands.
        trees.emplace();
        const QString editor = trees->filePath(QStringLiteral("mapsmith"));
        const QString game = trees->filePath(QStringLiteral("wanderer"));
        bench::copyTree(bench::shippedEditorTree(), editor);
        bench::copyTree(bench::shippedGameTree() + QStringLiteral("/bases"), game + QStringLiteral("/bases"));
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        PictureSet set = PictureSet::read({editor, game});
        const ImportPlan plan = planImport(set, {sheet}, options);
        applyImport(set, plan, options);
        const qint64 planned = clock.elapsed();
        const auto failure = savePictureSet(set);
        state.counters["plan_ms"] = double(planned);
        state.counters["save_ms"] = double(clock.elapsed() - planned);

        state.PauseTiming();
        if (plan.addedCount() != Columns * Rows || failure
            || !QFile::exists(game + QStringLiteral("/bases/thi/-1045.gif")))
            state.SkipWithError("the sheet was not imported whole");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportSheet1000Cells)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
