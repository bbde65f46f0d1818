// The peer editor's TMX (XML) maps on any bytes (peer_map_reading.h says what
// must hold).
#include "peer_map_reading.h"

namespace fuzz_tmx_reader {

void init()
{
    fuzz_support::useProgramFolder();
}

int run(const std::uint8_t* data, std::size_t size)
{
    return fuzz_peer_maps::run(data, size, common::MapFormat::Tmx, QStringLiteral("\\map.tmx"));
}

} // namespace fuzz_tmx_reader

FUZZ_ENTRY_POINTS(fuzz_tmx_reader)
