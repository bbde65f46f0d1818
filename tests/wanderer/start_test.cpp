// The start menu: its load step, the hover pictures under real mouse moves,
// START, LOAD and EXIT, and the display mode given back however the game ends.
#include "app/ending.h"
#include "display/displaymode_fake.h"
#include "session_fixture.h"
#include "start/gstart.h"

#include "bag/gbag.h"
#include "flow/screens.h"
#include "map/map1.h"
#include "story/story.h"
#include "world/session.h"

#include "common/core/pictures.h"
#include "screen/presentation.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

using displaymode::FakeDisplayInstall;
using testing_support::DataTree;
using testing_support::FatalRecorder;
using testing_support::processEvents;

namespace {

// Button pictures of the fixture, one colour each.
constexpr unsigned StartPure = 0x102030, StartPress = 0xc02020;
constexpr unsigned LoadPure = 0x203010, LoadPress = 0x20c020;
constexpr unsigned ExitPure = 0x301020, ExitPress = 0x2020c0;

// Points on the stage (pixels).
const QPoint OverStart(596, 170);
const QPoint OverLoad(596, 250);
const QPoint OverExit(612, 402);
const QPoint GapStartLoad(596, 210); // the 12-pixel gap between START and LOAD
const QPoint GapLoadExit(596, 320);  // the gap between LOAD and EXIT
const QPoint AreaMargin(490, 300);   // left of the buttons, inside the area
const QPoint OutsideArea(300, 300);  // the bare background

void writeButtonPictures(const DataTree& tree)
{
    const QString folder = QStringLiteral("bases/Runtime/Gstart/");
    tree.writePicture(folder + "START Pure.gif", 121, 52, StartPure);
    tree.writePicture(folder + "START Press.gif", 121, 52, StartPress);
    tree.writePicture(folder + "LOAD Pure.gif", 121, 52, LoadPure);
    tree.writePicture(folder + "LOAD Press.gif", 121, 52, LoadPress);
    tree.writePicture(folder + "EXIT Pure.gif", 121, 52, ExitPure);
    tree.writePicture(folder + "EXIT Press.gif", 121, 52, ExitPress);
}

// What a button shows: "built-in", "pure", "press", or the colour.
std::string look(const common::Sprite* button, const QString& builtin)
{
    const QImage shown = button->picture().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown == QPixmap(builtin).toImage().convertToFormat(QImage::Format_RGB32))
        return "built-in";
    const unsigned rgb = shown.pixel(1, 1) & 0xffffff;
    for (unsigned pure : {StartPure, LoadPure, ExitPure})
        if (rgb == pure)
            return "pure";
    for (unsigned press : {StartPress, LoadPress, ExitPress})
        if (rgb == press)
            return "press";
    return QString::number(rgb, 16).toStdString();
}

std::vector<std::string> looks(const GStart& screen)
{
    return {look(screen.Image1, QStringLiteral(":/builtin/start_btn_start.gif")),
            look(screen.Image2, QStringLiteral(":/builtin/start_btn_load.gif")),
            look(screen.Image3, QStringLiteral(":/builtin/start_btn_exit.gif"))};
}

void moveTo(GStart& screen, QPoint at)
{
    QTest::mouseMove(screen.stage->viewport(), at);
}

void click(GStart& screen, QPoint at)
{
    QTest::mouseClick(screen.stage->viewport(), Qt::LeftButton, {}, at);
}

class StartMenu : public testing_support::FreshSession {
protected:
    void SetUp() override
    {
        testing_support::FreshSession::SetUp();
        writeButtonPictures(tree);
        m_previousTerminator = ending::setTerminator([this](int code) { endings.push_back(code); });
    }

    void TearDown() override
    {
        ending::setTerminator(std::move(m_previousTerminator));
        Screen<GStart>::unload();
        Screen<story>::unload();
        Screen<map1>::unload();
        Screen<GBag>::unload();
        processEvents();
    }

