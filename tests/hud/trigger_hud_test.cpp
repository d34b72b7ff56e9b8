// The Trigger HUD: which engine outputs reach each gauge, how the vibration
// bar swings, and the gauges drawn into images, also from broken output.
#include "common/clock.h"
#include "hud/hud_image_checks.h"
#include "hud/trigger_hud_output.h"
#include "hud/trigger_hud_overlay.h"
#include "hud/trigger_hud_vibration.h"
#include "state/app_state.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::INF;
using test::looks_like;
using test::NaN;
using test::PIXELS_PER_UNIT;
using test::ScaledState;

// Sets only the wall's fields and the time stamp; the others keep the defaults of
// TriggerDebugSpec, so no vibration or pulse is asked for. The stamp must be on the same time
// scale as the `now` it is later compared with.
TriggerDebugSpec wall_output(double force, double wall_start, double wall_end, double updated_at)
{
    TriggerDebugSpec spec;
    spec.force = force;
    spec.wall_start = wall_start;
    spec.wall_end = wall_end;
    spec.updated_at = updated_at;
    return spec;
}

// The amplitude is on a scale that is full at 8, unlike the force and the pulse amplitude, which
// are full at 255.
TriggerDebugSpec vibration_output(double amp, double freq, double start, double updated_at)
{
    TriggerDebugSpec spec;
    spec.vibrate_amp = amp;
    spec.vibrate_freq = freq;
    spec.vibrate_start = start;
    spec.updated_at = updated_at;
    return spec;
}

// The start is a percentage of trigger travel, as it is for a vibration.
TriggerDebugSpec pulse_output(double amp, double rate, double start, double updated_at)
{
    TriggerDebugSpec spec;
    spec.pulse_amp = amp;
    spec.pulse_rate = rate;
    spec.pulse_start = start;
    spec.updated_at = updated_at;
    return spec;
}

// Debug outputs as the state keeps them: every table name, those not given
// as an engine that never ran them (stamped at time 0).
TriggerDebugState debug_with(const std::vector<std::pair<std::string, TriggerDebugSpec>>& specs)
{
    TriggerDebugState debug;
    // The result of the lookup is dereferenced unchecked, so each name must be one the table
    // already holds. A name given twice keeps the later output.
    for (const auto& [name, spec] : specs) {
        *debug.specs.get(name) = spec;
    }
    return debug;
}

// ---- what reaches each gauge ----

struct SummaryCase {
    const char* name;
    std::vector<std::pair<std::string, TriggerDebugSpec>> specs;
    TriggerHudSide side;
    double now;
    // With no fresh output on the side, the expected result is force 0 and a wall range of 0 to
    // 100.
    double force;
    double wall_start;
    double wall_end;
};

