// The Drift HUD: the tyre's spin rate and its turning, and the card drawn
// into images: the state's texts and colours, the bars, the drift rumble fade
// switched off, and broken values.
#include "common/clock.h"
#include "engines/drift/drift_rumble_fade_engine.h"
#include "engines/drift_test_frames.h"
#include "hud/drift_hud_overlay.h"
#include "hud/drift_hud_tyre_spin.h"
#include "hud/hud_image_checks.h"
#include "shell/theme.h"
#include "state/app_state.h"
#include "support/numeric_edges.h"
#include "telemetry/telemetry_frame.h"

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
using test::pixel_of;
using test::PIXELS_PER_UNIT;
using test::ScaledState;

// ---- the tyre's spin ----

struct RateCase {
    const char* name;
    DriftTyreMotion motion;
    // Expected rate: 0 when the tyre stands, 18 when it idles, otherwise 45 + 220 × speed / 120
    // with the speed capped at 120 km/h, times the drift and fade factors.
    double degrees_per_second;
};

TEST(DriftHudTyreSpin, RateGrowsWithSpeedAndDriftState)
{
    // The rate at 120 km/h and above, 265 degrees per second. The drift and fade cases multiply
    // it, so drift alone expects 437.25.
    constexpr double AT_FULL_SPEED = 45.0 + 220.0;
    // The drift and fade factors belong to a rolling tyre only. At a standstill or with the race
    // off, the flat idle rate replaces the formula, so a drift at 0 km/h gives 18 and not 18 ×
    // 1.65. A negative speed counts as standing still, which is why -50 with a drift also idles at
    // 18.
    const std::vector<RateCase> cases{
        {"standing still", {0.0, true, false, false}, 0.0},
        {"below 1 km/h", {0.9, true, false, false}, 0.0},
        {"race off while rolling", {80.0, false, false, false}, 0.0},
        {"drift at a standstill idles", {0.0, true, true, false}, 18.0},
        {"fade with the race off idles", {80.0, false, false, true}, 18.0},
        {"1 km/h", {1.0, true, false, false}, 45.0 + 220.0 / 120.0},
        {"60 km/h", {60.0, true, false, false}, 45.0 + 110.0},
        {"120 km/h", {120.0, true, false, false}, AT_FULL_SPEED},
        {"300 km/h turns no faster", {300.0, true, false, false}, AT_FULL_SPEED},
        {"drift", {120.0, true, true, false}, AT_FULL_SPEED * 1.65},
        {"fade", {120.0, true, false, true}, AT_FULL_SPEED * 2.45},
        {"drift and fade together", {120.0, true, true, true}, AT_FULL_SPEED * 1.65 * 2.45},
        {"not a number", {NaN, true, false, false}, 0.0},
        {"negative", {-50.0, true, true, false}, 18.0},
        {"infinity", {INF, true, false, false}, AT_FULL_SPEED},
    };
    for (const RateCase& c : cases) {
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so the factors may be multiplied
        // in another order without failing the drift and fade cases.
        EXPECT_DOUBLE_EQ(DriftTyreSpin::rate_degrees_per_second(c.motion), c.degrees_per_second) << c.name;
    }
}

// One repaint: `seconds` is the absolute clock reading handed to the tyre, not a duration, and
// `angle` is the total turn expected after it.
struct SpinStep {
    double seconds;
    double angle;
};

struct SpinCase {
    const char* name;
    std::vector<SpinStep> steps;
};

