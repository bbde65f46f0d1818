// The game's loaders: LoadMap fills the session's map (the map screen shows
// it on its cells, whose Tags read as its ids), the item catalog and the bag
// file give their failures back as values, and the bag screen is built by the
// step the caller hands in.
#include "map/mapview.h"
#include "start/gstart.h"
#include "world/gsub.h"
#include "world/session.h"

#include "bag/gbag.h"
#include "flow/screens.h"

#include "common/core/errors.h"
#include "common/core/mapfile.h"

#include "support/fixtures.h"
#include "support/marked_cells.h"
#include "support/sample_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using common::MapCellCount;
using common::MapIds;
using testing_support::mapLine;
using testing_support::pairFields;
using testing_support::quotedMap;
using testing_support::sampleCell;
using testing_support::sampleFields;
using testing_support::sampleMap;
using testing_support::withInserted;

namespace {

constexpr int markerHeight = testing_support::MarkedCells::MarkerHeight;

// Picture heights tell which file a cell shows: background n is 20 + n high,
// thing -n is 10 + n, thing "0" is 10; the marker every cell starts with is 5.

std::optional<int> pictureHeight(const QString& id, bool thing)
{
    // Only some of the ids that maps name have a picture file.
    if (thing) {
        if (id == QLatin1String("0"))
            return 10;
        if (id == QLatin1String("-1") || id == QLatin1String("-3"))
            return 10 - id.toInt();
        return std::nullopt;
    }
    bool ok = false;
    const int n = id.toInt(&ok);
    if (ok && n >= 1 && n <= 6 && id == QString::number(n))
        return 20 + n;
    return std::nullopt;
}

void writePictures(const testing_support::DataTree& tree)
{
    for (int n = 1; n <= 6; ++n)
        tree.writePicture(QStringLiteral("bases/pic/%1.jpg").arg(n), 32, 20 + n);
    tree.writePicture("bases/thi/0.gif", 32, 10);
    tree.writePicture("bases/thi/-1.gif", 32, 11);
    tree.writePicture("bases/thi/-3.gif", 32, 13);
}

// The map screen's load step: the map into the session, the session's map
// onto the cells.
void loadMapOnto(const QString& name, testing_support::MarkedCells& cells)
{
    GSub::LoadMap(name);
    mapview::showGameMap(world::session().Map, cells.ImageI, cells.ImageII);
}

struct LoadMapCase {
    const char* name;
    std::optional<QByteArray> file; // none: no map file at all
    std::vector<QString> fields;    // the fields the file holds, in order
};

class Loaders : public ::testing::Test {
protected:
    void SetUp() override { world::session().reset(); }
    void TearDown() override
    {
        Screen<GBag>::unload();
        testing_support::processEvents();
        world::session().reset();
    }
};
class LoadMap : public Loaders { };

} // namespace

