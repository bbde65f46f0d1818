#include "world/gsub.h"
#include "world/session.h"

#include "common/numbers.h"
#include "common/paths.h"
#include "common/tablefile.h"
#include "common/thingtable.h"

#include <QLoggingCategory>

// LoadTileTables skips every step that fails; each skip is told here
// (QT_LOGGING_RULES="wanderer.tiletables.debug=true").
Q_LOGGING_CATEGORY(lcTileTables, "wanderer.tiletables", QtWarningMsg)

namespace GSub {

// The thing table's reading and the rule of what it lets the figure enter are
// shared with the map check (common/thingtable.h).
void LoadTileTables()
{
    world::GameSession& game = world::session();
    common::tablefile::readTable(common::dataPath(u"\\bases\\pic\\PID.txt"), game.BackgroundTable, 2, lcTileTables,
                                 [](world::BackgroundInfo& record, int field, const QString& text) {
                                     if (field == 0) {
                                         record.Text = text;
                                         return true;
                                     }
                                     const auto flag = common::booleanField(text);
                                     if (flag)
                                         record.Flag = *flag;
                                     return flag.has_value();
                                 });
    common::readThingTable(common::dataPath(u"\\bases\\thi\\TID.txt"), game.ThingTable, lcTileTables);
}

} // namespace GSub
