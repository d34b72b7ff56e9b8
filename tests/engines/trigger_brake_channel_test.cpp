// The L2 channel: which brake effect runs, the three brake effects, the
// release, and what bad frames or settings do to them.

#include "engines/event_lookup.h"
#include "engines/event_param_reading.h"
#include "engines/trigger/brake_channel.h"
#include "engines/trigger/brake_predictive_risk.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger_test_support.h"
#include "output/event_value_conversion.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::brake_force;
using test::braking_frame;
using test::FRAME;
using test::FrameSequence;
using test::INF;
using test::integer;
using test::NaN;
using test::param_number;
using test::single_brake_event;
using test::text;
using test::TriggerEngineHarness;

// Takes the frame by value and hands back the changed copy, so calls can be nested and the
// caller's frame stays as it was. Both front tyres get the same ratio, while the rear tyres, slip
// angles and combined slip keep what the frame had.
TelemetryFrame with_front_slip_ratio(TelemetryFrame frame, float ratio)
{
    frame.tire_slip_ratio_fl = ratio;
    frame.tire_slip_ratio_fr = ratio;
    return frame;
}

// A car braking hard at speed with both front tyres at their grip limit: a
// predictive brake risk of 1, and a slip level of 0.25, far from any slip
// response.
TelemetryFrame at_the_limit(double brake_percent)
{
    // 0.4 against the slip threshold of 1.6 that the tests below run into gives the level of 0.25.
    // The warning pulse is tested at 1.44, a level of 0.9, so this frame moves the predictive wall
    // without setting off a pulse or a release.
    TelemetryFrame frame = with_front_slip_ratio(braking_frame(brake_percent), 0.4F);
    // Negative accel_z is deceleration, here one g. It is needed for the full risk: the same tyre
    // slip without it gives only 0.35 in the risk table further down.
    frame.accel_z = -9.80665F;
    return frame;
}

// The three parameters of the merged pulse a brake event carries.
struct BrakePulse {
    double pulse;
    double vibrate_amp;
    double vibrate_freq;

    // Exact comparison of doubles is enough here because the tests expect whole numbers. A test
    // that expects a fractional pulse value would need a tolerance instead.
    friend bool operator==(const BrakePulse&, const BrakePulse&) = default;
};

// Reads the pulse from the one brake event of a step. pulseRate and vibrateStartZone are not part
// of the result, so tests that care about them read them from the event themselves.
BrakePulse brake_pulse(const std::vector<OutputEventPayload>& events)
{
    const OutputEventPayload event = single_brake_event(events);
    return {param_number(event, "pulse"), param_number(event, "vibrateAmp"), param_number(event, "vibrateFreq")};
}

// Keeps a missing "start" apart from a start of 0. Byte 0 is a real wall at the very top of the
// pedal, while nullopt means that the event places no wall, as when the force is 0 or Brake
// Pressure runs.
std::optional<double> brake_start_byte(const std::vector<OutputEventPayload>& events)
{
    const OutputEventPayload event = single_brake_event(events);
    return event_param_number(event, "start");
}

// ---- which effect runs ----------------------------------------------------

TEST(BrakeChannelSelection, AtMostOneBrakeEffectRuns)
{
    struct Case {
        bool pressure, resistance, predictive;
        BrakeEffectSelection expected;
    };
    // All eight combinations of the three switches. Predictive wins over resistance, and
    // resistance over pressure, so each expected selection has one flag set at most; flags not
    // named in the braces stay false.
    const std::vector<Case> cases = {
        {false, false, false, {}},
        {true, false, false, {.pressure = true}},
        {false, true, false, {.resistance = true}},
        {true, true, false, {.resistance = true}},
        {false, false, true, {.predictive = true}},
        {true, false, true, {.predictive = true}},
        {false, true, true, {.predictive = true}},
        {true, true, true, {.predictive = true}},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(select_brake_effect(entry.pressure, entry.resistance, entry.predictive), entry.expected)
            << entry.pressure << entry.resistance << entry.predictive;
    }
}

TEST(BrakeChannelSelection, TheEventCarriesOnlyTheRunningEffectsForce)
{
    struct Case {
        // The three force percentages are chosen far apart, so the force in the event alone tells
        // which effect produced it. If two effects were added or mixed, the result would be none
        // of 255, 102 and 51.
        std::vector<std::string_view> enabled;
        double force;
    };
    // Full pedal: pressure 100 % gives 255, the fixed wall 40 % gives 102,
    // the predictive wall 20 % gives 51.
    const std::vector<Case> cases = {
        {{BRAKE_PRESSURE}, 255},
        {{BRAKE_RESISTANCE}, 102},
        {{BRAKE_PRESSURE, BRAKE_RESISTANCE}, 102},
        {{BRAKE_RESISTANCE_PREDICTIVE}, 51},
        {{BRAKE_PRESSURE, BRAKE_RESISTANCE, BRAKE_RESISTANCE_PREDICTIVE}, 51},
    };
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        // Everything is switched off first, so that the loop below leaves exactly the listed
        // effects on, whatever the harness starts with.
        harness.enable_only({});
        for (const std::string_view name : entry.enabled) {
            harness.effect(name).enabled = true;
        }
        harness.set_detail(BRAKE_PRESSURE, "force_percent", integer(100));
        harness.set_detail(BRAKE_RESISTANCE, "force_percent", integer(40));
        harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "force_percent", integer(20));
        const std::vector<OutputEventPayload> events = harness.step(braking_frame(100));
        // Several enabled effects must still give a single event: two brake events in one step
        // would fail here before the force is looked at.
        EXPECT_EQ(test::event_names(events), std::vector<std::string>{"TRIGGER_BRAKE"});
        EXPECT_EQ(brake_force(events), entry.force) << entry.enabled.size();
    }
}

