#include "world/gsub.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "common/core/fields.h"
#include "common/core/paths.h"

namespace GSub {

namespace {
void readCatalog()
{
    auto& ItemCatalog = world::session().ItemCatalog;
    common::FieldFile file(common::dataPath(u"\\bases\\props\\propsinfo.txt"));

    // The first field is the highest record index, not a count: "3" is
    // followed by four records.
    const std::int16_t highest = file.nextWhole16OrFail();
    if (highest < 0)
        throw common::GameError::subscriptOutOfRange(file.path());

    // From here on the old catalog is gone; a file that ends early leaves the
    // records read so far and empty ones after them, and the failure passes
    // on.
    ItemCatalog.assign(std::size_t(highest) + 1, world::ItemInfo{});
    for (int k = 0; k <= highest; ++k) {
        world::ItemInfo& record = ItemCatalog[std::size_t(k)];
        record.Id = file.nextWhole16OrFail();
        record.Name = file.nextOrFail();
        record.TipText = file.nextOrFail();
    }
}
} // namespace

std::optional<common::GameError> LoadItemCatalog()
{
    return common::failureOf(readCatalog);
}

} // namespace GSub
