// A long session on the shipped data tree: 100 000 ticks of the walking
// timers with the keys held, wandering over the whole map, and 1 000 rounds
// of opening the map screen, opening and closing the bag over it and going
// back to the start menu. Nothing may pile up: in the sanitizer build
// LeakSanitizer checks the whole run at exit (the ASan options of test.sh);
// in the normal build the resident memory may not grow between the 100th
// and the 1000th round (nor between the first and the last tenth of the
// ticks) beyond a generous margin for the allocator's own swings.
#include "bag/gbag.h"
#include "display/displaymode_fake.h"
#include "flow/screens.h"
#include "map/map1.h"
#include "start/gstart.h"
#include "world/session.h"

#include "shipped_game.h"
#include "support/bad_files.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>

using testing_support::DataTree;
using testing_support::processEvents;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// ASan keeps freed memory in quarantine, so resident memory says nothing
// there; LeakSanitizer does the checking instead.
constexpr qint64 AllowedGrowthBytes = qint64(24) << 20;

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

class LongPlay : public ::testing::Test {
protected:
    void SetUp() override { testing_support::startOnShippedGame(tree); }

    void TearDown() override { testing_support::endGame(); }

    DataTree tree;
    displaymode::FakeDisplayInstall display;
};

TEST_F(LongPlay, AHundredThousandWalkingTicksWithTheKeysHeld)
{
    map1& map = Screen<map1>::get();
    map.show();

    // The timers' own rhythm: walk1 every 30 ms, walk2 every 45 ms, so in
    // each 90 ms walk1 ticks three times and walk2 twice. A timer that is
    // off does not tick.
    std::uint32_t random = 12345;
    auto next = [&random](std::uint32_t below) {
        random = random * 1664525u + 1013904223u;
        return (random >> 8) % below;
    };
    const Qt::Key keys[] = {Qt::Key_W, Qt::Key_A, Qt::Key_S, Qt::Key_D};
    long ticks = 0;
    long steps = 0;
    std::set<std::pair<int, int>> cellsVisited;
    qint64 residentAfterTenth = 0;
    constexpr long AllTicks = 100000;

    while (ticks < AllTicks) {
        const Qt::Key key = keys[next(4)];
        QTest::keyPress(&map, key);
        const int cycles = 10 + int(next(120));
        // Held, then released: the step under way finishes without the key.
        for (int phase = 0; phase < 2; ++phase) {
            for (int c = 0; c < (phase == 0 ? cycles : 4) && ticks < AllTicks; ++c) {
                for (int slot = 0; slot < 5 && ticks < AllTicks; ++slot) {
                    const bool animation = slot != 1 && slot != 3;
                    common::Timer* timer = animation ? map.walk1 : map.walk2;
                    if (!timer->isEnabled())
                        continue;
                    const int leftBefore = map.walker.FigureLeft, topBefore = map.walker.FigureTop;
                    if (animation)
                        map.walk1_Timer();
                    else
                        map.walk2_Timer();
                    ++ticks;
                    if (map.walker.FigureLeft != leftBefore || map.walker.FigureTop != topBefore)
                        ++steps;
                    ASSERT_GE(map.walker.FigureLeft, 0);
                    ASSERT_LE(map.walker.FigureLeft, 24 * map1::CellTwips);
                    ASSERT_GE(map.walker.FigureTop, 0);
                    ASSERT_LE(map.walker.FigureTop, 17 * map1::CellTwips);
                }
            }
            if (phase == 0)
                QTest::keyRelease(&map, key);
        }
        // Released and finished: the figure stands on a cell.
        if (!map.walk2->isEnabled()) {
            ASSERT_EQ(map.walker.FigureLeft % map1::CellTwips, 0);
            ASSERT_EQ(map.walker.FigureTop % map1::CellTwips, 0);
            cellsVisited.insert({map.walker.FigureLeft, map.walker.FigureTop});
        }
        if (residentAfterTenth == 0 && ticks >= AllTicks / 10) {
            processEvents();
            residentAfterTenth = residentBytes();
        }
    }
    processEvents();
    const qint64 residentAtEnd = residentBytes();

    RecordProperty("resident_bytes_after_10000_ticks", std::to_string(residentAfterTenth));
    RecordProperty("resident_bytes_after_100000_ticks", std::to_string(residentAtEnd));
    EXPECT_EQ(ticks, AllTicks);
    EXPECT_GT(steps, 1000) << "the figure really walked";
    EXPECT_GT(cellsVisited.size(), 20u) << "over much of the map";
    if (!UnderAddressSanitizer) {
        EXPECT_LT(residentAtEnd - residentAfterTenth, AllowedGrowthBytes)
            << "after 10 000 ticks " << residentAfterTenth << " bytes, at the end " << residentAtEnd;
    }
}

TEST_F(LongPlay, AThousandOpeningsOfTheMapAndTheBag)
{
    qint64 residentAt100 = 0;
    qint64 residentAt1000 = 0;
    for (int round = 1; round <= 1000; ++round) {
        map1& map = Screen<map1>::get();
        map.show();

        // B opens the bag modally over the map; its close command ends that.
        bool bagShown = false;
        QTimer::singleShot(0, [&bagShown] {
            GBag& bag = Screen<GBag>::get();
            bagShown = bag.isVisible();
            QTest::mouseClick(bag.stage->viewport(), Qt::LeftButton, {}, QPoint(376, 11)); // "关闭背包"
        });
        QTest::keyClick(&map, Qt::Key_B);
        ASSERT_TRUE(bagShown) << "round " << round;
        ASSERT_FALSE(Screen<GBag>::get().isVisible()) << "round " << round;

        // The return button: the start menu comes, the map screen goes.
        QTest::mouseClick(map.stage->viewport(), Qt::LeftButton, {}, QPoint(660, 25));
        ASSERT_FALSE(Screen<map1>::exists()) << "round " << round;
        ASSERT_TRUE(Screen<GStart>::exists()) << "round " << round;
        processEvents();
        Screen<GStart>::unload();
        processEvents();

        if (round == 100)
            residentAt100 = residentBytes();
        if (round == 1000)
            residentAt1000 = residentBytes();
    }
    RecordProperty("resident_bytes_round_100", std::to_string(residentAt100));
    RecordProperty("resident_bytes_round_1000", std::to_string(residentAt1000));
    if (!UnderAddressSanitizer) {
        EXPECT_LT(residentAt1000 - residentAt100, AllowedGrowthBytes)
            << "round 100: " << residentAt100 << " bytes, round 1000: " << residentAt1000;
    }
}

} // namespace
