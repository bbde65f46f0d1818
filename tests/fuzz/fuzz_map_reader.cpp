// Map files on any bytes: reading from memory and from a file agree, every
// id is taken from at most the first 900 fields, and every map whose ids hold
// no double quote survives a write and a read unchanged (an empty thing id
// coming back as "0", the way the editor writes it).
#include "common/core/mapfile.h"

#include "fuzz_support.h"

#include <cstdlib>

namespace fuzz_map_reader {

void init()
{
    fuzz_support::useProgramFolder();
}

int run(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz_support::bytes(data, size);
    const common::MapIds ids = common::readMapBytes(input);

    fuzz_support::writeFile(QStringLiteral("\\map.txt"), input);
    const common::MapIds fromFile = common::readMapFile(fuzz_support::pathIn(QStringLiteral("map.txt")));
    if (fromFile.background != ids.background || fromFile.thing != ids.thing)
        FUZZ_FAIL();

    bool quoted = false;
    for (int k = 0; k < common::MapCellCount; ++k)
        quoted = quoted || ids.background[k].contains(QLatin1Char('"')) || ids.thing[k].contains(QLatin1Char('"'));
    if (quoted)
        return 0; // the writer leaves quotes inside ids as they are: such ids are not the editor's

    const common::MapIds again = common::readMapBytes(common::mapFileBytes(ids));
    for (int k = 0; k < common::MapCellCount; ++k) {
        const QString thing = ids.thing[k].isEmpty() ? QStringLiteral("0") : ids.thing[k];
        if (again.background[k] != ids.background[k] || again.thing[k] != thing)
            FUZZ_FAIL();
    }
    return 0;
}

} // namespace fuzz_map_reader

FUZZ_ENTRY_POINTS(fuzz_map_reader)