TEST(TriggerHudOutput, StrongestFreshOutputOfEachSideGivesForceAndWall)
{
    // An output counts while its age is below half a second: 0.44 s passes, 0.5 s does not. Force
    // is limited to 0 to 255 and the wall to 0 to 100, with its ends swapped if reversed. NaN
    // values in a fresh output read as 0, giving a wall of 0 to 0, whereas a NaN time stamp drops
    // the whole output and leaves the default 0 to 100.
    const std::vector<SummaryCase> cases{
        {"brake wall on L2", {{"Brake Pressure", wall_output(128, 20, 60, 10.0)}}, TriggerHudSide::L2, 10.0, 128, 20, 60},
        {"brake wall not on R2", {{"Brake Pressure", wall_output(128, 20, 60, 10.0)}}, TriggerHudSide::R2, 10.0, 0, 0, 100},
        {"still fresh after 0.44 s", {{"Brake Pressure", wall_output(128, 20, 60, 10.0)}}, TriggerHudSide::L2, 10.44, 128, 20, 60},
        {"unchanged for 0.5 s", {{"Brake Pressure", wall_output(128, 20, 60, 10.0)}}, TriggerHudSide::L2, 10.5, 0, 0, 100},
        {"strongest throttle effect's wall",
         {{"Throttle Pressure", wall_output(40, 0, 30, 5.0)}, {"RPM Rev Limit", wall_output(200, 70, 90, 5.0)}},
         TriggerHudSide::R2, 5.0, 200, 70, 90},
        {"first of equal forces in table order",
         {{"Brake Resistance", wall_output(90, 10, 20, 5.0)}, {"Brake Resistance - Predictive", wall_output(90, 50, 80, 5.0)}},
         TriggerHudSide::L2, 5.0, 90, 10, 20},
        {"stale strong output leaves the weak one",
         {{"Throttle Pressure", wall_output(40, 0, 30, 5.0)}, {"RPM Rev Limit", wall_output(200, 70, 90, 4.0)}},
         TriggerHudSide::R2, 5.0, 40, 0, 30},
        {"wall put in order", {{"Shift Down Howl", wall_output(60, 80, 30, 5.0)}}, TriggerHudSide::R2, 5.0, 60, 30, 80},
        {"out of range", {{"Brake Pressure", wall_output(1e9, -20, 1e9, 5.0)}}, TriggerHudSide::L2, 5.0, 255, 0, 100},
        {"not a number", {{"Brake Pressure", wall_output(NaN, NaN, NaN, 5.0)}}, TriggerHudSide::L2, 5.0, 0, 0, 0},
        {"time stamp not a number", {{"Brake Pressure", wall_output(128, 20, 60, NaN)}}, TriggerHudSide::L2, 5.0, 0, 0, 100},
    };
    for (const SummaryCase& c : cases) {
        const TriggerHudOutput output = summarize_trigger_output(debug_with(c.specs), c.side, c.now);
        EXPECT_DOUBLE_EQ(output.force, c.force) << c.name;
        EXPECT_DOUBLE_EQ(output.wall_start, c.wall_start) << c.name;
        EXPECT_DOUBLE_EQ(output.wall_end, c.wall_end) << c.name;
    }
}

struct PulseCase {
    const char* name;
    std::vector<std::pair<std::string, TriggerDebugSpec>> specs;
    // Empty when the gauge should show neither a vibration nor a pulse.
    std::optional<TriggerHudGaugePulse> shown;
};

TEST(TriggerHudOutput, GaugeShowsTheVibrationElseThePulse)
{
    // A vibration's amplitude is divided by 8 and a pulse's by 255, so 6 gives 0.75 and 51 gives
    // 0.2. A vibration wins even over a full pulse, but only if its frequency is above zero. The
    // shown rate is held between 1 and 40 for pulses and to at most 180 for vibrations; a pulse
    // rate of 0 shows nothing instead of being raised to 1.
    const std::vector<PulseCase> cases{
        {"none", {}, std::nullopt},
        {"soft vibration", {{"Throttle Pressure", vibration_output(4, 20, 30, 1.0)}}, TriggerHudGaugePulse{0.5, 20, 30}},
        {"strongest vibration",
         {{"Throttle Pressure", vibration_output(2, 20, 30, 1.0)}, {"RPM Rev Limit", vibration_output(6, 50, 70, 1.0)}},
         TriggerHudGaugePulse{0.75, 50, 70}},
        {"vibration above the pulse",
         {{"Throttle Pressure", pulse_output(255, 10, 40, 1.0)}, {"RPM Rev Limit", vibration_output(8, 30, 70, 1.0)}},
         TriggerHudGaugePulse{1.0, 30, 70}},
        {"still vibration gives way to the pulse",
         {{"Throttle Pressure", pulse_output(51, 10, 40, 1.0)}, {"RPM Rev Limit", vibration_output(8, 0, 70, 1.0)}},
         TriggerHudGaugePulse{0.2, 10, 40}},
        {"fast pulse shown at 40", {{"Acceleration G Punch", pulse_output(255, 200, 0, 1.0)}},
         TriggerHudGaugePulse{1.0, 40, 0}},
        {"slow pulse shown at 1", {{"Acceleration G Punch", pulse_output(255, 0.25, 0, 1.0)}},
         TriggerHudGaugePulse{1.0, 1, 0}},
        {"pulse that does not repeat", {{"Acceleration G Punch", pulse_output(255, 0, 0, 1.0)}}, std::nullopt},
        {"enormous vibration", {{"Throttle Pressure", vibration_output(1e9, 1e9, 1e9, 1.0)}},
         TriggerHudGaugePulse{1.0, 180, 100}},
        {"vibration not a number", {{"Throttle Pressure", vibration_output(NaN, NaN, NaN, 1.0)}}, std::nullopt},
    };
    for (const PulseCase& c : cases) {
        // The listed outputs are stamped 1.0 and so have age 0 here, while the rest of the table,
        // stamped 0, is a second old and ignored.
        const std::optional<TriggerHudGaugePulse> shown =
            displayed_trigger_pulse(summarize_trigger_output(debug_with(c.specs), TriggerHudSide::R2, 1.0));
        // Has to stop the test on a mismatch, because the comparisons below dereference the
        // expected value once a pulse is shown.
        ASSERT_EQ(shown.has_value(), c.shown.has_value()) << c.name;
        if (shown) {
            EXPECT_DOUBLE_EQ(shown->amplitude, c.shown->amplitude) << c.name;
            EXPECT_DOUBLE_EQ(shown->frequency, c.shown->frequency) << c.name;
            EXPECT_DOUBLE_EQ(shown->start_percent, c.shown->start_percent) << c.name;
        }
    }
}

