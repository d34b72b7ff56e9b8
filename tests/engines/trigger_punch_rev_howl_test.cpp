// The three R2 contributors beside the throttle effects: the acceleration G
// punch, the RPM rev limit and the shift down howl, each on its own and as
// the R2 channel sends it.

#include "engines/event_lookup.h"
#include "engines/trigger/accel_g_punch_trigger.h"
#include "engines/trigger/rpm_rev_limit_trigger.h"
#include "engines/trigger/shift_down_howl.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger_test_support.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// Readable failure messages; found by argument-dependent lookup, so it must
// sit in the pulse's own namespace. Internal to this file.
static void PrintTo(const TriggerPulseOutput& pulse, std::ostream* stream)
{
    *stream << "{display " << pulse.display << ", pulse " << pulse.pulse << "@" << pulse.pulse_rate << ", soft "
            << pulse.vibrate_amp << "@" << pulse.vibrate_freq << "Hz zone " << pulse.vibrate_start_zone << "}";
}

namespace {

using test::INF;
using test::integer;
using test::NaN;
using test::param_number;
using test::single_throttle_event;
using test::text;
using test::throttle_force;
using test::throttle_frame;
using test::TriggerEngineHarness;

// Test times count from 100 s rather than 0 because the howl state uses started_at 0.0 for idle,
// so a shift at time zero could not be told from no shift at all.
constexpr double T0 = 100.0;
constexpr double GRAVITY = 9.80665;

// Takes its entries by value and moves out of that copy, so a case table stays intact when the
// same row is turned into details more than once, as the fade end test does for its two probes per
// case. If a key appears twice, the later entry wins.
DetailsMap details_of(std::vector<std::pair<const char*, DetailValue>> entries)
{
    DetailsMap details;
    for (auto& [key, value] : entries) {
        details.insert_or_assign(key, std::move(value));
    }
    return details;
}

// A car pulling in `gear` with the revs at `rpm` of 8000.
TelemetryFrame pulling_frame(std::optional<std::int64_t> gear, double rpm, double throttle_percent = 100.0,
                             double speed_kmh = 100.0, double accel_g = 0.0)
{
    // The default speed of 100 km/h is low enough that the second-gear pull still has its full
    // force of 28; the level test expects it to be halved at 222.5 km/h and gone at 260.
    TelemetryFrame frame = throttle_frame(throttle_percent, speed_kmh);
    frame.gear = gear;
    frame.rpm = static_cast<float>(rpm);
    frame.max_rpm = 8000.0F;
    // The tests give acceleration in g while the frame holds m/s², so 0.72 g is stored as about
    // 7.06.
    frame.accel_z = static_cast<float>(accel_g * GRAVITY);
    return frame;
}

// Calls an effect's rules directly with a frame context of its own, so a
// test can read target forces before the R2 channel's gain and soft onset.
struct DirectContext {
    EffectSettingsMap effects;
    ManualWallClock wall_clock;
    TriggerInputState inputs;

    TriggerFrameContext at(const TelemetryFrame& frame, double now_seconds) const
    {
        // With no gains and no source payloads, the result depends only on the frame, the time,
        // the details and the state that the probe passes in.
        return {.frame = frame, .effects = effects, .source_payloads = {}, .gains = nullptr,
                .now_seconds = now_seconds, .wall_clock = wall_clock, .inputs = inputs};
    }
};

// Keeps one punch state across calls, because a shift is only recognised by comparing a frame with
// the gear remembered from earlier ones. A test therefore feeds frames in time order and starts
// with one in the old gear; a fresh probe has no shift running.
struct PunchProbe {
    DirectContext direct;
    DetailsMap details;
    AccelGPunchTriggerState state;

    // Returns the target before gain and soft onset. The same call also updates the state,
    // including last_pulse_level, so force and pulse level must be read from the same step.
    int force(const TelemetryFrame& frame, double now_seconds)
    {
        return accel_g_punch_target_force(direct.at(frame, now_seconds), &details, state);
    }
};

// Keeps the howl state between frames, as a downshift needs an earlier gear to compare with and
// the kick and fade are timed from the moment the shift was seen.
struct HowlProbe {
    DirectContext direct;
    DetailsMap details;
    ShiftDownHowlState state;