TEST(BrakeChannelSelection, DebugSpecsShowEveryBrakeEffectWithTheIdleOnesAtZero)
{
    TriggerEngineHarness harness;
    // Pressure is enabled but loses to resistance, and predictive is not enabled at all. Both must
    // still appear in the specs, so a zero there does not tell whether an effect is off or merely
    // outranked.
    harness.enable_only({BRAKE_PRESSURE, BRAKE_RESISTANCE});
    harness.set_detail(BRAKE_RESISTANCE, "start_percent", integer(50));
    harness.step(braking_frame(100));
    const TriggerOutputSpecMap& specs = harness.engine.last_trigger_output_specs();
    ASSERT_EQ(specs.keys(), (std::vector<std::string>{"Brake Pressure", "Brake Resistance",
                                                      "Brake Resistance - Predictive"}));
    EXPECT_EQ(specs.get(BRAKE_PRESSURE)->force, 0);
    EXPECT_EQ(specs.get(BRAKE_PRESSURE)->wall_start, 0);
    EXPECT_EQ(specs.get(BRAKE_RESISTANCE)->force, 178);
    EXPECT_EQ(specs.get(BRAKE_RESISTANCE)->wall_start, 50);
    EXPECT_EQ(specs.get(BRAKE_RESISTANCE)->pulse_start, 50);
    // The spec carries the harness clock's time of the step, so the clock must not be moved
    // between the step and this check.
    EXPECT_EQ(specs.get(BRAKE_RESISTANCE)->updated_at, harness.clock.now_seconds());
    EXPECT_EQ(specs.get(BRAKE_RESISTANCE_PREDICTIVE)->force, 0);
    EXPECT_EQ(specs.get(BRAKE_RESISTANCE_PREDICTIVE)->wall_start, 100) << "a wall that is not sent";
}

// ---- Brake Pressure -------------------------------------------------------

TEST(BrakePressure, RampsFromTheReleasePointWithHysteresis)
{
    // One harness serves all the pedal values, because the result depends on the order: 18 % gives
    // 0 after the pedal was let go, although 17 % gave 2 while the ramp was still held. Reordering
    // the rows changes the expected forces.
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_PRESSURE});
    harness.set_detail(BRAKE_PRESSURE, "start_percent", integer(20));
    harness.set_detail(BRAKE_PRESSURE, "max_percent", integer(80));
    harness.set_detail(BRAKE_PRESSURE, "force_percent", integer(50));
    // Switches the soft onset off. With it on, the jump from 8 to 68 within one frame would be
    // spread over several frames and hide the ramp being tested.
    harness.set_detail(BRAKE_PRESSURE, "smooth_start_ms", integer(0));
    const std::vector<std::pair<double, double>> pedal_to_force = {
        {19, 0},  // not yet at the start
        {20, 8},  // round(127.5 x 4 / 64): the ramp starts at the release point
        {50, 68},
        {80, 128},  // 127.5 rounds half to even
        {100, 128},
        {17, 2},  // still above the release point 16
        {15, 0},  // let go
        {18, 0},  // must reach the start again
        {20, 8},
    };
    // The ramp covers the 64 points from the release point 16 to the end at 80. A pedal of 50
    // gives 127.5 x 34 / 64 = 67.7, sent as 68, and 17 gives 127.5 / 64 = 1.99, sent as 2.
    for (const auto& [pedal, force] : pedal_to_force) {
        const std::vector<OutputEventPayload> events = harness.step_after(FRAME, braking_frame(pedal));
        EXPECT_EQ(brake_force(events), force) << "pedal " << pedal;
        EXPECT_FALSE(event_param_number(events.front(), "start")) << "pressure places no wall";
    }
    // The loop ends on a pedal of 20, so the spec must show the force of that last step and not
    // the highest one reached.
    EXPECT_EQ(harness.engine.last_trigger_output_specs().get(BRAKE_PRESSURE)->force, 8);
}

// An end of 10 lies before the start of 50 and is moved to 51, one point past the start. At a
// pedal of 50 the ramp has covered 4 of its 5 points, and 255 x 4 / 5 = 204.
TEST(BrakePressure, AnEndAtOrBeforeTheStartStillGivesARamp)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_PRESSURE});
    harness.set_detail(BRAKE_PRESSURE, "start_percent", integer(50));
    harness.set_detail(BRAKE_PRESSURE, "max_percent", integer(10));
    harness.set_detail(BRAKE_PRESSURE, "force_percent", integer(100));
    // End 51: the ramp runs from 46 over max(1, 5) points.
    EXPECT_EQ(brake_force(harness.step(braking_frame(50))), 204);
    // A pedal of 60 lies beyond the end of the ramp, so the force stays at the full 255 rather
    // than growing on with the pedal.
    EXPECT_EQ(brake_force(harness.step_after(FRAME, braking_frame(60))), 255);
}

// ---- Brake Resistance -----------------------------------------------------

