// LoadBag's reading on any "bag.txt", with the shipped item catalog and item
// pictures (data/wanderer). The input may carry a second part after a
// "=====" line: then that is the item catalog, and the catalog is not loaded
// beforehand, the way LOAD before the first map screen finds it.
// LoadBag handles no failure: it gives back nothing or its failure, never
// throws; every bag cell's Tag stays either empty or an id of the catalog.
#include "bag/gbag.h"
#include "flow/screens.h"
#include "start/gstart.h"
#include "world/gsub.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "common/widgets/stage.h"

#include "fuzz_app.h"
#include "fuzz_support.h"

#include <cstdlib>

namespace fuzz_bag_file {

namespace {
QByteArray shippedCatalog;
}

void init()
{
    fuzz_support::makeApplication();
    fuzz_support::copyShippedTree("wanderer");
    fuzz_support::useProgramFolder();
    QFile catalog(fuzz_support::pathIn(QStringLiteral("bases/props/propsinfo.txt")));
    if (catalog.open(QIODevice::ReadOnly))
        shippedCatalog = catalog.readAll();
}

int run(const std::uint8_t* data, std::size_t size)
{
    const auto [bag, catalog] = fuzz_support::splitTwo(fuzz_support::bytes(data, size));
    fuzz_support::writeFile(QStringLiteral("\\data\\savegames\\bag.txt"), bag);
    const bool ownCatalog = !catalog.isEmpty();
    fuzz_support::writeFile(QStringLiteral("\\bases\\props\\propsinfo.txt"), ownCatalog ? catalog : shippedCatalog);

    world::session().reset();
    std::optional<common::GameError> failure;
    if (!ownCatalog)
        failure = GSub::LoadItemCatalog();
    if (!failure) {
        if (const auto bagFailure = GSub::LoadBag(GStart::BuildBagScreen))
            failure = bagFailure->error;
    }
    if (failure && (failure->number() <= 0 || failure->description().isEmpty()))
        FUZZ_FAIL();

    if (Screen<GBag>::exists()) {
        for (const common::Sprite* cell : Screen<GBag>::get().Image1) {
            if (cell->Tag.isEmpty())
                continue;
            bool ok = false;
            const int id = cell->Tag.toInt(&ok);
            if (!ok || id < 0 || QString::number(id) != cell->Tag)
                FUZZ_FAIL();
        }
    }
    return 0;
}

} // namespace fuzz_bag_file

FUZZ_ENTRY_POINTS(fuzz_bag_file)