    TriggerPulseOutput step(std::optional<std::int64_t> gear, double now_seconds)
    {
        // The pedal is fully released here, so the howl tests also show that this effect needs no
        // throttle.
        TelemetryFrame frame = throttle_frame(0);
        frame.gear = gear;
        // Tracking has to run before the output is asked for: it records the start time of a
        // downshift, and without it the kick would be missing on the very frame of the shift.
        track_shift_down_howl(direct.at(frame, now_seconds), &details, state);
        return shift_down_howl_output(now_seconds, &details, state);
    }
};

// ---- Acceleration G Punch: force -------------------------------------------

TEST(AccelGPunchTrigger, UpshiftWaitsFollowsTheRevsAndFadesItsPulseFromTheStartRatio)
{
    struct Step {
        // Seconds relative to the shift at T0. The negative first entry only makes second gear
        // known, so that the next frame counts as an upshift.
        double after_shift;
        std::int64_t gear;
        double rpm;
        int force;
        double pulse_level;
    };
    // Second gear pulls at 0.55 x 0.58 of the level; the third-gear punch
    // (gear factor 0.6, pulse factor 0.5) takes its start ratio 0.5 at
    // 80 ms, fades from 0.62 to 0.683 and its pulse from 0.5 to 0.683.
    const std::vector<Step> steps = {
        {-0.1, 2, 4000, 28, 0.319},
        {0.0, 3, 4000, 0, 0.0},  // the shift delay holds back the low-gear pull too
        {0.079, 3, 4000, 0, 0.0},
        {0.081, 3, 4000, 54, 1.0},  // round(89.25 x 0.6), full pulse
        {0.169, 3, 4000, 54, 1.0},
        {0.171, 3, 4000, 54, 0.3},
        {0.2, 3, 4800, 54, 0.129158},
        {0.25, 3, 5200, 29, 0.077},  // the low-gear pull's pulse is the larger now
        {0.3, 3, 5480, 14, 0.077},  // past the fade end: only the low-gear pull is left
    };
    // One probe runs through all steps, so their order matters: the start ratio taken after the
    // delay shapes the later fades. The fades are smoothstep curves: at 5200 rpm the ratio 0.65 is
    // 0.476 of the way from 0.62 to 0.683, which leaves 0.536 of 53.55, or 29. A straight line
    // would give 28.
    PunchProbe probe;
    for (const Step& step : steps) {
        EXPECT_EQ(probe.force(pulling_frame(step.gear, step.rpm), T0 + step.after_shift), step.force)
            << step.after_shift;
        EXPECT_NEAR(probe.state.last_pulse_level, step.pulse_level, 1e-6) << step.after_shift;
    }
    // At 5480 rpm the ratio is 0.685, just beyond the fade end of 0.683, so the punch has ended.
    // Its start ratio is still kept in the state afterwards.
    EXPECT_FALSE(probe.state.shift_active);
    EXPECT_EQ(probe.state.shift_start_ratio, 0.5);
}

// Finds the end of the fade from the outside, by checking whether the punch is still active just
// below and just above the expected ratio.
TEST(AccelGPunchTrigger, FadeDetailsMoveWhereThePunchEnds)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, DetailValue>> details;
        double start_rpm;
        // With fallback fade details the punch ends 0.61 of the way through a window that opens at
        // the start ratio. A window of 0.3 gives 0.5 + 0.61 x 0.3 = 0.683, one of 0.2 gives 0.622
        // and one of 0.1 gives 0.561. The late start at 6240 rpm (ratio 0.78) still gets a window
        // of 0.05, hence 0.78 + 0.0305 = 0.8105.
        double fade_end_ratio;
    };
    const std::vector<Case> cases = {
        {"fallbacks", {}, 4000, 0.683},
        {"fade over the whole window", {{"shift_wall_fade_percent", integer(0)}, {"shift_fade_tail_percent", integer(100)}}, 4000, 0.8},
        {"no max rpm offset", {{"max_rpm_offset", integer(0)}}, 4000, 0.622},
        {"gear drop offset 5", {{"gear_drop_offset", integer(5)}}, 4000, 0.561},
        {"a start ratio past the end ratio", {}, 6240, 0.8105},
    };
    for (const Case& entry : cases) {
        // An offset of 0.002 is 16 rpm of 8000, which pins the end of the fade from both sides.
        for (const double beyond : {-0.002, 0.002}) {
            PunchProbe probe;
            probe.details = details_of(entry.details);
            // The four calls must come in this order: second gear becomes known, the shift is
            // seen, the start ratio is taken on the first frame past the 80 ms delay, and only
            // then do the revs move to the ratio under test. Raising the revs before the third
            // call would shift the start ratio and with it the expected end.
            probe.force(pulling_frame(2, entry.start_rpm), T0 - 0.1);
            probe.force(pulling_frame(3, entry.start_rpm), T0);
            probe.force(pulling_frame(3, entry.start_rpm), T0 + 0.1);
            probe.force(pulling_frame(3, (entry.fade_end_ratio + beyond) * 8000.0), T0 + 0.2);
            EXPECT_EQ(probe.state.shift_active, beyond < 0) << entry.label << " " << beyond;
        }
    }
}

