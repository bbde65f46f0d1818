#include "world/gamestate.h"
#include "world/gsub.h"

#include "common/errors.h"
#include "common/fields.h"
#include "common/numbers.h"
#include "common/paths.h"

namespace GSub {

namespace {

// A whole-number field of the catalog. A text that is no number is refused;
// a number beyond the 16-bit range is an overflow.
std::int16_t wholeField(common::FieldFile& file)
{
    const QString text = file.nextOrFail();
    if (auto value = common::wholeNumber16(text))
        return *value;
    if (common::strictNumber(text))
        throw common::GameError(common::ErrOverflow, QStringLiteral("溢出：%1 中的“%2”").arg(file.path(), text.left(40)));
    throw common::GameError::typeMismatch(file.path(), text);
}

} // namespace

void LoadItemCatalog()
{
    using namespace game;
    common::FieldFile file(common::dataPath(u"\\bases\\props\\propsinfo.txt"));

    // The first field is the highest record index, not a count: "3" is
    // followed by four records.
    const std::int16_t highest = wholeField(file);
    if (highest < 0)
        throw common::GameError::subscriptOutOfRange(file.path());

    // From here on the old catalog is gone; a file that ends early leaves the
    // records read so far and empty ones after them, and the failure passes
    // on. The index and the array always agree, so a lookup that checks one
    // never reaches past the other.
    ItemMaxIndex = highest;
    ItemCatalog.assign(std::size_t(highest) + 1, ItemInfo{});
    for (int k = 0; k <= highest; ++k) {
        ItemInfo& record = ItemCatalog[std::size_t(k)];
        record.Id = wholeField(file);
        record.Name = file.nextOrFail();
        record.TipText = file.nextOrFail();
    }
}

} // namespace GSub