TEST(BrakeResistance, FullForceWhateverThePedalWithTheWallAtItsStart)
{
    const std::vector<std::pair<std::int64_t, double>> start_to_byte = {{0, 0}, {31, 102}, {50, 124}, {69, 153}, {100, 204}};
    for (const auto& [start_percent, byte] : start_to_byte) {
        // A new harness for each start, but the same one for the three pedals, so a force that
        // followed the pedal from frame to frame would show.
        TriggerEngineHarness harness;
        harness.enable_only({BRAKE_RESISTANCE});
        harness.set_detail(BRAKE_RESISTANCE, "start_percent", integer(start_percent));
        for (const double pedal : {0.0, 50.0, 100.0}) {
            // The second argument is the speed. The wall stands at full force even with the car at
            // rest and the pedal untouched, so neither is a condition for this effect.
            const std::vector<OutputEventPayload> events = harness.step_after(FRAME, braking_frame(pedal, 0.0));
            EXPECT_EQ(brake_force(events), 178) << "pedal " << pedal;
            EXPECT_EQ(brake_start_byte(events), byte) << "start " << start_percent;
        }
    }
}

// The rows below fill this struct by position, so the order of the fields must not change without
// changing every table that uses it.
struct SlipCase {
    const char* label;
    TelemetryFrame frame;
    double force;
    BrakePulse pulse;
};

// Runs each case as the first frame of a new harness. The first frame is sent at its full force
// without a soft onset, which is why one step is enough to see 178, and no slip state passes from
// one case to the next.
void expect_slip_cases(const std::vector<SlipCase>& cases, const std::vector<std::pair<const char*, DetailValue>>& details)
{
    for (const SlipCase& entry : cases) {
        TriggerEngineHarness harness;
        harness.enable_only({BRAKE_RESISTANCE});
        // A wall at 50 % for all the slip tables, with the caller's details on top. No table
        // passes its own start_percent.
        harness.set_detail(BRAKE_RESISTANCE, "start_percent", integer(50));
        for (const auto& [key, value] : details) {
            harness.set_detail(BRAKE_RESISTANCE, key, value);
        }
        const std::vector<OutputEventPayload> events = harness.step(entry.frame);
        EXPECT_EQ(brake_force(events), entry.force) << entry.label;
        EXPECT_EQ(brake_pulse(events), entry.pulse) << entry.label;
    }
}

// The slip level is the ratio over the threshold of 1.6: 1.0 gives 0.63 and no pulse, 1.44 gives
// 0.9 and the soft pulse, 1.6 gives 1 and the release. Reaching the threshold already counts as
// past it, and there the pulse stops together with the force.
TEST(BrakeResistance, SoftSlipPulseWarnsThenTheWallGivesWay)
{
    TelemetryFrame combined_at_threshold = braking_frame(50);
    // One front tyre alone is enough, and the slip ratios are left as they were, so the combined
    // slip must be able to cause the release by itself.
    combined_at_threshold.tire_combined_slip_fr = 2.1F;  // past 1.25 x the threshold
    const std::vector<SlipCase> cases = {
        {"below the window", with_front_slip_ratio(braking_frame(50), 1.0F), 178, {0, 0, 0}},
        {"in the window", with_front_slip_ratio(braking_frame(50), 1.44F), 178, {0, 2, 40}},
        {"reverse slip counts by size", with_front_slip_ratio(braking_frame(50), -1.44F), 178, {0, 2, 40}},
        {"at the threshold", with_front_slip_ratio(braking_frame(50), 1.6F), 0, {0, 0, 0}},
        {"combined slip past its threshold", combined_at_threshold, 0, {0, 0, 0}},
        {"below walking pace", with_front_slip_ratio(braking_frame(50, 7.9), 1.6F), 178, {0, 0, 0}},
        {"pedal under 10 %", with_front_slip_ratio(braking_frame(9), 1.6F), 178, {0, 0, 0}},
    };
    expect_slip_cases(cases, {{"slip_pulse_enabled", DetailValue{true}}});
}

// The wall at 50 % stands in zone 5, and the margin of 2 moves the start of the pulse forward to
// zone 3. The debug spec shows the same place in percent, 30.
TEST(BrakeResistance, SoftPulseStartsAtTheWallsZoneLessTheMargin)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_enabled", DetailValue{true});
    harness.set_detail(BRAKE_RESISTANCE, "start_percent", integer(50));
    harness.set_detail(BRAKE_RESISTANCE, "slip_soft_pulse_start_zone", integer(2));
    const std::vector<OutputEventPayload> events = harness.step(with_front_slip_ratio(braking_frame(50), 1.44F));
    EXPECT_EQ(param_number(single_brake_event(events), "vibrateStartZone"), 3);
    EXPECT_EQ(harness.engine.last_trigger_output_specs().get(BRAKE_RESISTANCE)->vibrate_start, 30);
    EXPECT_EQ(harness.engine.brake.brake_resistance_pulse.display, 64) << "round(255 x 2 / 8)";
}