TEST(AccelGPunchTrigger, FadeDetailsShapeTheLevel)
{
    PunchProbe probe;
    // These details stretch the fade over the whole window from 0.5 to 0.8, so 5200 rpm (ratio
    // 0.65) is its exact middle, where the smoothstep curve is at one half.
    probe.details = details_of({{"shift_wall_fade_percent", integer(0)}, {"shift_fade_tail_percent", integer(100)}});
    probe.force(pulling_frame(2, 4000), T0 - 0.1);
    probe.force(pulling_frame(3, 4000), T0);
    probe.force(pulling_frame(3, 4000), T0 + 0.1);
    EXPECT_EQ(probe.force(pulling_frame(3, 5200), T0 + 0.2), 27) << "halfway through the fade: round(89.25 x 0.3)";
}

TEST(AccelGPunchTrigger, LiftingOrTheGearboxBetweenGears)
{
    struct Step {
        double at;
        std::int64_t gear;
        double throttle;
        int force;
        // Checked apart from the force, since a punch can be running while the force is 0: during
        // the shift delay, and while the gearbox reports 11.
        bool shift_active;
    };
    const std::vector<Step> steps = {
        {-0.1, 2, 100, 28, false},
        {-0.05, 11, 100, 0, false},  // between gears: nothing, and 2 stays remembered
        {0.0, 3, 100, 0, true},  // so 2 -> 11 -> 3 is an upshift
        {0.1, 11, 100, 0, true},  // the punch waits for the gear to come back
        {0.12, 3, 100, 54, true},
        {0.14, 3, 3.9, 0, false},  // a lifted foot ends the punch
        {0.16, 3, 100, 14, false},  // and pressing again does not bring it back
    };
    // The state has to survive from step to step, because the steps check what is remembered:
    // second gear across the gap, the waiting punch, and that a punch ended by lifting stays
    // ended. After that only the third-gear pull remains, 89.25 x 0.55 x 0.28 = 14.
    PunchProbe probe;
    for (const Step& step : steps) {
        EXPECT_EQ(probe.force(pulling_frame(step.gear, 4000, step.throttle), T0 + step.at), step.force) << step.at;
        EXPECT_EQ(probe.state.shift_active, step.shift_active) << step.at;
    }
    // The value 11 was seen twice but never stored as the previous gear; otherwise coming back
    // from it would look like a shift of its own.
    EXPECT_EQ(probe.state.previous_gear, 3);
}

TEST(AccelGPunchTrigger, LaunchRunsInFirstGearUntilTheFootLiftsOrTheGearChanges)
{
    struct Step {
        std::optional<std::int64_t> gear;
        double throttle;
        bool launch_active;
    };
    // The pedal has hysteresis: a launch starts above 6 % but runs on until the pedal falls below
    // 4 %, so 4.1 % keeps a running launch alive while 5.9 % does not start one. A gear change
    // ends the launch for that frame, and the next frame in the new gear may start another, as the
    // two rows with gear 1 at 50 % show.
    const std::vector<Step> steps = {
        {1, 5.9, false}, {1, 6.1, true}, {1, 4.1, true}, {1, 3.9, false},
        {std::nullopt, 50, true},  // an absent gear counts as 0
        {1, 50, false},  // a different gear from the one it started in
        {1, 50, true}, {2, 50, false}, {1, 50, true},
    };
    PunchProbe probe;
    double now = T0;
    for (const Step& step : steps) {
        // Time moves 20 ms per step, and the probe is shared because each row depends on whether
        // the row before left a launch running.
        probe.force(pulling_frame(step.gear, 1000, step.throttle), now += 0.02);
        EXPECT_EQ(probe.state.launch_active, step.launch_active) << step.gear.value_or(-1) << " " << step.throttle;
    }
}

TEST(AccelGPunchTrigger, LaunchAndLowGearLevels)
{
    struct Case {
        const char* label;
        std::int64_t gear;
        double throttle;
        double speed;
        double accel_g;
        int force;
    };
    // The full level is 89.25, which is 35 % of 255. The pedal alone gives 0.55 of it, 49, and the
    // gear factors 0.58 and 0.28 bring that down to 28 in second and 14 in third. At 222.5 km/h
    // half of the second-gear pull is left, 14.2, which rounds to the same 14 as the third-gear
    // row.
    const std::vector<Case> cases = {
        {"launch pulling 0.72 g", 1, 100, 10, 0.72, 89},
        {"launch on the pedal alone", 1, 100, 10, 0.0, 49},  // 0.55 of the level
        {"launch at 30 % pedal", 0, 30, 10, 1.0, 35},
        {"second gear", 2, 100, 100, 0.0, 28},
        {"third gear", 3, 100, 100, 0.0, 14},
        {"fourth gear pulls nothing", 4, 100, 100, 1.0, 0},
        {"second gear, fading with speed", 2, 100, 222.5, 0.0, 14},
        {"second gear at 260 km/h", 2, 100, 260, 1.0, 0},
        {"second gear under 6 % pedal", 2, 5.9, 100, 1.0, 0},
    };
    for (const Case& entry : cases) {
        // A new probe for each case means its single frame has no earlier gear to compare with, so
        // no shift punch can mix into the launch or low-gear force.
        PunchProbe probe;
        EXPECT_EQ(probe.force(pulling_frame(entry.gear, 3000, entry.throttle, entry.speed, entry.accel_g), T0), entry.force)
            << entry.label;
    }
    PunchProbe strong;
    strong.details = details_of({{"force_percent", integer(100)}});
    EXPECT_EQ(strong.force(pulling_frame(1, 3000, 100, 10, 1.0), T0), 255);
}

