// The G-force HUD: where the dot goes, when an impact is marked and how long
// it shows, the slip wedge's sweep, and the dial drawn into images, also from
// broken telemetry.
#include "common/clock.h"
#include "hud/g_force_hud_overlay.h"
#include "hud/g_force_hud_tracker.h"
#include "hud/hud_image_checks.h"
#include "state/app_state.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace orv {
namespace {

using test::FLOAT_MAX;
using test::INF;
using test::looks_like;
using test::NaN;
using test::pixel_of;
using test::PIXELS_PER_UNIT;
using test::ScaledState;

// Metres per second squared in one g. paint() multiplies by it to turn the g values a test asks
// for into the raw accelerations that the telemetry fields hold.
constexpr double STANDARD_GRAVITY = 9.80665;

// ---- the dot and the impact marks ----

struct DotCase {
    const char* name;
    GForceValues g;
    // In the dial's design units, with the centre at (80, 80) and y growing downwards, so a dot
    // that moves up has a smaller y.
    QPointF dot;
};

TEST(GForceHudTracker, DotMovesSidewaysForLateralAndUpForBrakingUpTo2G)
{
    // 2 g spans 71 units, so 1 g moves the dot 1 / 2 × 71 = 35.5: right to x 115.5, or up to y
    // 44.5 for braking. Each axis clamps at 2 g on its own, which is why the enormous case ends in
    // the corner (9, 9). A component that is not finite counts as 0 g and leaves the dot in the
    // centre.
    const std::vector<DotCase> cases{
        {"no acceleration", {0.0, 0.0}, {80.0, 80.0}},
        {"1 g to the right", {1.0, 0.0}, {115.5, 80.0}},
        {"1 g braking", {0.0, 1.0}, {80.0, 44.5}},
        {"1 g accelerating", {0.0, -1.0}, {80.0, 115.5}},
        {"3 g to the right stops at the edge", {3.0, 0.0}, {151.0, 80.0}},
        {"enormous both ways", {-1e30, 1e30}, {9.0, 9.0}},
        {"not a number", {NaN, NaN}, {80.0, 80.0}},
        {"infinity", {INF, -INF}, {80.0, 80.0}},
    };
    for (const DotCase& c : cases) {
        EXPECT_EQ(g_force_dot_position(c.g), c.dot) << c.name;
    }
}

struct ImpactStep {
    GForceValues g;
    // The clock's reading at this update, not the time since the step before.
    double seconds;
    std::size_t marks_after;
};

struct ImpactCase {
    const char* name;
    std::vector<ImpactStep> steps;
};

TEST(GForceHudTracker, JumpsOfAtLeast075GLeaveMarksFor09Seconds)
{
    // A jump is the length of the difference between two successive vectors. (0.5, -0.6) is 0.78 g
    // long and leaves a mark, although neither component reaches 0.75 alone. In the broken-reading
    // case the step from 1 g to NaN is a jump of 1 g to zero; INF and 0 g after it are no further
    // jumps, so the count stays at one.
    const std::vector<ImpactCase> cases{
        {"the first vector has nothing to jump from", {{{1.5, 0.0}, 0.0, 0}}},
        {"0.7 g is no impact", {{{0.0, 0.0}, 0.0, 0}, {{0.7, 0.0}, 0.0, 0}}},
        {"0.8 g is one", {{{0.0, 0.0}, 0.0, 0}, {{0.8, 0.0}, 0.0, 1}}},
        {"measured as the vector's length", {{{0.0, 0.0}, 0.0, 0}, {{0.5, -0.6}, 0.0, 1}}},
        {"kept through 0.9 s, gone after",
         {{{0.0, 0.0}, 10.0, 0}, {{0.8, 0.0}, 10.0, 1}, {{0.8, 0.0}, 10.89, 1}, {{0.8, 0.0}, 10.91, 0}}},
        {"a broken reading counts as 0 g",
         {{{1.0, 0.0}, 0.0, 0}, {{NaN, 0.0}, 0.0, 1}, {{INF, 0.0}, 0.0, 1}, {{0.0, 0.0}, 0.0, 1}}},
        {"readings at the float limit", {{{1e38, 0.0}, 0.0, 0}, {{-1e38, 0.0}, 0.0, 1}}},
    };
    for (const ImpactCase& c : cases) {
        // A new tracker for each case, because the last vector and the marks carry over from one
        // update to the next.
        GForceDotTracker tracker;
        for (std::size_t index = 0; index < c.steps.size(); ++index) {
            const ImpactStep& step = c.steps[index];
            tracker.update(step.g, step.seconds);
            EXPECT_EQ(tracker.impact_marks().size(), step.marks_after) << c.name << ", step " << index;
        }
    }
}

TEST(GForceHudTracker, ImpactMarkStandsWhereTheDotWentAndTheTrailKeepsFour)
{
    GForceDotTracker tracker;
    // Steps of 0.1 g stay under the threshold; only the last, from 0.3 to 1.1 g, is a jump of 0.8
    // g. Five updates against a trail of four push out the dot of 0.0, so the oldest one left is
    // that of 0.1 g.
    for (const double lateral : {0.0, 0.1, 0.2, 0.3, 1.1}) {
        tracker.update({lateral, 0.0}, 0.0);
    }
    // The count is asserted before front() is called, which an empty container does not allow.
    ASSERT_EQ(tracker.impact_marks().size(), 1u);
    EXPECT_EQ(tracker.impact_marks().front().position, QPointF(80.0 + 1.1 / 2.0 * 71.0, 80.0));
    ASSERT_EQ(tracker.trail().size(), GForceDotTracker::TRAIL_LENGTH);
    EXPECT_EQ(tracker.trail().front(), g_force_dot_position({0.1, 0.0}));
    EXPECT_EQ(tracker.trail().back(), tracker.impact_marks().front().position);
}

TEST(GForceHudTracker, MarksOfAStoppedClockAreCapped)
{
    GForceDotTracker tracker;
    // Every update after the first is a jump of 2 g, and with the time standing at 0 no mark ever
    // grows old. Only the cap can then keep the marks from growing with each repaint.
    for (int repaint = 0; repaint < 500; ++repaint) {
        tracker.update({repaint % 2 == 0 ? 1.0 : -1.0, 0.0}, 0.0);
    }
    EXPECT_EQ(tracker.impact_marks().size(), GForceDotTracker::MAX_IMPACT_MARKS);
}

struct WedgeCase {
    const char* name;
    double slip_degrees;
    // In sixteenths of a degree, as Qt measures arcs, where a negative span runs clockwise. Empty
    // means that no wedge is drawn, which is not the same as a span of 0.
    std::optional<int> span;
};

TEST(GForceHudOverlay, SlipWedgeSweepsFromTwelveOClockUpTo175Degrees)
{
    // 30 degrees is 30 × 16 = 480 sixteenths, negative because positive slip sweeps clockwise. The
    // limit of 175 degrees gives 2800. Slip that is not finite draws nothing rather than a wedge
    // at the limit.
    const std::vector<WedgeCase> cases{
        {"0.3 degrees draws nothing", 0.3, std::nullopt},
        {"nor does -0.3", -0.3, std::nullopt},
        {"0.4 degrees: 6.4 sixteenths rounded, clockwise", 0.4, -6},
        {"-0.4 degrees: counter-clockwise", -0.4, 6},
        {"30 degrees", 30.0, -480},
        {"200 degrees stops at 175", 200.0, -2800},
        {"-200 degrees stops at -175", -200.0, 2800},
        {"not a number", NaN, std::nullopt},
        {"infinity", INF, std::nullopt},
    };
    for (const WedgeCase& c : cases) {
        EXPECT_EQ(GForceHudOverlay::slip_wedge_span(c.slip_degrees), c.span) << c.name;
    }
}

// ---- drawn images ----

const QColor DIAL_FACE("#151a20");
const QColor NEWEST_DOT("#f1c40f");
const QColor FRESH_IMPACT("#e74c3c");
const QColor OLD_IMPACT("#8f2c2c");
const QColor POSITIVE_WEDGE("#2f5e73");
const QColor NEGATIVE_WEDGE("#7f332f");

// A point of the dial at an angle clockwise from 12 o'clock.
QPointF dial_point(double degrees, double radius)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    // The cosine is subtracted because y grows downwards. At 170 degrees and radius 60 this gives
    // about (90.4, 139.1), just right of the dial's bottom.
    return {80.0 + radius * std::sin(radians), 80.0 - radius * std::cos(radians)};
}

