// The R2 channel: how its five effects add up into one throttle event, the
// two throttle effects, the release, and what bad frames or settings do.

#include "engines/event_lookup.h"
#include "engines/event_param_reading.h"
#include "engines/trigger/throttle_channel.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_pulse_style.h"
#include "engines/trigger_test_support.h"
#include "output/event_value_conversion.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::event_names;
using test::FRAME;
using test::INF;
using test::integer;
using test::NaN;
using test::param_number;
using test::single_throttle_event;
using test::text;
using test::throttle_force;
using test::throttle_frame;
using test::TriggerEngineHarness;

// Works on its own copy, so the caller's frame stays as it was. Both rear wheels are set because
// the traction effect watches the rear axle when the frame names no drive train.
TelemetryFrame with_rear_slip_ratio(TelemetryFrame frame, float ratio)
{
    frame.tire_slip_ratio_rl = ratio;
    frame.tire_slip_ratio_rr = ratio;
    return frame;
}

// Revs at the limiter under full throttle: "RPM Rev Limit" at its full gate.
TelemetryFrame at_the_limiter(double throttle_percent = 100.0)
{
    TelemetryFrame frame = throttle_frame(throttle_percent);
    frame.rpm = 8000.0F;
    frame.max_rpm = 8000.0F;
    return frame;
}

// The pulse parameters of a throttle event.
struct ThrottlePulse {
    double pulse;
    double pulse_rate;
    double vibrate_amp;
    double vibrate_freq;
    double vibrate_start_zone;

    // Exact comparison: it suits the whole numbers expected here, and a NaN part would never
    // match.
    friend bool operator==(const ThrottlePulse&, const ThrottlePulse&) = default;
};

// Lets a failed EXPECT_EQ print the five numbers in readable form. gtest finds it through
// argument-dependent lookup, so it has to stay in the namespace of ThrottlePulse.
std::ostream& operator<<(std::ostream& stream, const ThrottlePulse& pulse)
{
    return stream << "{" << pulse.pulse << ", " << pulse.pulse_rate << ", " << pulse.vibrate_amp << ", "
                  << pulse.vibrate_freq << ", " << pulse.vibrate_start_zone << "}";
}

// Reads the parameters in the order the struct declares them, since the braces fill it by
// position. Without exactly one throttle event the test has already failed in
// `single_throttle_event`.
ThrottlePulse throttle_pulse(const std::vector<OutputEventPayload>& events)
{
    const OutputEventPayload event = single_throttle_event(events);
    return {param_number(event, "pulse"), param_number(event, "pulseRate"), param_number(event, "vibrateAmp"),
            param_number(event, "vibrateFreq"), param_number(event, "vibrateStartZone")};
}

// Empty when the event carries no start number, which is how these tests recognise that no wall is
// placed. A wall at byte 0 would be a different answer, hence the optional.
std::optional<double> throttle_start_byte(const std::vector<OutputEventPayload>& events)
{
    return event_param_number(single_throttle_event(events), "start");
}

// A harness with only "Throttle Resistance - Traction" on and no soft onset,
// so each frame's force is its target.
void traction_only(TriggerEngineHarness& harness)
{
    // The other traction details keep their fallbacks, and the numbers in the traction tests rest
    // on those: a force of 35 % is 255 x 0.35 = 89.25, sent as 89, and the resting floor is 16.
    harness.enable_only({THROTTLE_TRACTION});
    harness.set_detail(THROTTLE_TRACTION, "smooth_start_ms", integer(0));
}

// ---- the channel -----------------------------------------------------------

TEST(ThrottleChannel, ForcesOfTheR2EffectsAddUpAndClamp)
{
    struct Case {
        const char* label;
        std::vector<std::string_view> enabled;
        std::int64_t pressure_percent;
        double force;
    };
    // Full throttle at the limiter: pressure 35 % gives 89, the rev limit's
    // strong style with amplitude 100 gives 100.
    const std::vector<Case> cases = {
        {"pressure alone", {THROTTLE_PRESSURE}, 35, 89},
        {"rev limit alone", {RPM_REV_LIMIT}, 35, 100},
        {"both", {THROTTLE_PRESSURE, RPM_REV_LIMIT}, 35, 189},
        {"both past full force", {THROTTLE_PRESSURE, RPM_REV_LIMIT}, 100, 255},
    };
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        // `enable_only` takes an initializer list, which cannot be made from the vector in the
        // table, so everything is turned off first and the named effects are turned on one by one.
        harness.enable_only({});
        for (const std::string_view name : entry.enabled) {
            harness.effect(name).enabled = true;
        }
        // The details are written in each case, even for an effect that is off, where they add
        // nothing. In the last case 100 % gives 255, and 255 + 100 = 355 is cut to 255.
        harness.set_detail(THROTTLE_PRESSURE, "force_percent", integer(entry.pressure_percent));
        harness.set_detail(RPM_REV_LIMIT, "slip_pulse_style", text("Strong Pulse"));
        harness.set_detail(RPM_REV_LIMIT, "slip_strong_pulse_amplitude", integer(100));
        const std::vector<OutputEventPayload> events = harness.step(at_the_limiter());
        EXPECT_EQ(event_names(events), std::vector<std::string>{"TRIGGER_THROTTLE"}) << entry.label;
        EXPECT_EQ(throttle_force(events), entry.force) << entry.label;
    }
}

