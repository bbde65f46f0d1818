// Map files in the peer tile-map editor's formats: what a written TMX/JSON
// map holds, round trips back to the same text bytes, maps made elsewhere in
// every layer encoding and tileset kind, and input that must be refused.
#include "formats/foreignid.h"
#include "formats/mapformats.h"
#include "formats/tiled/layerdata.h"

#include "common/core/regularfile.h"

#include "support/bad_files.h"
#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

using common::MapCellCount;
using common::MapFormat;
using common::MapIds;
using testing_support::DataTree;

namespace {

const QString Fixtures = QStringLiteral(TILED_FIXTURES_DIR);

QByteArray fixture(const QString& name)
{
    QFile file(Fixtures + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "no fixture " << name.toStdString();
    return file.readAll();
}

MapIds freshCanvas()
{
    MapIds ids;
    ids.background.fill(QStringLiteral("2"));
    ids.thing.fill(QStringLiteral("0"));
    return ids;
}

// Every id of the editor's shipped palettes, in turn over the cells.
MapIds everyPaletteId()
{
    QStringList backgrounds;
    QStringList things;
    for (const auto& [folder, list] : {std::pair{QStringLiteral("pic"), &backgrounds}, {QStringLiteral("thi"), &things}}) {
        QDirIterator it(testing_support::sourceDataDir() + QStringLiteral("/mapsmith/") + folder,
                        {QStringLiteral("*.jpg"), QStringLiteral("*.gif")}, QDir::Files);
        while (it.hasNext())
            list->append(QFileInfo(it.next()).completeBaseName());
    }
    MapIds ids;
    for (int k = 0; k < MapCellCount; ++k) {
        ids.background[k] = backgrounds[k % backgrounds.size()];
        ids.thing[k] = things[k % things.size()];
    }
    return ids;
}

// Ids whose pictures do not exist, empty backgrounds, empty thing ids (written
// as "0"), a background "0", and text that is no picture id at all.
MapIds awkwardIds()
{
    MapIds ids = freshCanvas();
    ids.background[0] = QStringLiteral("999");
    ids.thing[0] = QStringLiteral("-999");
    ids.background[1] = QString();
    ids.thing[2] = QString();
    ids.background[3] = QStringLiteral("0");
    ids.background[4] = QStringLiteral("grass & <stone>");
    ids.thing[4] = QStringLiteral("a,b");
    ids.background[449] = QString();
    ids.thing[449] = QStringLiteral("-1");
    return ids;
}

MapIds shippedMap()
{
    return common::readMapFile(testing_support::sourceDataDir() + QStringLiteral("/wanderer/data/maps/44.txt"));
}

struct NamedMap {
    const char* name;
    MapIds (*make)();
};

const NamedMap RoundTripMaps[] = {
    {"shipped", shippedMap},
    {"fresh", freshCanvas},
    {"palette", everyPaletteId},
    {"awkward", awkwardIds},
};

// .txt -> OTHER -> .txt through files gives back the very same bytes.
TEST(MapFormats, RoundTripsGiveTheSameTextBytes)
{
    DataTree tree;
    for (const NamedMap& map : RoundTripMaps) {
        const QByteArray original = common::mapFileBytes(map.make());
        tree.write(QStringLiteral("in.txt"), original);
        for (const char* suffix : {"tmx", "tmj", "json"}) {
            SCOPED_TRACE(std::string(map.name) + " via " + suffix);
            const QString middle = tree.path(QStringLiteral("maps/middle.") + QLatin1String(suffix));
            QDir().mkpath(QFileInfo(middle).path());
            const common::Result<common::MapReading> in = common::readMapAnyFormat(tree.path(QStringLiteral("in.txt")));
            ASSERT_TRUE(in) << in.error().what();
            ASSERT_EQ(common::writeMapAnyFormat(middle, in->ids, tree.root()), std::nullopt);
            const common::Result<common::MapReading> back = common::readMapAnyFormat(middle);
            ASSERT_TRUE(back) << back.error().what();
            EXPECT_TRUE(back->findings.isEmpty()) << back->findings.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(common::writeMapAnyFormat(tree.path(QStringLiteral("out.txt")), back->ids, tree.root()), std::nullopt);
            QFile out(tree.path(QStringLiteral("out.txt")));
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            EXPECT_EQ(out.readAll(), original);
        }
    }
}

// The written TMX: two layers, two image-collection tilesets whose tiles
// carry the id and point at the editor's pictures relative to the file.
TEST(MapFormats, WrittenTmxNamesTheEditorsPictures)
{
    DataTree tree;
    MapIds ids = freshCanvas();
    ids.background[0] = QStringLiteral("15");
    ids.thing[0] = QStringLiteral("-3");
    ids.thing[1] = QStringLiteral("-77"); // no such picture: still a tile
    ids.background[2] = QString();        // no tile at all
    const QByteArray bytes = common::mapBytesInFormat(ids, MapFormat::Tmx, tree.path(QStringLiteral("out/m.tmx")),
                                                      tree.root());
    QXmlStreamReader xml(bytes);
    QStringList layers;
    QStringList tilesets;
    QStringList tiles; // "id=image"
    QString currentId;
    QString data;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attribute = [&xml](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toString();
        };
        if (xml.name() == u"map") {
            EXPECT_EQ(attribute("orientation"), u"orthogonal");
            EXPECT_EQ(attribute("width"), u"25");
            EXPECT_EQ(attribute("height"), u"18");
            EXPECT_EQ(attribute("tilewidth"), u"32");
            EXPECT_EQ(attribute("infinite"), u"0");
        } else if (xml.name() == u"layer") {
            layers << attribute("name");
        } else if (xml.name() == u"tileset") {
            tilesets << attribute("name") + QLatin1Char('@') + attribute("firstgid");
            EXPECT_EQ(attribute("columns"), u"0");
        } else if (xml.name() == u"property") {
            EXPECT_EQ(attribute("name"), u"id");
            currentId = attribute("value");
        } else if (xml.name() == u"image") {
            tiles << currentId + QLatin1Char('=') + attribute("source");
        } else if (xml.name() == u"data") {
            EXPECT_EQ(attribute("encoding"), u"csv");
            if (data.isEmpty())
                data = xml.readElementText().trimmed();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(layers, (QStringList{QStringLiteral("background"), QStringLiteral("things")}));
    EXPECT_EQ(tilesets, (QStringList{QStringLiteral("background@1"), QStringLiteral("things@3")}));
    EXPECT_EQ(tiles, (QStringList{QStringLiteral("2=../pic/2.jpg"), QStringLiteral("15=../pic/15.jpg"),
                                  QStringLiteral("-3=../thi/-3.gif"), QStringLiteral("-77=../thi/-77.gif")}));
    // Background: 15 is tile 1 (gid 2), 2 is tile 0 (gid 1), the empty one 0.
    EXPECT_TRUE(data.startsWith(QStringLiteral("2,1,0,1,"))) << data.toStdString();

    // Beside the pictures the paths are plain pic/ and thi/ paths.
    const QByteArray beside = common::mapBytesInFormat(ids, MapFormat::Json, tree.path(QStringLiteral("m.tmj")),
                                                       tree.root());
    const QJsonObject map = QJsonDocument::fromJson(beside).object();
    const QJsonArray sets = map.value(QStringLiteral("tilesets")).toArray();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[1].toObject().value(QStringLiteral("tiles")).toArray()[0].toObject().value(QStringLiteral("image")),
              QStringLiteral("thi/-3.gif"));
    const QJsonArray things = map.value(QStringLiteral("layers")).toArray()[1].toObject().value(QStringLiteral("data")).toArray();
    EXPECT_EQ(things[0].toInt(), 3);
    EXPECT_EQ(things[1].toInt(), 4);
    EXPECT_EQ(things[2].toInt(), 0);
}

// The ids of the fixtures' 3 x 2 map, taken top-left onto a fresh canvas.
MapIds fixtureIds()
{
    MapIds ids = freshCanvas();
    const char* backgrounds[] = {"1", "2", "3", "4", "5", "6"};
    for (int i = 0; i < 6; ++i)
        ids.background[(i / 3) * 25 + i % 3] = QLatin1String(backgrounds[i]);
    ids.thing[0] = QStringLiteral("-1");
    ids.thing[27] = QStringLiteral("-7");
    return ids;
}

void expectIds(const MapIds& got, const MapIds& want)
{
    for (int k = 0; k < MapCellCount; ++k) {
        ASSERT_EQ(got.background[k], want.background[k]) << "cell " << k;
        ASSERT_EQ(got.thing[k], want.thing[k]) << "cell " << k;
    }
}

// Every encoding and tileset kind gives the same map.
TEST(MapFormats, ReadsEveryEncodingAndTilesetKind)
{
    const char* names[] = {"csv.tmx",   "base64.tmx", "zlib.tmx",  "gzip.tmx",  "xml.tmx",  "tsx.tmx", "names.tmx",
                           "array.tmj", "base64.tmj", "zlib.json", "gzip.tmj",  "tsj.tmj"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const common::Result<common::MapReading> reading
            = common::readMapAnyFormat(Fixtures + QLatin1Char('/') + QLatin1String(name), {.crop = true});
        ASSERT_TRUE(reading) << reading.error().what();
        EXPECT_TRUE(reading->findings.isEmpty()) << reading->findings.join(QLatin1Char('\n')).toStdString();
        expectIds(reading->ids, fixtureIds());
    }
}

// A single-image tileset: ids from the tiles' properties; a tile without one
// is reported with its position and leaves the cell empty.
TEST(MapFormats, TilesWithoutAnIdAreReportedWithTheirPosition)
{
    const common::Result<common::MapReading> reading = common::readMapAnyFormat(Fixtures + QStringLiteral("/single.tmx"), {.crop = true});
    ASSERT_TRUE(reading) << reading.error().what();
    MapIds want = fixtureIds();
    want.thing[27] = QStringLiteral("0");
    expectIds(reading->ids, want);
    ASSERT_EQ(reading->findings.size(), 1) << reading->findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(reading->findings[0].contains(QStringLiteral("(2, 1)"))) << reading->findings[0].toStdString();
}

// What is carried over only in part: each said once, the rest still read.
TEST(MapFormats, ReportsWhatCannotBeCarriedOver)
{
    DataTree tree;
    QByteArray map = fixture(QStringLiteral("csv.tmx"));
    // Flip bits on two cells, the layers under other names, an object layer,
    // a third tile layer and a zstd one.
    map.replace("1,2,3,", QByteArray::number(0x80000001u) + ",2," + QByteArray::number(0x40000003u) + ",");
    map.replace("name=\"background\" width", "name=\"ground\" width");
    map.replace("name=\"things\" width", "name=\"objects\" width");
    map.replace("</map>", " <objectgroup id=\"3\" name=\"spawns\"/>\n"
                          " <layer id=\"4\" name=\"extra\" width=\"3\" height=\"2\"><data encoding=\"csv\">0,0,0,0,0,0</data></layer>\n"
                          " <layer id=\"5\" name=\"packed\" width=\"3\" height=\"2\"><data encoding=\"base64\" compression=\"zstd\">KLUv</data></layer>\n"
                          "</map>");
    tree.write(QStringLiteral("m.tmx"), map);
    const common::Result<common::MapReading> reading = common::readMapAnyFormat(tree.path(QStringLiteral("m.tmx")), {.crop = true});
    ASSERT_TRUE(reading) << reading.error().what();
    expectIds(reading->ids, fixtureIds());
    const QString all = reading->findings.join(QLatin1Char('\n'));
    for (const char* said : {"spawns", "zstd", "“ground”作背景层", "“objects”作物体层", "“extra”已跳过", "2 格的图块带翻转"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(said))) << said << " in:\n" << all.toStdString();
    EXPECT_EQ(reading->findings.size(), 5) << all.toStdString();
}

// Without --crop a map of another size is refused by its size; with it a
// larger map gives its top-left corner.
TEST(MapFormats, SizeOtherThan25By18)
{
    const common::Result<common::MapReading> refused = common::readMapAnyFormat(Fixtures + QStringLiteral("/csv.tmx"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().number(), common::ErrMapSize);
    EXPECT_TRUE(refused.error().description().contains(QStringLiteral("3 × 2"))) << refused.error().what();

    DataTree tree;
    MapIds big = everyPaletteId();
    QByteArray tmx = common::mapBytesInFormat(big, MapFormat::Tmx, tree.path(QStringLiteral("big.tmx")), tree.root());
    // Widen it to 26 x 18: one more column (value 0) at the end of each row.
    tmx.replace("width=\"25\"", "width=\"26\"");
    QByteArray widened;
    for (const QByteArray& line : tmx.split('\n')) {
        const bool row = !line.isEmpty() && line.front() >= '0' && line.front() <= '9';
        widened += row ? (line.endsWith(',') ? line.chopped(1) + ",0," : line + ",0") : line;
        widened += '\n';
    }
    tree.write(QStringLiteral("big.tmx"), widened);
    const common::Result<common::MapReading> cropped = common::readMapAnyFormat(tree.path(QStringLiteral("big.tmx")), {.crop = true});
    ASSERT_TRUE(cropped) << cropped.error().what();
    expectIds(cropped->ids, big);
}

struct BadInput {
    const char* name;
    const char* fixture;
    // Turns the good fixture into the bad input.
    std::function<QByteArray(QByteArray)> damage;
    const char* said; // part of the message
};

QByteArray replaced(QByteArray bytes, const char* from, const char* to)
{
    EXPECT_TRUE(bytes.contains(from)) << from;
    return bytes.replace(from, to);
}

const BadInput BadInputs[] = {
    {"malformed xml", "csv.tmx", [](QByteArray b) { return b.left(b.size() / 2); }, "XML"},
    {"dtd", "csv.tmx",
     [](QByteArray b) {
         return replaced(b, "<map ", "<!DOCTYPE map [<!ENTITY boom \"1,2,3,4,5,6\">]>\n<map ");
     },
     "DTD"},
    {"entity", "csv.tmx",
     [](QByteArray b) {
         return replaced(replaced(b, "<map ", "<!DOCTYPE map [<!ENTITY boom \"1,2,3,4,5,6\">]>\n<map "), "\n1,2,3,\n4,5,6\n",
                         "&boom;");
     },
     "DTD"},
    {"billion width", "csv.tmx", [](QByteArray b) { return replaced(b, "width=\"3\" height=\"2\" tilewidth", "width=\"1000000000\" height=\"2\" tilewidth"); }, "1000000000"},
    {"billion height json", "array.tmj", [](QByteArray b) { return replaced(b, "\"height\": 2,\n \"tilewidth\"", "\"height\": 1000000000,\n \"tilewidth\""); }, "1000000000"},
    {"short data", "csv.tmx", [](QByteArray b) { return replaced(b, "4,5,6", "4,5"); }, "短"},
    {"long data", "csv.tmx", [](QByteArray b) { return replaced(b, "4,5,6", "4,5,6,1"); }, "长"},
    {"long base64", "base64.tmx", [](QByteArray b) { return replaced(b, "AQAAAAIAAAADAAAABAAAAAUAAAAGAAAA", "AQAAAAIAAAADAAAABAAAAAUAAAAGAAAABgAAAA=="); }, "长"},
    {"short json", "array.tmj", [](QByteArray b) { return replaced(b, "5,\n    6\n   ]", "5\n   ]"); }, "短"},
    {"not numbers", "csv.tmx", [](QByteArray b) { return replaced(b, "4,5,6", "4,x,6"); }, "数字"},
    {"bad base64", "base64.tmx", [](QByteArray b) { return replaced(b, "AQAAAAIAAAAD", "AQAA!!IAAAAD"); }, "base64"},
    {"bad zlib", "zlib.tmx", [](QByteArray b) { return replaced(b, "YgAA+AAW", "YgAA+AAA"); }, "zlib"},
    {"gid beyond", "csv.tmx", [](QByteArray b) { return replaced(b, "0,0,8", "0,0,99"); }, "99"},
    {"missing tsx", "tsx.tmx", [](QByteArray b) { return replaced(b, "sets/things.tsx", "sets/gone.tsx"); }, "gone.tsx"},
    {"infinite", "csv.tmx", [](QByteArray b) { return replaced(b, "infinite=\"0\"", "infinite=\"1\""); }, "无限"},
    {"isometric", "csv.tmx", [](QByteArray b) { return replaced(b, "orthogonal", "isometric"); }, "isometric"},
    {"malformed json", "array.tmj", [](QByteArray b) { return b.left(b.size() - 3); }, "JSON"},
    {"json tileset list", "array.tmj", [](QByteArray b) { return replaced(b, "\"firstgid\": 7", "\"firstgid\": \"7\""); }, "firstgid"},
    // An id named once and used by many cells would be written once per cell.
    {"id too long", "csv.tmx",
     [](QByteArray b) {
         return replaced(b, "name=\"id\" value=\"1\"", "name=\"id\" value=\"" + QByteArray(2 << 20, '1') + "\"");
     },
     "太长（2097152 个字符，最多 32 个）"},
    {"id too long json", "array.tmj",
     [](QByteArray b) {
         return replaced(b, "\"value\": \"1\"", "\"value\": \"" + QByteArray(common::MaxIdChars + 1, '1') + "\"");
     },
     "太长（33 个字符"},
};

TEST(MapFormats, BadInputIsRefusedWithAMessageAndNothingWritten)
{
    for (const BadInput& bad : BadInputs) {
        SCOPED_TRACE(bad.name);
        DataTree tree;
        // External tilesets stay beside the map.
        for (const char* set : {"background.tsx", "things.tsx", "background.tsj"})
            tree.write(QStringLiteral("sets/") + QLatin1String(set),
                       fixture(QStringLiteral("sets/") + QLatin1String(set)));
        const QString suffix = QFileInfo(QLatin1String(bad.fixture)).suffix();
        const QString in = tree.path(QStringLiteral("in.") + suffix);
        tree.write(QStringLiteral("in.") + suffix, bad.damage(fixture(QLatin1String(bad.fixture))));
        const common::Result<common::MapReading> reading = common::readMapAnyFormat(in, {.crop = true});
        EXPECT_FALSE(reading);
        if (!reading) {
            EXPECT_TRUE(reading.error().description().contains(QString::fromUtf8(bad.said))) << reading.error().what();
        }
    }
}

// A huge file, and things that are no file, in the map's place: refused at
// once (a FIFO without a writer must not block the reading).
TEST(MapFormats, NoRegularFileIsRefused)
{
    using testing_support::Damage;
    for (const Damage damage : {Damage::Missing, Damage::Directory, Damage::Huge, Damage::Fifo, Damage::Socket,
                                Damage::Device}) {
        for (const char* name : {"m.tmx", "m.tmj", "m.txt"}) {
            SCOPED_TRACE(std::string(testing_support::damageName(damage)) + " " + name);
            DataTree tree;
            tree.write(QLatin1String(name), fixture(QStringLiteral("csv.tmx")));
            const std::optional<QString> problem = testing_support::applyDamage(tree.path(QLatin1String(name)), damage);
            ASSERT_FALSE(problem) << problem->toStdString();
            if (damage == Damage::Huge && QLatin1String(name).endsWith(QLatin1String(".txt")))
                continue; // a text map only ever has its first 900 fields read
            const common::Result<common::MapReading> reading = common::readMapAnyFormat(tree.path(QLatin1String(name)));
            EXPECT_FALSE(reading);
            if (!reading) {
                EXPECT_FALSE(reading.error().description().isEmpty());
            }
        }
    }
}

// Writing: atomic, and nothing but a regular file is replaced.
TEST(MapFormats, WritingReplacesWholeOrNothing)
{
    DataTree tree;
    tree.write(QStringLiteral("old.tmx"), "old");
    QDir().mkpath(tree.path(QStringLiteral("folder.tmx")));
    EXPECT_NE(common::writeMapAnyFormat(tree.path(QStringLiteral("folder.tmx")), freshCanvas(), tree.root()), std::nullopt);
    tree.write(QStringLiteral("fifo.tmx"), "");
    const std::optional<QString> problem
        = testing_support::applyDamage(tree.path(QStringLiteral("fifo.tmx")), testing_support::Damage::Fifo);
    ASSERT_FALSE(problem) << problem->toStdString();
    EXPECT_NE(common::writeMapAnyFormat(tree.path(QStringLiteral("fifo.tmx")), freshCanvas(), tree.root()), std::nullopt);
    EXPECT_FALSE(QFileInfo(tree.path(QStringLiteral("fifo.tmx"))).isFile());
    EXPECT_NE(common::writeMapAnyFormat(tree.path(QStringLiteral("m.png")), freshCanvas(), tree.root()), std::nullopt);
    EXPECT_NE(common::writeMapAnyFormat(tree.path(QStringLiteral("none/m.tmx")), freshCanvas(), tree.root()), std::nullopt);
    ASSERT_EQ(common::writeMapAnyFormat(tree.path(QStringLiteral("old.tmx")), freshCanvas(), tree.root()), std::nullopt);
    const common::Result<common::MapReading> back = common::readMapAnyFormat(tree.path(QStringLiteral("old.tmx")));
    ASSERT_TRUE(back) << back.error().what();
    expectIds(back->ids, freshCanvas());
}

// Every failure of the file layer carries the number of what really went
// wrong, and the words the user has always been shown: nothing there is
// "file not found", something that is no readable file is "path/file
// access", content a reader cannot use is "bad file format", a map of
// another size has a number of its own, and a write into a missing folder is
// "path not found".
TEST(FileLayer, FailuresCarryTheNumberOfWhatWentWrong)
{
    using common::GameError;
    using Failure = std::optional<GameError>;
    struct Case {
        const char* name;
        std::function<Failure(DataTree&)> attempt;
        int number;
        const char* said; // the description, or part of it
    };
    const auto read = [](const char* name) {
        return [name](DataTree& tree) { return common::readRegularFile(tree.path(QLatin1String(name)), 1 << 20).failure(); };
    };
    // Cropped, so that the small fixtures get past the size.
    const auto readMap = [](const char* name) {
        return [name](DataTree& tree) {
            return common::readMapAnyFormat(tree.path(QLatin1String(name)), {.crop = true}).failure();
        };
    };
    const auto write = [](const char* name) {
        return [name](DataTree& tree) {
            return common::writeMapAnyFormat(tree.path(QLatin1String(name)), freshCanvas(), tree.root());
        };
    };
    const Case cases[] = {
        {"missing file", read("gone.txt"), common::ErrFileNotFound, "文件不存在"},
        {"a folder", read("folder"), common::ErrPathFileAccess, "这是文件夹，不是文件"},
        {"no permission", read("locked.txt"), common::ErrPathFileAccess, "无法打开文件（没有读取权限？）"},
        {"a FIFO", read("fifo"), common::ErrPathFileAccess, "这不是普通文件"},
        {"larger than the limit",
         [](DataTree& tree) { return common::readRegularFile(tree.path(QStringLiteral("good.tmx")), 10).failure(); },
         common::ErrBadFileFormat, "文件太大"},
        {"missing TMX", readMap("gone.tmx"), common::ErrFileNotFound, "文件不存在"},
        {"missing text map", readMap("gone.txt"), common::ErrFileNotFound, "文件不存在"},
        {"a folder named like a map", readMap("folder.tmx"), common::ErrPathFileAccess, "这是文件夹，不是文件"},
        {"unreadable text map", readMap("locked.txt"), common::ErrPathFileAccess, "无法打开文件（没有读取权限？）"},
        {"malformed TMX", readMap("cut.tmx"), common::ErrBadFileFormat, "XML 格式错误"},
        {"malformed JSON map", readMap("cut.tmj"), common::ErrBadFileFormat, "JSON 格式错误"},
        {"undecodable layer", readMap("letters.tmx"), common::ErrBadFileFormat, "图层数据不是逗号分隔的数字"},
        {"missing tileset", readMap("lost.tmx"), common::ErrFileNotFound,
         "图块集文件“sets/background.tsx”无法读取：文件不存在"},
        {"another size",
         [](DataTree& tree) { return common::readMapAnyFormat(tree.path(QStringLiteral("good.tmx"))).failure(); },
         common::ErrMapSize, "地图大小是 3 × 2，不是 25 × 18"},
        {"unknown suffix", readMap("map.png"), common::ErrBadFileFormat, "不认识的文件类型"},
        {"write into a missing folder", write("none/m.tmx"), common::ErrPathNotFound, "不存在"},
        {"write over a folder", write("folder.tmx"), common::ErrPathFileAccess, "这是文件夹，不是文件"},
        {"write into a closed folder", write("closed/m.tmx"), common::ErrPathFileAccess, "权限"},
        {"write with an unknown suffix", write("m.png"), common::ErrBadFileFormat, "不认识的文件类型"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataTree tree;
        const QByteArray good = fixture(QStringLiteral("csv.tmx"));
        tree.write(QStringLiteral("good.tmx"), good);
        tree.write(QStringLiteral("cut.tmx"), good.left(good.size() / 2));
        tree.write(QStringLiteral("letters.tmx"), replaced(good, "4,5,6", "4,x,6"));
        // Its tilesets are not beside it.
        tree.write(QStringLiteral("lost.tmx"), fixture(QStringLiteral("tsx.tmx")));
        const QByteArray json = fixture(QStringLiteral("array.tmj"));
        tree.write(QStringLiteral("cut.tmj"), json.left(json.size() - 3));
        tree.write(QStringLiteral("map.png"), good);
        tree.write(QStringLiteral("locked.txt"), "\"1\",\"2\"\r\n");
        tree.write(QStringLiteral("fifo"), "");
        for (const char* folder : {"folder", "folder.tmx", "closed"})
            QDir().mkpath(tree.path(QLatin1String(folder)));
        testing_support::openTreeToOthers(tree.root());
        for (const auto& [name, damage] : {std::pair{"locked.txt", testing_support::Damage::Unreadable},
                                           std::pair{"fifo", testing_support::Damage::Fifo}}) {
            const std::optional<QString> problem = testing_support::applyDamage(tree.path(QLatin1String(name)), damage);
            ASSERT_FALSE(problem) << problem->toStdString();
        }
        QFile::setPermissions(tree.path(QStringLiteral("closed")), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                                     | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // Permission bits hold for root too.
        const testing_support::UnprivilegedFileAccess access;
        const Failure failure = c.attempt(tree);
        if (!failure) {
            ADD_FAILURE() << "no failure";
            continue;
        }
        EXPECT_EQ(failure->number(), c.number) << failure->what();
        EXPECT_TRUE(failure->description().contains(QString::fromUtf8(c.said))) << failure->what();
    }
}

// Compressed data that would expand far beyond the layer is cut off at its
// size plus one id, never inflated whole.
TEST(MapFormats, InflatingIsBounded)
{
    const QByteArray bomb = common::tiled::deflateBytes(QByteArray(64 * 1024 * 1024, '\0'), false);
    bool truncated = false;
    const auto out = common::tiled::inflateBounded(bomb, false, 1800, &truncated);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(truncated);
    EXPECT_EQ(out->size(), 1800);
    const auto gz = common::tiled::inflateBounded(common::tiled::deflateBytes("abc", true), true, 100, &truncated);
    ASSERT_TRUE(gz.has_value());
    EXPECT_FALSE(truncated);
    EXPECT_EQ(*gz, QByteArray("abc"));
}

} // namespace

namespace {

// XML cannot hold control characters: such an id (only a damaged text map
// has one) is said with its position and written empty, in both peer
// formats alike, while the text format keeps it.
TEST(MapFormats, ControlCharactersAreSaidAndLeftOut)
{
    MapIds ids = freshCanvas();
    ids.background[26] = QStringLiteral("7\x01");
    EXPECT_TRUE(common::idsLostInFormat(ids, MapFormat::Text).isEmpty());
    for (const MapFormat format : {MapFormat::Tmx, MapFormat::Json}) {
        const QStringList lost = common::idsLostInFormat(ids, format);
        ASSERT_EQ(lost.size(), 1);
        EXPECT_TRUE(lost[0].contains(QStringLiteral("(1, 1)"))) << lost[0].toStdString();
        DataTree tree;
        const QString path = tree.path(format == MapFormat::Tmx ? QStringLiteral("m.tmx") : QStringLiteral("m.tmj"));
        ASSERT_EQ(common::writeMapAnyFormat(path, ids, tree.root()), std::nullopt);
        const common::Result<common::MapReading> back = common::readMapAnyFormat(path);
        ASSERT_TRUE(back) << back.error().what();
        EXPECT_EQ(common::mapFileBytes(back->ids), common::mapFileBytes(common::idsAsStored(ids, format)));
        EXPECT_TRUE(back->ids.background[26].isEmpty());
    }
}

} // namespace