    // The menu, shown, with the pointer on the bare background (a move to
    // where the pointer already is would not reach the screen).
    GStart& shownMenu()
    {
        GStart& screen = Screen<GStart>::get();
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
        moveTo(screen, OutsideArea);
        return screen;
    }

    DataTree tree;
    FakeDisplayInstall display;
    std::vector<int> endings; // exit codes of every ending of the game

private:
    ending::Terminator m_previousTerminator;
};

TEST_F(StartMenu, LoadStepLaysOutTheScreenRecordsTheDisplayAndSwitchesIt)
{
    GStart& screen = shownMenu();

    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Form2"));
    EXPECT_TRUE(screen.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(screen.size(), QSize(800, 600));
    EXPECT_EQ(screen.pos(), QPoint(0, 0));

    struct Placed {
        const common::StageItem* item;
        QRectF rect;
    };
    for (const Placed& placed :
         {Placed{screen.Image1, {512, 136, 169, 68}}, Placed{screen.Image2, {512, 216, 169, 68}},
          Placed{screen.Image3, {528, 368, 169, 68}}, Placed{screen.Label1, {480, 112, 257, 361}}})
        EXPECT_EQ(QRectF(placed.item->pos(), placed.item->box()), placed.rect);
    // Front to back: EXIT, LOAD, START, the area.
    EXPECT_TRUE(common::Stage::inFront(screen.Image3, screen.Image2));
    EXPECT_TRUE(common::Stage::inFront(screen.Image2, screen.Image1));
    EXPECT_TRUE(common::Stage::inFront(screen.Image1, screen.Label1));
    EXPECT_TRUE(screen.Label1->text().isEmpty());
    EXPECT_FALSE(screen.Label1->background().has_value());

    // The built-in 121 x 52 pictures, stretched over 169 x 68.
    EXPECT_EQ(looks(screen), (std::vector<std::string>{"built-in", "built-in", "built-in"}));
    EXPECT_EQ(screen.Image1->picture().size(), QSize(121, 52));
    EXPECT_TRUE(screen.Image1->stretch());

    EXPECT_EQ(world::session().SavedScreenWidth, 1024.0f);
    EXPECT_EQ(world::session().SavedScreenHeight, 768.0f);
    EXPECT_EQ(display->requestedSizes(), (std::vector<QSize>{{800, 600}}));
    EXPECT_EQ(display->current, QSize(800, 600));
}

TEST_F(StartMenu, HoverPicturesFollowThePointerOverButtonsAndTheAreaAroundThem)
{
    GStart& screen = shownMenu();
    using Looks = std::vector<std::string>;
    struct Step {
        const char* what;
        QPoint at;
        Looks expected;
    };
    const Step steps[] = {
        {"over the bare background", OutsideArea, {"built-in", "built-in", "built-in"}},
        {"over START", OverStart, {"press", "built-in", "built-in"}},
        {"into the gap below START", GapStartLoad, {"pure", "pure", "pure"}},
        {"over LOAD", OverLoad, {"pure", "press", "pure"}},
        {"into the gap above EXIT", GapLoadExit, {"pure", "pure", "pure"}},
        {"back over LOAD", OverLoad, {"pure", "press", "pure"}},
        {"a jump from LOAD straight to EXIT", OverExit, {"pure", "press", "press"}},
        {"a jump from EXIT straight to START", OverStart, {"press", "press", "press"}},
        {"out to the bare background", OutsideArea, {"press", "press", "press"}},
        {"into the area's margin", AreaMargin, {"pure", "pure", "pure"}},
    };
    for (const Step& step : steps) {
        moveTo(screen, step.at);
        EXPECT_EQ(looks(screen), step.expected) << step.what;
    }
}

TEST_F(StartMenu, EveryMoveReadsThePictureFilesAnew)
{
    GStart& screen = shownMenu();
    moveTo(screen, OverStart);
    ASSERT_EQ(look(screen.Image1, {}), "press");

    tree.writePicture("bases/Runtime/Gstart/START Press.gif", 121, 52, 0xabcdef);
    moveTo(screen, OverStart + QPoint(5, 5)); // a move within the button
    EXPECT_EQ(look(screen.Image1, {}), "abcdef");

    tree.writePicture("bases/Runtime/Gstart/LOAD Pure.gif", 121, 52, 0x123456);
    moveTo(screen, AreaMargin);
    EXPECT_EQ(look(screen.Image2, {}), "123456");
}

TEST_F(StartMenu, MissingHoverPictureIsAnUnhandledFailure)
{
    GStart& screen = shownMenu();
    tree.remove("bases/Runtime/Gstart/EXIT Press.gif");
    FatalRecorder fatal;
    moveTo(screen, OverExit);
    ASSERT_EQ(fatal.failures().size(), 1u);
    EXPECT_EQ(fatal.failures()[0].number(), common::ErrFileNotFound);
    EXPECT_TRUE(fatal.failures()[0].description().contains(QStringLiteral("EXIT Press.gif")));
}

TEST_F(StartMenu, StartShowsTheStoryAndUnloadsTheMenuLeavingTheDisplayAlone)
{
    tree.write("story.txt", "Once upon a time\r\nthe end\r\n");
    QPointer<GStart> menu = &shownMenu();

    click(*menu, OverStart);

    ASSERT_TRUE(Screen<story>::exists());
    EXPECT_TRUE(Screen<story>::get().isVisible());
    EXPECT_EQ(Screen<story>::get().StoryLines[1], QStringLiteral("Once upon a time"));
    EXPECT_FALSE(Screen<GStart>::exists());
    processEvents();
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(display->requestedSizes(), (std::vector<QSize>{{800, 600}}));
    EXPECT_TRUE(endings.empty());
}

class StartMenuLoad : public StartMenu {
protected:
    void SetUp() override
    {
        StartMenu::SetUp();
        tree.write("bases/props/propsinfo.txt", "2\r\n0,\"none\",\"empty\"\r\n1,\"key\",\"an old key\"\r\n"
                                                "2,\"bread\",\"fresh bread\"\r\n");
        tree.writePicture("bases/pic/1.jpg", 32, 32, 0x808080);
        tree.writePicture("bases/props/1.gif", 32, 32, 0x111111);
        tree.writePicture("bases/props/2.gif", 32, 32, 0x222222);
        tree.write("data/savegames/bag.txt", "2\r\n2\r\n1\r\n");
    }
};

TEST_F(StartMenuLoad, LoadBeforeTheMapWasOpenedFillsTheHiddenBagAndLeavesTheMenu)
{
    GStart& screen = shownMenu();
    ASSERT_TRUE(world::session().ItemCatalog.empty());
    moveTo(screen, OverLoad);
    const auto before = looks(screen);

    click(screen, OverLoad);

    ASSERT_TRUE(Screen<GBag>::exists());
    GBag& bag = Screen<GBag>::get();
    EXPECT_FALSE(bag.isVisible());
    EXPECT_EQ(bag.Image1[0]->Tag, QStringLiteral("2"));
    EXPECT_EQ(bag.Image1[0]->toolTip(), QStringLiteral("fresh bread"));
    EXPECT_EQ(bag.Image1[1]->Tag, QStringLiteral("1"));
    EXPECT_TRUE(bag.Image1[2]->Tag.isEmpty());
    EXPECT_EQ(world::session().ItemCatalog.size(), 3u);

    ASSERT_TRUE(Screen<GStart>::exists());
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(looks(screen), before);
    EXPECT_TRUE(endings.empty());

    // Each press reads the file again into the same bag.
    tree.write("data/savegames/bag.txt", "1\r\n1\r\n");
    click(screen, OverLoad);
    EXPECT_EQ(&Screen<GBag>::get(), &bag);
    EXPECT_EQ(bag.Image1[0]->Tag, QStringLiteral("1"));
    EXPECT_EQ(bag.Image1[1]->Tag, QStringLiteral("1"));
}

TEST_F(StartMenuLoad, LoadWithoutABagFileTellsThePlayerAndTheMenuStays)
{
    tree.remove("data/savegames/bag.txt");
    GStart& screen = shownMenu();
    QString shownText;
    QTimer::singleShot(0, [&shownText] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            box->accept();
        }
    });
    FatalRecorder fatal;
    click(screen, OverLoad);

    EXPECT_TRUE(shownText.contains(QStringLiteral("bag.txt"))) << shownText.toStdString();
    EXPECT_TRUE(fatal.failures().empty());
    EXPECT_TRUE(Screen<GStart>::exists());
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(endings.empty());
}

