// The field reader on a large generated map-like file, against a plain
// memchr scan of the same bytes (the least any reader must do).
#include "bench_support.h"

#include "common/core/fields.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstring>

namespace {

const QByteArray& largeFile()
{
    // Built once on first call, outside the timed loop; it grows to at least 32 MiB.
    static const QByteArray bytes = [] {
        QByteArray out;
        for (int line = 0; out.size() < 32 * 1024 * 1024; ++line) {
            out += '"';
            out += QByteArray::number(line % 60 + 1);
            out += "\",\"-";
            out += QByteArray::number(line % 30);
            out += "\"\r\n";
        }
        return out;
    }();
    return bytes;
}

void BM_FieldReader(benchmark::State& state)
{
    const QByteArray& bytes = largeFile();
    for (auto _ : state) {
        // A new reader each round, so every round parses the whole buffer.
        common::FieldReader reader(bytes);
        qsizetype fields = 0;
        while (auto field = reader.next())
            fields += field->size() >= 0;
        benchmark::DoNotOptimize(fields);
    }
    // Lets the report show bytes per second, comparable with the scan.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_MemchrScan(benchmark::State& state)
{
    const QByteArray& bytes = largeFile();
    for (auto _ : state) {
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        qsizetype lines = 0;
        // Only finds line ends, without splitting fields, as the least any reader must do.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))) != nullptr) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_FieldReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
