/*
 * Chooses a map format from the file name's suffix, then reads or writes a map in it. Text maps go
 * through the map-file reader and writer. Tmx and tmj/json maps are read whole, parsed as a Tiled
 * document and resolved with the map's folder; they are written from a plan built from the ids.
 * Each overload that takes only a path picks the format first, then forwards to the overload that
 * takes an explicit format.
 */
#include "common/mapformats.h"

#include "common/regularfile.h"
#include "common/tiled/mapping.h"
#include "common/tiled/tmj.h"
#include "common/tiled/tmx.h"

#include <QFile>
#include <QFileInfo>

namespace common {

std::optional<MapFormat> mapFormatForPath(const QString& path)
{
    // The suffix is compared in lower case and taken after the last dot: "Map.TXT" gives Text,
    // "a.b.json" gives Json, and a name with no dot gives nothing.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"txt")
        return MapFormat::Text;
    if (suffix == u"tmx")
        return MapFormat::Tmx;
    if (suffix == u"tmj" || suffix == u"json")
        return MapFormat::Json;
    return std::nullopt;
}

MapReading readMapAnyFormat(const QString& path, const MapReadOptions& options)
{
    const auto format = mapFormatForPath(path);
    if (!format) {
        MapReading reading;
        reading.error = QStringLiteral("不认识的文件类型：地图文件应以 .txt、.tmx、.tmj 或 .json 结尾");
        return reading;
    }
    return readMapAnyFormat(path, *format, options);
}

MapReading readMapAnyFormat(const QString& path, MapFormat format, const MapReadOptions& options)
{
    MapReading reading;
    if (format == MapFormat::Text) {
        // Only the first 900 fields are ever read, whatever the file's size.
        QFile file;
        if (!openRegularFile(file, path)) {
            reading.error = openFailureReason(path);
            return reading;
        }
        reading.ids = readMapDevice(&file);
        // The device error is checked only after all fields have been taken; ok is set only when
        // there was none.
        if (file.error() != QFileDevice::NoError) {
            reading.error = QStringLiteral("读取失败：%1").arg(file.errorString());
            return reading;
        }
        reading.ok = true;
        return reading;
    }
    // The size limit and any open, read or parse failure leave their message in reading.error, and
    // that reading is returned.
    const auto bytes = readRegularFile(path, tiled::MaxFileBytes, &reading.error);
    if (!bytes)
        return reading;
    const auto document = format == MapFormat::Tmx ? tiled::parseTmx(*bytes, &reading.error)
                                                   : tiled::parseTmj(*bytes, &reading.error);
    if (!document)
        return reading;
    return tiled::resolveDocument(*document, QFileInfo(path).absolutePath(), options);
}

QByteArray mapBytesInFormat(const MapIds& ids, MapFormat format, const QString& path, const QString& pictureFolder)
{
    switch (format) {
    case MapFormat::Text: return mapFileBytes(ids);
    case MapFormat::Tmx: return tiled::writeTmx(tiled::planMap(ids, path, pictureFolder));
    case MapFormat::Json: return tiled::writeTmj(tiled::planMap(ids, path, pictureFolder));
    }
    // Reached only for a value outside the enum.
    return {};
}

bool writeMapAnyFormat(const QString& path, const MapIds& ids, const QString& pictureFolder, QString* reason)
{
    const auto format = mapFormatForPath(path);
    if (!format) {
        if (reason)
            *reason = QStringLiteral("不认识的文件类型：地图文件应以 .txt、.tmx、.tmj 或 .json 结尾");
        return false;
    }
    return writeMapAnyFormat(path, *format, ids, pictureFolder, reason);
}

bool writeMapAnyFormat(const QString& path, MapFormat format, const MapIds& ids, const QString& pictureFolder,
                       QString* reason)
{
    // The given format wins over the path's suffix.
    return writeFileAtomically(path, mapBytesInFormat(ids, format, path, pictureFolder), reason);
}

} // namespace common