TEST(DriftHudTyreSpin, TurnsByTheTimeSinceTheLastRepaint)
{
    const DriftTyreMotion cruising{60.0, true, false, false};  // 155 degrees per second
    // At 155 degrees per second, 0.1 s adds 15.5 degrees, and a stall of 5 s adds only 155 × 0.12
    // = 18.6. The full turn therefore has to be reached in steps of 0.12 s, since a longer one
    // would be cut: twenty of them make 372 degrees, which wraps to 12.
    const std::vector<SpinCase> cases{
        {"the first repaint starts at 0", {{100.0, 0.0}}},
        {"0.1 s", {{100.0, 0.0}, {100.1, 15.5}}},
        {"a stall counts as 0.12 s", {{100.0, 0.0}, {105.0, 18.6}}},
        {"time going back counts as none", {{100.0, 0.0}, {100.1, 15.5}, {99.0, 15.5}}},
        {"past a full turn", {{0.0, 0.0}, {0.12, 18.6}, {0.24, 37.2}, {0.36, 55.8}, {0.48, 74.4}, {0.60, 93.0},
                              {0.72, 111.6}, {0.84, 130.2}, {0.96, 148.8}, {1.08, 167.4}, {1.20, 186.0},
                              {1.32, 204.6}, {1.44, 223.2}, {1.56, 241.8}, {1.68, 260.4}, {1.80, 279.0},
                              {1.92, 297.6}, {2.04, 316.2}, {2.16, 334.8}, {2.28, 353.4}, {2.40, 12.0}}},
        {"a broken clock", {{0.0, 0.0}, {NaN, 0.0}, {INF, 0.0}}},
    };
    for (const SpinCase& c : cases) {
        // A new tyre for each case, because the first call has no earlier time to measure from and
        // must return 0. The steps within a case share the tyre and build on each other.
        DriftTyreSpin tyre;
        for (const SpinStep& step : c.steps) {
            // Angles add up from differences of clock readings, and 100.1 - 100.0 is not exactly
            // 0.1 in binary, so a small tolerance is needed.
            EXPECT_NEAR(tyre.advance(cruising, step.seconds), step.angle, 1e-9) << c.name << " at " << step.seconds;
        }
    }
}

// ---- drawn images ----

const QColor MONITOR_GREY("#aeb8c4");
// The part of a bar beyond its value; finding it just past the expected end proves that the fill
// stops there.
const QColor BAR_TRACK("#252c35");
// Rim colour during a drift without a fade; with a fade active the rim takes the accent colour
// instead.
const QColor DRIFT_RIM("#caa31b");
const QColor IDLE_RIM("#6f777c");
const QColor IDLE_TREAD("#e6ebee");

QRect pixels_of(const QRectF& design)
{
    // toAlignedRect rounds outwards, so pixels only partly covered by the design area are counted
    // too.
    return QRectF(design.topLeft() * PIXELS_PER_UNIT, design.size() * PIXELS_PER_UNIT).toAlignedRect();
}

int pixels_like(const QImage& image, const QRectF& design_area, const QColor& color)
{
    const QRect area = pixels_of(design_area);
    int count = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence `<=`.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += looks_like(image.pixelColor(x, y), color) ? 1 : 0;
        }
    }
    return count;
}

// Where the texts and the tyre stand, in design units.
const QRectF TITLE_AREA(10.0, 12.0, 80.0, 13.0);
const QRectF SCORE_TEXT_AREA(142.0, 8.0, 48.0, 18.0);
const QRectF STATUS_AREA(10.0, 144.0, 130.0, 9.0);
const QPointF TYRE_CENTRE(160.0, 104.0);

// A bar's pixel row through its middle, `fraction` of the way along.
QPointF along_bar(double top, double right, double fraction)
{
    // Bars start at x = 56. The score bar ends at 186, so a fraction of 0.45 lands at 56 + 130 ×
    // 0.45 = 114.5.
    return {56.0 + (right - 56.0) * fraction, top + 3.5};
}

// A point of the tyre at a radius and an angle counter-clockwise from
// 3 o'clock, as Qt draws arcs.
QPointF on_tyre(double degrees, double radius)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    // The sine is subtracted because y grows downwards in the image; 90 degrees must land above
    // the centre.
    return {TYRE_CENTRE.x() + radius * std::cos(radians), TYRE_CENTRE.y() - radius * std::sin(radians)};
}

