/*
 * Checks the drift fade from the bottom up: cleaning telemetry into readings, turning those into
 * slip, balance and rotation signals, combining them into a score, smoothing it, timing drift mode
 * and the fade, and writing gains per effect. The lower parts are called directly with hand-picked
 * numbers, while the last section plays whole frame sequences through the engine on a manual
 * clock. Both the score calculator and the engine keep state from call to call, so the order and
 * number of updates is part of what each test checks. Expected numbers are tied to the rules'
 * constants, so changing a threshold or weight means reworking them here.
 */
#include "common/clock.h"
#include "common/numeric.h"
#include "engines/drift/drift_fade_gains.h"
#include "engines/drift/drift_frame_readings.h"
#include "engines/drift/drift_mode_tracker.h"
#include "engines/drift/drift_rumble_fade_engine.h"
#include "engines/drift/drift_score.h"
#include "engines/drift/drift_signals.h"
#include "engines/drift/drift_smoothing.h"
#include "engines/drift_test_frames.h"
#include "engines/frame_sequence.h"
#include "settings_model/effect_setting.h"
#include "support/numeric_edges.h"
#include "telemetry/telemetry_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orv {
namespace {

using test::make_full_drift;

using test::FLOAT_INF;
using test::FLOAT_NAN;
using test::FRAME_PERIOD_SECONDS;
using test::FrameSequence;
using test::INF;
using test::NaN;

// ---------------------------------------------------------------------------
// Frames

// The same car driving straight at 90 km/h with all four tyres gripping.
void make_straight_cruise(TelemetryFrame& frame)
{
    frame.speed = 90.0F;
    frame.tire_slip_angle_fl = 0.0F;
    frame.tire_slip_angle_fr = 0.0F;
    frame.tire_slip_angle_rl = 0.0F;
    frame.tire_slip_angle_rr = 0.0F;
    frame.tire_combined_slip_fl = 0.05F;
    frame.tire_combined_slip_fr = 0.05F;
    frame.tire_combined_slip_rl = 0.05F;
    frame.tire_combined_slip_rr = 0.05F;
    // Only the rear slip ratios are set. The ratio signal reads the driven pair, and that is the
    // rear one unless the drive train is 0.
    frame.tire_slip_ratio_rl = 0.02F;
    frame.tire_slip_ratio_rr = 0.02F;
    frame.wheel_rotation_speed_fl = 40.0F;
    frame.wheel_rotation_speed_fr = 40.0F;
    frame.wheel_rotation_speed_rl = 40.0F;
    frame.wheel_rotation_speed_rr = 40.0F;
    frame.angular_velocity_y = 0.0F;
    frame.accel_x = 0.0F;
    frame.steer = 0.0F;
    frame.throttle = 80.0F;
}

// A straight-line launch: full throttle, rear wheels spinning hard, no slip
// angle, no yaw.
void make_straight_launch(TelemetryFrame& frame)
{
    // Starting from the cruise keeps slip angles, yaw, lateral acceleration and steering at zero,
    // so what remains is wheelspin without any rotation, the case the score cap is for.
    make_straight_cruise(frame);
    frame.speed = 40.0F;
    frame.throttle = 255.0F;
    frame.tire_combined_slip_rl = 3.0F;
    frame.tire_combined_slip_rr = 3.0F;
    frame.tire_slip_ratio_rl = 3.0F;
    frame.tire_slip_ratio_rr = 3.0F;
    // The rear turns at 90 against 40 in front, a ratio of 2.25, well past the 1.55 that already
    // opens the over-rotation gate fully.
    frame.wheel_rotation_speed_rl = 90.0F;
    frame.wheel_rotation_speed_rr = 90.0F;
}

// Builds a frame the engine will act on: an unparsed frame, or one with the race flag false, makes
// it reset instead of scoring. The shape function runs last, so it can overwrite anything set
// here.
TelemetryFrame live_frame(void (*shape)(TelemetryFrame&))
{
    TelemetryFrame frame;
    frame.parsed = true;
    frame.is_race_on = true;
    shape(frame);
    return frame;
}

// With no details given, every fade level and the strictness take their fallback values,
// strictness being 5. That is where the 1.95 s fade delay expected by the engine tests comes from.
EffectSetting drift_setting(DetailsMap details = {})
{
    return EffectSetting{.value = 7, .enabled = true, .details = std::move(details)};
}

// The gains written when no detail overrides them. A gain is a level from 0 to 10 divided by ten,
// so these are the levels 2, 0, 0, 3 and 8. A gain of 0 silences the effect and 1 leaves it at
// full strength.
const EffectGainsMap DEFAULT_GAINS{
    {"Wheelspin Buzz", 0.2},
    {"Throttle Pressure", 0.0},
    {"Throttle Resistance - Traction", 0.0},
    {"Acceleration G Punch", 0.3},
    {"RPM Rev Limit", 0.8},
};

// ---------------------------------------------------------------------------
// Frame readings and signals

TEST(DriftFrameReadings, NonFiniteAndAbsentFieldsReadAsZero)
{
    // Brake and the other fields not set here stay absent, which must read the same as a
    // non-finite value. An infinite throttle becomes 0 and not full throttle, so a broken field
    // can't push the score up.
    TelemetryFrame frame;
    frame.speed = FLOAT_NAN;
    frame.throttle = FLOAT_INF;
    frame.accel_x = -FLOAT_INF;
    frame.tire_slip_angle_rl = FLOAT_NAN;
    // Yaw rate and steering are read as magnitudes, and steering is also scaled: -127 becomes 127
    // / 127 = 1.0. Later stages therefore can't tell left from right by these two readings.
    frame.angular_velocity_y = -1.5F;
    frame.steer = -127.0F;

    const DriftFrameReadings readings = read_drift_frame(frame);
    EXPECT_EQ(readings.speed_kmh, 0.0);
    EXPECT_EQ(readings.throttle, 0.0);
    EXPECT_EQ(readings.brake, 0.0);
    EXPECT_EQ(readings.lateral_g, 0.0);
    EXPECT_EQ(readings.slip_angle.rear_left, 0.0);
    EXPECT_DOUBLE_EQ(readings.yaw_rate, 1.5);
    EXPECT_DOUBLE_EQ(readings.steer, 1.0);
}

// A missing drive train counts as not front-driven, so the rear wheels are taken as the driven
// pair. The -1 in the message only makes an absent value printable.
TEST(DriftFrameReadings, OnlyDriveTrainZeroDrivesTheFrontWheels)
{
    struct Case {
        std::optional<std::int64_t> drive_train;
        bool front_wheel_drive;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{std::nullopt, false}}) {
        TelemetryFrame frame;
        frame.drive_train = c.drive_train;
        EXPECT_EQ(read_drift_frame(frame).front_wheel_drive, c.front_wheel_drive)
            << "drive_train " << c.drive_train.value_or(-1);
    }
}

