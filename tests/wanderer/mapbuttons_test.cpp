// The map screen's return button, the sword token and the bag key, driven by
// real mouse and key events.
#include "map/map1.h"
#include "session_fixture.h"

#include "bag/gbag.h"
#include "display/displaymode_fake.h"
#include "flow/screens.h"
#include "start/gstart.h"
#include "world/session.h"

#include "common/core/mapfile.h"
#include "common/core/pictures.h"

#include "support/fixtures.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using displaymode::FakeDisplayInstall;
using testing_support::DataTree;
using testing_support::FatalRecorder;
using testing_support::processEvents;

namespace {

constexpr unsigned NormalFace = 0xd00000, HoverFace = 0x00d000, PressedFace = 0x0000d0;

// Points on the map screen's stage (pixels).
const QPoint OnFace(655, 45);    // the face, clear of the caption
const QPoint OnCaption(700, 30); // the caption over the face
const QPoint OnZone(644, 12);    // the zone around the face
const QPoint OnGrid(600, 100);   // a grid cell away from the button
const QPoint OnSword(233, 233);  // the sword token where it starts

// Figure frames: one colour per direction and frame.
unsigned frameColour(char direction, int frame)
{
    const unsigned base = direction == 'u' ? 0x100000
                        : direction == 'd' ? 0x200000
                        : direction == 'l' ? 0x300000
                                           : 0x400000;
    return base + unsigned(frame) * 0x20;
}

void writeMapData(const DataTree& tree)
{
    tree.write("bases/props/propsinfo.txt", "0\r\n0,\"none\",\"empty\"\r\n");
    for (char direction : {'u', 'd', 'l', 'r'})
        for (int frame = 1; frame <= 3; ++frame)
            tree.writePicture(QStringLiteral("bases/man/%1%2.gif").arg(QChar(direction)).arg(frame), 32, 32,
                              frameColour(direction, frame));
    tree.writePicture("bases/pic/1.jpg", 32, 32, 0x406040);
    tree.writePicture("bases/thi/0.gif", 32, 32, 0x000000);
    tree.write("bases/pic/PID.txt", "0\r\n0,\"grass\",0\r\n");
    tree.write("bases/thi/TID.txt", "0\r\n0,\"nothing\",1,1\r\n");
    common::MapIds ids;
    ids.background.fill(QStringLiteral("1"));
    ids.thing.fill(QStringLiteral("0"));
    tree.write("data/maps/44.txt", common::mapFileBytes(ids));
    tree.writePicture("bases/Runtime/Button/button.jpg", 200, 50, NormalFace);
    tree.writePicture("bases/Runtime/Button/move.jpg", 200, 50, HoverFace);
    tree.writePicture("bases/Runtime/Button/press.jpg", 200, 50, PressedFace);
}

bool near(unsigned a, unsigned b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24)
            return false;
    return true;
}

// The return button's look: the face's picture, and "+border" when pressed.
std::string buttonLook(const map1& screen)
{
    std::string look;
    const QImage face = screen.Image3->picture().toImage();
    if (face.size() == QSize(200, 50) && face == QPixmap(QStringLiteral(":/builtin/greybar.png")).toImage())
        look = "grey";
    else if (near(face.pixel(5, 5), NormalFace))
        look = "normal";
    else if (near(face.pixel(5, 5), HoverFace))
        look = "hover";
    else if (near(face.pixel(5, 5), PressedFace))
        look = "pressed";
    else
        look = "?";
    return screen.Image3->border() ? look + "+border" : look;
}

unsigned figureColour(const map1& screen)
{
    return screen.Image1->picture().toImage().pixel(4, 4) & 0xffffff;
}

class MapButtons : public testing_support::FreshSession {
protected:
    void SetUp() override
    {
        testing_support::FreshSession::SetUp();
        writeMapData(tree);
        // The game came here from the start menu, which recorded the display.
        Screen<GStart>::get();
        Screen<GStart>::unload();
        processEvents();
    }

