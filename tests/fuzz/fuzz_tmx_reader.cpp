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

int run(const std::uint8_t* data, std::size_t size)
{
    const QString name = QStringLiteral("\\map.tmx");
    fuzz_support::writeFile(name, fuzz_support::bytes(data, size));
    for (const bool crop : {false, true}) {
        const common::MapReading reading = common::readMapAnyFormat(fuzz_support::pathIn(name), {.crop = crop});
        if (!reading.ok) {
            if (reading.error.isEmpty())
                FUZZ_FAIL();
            continue;
        }
        const QByteArray text = common::mapFileBytes(reading.ids);
        for (const common::MapFormat format : {common::MapFormat::Tmx, common::MapFormat::Json}) {
            const QString again = fuzz_support::pathIn(format == common::MapFormat::Tmx ? QStringLiteral("again.tmx")
                                                                                          : QStringLiteral("again.tmj"));
            if (!common::writeMapAnyFormat(again, format, reading.ids, fuzz_support::programFolder().path()))
                FUZZ_FAIL();
            const common::MapReading back = common::readMapAnyFormat(again);
            if (!back.ok || !back.findings.isEmpty() || common::mapFileBytes(back.ids) != text)
                FUZZ_FAIL();
        }
    }
    return 0;
}

} // namespace fuzz_tmx_reader

FUZZ_ENTRY_POINTS(fuzz_tmx_reader)