TEST(AccelGPunchTrigger, PulseLevelCarriesThePulseGearFactor)
{
    struct Case {
        const char* key;
        std::int64_t percent;
        std::int64_t gear;
        double accel_g;
        double pulse_level;
    };
    // The percentage multiplies the level first and the product is limited afterwards. In first
    // gear 150 % of a full level is cut to 1.0, while in third gear 0.154 x 1.5 = 0.231 keeps the
    // whole increase.
    const std::vector<Case> cases = {
        {"pulse_gear_1_percent", 50, 1, 1.0, 0.5},
        {"pulse_gear_1_percent", 0, 1, 1.0, 0.0},
        {"pulse_gear_1_percent", 150, 1, 1.0, 1.0},  // the level stays within 0..1
        {"pulse_gear_2_percent", 50, 2, 0.0, 0.55 * 0.58 * 0.5},
        {"pulse_gear_3_percent", 100, 3, 0.0, 0.55 * 0.28},
        {"pulse_gear_3_percent", 150, 3, 0.0, 0.55 * 0.28 * 1.5},
    };
    for (const Case& entry : cases) {
        PunchProbe probe;
        probe.details = details_of({{entry.key, integer(entry.percent)}});
        probe.force(pulling_frame(entry.gear, 3000, 100, 10, entry.accel_g), T0);
        EXPECT_NEAR(probe.state.last_pulse_level, entry.pulse_level, 1e-9) << entry.key << " " << entry.percent;
    }
}

// ---- Acceleration G Punch: pulse -------------------------------------------

TEST(AccelGPunchTrigger, PulseOutputFromThePulseLevel)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, DetailValue>> details;
        double level;
        TriggerPulseOutput expected;
    };
    // The display follows the rounded amplitude, not the level: one step of eight is 255 / 8 =
    // 31.9, shown as 32. That is why levels 0.35 and 1.0 give the same output.
    const TriggerPulseOutput soft_one{.display = 32, .vibrate_amp = 1, .vibrate_freq = 24, .vibrate_start_zone = 1};
    // At the fallback strength of 18 % the amplitude is 8 x 0.18 x level, so level 0.34 gives 0.49
    // and rounds to nothing, while 0.35 gives 0.504 and rounds to 1. The strong style scales 255
    // instead: 255 x 0.18 = 45.9 becomes 46, and at level 0.001 the result rounds to 0, so no
    // pulse is sent at all.
    const std::vector<Case> cases = {
        {"just below amplitude 1", {}, 0.34, {}},
        {"amplitude 1 from about 0.35", {}, 0.35, soft_one},
        {"full level", {}, 1.0, soft_one},
        {"a level above 1 counts as 1", {}, 2.0, soft_one},
        {"NaN level", {}, NaN, {}},
        {"negative level", {}, -1.0, {}},
        {"full strength", {{"pulse_strength", integer(100)}}, 1.0,
         {.display = 255, .vibrate_amp = 8, .vibrate_freq = 24, .vibrate_start_zone = 1}},
        {"full strength, half level", {{"pulse_strength", integer(100)}}, 0.5,
         {.display = 128, .vibrate_amp = 4, .vibrate_freq = 24, .vibrate_start_zone = 1}},
        {"soft details clamped", {{"slip_soft_pulse_frequency", integer(500)}, {"slip_soft_pulse_start_zone", integer(12)}},
         1.0, {.display = 32, .vibrate_amp = 1, .vibrate_freq = 180, .vibrate_start_zone = 9}},
        {"no strength", {{"pulse_strength", integer(0)}}, 1.0, {}},
        {"switched off", {{"slip_pulse_enabled", DetailValue{false}}}, 1.0, {}},
        {"switched off by text", {{"slip_pulse_enabled", text("off")}}, 1.0, {}},
        {"strong", {{"slip_pulse_style", text("Strong Pulse")}}, 1.0, {.display = 46, .pulse = 46, .pulse_rate = 80}},
        {"strong at half level", {{"slip_pulse_style", text("rumble")}, {"pulse_strength", integer(100)},
                                  {"slip_strong_pulse_rate", integer(33)}}, 0.5,
         {.display = 128, .pulse = 128, .pulse_rate = 33}},
        {"strong, too weak to feel", {{"slip_pulse_style", text("strong")}}, 0.001, {}},
        {"kick is no punch style", {{"slip_pulse_style", text("kick")}}, 1.0, soft_one},
    };
    for (const Case& entry : cases) {
        const DetailsMap details = details_of(entry.details);
        EXPECT_EQ(accel_g_punch_pulse_output(&details, entry.level), entry.expected) << entry.label;
    }
    EXPECT_EQ(accel_g_punch_pulse_output(nullptr, 1.0), soft_one) << "a missing effect reads its fallbacks";
}

