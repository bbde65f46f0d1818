// The map screen as its construction leaves it: 900 cell pictures on the
// grid filled from map "44", the figure on cell 0 facing up, the fixed
// widgets, the stacking order, and a rebuild after closing.
#include "flow/screens.h"
#include "map/map1.h"
#include "session_fixture.h"
#include "world/session.h"

#include "common/core/errors.h"
#include "common/core/mapfile.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using common::MapCellCount;
using common::Stage;

namespace {

QByteArray mapLine(const char* bg, const char* thing)
{
    return QByteArray("\"") + bg + "\",\"" + thing + "\"\r\n";
}

// Every cell "1","0" except a few that the tests look at.
QByteArray map44()
{
    QByteArray out;
    for (int k = 0; k < MapCellCount; ++k) {
        if (k == 24)
            out += mapLine("2", "-3");
        else if (k == 25)
            out += mapLine("3", "0");
        else if (k == 30)
            out += mapLine("5", "0"); // a picture larger than a cell
        else if (k == 449)
            out += mapLine("4", "-1"); // ids without picture files
        else
            out += mapLine("1", "0");
    }
    return out;
}

class MapConstruction : public testing_support::FreshSession {
protected:
    void SetUp() override
    {
        testing_support::FreshSession::SetUp();
        tree.reset(); // the old tree gives up the program folder first
        tree = std::make_unique<testing_support::DataTree>();
        // The item catalog: one item, its texts in GBK.
        tree->write("bases/props/propsinfo.txt", "0\r\n0,\"\xbf\xd5\",\"\xbf\xd5\"\r\n");
        tree->write("data/maps/44.txt", map44());
        tree->write("bases/pic/PID.txt", "0\r\n0,\"a\",0\r\n");
        tree->write("bases/thi/TID.txt", "3\r\n0,\"a\",1,0\r\n1,\"b\",0,0\r\n2,\"c\",1,1\r\n3,\"d\",0,0\r\n");
        // Sizes tell the pictures apart.
        tree->writePicture("bases/pic/1.jpg", 32, 32);
        tree->writePicture("bases/pic/2.jpg", 32, 31);
        tree->writePicture("bases/pic/3.jpg", 32, 30);
        tree->writePicture("bases/pic/5.jpg", 40, 44);
        tree->writePicture("bases/thi/0.gif", 32, 29);
        tree->writePicture("bases/thi/-3.gif", 32, 28);
        tree->writePicture("bases/man/u3.gif", 24, 36);
    }

    void TearDown() override
    {
        Screen<map1>::unload();
        testing_support::processEvents();
        EXPECT_FALSE(Screen<map1>::exists());
        tree.reset();
    }

    std::unique_ptr<testing_support::DataTree> tree;
};

QPointF twipsToPixels(double left, double top)
{
    return {left / 15.0, top / 15.0};
}

} // namespace

TEST_F(MapConstruction, CellsLieOnTheGridInTheirOwnPictureSize)
{
    map1& screen = Screen<map1>::get();
    ASSERT_EQ(int(screen.ImageI.size()), MapCellCount);
    ASSERT_EQ(int(screen.ImageII.size()), MapCellCount);

    for (int j = 0; j < MapCellCount; ++j) {
        SCOPED_TRACE(j);
        const QPointF corner = twipsToPixels((j % 25) * 480, (j / 25) * 480);
        for (common::Sprite* cell : {screen.ImageI[j], screen.ImageII[j]}) {
            ASSERT_EQ(cell->pos(), corner);
            ASSERT_TRUE(cell->isVisible());
            ASSERT_FALSE(cell->stretch());
            ASSERT_TRUE(screen.stage->holds(cell));
        }
    }

    struct CornerCase {
        int cell;
        int leftTwips, topTwips;
        double x, y; // map units
    };
    for (const auto& c : {CornerCase{24, 11520, 0, 25, 1}, CornerCase{25, 0, 480, 1, 2},
                          CornerCase{449, 11520, 8160, 25, 18}, CornerCase{0, 0, 0, 1, 1}}) {
        SCOPED_TRACE(c.cell);
        const QPointF pos = screen.ImageI[c.cell]->pos();
        EXPECT_EQ(pos, twipsToPixels(c.leftTwips, c.topTwips));
        EXPECT_DOUBLE_EQ(walking::Walker::unitsFromTwips(int(pos.x() * 15)), c.x);
        EXPECT_DOUBLE_EQ(walking::Walker::unitsFromTwips(int(pos.y() * 15)), c.y);
    }
}