// Only the howl is on and no gear changes, so there is no kick to feel, yet each of the three
// frames must bring its event. Silence is the sign of a released channel, not of a zero force.
TEST(ThrottleChannel, AnEnabledEffectSendsEveryFrameEvenAtForceZero)
{
    TriggerEngineHarness harness;
    harness.enable_only({SHIFT_DOWN_HOWL});
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<OutputEventPayload> events = harness.step_after(FRAME, throttle_frame(0));
        EXPECT_EQ(throttle_force(events), 0);
        EXPECT_EQ(throttle_pulse(events), (ThrottlePulse{0, 0, 0, 0, 0}));
        EXPECT_FALSE(throttle_start_byte(events));
    }
    // The specs list the five R2 effects in this fixed order even though four of them are off; the
    // comparison covers the order as well as the names.
    EXPECT_EQ(harness.engine.last_trigger_output_specs().keys(),
              (std::vector<std::string>{"Throttle Pressure", "Throttle Resistance - Traction", "Acceleration G Punch",
                                        "RPM Rev Limit", "Shift Down Howl"}));
}

// The frame leaves the brake pedal unset, so the brake event is there only because its effect is
// enabled. The names are compared in order, so swapping the two channels fails the test.
TEST(ThrottleChannel, BrakeEventComesBeforeTheThrottleEvent)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE, THROTTLE_PRESSURE});
    EXPECT_EQ(event_names(harness.step(throttle_frame(50))),
              (std::vector<std::string>{"TRIGGER_BRAKE", "TRIGGER_THROTTLE"}));
}

TEST(ThrottleChannel, PulsesMergeStrongestOfEachPart)
{
    // A downshift kick (soft, amplitude 5 at 110 Hz from zone 3) with the
    // traction wall's strong slip pulse (80 at rate 80): the event carries
    // both parts.
    TriggerEngineHarness harness;
    harness.enable_only({THROTTLE_TRACTION, SHIFT_DOWN_HOWL});
    harness.set_detail(THROTTLE_TRACTION, "slip_pulse_enabled", DetailValue{true});
    harness.set_detail(THROTTLE_TRACTION, "slip_pulse_style", text("Strong Pulse"));
    TelemetryFrame frame = with_rear_slip_ratio(throttle_frame(100), 0.8F);
    frame.gear = 4;
    // A downshift needs two frames: this one records gear 4, and the drop to 3 one frame later
    // starts the kick.
    harness.step(frame);
    frame.gear = 3;
    // The strong style alone gives {80, 80, 0, 0, 0}, so the three vibration values can only come
    // from the kick. Taking the larger value part by part keeps both; choosing one effect's whole
    // pulse would lose the other.
    EXPECT_EQ(throttle_pulse(harness.step_after(FRAME, frame)), (ThrottlePulse{80, 80, 5, 110, 3}));
}

// Four effects run at once and the one event carries only their merged result, so the split is
// checked in the specs. The slip ratio 0.8 lies inside the warning window but leaves the wall at
// 100 %, which is why traction shows its floor force of 16 together with a pulse.
TEST(ThrottleChannel, DebugSpecsShowEachEffectWithItsOwnForceAndPulse)
{
    TriggerEngineHarness harness;
    harness.enable_only({THROTTLE_PRESSURE, THROTTLE_TRACTION, RPM_REV_LIMIT, SHIFT_DOWN_HOWL});
    harness.set_detail(THROTTLE_TRACTION, "slip_pulse_enabled", DetailValue{true});
    TelemetryFrame frame = with_rear_slip_ratio(at_the_limiter(), 0.8F);
    frame.gear = 4;
    harness.step(frame);
    frame.gear = 3;
    harness.step_after(FRAME, frame);
    // Taken after the last step, so it describes that frame. The pointers from `get` are used
    // unchecked, which relies on a spec being there for each R2 effect, the disabled one included.
    const TriggerOutputSpecMap& specs = harness.engine.last_trigger_output_specs();
    EXPECT_EQ(specs.get(THROTTLE_PRESSURE)->force, 89);
    EXPECT_EQ(specs.get(THROTTLE_PRESSURE)->wall_start, 0);
    EXPECT_EQ(specs.get(THROTTLE_TRACTION)->force, 16);
    EXPECT_EQ(specs.get(THROTTLE_TRACTION)->wall_start, 100);
    EXPECT_EQ(specs.get(THROTTLE_TRACTION)->vibrate_amp, 2);
    EXPECT_EQ(specs.get(THROTTLE_TRACTION)->vibrate_start, 90);
    EXPECT_EQ(specs.get(RPM_REV_LIMIT)->force, 96);
    EXPECT_EQ(specs.get(RPM_REV_LIMIT)->vibrate_amp, 2);
    EXPECT_EQ(specs.get(ACCEL_G_PUNCH)->force, 0) << "disabled";
    EXPECT_EQ(specs.get(SHIFT_DOWN_HOWL)->force, 166) << "the kick's display";
    EXPECT_EQ(specs.get(SHIFT_DOWN_HOWL)->vibrate_freq, 110);
    // `step_after` moves the clock before the frame and not after it, so the spec's time and the
    // clock still agree here.
    EXPECT_EQ(specs.get(SHIFT_DOWN_HOWL)->updated_at, harness.clock.now_seconds());
}