// The strong style puts its strength in "pulse" and leaves both vibrate values at 0, the reverse
// of the soft style. The drop level is a share of the full range and not of the wall's own force:
// 255 x 0.20 = 51, where a fifth of 178 would be 36.
TEST(BrakeResistance, StrongSlipPulseAndDropLevel)
{
    const std::vector<SlipCase> cases = {
        {"in the window", with_front_slip_ratio(braking_frame(50), 1.44F), 178, {80, 0, 0}},
        {"past the drop level", with_front_slip_ratio(braking_frame(50), 1.6F), 51, {0, 0, 0}},
    };
    expect_slip_cases(cases, {{"slip_pulse_enabled", DetailValue{true}},
                              {"slip_pulse_style", text("strong_pulse")},
                              {"slip_drop_low_percent", integer(20)}});
    // A second harness, since expect_slip_cases does not look at the rate. "Rumble" is accepted as
    // a style that carries pulseRate, and the rate arrives in the event unchanged.
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_enabled", DetailValue{true});
    harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_style", text("Rumble"));
    harness.set_detail(BRAKE_RESISTANCE, "slip_strong_pulse_rate", integer(33));
    EXPECT_EQ(param_number(single_brake_event(harness.step(with_front_slip_ratio(braking_frame(50), 1.44F))), "pulseRate"),
              33);
}

TEST(BrakeResistance, SlipReleaseIsOffUnlessOneOfItsSwitchesIsOn)
{
    // Slip exactly at the threshold, so a force of 0 means that the release is on and 178 that
    // slip was ignored. The pulse is 0 in both cases, as this frame is already beyond the warning
    // window.
    const TelemetryFrame slipping = with_front_slip_ratio(braking_frame(50), 1.6F);
    // Text is read without regard to case or outer blanks, so " Yes " switches on, while an
    // unknown word such as "maybe" leaves the release off. For slip_response_mode the text "Off"
    // keeps it off but the number 0 does not. Enabling the slip pulse brings the release with it.
    const std::vector<std::pair<std::vector<std::pair<const char*, DetailValue>>, double>> cases = {
        {{}, 178},
        {{{"slip_off", DetailValue{true}}}, 0},
        {{{"slip_off", text("maybe")}}, 178},
        {{{"slip_off", text(" Yes ")}}, 0},
        {{{"slip_response_mode", text("Off")}}, 178},
        {{{"slip_response_mode", text("Release")}}, 0},
        {{{"slip_response_mode", integer(0)}}, 0},
        {{{"slip_pulse_enabled", integer(1)}}, 0},
    };
    for (const auto& [details, force] : cases) {
        expect_slip_cases({{"slip release switches", slipping, force, {0, 0, 0}}}, details);
    }
}

TEST(BrakeResistance, KickStyleSquareWavesTheForceAtItsRate)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_enabled", DetailValue{true});
    harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_style", text("pulse-kick"));
    // Without this the return from 26 to 89 would climb over several frames, and the wave would
    // lose its square edge.
    harness.set_detail(BRAKE_RESISTANCE, "smooth_start_ms", integer(0));
    const TelemetryFrame warning = with_front_slip_ratio(braking_frame(50), 1.44F);
    // 12 cycles per second: high for the first half of each 1/12 s.
    const std::vector<std::pair<double, double>> time_to_force = {
        {100.0, 89}, {100.02, 89}, {100.05, 26}, {100.08, 26}, {100.0 + 1.0 / 12.0 + 0.01, 89}};
    // The position in the cycle is the time times 12: 100.02 s is 0.24 into its cycle and high,
    // 100.05 s is 0.6 in and low, 100.08 s is 0.96 in and still low. The last time is 0.12 into
    // the next cycle, so high again.
    for (const auto& [seconds, force] : time_to_force) {
        // The clock is set outright instead of being advanced by a frame, because the force
        // depends on the exact time of the step.
        harness.clock.set_seconds(seconds);
        const std::vector<OutputEventPayload> events = harness.step(warning);
        EXPECT_EQ(brake_force(events), force) << seconds;
        EXPECT_EQ(brake_pulse(events), (BrakePulse{0, 0, 0})) << "the kick is in the force alone";
    }
}

// ---- soft onset -------------------------------------------------------------

TEST(BrakeSoftOnset, RisingForceClimbsOverFiveFramesAndFallsAtOnce)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    // Switches the slip release on, which lets the test drive the force to 0 and back by slip
    // alone while the effect stays enabled.
    harness.set_detail(BRAKE_RESISTANCE, "slip_off", DetailValue{true});
    FrameSequence sequence(test::TRIGGER_TEST_START_SECONDS);
    // The slipping first frame makes the onset begin from 0; a first frame without slip would be
    // sent at 178 at once. The last slipping frame shows that a falling force is not smoothed.
    sequence.edit([](TelemetryFrame& frame) { frame = with_front_slip_ratio(braking_frame(50), 1.6F); })
        .frames(1)
        .edit([](TelemetryFrame& frame) { frame = braking_frame(50); })
        .frames(6)
        .edit([](TelemetryFrame& frame) { frame = with_front_slip_ratio(braking_frame(50), 1.6F); })
        .frames(1);
    std::vector<double> forces;
    for (const std::vector<OutputEventPayload>& events : harness.run(sequence)) {
        forces.push_back(brake_force(events));
    }
    // Each frame adds the same share of the target, about 37.08, rounded only when sent. The fifth
    // would reach 185 and is held at 178.
    EXPECT_EQ(forces, (std::vector<double>{0, 37, 74, 111, 148, 178, 178, 0}));
}