// The middle of the first tread mark (32° to 90° before turning), on the
// outer half of the mark where the ring below does not reach.
QPointF first_tread_mark(double tyre_angle)
{
    // 61 is the middle of 32 and 90. The tyre turns clockwise while on_tyre counts
    // counter-clockwise, so its angle is subtracted: after 15.5 degrees the mark's middle is at
    // 45.5.
    return on_tyre(61.0 - tyre_angle, 27.0);
}

class DriftHudImage : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the window closes while the
    // state and the clock it depends on still exist.
    ~DriftHudImage() override { window.close_window(); }

    QImage paint_at(double seconds)
    {
        clock.set_seconds(seconds);
        return window.render_image();
    }

    // Writes the HUD's state directly, without a fade engine, so a test can set any combination of
    // flags and score. The component values are left as they are.
    void set_drift(bool active, bool fade_active, double score)
    {
        state.telemetry.drift_hud.active = active;
        state.telemetry.drift_hud.fade_active = fade_active;
        state.telemetry.drift_hud.score = score;
    }

    QColor at(const QImage& image, QPointF design) const { return image.pixelColor(pixel_of(design)); }

    // The order of these members matters: the state is built on the clock and the window on the
    // state, and they are destroyed in reverse.
    ManualMonotonicClock clock{0.0};
    ScaledState state{clock, "Drift"};
    DriftHudOverlay window{state};
};

// `title` is also the colour expected of the score text, and `score_bar` is that of the bar's
// filled part.
struct LookCase {
    const char* name;
    bool active;
    bool fade_active;
    QColor title;
    QColor status;
    QColor score_bar;
    QColor tyre_rim;
    QColor tread;
};

TEST_F(DriftHudImage, TextsBarsAndTyreTakeTheColoursOfTheDriftState)
{
    EXPECT_EQ(window.size(), QSize(400, 320));
    const QColor accent = palette_color("accent");
    const QColor accent_2 = palette_color("accent_2");
    const QColor muted = palette_color("muted");
    // The fade case sets both flags, which shows that the fade's colours win over the drift's.
    const std::vector<LookCase> cases{
        {"fade", true, true, accent, accent, accent, accent, accent},
        {"drift", true, false, accent_2, accent_2, accent_2, DRIFT_RIM, accent_2},
        {"monitor", false, false, MONITOR_GREY, muted, accent_2, IDLE_RIM, IDLE_TREAD},
    };
    for (const LookCase& c : cases) {
        // A score of 0.5 ends the fill at x = 121, between the samples taken at 0.45 and 0.55.
        set_drift(c.active, c.fade_active, 0.5);
        const QImage image = paint_at(0.0);
        // Counting matching pixels checks the text's colour without depending on the exact shape
        // of its letters.
        EXPECT_GT(pixels_like(image, TITLE_AREA, c.title), 20) << c.name;
        EXPECT_GT(pixels_like(image, SCORE_TEXT_AREA, c.title), 20) << c.name << ": the score";
        EXPECT_GT(pixels_like(image, STATUS_AREA, c.status), 20) << c.name;
        EXPECT_TRUE(looks_like(at(image, along_bar(38.0, 186.0, 0.45)), c.score_bar)) << c.name;
        EXPECT_TRUE(looks_like(at(image, along_bar(38.0, 186.0, 0.55)), BAR_TRACK)) << c.name;
        EXPECT_TRUE(looks_like(at(image, on_tyre(180.0, 31.75)), c.tyre_rim)) << c.name;
        EXPECT_TRUE(looks_like(at(image, first_tread_mark(window.tyre_angle_degrees())), c.tread)) << c.name;
    }
}

