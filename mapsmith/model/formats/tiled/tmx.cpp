/*
 * Reads the peer editor's XML maps and tilesets into the same Document and Tileset that the JSON
 * reader fills, and writes a Plan back as an XML map. All reading goes through XmlInput, which
 * wraps QXmlStreamReader and keeps only the first failure. After a failure every later token comes
 * back as Invalid, so the nested loops in parseTmx, readTilesetBody, readProperties and readData
 * all wind down. When nothing has failed, each reader starts on its element's start tag and
 * returns after consuming that element's end tag, which keeps the caller's child() loop in step.
 * writeTmx writes the same content as writeTmj, with layer data as CSV rows.
 */
#include "formats/tiled/tmx.h"

#include "common/core/mapfile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace common::tiled {

namespace {

// A pull reader over the document that stops at the first thing it refuses.
// Every token goes through next(), so a DTD or an entity reference anywhere
// ends the reading before anything could be expanded.
class XmlInput {
public:
    explicit XmlInput(const QByteArray& bytes) : m_xml(bytes) { }

    // Failure is simply a non-empty message; there is no separate flag.
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    void fail(const QString& message)
    {
        // Only the first message is kept, so later refusals caused by the stop do not replace it.
        if (m_error.isEmpty())
            m_error = message;
    }

    QXmlStreamReader::TokenType next()
    {
        // Once failed, no further token is read, and every loop built on next() sees Invalid and
        // ends.
        if (failed())
            return QXmlStreamReader::Invalid;
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            fail(QStringLiteral("文档声明了 DTD 或实体，不予读取"));
            return QXmlStreamReader::Invalid;
        }
        if (token == QXmlStreamReader::EntityReference) {
            fail(QStringLiteral("文档引用了实体，不予读取"));
            return QXmlStreamReader::Invalid;
        }
        // Also checking hasError catches a reader error that comes with some other token type. The
        // message gives the reader's line and column at that point.
        if (token == QXmlStreamReader::Invalid || m_xml.hasError()) {
            fail(QStringLiteral("XML 格式错误（第 %1 行第 %2 列）：%3")
                     .arg(m_xml.lineNumber())
                     .arg(m_xml.columnNumber())
                     .arg(m_xml.errorString()));
            return QXmlStreamReader::Invalid;
        }
        return token;
    }

    // Moves to the root element; false when there is none.
    bool root(QStringView name)
    {
        // Skips the prolog (the XML declaration, comments, whitespace) up to the first start
        // element.
        while (true) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement)
                break;
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument) {
                fail(QStringLiteral("文档是空的"));
                return false;
            }
        }
        // Refuses, for example, a tileset file opened as a map.
        if (m_xml.name() != name) {
            fail(QStringLiteral("根元素是 <%1>，不是 <%2>").arg(m_xml.name().toString(), name.toString()));
            return false;
        }
        return true;
    }

    // The next child element of the current one; false at its end.
    bool child()
    {
        // Text, comments and similar tokens between children are passed over. An EndElement here
        // is the current element's own end only if each child returned earlier was fully consumed
        // by skip() or by a reader, so every caller must do that.
        while (true) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::Invalid
                || token == QXmlStreamReader::EndDocument)
                return false;
        }
    }

    // Skips the rest of the current element, children and all.
    void skip()
    {
        // Depth starts at 1 for the element that is already open, and its own end tag brings it to
        // 0.
        int depth = 1;
        while (depth > 0) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
            else if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return;
        }
    }

    // The text directly inside the current element, up to its end; child
    // elements are skipped.
    QString text()
    {
        // Character tokens are joined, and comments and processing instructions do not stop the
        // loop: "a<!--x-->b" inside the element gives "ab". The element's end tag ends the loop
        // and is consumed.
        QString out;
        while (true) {
            const auto token = next();
            if (token == QXmlStreamReader::Characters)
                out += m_xml.text();
            else if (token == QXmlStreamReader::StartElement)
                skip();
            else if (token != QXmlStreamReader::Comment && token != QXmlStreamReader::ProcessingInstruction)
                break;
        }
        return out;
    }

    QStringView name() const { return m_xml.name(); }
    QStringView tokenText() const { return m_xml.text(); }

    // An absent attribute gives an empty string.
    QString attribute(QStringView name) const { return m_xml.attributes().value(name.toString()).toString(); }
    bool has(QStringView name) const { return m_xml.attributes().hasAttribute(name.toString()); }

    // A whole-number attribute; `fallback` when it is absent, a failure when
    // it is no number or outside [low, high].
    qint64 number(QStringView name, qint64 fallback, qint64 low, qint64 high)
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        // Surrounding spaces are trimmed, so " 32 " reads as 32, while "32px" and "1.5" fail.
        const qint64 value = m_xml.attributes().value(name.toString()).trimmed().toLongLong(&ok);
        if (!ok || value < low || value > high) {
            fail(QStringLiteral("<%1> 的属性 %2=\"%3\" 不是 %4 到 %5 之间的整数")
                     .arg(m_xml.name().toString(), name.toString(), attribute(name))
                     .arg(low)
                     .arg(high));
            return fallback;
        }
        return value;
    }