    void TearDown() override
    {
        Screen<map1>::unload();
        Screen<GStart>::unload();
        Screen<GBag>::unload();
        processEvents();
    }

    // The map screen, shown, with the pointer on the grid away from the
    // button (a move to where the pointer already is would not reach it).
    map1& shownMap()
    {
        map1& screen = Screen<map1>::get();
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QTest::mouseMove(screen.stage->viewport(), OnGrid);
        return screen;
    }

    QWidget* viewport(map1& screen) { return screen.stage->viewport(); }

    DataTree tree;
    FakeDisplayInstall display;
};

TEST_F(MapButtons, ReturnButtonLooksUnderTheMouseOnFaceAndCaption)
{
    enum Action { Move, Press, Release };
    struct Step {
        Action action;
        Qt::MouseButton button;
        bool onCaption; // the point: face or caption, else the one given
        QPoint elsewhere;
        const char* expected;
    };
    const QPoint none;
    const Step steps[] = {
        {Move, Qt::NoButton, false, OnGrid, "grey"}, // away from the button: nothing
        {Move, Qt::NoButton, true, none, "hover"},
        {Move, Qt::NoButton, false, OnZone, "normal"}, // leaving crosses the zone
        {Move, Qt::NoButton, true, none, "hover"},
        {Press, Qt::LeftButton, true, none, "pressed+border"},
        {Move, Qt::LeftButton, true, none, "pressed+border"},    // moving while pressed changes nothing
        {Move, Qt::LeftButton, false, OnZone, "pressed+border"}, // held: the zone does not get the move
        {Release, Qt::LeftButton, false, OnZone, "normal"},      // released off the button: no click
        {Move, Qt::NoButton, true, none, "hover"},
        {Press, Qt::RightButton, true, none, "pressed+border"}, // any button presses
        {Release, Qt::RightButton, true, none, "normal"},       // but only the left one clicks
        {Move, Qt::NoButton, false, OnGrid, "normal"},
    };
    for (bool caption : {false, true}) {
        SCOPED_TRACE(caption ? "caption" : "face");
        map1& screen = shownMap();
        QPoint target = caption ? OnCaption : OnFace;
        for (const Step& step : steps) {
            // Each move goes somewhere new, or the platform would drop it.
            const QPoint at = step.elsewhere.isNull() ? (target += QPoint(1, 0)) : step.elsewhere;
            switch (step.action) {
            case Move: QTest::mouseMove(viewport(screen), at); break;
            case Press: QTest::mousePress(viewport(screen), step.button, {}, at); break;
            case Release: QTest::mouseRelease(viewport(screen), step.button, {}, at); break;
            }
            EXPECT_EQ(buttonLook(screen), step.expected) << "at " << at.x() << "," << at.y();
        }
        EXPECT_TRUE(Screen<map1>::exists());
        EXPECT_FALSE(Screen<GStart>::exists());
        Screen<map1>::unload();
        processEvents();
    }
}

TEST_F(MapButtons, MissingButtonPictureIsAnUnhandledFailure)
{
    map1& screen = shownMap();
    tree.remove("bases/Runtime/Button/move.jpg");
    FatalRecorder fatal;
    QTest::mouseMove(viewport(screen), OnFace);
    ASSERT_EQ(fatal.failures().size(), 1u);
    EXPECT_EQ(fatal.failures()[0].number(), common::ErrFileNotFound);
}

TEST_F(MapButtons, ClickOnFaceOrCaptionReturnsToAFreshStartMenu)
{
    for (QPoint at : {OnFace, OnCaption}) {
        SCOPED_TRACE(at.x());
        display->changes.clear();
        QPointer<map1> screen = &shownMap();

        QTest::mouseClick(viewport(*screen), Qt::LeftButton, {}, at);

        ASSERT_TRUE(Screen<GStart>::exists());
        GStart& menu = Screen<GStart>::get();
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.Image1->picture().toImage(), QPixmap(QStringLiteral(":/builtin/start_btn_start.gif")).toImage());
        EXPECT_FALSE(Screen<map1>::exists());
        processEvents();
        EXPECT_TRUE(screen.isNull());
        // The menu's load switches again but keeps the size from before the game.
        EXPECT_EQ(display->requestedSizes(), (std::vector<QSize>{{800, 600}}));
        EXPECT_EQ(QSizeF(world::session().SavedScreenWidth, world::session().SavedScreenHeight), QSizeF(1024, 768));
        Screen<GStart>::unload();
        processEvents();
    }
}

