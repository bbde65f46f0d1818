// Map ids onto cells on a stage: only a text in the written form of an id
// ever becomes part of a picture's file name, so no id read from a map file
// reaches another folder; every valid id goes into the name verbatim.
#include "common/mapcells.h"

#include "support/fixtures.h"
#include "support/marked_cells.h"
#include "support/sample_map.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MapCells, UnsafeIdsInAMapFileReachNoPicture)
{
    testing_support::DataTree tree;
    // The pictures the map may name: 7 and 007 differ, so the id is seen to
    // be taken verbatim.
    tree.writePicture("bases/pic/7.jpg", 32, 27);
    tree.writePicture("bases/pic/007.jpg", 32, 17);
    tree.writePicture("bases/thi/0.gif", 32, 9);
    // Pictures that an id would reach if it were put into a path as it is.
    tree.writePicture("bases/thi/-1.jpg", 32, 40);
    tree.writePicture("secret.jpg", 32, 40);
    tree.writePicture("bases/pic/5.gif", 32, 40);
    tree.writePicture("bases/pic/1234567.jpg", 32, 40);
    tree.writePicture("bases/pic/+7.jpg", 32, 40);
    tree.writePicture("bases/pic/7\t.jpg", 32, 40);
    tree.writePicture("bases/pic/ 7.jpg", 32, 40);
    tree.writePicture("bases/pic/1.5.jpg", 32, 40);

    struct Probe {
        QString background;
        QString thing;
    };
    const std::vector<Probe> probes = {
        {"../thi/-1", "0"},
        {"..\\thi\\-1", "0"},
        {"../../secret", "0"},
        {"..\\..\\secret", "0"},
        {"7", "../pic/5"},
        {"7", "..\\pic\\5"},
        {"1234567", "0"},
        {"+7", "0"},
        {"7\t", "0"},
        {" 7", "0"},
        {"1.5", "0"},
        {"C:\\secret", "0"},
        {"/secret", "0"},
        {"007", "0"},
        {"7", "0"},
    };
    std::vector<std::pair<QString, QString>> cells;
    for (const auto& probe : probes)
        cells.push_back({probe.background, probe.thing});
    tree.write("map.txt", testing_support::quotedMap(cells));

    testing_support::MarkedCells grid;
    common::loadMapIntoCells(tree.path("map.txt"), grid.ImageI, grid.ImageII, {u"\\bases\\pic\\", u"\\bases\\thi\\"});

    auto heightFor = [](const QString& id, bool thing) {
        if (thing)
            return id == QLatin1String("0") ? 9 : 5;
        if (id == QLatin1String("7"))
            return 27;
        if (id == QLatin1String("007"))
            return 17;
        return 5; // no picture: the marker stays
    };
    for (std::size_t k = 0; k < probes.size(); ++k) {
        SCOPED_TRACE((probes[k].background + " / " + probes[k].thing).toStdString());
        EXPECT_EQ(grid.ImageI[k]->Tag, probes[k].background);
        EXPECT_EQ(grid.ImageII[k]->Tag, probes[k].thing);
        EXPECT_EQ(grid.ImageI[k]->picture().height(), heightFor(probes[k].background, false));
        EXPECT_EQ(grid.ImageII[k]->picture().height(), heightFor(probes[k].thing, true));
    }
}