TEST(BrakeSoftOnset, AStalledStreamAdvancesTheOnsetByATenthAtMost)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    harness.set_detail(BRAKE_RESISTANCE, "slip_off", DetailValue{true});
    harness.set_detail(BRAKE_RESISTANCE, "smooth_start_ms", integer(300));
    // Puts the onset at 0 before the gap. The five seconds that follow would complete a 300 ms
    // rise many times over if they were counted in full.
    EXPECT_EQ(brake_force(harness.step(with_front_slip_ratio(braking_frame(50), 1.6F))), 0);
    EXPECT_EQ(brake_force(harness.step_after(5.0, braking_frame(50))), 59) << "178 x 0.1 / 0.3";
}

TEST(BrakeSoftOnset, AnEffectTakingOverMidDriveRisesSoftly)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_PRESSURE});
    harness.set_detail(BRAKE_PRESSURE, "force_percent", integer(10));
    // Leaves the channel with a force already felt, about a tenth of the full range, before the
    // other effect takes over.
    harness.step(braking_frame(100));
    harness.enable_only({BRAKE_RESISTANCE});
    // 37 is one onset step of the new effect counted from 0. Had the rise gone on from the force
    // of Brake Pressure, the result would be above 60.
    EXPECT_EQ(brake_force(harness.step_after(FRAME, braking_frame(100))), 37);
}

// ---- Brake Resistance - Predictive ----------------------------------------

TEST(BrakePredictive, HandbrakeHoldsTheBaseWallAtFullForce)
{
    // Without the handbrake this frame would do two things: its risk would pull the wall from 60
    // towards 20, and its slip would make the wall give way. With the handbrake on, neither
    // happens and the base wall is kept.
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE_PREDICTIVE});
    harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "start_percent", integer(60));
    harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "wall_percent", integer(40));
    harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "slip_pulse_enabled", DetailValue{true});
    // The outer call replaces the 0.4 from at_the_limit with 1.6 but keeps the deceleration, so
    // risk and slip are both present.
    TelemetryFrame frame = with_front_slip_ratio(at_the_limit(50), 1.6F);
    frame.handbrake = 255.0F;
    const std::vector<OutputEventPayload> events = harness.step(frame);
    EXPECT_EQ(brake_force(events), 178);
    EXPECT_EQ(brake_start_byte(events), wall_position_percent_to_start_byte(60));
    EXPECT_EQ(brake_pulse(events), (BrakePulse{0, 0, 0}));
    EXPECT_EQ(harness.engine.brake.brake_predictive_state, (BrakePredictiveState{60, 60}));
    EXPECT_FALSE(harness.engine.brake.brake_predictive.active);
    EXPECT_EQ(harness.engine.last_trigger_output_specs().get(BRAKE_RESISTANCE_PREDICTIVE)->wall_start, 60);
}

TEST(BrakePredictive, WallComesForwardQuicklyAndGoesBackSlowly)
{
    // The same harness runs through all rows, since each wall is worked out from the one before:
    // 100 - 0.24 x 40 = 90.4, then 90.4 - 0.24 x 30.4 = 83.104, then 83.104 + 0.10 x 16.896 =
    // 84.7936.
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE_PREDICTIVE});
    harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "start_percent", integer(100));
    harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "wall_percent", integer(40));
    const std::vector<std::pair<TelemetryFrame, double>> frame_to_wall = {
        {braking_frame(50), 100.0},  // no risk: the base wall
        {at_the_limit(50), 90.4},  // towards 60 by 0.24 of the gap
        {at_the_limit(50), 83.104},
        {braking_frame(50), 84.7936},  // back towards 100 by 0.10
    };
    for (const auto& [frame, wall] : frame_to_wall) {
        const std::vector<OutputEventPayload> events = harness.step_after(FRAME, frame);
        // The state keeps the unrounded position, and rounding happens only on the way to the
        // start byte. Easing from a rounded wall would drift away from these values.
        EXPECT_NEAR(harness.engine.brake.brake_predictive_state.wall_start_percent, wall, 1e-9);
        EXPECT_EQ(brake_start_byte(events), wall_position_percent_to_start_byte(wall));
        EXPECT_EQ(brake_force(events), 178);
    }
}

// For this effect max_percent is the foremost place the wall may move to. With base 40 the target
// of 0 is held at 30 by a minimum of 30, while a minimum of 95 lies behind the base and is cut to
// 39, one point before it. With base 100 the target of 60 is raised to 70 or left alone.
TEST(BrakePredictive, WallNeverPassesItsMinimumOrTheBaseWall)
{
    struct Case {
        std::int64_t base;
        std::int64_t minimum;
        double wall;
    };
    // At full risk with a prediction strength of 40 the target is base - 40.
    const std::vector<Case> cases = {{40, 95, 39}, {40, 30, 30}, {100, 70, 70}, {100, 30, 60}};
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        harness.enable_only({BRAKE_RESISTANCE_PREDICTIVE});
        harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "start_percent", integer(entry.base));
        harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "max_percent", integer(entry.minimum));
        harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "wall_percent", integer(40));
        // On the first frame the wall goes straight to its target without easing, so one step
        // shows the limit itself and an exact comparison works.
        harness.step(at_the_limit(50));
        EXPECT_EQ(harness.engine.brake.brake_predictive_state.wall_start_percent, entry.wall)
            << entry.base << " " << entry.minimum;
    }
}

