#include "world/gamestate.h"
#include "world/gsub.h"

#include "common/errors.h"
#include "common/fields.h"
#include "common/numbers.h"
#include "common/paths.h"

namespace GSub {

void LoadItemCatalog()
{
    using namespace game;
    common::FieldFile file(common::dataPath(u"\\bases\\props\\propsinfo.txt"));

    auto whole = [&file] {
        const QString text = file.nextOrFail();
        auto value = common::wholeNumber16(text);
        if (!value)
            throw common::GameError::typeMismatch(file.path(), text);
        return *value;
    };

    ItemMaxIndex = whole();
    if (ItemMaxIndex < 0)
        throw common::GameError::subscriptOutOfRange(file.path());
    ItemCatalog.assign(std::size_t(ItemMaxIndex) + 1, ItemInfo{});
    for (int k = 0; k <= ItemMaxIndex; ++k) {
        ItemCatalog[k].Id = whole();
        ItemCatalog[k].Name = file.nextOrFail();
        ItemCatalog[k].TipText = file.nextOrFail();
    }
}

} // namespace GSub