TEST(ThrottleChannel, EachEffectIsFadedByItsOwnGain)
{
    struct Case {
        const char* label;
        std::string_view effect;
        EffectGainsMap gains;
        double force;
    };
    // Targets at full throttle by the limiter: pressure 89, rev limit 96.
    const std::vector<Case> cases = {
        {"pressure halved", THROTTLE_PRESSURE, {{"Throttle Pressure", 0.5}}, 44},
        {"pressure silenced by the fade", THROTTLE_PRESSURE, {{"Throttle Pressure", 0.0}}, 0},
        {"pressure kept felt", THROTTLE_PRESSURE, {{"Throttle Pressure", 0.001}}, 1},
        {"another effect's gain", THROTTLE_PRESSURE, {{"Brake Pressure", 0.0}}, 89},
        {"NaN silences", THROTTLE_PRESSURE, {{"Throttle Pressure", NaN}}, 0},
        {"rev limit faded", RPM_REV_LIMIT, {{"RPM Rev Limit", 0.8}}, 77},
    };
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        harness.enable_only({entry.effect});
        harness.gains = entry.gains;
        EXPECT_EQ(throttle_force(harness.step(at_the_limiter())), entry.force) << entry.label;
    }
}

// Pressure stays on in the second half, so the channel remains live and no release takes place;
// each state is cleared because its own effect was turned off. Otherwise an effect enabled again
// later would go on from old times, gears and forces.
TEST(ThrottleChannel, DisabledContributorsStartAfresh)
{
    TriggerEngineHarness harness;
    harness.enable_only({THROTTLE_PRESSURE, ACCEL_G_PUNCH, RPM_REV_LIMIT, SHIFT_DOWN_HOWL});
    TelemetryFrame frame = at_the_limiter();
    frame.gear = 4;
    harness.step(frame);
    frame.gear = 3;
    harness.step_after(FRAME, frame);
    // Asserted first because the later comparisons with default states prove something only if
    // these states were filled. The howl's start time is above 0 since the harness clock begins at
    // 100 s.
    ASSERT_GT(harness.engine.throttle.rpm_rev_limit.last_sent_force, 0);
    ASSERT_GT(harness.engine.throttle.shift_down_howl.started_at, 0);
    ASSERT_TRUE(harness.engine.throttle.accel_g_punch_state.previous_gear);
    harness.enable_only({THROTTLE_PRESSURE});
    harness.step_after(FRAME, frame);
    EXPECT_EQ(harness.engine.throttle.accel_g_punch, TriggerForceState{});
    EXPECT_EQ(harness.engine.throttle.accel_g_punch_state, AccelGPunchTriggerState{});
    EXPECT_EQ(harness.engine.throttle.rpm_rev_limit, TriggerForceState{});
    EXPECT_EQ(harness.engine.throttle.shift_down_howl, ShiftDownHowlState{});
}

// ---- release ---------------------------------------------------------------

TEST(ThrottleRelease, SwitchingOffEveryR2EffectSendsOneZeroEvent)
{
    TriggerEngineHarness harness;
    harness.enable_only({THROTTLE_TRACTION});
    harness.step(throttle_frame(100));
    // The pedal stays at full throttle, so the settings alone end the effect. One event with zero
    // force and no wall lets go of the trigger, the traction state and the specs are emptied, and
    // the frame after that sends nothing because nothing is left to release.
    harness.enable_only({});
    const std::vector<OutputEventPayload> release = harness.step_after(FRAME, throttle_frame(100));
    ASSERT_EQ(event_names(release), std::vector<std::string>{"TRIGGER_THROTTLE"});
    EXPECT_EQ(throttle_force(release), 0);
    EXPECT_EQ(throttle_pulse(release), (ThrottlePulse{0, 0, 0, 0, 0}));
    EXPECT_FALSE(throttle_start_byte(release));
    EXPECT_TRUE(harness.engine.last_trigger_output_specs().empty());
    EXPECT_EQ(harness.engine.throttle.throttle_traction_state, ThrottleTractionState{});
    EXPECT_TRUE(harness.step_after(FRAME, throttle_frame(100)).empty());
}

// In the first case the pedal is at 0, so no force was ever felt and switching off needs no event.
// A started howl counts as live by itself, even when a gain of 0 kept its kick from being felt.
TEST(ThrottleRelease, OnlyALiveChannelIsReleased)
{
    struct Case {
        const char* label;
        std::vector<std::string_view> enabled;
        TelemetryFrame frame;
        std::optional<EffectGainsMap> gains;
        bool released;
    };
    TelemetryFrame downshift = throttle_frame(0);
    downshift.gear = 3;
    const std::vector<Case> cases = {
        {"a force never felt", {THROTTLE_PRESSURE}, throttle_frame(0), std::nullopt, false},
        {"a force felt", {THROTTLE_PRESSURE}, throttle_frame(50), std::nullopt, true},
        {"a howl that has started", {SHIFT_DOWN_HOWL}, downshift, std::nullopt, true},
        {"a howl that has started, faded to nothing", {SHIFT_DOWN_HOWL}, downshift,
         EffectGainsMap{{"Shift Down Howl", 0.0}}, true},
    };
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        harness.gains = entry.gains;
        harness.enable_only({});
        for (const std::string_view name : entry.enabled) {
            harness.effect(name).enabled = true;
        }
        // Each case begins in fourth gear, so the howl cases, whose own frame is in third,
        // downshift on the second step.
        TelemetryFrame fourth = entry.frame;
        fourth.gear = 4;
        harness.step(fourth);
        harness.step_after(FRAME, entry.frame);
        harness.enable_only({});
        const std::vector<OutputEventPayload> events = harness.step_after(FRAME, entry.frame);
        EXPECT_EQ(events.size(), entry.released ? 1U : 0U) << entry.label;
    }
}

