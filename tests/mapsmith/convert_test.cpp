// `mapsmith --convert IN OUT [--crop]` as a user runs it: the real program,
// with no display, its exit codes and messages, an output that is written
// whole or not at all; and the peer tile-map editor reading what it writes
// and writing what it reads back (only where the peer is installed).
#include "formats/mapformats.h"
#include "formats/tiled/layerdata.h"

#include "peer_editor.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QSet>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using common::MapIds;

namespace {

const QString Program = QStringLiteral(MAPSMITH_PROGRAM);
const QString Fixtures = QStringLiteral(TILED_FIXTURES_DIR);

struct Outcome {
    int code = -1;
    QString err;
};

// The program with no display at all: no DISPLAY, no Wayland, no platform.
Outcome convert(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(Program, arguments);
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "mapsmith did not end";
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray shippedMap()
{
    return contents(testing_support::sourceDataDir() + QStringLiteral("/wanderer/data/maps/44.txt"));
}

class Convert : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(Convert, WithoutADisplayThereAndBack)
{
    write(path(QStringLiteral("44.txt")), shippedMap());
    for (const char* other : {"out.tmx", "out.tmj", "out.json"}) {
        SCOPED_TRACE(other);
        const Outcome there = convert({QStringLiteral("--convert"), QStringLiteral("44.txt"), QLatin1String(other)},
                                  dir.path());
        EXPECT_EQ(there.code, 0) << there.err.toStdString();
        EXPECT_TRUE(there.err.isEmpty()) << there.err.toStdString();
        const Outcome back = convert({QStringLiteral("--convert"), QLatin1String(other), QStringLiteral("back.txt")},
                                 dir.path());
        EXPECT_EQ(back.code, 0) << back.err.toStdString();
        EXPECT_EQ(contents(path(QStringLiteral("back.txt"))), shippedMap());
    }
}

// Exit code 1: written, each thing that was not carried over said.
TEST_F(Convert, WhatIsNotCarriedOverGivesOne)
{
    const Outcome run = convert({QStringLiteral("--convert"), Fixtures + QStringLiteral("/single.tmx"),
                             QStringLiteral("out.txt"), QStringLiteral("--crop")},
                            dir.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("(2, 1)"))) << run.err.toStdString();
    EXPECT_EQ(contents(path(QStringLiteral("out.txt"))).count("\r\n"), 450);
}

// Exit code 2: nothing written, an existing output untouched.
TEST_F(Convert, WhatCannotBeReadOrWrittenGivesTwo)
{
    write(path(QStringLiteral("dtd.tmx")), "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY e \"x\">]><map>&e;</map>");
    write(path(QStringLiteral("good.txt")), shippedMap());
    const QByteArray old = "an older map";
    struct Case {
        QStringList arguments;
        const char* said;
    };
    const QString out = path(QStringLiteral("old.tmx"));
    const Case cases[] = {
        {{QStringLiteral("missing.tmx"), out}, "missing.tmx"},
        {{QStringLiteral("dtd.tmx"), out}, "DTD"},
        {{Fixtures + QStringLiteral("/csv.tmx"), out}, "3 × 2"}, // and the hint to crop
        {{QStringLiteral("good.txt"), QStringLiteral("no/such/folder/x.tmx")}, "folder”不存在"},
        // A folder is named as a folder, on either side.
        {{dir.path(), out}, "这是文件夹"},
        {{QStringLiteral("good.txt"), dir.path()}, "这是文件夹"},
        {{QStringLiteral("good.txt"), path(QStringLiteral("old.png"))}, "old.png"},
        {{QStringLiteral("good.txt")}, "--convert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        write(out, old);
        const Outcome run = convert(QStringList{QStringLiteral("--convert")} + c.arguments, dir.path());
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("No such")) || run.err.contains(QStringLiteral("不认识的文件类型")))
            << run.err.toStdString();
        EXPECT_EQ(contents(out), old);
    }
    const Outcome crop = convert({QStringLiteral("--crop"), QStringLiteral("good.txt")}, dir.path());
    EXPECT_EQ(crop.code, 2);
    EXPECT_TRUE(crop.err.contains(QStringLiteral("--crop"))) << crop.err.toStdString();
    EXPECT_TRUE(convert({QStringLiteral("--convert"), Fixtures + QStringLiteral("/csv.tmx"), out}, dir.path())
                    .err.contains(QStringLiteral("--crop")));
}