TEST_F(MapConstruction, CellsShowMap44)
{
    map1& screen = Screen<map1>::get();
    struct CellCase {
        int cell;
        const char* bg;
        const char* thing;
        QSize bgPicture; // empty: none
        QSize thingPicture;
    };
    const std::vector<CellCase> cases = {
        {0, "1", "0", {32, 32}, {32, 29}},  {24, "2", "-3", {32, 31}, {32, 28}}, {25, "3", "0", {32, 30}, {32, 29}},
        {30, "5", "0", {40, 44}, {32, 29}}, // reaches into the cells right and below
        {449, "4", "-1", {}, {}},           // no picture files: a fresh cell shows none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        common::Sprite* bg = screen.ImageI[c.cell];
        common::Sprite* thing = screen.ImageII[c.cell];
        EXPECT_EQ(bg->Tag, QString::fromLatin1(c.bg));
        EXPECT_EQ(thing->Tag, QString::fromLatin1(c.thing));
        EXPECT_EQ(bg->hasPicture(), !c.bgPicture.isEmpty());
        EXPECT_EQ(thing->hasPicture(), !c.thingPicture.isEmpty());
        if (!c.bgPicture.isEmpty()) {
            EXPECT_EQ(bg->picture().size(), c.bgPicture);
            EXPECT_EQ(bg->box(), QSizeF(c.bgPicture));
        }
        if (!c.thingPicture.isEmpty()) {
            EXPECT_EQ(thing->box(), QSizeF(c.thingPicture));
        }
    }
    // The tile tables were read too.
    EXPECT_EQ(world::session().ThingMaxIndex(), 3);
    EXPECT_EQ(world::session().ThingTable.size(), 4u);
    EXPECT_EQ(world::session().ItemCatalog.size(), 1u);
}

