// The game on a display that cannot be switched to 800 x 600: every screen
// fills the screen at the largest whole-number scale, centred on black, the
// mouse works at the enlarged places; the window mode and F11.
//
// The screen these cases need is the test platform's own (an offscreen
// screen configured by CTest: 1600 x 1200, 1920 x 1080, 640 x 480, or
// 800 x 600 at a device pixel ratio of 2); each case runs only on its
// screen, and each run first checks that it got the screen it was given
// (WANDERER_TEST_SCREEN), so that a configuration the platform ignored can
// never pass by skipping everything.
#include "app/ending.h"
#include "display/displaymode_fake.h"
#include "session_fixture.h"
#include "shipped_game.h"
#include "map/mapfilemode.h"

#include "common/core/pictures.h"
#include "screen/presentation.h"

#include "support/modal.h"
#include "support/stage_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using common::Presentation;
using common::screenfit::Mode;
using testing_support::DataTree;
using testing_support::processEvents;

namespace {

QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

qreal screenRatio()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

#define REQUIRE_SCREEN(W, H, R)                                                                                        \
    if (screenSize() != QSize(W, H) || screenRatio() != (R))                                                           \
    FAIL() << "runs on a " << (W) << " x " << (H) << " screen at ratio " << (R) << " (this is "                       \
                 << screenSize().width() << " x " << screenSize().height() << " at " << screenRatio() << ")"

QImage builtin(const char* name)
{
    return QImage(QStringLiteral(":/builtin/") + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
}

QImage picture(const QString& path)
{
    return common::readPictureOrFail(path).toImage().convertToFormat(QImage::Format_RGB32);
}

// Every art pixel in `art` (stage pixels) shows on `shown` as a solid square
// of `scale` device pixels whose corner lies at origin + scale * (x, y), in
// the colour `expected` gives for it.
void expectSquares(const QImage& shown, QPoint origin, int scale, QRect art,
                   const std::function<QRgb(int x, int y)>& expected, const char* what)
{
    int wrong = 0;
    for (int y = art.top(); y <= art.bottom(); ++y) {
        for (int x = art.left(); x <= art.right(); ++x) {
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const QPoint device = origin + QPoint(x * scale + dx, y * scale + dy);
                    if ((shown.pixel(device) & 0xffffff) != (expected(x, y) & 0xffffff) && ++wrong <= 3)
                        ADD_FAILURE() << what << ": art pixel " << x << "," << y << " at " << device.x() << ","
                                      << device.y();
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

class ScaledScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::startOnShippedGame(tree);
        Presentation::instance().reset();
        // A display that offers no 800 x 600 mode; it counts device pixels.
        const QSize device = common::screenfit::devicePixels(screenSize(), screenRatio());
        display->modes = {{1024, 768}, {device.width(), device.height()}};
        display->current = device;
        m_previousTerminator = ending::setTerminator([this](int code) { endings.push_back(code); });
    }

    void TearDown() override
    {
        testing_support::endGame();
        Presentation::instance().reset();
        ending::setTerminator(std::move(m_previousTerminator));
    }

    template <class Window>
    Window& shown(Window& screen)
    {
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
        testing_support::settlePaints();
        return screen;
    }

    // A click at a point of the stage's own 800 x 600, where it shows now.
    static void clickStage(common::Stage* stage, QPointF at)
    {
        QTest::mouseClick(stage->viewport(), Qt::LeftButton, {}, stage->mapFromScene(at));
    }

    // Start menu to map screen with real clicks at the enlarged places.
    map1& playToTheMap(qreal scale)
    {
        GStart& menu = shown(Screen<GStart>::get());
        EXPECT_LE((menu.stage->mapFromScene(QPointF(596, 170)) - QPoint(596, 170) * scale).manhattanLength(), 1);
        QTest::mouseMove(menu.stage->viewport(), menu.stage->mapFromScene(QPointF(596, 170)));
        EXPECT_EQ(menu.Image1->picture().toImage().convertToFormat(QImage::Format_RGB32),
                  picture(tree.path(QStringLiteral("bases/Runtime/Gstart/START Press.gif"))))
            << "START shows its hover picture";
        clickStage(menu.stage, {596, 170});
        processEvents();
        EXPECT_FALSE(Screen<GStart>::exists()) << "START left the menu";
        story& tale = shown(Screen<story>::get());
        clickStage(tale.stage, {752, 40}); // SKIP
        EXPECT_TRUE(tale.Label2->isVisible());
        while (tale.Timer2->isEnabled())
            tale.Timer2_Timer();
        clickStage(tale.stage, tale.Label2->pos() + QPointF(150, 17));
        processEvents();
        EXPECT_FALSE(Screen<story>::exists()) << "the prompt opened the map";
        return shown(Screen<map1>::get());
    }

    DataTree tree;
    displaymode::FakeDisplayInstall display;
    std::vector<int> endings;

private:
    ending::Terminator m_previousTerminator;
};

TEST_F(ScaledScreens, At1600x1200EveryScreenFillsTheScreenAtTwiceItsSize)
{
    REQUIRE_SCREEN(1600, 1200, 1);

    GStart& menu = shown(Screen<GStart>::get());
    EXPECT_EQ(Presentation::instance().mode(), Mode::FullScreen);
    // It tried the switch, which could not happen; nothing else was asked.
    EXPECT_EQ(display->requestedSizes(), (std::vector<QSize>{{800, 600}}));
    EXPECT_EQ(display->current, QSize(1600, 1200));
    EXPECT_EQ(menu.geometry(), QRect(0, 0, 1600, 1200));
    EXPECT_EQ(menu.stage->geometry(), QRect(0, 0, 1600, 1200));
    EXPECT_EQ(menu.stage->scale(), 2);

    // The background picture, every pixel a sharp 2 x 2 square; the buttons
    // too, at their places doubled.
    const QImage shownMenu = testing_support::shownOnScreen(menu);
    const QImage background = builtin("start_bg.jpg");
    expectSquares(
        shownMenu, {0, 0}, 2, QRect(0, 0, 480, 112), [&](int x, int y) { return background.pixel(x, y); },
        "menu background");
    expectSquares(
        shownMenu, {0, 0}, 2, QRect(700, 500, 100, 100), [&](int x, int y) { return background.pixel(x, y); },
        "menu background, bottom right");
    // START's 121 x 52 picture stretched over 169 x 68, doubled: drawn in one
    // go, so its pixels are blocks of 2 or 3 screen pixels, each in one of
    // the picture's own colours: nothing blended, nothing smoothed.
    const QImage startFace = menu.Image1->picture().toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> faceColours;
    for (int y = 0; y < startFace.height(); ++y)
        for (int x = 0; x < startFace.width(); ++x)
            faceColours.insert(startFace.pixel(x, y) & 0xffffff);
    int blended = 0;
    for (int y = 136 * 2; y < (136 + 68) * 2; ++y)
        for (int x = 512 * 2; x < (512 + 169) * 2; ++x)
            blended += faceColours.contains(shownMenu.pixel(x, y) & 0xffffff) ? 0 : 1;
    EXPECT_EQ(blended, 0) << "START shows colours its picture does not have";

    map1& map = playToTheMap(2);
    EXPECT_EQ(map.geometry(), QRect(0, 0, 1600, 1200));
    EXPECT_EQ(map.stage->scale(), 2);
    const QImage figure = map.Image1->picture().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shownMap = testing_support::shownOnScreen(map);
    expectSquares(
        shownMap, {0, 0}, 2, QRect(0, 0, 32, 32),
        [&](int x, int y) {
            const QRgb pixel = figure.pixel(x, y);
            return qAlpha(pixel) == 255 ? pixel : shownMap.pixel(x * 2, y * 2); // the ground shows through
        },
        "the figure");

    // The return button answers at its doubled place.
    QTest::mouseMove(map.stage->viewport(), map.stage->mapFromScene(QPointF(700, 30)));
    EXPECT_EQ(map.Image3->picture().toImage().convertToFormat(QImage::Format_RGB32),
              picture(tree.path(QStringLiteral("bases/Runtime/Button/move.jpg"))));

    // Arrow keys and letters walk.
    QTest::keyPress(&map, Qt::Key_Right);
    map.walk1_Timer();
    QTest::keyRelease(&map, Qt::Key_Right);
    for (int tick = 0; tick < 5; ++tick)
        map.walk2_Timer();
    EXPECT_EQ(map.walker.FigureLeft, 480);
    QTest::keyPress(&map, Qt::Key_S);
    map.walk1_Timer();
    QTest::keyRelease(&map, Qt::Key_S);
    for (int tick = 0; tick < 5; ++tick)
        map.walk2_Timer();
    EXPECT_EQ(map.walker.FigureTop, 480);

    // The bag opens enlarged alike, centred over the map, and closes with
    // its close command at its doubled place.
    QRect bagPlace;
    int handled = 0;
    testing_support::ModalDriver driver{[&](QWidget* modal) {
        auto* bag = dynamic_cast<GBag*>(modal);
        ASSERT_NE(bag, nullptr);
        ++handled;
        while (bag->Timer1->isEnabled())
            bag->Timer1_Timer();
        bagPlace = bag->geometry();
        clickStage(bag->stage, {344 + 32, 11});
    }};
    QTest::keyClick(&map, Qt::Key_B);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(bagPlace.size(), QSize(832, 666));
    EXPECT_EQ(bagPlace.left(), (1600 - 832) / 2);
    EXPECT_NEAR(bagPlace.top(), (1200 - 666) / 2, 1);
    EXPECT_FALSE(Screen<GBag>::get().isVisible());
}

TEST_F(ScaledScreens, At1920x1080TheScreensAreCentredOnBlackAtTheirOwnSize)
{
    REQUIRE_SCREEN(1920, 1080, 1);

    GStart& menu = shown(Screen<GStart>::get());
    EXPECT_EQ(Presentation::instance().mode(), Mode::FullScreen);
    EXPECT_EQ(menu.geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(menu.stage->geometry(), QRect(560, 240, 800, 600));
    const QImage shownMenu = testing_support::shownOnScreen(menu);
    for (const QPoint black :
         {QPoint(0, 0), QPoint(559, 500), QPoint(1360, 500), QPoint(900, 239), QPoint(900, 840), QPoint(1919, 1079)})
        EXPECT_EQ(shownMenu.pixel(black) & 0xffffff, 0u) << black.x() << "," << black.y();
    const QImage background = builtin("start_bg.jpg");
    expectSquares(
        shownMenu, {560, 240}, 1, QRect(0, 0, 800, 100), [&](int x, int y) { return background.pixel(x, y); },
        "menu background");

    map1& map = playToTheMap(1);
    EXPECT_EQ(map.stage->geometry(), QRect(560, 240, 800, 600));
    QTest::keyPress(&map, Qt::Key_Down);
    map.walk1_Timer();
    QTest::keyRelease(&map, Qt::Key_Down);
    for (int tick = 0; tick < 5; ++tick)
        map.walk2_Timer();
    EXPECT_EQ(map.walker.FigureTop, 480);
}

TEST_F(ScaledScreens, WindowModeAtTwoGivesA1600x1200WindowAndF11SwitchesToTheFullScreen)
{
    REQUIRE_SCREEN(1600, 1200, 1);
    Presentation::instance().setWindowScale(2);
    Presentation::instance().setMode(Mode::Window);
    Presentation::instance().setTitle(QStringLiteral("漫游者")); // as the program sets it

    GStart& menu = shown(Screen<GStart>::get());
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("漫游者"));
    EXPECT_TRUE(display->changes.empty()) << "a window leaves the display alone";
    EXPECT_FALSE(gameflow::display().modeSet());
    EXPECT_FALSE(menu.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(menu.size(), QSize(1600, 1200));
    EXPECT_EQ(menu.stage->geometry(), QRect(0, 0, 1600, 1200));

    QTest::keyClick(&menu, Qt::Key_F11);
    EXPECT_EQ(Presentation::instance().mode(), Mode::FullScreen);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(menu.windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(menu.geometry(), QRect(0, 0, 1600, 1200));

    // The next screen comes up the same way; F11 there goes back to the window.
    clickStage(menu.stage, {596, 170});
    processEvents();
    story& tale = shown(Screen<story>::get());
    EXPECT_TRUE(tale.windowState().testFlag(Qt::WindowFullScreen));
    QTest::keyClick(&tale, Qt::Key_F11);
    EXPECT_EQ(Presentation::instance().mode(), Mode::Window);
    EXPECT_FALSE(tale.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(tale.windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(tale.size(), QSize(1600, 1200));
    EXPECT_EQ(tale.windowTitle(), QStringLiteral("漫游者"));
    EXPECT_TRUE(tale.isVisible());
    EXPECT_TRUE(display->changes.empty());
}

TEST_F(ScaledScreens, WindowModeChoosesTheLargestScaleThatFits)
{
    REQUIRE_SCREEN(1920, 1080, 1);
    Presentation::instance().setMode(Mode::Window);
    GStart& menu = shown(Screen<GStart>::get());
    EXPECT_EQ(menu.size(), QSize(800, 600));
    EXPECT_EQ(menu.pos(), QPoint(560, 240)); // centred in the free area
}

TEST_F(ScaledScreens, HighDpiDesktopsGetWholeDevicePixelsPerArtPixel)
{
    REQUIRE_SCREEN(800, 600, 2);
    GStart& menu = shown(Screen<GStart>::get());
    // 1600 x 1200 device pixels: twice the art, which is the logical size.
    EXPECT_EQ(Presentation::instance().mode(), Mode::FullScreen);
    EXPECT_EQ(menu.stage->geometry(), QRect(0, 0, 800, 600));
    const QImage shownMenu = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shownMenu.size(), QSize(1600, 1200));
    const QImage background = builtin("start_bg.jpg");
    expectSquares(
        shownMenu, {0, 0}, 2, QRect(0, 0, 480, 112), [&](int x, int y) { return background.pixel(x, y); },
        "menu background");
}

TEST_F(ScaledScreens, WhereTheSwitchWorksTheScreensStayAsDrawnAndF11DoesNothing)
{
    // The fake switch cannot make the offscreen screen itself larger.
    if (screenSize().width() < 800 || screenSize().height() < 600)
        GTEST_SKIP() << "a switch to 800 x 600 cannot be shown on this smaller test screen";
    display->modes.push_back({800, 600});
    Presentation::instance().setTitle(QStringLiteral("漫游者")); // as the program sets it
    GStart& menu = shown(Screen<GStart>::get());
    EXPECT_EQ(Presentation::instance().mode(), Mode::Switched);
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Form2")); // the design's title while switched
    EXPECT_EQ(display->current, QSize(800, 600));
    EXPECT_EQ(menu.geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(menu.stage->scale(), 1);
    QTest::keyClick(&menu, Qt::Key_F11);
    EXPECT_EQ(Presentation::instance().mode(), Mode::Switched);
    EXPECT_EQ(menu.geometry(), QRect(0, 0, 800, 600));
}

// Each run is on the screen CTest gave it: a screen setting the platform
// ignored would otherwise make every case above skip and the run pass.
TEST(ScaledScreenRun, TheScreenIsTheOneThisRunWasGiven)
{
    const QString given = qEnvironmentVariable("WANDERER_TEST_SCREEN");
    if (given.isEmpty())
        GTEST_SKIP() << "run outside CTest's screen runs";
    const QString actual = QStringLiteral("%1x%2@%3").arg(screenSize().width()).arg(screenSize().height()).arg(screenRatio());
    EXPECT_EQ(actual.toStdString(), given.toStdString());
}

// A screen smaller than the art (640 x 480, no 800 x 600 mode): every screen
// is shrunk to fit whole (by 0.8 here), centred, nothing cut off; the map
// screen's cell 0, the figure, the return button and the coordinate line
// are on the screen and take clicks; F11's window fits the screen too.
TEST_F(ScaledScreens, OnASmallScreenEveryScreenIsShrunkToFitWhole)
{
    REQUIRE_SCREEN(640, 480, 1);
    const QRect whole(0, 0, 640, 480);
    GStart& menu = shown(Screen<GStart>::get());
    EXPECT_EQ(Presentation::instance().mode(), Mode::FullScreen);
    EXPECT_EQ(menu.geometry(), whole);
    EXPECT_DOUBLE_EQ(menu.stage->scale(), 0.8);
    EXPECT_EQ(menu.stage->geometry(), whole);

    map1& map = playToTheMap(0.8);
    EXPECT_EQ(map.geometry(), whole);
    EXPECT_EQ(map.stage->geometry(), whole);
    for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{map.ImageI[0], map.Image1, map.Image3, map.Label2}) {
        const QRect shownAt = map.stage->mapFromScene(item->sceneBoundingRect()).boundingRect();
        EXPECT_TRUE(whole.contains(shownAt)) << shownAt.x() << "," << shownAt.y() << " " << shownAt.width() << "x"
                                             << shownAt.height();
    }
    // The return button answers where it shows.
    QTest::mouseMove(map.stage->viewport(), map.stage->mapFromScene(QPointF(700, 30)));
    EXPECT_EQ(map.Image3->picture().toImage().convertToFormat(QImage::Format_RGB32),
              picture(tree.path(QStringLiteral("bases/Runtime/Button/move.jpg"))));

    // F11: a window that fits the screen, frame allowance included.
    QTest::keyClick(&map, Qt::Key_F11);
    EXPECT_EQ(Presentation::instance().mode(), Mode::Window);
    EXPECT_LE(map.width(), 640 - common::screenfit::WindowFrameAllowance.width());
    EXPECT_LE(map.height(), 480 - common::screenfit::WindowFrameAllowance.height());
    EXPECT_TRUE(whole.contains(map.geometry()));
    EXPECT_EQ(map.stage->geometry(), QRect(QPoint(0, 0), map.size()));
}

// A game on a map file leaves the display alone; on a small screen its map
// is shrunk to fit whole, window frame included, and Esc ends it.
TEST_F(ScaledScreens, OnASmallScreenAMapFileIsShownWholeAndEscEndsIt)
{
    REQUIRE_SCREEN(640, 480, 1);
    mapfilemode::set(mapfilemode::Request{tree.path(QStringLiteral("data/maps/44.txt")), 0, std::nullopt});
    map1& map = shown(Screen<map1>::get());
    EXPECT_TRUE(display->changes.empty());
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(map.frameGeometry()))
        << map.frameGeometry().x() << "," << map.frameGeometry().y() << " " << map.frameGeometry().width() << "x"
        << map.frameGeometry().height();
    EXPECT_LT(map.stage->scale(), 1);
    EXPECT_EQ(map.stage->geometry(), QRect(QPoint(0, 0), map.size()));
    map.activateWindow();
    QTest::keyClick(&map, Qt::Key_Escape);
    EXPECT_EQ(endings, std::vector<int>{0});
    Screen<map1>::unload();
    mapfilemode::set(std::nullopt);
}

// Where an 800 x 600 mode is offered, a game on a map file still leaves the
// display as it is (and shows its map as drawn).
TEST_F(ScaledScreens, AMapFileNeverSwitchesTheDisplay)
{
    if (screenSize().width() < 800 || screenSize().height() < 600)
        GTEST_SKIP() << "the map is shrunk on this smaller test screen (the case above)";
    display->modes.push_back({800, 600});
    mapfilemode::set(mapfilemode::Request{tree.path(QStringLiteral("data/maps/44.txt")), 0, std::nullopt});
    map1& map = shown(Screen<map1>::get());
    EXPECT_TRUE(display->requestedSizes().empty());
    EXPECT_TRUE(display->changes.empty());
    EXPECT_EQ(display->current, common::screenfit::devicePixels(screenSize(), screenRatio()));
    EXPECT_EQ(map.stage->scale(), 1);
    Screen<map1>::unload();
    mapfilemode::set(std::nullopt);
}

} // namespace