// ---- the vibration bar's swing ----

struct SwingCase {
    double start_percent;
    // Angle halfway between the start of the vibration and the pressed end at 90°.
    double middle;
    double half_width;
};

TEST(TriggerHudVibration, SwingsBetweenTheStartAndThePressedEnd)
{
    // Travel runs from 210° released to 90° pressed, 1.2° for each percent. A start of 75 % is at
    // 210 - 90 = 120°, which leaves 30° of room: the middle is 105° and the half-width 0.12 × 30 =
    // 3.6°. The half-width is kept between 1° and 7°. Starts too near the end, and NaN, fall back
    // to the whole gauge.
    const std::vector<SwingCase> cases{
        {0, 150, 7},      // the whole travel, half-width at its limit
        {50, 120, 7},     // 60° of room: 7.2 limited to 7
        {75, 105, 3.6},   // 30° of room
        {95, 93, 1},      // 6° of room: 0.72 raised to 1
        {98.5, 150, 7},   // within 2° of the pressed end: the whole gauge
        {100, 150, 7},
        {NaN, 150, 7},
    };
    for (const SwingCase& c : cases) {
        const TriggerHudSwing swing = trigger_vibration_swing(c.start_percent);
        EXPECT_NEAR(swing.middle_degrees, c.middle, 1e-9) << c.start_percent;
        EXPECT_NEAR(swing.half_width_degrees, c.half_width, 1e-9) << c.start_percent;
    }
}

// The second argument of advance() is the time since the previous call, not a point in time, so
// the phase adds up over the calls. Starting at 100 % makes the bar swing 7° around 150°.
TEST(TriggerHudVibration, PhaseAdvancesWithTheFrequencyAndTheTrailEndsWithThePulse)
{
    TriggerHudVibration vibration;
    const TriggerHudGaugePulse pulse{1.0, 20.0, 100.0};
    // 3 + 20 × 0.55 = 14 swings a second.
    const double quarter_swing = 1.0 / (4.0 * 14.0);
    // No time has passed, so the bar starts at the middle of its swing.
    EXPECT_NEAR(*vibration.advance(pulse, 0.0), 150.0, 1e-9);
    EXPECT_NEAR(*vibration.advance(pulse, quarter_swing), 157.0, 1e-9);
    // Half a swing on top of the quarter already made is three quarters, the far side at 150 - 7.
    // Were the argument an absolute time, this would be 150.
    EXPECT_NEAR(*vibration.advance(pulse, 2.0 * quarter_swing), 143.0, 1e-9);
    EXPECT_EQ(vibration.history().angles().size(), 3u);
    // Without a pulse there is no angle to draw, and the history is emptied at once instead of
    // fading out.
    EXPECT_FALSE(vibration.advance(std::nullopt, quarter_swing));
    EXPECT_TRUE(vibration.history().angles().empty());
}

// ---- drawn gauges ----

// The dial radius in both cells: a 152 × 88 cell less its padding.
constexpr double RADIUS = 72.92;
// About 59.8 units, which is also where the wall's outer edge starts before force pushes it
// outwards.
constexpr double NEEDLE_LENGTH = RADIUS * 0.82;