// The ids of a written TMX's tiles, tileset by tileset ("background",
// "things"), in the file's order.
std::map<QString, QStringList> tileIds(const QByteArray& tmx)
{
    std::map<QString, QStringList> ids;
    QXmlStreamReader xml(tmx);
    QString tileset;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"tileset")
            tileset = xml.attributes().value(QStringLiteral("name")).toString();
        else if (xml.name() == u"property" && xml.attributes().value(QStringLiteral("name")) == u"id")
            ids[tileset] << xml.attributes().value(QStringLiteral("value")).toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return ids;
}

// A small village: grass everywhere, a strip of background 5, a tree and
// flowers; most palette pictures unused.
MapIds villageIds()
{
    MapIds ids = common::readMapBytes(QByteArray());
    for (int k = 0; k < common::MapCellCount; ++k) {
        ids.background[k] = k / 25 == 4 ? QStringLiteral("5") : QStringLiteral("2");
        ids.thing[k] = QStringLiteral("0");
    }
    ids.thing[60] = QStringLiteral("-3");
    ids.thing[61] = QStringLiteral("-7");
    return ids;
}

// "1" to "N" or "-1" to "-N".
QStringList numbered(int count, int sign)
{
    QStringList ids;
    for (int k = 1; k <= count; ++k)
        ids << QString::number(sign * k);
    return ids;
}

