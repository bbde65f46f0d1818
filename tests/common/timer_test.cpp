// The timer's on/off switch. Walking depends on turning on a timer that is
// already on leaving its countdown alone: the animation tick turns the
// movement timer on at every tick, and a restart each time would hold the
// movement back for as long as a key is held. No time is asserted: only
// remaining times before and after a switch are compared.
#include "common/core/timer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Timer, TurningOnATimerThatIsOnKeepsItsCountdown)
{
    int ticks = 0;
    common::Timer timer(10'000, [&ticks] { ++ticks; });
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(timer.remainingTime(), -1);

    timer.setEnabled(true);
    ASSERT_TRUE(timer.isEnabled());
    const int started = timer.remainingTime();
    EXPECT_GT(started, 0);
    EXPECT_LE(started, 10'000);

    // Time passes (some of the countdown is used up), then it is turned on again.
    QTest::qSleep(200);
    const int before = timer.remainingTime();
    EXPECT_LT(before, started);
    timer.setEnabled(true);
    const int after = timer.remainingTime();
    EXPECT_LE(after, before) << "turning it on again restarted the interval";
    EXPECT_TRUE(timer.isEnabled());

    // Off cancels the pending tick; on again starts a full interval.
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(timer.remainingTime(), -1);
    timer.setEnabled(true);
    EXPECT_GT(timer.remainingTime(), after);
    EXPECT_EQ(ticks, 0);
}

} // namespace
