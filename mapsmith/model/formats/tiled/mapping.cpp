#include "formats/tiled/mapping.h"

#include "formats/foreignid.h"
#include "common/core/paths.h"
#include "common/core/regularfile.h"
#include "formats/tiled/layerdata.h"
#include "formats/tiled/tmj.h"
#include "formats/tiled/tmx.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace common::tiled {

namespace {

// Picture ids in the order a palette shows them: by their number (1, 2, 10;
// -1, -2, -10), anything that is no id after them by its text.
bool idBefore(const QString& a, const QString& b)
{
    // Picture ids sort before anything that is no id.
    const bool safeA = isSafeId(a);
    const bool safeB = isSafeId(b);
    if (safeA != safeB)
        return safeA;
    if (safeA) {
        const int numberA = a.toInt();
        const int numberB = b.toInt();
        if (std::abs(numberA) != std::abs(numberB))
            return std::abs(numberA) < std::abs(numberB);
        // When the magnitudes are equal, the positive id comes first, so "2" sorts before "-2".
        if (numberA != numberB)
            return numberA > numberB;
    }
    // Reached for two non-ids, and for ids whose number is equal but whose text differs.
    return a < b;
}

// The ids of the pictures a palette shows: 1 to its count ("1", "2", ... for
// backgrounds, "-1", "-2", ... for things) whose file is there.
std::vector<QString> paletteIds(const QString& pictures, QStringView extension, int sign)
{
    std::vector<QString> ids;
    // A palette whose count cannot be found gives no ids.
    const int count = paletteCount(pictures).value_or(0);
    const QDir folder(pictures);
    for (int k = 1; k <= count; ++k) {
        const QString id = QString::number(sign * k);
        // Numbers whose file is missing are skipped: a count of 5 without 3.jpg gives "1", "2",
        // "4", "5".
        if (folder.exists(id + extension.toString()))
            ids.push_back(id);
    }
    return ids;
}

PlannedTileset planLayer(const QString& name, const std::array<QString, MapCellCount>& ids, const QString& empty,
                         const QDir& outDir, const QString& pictures, QStringView extension,
                         std::vector<QString> distinct, std::vector<quint32>& gids, qint64 firstGid)
{
    // `distinct` comes in holding the palette ids, or nothing for TilesetPictures::Used. The map's
    // non-empty ids are added to it, then it is sorted and deduplicated, so an id found in both
    // becomes one tile. A tile's local id is its place in that order, and a cell's gid is firstGid
    // plus that place, or 0 when the cell is empty. Example: tiles "1" and "2" with firstGid 1
    // give a cell holding "2" the gid 2.
    PlannedTileset set;
    set.name = name;
    set.firstGid = firstGid;
    for (const QString& id : ids) {
        if (id != empty)
            distinct.push_back(id);
    }
    std::sort(distinct.begin(), distinct.end(), idBefore);
    // Sorting with idBefore puts equal strings next to each other, which is what std::unique needs
    // to drop the repeats.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    QHash<QString, quint32> local;
    for (const QString& id : distinct) {
        local.insert(id, quint32(set.tiles.size()));
        // An id that is no picture id names no file; its tile keeps the id alone.
        const QString image = isSafeId(id)
                                  ? outDir.relativeFilePath(pictures + id + extension.toString())
                                  : QString();
        set.tiles.push_back({id, image});
    }
    gids.resize(MapCellCount);
    for (int k = 0; k < MapCellCount; ++k)
        gids[std::size_t(k)] = ids[k] == empty ? 0 : quint32(firstGid) + local.value(ids[k]);
    return set;
}

QString position(qint64 column, qint64 row)
{
    return QStringLiteral("(%1, %2)").arg(column).arg(row);
}

// An id both the text format and the peer formats can keep.
bool isUsableId(const QString& id)
{
    // Empty ids and ids holding control characters (below 0x20, or 0x7f) are refused.
    return !id.isEmpty() && fitsMapField(id)
           && std::none_of(id.begin(), id.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// The id a tile gives: its `id` property, else its image's file name when
// that is a picture id ("pic/12.jpg" gives "12", "thi/-3.gif" gives "-3").
std::optional<QString> tileId(const Tile& tile)
{
    // When the `id` property is there but unusable, the tile gives no id, and its file name is not
    // tried.
    if (tile.idProperty)
        return isUsableId(*tile.idProperty) ? tile.idProperty : std::nullopt;
    const QString base = QFileInfo(tile.image).completeBaseName();
    if (!tile.image.isEmpty() && isSafeId(base))
        return base;
    return std::nullopt;
}

struct TilesetLoader {
    QString mapFolder;
    QHash<QString, Tileset> cache;

    Result<Tileset> load(const QString& source)
    {
        // The cache is keyed by the cleaned absolute path, so tilesets reached through different
        // relative paths to the same file are read once.
        const QString path = QDir::cleanPath(QDir(mapFolder).absoluteFilePath(source));
        if (const auto found = cache.constFind(path); found != cache.constEnd())
            return *found;
        const auto bytes = readRegularFile(path, MaxFileBytes);
        if (!bytes)
            return GameError(bytes.error().number(),
                             QStringLiteral("图块集文件“%1”无法读取：%2").arg(source, bytes.error().description()));
        // XML or JSON by the content rather than the suffix.
        const QByteArray start = bytes->trimmed().left(1);
        const auto tileset = start == "<" ? parseTsx(*bytes) : parseTsj(*bytes);
        if (!tileset)
            return GameError(tileset.error().number(),
                             QStringLiteral("图块集文件“%1”有误：%2").arg(source, tileset.error().description()));
        cache.insert(path, *tileset);
        // The folder is set to the tileset file's folder, so that the image paths inside the
        // tileset resolve from there.
        cache[path].folder = QFileInfo(path).absolutePath();
        // Returns a copy: resolveDocument sets firstGid on its own copy, and the cached entry
        // stays unchanged.
        return cache.value(path);
    }
};

// What a foreign tile is cut from: a collection's own picture, or its cell
// of a single-image tileset's sheet. None when the tileset names no picture.
std::optional<ForeignTile> foreignTile(const Tileset& tileset, qint64 localId, bool background)
{
    ForeignTile foreign;
    foreign.background = background;
    foreign.tileset = tileset.name;
    foreign.localId = localId;
    const auto tile = tileset.tiles.constFind(localId);
    // The properties are copied even when the picture is cut from a sheet.
    if (tile != tileset.tiles.constEnd())
        foreign.properties = tile->properties;
    const QDir folder(tileset.folder);
    // A collection tile's own image takes precedence over the sheet.
    if (tile != tileset.tiles.constEnd() && !tile->image.isEmpty()) {
        foreign.imageFile = QDir::cleanPath(folder.absoluteFilePath(tile->image));
        return foreign;
    }
    const TileSheet& sheet = tileset.sheet;
    if (sheet.image.isEmpty() || sheet.tileWidth <= 0 || sheet.tileHeight <= 0)
        return std::nullopt;
    const qint64 step = sheet.tileWidth + sheet.spacing;
    const qint64 columns = sheet.columns > 0 ? sheet.columns
                                             : std::max<qint64>(1, (sheet.imageWidth - 2 * sheet.margin + sheet.spacing) / step);
    // Example, with those numbers: local id 5 falls in column 1 and row 2, so left = 2 + 33 = 35
    // and top = 2 + 2 × (tile height + 1).
    const qint64 left = sheet.margin + localId % columns * step;
    const qint64 top = sheet.margin + localId / columns * (sheet.tileHeight + sheet.spacing);
    // Beyond any picture that could be read: the tile names no pixels.
    if (left > MaxFileBytes || top > MaxFileBytes)
        return std::nullopt;
    foreign.imageFile = QDir::cleanPath(folder.absoluteFilePath(sheet.image));
    foreign.rect = QRect(int(left), int(top), int(sheet.tileWidth), int(sheet.tileHeight));
    return foreign;
}

// Content the map cannot be read from.
GameError failure(const QString& why)
{
    return GameError(ErrBadFileFormat, why);
}

} // namespace

Plan planMap(const MapIds& given, const QString& outPath, const QString& pictureFolder, TilesetPictures pictures)
{
    // Reduced first so that control characters are already gone (a background becomes empty, a
    // thing "0") before tiles are planned.
    const MapIds ids = idsAsStored(given, MapFormat::Tmx);
    const QDir outDir = QFileInfo(outPath).absoluteDir();
    // An absolute picture folder, so that relativeFilePath from the output folder gives a usable
    // path.
    const QString folder = QDir(pictureFolder).absolutePath();
    const QString pic = folder + QStringLiteral("/pic/");
    const QString thi = folder + QStringLiteral("/thi/");
    const bool palettes = pictures == TilesetPictures::Palettes;
    Plan plan;
    plan.background = planLayer(BackgroundName.toString(), ids.background, QString(), outDir, pic, u".jpg",
                                palettes ? paletteIds(pic, u".jpg", 1) : std::vector<QString>{}, plan.backgroundGids,
                                1);
    plan.things = planLayer(ThingsName.toString(), ids.thing, QStringLiteral("0"), outDir, thi, u".gif",
                            palettes ? paletteIds(thi, u".gif", -1) : std::vector<QString>{}, plan.thingGids,
                            1 + qint64(plan.background.tiles.size()));
    return plan;
}

Result<MapReading> resolveDocument(Document doc, const QString& mapFolder, const MapReadOptions& options)
{
    // An empty orientation is accepted as orthogonal.
    if (!doc.orientation.isEmpty() && doc.orientation != u"orthogonal")
        return failure(QStringLiteral("地图是“%1”方向的，只能转换直角（orthogonal）地图").arg(doc.orientation));
    if (doc.infinite)
        return failure(QStringLiteral("这是无限地图：请先在地图编辑器里把它改成固定大小"));
    if (doc.width <= 0 || doc.height <= 0)
        return failure(QStringLiteral("地图大小无效（%1 × %2）").arg(doc.width).arg(doc.height));
    // The cell count is bounded here, before any layer is decoded.
    if (doc.width * doc.height > MaxLayerCells)
        return failure(QStringLiteral("地图太大（%1 × %2）").arg(doc.width).arg(doc.height));
    if ((doc.width != MapColumns || doc.height != MapRows) && !options.crop)
        return GameError(ErrMapSize, QStringLiteral("地图大小是 %1 × %2，不是 %3 × %4")
                                         .arg(doc.width)
                                         .arg(doc.height)
                                         .arg(MapColumns)
                                         .arg(MapRows));

    TilesetLoader loader{mapFolder, {}};
    for (Tileset& tileset : doc.tilesets) {
        // Tilesets inside the map resolve their images from the map's folder. An external tileset
        // is replaced by the one loaded from its file, which keeps the map's firstGid.
        if (tileset.source.isEmpty()) {
            tileset.folder = mapFolder;
            continue;
        }
        auto loaded = loader.load(tileset.source);
        if (!loaded)
            return loaded.error();
        loaded->firstGid = tileset.firstGid;
        tileset = std::move(*loaded);
    }
    // Sorted by first gid, so that the owner search below can take the last tileset whose first
    // gid is not above the gid.
    std::sort(doc.tilesets.begin(), doc.tilesets.end(),
              [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });

    MapReading reading;
    reading.findings = doc.skipped;

    // The layers that can be read; zstd is not among the compressions here.
    std::vector<const Layer*> usable;
    for (const Layer& layer : doc.tileLayers) {
        // A zstd layer is a finding, not a failure, and it is not counted as usable.
        if (layer.data.compression == u"zstd") {
            reading.findings << QStringLiteral("图层“%1”用 zstd 压缩，无法读取，已跳过").arg(layer.name);
            continue;
        }
        usable.push_back(&layer);
    }
    if (usable.empty())
        return failure(QStringLiteral("地图里没有可读的图块层"));
    const auto named = [&usable](QStringView name) -> const Layer* {
        for (const Layer* layer : usable) {
            if (layer->name == name)
                return layer;
        }
        return nullptr;
    };
    const Layer* background = named(BackgroundName);
    const Layer* things = named(ThingsName);
    // Both names are needed. If either is missing, the first two usable layers are taken by
    // position, even when one of them carries a matching name.
    if (!background || !things) {
        background = usable[0];
        things = usable.size() > 1 ? usable[1] : nullptr;
        if (things)
            reading.findings << QStringLiteral("没有名为“background”和“things”的图层：用前两个图块层，“%1”作背景层，“%2”作物体层")
                                    .arg(background->name, things->name);
        else
            reading.findings << QStringLiteral("只有一个图块层“%1”：用作背景层，物体层全空").arg(background->name);
    }
    for (const Layer* layer : usable) {
        if (layer != background && layer != things)
            reading.findings << QStringLiteral("图块层“%1”已跳过").arg(layer->name);
    }

    // A fresh canvas under what the map gives: only a cropped smaller map shows it.
    for (int k = 0; k < MapCellCount; ++k) {
        reading.ids.background[k] = QStringLiteral("2");
        reading.ids.thing[k] = QStringLiteral("0");
    }
    qint64 flipped = 0;
    QStringList unmapped;
    qint64 unmappedCount = 0;
    for (const Layer* layer : {background, things}) {
        const bool isBackground = layer == background;
        // By layer: a foreign tile becomes a background on one, a thing on the other.
        QHash<quint32, std::optional<QString>> idOfGid;
        const QString empty = isBackground ? QString() : QStringLiteral("0");
        auto& ids = isBackground ? reading.ids.background : reading.ids.thing;
        // A missing things layer leaves every thing as "0".
        if (!layer) {
            ids.fill(empty);
            continue;
        }
        if (layer->width != doc.width || layer->height != doc.height)
            return failure(QStringLiteral("图层“%1”的大小 %2 × %3 与地图的 %4 × %5 不同")
                               .arg(layer->name)
                               .arg(layer->width)
                               .arg(layer->height)
                               .arg(doc.width)
                               .arg(doc.height));
        // The whole layer is decoded at its full size before any crop.
        const auto gids = decodeLayerData(layer->data, layer->width * layer->height);
        if (!gids)
            return GameError(gids.error().number(),
                             QStringLiteral("图层“%1”：%2").arg(layer->name, gids.error().description()));
        // Cropping reads the gids with the map's own row stride but writes with a stride of 25.
        // Example: on a 30-wide map, row 1 column 0 is gid index 30 and cell 25. A smaller map
        // only overwrites its own area of the canvas.
        const qint64 rows = std::min<qint64>(doc.height, MapRows);
        const qint64 columns = std::min<qint64>(doc.width, MapColumns);
        for (qint64 row = 0; row < rows; ++row) {
            for (qint64 column = 0; column < columns; ++column) {
                quint32 gid = (*gids)[std::size_t(row * doc.width + column)];
                const int k = int(row * MapColumns + column);
                // The flip and rotation bits are dropped, and each such cell is counted once.
                if (gid & FlipBits) {
                    ++flipped;
                    gid &= ~FlipBits;
                }
                if (gid == 0) {
                    ids[k] = empty;
                    continue;
                }
                // The result is remembered per gid for each layer, even when it is none, so
                // options.foreignTile is asked at most once per tile and layer.
                auto known = idOfGid.constFind(gid);
                if (known == idOfGid.constEnd()) {
                    // The tileset with the largest first gid not above it.
                    const Tileset* owner = nullptr;
                    for (const Tileset& tileset : doc.tilesets) {
                        if (tileset.firstGid <= qint64(gid))
                            owner = &tileset;
                    }
                    // A gid below every first gid, or past its tileset's tile count, fails the
                    // whole read.
                    if (!owner || qint64(gid) - owner->firstGid >= owner->tileCount)
                        return failure(QStringLiteral("位置 %1 的图块编号 %2 不属于任何图块集")
                                           .arg(position(column, row))
                                           .arg(gid));
                    const qint64 localId = qint64(gid) - owner->firstGid;
                    const auto tile = owner->tiles.constFind(localId);
                    // A local id that has no entry in the tiles hash gives no id of its own, but
                    // the foreign-tile path may still supply one.
                    std::optional<QString> id = tile == owner->tiles.constEnd() ? std::nullopt : tileId(*tile);
                    if (!id && options.foreignTile) {
                        if (const auto foreign = foreignTile(*owner, localId, isBackground))
                            id = options.foreignTile(*foreign);
                    }
                    known = idOfGid.insert(gid, id);
                }
                if (*known) {
                    // Named once in a tileset, an id is written again for
                    // every cell that uses it: a huge one is refused here.
                    if (const auto problem = (*known)->size() > MaxIdChars ? foreignIdProblem(**known) : std::nullopt)
                        return failure(QStringLiteral("位置 %1 的图块：%2").arg(position(column, row), *problem));
                    ids[k] = **known;
                    continue;
                }
                // The cell stays empty and is counted; only the first 20 such cells get a line of
                // their own.
                ids[k] = empty;
                ++reading.foreignCells;
                if (++unmappedCount <= 20)
                    unmapped << QStringLiteral("%1位置 %2 的图块（编号 %3）没有对应的地图编号：既没有 id 属性，图片文件名也不是编号")
                                    .arg(isBackground ? QStringLiteral("背景层") : QStringLiteral("物体层"),
                                         position(column, row))
                                    .arg(gid);
            }
        }
    }
    if (flipped > 0)
        reading.findings << QStringLiteral("%1 格的图块带翻转或旋转，已去掉").arg(flipped);
    reading.findings << unmapped;
    // The rest are summed up in one line: 25 unmapped cells give 20 lines, then one line for the
    // other 5.
    if (unmappedCount > unmapped.size())
        reading.findings << QStringLiteral("……另有 %1 格的图块没有对应的地图编号").arg(unmappedCount - unmapped.size());
    return reading;
}

} // namespace common::tiled