// Here the settings stay enabled and the race flag ends the output, with the pedal still at 60 %.
// The whole channel state returns to its default. A second paused frame stays silent, although an
// enabled effect sends every frame while racing.
TEST(ThrottleRelease, PausedStreamReleasesBothTriggersInOrder)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE, THROTTLE_PRESSURE});
    harness.step(throttle_frame(60));
    TelemetryFrame race_off = throttle_frame(60);
    race_off.is_race_on = false;
    const std::vector<OutputEventPayload> release = harness.step_after(FRAME, race_off);
    EXPECT_EQ(event_names(release), (std::vector<std::string>{"TRIGGER_BRAKE", "TRIGGER_THROTTLE"}));
    EXPECT_EQ(harness.engine.throttle, ThrottleChannelState{});
    EXPECT_TRUE(harness.step_after(FRAME, race_off).empty());
}

// ---- Throttle Pressure -----------------------------------------------------

TEST(ThrottlePressure, FollowsTheThrottleNotTheBrake)
{
    const std::vector<std::pair<double, double>> pedal_to_force = {
        {0, 0}, {50, 45}, {100, 89}};  // round(89.25 x pedal)
    for (const auto& [pedal, force] : pedal_to_force) {
        TriggerEngineHarness harness;
        harness.enable_only({THROTTLE_PRESSURE});
        TelemetryFrame frame = throttle_frame(pedal);
        // The brake is fully pressed in every row, so a channel that read the wrong pedal would
        // show force at throttle 0.
        frame.brake = 255.0F;
        EXPECT_EQ(throttle_force(harness.step(frame)), force) << pedal;
        EXPECT_FALSE(throttle_start_byte(harness.engine.last_payloads())) << "pressure places no wall";
    }
}

// One harness serves the whole table, so the rows depend on their order. Pedal 19 is short of the
// start point 20 and gives nothing. Once active, the force is scaled from the release point: pedal
// 17 gives (17 - 16) / (80 - 16) = 1/64 of 255. At 15 the effect lets go, and 18, though above 16,
// stays at 0 because it takes 20 to start again.
TEST(ThrottlePressure, HysteresisAndSoftOnset)
{
    TriggerEngineHarness harness;
    harness.enable_only({THROTTLE_PRESSURE});
    harness.set_detail(THROTTLE_PRESSURE, "start_percent", integer(20));
    harness.set_detail(THROTTLE_PRESSURE, "max_percent", integer(80));
    harness.set_detail(THROTTLE_PRESSURE, "force_percent", integer(100));
    harness.set_detail(THROTTLE_PRESSURE, "smooth_start_ms", integer(100));
    // Frames 20 ms apart with a 100 ms onset: each frame rises by a fifth of
    // the target; a falling target is taken at once.
    const std::vector<std::pair<double, double>> pedal_to_force = {
        {19, 0}, {80, 51}, {80, 102}, {80, 153}, {80, 204}, {80, 255},
        {17, 4},  // still above the release point 16: round(255 / 64)
        {15, 0}, {18, 0}};
    for (const auto& [pedal, force] : pedal_to_force) {
        EXPECT_EQ(throttle_force(harness.step_after(0.02, throttle_frame(pedal))), force) << pedal;
    }
}

// ---- Throttle Resistance - Traction ---------------------------------------

TEST(ThrottleTraction, WithoutSlipTheWallRestsAtTheEndWithTheFloorForce)
{
    struct Case {
        double pedal;
        double force;
        std::optional<double> start;
    };
    // Wall at 100 %: the floor applies from a pedal of 82 % on.
    const std::vector<Case> cases = {{100, 16, 204}, {83, 16, 204}, {81, 0, std::nullopt}, {50, 0, std::nullopt}};
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        traction_only(harness);
        const std::vector<OutputEventPayload> events = harness.step(throttle_frame(entry.pedal));
        EXPECT_EQ(throttle_force(events), entry.force) << entry.pedal;
        // A wall at 100 % is sent as byte 204, not 255. Without force the event carries no start
        // at all.
        EXPECT_EQ(throttle_start_byte(events), entry.start) << entry.pedal;
        // The stored wall does not depend on the pedal reaching it, so it is 100 in each row, also
        // where the event places no wall.
        EXPECT_EQ(harness.engine.throttle.throttle_traction_state.wall_start_percent, 100);
        EXPECT_EQ(harness.engine.last_trigger_output_specs().get(THROTTLE_TRACTION)->wall_start, 100)
            << "the wall is shown even without force";
    }
}

