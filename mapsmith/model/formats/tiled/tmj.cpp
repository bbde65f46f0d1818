/*
 * Reads the peer editor's JSON maps and tilesets into a Document or Tileset, and writes a Plan
 * back out as a JSON map. parseTmj and parseTsj first go through parseObject, then pass one
 * JsonInput to the readers. JsonInput records only the first failure, so each entry point checks
 * it once at the end and turns its message into ErrBadFileFormat. Map layers are read by
 * readLayers and embedded tilesets by readTilesetBody; a tileset that names a source keeps only
 * firstGid and source here. writeTmj emits the plan's two tilesets and two layers at the fixed map
 * size.
 */
#include "formats/tiled/tmj.h"

#include "common/core/mapfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace common::tiled {

namespace {

// Upper bound for any pixel size or count along one side (widths, heights, margin, spacing,
// columns).
constexpr qint64 MaxSide = 1 << 24;
// Upper bound for tile ids, tile counts and firstgid values read here.
constexpr qint64 MaxGid = 0x0FFFFFFF;

// Reading stops at the first failure; later reads then give fallbacks.
struct JsonInput {
    // Empty until the first failure; whether it is empty is the whole failed state.
    QString error;

    bool failed() const { return !error.isEmpty(); }
    void fail(const QString& message)
    {
        // Only the first message is kept, so the report names the earliest problem and not one
        // caused by a fallback used after it.
        if (error.isEmpty())
            error = message;
    }

    // A whole number member; `fallback` when absent, a failure when it is no
    // whole number in [low, high].
    qint64 number(const QJsonObject& object, const QString& key, qint64 fallback, qint64 low, qint64 high)
    {
        const QJsonValue value = object.value(key);
        // Absent and null both count as unset, so "width": null gives the fallback and not a
        // failure.
        if (value.isUndefined() || value.isNull())
            return fallback;
        // A non-number yields NaN, which fails the finiteness test below as well as the isDouble
        // test.
        const double number = value.toDouble(std::nan(""));
        // For width with low 0 and high MaxSide: 32 passes, 32.5 fails as not whole, -1 fails as
        // below low, and "32" fails as a string.
        if (!value.isDouble() || !std::isfinite(number) || number != std::floor(number) || number < double(low)
            || number > double(high)) {
            // The message shows a number with up to 15 significant digits, a string quoted and cut
            // to 40 characters, and anything else as a fixed phrase.
            const QString shown = value.isDouble()   ? QString::number(value.toDouble(), 'g', 15)
                                  : value.isString() ? QStringLiteral("\"%1\"").arg(value.toString().left(40))
                                                     : QStringLiteral("（不是数字）");
            fail(QStringLiteral("“%1”的值 %2 不是 %3 到 %4 之间的整数")
                     .arg(key, shown)
                     .arg(low)
                     .arg(high));
            // The fallback is returned even on failure so callers can keep filling their structs;
            // only the recorded error tells the two cases apart.
            return fallback;
        }
        // The cast is exact because the value is whole and lies within [low, high].
        return qint64(number);
    }
};

// A property's value as text: strings as they are, whole numbers in decimal.
std::optional<QString> propertyText(const QJsonValue& value)
{
    // Strings are kept exactly as written, including empty ones.
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The magnitude is kept below 1e15 so the double holds the integer exactly and the cast
        // cannot overflow: 7.0 gives "7", while 7.5 and 1e20 give nothing.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
    }
    // Fractions, booleans, null, arrays and objects have no text here.
    return std::nullopt;
}

// A tile's properties: the `id` property, and every property's value as
// text (booleans as "true" or "false").
void readProperties(const QJsonValue& properties, Tile& tile)
{
    // Booleans become "true" or "false" in the properties map, but idProperty uses propertyText
    // alone, so a boolean id property leaves idProperty empty.
    const auto take = [&tile](const QString& name, const QJsonValue& value) {
        const QString text = value.isBool() ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                            : propertyText(value).value_or(QString());
        if (name == u"id")
            tile.idProperty = propertyText(value).value_or(QString());
        tile.properties.insert(name, text);
    };
    // The current form is an array of {name, value} objects. An entry that is not an object gives
    // an empty name and an empty text.
    if (properties.isArray()) {
        for (const QJsonValue& property : properties.toArray()) {
            const QJsonObject object = property.toObject();
            take(object.value(QStringLiteral("name")).toString(), object.value(QStringLiteral("value")));
        }
    } else if (properties.isObject()) {
        // The older form: a plain object of names and values.
        const QJsonObject object = properties.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            take(it.key(), it.value());
    }
}

