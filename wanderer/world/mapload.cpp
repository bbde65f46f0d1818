#include "world/gsub.h"
#include "world/session.h"

#include "common/core/mapfile.h"
#include "common/core/paths.h"

#include <QLoggingCategory>

// A map name refused by the id rule is the one skip LoadMap makes itself; the
// map file's skips are told under "common.mapfile"
// (QT_LOGGING_RULES="wanderer.mapload.debug=true").
Q_LOGGING_CATEGORY(lcMapLoad, "wanderer.mapload", QtWarningMsg)

namespace GSub {

void LoadMap(const QString& mapName)
{
    // The map name comes from the game itself ("44"), but it still goes
    // through the id rule so no name can reach another folder.
    common::MapIds ids;
    if (common::isSafeId(mapName))
        ids = common::readMapFile(
            common::dataPath(QStringLiteral("\\data\\maps\\") + mapName + QStringLiteral(".txt")));
    else
        qCDebug(lcMapLoad, "map name \"%s\" is no id: no file is read, every cell gets empty ids",
                qUtf8Printable(mapName.left(40)));
    world::session().Map.assign(std::move(ids));
}

void LoadMapIds(common::MapIds ids)
{
    world::session().Map.assign(std::move(ids));
}

} // namespace GSub