// A TMX written by the editor's converter carries every picture of its two
// palettes (the build's: 41 backgrounds, 45 things), so that the peer
// editor can paint with any of them; --used-pictures only the ids the map
// uses. Either way the map reads back the same, and back and forth gives
// the same bytes.
TEST_F(Convert, EveryPalettePictureTravelsUnlessOnlyTheUsedOnesAreAsked)
{
    write(path(QStringLiteral("village.txt")), common::mapFileBytes(villageIds()));
    ASSERT_EQ(convert({QStringLiteral("--convert"), QStringLiteral("village.txt"), QStringLiteral("all.tmx")}, dir.path()).code, 0);
    ASSERT_EQ(convert({QStringLiteral("--convert"), QStringLiteral("village.txt"), QStringLiteral("used.tmx"),
                       QStringLiteral("--used-pictures")},
                      dir.path())
                  .code,
              0);
    const auto all = tileIds(contents(path(QStringLiteral("all.tmx"))));
    EXPECT_EQ(all.at(QStringLiteral("background")), numbered(41, 1));
    EXPECT_EQ(all.at(QStringLiteral("things")), numbered(45, -1));
    const auto used = tileIds(contents(path(QStringLiteral("used.tmx"))));
    EXPECT_EQ(used.at(QStringLiteral("background")), (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
    EXPECT_EQ(used.at(QStringLiteral("things")), (QStringList{QStringLiteral("-3"), QStringLiteral("-7")}));

    const QByteArray village = common::mapFileBytes(villageIds());
    for (const char* name : {"all.tmx", "used.tmx"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(common::mapFileBytes(common::readMapAnyFormat(path(QLatin1String(name)))->ids), village);
    }
    // Back and forth, the shipped map too: the same bytes.
    write(path(QStringLiteral("44.txt")), shippedMap());
    ASSERT_EQ(convert({QStringLiteral("--convert"), QStringLiteral("44.txt"), QStringLiteral("44.tmx")}, dir.path()).code, 0);
    EXPECT_EQ(tileIds(contents(path(QStringLiteral("44.tmx")))).at(QStringLiteral("things")), numbered(45, -1));
    ASSERT_EQ(convert({QStringLiteral("--convert"), QStringLiteral("44.tmx"), QStringLiteral("back.txt")}, dir.path()).code, 0);
    ASSERT_EQ(convert({QStringLiteral("--convert"), QStringLiteral("back.txt"), QStringLiteral("again.tmx")}, dir.path()).code, 0);
    EXPECT_EQ(contents(path(QStringLiteral("back.txt"))), shippedMap());
    EXPECT_EQ(contents(path(QStringLiteral("again.tmx"))), contents(path(QStringLiteral("44.tmx"))));
    EXPECT_EQ(convert({QStringLiteral("--used-pictures"), QStringLiteral("44.txt")}, dir.path()).code, 2);
}

// A game map file the map check calls broken is no clean conversion: a
// broken shape is refused (2, nothing written), ids the game cannot read and
// content that is never read are written with 1 and said. A peer map's
// tile id too long for a cell is refused before any cell gets it.
TEST_F(Convert, EveryFileTheCheckCallsBrokenGetsAnHonestCode)
{
    const QByteArray map = shippedMap();
    QByteArray threeFields = map;
    threeFields.replace(0, threeFields.indexOf("\r\n"), "\"2\",\"0\",\"0\"");
    QByteArray badId = map;
    badId.replace(0, badId.indexOf("\r\n"), "\"x\",\"0\"");
    QByteArray moreLines = map;
    for (int k = 0; k < 2000; ++k)
        moreLines += "\"2\",\"0\"\r\n";
    QByteArray longIdMap = contents(Fixtures + QStringLiteral("/array.tmj"));
    longIdMap.replace("\"value\": \"1\"", "\"value\": \"" + QByteArray(2 << 20, '1') + "\"");
    struct Case {
        const char* name;
        const char* input;
        QByteArray bytes;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {"empty", "in.txt", QByteArray(), 2, "450"},
        {"garbage", "in.txt", QByteArray(3000, '\x9c'), 2, "450"},
        {"NUL bytes", "in.txt", QByteArray(1 << 20, '\0'), 2, "450"},
        {"cut at 2000 bytes", "in.txt", map.left(2000), 2, "450"},
        {"a line of three fields", "in.txt", threeFields, 2, "3 个字段"},
        {"an id the game cannot read", "in.txt", badId, 1, "\"x\""},
        {"lines after the last cell", "in.txt", moreLines, 1, "451"},
        {"a 2 MB tile id", "in.tmj", longIdMap, 2, "太长"},
    };
    const QString out = path(QStringLiteral("out.tmx"));
    const QByteArray old = "an older map";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(path(QLatin1String(c.input)), c.bytes);
        write(out, old);
        const QStringList arguments{QStringLiteral("--convert"), QLatin1String(c.input), out, QStringLiteral("--crop")};
        const Outcome run = convert(arguments, dir.path());
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        if (c.code == 2) {
            EXPECT_EQ(contents(out), old);
        } else {
            EXPECT_LT(contents(out).size(), 64 * 1024) << "written, and no larger than a map";
        }
    }
}

// Text from the file (here a layer name) reaches stderr with its control
// characters escaped: an escape sequence never reaches the terminal.
TEST_F(Convert, ControlCharactersFromTheFileAreEscapedOnStderr)
{
    QByteArray tmj = contents(Fixtures + QStringLiteral("/array.tmj"));
    const QByteArray layer = "\"name\": \"things\"";
    const qsizetype at = tmj.indexOf(layer);
    ASSERT_GE(at, 0);
    tmj.replace(at, layer.size(), "\"name\": \"\\u001b]0;owned\\u0007\\u001b[2J\\u009b1m\"");
    write(path(QStringLiteral("escape.tmj")), tmj);
    const Outcome run
        = convert({QStringLiteral("--convert"), QStringLiteral("escape.tmj"), QStringLiteral("out.txt"), QStringLiteral("--crop")},
                  dir.path());
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("\\x1b]0;owned\\x07\\x1b[2J\\x9b1m"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QChar(0x1b)));
    EXPECT_FALSE(run.err.contains(QChar(0x07)));
    EXPECT_FALSE(run.err.contains(QChar(0x9b)));
}

// ---- The peer editor, run as a black box under its own Xvfb. ----

class Peer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!peer.installed())
            GTEST_SKIP() << "the peer editor (Debian package tiled) or xvfb-run is not installed";
    }

    // `tiled --export-map FORMAT IN OUT`; its messages, or none when it failed.
    std::optional<QString> peerExport(const char* format, const QString& in, const QString& out)
    {
        return peer.exportMap(format, in, out, dir.filePath(QStringLiteral("home")));
    }

    MapIds read(const QString& file)
    {
        const common::Result<common::MapReading> reading = common::readMapAnyFormat(file);
        EXPECT_TRUE(reading) << file.toStdString() << ": " << reading.error().what();
        EXPECT_TRUE(reading->findings.isEmpty()) << reading->findings.join(QLatin1Char('\n')).toStdString();
        return reading->ids;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    mapsmith_testing::PeerEditor peer;
};

