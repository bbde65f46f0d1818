// The choice of a whole-number scale for the game's 800 x 600 screens on a
// display that was not switched, and the reading of --window and --scale.
#include "screen/screenfit.h"

#include <gtest/gtest.h>

namespace {

using namespace common::screenfit;

const QSize Art(800, 600);

TEST(ScreenFit, ScaleChoicesForScreenSizes)
{
    struct Case {
        QSize screen;    // logical pixels
        QSize available; // logical pixels, without panels
        qreal ratio;     // device pixel ratio
        int fullScreen;  // device pixels per art pixel
        int window;
        QSizeF logical; // the full-screen picture in logical pixels
        QPoint origin;  // where it lies, centred
    };
    const Case cases[] = {
        {{800, 600}, {800, 600}, 1, 1, 1, {800, 600}, {0, 0}},
        {{1024, 768}, {1024, 740}, 1, 1, 1, {800, 600}, {112, 84}},
        {{1366, 768}, {1366, 720}, 1, 1, 1, {800, 600}, {283, 84}},
        // A window's frame needs room too: a 1600 x 1200 window does not fit
        // with its title bar; a panel takes the room away the same way.
        {{1600, 1200}, {1600, 1200}, 1, 2, 1, {1600, 1200}, {0, 0}},
        {{1616, 1248}, {1616, 1248}, 1, 2, 2, {1600, 1200}, {8, 24}},
        {{1600, 1200}, {1600, 1170}, 1, 2, 1, {1600, 1200}, {0, 0}},
        {{1920, 1080}, {1920, 1050}, 1, 1, 1, {800, 600}, {560, 240}},
        {{1920, 1200}, {1920, 1170}, 1, 2, 1, {1600, 1200}, {160, 0}},
        {{2560, 1440}, {2560, 1400}, 1, 2, 2, {1600, 1200}, {480, 120}},
        {{3840, 2160}, {3840, 2110}, 1, 3, 3, {2400, 1800}, {720, 180}},
        {{7680, 4320}, {7680, 4280}, 1, 7, 7, {5600, 4200}, {1040, 60}},
        // Smaller than the art: shown at 1 all the same, cut at the edges.
        {{640, 480}, {640, 480}, 1, 1, 1, {800, 600}, {-80, -60}},
        // High-DPI desktops: the scale counts the screen's real pixels.
        {{1920, 1080}, {1920, 1050}, 2, 3, 3, {1200, 900}, {360, 90}},
        {{800, 600}, {800, 600}, 2, 2, 1, {800, 600}, {0, 0}},
        {{1280, 720}, {1280, 690}, 1.5, 1, 1, {533.33, 400}, {373, 160}},
        {{2560, 1600}, {2560, 1560}, 1.25, 3, 3, {1920, 1440}, {320, 80}},
    };
    for (const Case& c : cases) {
        const ScreenInfo screen{c.screen, c.available, c.ratio};
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << " at " << c.ratio);
        EXPECT_EQ(fullScreenScale(Art, screen), c.fullScreen);
        EXPECT_EQ(windowScale(Art, screen), c.window);
        const QSizeF logical = logicalSize(Art, c.fullScreen, c.ratio);
        EXPECT_NEAR(logical.width(), c.logical.width(), 0.01);
        EXPECT_NEAR(logical.height(), c.logical.height(), 0.01);
        EXPECT_EQ(centredOrigin(c.screen, logical), c.origin);
        // Whatever the ratio, one art pixel is a whole number of device pixels.
        EXPECT_DOUBLE_EQ(logicalFactor(c.fullScreen, c.ratio) * c.ratio, c.fullScreen);
        EXPECT_TRUE(fitsScreen(Art, c.fullScreen, screen) || c.fullScreen == 1);
        EXPECT_FALSE(fitsScreen(Art, c.fullScreen + 1, screen));
    }
}

