// How the editor's tool window grows with its palettes: palettes of 68, 1 000
// and 10 000 pictures each (copies of the shipped pictures, each with bytes of
// its own after the picture's end, so that no two files are alike), in a
// temporary copy of the editor's data tree. Offscreen.
//
// - Floor/N: the palettes' 2 N + 1 picture files read and decoded straight
//   with libjpeg-turbo and giflib (bench/floor.*).
// - Build/N: the tool window made, both palettes read from their count files
//   and pictures, shown and painted once.
// - Scroll/N: one step of the background palette's scroll bar (a row down,
//   back to the top at the end) painted at once, on a shown window: one frame
//   of scrolling through the palette.
#include "bench_support.h"
#include "floor.h"

#include "editor.h"
#include "palettes/form2.h"

#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The editor's data tree with n pictures in each palette.
class GrownTree {
public:
    explicit GrownTree(int n)
    {
        const QString shipped = bench::shippedEditorTree();
        const QString root = m_dir.path();
        QDir().mkpath(root + QStringLiteral("/pic"));
        QDir().mkpath(root + QStringLiteral("/thi"));
        writeFile(root + QStringLiteral("/pic/块数量.txt"), QByteArray::number(n) + "\r\n");
        writeFile(root + QStringLiteral("/thi/块数量.txt"), QByteArray::number(n) + "\r\n");
        writeFile(root + QStringLiteral("/pic/2.jpg"), fileBytes(shipped + QStringLiteral("/pic/2.jpg")));
        writeFile(root + QStringLiteral("/thi/0.gif"), fileBytes(shipped + QStringLiteral("/thi/0.gif")));
        // The shipped pictures in turn, each copy with a tail of its own.
        constexpr int ShippedBackgrounds = 41;
        constexpr int ShippedThings = 45;
        m_files << root + QStringLiteral("/thi/0.gif");
        for (int k = 1; k <= n; ++k) {
            const QByteArray tail = "copy " + QByteArray::number(k);
            const QString background = root + QStringLiteral("/pic/%1.jpg").arg(k);
            const QString thing = root + QStringLiteral("/thi/-%1.gif").arg(k);
            writeFile(background,
                      fileBytes(shipped + QStringLiteral("/pic/%1.jpg").arg((k - 1) % ShippedBackgrounds + 1)) + tail);
            writeFile(thing,
                      fileBytes(shipped + QStringLiteral("/thi/-%1.gif").arg((k - 1) % ShippedThings + 1)) + tail);
            m_files << background << thing;
        }
    }
    QString root() const { return m_dir.path(); }
    const QStringList& files() const { return m_files; }

private:
    QTemporaryDir m_dir;
    QStringList m_files;
};

GrownTree& tree(int n)
{
    static std::map<int, std::unique_ptr<GrownTree>> trees;
    auto& made = trees[n];
    if (!made)
        made = std::make_unique<GrownTree>(n);
    return *made;
}

void BM_Floor(benchmark::State& state)
{
    bench::decodeFloor(state, tree(int(state.range(0))).files());
}

void BM_Build(benchmark::State& state)
{
    common::setProgramFolder(tree(int(state.range(0))).root());
    for (auto _ : state) {
        auto editor = std::make_unique<mapsmith::Editor>();
        editor->setProgramEnd([](int) {});
        mapsmith::Form2& tools = editor->tools();
        tools.show();
        tools.repaint();
        benchmark::DoNotOptimize(tools.backgroundPalette().size());

        state.PauseTiming();
        editor.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["pictures"] = double(2 * state.range(0) + 1);
}

void BM_Scroll(benchmark::State& state)
{
    common::setProgramFolder(tree(int(state.range(0))).root());
    auto editor = std::make_unique<mapsmith::Editor>();
    editor->setProgramEnd([](int) {});
    mapsmith::Form2& tools = editor->tools();
    tools.show();
    settle();
    QScrollArea* area = tools.backgroundPalette().area();
    QScrollBar* bar = area->verticalScrollBar();
    const int row = 32;
    for (auto _ : state) {
        bar->setValue(bar->value() + row > bar->maximum() ? 0 : bar->value() + row);
        area->viewport()->repaint();
    }
    editor.reset();
    settle();
}

} // namespace

BENCHMARK(BM_Floor)->Arg(68)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build)->Arg(68)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll)->Arg(68)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