TEST_F(MapButtons, SwordTokenJumpsToItsFixedCell)
{
    map1& screen = shownMap();
    ASSERT_EQ(screen.Image2->pos(), QPointF(217, 217));
    QTest::mouseClick(viewport(screen), Qt::LeftButton, {}, OnSword);
    EXPECT_EQ(screen.Image2->pos(), QPointF(192, 352));
    QTest::mouseClick(viewport(screen), Qt::LeftButton, {}, QPoint(200, 360));
    EXPECT_EQ(screen.Image2->pos(), QPointF(192, 352));
    EXPECT_EQ(screen.Image1->pos(), QPointF(0, 0)); // the figure is not involved
}

TEST_F(MapButtons, ReenteringAfterTheReturnBuildsTheScreenAfresh)
{
    map1& first = shownMap();
    QTest::mouseClick(viewport(first), Qt::LeftButton, {}, OnSword);
    first.placeFigure(960, 480);
    first.walker.WalkDir = QStringLiteral("r");
    first.Image1->loadPictureOrFail(tree.path("bases/man/r2.gif"));
    QTest::mouseClick(viewport(first), Qt::LeftButton, {}, OnFace);
    processEvents();
    ASSERT_FALSE(Screen<map1>::exists());

    // The tables change while the player is in the menu.
    tree.write("bases/props/propsinfo.txt", "1\r\n0,\"none\",\"empty\"\r\n1,\"sword\",\"a sword\"\r\n");
    tree.write("bases/thi/TID.txt", "1\r\n0,\"nothing\",1,1\r\n1,\"wall\",0,0\r\n");
    Screen<GStart>::unload();
    map1& again = shownMap();

    EXPECT_EQ(again.Image1->pos(), QPointF(0, 0));
    EXPECT_EQ(world::session().PlayerX, 1.0f);
    EXPECT_EQ(world::session().PlayerY, 1.0f);
    EXPECT_EQ(figureColour(again), frameColour('u', 3));
    EXPECT_EQ(again.walker.WalkDir, QStringLiteral("u"));
    EXPECT_EQ(again.Image2->pos(), QPointF(217, 217));
    EXPECT_EQ(buttonLook(again), "grey");
    ASSERT_EQ(world::session().ItemCatalog.size(), 2u);
    EXPECT_EQ(world::session().ItemCatalog[1].Name, QStringLiteral("sword"));
    ASSERT_EQ(world::session().ThingTable.size(), 2u);
    EXPECT_FALSE(world::session().ThingTable[1].Passable);
}

// B opens the bag modally; `whileOpen` runs inside the modal display, then
// the bag's close command is clicked.
void pressBagKey(map1& screen, const std::function<void(GBag&)>& whileOpen, bool& ran)
{
    ran = false;
    QTimer::singleShot(0, [&whileOpen, &ran] {
        GBag& bag = Screen<GBag>::get();
        whileOpen(bag);
        ran = true;
        QTest::mouseClick(bag.stage->viewport(), Qt::LeftButton, {}, QPoint(370, 10)); // "关闭背包"
    });
    QTest::keyPress(&screen, Qt::Key_B);
}

