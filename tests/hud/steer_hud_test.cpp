// The Steer HUD: the bars' shape from the balance and the grip loss, and the
// bars drawn into images for oversteer, understeer, no balance and broken
// values.
#include "hud/hud_image_checks.h"
#include "hud/steer_hud_bars.h"
#include "hud/steer_hud_overlay.h"
#include "state/app_state.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace orv {
namespace {

using test::BACKGROUND;
using test::INF;
using test::NaN;
using test::PIXELS_PER_UNIT;
using test::ScaledState;

// The centre lies between two bars: with indices 0 to 19 it is 9.5, so bars 9 and 10 are equally
// far from it and no single bar is the exact middle.
constexpr double CENTRE = STEER_HUD_BAR_CENTRE_INDEX;

// ---- bar shape ----

struct ShapeCase {
    const char* name;
    double index;
    double grip_loss;
    double factor;
};

TEST(SteerHudBars, FlatBlockNarrowsToACentralPeakAsGripIsLost)
{
    // Distance of bars 9 and 10 from the centre as a share of the half width, about 0.053. The
    // outermost bars are at distance 1.
    const double next_to_centre = 0.5 / 9.5;
    // With grip the factor is 1 - 0.08 × distance, from almost 1 down to 0.92. Without grip it is
    // (1 - distance) to the power 5.55, about 0.74 for bar 10, and the outermost bar would be 0
    // but for the floor of 0.012. The blend starts at a loss of 0.18, so 0.59 is half way: (0.59 -
    // 0.18) / 0.82 = 0.5.
    const std::vector<ShapeCase> cases{
        {"grip: outermost bar", 0.0, 0.0, 0.92},
        {"grip: central bar", 9.0, 0.0, 1.0 - 0.08 * next_to_centre},
        {"grip loss up to 0.18 keeps the block", 19.0, 0.18, 0.92},
        {"no grip: outermost bar at its floor", 0.0, 1.0, 0.012},
        {"no grip: central bar", 10.0, 1.0, std::pow(1.0 - next_to_centre, 1.35 + 4.2)},
        {"half way: blend of block and peak", 0.0, 0.59, 0.92 * 0.5},
        {"grip loss above 1 reads as 1", 0.0, 7.0, 0.012},
        {"negative grip loss reads as 0", 0.0, -3.0, 0.92},
        {"not a number reads as 0", 0.0, NaN, 0.92},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_NEAR(steer_hud_bar_shape_factor(c.index, CENTRE, c.grip_loss), c.factor, 1e-12) << c.name;
    }
}

struct MagnitudeCase {
    const char* name;
    double magnitude;
    double outermost_level;
};

TEST(SteerHudBars, MagnitudeScalesTheShapeWithinTheHalfHeight)
{
    // The magnitude is held to 0..1 and multiplied by the shape, so 0.5 × 0.92 = 0.46. Infinity
    // counts as full, but NaN as no balance. First and last bar must match because the shape is
    // symmetrical.
    const std::vector<MagnitudeCase> cases{
        {"balance 0.5", 0.5, 0.46},
        {"full balance", 1.0, 0.92},
        {"beyond full", 40.0, 0.92},
        {"infinite", INF, 0.92},
        {"not a number", NaN, 0.0},
        {"none", 0.0, 0.0},
    };
    for (const MagnitudeCase& c : cases) {
        const auto levels = steer_hud_bar_levels(c.magnitude, 0.0);
        EXPECT_NEAR(levels.front(), c.outermost_level, 1e-12) << c.name;
        EXPECT_NEAR(levels.back(), c.outermost_level, 1e-12) << c.name;
        for (const double level : levels) {
            EXPECT_TRUE(level >= 0.0 && level <= 1.0) << c.name;
        }
    }
}

// ---- drawn bars ----

const QColor OVERSTEER_RED("#7f332f");
const QColor UNDERSTEER_BLUE("#2f5e73");

class SteerHudImage : public ::testing::Test {
protected:
    // The window must be closed before the members go; it refers to the state, which is declared
    // first and so outlives it.
    ~SteerHudImage() override { window.close_window(); }

    // Repaints with the stabilised balance already computed for this packet.
    QImage paint(double balance, double grip_loss)
    {
        // The packet count moves on first and the cache is then stamped with the new number. That
        // makes the given pair count as this packet's result, so the window draws it and does not
        // work out a balance from telemetry.
        ++state.telemetry.packet_count;
        state.telemetry.steer_hud_balance_cache_packet = state.telemetry.packet_count;
        state.telemetry.steer_hud_balance_cache = {balance, grip_loss};
        return window.render_image();
    }