// The members are declared in the order they depend on each other: the state takes the clock and
// the window takes the state, so the window is also destroyed first.
class GForceHudImage : public ::testing::Test {
protected:
    ~GForceHudImage() override { window.close_window(); }

    // Repaints once with the given g at the given time.
    QImage paint(GForceValues g, double seconds)
    {
        clock.set_seconds(seconds);
        // The telemetry's sign is opposite to the HUD's: 1 g to the right is written as -9.80665.
        state.telemetry.last_accel_x = static_cast<float>(-g.lateral * STANDARD_GRAVITY);
        state.telemetry.last_accel_z = static_cast<float>(-g.longitudinal * STANDARD_GRAVITY);
        return window.render_image();
    }

    // Repaints until the trail holds only this g's dot.
    QImage paint_still(GForceValues g, double seconds)
    {
        QImage image;
        // Each repaint adds one dot, so this many push out all the older ones. They share one time
        // and one g, so no mark ages between them and only the first can be a jump.
        for (std::size_t repaint = 0; repaint < GForceDotTracker::TRAIL_LENGTH; ++repaint) {
            image = paint(g, seconds);
        }
        return image;
    }

    QColor at(const QImage& image, QPointF design) const { return image.pixelColor(pixel_of(design)); }

    ManualMonotonicClock clock{0.0};
    ScaledState state{clock, "G-force"};
    GForceHudOverlay window{state};
};

