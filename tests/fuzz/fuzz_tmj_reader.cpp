// The peer editor's JSON maps on any bytes (peer_map_reading.h says what
// must hold).
#include "peer_map_reading.h"

namespace fuzz_tmj_reader {

void init()
{
    fuzz_support::useProgramFolder();
}

int run(const std::uint8_t* data, std::size_t size)
{
    return fuzz_peer_maps::run(data, size, common::MapFormat::Json, QStringLiteral("\\map.tmj"));
}

} // namespace fuzz_tmj_reader

FUZZ_ENTRY_POINTS(fuzz_tmj_reader)
