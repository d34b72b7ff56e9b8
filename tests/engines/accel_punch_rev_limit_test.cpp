/*
 * Checks two haptic effects, the acceleration punch and the rev limit, from the pure gear and fade
 * rules up to the events the engine sends. Scripted telemetry frames are played at fixed clock
 * times through a harness with the effect under test enabled, and each answer is compared with a
 * level worked out by hand. The engine keeps state between frames (the last gear, a running launch
 * or shift, the highest gear seen for a car), so the rows of one script build on each other and
 * must stay in order, while independent cases each get a new harness. The last test feeds both
 * effects extreme numbers and checks that what comes out stays finite.
 */
#include "engines/event_lookup.h"
#include "engines/frame_sequence.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "engines/haptic_engine_harness.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {
namespace {

// Frames carry accel_z in m/s², so a pull of 1 g is written as 9.80665.
constexpr float ONE_G = 9.80665f;
// The throttle is a pedal byte from 0 to 255, while the rules speak in percent: 4 % is 10.2, 5 %
// is 12.75 and 6 % is 15.3. The odd throttle values in the scripts sit just beside these limits.
constexpr float FULL_PEDAL = 255.0f;
// Past the low gear surge's speed range, so only the launch and the shift
// punch can sound.
constexpr float BEYOND_LOW_GEAR_KMH = 300.0f;

// ---------------------------------------------------------------------------
// The gear and fade rules shared with the trigger punch.

TEST(AccelPunchGearRules, ShiftAndLowGearFactorsPerGear)
{
    // The shift factor applies from any gear, with everything below second counted as 1.0 and
    // everything from seventh up held at 0.22. The low gear factor is nonzero for second and third
    // alone, since first and reverse have the launch instead.
    struct Case {
        std::int64_t gear;
        double shift_factor;
        double low_gear_factor;
    };
    const Case cases[] = {
        {INT_MIN64, 1.0, 0.0}, {-1, 1.0, 0.0}, {0, 1.0, 0.0},  {1, 1.0, 0.0},  {2, 0.78, 0.58},
        {3, 0.60, 0.28},       {4, 0.46, 0.0}, {5, 0.36, 0.0}, {6, 0.28, 0.0}, {7, 0.22, 0.0},
        {11, 0.22, 0.0},       {12, 0.22, 0.0}, {INT_MAX64, 0.22, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(shift_gear_factor(c.gear), c.shift_factor) << c.gear;
        EXPECT_DOUBLE_EQ(low_gear_acceleration_factor(c.gear), c.low_gear_factor) << c.gear;
    }
}

TEST(AccelPunchGearRules, OutputEndRatioPerGearAndOffsets)
{
    struct Case {
        const char* what;
        std::int64_t gear;
        double max_rpm_offset;
        double gear_drop_offset;
        double ratio;
    };
    // With a gear drop of 9 each gear from second to seventh takes 0.1 off first's ratio, down to
    // the floor of 0.35. First's ratio is 0.9 plus the offset in hundredths: offset 3.5 rounds to
    // 4, so second gives 0.94 - 0.1 = 0.84. The INT_MAX64 row guards the gear arithmetic against
    // overflow.
    const Case cases[] = {
        {"reverse, fallbacks", 0, 10, 9, 1.0},
        {"first, fallbacks", 1, 10, 9, 1.0},
        {"second, fallbacks", 2, 10, 9, 0.9},
        {"third, fallbacks", 3, 10, 9, 0.8},
        {"fourth, fallbacks", 4, 10, 9, 0.7},
        {"fifth, fallbacks", 5, 10, 9, 0.6},
        {"sixth, fallbacks", 6, 10, 9, 0.5},
        {"seventh, fallbacks", 7, 10, 9, 0.4},
        {"eighth stops at the floor", 8, 10, 9, 0.35},
        {"a gear far beyond any gearbox", INT_MAX64, 10, 9, 0.35},
        {"negative gear counts as first", -4, 0, 9, 0.9},
        {"gear drop 5, second", 2, 10, 5, 0.82},
        {"gear drop 5, third", 3, 10, 5, 0.60},
        {"gear drop 5, fourth", 4, 10, 5, 0.35},
        {"no offset, first", 1, 0, 9, 0.9},
        {"offset rounded half to even (2.5 -> 2)", 2, 2.5, 9, 0.82},
        {"offset rounded half to even (3.5 -> 4)", 2, 3.5, 9, 0.84},
        {"offset above its range", 1, 50, 9, 1.0},
        {"offset below its range", 2, -20, 9, 0.8},
        {"gear drop below its range", 2, 10, -3, 0.72},
        {"gear drop above its range", 3, 10, 30, 0.8},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(output_end_ratio(c.gear, c.max_rpm_offset, c.gear_drop_offset), c.ratio, 1e-12) << c.what;
    }
}

TEST(AccelPunchGearRules, FadeWindowInsideTheRevWindow)
{
    struct Case {
        const char* what;
        double window_start;
        double window_end;
        double wall_percent;
        double tail_percent;
        double fade_start;
        double fade_end;
    };
    // The start lies wall percent into the window, and the end lies tail percent into what is left
    // after it. For the first row that is 0.6 + 0.2 * 0.40 = 0.68, then 0.68 + 0.12 * 0.35 =
    // 0.722. The wall is capped at 90 % and the tail at 100 %.
    const Case cases[] = {
        {"fallbacks on 0.6 to 0.8", 0.6, 0.8, 40, 35, 0.68, 0.722},
        {"no wall fades from the start", 0.6, 0.8, 0, 100, 0.6, 0.8},
        {"no tail keeps the end just above the start", 0.6, 0.8, 40, 0, 0.68, 0.69},
        {"wall above its range", 0.0, 1.0, 95, 35, 0.9, 0.935},
        {"tail above its range", 0.0, 1.0, 40, 300, 0.4, 1.0},
        {"negative percents", 0.6, 0.8, -10, -10, 0.6, 0.61},
        {"a window without width", 0.95, 0.95, 40, 35, 0.95, 0.96},
        {"a window turned around", 0.9, 0.5, 40, 35, 0.9, 0.91},
        {"percents rounded half to even (40.5 -> 40)", 0.6, 0.8, 40.5, 35, 0.68, 0.722},
    };
    for (const Case& c : cases) {
        const PunchFadeWindow fade = punch_fade_window(c.window_start, c.window_end, c.wall_percent, c.tail_percent);
        EXPECT_NEAR(fade.start, c.fade_start, 1e-12) << c.what;
        EXPECT_NEAR(fade.end, c.fade_end, 1e-12) << c.what;
        // The window must keep a width of at least 0.01 whatever the input, because the fade
        // divides by it. The 1e-12 allows for rounding in rows such as 0.95 to 0.96, where the
        // minimum itself is the result.
        EXPECT_GE(fade.end - fade.start, 0.01 - 1e-12) << c.what;
    }
}

TEST(AccelPunchGearRules, LaunchAccelerationLevelFromPullAndPedal)
{
    struct Case {
        const char* what;
        double accel_z;
        double pedal_percent;
        double level;
    };
    // The level is the larger of the pull and a pedal share, multiplied by a pedal gate that is 0
    // at 6 % and 0.5 at 34 %. At full pedal the share is 0.55, so a pull of 0.2 g changes nothing.
    // At 34 % without pull the share is down to 0.275, and the gate halves that again to 0.1375.
    const Case cases[] = {
        {"full pull, full pedal", 1.0 * ONE_G, 100, 1.0},
        {"far beyond full pull", 5.0 * ONE_G, 100, 1.0},
        {"no pull, deep pedal alone", 0.0, 100, 0.55},
        {"braking counts as no pull", -2.0 * ONE_G, 100, 0.55},
        {"weak pull below the pedal share", 0.2 * ONE_G, 100, 0.55},
        {"half gate with pull", 1.0 * ONE_G, 34, 0.5},
        {"half gate without pull", 0.0, 34, 0.275 * 0.5},
        {"pedal at the gate's foot", 1.0 * ONE_G, 6, 0.0},
        {"lifted", 1.0 * ONE_G, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(launch_acceleration_level(c.accel_z, c.pedal_percent), c.level, 1e-9) << c.what;
    }
}

TEST(AccelPunchGearRules, GearScaledFactorFromThePercents)
{
    struct Case {
        const char* what;
        std::int64_t gear;
        double gear_1_percent;
        double gear_3_percent;
        double factor;
    };
    // From fourth up the percent is third's, scaled by the ratio of the shift factors and then
    // rounded half to even. Fourth with third at 75 gives 75 * 0.46 / 0.60 = 57.5, which becomes
    // 58; with 105 it gives 80.5, which becomes 80. The results are held between 0 and 1.5.
    const Case cases[] = {
        {"first", 1, 100, 50, 1.0},
        {"reverse uses first's percent", 0, 80, 50, 0.8},
        {"negative gear uses first's percent", -2, 80, 50, 0.8},
        {"second has its own percent", 2, 100, 50, 0.7},
        {"third", 3, 100, 50, 0.5},
        {"fourth decays", 4, 100, 50, 0.38},
        {"fifth decays", 5, 100, 50, 0.30},
        {"sixth decays", 6, 100, 50, 0.23},
        {"seventh and above", 7, 100, 50, 0.18},
        {"far beyond any gearbox", INT_MAX64, 100, 50, 0.18},
        {"tie rounds to even upwards (57.5 -> 58)", 4, 100, 75, 0.58},
        {"tie rounds to even downwards (80.5 -> 80)", 4, 100, 105, 0.80},
        {"above the ceiling", 1, 200, 50, 1.5},
        {"below the floor", 3, 100, -40, 0.0},
    };
    for (const Case& c : cases) {
        // Second's percent is fixed at 70 here, so just the row for gear 2 depends on it.
        EXPECT_NEAR(gear_scaled_factor(c.gear, c.gear_1_percent, 70, c.gear_3_percent), c.factor, 1e-12) << c.what;
    }
}

// ---------------------------------------------------------------------------
// "Acceleration G Punch - Haptic"

struct PunchFrame {
    // The defaults describe a car in first at full pedal with no pull, too fast for the low gear
    // surge. A script row names the fields that matter to it and leaves the others alone. The gear
    // is optional because a frame can come without one.
    std::optional<std::int64_t> gear = 1;
    float throttle = FULL_PEDAL;
    float rpm = 3000.0f;
    float max_rpm = 8000.0f;
    float accel_z = 0.0f;
    float speed = BEYOND_LOW_GEAR_KMH;
};

TelemetryFrame frame_of(const PunchFrame& punch)
{
    // Each frame starts from a fresh sequence, so nothing set for one row leaks into the next.
    // Whatever carries over between rows lives in the engine.
    TelemetryFrame frame = FrameSequence().current();
    frame.gear = punch.gear;
    frame.throttle = punch.throttle;
    frame.rpm = punch.rpm;
    frame.max_rpm = punch.max_rpm;
    frame.accel_z = punch.accel_z;
    frame.speed = punch.speed;
    return frame;
}

// A harness where only the punch sounds, at its default strength 6.
struct PunchHarness : HapticEngineHarness {
    PunchHarness() { enable_only({ACCEL_G_PUNCH_HAPTIC}); }

    std::vector<OutputEventPayload> at(double seconds, const PunchFrame& punch)
    {
        // The clock must be set before the step, because the shift delay and the full punch window
        // are measured against it. The seconds are absolute times, not distances from the previous
        // frame.
        clock.set_seconds(seconds);
        return step(frame_of(punch)).payloads;
    }
};

// The punch's level as the event carries it (centred pan: left = level).
std::optional<double> punch_level(const std::vector<OutputEventPayload>& payloads)
{
    const std::vector<OutputEventPayload> punches = events_named(payloads, "ACCEL_G_PUNCH_HAPTIC");
    // No event and an event with level 0.0 are different answers: the first means nothing was
    // sounding, the second is the closing event that stops a punch. The scripts depend on telling
    // them apart.
    if (punches.empty()) {
        return std::nullopt;
    }
    // An EXPECT, since a fatal ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(punches.size(), 1u);
    return param_number(punches.front(), "left");
}

void expect_punch(const std::vector<OutputEventPayload>& payloads, std::optional<double> level, const char* what)
{
    const std::optional<double> got = punch_level(payloads);
    // On a mismatch this leaves only the helper, and the script goes on with its next row. It also
    // protects the dereferences below, which need both optionals to be filled.
    ASSERT_EQ(got.has_value(), level.has_value()) << what;
    if (!level) {
        return;
    }
    EXPECT_NEAR(*got, *level, WIRE_TOLERANCE) << what;
    const OutputEventPayload punch = events_named(payloads, "ACCEL_G_PUNCH_HAPTIC").front();
    EXPECT_NEAR(param_number(punch, "right"), *level, WIRE_TOLERANCE) << what;
    // The volume is the effect's own value of 6 and does not follow the haptic_strength detail:
    // the script that sets that detail to 10 still expects 6 here. A closing event has to carry
    // volume 0 as well as level 0.
    EXPECT_EQ(param_number(punch, "volume"), *level > 0.0 ? 6.0 : 0.0) << what;
}

struct TimedPunch {
    const char* what;
    double at;
    // The expected level already includes the strength: a full punch at the default is 0.6, and
    // 0.0 stands for the closing event.
    PunchFrame frame;
    std::optional<double> level;  // none: no event this frame
};

void play_punch_script(PunchHarness& harness, const std::vector<TimedPunch>& script)
{
    // The rows are played in order on one harness, as each expected level depends on the gear, the
    // time and the level left by the rows before it.
    for (const TimedPunch& step : script) {
        expect_punch(harness.at(step.at, step.frame), step.level, step.what);
    }
}

TEST(AccelGPunchHaptic, UpshiftPunchIsDelayedThenFullThenFadesWithTheRevs)
{
    // 2 -> 3 at 10.5 s with the fallbacks: held back 80 ms, full for 90 ms,
    // then faded between 0.68 and 0.722 (start ratio 0.6 taken at 10.58 s,
    // third gear's end 0.8), scaled by third gear's 50 %.
    PunchHarness harness;
    // While the punch is full the gear percent is not applied; after 10.67 s it drops to 0.5 * 0.6
    // = 0.3. At 5600 rpm the rev ratio is 0.70, so t = (0.722 - 0.70) / 0.042 = 0.524. Smoothed as
    // 3t² - 2t³ this is 0.536, and times 0.3 it gives 0.1607. At 5784 rpm the ratio is 0.723, past
    // the end, and the closing event follows.
    play_punch_script(harness, {
        {"second gear, no surge", 10.000, {.gear = 2, .rpm = 7000}, std::nullopt},
        {"upshift, held back", 10.500, {.gear = 3, .rpm = 5200}, std::nullopt},
        {"still held back", 10.579, {.gear = 3, .rpm = 4900}, std::nullopt},
        {"ready: full punch", 10.581, {.gear = 3, .rpm = 4800}, 0.6},
        {"full until the boost ends", 10.669, {.gear = 3, .rpm = 5000}, 0.6},
        {"before the fade start", 10.671, {.gear = 3, .rpm = 5200}, 0.5 * 0.6},
        {"inside the fade", 10.700, {.gear = 3, .rpm = 5600}, 0.1607},
        {"just short of the fade end", 10.710, {.gear = 3, .rpm = 5768}, 0.0005},
        {"at the fade end: closing event", 10.720, {.gear = 3, .rpm = 5784}, 0.0},
        {"ended for good", 10.740, {.gear = 3, .rpm = 4000}, std::nullopt},
    });
    // The last row had the revs back at 4000, a ratio of 0.5 and well below the fade start,
    // without an event. The cleared flag shows why: the end of the fade finishes the punch itself,
    // so falling revs cannot bring it back.
    EXPECT_FALSE(harness.engine.accel_g_punch_haptic.shift_active);
}

TEST(AccelGPunchHaptic, ShiftDelayAndPulseLockComeFromTheDetails)
{
    PunchHarness harness;
    harness.effect(ACCEL_G_PUNCH_HAPTIC).details = {
        {"shift_delay_ms", std::int64_t{200}}, {"shift_pulse_lock_ms", 10.0}, {"haptic_strength", 10.0}};
    // At 2.150 s the default 80 ms would long be over, so silence there proves the 200 ms are
    // used. The lock of 10 ms has run out by 2.215 s, and fifth gets 50 * 0.36 / 0.60 = 30 %. The
    // revs drop to 4000 for the last rows because 5000 rpm is a ratio of 0.625, already past
    // fifth's end ratio of 0.6.
    play_punch_script(harness, {
        {"fourth", 1.000, {.gear = 4, .rpm = 7000}, std::nullopt},
        {"upshift to fifth", 2.000, {.gear = 5, .rpm = 5000}, std::nullopt},
        {"past the default delay", 2.150, {.gear = 5, .rpm = 5000}, std::nullopt},
        {"ready", 2.201, {.gear = 5, .rpm = 4000}, 1.0},
        {"lock over: fifth gear's 30 %", 2.215, {.gear = 5, .rpm = 4000}, 0.3},
    });
}

TEST(AccelGPunchHaptic, StartRatioTakenAtTheRedLineStillGivesTheFullPunchOnce)
{
    // The start ratio is taken while r is already past its window's end; the
    // end check waits for the next frame.
    PunchHarness harness;
    // The upshift at 1.010 s is ready at 1.090 s, so the frame at 1.100 s is the first that can
    // sound. At 1.120 s the 90 ms of full punch are still running, yet the punch closes: passing
    // the end of the window ends it even inside the lock.
    play_punch_script(harness, {
        {"third", 1.000, {.gear = 3, .rpm = 8000}, std::nullopt},
        {"upshift", 1.010, {.gear = 4, .rpm = 8800}, std::nullopt},
        {"ready above the red line", 1.100, {.gear = 4, .rpm = 8800}, 0.6},
        {"then it ends", 1.120, {.gear = 4, .rpm = 8800}, 0.0},
    });
}

TEST(AccelGPunchHaptic, LiftingBelowFourPercentEndsLaunchAndShiftPunchAtOnce)
{
    struct Case {
        const char* what;
        std::vector<TimedPunch> script;
    };
    // A throttle of 10 is 3.9 % and one of 12.75 is 5 %. The 5 % rows show the gap between the
    // limits: it is enough to hold a running punch but not to start a launch again after a lift.
    // The shift punch does not return at full pedal either, since it needs a new upshift.
    const Case cases[] = {
        {"launch",
         {
             {"launching", 1.00, {.gear = 1, .accel_z = ONE_G}, 0.6},
             {"lifted below 4 %", 1.02, {.gear = 1, .throttle = 10.0f, .accel_z = ONE_G}, 0.0},
             {"pedal back to 5 % does not restart it", 1.04, {.gear = 1, .throttle = 12.75f, .accel_z = ONE_G},
              std::nullopt},
         }},
        {"shift punch",
         {
             {"second", 1.00, {.gear = 2}, std::nullopt},
             {"upshift", 1.01, {.gear = 3}, std::nullopt},
             {"full punch", 1.10, {.gear = 3}, 0.6},
             {"5 % still holds the full punch", 1.12, {.gear = 3, .throttle = 12.75f}, 0.6},
             {"lifted below 4 %", 1.14, {.gear = 3, .throttle = 10.0f}, 0.0},
             {"full pedal again: the punch is over", 1.16, {.gear = 3}, std::nullopt},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PunchHarness harness;
        play_punch_script(harness, c.script);
        // Both flags are checked in both cases, so a lift may not leave the other kind of punch
        // armed.
        EXPECT_FALSE(harness.engine.accel_g_punch_haptic.launch_active);
        EXPECT_FALSE(harness.engine.accel_g_punch_haptic.shift_active);
    }
}

TEST(AccelGPunchHaptic, LaunchStartsAtSixPercentAndHoldsDownToFour)
{
    struct Step {
        float throttle;
        bool active;
    };
    // Pedal bytes for 5 %, just over 6 %, 5 %, just over 4 %, 3.9 % and 5 %.
    const Step steps[] = {{12.75f, false}, {15.4f, true}, {12.75f, true}, {10.3f, true}, {9.945f, false},
                          {12.75f, false}};
    PunchHarness harness;
    double seconds = 1.0;
    for (const Step& step : steps) {
        harness.at(seconds += 0.02, {.gear = 1, .throttle = step.throttle});
        // The flag is read instead of the event, because the launch level is zero at 6 % pedal and
        // a launch held below that cannot be told from silence by its level.
        EXPECT_EQ(harness.engine.accel_g_punch_haptic.launch_active, step.active) << step.throttle;
    }
}

TEST(AccelGPunchHaptic, LaunchRunsOnlyInTheGearItStartedIn)
{
    PunchHarness harness;
    // A change of gear costs one frame: the frame that stops the old launch sends the closing 0.0,
    // and a new launch can start on the frame after it. The speed of 300 km/h keeps second gear's
    // surge out of the script.
    play_punch_script(harness, {
        {"launch in reverse", 1.00, {.gear = 0, .accel_z = ONE_G}, 0.6},
        {"into first: the reverse launch stops", 1.02, {.gear = 1, .accel_z = ONE_G}, 0.0},
        {"a new launch in first", 1.04, {.gear = 1, .accel_z = ONE_G}, 0.6},
        {"into second: over, and second does not surge this fast", 1.06, {.gear = 2, .accel_z = ONE_G}, 0.0},
        {"back in first under throttle: a new launch", 1.08, {.gear = 1, .accel_z = ONE_G}, 0.6},
    });
}

TEST(AccelGPunchHaptic, FullLaunchInFirstGivesTheStrengthLevelAndItsPitch)
{
    PunchHarness harness;
    harness.clock.set_seconds(3.0);
    // A pull of 1.2 g counts as full, so the level is the strength alone.
    const HapticFrameResult launch = harness.step(frame_of({.gear = 1, .accel_z = 1.2f * ONE_G}));

    ASSERT_EQ(launch.payloads.size(), 1u);
    const OutputEventPayload& punch = launch.payloads.front();
    EXPECT_EQ(punch.name, "ACCEL_G_PUNCH_HAPTIC");
    EXPECT_NEAR(param_number(punch, "left"), 0.6, WIRE_TOLERANCE);
    EXPECT_NEAR(param_number(punch, "right"), 0.6, WIRE_TOLERANCE);
    // The pitch runs from 44 Hz to 86 Hz with the level: 44 + 42 * 0.6 = 69.2.
    EXPECT_NEAR(param_number(punch, "hz"), 69.2, WIRE_TOLERANCE);
    EXPECT_EQ(param_number(punch, "volume"), 6.0);
    const HapticOutputSpec* spec = launch.specs.get(ACCEL_G_PUNCH_HAPTIC);
    ASSERT_NE(spec, nullptr);
    // The spec is on another scale than the event and includes the volume: level 0.6 at volume 6
    // gives 0.6 * 60 = 36.
    EXPECT_NEAR(spec->level, 36.0, 1e-3);
    EXPECT_NEAR(spec->frequency, 69.2, 1e-3);
}

TEST(AccelGPunchHaptic, LowGearsSurgeUnderThrottleBelowTheirSpeedLimit)
{
    struct Case {
        const char* what;
        PunchFrame frame;
        std::optional<double> level;
    };
    // A surge is the low gear factor times the gear's percent times the strength: third gives 0.28
    // * 0.5 * 0.6 = 0.084. The speed fade ends at 260 km/h, and 222.5 km/h is its middle, so
    // second is halved there. A speed that is not a number is taken as 0 and so gives the full
    // surge.
    const Case cases[] = {
        {"second, full pull", {.gear = 2, .accel_z = ONE_G, .speed = 0.0f}, 0.58 * 0.6},
        {"third, full pull, third's 50 %", {.gear = 3, .accel_z = ONE_G, .speed = 0.0f}, 0.28 * 0.5 * 0.6},
        {"second, halfway through the speed fade", {.gear = 2, .accel_z = ONE_G, .speed = 222.5f}, 0.58 * 0.5 * 0.6},
        {"second at the speed limit", {.gear = 2, .accel_z = ONE_G, .speed = 260.0f}, std::nullopt},
        {"fourth never surges", {.gear = 4, .accel_z = ONE_G, .speed = 0.0f}, std::nullopt},
        {"second below 6 %", {.gear = 2, .throttle = 12.75f, .accel_z = ONE_G, .speed = 0.0f}, std::nullopt},
        {"absent speed counts as standing", {.gear = 2, .accel_z = ONE_G, .speed = FLOAT_NAN}, 0.58 * 0.6},
    };
    for (const Case& c : cases) {
        PunchHarness harness;
        expect_punch(harness.at(1.0, c.frame), c.level, c.what);
    }
}

TEST(AccelGPunchHaptic, LowGearSurgeWaitsForAPendingShiftPunch)
{
    PunchHarness harness;
    const PunchFrame second{.gear = 2, .accel_z = ONE_G, .speed = 0.0f};
    const PunchFrame third{.gear = 3, .rpm = 4800, .accel_z = ONE_G, .speed = 0.0f};
    // The upshift at 1.010 s silences the surge with a closing event and holds third's own surge
    // back until the punch is ready at 1.090 s. At 1.200 s the lock is over and 4800 rpm is still
    // below the fade start, which leaves 0.5 * 0.6 = 0.3. The louder of punch and surge is sent;
    // they are not added.
    play_punch_script(harness, {
        {"second surges", 1.000, second, 0.58 * 0.6},
        {"upshift: the third gear surge waits with the punch", 1.010, third, 0.0},
        {"still waiting", 1.050, third, std::nullopt},
        {"ready: full punch", 1.095, third, 0.6},
        {"after the lock the rev-gated punch (0.3) beats the surge (0.084)", 1.200, third, 0.3},
    });
}

TEST(AccelGPunchHaptic, TransientGearDuringAShiftChangesNothing)
{
    PunchHarness harness;
    play_punch_script(harness, {
        {"third", 1.00, {.gear = 3, .rpm = 7000}, std::nullopt},
        {"upshift", 1.01, {.gear = 4, .rpm = 5000}, std::nullopt},
        {"full punch", 1.10, {.gear = 4, .rpm = 5000}, 0.6},
        {"between gears: no event", 1.12, {.gear = 11, .rpm = 5000}, std::nullopt},
    });
    // In gear 11 the engine sends nothing and also leaves its state as it was. If it stored the
    // level, the running punch or the gear here, the punch could not carry on in the next frame.
    EXPECT_DOUBLE_EQ(harness.engine.accel_g_punch_haptic.last_level, 0.6);
    EXPECT_TRUE(harness.engine.accel_g_punch_haptic.shift_active);
    EXPECT_EQ(harness.engine.accel_g_punch_haptic.previous_gear, 4);
    // Still in the lock window and still the punch's gear: it carries on.
    expect_punch(harness.at(1.13, {.gear = 4, .rpm = 5000}), 0.6, "back in fourth");

    // 4 -> 11 -> 5 is one upshift from fourth.
    harness.at(1.30, {.gear = 11, .rpm = 5000});
    // Were gear 11 remembered, going to fifth would look like a downshift and start nothing. With
    // fourth kept as the previous gear it is an upshift, and its punch is ready 80 ms later,
    // before the frame at 1.40 s.
    harness.at(1.31, {.gear = 5, .rpm = 4000});
    EXPECT_EQ(harness.engine.accel_g_punch_haptic.shift_gear, 5);
    expect_punch(harness.at(1.40, {.gear = 5, .rpm = 4000}), 0.6, "fifth's punch");
}

TEST(AccelGPunchHaptic, OnlyForwardUpshiftsStartAPunch)
{
    struct Case {
        const char* what;
        std::vector<std::optional<std::int64_t>> gears;
        bool punch;
    };
    const Case cases[] = {
        {"upshift", {2, 3}, true},
        {"skipped gear", {2, 4}, true},
        {"downshift", {4, 3}, false},
        {"reverse to first", {0, 1}, false},
        {"first gear seen", {3}, false},
        {"absent gear in between counts as neutral", {2, std::nullopt, 3}, true},
        {"negative gear in between is not remembered", {2, -1, 3}, true},
        {"gears above the transient one", {12, 13}, true},
    };
    for (const Case& c : cases) {
        PunchHarness harness;
        double seconds = 1.0;
        for (const std::optional<std::int64_t>& gear : c.gears) {
            // Frames are 10 ms apart, so the last one falls inside the 80 ms delay and no punch
            // can sound yet. The flag is set as soon as the upshift is seen, so it is what the
            // cases compare.
            harness.at(seconds += 0.01, {.gear = gear});
        }
        EXPECT_EQ(harness.engine.accel_g_punch_haptic.shift_active, c.punch) << c.what;
    }
}

TEST(AccelGPunchHaptic, SilencedOnceWhenSwitchedOffOrThePauseComes)
{
    struct Case {
        const char* what;
        // Applies the change to the harness and returns the frame to play next, because a switched
        // off effect is a change of settings while a pause is a change in the frame itself.
        std::function<TelemetryFrame(PunchHarness&)> silence;
        double hz;
    };
    // The lambdas below capture this by reference, so it has to outlive the cases. It would keep
    // the launch sounding, so the silence can come from nothing but the switch or the pause.
    const PunchFrame launching{.gear = 1, .accel_z = ONE_G};
    const Case cases[] = {
        {"disabled: its own start pitch",
         [&](PunchHarness& h) {
             h.effect(ACCEL_G_PUNCH_HAPTIC).enabled = false;
             return frame_of(launching);
         },
         50.0},
        {"missing: the start pitch's fallback",
         [&](PunchHarness& h) {
             h.effects.erase(ACCEL_G_PUNCH_HAPTIC);
             return frame_of(launching);
         },
         44.0},
        {"race off: the builder's pitch",
         [&](PunchHarness&) {
             TelemetryFrame frame = frame_of(launching);
             frame.is_race_on = false;
             return frame;
         },
         62.0},
    };
    for (const Case& c : cases) {
        PunchHarness harness;
        // A start pitch of 50 Hz differs from the fallback of 44 Hz, so the closing event shows
        // which one was used. Erasing the effect takes its details away too, and the fallback
        // applies.
        harness.effect(ACCEL_G_PUNCH_HAPTIC).details = {{"start_hz", std::int64_t{50}}};
        expect_punch(harness.at(1.00, launching), 0.6, c.what);

        harness.clock.set_seconds(1.02);
        const TelemetryFrame silencing = c.silence(harness);
        const std::vector<OutputEventPayload> release = harness.step(silencing).payloads;
        ASSERT_EQ(event_names(release), std::vector<std::string>{"ACCEL_G_PUNCH_HAPTIC"}) << c.what;
        EXPECT_EQ(param_number(release[0], "left"), 0.0) << c.what;
        EXPECT_EQ(param_number(release[0], "right"), 0.0) << c.what;
        EXPECT_EQ(param_number(release[0], "volume"), 0.0) << c.what;
        EXPECT_DOUBLE_EQ(param_number(release[0], "hz"), c.hz) << c.what;
        EXPECT_FALSE(harness.engine.accel_g_punch_haptic.launch_active) << c.what;

        harness.clock.set_seconds(1.04);
        // The same frame again gives no event: the closing event is sent once, when the sound
        // stops, and is not repeated while the effect stays silent.
        EXPECT_TRUE(harness.step(silencing).payloads.empty()) << c.what;
    }
}

TEST(AccelGPunchHaptic, DisabledWhileSilentSendsNothing)
{
    PunchHarness harness;
    harness.effect(ACCEL_G_PUNCH_HAPTIC).enabled = false;
    // The frame would start a full launch, but the effect has not sounded yet, so there is nothing
    // to close and no closing event is due.
    EXPECT_TRUE(harness.at(1.0, {.gear = 1, .accel_z = ONE_G}).empty());
}

TEST(AccelGPunchHaptic, DetailsShapeLevelPitchAndBalance)
{
    struct Case {
        const char* what;
        DetailsMap details;
        double left;
        double right;
        double hz;
    };
    // The pitch follows the final level: first's 50 % halves 0.6 to 0.3, which gives 44 + 42 * 0.3
    // = 56.6 Hz. The pitch range 20 to 120 gives 20 + 100 * 0.6 = 80 Hz, and anything above 160 Hz
    // is cut to 160. For the pan 5 is the centre: 7.5 rounds to 8, which leaves the left side (10
    // - 8) / 5 = 0.4 of 0.6, or 0.24.
    const Case cases[] = {
        {"full strength", {{"haptic_strength", std::int64_t{10}}}, 1.0, 1.0, 86.0},
        {"strength over the scale is clamped", {{"haptic_strength", 40.0}}, 1.0, 1.0, 86.0},
        {"negative strength is silence", {{"haptic_strength", -3.0}}, 0.0, 0.0, 44.0},
        {"unreadable strength falls back", {{"haptic_strength", std::string("hard")}}, 0.6, 0.6, 69.2},
        {"first gear's percent", {{"haptic_gear_1_percent", std::int64_t{50}}}, 0.3, 0.3, 56.6},
        {"first gear's percent capped at 150", {{"haptic_gear_1_percent", 400.0}}, 0.9, 0.9, 81.8},
        {"pitch range", {{"start_hz", 20.0}, {"end_hz", 120.0}}, 0.6, 0.6, 80.0},
        {"pitch beyond the builder's range", {{"start_hz", 500.0}, {"end_hz", 900.0}}, 0.6, 0.6, 160.0},
        {"pan right silences the left", {{"pan", std::int64_t{10}}}, 0.0, 0.6, 69.2},
        {"pan left silences the right", {{"pan", std::int64_t{0}}}, 0.6, 0.0, 69.2},
        {"pan 7.5 rounds to 8", {{"pan", 7.5}}, 0.24, 0.6, 69.2},
    };
    for (const Case& c : cases) {
        PunchHarness harness;
        harness.effect(ACCEL_G_PUNCH_HAPTIC).details = c.details;
        const std::vector<OutputEventPayload> payloads = harness.at(1.0, {.gear = 1, .accel_z = ONE_G});

        const std::vector<OutputEventPayload> punches = events_named(payloads, "ACCEL_G_PUNCH_HAPTIC");
        // A launch without strength never sounds, so not even a closing event is expected and the
        // pitch given in that row is not compared. If one side alone is silent, the event is still
        // sent.
        if (c.left == 0.0 && c.right == 0.0) {
            EXPECT_TRUE(punches.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(punches.size(), 1u) << c.what;
        EXPECT_NEAR(param_number(punches[0], "left"), c.left, WIRE_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(punches[0], "right"), c.right, WIRE_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(punches[0], "hz"), c.hz, WIRE_TOLERANCE) << c.what;
    }
}

// ---------------------------------------------------------------------------
// "Rev Limit"

struct RevFrame {
    // The car matters because the highest gear is learned for each car. The defaults name a known
    // car with steady revs, so rows that differ by the gear alone show no climb.
    std::optional<std::int64_t> car = 100;
    std::optional<std::int64_t> gear = 3;
    float rpm = 5000.0f;
};

// A harness where only the rev limit sounds (it starts disabled).
struct RevHarness : HapticEngineHarness {
    // The effect has to be switched on here, or every script would see an empty answer.
    RevHarness() { enable_only({REV_LIMIT}); }

    std::vector<OutputEventPayload> at(double seconds, const RevFrame& rev)
    {
        clock.set_seconds(seconds);
        TelemetryFrame frame = FrameSequence().current();
        frame.car_ordinal = rev.car;
        frame.gear = rev.gear;
        frame.rpm = rev.rpm;
        frame.max_rpm = 8000.0f;
        frame.idle_rpm = 900.0f;
        return step(frame).payloads;
    }
};

// What one REV_LIMIT event says about the gear situation.
struct RevSituation {
    // These are compared as the numbers sent: isMaxGear is 0 or 1, and riseKind is 0 for none, 1
    // for a downshift surge and 2 for climbing revs.
    double observed_max_gear;
    double is_max_gear;
    double rise_kind;
    double strength_scale;
};

RevSituation rev_situation(const std::vector<OutputEventPayload>& payloads)
{
    const std::vector<OutputEventPayload> revs = events_named(payloads, "REV_LIMIT");
    if (revs.size() != 1) {
        ADD_FAILURE() << revs.size() << " REV_LIMIT events";
        // NaN equals nothing, not even itself, so every comparison the caller makes with this
        // answer fails too. Returning here also keeps revs[0] from being read when there is no
        // event.
        return {NaN, NaN, NaN, NaN};
    }
    return {param_number(revs[0], "observedMaxGear"), param_number(revs[0], "isMaxGear"),
            param_number(revs[0], "riseKind"), param_number(revs[0], "strengthScale")};
}

struct TimedRev {
    const char* what;
    double at;
    RevFrame frame;
    RevSituation expected;
};

void play_rev_script(RevHarness& harness, const std::vector<TimedRev>& script)
{
    for (const TimedRev& step : script) {
        // This step both asks and teaches: playing the frame updates the engine's history, so
        // leaving out a row changes what the later rows should expect.
        const RevSituation got = rev_situation(harness.at(step.at, step.frame));
        EXPECT_EQ(got.observed_max_gear, step.expected.observed_max_gear) << step.what;
        EXPECT_EQ(got.is_max_gear, step.expected.is_max_gear) << step.what;
        EXPECT_EQ(got.rise_kind, step.expected.rise_kind) << step.what;
        EXPECT_NEAR(got.strength_scale, step.expected.strength_scale, WIRE_TOLERANCE) << step.what;
    }
}

// Scales with the fallbacks: top gear 0.45 + 0.55 * 0.7, a surge or a climb
// 0.45 + 0.75 * 0.5.
constexpr double TOP_GEAR_SCALE = 0.835;
constexpr double RISE_SCALE = 0.825;

TEST(RevLimit, WithoutAKnownCarEveryFrameIsNeutral)
{
    RevHarness harness;
    // The second and third rows would count as a climb and as a downshift surge if the car were
    // known. A car of zero, below zero or absent has no history to compare with, so the scale
    // stays 1.0 and no gear is recorded as the highest.
    play_rev_script(harness, {
        {"no car", 1.00, {.car = 0, .gear = 3, .rpm = 3000}, {0, 0, 0, 1.0}},
        {"revs climbing fast", 1.02, {.car = 0, .gear = 3, .rpm = 7000}, {0, 0, 0, 1.0}},
        {"rev-raising downshift", 1.04, {.car = 0, .gear = 2, .rpm = 7900}, {0, 0, 0, 1.0}},
        {"absent car", 1.06, {.car = std::nullopt, .gear = 4, .rpm = 8000}, {0, 0, 0, 1.0}},
        {"negative car", 1.08, {.car = -7, .gear = 4, .rpm = 100}, {0, 0, 0, 1.0}},
    });
}

TEST(RevLimit, TheCurrentGearIsTheHighestUntilAnUpshift)
{
    RevHarness harness;
    // The first gear seen counts as the top gear straight away, as nothing higher is known yet.
    // Going back to first keeps 2 as the highest, and first then has the neutral scale.
    play_rev_script(harness, {
        {"first gear of the car", 1.0, {.gear = 1}, {1, 1, 0, TOP_GEAR_SCALE}},
        {"upshift", 2.0, {.gear = 2}, {2, 1, 0, TOP_GEAR_SCALE}},
        {"back in first", 3.0, {.gear = 1}, {2, 0, 0, 1.0}},
        // A fresh history too: 3000 rpm over the last car's frame is no climb.
        {"another car starts over", 4.0, {.car = 200, .gear = 1, .rpm = 8000}, {1, 1, 0, TOP_GEAR_SCALE}},
        {"its upshift", 5.0, {.car = 200, .gear = 2, .rpm = 8000}, {2, 1, 0, TOP_GEAR_SCALE}},
    });
}

TEST(RevLimit, GearsThatTeachNothingLeaveTheHistoryAlone)
{
    struct Case {
        const char* what;
        std::optional<std::int64_t> gear;
    };
    const Case cases[] = {
        {"transient gear", 11}, {"reverse", 0}, {"negative gear", -1}, {"absent gear", std::nullopt}};
    for (const Case& c : cases) {
        RevHarness harness;
        // The row in the middle still reports 4 as the highest gear but is not itself the top
        // gear. Gear 11 is a higher number than 4 and must not raise the highest gear, or fourth
        // would lose its top gear scale in the last row.
        play_rev_script(harness, {
            {"fourth", 1.0, {.gear = 4, .rpm = 5000}, {4, 1, 0, TOP_GEAR_SCALE}},
            {c.what, 1.5, {.gear = c.gear, .rpm = 4000}, {4, 0, 0, 1.0}},
            // Compared with the fourth gear frame: 100 rpm over 1 s, no climb
            // (1100 rpm over 0.5 s had the frame between counted).
            {"fourth again", 2.0, {.gear = 4, .rpm = 5100}, {4, 1, 0, TOP_GEAR_SCALE}},
        });
    }
}

TEST(RevLimit, RevRaisingDownshiftSurgesForItsWindow)
{
    struct Case {
        const char* what;
        float rpm_after;
        double rise_kind;
    };
    // A surge needs more than 300 rpm. Exactly 300 over one second misses it but is still a rise
    // of 300 rpm/s, above the 120 rpm/s that make a climb. The row with 301 meets both conditions
    // and reports the surge, so the surge comes first.
    const Case cases[] = {
        {"301 rpm higher: surge", 5301.0f, 1},
        {"exactly 300 higher: only a climb", 5300.0f, 2},
        {"revs fall: nothing", 4000.0f, 0},
    };
    for (const Case& c : cases) {
        RevHarness harness;
        play_rev_script(harness, {
            {"top gear", 1.0, {.gear = 5, .rpm = 5000}, {5, 1, 0, TOP_GEAR_SCALE}},
            {c.what, 2.0, {.gear = 4, .rpm = c.rpm_after}, {5, 0, c.rise_kind, c.rise_kind > 0 ? RISE_SCALE : 1.0}},
        });
    }

    RevHarness harness;
    // The window lasts 0.85 s, so from 2.00 s it ends between the last two rows. The revs stay at
    // 5301 after the downshift, so there is no climb and the window alone decides the kind.
    play_rev_script(harness, {
        {"top gear", 1.00, {.gear = 5, .rpm = 5000}, {5, 1, 0, TOP_GEAR_SCALE}},
        {"downshift +301", 2.00, {.gear = 4, .rpm = 5301}, {5, 0, 1, RISE_SCALE}},
        {"steady revs inside the window", 2.84, {.gear = 4, .rpm = 5301}, {5, 0, 1, RISE_SCALE}},
        {"window over", 2.86, {.gear = 4, .rpm = 5301}, {5, 0, 0, 1.0}},
    });
}

TEST(RevLimit, RisingRevsAreReportedPerSecond)
{
    struct Case {
        const char* what;
        double second_at;
        float second_rpm;
        double rise_kind;
        double rise_per_s;
    };
    // The rate is the difference in rpm over the time between frames: 60 rpm in 0.5 s is 120 per
    // second, and 16.67 rpm gives 33.34, sent as 33.3. Falling revs are sent as 0, not as a
    // negative rate. Counting no elapsed time or a negative one as 1 ms avoids a division by zero
    // and a wrong sign: 1 rpm / 0.001 s = 1000.
    const Case cases[] = {
        {"exactly the climb threshold", 1.5, 5060.0f, 2, 120.0},
        {"just under it", 1.5, 5059.0f, 0, 118.0},
        {"rounded to one decimal", 1.5, 5016.67f, 0, 33.3},
        {"falling revs", 1.5, 4000.0f, 0, 0.0},
        {"a repeated time stamp counts as 1 ms", 1.0, 5001.0f, 2, 1000.0},
        {"a clock that went back counts as 1 ms", 0.5, 5001.0f, 2, 1000.0},
    };
    for (const Case& c : cases) {
        RevHarness harness;
        // This frame only gives the next one something to compare with; its own event is not
        // checked.
        harness.at(1.0, {.gear = 2, .rpm = 5000});
        const std::vector<OutputEventPayload> payloads = harness.at(c.second_at, {.gear = 2, .rpm = c.second_rpm});
        ASSERT_EQ(payloads.size(), 1u) << c.what;
        EXPECT_EQ(param_number(payloads[0], "riseKind"), c.rise_kind) << c.what;
        EXPECT_NEAR(param_number(payloads[0], "rpmRisePerS"), c.rise_per_s, WIRE_TOLERANCE) << c.what;
    }
}

TEST(RevLimit, StrengthScaleFollowsItsDetails)
{
    struct TimedRevFrame {
        double at;
        RevFrame frame;
    };
    // Fourth held (top gear), fourth climbing at 1200 rpm/s (top gear and a
    // climb), back up to fifth inside a downshift surge (top gear and a
    // surge), and fifth then fourth climbing (a climb only).
    const std::vector<TimedRevFrame> top_gear = {{1.0, {.gear = 4, .rpm = 5000}}, {2.0, {.gear = 4, .rpm = 5000}}};
    // A rise of 600 rpm in half a second is 1200 rpm/s. The gear stays the same, so this cannot be
    // taken for a downshift surge.
    const std::vector<TimedRevFrame> top_gear_climb = {{1.0, {.gear = 4, .rpm = 5000}},
                                                       {1.5, {.gear = 4, .rpm = 5600}}};
    // The downshift comes with 400 rpm more and opens the surge window. The upshift 0.1 s later
    // lies inside it, which is the way to have the top gear and a surge in one frame.
    const std::vector<TimedRevFrame> top_gear_surge = {
        {1.0, {.gear = 5, .rpm = 5000}}, {1.1, {.gear = 4, .rpm = 5400}}, {1.2, {.gear = 5, .rpm = 5400}}};
    const std::vector<TimedRevFrame> climb = {
        {1.0, {.gear = 5, .rpm = 5000}}, {1.5, {.gear = 4, .rpm = 5000}}, {2.0, {.gear = 4, .rpm = 5600}}};
    struct Case {
        const char* what;
        DetailsMap details;
        // A reference, so the frames must be named vectors that outlive the cases, as those above
        // do. A list written directly into a row would need its lifetime checked.
        const std::vector<TimedRevFrame>& frames;
        RevSituation expected;
    };
    // The top gear scale is 0.45 + 0.55 * limit / 10 and the rise scale 0.45 + 0.75 * strength /
    // 10, so a climb strength of 2 gives 0.45 + 0.15 = 0.6. When both apply they are multiplied,
    // 0.835 * 0.825 = 0.689, and the product is kept between 0 and 1.2.
    const Case cases[] = {
        {"full top gear limit", {{"max_gear_limit", std::int64_t{10}}}, top_gear, {4, 1, 0, 1.0}},
        {"no top gear limit", {{"max_gear_limit", std::int64_t{0}}}, top_gear, {4, 1, 0, 0.45}},
        {"unreadable limit falls back", {{"max_gear_limit", std::string("x")}}, top_gear, {4, 1, 0, TOP_GEAR_SCALE}},
        {"below the floor", {{"max_gear_limit", -1e300}}, top_gear, {4, 1, 0, 0.0}},
        {"full surge back in top gear", {{"max_gear_limit", std::int64_t{10}}, {"downshift_surge", 10.0}},
         top_gear_surge, {5, 1, 1, 1.2}},
        {"climb strength", {{"climb_strength", std::int64_t{2}}}, climb, {5, 0, 2, 0.6}},
        {"top gear and climb", {}, top_gear_climb, {4, 1, 2, TOP_GEAR_SCALE * RISE_SCALE}},
        {"over the ceiling", {{"max_gear_limit", 1e300}, {"climb_strength", 1e300}}, top_gear_climb, {4, 1, 2, 1.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RevHarness harness;
        harness.effect(REV_LIMIT).details = c.details;
        // All frames but the last only build up the history, so they are played without a check.
        for (std::size_t index = 0; index + 1 < c.frames.size(); ++index) {
            harness.at(c.frames[index].at, c.frames[index].frame);
        }
        play_rev_script(harness, {{"last frame", c.frames.back().at, c.frames.back().frame, c.expected}});
    }
}

TEST(RevLimit, EventCarriesTheRevsTheStrengthAndThePassedDetails)
{
    RevHarness harness;
    harness.effect(REV_LIMIT).value = 7;
    harness.effect(REV_LIMIT).details = {
        {"pan", std::int64_t{8}}, {"rpm_position", std::int64_t{90}}, {"fade_range", 50.0}, {"tone", std::int64_t{3}}};
    // Car 0 keeps the strength scale at 1.0, so the strength can be checked here without any gear
    // or rise effect in it.
    const std::vector<OutputEventPayload> payloads = harness.at(1.0, {.car = 0, .gear = 4, .rpm = 7600});

    ASSERT_EQ(payloads.size(), 1u);
    const OutputEventPayload& rev = payloads[0];
    // The pan of 8 gives the left side (10 - 8) / 5 = 0.4, and the fade range of 50 is cut to 20.
    // The punch, pulse rate and rev scaling are not in the details above, so their rows show the
    // fallbacks.
    const std::pair<const char*, double> expected[] = {
        {"rpm", 7600}, {"maxRpm", 8000}, {"idleRpm", 900},     {"volume", 7},
        {"left", 0.4}, {"right", 1.0},   {"rpmPosition", 90},  {"fadeRange", 20},
        {"tone", 3},   {"punch", 5},     {"pulseRate", 5},     {"vehicleRpmScaling", 1},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_NEAR(param_number(rev, key), value, WIRE_TOLERANCE) << key;
    }
    const HapticOutputSpec* spec = harness.engine.last_haptic_output_specs().get(REV_LIMIT);
    ASSERT_NE(spec, nullptr);
    // A value of 7 gives a level of 70 on the spec, with no reduction because the scale is
    // neutral.
    EXPECT_NEAR(spec->level, 70.0, 1e-3);
}

TEST(RevLimit, MissingRevFieldsAreSentAsZero)
{
    struct Case {
        const char* what;
        std::function<void(TelemetryFrame&)> set;
    };
    // Absent, negative and non-finite revs must all end up as the same 0.0. The event is still
    // sent, so bad revs do not stop the effect.
    const Case cases[] = {
        {"absent", [](TelemetryFrame&) {}},
        {"negative",
         [](TelemetryFrame& f) {
             f.rpm = -10.0f;
             f.max_rpm = -8000.0f;
             f.idle_rpm = -1.0f;
         }},
        {"not a number",
         [](TelemetryFrame& f) {
             f.rpm = FLOAT_NAN;
             f.max_rpm = FLOAT_INF;
             f.idle_rpm = -FLOAT_INF;
         }},
    };
    for (const Case& c : cases) {
        RevHarness harness;
        TelemetryFrame frame = FrameSequence().with_gear(3).current();
        c.set(frame);
        const std::vector<OutputEventPayload> payloads = harness.step(frame).payloads;
        ASSERT_EQ(payloads.size(), 1u) << c.what;
        for (const char* key : {"rpm", "maxRpm", "idleRpm"}) {
            // An exact comparison is right here, since the value is a replacement and not the
            // result of a calculation.
            EXPECT_EQ(param_number(payloads[0], key), 0.0) << c.what << ": " << key;
        }
    }
}

TEST(RevLimit, SilencedOnceWhenSwitchedOffOrThePauseComes)
{
    struct Case {
        const char* what;
        std::function<void(RevHarness&)> silence;
        bool race_on;
        double rpm;
        double max_rpm;
        double idle_rpm;
    };
    // A switched off effect closes with the revs of the frame that silences it: 6000, not the 5000
    // sent before. The pause ignores the frame and sends zero revs with an idle of 800, though the
    // frame says 900.
    const Case cases[] = {
        {"disabled: the frame's revs", [](RevHarness& h) { h.effect(REV_LIMIT).enabled = false; }, true, 6000,
         8000, 900},
        {"missing: the frame's revs", [](RevHarness& h) { h.effects.erase(REV_LIMIT); }, true, 6000, 8000, 900},
        {"race off: zero revs", [](RevHarness&) {}, false, 0, 0, 800},
    };
    for (const Case& c : cases) {
        RevHarness harness;
        harness.at(1.0, {.gear = 3, .rpm = 5000});
        c.silence(harness);

        // The frame carries full and valid revs in each case, so zeros in the closing event come
        // from the pause and not from missing input.
        TelemetryFrame frame = FrameSequence().with_gear(3).with_race_on(c.race_on).current();
        frame.car_ordinal = 100;
        frame.rpm = 6000.0f;
        frame.max_rpm = 8000.0f;
        frame.idle_rpm = 900.0f;
        harness.clock.set_seconds(1.1);
        const std::vector<OutputEventPayload> release = harness.step(frame).payloads;
        ASSERT_EQ(event_names(release), std::vector<std::string>{"REV_LIMIT"}) << c.what;
        EXPECT_EQ(param_number(release[0], "volume"), 0.0) << c.what;
        EXPECT_EQ(param_number(release[0], "rpm"), c.rpm) << c.what;
        EXPECT_EQ(param_number(release[0], "maxRpm"), c.max_rpm) << c.what;
        EXPECT_EQ(param_number(release[0], "idleRpm"), c.idle_rpm) << c.what;
        // Going silent also forgets the learned gear, so the highest gear has to be learned anew
        // when the effect comes back.
        EXPECT_EQ(harness.engine.rev_limit.observed_max_gear, 0) << c.what;
        EXPECT_FALSE(harness.engine.rev_limit.output_active) << c.what;

        harness.clock.set_seconds(1.2);
        EXPECT_TRUE(harness.step(frame).payloads.empty()) << c.what;
    }
}

TEST(RevLimit, DisabledFromTheStartSendsNothing)
{
    HapticEngineHarness harness;  // "Rev Limit" starts disabled
    harness.enable_only({});
    // The frame carries a gear and high revs, so an effect that was on would send an event.
    // Nothing else is enabled, which is why the whole list can be checked for being empty.
    EXPECT_TRUE(harness.step(FrameSequence().with_gear(3).with(&TelemetryFrame::rpm, 7900).current()).payloads.empty());
}

// ---------------------------------------------------------------------------
// Both effects against hostile frames and details.

TEST(AccelGPunchAndRevLimit, HostileFramesAndDetailsNeverSendNonFiniteText)
{
    // Each edit targets another kind of trouble: not a number, infinities of both signs, huge
    // values over a tiny or zero maximum, and a frame with nothing set but the parsed flag. 3e38
    // over 1e-30 is beyond what a float can hold, and the extreme car numbers probe the integer
    // range.
    const std::function<void(TelemetryFrame&)> hostile_frames[] = {
        [](TelemetryFrame& f) {
            f.rpm = FLOAT_NAN;
            f.max_rpm = FLOAT_NAN;
            f.throttle = FLOAT_NAN;
            f.accel_z = FLOAT_NAN;
            f.speed = FLOAT_NAN;
            f.idle_rpm = FLOAT_NAN;
        },
        [](TelemetryFrame& f) {
            f.rpm = FLOAT_INF;
            f.max_rpm = -FLOAT_INF;
            f.throttle = FLOAT_INF;
            f.accel_z = FLOAT_INF;
            f.speed = -FLOAT_INF;
        },
        [](TelemetryFrame& f) {
            f.rpm = 3e38f;
            f.max_rpm = 1e-30f;
            f.throttle = 255.0f;
            f.accel_z = 3e38f;
            f.car_ordinal = INT_MAX64;
        },
        [](TelemetryFrame& f) {
            f.rpm = -3e38f;
            f.max_rpm = 0.0f;
            f.throttle = -5.0f;
            f.car_ordinal = INT_MIN64;
        },
        [](TelemetryFrame& f) {
            f = TelemetryFrame{};
            f.parsed = true;
        },
    };
    // One map serves both effects. It mixes huge, infinite and NaN numbers with a text and a bool,
    // so conversion, clamping and rounding of details are all put under load.
    const DetailsMap hostile_details{
        {"start_hz", -1e308},          {"end_hz", 1e308},
        {"haptic_strength", 1e308},    {"shift_delay_ms", std::string("nan")},
        {"shift_pulse_lock_ms", 1e308}, {"max_rpm_offset", INF},
        {"gear_drop_offset", -1e308},   {"shift_wall_fade_percent", NaN},
        {"shift_fade_tail_percent", 1e308}, {"haptic_gear_1_percent", 1e308},
        {"haptic_gear_3_percent", -1e308}, {"pan", NaN},
        {"max_gear_limit", 1e308},     {"downshift_surge", -1e308},
        {"climb_strength", 1e308},     {"rpm_position", INF},
        {"vehicle_rpm_scaling", true},
    };
    // The order drives the stateful paths: an upshift, the transient gear 11 in the middle of a
    // shift, a gear of 0, an extreme gear, a negative and an absent one, and a downshift at the
    // end.
    const std::vector<std::optional<std::int64_t>> gears = {1, 2, 11, 3, 0, 12, INT_MAX64, -1, std::nullopt, 4, 2};
    for (const auto& hostile_frame : hostile_frames) {
        HapticEngineHarness harness;
        harness.enable_only({ACCEL_G_PUNCH_HAPTIC, REV_LIMIT});
        harness.effect(ACCEL_G_PUNCH_HAPTIC).details = hostile_details;
        harness.effect(REV_LIMIT).details = hostile_details;
        FrameSequence seq;
        seq.edit(hostile_frame);
        for (const std::optional<std::int64_t>& gear : gears) {
            // The gear is set after the hostile edit, since the last of those edits replaces the
            // whole frame and would wipe it out. Two frames for each gear let both the change and
            // the frame after it run.
            seq.edit([gear](TelemetryFrame& f) { f.gear = gear; }).frames(2);
        }
        // A pause at the end makes the closing events part of the run, so they are checked as
        // well.
        seq.with_race_on(false).frames(1);

        for (const HapticFrameResult& result : harness.run(seq)) {
            EXPECT_FALSE(any_non_finite_text(result.payloads));
            for (const auto& [name, spec] : result.specs) {
                // The specs are checked besides the payloads because they are a separate result of
                // the step, and a bad number there would not show in the event text.
                EXPECT_TRUE(std::isfinite(spec.level) && std::isfinite(spec.left) && std::isfinite(spec.right) &&
                            std::isfinite(spec.frequency))
                    << name;
            }
        }
        // The stored level is carried into later frames, so a NaN left there could affect them
        // even if every event so far looked right.
        EXPECT_TRUE(std::isfinite(harness.engine.accel_g_punch_haptic.last_level));
    }
}

}  // namespace
}  // namespace orv::test