// The shipped map, with two ids whose pictures do not exist besides.
MapIds peerMap()
{
    MapIds ids = common::readMapBytes(shippedMap());
    ids.background[30] = QStringLiteral("999");
    ids.thing[31] = QStringLiteral("-999");
    ids.background[32] = QString();
    return ids;
}

TEST_F(Peer, ReadsOurTmxAndGivesTheSameIds)
{
    const QString ours = path(QStringLiteral("ours.tmx"));
    ASSERT_EQ(common::writeMapAnyFormat(ours, peerMap(), testing_support::sourceDataDir() + QStringLiteral("/mapsmith")), std::nullopt);
    const auto said = peerExport("json", ours, path(QStringLiteral("check.json")));
    ASSERT_TRUE(said.has_value());
    EXPECT_FALSE(said->contains(QStringLiteral("rror"))) << said->toStdString();
    EXPECT_EQ(common::mapFileBytes(read(path(QStringLiteral("check.json")))), common::mapFileBytes(peerMap()));
}

TEST_F(Peer, MapsItSavesComeBackTheSame)
{
    const QString pictures = testing_support::sourceDataDir() + QStringLiteral("/mapsmith");
    // Its TMX from our JSON.
    const QString ours = path(QStringLiteral("ours.tmj"));
    ASSERT_EQ(common::writeMapAnyFormat(ours, peerMap(), pictures), std::nullopt);
    ASSERT_TRUE(peerExport("tmx", ours, path(QStringLiteral("theirs.tmx"))).has_value());
    EXPECT_EQ(common::mapFileBytes(read(path(QStringLiteral("theirs.tmx")))), common::mapFileBytes(peerMap()));

    // Its TMX from a base64+zlib TMX keeps that encoding.
    QByteArray tmx = common::mapBytesInFormat(peerMap(), common::MapFormat::Tmx, path(QStringLiteral("z.tmx")), pictures);
    const common::Result<common::MapReading> plain = common::readMapAnyFormat(path(QStringLiteral("theirs.tmx")));
    for (int layer = 0; layer < 2; ++layer) {
        const qsizetype start = tmx.indexOf("<data encoding=\"csv\">");
        const qsizetype end = tmx.indexOf("</data>", start);
        ASSERT_GT(start, 0);
        QByteArray raw;
        for (const QByteArray& value : tmx.mid(start + 21, end - start - 21).split(',')) {
            const quint32 gid = value.trimmed().toUInt();
            raw.append(reinterpret_cast<const char*>(&gid), 4); // little-endian here
        }
        tmx.replace(start, end - start,
                    "<data encoding=\"base64\" compression=\"zlib\">"
                        + common::tiled::deflateBytes(raw, false).toBase64());
    }
    write(path(QStringLiteral("z.tmx")), tmx);
    ASSERT_EQ(common::mapFileBytes(read(path(QStringLiteral("z.tmx")))), common::mapFileBytes(peerMap()));
    ASSERT_TRUE(peerExport("tmx", path(QStringLiteral("z.tmx")), path(QStringLiteral("theirs-z.tmx"))).has_value());
    EXPECT_TRUE(contents(path(QStringLiteral("theirs-z.tmx"))).contains("compression=\"zlib\""));
    EXPECT_EQ(common::mapFileBytes(read(path(QStringLiteral("theirs-z.tmx")))), common::mapFileBytes(peerMap()));
}

