// The map screen while the figure walks and while it stands, offscreen: each
// iteration runs the event loop for one second of real time, with one of the
// keys D, S, A, W held (in turn, so the figure goes round rather than into a
// wall) or with no key at all. The CPU the process used in that second is the
// cost of walking or idling without any window system (the real window
// system's share is measured by session.sh under Xvfb).
//
// BM_WalkWithFewerCells walks the same way with the cells of rows 7 to 18
// hidden (the walk stays in rows 1 to 6): what is left of the
// cost is what does not grow with the number of items.
#include "bench_support.h"
#include "map_walk_reference.h"
#include "walk_reference.h"

#include "flow/screens.h"
#include "map/map1.h"

#include "common/core/paths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <stdexcept>
#include <memory>
#include <vector>

namespace {

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void key(QWidget& window, QEvent::Type type, Qt::Key code, const QString& text)
{
    QKeyEvent event(type, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&window, &event);
}

map1& shownMapScreen()
{
    common::setProgramFolder(bench::shippedGameTree());
    map1& screen = Screen<map1>::get();
    screen.show();
    runFor(200); // shown and painted once
    return screen;
}

void closeMapScreen()
{
    Screen<map1>::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void walk(benchmark::State& state, map1& screen)
{
    const Qt::Key codes[] = {Qt::Key_D, Qt::Key_S, Qt::Key_A, Qt::Key_W};
    const char* texts[] = {"d", "s", "a", "w"};
    int turn = 0;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const double wall0 = wallSeconds();
        key(screen, QEvent::KeyPress, codes[turn], QString::fromLatin1(texts[turn]));
        runFor(1000);
        key(screen, QEvent::KeyRelease, codes[turn], QString::fromLatin1(texts[turn]));
        cpu += processCpuSeconds() - cpu0;
        wall += wallSeconds() - wall0;
        turn = (turn + 1) % 4;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
}

void BM_Walk(benchmark::State& state)
{
    walk(state, shownMapScreen());
    closeMapScreen();
}

void BM_WalkWithFewerCells(benchmark::State& state)
{
    map1& screen = shownMapScreen();
    for (int j = 6 * 25; j < int(screen.ImageI.size()); ++j) {
        screen.ImageI[std::size_t(j)]->setVisible(false);
        screen.ImageII[std::size_t(j)]->setVisible(false);
    }
    runFor(200);
    walk(state, screen);
    closeMapScreen();
}

void BM_Idle(benchmark::State& state)
{
    shownMapScreen();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const double wall0 = wallSeconds();
        runFor(1000);
        cpu += processCpuSeconds() - cpu0;
        wall += wallSeconds() - wall0;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    closeMapScreen();
}

// The order in which the two timers fire over 90 ms: walk1 at 0, 30 and 60,
// walk2 at 45 and 90.
constexpr bool AnimationTurn[] = {true, true, false, true, false};
constexpr int TicksPerIteration = 100;

void settlePaint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// One key held for a hundred ticks, then released. Kept out of line so that
// callgrind can count it alone (--toggle-collect='*walkTicks*').
[[gnu::noinline]] void walkTicks(map1& screen, int turn)
{
    const int keys[] = {'d', 's', 'a', 'w'};
    const int codes[] = {'D', 'S', 'A', 'W'};
    screen.Form_KeyPress(keys[turn]);
    for (int tick = 0; tick < TicksPerIteration; ++tick) {
        // Only the timers the walker has on would fire.
        if (AnimationTurn[tick % 5]) {
            if (screen.walker.walk1On())
                screen.walk1_Timer();
        } else if (screen.walker.walk2On()) {
            screen.walk2_Timer();
        }
        // The real timers stay off: every tick here is called.
        screen.walk1->setEnabled(false);
        screen.walk2->setEnabled(false);
        settlePaint();
    }
    screen.Form_KeyUp(codes[turn], 0);
    screen.walk1->setEnabled(false);
    screen.walk2->setEnabled(false);
    settlePaint();
}

// One tick of the reference, out of line so that callgrind counts the ticks.
[[gnu::noinline]] void referenceTick(bench::WalkReference& window, bool animation)
{
    if (animation)
        window.frameTick();
    else
        window.moveTick();
}

// The reference's ticks, the same way.
[[gnu::noinline]] void referenceTicks(bench::WalkReference& window)
{
    for (int tick = 0; tick < TicksPerIteration; ++tick) {
        referenceTick(window, AnimationTurn[tick % 5]);
        settlePaint();
    }
}

void BM_WalkTicks(benchmark::State& state)
{
    map1& screen = shownMapScreen();
    int turn = 0;
    for (auto _ : state) {
        walkTicks(screen, turn);
        turn = (turn + 1) % 4;
    }
    state.counters["ticks"] = benchmark::Counter(double(state.iterations()) * TicksPerIteration);
    closeMapScreen();
}

void referenceTicksBench(benchmark::State& state, bool text)
{
    bench::WalkReference window(true, text);
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(800, 600);
    window.show();
    runFor(200);
    for (auto _ : state)
        referenceTicks(window);
    state.counters["ticks"] = benchmark::Counter(double(state.iterations()) * TicksPerIteration);
}

void BM_ReferenceTicks(benchmark::State& state)
{
    referenceTicksBench(state, false);
}

void BM_ReferenceTextTicks(benchmark::State& state)
{
    referenceTicksBench(state, true);
}

// The fair comparison: the game and MapWalkReference walk the same loop on
// map 44, five cells right, down, left and up from cell 0 and back, a route
// with no wall on it (every movement tick moves the figure on both sides).
// The ticks come in the rhythm above, each only while its side has that
// timer on, each followed by the paint it asked for. One iteration is the
// whole loop: the same 100 moving ticks and the same animation ticks on both
// sides (checked: a run where they differ is reported as an error).
constexpr int LoopCells = 5;
constexpr int MovesPerSide = LoopCells * 5;

struct LoopCount {
    int moves = 0;
    int frames = 0;
};

// Counts the paint events a widget receives: what each side repaints per tick.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget* m_widget;
    int m_paints = 0;
};

// One side of the loop, whichever program walks it: press, the ticks its
// timers allow until the side's cells are walked, release.
template <class Press, class Release, class FrameOn, class MoveOn, class FrameTick, class MoveTick>
void walkSide(LoopCount& count, Press press, Release release, FrameOn frameOn, MoveOn moveOn, FrameTick frameTick,
              MoveTick moveTick)
{
    press();
    int moves = 0;
    for (int tick = 0; moves < MovesPerSide || moveOn(); ++tick) {
        if (AnimationTurn[tick % 5]) {
            if (frameOn() && moves < MovesPerSide) {
                frameTick();
                ++count.frames;
            }
        } else if (moveOn()) {
            moveTick();
            ++moves;
        }
        settlePaint();
    }
    count.moves += moves;
    release();
    settlePaint();
}

[[gnu::noinline]] LoopCount walkLoop(map1& screen)
{
    LoopCount count;
    const int keys[] = {'d', 's', 'a', 'w'};
    const int codes[] = {'D', 'S', 'A', 'W'};
    for (int side = 0; side < 4; ++side) {
        walkSide(
            count, [&] { screen.Form_KeyPress(keys[side]); }, [&] { screen.Form_KeyUp(codes[side], 0); },
            [&] { return screen.walker.walk1On(); }, [&] { return screen.walker.walk2On(); },
            [&] {
                screen.walk1_Timer();
                screen.walk1->setEnabled(false);
                screen.walk2->setEnabled(false);
            },
            [&] {
                const int left = screen.walker.FigureLeft;
                const int top = screen.walker.FigureTop;
                screen.walk2_Timer();
                screen.walk1->setEnabled(false);
                screen.walk2->setEnabled(false);
                if (screen.walker.FigureLeft == left && screen.walker.FigureTop == top)
                    throw std::runtime_error("the loop ran into a wall");
            });
    }
    return count;
}

LoopCount walkReferenceLoop(bench::MapWalkReference& window)
{
    LoopCount count;
    const char16_t directions[] = {u'r', u'd', u'l', u'u'};
    for (char16_t direction : directions) {
        walkSide(
            count, [&] { window.press(direction); }, [&] { window.release(); }, [&] { return window.frameOn(); },
            [&] { return window.moveOn(); }, [&] { window.frameTick(); }, [&] { window.moveTick(); });
    }
    return count;
}

// The reference's loop as the benchmark runs it, out of line so that
// callgrind counts it alone.
[[gnu::noinline]] LoopCount referenceLoop(bench::MapWalkReference& window)
{
    return walkReferenceLoop(window);
}

// What one loop costs each side, counted once outside the timing: both must
// walk the same ticks.
LoopCount expectedLoop()
{
    static const LoopCount count = [] {
        bench::MapWalkReference window(bench::shippedGameTree(), false);
        return walkReferenceLoop(window);
    }();
    return count;
}

void reportLoop(benchmark::State& state, const LoopCount& done, int loops, int paints)
{
    const LoopCount expected = expectedLoop();
    if (done.moves != expected.moves * loops || done.frames != expected.frames * loops) {
        state.SkipWithError("the two sides walked different ticks");
        return;
    }
    state.counters["moving_ticks"] = benchmark::Counter(double(done.moves));
    state.counters["animation_ticks"] = benchmark::Counter(double(done.frames));
    state.counters["paints"] = benchmark::Counter(double(paints));
}

// Runs one side's loops for the benchmark and reports them.
template <class Loop>
void runLoops(benchmark::State& state, QWidget* painted, Loop loop)
{
    LoopCount total;
    int loops = 0;
    const PaintCounter counter(painted);
    try {
        for (auto _ : state) {
            const LoopCount one = loop();
            total.moves += one.moves;
            total.frames += one.frames;
            ++loops;
        }
        reportLoop(state, total, loops, counter.paints());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void BM_WalkLoop(benchmark::State& state)
{
    map1& screen = shownMapScreen();
    runLoops(state, screen.stage->viewport(), [&] { return walkLoop(screen); });
    closeMapScreen();
}

void BM_ReferenceMapLoop(benchmark::State& state)
{
    bench::MapWalkReference window(bench::shippedGameTree(), false);
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.show();
    runFor(200);
    runLoops(state, &window, [&] { return referenceLoop(window); });
}

} // namespace

BENCHMARK(BM_WalkLoop)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReferenceMapLoop)->Unit(benchmark::kMillisecond)->MinTime(0.5);
// Fixed counts for callgrind (--toggle-collect='*walkLoop*' and
// '*referenceLoop*'): four loops, 400 moving ticks on each side.
BENCHMARK(BM_WalkLoop)->Name("BM_WalkLoopCounted")->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ReferenceMapLoop)->Name("BM_ReferenceMapLoopCounted")->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_WalkTicks)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReferenceTicks)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReferenceTextTicks)->Unit(benchmark::kMillisecond)->MinTime(0.5);
// The same with a fixed count of iterations (each key twice), for callgrind:
// the time-bound ones run as many iterations as fit, and the keys' mix (a
// refused step costs less than a step) then differs from one run to another.
BENCHMARK(BM_WalkTicks)->Name("BM_WalkTicksCounted")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_ReferenceTextTicks)->Name("BM_ReferenceTextTicksCounted")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_WalkWithFewerCells)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_Idle)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