private:
    QXmlStreamReader m_xml;
    QString m_error;
};

// The same bounds as the JSON reader: MaxSide for sizes along one side, MaxGid for tile ids,
// counts and firstgid.
constexpr qint64 MaxSide = 1 << 24;
constexpr qint64 MaxGid = 0x0FFFFFFF;

// <properties>: the value of the property named "id", if any, and every
// property's value as text.
void readProperties(XmlInput& in, Tile& tile)
{
    // Walks the children of <properties>, and ignores any that are not <property>.
    while (in.child()) {
        if (in.name() != u"property") {
            in.skip();
            continue;
        }
        const QString name = in.attribute(u"name");
        QString value;
        // The value attribute wins. skip() then consumes the rest of the element, including any
        // nested content.
        if (in.has(u"value")) {
            value = in.attribute(u"value");
            in.skip();
        } else {
            // A multi-line string property keeps its value as the element's
            // text; a class property has properties of its own inside.
            value = in.text();
        }
        if (name == u"id")
            tile.idProperty = value;
        tile.properties.insert(name, value);
    }
}

// The body of a <tileset> element (its attributes are read by the caller).
void readTilesetBody(XmlInput& in, Tileset& tileset)
{
    // These attributes are read while the reader is still on the <tileset> start tag, before
    // child() moves past it.
    tileset.name = in.attribute(u"name");
    tileset.tileCount = in.number(u"tilecount", 0, 0, MaxGid);
    TileSheet& sheet = tileset.sheet;
    sheet.tileWidth = in.number(u"tilewidth", 0, 0, MaxSide);
    sheet.tileHeight = in.number(u"tileheight", 0, 0, MaxSide);
    sheet.margin = in.number(u"margin", 0, 0, MaxSide);
    sheet.spacing = in.number(u"spacing", 0, 0, MaxSide);
    sheet.columns = in.number(u"columns", 0, 0, MaxSide);
    qint64 largest = -1;
    while (in.child()) {
        if (in.name() == u"image") {
            // A single-image tileset's picture.
            sheet.image = in.attribute(u"source");
            // Only the source and width of the sheet image are kept.
            sheet.imageWidth = in.number(u"width", 0, 0, MaxSide);
            in.skip();
            continue;
        }
        if (in.name() != u"tile") {
            // <grid>, <tileoffset>, <properties>, <wangsets>, ...: nothing
            // a cell id comes from.
            in.skip();
            continue;
        }
        // A fallback of -1 marks a missing id, which the allowed range never produces. A malformed
        // id has already failed and also returns -1.
        const qint64 id = in.number(u"id", -1, 0, MaxGid);
        if (in.failed())
            return;
        if (id < 0) {
            in.fail(QStringLiteral("图块集“%1”里有没有 id 的 <tile>").arg(tileset.name));
            return;
        }
        Tile tile;
        // Within a <tile>, only properties and the picture's source are kept.
        while (in.child()) {
            if (in.name() == u"properties")
                readProperties(in, tile);
            else if (in.name() == u"image") {
                tile.image = in.attribute(u"source");
                in.skip();
            } else
                in.skip();
        }
        largest = std::max(largest, id);
        tileset.tiles.insert(id, tile);
    }
    // tilecount 4 with a tile id 9 gives 10. With no <tile>, largest stays -1 and the count is
    // unchanged.
    tileset.tileCount = std::max(tileset.tileCount, largest + 1);
}