// Fills a Tileset from the members shared by an embedded map entry and a .tsj file. Each tile is
// keyed by its local id in tileset.tiles.
void readTilesetBody(JsonInput& in, const QJsonObject& object, Tileset& tileset)
{
    tileset.name = object.value(QStringLiteral("name")).toString();
    // A missing tilecount starts at 0 and is raised at the end to cover the tile ids that were
    // read.
    tileset.tileCount = in.number(object, QStringLiteral("tilecount"), 0, 0, MaxGid);
    TileSheet& sheet = tileset.sheet;
    sheet.image = object.value(QStringLiteral("image")).toString();
    sheet.imageWidth = in.number(object, QStringLiteral("imagewidth"), 0, 0, MaxSide);
    sheet.tileWidth = in.number(object, QStringLiteral("tilewidth"), 0, 0, MaxSide);
    sheet.tileHeight = in.number(object, QStringLiteral("tileheight"), 0, 0, MaxSide);
    sheet.margin = in.number(object, QStringLiteral("margin"), 0, 0, MaxSide);
    sheet.spacing = in.number(object, QStringLiteral("spacing"), 0, 0, MaxSide);
    sheet.columns = in.number(object, QStringLiteral("columns"), 0, 0, MaxSide);
    qint64 largest = -1;
    const QJsonValue tiles = object.value(QStringLiteral("tiles"));
    // A missing tiles member is accepted, and the loop then sees an empty array. Any other
    // non-array value is a failure.
    if (!tiles.isUndefined() && !tiles.isArray()) {
        in.fail(QStringLiteral("图块集“%1”的 tiles 不是数组").arg(tileset.name));
        return;
    }
    for (const QJsonValue& value : tiles.toArray()) {
        const QJsonObject entry = value.toObject();
        // A fallback of -1 marks a missing id, because the allowed range [0, MaxGid] never
        // produces it.
        const qint64 id = in.number(entry, QStringLiteral("id"), -1, 0, MaxGid);
        // A malformed id has already failed and returned -1, so reading stops here instead of
        // going on to later tiles.
        if (in.failed())
            return;
        if (id < 0) {
            in.fail(QStringLiteral("图块集“%1”里有没有 id 的图块").arg(tileset.name));
            return;
        }
        Tile tile;
        readProperties(entry.value(QStringLiteral("properties")), tile);
        tile.image = entry.value(QStringLiteral("image")).toString();
        largest = std::max(largest, id);
        tileset.tiles.insert(id, tile);
    }
    // For example, tilecount 4 with a tile id 9 gives 10. With no tiles, largest stays -1 and the
    // count is unchanged.
    tileset.tileCount = std::max(tileset.tileCount, largest + 1);
}