TEST_F(DriftHudImage, ComponentBarsShowTheirValuesInOrder)
{
    // Each component gets a different value, so two bars drawn in swapped order would fail.
    const std::vector<std::pair<std::string, double>> components{
        {"over", 0.1}, {"angle", 0.3}, {"drive", 0.5}, {"wheel", 0.7}, {"grip", 0.9}};
    for (const auto& [name, value] : components) {
        *state.telemetry.drift_hud.components.get(name) = value;
    }
    const QImage image = paint_at(0.0);
    const QColor accent_2 = palette_color("accent_2");
    // The component bars start at 57 and follow every 17 units, each 65 wide. For 0.3 the fill
    // ends at x = 75.5, and the samples lie at 72.25 and 78.75.
    double top = 57.0;
    for (const auto& [name, value] : components) {
        EXPECT_TRUE(looks_like(at(image, along_bar(top, 121.0, value - 0.05)), accent_2)) << name;
        EXPECT_TRUE(looks_like(at(image, along_bar(top, 121.0, value + 0.05)), BAR_TRACK)) << name;
        top += 17.0;
    }
}

// One datagram as the engine bridge handles it: recorded into the state, run
// through the drift rumble fade, whose state the HUD then shows.
void receive(AppState& state, DriftRumbleFadeEngine& fade, const TelemetryFrame& frame)
{
    state.telemetry.record_frame(frame);
    // The fade must be updated before its results are copied below, or the HUD would show the
    // previous datagram's state. The component values are not among the copied ones.
    fade.update(frame, state.trigger_effects);
    state.telemetry.drift_hud.active = fade.active();
    state.telemetry.drift_hud.fade_active = fade.suppression_active();
    state.telemetry.drift_hud.score = fade.score();
}

TEST_F(DriftHudImage, DriftWithTheRumbleFadeSwitchedOffShowsMonitorButMovingComponents)
{
    TelemetryFrame drifting;
    drifting.parsed = true;
    drifting.is_race_on = true;
    test::make_full_drift(drifting);
    for (const bool fade_enabled : {false, true}) {
        // A fresh state, engine and window for each setting, so no score carries over from the run
        // before. Only the fixture's clock is shared, and it keeps moving forward.
        ScaledState fresh(clock, "Drift");
        fresh.trigger_effects.get(DriftRumbleFadeEngine::DRIFT_RUMBLE_FADE)->enabled = fade_enabled;
        DriftRumbleFadeEngine fade(clock);
        DriftHudOverlay drift_window(fresh);
        QImage image;
        for (int frame = 0; frame < 60; ++frame) {  // a second at 60 Hz
            clock.advance_seconds(1.0 / 60.0);
            receive(fresh, fade, drifting);
            image = drift_window.render_image();
        }
        const QColor title = fade_enabled ? palette_color("accent_2") : MONITOR_GREY;
        const QColor status = fade_enabled ? palette_color("accent_2") : palette_color("muted");
        const QColor score_start = fade_enabled ? palette_color("accent_2") : BAR_TRACK;
        EXPECT_GT(pixels_like(image, TITLE_AREA, title), 20) << "fade enabled " << fade_enabled;
        EXPECT_GT(pixels_like(image, STATUS_AREA, status), 20) << "fade enabled " << fade_enabled;
        // At 0.02 the sample lies at x = 58.6, just inside the bar's start, so it tells an empty
        // bar from one with some score without fixing the score's value.
        EXPECT_TRUE(looks_like(image.pixelColor(pixel_of(along_bar(38.0, 186.0, 0.02))), score_start))
            << "fade enabled " << fade_enabled;
        EXPECT_TRUE(looks_like(image.pixelColor(pixel_of(along_bar(57.0, 121.0, 0.02))), palette_color("accent_2")))
            << "the over component, fade enabled " << fade_enabled;
        // Closed here, while `fresh` is still alive, since the fixture's destructor only closes
        // its own window.
        drift_window.close_window();
    }
}

struct StopCase {
    const char* name;
    float speed_kmh;
    bool race_on;
    bool drift_active;
    bool turns;
    QColor tread;
};

