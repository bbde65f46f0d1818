#pragma once
// The floor: picture files read and decoded straight with libjpeg-turbo and
// giflib, nothing else, nothing kept between files. Each benchmark program
// that compares with the floor registers it itself, so that with random
// interleaving both are timed under the same conditions.
#include <QStringList>

#include <benchmark/benchmark.h>

namespace bench {

enum class FloorSource {
    Stdio,  // the libraries' own file readers
    Memory, // one open, one read, one close; decoded from memory (the floor)
    // As Memory, but a file whose suffix and bytes equal those of a file
    // already decoded in the same pass is read and not decoded again: the
    // floor of the programs' loads, which decode equal contents once.
    MemoryDistinct,
};

// Times reading and decoding the existing files of the list, in order.
void decodeFloor(benchmark::State& state, const QStringList& files, FloorSource source = FloorSource::Memory);

} // namespace bench
