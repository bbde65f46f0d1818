#include "world/gamestate.h"
#include "world/gsub.h"

#include "common/fields.h"
#include "common/numbers.h"
#include "common/paths.h"

namespace GSub {

namespace {
// A highest index read from the file, or the old one when the read fails.
std::int16_t readHighestIndex(common::FieldFile& file, std::int16_t previous)
{
    if (auto field = file.next()) {
        if (auto value = common::wholeNumber16(*field))
            return *value;
    }
    return previous;
}

template <class Record>
void recreate(std::vector<Record>& table, std::int16_t highestIndex)
{
    table.assign(highestIndex >= 0 ? std::size_t(highestIndex) + 1 : 0, Record{});
}
} // namespace

void LoadTileTables()
{
    using namespace game;
    {
        common::FieldFile file(common::dataPath(u"\\bases\\pic\\PID.txt"));
        BackgroundMaxIndex = readHighestIndex(file, BackgroundMaxIndex);
        recreate(BackgroundTable, BackgroundMaxIndex);
        for (int k = 0; k <= BackgroundMaxIndex; ++k) {
            file.next(); // a number whose value is not used
            if (auto text = file.next())
                BackgroundTable[k].Text = *text;
            if (auto field = file.next()) {
                if (auto flag = common::booleanField(*field))
                    BackgroundTable[k].Flag = *flag;
            }
        }
    }
    {
        common::FieldFile file(common::dataPath(u"\\bases\\thi\\TID.txt"));
        ThingMaxIndex = readHighestIndex(file, ThingMaxIndex);
        recreate(ThingTable, ThingMaxIndex);
        for (int k = 0; k <= ThingMaxIndex; ++k) {
            file.next(); // a number whose value is not used
            if (auto text = file.next())
                ThingTable[k].Text = *text;
            if (auto field = file.next()) {
                if (auto passable = common::booleanField(*field))
                    ThingTable[k].Passable = *passable;
            }
            if (auto field = file.next()) {
                if (auto onTop = common::wholeNumber16(*field))
                    ThingTable[k].FigureOnTop = *onTop;
            }
        }
    }
}

} // namespace GSub