// No slip switch is set here, yet the wall gives way at a slip ratio of 1.6. Brake Resistance
// differs: it ignores slip until one of its switches is on.
TEST(BrakePredictive, SlipCountsOnlyWithThePedalAtTheWall)
{
    // The base wall stands at 40 %; slip counts from a pedal of 38 % on.
    const std::vector<std::tuple<double, float, double, bool>> cases = {
        // pedal, front slip ratio, force, wall sent
        {50, 1.6F, 0, false},  // past the wall: the wall gives way
        {30, 1.6F, 178, true},  // short of the wall: slip ignored
        {50, 0.0F, 178, true},
    };
    const double wall_byte = static_cast<double>(wall_position_percent_to_start_byte(40));
    for (const auto& [pedal, slip, force, wall_sent] : cases) {
        TriggerEngineHarness harness;
        harness.enable_only({BRAKE_RESISTANCE_PREDICTIVE});
        const std::vector<OutputEventPayload> events = harness.step(with_front_slip_ratio(braking_frame(pedal), slip));
        EXPECT_EQ(brake_force(events), force) << pedal << " " << slip;
        // When the wall gives way the event has no start at all, which is not the same as a wall
        // at byte 0.
        EXPECT_EQ(brake_start_byte(events), wall_sent ? std::optional<double>(wall_byte) : std::nullopt) << pedal << " " << slip;
    }
}

// No wall_percent is set, so the wall is still at its base of 40 % and the pulse starts in zone 4,
// with no margin taken off.
TEST(BrakePredictive, SoftPulseStartsAtTheMovingWall)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE_PREDICTIVE});
    harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "slip_pulse_enabled", DetailValue{true});
    const std::vector<OutputEventPayload> events = harness.step(with_front_slip_ratio(braking_frame(50), 1.44F));
    EXPECT_EQ(brake_pulse(events), (BrakePulse{0, 2, 40}));
    EXPECT_EQ(param_number(single_brake_event(events), "vibrateStartZone"), 4);
}

TEST(BrakePredictive, WallStartsFromItsTargetAfterARelease)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE_PREDICTIVE});
    harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "start_percent", integer(100));
    harness.set_detail(BRAKE_RESISTANCE_PREDICTIVE, "wall_percent", integer(40));
    // The first step jumps to the target of 60, which gives the release below a moved wall to
    // forget.
    harness.step(at_the_limit(50));
    ASSERT_EQ(harness.engine.brake.brake_predictive_state.wall_start_percent, 60);
    harness.enable_only({});
    harness.step_after(FRAME, braking_frame(50));
    EXPECT_EQ(harness.engine.brake.brake_predictive_state, BrakePredictiveState{});
    harness.enable_only({BRAKE_RESISTANCE_PREDICTIVE});
    harness.step_after(FRAME, braking_frame(50));
    // A calm frame has its target at the base, so the wall is at 100 at once. Had the old position
    // survived the release, easing back from 60 would give 64.
    EXPECT_EQ(harness.engine.brake.brake_predictive_state.wall_start_percent, 100);
}

// Slip angles count by size, so opposite signs left and right still give full risk. Rear slide, a
// sideways body and spinning each cut a risk of 1 down to 0.2, as the car is then no longer simply
// braking. Pedal travel alone gives no risk, as the calm case at 50 shows.
TEST(BrakePredictiveRisk, RiskFollowsTheLimitTheAngleAndTheDeceleration)
{
    struct Case {
        const char* label;
        std::function<void(TelemetryFrame&)> change;
        double pedal;
        double risk;
    };
    const std::vector<Case> cases = {
        {"calm", [](TelemetryFrame&) {}, 50, 0.0},
        {"front tyres at the limit while decelerating",
         [](TelemetryFrame& f) { f = at_the_limit(0); }, 0, 1.0},
        {"at the limit without deceleration",
         [](TelemetryFrame& f) { f = with_front_slip_ratio(braking_frame(0), 0.4F); }, 0, 0.35},
        {"at the limit at walking pace",
         [](TelemetryFrame& f) { f = at_the_limit(0); f.speed = 8.0F; }, 0, 0.0},
        {"front slip angle under braking",
         [](TelemetryFrame& f) { f.tire_slip_angle_fl = 1.2F; f.tire_slip_angle_fr = -1.2F; }, 42, 1.0},
        {"front slip angle while steering",
         [](TelemetryFrame& f) { f.tire_slip_angle_fl = 1.2F; f.tire_slip_angle_fr = 1.2F; f.steer = -110.0F; }, 0,
         0.55},
        {"hard deceleration under braking", [](TelemetryFrame& f) { f.accel_z = -0.85F * 9.80665F; }, 42, 0.65},
        {"rear sliding", [](TelemetryFrame& f) { f = at_the_limit(0); f.tire_slip_angle_rl = 3.1F; f.tire_slip_angle_rr = 3.1F; }, 0,
         0.2},
        {"body sideways", [](TelemetryFrame& f) { f = at_the_limit(0); f.velocity_x = 10.0F; }, 0, 0.2},
        {"spinning", [](TelemetryFrame& f) { f = at_the_limit(0); f.angular_velocity_y = -5.2F; }, 0, 0.2},
    };
    for (const Case& entry : cases) {
        // Some changes replace the whole frame, including its pedal. They use at_the_limit(0) or
        // braking_frame(0) with a pedal of 0 in the row, so that the frame and the pedal argument
        // agree; keep the two equal when adding a case.
        TelemetryFrame frame = braking_frame(entry.pedal);
        entry.change(frame);
        EXPECT_NEAR(predictive_brake_risk(frame, entry.pedal), entry.risk, 1e-6) << entry.label;
    }
}

