// GSub::LoadTileTables on any "PID.txt" and "TID.txt" (the input holds both,
// split at a "=====" line). It skips every failing step, so it must always
// return, and each table must agree with its highest index.
#include "world/gsub.h"
#include "world/session.h"

#include "fuzz_support.h"

#include <cstdlib>

namespace fuzz_tile_tables {

void init()
{
    fuzz_support::useProgramFolder();
}

int run(const std::uint8_t* data, std::size_t size)
{
    const auto [pid, tid] = fuzz_support::splitTwo(fuzz_support::bytes(data, size));
    fuzz_support::writeFile(QStringLiteral("\\bases\\pic\\PID.txt"), pid);
    fuzz_support::writeFile(QStringLiteral("\\bases\\thi\\TID.txt"), tid);

    // Each run starts from the state of a fresh game, as the first opening
    // of the map screen does.
    world::session().reset();
    GSub::LoadTileTables();

    auto agrees
        = [](std::size_t size, std::int16_t highest) { return size == (highest >= 0 ? std::size_t(highest) + 1 : 0); };
    if (!agrees(world::session().BackgroundTable.size(), world::session().BackgroundMaxIndex())
        || !agrees(world::session().ThingTable.size(), world::session().ThingMaxIndex()))
        FUZZ_FAIL();
    return 0;
}

} // namespace fuzz_tile_tables

FUZZ_ENTRY_POINTS(fuzz_tile_tables)