// Non-tile layers are noted only by kind and name in doc.skipped. Tile layers keep their raw data
// for later decoding, in file order.
void readLayers(JsonInput& in, const QJsonArray& layers, Document& doc)
{
    for (const QJsonValue& value : layers) {
        const QJsonObject object = value.toObject();
        const QString type = object.value(QStringLiteral("type")).toString();
        const QString name = object.value(QStringLiteral("name")).toString();
        if (type != u"tilelayer") {
            const QString kind = type == u"objectgroup" ? QStringLiteral("对象层")
                                 : type == u"imagelayer" ? QStringLiteral("图像层")
                                 : type == u"group"      ? QStringLiteral("图层组")
                                                         : QStringLiteral("图层");
            doc.skipped << QStringLiteral("%1“%2”已跳过").arg(kind, name);
            continue;
        }
        Layer layer;
        layer.name = name;
        // A layer without its own size takes the map's, so doc.width and doc.height must be read
        // before this is called.
        layer.width = in.number(object, QStringLiteral("width"), doc.width, 0, MaxSide);
        layer.height = in.number(object, QStringLiteral("height"), doc.height, 0, MaxSide);
        LayerData& data = layer.data;
        data.encoding = object.value(QStringLiteral("encoding")).toString();
        data.compression = object.value(QStringLiteral("compression")).toString();
        // The mere presence of a chunks member marks the layer as chunked, whatever it contains.
        data.chunked = object.contains(QStringLiteral("chunks"));
        const QJsonValue given = object.value(QStringLiteral("data"));
        if (data.encoding == u"csv")
            data.encoding.clear(); // in JSON "csv" means a plain array
        if (data.chunked) {
            // An infinite map's layer: its chunks are not read.
        } else if (given.isString()) {
            // Encoded data is kept as undecoded Latin-1 bytes, and a string with no encoding is
            // taken as base64.
            data.text = given.toString().toLatin1();
            if (data.encoding.isEmpty())
                data.encoding = QStringLiteral("base64");
        } else if (given.isArray()) {
            // An array must carry no encoding (csv was cleared above), so an array that claims
            // base64 is refused.
            if (!data.encoding.isEmpty()) {
                in.fail(QStringLiteral("图层“%1”的数据是数组，却标明编码 %2").arg(name, data.encoding));
                return;
            }
            // Kept up to one past the layer's size: that already says "longer".
            const qint64 cells = std::min(layer.width * layer.height, MaxLayerCells);
            const QJsonArray array = given.toArray();
            // The reservation is bounded the same way, so a huge array cannot force a huge
            // allocation.
            data.values.reserve(std::size_t(std::min(qint64(array.size()), cells + 1)));
            for (const QJsonValue& gid : array) {
                if (qint64(data.values.size()) > cells)
                    break;
                const double number = gid.toDouble(-1);
                // Any whole value in the unsigned 32-bit range is accepted, so high bits in a gid
                // reach later resolution intact.
                if (!gid.isDouble() || number < 0 || number > 4294967295.0 || number != std::floor(number)) {
                    in.fail(QStringLiteral("图层“%1”的数据里有不是图块编号的值").arg(name));
                    return;
                }
                data.values.push_back(quint32(number));
            }
        } else {
            // Here data is missing, null, a number or an object, and there are no chunks.
            in.fail(QStringLiteral("图层“%1”没有数据").arg(name));
            return;
        }
        doc.tileLayers.push_back(std::move(layer));
    }
}

// Shared by both parsers: any syntax error or a non-object top level becomes ErrBadFileFormat.
Result<QJsonObject> parseObject(const QByteArray& bytes)
{
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return GameError(ErrBadFileFormat, QStringLiteral("JSON 格式错误（第 %1 字节）：%2")
                                               .arg(parseError.offset)
                                               .arg(parseError.errorString()));
    if (!json.isObject())
        return GameError(ErrBadFileFormat, QStringLiteral("JSON 文档不是一个对象"));
    return json.object();
}

} // namespace

Result<Document> parseTmj(const QByteArray& bytes)
{
    const auto object = parseObject(bytes);
    if (!object)
        return object.error();
    // A map without a type member is accepted. Only a different type is refused, such as a tileset
    // file opened as a map.
    const QString type = object->value(QStringLiteral("type")).toString();
    if (object->contains(QStringLiteral("type")) && type != u"map")
        return GameError(ErrBadFileFormat, QStringLiteral("JSON 文档的类型是“%1”，不是地图").arg(type));
    JsonInput in;
    Document doc;
    doc.orientation = object->value(QStringLiteral("orientation")).toString();
    doc.width = in.number(*object, QStringLiteral("width"), 0, 0, MaxSide);
    doc.height = in.number(*object, QStringLiteral("height"), 0, 0, MaxSide);
    doc.infinite = object->value(QStringLiteral("infinite")).toBool(false);
    // Layers are read before tilesets, whatever their order in the file. A missing layers member
    // reads as an empty array.
    readLayers(in, object->value(QStringLiteral("layers")).toArray(), doc);
    for (const QJsonValue& value : object->value(QStringLiteral("tilesets")).toArray()) {
        // Stops at the first failure, whether it came from the layers or from an earlier tileset.
        if (in.failed())
            break;
        const QJsonObject entry = value.toObject();
        Tileset tileset;
        // An absent firstgid gives 0 and fails just below. An out-of-range value has already
        // failed inside number(), and its message is the one kept.
        tileset.firstGid = in.number(entry, QStringLiteral("firstgid"), 0, 1, MaxGid);
        if (tileset.firstGid == 0)
            in.fail(QStringLiteral("图块集没有 firstgid"));
        tileset.source = entry.value(QStringLiteral("source")).toString();
        // Only embedded tilesets are read here. An external one keeps just firstGid and source.
        if (tileset.source.isEmpty())
            readTilesetBody(in, entry, tileset);
        doc.tilesets.push_back(std::move(tileset));
    }
    if (in.failed())
        return GameError(ErrBadFileFormat, in.error);
    return doc;
}

