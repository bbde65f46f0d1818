/*
 * Map reading and writing dispatched by format, chosen from the path's suffix: text goes through
 * the game's own field reader and writer, .tmx and .tmj/.json through the tiled parsers, resolver
 * and planners. Tiled input is bounded by tiled::MaxFileBytes before parsing, and every write
 * builds the whole file in memory first. idsAsStored and idsLostInFormat say which cell ids a
 * tiled file cannot hold.
 */
#include "formats/mapformats.h"

#include "common/core/regularfile.h"
#include "formats/tiled/mapping.h"
#include "formats/tiled/tmj.h"
#include "formats/tiled/tmx.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace common {

std::optional<MapFormat> mapFormatForPath(const QString& path)
{
    // Compared lowercased: "Map.TMX" is Tmx; a path with no suffix gives nothing.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"txt")
        return MapFormat::Text;
    if (suffix == u"tmx")
        return MapFormat::Tmx;
    if (suffix == u"tmj" || suffix == u"json")
        return MapFormat::Json;
    return std::nullopt;
}

namespace {
GameError unknownSuffix()
{
    return GameError(ErrBadFileFormat, QStringLiteral("不认识的文件类型：地图文件应以 .txt、.tmx、.tmj 或 .json 结尾"));
}
} // namespace

Result<MapReading> readMapAnyFormat(const QString& path, const MapReadOptions& options)
{
    const auto format = mapFormatForPath(path);
    if (!format) {
        // A folder or a missing file is named as what it is, whatever its name ends in.
        return QFileInfo(path).isFile() ? unknownSuffix() : openFailure(path);
    }
    return readMapAnyFormat(path, *format, options);
}

Result<MapReading> readMapAnyFormat(const QString& path, MapFormat format, const MapReadOptions& options)
{
    if (format == MapFormat::Text) {
        // Only the first 900 fields are ever read, whatever the file's size.
        QFile file;
        if (!openRegularFile(file, path))
            return openFailure(path);
        MapReading reading;
        reading.ids = readMapDevice(&file);
        // The file's error is checked after reading: ids read before a failed read are not
        // returned.
        if (file.error() != QFileDevice::NoError)
            return GameError(ErrDeviceIO, QStringLiteral("读取失败：%1").arg(file.errorString()));
        return reading;
    }
    // Tiled files are read whole, bounded by tiled::MaxFileBytes, and resolved against the file's
    // own folder.
    const auto bytes = readRegularFile(path, tiled::MaxFileBytes);
    if (!bytes)
        return bytes.error();
    return readMapBytesInFormat(*bytes, format, QFileInfo(path).absolutePath(), options);
}

Result<MapReading> readMapBytesInFormat(const QByteArray& bytes, MapFormat format, const QString& folder,
                                        const MapReadOptions& options)
{
    // Text bytes get no size check and no failure.
    if (format == MapFormat::Text) {
        MapReading reading;
        reading.ids = readMapBytes(bytes);
        return reading;
    }
    // The same bound a file read has, for bytes that came from elsewhere.
    if (bytes.size() > tiled::MaxFileBytes)
        return GameError(ErrBadFileFormat, QStringLiteral("文件太大（%1 字节，最多 %2 字节）")
                                               .arg(bytes.size())
                                               .arg(tiled::MaxFileBytes));
    // Json covers both .tmj and .json.
    auto document = format == MapFormat::Tmx ? tiled::parseTmx(bytes) : tiled::parseTmj(bytes);
    if (!document)
        return document.error();
    return tiled::resolveDocument(std::move(*document), folder, options);
}

MapIds idsAsStored(const MapIds& ids, MapFormat format)
{
    // Starts from the ids as a text file writes them; text keeps them all.
    MapIds out = idsAsWritten(ids);
    if (format == MapFormat::Text)
        return out;
    const auto hasControl = [](const QString& id) {
        return std::any_of(id.begin(), id.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    };
    // In a tiled file a control character clears a background id and turns a thing id into "0": a
    // thing id "a" followed by a tab becomes "0".
    for (int k = 0; k < MapCellCount; ++k) {
        if (hasControl(out.background[k]))
            out.background[k].clear();
        if (hasControl(out.thing[k]))
            out.thing[k] = QStringLiteral("0");
    }
    return out;
}

QStringList idsLostInFormat(const MapIds& ids, MapFormat format)
{
    // Compares written and stored ids cell by cell; each difference gives one line naming the
    // layer and the cell as column k % MapColumns, row k / MapColumns.
    const MapIds written = idsAsWritten(ids);
    const MapIds stored = idsAsStored(ids, format);
    QStringList lost;
    for (int k = 0; k < MapCellCount; ++k) {
        for (const auto& [layer, from, to] : {std::tuple{QStringLiteral("背景层"), &written.background, &stored.background},
                                              std::tuple{QStringLiteral("物体层"), &written.thing, &stored.thing}}) {
            if ((*from)[k] != (*to)[k])
                lost << QStringLiteral("%1位置 (%2, %3) 的编号含控制字符，无法写入，已写成空")
                            .arg(layer)
                            .arg(k % MapColumns)
                            .arg(k / MapColumns);
        }
    }
    return lost;
}

QByteArray mapBytesInFormat(const MapIds& ids, MapFormat format, const QString& path, const QString& pictureFolder,
                            TilesetPictures pictures)
{
    switch (format) {
    // Text needs no path or pictures; the tiled formats plan the map against the path and picture
    // folder first.
    case MapFormat::Text: return mapFileBytes(ids);
    case MapFormat::Tmx: return tiled::writeTmx(tiled::planMap(ids, path, pictureFolder, pictures));
    case MapFormat::Json: return tiled::writeTmj(tiled::planMap(ids, path, pictureFolder, pictures));
    }
    // Reached only for a value outside the three formats: empty bytes.
    return {};
}

std::optional<GameError> writeMapAnyFormat(const QString& path, const MapIds& ids, const QString& pictureFolder)
{
    // The suffix picks the format; pictures stay at the other overload's default.
    const auto format = mapFormatForPath(path);
    if (!format)
        return unknownSuffix();
    return writeMapAnyFormat(path, *format, ids, pictureFolder);
}

std::optional<GameError> writeMapAnyFormat(const QString& path, MapFormat format, const MapIds& ids,
                                           const QString& pictureFolder, TilesetPictures pictures)
{
    // The whole file is built in memory, then handed to writeFileAtomically in one piece.
    return writeFileAtomically(path, mapBytesInFormat(ids, format, path, pictureFolder, pictures));
}

} // namespace common