TEST_F(MapButtons, BagKeyWhileStandingShowsTheBagOverTheUnchangedMap)
{
    map1& screen = shownMap();
    const unsigned standing = figureColour(screen);
    bool ran = false;
    pressBagKey(
        screen,
        [&](GBag& bag) {
            EXPECT_TRUE(bag.isVisible());
            EXPECT_TRUE(bag.isModal());
            EXPECT_TRUE(screen.isVisible());
            EXPECT_FALSE(screen.walk1->isEnabled());
            EXPECT_FALSE(screen.walk2->isEnabled());
        },
        ran);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Screen<GBag>::get().isVisible());
    QTest::keyRelease(&screen, Qt::Key_B);
    EXPECT_EQ(figureColour(screen), standing);
    EXPECT_EQ(screen.Image1->pos(), QPointF(0, 0));
    EXPECT_FALSE(screen.walk1->isEnabled());

    // Lower-case or upper-case, the same key.
    pressBagKey(
        screen, [](GBag& bag) { EXPECT_TRUE(bag.isVisible()); }, ran);
    EXPECT_TRUE(ran);
    QTest::keyRelease(&screen, Qt::Key_B);
    QTimer::singleShot(0, [] { Screen<GBag>::get().Label1_Click(); });
    QTest::keyClick(&screen, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_FALSE(Screen<GBag>::get().isVisible());
}

TEST_F(MapButtons, BagKeyWhileWalkingStopsTheAnimationAndTheStepFinishesBehindTheBag)
{
    map1& screen = shownMap();
    QTest::keyPress(&screen, Qt::Key_D);
    ASSERT_TRUE(screen.walk1->isEnabled());
    screen.walk1_Timer(); // the first frame; the step begins
    ASSERT_TRUE(screen.walk2->isEnabled());
    screen.walk2_Timer();
    ASSERT_EQ(screen.walker.FigureLeft, 96);
    const unsigned walkingFrame = figureColour(screen);
    ASSERT_NE(walkingFrame, frameColour('r', 3));

    bool ran = false;
    pressBagKey(
        screen,
        [&](GBag&) {
            EXPECT_FALSE(screen.walk1->isEnabled());
            EXPECT_TRUE(screen.walk2->isEnabled() || screen.walker.FigureLeft == 480);
            // The movement ticks keep coming behind the bag.
            for (int tick = 0; tick < 10 && screen.walk2->isEnabled(); ++tick)
                screen.walk2_Timer();
            EXPECT_EQ(screen.walker.FigureLeft, 480);
            EXPECT_FALSE(screen.walk2->isEnabled());
        },
        ran);
    EXPECT_TRUE(ran);

    EXPECT_EQ(screen.walker.FigureLeft, 480);
    EXPECT_EQ(world::session().PlayerX, 2.0f);
    EXPECT_FALSE(screen.walk1->isEnabled());
    EXPECT_FALSE(screen.walk2->isEnabled());
    // No standing picture: the figure keeps the frame it had.
    EXPECT_EQ(figureColour(screen), walkingFrame);
}

// The shipped data tree holds the three faces under the names the button
// reads them by.
TEST(MapButtonsWithShippedData, EveryFaceIsThere)
{
    world::session().reset();
    DataTree tree(QStringLiteral("wanderer"));
    FakeDisplayInstall display;
    map1& screen = Screen<map1>::get();
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QTest::mouseMove(screen.stage->viewport(), OnGrid);
    FatalRecorder fatal;
    const auto face = [&tree](const char* name) {
        const auto picture = common::readPicture(tree.path(QStringLiteral("bases/Runtime/Button/") + name));
        return picture ? picture->toImage() : QImage();
    };
    QWidget* view = screen.stage->viewport();
    QTest::mouseMove(view, OnFace);
    EXPECT_EQ(screen.Image3->picture().toImage(), face("move.jpg"));
    QTest::mousePress(view, Qt::LeftButton, {}, OnFace);
    EXPECT_EQ(screen.Image3->picture().toImage(), face("press.jpg"));
    QTest::mouseMove(view, OnZone);
    QTest::mouseRelease(view, Qt::LeftButton, {}, OnZone);
    EXPECT_EQ(screen.Image3->picture().toImage(), face("button.jpg"));
    EXPECT_FALSE(face("button.jpg").isNull());
    EXPECT_TRUE(fatal.failures().empty()) << fatal.failures().front().what();
    Screen<map1>::unload();
    processEvents();
}

} // namespace