TEST(ThrottleTraction, SpinMovesTheWallForwardThenItGivesWay)
{
    TriggerEngineHarness harness;
    traction_only(harness);
    const TelemetryFrame grip = throttle_frame(100);
    const TelemetryFrame at_threshold = with_rear_slip_ratio(grip, 1.6F);
    struct Step {
        TelemetryFrame frame;
        double wall;
        double force;
    };
    // Full risk aims at 100 - 35 = 65, and each frame covers 0.3 of what is left: 100 - 0.3 x 35 =
    // 89.5, then 89.5 - 0.3 x 24.5 = 82.15, then 82.15 - 0.3 x 17.15 = 77.005. The fourth frame
    // moves the wall on although its force is 0. The way back is slower: 0.12 of 22.995 is about
    // 2.76, so the wall ends near 79.76.
    const std::vector<Step> steps = {
        {grip, 100, 16},
        {at_threshold, 89.5, 89},  // towards 65 by 0.3 of the gap
        {at_threshold, 82.15, 89},
        {with_rear_slip_ratio(grip, 2.2F), 77.005, 0},  // past the slip-off threshold
        {grip, 77.005 + (100 - 77.005) * 0.12, 16},  // back by 0.12 of the gap
    };
    // The wall is kept in the engine's state, so the steps share one harness and each expected
    // position builds on the one before.
    for (const Step& step : steps) {
        const std::vector<OutputEventPayload> events = harness.step_after(FRAME, step.frame);
        EXPECT_NEAR(harness.engine.throttle.throttle_traction_state.wall_start_percent, step.wall, 1e-4);
        EXPECT_NEAR(harness.engine.last_trigger_output_specs().get(THROTTLE_TRACTION)->wall_start, step.wall, 1e-4)
            << "the HUD shows the wall even while it gives way";
        EXPECT_EQ(throttle_force(events), step.force) << step.wall;
        // A start byte goes out only together with force: in the fourth step the event has none,
        // while the state and the specs still hold 77.005.
        const std::optional<double> expected_start =
            step.force > 0 ? std::optional<double>(static_cast<double>(wall_position_percent_to_start_byte(step.wall)))
                           : std::nullopt;
        EXPECT_EQ(throttle_start_byte(events), expected_start) << step.wall;
    }
}

TEST(ThrottleTraction, RiskFollowsTheDrivenWheelsThrottleAndSpeed)
{
    struct Case {
        const char* label;
        std::function<void(TelemetryFrame&)> change;
        double pedal;
        double speed;
        double force;
    };
    // One spinning wheel of a driven axle is enough to raise the risk. Both lambdas have to be
    // declared before the table and outlive it, since some of its entries capture them by
    // reference.
    auto front_spin = [](TelemetryFrame& f) { f.tire_slip_ratio_fl = 1.6F; };
    auto rear_spin = [](TelemetryFrame& f) { f.tire_slip_ratio_rr = 1.6F; };
    // Risk scales the force of 89.25: a half gate gives 44.6, sent as 45, and no risk leaves the
    // floor of 16. A negative slip ratio is ignored, while a negative combined slip counts by its
    // size and gives 49, less than full spin does. Pedal 36 is far short of the wall, so the force
    // in that row comes from the risk and not from the floor.
    const std::vector<Case> cases = {
        {"rear spin, drive train absent", rear_spin, 100, 100, 89},
        {"front spin, drive train absent", front_spin, 100, 100, 16},
        {"front spin, front-wheel drive", [&](TelemetryFrame& f) { front_spin(f); f.drive_train = 0; }, 100, 100, 89},
        {"rear spin, front-wheel drive", [&](TelemetryFrame& f) { rear_spin(f); f.drive_train = 0; }, 100, 100, 16},
        {"rear spin, all-wheel drive", [&](TelemetryFrame& f) { rear_spin(f); f.drive_train = 2; }, 100, 100, 89},
        {"wheels locking count as no spin", [](TelemetryFrame& f) { f.tire_slip_ratio_rl = -3.0F; }, 100, 100, 16},
        {"combined slip alone", [](TelemetryFrame& f) { f.tire_combined_slip_rl = -1.4F; }, 100, 100, 49},
        {"half throttle gate", rear_spin, 36, 100, 45},
        {"half speed gate", rear_spin, 100, 240, 45},
        {"no spin counted past 270 km/h", rear_spin, 100, 270, 16},
    };
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        traction_only(harness);
        TelemetryFrame frame = throttle_frame(entry.pedal, entry.speed);
        entry.change(frame);
        EXPECT_EQ(throttle_force(harness.step(frame)), entry.force) << entry.label;
    }
}

TEST(ThrottleTraction, WallStaysWithinItsLimits)
{
    struct Case {
        std::int64_t minimum;
        std::int64_t strength;
        double wall;
    };
    // At full risk the target is 100 - strength, never before the minimum.
    const std::vector<Case> cases = {{45, 35, 65}, {70, 60, 70}, {20, 60, 40}, {95, 0, 100}, {5, 99, 40}};
    // Strength 60 aims at 100 - 60 = 40, which a minimum of 70 holds at 70 and a minimum of 20
    // lets through. In the last row 100 - 99 = 1 and the minimum is 5, yet the wall stops at 40,
    // so settings beyond the range cannot pull it further.
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        traction_only(harness);
        // Despite its name, `max_percent` acts as the earliest place the wall may take, and
        // `wall_percent` as how far full risk pulls it forward from 100.
        harness.set_detail(THROTTLE_TRACTION, "max_percent", integer(entry.minimum));
        harness.set_detail(THROTTLE_TRACTION, "wall_percent", integer(entry.strength));
        // One frame is enough because a fresh state takes the target at once instead of easing
        // towards it. As a double, 1.6F is a hair above 1.6, so the risk is full and the exact
        // comparison below holds.
        harness.step(with_rear_slip_ratio(throttle_frame(100), 1.6F));
        EXPECT_EQ(harness.engine.throttle.throttle_traction_state.wall_start_percent, entry.wall)
            << entry.minimum << " " << entry.strength;
    }
}