TEST_F(GForceHudImage, ThreeGOfLateralPutsTheDotOnTheEdge)
{
    EXPECT_EQ(window.size(), QSize(320, 320));
    // This is the window's first repaint, so there is nothing to jump from and no impact mark
    // covers the dot. 3 g is clamped to 2 g, at x 80 + 71 = 151.
    const QImage image = paint({3.0, 0.0}, 0.0);
    EXPECT_TRUE(looks_like(at(image, {151.0, 80.0}), NEWEST_DOT));
    EXPECT_TRUE(looks_like(at(image, {60.0, 60.0}), DIAL_FACE)) << "nothing else off the axes";
}

struct ImpactAgeCase {
    double seconds_after;
    std::optional<QColor> mark;  // absent: gone
};

TEST_F(GForceHudImage, ImpactMarkTurnsDarkRedAfter0405SecondsAndVanishesAfter09)
{
    const double start = 5.0;
    // Gives the tracker a vector to jump from; without it the 0.8 g below would be the first one
    // and leave no mark.
    paint({0.0, 0.0}, start);
    paint({0.8, 0.0}, start);  // marked at x 80 + 0.4 × 71
    // Then 1.5 g: the dot moves on without a new mark and its line stays on
    // the horizontal axis, clear of the sampled point above the mark.
    const QPointF beside_mark(80.0 + 0.4 * 71.0, 77.0);
    const std::vector<ImpactAgeCase> cases{
        {0.0, FRESH_IMPACT}, {0.40, FRESH_IMPACT}, {0.41, OLD_IMPACT}, {0.89, OLD_IMPACT}, {0.91, std::nullopt},
    };
    for (const ImpactAgeCase& c : cases) {
        // One repaint would not do: the dots of 0 g and 0.8 g would still be in the trail, near
        // the sampled point.
        const QColor seen = at(paint_still({1.5, 0.0}, start + c.seconds_after), beside_mark);
        EXPECT_TRUE(looks_like(seen, c.mark.value_or(DIAL_FACE))) << c.seconds_after << " s after the jump";
    }
}

