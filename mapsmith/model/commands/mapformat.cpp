/*
 * Implements the plain map format by handing each call to the shared map-file routines. It accepts
 * every path, so it serves as the fallback.
 */
#include "commands/mapformat.h"

namespace mapsmith {

MapFormat::~MapFormat() = default;

// Ignores the path: any file that no other format takes ends up here.
bool PlainMapFormat::accepts(const QString&) const
{
    return true;
}

std::optional<common::GameError> PlainMapFormat::read(const QString& path, MapFileRead& read) const
{
    return readMapForEditor(path, read);
}

std::optional<common::GameError> PlainMapFormat::write(const QString& path, const common::MapIds& ids) const
{
    return common::writeMapFile(path, ids);
}

common::MapIds PlainMapFormat::held(const common::MapIds& ids) const
{
    // Exactly what reading the written bytes back gives.
    return common::readMapBytes(common::mapFileBytes(ids));
}

} // namespace mapsmith