// Three things end a press: the pedal almost up, the car almost standing, and a speed that is not
// a number, which is handled like standing still.
TEST(ThrottleTraction, LiftingOrStoppingForgetsTheWall)
{
    const std::vector<std::pair<double, double>> pedal_and_speed = {{2, 100}, {50, 3.9}, {100, NaN}};
    for (const auto& [pedal, speed] : pedal_and_speed) {
        TriggerEngineHarness harness;
        traction_only(harness);
        // Puts the wall at 65, away from its resting place, so that forgetting it can be seen.
        harness.step(with_rear_slip_ratio(throttle_frame(100), 1.6F));
        const std::vector<OutputEventPayload> events = harness.step_after(FRAME, throttle_frame(pedal, speed));
        EXPECT_EQ(throttle_force(events), 0) << pedal << " " << speed;
        EXPECT_FALSE(throttle_start_byte(events));
        EXPECT_EQ(harness.engine.throttle.throttle_traction_state, ThrottleTractionState{});
        EXPECT_EQ(harness.engine.last_trigger_output_specs().get(THROTTLE_TRACTION)->wall_start, 100);
        // A remembered wall would ease back from 65 and stand at 65 + 0.12 x 35 = 69.2 after this
        // frame, not at 100.
        harness.step_after(FRAME, throttle_frame(100));
        EXPECT_EQ(harness.engine.throttle.throttle_traction_state.wall_start_percent, 100)
            << "the next press starts at the target";
    }
}

TEST(ThrottleTraction, SlipOffThresholdStaysAboveTheSlipThreshold)
{
    struct Case {
        double threshold;
        double slip_off;
        float ratio;
        double force;
    };
    // Each pair of ratios closes in on the slip-off point from both sides. A slip-off of 1.0 lies
    // below the threshold, so the wall would give way before it ever reached full force; it is
    // therefore taken as 1.6 + 0.1 = 1.7.
    const std::vector<Case> cases = {
        {1.6, 2.2, 2.19F, 89},
        {1.6, 2.2, 2.2F, 0},
        {1.6, 1.0, 1.69F, 89},  // raised to 1.7
        {1.6, 1.0, 1.71F, 0},
    };
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        traction_only(harness);
        harness.set_detail(THROTTLE_TRACTION, "slip_threshold", DetailValue{entry.threshold});
        harness.set_detail(THROTTLE_TRACTION, "slip_end_threshold", DetailValue{entry.slip_off});
        EXPECT_EQ(throttle_force(harness.step(with_rear_slip_ratio(throttle_frame(100), entry.ratio))), entry.force)
            << entry.slip_off << " " << entry.ratio;
    }
    // Past the slip-off point the force drops to `slip_drop_low_percent` of 255, here 20 % = 51.
    // The rows above leave that detail at its fallback, which gives 0.
    TriggerEngineHarness dropped;
    traction_only(dropped);
    dropped.set_detail(THROTTLE_TRACTION, "slip_drop_low_percent", integer(20));
    EXPECT_EQ(throttle_force(dropped.step(with_rear_slip_ratio(throttle_frame(100), 3.0F))), 51);
}

TEST(ThrottleTraction, SlipPulsesWarnInsideTheWindow)
{
    struct Case {
        const char* label;
        float ratio;
        const char* style;
        ThrottlePulse pulse;
    };
    // Window from 0.15 to 1.0 of the threshold 1.6; the wall stays at 100 %
    // below 0.88, so a soft pulse starts at zone 9.
    const std::vector<Case> cases = {
        {"below the window", 0.2F, "Soft Pulse", {0, 0, 0, 0, 0}},
        {"soft", 0.8F, "Soft Pulse", {0, 0, 2, 40, 9}},
        {"unknown style is soft", 0.8F, "wave", {0, 0, 2, 40, 9}},
        {"strong", 0.8F, "strong-pulse", {80, 80, 0, 0, 0}},
        {"rumble", 0.8F, " Rumble ", {80, 80, 0, 0, 0}},
        {"at the threshold the window has ended", 1.6F, "Soft Pulse", {0, 0, 0, 0, 0}},
    };
    // In numbers the window runs from 0.15 x 1.6 = 0.24 to 1.6, so 0.2 is too early and 0.8 is
    // inside. Case, outer spaces and the hyphen in "strong-pulse" make no difference to the style.
    // Soft fills the vibration values, while strong and rumble fill the pulse and its rate.
    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        traction_only(harness);
        harness.set_detail(THROTTLE_TRACTION, "slip_pulse_enabled", DetailValue{true});
        harness.set_detail(THROTTLE_TRACTION, "slip_pulse_style", text(entry.style));
        const std::vector<OutputEventPayload> events = harness.step(with_rear_slip_ratio(throttle_frame(100), entry.ratio));
        EXPECT_EQ(throttle_pulse(events), entry.pulse) << entry.label;
        // There is force even below the window, because at full pedal the resting wall gives its
        // floor of 16.
        EXPECT_GT(throttle_force(events), 0) << entry.label << ": the pulse rides on the wall";
    }
}

