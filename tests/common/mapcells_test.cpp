// Map ids onto cells on a stage: only a text in the written form of an id
// ever becomes part of a picture's file name, so no id read from a map file
// reaches another folder; every valid id goes into the name verbatim.
#include "common/widgets/mapcells.h"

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

// The pictures are read ahead on other threads while the cells take them in
// order: a picture that fails in the middle of the map leaves only its own
// cell with the picture it had, every cell after it gets its own, and the
// skips are told in the cells' order. The first picture is a large one, slow
// to decode next to the small ones, so later pictures are likely ready first.
TEST(MapCells, AFailingPictureInTheMiddleLeavesOnlyItsOwnCell)
{
    testing_support::DataTree tree;
    for (int id = 1; id <= 30; ++id)
        tree.writePicture(QStringLiteral("bases/pic/%1.jpg").arg(id), 32, 10 + id);
    tree.writePicture("bases/pic/99.jpg", 1600, 1600);
    for (int id = 0; id <= 30; ++id)
        tree.writePicture(QStringLiteral("bases/thi/-%1.gif").arg(id), 32, 10 + id);
    tree.writePicture("bases/thi/0.gif", 32, 9);
    tree.write("bases/pic/13.jpg", "damaged");
    tree.write("bases/thi/-17.gif", "GIF89a");

    // Cell k: background 1 + k % 30, thing -(k % 31); cell 0's background is
    // the large picture; cells 12, 42, ... name the damaged background,
    // 200 a missing one; things -17 are damaged.
    std::vector<std::pair<QString, QString>> cells;
    for (int k = 0; k < common::MapCellCount; ++k)
        cells.push_back({QString::number(1 + k % 30), k % 31 ? QStringLiteral("-%1").arg(k % 31) : QStringLiteral("0")});
    cells[0].first = QStringLiteral("99");
    cells[200].first = QStringLiteral("31");
    tree.write("map.txt", testing_support::quotedMap(cells));

    testing_support::LogCapture log(QStringLiteral("common.mapcells.debug=true"));
    testing_support::MarkedCells grid;
    common::loadMapIntoCells(tree.path("map.txt"), grid.ImageI, grid.ImageII, {u"\\bases\\pic\\", u"\\bases\\thi\\"});

    QStringList skipped;
    for (int k = 0; k < common::MapCellCount; ++k) {
        SCOPED_TRACE(k);
        const int background = cells[std::size_t(k)].first.toInt();
        const int thing = -cells[std::size_t(k)].second.toInt();
        EXPECT_EQ(grid.ImageI[std::size_t(k)]->Tag, cells[std::size_t(k)].first);
        EXPECT_EQ(grid.ImageII[std::size_t(k)]->Tag, cells[std::size_t(k)].second);
        const bool backgroundFails = background == 13 || background == 31;
        const int backgroundHeight = background == 99 ? 1600 : 10 + background;
        EXPECT_EQ(grid.ImageI[std::size_t(k)]->picture().height(),
                  backgroundFails ? testing_support::MarkedCells::MarkerHeight : backgroundHeight);
        EXPECT_EQ(grid.ImageII[std::size_t(k)]->picture().height(),
                  thing == 17 ? testing_support::MarkedCells::MarkerHeight : thing == 0 ? 9 : 10 + thing);
        if (backgroundFails)
            skipped << QStringLiteral("cell %1: ").arg(k) + (background == 13 ? "13.jpg" : "31.jpg");
        if (thing == 17)
            skipped << QStringLiteral("cell %1: ").arg(k) + "-17.gif";
    }
    // Told in the cells' order, each naming its file.
    QStringList told;
    for (const QString& message : log.messages())
        if (message.startsWith(QStringLiteral("common.mapcells: cell ")))
            told << message;
    ASSERT_EQ(told.size(), skipped.size());
    for (int i = 0; i < told.size(); ++i) {
        const QString expected = skipped[i];
        EXPECT_TRUE(told[i].startsWith(QStringLiteral("common.mapcells: ") + expected.section(QLatin1Char(':'), 0, 0) + ":"))
            << told[i].toStdString();
        EXPECT_TRUE(told[i].contains(expected.section(QStringLiteral(": "), 1))) << told[i].toStdString();
    }
}