struct WedgeImageCase {
    const char* name;
    float slip_angle;  // every tyre's; the HUD shows -20 × their mean in degrees
    std::optional<QColor> at_170_clockwise;
    std::optional<QColor> at_170_counter_clockwise;
};

TEST_F(GForceHudImage, SlipWedgeFillsTheSideOfItsSign)
{
    // The factor of -20 turns -0.015 into 0.3 degrees, which is too little to draw, and -10 into
    // 200, which is cut to 175.
    const std::vector<WedgeImageCase> cases{
        {"0.3 degrees", -0.015f, std::nullopt, std::nullopt},
        {"200 degrees", -10.0f, POSITIVE_WEDGE, std::nullopt},
        {"-200 degrees", 10.0f, std::nullopt, NEGATIVE_WEDGE},
    };
    state.telemetry.last_speed = 50.0f;
    for (const WedgeImageCase& c : cases) {
        state.telemetry.last_tire_slip_angle_fl = c.slip_angle;
        state.telemetry.last_tire_slip_angle_fr = c.slip_angle;
        state.telemetry.last_tire_slip_angle_rl = c.slip_angle;
        state.telemetry.last_tire_slip_angle_rr = c.slip_angle;
        const QImage image = paint({0.0, 0.0}, 0.0);
        EXPECT_TRUE(looks_like(at(image, dial_point(170.0, 60.0)), c.at_170_clockwise.value_or(DIAL_FACE))) << c.name;
        EXPECT_TRUE(looks_like(at(image, dial_point(-170.0, 60.0)), c.at_170_counter_clockwise.value_or(DIAL_FACE)))
            << c.name;
        // 178 degrees lies between the wedge's limit and the bottom of the dial, so it must show
        // the bare face for both signs.
        EXPECT_TRUE(looks_like(at(image, dial_point(178.0, 60.0)), DIAL_FACE)) << c.name << ": 175 at most";
    }
}

// Pixels drawn outside the dial's square (its rim's pen included). Each axis
// clamps at 2 g on its own, so the dot may reach the square's corners, but the
// dot and the impact marks there keep inside the square.
int pixels_in_the_margin(const QImage& image)
{
    const QRectF dial_square(1.5, 1.5, 157.0, 157.0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The pixel's centre in design units. At two pixels per unit, pixel 2 is at 1.25 and
            // counts as margin, while pixel 3 is at 1.75 and lies inside.
            const QPointF design((x + 0.5) / PIXELS_PER_UNIT, (y + 0.5) / PIXELS_PER_UNIT);
            if (qAlpha(image.pixel(x, y)) != 0 && !dial_square.contains(design)) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(GForceHudImage, BrokenTelemetryDrawsWithinTheDialsSquare)
{
    // One window goes through all of these, so trail and marks left by one reading are still there
    // for the next. The steps between the two float limits are the largest jumps, and the row ends
    // with an absent reading and ordinary ones mixed in.
    const std::vector<std::optional<float>> readings{
        std::nanf(""), INFINITY, -INFINITY, FLOAT_MAX, -FLOAT_MAX, std::nullopt, FLOAT_MAX, 0.0f,
    };
    double seconds = 0.0;
    for (const std::optional<float>& reading : readings) {
        TelemetryState& telemetry = state.telemetry;
        telemetry.last_speed = reading;
        telemetry.last_accel_x = reading;
        telemetry.last_accel_z = reading;
        telemetry.last_tire_slip_angle_fl = reading;
        telemetry.last_tire_slip_angle_rr = reading;
        for (int repaint = 0; repaint < 3; ++repaint) {
            clock.set_seconds(seconds += 0.05);
            const QImage image = window.render_image();
            ASSERT_EQ(pixels_in_the_margin(image), 0) << (reading ? *reading : -1.0f);
            // Without this an empty image would pass the margin check.
            ASSERT_EQ(at(image, {40.0, 120.0}).alpha(), 255) << "the dial is drawn";
        }
    }
}

}  // namespace
}  // namespace orv