TEST(ThrottleTraction, SlipPulsesNeedTheirSwitchAndFadeWithTheGain)
{
    TriggerEngineHarness off;
    traction_only(off);
    // A ratio of 0.8 is inside the window, so the zeros are due to the switch, which is off by
    // fallback.
    EXPECT_EQ(throttle_pulse(off.step(with_rear_slip_ratio(throttle_frame(100), 0.8F))),
              (ThrottlePulse{0, 0, 0, 0, 0}));

    TriggerEngineHarness faded;
    traction_only(faded);
    // The switch also takes the text "on". The start zone of 2 set next gives zone 7 where the
    // untouched detail gives 9, so that number is not itself the zone that is sent.
    faded.set_detail(THROTTLE_TRACTION, "slip_pulse_enabled", text("on"));
    faded.set_detail(THROTTLE_TRACTION, "slip_soft_pulse_start_zone", integer(2));
    faded.gains = EffectGainsMap{{"Throttle Resistance - Traction", 0.3}};
    // The gain scales the amplitude only: 2 x 0.3 = 0.6 goes out as 1, while the frequency stays
    // at 40.
    EXPECT_EQ(throttle_pulse(faded.step(with_rear_slip_ratio(throttle_frame(100), 0.8F))),
              (ThrottlePulse{0, 0, 1, 40, 7}));
    EXPECT_EQ(faded.engine.throttle.throttle_traction_state.pulse_output.vibrate_amp, 2) << "stored before gain";
}

TEST(ThrottleTraction, KickStyleSquareWavesTheForce)
{
    TriggerEngineHarness harness;
    traction_only(harness);
    harness.set_detail(THROTTLE_TRACTION, "slip_pulse_enabled", DetailValue{true});
    harness.set_detail(THROTTLE_TRACTION, "slip_pulse_style", text("kick"));
    const TelemetryFrame warning = with_rear_slip_ratio(throttle_frame(100), 0.8F);
    // 12 cycles per second: 35 % of 255 for the first half of each cycle,
    // 10 % for the second.
    const std::vector<std::pair<double, double>> time_to_force = {
        {100.0, 89}, {100.03, 89}, {100.05, 26}, {100.08, 26}, {100.0 + 1.0 / 12.0 + 0.01, 89}};
    // A cycle lasts 1/12 = 0.0833 s and its first half 0.0417 s, so 0.03 is strong, 0.05 and 0.08
    // are weak, and 0.0933 is strong again. The start at 100 s is a whole number of cycles, 1200,
    // so a cycle begins there. The two levels are 89.25 and 25.5, sent as 89 and 26.
    for (const auto& [seconds, force] : time_to_force) {
        // The time is set outright rather than added up, so each row names its own place in the
        // cycle.
        harness.clock.set_seconds(seconds);
        const std::vector<OutputEventPayload> events = harness.step(warning);
        EXPECT_EQ(throttle_force(events), force) << seconds;
        // A kick is felt through the changing force itself, so the event's pulse values stay at 0.
        EXPECT_EQ(throttle_pulse(events), (ThrottlePulse{0, 0, 0, 0, 0}));
    }
}

TEST(ThrottleTraction, KickWordsAreReadAsWritten)
{
    struct Case {
        const char* style;
        TriggerPulseStyle expected;
    };
    // For the kick, a space or a single underscore between the words is accepted, but a hyphen or
    // a doubled underscore is not, and such text falls back to soft like an unknown word. Empty
    // text is soft as well.
    const std::vector<Case> cases = {
        {"kick", TriggerPulseStyle::PULSE_KICK},
        {" KICK ", TriggerPulseStyle::PULSE_KICK},
        {"pulse_kick", TriggerPulseStyle::PULSE_KICK},
        {"Pulse Kick", TriggerPulseStyle::PULSE_KICK},
        {"pulse-kick", TriggerPulseStyle::SOFT_PULSE},
        {"pulse__kick", TriggerPulseStyle::SOFT_PULSE},
        {"Strong_Pulse", TriggerPulseStyle::STRONG_PULSE},
        {"strong", TriggerPulseStyle::STRONG_PULSE},
        {"", TriggerPulseStyle::SOFT_PULSE},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(traction_slip_pulse_style(entry.style), entry.expected) << "'" << entry.style << "'";
    }
    // Holds the two readers apart: sharing one between the triggers would change what a stored
    // "pulse-kick" does on one of them.
    EXPECT_EQ(brake_slip_pulse_style("pulse-kick"), TriggerPulseStyle::PULSE_KICK) << "the brake reads it loosely";
}

// ---- bad input -------------------------------------------------------------

TEST(ThrottleBadInput, BrokenDetailsTakeTheirFallbacks)
{
    TriggerEngineHarness harness;
    traction_only(harness);
    // `smooth_start_ms` is left out of this list: it has to stay 0 for the force to go from 16 to
    // 89 within one frame below.
    for (const char* key : {"force_percent", "max_percent", "wall_percent", "slip_threshold", "slip_end_threshold",
                            "slip_drop_low_percent", "slip_pulse_start_percent", "slip_pulse_end_percent"}) {
        harness.set_detail(THROTTLE_TRACTION, key, text("x"));
    }
    harness.set_detail(THROTTLE_TRACTION, "slip_pulse_enabled", DetailValue{NaN});
    harness.set_detail(THROTTLE_TRACTION, "slip_pulse_style", integer(7));
    const TelemetryFrame grip = throttle_frame(100);
    EXPECT_EQ(throttle_force(harness.step(grip)), 16);
    EXPECT_EQ(throttle_force(harness.step_after(FRAME, with_rear_slip_ratio(grip, 1.6F))), 89);
    // 100 - 0.3 x 35 = 89.5, the same position as with untouched details, so the broken threshold,
    // minimum and strength did not shift the target of 65.
    EXPECT_NEAR(harness.engine.throttle.throttle_traction_state.wall_start_percent, 89.5, 1e-9);
    EXPECT_EQ(throttle_pulse(harness.engine.last_payloads()), (ThrottlePulse{0, 0, 0, 0, 0}));
}