// ---- Acceleration G Punch on R2 ----------------------------------------------

TEST(AccelGPunchTrigger, R2ForceRisesSoftlyAfterTheShiftDelay)
{
    TriggerEngineHarness harness;
    harness.enable_only({ACCEL_G_PUNCH});
    // Starting one 25 ms frame early puts the frame that first shows third gear exactly at T0. The
    // frames after it fall at 25, 50 and 75 ms, inside the delay, and at 100 ms, the first one
    // past it.
    harness.clock.set_seconds(T0 - 0.025);
    std::vector<double> forces;
    std::vector<double> amplitudes;
    // Records both values of the one throttle event of a frame, so the two lists line up by index.
    auto record = [&](const std::vector<OutputEventPayload>& events) {
        forces.push_back(throttle_force(events));
        amplitudes.push_back(param_number(single_throttle_event(events), "vibrateAmp"));
    };
    record(harness.step(pulling_frame(2, 4000)));
    for (int frame = 0; frame < 8; ++frame) {
        record(harness.step_after(0.025, pulling_frame(3, 4000)));
    }
    // Nothing until 80 ms after the shift, then 80 ms of soft onset towards
    // 54; the pulse (amplitude 1 at strength 18) lasts while the level is 1.
    EXPECT_EQ(forces, (std::vector<double>{28, 0, 0, 0, 0, 17, 34, 51, 54}));
    // The pulse has no soft onset: its amplitude is 1 on the first frame past the delay, while the
    // force has only reached 54 x 25 / 80 = 17. On the last frame, 175 ms after the shift, the
    // level has dropped to 0.3 and 8 x 0.18 x 0.3 = 0.43 rounds to 0. The low-gear pull of the
    // first frame rounds to 0 as well, from 0.46.
    EXPECT_EQ(amplitudes, (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 1, 0}));
}

TEST(AccelGPunchTrigger, DriftFadeScalesForceAndPulse)
{
    TriggerEngineHarness harness;
    harness.enable_only({ACCEL_G_PUNCH});
    // Full strength gives amplitude 8 before the gain. At the fallback strength the amplitude
    // would be 1, and 0.3 of that would round to nothing, leaving no scaling to see.
    harness.set_detail(ACCEL_G_PUNCH, "pulse_strength", integer(100));
    // Gains are looked up by the effect's display name. The second entry belongs to an effect that
    // is not enabled here, so its 0.8 must not reach the result.
    harness.gains = EffectGainsMap{{"Acceleration G Punch", 0.3}, {"RPM Rev Limit", 0.8}};
    const std::vector<OutputEventPayload> events = harness.step(pulling_frame(1, 3000, 100, 10, 1.0));
    EXPECT_EQ(throttle_force(events), 27) << "round(89 x 0.3)";
    EXPECT_EQ(param_number(single_throttle_event(events), "vibrateAmp"), 2) << "round(8 x 0.3)";
    // The engine's own record of the effect holds the values after the gain, the same ones as in
    // the event.
    EXPECT_EQ(harness.engine.last_trigger_output_specs().get(ACCEL_G_PUNCH)->force, 27);
    EXPECT_EQ(harness.engine.last_trigger_output_specs().get(ACCEL_G_PUNCH)->vibrate_amp, 2);
}

// ---- RPM Rev Limit -----------------------------------------------------------

TEST(RpmRevLimitTrigger, TargetForceFromTheRevWindowAndThrottle)
{
    struct Case {
        const char* label;
        double rpm;
        double throttle;
        std::vector<std::pair<const char*, DetailValue>> details;
        int force;
    };
    // The fallback window opens at 90 % of max rpm, and the peak is 255 x 3 / 8 = 95.6 for the
    // soft style and 80 for the strong one. The rows with half the peak sit in the middle of their
    // window: 7600 rpm between 90 and 100 %, 7200 between 80 and 100 %, and 7960 between the
    // clamped 99 % and 100 %.
    const std::vector<Case> cases = {
        {"95 % of max rpm", 7600, 100, {}, 48},  // round(95.625 x 0.5)
        {"at the window start", 7200, 100, {}, 0},
        {"at the limiter", 8000, 100, {}, 96},
        {"past the limiter", 12000, 100, {}, 96},
        {"below 8 % throttle", 8000, 7.9, {}, 0},
        {"full throttle gate from 30 %", 8000, 30, {}, 96},
        {"earlier window", 7200, 100, {{"start_percent", integer(80)}}, 48},
        {"window start clamped to 99 %", 7960, 100, {{"start_percent", integer(120)}}, 48},
        {"soft amplitude 8", 8000, 100, {{"slip_soft_pulse_amplitude", integer(8)}}, 255},
        {"strong", 8000, 100, {{"slip_pulse_style", text("Strong Pulse")}}, 80},
        {"strong at 95 %", 7600, 100, {{"slip_pulse_style", text("strong_pulse")}}, 40},
        {"strong amplitude", 8000, 100, {{"slip_pulse_style", text("strong")}, {"slip_strong_pulse_amplitude", integer(200)}}, 200},
        {"broken style is soft", 8000, 100, {{"slip_pulse_style", integer(1)}}, 96},
    };
    for (const Case& entry : cases) {
        const DetailsMap details = details_of(entry.details);
        EXPECT_EQ(rpm_rev_limit_target_force(pulling_frame(4, entry.rpm, entry.throttle), &details), entry.force)
            << entry.label;
    }
}