// ---- release ---------------------------------------------------------------

TEST(BrakeRelease, SwitchingOffTheOnlyEffectSendsOneZeroEvent)
{
    // The wall must have been felt before the effect is switched off, otherwise no release is
    // sent, as the next test shows.
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    harness.set_detail(BRAKE_RESISTANCE, "start_percent", integer(50));
    harness.step(braking_frame(50));
    harness.enable_only({});
    const std::vector<OutputEventPayload> release = harness.step_after(FRAME, braking_frame(50));
    ASSERT_EQ(test::event_names(release), std::vector<std::string>{"TRIGGER_BRAKE"});
    const OutputEventPayload& event = release.front();
    // Every force and pulse value is sent as an explicit 0, while "start" and "end" must be
    // missing, since a released trigger has no wall to place.
    for (const char* key : {"force", "mode", "pulse", "pulseRate", "vibrateAmp", "vibrateFreq", "vibrateStartZone"}) {
        EXPECT_EQ(param_number(event, key), 0) << key;
    }
    EXPECT_FALSE(has_event_param(event, "start"));
    EXPECT_FALSE(has_event_param(event, "end"));
    EXPECT_TRUE(harness.engine.last_trigger_output_specs().empty());
    // The release goes out once. Further frames with nothing enabled stay silent instead of
    // repeating the zero event.
    EXPECT_TRUE(harness.step_after(FRAME, braking_frame(50)).empty());
}

// Sending an event is not what calls for a release; a force above 0 is. With the start at 20 and
// the pedal at 0 the one event sent had force 0, so there is nothing to take back.
TEST(BrakeRelease, ANeverFeltEffectNeedsNoRelease)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_PRESSURE});
    harness.set_detail(BRAKE_PRESSURE, "start_percent", integer(20));
    EXPECT_EQ(brake_force(harness.step(braking_frame(0))), 0) << "an enabled effect sends even at force 0";
    harness.enable_only({});
    EXPECT_TRUE(harness.step_after(FRAME, braking_frame(0)).empty());
}

TEST(BrakeRelease, SwitchingWallsCarriesNoPulseOfTheOldOne)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_enabled", DetailValue{true});
    harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_style", text("Strong Pulse"));
    const TelemetryFrame warning = with_front_slip_ratio(braking_frame(50), 1.44F);
    ASSERT_EQ(brake_pulse(harness.step(warning)), (BrakePulse{80, 0, 0}));
    // The switch is made with no frame in between where nothing is enabled, so no release event
    // clears the pulse. The new effect has no slip pulse enabled, and the frame is still in the
    // warning window: a pulse seen here could only be left over from the old wall.
    harness.enable_only({BRAKE_RESISTANCE_PREDICTIVE});
    const std::vector<OutputEventPayload> events = harness.step_after(FRAME, warning);
    EXPECT_EQ(brake_pulse(events), (BrakePulse{0, 0, 0}));
    EXPECT_EQ(param_number(single_brake_event(events), "pulseRate"), 0);
    // The debug spec of the effect that no longer runs has to lose its pulse too, not just the
    // event.
    EXPECT_EQ(harness.engine.last_trigger_output_specs().get(BRAKE_RESISTANCE)->pulse_amp, 0);
}

// ---- gains and bad input ---------------------------------------------------

TEST(BrakeGains, EachEffectIsFadedByItsOwnGain)
{
    // A gain of 0.001 would round 178 down to 0 but is sent as 1, so a faded effect stays above 0
    // until its gain is 0. NaN counts as 0, and 7.0 is held at full gain. An effect without an
    // entry has full gain, and the gains of other effects do not matter.
    const std::vector<std::pair<EffectGainsMap, double>> cases = {
        {EffectGainsMap{{"Brake Resistance", 0.5}}, 89},
        {EffectGainsMap{{"Brake Resistance", 0.001}}, 1},
        {EffectGainsMap{{"Brake Resistance", 0.0}}, 0},
        {EffectGainsMap{{"Brake Resistance", NaN}}, 0},
        {EffectGainsMap{{"Brake Resistance", 7.0}}, 178},
        {EffectGainsMap{{"Brake Pressure", 0.0}, {"Throttle Pressure", 0.0}}, 178},
        {EffectGainsMap{}, 178},
    };
    for (const auto& [gains, force] : cases) {
        TriggerEngineHarness harness;
        harness.enable_only({BRAKE_RESISTANCE});
        harness.gains = gains;
        EXPECT_EQ(brake_force(harness.step(braking_frame(50))), force) << gains.size();
    }
}

TEST(BrakeGains, PulseIsFadedWithItsEffect)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_enabled", DetailValue{true});
    // An amplitude of 8 at half gain gives 4. The frequency stays at 40, as the gain fades the
    // strength of the pulse and not its speed.
    harness.set_detail(BRAKE_RESISTANCE, "slip_soft_pulse_amplitude", integer(8));
    harness.gains = EffectGainsMap{{"Brake Resistance", 0.5}};
    EXPECT_EQ(brake_pulse(harness.step(with_front_slip_ratio(braking_frame(50), 1.44F))), (BrakePulse{0, 4, 40}));
}

