// mapsmith --convert's work on one map, the shipped map 44: read the input
// file, write the output file (atomically, as the command does), between
// the game's text format and the peer editor's TMX and JSON. The budget is
// 10 ms per map.
#include "bench_support.h"

#include "formats/mapformats.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A folder with the shipped map in all three formats, beside the editor's pictures.
struct Maps {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    Maps()
    {
        const common::Result<common::MapReading> shipped
            = common::readMapAnyFormat(bench::shippedGameTree() + QStringLiteral("/data/maps/44.txt"));
        if (!shipped)
            qFatal("cannot read the shipped map: %s", shipped.error().what());
        for (const char* name : {"44.txt", "44.tmx", "44.tmj"}) {
            if (const auto failure = common::writeMapAnyFormat(path(name), shipped->ids, bench::shippedEditorTree()))
                qFatal("cannot write %s: %s", name, failure->what());
        }
    }
};

const Maps& maps()
{
    static const Maps made;
    return made;
}

void convert(benchmark::State& state, const char* in, const char* out)
{
    const QString from = maps().path(in);
    const QString to = maps().path(out);
    for (auto _ : state) {
        const common::Result<common::MapReading> reading = common::readMapAnyFormat(from);
        if (!reading || common::writeMapAnyFormat(to, reading->ids, bench::shippedEditorTree())) {
            state.SkipWithError("the conversion failed");
            return;
        }
    }
}

void BM_ConvertTxtToTmx(benchmark::State& state)
{
    convert(state, "44.txt", "out.tmx");
}

void BM_ConvertTmxToTxt(benchmark::State& state)
{
    convert(state, "44.tmx", "out.txt");
}

void BM_ConvertTxtToTmj(benchmark::State& state)
{
    convert(state, "44.txt", "out.tmj");
}

void BM_ConvertTmjToTxt(benchmark::State& state)
{
    convert(state, "44.tmj", "out.txt");
}

} // namespace

BENCHMARK(BM_ConvertTxtToTmx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertTmxToTxt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertTxtToTmj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertTmjToTxt)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