// The peer editor takes every palette picture from our TMX into its own
// tilesets, so a picture the map never used can be painted there: its gid
// put on a cell of the peer's own file (as a paint in its window writes it),
// the peer's TMX of that comes back here with the picture's id on the cell.
TEST_F(Peer, PaintsWithAPictureTheMapDidNotUse)
{
    const QString pictures = testing_support::sourceDataDir() + QStringLiteral("/mapsmith");
    const MapIds shipped = villageIds();
    // A thing of the palette the map does not use.
    const QString unused = QStringLiteral("-29");
    ASSERT_EQ(std::find(shipped.thing.begin(), shipped.thing.end(), unused), shipped.thing.end());
    const QString ours = path(QStringLiteral("ours.tmx"));
    ASSERT_EQ(common::writeMapAnyFormat(ours, shipped, pictures), std::nullopt);
    ASSERT_TRUE(peerExport("json", ours, path(QStringLiteral("theirs.json"))).has_value());

    // The peer's tilesets: every picture, each with its id.
    QJsonObject map = QJsonDocument::fromJson(contents(path(QStringLiteral("theirs.json")))).object();
    QJsonArray sets = map.value(QStringLiteral("tilesets")).toArray();
    ASSERT_EQ(sets.size(), 2);
    qint64 gid = 0;
    int thingTiles = 0;
    for (const QJsonValue set : sets) {
        if (set[QStringLiteral("name")].toString() != u"things")
            continue;
        for (const QJsonValue tile : set[QStringLiteral("tiles")].toArray()) {
            ++thingTiles;
            for (const QJsonValue property : tile[QStringLiteral("properties")].toArray()) {
                if (property[QStringLiteral("name")].toString() == u"id" && property[QStringLiteral("value")].toString() == unused)
                    gid = set[QStringLiteral("firstgid")].toInteger() + tile[QStringLiteral("id")].toInteger();
            }
        }
    }
    EXPECT_EQ(thingTiles, 45);
    ASSERT_GT(gid, 0) << "the peer has no tile for " << unused.toStdString();

    // A paint on cell 100 of the things layer, then the peer's own TMX.
    QJsonArray layers = map.value(QStringLiteral("layers")).toArray();
    QJsonObject things = layers[1].toObject();
    ASSERT_EQ(things[QStringLiteral("name")].toString(), QStringLiteral("things"));
    QJsonArray data = things[QStringLiteral("data")].toArray();
    data[100] = gid;
    things[QStringLiteral("data")] = data;
    layers[1] = things;
    map[QStringLiteral("layers")] = layers;
    write(path(QStringLiteral("painted.json")), QJsonDocument(map).toJson());
    ASSERT_TRUE(peerExport("tmx", path(QStringLiteral("painted.json")), path(QStringLiteral("painted.tmx"))).has_value());
    MapIds expected = shipped;
    expected.thing[100] = unused;
    EXPECT_EQ(common::mapFileBytes(read(path(QStringLiteral("painted.tmx")))), common::mapFileBytes(expected));
}

} // namespace
