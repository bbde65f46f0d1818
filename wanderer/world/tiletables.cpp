#include "world/gsub.h"
#include "world/session.h"

#include "common/core/backgroundtable.h"
#include "common/core/paths.h"
#include "common/core/thingtable.h"

#include <QLoggingCategory>

// LoadTileTables skips every step that fails; each skip is told here
// (QT_LOGGING_RULES="wanderer.tiletables.debug=true").
Q_LOGGING_CATEGORY(lcTileTables, "wanderer.tiletables", QtWarningMsg)

namespace GSub {

// The tables' reading, and the thing table's rule of what it lets the figure
// enter, are shared with the editor and the map check (common/thingtable.h,
// common/backgroundtable.h).
QString BackgroundTablePath()
{
    return common::dataPath(u"\\bases\\pic\\PID.txt");
}

QString ThingTablePath()
{
    return common::dataPath(u"\\bases\\thi\\TID.txt");
}

void LoadTileTables()
{
    world::GameSession& game = world::session();
    common::readBackgroundTable(BackgroundTablePath(), game.BackgroundTable, lcTileTables);
    common::readThingTable(ThingTablePath(), game.ThingTable, lcTileTables);
}

} // namespace GSub