TEST_F(DriftHudImage, TyreStopsWhenTheCarStandsStillWithoutADrift)
{
    const std::vector<StopCase> cases{
        {"standing still", 0.0f, true, false, false, IDLE_TREAD},
        {"race off", 90.0f, false, false, false, IDLE_TREAD},
        {"rolling", 90.0f, true, false, true, IDLE_TREAD},
        {"drift at a standstill", 0.0f, true, true, true, palette_color("accent_2")},
    };
    // Time runs on across the cases because they share one window; starting again from 0 would
    // count as time going back and the tyre would not turn.
    double seconds = 0.0;
    for (const StopCase& c : cases) {
        state.telemetry.last_speed = c.speed_kmh;
        state.telemetry.last_is_race_on = c.race_on;
        set_drift(c.drift_active, false, 0.0);
        // The first repaint brings in the new state, and the second, 0.1 s later, is the one
        // measured. Idling at 18 degrees per second makes 1.8 degrees of difference, and 90 km/h
        // makes 21.
        paint_at(seconds += 0.1);
        const double before = window.tyre_angle_degrees();
        const QImage image = paint_at(seconds += 0.1);
        EXPECT_EQ(window.tyre_angle_degrees() != before, c.turns) << c.name;
        EXPECT_TRUE(looks_like(at(image, first_tread_mark(window.tyre_angle_degrees())), c.tread))
            << c.name << ": the tread drawn where the tyre stands";
    }
}

// `value` goes into the score and into every component alike; an empty speed stands for a missing
// field.
struct BrokenCase {
    const char* name;
    double value;
    std::optional<float> speed_kmh;
};

// Whether a pixel lies within the card (1, 1, 198, 158), its pen included.
bool on_the_card(int x, int y)
{
    // Half a pixel is added to test the pixel's centre rather than its corner.
    const QPointF design((x + 0.5) / PIXELS_PER_UNIT, (y + 0.5) / PIXELS_PER_UNIT);
    // The card's edge runs from 1 to 199 across, and the pen adds half a unit on either side,
    // giving 0.5 to 199.5.
    return QRectF(0.5, 0.5, 199.0, 159.0).contains(design);
}

TEST_F(DriftHudImage, BrokenValuesDrawABoundedCard)
{
    const std::vector<BrokenCase> cases{
        {"not a number", NaN, std::nanf("")},
        {"infinity", INF, INFINITY},
        {"minus infinity", -INF, -INFINITY},
        {"a billion", 1e9, std::numeric_limits<float>::max()},
        {"below zero", -5.0, -300.0f},
        {"missing speed", 0.5, std::nullopt},
    };
    double seconds = 0.0;
    for (const BrokenCase& c : cases) {
        set_drift(true, true, c.value);
        for (auto& component : state.telemetry.drift_hud.components) {
            component.second = c.value;
        }
        state.telemetry.last_speed = c.speed_kmh;
        state.telemetry.last_is_race_on = true;
        const QImage image = paint_at(seconds += 0.05);
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Any pixel that is not fully transparent counts, so even a faint antialiased edge
                // outside the card fails the case.
                outside += qAlpha(image.pixel(x, y)) != 0 && !on_the_card(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0) << c.name;
        // Two units past the score bar's end at 186, in its middle row. The card's own colour
        // there shows that an oversized value did not lengthen the bar; the next check does the
        // same three units past 121.
        EXPECT_TRUE(looks_like(at(image, {188.0, 41.5}), palette_color("surface"))) << c.name << ": score bar ends";
        EXPECT_TRUE(looks_like(at(image, {124.0, 60.5}), palette_color("surface"))) << c.name << ": over bar ends";
        EXPECT_GE(window.tyre_angle_degrees(), 0.0) << c.name;
        // The angle must stay below a full turn even when the speed is infinite or missing, so 360
        // itself is excluded.
        EXPECT_LT(window.tyre_angle_degrees(), 360.0) << c.name;
    }
}

}  // namespace
}  // namespace orv