TEST_F(LoadMap, FillsEveryCellFromTheFieldsInOrder)
{
    QByteArray shifted;
    for (int k = 0; k < MapCellCount; ++k)
        shifted += k == 10 ? QByteArray("\"7\",\"0\",\"3\"\r\n") : mapLine(sampleCell(k));
    std::vector<QString> shiftedFields = sampleFields(MapCellCount);
    shiftedFields[20] = "7";
    shiftedFields[21] = "0";
    shiftedFields = withInserted(shiftedFields, 22, "3");

    QByteArray bgOnlyAtEnd = sampleMap(200) + "\"" + sampleCell(200).first.toLatin1() + "\"";
    std::vector<QString> bgOnlyFields = sampleFields(200);
    bgOnlyFields.push_back(sampleCell(200).first);

    const std::vector<LoadMapCase> cases = {
        {"complete map as the editor writes it", sampleMap(MapCellCount), sampleFields(MapCellCount)},
        {"unquoted fields read like quoted ones", sampleMap(MapCellCount, false), sampleFields(MapCellCount)},
        {"449 lines: the last cell gets empty ids", sampleMap(449), sampleFields(449)},
        {"a line with a third field shifts every later cell", shifted, shiftedFields},
        {"background without its thing field at the end", bgOnlyAtEnd, bgOnlyFields},
        {"extra lines are ignored", sampleMap(MapCellCount) + mapLine({"1", "-1"}).repeated(30),
         sampleFields(MapCellCount)},
        {"empty file", QByteArray(), {}},
        {"no map file", std::nullopt, {}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::DataTree tree;
        writePictures(tree);
        if (c.file)
            tree.write("data/maps/44.txt", *c.file);
        testing_support::MarkedCells cells;
        loadMapOnto(QStringLiteral("44"), cells);

        const MapIds expected = pairFields(c.fields);
        for (int k = 0; k < MapCellCount; ++k) {
            SCOPED_TRACE(k);
            // The game's map holds the ids; the cells' Tags show exactly those.
            ASSERT_EQ(world::session().Map.background(k), expected.background[k]);
            ASSERT_EQ(world::session().Map.thing(k), expected.thing[k]);
            ASSERT_EQ(cells.ImageI[k]->Tag, expected.background[k]);
            ASSERT_EQ(cells.ImageII[k]->Tag, expected.thing[k]);
            // A cell shows the picture its id names; without one it keeps the picture it had.
            ASSERT_EQ(cells.ImageI[k]->picture().height(),
                      pictureHeight(expected.background[k], false).value_or(markerHeight));
            ASSERT_EQ(cells.ImageII[k]->picture().height(),
                      pictureHeight(expected.thing[k], true).value_or(markerHeight));
        }
    }
}

TEST_F(LoadMap, LoadingAgainOverwritesEveryCell)
{
    testing_support::DataTree tree;
    writePictures(tree);
    testing_support::MarkedCells cells;
    tree.write("data/maps/44.txt", mapLine({"1", "-1"}).repeated(MapCellCount));
    loadMapOnto(QStringLiteral("44"), cells);
    tree.write("data/maps/44.txt", mapLine({"2", "0"}).repeated(MapCellCount - 1) + mapLine({"9", "-2"}));
    loadMapOnto(QStringLiteral("44"), cells);
    for (int k = 0; k < MapCellCount - 1; ++k) {
        ASSERT_EQ(cells.ImageI[k]->Tag, QStringLiteral("2")) << k;
        ASSERT_EQ(cells.ImageI[k]->picture().height(), 22) << k;
        ASSERT_EQ(cells.ImageII[k]->picture().height(), 10) << k;
    }
    // Ids without a picture file: the Tags change, the pictures of the first load stay.
    EXPECT_EQ(cells.ImageI[449]->Tag, QStringLiteral("9"));
    EXPECT_EQ(cells.ImageII[449]->Tag, QStringLiteral("-2"));
    EXPECT_EQ(cells.ImageI[449]->picture().height(), 21);
    EXPECT_EQ(cells.ImageII[449]->picture().height(), 11);
}

// Every skip of the map load is told under the logging categories, so that
// a damaged map can be diagnosed; nothing is told when nothing is skipped.
TEST_F(LoadMap, SkipsAreLoggedUnderTheirCategories)
{
    testing_support::DataTree tree;
    writePictures(tree);
    testing_support::MarkedCells cells;
    const QString rules = QStringLiteral("common.*.debug=true\nwanderer.*.debug=true");
    {
        testing_support::LogCapture log(rules);
        loadMapOnto(QStringLiteral("..\\44"), cells);
        EXPECT_TRUE(log.has({QStringLiteral("wanderer.mapload"), QStringLiteral("..\\44"), QStringLiteral("no id")}))
            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        testing_support::LogCapture log(rules);
        loadMapOnto(QStringLiteral("44"), cells);
        EXPECT_TRUE(log.has(
            {QStringLiteral("common.mapfile"), tree.path("data/maps/44.txt"), QStringLiteral("cannot be opened")}))
            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        QByteArray file = mapLine({"1", "0"}).repeated(449);
        file += "\"1\",\"-777\"\r\n"; // cell 449: a thing without a picture
        tree.write("data/maps/44.txt", file);
        testing_support::LogCapture log(rules);
        loadMapOnto(QStringLiteral("44"), cells);
        EXPECT_TRUE(
            log.has({QStringLiteral("common.mapcells"), QStringLiteral("cell 449"), QStringLiteral("-777.gif")}))
            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        tree.write("data/maps/44.txt", sampleMap(300));
        testing_support::LogCapture log(rules);
        loadMapOnto(QStringLiteral("44"), cells);
        EXPECT_TRUE(log.has({QStringLiteral("common.mapfile"), QStringLiteral("ends at cell 300")}))
            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        tree.write("data/maps/44.txt", mapLine({"1", "-3"}).repeated(MapCellCount));
        testing_support::LogCapture log(rules);
        loadMapOnto(QStringLiteral("44"), cells);
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(LoadMap, MapNameThatIsNoIdReadsNoFile)
{
    testing_support::DataTree tree;
    tree.writePicture("bases/pic/7.jpg", 32, 27);
    // "..\44" would reach this file if the name went into the path as it is.
    tree.write("data/44.txt", quotedMap({}));
    tree.write("data/maps/44.txt", quotedMap({{"7", "3"}}));
    testing_support::MarkedCells grid;
    loadMapOnto(QStringLiteral("..\\44"), grid);
    for (int k = 0; k < common::MapCellCount; ++k) {
        ASSERT_EQ(grid.ImageI[k]->Tag, QString()) << k;
        ASSERT_EQ(grid.ImageI[k]->picture().height(), 5) << k;
    }
    loadMapOnto(QStringLiteral("44"), grid);
    EXPECT_EQ(grid.ImageII[0]->Tag, QStringLiteral("3"));
    EXPECT_EQ(grid.ImageI[1]->picture().height(), 27);
}

// The map is data: it is read without any screen, and a cell outside the
// grid reads as empty ids.
TEST_F(LoadMap, FillsTheSessionsMapWithoutAnyScreen)
{
    testing_support::DataTree tree;
    tree.write("data/maps/44.txt", sampleMap(MapCellCount));
    world::session().Map.setThing(3, QStringLiteral("stale"));
    GSub::LoadMap(QStringLiteral("44"));
    const MapIds expected = pairFields(sampleFields(MapCellCount));
    EXPECT_EQ(world::session().Map.ids().background, expected.background);
    EXPECT_EQ(world::session().Map.ids().thing, expected.thing);
    for (int outside : {-1, MapCellCount, 100000}) {
        EXPECT_TRUE(world::session().Map.background(outside).isEmpty()) << outside;
        EXPECT_TRUE(world::session().Map.thing(outside).isEmpty()) << outside;
        world::session().Map.setThing(outside, QStringLiteral("-1")); // changes nothing
    }
    EXPECT_EQ(world::session().Map.ids().thing, expected.thing);
    // A fresh run has a map of empty ids.
    world::session().reset();
    EXPECT_EQ(world::session().Map.ids().thing, MapIds{}.thing);
}

// Loaders that handle nothing give their failure back as a value; a step that
// cannot go on without it passes it on, and nobody handling it makes it the
// unhandled failure with the same number and text.
TEST_F(Loaders, ItemCatalogFailureIsAValueThatCanPassOn)
{
    testing_support::DataTree tree;
    const QString catalog = tree.path("bases/props/propsinfo.txt");
    std::optional<common::GameError> failure;
    EXPECT_NO_THROW(failure = GSub::LoadItemCatalog());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number(), common::ErrFileNotFound);
    EXPECT_TRUE(failure->description().contains(catalog));

    const auto step = [] { common::passOn(GSub::LoadItemCatalog()); };
    try {
        step();
        ADD_FAILURE() << "the failure did not pass";
    } catch (const common::GameError& error) {
        EXPECT_EQ(error.number(), 53);
        EXPECT_TRUE(error.description().contains(catalog)) << error.what();
    }
    testing_support::FatalRecorder recorder;
    common::guarded(step);
    ASSERT_EQ(recorder.failures().size(), 1u);
    EXPECT_EQ(recorder.failures()[0].number(), 53);
    EXPECT_TRUE(recorder.failures()[0].description().contains(catalog));
}

// The bag file's loader builds no screen itself: the step handed in builds
// it before the first item, its failure fails the load as a broken
// installation, and without a step the bag is filled all the same.
TEST_F(Loaders, BagScreenIsBuiltByTheStepHandedIn)
{
    testing_support::DataTree tree(QStringLiteral("wanderer"));
    tree.write("data/savegames/bag.txt", "2\r\n4\r\n1\r\n");
    int calls = 0;
    const common::GameError broken = common::GameError::fileNotFound(tree.path("bases/props/bag.jpg"));

    // The step fails: nothing goes into the bag, and the failure is not the bag file's.
    auto failure = GSub::LoadBag([&]() -> std::optional<common::GameError> {
        ++calls;
        return broken;
    });
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->inBagFile);
    EXPECT_EQ(common::fatalMessage(failure->error), common::fatalMessage(broken));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(world::session().Bag.cell(0).Tag.isEmpty());

    // The step builds nothing here: the bag still fills, no screen exists.
    calls = 0;
    EXPECT_FALSE(GSub::LoadBag([&]() -> std::optional<common::GameError> {
        ++calls;
        return std::nullopt;
    }));
    EXPECT_GE(calls, 1);
    EXPECT_EQ(world::session().Bag.cell(0).Tag, QStringLiteral("4"));
    EXPECT_EQ(world::session().Bag.cell(1).Tag, QStringLiteral("1"));
    EXPECT_FALSE(Screen<GBag>::exists());

    // No step at all, and a count of 0 asks for no screen.
    world::session().Bag.clear();
    EXPECT_FALSE(GSub::LoadBag({}));
    EXPECT_EQ(world::session().Bag.cell(0).Tag, QStringLiteral("4"));
    tree.write("data/savegames/bag.txt", "0\r\n");
    calls = 0;
    EXPECT_FALSE(GSub::LoadBag([&]() -> std::optional<common::GameError> {
        ++calls;
        return broken;
    }));
    EXPECT_EQ(calls, 0);

    // The start menu's step builds the bag screen, hidden.
    tree.write("data/savegames/bag.txt", "1\r\n2\r\n");
    EXPECT_FALSE(GSub::LoadBag(GStart::BuildBagScreen));
    ASSERT_TRUE(Screen<GBag>::exists());
    EXPECT_FALSE(Screen<GBag>::get().isVisible());
}