// cells is the layer's size, already capped at MaxLayerCells. At most cells plus one <tile> values
// are kept, and the rest are dropped.
void readData(XmlInput& in, LayerData& data, qint64 cells)
{
    // An empty encoding means one <tile gid> element per cell. For csv or base64 the text is kept
    // raw for later decoding.
    data.encoding = in.attribute(u"encoding");
    data.compression = in.attribute(u"compression");
    while (true) {
        const auto token = in.next();
        if (token == QXmlStreamReader::StartElement) {
            if (in.name() == u"chunk") {
                // An infinite map's chunks: the layer cannot be used.
                data.chunked = true;
            } else if (in.name() == u"tile" && data.encoding.isEmpty()) {
                // Bounded by the layer's size: one past it already says "longer".
                if (qint64(data.values.size()) <= cells)
                    data.values.push_back(quint32(in.number(u"gid", 0, 0, 0xFFFFFFFFll)));
            }
            // Every child start, chunks included, is skipped whole, so its text is never collected
            // as layer data.
            in.skip();
        } else if (token == QXmlStreamReader::Characters) {
            // Whitespace between <tile> elements of unencoded data is dropped, and no text is
            // collected once a chunk has been seen.
            if (!data.encoding.isEmpty() && !data.chunked)
                data.text += in.tokenText().toLatin1();
        } else if (token != QXmlStreamReader::Comment && token != QXmlStreamReader::ProcessingInstruction) {
            return; // the end of <data>, or a failure
        }
    }
}

} // namespace

// Map attributes are read before any child, so layer sizes can fall back to doc.width and
// doc.height.
Result<Document> parseTmx(const QByteArray& bytes)
{
    XmlInput in(bytes);
    Document doc;
    if (in.root(u"map")) {
        doc.orientation = in.attribute(u"orientation");
        doc.width = in.number(u"width", 0, 0, MaxSide);
        doc.height = in.number(u"height", 0, 0, MaxSide);
        // infinite must be 0 or 1; any other value fails.
        doc.infinite = in.number(u"infinite", 0, 0, 1) == 1;
        while (!in.failed() && in.child()) {
            const QString element = in.name().toString();
            if (element == u"tileset") {
                Tileset tileset;
                // An absent firstgid gives 0 and fails just below. A malformed one has already
                // failed inside number().
                tileset.firstGid = in.number(u"firstgid", 0, 1, MaxGid);
                tileset.source = in.attribute(u"source");
                if (tileset.firstGid == 0 && !in.failed())
                    in.fail(QStringLiteral("图块集没有 firstgid"));
                // An external tileset's element body is skipped, keeping only firstGid and source.
                if (tileset.source.isEmpty())
                    readTilesetBody(in, tileset);
                else
                    in.skip();
                doc.tilesets.push_back(std::move(tileset));
            } else if (element == u"layer") {
                Layer layer;
                layer.name = in.attribute(u"name");
                layer.width = in.number(u"width", doc.width, 0, MaxSide);
                layer.height = in.number(u"height", doc.height, 0, MaxSide);
                // A 100 by 50 layer gives 5000 cells, capped at MaxLayerCells.
                const qint64 cells = std::min(layer.width * layer.height, MaxLayerCells);
                while (in.child()) {
                    if (in.name() == u"data")
                        readData(in, layer.data, cells);
                    else
                        in.skip();
                }
                // A layer is kept even without a <data> child, with empty data.
                doc.tileLayers.push_back(std::move(layer));
            } else if (element == u"objectgroup" || element == u"imagelayer" || element == u"group") {
                const QString kind = element == u"objectgroup" ? QStringLiteral("对象层")
                                     : element == u"imagelayer" ? QStringLiteral("图像层")
                                                                 : QStringLiteral("图层组");
                // Object, image and group layers are only noted by kind and name; their content is
                // skipped.
                doc.skipped << QStringLiteral("%1“%2”已跳过").arg(kind, in.attribute(u"name"));
                in.skip();
            } else {
                in.skip();
            }
        }
        // Anything after the root element must still be well-formed.
        while (!in.failed() && in.next() != QXmlStreamReader::EndDocument) { }
    }
    if (in.failed())
        return GameError(ErrBadFileFormat, in.error());
    return doc;
}

// The whole document after the <tileset> root start tag is read as the tileset body.
Result<Tileset> parseTsx(const QByteArray& bytes)
{
    XmlInput in(bytes);
    Tileset tileset;
    if (in.root(u"tileset")) {
        readTilesetBody(in, tileset);
        // After the root element, the rest must still parse to the end of the document without
        // errors.
        while (!in.failed() && in.next() != QXmlStreamReader::EndDocument) { }
    }
    if (in.failed())
        return GameError(ErrBadFileFormat, in.error());
    return tileset;
}