// A ratio of 1.65 tells the two limits apart: it is past the threshold of 1.6, so the force is
// full, and short of 1.7, so the wall still holds. The force percent of 1e300 ends at 100 %, which
// is 255.
TEST(ThrottleBadInput, OutOfRangeDetailsAreClamped)
{
    TriggerEngineHarness harness;
    traction_only(harness);
    harness.set_detail(THROTTLE_TRACTION, "force_percent", DetailValue{1e300});
    harness.set_detail(THROTTLE_TRACTION, "slip_threshold", DetailValue{-INF});
    harness.set_detail(THROTTLE_TRACTION, "slip_end_threshold", DetailValue{0.0});
    // Threshold falls back to 1.6 (infinite), slip-off clamps to 0.1, then is
    // raised to 1.7.
    EXPECT_EQ(throttle_force(harness.step(with_rear_slip_ratio(throttle_frame(100), 1.65F))), 255);
    EXPECT_EQ(throttle_force(harness.step_after(FRAME, with_rear_slip_ratio(throttle_frame(100), 1.7F))), 0);
}

TEST(ThrottleBadInput, NonFiniteFramesKeepEveryEventFinite)
{
    const std::vector<std::function<void(TelemetryFrame&)>> breakages = {
        [](TelemetryFrame& f) { f.throttle = static_cast<float>(NaN); },
        [](TelemetryFrame& f) { f.throttle = static_cast<float>(INF); f.rpm = static_cast<float>(INF); },
        [](TelemetryFrame& f) { f.throttle = -50.0F; f.speed = static_cast<float>(-INF); },
        [](TelemetryFrame& f) { f.speed = static_cast<float>(INF); f.max_rpm = static_cast<float>(NaN); },
        [](TelemetryFrame& f) { f.tire_slip_ratio_rl = static_cast<float>(INF); f.tire_combined_slip_rr = static_cast<float>(-INF); },
        [](TelemetryFrame& f) { f.tire_slip_ratio_rr = static_cast<float>(NaN); f.accel_z = static_cast<float>(INF); },
        [](TelemetryFrame& f) { f.gear = std::numeric_limits<std::int64_t>::max(); f.rpm = -1e30F; },
        [](TelemetryFrame& f) { f.gear = std::numeric_limits<std::int64_t>::min(); f.max_rpm = -5.0F; },
        [](TelemetryFrame& f) { f.drive_train = -7; f.speed = 1e30F; },
        [](TelemetryFrame& f) { f = TelemetryFrame{}; f.parsed = true; },  // every field absent
    };
    // One harness runs through all the rows, so a broken number kept in the engine's state would
    // surface in a later frame. Rows 6 and 7, counted from 0, set the gear to the largest and then
    // the smallest 64-bit integer, and the difference between those does not fit in 64 bits.
    TriggerEngineHarness harness;
    harness.enable_only({THROTTLE_PRESSURE, THROTTLE_TRACTION, ACCEL_G_PUNCH, RPM_REV_LIMIT, SHIFT_DOWN_HOWL});
    harness.set_detail(THROTTLE_TRACTION, "slip_pulse_enabled", DetailValue{true});
    harness.engine.update_trigger_input(NaN, INF, -INF);
    for (std::size_t index = 0; index < breakages.size(); ++index) {
        TelemetryFrame frame = with_rear_slip_ratio(at_the_limiter(), 0.8F);
        // The gears run 1, 2, 3, 4 and start over, so row 4 drops from fourth to first. The
        // breakage is applied afterwards, so that it can overwrite the gear, the revs or the slip
        // set here.
        frame.gear = static_cast<std::int64_t>(index % 4) + 1;
        breakages[index](frame);
        const std::vector<OutputEventPayload> events = harness.step_after(FRAME, frame);
        EXPECT_FALSE(test::any_non_finite_text(events)) << "#" << index;
        const double force = throttle_force(events);
        // This also fails for NaN, which compares false, and for the -1 that `throttle_force`
        // returns without exactly one event.
        EXPECT_TRUE(force >= 0 && force <= 255) << "#" << index;
        // Clamping the sum could hide a bad number from one effect, so each effect's spec is
        // checked by itself.
        for (const auto& [name, spec] : harness.engine.last_trigger_output_specs()) {
            EXPECT_TRUE(std::isfinite(spec.force) && std::isfinite(spec.wall_start) && std::isfinite(spec.vibrate_freq))
                << name << " #" << index;
        }
    }
}

TEST(ThrottleBadInput, TriggerReadingsDoNotReachTheThrottleChannel)
{
    // Both harnesses get the same frames at the same clock times and differ only in the readings
    // given to `stale`. The events are compared whole, which works because the two wall clocks
    // start at the same value and are not moved here.
    TriggerEngineHarness reference;
    reference.enable_only({THROTTLE_PRESSURE, THROTTLE_TRACTION});
    TriggerEngineHarness stale;
    stale.enable_only({THROTTLE_PRESSURE, THROTTLE_TRACTION});
    stale.engine.update_trigger_input(-20, 400, 0);
    for (const double pedal : {0.0, 40.0, 100.0}) {
        // The compiler may evaluate the two steps in either order; the result is the same because
        // the harnesses share neither clock nor engine.
        EXPECT_EQ(stale.step_after(FRAME, throttle_frame(pedal)), reference.step_after(FRAME, throttle_frame(pedal)))
            << pedal;
    }
}

}  // namespace
}  // namespace orv
