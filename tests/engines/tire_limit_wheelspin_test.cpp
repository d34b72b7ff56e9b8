/*
 * Checks two haptic effects, the load of front tyres at their limit and the spin of driven wheels,
 * by running made-up telemetry through the engine and reading the events it sends. Table tests
 * that run frames build a fresh harness for each case, so no envelope or smoothing state carries
 * over. Small edits accumulate on one running frame, so a later edit keeps what it doesn't
 * overwrite and their order matters. Tyre tests let the load settle on gripping tyres before the
 * limit is reached. Both effects share one closing rule: after sounding, they send a single event
 * with volume 0 and then nothing.
 */
#include "engines/event_lookup.h"
#include "engines/frame_sequence.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/tire_limit_load.h"
#include "engines/haptic_engine_harness.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::test {
namespace {

constexpr double G = 9.80665;
// Long enough for the smoothed accelerations and the envelopes to settle.
constexpr std::size_t SETTLE_FRAMES = 120;

using FrameEdit = std::function<void(TelemetryFrame&)>;
using HarnessSetup = std::function<void(HapticEngineHarness&)>;

// The single event called `name` of a frame, if any.
std::optional<OutputEventPayload> only_event(const HapticFrameResult& result, std::string_view name)
{
    // Two events of one name in a frame fail the test, but the check is not fatal: the caller
    // still gets the first event and goes on to report its own mismatches.
    const std::vector<OutputEventPayload> named = events_named(result.payloads, name);
    EXPECT_LE(named.size(), 1u) << name;
    if (named.empty()) {
        return std::nullopt;
    }
    return named.front();
}

// Looks at a whole run, so a test that expects silence fails on a single event in any frame, the
// first one included.
bool any_event_named(const std::vector<HapticFrameResult>& results, std::string_view name)
{
    return !events_named(all_payloads(results), name).empty();
}

// ---------------------------------------------------------------- tire limit

constexpr std::string_view TIRE_EVENT = "TIRE_LIMIT_LOAD";

// A lateral acceleration of 1.5 g (gx = -accel_x / g = +1.5) that loads the
// right front tyre, at 100 km/h, well past the speed gate.
void right_hand_load(TelemetryFrame& frame)
{
    // Writes speed and lateral acceleration and no tyre field, so it can be combined with
    // front_tyres_at_limit or front_tyres_gripping in either order.
    frame.speed = 100.0f;
    frame.accel_x = static_cast<float>(-1.5 * G);
}

// The mirror image: loads the left front tyre.
void left_hand_load(TelemetryFrame& frame)
{
    frame.speed = 100.0f;
    frame.accel_x = static_cast<float>(1.5 * G);
}

// Both front tyres in the middle of their limit windows, the rear gripping.
void front_tyres_at_limit(TelemetryFrame& frame)
{
    // The slip ratios stay untouched: these tyres are at the limit through slip angle and combined
    // slip, not through locked or spinning wheels.
    frame.tire_slip_angle_fl = 2.0f;
    frame.tire_slip_angle_fr = 2.0f;
    frame.tire_combined_slip_fl = 1.5f;
    frame.tire_combined_slip_fr = 1.5f;
}

// Clears exactly the four fields that front_tyres_at_limit sets. A load applied earlier stays on,
// so the release test can end the limit while the car is still cornering.
void front_tyres_gripping(TelemetryFrame& frame)
{
    frame.tire_slip_angle_fl = 0.0f;
    frame.tire_slip_angle_fr = 0.0f;
    frame.tire_combined_slip_fl = 0.0f;
    frame.tire_combined_slip_fr = 0.0f;
}

// The accelerations of `load` settle first with gripping tyres (nothing to
// feel), then `at_limit` puts the tyres at the limit for `frames` frames.
FrameSequence load_then_limit(const FrameEdit& load, const FrameEdit& at_limit, std::size_t frames)
{
    FrameSequence seq;
    // The load is still on the frame when at_limit is applied, so the second stretch has both.
    // Indexes 0 to 119 are the settling part and index 120 is the first frame at the limit.
    // Without the settling frames, the first levels would mix the rise of the smoothed
    // acceleration with the step of the envelope.
    seq.edit(load).frames(SETTLE_FRAMES).edit(at_limit).frames(frames);
    return seq;
}

// With no other effect enabled, the payloads of a run can come from this one alone; the tests that
// expect an empty payload list depend on that.
HapticEngineHarness& tire_limit_only(HapticEngineHarness& harness)
{
    harness.enable_only({TIRE_LIMIT_LOAD});
    return harness;
}

// In the tables of the entry and braking tests, 0 on both sides means that no event is expected at
// all, which is checked differently from an event that carries level 0.
struct SideLevels {
    double left = 0.0;
    double right = 0.0;
};

SideLevels tire_sides(const HapticFrameResult& result)
{
    const std::optional<OutputEventPayload> event = only_event(result, TIRE_EVENT);
    if (!event) {
        // The fatal assertions of GoogleTest need a function returning void, so a missing event is
        // recorded here as a plain failure and the caller goes on with zeros.
        ADD_FAILURE() << "no TIRE_LIMIT_LOAD event";
        return {};
    }
    return {param_number(*event, "left"), param_number(*event, "right")};
}

struct QuietTireCase {
    const char* what;
    FrameEdit frame;
};

// Sound needs load, tyres at their limit and enough speed together. After the all-zero case, each
// case takes one of the three away: gripping tyres, no load, then 25 km/h (25 / 3.6 = 6.9 m/s).
TEST(TireLimitLoad, NothingIsSentWhileTheFrontTyresAreNotWorking)
{
    const QuietTireCase cases[] = {
        {"standing still, every input 0", [](TelemetryFrame&) {}},
        {"cornering hard on gripping tyres", right_hand_load},
        {"tyres at the limit with no load from a corner or the brakes",
         [](TelemetryFrame& f) {
             f.speed = 100.0f;
             front_tyres_at_limit(f);
         }},
        {"cornering at the limit below the speed gate",
         [](TelemetryFrame& f) {
             right_hand_load(f);
             front_tyres_at_limit(f);
             f.speed = 25.0f;  // 6.9 m/s
         }},
    };
    for (const QuietTireCase& c : cases) {
        HapticEngineHarness harness;
        tire_limit_only(harness);
        FrameSequence seq;
        seq.edit(c.frame).frames(SETTLE_FRAMES);

        EXPECT_TRUE(all_payloads(harness.run(seq)).empty()) << c.what;
        // An empty payload list alone would not show whether the effect had started internally, so
        // its state is checked as well.
        EXPECT_FALSE(harness.engine.tire_limit.active) << c.what;
    }
}

// The envelope closes a fixed share of the remaining gap to the target in each frame, and the
// attack setting picks that share. With attack 5 and target 1, the first frame gives 0.42 and the
// second 0.42 + 0.58 x 0.42 = 0.6636.
TEST(TireLimitLoad, AttackSetsTheFirstStepTowardsAFullLoad)
{
    const struct {
        double attack;
        double first_level;
    } cases[] = {{0.0, 0.18}, {2.5, 0.30}, {5.0, 0.42}, {7.5, 0.56}, {10.0, 0.70}};
    for (const auto& c : cases) {
        HapticEngineHarness harness;
        tire_limit_only(harness);
        harness.set_detail(TIRE_LIMIT_LOAD, "attack", c.attack);

        const std::vector<HapticFrameResult> results =
            harness.run(load_then_limit(right_hand_load, front_tyres_at_limit, 2));

        // The load alone must not sound. An event among these first 120 frames would also mean
        // that the envelope had already risen before the frame measured as its first step.
        const std::vector<HapticFrameResult> settling(
            results.begin(), results.begin() + static_cast<std::ptrdiff_t>(SETTLE_FRAMES));
        EXPECT_FALSE(any_event_named(settling, TIRE_EVENT)) << c.attack;
        const SideLevels first = tire_sides(results[SETTLE_FRAMES]);
        const SideLevels second = tire_sides(results[SETTLE_FRAMES + 1]);
        EXPECT_NEAR(first.right, c.first_level, WIRE_ROUNDING_TOLERANCE) << c.attack;
        const double second_level = c.first_level + (1.0 - c.first_level) * c.first_level;
        EXPECT_NEAR(second.right, second_level, WIRE_ROUNDING_TOLERANCE) << c.attack;
        // Exactly 0 and not merely small: the light raw load of the inside stays under the default
        // entry threshold, so its envelope never gets a target.
        EXPECT_EQ(first.left, 0.0) << c.attack;
    }
}

struct CornerSideCase {
    const char* what;
    FrameEdit load;
    SideLevels levels;
    double left_hz;
    double right_hz;
};

TEST(TireLimitLoad, TheOutsideOfTheCornerCarriesTheFullLoadAtTheLoadedPitch)
{
    const CornerSideCase cases[] = {
        {"right-hand load", right_hand_load, {0.0, 1.0}, 40.0, 15.0},
        {"left-hand load", left_hand_load, {1.0, 0.0}, 15.0, 40.0},
    };
    for (const CornerSideCase& c : cases) {
        HapticEngineHarness harness;
        tire_limit_only(harness);

        // 120 frames at the limit are plenty to reach the full level: even the slowest attack step
        // tested above, 0.18, leaves a gap of only 0.82^120, about 5e-11.
        const HapticFrameResult settled =
            harness.run(load_then_limit(c.load, front_tyres_at_limit, SETTLE_FRAMES)).back();

        const std::optional<OutputEventPayload> event = only_event(settled, TIRE_EVENT);
        ASSERT_TRUE(event) << c.what;
        EXPECT_NEAR(param_number(*event, "left"), c.levels.left, WIRE_ROUNDING_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(*event, "right"), c.levels.right, WIRE_ROUNDING_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(*event, "leftHz"), c.left_hz, WIRE_ROUNDING_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(*event, "rightHz"), c.right_hz, WIRE_ROUNDING_TOLERANCE) << c.what;
        EXPECT_EQ(param_number(*event, "volume"), 9.0) << c.what;  // the default value
    }
}

struct OwnTyreCase {
    const char* what;
    float front_left_angle;
    float front_right_angle;
    bool right_felt;
};

// The axle average alone gives a raw load of 0.4, exactly the default entry
// threshold: the loaded side is felt only through its own tyre.
TEST(TireLimitLoad, EachSideIsFeltThroughItsOwnFrontTyre)
{
    // The angles keep the axle average inside the window in each case: 1.5, 2.1 and 1.25. In the
    // first two the right tyre itself adds nothing, and a raw load of 0.4 does not get past a
    // threshold of 0.40. In the third its own share of 0.6 comes on top and the side is felt.
    const OwnTyreCase cases[] = {
        {"right tyre below its window", 2.5f, 0.5f, false},
        {"right tyre past its window", 0.5f, 3.7f, false},
        {"right tyre at the limit, left below", 0.5f, 2.0f, true},
    };
    for (const OwnTyreCase& c : cases) {
        HapticEngineHarness harness;
        tire_limit_only(harness);
        const FrameEdit at_limit = [&](TelemetryFrame& f) {
            // The angles must be overwritten after this call, which sets both of them to 2.0. The
            // combined slip of 1.5 it also sets is kept.
            front_tyres_at_limit(f);
            f.tire_slip_angle_fl = c.front_left_angle;
            f.tire_slip_angle_fr = c.front_right_angle;
        };

        // Left and right are not told apart here: in this corner the left side is the unloaded one
        // and stays under the threshold, so any event comes from the right.
        const std::vector<HapticFrameResult> results = harness.run(load_then_limit(right_hand_load, at_limit, 30));

        EXPECT_EQ(any_event_named(results, TIRE_EVENT), c.right_felt) << c.what;
    }
}

struct PastLimitCase {
    const char* what;
    FrameEdit beyond;
    bool felt;
};

TEST(TireLimitLoad, FadesOutOnceTheCarSlidesOrSpins)
{
    // The control case uses the same load and tyres with no further edit. It shows that silence in
    // the other cases comes from the one thing each of them changes.
    const PastLimitCase cases[] = {
        {"at the limit (control)", [](TelemetryFrame&) {}, true},
        {"rear tyres sliding",
         [](TelemetryFrame& f) {
             f.tire_slip_angle_rl = 3.1f;
             f.tire_slip_angle_rr = 3.1f;
         },
         false},
        {"rear combined slip past the limit",
         [](TelemetryFrame& f) {
             f.tire_combined_slip_rl = 3.9f;
             f.tire_combined_slip_rr = 3.9f;
         },
         false},
        {"body sideways (1.37 rad), reversing",
         [](TelemetryFrame& f) {
             // Sideways speed 10 against lengthways speed 2 gives atan(10 / 2) = 1.37 rad. Both
             // values are negative, so the angle has to be taken from magnitudes for a reversing
             // car to be read this way.
             f.velocity_x = -10.0f;
             f.velocity_z = -2.0f;
         },
         false},
        {"body sideways while nearly stopped lengthways",
         [](TelemetryFrame& f) {
             // Lengthways speed 0 is the edge case of a slip angle built from a ratio: the body is
             // at 90 degrees and the result must still be silence.
             f.velocity_x = 1.0f;
             f.velocity_z = 0.0f;
         },
         false},
        {"spinning", [](TelemetryFrame& f) { f.angular_velocity_y = -4.8f; }, false},
        {"front tyres past their window",
         [](TelemetryFrame& f) {
             f.tire_slip_angle_fl = 3.9f;
             f.tire_slip_angle_fr = -3.9f;
         },
         false},
        {"front combined slip past its window",
         [](TelemetryFrame& f) {
             f.tire_combined_slip_fl = 4.0f;
             f.tire_combined_slip_fr = 4.0f;
         },
         false},
    };
    for (const PastLimitCase& c : cases) {
        HapticEngineHarness harness;
        tire_limit_only(harness);
        const FrameEdit beyond = [&](TelemetryFrame& f) {
            // The case's own edit has to come second, since several cases overwrite the very front
            // tyre values set here.
            front_tyres_at_limit(f);
            c.beyond(f);
        };

        // Not one of the 30 frames may sound in the silent cases. A fade that took a few frames to
        // act would let an early event through and fail the test.
        EXPECT_EQ(any_event_named(harness.run(load_then_limit(right_hand_load, beyond, 30)), TIRE_EVENT), c.felt)
            << c.what;
    }
}

struct EntryCase {
    const char* what;
    DetailValue entry_threshold;
    SideLevels levels;
};

// Settled right-hand corner: the right side's raw load is 1.0, the unloaded
// left side's 0.032 (the axle's share, 0.4, times the unloaded blend, 0.08).
TEST(TireLimitLoad, EntryThresholdHidesLightLoadAndStretchesTheRest)
{
    // The threshold t turns a raw load into ((raw - t) / (1 - t)) ^ 0.85. For the light side, raw
    // is 0.032: with t = 0 the level is about 0.054, with t = 0.03 it is (0.002 / 0.97) ^ 0.85,
    // about 0.005, and with t = 0.4 it is hidden. The full side, raw 1, stays at 1 for each t
    // below 1; at t = 1 no span is left and nothing is felt.
    const double light_raw = 0.4 * 0.08;
    const EntryCase cases[] = {
        {"default 40: light load hidden, full load still full", 40.0, {0.0, 1.0}},
        {"80, the top of its range", std::int64_t{80}, {0.0, 1.0}},
        {"0: no threshold", 0.0, {std::pow(light_raw, 0.85), 1.0}},
        {"negative counts as none", -20.0, {std::pow(light_raw, 0.85), 1.0}},
        {"3 %: the rest is stretched", 3.0, {std::pow((light_raw - 0.03) / 0.97, 0.85), 1.0}},
        {"a text that is not a number takes the fallback", std::string("loud"), {0.0, 1.0}},
        {"100: nothing is ever felt", 100.0, {0.0, 0.0}},
    };
    for (const EntryCase& c : cases) {
        HapticEngineHarness harness;
        tire_limit_only(harness);
        // The table mixes doubles, an integer and a text on purpose: a setting can hold any of
        // these types and the effect has to cope with each.
        harness.set_detail(TIRE_LIMIT_LOAD, "entry_threshold", c.entry_threshold);

        const HapticFrameResult settled =
            harness.run(load_then_limit(right_hand_load, front_tyres_at_limit, SETTLE_FRAMES)).back();

        // An effect that never sounded sends no event, not one with zeros. Reading the sides here
        // would report a missing event, so the absence is checked instead.
        if (c.levels.left == 0.0 && c.levels.right == 0.0) {
            EXPECT_FALSE(only_event(settled, TIRE_EVENT)) << c.what;
            continue;
        }
        const SideLevels levels = tire_sides(settled);
        EXPECT_NEAR(levels.left, c.levels.left, WIRE_ROUNDING_TOLERANCE) << c.what;
        EXPECT_NEAR(levels.right, c.levels.right, WIRE_ROUNDING_TOLERANCE) << c.what;
    }
}

// Braking at 1.5 g: full deceleration load (longitudinal load 1.4).
void hard_braking(TelemetryFrame& frame)
{
    // Negative accel_z is deceleration; the test that accelerates out of a corner uses a positive
    // value.
    frame.speed = 100.0f;
    frame.accel_z = static_cast<float>(-1.5 * G);
}

struct BrakingCase {
    const char* what;
    FrameEdit load;
    float front_slip_ratio;
    float front_combined;
    SideLevels levels;  // both 0: nothing is sent
};

// Braking at the limit with the tyres pointing straight (no slip angle), so
// only the straight-brake load counts. Entry threshold 0: the levels are
// raw ^ 0.85.
TEST(TireLimitLoad, BrakingAtTheLimitSharesTheLoadTowardsTheOutsideOfACorner)
{
    // 1.3 x 1.4 (longitudinal load) per unit of share
    const double per_share = 1.3 * 1.4;
    // Half the axle load for each side: 0.5 x 1.82 = 0.91, and 0.91 ^ 0.85 is about 0.92. The case
    // with combined slip alone gives 0.7 x 0.91 = 0.637, a level of about 0.68.
    const double straight = std::pow(0.5 * per_share, 0.85);
    const FrameEdit braking_in_right_hander = [](TelemetryFrame& f) {
        hard_braking(f);
        // The lateral load moves the shares from 0.5 each to 0.2 and 0.8. Inside, 0.2 x 1.82 =
        // 0.364 gives a level of about 0.42; outside, 0.8 x 1.82 = 1.456 is capped, so the table
        // expects exactly 1.
        f.accel_x = static_cast<float>(-1.5 * G);
    };
    const BrakingCase cases[] = {
        {"straight, front slip ratio in its window", hard_braking, 0.5f, 0.0f, {straight, straight}},
        {"straight, wheels locked", hard_braking, 3.0f, 0.0f, {0.0, 0.0}},
        {"straight, combined slip alone counts 0.7", hard_braking, 0.0f, 1.0f,
         {std::pow(0.7 * 0.5 * per_share, 0.85), std::pow(0.7 * 0.5 * per_share, 0.85)}},
        {"in a right-hander: 0.2 inside, 0.8 outside", braking_in_right_hander, 0.5f, 0.0f,
         {std::pow(0.2 * per_share, 0.85), 1.0}},
    };
    for (const BrakingCase& c : cases) {
        HapticEngineHarness harness;
        tire_limit_only(harness);
        harness.set_detail(TIRE_LIMIT_LOAD, "entry_threshold", 0.0);
        const FrameEdit at_limit = [&](TelemetryFrame& f) {
            f.tire_slip_ratio_fl = c.front_slip_ratio;
            // Opposite signs on the two wheels: a signed average would be 0 and read as no slip,
            // so the expected levels hold only if magnitudes are used.
            f.tire_slip_ratio_fr = -c.front_slip_ratio;
            f.tire_combined_slip_fl = c.front_combined;
            f.tire_combined_slip_fr = c.front_combined;
        };

        const HapticFrameResult settled = harness.run(load_then_limit(c.load, at_limit, SETTLE_FRAMES)).back();

        if (c.levels.left == 0.0 && c.levels.right == 0.0) {
            EXPECT_FALSE(only_event(settled, TIRE_EVENT)) << c.what;
            continue;
        }
        const SideLevels levels = tire_sides(settled);
        EXPECT_NEAR(levels.left, c.levels.left, WIRE_ROUNDING_TOLERANCE) << c.what;
        EXPECT_NEAR(levels.right, c.levels.right, WIRE_ROUNDING_TOLERANCE) << c.what;
    }
}

TEST(TireLimitLoad, AcceleratingOutOfTheCornerUnloadsTheFront)
{
    HapticEngineHarness harness;
    tire_limit_only(harness);
    // Without a threshold: the unloaded raw 0.363 would be hidden by it.
    harness.set_detail(TIRE_LIMIT_LOAD, "entry_threshold", 0.0);
    // Starts from the same cornering load as the other tests and adds forward acceleration, which
    // takes weight off the front axle. The expected level is 0.363 ^ 0.85, about 0.42, where the
    // plain corner gives 1.
    const FrameEdit accelerating = [](TelemetryFrame& f) {
        right_hand_load(f);
        f.accel_z = static_cast<float>(0.5 * G);
    };

    const HapticFrameResult settled =
        harness.run(load_then_limit(accelerating, front_tyres_at_limit, SETTLE_FRAMES)).back();

    // global limit x 0.15 (suppression), side limit 1, longitudinal load 0.55
    const double raw = (0.4 * 0.15 + 0.6) * 0.55;
    EXPECT_NEAR(tire_sides(settled).right, std::pow(raw, 0.85), WIRE_ROUNDING_TOLERANCE);
}

TEST(TireLimitLoad, ReleaseKeepsAFactorPerFrameUntilExactlyZeroThenOneSilentEvent)
{
    HapticEngineHarness harness;
    tire_limit_only(harness);
    FrameSequence seq = load_then_limit(right_hand_load, front_tyres_at_limit, SETTLE_FRAMES);
    // The cornering load stays on, so the release is caused by the tyres regaining grip. 0.38^n
    // falls below the smallest positive double near n = 770, so 1000 frames are enough for the
    // level to reach 0 by the factor alone.
    seq.edit(front_tyres_gripping).frames(1000);

    const std::vector<HapticFrameResult> results = harness.run(seq);

    const std::size_t release_start = 2 * SETTLE_FRAMES;
    // The level stood at 1 in the frame before, so the first released frame shows the bare factor,
    // 0.38, and the next one 0.38 x 0.38 = 0.1444.
    EXPECT_NEAR(tire_sides(results[release_start]).right, 0.38, WIRE_ROUNDING_TOLERANCE);
    EXPECT_NEAR(tire_sides(results[release_start + 1]).right, 0.38 * 0.38, WIRE_ROUNDING_TOLERANCE);
    std::size_t last_event = 0;
    // Finds the last frame that still carries an event. At least one frame must follow it,
    // otherwise the run ended before the effect had gone quiet.
    for (std::size_t index = release_start; index < results.size(); ++index) {
        if (only_event(results[index], TIRE_EVENT)) {
            last_event = index;
        }
    }
    ASSERT_LT(last_event + 1, results.size()) << "the release never ended";
    // Each frame before the closing one must still send its event at full volume: the fade is
    // carried by the levels, and the volume changes just once, at the very end.
    for (std::size_t index = release_start; index < last_event; ++index) {
        ASSERT_EQ(param_number(*only_event(results[index], TIRE_EVENT), "volume"), 9.0) << index;
    }
    const OutputEventPayload closing = *only_event(results[last_event], TIRE_EVENT);
    EXPECT_EQ(param_number(closing, "right"), 0.0);
    EXPECT_EQ(param_number(closing, "volume"), 0.0);
    EXPECT_EQ(harness.engine.tire_limit.right_level, 0.0);
    EXPECT_FALSE(harness.engine.tire_limit.active);
}

TEST(TireLimitLoad, PitchMovesFromLightToLoadedAboveTheFullLoadPoint)
{
    // The pitch moves from the low-load value to the high-load value as the level rises from the
    // loaded point to 1. At 0.70 the result of 27.8 Hz is (40 - 27.8) / 25, about 49 %, of the way
    // from 40 down to 15. With entry 70 and full load point 10, the loaded point becomes 71 %, so
    // a level of 0.70 is still light.
    const struct {
        const char* what;
        DetailsMap details;
        double level;
        double hz;
    } cases[] = {
        {"0.70 with the fallbacks", {}, 0.70, 27.8},
        {"0.40 is below the loaded point", {}, 0.40, 40.0},
        {"silent", {}, 0.0, 40.0},
        {"full", {}, 1.0, 15.0},
        {"a level above 1 counts as full", {}, 1.5, 15.0},
        {"the loaded point is at least one past the entry",
         {{"entry_threshold", 70.0}, {"full_load_point", 10.0}},
         0.70,
         40.0},
        {"a later full load point", {{"full_load_point", 80.0}}, 0.70, 40.0},
        {"own pitches", {{"low_load_hz", 100.0}, {"high_load_hz", 160.0}}, 1.0, 160.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(tire_limit_pitch(&c.details, c.level), c.hz, 0.05) << c.what;
    }
    // A null details map is allowed and leads to the fallback pitches.
    EXPECT_DOUBLE_EQ(tire_limit_pitch(nullptr, 0.0), 40.0);
}

// ------------------------------------------------------------ wheelspin buzz

constexpr std::string_view BUZZ_EVENT = "WHEELSPIN_BUZZ";

// The defaults describe the standard case, the middle of the slip window at full throttle and 100
// km/h, so an empty initializer is a valid spin. Designated initializers have to follow the order
// of these members.
struct Spin {
    float slip = 1.6f;
    float throttle_byte = 255.0f;
    float speed = 100.0f;
};

// Rear-wheel drive with both rear wheels at `spin.slip`.
FrameEdit rear_spin(Spin spin)
{
    // The spin is captured by value because the returned edit outlives the parameter.
    return [spin](TelemetryFrame& f) {
        f.drive_train = 1;
        f.speed = spin.speed;
        f.throttle = spin.throttle_byte;
        f.tire_slip_ratio_rl = spin.slip;
        f.tire_slip_ratio_rr = spin.slip;
    };
}

HapticEngineHarness& wheelspin_only(HapticEngineHarness& harness)
{
    harness.enable_only({WHEELSPIN_BUZZ});
    return harness;
}

std::vector<HapticFrameResult> run_frames(HapticEngineHarness& harness, const FrameEdit& edit, std::size_t frames)
{
    // The sequence is new on each call, while the harness keeps its engine state. Calling this
    // twice on one harness therefore continues from the levels the first call left behind.
    FrameSequence seq;
    seq.edit(edit).frames(frames);
    return harness.run(seq);
}

SideLevels buzz_sides(const HapticFrameResult& result)
{
    const std::optional<OutputEventPayload> event = only_event(result, BUZZ_EVENT);
    if (!event) {
        ADD_FAILURE() << "no WHEELSPIN_BUZZ event";
        return {};
    }
    return {param_number(*event, "left"), param_number(*event, "right")};
}

struct SlipWindowCase {
    const char* what;
    Spin spin;
    // One unit shifts the slip window by 0.05, so +2 moves its middle from 1.6 to 1.7.
    double slip_start_offset;
    double first_level;  // 0: nothing is sent
};

TEST(WheelspinBuzz, TheFirstFrameFollowsTheSlipWindowAndTheGates)
{
    // The window runs from 1.3 to 1.9 and rises as 3t^2 - 2t^3. Slip 1.35 gives t = 0.083 and a
    // target of 0.01968, of which the first step takes 0.62. Slip 1.4 gives t = 0.167 and a target
    // of 0.074; its step of 0.046 is lifted to the onset floor of 0.18. Offset -30 would put the
    // start at -0.2, so it is held at 0.2 instead.
    const SlipWindowCase cases[] = {
        {"middle of the window: target 0.5, 0.62 of it", {}, 0.0, 0.31},
        {"top of the window: target 1", {.slip = 1.9f}, 0.0, 0.62},
        {"start of the window", {.slip = 1.3f}, 0.0, 0.0},
        {"small target below 0.05: no floor", {.slip = 1.35f}, 0.0, 0.62 * 0.01968},
        {"small target above 0.05: the onset floor", {.slip = 1.4f}, 0.0, 0.18},
        {"very high slip fades out", {.slip = 3.0f}, 0.0, 0.0},
        {"negative slip counts as none", {.slip = -1.6f}, 0.0, 0.0},
        {"offset +2 moves the window by 0.1", {.slip = 1.7f}, 2.0, 0.31},
        {"offset -30 stops the window at 0.2 to 0.4", {.slip = 0.3f}, -30.0, 0.31},
        {"no throttle", {.throttle_byte = 0.0f}, 0.0, 0.0},
        {"throttle below the gate", {.throttle_byte = 45.0f}, 0.0, 0.0},
        {"half the speed gate", {.slip = 1.9f, .speed = 215.0f}, 0.0, 0.31},
        {"top speed", {.speed = 245.0f}, 0.0, 0.0},
    };
    for (const SlipWindowCase& c : cases) {
        HapticEngineHarness harness;
        wheelspin_only(harness);
        harness.set_detail(WHEELSPIN_BUZZ, "slip_start_offset", c.slip_start_offset);

        // One frame is enough because the slip is not smoothed first: the level of the very first
        // frame is already the attack step towards the target.
        const HapticFrameResult first = harness.run(FrameSequence().edit(rear_spin(c.spin)).frames(1)).front();

        if (c.first_level == 0.0) {
            EXPECT_FALSE(only_event(first, BUZZ_EVENT)) << c.what;
            continue;
        }
        const SideLevels sides = buzz_sides(first);
        EXPECT_NEAR(sides.left, c.first_level, 1e-4) << c.what;
        EXPECT_NEAR(sides.right, c.first_level, 1e-4) << c.what;
    }
}

TEST(WheelspinBuzz, TheEventCarriesTheValuePitchAndNoise)
{
    HapticEngineHarness harness;
    wheelspin_only(harness);
    // One setting is given as a double and the other as an integer; both must arrive in the event
    // as plain numbers.
    harness.set_detail(WHEELSPIN_BUZZ, "buzz_hz", 95.0);
    harness.set_detail(WHEELSPIN_BUZZ, "noise_range", std::int64_t{12});

    const std::optional<OutputEventPayload> event =
        only_event(run_frames(harness, rear_spin({}), 1).front(), BUZZ_EVENT);

    ASSERT_TRUE(event);
    EXPECT_EQ(param_number(*event, "hz"), 95.0);
    EXPECT_EQ(param_number(*event, "noiseRange"), 12.0);
    EXPECT_EQ(param_number(*event, "volume"), 4.0);  // the default value
}

struct DriveTrainCase {
    const char* what;
    std::optional<std::int64_t> drive_train;
    bool front_driven;
};

TEST(WheelspinBuzz, FrontWheelDriveReadsTheFrontSlipEveryOtherDriveTrainTheRear)
{
    const DriveTrainCase cases[] = {
        {"front-wheel drive", 0, true},
        {"rear-wheel drive", 1, false},
        {"all-wheel drive", 2, false},
        {"unknown code", -7, false},
        {"no drive train", std::nullopt, false},
    };
    for (const DriveTrainCase& c : cases) {
        // Each drive train is run twice, with one axle spinning and the other at slip 0. The buzz
        // must sound exactly when the spinning axle is the one being read. All-wheel drive with
        // spinning front wheels, for example, stays silent.
        for (const bool front_spins : {true, false}) {
            HapticEngineHarness harness;
            wheelspin_only(harness);
            const FrameEdit spin = [&](TelemetryFrame& f) {
                f.speed = 100.0f;
                f.throttle = 255.0f;
                // The code is optional in the frame. An absent or unknown one is treated like
                // rear-wheel drive and does not switch the effect off.
                f.drive_train = c.drive_train;
                const float front = front_spins ? 1.6f : 0.0f;
                const float rear = front_spins ? 0.0f : 1.6f;
                f.tire_slip_ratio_fl = front;
                f.tire_slip_ratio_fr = front;
                f.tire_slip_ratio_rl = rear;
                f.tire_slip_ratio_rr = rear;
            };

            const HapticFrameResult first = run_frames(harness, spin, 1).front();

            const std::string what = std::string(c.what) + (front_spins ? ", front spinning" : ", rear spinning");
            if (front_spins == c.front_driven) {
                EXPECT_NEAR(buzz_sides(first).left, 0.31, 1e-4) << what;
            } else {
                EXPECT_FALSE(only_event(first, BUZZ_EVENT)) << what;
            }
        }
    }
}

TEST(WheelspinBuzz, EachSideFollowsItsOwnWheel)
{
    HapticEngineHarness harness;
    wheelspin_only(harness);
    const FrameEdit left_spins = [](TelemetryFrame& f) {
        // Applies the full spin to both rear wheels and then stops the right one, so the order of
        // these two lines matters.
        rear_spin({.slip = 1.9f})(f);
        f.tire_slip_ratio_rr = 0.0f;
    };

    const SideLevels sides = buzz_sides(run_frames(harness, left_spins, 1).front());

    EXPECT_NEAR(sides.left, 0.62, 1e-4);
    EXPECT_EQ(sides.right, 0.0);
}

TEST(WheelspinBuzz, AttackSetsTheRiseTowardsTheTarget)
{
    // The same kind of step as in the tyre attack test, with its own shares. Slip 1.9 makes the
    // target 1, so attack 5 gives 0.62 and then 0.62 + 0.38 x 0.62 = 0.8556.
    const struct {
        double attack;
        double first_level;
    } cases[] = {{0.0, 0.28}, {2.5, 0.45}, {5.0, 0.62}, {7.5, 0.72}, {10.0, 0.82}};
    for (const auto& c : cases) {
        HapticEngineHarness harness;
        wheelspin_only(harness);
        harness.set_detail(WHEELSPIN_BUZZ, "attack", c.attack);

        const std::vector<HapticFrameResult> results = run_frames(harness, rear_spin({.slip = 1.9f}), 2);

        EXPECT_NEAR(buzz_sides(results[0]).left, c.first_level, 1e-4) << c.attack;
        EXPECT_NEAR(buzz_sides(results[1]).left, c.first_level + (1.0 - c.first_level) * c.first_level, 1e-4)
            << c.attack;
    }
}

TEST(WheelspinBuzz, SteadySlipHoldsItsLevelOnceTheTargetIsReached)
{
    HapticEngineHarness harness;
    wheelspin_only(harness);
    // Guards the boundary between rising and releasing. A release step is 0.82 x level + 0.08 x
    // target, so a level of 1 at target 1 would fall to 0.90 if equality counted as release, and
    // the buzz would flutter.
    const std::vector<HapticFrameResult> results = run_frames(harness, rear_spin({.slip = 1.9f}), 240);
    // Once the rise has landed on the target the level stays there: no frame
    // of steady slip may drop below the level of the frame before it.
    for (std::size_t index = 1; index < results.size(); ++index) {
        ASSERT_GE(buzz_sides(results[index]).left, buzz_sides(results[index - 1]).left - 1e-9) << index;
    }
}

TEST(WheelspinBuzz, ReleaseHasNoCutOffButEndsWithOneSilentEvent)
{
    HapticEngineHarness harness;
    wheelspin_only(harness);
    // The results are dropped on purpose: this run is only there to bring the harness up to its
    // settled level.
    run_frames(harness, rear_spin({.slip = 1.9f}), SETTLE_FRAMES);
    const double settled = harness.engine.wheelspin_buzz.left_level;
    FrameSequence seq;
    // A single frame with a target above 0 makes the 0.08 x target part of the release visible.
    // Later frames have target 0 and show the factor 0.82 alone.
    seq.edit(rear_spin({.slip = 1.6f})).frames(1);  // target 0.5, below the level
    seq.edit(rear_spin({.slip = 0.0f})).frames(5000);

    const std::vector<HapticFrameResult> results = harness.run(seq);

    // The exact settled level is not assumed, but it has to lie well above the target of 0.5, or
    // the next frame would not be a release. From a level of 1 the two checks below expect 0.86
    // and then about 0.705.
    ASSERT_GT(settled, 0.8);
    const double first_release = 0.82 * settled + 0.08 * 0.5;
    EXPECT_NEAR(buzz_sides(results[0]).left, first_release, 1e-4);
    EXPECT_NEAR(buzz_sides(results[1]).left, 0.82 * first_release, 1e-4);
    // 0.82^n stays above 0 (sent with the value as volume) for a long while.
    EXPECT_EQ(param_number(*only_event(results[1000], BUZZ_EVENT), "volume"), 4.0);

    std::size_t last_event = 0;
    // 0.82^1000 is about 1e-86, still a positive double, and the powers drop below the smallest
    // one only near frame 3750. That is why this run needs 5000 frames where the tyre release
    // needs 1000.
    for (std::size_t index = 0; index < results.size(); ++index) {
        if (only_event(results[index], BUZZ_EVENT)) {
            last_event = index;
        }
    }
    ASSERT_LT(last_event + 1, results.size()) << "the buzz never fell silent";
    const OutputEventPayload closing = *only_event(results[last_event], BUZZ_EVENT);
    EXPECT_EQ(param_number(closing, "volume"), 0.0);
    // The frame just before the closing event still has full volume, so the volume goes to 0 in
    // one step.
    EXPECT_EQ(param_number(*only_event(results[last_event - 1], BUZZ_EVENT), "volume"), 4.0);
    EXPECT_EQ(harness.engine.wheelspin_buzz.left_level, 0.0);
    EXPECT_FALSE(harness.engine.wheelspin_buzz.active);
}

struct DriftGainCase {
    const char* what;
    // Three situations are kept apart: no map at all, a map without an entry for this effect, and
    // an entry with a value. The first two leave the level unscaled.
    std::optional<EffectGainsMap> gains;
    double side;  // 0: nothing is sent
};

// Whatever the gain, the envelope takes its first step to 0.31 (target 0.5);
// only what is sent is scaled.
TEST(WheelspinBuzz, TheDriftFadeGainScalesTheSentLevel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DriftGainCase cases[] = {
        {"no gains map", std::nullopt, 0.31},
        {"no entry for the buzz", EffectGainsMap{{"Rumble Kerbs", 0.0}}, 0.31},
        {"gain 0.2", EffectGainsMap{{"Wheelspin Buzz", 0.2}}, 0.31 * 0.2},
        {"gain above 1 counts as 1", EffectGainsMap{{"Wheelspin Buzz", 4.0}}, 0.31},
        {"gain 0 silences", EffectGainsMap{{"Wheelspin Buzz", 0.0}}, 0.0},
        {"a broken gain silences", EffectGainsMap{{"Wheelspin Buzz", nan}}, 0.0},
    };
    for (const DriftGainCase& c : cases) {
        HapticEngineHarness harness;
        wheelspin_only(harness);
        harness.gains = c.gains;

        const std::vector<HapticFrameResult> results = run_frames(harness, rear_spin({}), 1);

        // Read from the engine and not from the event: the envelope must ignore the gain, or the
        // buzz would have to build up again after a drift.
        EXPECT_NEAR(harness.engine.wheelspin_buzz.left_level, 0.31, 1e-6) << c.what;
        if (c.side == 0.0) {
            // Silenced from its first frame, the effect never sounded, so it owes no closing
            // event. The next test covers a gain of 0 that arrives while it sounds.
            EXPECT_FALSE(any_event_named(results, BUZZ_EVENT)) << c.what;
            continue;
        }
        const SideLevels sides = buzz_sides(results.back());
        EXPECT_NEAR(sides.left, c.side, 1e-4) << c.what;
        EXPECT_NEAR(sides.right, c.side, 1e-4) << c.what;
    }
}

TEST(WheelspinBuzz, AFullDriftFadeSendsOneSilentEventAndTheBuzzReturnsWhereItIs)
{
    HapticEngineHarness harness;
    wheelspin_only(harness);
    run_frames(harness, rear_spin({.slip = 1.9f}), 3);

    // The gain changes between two runs on the same harness, so the effect is already sounding
    // when it is silenced.
    harness.gains = EffectGainsMap{{"Wheelspin Buzz", 0.0}};
    const std::vector<HapticFrameResult> faded = run_frames(harness, rear_spin({.slip = 1.9f}), 3);
    const double level_after_fade = harness.engine.wheelspin_buzz.left_level;
    harness.gains.reset();
    const HapticFrameResult back = run_frames(harness, rear_spin({.slip = 1.9f}), 1).front();

    const std::optional<OutputEventPayload> closing = only_event(faded[0], BUZZ_EVENT);
    ASSERT_TRUE(closing);
    EXPECT_EQ(param_number(*closing, "left"), 0.0);
    EXPECT_EQ(param_number(*closing, "volume"), 0.0);
    EXPECT_FALSE(only_event(faded[1], BUZZ_EVENT));
    EXPECT_FALSE(only_event(faded[2], BUZZ_EVENT));
    // The envelope kept rising under the fade (0.62, 0.86, 0.95 before it).
    EXPECT_GT(level_after_fade, 0.99);
    // The returning buzz must show the current level at once. A restarted envelope would show 0.62
    // here.
    EXPECT_NEAR(buzz_sides(back).left, harness.engine.wheelspin_buzz.left_level, 1e-4);
}

TEST(WheelspinBuzz, PanMovesTheBuzzBetweenTheSides)
{
    // A pan of 5 is the centre, and each step away from it takes a fifth off the opposite side.
    // 7.5 rounds to 8, three steps to the right, so the left keeps 1 - 3/5 = 0.4 of its level.
    // Without the rounding it would keep 0.5. A text falls back to the centre.
    const struct {
        DetailValue pan;
        SideLevels sides;
    } cases[] = {
        {10.0, {0.0, 0.62}},
        {0.0, {0.62, 0.0}},
        {5.0, {0.62, 0.62}},
        {7.5, {0.62 * 0.4, 0.62}},  // rounds half to even: 8
        {std::string("left"), {0.62, 0.62}},
    };
    for (const auto& c : cases) {
        HapticEngineHarness harness;
        wheelspin_only(harness);
        harness.set_detail(WHEELSPIN_BUZZ, "pan", c.pan);

        const SideLevels sides = buzz_sides(run_frames(harness, rear_spin({.slip = 1.9f}), 1).front());

        EXPECT_NEAR(sides.left, c.sides.left, 1e-4) << detail_value_text(c.pan);
        EXPECT_NEAR(sides.right, c.sides.right, 1e-4) << detail_value_text(c.pan);
    }
}

// ------------------------------------------------------------- both effects

struct SoundingEffect {
    const char* what;
    std::string_view effect;
    std::string_view event;
    FrameEdit sound;  // a frame on which the effect sounds
};

const std::vector<SoundingEffect>& sounding_effects()
{
    // Built once, on the first call, and shared by the tests below. The order is part of the
    // contract: two tests take the tyre effect by index 0, so new entries belong at the end.
    static const std::vector<SoundingEffect> cases{
        {"tire limit load", TIRE_LIMIT_LOAD, TIRE_EVENT,
         [](TelemetryFrame& f) {
             right_hand_load(f);
             front_tyres_at_limit(f);
         }},
        {"wheelspin buzz", WHEELSPIN_BUZZ, BUZZ_EVENT, rear_spin({.slip = 1.9f})},
    };
    return cases;
}

struct Interruption {
    const char* what;
    // Changes the harness, while the frame edit beside it changes the telemetry. A case uses one
    // of the two and leaves the other empty.
    HarnessSetup interrupt;  // applied before the frame after the effect sounded
    FrameEdit frame;
};

TEST(TireLimitAndWheelspin, SwitchingOffOrPausingWhileSoundingSendsOneSilentEventAndStartsOver)
{
    const Interruption interruptions[] = {
        {"disabled", [](HapticEngineHarness& h) { h.enable_only({}); }, [](TelemetryFrame&) {}},
        {"removed from the map",
         [](HapticEngineHarness& h) {
             // The interruption does not know which effect is being tested, so it removes both
             // entries.
             h.effects.erase(TIRE_LIMIT_LOAD);
             h.effects.erase(WHEELSPIN_BUZZ);
         },
         [](TelemetryFrame&) {}},
        {"race off", [](HapticEngineHarness&) {}, [](TelemetryFrame& f) { f.is_race_on = false; }},
        {"not parsed", [](HapticEngineHarness&) {}, [](TelemetryFrame& f) { f.parsed = false; }},
    };
    for (const SoundingEffect& effect : sounding_effects()) {
        for (const Interruption& interruption : interruptions) {
            const std::string what = std::string(effect.what) + ", " + interruption.what;
            HapticEngineHarness harness;
            harness.enable_only({effect.effect});
            // Without this check the test would prove little, since an effect that never sounded
            // has nothing to close.
            ASSERT_TRUE(any_event_named(run_frames(harness, effect.sound, SETTLE_FRAMES), effect.event)) << what;

            interruption.interrupt(harness);
            // The sounding frame is applied first, so the slip and load are still there and just
            // the flag or the changed effects map can cause the silence.
            const FrameEdit interrupted = [&](TelemetryFrame& f) {
                effect.sound(f);
                interruption.frame(f);
            };
            const std::vector<HapticFrameResult> after = run_frames(harness, interrupted, 2);

            // Compares the complete list of names, so a doubled closing event or one from the
            // other effect fails as well.
            ASSERT_EQ(event_names(after[0].payloads), std::vector<std::string>{std::string(effect.event)}) << what;
            EXPECT_EQ(param_number(after[0].payloads[0], "left"), 0.0) << what;
            EXPECT_EQ(param_number(after[0].payloads[0], "right"), 0.0) << what;
            EXPECT_EQ(param_number(after[0].payloads[0], "volume"), 0.0) << what;
            EXPECT_TRUE(after[1].payloads.empty()) << what;
            // The state of both effects is checked in each case. For the one that was sounding,
            // this means a full reset, smoothed acceleration included, so that it starts from
            // nothing the next time. The one that was not enabled must simply be at rest.
            EXPECT_FALSE(harness.engine.tire_limit.active) << what;
            EXPECT_EQ(harness.engine.tire_limit.gx_smooth, 0.0) << what;
            EXPECT_FALSE(harness.engine.wheelspin_buzz.active) << what;
            EXPECT_EQ(harness.engine.wheelspin_buzz.left_level, 0.0) << what;
        }
    }
}

TEST(TireLimitAndWheelspin, ValueZeroKeepsTheEnvelopeRunningWithVolumeZero)
{
    for (const SoundingEffect& effect : sounding_effects()) {
        HapticEngineHarness harness;
        harness.enable_only({effect.effect});
        // A value of 0 is not the same as switching the effect off: events keep coming with live
        // levels, and just their volume is 0.
        harness.effect(effect.effect).value = 0;

        const std::vector<OutputEventPayload> events =
            events_named(all_payloads(run_frames(harness, effect.sound, SETTLE_FRAMES)), effect.event);

        ASSERT_FALSE(events.empty()) << effect.what;
        // The right side is read because it is active in both sounding frames; the tyre effect's
        // corner leaves the left one at 0.
        EXPECT_GT(param_number(events.back(), "right"), 0.5) << effect.what;
        EXPECT_EQ(param_number(events.back(), "volume"), 0.0) << effect.what;
    }
}

struct HostileFrameCase {
    const char* what;
    FrameEdit spoil;
};

TEST(TireLimitAndWheelspin, BrokenFramesNeverReachTheEvents)
{
    const HostileFrameCase cases[] = {
        {"every input NaN",
         [](TelemetryFrame& f) {
             // The fields are optional floats, so a NaN counts as present. Looking for a missing
             // value is not enough to catch it.
             for (std::optional<float>* field :
                  {&f.speed, &f.throttle, &f.accel_x, &f.accel_z, &f.velocity_x, &f.velocity_z,
                   &f.angular_velocity_y, &f.tire_slip_ratio_fl, &f.tire_slip_ratio_fr, &f.tire_slip_ratio_rl,
                   &f.tire_slip_ratio_rr, &f.tire_slip_angle_fl, &f.tire_slip_angle_fr, &f.tire_slip_angle_rl,
                   &f.tire_slip_angle_rr, &f.tire_combined_slip_fl, &f.tire_combined_slip_fr,
                   &f.tire_combined_slip_rl, &f.tire_combined_slip_rr}) {
                 *field = FLOAT_NAN;
             }
         }},
        {"infinite accelerations and slips",
         [](TelemetryFrame& f) {
             f.accel_x = -FLOAT_INF;
             f.accel_z = FLOAT_INF;
             f.velocity_x = FLOAT_INF;
             f.tire_slip_angle_fr = FLOAT_INF;
             f.tire_slip_ratio_rl = FLOAT_INF;
             f.throttle = FLOAT_INF;
         }},
        {"the largest floats",
         [](TelemetryFrame& f) {
             f.accel_x = -FLOAT_MAX;
             f.accel_z = -FLOAT_MAX;
             f.velocity_x = FLOAT_MAX;
             f.velocity_z = -FLOAT_MAX;
             f.speed = FLOAT_MAX;
             f.tire_combined_slip_fr = FLOAT_MAX;
         }},
        {"every input absent",
         [](TelemetryFrame& f) {
             // Wipes what the earlier edits set as well. The parsed flag is put back because an
             // unparsed frame would take the reset path tested above and not the one for absent
             // inputs.
             f = TelemetryFrame{};
             f.parsed = true;
         }},
    };
    for (const HostileFrameCase& c : cases) {
        HapticEngineHarness harness;
        harness.enable_only({TIRE_LIMIT_LOAD, WHEELSPIN_BUZZ});
        FrameSequence seq;
        seq.edit(sounding_effects()[0].sound).edit(rear_spin({.slip = 1.9f})).frames(SETTLE_FRAMES);
        // Three broken frames in a row arrive in the middle of a sounding effect, when the
        // envelopes and smoothed values have something to lose.
        seq.edit(c.spoil).frames(3);
        // These edits rewrite just the fields they name. Others, such as velocity_x or accel_z,
        // keep their broken values through the whole recovery, and both effects must still come
        // back.
        seq.edit(sounding_effects()[0].sound).edit(rear_spin({.slip = 1.9f})).frames(SETTLE_FRAMES);

        const std::vector<HapticFrameResult> results = harness.run(seq);

        EXPECT_FALSE(any_non_finite_text(all_payloads(results))) << c.what;
        // A broken frame must not poison the smoothing: the corner is felt again.
        EXPECT_NEAR(tire_sides(results.back()).right, 1.0, WIRE_ROUNDING_TOLERANCE) << c.what;
        EXPECT_GT(buzz_sides(results.back()).left, 0.85) << c.what;
    }
}

struct HostileDetailCase {
    const char* what;
    std::string_view effect;
    const char* key;
    DetailValue value;
};

TEST(TireLimitAndWheelspin, AbsurdDetailsKeepTheEventsFiniteAndInRange)
{
    const double huge = std::numeric_limits<double>::max();
    // Each case spoils one setting, with the largest finite double in most of them. Such a value
    // passes a check for finite numbers but overflows as soon as it is scaled or added, so limits
    // must be applied before the arithmetic.
    const HostileDetailCase cases[] = {
        {"tire attack huge", TIRE_LIMIT_LOAD, "attack", huge},
        {"tire attack hugely negative", TIRE_LIMIT_LOAD, "attack", -huge},
        {"tire entry huge", TIRE_LIMIT_LOAD, "entry_threshold", huge},
        {"tire entry a toggle", TIRE_LIMIT_LOAD, "entry_threshold", true},
        {"tire full load point huge", TIRE_LIMIT_LOAD, "full_load_point", huge},
        {"tire low pitch huge", TIRE_LIMIT_LOAD, "low_load_hz", huge},
        {"tire high pitch hugely negative", TIRE_LIMIT_LOAD, "high_load_hz", -huge},
        {"buzz attack huge", WHEELSPIN_BUZZ, "attack", huge},
        {"buzz attack hugely negative", WHEELSPIN_BUZZ, "attack", -huge},
        {"buzz offset huge", WHEELSPIN_BUZZ, "slip_start_offset", huge},
        {"buzz offset hugely negative", WHEELSPIN_BUZZ, "slip_start_offset", -huge},
        {"buzz pitch huge", WHEELSPIN_BUZZ, "buzz_hz", huge},
        {"buzz noise negative", WHEELSPIN_BUZZ, "noise_range", -5.0},
        {"buzz pan huge", WHEELSPIN_BUZZ, "pan", huge},
    };
    for (const HostileDetailCase& c : cases) {
        HapticEngineHarness harness;
        harness.enable_only({TIRE_LIMIT_LOAD, WHEELSPIN_BUZZ});
        harness.set_detail(c.effect, c.key, c.value);
        // Both edges of the pitch pair at once: the blend must not overflow.
        if (std::string_view(c.key) == "high_load_hz") {
            // With low at the largest double and high at its negative, the difference high - low
            // overflows to minus infinity, so a blend written as low + t x (high - low) would send
            // a pitch that is not finite.
            harness.set_detail(TIRE_LIMIT_LOAD, "low_load_hz", huge);
        }
        FrameSequence seq;
        // The first 30 frames drive the attack side of the envelopes and the next 30 the release
        // side, so an absurd setting is met in both directions.
        seq.edit(sounding_effects()[0].sound).edit(rear_spin({.slip = 1.9f})).frames(30);
        seq.edit(front_tyres_gripping).edit(rear_spin({.slip = 0.0f})).frames(30);

        const std::vector<OutputEventPayload> events = all_payloads(harness.run(seq));

        EXPECT_FALSE(any_non_finite_text(events)) << c.what;
        for (const OutputEventPayload& event : events) {
            for (const char* key : {"left", "right"}) {
                EXPECT_GE(param_number(event, key), 0.0) << c.what;
                EXPECT_LE(param_number(event, key), 1.0) << c.what;
            }
        }
        for (const double level :
             {harness.engine.tire_limit.left_level, harness.engine.tire_limit.right_level,
              harness.engine.wheelspin_buzz.left_level, harness.engine.wheelspin_buzz.right_level}) {
            // Both comparisons are false for NaN, so this also catches a level that has become not
            // a number without ever reaching an event.
            EXPECT_TRUE(level >= 0.0 && level <= 1.0) << c.what << ": " << level;
        }
    }
}

}  // namespace
}  // namespace orv::test