const QColor DIAL("#151a20");
const QColor WALL("#8c0437");
const QColor VIBRATION_BAR("#ff37c7");
const QColor L2_NEEDLE("#13C9B4");
const QColor L2_FAN("#119C8E");
const QColor R2_NEEDLE("#f1c40f");
const QColor R2_FAN("#6f5d14");

// The centres are 84 units apart, the same distance as between the tops of the two gauge cells.
QPointF centre_of(TriggerHudSide side)
{
    return {76.0, side == TriggerHudSide::L2 ? 2.08 : 86.08};
}

// Angles start at the top and grow clockwise, because x adds the sine and y subtracts the cosine:
// 90° points right, 180° down. On L2, 180° at radius 10 is the point (76, 12.08) in layout units,
// which is then scaled and rounded down to its pixel.
QPoint pixel_at(TriggerHudSide side, double degrees, double radius)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const QPointF centre = centre_of(side);
    return {static_cast<int>(std::floor((centre.x() + radius * std::sin(radians)) * PIXELS_PER_UNIT)),
            static_cast<int>(std::floor((centre.y() - radius * std::cos(radians)) * PIXELS_PER_UNIT))};
}

class TriggerHudImage : public ::testing::Test {
protected:
    // Far enough from 0 that engines still stamped at time 0 are stale and stay out of the gauges.
    static constexpr double NOW = 20.0;

    // Closes the window while the state and clock it was given still exist, since members are
    // destroyed only after this body.
    ~TriggerHudImage() override { window.close_window(); }

    // Replaces the effect's whole output. The lookup is not checked, so the name must be in the
    // table.
    void report(const std::string& effect, const TriggerDebugSpec& spec)
    {
        *state.trigger_debug.specs.get(effect) = spec;
    }

    // Takes raw pedal values, 0 to 255 for the full travel; the brake moves the L2 needle and the
    // throttle the R2 one. It also marks the frame as parsed, without which the needles would stay
    // at rest.
    void press(double brake, double throttle)
    {
        state.telemetry.last_parsed = true;
        state.telemetry.last_brake = static_cast<float>(brake);
        state.telemetry.last_throttle = static_cast<float>(throttle);
    }

    QColor at(const QImage& image, TriggerHudSide side, double degrees, double radius) const
    {
        return image.pixelColor(pixel_at(side, degrees, radius));
    }

    // The clock and the state must stay declared above the window, whose constructor takes both.
    ManualMonotonicClock clock{NOW};
    ScaledState state{"Trigger"};
    TriggerHudOverlay window{state, clock};
};

TEST_F(TriggerHudImage, WindowSizeAndCells)
{
    EXPECT_EQ(window.size(), QSize(304, 368));
    // The cells overlap by 4 units, as L2 ends at 86 and R2 begins at 82, and the upper one starts
    // 2 units above the window's top.
    EXPECT_EQ(TriggerHudOverlay::gauge_cell(TriggerHudSide::L2), QRectF(0, -2, 152, 88));
    EXPECT_EQ(TriggerHudOverlay::gauge_cell(TriggerHudSide::R2), QRectF(0, 82, 152, 88));
}

struct WallSample {
    const char* name;
    double degrees;
    double radius;
    bool wall;
};

TEST_F(TriggerHudImage, HalfForceWallReachesHalfwayBeyondTheNeedleTip)
{
    // A force of 128 out of 255 puts the outer edge at 59.79 + 18.96 × 0.502, about 69.3 units,
    // still inside the dial's 72.92.
    report("Brake Pressure", wall_output(128, 20, 60, NOW));
    const QImage image = window.render_image();
    // 20 % and 60 % of travel are 186° and 138°; the wall reaches from
    // 0.4 × its outer radius to halfway between the needle tip and 1.08 r.
    const double outer = NEEDLE_LENGTH + (RADIUS * 1.08 - NEEDLE_LENGTH) * 128.0 / 255.0;
    // 162° is the middle of the wall, so the first three samples depend on the radius alone. The
    // others stay 2 units inside the outer edge and test the ends at 186° and 138° from both
    // sides.
    const std::vector<WallSample> samples{
        {"inside the wall", 162, (outer + NEEDLE_LENGTH) / 2.0, true},
        {"just inside its outer edge", 162, outer - 1.0, true},
        {"beyond its outer edge", 162, outer + 1.5, false},
        {"near its start", 184, outer - 2.0, true},
        {"before its start", 190, outer - 2.0, false},
        {"near its end", 140, outer - 2.0, true},
        {"beyond its end", 134, outer - 2.0, false},
    };
    for (const WallSample& s : samples) {
        EXPECT_EQ(looks_like(at(image, TriggerHudSide::L2, s.degrees, s.radius), WALL), s.wall) << s.name;
        // A brake effect must leave the other gauge untouched at every one of the same points.
        EXPECT_FALSE(looks_like(at(image, TriggerHudSide::R2, s.degrees, s.radius), WALL)) << "R2 " << s.name;
    }
    EXPECT_TRUE(looks_like(at(image, TriggerHudSide::R2, 162, outer - 2.0), DIAL));
}

