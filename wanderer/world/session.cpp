#include "world/session.h"

namespace world {

namespace {
template <class Record>
const Record* recordAt(const std::vector<Record>& table, double k)
{
    if (!(k >= 0 && k < double(table.size())))
        return nullptr;
    return &table[std::size_t(k)];
}
} // namespace

void GameSession::reset()
{
    // The bag's watcher belongs to the bag screen, not to the game: it is
    // kept, and sees every cell emptied.
    BagContents bag = std::move(Bag);
    *this = GameSession();
    Bag = std::move(bag);
    Bag.clear();
}

const ItemInfo* GameSession::itemRecord(double k) const
{
    return recordAt(ItemCatalog, k);
}

GameSession& session()
{
    static GameSession current;
    return current;
}

} // namespace world