// Writes the same maps, tilesets and property ids as writeTmj; only the layer data takes a
// different form, as CSV text.
QByteArray writeTmx(const Plan& plan)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // Indents with one space per nesting level.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("map"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.10"));
    xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("orthogonal"));
    xml.writeAttribute(QStringLiteral("renderorder"), QStringLiteral("right-down"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(MapColumns));
    xml.writeAttribute(QStringLiteral("height"), QString::number(MapRows));
    xml.writeAttribute(QStringLiteral("tilewidth"), QString::number(CellPixels));
    xml.writeAttribute(QStringLiteral("tileheight"), QString::number(CellPixels));
    xml.writeAttribute(QStringLiteral("infinite"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("nextlayerid"), QStringLiteral("3"));
    xml.writeAttribute(QStringLiteral("nextobjectid"), QStringLiteral("1"));
    for (const PlannedTileset* set : {&plan.background, &plan.things}) {
        xml.writeStartElement(QStringLiteral("tileset"));
        xml.writeAttribute(QStringLiteral("firstgid"), QString::number(set->firstGid));
        xml.writeAttribute(QStringLiteral("name"), set->name);
        xml.writeAttribute(QStringLiteral("tilewidth"), QString::number(CellPixels));
        xml.writeAttribute(QStringLiteral("tileheight"), QString::number(CellPixels));
        xml.writeAttribute(QStringLiteral("tilecount"), QString::number(set->tiles.size()));
        xml.writeAttribute(QStringLiteral("columns"), QStringLiteral("0"));
        // The attributes that follow belong to this empty <grid> element until the next element is
        // started.
        xml.writeEmptyElement(QStringLiteral("grid"));
        xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("orthogonal"));
        xml.writeAttribute(QStringLiteral("width"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("height"), QStringLiteral("1"));
        for (std::size_t i = 0; i < set->tiles.size(); ++i) {
            const PlannedTile& tile = set->tiles[i];
            xml.writeStartElement(QStringLiteral("tile"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(i));
            xml.writeStartElement(QStringLiteral("properties"));
            // The game id goes into the value attribute, so parseTmx reads it back as idProperty.
            xml.writeEmptyElement(QStringLiteral("property"));
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("id"));
            xml.writeAttribute(QStringLiteral("value"), tile.id);
            xml.writeEndElement(); // properties
            if (!tile.image.isEmpty()) {
                // The image follows the properties inside <tile>, and a tile without a picture
                // gets no <image>.
                xml.writeEmptyElement(QStringLiteral("image"));
                xml.writeAttribute(QStringLiteral("width"), QString::number(CellPixels));
                xml.writeAttribute(QStringLiteral("height"), QString::number(CellPixels));
                xml.writeAttribute(QStringLiteral("source"), tile.image);
            }
            xml.writeEndElement(); // tile
        }
        xml.writeEndElement(); // tileset
    }
    int layerId = 1;
    for (const auto& [name, gids] : {std::pair{&plan.background.name, &plan.backgroundGids},
                                     std::pair{&plan.things.name, &plan.thingGids}}) {
        xml.writeStartElement(QStringLiteral("layer"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(layerId++));
        xml.writeAttribute(QStringLiteral("name"), *name);
        xml.writeAttribute(QStringLiteral("width"), QString::number(MapColumns));
        xml.writeAttribute(QStringLiteral("height"), QString::number(MapRows));
        xml.writeStartElement(QStringLiteral("data"));
        // parseTmx keeps this text raw under encoding csv for later decoding.
        xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("csv"));
        // The leading newline puts the first row on its own line after <data>.
        QString csv = QStringLiteral("\n");
        for (int row = 0; row < MapRows; ++row) {
            for (int column = 0; column < MapColumns; ++column) {
                // The plan's gid vectors must hold MapRows times MapColumns values, stored row by
                // row.
                csv += QString::number((*gids)[std::size_t(row * MapColumns + column)]);
                // A comma follows every value except the very last. With 2 by 2 gids 1 to 4 the
                // text is "\n1,2,\n3,4\n".
                if (row < MapRows - 1 || column < MapColumns - 1)
                    csv += QLatin1Char(',');
            }
            csv += QLatin1Char('\n');
        }
        // writeCharacters escapes the text, and the digits, commas and newlines come out
        // unchanged.
        xml.writeCharacters(csv);
        xml.writeEndElement(); // data
        xml.writeEndElement(); // layer
    }
    xml.writeEndElement(); // map
    xml.writeEndDocument();
    return out;
}

} // namespace common::tiled
