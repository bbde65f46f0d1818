// `mapsmith --convert IN.tmx|IN.tmj OUT --import-tiles --game DIR`: a map
// drawn in the peer editor with a map maker's own art (a tile sheet with a
// margin and spacing, and a collection of single pictures) is converted
// after its tiles became pictures of both trees, with the rules the tiles'
// properties give; the editor's load offers the same. The peer itself (the Debian package tiled, run as a black
// box) reads the test's TMX and writes it as JSON, which converts alike.
#include "convert/convertcommand.h"
#include "editor.h"
#include "palettes/paletteset.h"

#include "common/core/backgroundtable.h"
#include "common/core/mapfile.h"
#include "common/core/paths.h"
#include "pictures/pictureencode.h"
#include "common/core/thingtable.h"

#include "peer_editor.h"
#include "support/fixtures.h"
#include "support/modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

Q_LOGGING_CATEGORY(lcImportTilesTest, "test.importtiles", QtWarningMsg)

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage solid(QColor colour, int size = 32)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The file's whole text, as a test reads what the program wrote to it.
QString readBack(std::FILE* file)
{
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(n));
    return QString::fromLocal8Bit(bytes);
}

// A CSV layer of 25 x 18 gids: `fill` everywhere, with some cells set.
QByteArray layerCsv(int fill, std::initializer_list<std::pair<int, int>> cells)
{
    QByteArray csv;
    for (int k = 0; k < common::MapCellCount; ++k) {
        int gid = fill;
        for (const auto& [cell, value] : cells)
            if (cell == k)
                gid = value;
        csv += QByteArray::number(gid);
        if (k + 1 < common::MapCellCount)
            csv += (k % common::MapColumns == common::MapColumns - 1) ? ",\n" : ",";
    }
    return csv;
}

class ImportTiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editor's tree and the game's, each with backgrounds 1, 2 and things 1, 2.
        for (int k = 1; k <= 2; ++k) {
            const QByteArray background = common::encodeBackgroundJpeg(solid(QColor(20 * k, 90, 40)));
            const QByteArray thing = common::encodeThingGif(solid(QColor(200, 30 * k, 30)));
            write(editor(QStringLiteral("pic/%1.jpg").arg(k)), background);
            write(game(QStringLiteral("bases/pic/%1.jpg").arg(k)), background);
            write(editor(QStringLiteral("thi/-%1.gif").arg(k)), thing);
            write(game(QStringLiteral("bases/thi/-%1.gif").arg(k)), thing);
        }
        write(editor(QStringLiteral("thi/0.gif")), common::encodeThingGif(solid(Qt::white)));
        write(game(QStringLiteral("bases/thi/0.gif")), common::encodeThingGif(solid(Qt::white)));
        write(editor(QStringLiteral("pic/块数量.txt")), "2\r\n");
        write(editor(QStringLiteral("thi/块数量.txt")), "2\r\n");
        write(game(QStringLiteral("bases/pic/PID.txt")), "2\r\n0,\"none\",0\r\n1,\"grass\",0\r\n2,\"sand\",0\r\n");
        write(game(QStringLiteral("bases/thi/TID.txt")), "2\r\n0,\"\",1,1\r\n1,\"rock\",0,1\r\n2,\"bush\",1,1\r\n");
        QDir().mkpath(game(QStringLiteral("bases/man")));
        QDir().mkpath(dir.filePath(QStringLiteral("art")));

        // The map maker's art: a sheet of a tree (transparent around it) and
        // a wall, with a margin of 1 and spacing of 2; two ground pictures.
        QImage sheet(1 + 32 + 2 + 32 + 1, 1 + 32 + 1, QImage::Format_ARGB32);
        sheet.fill(Qt::magenta); // the margin and spacing: never taken
        QPainter paint(&sheet);
        paint.setCompositionMode(QPainter::CompositionMode_Source);
        paint.fillRect(1, 1, 32, 32, Qt::transparent);
        paint.setBrush(QColor(10, 140, 20));
        paint.drawEllipse(1 + 4, 1 + 2, 24, 28);
        paint.fillRect(1 + 32 + 2, 1, 32, 32, QColor(120, 120, 120));
        paint.end();
        ASSERT_TRUE(sheet.save(art("props.png"), "PNG"));
        ASSERT_TRUE(solid(QColor(60, 170, 60)).save(art("meadow.png"), "PNG"));
        ASSERT_TRUE(solid(QColor(30, 60, 200)).save(art("pond.png"), "PNG"));
    }

    QString editor(const QString& relative) const { return dir.filePath(QStringLiteral("mapsmith/") + relative); }
    QString game(const QString& relative) const { return dir.filePath(QStringLiteral("wanderer/") + relative); }
    QString art(const char* name) const { return dir.filePath(QStringLiteral("art/") + QLatin1String(name)); }

    // A map drawn with both tilesets: water along the top row, a tree on
    // cell 30, a wall on cells 40 to 44; `propsTile` is the sheet's tile size.
    QString writeMap(const char* name = "village.tmx", int propsTile = 32, const char* wallPassable = "false")
    {
        const QString map = art(name);
        QByteArray tmx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"25\" "
                         "height=\"18\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"3\" "
                         "nextobjectid=\"1\">\n"
                         " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\" "
                         "columns=\"0\">\n"
                         "  <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n"
                         "  <tile id=\"0\"><properties><property name=\"name\" value=\"meadow\"/></properties>"
                         "<image width=\"32\" height=\"32\" source=\"meadow.png\"/></tile>\n"
                         "  <tile id=\"1\"><properties><property name=\"name\" value=\"pond\"/>"
                         "<property name=\"water\" type=\"bool\" value=\"true\"/></properties>"
                         "<image width=\"32\" height=\"32\" source=\"pond.png\"/></tile>\n"
                         " </tileset>\n";
        const QByteArray size = QByteArray::number(propsTile);
        tmx += " <tileset firstgid=\"3\" name=\"props\" tilewidth=\"" + size + "\" tileheight=\"" + size
               + "\" spacing=\"2\" margin=\"1\" tilecount=\"2\" columns=\"2\">\n"
                 "  <image source=\"props.png\" width=\"68\" height=\"34\"/>\n"
                 "  <tile id=\"0\"><properties><property name=\"name\" value=\"oak\"/>"
                 "<property name=\"front\" type=\"bool\" value=\"true\"/></properties></tile>\n"
                 "  <tile id=\"1\"><properties><property name=\"name\" value=\"wall\"/>"
                 "<property name=\"passable\" type=\"bool\" value=\""
               + QByteArray(wallPassable) + "\"/></properties></tile>\n </tileset>\n";
        tmx += " <layer id=\"1\" name=\"background\" width=\"25\" height=\"18\">\n  <data encoding=\"csv\">\n"
               + layerCsv(1, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}) + "\n  </data>\n </layer>\n";
        tmx += " <layer id=\"2\" name=\"things\" width=\"25\" height=\"18\">\n  <data encoding=\"csv\">\n"
               + layerCsv(0, {{30, 3}, {40, 4}, {41, 4}, {42, 4}, {43, 4}, {44, 4}}) + "\n  </data>\n </layer>\n";
        tmx += "</map>\n";
        write(map, tmx);
        return map;
    }

    struct Run {
        int code = -1;
        QString out;
        QString err;
    };
    Run convert(const QString& in, const QString& out, bool importTiles = true)
    {
        common::CommandLine line;
        line.options.insert(QStringLiteral("convert"), QString());
        if (importTiles)
            line.options.insert(QStringLiteral("import-tiles"), QString());
        line.options.insert(QStringLiteral("game"), dir.filePath(QStringLiteral("wanderer")));
        line.positional = {in, out};
        std::FILE* outFile = std::tmpfile();
        std::FILE* errFile = std::tmpfile();
        Run run;
        run.code = mapsmith::runConvert(line, dir.filePath(QStringLiteral("mapsmith")), errFile, outFile);
        run.out = readBack(outFile);
        run.err = readBack(errFile);
        std::fclose(outFile);
        std::fclose(errFile);
        return run;
    }

    // Every file of both trees with its bytes.
    std::map<QString, QByteArray> trees() const
    {
        std::map<QString, QByteArray> files;
        for (const char* folder : {"mapsmith/pic", "mapsmith/thi", "wanderer/bases/pic", "wanderer/bases/thi"}) {
            const QDir d(dir.filePath(QLatin1String(folder)));
            for (const QString& name : d.entryList(QDir::Files))
                files[d.filePath(name)] = contents(d.filePath(name));
        }
        return files;
    }

    QTemporaryDir dir;
};