TEST(RpmRevLimitTrigger, MissingOrBrokenRevsCountAsZero)
{
    struct Case {
        const char* label;
        std::optional<float> rpm;
        std::optional<float> max_rpm;
        int force;
    };
    // Broken revs and a broken maximum go opposite ways. An rpm value that cannot be used becomes
    // 0 and gives no force, while an unusable maximum becomes a divisor of 1, so 8000 rpm is a
    // ratio of 8000 and gives the full 96.
    const std::vector<Case> cases = {
        {"no rpm", std::nullopt, 8000.0F, 0},
        {"NaN rpm", static_cast<float>(NaN), 8000.0F, 0},
        {"infinite rpm", static_cast<float>(INF), 8000.0F, 0},
        {"negative rpm", -9000.0F, 8000.0F, 0},
        // The ratio divides by at least 1, so revs without a known maximum
        // are past the limiter.
        {"no max rpm", 8000.0F, std::nullopt, 96},
        {"infinite max rpm", 8000.0F, static_cast<float>(INF), 96},
        {"negative max rpm", 8000.0F, -8000.0F, 96},
    };
    for (const Case& entry : cases) {
        // The throttle stays at its default of 100 %, so a force of 0 can only come from the revs
        // and not from the throttle gate.
        TelemetryFrame frame = pulling_frame(4, 0);
        frame.rpm = entry.rpm;
        frame.max_rpm = entry.max_rpm;
        EXPECT_EQ(rpm_rev_limit_target_force(frame, nullptr), entry.force) << entry.label;
    }
}

TEST(RpmRevLimitTrigger, PulseFollowsTheTargetForce)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, DetailValue>> details;
        int target;
        TriggerPulseOutput expected;
    };
    // The soft amplitude is worked out from the force: 48 x 8 / 255 = 1.5 rounds to 2, 20 gives
    // 0.63 and rounds to 1, and 10 gives 0.31 and rounds to no pulse. The strong style passes the
    // force on as the pulse but caps it at its amplitude, so 255 comes out as 80.
    const std::vector<Case> cases = {
        {"no force", {}, 0, {}},
        {"negative force", {}, -5, {}},
        {"95 % of max rpm", {}, 48, {.display = 64, .vibrate_amp = 2, .vibrate_freq = 40, .vibrate_start_zone = 0}},
        {"weaker", {}, 20, {.display = 32, .vibrate_amp = 1, .vibrate_freq = 40, .vibrate_start_zone = 0}},
        {"too weak to feel", {}, 10, {}},
        {"soft details", {{"slip_soft_pulse_amplitude", integer(8)}, {"slip_soft_pulse_frequency", integer(90)},
                          {"slip_soft_pulse_start_zone", integer(4)}}, 255,
         {.display = 255, .vibrate_amp = 8, .vibrate_freq = 90, .vibrate_start_zone = 4}},
        {"strong", {{"slip_pulse_style", text("Strong Pulse")}}, 40, {.display = 40, .pulse = 40, .pulse_rate = 80}},
        {"strong, force above the amplitude", {{"slip_pulse_style", text("Strong Pulse")}}, 255,
         {.display = 80, .pulse = 80, .pulse_rate = 80}},
    };
    for (const Case& entry : cases) {
        const DetailsMap details = details_of(entry.details);
        EXPECT_EQ(rpm_rev_limit_pulse_output(&details, entry.target), entry.expected) << entry.label;
    }
}

TEST(RpmRevLimitTrigger, R2EventCarriesForceAndPulse)
{
    struct Case {
        double throttle;
        double force;
        double vibrate_amp;
    };
    // Below the throttle gate the force is 0, and the pulse derived from it has to vanish too,
    // frequency included.
    const std::vector<Case> cases = {{100, 48, 2}, {7.9, 0, 0}};
    for (const Case& entry : cases) {
        // A new engine per case keeps the first frame's output from influencing the second case.
        TriggerEngineHarness harness;
        harness.enable_only({RPM_REV_LIMIT});
        const std::vector<OutputEventPayload> events = harness.step(pulling_frame(4, 7600, entry.throttle));
        EXPECT_EQ(throttle_force(events), entry.force) << entry.throttle;
        const OutputEventPayload event = single_throttle_event(events);
        EXPECT_EQ(param_number(event, "vibrateAmp"), entry.vibrate_amp) << entry.throttle;
        EXPECT_EQ(param_number(event, "vibrateFreq"), entry.vibrate_amp > 0 ? 40 : 0) << entry.throttle;
    }
}