TEST_F(MapConstruction, FigureStartsOnCellZeroFacingUp)
{
    world::session().PlayerX = 9;
    world::session().PlayerY = 9;
    map1& screen = Screen<map1>::get();
    EXPECT_EQ(screen.Image1->pos(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(screen.walker.figureX(), 1.0);
    EXPECT_DOUBLE_EQ(screen.walker.figureY(), 1.0);
    EXPECT_EQ(world::session().PlayerX, 1.0f);
    EXPECT_EQ(world::session().PlayerY, 1.0f);
    // The standing picture facing up, at its own size.
    EXPECT_EQ(screen.Image1->picture().size(), QSize(24, 36));
    EXPECT_EQ(screen.Image1->box(), QSizeF(24, 36));
    EXPECT_EQ(screen.walker.WalkDir, QStringLiteral("u"));
    EXPECT_EQ(screen.walker.WalkFrame, 1);
    // Nothing moves until a key is pressed.
    EXPECT_FALSE(screen.walk1->isEnabled());
    EXPECT_FALSE(screen.walk2->isEnabled());
    EXPECT_EQ(screen.walk1->interval(), 30);
    EXPECT_EQ(screen.walk2->interval(), 45);
}

TEST_F(MapConstruction, WindowAndFixedWidgets)
{
    map1& screen = Screen<map1>::get();
    EXPECT_EQ(screen.size(), QSize(800, 600));
    EXPECT_TRUE(screen.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Form1"));

    // The coordinate line keeps its first text until the figure moves.
    EXPECT_EQ(screen.Label2->text(), QStringLiteral("Label2"));
    EXPECT_TRUE(screen.Label2->background().has_value());
    EXPECT_EQ(screen.Label2->pos(), QPointF(413, 581));
    EXPECT_EQ(screen.Label2->box(), QSizeF(246, 15));

    EXPECT_EQ(screen.Label3->text(), QStringLiteral("返回主菜单"));
    EXPECT_FALSE(screen.Label3->background().has_value());
    EXPECT_EQ(screen.Label3->pos(), QPointF(672, 24));
    EXPECT_EQ(screen.Label3->box(), QSizeF(65, 17));

    EXPECT_TRUE(screen.Label1->text().isEmpty());
    EXPECT_FALSE(screen.Label1->background().has_value());
    EXPECT_EQ(screen.Label1->pos(), QPointF(640, 8));
    EXPECT_EQ(screen.Label1->box(), QSizeF(133, 53));

    // The button face: the built-in grey bar stretched to its box.
    EXPECT_TRUE(screen.Image3->stretch());
    EXPECT_FALSE(screen.Image3->border());
    EXPECT_EQ(screen.Image3->pos(), QPointF(648, 16));
    EXPECT_EQ(screen.Image3->box(), QSizeF(112, 34));
    EXPECT_EQ(screen.Image3->picture().size(), QSize(200, 50));

    // The sword token: the built-in 32 x 32 picture.
    EXPECT_EQ(screen.Image2->pos(), QPointF(217, 217));
    EXPECT_EQ(screen.Image2->picture().size(), QSize(32, 32));
}

TEST_F(MapConstruction, StackingOrder)
{
    map1& screen = Screen<map1>::get();
    const auto& I = screen.ImageI;
    const auto& II = screen.ImageII;
    // Backgrounds behind everything; a lower index covers a higher one.
    for (int j = 0; j + 1 < MapCellCount; ++j)
        ASSERT_TRUE(Stage::inFront(I[j], I[j + 1])) << j;
    const std::vector<const QGraphicsItem*> fixed
        = {screen.Image1, screen.Image2, screen.Image3, screen.Label1, screen.Label2, screen.Label3};
    for (int j = 0; j < MapCellCount; ++j) {
        // I[0] lies in front of every other background, so comparing it is enough for them.
        ASSERT_TRUE(Stage::inFront(II[j], I[0])) << j;
        for (const QGraphicsItem* item : fixed)
            ASSERT_TRUE(Stage::inFront(item, I[j])) << j;
        // The figure starts in front of every thing picture.
        ASSERT_TRUE(Stage::inFront(screen.Image1, II[j])) << j;
    }
    // The figure is in front of the sword it may walk over.
    EXPECT_TRUE(Stage::inFront(screen.Image1, screen.Image2));
    // The caption covers the button face, the face covers the zone around it,
    // and the button lies over the top row of the grid.
    EXPECT_TRUE(Stage::inFront(screen.Label3, screen.Label2));
    EXPECT_TRUE(Stage::inFront(screen.Label3, screen.Image3));
    EXPECT_TRUE(Stage::inFront(screen.Image3, screen.Label1));
    EXPECT_TRUE(Stage::inFront(screen.Label2, screen.Image2));
    for (int j = 0; j < 25; ++j) {
        EXPECT_TRUE(Stage::inFront(screen.Label1, II[j])) << j;
        EXPECT_TRUE(Stage::inFront(screen.Image3, II[j])) << j;
    }
}

TEST_F(MapConstruction, ClosingAndOpeningAgainBuildsEverythingAnew)
{
    map1* first = &Screen<map1>::get();
    first->placeFigure(480 * 3, 480 * 2);
    first->walker.WalkDir = QStringLiteral("r");
    first->walker.WalkFrame = 3;
    EXPECT_EQ(world::session().PlayerX, 4.0f);
    Screen<map1>::unload();
    testing_support::processEvents();

    // New files for the next opening: each is read again.
    tree->write("data/maps/44.txt", QByteArray("\"2\",\"-3\"\r\n").repeated(MapCellCount));
    tree->write("bases/props/propsinfo.txt", "1\r\n0,\"a\",\"b\"\r\n1,\"c\",\"d\"\r\n");
    tree->write("bases/thi/TID.txt", "0\r\n0,\"a\",1,0\r\n");
    tree->writePicture("bases/man/u3.gif", 20, 30);

    map1& second = Screen<map1>::get();
    EXPECT_EQ(int(second.ImageI.size()), MapCellCount);
    for (int j = 0; j < MapCellCount; ++j) {
        ASSERT_EQ(second.ImageI[j]->Tag, QStringLiteral("2")) << j;
        ASSERT_EQ(second.ImageII[j]->Tag, QStringLiteral("-3")) << j;
        ASSERT_EQ(second.ImageI[j]->picture().size(), QSize(32, 31)) << j;
    }
    EXPECT_EQ(world::session().ItemCatalog.size(), 2u);
    EXPECT_EQ(world::session().ThingMaxIndex(), 0);
    EXPECT_EQ(second.Image1->pos(), QPointF(0, 0));
    EXPECT_EQ(second.Image1->picture().size(), QSize(20, 30));
    EXPECT_EQ(world::session().PlayerX, 1.0f);
    EXPECT_EQ(world::session().PlayerY, 1.0f);
    EXPECT_EQ(second.walker.WalkDir, QStringLiteral("u"));
    EXPECT_EQ(second.walker.WalkFrame, 1);
    EXPECT_EQ(second.Label2->text(), QStringLiteral("Label2"));
}

TEST_F(MapConstruction, EveryOpeningReadsThePicturesAgain)
{
    map1* first = &Screen<map1>::get();
    // Cells naming the same picture share one decoded copy of it.
    EXPECT_EQ(first->ImageI[0]->picture().cacheKey(), first->ImageI[448]->picture().cacheKey());
    EXPECT_EQ(first->ImageII[0]->picture().cacheKey(), first->ImageII[448]->picture().cacheKey());
    EXPECT_NE(first->ImageI[0]->picture().cacheKey(), first->ImageI[24]->picture().cacheKey());
    Screen<map1>::unload();
    testing_support::processEvents();

    // The same names, other pictures behind them.
    tree->writePicture("bases/pic/1.jpg", 30, 27, 0x993333);
    tree->writePicture("bases/thi/0.gif", 31, 26, 0x333399);
    map1& second = Screen<map1>::get();
    for (int j : {0, 1, 448}) {
        EXPECT_EQ(second.ImageI[j]->picture().size(), QSize(30, 27)) << j;
        EXPECT_EQ(second.ImageII[j]->picture().size(), QSize(31, 26)) << j;
    }
    EXPECT_EQ(second.ImageI[24]->picture().size(), QSize(32, 31));
}

TEST_F(MapConstruction, MissingMapAndTablesDoNotStopConstruction)
{
    tree->remove("data/maps/44.txt");
    tree->remove("bases/pic/PID.txt");
    tree->remove("bases/thi/TID.txt");
    map1& screen = Screen<map1>::get();
    for (int j = 0; j < MapCellCount; ++j) {
        ASSERT_TRUE(screen.ImageI[j]->Tag.isEmpty()) << j;
        ASSERT_TRUE(screen.ImageII[j]->Tag.isEmpty()) << j;
        ASSERT_FALSE(screen.ImageI[j]->hasPicture()) << j;
        ASSERT_FALSE(screen.ImageII[j]->hasPicture()) << j;
    }
    EXPECT_EQ(screen.Image1->picture().size(), QSize(24, 36));
}

TEST_F(MapConstruction, FailureDuringConstructionIsUnhandled)
{
    struct FailCase {
        const char* name;
        std::function<void(testing_support::DataTree&)> damage;
        int number;
        QString named;
    };
    const std::vector<FailCase> cases = {
        {"no figure picture", [](auto& t) { t.remove("bases/man/u3.gif"); }, common::ErrFileNotFound,
         "bases/man/u3.gif"},
        {"figure picture is no picture", [](auto& t) { t.write("bases/man/u3.gif", "GIF89a broken"); },
         common::ErrInvalidPicture, "bases/man/u3.gif"},
        {"no item catalog", [](auto& t) { t.remove("bases/props/propsinfo.txt"); }, common::ErrFileNotFound,
         "bases/props/propsinfo.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.damage(*tree);
        testing_support::FatalRecorder recorder;
        common::guarded([] { Screen<map1>::get(); });
        ASSERT_EQ(recorder.failures().size(), 1u);
        EXPECT_EQ(recorder.failures()[0].number(), c.number);
        EXPECT_TRUE(recorder.failures()[0].description().endsWith(c.named)) << recorder.failures()[0].what();
        EXPECT_FALSE(Screen<map1>::exists());
        testing_support::processEvents();
    }
}
