// Data paths and picture ids: only a text in the written form of an id ever
// becomes part of a file name, so no id read from a file reaches another
// folder; every valid id goes into the name verbatim.
#include "common/mapcells.h"
#include "common/paths.h"
#include "common/stage.h"

#include "world/gsub.h"

#include "support/fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using common::isSafeId;
using common::picturePath;

namespace {
QString text(const char* utf8, qsizetype size = -1)
{
    return QString::fromUtf8(utf8, size);
}

const std::vector<QString>& unsafeIds()
{
    static const std::vector<QString> ids = {
        text(""),
        text("-"),
        text("--1"),
        text("+1"),
        text(" 1"),
        text("1 "),
        text("1234567"),
        text("-1234567"),
        text("."),
        text(".."),
        text("../1"),
        text("..\\1"),
        text("1/2"),
        text("1\\2"),
        text("/1"),
        text("\\1"),
        text("C:"),
        text("C:1"),
        text("c:\\1"),
        text("1\t"),
        text("1\n"),
        text("\x01"
             "1"),
        text("1\0", 2),
        text("1.5"),
        text("1e2"),
        text("1-"),
        text("-1-"),
        text("一"),
        text("１"),
        text("٣"),
        text("0x1"),
        text("1,2"),
    };
    return ids;
}
} // namespace

TEST(Paths, SafeIdIsTheWrittenFormOfAnId)
{
    for (const char* id : {"0", "2", "15", "-3", "-0", "007", "123456", "-123456", "32767", "-32768"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(isSafeId(text(id)));
    }
    for (const QString& id : unsafeIds()) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(isSafeId(id));
    }
}

TEST(Paths, DataPathJoinsBelowTheProgramFolder)
{
    struct JoinCase {
        const char* folder;
        const char* relative;
        const char* expected;
    };
    const std::vector<JoinCase> cases = {
        {"/game", "\\bases\\man\\u3.gif", "/game/bases/man/u3.gif"},
        {"/game/", "\\story.txt", "/game/story.txt"},
        {"/game", "story.txt", "/game/story.txt"},
        {"/", "\\data\\maps\\44.txt", "/data/maps/44.txt"},
        {"/game", "\\pic\\块数量.txt", "/game/pic/块数量.txt"},
        {"/game", "\\bases\\Runtime\\Gstart\\START Pure.gif", "/game/bases/Runtime/Gstart/START Pure.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        common::setProgramFolder(text(c.folder));
        EXPECT_EQ(common::programFolder(), text(c.folder));
        EXPECT_EQ(common::dataPath(text(c.relative)), text(c.expected));
    }
    common::setProgramFolder(QString());
}

TEST(Paths, PicturePathTakesAValidIdVerbatimAndNoOtherText)
{
    common::setProgramFolder(QStringLiteral("/game"));
    EXPECT_EQ(picturePath(u"\\bases\\pic\\", u"2", u".jpg"), QStringLiteral("/game/bases/pic/2.jpg"));
    EXPECT_EQ(picturePath(u"\\bases\\pic\\", u"007", u".jpg"), QStringLiteral("/game/bases/pic/007.jpg"));
    EXPECT_EQ(picturePath(u"\\bases\\thi\\", u"-3", u".gif"), QStringLiteral("/game/bases/thi/-3.gif"));
    EXPECT_EQ(picturePath(u"\\thi\\", u"-0", u".gif"), QStringLiteral("/game/thi/-0.gif"));
    for (const QString& id : unsafeIds()) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(picturePath(u"\\bases\\pic\\", id, u".jpg"), std::nullopt);
    }
    common::setProgramFolder(QString());
}

namespace {
// 450 cell pictures, each holding a small marker picture to begin with, so a
// cell that keeps its picture can be told from one that got a new one.
struct Cells {
    std::vector<std::unique_ptr<common::Sprite>> owned;
    std::vector<common::Sprite*> backgrounds;
    std::vector<common::Sprite*> things;
    Cells()
    {
        QPixmap marker(5, 5);
        marker.fill(Qt::red);
        for (int k = 0; k < 2 * common::MapCellCount; ++k) {
            owned.push_back(std::make_unique<common::Sprite>());
            owned.back()->setPicture(marker);
            (k % 2 ? things : backgrounds).push_back(owned.back().get());
        }
    }
};

QByteArray quotedMap(const std::vector<std::pair<QString, QString>>& cells)
{
    QByteArray out;
    for (int k = 0; k < common::MapCellCount; ++k) {
        const auto& [bg, thing] = k < int(cells.size()) ? cells[k] : std::pair<QString, QString>{"7", "0"};
        out += "\"" + bg.toUtf8() + "\",\"" + thing.toUtf8() + "\"\r\n";
    }
    return out;
}
} // namespace

TEST(Paths, UnsafeIdsInAMapFileReachNoPicture)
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
    tree.write("map.txt", quotedMap(cells));

    Cells grid;
    common::loadMapIntoCells(tree.path("map.txt"), grid.backgrounds, grid.things,
                             {u"\\bases\\pic\\", u"\\bases\\thi\\"});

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
        EXPECT_EQ(grid.backgrounds[k]->Tag, probes[k].background);
        EXPECT_EQ(grid.things[k]->Tag, probes[k].thing);
        EXPECT_EQ(grid.backgrounds[k]->picture().height(), heightFor(probes[k].background, false));
        EXPECT_EQ(grid.things[k]->picture().height(), heightFor(probes[k].thing, true));
    }
}

TEST(Paths, MapNameThatIsNoIdReadsNoFile)
{
    testing_support::DataTree tree;
    tree.writePicture("bases/pic/7.jpg", 32, 27);
    // "..\44" would reach this file if the name went into the path as it is.
    tree.write("data/44.txt", quotedMap({}));
    tree.write("data/maps/44.txt", quotedMap({{"7", "3"}}));
    Cells grid;
    GSub::LoadMap(QStringLiteral("..\\44"), grid.backgrounds, grid.things);
    for (int k = 0; k < common::MapCellCount; ++k) {
        ASSERT_EQ(grid.backgrounds[k]->Tag, QString()) << k;
        ASSERT_EQ(grid.backgrounds[k]->picture().height(), 5) << k;
    }
    GSub::LoadMap(QStringLiteral("44"), grid.backgrounds, grid.things);
    EXPECT_EQ(grid.things[0]->Tag, QStringLiteral("3"));
    EXPECT_EQ(grid.backgrounds[1]->picture().height(), 27);
}
