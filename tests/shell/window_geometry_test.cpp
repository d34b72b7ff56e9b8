/*
 * Checks how a stored window state, a minimum size and the available screen areas become a size
 * and an optional position. The size is raised to the minimum, whatever the screens are. The
 * position is kept, moved into the primary area or left out.
 */
#include "shell/window_geometry.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

const QSize MINIMUM(790, 544);

// Two side-by-side screens with task bars at the bottom; the left is primary.
ScreenAreas two_screens()
{
    return ScreenAreas{{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1920, 1040)}, QRect(0, 0, 1920, 1040)};
}

// The default size already exceeds MINIMUM, so tests that pass only a position do not depend on
// the raise.
WindowState stored(std::optional<std::int64_t> x, std::optional<std::int64_t> y, std::int64_t width = 836,
                   std::int64_t height = 640)
{
    WindowState state;
    state.x = x;
    state.y = y;
    state.width = width;
    state.height = height;
    return state;
}

TEST(WindowGeometryTest, SizeIsAtLeastTheMinimum)
{
    const WindowPlacement placement = restore_window_placement(stored(std::nullopt, std::nullopt, 500, 300),
                                                               MINIMUM, two_screens());
    EXPECT_EQ(placement.size, QSize(790, 544));
    EXPECT_FALSE(placement.position) << "without a stored position the system places the window";

    EXPECT_EQ(restore_window_placement(stored(10, 10, 1200, 900), MINIMUM, two_screens()).size, QSize(1200, 900));
}

TEST(WindowGeometryTest, PositionOnAPresentScreenIsKept)
{
    EXPECT_EQ(restore_window_placement(stored(100, 50), MINIMUM, two_screens()).position, QPoint(100, 50));
    // x 2500 falls in the second area, which spans 1920 to 3839.
    EXPECT_EQ(restore_window_placement(stored(2500, 300), MINIMUM, two_screens()).position, QPoint(2500, 300))
        << "second screen";
}

TEST(WindowGeometryTest, PositionOffEveryScreenMovesInsideThePrimaryArea)
{
    ScreenAreas screens = two_screens();
    // With the top at 30, the expected (40, 70) shows that the 40-pixel inset counts from the
    // available area: 0 + 40 and 30 + 40.
    screens.primary_available = QRect(0, 30, 1920, 1010);  // task bar at the top
    EXPECT_EQ(restore_window_placement(stored(5000, 200), MINIMUM, screens).position, QPoint(40, 70))
        << "a third screen that no longer exists";
    EXPECT_EQ(restore_window_placement(stored(-900, 100), MINIMUM, screens).position, QPoint(40, 70))
        << "overlapping the left edge, its corner outside every screen";
}

TEST(WindowGeometryTest, WithoutAPrimaryScreenTheStoredPositionStays)
{
    // Without a primary area there is nowhere to move the window to.
    const ScreenAreas none;
    EXPECT_EQ(restore_window_placement(stored(5000, 200), MINIMUM, none).position, QPoint(5000, 200));
}

}  // namespace
}  // namespace orv
