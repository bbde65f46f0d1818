// The peer editor's TMX (XML) maps on any bytes: reading never crashes, never
// allocates by a size the file claims, and every map it accepts, with or
// without cropping, is written and read back in every format unchanged.
#include "common/mapformats.h"

#include "fuzz_support.h"

namespace fuzz_tmx_reader {

void init()
{
    fuzz_support::useProgramFolder();
}

bool same(const common::MapReading& a, const common::MapReading& b)
{
    return a.ok == b.ok && a.error == b.error && a.findings == b.findings
           && common::mapFileBytes(a.ids) == common::mapFileBytes(b.ids);
}

int run(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz_support::bytes(data, size);
    const QString folder = fuzz_support::programFolder().path();
    // From the file and from memory alike.
    const QString name = QStringLiteral("\\map.tmx");
    fuzz_support::writeFile(name, input);
    if (!same(common::readMapAnyFormat(fuzz_support::pathIn(name)),
              common::readMapBytesInFormat(input, common::MapFormat::Tmx, folder)))
        FUZZ_FAIL();
    for (const bool crop : {false, true}) {
        const common::MapReading reading
            = common::readMapBytesInFormat(input, common::MapFormat::Tmx, folder, {.crop = crop});
        if (!reading.ok) {
            if (reading.error.isEmpty())
                FUZZ_FAIL();
            continue;
        }
        // Written in each peer format and read back: nothing lost, nothing said.
        const QByteArray text = common::mapFileBytes(reading.ids);
        for (const common::MapFormat format : {common::MapFormat::Tmx, common::MapFormat::Json}) {
            const QByteArray again
                = common::mapBytesInFormat(reading.ids, format, folder + QStringLiteral("/again"), folder);
            const common::MapReading back = common::readMapBytesInFormat(again, format, folder);
            if (!back.ok || !back.findings.isEmpty() || common::mapFileBytes(back.ids) != text)
                FUZZ_FAIL();
        }
    }
    return 0;
}

} // namespace fuzz_tmx_reader

FUZZ_ENTRY_POINTS(fuzz_tmx_reader)
