#include "commands/tiledformat.h"

#include "common/core/paths.h"

namespace mapsmith {

TiledMapFormat::TiledMapFormat(common::MapFormat format)
    : m_format(format)
{
}

bool TiledMapFormat::accepts(const QString& path) const
{
    return common::mapFormatForPath(path) == m_format;
}

std::optional<common::GameError> TiledMapFormat::read(const QString& path, MapFileRead& read) const
{
    // A map of another size is refused as the converter refuses it without
    // --crop: cutting it to the canvas is the map maker's decision, and the
    // converter is the place to make it.
    common::Result<common::MapReading> reading = common::readMapAnyFormat(path, m_format);
    if (!reading) {
        const common::GameError& failure = reading.error();
        if (failure.number() != common::ErrMapSize)
            return failure;
        return common::GameError(failure.number(),
                                 failure.description()
                                     + QStringLiteral("（mapsmith --convert 输入 输出 --crop 可取它左上角的 25 × 18 个格子）"));
    }
    read.ids = reading->ids;
    read.findings = std::move(reading->findings);
    read.plainText = false;
    read.foreignCells = reading->foreignCells;
    return std::nullopt;
}

std::optional<common::GameError> TiledMapFormat::write(const QString& path, const common::MapIds& ids) const
{
    // The tiles name the pictures of the editor's own folders, relative to
    // where the map is put, so the peer editor shows what this one shows.
    return common::writeMapAnyFormat(path, m_format, ids, common::programFolder());
}

common::MapIds TiledMapFormat::held(const common::MapIds& ids) const
{
    return common::idsAsStored(ids, m_format);
}

} // namespace mapsmith