TEST(DriftSignals, HudSlipAngleIsTheNegatedMeanOutsideItsDeadBands)
{
    struct Case {
        double speed_kmh;
        WheelValues angles;
        double expected;
    };
    const std::vector<Case> cases = {
        {2.9, {1.0, 1.0, 1.0, 1.0}, 0.0},         // too slow to mean anything
        {3.0, {0.5, 0.5, 0.5, 0.5}, -0.5},        // from 3 km/h on
        {50.0, {-0.2, -0.2, -0.6, -0.2}, 0.3},    // signed mean, negated
        {50.0, {0.02, 0.02, 0.02, 0.02}, 0.0},    // dead band below 0.025
        {50.0, {1.0, -1.0, 1.0, -1.0}, 0.0},      // opposite angles cancel
    };
    for (const Case& c : cases) {
        DriftFrameReadings readings;
        readings.speed_kmh = c.speed_kmh;
        readings.slip_angle = c.angles;
        EXPECT_NEAR(hud_slip_angle(readings), c.expected, 1e-12) << "speed " << c.speed_kmh;
    }
}

// The two signals treat signs differently. The slip ratio takes the larger signed value and never
// goes below 0, so the rear pair -2.0 and 1.7 gives 1.7. Combined slip takes the larger magnitude,
// so -2.5 and 0.1 give 2.5.
TEST(DriftSignals, DrivenSlipComesFromTheDrivenPairOnly)
{
    DriftFrameReadings readings;
    readings.slip_ratio = {.front_left = 0.4, .front_right = 0.9, .rear_left = -2.0, .rear_right = 1.7};
    readings.combined_slip = {.front_left = -1.2, .front_right = 0.3, .rear_left = -2.5, .rear_right = 0.1};

    readings.front_wheel_drive = true;
    EXPECT_DOUBLE_EQ(driven_slip_ratio(readings), 0.9);
    EXPECT_DOUBLE_EQ(driven_combined_slip(readings), 1.2);

    readings.front_wheel_drive = false;
    EXPECT_DOUBLE_EQ(driven_slip_ratio(readings), 1.7);
    EXPECT_DOUBLE_EQ(driven_combined_slip(readings), 2.5);

    // Wheels locking (negative ratios) are not wheelspin.
    readings.slip_ratio = {.front_left = 0.0, .front_right = 0.0, .rear_left = -0.8, .rear_right = -0.3};
    EXPECT_EQ(driven_slip_ratio(readings), 0.0);
}

// The gate follows the ratio of driven to undriven wheel speed: 31 / 20 = 1.55 opens it fully and
// equal speeds leave it at 0. When the undriven pair barely turns, the ratio would blow up, so the
// gate reports 0 instead, even with the driven wheels at 50.
TEST(DriftSignals, WheelOverRotationComparesDrivenToUndrivenSpeed)
{
    struct Case {
        const char* name;
        bool front_wheel_drive;
        WheelValues speeds;
        double expected;
    };
    const std::vector<Case> cases = {
        {"same speed", false, {30.0, 30.0, 30.0, 30.0}, 0.0},
        {"rear 1.55x front", false, {20.0, 20.0, 31.0, 31.0}, 1.0},
        {"reversing uses magnitudes", false, {-20.0, -20.0, -31.0, -31.0}, 1.0},
        {"front-drive compares front to rear", true, {31.0, 31.0, 20.0, 20.0}, 1.0},
        {"front-drive ignores spinning rear", true, {20.0, 20.0, 31.0, 31.0}, 0.0},
        {"undriven pair still: no ratio", false, {0.05, 0.05, 50.0, 50.0}, 0.0},
    };
    for (const Case& c : cases) {
        DriftFrameReadings readings;
        readings.front_wheel_drive = c.front_wheel_drive;
        readings.wheel_rotation = c.speeds;
        EXPECT_NEAR(wheel_over_rotation_gate(readings), c.expected, 1e-12) << c.name;
    }
}

TEST(DriftSignals, BalanceIsPositiveForOversteerAndNegativeForUndersteer)
{
    DriftFrameReadings readings;
    readings.speed_kmh = 90.0;

    // The left and right angles have opposite signs on purpose. Signed means would be 0 on both
    // axles and give no balance at all, so a result of 1.0 shows that magnitudes are compared.
    readings.slip_angle = {.front_left = 0.1, .front_right = -0.1, .rear_left = -1.0, .rear_right = 1.0};
    EXPECT_DOUBLE_EQ(oversteer_balance(readings).balance, 1.0);

    readings.slip_angle = {.front_left = 1.0, .front_right = 1.0, .rear_left = 0.1, .rear_right = 0.1};
    EXPECT_DOUBLE_EQ(oversteer_balance(readings).balance, -1.0);

    // Equal slip front and rear is a slide without a bias, so the balance is exactly 0 however
    // large the angles are.
    readings.slip_angle = {.front_left = 0.5, .front_right = 0.5, .rear_left = 0.5, .rear_right = 0.5};
    EXPECT_EQ(oversteer_balance(readings).balance, 0.0);
}

TEST(DriftSignals, GripLossNeedsSlipAndIsWeightedByLoad)
{
    DriftFrameReadings readings;
    // One wheel alone, with a negative value, is enough to reach full slip, so the largest
    // magnitude decides and not a mean over the wheels.
    readings.combined_slip = {.front_left = 0.0, .front_right = 0.0, .rear_left = -3.0, .rear_right = 0.0};
    // No pedal and no cornering: only the unloaded share counts.
    EXPECT_NEAR(oversteer_balance(readings).grip_loss, 0.35, 1e-12);
    // Full throttle raises the load share to its maximum: the weight goes from 0.35 to 1.0, and
    // the slip itself is unchanged.
    readings.throttle = 1.0;
    EXPECT_NEAR(oversteer_balance(readings).grip_loss, 1.0, 1e-12);
    // Below the slip window nothing is lost, however loaded.
    readings.combined_slip.rear_left = 0.9;
    EXPECT_EQ(oversteer_balance(readings).grip_loss, 0.0);
}