// EXIT gives back the size the display had before the game started: also
// after a return from the map screen, which loads the menu again while the
// display is already 800 x 600, and also when the platform refuses a switch.
TEST_F(StartMenu, ExitRestoresTheSizeFromBeforeTheGameAndEnds)
{
    struct Case {
        const char* what;
        QSize startSize;
        int loads;
        bool platformAccepts;
        std::vector<QSize> requests;
    };
    const Case cases[] = {
        {"started on 1024 x 768", {1024, 768}, 1, true, {{800, 600}, {1024, 768}}},
        {"after a return to the menu", {1024, 768}, 3, true, {{800, 600}, {800, 600}, {800, 600}, {1024, 768}}},
        {"started on 800 x 600", {800, 600}, 1, true, {{800, 600}, {800, 600}}},
        {"platform refuses every switch", {1280, 1024}, 2, false, {{800, 600}, {800, 600}, {1280, 1024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world::session().reset();
        gameflow::display().reset();
        endings.clear();
        display->changes.clear();
        display->current = c.startSize;
        display->acceptChanges = c.platformAccepts;
        for (int load = 1; load < c.loads; ++load) {
            Screen<GStart>::get();
            Screen<GStart>::unload();
            processEvents();
        }
        GStart& screen = shownMenu();
        EXPECT_EQ(QSizeF(world::session().SavedScreenWidth, world::session().SavedScreenHeight), QSizeF(c.startSize));

        click(screen, OverExit);

        EXPECT_EQ(endings, std::vector<int>{0});
        EXPECT_EQ(display->requestedSizes(), c.requests);
        EXPECT_EQ(display->current, c.startSize);
        EXPECT_FALSE(screen.isVisible());
        Screen<GStart>::unload();
        processEvents();
    }
}

// A game played in a window never touched the display: EXIT ends it without
// asking the display for any mode (not even the empty size it never recorded).
TEST_F(StartMenu, ExitInAWindowLeavesTheDisplayAlone)
{
    common::Presentation& presentation = common::Presentation::instance();
    const common::screenfit::Mode before = presentation.mode();
    presentation.setMode(common::screenfit::Mode::Window);
    display->changes.clear();
    display->current = QSize(1024, 768);
    GStart& screen = shownMenu();

    click(screen, OverExit);

    EXPECT_EQ(endings, std::vector<int>{0});
    EXPECT_TRUE(display->changes.empty()) << display->changes.size() << " mode changes asked for";
    EXPECT_EQ(display->current, QSize(1024, 768));
    presentation.setMode(before);
}

TEST_F(StartMenu, TerminationSignalsRestoreTheDisplayBeforeTheGameEnds)
{
    ending::installSignalEnding();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        world::session().reset();
        gameflow::display().reset();
        endings.clear();
        display->changes.clear();
        display->current = QSize(1024, 768);
        shownMenu();

        std::raise(signalNumber);
        for (int turn = 0; turn < 50 && endings.empty(); ++turn)
            QTest::qWait(5);

        EXPECT_EQ(endings, std::vector<int>{128 + signalNumber});
        EXPECT_EQ(display->requestedSizes(), (std::vector<QSize>{{800, 600}, {1024, 768}}));
        EXPECT_EQ(display->current, QSize(1024, 768));
        Screen<GStart>::unload();
        processEvents();
    }
    ending::removeSignalEnding();
}

// A handler stuck somewhere never lets the loop come round to the signal:
// the game ends all the same, soon, with the signal's code (its display
// watcher then gives the display back).
TEST(SignalEnding, AStuckLoopStillEndsSoonAfterTheSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ending::installSignalEnding();
            std::raise(SIGTERM);
            for (int tenth = 0; tenth < 50; ++tenth) // stuck for 5 s, never back in the loop
                ::usleep(100'000);
            std::_Exit(99);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
}

// A game started while another runs on the same display finds the user's
// size the first one recorded, not the 800 x 600 it switched to; a game
// leaving while others still run leaves the display to them, and the last
// one out gives the user's size back.
TEST_F(StartMenu, GamesSharingTheDisplayGiveItBackOnlyWhenTheLastEnds)
{
    struct Case {
        const char* what;
        bool byExit; // else by the exit hooks (window closed, failure, signal)
        int othersAtEnd;
        QSize endSize;
    };
    const Case cases[] = {
        {"EXIT, another still running", true, 1, {800, 600}},
        {"exit hooks, another still running", false, 1, {800, 600}},
        {"EXIT, the last one out", true, 0, {1024, 768}},
        {"exit hooks, the last one out", false, 0, {1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world::session().reset();
        gameflow::display().reset();
        endings.clear();
        display->changes.clear();
        display->current = QSize(800, 600); // switched by the game running first
        const displaymode::record::Game first{displaymode::record::hostId(), 4242, 77};
        display->rootRecord = {1024, 768, long(first.host), long(first.process), long(first.started)};
        int othersRunning = 1;
        display->isRunningGame
            = [&](const displaymode::record::Game& game) { return othersRunning > 0 && game == first; };
        GStart& screen = shownMenu();
        EXPECT_EQ(QSizeF(world::session().SavedScreenWidth, world::session().SavedScreenHeight), QSizeF(1024, 768));

        othersRunning = c.othersAtEnd;
        if (c.byExit)
            click(screen, OverExit);
        else
            common::runExitHooks();
        EXPECT_EQ(display->current, c.endSize);
        Screen<GStart>::unload();
        processEvents();
    }
}

// The report of an unhandled failure ends the program through the exit
// hooks; so does the last window closed by the window system. The display is
// given back even when the menu is gone (the player is on the map screen).
TEST_F(StartMenu, ExitHooksRestoreTheDisplayOnceWhereverThePlayerIs)
{
    shownMenu();
    Screen<GStart>::unload();
    processEvents();
    ASSERT_EQ(display->current, QSize(800, 600));

    common::runExitHooks();
    EXPECT_EQ(display->requestedSizes(), (std::vector<QSize>{{800, 600}, {1024, 768}}));
    EXPECT_EQ(display->current, QSize(1024, 768));

    // A later load in the same process records and restores again.
    world::session().reset();
    gameflow::display().reset();
    display->changes.clear();
    Screen<GStart>::get();
    ending::endGame(3);
    EXPECT_EQ(endings, std::vector<int>{3});
    EXPECT_EQ(display->requestedSizes(), (std::vector<QSize>{{800, 600}, {1024, 768}}));
}

// The shipped data tree holds every picture the menu reads, under the names
// it reads them by.
TEST(StartMenuWithShippedData, EveryButtonPictureIsThere)
{
    world::session().reset();
    gameflow::display().reset();
    DataTree tree(QStringLiteral("wanderer"));
    FakeDisplayInstall display;
    GStart& screen = Screen<GStart>::get();
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    moveTo(screen, OutsideArea);
    FatalRecorder fatal;
    for (QPoint at : {OverStart, GapStartLoad, OverLoad, GapLoadExit, OverExit, AreaMargin, OverStart + QPoint(3, 3)})
        moveTo(screen, at);
    EXPECT_TRUE(fatal.failures().empty()) << fatal.failures().front().what();
    const auto shipped = common::readPicture(tree.path(QStringLiteral("bases/Runtime/Gstart/START Press.gif")));
    ASSERT_TRUE(shipped.has_value());
    EXPECT_EQ(screen.Image1->picture().toImage(), shipped->toImage());
    Screen<GStart>::unload();
    processEvents();
}

} // namespace
