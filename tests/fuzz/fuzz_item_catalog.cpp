// GSub::LoadItemCatalog on any "propsinfo.txt". It handles no failure: it
// gives back nothing or its failure (it never throws), and in both cases the catalog
// and its highest index agree (the bag screen and LoadBag index by them).
#include "world/gsub.h"
#include "world/session.h"

#include "common/core/errors.h"

#include "fuzz_support.h"

#include <cstdlib>

namespace fuzz_item_catalog {

void init()
{
    fuzz_support::useProgramFolder();
}

int run(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::writeFile(QStringLiteral("\\bases\\props\\propsinfo.txt"), fuzz_support::bytes(data, size));
    world::session().reset();
    if (const auto failure = GSub::LoadItemCatalog()) {
        if (failure->number() <= 0 || failure->description().isEmpty())
            FUZZ_FAIL();
    }
    const bool agrees = world::session().ItemCatalog.empty()
                          ? world::session().ItemMaxIndex() == 0
                          : world::session().ItemCatalog.size() == std::size_t(world::session().ItemMaxIndex()) + 1;
    if (!agrees)
        FUZZ_FAIL();
    return 0;
}

} // namespace fuzz_item_catalog

FUZZ_ENTRY_POINTS(fuzz_item_catalog)