// Each case is led by a different branch of the oversteer signal. Expected
// values worked out independently from the rules.
TEST(DriftSignals, OversteerSignalMatchesWorkedValues)
{
    struct Case {
        const char* name;
        WheelValues slip_angle;
        double combined_slip;  // all four wheels
        double yaw_rate;
        double lateral_g;
        double throttle;
        double steer;
        double expected_balance;
        double expected_grip_loss;
        double expected_signal;
    };
    // Equal slip angles front and rear force the balance to 0, so only the rear bias case has one.
    // A combined slip of 0.2 lies below the slip window and forces the grip loss to 0, so only the
    // last case, at 2.0 with full throttle, has that.
    const std::vector<Case> cases = {
        {"body slip from cornering load", {0.5, 0.5, 0.5, 0.5}, 0.2, 0.0, 0.8, 0.0, 0.0, 0.0, 0.0,
            0.065472932044925},
        {"rotation with steering", {0.4, 0.4, 0.4, 0.4}, 0.2, 0.6, 0.5, 0.0, 0.2, 0.0, 0.0, 0.055249308660702},
        {"rear bias", {0.1, 0.1, 0.5, 0.5}, 0.2, 0.0, 0.0, 0.0, 0.0, 0.415412021728395, 0.0, 0.221706847660894},
        {"body slip from grip loss", {0.35, 0.35, 0.35, 0.35}, 2.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.673213922247100,
            0.021962786333076},
    };
    for (const Case& c : cases) {
        DriftFrameReadings readings;
        readings.speed_kmh = 60.0;
        readings.slip_angle = c.slip_angle;
        readings.combined_slip = {c.combined_slip, c.combined_slip, c.combined_slip, c.combined_slip};
        readings.yaw_rate = c.yaw_rate;
        readings.lateral_g = c.lateral_g;
        readings.throttle = c.throttle;
        readings.steer = c.steer;
        // The signal takes the balance as an argument instead of working it out again. Checking
        // balance and grip loss first tells a fault in the inputs apart from a fault in the
        // signal's own rules.
        const OversteerBalance balance = oversteer_balance(readings);
        EXPECT_NEAR(balance.balance, c.expected_balance, 1e-12) << c.name;
        EXPECT_NEAR(balance.grip_loss, c.expected_grip_loss, 1e-12) << c.name;
        EXPECT_NEAR(drift_oversteer_signal(readings, balance), c.expected_signal, 1e-12) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Smoothing

TEST(DriftSmoothing, ScoreStep)
{
    struct Case {
        const char* name;
        double previous;
        double target;
        double elapsed;
        double expected;
    };
    // Rising and falling follow different rules. A rise closes a share of the gap to the target,
    // and that share depends on the elapsed time. A fall is a straight line at 0.28 per second, so
    // 0.1 s takes 1.0 to 0.972. Elapsed time is cut at 0.2 s, which limits a single fall to 0.056,
    // and the result is never taken below the target.
    const std::vector<Case> cases = {
        {"first update rises by 0.55", 0.0, 1.0, 0.0, 0.55},
        {"60 Hz frame rises by half", 0.0, 1.0, 1.0 / 60.0, 0.5},
        {"rise factor capped at 0.85", 0.0, 1.0, 0.2, 0.85},
        {"long gap counts as 0.2 s", 0.0, 1.0, 30.0, 0.85},
        {"negative gap counts as none", 0.0, 1.0, -1.0, 0.55},
        {"NaN gap counts as none", 0.0, 1.0, NaN, 0.55},
        {"decays 0.28 per second", 1.0, 0.0, 0.1, 0.972},
        {"decay capped at 0.2 s", 1.0, 0.0, 5.0, 0.944},
        {"no gap still decays half a frame", 1.0, 0.0, 0.0, 1.0 - 0.28 / 120.0},
        {"never falls below the target", 1.0, 0.99, 0.2, 0.99},
        {"snaps to 0 near 0", 0.04, 0.0, 0.1, 0.0},
        {"no snap while the target is not near 0", 0.04, 0.03, 0.1, 0.03},
        {"NaN target counts as 0", 0.5, NaN, 0.1, 0.472},
        {"infinite target counts as 1", 0.0, INF, 0.0, 0.55},
        {"NaN previous counts as 0", NaN, 1.0, 0.0, 0.55},
        {"previous above 1 is clamped", 5.0, 1.0, 0.1, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(smooth_drift_score(c.previous, c.target, c.elapsed), c.expected, 1e-12) << c.name;
    }
}

// No time is passed in, so the step counts per call and a higher frame rate moves the component
// faster. From 0.04 towards 0.03 it falls by 0.16 * 0.01 to 0.0384. Towards 0 it would reach
// 0.0336, which is close enough to be set to 0.
TEST(DriftSmoothing, OversteerStep)
{
    struct Case {
        const char* name;
        double previous;
        double target;
        double expected;
    };
    const std::vector<Case> cases = {
        {"rises by 0.34 of the gap", 0.0, 1.0, 0.34},
        {"falls by 0.16 of the gap", 1.0, 0.0, 0.84},
        {"snaps to 0 near 0", 0.04, 0.0, 0.0},
        {"no snap while the target is not near 0", 0.04, 0.03, 0.0384},
        {"NaN target counts as 0", 1.0, NaN, 0.84},
        {"target above 1 is clamped", 0.0, 7.0, 0.34},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(smooth_oversteer_component(c.previous, c.target), c.expected, 1e-12) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Instantaneous score

TEST(DriftScore, FullDriftScoresNearOne)
{
    DriftScoreCalculator calculator;
    const TelemetryFrame frame = live_frame(make_full_drift);
    double score = 0.0;
    // One call isn't enough, because the calculator smooths its oversteer component by 0.34 of the
    // gap per call. After 30 calls the part still missing is 0.66 to the power of 30, a few
    // millionths of the starting gap.
    for (int i = 0; i < 30; ++i) {
        score = calculator.compute(frame);
    }
    EXPECT_GT(score, 0.95);
    EXPECT_LE(score, 1.0);
    EXPECT_GT(calculator.oversteer_component(), 0.8);
}

// Part-way drifts, where no gate saturates, so every weight of the score
// shows in the result. Expected values worked out independently from the
// rules, three frames in a row (the oversteer component builds up).
TEST(DriftScore, PartialDriftsMatchWorkedValues)
{
    // Values are in raw telemetry units, before any scaling: steering runs to 127, throttle to
    // 255, and drive train 0 means front-driven. The signs of yaw and steering vary between cases
    // although only their magnitudes are read.
    struct Frame {
        float speed;
        WheelValues slip_angle;
        WheelValues combined_slip;
        WheelValues slip_ratio;
        WheelValues wheel_rotation;
        float yaw_rate;
        float accel_x;
        float throttle;
        float steer;
        std::int64_t drive_train;
    };
    struct Expected {
        double score;
        double oversteer_component;
    };
    struct Case {
        const char* name;
        Frame frame;
        std::vector<Expected> expected;
    };
    // In the last case the oversteer component climbs towards 0.7: 0.34 * 0.7 = 0.238, then 0.238
    // + 0.34 * 0.462 = 0.39508, then 0.4987528. The score stays at 0.4264 in all three frames, so
    // a growing component does not by itself raise the score.
    const std::vector<Case> cases = {
        {"rear-drive power slide at 48 km/h",
            {48.0F, {0.15, 0.1, 0.55, 0.5}, {0.5, 0.6, 1.5, 1.4}, {0.01, 0.0, 1.4, 1.3}, {30, 30, 38, 37}, 0.7F,
                6.0F, 150.0F, -40.0F, 1},
            {{0.253989354529094, 0.053634735953037}, {0.259121720046513, 0.089033661682041},
                {0.262509081288009, 0.112396952663184}}},
        {"front-drive understeer with front wheelspin",
            {70.0F, {0.6, 0.5, 0.1, 0.1}, {1.4, 1.3, 0.3, 0.2}, {0.8, 1.2, 0.0, 0.0}, {42, 41, 30, 30}, 0.5F, 7.0F,
                90.0F, 40.0F, 0},
            {{0.214466788073899, 0.029490442468270}, {0.217580978798548, 0.048954134497328},
                {0.219636344676817, 0.061800171236507}}},
        {"coasting slide at 120 km/h, turning left",
            {120.0F, {-0.3, -0.3, -0.9, -0.8}, {1.0, 1.0, 1.8, 1.9}, {0.0, 0.0, 0.2, 0.1}, {50, 50, 52, 52}, -0.9F,
                -8.0F, 0.0F, 20.0F, 2},
            {{0.406151211290081, 0.200353402480574}, {0.427308530592030, 0.332586648117753},
                {0.441272361331316, 0.419860590238292}}},
        {"yawing body slip without grip loss or wheelspin",
            {80.0F, {1.0, 1.0, 1.0, 1.0}, {0.3, 0.3, 0.3, 0.3}, {0.0, 0.0, 0.0, 0.0}, {40, 40, 40, 40}, 1.1F, 0.0F,
                0.0F, 0.0F, 1},
            {{0.4264, 0.238}, {0.4264, 0.39508}, {0.4264, 0.4987528}}},
    };
    auto as_float = [](double value) { return static_cast<float>(value); };
    for (const Case& c : cases) {
        TelemetryFrame frame;
        frame.parsed = true;
        frame.speed = c.frame.speed;
        frame.tire_slip_angle_fl = as_float(c.frame.slip_angle.front_left);
        frame.tire_slip_angle_fr = as_float(c.frame.slip_angle.front_right);
        frame.tire_slip_angle_rl = as_float(c.frame.slip_angle.rear_left);
        frame.tire_slip_angle_rr = as_float(c.frame.slip_angle.rear_right);
        frame.tire_combined_slip_fl = as_float(c.frame.combined_slip.front_left);
        frame.tire_combined_slip_fr = as_float(c.frame.combined_slip.front_right);
        frame.tire_combined_slip_rl = as_float(c.frame.combined_slip.rear_left);
        frame.tire_combined_slip_rr = as_float(c.frame.combined_slip.rear_right);
        frame.tire_slip_ratio_fl = as_float(c.frame.slip_ratio.front_left);
        frame.tire_slip_ratio_fr = as_float(c.frame.slip_ratio.front_right);
        frame.tire_slip_ratio_rl = as_float(c.frame.slip_ratio.rear_left);
        frame.tire_slip_ratio_rr = as_float(c.frame.slip_ratio.rear_right);
        frame.wheel_rotation_speed_fl = as_float(c.frame.wheel_rotation.front_left);
        frame.wheel_rotation_speed_fr = as_float(c.frame.wheel_rotation.front_right);
        frame.wheel_rotation_speed_rl = as_float(c.frame.wheel_rotation.rear_left);
        frame.wheel_rotation_speed_rr = as_float(c.frame.wheel_rotation.rear_right);
        frame.angular_velocity_y = c.frame.yaw_rate;
        frame.accel_x = c.frame.accel_x;
        frame.throttle = c.frame.throttle;
        frame.steer = c.frame.steer;
        frame.drive_train = c.frame.drive_train;

        // Each case needs its own calculator. A component left over from the case before would
        // shift the first frame's values and every frame after it.
        DriftScoreCalculator calculator;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // The compute call advances the smoothing, and the next check reads the component it
            // left behind. Swapping the two checks, or calling compute once more for a message,
            // would shift the expected values by a frame.
            EXPECT_NEAR(calculator.compute(frame), c.expected[i].score, 1e-9) << c.name << ", frame " << i;
            EXPECT_NEAR(calculator.oversteer_component(), c.expected[i].oversteer_component, 1e-9)
                << c.name << ", frame " << i;
        }
    }
}

TEST(DriftScore, NothingBelowEighteenKmhAndTheOversteerComponentIsCleared)
{
    DriftScoreCalculator calculator;
    TelemetryFrame frame = live_frame(make_full_drift);
    // Ten frames of drift build up a component first. Without them, the zero checked below could
    // simply be the starting value.
    for (int i = 0; i < 10; ++i) {
        calculator.compute(frame);
    }
    ASSERT_GT(calculator.oversteer_component(), 0.0);

    // The limit itself counts as too slow, so 18.0 already scores 0. It comes first and clears the
    // component, and the lower speeds then show that a full drift shape can't build it up again.
    for (const float speed : {18.0F, 17.9F, 5.0F, 0.0F}) {
        frame.speed = speed;
        EXPECT_EQ(calculator.compute(frame), 0.0) << speed;
        EXPECT_EQ(calculator.oversteer_component(), 0.0) << speed;
    }
}

TEST(DriftScore, StraightLineLaunchIsCappedBelowDriftModeEntry)
{
    const TelemetryFrame frame = live_frame(make_straight_launch);
    DriftScoreCalculator calculator;
    // At 40 km/h the fraction is 22 / 37 = 0.595, and the smooth step of that is about 0.64. The
    // cap is applied before the speed gate, so the launch scores the cap times 0.64.
    const double speed_gate = smoothstep(18.0, 55.0, 40.0);
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(calculator.compute(frame), DriftScoreCalculator::NO_ROTATION_SCORE_CAP * speed_gate, 1e-12);
    }

    // Even at full speed gate the cap keeps it under the entry score.
    TelemetryFrame fast = frame;
    // 120 km/h is beyond the 55 at which the gate is fully open, so here the score is the cap
    // itself.
    fast.speed = 120.0F;
    EXPECT_NEAR(calculator.compute(fast), DriftScoreCalculator::NO_ROTATION_SCORE_CAP, 1e-12);
    // This relation is what keeps wheelspin in a straight line out of drift mode. Raising the cap
    // or lowering the entry score past each other would let a launch start the fade.
    EXPECT_LT(DriftScoreCalculator::NO_ROTATION_SCORE_CAP, DRIFT_MODE_ENTER_SCORE);
}

TEST(DriftScore, HostileTelemetryStaysFiniteAndInRange)
{
    struct Case {
        const char* name;
        float value;
    };
    // Finite extremes matter as much as NaN and infinity, because sums, products or ratios of them
    // can overflow later on.
    const float huge = std::numeric_limits<float>::max();
    for (const Case& c : {Case{"NaN", FLOAT_NAN}, Case{"+inf", FLOAT_INF}, Case{"-inf", -FLOAT_INF},
             Case{"max float", huge}, Case{"lowest float", -huge}, Case{"denormal", 1e-40F}}) {
        TelemetryFrame frame = live_frame(make_full_drift);
        // Walking the field table fills every float field, including ones added later, without
        // naming them here. Fields of another type give a null member pointer and keep their drift
        // values.
        for (const TelemetryFieldDescriptor& field : telemetry_frame_fields()) {
            if (const auto* member = std::get_if<TelemetryFloatMember>(&field.member)) {
                frame.*(*member) = c.value;
            }
        }
        DriftScoreCalculator calculator;
        // The component is carried into the next call, so a NaN stored by the first frame would
        // only spoil the frames after it. One call would not show that.
        for (int i = 0; i < 5; ++i) {
            const double score = calculator.compute(frame);
            EXPECT_TRUE(std::isfinite(score)) << c.name;
            EXPECT_GE(score, 0.0) << c.name;
            EXPECT_LE(score, 1.0) << c.name;
            EXPECT_TRUE(std::isfinite(calculator.oversteer_component())) << c.name;
        }
    }
}

TEST(DriftScore, FrameWithoutFieldsScoresZero)
{
    // An absent speed reads as 0, which is below the 18 km/h limit, so a frame without data can't
    // score.
    TelemetryFrame frame;
    frame.parsed = true;
    DriftScoreCalculator calculator;
    EXPECT_EQ(calculator.compute(frame), 0.0);
}

// ---------------------------------------------------------------------------
// Drift mode and fade

TEST(DriftFadeThresholds, StrictnessLoosensEntryHoldAndRelease)
{
    // A higher setting makes the fade easier to reach. The values lie on straight lines: at 5 the
    // entry is 0.82 - 5 * 0.022 = 0.71 and the hold 2.8 - 5 * 0.17 = 1.95 s. The release always
    // sits 0.15 under the entry, and that gap stops the fade from flickering on and off around one
    // score.
    struct Case {
        double strictness;
        double entry;
        double hold;
        double release;
    };
    const std::vector<Case> cases = {
        {0.0, 0.82, 2.8, 0.67},
        {5.0, 0.71, 1.95, 0.56},
        {10.0, 0.60, 1.1, 0.45},
        {-3.0, 0.82, 2.8, 0.67},  // clamped
        {15.0, 0.60, 1.1, 0.45},  // clamped
        {NaN, 0.82, 2.8, 0.67},   // no number: strictest
    };
    for (const Case& c : cases) {
        const DriftFadeThresholds thresholds = drift_fade_thresholds(c.strictness);
        EXPECT_NEAR(thresholds.entry_score, c.entry, 1e-12) << c.strictness;
        EXPECT_NEAR(thresholds.hold_seconds, c.hold, 1e-12) << c.strictness;
        EXPECT_NEAR(thresholds.release_score, c.release, 1e-12) << c.strictness;
    }
}

// Drives a tracker with exact scores at exact times.
struct TrackerScript {
    // The thresholds belong to the script and go in with each call, so a test may replace them
    // before its first step. They govern the fade only; the entry, keep and release scores of
    // drift mode are separate.
    DriftModeTracker tracker;
    DriftFadeThresholds thresholds = drift_fade_thresholds(5.0);

    TrackerScript& at(double now, double score)
    {
        // The tracker takes the score before the time, the reverse of this helper. Both are plain
        // doubles, so the compiler would not notice them being swapped.
        tracker.advance(score, now, thresholds);
        return *this;
    }
};

TEST(DriftModeTracker, EntryNeedsTheScoreHeldForThreeTenths)
{
    TrackerScript script;
    // 0.56 is exactly the entry score and already counts. The last step is 0.29 s after the first,
    // just short of the required 0.3 s, and the changing scores in between don't move the start
    // time.
    script.at(10.0, 0.56).at(10.1, 0.9).at(10.29, 0.6);
    EXPECT_FALSE(script.tracker.active());
    EXPECT_DOUBLE_EQ(script.tracker.candidate_since(), 10.0);

    // One frame under the entry score and the candidate starts over.
    script.at(10.31, 0.55);
    EXPECT_FALSE(script.tracker.active());
    // A start time of 0 stands for no candidate, so the tracker relies on the clock not reading 0
    // while it runs.
    EXPECT_EQ(script.tracker.candidate_since(), 0.0);
    script.at(10.4, 0.6).at(10.69, 0.6);
    EXPECT_FALSE(script.tracker.active());

    // The new candidate began at 10.4, so this is 0.301 s later. The extra millisecond keeps the
    // check clear of rounding in 10.7 - 10.4.
    script.at(10.701, 0.6);
    EXPECT_TRUE(script.tracker.active());
    // Entering drift mode starts a hold of 2.2 s: 10.701 + 2.2 = 12.901.
    EXPECT_NEAR(script.tracker.hold_until(), 12.901, 1e-12);
}

TEST(DriftModeTracker, ExitNeedsALowScoreAndTheHoldRunOut)
{
    TrackerScript script;
    // Two steps are the least that can enter drift mode: the first starts the candidate and the
    // second, 0.5 s later, finds it old enough. The tests below open the same way.
    script.at(10.0, 0.6).at(10.5, 0.6);
    ASSERT_TRUE(script.tracker.active());

    // A score well under the entry but above the release keeps drift mode.
    script.at(11.0, 0.3);
    EXPECT_TRUE(script.tracker.active());
    // At the keep score the hold is renewed...
    script.at(12.0, 0.5);
    EXPECT_NEAR(script.tracker.hold_until(), 14.2, 1e-12);
    // ...so even a released score waits for it.
    script.at(13.0, 0.1).at(14.19, 0.18);
    EXPECT_TRUE(script.tracker.active());
    // Hold over, but the score is above the release score.
    script.at(14.3, 0.19);
    EXPECT_TRUE(script.tracker.active());
    // Both conditions are met now: the hold ended at 14.2, and 0.18 is the release score itself,
    // which counts as low enough.
    script.at(14.4, 0.18);
    EXPECT_FALSE(script.tracker.active());
}

TEST(DriftModeTracker, FadeNeedsTheEntryScoreHeldAndReleasesBelowTheReleaseScore)
{
    TrackerScript script;  // strictness 5: entry 0.71, hold 1.95 s, release 0.56
    script.at(10.0, 0.71).at(10.5, 0.71);
    ASSERT_TRUE(script.tracker.active());
    // The time for the fade starts when drift mode begins, at 10.5, and not at 10.0 when the score
    // first reached 0.71. The wait for drift mode and the wait for the fade therefore follow each
    // other and don't overlap.
    EXPECT_DOUBLE_EQ(script.tracker.high_score_since(), 10.5);

    // 12.44 is 1.94 s after the start, still under the 1.95 s hold. The next step, at 1.951 s, is
    // past it.
    script.at(12.44, 0.8);
    EXPECT_FALSE(script.tracker.suppression_active());
    script.at(12.451, 0.71);
    EXPECT_TRUE(script.tracker.suppression_active());

    // A fade in force holds down to the release score...
    script.at(13.0, 0.56);
    EXPECT_TRUE(script.tracker.suppression_active());
    // ...and ends at once below it, with the pending time cleared.
    script.at(13.1, 0.55);
    EXPECT_FALSE(script.tracker.suppression_active());
    EXPECT_EQ(script.tracker.high_score_since(), 0.0);
    // Ending the fade doesn't end drift mode. The two have separate release scores, 0.56 and 0.18,
    // and drift mode also has its own hold.
    EXPECT_TRUE(script.tracker.active());
}

TEST(DriftModeTracker, PendingFadeRestartsAfterADipUnderTheEntryScore)
{
    TrackerScript script;
    script.at(10.0, 0.9).at(10.5, 0.9).at(12.0, 0.9);
    ASSERT_FALSE(script.tracker.suppression_active());

    // 0.65 would be enough to keep a fade that is already on, but a fade still pending needs the
    // entry score of 0.71 all the way through.
    script.at(12.1, 0.65);  // between release and entry
    EXPECT_EQ(script.tracker.high_score_since(), 0.0);
    // Counting starts again at 12.2, so 14.1 is only 1.9 s in. Had the old start at 10.5 survived
    // the dip, the fade would already be on here. At 14.16 the new wait reaches 1.96 s.
    script.at(12.2, 0.9).at(14.1, 0.9);
    EXPECT_FALSE(script.tracker.suppression_active());
    script.at(14.16, 0.9);
    EXPECT_TRUE(script.tracker.suppression_active());
}

TEST(DriftModeTracker, LeavingDriftModeEndsTheFadeAtOnce)
{
    TrackerScript script;
    script.thresholds = drift_fade_thresholds(10.0);  // release 0.45
    // With strictness 10 the fade needs 0.60 for 1.1 s, and 12.0 is 1.5 s after drift mode began.
    // This step also renews the drift mode hold to 14.2, which is why the next one is placed at
    // 15.0.
    script.at(10.0, 0.9).at(10.5, 0.9).at(12.0, 0.9);
    ASSERT_TRUE(script.tracker.suppression_active());

    // Once the drift mode hold has run out, a released score ends drift
    // mode and the fade with it in the same frame...
    script.at(15.0, 0.18);
    EXPECT_FALSE(script.tracker.active());
    EXPECT_FALSE(script.tracker.suppression_active());
    // ...and a fade never starts outside drift mode, whatever the score.
    script.at(15.1, 0.9);
    // The high score at 15.1 only starts a new candidate for drift mode. The time for the fade
    // stays cleared until drift mode is active again.
    EXPECT_FALSE(script.tracker.suppression_active());
    EXPECT_EQ(script.tracker.high_score_since(), 0.0);
}

TEST(DriftModeTracker, ResetClearsBothStates)
{
    TrackerScript script;
    script.at(10.0, 0.9).at(10.5, 0.9).at(13.0, 0.9);
    ASSERT_TRUE(script.tracker.suppression_active());
    script.tracker.reset();
    EXPECT_FALSE(script.tracker.active());
    EXPECT_FALSE(script.tracker.suppression_active());
    EXPECT_EQ(script.tracker.hold_until(), 0.0);
    EXPECT_EQ(script.tracker.candidate_since(), 0.0);
    EXPECT_EQ(script.tracker.high_score_since(), 0.0);
}

// ---------------------------------------------------------------------------
// Fade gains

TEST(DriftFadeGains, DefaultDetailsKeepTheFallbackLevels)
{
    EffectGainsMap gains;
    write_drift_fade_gains({}, gains);
    // The keys are compared first and stop the test on a mismatch, because the loop dereferences
    // what the lookup returns for each name.
    ASSERT_EQ(gains.keys(), DEFAULT_GAINS.keys());
    for (const auto& [name, gain] : DEFAULT_GAINS) {
        EXPECT_NEAR(*gains.get(name), gain, 1e-12) << name;
    }
}

TEST(DriftFadeGains, LevelDetailIsRoundedClampedOrFallsBack)
{
    struct Case {
        const char* name;
        DetailValue value;
        double gain;
    };
    // A number is rounded to a whole level, halves going to the even one, then limited to 0 to 10
    // and divided by ten: 2.5 becomes 2 and gives 0.2, 3.5 becomes 4 and gives 0.4. Anything that
    // isn't a finite number falls back to level 3, so infinity gives 0.3 while 1e308 is limited to
    // 1.0. A toggle is not read as 0 or 1.
    const std::vector<Case> cases = {
        {"above the scale", std::int64_t{12}, 1.0},
        {"below the scale", std::int64_t{-3}, 0.0},
        {"full level", std::int64_t{10}, 1.0},
        {"silenced", std::int64_t{0}, 0.0},
        {"half rounds to even, down", 2.5, 0.2},
        {"half rounds to even, up", 3.5, 0.4},
        {"decimal rounds", 6.7, 0.7},
        {"numeric text", std::string(" 7 "), 0.7},
        {"text", std::string("x"), 0.3},
        {"empty text", std::string(), 0.3},
        {"toggle", true, 0.3},
        {"NaN", NaN, 0.3},
        {"+inf", INF, 0.3},
        {"-inf", -INF, 0.3},
        {"huge", 1e308, 1.0},
    };
    for (const Case& c : cases) {
        EffectGainsMap gains;
        write_drift_fade_gains(DetailsMap{{"accel_g_punch", c.value}}, gains);
        EXPECT_NEAR(*gains.get("Acceleration G Punch"), c.gain, 1e-12) << c.name;
        // A detail for one effect, usable or not, must leave the others at their own fallback
        // levels.
        EXPECT_NEAR(*gains.get("Wheelspin Buzz"), 0.2, 1e-12) << c.name;
    }
}

TEST(DriftFadeGains, EachEffectReadsItsOwnDetail)
{
    // Details are found by their own keys, not by the effect's display name. The last entry uses
    // the display name with level 0 and must be ignored, otherwise the buzz gain would be 0
    // instead of 1.0.
    const DetailsMap details{{"wheelspin_buzz", std::int64_t{10}}, {"throttle_pressure", std::int64_t{1}},
        {"throttle_traction", std::int64_t{2}}, {"accel_g_punch", std::int64_t{4}},
        {"rpm_rev_limit", std::int64_t{5}}, {"Wheelspin Buzz", std::int64_t{0}}};
    EffectGainsMap gains;
    write_drift_fade_gains(details, gains);
    EXPECT_EQ(gains, (EffectGainsMap{{"Wheelspin Buzz", 1.0}, {"Throttle Pressure", 0.1},
                         {"Throttle Resistance - Traction", 0.2}, {"Acceleration G Punch", 0.4},
                         {"RPM Rev Limit", 0.5}}));
}

// ---------------------------------------------------------------------------
// Engine

// A drift engine on a manual clock, fed frame sequences with one
// "Drift Rumble Fade" setting.
struct DriftEngineHarness {
    // The clock has to stay above the engine. Members are built in the order they are declared,
    // and the engine is given the clock when it is built.
    ManualMonotonicClock clock{100.0};
    DriftRumbleFadeEngine engine{clock};
    EffectSettingsMap trigger_effects{{std::string(DriftRumbleFadeEngine::DRIFT_RUMBLE_FADE), drift_setting()}};

    DriftEngineHarness() = default;
    // The engine keeps following this object's clock as it advances. A copied harness would have
    // an engine still tied to the first one's clock, so copying is ruled out.
    DriftEngineHarness(const DriftEngineHarness&) = delete;
    DriftEngineHarness& operator=(const DriftEngineHarness&) = delete;

    // Edits made through this reference reach the engine at its next update. The lookup is
    // dereferenced unchecked, so it must not be used once a test has erased the setting.
    EffectSetting& setting() { return *trigger_effects.get(DriftRumbleFadeEngine::DRIFT_RUMBLE_FADE); }

    // What the engine showed after one frame.
    struct Step {
        double at = 0.0;
        double score = 0.0;
        bool active = false;
        bool suppression_active = false;
        EffectGainsMap gains;
    };

    std::vector<Step> run(const FrameSequence& sequence)
    {
        std::vector<Step> steps;
        sequence.play(clock, [&](const TelemetryFrame& frame) {
            const EffectGainsMap& gains = engine.update(frame, trigger_effects);
            // The gains are copied into the step. The engine returns a reference to a map it
            // rewrites on every update, so keeping the reference would make all steps show the
            // last frame's gains.
            steps.push_back({clock.now_seconds(), engine.score(), engine.active(), engine.suppression_active(), gains});
        });
        return steps;
    }

    // Drifts until the fade is on; fails the test if it never comes.
    void drift_until_faded()
    {
        // Starting one frame after the current time keeps the stream evenly spaced, with no
        // repeated timestamp, when a test has already played frames.
        FrameSequence sequence(clock.now_seconds() + FRAME_PERIOD_SECONDS);
        sequence.edit(make_full_drift).frames(300);
        // The whole sequence is played before the steps are searched, so the clock ends after all
        // 300 frames and not at the one where the fade came on.
        for (const Step& step : run(sequence)) {
            if (step.suppression_active) {
                return;
            }
        }
        // A fatal failure leaves only this helper, and the calling test carries on. Callers that
        // depend on the fade being on have to check for it themselves.
        FAIL() << "the fade never came on";
    }
};

// The first step at which `holds` is true, or null.
const DriftEngineHarness::Step* first_step(
    const std::vector<DriftEngineHarness::Step>& steps, bool (*holds)(const DriftEngineHarness::Step&))
{
    // The pointer refers into the caller's vector, so that vector must outlive it and must not
    // grow in the meantime.
    for (const auto& step : steps) {
        if (holds(step)) {
            return &step;
        }
    }
    return nullptr;
}

TEST(DriftRumbleFadeEngine, SustainedDriftEntersDriftModeThenFadesOnTime)
{
    DriftEngineHarness harness;
    FrameSequence sequence(100.0);
    sequence.edit(make_full_drift).frames(240);
    const auto steps = harness.run(sequence);

    const auto* candidate = first_step(steps, [](const auto& s) { return s.score >= DRIFT_MODE_ENTER_SCORE; });
    const auto* entered = first_step(steps, [](const auto& s) { return s.active; });
    const auto* faded = first_step(steps, [](const auto& s) { return s.suppression_active; });
    ASSERT_NE(candidate, nullptr);
    ASSERT_NE(entered, nullptr);
    ASSERT_NE(faded, nullptr);

    // Drift mode after the entry score has held 0.3 s, not a frame later.
    EXPECT_GE(entered->at - candidate->at, DRIFT_MODE_ENTER_HOLD_SECONDS - 1e-9);
    EXPECT_LT(entered->at - candidate->at, DRIFT_MODE_ENTER_HOLD_SECONDS + FRAME_PERIOD_SECONDS);
    // The fade (strictness 5) after 1.95 s at 0.71 or more within drift mode.
    EXPECT_GE(faded->at - entered->at, 1.95 - 1e-9);
    EXPECT_LT(faded->at - entered->at, 1.95 + FRAME_PERIOD_SECONDS);

    for (const auto& step : steps) {
        // Gains exist exactly while the fade is on. An empty map, not a map of ones, is how the
        // engine says that nothing is toned down.
        EXPECT_EQ(step.gains.empty(), !step.suppression_active) << step.at;
    }
    EXPECT_EQ(steps.back().gains, DEFAULT_GAINS);
}

TEST(DriftRumbleFadeEngine, HigherStrictnessFadesSooner)
{
    auto seconds_to_fade = [](std::int64_t strictness) {
        DriftEngineHarness harness;
        harness.setting().details.insert_or_assign("condition_strictness", strictness);
        FrameSequence sequence(100.0);
        sequence.edit(make_full_drift).frames(400);
        const auto steps = harness.run(sequence);
        const auto* faded = first_step(steps, [](const auto& s) { return s.suppression_active; });
        // A fade that never comes counts as infinitely late, which keeps the comparisons below
        // meaningful without a null check in each.
        return faded != nullptr ? faded->at - 100.0 : INF;
    };
    const double strict = seconds_to_fade(0);
    const double normal = seconds_to_fade(5);
    const double loose = seconds_to_fade(10);
    EXPECT_LT(loose, normal);
    EXPECT_LT(normal, strict);
    // Infinity would satisfy the comparison with the strictest setting, so this makes sure that
    // the setting does fade in the end.
    EXPECT_TRUE(std::isfinite(strict));
}

TEST(DriftRumbleFadeEngine, DriftEndingReleasesTheFadeThenDriftMode)
{
    DriftEngineHarness harness;
    harness.drift_until_faded();

    FrameSequence sequence(harness.clock.now_seconds() + FRAME_PERIOD_SECONDS);
    sequence.edit(make_straight_cruise).frames(420);
    const auto steps = harness.run(sequence);

    // The score decays at most 0.28 per second, until it snaps to 0.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        // The step on which the score is set to 0 is left out, because that drop can be larger
        // than the decay allows.
        if (steps[i].score > 0.0) {
            EXPECT_GE(steps[i].score, steps[i - 1].score - 0.28 * FRAME_PERIOD_SECONDS - 1e-9);
        }
    }
    const auto* unfaded = first_step(steps, [](const auto& s) { return !s.suppression_active; });
    const auto* left = first_step(steps, [](const auto& s) { return !s.active; });
    ASSERT_NE(unfaded, nullptr);
    ASSERT_NE(left, nullptr);
    // The fade goes as soon as the score drops under the release score...
    EXPECT_LT(unfaded->score, 0.56);
    EXPECT_TRUE(unfaded->gains.empty());
    // ...drift mode only at the release score after its hold.
    EXPECT_LE(left->score, DRIFT_MODE_RELEASE_SCORE);
    EXPECT_LT(unfaded->at, left->at);
    // This is the first step that no longer renews the hold, so the last renewal was one frame
    // earlier. The 2.2 s are measured from that frame, hence the frame period subtracted below.
    const auto* last_keep = first_step(steps, [](const auto& s) { return s.score < DRIFT_MODE_KEEP_SCORE; });
    ASSERT_NE(last_keep, nullptr);
    EXPECT_GE(left->at - (last_keep->at - FRAME_PERIOD_SECONDS), DRIFT_MODE_HOLD_SECONDS - 1e-9);
    EXPECT_FALSE(steps.back().active);
    EXPECT_EQ(steps.back().score, 0.0);
}

TEST(DriftRumbleFadeEngine, NoDriftModeBelowEighteenKmh)
{
    DriftEngineHarness harness;
    FrameSequence sequence(100.0);
    // The speed override has to come after the shape, which describes a complete drift. The rest
    // of the frame stays a full drift, so speed alone keeps the score at 0.
    sequence.edit(make_full_drift).with(&TelemetryFrame::speed, 17.5).frames(600);
    for (const auto& step : harness.run(sequence)) {
        EXPECT_EQ(step.score, 0.0);
        EXPECT_FALSE(step.active);
        EXPECT_TRUE(step.gains.empty());
    }
}

TEST(DriftRumbleFadeEngine, StraightLaunchNeverEntersDriftMode)
{
    DriftEngineHarness harness;
    FrameSequence sequence(100.0);
    // The speed is raised from the launch's 40 km/h to open the speed gate fully. Otherwise the
    // score would settle at about 0.64 of the cap and the test would leave a wide margin.
    sequence.edit(make_straight_launch).with(&TelemetryFrame::speed, 150.0).frames(600);
    const auto steps = harness.run(sequence);
    for (const auto& step : steps) {
        EXPECT_LE(step.score, DriftScoreCalculator::NO_ROTATION_SCORE_CAP + 1e-12);
        EXPECT_FALSE(step.active);
    }
    // The smoothed score must actually arrive at the cap, so the limit checked in the loop is one
    // the launch really reaches.
    EXPECT_NEAR(steps.back().score, DriftScoreCalculator::NO_ROTATION_SCORE_CAP, 1e-9);
}

TEST(DriftRumbleFadeEngine, GainsFollowEditedDetailsWhileFaded)
{
    DriftEngineHarness harness;
    harness.drift_until_faded();
    // Details are read again on every update, so no restart of the fade is needed. Level 12 is
    // limited to 10 and gives 1.0, while the text and the NaN fall back to 0.2 and 0.8.
    harness.setting().details.insert_or_assign("accel_g_punch", std::int64_t{12});
    harness.setting().details.insert_or_assign("wheelspin_buzz", std::string("x"));
    harness.setting().details.insert_or_assign("rpm_rev_limit", NaN);

    harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
    const EffectGainsMap& gains = harness.engine.update(live_frame(make_full_drift), harness.trigger_effects);
    EXPECT_EQ(gains, (EffectGainsMap{{"Wheelspin Buzz", 0.2}, {"Throttle Pressure", 0.0},
                         {"Throttle Resistance - Traction", 0.0}, {"Acceleration G Punch", 1.0},
                         {"RPM Rev Limit", 0.8}}));
    // The returned reference is the engine's own map, so it shows the newest gains and changes
    // with the next update.
    EXPECT_EQ(&gains, &harness.engine.last_gains());
}

void expect_fully_reset(const DriftRumbleFadeEngine& engine)
{
    // A zero in the time fields means that nothing is running. The harness clock starts at 100, so
    // a time left over from the drift could not pass for a cleared one.
    EXPECT_FALSE(engine.active());
    EXPECT_FALSE(engine.suppression_active());
    EXPECT_EQ(engine.score(), 0.0);
    EXPECT_EQ(engine.score_last_update(), 0.0);
    EXPECT_EQ(engine.hold_until(), 0.0);
    EXPECT_EQ(engine.candidate_since(), 0.0);
    EXPECT_EQ(engine.high_score_since(), 0.0);
    EXPECT_EQ(engine.oversteer_component(), 0.0);
    EXPECT_TRUE(engine.last_gains().empty());
}

TEST(DriftRumbleFadeEngine, OffFramesAndMissingSettingResetEverything)
{
    struct Case {
        const char* name;
        void (*spoil)(TelemetryFrame&, EffectSettingsMap&);
    };
    const std::vector<Case> cases = {
        {"frame not parsed", [](TelemetryFrame& f, EffectSettingsMap&) { f.parsed = false; }},
        {"race off", [](TelemetryFrame& f, EffectSettingsMap&) { f.is_race_on = false; }},
        {"effect disabled",
            [](TelemetryFrame&, EffectSettingsMap& m) {
                m.get(DriftRumbleFadeEngine::DRIFT_RUMBLE_FADE)->enabled = false;
            }},
        {"effect missing",
            [](TelemetryFrame&, EffectSettingsMap& m) { m.erase(DriftRumbleFadeEngine::DRIFT_RUMBLE_FADE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriftEngineHarness harness;
        harness.drift_until_faded();
        // Confirms that there is something to clear before the reset is tested, and stops the case
        // if the helper above failed to reach the fade.
        ASSERT_FALSE(harness.engine.last_gains().empty());

        // The frame is still a full drift with one thing spoiled, so the reset can't come from a
        // falling score. It must happen within this one update, with the returned gains already
        // empty.
        TelemetryFrame frame = live_frame(make_full_drift);
        c.spoil(frame, harness.trigger_effects);
        harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
        EXPECT_TRUE(harness.engine.update(frame, harness.trigger_effects).empty());
        expect_fully_reset(harness.engine);
    }
}

TEST(DriftRumbleFadeEngine, NullSettingResetsLikeADisabledOne)
{
    DriftEngineHarness harness;
    harness.drift_until_faded();
    // This form takes a pointer to the setting itself instead of the whole map, and null stands
    // for a setting that isn't there.
    EXPECT_TRUE(harness.engine.update(live_frame(make_full_drift), nullptr).empty());
    expect_fully_reset(harness.engine);
}

TEST(DriftRumbleFadeEngine, AbsentRaceFlagCountsAsRacing)
{
    DriftEngineHarness harness;
    FrameSequence sequence(100.0);
    // Only a race flag that is present and false stops the engine. A stream that never sends the
    // flag must still get its fade.
    sequence.edit(make_full_drift).without(&TelemetryFrame::is_race_on).frames(200);
    const auto steps = harness.run(sequence);
    EXPECT_TRUE(steps.back().suppression_active);
    EXPECT_EQ(steps.back().gains, DEFAULT_GAINS);
}

TEST(DriftRumbleFadeEngine, ResetStartsOver)
{
    DriftEngineHarness harness;
    harness.drift_until_faded();
    harness.engine.reset();
    expect_fully_reset(harness.engine);

    // After a reset the score starts from nothing: the first update rises by
    // the first-step factor towards the target of a fresh calculator.
    const TelemetryFrame frame = live_frame(make_full_drift);
    const double fresh_target = DriftScoreCalculator().compute(frame);
    harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
    harness.engine.update(frame, harness.trigger_effects);
    // One frame period has passed since the reset, yet the factor is 0.55 and not the 0.5 of a
    // normal 60 Hz frame. With the last update time cleared there is no earlier frame to measure
    // from, so this counts as a first update.
    EXPECT_NEAR(harness.engine.score(), 0.55 * fresh_target, 1e-12);
    EXPECT_FALSE(harness.engine.active());
}

TEST(DriftRumbleFadeEngine, HostileFramesAndSettingsKeepEverythingFinite)
{
    DriftEngineHarness harness;
    // Each detail is bad in a different way: NaN, both infinities, text that isn't a number, a
    // toggle, and a level far below the scale. The last one is still a number, so it is limited to
    // 0 and doesn't fall back.
    harness.setting().details = DetailsMap{{"condition_strictness", NaN}, {"wheelspin_buzz", INF},
        {"throttle_pressure", std::string("loud")}, {"throttle_traction", -INF}, {"accel_g_punch", false},
        {"rpm_rev_limit", std::int64_t{-999}}};

    FrameSequence sequence(100.0);
    sequence.edit(make_full_drift).frames(120);
    // An infinite speed reads as 0, so these five frames count as too slow: the oversteer
    // component is cleared and the score decays. Applying the drift shape again afterwards lets
    // the drift build up once more.
    sequence.with(&TelemetryFrame::angular_velocity_y, FLOAT_NAN).with(&TelemetryFrame::speed, FLOAT_INF).frames(5);
    sequence.edit(make_full_drift).with(&TelemetryFrame::accel_x, -FLOAT_INF).frames(300);
    sequence.edit([](TelemetryFrame& f) {
        for (const TelemetryFieldDescriptor& field : telemetry_frame_fields()) {
            if (const auto* member = std::get_if<TelemetryFloatMember>(&field.member)) {
                f.*(*member) = FLOAT_NAN;
            }
        }
    });
    sequence.frames(30);
    bool faded = false;
    for (const auto& step : harness.run(sequence)) {
        EXPECT_TRUE(std::isfinite(step.score));
        EXPECT_GE(step.score, 0.0);
        EXPECT_LE(step.score, 1.0);
        // The map is empty outside the fade, so this loop checks something only on faded steps.
        // The check on the fade after the loop makes sure that there were some.
        for (const auto& [name, gain] : step.gains) {
            EXPECT_TRUE(std::isfinite(gain)) << name;
            EXPECT_GE(gain, 0.0) << name;
            EXPECT_LE(gain, 1.0) << name;
        }
        faded = faded || step.suppression_active;
    }
    // The unreadable strictness falls back to 5, so the drift still faded.
    EXPECT_TRUE(faded);
    EXPECT_TRUE(std::isfinite(harness.engine.oversteer_component()));
}

TEST(DriftRumbleFadeEngine, RepeatedTimestampsAndStalledStreamStayBounded)
{
    DriftEngineHarness harness;
    FrameSequence sequence(100.0);
    // A spacing of 0 puts all 50 drift frames at the same instant. The score still climbs with
    // each of them, but the candidate never gets any older.
    sequence.every(0.0).edit(make_full_drift).frames(50);
    sequence.every(FRAME_PERIOD_SECONDS).pause(60.0).edit(make_straight_cruise).frames(1);
    const auto steps = harness.run(sequence);
    // Same-instant frames rise only by the first-step factor and can never
    // satisfy the 0.3 s entry hold.
    EXPECT_FALSE(steps[steps.size() - 2].active);
    // A minute-long gap decays the score by at most 0.2 s worth.
    EXPECT_GE(steps.back().score, steps[steps.size() - 2].score - 0.28 * 0.2 - 1e-9);
}

}  // namespace
}  // namespace orv