TEST_F(TriggerHudImage, OutputUnchangedForHalfASecondIsIgnored)
{
    report("Brake Pressure", wall_output(255, 20, 60, NOW));
    // Brings the age to exactly the limit, where an output already counts as stale.
    clock.advance_seconds(0.5);
    const QImage image = window.render_image();
    // At full force the wall would cover this point, so seeing the bare dial shows that the output
    // was dropped.
    EXPECT_TRUE(looks_like(at(image, TriggerHudSide::L2, 162, NEEDLE_LENGTH), DIAL));
}

struct PedalCase {
    const char* name;
    double brake;
    double throttle;
    double fan_degrees;  // a point of the remaining-travel fan, if drawn
    bool fan_drawn;
    // 210° less 120° × value / 255, so 127.5 gives 150°; values beyond 255 stop at 90°.
    double needle_degrees;
};

TEST_F(TriggerHudImage, RemainingTravelFanShrinksAndVanishesWhenFullyPressed)
{
    // The fan spans from the needle to the pressed end. At half travel that is 150° to 90°, so
    // 120° is covered and 180°, already passed, is not.
    const std::vector<PedalCase> cases{
        {"released", 0, 0, 100, true, 210},
        {"half pressed", 127.5, 127.5, 120, true, 150},
        {"half pressed, pressed side", 127.5, 127.5, 180, false, 150},
        {"fully pressed", 255, 255, 100, false, 90},
        {"beyond full", 1e9, 1e9, 100, false, 90},
    };
    // Both radii are shorter than the needle. The fan is sampled well away from the needle's
    // angle, so neither colour hides the other.
    const double fan_radius = RADIUS * 0.5;
    const double needle_radius = RADIUS * 0.6;
    for (const PedalCase& c : cases) {
        press(c.brake, c.throttle);
        const QImage image = window.render_image();
        EXPECT_EQ(looks_like(at(image, TriggerHudSide::L2, c.fan_degrees, fan_radius), L2_FAN), c.fan_drawn) << c.name;
        EXPECT_EQ(looks_like(at(image, TriggerHudSide::R2, c.fan_degrees, fan_radius), R2_FAN), c.fan_drawn) << c.name;
        EXPECT_TRUE(looks_like(at(image, TriggerHudSide::L2, c.needle_degrees, needle_radius), L2_NEEDLE)) << c.name;
        EXPECT_TRUE(looks_like(at(image, TriggerHudSide::R2, c.needle_degrees, needle_radius), R2_NEEDLE)) << c.name;
    }
}

TEST_F(TriggerHudImage, NeedleRestsWhileTheLastFrameWasNotParsed)
{
    press(255, 255);
    // Must follow press(), which sets the flag to true. The pedal values stay at 255, so only the
    // flag can bring the needles back to 210°.
    state.telemetry.last_parsed = false;
    const QImage image = window.render_image();
    EXPECT_TRUE(looks_like(at(image, TriggerHudSide::L2, 210, RADIUS * 0.6), L2_NEEDLE));
    EXPECT_TRUE(looks_like(at(image, TriggerHudSide::R2, 210, RADIUS * 0.6), R2_NEEDLE));
}

// Whether any pixel on the arc at `radius` between two angles is painted.
bool painted_between(const QImage& image, TriggerHudSide side, double from, double to, double radius)
{
    // At 1.07 r, about 78 units out, a step of 0.1° is roughly 0.14 units, fine enough not to jump
    // over a narrow trail.
    for (double degrees = from; degrees <= to; degrees += 0.1) {
        // Any opacity counts, so a faint trail is found even where it would not match the bar's
        // colour.
        if (image.pixelColor(pixel_at(side, degrees, radius)).alpha() > 0) {
            return true;
        }
    }
    return false;
}

