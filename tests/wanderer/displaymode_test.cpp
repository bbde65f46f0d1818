// The mode switch through the mode record, against a display that logs what
// the game asks of it.
#include "display/displaymode_fake.h"
#include "session_fixture.h"
#include "start/gstart.h"

#include "app/screens.h"
#include "world/session.h"

#include "support/fixtures.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstring>

using displaymode::FakeDisplay;
using displaymode::FakeDisplayInstall;
using displaymode::ModeRecord;

namespace {

bool allZero(const void* bytes, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

TEST(ChangeResolution, ListsEveryModeThenRequestsOnlyWidthAndHeightOnTheLastOne)
{
    FakeDisplay display; // 640x480, 800x600, 1024x768, 1280x1024 at 75 Hz
    ModeRecord record{};
    displaymode::changeResolution(record, 800, 600, display);

    EXPECT_EQ(display.enumerated, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(display.changes.size(), 1u);
    const ModeRecord& sent = display.changes[0];
    EXPECT_EQ(sent.dmFields, 0x00180000u);
    EXPECT_EQ(sent.dmPelsWidth, 800u);
    EXPECT_EQ(sent.dmPelsHeight, 600u);
    // Everything else is what the last listed mode left in the record.
    EXPECT_EQ(sent.dmDisplayFrequency, 75u);
    EXPECT_EQ(sent.dmBitsPerPel, 32u);
    EXPECT_STREQ(sent.dmDeviceName, "FAKE");
    EXPECT_EQ(sent.dmSize, sizeof(ModeRecord));
    EXPECT_EQ(std::memcmp(&sent, &record, sizeof record), 0);
}

TEST(ChangeResolution, ListingEndsAtTheFirstAnswerWhoseLow16BitsAreZero)
{
    struct Case {
        std::int32_t found;
        std::vector<int> asked;
    };
    for (const Case& c : {Case{1, {0, 1, 2, 3, 4}}, Case{-1, {0, 1, 2, 3, 4}}, Case{0x10001, {0, 1, 2, 3, 4}},
                          Case{0x10000, {0}}, Case{static_cast<std::int32_t>(0xffff0000u), {0}}}) {
        SCOPED_TRACE(c.found);
        FakeDisplay display;
        display.foundResult = c.found;
        ModeRecord record{};
        displaymode::changeResolution(record, 800, 600, display);
        EXPECT_EQ(display.enumerated, c.asked);
        EXPECT_EQ(display.changes.size(), 1u);
    }
}

TEST(ChangeResolution, NoModeListedLeavesTheRecordAsItWas)
{
    FakeDisplay display;
    display.modes.clear();
    ModeRecord record{};
    displaymode::changeResolution(record, 800, 600, display);

    EXPECT_EQ(display.enumerated, std::vector<int>{0});
    ModeRecord sent = display.changes.at(0);
    EXPECT_EQ(sent.dmFields, 0x00180000u);
    sent.dmFields = 0;
    sent.dmPelsWidth = 0;
    sent.dmPelsHeight = 0;
    EXPECT_TRUE(allZero(&sent, sizeof sent)) << "only width, height and fields are set on a zero record";

    // A record used before keeps the earlier mode's settings.
    FakeDisplay earlier;
    displaymode::changeResolution(record, 1024, 768, earlier);
    displaymode::changeResolution(record, 640, 480, display);
    EXPECT_EQ(display.changes.back().dmDisplayFrequency, 75u);
    EXPECT_EQ(display.changes.back().dmPelsWidth, 640u);
}

TEST(ChangeResolution, SizesAreRoundedToTheNearestWholeNumberHalvesToEven)
{
    struct Case {
        float width, height;
        std::uint32_t pelsWidth, pelsHeight;
    };
    for (const Case& c : {Case{800, 600, 800, 600}, Case{1023.5f, 767.5f, 1024, 768}, Case{1024.5f, 766.5f, 1024, 766},
                          Case{799.4f, 600.6f, 799, 601}, Case{0.5f, 1.5f, 0, 2}}) {
        FakeDisplay display;
        ModeRecord record{};
        displaymode::changeResolution(record, c.width, c.height, display);
        EXPECT_EQ(display.changes.at(0).dmPelsWidth, c.pelsWidth) << c.width;
        EXPECT_EQ(display.changes.at(0).dmPelsHeight, c.pelsHeight) << c.height;
    }
}

TEST(ChangeResolution, ARefusedSwitchIsNotLookedAt)
{
    FakeDisplay display;
    display.acceptChanges = false;
    ModeRecord record{};
    displaymode::changeResolution(record, 800, 600, display);
    displaymode::changeResolution(record, 1024, 768, display);
    EXPECT_EQ(display.requestedSizes(), (std::vector<QSize>{{800, 600}, {1024, 768}}));
    EXPECT_EQ(display.current, QSize(1024, 768));
}

class StartScreenChangeRes : public testing_support::FreshSession {
protected:
    void TearDown() override
    {
        Screen<GStart>::unload();
        testing_support::processEvents();
    }
    FakeDisplayInstall display;
};

// The start screen's own record starts at zero, is reused without clearing,
// and its arguments stay as they were.
TEST_F(StartScreenChangeRes, KeepsItsRecordFromCallToCallAndLeavesItsArgumentsAlone)
{
    GStart& screen = Screen<GStart>::get();
    ASSERT_EQ(display->changes.size(), 1u); // the load step's switch
    EXPECT_EQ(screen.modeRecord().dmDisplayFrequency, 75u);

    display->modes.clear(); // nothing listed now: the record keeps the old mode
    float width = 1023.5f;
    float height = 767.5f;
    screen.ChangeRes(width, height);

    EXPECT_EQ(width, 1023.5f);
    EXPECT_EQ(height, 767.5f);
    ASSERT_EQ(display->changes.size(), 2u);
    const ModeRecord& sent = display->changes[1];
    EXPECT_EQ(sent.dmPelsWidth, 1024u);
    EXPECT_EQ(sent.dmPelsHeight, 768u);
    EXPECT_EQ(sent.dmDisplayFrequency, 75u);
    EXPECT_EQ(sent.dmFields, 0x00180000u);
}

// Where no display can be switched (the offscreen platform, Wayland) the
// backend reports the screen Qt knows and changes nothing.
TEST(NullBackend, ReportsTheScreenListsNoModeAndChangesNothing)
{
    auto backend = displaymode::makeNullBackend();
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(backend->primarySize(), QGuiApplication::primaryScreen()->size());
    ModeRecord record{};
    EXPECT_EQ(backend->enumerateMode(0, record), 0);
    record.dmFields = displaymode::DM_PELSWIDTH | displaymode::DM_PELSHEIGHT;
    record.dmPelsWidth = 640;
    record.dmPelsHeight = 480;
    EXPECT_NE(backend->changeMode(record), displaymode::ChangeSuccessful);
    EXPECT_EQ(backend->primarySize(), QGuiApplication::primaryScreen()->size());
    // Under the offscreen platform no X11 backend is made.
    EXPECT_EQ(displaymode::makeX11Backend(), nullptr);
}

} // namespace
