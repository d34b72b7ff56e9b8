/*
 * Checks that the manual clocks move by exactly the amounts they are given and that the system
 * clocks give plausible readings.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ManualClocks, MoveOnlyWhenTold)
{
    ManualMonotonicClock monotonic(10.0);
    ManualWallClock wall(1000);
    EXPECT_DOUBLE_EQ(monotonic.now_seconds(), 10.0);
    monotonic.advance_seconds(0.25);
    wall.advance_ms(16);
    EXPECT_DOUBLE_EQ(monotonic.now_seconds(), 10.25);
    EXPECT_EQ(wall.now_ms(), 1016);
}

TEST(SystemClocks, MonotonicNeverGoesBackAndWallIsRecent)
{
    SystemMonotonicClock monotonic;
    const double first = monotonic.now_seconds();
    // Two readings in a row may be equal, so the comparison is not strict.
    EXPECT_GE(monotonic.now_seconds(), first);
    // 2020-01-01 in ms: a sanity bound that catches a seconds/ms mix-up.
    EXPECT_GT(SystemWallClock().now_ms(), 1577836800000LL);
}

}  // namespace
}  // namespace orv