TEST_F(ImportTiles, TheMapsOwnTilesBecomePicturesOfBothTreesWithTheirRules)
{
    const QString out = dir.filePath(QStringLiteral("village.txt"));
    const Run run = convert(writeMap(), out);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Row by row: the pond comes first on the background layer.
    EXPECT_EQ(run.out, QStringLiteral("ground:1: background 3\nground:0: background 4\n"
                                      "props:0: thing -3\nprops:1: thing -4\n"));

    const common::MapIds ids = common::readMapFile(out);
    EXPECT_EQ(ids.background[0], QStringLiteral("3"));
    EXPECT_EQ(ids.background[5], QStringLiteral("4"));
    EXPECT_EQ(ids.thing[30], QStringLiteral("-3"));
    EXPECT_EQ(ids.thing[44], QStringLiteral("-4"));
    EXPECT_EQ(ids.thing[31], QStringLiteral("0"));

    // Both trees hold the same pictures under the new ids; the sheet's
    // transparency and its cells (not the margin's colour) came through.
    for (const char* relative : {"thi/-3.gif", "thi/-4.gif", "pic/3.jpg", "pic/4.jpg"}) {
        const QString pic = QString::fromLatin1(relative);
        const QString inGame = dir.filePath(QStringLiteral("wanderer/bases/") + pic);
        EXPECT_EQ(contents(dir.filePath(QStringLiteral("mapsmith/") + pic)), contents(inGame)) << relative;
        const QImage image(inGame);
        ASSERT_EQ(image.size(), QSize(32, 32)) << relative;
        EXPECT_NE(image.pixelColor(0, 0), QColor(Qt::magenta)) << relative;
    }
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("wanderer/bases/thi/-3.gif"))).pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("wanderer/bases/thi/-4.gif"))).pixelColor(16, 16), QColor(120, 120, 120));
    EXPECT_EQ(contents(editor(QStringLiteral("thi/块数量.txt"))), QByteArray("4\r\n"));
    EXPECT_EQ(contents(editor(QStringLiteral("pic/块数量.txt"))), QByteArray("4\r\n"));

    // The rules from the tiles' properties, the old records untouched.
    common::ThingTable things;
    common::readThingTable(game(QStringLiteral("bases/thi/TID.txt")), things, lcImportTilesTest);
    ASSERT_EQ(things.size(), 5u);
    EXPECT_EQ(things[1].Text, QStringLiteral("rock"));
    EXPECT_EQ(things[3].Text, QStringLiteral("oak"));
    EXPECT_TRUE(things[3].Passable);
    EXPECT_EQ(things[3].FigureOnTop, 0) << "in front of the figure";
    EXPECT_EQ(things[4].Text, QStringLiteral("wall"));
    EXPECT_FALSE(things[4].Passable);
    EXPECT_NE(things[4].FigureOnTop, 0);
    common::BackgroundTable backgrounds;
    common::readBackgroundTable(game(QStringLiteral("bases/pic/PID.txt")), backgrounds, lcImportTilesTest);
    ASSERT_EQ(backgrounds.size(), 5u);
    EXPECT_EQ(backgrounds[3].Text, QStringLiteral("pond"));
    EXPECT_TRUE(backgrounds[3].Flag);
    EXPECT_FALSE(backgrounds[4].Flag);

    // Again: the same pictures are there already, nothing new is written.
    const auto before = trees();
    const Run again = convert(art("village.tmx"), dir.filePath(QStringLiteral("again.txt")));
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("props:1: same as thing -4"))) << again.out.toStdString();
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("again.txt"))), contents(out));
    std::map<QString, QByteArray> after = trees();
    EXPECT_EQ(after, before);
}