// Where the art does not fit at its own size, the fitting scale shrinks it
// by a fraction so that it shows whole; elsewhere it is the whole number.
TEST(ScreenFit, ScreensSmallerThanTheArtShrinkItToFitWhole)
{
    struct Case {
        QSize screen;
        QSize available;
        qreal ratio;
        qreal fullScreen; // device pixels per art pixel
        qreal window;
    };
    const Case cases[] = {
        {{640, 480}, {640, 480}, 1, 0.8, 0.72},
        {{800, 480}, {800, 450}, 1, 0.8, 0.67},
        {{1024, 600}, {1024, 570}, 1, 1, 0.87},
        {{800, 600}, {800, 600}, 1, 1, 0.92},
        {{1600, 1200}, {1600, 1200}, 1, 2, 1},
        {{400, 300}, {400, 300}, 2, 1, 0.84},
    };
    for (const Case& c : cases) {
        const ScreenInfo screen{c.screen, c.available, c.ratio};
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << " at " << c.ratio);
        EXPECT_NEAR(fullScreenFit(Art, screen), c.fullScreen, 0.005);
        EXPECT_NEAR(windowFit(Art, screen), c.window, 0.005);
        // The shrunk art fits the screen whole.
        const QSizeF shown = QSizeF(Art) * fullScreenFit(Art, screen);
        const QSize device = devicePixels(c.screen, c.ratio);
        EXPECT_LE(shown.width(), device.width() + 1e-9);
        EXPECT_LE(shown.height(), device.height() + 1e-9);
    }
}

TEST(ScreenFit, DegenerateSizesGiveOne)
{
    EXPECT_EQ(largestScale(Art, QSize()), 1);
    EXPECT_EQ(largestScale(QSize(), QSize(1600, 1200)), 1);
    EXPECT_EQ(largestScale(Art, QSize(1599, 1199)), 1);
    EXPECT_EQ(largestScale(Art, QSize(100000000, 100000000)), 1000);
    EXPECT_EQ(devicePixels(QSize(100, 100), 0), QSize(100, 100));
}

TEST(ScreenFit, WindowOptions)
{
    struct Case {
        bool window;
        std::optional<QString> scale;
        std::optional<int> expected; // the scale read, or nothing: refused
        const char* message;         // part of the refusal
    };
    const Case cases[] = {
        {false, std::nullopt, 0, ""},
        {true, std::nullopt, 0, ""},
        {true, QStringLiteral("2"), 2, ""},
        {true, QStringLiteral(" 3 "), 3, ""},
        {true, QStringLiteral("1000"), 1000, ""},
        {true, QStringLiteral("0"), std::nullopt, "至少是 1"},
        {true, QStringLiteral("x"), std::nullopt, "正整数"},
        {true, QStringLiteral("-2"), std::nullopt, "正整数"},
        {true, QStringLiteral("1.5"), std::nullopt, "正整数"},
        {true, QStringLiteral(""), std::nullopt, "正整数"},
        {true, QStringLiteral("1001"), std::nullopt, "太大"},
        {true, QStringLiteral("99999999999999999999"), std::nullopt, "太大"},
        {false, QStringLiteral("2"), std::nullopt, "只能和 --window 一起用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale.value_or(QStringLiteral("(none)")).toStdString());
        const auto request = readWindowOptions(c.window, c.scale);
        ASSERT_EQ(request.hasValue(), c.expected.has_value()) << (request ? "" : request.error().what());
        if (request) {
            EXPECT_EQ(request->window, c.window);
            EXPECT_EQ(request->scale, *c.expected);
        } else {
            EXPECT_EQ(request.error().number(), common::ErrInvalidArgument);
            EXPECT_TRUE(request.error().description().contains(QString::fromUtf8(c.message))) << request.error().what();
        }
    }
}

TEST(ScreenFit, AScaleLargerThanTheScreenIsRefusedWithTheLargestThatFits)
{
    const ScreenInfo screen{{1600, 1200}, {1600, 1170}, 1};
    EXPECT_FALSE(scaleRefusal(Art, 1, screen));
    EXPECT_FALSE(scaleRefusal(Art, 2, screen)); // the whole screen counts, not the free area
    const auto refusal = scaleRefusal(Art, 100, screen);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains(QStringLiteral("80000 × 60000"))) << refusal->toStdString();
    EXPECT_TRUE(refusal->contains(QStringLiteral("1600 × 1200"))) << refusal->toStdString();
    EXPECT_TRUE(refusal->contains(QStringLiteral("--scale 2"))) << refusal->toStdString();
    EXPECT_TRUE(scaleRefusal(Art, 3, screen));
    // On a 2x desktop the screen has twice the pixels.
    EXPECT_FALSE(scaleRefusal(Art, 4, ScreenInfo{{1600, 1200}, {1600, 1200}, 2}));
}

} // namespace