// The whole top-level object is taken as the tileset body, with no type check.
Result<Tileset> parseTsj(const QByteArray& bytes)
{
    const auto object = parseObject(bytes);
    if (!object)
        return object.error();
    JsonInput in;
    Tileset tileset;
    readTilesetBody(in, *object, tileset);
    if (in.failed())
        return GameError(ErrBadFileFormat, in.error);
    return tileset;
}

// Each planned tile's index becomes its local id and carries its game id as a string property
// named id, which readProperties returns as idProperty. A tile with an image gets a
// CellPixels-square picture; a tile without one gets no image member.
QByteArray writeTmj(const Plan& plan)
{
    QJsonArray tilesets;
    for (const PlannedTileset* set : {&plan.background, &plan.things}) {
        QJsonArray tiles;
        for (std::size_t i = 0; i < set->tiles.size(); ++i) {
            const PlannedTile& tile = set->tiles[i];
            QJsonObject entry{
                {QStringLiteral("id"), qint64(i)},
                {QStringLiteral("properties"),
                 QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("id")},
                                        {QStringLiteral("type"), QStringLiteral("string")},
                                        {QStringLiteral("value"), tile.id}}}},
            };
            if (!tile.image.isEmpty()) {
                entry.insert(QStringLiteral("image"), tile.image);
                entry.insert(QStringLiteral("imagewidth"), CellPixels);
                entry.insert(QStringLiteral("imageheight"), CellPixels);
            }
            tiles.append(entry);
        }
        // With columns 0 and no sheet image on the tileset, each tile's picture comes from its own
        // image member.
        tilesets.append(QJsonObject{
            {QStringLiteral("firstgid"), set->firstGid},
            {QStringLiteral("name"), set->name},
            {QStringLiteral("tilewidth"), CellPixels},
            {QStringLiteral("tileheight"), CellPixels},
            {QStringLiteral("tilecount"), qint64(set->tiles.size())},
            {QStringLiteral("columns"), 0},
            {QStringLiteral("margin"), 0},
            {QStringLiteral("spacing"), 0},
            {QStringLiteral("grid"), QJsonObject{{QStringLiteral("orientation"), QStringLiteral("orthogonal")},
                                                 {QStringLiteral("width"), 1},
                                                 {QStringLiteral("height"), 1}}},
            {QStringLiteral("tiles"), tiles},
        });
    }
    QJsonArray layers;
    int layerId = 1;
    // The background layer gets id 1 and the things layer id 2, in the same order as the tilesets
    // above.
    for (const auto& [name, gids] : {std::pair{&plan.background.name, &plan.backgroundGids},
                                     std::pair{&plan.things.name, &plan.thingGids}}) {
        QJsonArray data;
        // The plan's gid vectors are written as given: MapColumns times MapRows values, row by
        // row.
        for (const quint32 gid : *gids)
            data.append(qint64(gid));
        layers.append(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("tilelayer")},
            {QStringLiteral("id"), layerId++},
            {QStringLiteral("name"), *name},
            {QStringLiteral("width"), MapColumns},
            {QStringLiteral("height"), MapRows},
            {QStringLiteral("x"), 0},
            {QStringLiteral("y"), 0},
            {QStringLiteral("opacity"), 1},
            {QStringLiteral("visible"), true},
            {QStringLiteral("data"), data},
        });
    }
    // nextlayerid 3 follows the two layer ids 1 and 2 written above.
    const QJsonObject map{
        {QStringLiteral("type"), QStringLiteral("map")},
        {QStringLiteral("version"), QStringLiteral("1.10")},
        {QStringLiteral("orientation"), QStringLiteral("orthogonal")},
        {QStringLiteral("renderorder"), QStringLiteral("right-down")},
        {QStringLiteral("width"), MapColumns},
        {QStringLiteral("height"), MapRows},
        {QStringLiteral("tilewidth"), CellPixels},
        {QStringLiteral("tileheight"), CellPixels},
        {QStringLiteral("infinite"), false},
        {QStringLiteral("compressionlevel"), -1},
        {QStringLiteral("nextlayerid"), 3},
        {QStringLiteral("nextobjectid"), 1},
        {QStringLiteral("layers"), layers},
        {QStringLiteral("tilesets"), tilesets},
    };
    return QJsonDocument(map).toJson(QJsonDocument::Indented);
}

} // namespace common::tiled
