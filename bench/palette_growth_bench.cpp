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
// - PictureWindow/N: the window "图片与规则" opened as its button opens it:
//   both trees read (the editor's, and a game folder beside it holding the
//   same N pictures of each layer with a table record for each), the window
//   filled, shown and painted once. PictureFilesFloor/N: those trees' 4 N
//   picture files only opened, read and closed, the least the opening costs.
#include "bench_support.h"
#include "floor.h"

#include "editor.h"
#include "toolwindow/form2.h"
#include "picturewindow/picturewindow.h"

#include "common/core/gamefolder.h"
#include "common/core/paths.h"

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

    // A game folder beside the tree with the same pictures and a record for
    // each (made at the first call).
    QString game()
    {
        const QString game = m_dir.path() + QStringLiteral("/game");
        if (QDir(game).exists())
            return game;
        const int n = (int(m_files.size()) - 1) / 2;
        QDir().mkpath(game + QStringLiteral("/bases/pic"));
        QDir().mkpath(game + QStringLiteral("/bases/thi"));
        QByteArray backgrounds = QByteArray::number(n) + "\r\n0,\"none\",0\r\n";
        QByteArray things = QByteArray::number(n) + "\r\n0,\"none\",1,1\r\n";
        for (int k = 1; k <= n; ++k) {
            writeFile(game + QStringLiteral("/bases/pic/%1.jpg").arg(k),
                      fileBytes(root() + QStringLiteral("/pic/%1.jpg").arg(k)));
            writeFile(game + QStringLiteral("/bases/thi/-%1.gif").arg(k),
                      fileBytes(root() + QStringLiteral("/thi/-%1.gif").arg(k)));
            backgrounds += QByteArray::number(k) + ",\"b" + QByteArray::number(k) + "\"," + (k % 7 ? "0" : "1") + "\r\n";
            things += QByteArray::number(k) + ",\"t" + QByteArray::number(k) + "\"," + (k % 3 ? "1" : "0") + ","
                      + (k % 5 ? "1" : "0") + "\r\n";
        }
        writeFile(game + QStringLiteral("/bases/pic/PID.txt"), backgrounds);
        writeFile(game + QStringLiteral("/bases/thi/TID.txt"), things);
        return game;
    }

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

// The least opening the window can cost: both trees' 4 N picture files
// opened, read whole and closed, nothing decoded (equal files are compared
// by their bytes; no two of these differ).
void BM_PictureFilesFloor(benchmark::State& state)
{
    GrownTree& grown = tree(int(state.range(0)));
    const QString game = grown.game();
    QStringList files;
    for (int k = 1; k <= int(state.range(0)); ++k)
        files << grown.root() + QStringLiteral("/pic/%1.jpg").arg(k) << grown.root() + QStringLiteral("/thi/-%1.gif").arg(k)
              << game + QStringLiteral("/bases/pic/%1.jpg").arg(k) << game + QStringLiteral("/bases/thi/-%1.gif").arg(k);
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString& path : files)
            bytes += fileBytes(path).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = double(files.size());
}

void BM_PictureWindow(benchmark::State& state)
{
    GrownTree& grown = tree(int(state.range(0)));
    const QString game = grown.game();
    common::setProgramFolder(grown.root());
    auto editor = std::make_unique<mapsmith::Editor>();
    editor->setProgramEnd([](int) {});
    editor->setGameFinder([game] { return common::GameLocation{game + QStringLiteral("/wanderer"), game, {game}}; });
    for (auto _ : state) {
        editor->showPictures();
        mapsmith::PictureWindow& window = editor->pictureWindow();
        window.repaint();
        benchmark::DoNotOptimize(window.document());

        // Closed unchanged, the next opening reads both trees again.
        state.PauseTiming();
        window.close();
        settle();
        state.ResumeTiming();
    }
    state.counters["pictures"] = double(2 * state.range(0));
    editor.reset();
    settle();
}

} // namespace

BENCHMARK(BM_Floor)->Arg(68)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build)->Arg(68)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll)->Arg(68)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFilesFloor)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