// Without the option the map converts as before, its own tiles left as
// empty cells, and the message names the option. A tile that cannot be
// imported stops the whole conversion: nothing is written anywhere.
TEST_F(ImportTiles, WithoutTheOptionOrWithATileThatCannotBeTakenNothingIsImported)
{
    const auto before = trees();
    const Run plain = convert(writeMap(), dir.filePath(QStringLiteral("plain.txt")), false);
    EXPECT_EQ(plain.code, 1);
    EXPECT_TRUE(plain.err.contains(QStringLiteral("--import-tiles"))) << plain.err.toStdString();
    EXPECT_EQ(common::readMapFile(dir.filePath(QStringLiteral("plain.txt"))).thing[30], QStringLiteral("0"));
    EXPECT_EQ(trees(), before);

    struct Case {
        const char* name;
        int tileSize;
        const char* wallPassable;
        const char* said;
    };
    const Case cases[] = {
        {"a sheet of 16 x 16 tiles", 16, "false", "16 × 16"},
        {"a rule that is no truth value", 32, "maybe", "maybe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QStringLiteral("bad.txt"));
        const Run run = convert(writeMap("bad.tmx", c.tileSize, c.wallPassable), out);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("props:"))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_EQ(trees(), before);
    }
}

// The editor's load of such a map asks first: opened as it is, its own
// tiles are empty cells and nothing is written; imported, the map shows the
// new pictures, which the palettes have too.
TEST_F(ImportTiles, TheEditorsLoadOffersTheImport)
{
    const QString map = writeMap();
    const auto before = trees();
    common::setProgramFolder(dir.filePath(QStringLiteral("mapsmith")));
    mapsmith::Editor mapEditor;
    mapEditor.setProgramEnd([](int) {});
    mapEditor.setGameFinder([this] {
        return common::GameLocation{game(QStringLiteral("wanderer")), dir.filePath(QStringLiteral("wanderer")), {}};
    });
    mapEditor.gameFolders().setCanWrite([](const QString&) { return true; });
    mapEditor.setChooser([map](QWidget*, mapsmith::ChooseMode) { return map; });
    mapEditor.showCanvas();
    testing_support::processEvents();
    {
        testing_support::MessageBoxes boxes(QMessageBox::No);
        mapEditor.actions().load();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("village.tmx"))) << boxes.seen[0].text.toStdString();
        EXPECT_EQ(boxes.buttons, std::vector<QString>{QStringLiteral("照旧打开")});
    }
    EXPECT_EQ(mapEditor.document().ids().thing[30], QStringLiteral("0"));
    EXPECT_EQ(trees(), before);

    {
        testing_support::MessageBoxes boxes(QMessageBox::Yes);
        mapEditor.actions().load();
        ASSERT_EQ(boxes.seen.size(), 1u);
    }
    EXPECT_EQ(mapEditor.document().ids().thing[30], QStringLiteral("-3"));
    EXPECT_EQ(mapEditor.document().ids().background[0], QStringLiteral("3"));
    EXPECT_TRUE(QFileInfo::exists(editor(QStringLiteral("thi/-4.gif"))));
    EXPECT_TRUE(QFileInfo::exists(game(QStringLiteral("bases/thi/-4.gif"))));
    EXPECT_EQ(mapEditor.palettes().size(mapsmith::Layer::Thing), 5) << "the palettes show the new pictures";
}

// The peer editor opens the test's map (its tile sheet and collection
// included) and writes it as JSON; that JSON converts to the same map.
TEST_F(ImportTiles, ThePeerReadsTheMapAndItsJsonConvertsAlike)
{
    const mapsmith_testing::PeerEditor peer;
    if (!peer.installed())
        GTEST_SKIP() << "the peer editor (Debian package tiled) or xvfb-run is not installed";
    const QString tmx = writeMap();
    const QString json = art("village.tmj");
    ASSERT_TRUE(peer.exportMap("json", tmx, json, dir.filePath(QStringLiteral("home"))));
    const QByteArray exported = contents(json);
    EXPECT_TRUE(exported.contains("props.png")) << "the peer kept the sheet";
    EXPECT_TRUE(exported.contains("\"margin\": 1") || exported.contains("\"margin\":1"));

    const Run fromTmx = convert(tmx, dir.filePath(QStringLiteral("from-tmx.txt")));
    ASSERT_EQ(fromTmx.code, 0) << fromTmx.err.toStdString();
    const Run fromJson = convert(json, dir.filePath(QStringLiteral("from-json.txt")));
    ASSERT_EQ(fromJson.code, 0) << fromJson.err.toStdString();
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("from-json.txt"))), contents(dir.filePath(QStringLiteral("from-tmx.txt"))));
    EXPECT_TRUE(fromJson.out.contains(QStringLiteral("props:1: same as thing -4"))) << fromJson.out.toStdString();
}

} // namespace