// ---- Shift Down Howl -----------------------------------------------------------

TEST(ShiftDownHowl, KickThenAFadingHowl)
{
    struct Step {
        double after_shift;
        TriggerPulseOutput expected;
    };
    // The kick's strength of 65 % appears twice: 255 x 0.65 = 165.75 is displayed as 166, and 8 x
    // 0.65 = 5.2 becomes amplitude 5. Here the display comes from the strength itself, not from
    // the rounded amplitude.
    const TriggerPulseOutput kick{.display = 166, .vibrate_amp = 5, .vibrate_freq = 110, .vibrate_start_zone = 3};
    auto howl = [](int amplitude) {
        return TriggerPulseOutput{.display = amplitude == 2 ? 64 : 32, .vibrate_amp = amplitude, .vibrate_freq = 40,
                                  .vibrate_start_zone = 3};
    };
    // The kick lasts 45 ms and the howl the 360 ms after it, so the end is at 405 ms. The
    // amplitude falls in a straight line from 2: at 225 ms half the time is left, giving 1.0, and
    // at 300 ms 105 of 360 ms are left, giving 0.58. The last step lies past the end and returns
    // the state to idle.
    const std::vector<Step> steps = {
        {0.0, kick}, {0.044, kick},
        {0.046, howl(2)},
        {0.225, howl(1)},  // half faded
        {0.3, howl(1)},  // 0.58 left
        {0.34, {}},  // 0.36 left: below 0.45
        {0.41, {}},
    };
    HowlProbe probe;
    // Without noise the pitch stays exactly at 40 Hz, so whole outputs can be compared.
    probe.details = details_of({{"howl_noise_percent", integer(0)}});
    // The first gear seen has nothing to be compared with, so it must stay silent.
    EXPECT_EQ(probe.step(4, T0 - 0.05), TriggerPulseOutput{});
    for (const Step& step : steps) {
        EXPECT_EQ(probe.step(3, T0 + step.after_shift), step.expected) << step.after_shift;
    }
    EXPECT_EQ(probe.state.started_at, 0.0) << "back to idle";
    EXPECT_EQ(probe.state.howl_until, 0.0);
}

TEST(ShiftDownHowl, NoiseWobblesThePitchWithinItsRange)
{
    HowlProbe probe;
    probe.step(4, T0 - 0.05);
    probe.step(3, T0);
    std::set<int> frequencies;
    // The loop starts just after the kick, whose fixed 110 Hz would break the range, and stops at
    // 200 ms, while the fading amplitude is still about 1.1 and every sample carries a pulse.
    for (double at = 0.046; at < 0.2; at += 0.005) {
        const TriggerPulseOutput output = probe.step(3, T0 + at);
        ASSERT_GT(output.vibrate_amp, 0) << at;
        EXPECT_GE(output.vibrate_freq, 36) << at;  // 40 +- 0.3 x 12
        EXPECT_LE(output.vibrate_freq, 44) << at;
        frequencies.insert(output.vibrate_freq);
    }
    // A constant pitch would pass the range checks as well; several distinct values show that the
    // noise really changes over time.
    EXPECT_GT(frequencies.size(), 2U);
}

