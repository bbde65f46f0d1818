// The map check: one map against the shipped editor and game trees, the
// same with reading the trees (what a single check from scratch costs), the
// check of 1 000 map files in one process, and the real `mapsmith --check`
// on them, process start included.
#include "bench_support.h"

#include "check/checkcommand.h"

#include "check/mapcheck.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Returns an empty array when map 44 cannot be opened.
QByteArray shippedMap()
{
    QFile file(bench::shippedGameTree() + QStringLiteral("/data/maps/44.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The editor tree comes first, then the game tree.
common::CheckSources shippedSources()
{
    return {bench::shippedEditorTree(), bench::shippedGameTree()};
}

// 1 000 map files: the shipped map, every tenth damaged in one place.
class ThousandMaps {
public:
    // Writes 1000 copies into the temporary folder. For every i divisible by 10, an extra line is
    // inserted after the first newline at or after byte i. For example, i = 20 inserts it after
    // the first newline at offset 20 or later. If there is none, indexOf gives -1 and the line
    // goes at the start. A path is listed even if writing it failed.
    ThousandMaps()
    {
        const QByteArray map = shippedMap();
        for (int i = 0; i < 1000; ++i) {
            QByteArray bytes = map;
            if (i % 10 == 0)
                bytes.insert(bytes.indexOf('\n', i) + 1, "\"x\",\"5\"\r\n");
            const QString path = m_dir.path() + QStringLiteral("/map%1.txt").arg(i);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            m_files << path;
        }
    }
    const QStringList& files() const { return m_files; }

private:
    // The folder and its files are removed when the object is destroyed, which here is at program
    // exit.
    QTemporaryDir m_dir;
    QStringList m_files;
};

const ThousandMaps& thousandMaps()
{
    // Built on first use, which both 1000-file benchmarks trigger before their timed loops, so
    // writing the files is never timed.
    static const ThousandMaps maps;
    return maps;
}

void BM_CheckOneMap(benchmark::State& state)
{
    // Built once outside the loop, so only check() is timed. The next benchmark builds it inside
    // the loop to include reading the trees.
    const common::MapChecker checker(shippedSources());
    const QByteArray bytes = shippedMap();
    for (auto _ : state) {
        auto findings = checker.check(bytes);
        benchmark::DoNotOptimize(findings);
    }
}

void BM_CheckOneMapWithTrees(benchmark::State& state)
{
    const QByteArray bytes = shippedMap();
    for (auto _ : state) {
        const common::MapChecker checker(shippedSources());
        auto findings = checker.check(bytes);
        benchmark::DoNotOptimize(findings);
    }
}

void BM_Check1000Files(benchmark::State& state)
{
    mapsmith::CheckRequest request;
    request.files = thousandMaps().files();
    request.editorFolder = bench::shippedEditorTree();
    request.gameFolder = bench::shippedGameTree();
    for (auto _ : state) {
        mapsmith::CheckReport report = mapsmith::checkFiles(request);
        benchmark::DoNotOptimize(report);
    }
}

#ifdef MAPSMITH_PROGRAM
void BM_CheckProgram1000Files(benchmark::State& state)
{
    QStringList arguments{QStringLiteral("--check")};
    arguments += thousandMaps().files();
    for (auto _ : state) {
        QProcess process;
        // The report is discarded so that terminal output does not enter the timing.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(MAPSMITH_PROGRAM), arguments);
        // -1 waits with no timeout.
        process.waitForFinished(-1);
        // Any exit code other than 1 marks the run as failed, since 100 of the files are damaged.
        if (process.exitCode() != 1)
            state.SkipWithError("mapsmith --check did not report the damaged files");
    }
}
// Wall-clock time, because the work happens in a child process rather than in this one.
BENCHMARK(BM_CheckProgram1000Files)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK(BM_CheckOneMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckOneMapWithTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check1000Files)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