TEST_F(TriggerHudImage, VibrationAtThePressedEndSwingsAroundTheMiddleOfTheWholeGauge)
{
    // A start of 100 % leaves no room to swing, so the bar uses the whole gauge: 7° either way
    // around 150°.
    report("Throttle Pressure", vibration_output(8, 20, 100, NOW));
    // Beyond the dial, where only the bar and its trail paint.
    const double outside_dial = RADIUS * 1.07;
    const QImage first = window.render_image();
    EXPECT_TRUE(looks_like(at(first, TriggerHudSide::R2, 150, outside_dial), VIBRATION_BAR));
    // The range lies between the bar's two positions, 150° and 157°, clear of the bar itself in
    // both images.
    EXPECT_FALSE(painted_between(first, TriggerHudSide::R2, 152.3, 154.6, outside_dial)) << "no trail yet";

    // A quarter swing later (14 swings a second) the bar is 7° further, and
    // the trail joins the two angles.
    clock.advance_seconds(1.0 / 56.0);
    const QImage second = window.render_image();
    EXPECT_TRUE(looks_like(at(second, TriggerHudSide::R2, 157, outside_dial), VIBRATION_BAR));
    // The trail may still pass here, but it must not look like the bar.
    EXPECT_FALSE(looks_like(at(second, TriggerHudSide::R2, 150, outside_dial), VIBRATION_BAR));
    EXPECT_TRUE(painted_between(second, TriggerHudSide::R2, 152.3, 154.6, outside_dial)) << "trail";
    EXPECT_FALSE(painted_between(second, TriggerHudSide::L2, 140, 160, outside_dial)) << "L2 has no vibration";
}

// Whether a pixel lies within the furthest reach of either gauge: the
// vibration bar's tip at 1.14 r with its round cap.
bool within_a_gauge(int x, int y)
{
    const QPointF point((x + 0.5) / PIXELS_PER_UNIT, (y + 0.5) / PIXELS_PER_UNIT);
    for (const TriggerHudSide side : {TriggerHudSide::L2, TriggerHudSide::R2}) {
        const QPointF offset = point - centre_of(side);
        // 1.14 × 72.92 + 3.5 is about 86.6 units from the centre, measured to the middle of the
        // pixel.
        if (std::hypot(offset.x(), offset.y()) <= RADIUS * 1.14 + 3.5) {
            return true;
        }
    }
    return false;
}

// Counts each pixel that is not fully transparent, so even faint antialiasing past the limit is
// noticed.
int pixels_beyond_the_gauges(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0 && !within_a_gauge(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(TriggerHudImage, BrokenOutputDrawsWithinTheGauges)
{
    for (const double value : {NaN, INF, -INF, 1e9, -1e9, 0.0}) {
        // Each engine in the table gets the broken values with the current time as its stamp; a
        // stale stamp would have them ignored before they reached the drawing code.
        for (auto& [effect, spec] : state.trigger_debug.specs) {
            // The values are given by position and must follow the member order of
            // TriggerDebugSpec. The third has the opposite sign, so that infinities and huge
            // values of both signs meet in one output.
            spec = TriggerDebugSpec{value, value, -value, value, value, value, value, value, value,
                                    clock.now_seconds()};
        }
        press(value, value);
        // Several repaints 16 ms apart let the vibration move and its trail build up. Together
        // they take 0.048 s, so the outputs remain fresh.
        for (int repaint = 0; repaint < 3; ++repaint) {
            clock.advance_seconds(0.016);
            ASSERT_EQ(pixels_beyond_the_gauges(window.render_image()), 0) << value;
        }
    }
    // The outputs and pedals still hold the 0.0 of the last round above, so only the clock is
    // broken now. Going to 0.0 also makes time run backwards from a little over 20 s.
    for (const double time : {NaN, INF, 0.0, -INF}) {
        clock.set_seconds(time);
        EXPECT_EQ(pixels_beyond_the_gauges(window.render_image()), 0) << "clock at " << time;
    }
}

}  // namespace
}  // namespace orv