TEST(ShiftDownHowl, DetailsShapeKickAndHowl)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, DetailValue>> details;
        double after_shift;
        TriggerPulseOutput expected;
    };
    // At 225 ms the howl is half over, so a glide from 100 to 20 Hz stands at 60. A requested
    // length of 1 ms is raised to 40: at 50 ms, 35 of those 40 ms remain and 2 x 35 / 40 = 1.75
    // still rounds to 2, while 86 ms is past the end at 45 + 40 = 85.
    const std::vector<Case> cases = {
        {"no kick: the howl starts at once", {{"kick_strong_pulse_strength", integer(0)}}, 0.0,
         {.display = 64, .vibrate_amp = 2, .vibrate_freq = 40, .vibrate_start_zone = 3}},
        {"a zero-length kick", {{"kick_strong_pulse_duration_ms", integer(0)}}, 0.0,
         {.display = 64, .vibrate_amp = 2, .vibrate_freq = 40, .vibrate_start_zone = 3}},
        {"kick details clamped", {{"kick_strong_pulse_strength", integer(250)}, {"kick_strong_pulse_hz", integer(500)},
                                  {"howl_start_zone", integer(7)}}, 0.0,
         {.display = 255, .vibrate_amp = 8, .vibrate_freq = 180, .vibrate_start_zone = 7}},
        {"pitch glides from start to end", {{"howl_start_hz", integer(100)}, {"howl_end_hz", integer(20)}}, 0.225,
         {.display = 32, .vibrate_amp = 1, .vibrate_freq = 60, .vibrate_start_zone = 3}},
        {"loud howl", {{"howl_amp", integer(8)}}, 0.046,
         {.display = 255, .vibrate_amp = 8, .vibrate_freq = 40, .vibrate_start_zone = 3}},
        {"howl length clamped to 40 ms", {{"howl_duration_ms", integer(1)}}, 0.05,
         {.display = 64, .vibrate_amp = 2, .vibrate_freq = 40, .vibrate_start_zone = 3}},
        {"and over after it", {{"howl_duration_ms", integer(1)}}, 0.086, {}},
        {"broken details take their fallbacks", {{"howl_amp", text("x")}, {"howl_duration_ms", DetailValue{NaN}}}, 0.225,
         {.display = 32, .vibrate_amp = 1, .vibrate_freq = 40, .vibrate_start_zone = 3}},
    };
    for (const Case& entry : cases) {
        HowlProbe probe;
        probe.details = details_of(entry.details);
        // Set after the case's own details so that it replaces any noise entry there and keeps the
        // expected frequencies exact.
        probe.details.insert_or_assign("howl_noise_percent", integer(0));
        probe.step(4, T0 - 0.05);
        // Cases with an after_shift of 0 repeat this same moment in the call below. The gear no
        // longer changes there, so the howl is not restarted and the output is that of the shift
        // frame.
        probe.step(3, T0);
        EXPECT_EQ(probe.step(3, T0 + entry.after_shift), entry.expected) << entry.label;
    }
}

TEST(ShiftDownHowl, OnlyDownshiftsStartAHowl)
{
    struct Case {
        const char* label;
        std::vector<std::optional<std::int64_t>> gears;
        bool starts_on_the_last_frame;
    };
    // Readings of 11, 0, -1 or no gear do not start a howl themselves, and 11, 0 and a missing
    // gear leave the last real gear remembered, so 4 -> 0 -> 3 is still a downshift.
    const std::vector<Case> cases = {
        {"4 -> 3", {4, 3}, true},
        {"3 -> 4", {3, 4}, false},
        {"4 -> 11 -> 3", {4, 11, 3}, true},
        {"4 -> 0 -> 3", {4, 0, 3}, true},
        {"4 -> none -> 3", {4, std::nullopt, 3}, true},
        {"4 -> 11", {4, 11}, false},
        {"4 -> -1", {4, -1}, false},
        {"first gear seen", {3}, false},
        {"5 -> 4 -> 3 restarts", {5, 4, 3}, true},
        {"4 -> 3 -> 3", {4, 3, 3}, false},
    };
    for (const Case& entry : cases) {
        HowlProbe probe;
        double now = T0;
        for (const std::optional<std::int64_t>& gear : entry.gears) {
            probe.step(gear, now += 0.01);
        }
        // Comparing with the time of the last frame tells a fresh start from an older one: 4 -> 3
        // -> 3 did start a howl, but one frame earlier, while 5 -> 4 -> 3 must have moved the
        // start to its second downshift. Exact equality works because the state stores the very
        // value that was passed in.
        EXPECT_EQ(probe.state.started_at == now, entry.starts_on_the_last_frame) << entry.label;
    }
}

TEST(ShiftDownHowl, R2EventCarriesTheHowlAndItsGain)
{
    TriggerEngineHarness harness;
    harness.enable_only({SHIFT_DOWN_HOWL});
    harness.gains = EffectGainsMap{{"Shift Down Howl", 0.5}};
    TelemetryFrame frame = throttle_frame(30);
    frame.gear = 4;
    harness.step(frame);
    frame.gear = 3;
    const std::vector<OutputEventPayload> events = harness.step_after(0.01, frame);
    EXPECT_EQ(throttle_force(events), 0) << "the howl adds no resistance";
    const OutputEventPayload event = single_throttle_event(events);
    // The product is exactly 2.5 and must come out as 2, so ties go to the even neighbour;
    // rounding halves upwards would give 3.
    EXPECT_EQ(param_number(event, "vibrateAmp"), 2) << "round(5 x 0.5)";
    EXPECT_EQ(param_number(event, "vibrateFreq"), 110);
    EXPECT_EQ(param_number(event, "vibrateStartZone"), 3);
    // The gain also halves the display, 166 x 0.5 = 83. The effect's output record shows this
    // display value as its force, although the force sent to the trigger is 0.
    EXPECT_EQ(harness.engine.throttle.shift_down_howl.last_output.display, 83);
    EXPECT_EQ(harness.engine.last_trigger_output_specs().get(SHIFT_DOWN_HOWL)->force, 83);
}

}  // namespace
}  // namespace orv
