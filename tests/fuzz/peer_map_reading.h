#pragma once
// The one body of the TMX and JSON reader targets: reading never crashes,
// never allocates by a size the file claims, reads the same from a file and
// from memory, and every map it accepts, with or without cropping, is written
// and read back in every peer format unchanged.
#include "formats/mapformats.h"

#include "fuzz_support.h"

namespace fuzz_peer_maps {

inline bool same(const common::Result<common::MapReading>& a, const common::Result<common::MapReading>& b)
{
    if (a.hasValue() != b.hasValue())
        return false;
    if (!a)
        return a.error().number() == b.error().number() && a.error().description() == b.error().description();
    return a->findings == b->findings && a->foreignCells == b->foreignCells
           && common::mapFileBytes(a->ids) == common::mapFileBytes(b->ids);
}

// fileName: where the input is written for the file read ("\\map.tmx").
inline int run(const std::uint8_t* data, std::size_t size, common::MapFormat format, const QString& fileName)
{
    const QByteArray input = fuzz_support::bytes(data, size);
    const QString folder = fuzz_support::programFolder().path();
    fuzz_support::writeFile(fileName, input);
    if (!same(common::readMapAnyFormat(fuzz_support::pathIn(fileName)),
              common::readMapBytesInFormat(input, format, folder)))
        FUZZ_FAIL();
    for (const bool crop : {false, true}) {
        const common::Result<common::MapReading> reading
            = common::readMapBytesInFormat(input, format, folder, {.crop = crop});
        if (!reading) {
            if (reading.error().description().isEmpty())
                FUZZ_FAIL();
            continue;
        }
        // Written in each peer format and read back: nothing lost, nothing said.
        const QByteArray text = common::mapFileBytes(reading->ids);
        for (const common::MapFormat written : {common::MapFormat::Tmx, common::MapFormat::Json}) {
            const QByteArray again
                = common::mapBytesInFormat(reading->ids, written, folder + QStringLiteral("/again"), folder);
            const common::Result<common::MapReading> back = common::readMapBytesInFormat(again, written, folder);
            if (!back || !back->findings.isEmpty() || common::mapFileBytes(back->ids) != text)
                FUZZ_FAIL();
        }
    }
    return 0;
}

} // namespace fuzz_peer_maps