    ScaledState state{"Steer"};
    SteerHudOverlay window{state};
};

// The colour inside bar `index` at `level` of the half height from the
// centre line, upwards for positive levels.
QColor bar_pixel(const QImage& image, int index, double level)
{
    // Bars repeat every 3 design units, and the extra 1 moves the sample off the bar's left edge.
    // Levels are subtracted because rows count downwards, so a negative level lands below the
    // centre line.
    const double x = SteerHudOverlay::BARS_LEFT + 3.0 * index + 1.0;
    const double y = SteerHudOverlay::CENTRE_Y - SteerHudOverlay::HALF_HEIGHT * level;
    return image.pixelColor(static_cast<int>(std::floor(x * PIXELS_PER_UNIT)),
                            static_cast<int>(std::floor(y * PIXELS_PER_UNIT)));
}

TEST_F(SteerHudImage, WindowHasTheSteerHudsSize)
{
    EXPECT_EQ(window.size(), QSize(136, 320));
}

TEST_F(SteerHudImage, BalanceZeroDrawsNoBars)
{
    const QImage image = paint(0.0, 0.0);
    for (int index = 0; index < STEER_HUD_BAR_COUNT; ++index) {
        // Samples just above and just below the centre line, close enough to catch even a short
        // bar without touching the line itself.
        EXPECT_EQ(bar_pixel(image, index, 0.05), BACKGROUND) << "bar " << index;
        EXPECT_EQ(bar_pixel(image, index, -0.05), BACKGROUND) << "bar " << index;
    }
}

struct SteerBarCase {
    const char* name;
    double balance;
    double grip_loss;
    int index;
    double level;  // of the half height, upwards positive
    QColor color;
};

TEST_F(SteerHudImage, BarsRiseForOversteerAndHangForUndersteer)
{
    // Samples on either side of a bar's end fix its height: 0.5 × 0.92 = 0.46 lies between 0.44
    // and 0.48. The central bar reaches about 0.498, so 0.49 is still coloured. Without grip the
    // outer bar's level is 0.012; the sample at 0.008 would be inside it, so background there
    // proves that so short a bar is skipped.
    const std::vector<SteerBarCase> cases{
        {"oversteer 0.5: outermost bar up to 0.46", 0.5, 0.0, 0, 0.44, OVERSTEER_RED},
        {"oversteer 0.5: outermost bar no higher", 0.5, 0.0, 0, 0.48, BACKGROUND},
        {"oversteer 0.5: last bar up to 0.46", 0.5, 0.0, 19, 0.44, OVERSTEER_RED},
        {"oversteer 0.5: central bar almost to 0.5", 0.5, 0.0, 9, 0.49, OVERSTEER_RED},
        {"oversteer 0.5: nothing below the line", 0.5, 0.0, 9, -0.1, BACKGROUND},
        {"understeer 0.5: hangs below the line", -0.5, 0.0, 0, -0.44, UNDERSTEER_BLUE},
        {"understeer 0.5: nothing above the line", -0.5, 0.0, 0, 0.1, BACKGROUND},
        {"no grip: central bar stands out", 1.0, 1.0, 10, 0.7, OVERSTEER_RED},
        {"no grip: outer bar below the threshold is not drawn", 1.0, 1.0, 0, 0.008, BACKGROUND},
        {"infinite balance: a full block", INF, 0.0, 0, 0.9, OVERSTEER_RED},
        {"not a number: nothing", NaN, NaN, 9, -0.05, BACKGROUND},
    };
    for (const SteerBarCase& c : cases) {
        const QImage image = paint(c.balance, c.grip_loss);
        EXPECT_EQ(bar_pixel(image, c.index, c.level), c.color) << c.name;
    }
}

TEST_F(SteerHudImage, BrokenBalancesFillOnlyTheWindow)
{
    for (const double balance : {NaN, INF, -INF, 1e9, -1e9}) {
        // A grip loss of 1e9 counts as 1, which gives the narrow peak even for an infinite
        // balance.
        const QImage image = paint(balance, 1e9);
        EXPECT_EQ(image.size(), QSize(136, 320));
        // The background covers the window; every pixel stays opaque.
        int transparent = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                transparent += qAlpha(image.pixel(x, y)) == 255 ? 0 : 1;
            }
        }
        EXPECT_EQ(transparent, 0) << balance;
        // No shape lets the outermost bar go past 0.92 of the half height, so 0.95 must stay empty
        // in both directions, whatever the sign of the balance.
        EXPECT_EQ(bar_pixel(image, 0, 0.95), BACKGROUND) << balance;
        EXPECT_EQ(bar_pixel(image, 0, -0.95), BACKGROUND) << balance;
    }
}

}  // namespace
}  // namespace orv