TEST(BrakeBadInput, BrokenDetailsTakeTheirFallbacks)
{
    // Values that are no usable number (other text, a bool, NaN, infinity) give the default force
    // of 178. Text holding a number is read: "55" gives 255 x 0.55 = 140.25, sent as 140. Finite
    // values out of range are limited instead of replaced, so 1e300 gives 255 and -40 gives 0.
    const std::vector<std::pair<DetailValue, double>> cases = {
        {text("abc"), 178}, {DetailValue{true}, 178}, {DetailValue{NaN}, 178}, {DetailValue{INF}, 178},
        {text("55"), 140}, {DetailValue{1e300}, 255}, {DetailValue{-40.0}, 0},
    };
    for (const auto& [force_percent, force] : cases) {
        TriggerEngineHarness harness;
        harness.enable_only({BRAKE_RESISTANCE});
        harness.set_detail(BRAKE_RESISTANCE, "force_percent", force_percent);
        harness.set_detail(BRAKE_RESISTANCE, "start_percent", text("nowhere"));
        harness.set_detail(BRAKE_RESISTANCE, "slip_threshold", text("x"));
        harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_enabled", DetailValue{true});
        harness.set_detail(BRAKE_RESISTANCE, "slip_pulse_style", integer(3));
        const std::vector<OutputEventPayload> events = harness.step(braking_frame(50));
        EXPECT_EQ(brake_force(events), force) << detail_value_text(force_percent);
        // The unreadable start falls back to a wall at byte 0. At force 0 there is no wall in the
        // event, so the start is missing there.
        EXPECT_EQ(brake_start_byte(events), force > 0 ? std::optional<double>(0) : std::nullopt);
    }
}

TEST(BrakeBadInput, NonFiniteFramesKeepEveryEventFinite)
{
    const std::vector<std::function<void(TelemetryFrame&)>> breakages = {
        [](TelemetryFrame& f) { f.brake = static_cast<float>(NaN); },
        [](TelemetryFrame& f) { f.brake = static_cast<float>(INF); },
        [](TelemetryFrame& f) { f.brake = -50.0F; f.speed = static_cast<float>(-INF); },
        [](TelemetryFrame& f) { f.speed = static_cast<float>(INF); f.tire_slip_ratio_fl = static_cast<float>(NaN); },
        [](TelemetryFrame& f) { f.tire_slip_ratio_fr = static_cast<float>(INF); f.tire_combined_slip_fl = static_cast<float>(-INF); },
        [](TelemetryFrame& f) { f.accel_z = static_cast<float>(-INF); f.velocity_x = static_cast<float>(NaN); },
        [](TelemetryFrame& f) { f.velocity_z = static_cast<float>(INF); f.steer = static_cast<float>(NaN); },
        [](TelemetryFrame& f) { f.angular_velocity_y = static_cast<float>(INF); f.handbrake = static_cast<float>(NaN); },
        [](TelemetryFrame& f) { f.tire_slip_angle_fl = static_cast<float>(INF); f.tire_slip_angle_rl = static_cast<float>(NaN); },
        [](TelemetryFrame& f) { f = TelemetryFrame{}; f.parsed = true; },  // every field absent
    };
    for (const std::string_view effect : {BRAKE_PRESSURE, BRAKE_RESISTANCE, BRAKE_RESISTANCE_PREDICTIVE}) {
        // One harness per effect goes through all the broken frames in turn. A NaN caught in kept
        // state, such as the onset or the moving wall, would then show up in the frames after the
        // one that brought it in.
        TriggerEngineHarness harness;
        harness.enable_only({effect});
        harness.set_detail(effect, "slip_pulse_enabled", DetailValue{true});
        harness.set_detail(effect, "wall_percent", integer(40));
        harness.engine.update_trigger_input(NaN, INF, -INF);
        for (std::size_t index = 0; index < breakages.size(); ++index) {
            // Each breakage starts from a frame with full risk and a pressed pedal, so the broken
            // field meets calculations that are really running and not a calm frame's zeros.
            TelemetryFrame frame = at_the_limit(60);
            breakages[index](frame);
            const std::vector<OutputEventPayload> events = harness.step_after(FRAME, frame);
            EXPECT_FALSE(test::any_non_finite_text(events)) << effect << " #" << index;
            const double force = brake_force(events);
            EXPECT_TRUE(force >= 0 && force <= 255) << effect << " #" << index;
            // The specs are checked apart from the events, since they hold numbers of their own
            // that could be non-finite while the event text is fine.
            for (const auto& [name, spec] : harness.engine.last_trigger_output_specs()) {
                EXPECT_TRUE(std::isfinite(spec.force) && std::isfinite(spec.wall_start)) << name << " #" << index;
            }
        }
    }
}

// Two harnesses get the same frames, and only one is given trigger readings beforehand. Equal
// forces at each pedal show that Brake Pressure takes its pedal from the telemetry frame alone.
// Comparing the two avoids writing down expected forces, which the soft onset would otherwise
// affect.
TEST(BrakeBadInput, TriggerReadingsDoNotReachTheBrakeChannel)
{
    TriggerEngineHarness reference;
    reference.enable_only({BRAKE_PRESSURE});
    TriggerEngineHarness stale;
    stale.enable_only({BRAKE_PRESSURE});
    stale.engine.update_trigger_input(250, -30, 0);
    for (const double pedal : {0.0, 40.0, 100.0}) {
        EXPECT_EQ(brake_force(stale.step_after(FRAME, braking_frame(pedal))),
                  brake_force(reference.step_after(FRAME, braking_frame(pedal))))
            << pedal;
    }
}

}  // namespace
}  // namespace orv
