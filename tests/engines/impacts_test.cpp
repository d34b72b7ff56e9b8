/*
 * Checks how the haptic engine turns changes between successive telemetry frames into side,
 * smashable and wall impact events. Most tests take a table of cases, shape a calm frame and a hit
 * frame with composable edits, play them through a fresh harness and compare the resulting events.
 * Edits pile up on one template within a sequence, so a hit keeps what the calm frame set unless
 * it overwrites it. Tests with an effect switched off read the source events, which are reported
 * whatever the switch says. The last test drives the steer history directly, without an engine.
 */
#include "engines/event_lookup.h"
#include "engines/frame_sequence.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/impact_steer_history.h"
#include "engines/haptic_engine_harness.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::test {
namespace {

// Well past the monotonic clock's origin, as it usually is when a game streams.
constexpr double START_SECONDS = 100.0;

using FrameEdit = std::function<void(TelemetryFrame&)>;

void no_change(TelemetryFrame&) {}

// Both edits are copied into the result, so it stays usable after temporaries passed in are gone,
// as in the nested calls of the bump cases. The second edit runs last and wins where both set a
// field: a side swipe followed by an edit with accel_x 4 leaves 4, not 9.
FrameEdit then(const FrameEdit& first, const FrameEdit& second)
{
    return [first, second](TelemetryFrame& f) {
        first(f);
        second(f);
    };
}

bool is_impact_event(const OutputEventPayload& event)
{
    // These are event names, not effect names: the wall's effect is IMPACTS, but its event is
    // IMPACT.
    return event.name == "IMPACT_SIDE" || event.name == "IMPACT_SMASHABLE" || event.name == "IMPACT";
}

// Only the impact events: the other families may record or return their own.
std::vector<OutputEventPayload> impact_events(std::span<const OutputEventPayload> events)
{
    std::vector<OutputEventPayload> impacts;
    for (const OutputEventPayload& event : events) {
        if (is_impact_event(event)) {
            impacts.push_back(event);
        }
    }
    return impacts;
}

// Reads source_payloads, which hold a detected impact even when the effect's switch keeps it out
// of the returned payloads.
std::vector<OutputEventPayload> all_impact_sources(const std::vector<HapticFrameResult>& results)
{
    std::vector<OutputEventPayload> sources;
    for (const HapticFrameResult& result : results) {
        const std::vector<OutputEventPayload> impacts = impact_events(result.source_payloads);
        sources.insert(sources.end(), impacts.begin(), impacts.end());
    }
    return sources;
}

// Appends one frame at `at_seconds` with `edit` applied to the template.
void frame_at(FrameSequence& seq, double at_seconds, const FrameEdit& edit)
{
    // The time at which the sequence would place its next frame by itself: the start for an empty
    // sequence, otherwise one period after the last frame. pause() gets the difference, which is
    // negative for a frame closer than one period. The sequence has to be built with
    // START_SECONDS, or its first frame lands at the wrong time.
    const double next = seq.size() == 0 ? START_SECONDS : seq.timed_frames().back().at_seconds + FRAME_PERIOD_SECONDS;
    seq.pause(at_seconds - next).edit(edit).frames(1);
}

// Driving at 80 km/h with the wheel turned in (steer 40).
void cruising(TelemetryFrame& f)
{
    f.speed = 80.0f;
    f.steer = 40.0f;
    f.velocity_z = 20.0f;
}

// The frame after cruising: pushed sideways by a wall or a car. From
// cruising: dv 3.6 km/h, ax and Δax 9, ω and Δω 0.3.
void side_swipe(TelemetryFrame& f)
{
    // One metre per second sideways, with velocity_z unchanged, is 1 x 3.6 = 3.6 km/h of velocity
    // change. The speed field stays at 80, so the swipe brings no speed drop with it.
    f.velocity_x = 1.0f;
    f.accel_x = 9.0f;
    f.angular_velocity_y = 0.3f;
}

// Undoes side_swipe field by field. Edits accumulate in a sequence, so without this a later calm
// frame would keep the push and the next swipe would show no change.
void calm_after_swipe(TelemetryFrame& f)
{
    f.velocity_x = 0.0f;
    f.accel_x = 0.0f;
    f.angular_velocity_y = 0.0f;
}

// 120 -> 90 km/h in one frame.
void wall_calm(TelemetryFrame& f)
{
    f.speed = 120.0f;
}

void wall_hit(TelemetryFrame& f)
{
    f.speed = 90.0f;
}

// The difference goes back to 0 explicitly, because a calm frame after a hit would otherwise still
// carry the hit.
void smash_calm(TelemetryFrame& f)
{
    f.speed = 140.0f;
    f.smashable_vel_diff = 0.0f;
    f.smashable_mass = 80.0f;
}

void smash_hit(TelemetryFrame& f)
{
    f.smashable_vel_diff = 0.105f;
}

// On top of cruising: a side swipe, an 80 -> 60 km/h drop and a smash in one
// frame.
void all_three_hits(TelemetryFrame& f)
{
    // Needs cruising underneath, which supplies the steer of 40 and the 80 km/h to fall from. The
    // drop to 60 is 20 km/h, just above the 18 a wall hit takes by default.
    side_swipe(f);
    f.speed = 60.0f;
    smash_hit(f);
    f.smashable_mass = 80.0f;
}

// Two frames `gap` apart: `before`, then `after` applied on top of it.
std::vector<HapticFrameResult> run_pair(
    HapticEngineHarness& harness, const FrameEdit& before, const FrameEdit& after, double gap = FRAME_PERIOD_SECONDS)
{
    // The first frame is the baseline; the second, `gap` seconds later, is the one under test.
    FrameSequence seq(START_SECONDS);
    seq.edit(before).frames(1).every(gap).edit(after).frames(1);
    return harness.run(seq);
}

// The impact events called `name` the last frame of a run returned.
std::vector<OutputEventPayload> last_returned(const std::vector<HapticFrameResult>& results, std::string_view name)
{
    // Needs a run of at least one frame, since back() on an empty vector is undefined. An impact
    // returned by an earlier frame is not seen here, so an empty result speaks for the last frame
    // alone.
    return events_named(results.back().payloads, name);
}

void expect_params(const OutputEventPayload& event,
                   std::initializer_list<std::pair<const char*, double>> expected,
                   const std::string& what = {})
{
    // Checks just the listed parameters; others in the event go unnoticed. The tolerance lets the
    // tables hold exact expressions such as 30.0 / 80.0.
    for (const auto& [key, value] : expected) {
        EXPECT_NEAR(param_number(event, key), value, WIRE_ROUNDING_TOLERANCE) << what << ": " << key;
    }
}

// ---------------------------------------------------------------------------
// Side impact

struct SideCase {
    // A row names the fields it changes, in this order as designated initializers require, and
    // leaves the rest at a plain swipe that is reported. The edits default to no_change because
    // they are called unconditionally, and an empty std::function throws when called.
    const char* what;
    // Runs before side_swipe, so in the second frame the swipe overwrites what both set. That is
    // why the yaw rows repeat accel_x = 6 in `after`: without it the second frame would have 9.
    FrameEdit both = no_change;  // applied to both frames
    FrameEdit after = no_change;  // applied to the second frame only
    double gap = FRAME_PERIOD_SECONDS;
    DetailsMap details = {};
    bool reported = true;
};

void expect_side_cases(std::span<const SideCase> cases)
{
    for (const SideCase& c : cases) {
        HapticEngineHarness harness;
        harness.enable_only({IMPACT_SIDE});
        harness.effect(IMPACT_SIDE).details = c.details;
        const std::vector<HapticFrameResult> results =
            run_pair(harness, then(cruising, c.both), then(side_swipe, c.after), c.gap);

        // EXPECT lets the remaining rows run after a failure, and `what` tells which row failed.
        EXPECT_EQ(last_returned(results, "IMPACT_SIDE").size(), c.reported ? 1u : 0u) << c.what;
    }
}

struct SwipeMeasureCase {
    const char* what;
    FrameEdit after;
    double power;
    // The expected magnitude, both of the acceleration and of its change: -6 in the frame is
    // reported as 6.
    double accel_z;
};

TEST(ImpactSide, ASwipeWhileSteeringCarriesItsMeasures)
{
    // Score 0.3591 from dv, ax, yaw, steer and speed; edge score 0.47 from dv.
    // A longitudinal 6 adds 0.18 x 0.1867 to the score.
    const SwipeMeasureCase cases[] = {
        {"sideways only", no_change, 0.3410, 0.0},
        {"with a longitudinal jolt", [](TelemetryFrame& f) { f.accel_z = -6.0f; }, 0.3646, 6.0},
    };
    for (const SwipeMeasureCase& c : cases) {
        HapticEngineHarness harness;
        harness.enable_only({IMPACT_SIDE});
        // Differs from the default of 10, so the volume of 7 below can only follow this setting.
        harness.effect(IMPACT_SIDE).value = 7;

        const std::vector<OutputEventPayload> side =
            last_returned(run_pair(harness, cruising, then(side_swipe, c.after)), "IMPACT_SIDE");

        // Has to stop the test on a missing event, because side[0] below would read past the end.
        ASSERT_EQ(side.size(), 1u) << c.what;
        expect_params(side[0],
                      {{"power", c.power}, {"dVel", 3.6}, {"accelX", 9.0}, {"accelZ", c.accel_z},
                       {"accelXDelta", 9.0}, {"accelYDelta", 0.0}, {"accelZDelta", c.accel_z},
                       {"angularYDelta", 0.3}, {"angularY", 0.3}, {"recentSteer", 40.0}, {"scrape", 5.0},
                       {"length", 5.0}, {"volume", 7.0}},
                      c.what);
    }
}

// A swipe counts by its onset, the change since the frame before. The long corner has accel_x 9
// and yaw 0.3 in both frames, so both changes are 0 and it is rejected despite its 3.6 km/h of
// velocity change. In the yaw rows accel_x stays at 6 and velocity_x at 0, which leaves yaw, 0 to
// 0.3, as the onset; it takes a longitudinal 6 beside it to count.
TEST(ImpactSide, OnlyASteeredLateralOnsetAtSpeedCounts)
{
    // Many rows come in pairs around a limit. By default steer has to reach 14 to either side,
    // speed 12 km/h, and the brake has to stay below 20; frames 0.1 s apart are close enough, 0.12
    // s are not. Meeting the limits does not suffice: the light touch has steer 14 and 12.5 km/h,
    // but its velocity change is 0.2778 x 3.6 = 1 km/h and its score is too low.
    const SideCase cases[] = {
        {.what = "the swipe"},
        {.what = "brake at 20", .after = [](TelemetryFrame& f) { f.brake = 20.0f; }, .reported = false},
        {.what = "brake at 19", .after = [](TelemetryFrame& f) { f.brake = 19.0f; }},
        {.what = "below 12 km/h", .both = [](TelemetryFrame& f) { f.speed = 11.9f; }, .reported = false},
        {.what = "at 12 km/h", .both = [](TelemetryFrame& f) { f.speed = 12.0f; }},
        {.what = "no speed", .both = [](TelemetryFrame& f) { f.speed.reset(); }, .reported = false},
        {.what = "steer 13", .both = [](TelemetryFrame& f) { f.steer = 13.0f; }, .reported = false},
        {.what = "steer 14", .both = [](TelemetryFrame& f) { f.steer = 14.0f; }},
        {.what = "steer to the left", .both = [](TelemetryFrame& f) { f.steer = -40.0f; }},
        {.what = "no steer", .both = [](TelemetryFrame& f) { f.steer.reset(); }, .reported = false},
        {.what = "frames 0.1 s apart", .gap = 0.1},
        {.what = "frames 0.12 s apart", .gap = 0.12, .reported = false},
        {.what = "no lateral signature",
         .after = [](TelemetryFrame& f) { f.accel_x = 5.0f; f.angular_velocity_y = 0.1f; },
         .reported = false},
        {.what = "a long corner has no onset",
         .both = [](TelemetryFrame& f) { f.accel_x = 9.0f; f.angular_velocity_y = 0.3f; },
         .reported = false},
        {.what = "a yaw onset without a push",
         .both = [](TelemetryFrame& f) { f.accel_x = 6.0f; },
         .after = [](TelemetryFrame& f) { f.velocity_x = 0.0f; f.accel_x = 6.0f; },
         .reported = false},
        {.what = "a yaw onset with a longitudinal jolt",
         .both = [](TelemetryFrame& f) { f.accel_x = 6.0f; },
         .after = [](TelemetryFrame& f) { f.velocity_x = 0.0f; f.accel_x = 6.0f; f.accel_z = 6.0f; }},
        {.what = "a light touch scores too low",
         .both = [](TelemetryFrame& f) { f.speed = 12.5f; f.steer = 14.0f; },
         .after = [](TelemetryFrame& f) { f.velocity_x = 0.2778f; f.accel_x = 5.9f; f.angular_velocity_y = 0.0f; },
         .reported = false},
        {.what = "sensitivity 10 accepts steer 9", .both = [](TelemetryFrame& f) { f.steer = 9.0f; },
         .details = {{"side_sensitivity", std::int64_t{10}}}},
        {.what = "sensitivity as text", .both = [](TelemetryFrame& f) { f.steer = 9.0f; },
         .details = {{"side_sensitivity", std::string("10")}}},
        {.what = "sensitivity 10 accepts a lateral 4",
         .after = [](TelemetryFrame& f) { f.accel_x = 4.0f; f.angular_velocity_y = 0.0f; },
         .details = {{"side_sensitivity", std::int64_t{10}}}},
        {.what = "a lateral 4 at the default sensitivity",
         .after = [](TelemetryFrame& f) { f.accel_x = 4.0f; f.angular_velocity_y = 0.0f; }, .reported = false},
        {.what = "a toggle is no sensitivity", .both = [](TelemetryFrame& f) { f.steer = 9.0f; },
         .details = {{"side_sensitivity", true}}, .reported = false},
        {.what = "sensitivity 20 acts as 10", .both = [](TelemetryFrame& f) { f.steer = 8.0f; },
         .details = {{"side_sensitivity", std::int64_t{20}}}, .reported = false},
        {.what = "sensitivity 0 needs steer 19.6", .both = [](TelemetryFrame& f) { f.steer = 19.0f; },
         .details = {{"side_sensitivity", std::int64_t{0}}}, .reported = false},
        {.what = "sensitivity 0 with steer 20", .both = [](TelemetryFrame& f) { f.steer = 20.0f; },
         .details = {{"side_sensitivity", std::int64_t{0}}}},
    };
    // The sensitivity rows shift the steer limit: 19.6 at 0, 14 at the default, and low enough at
    // 10 for steer 9 to pass. Values above 10 have to stop there, since a 20 taken literally would
    // lower the limit further and let the rejected steer 8 through.
    expect_side_cases(cases);
}

// A swipe with Δax 4 and no yaw (reported as it is), and one with dv 2 km/h
// over a loaded suspension, ay 7 (reported as it is).
void lateral_onset_before(TelemetryFrame& f)
{
    // Goes into both frames; lateral_onset then raises the second one to 6, which makes the change
    // 6 - 2 = 4.
    f.accel_x = 2.0f;
}

void lateral_onset(TelemetryFrame& f)
{
    f.accel_x = 6.0f;
    // Clears the 0.3 of side_swipe. A yaw change marks a hit as no bump, as the row with 0.2
    // shows, so leaving it would hide the effect of the vertical jolts.
    f.angular_velocity_y = 0.0f;
}

void loaded_suspension(TelemetryFrame& f)
{
    // Set in both frames, this is a load without a vertical change. A later vertical(12) then
    // makes a step of 12 - 7 = 5.
    f.accel_y = 7.0f;
}

void small_push(TelemetryFrame& f)
{
    // 0.5556 m/s x 3.6 = 2 km/h. The lateral acceleration of 9 still comes from side_swipe, which
    // runs before this edit.
    f.velocity_x = 0.5556f;
    f.angular_velocity_y = 0.1f;
}

// dv 3 km/h.
void larger_push(TelemetryFrame& f)
{
    // Used on top of small_push, whose yaw of 0.1 it keeps, so the two differ in velocity change
    // alone.
    f.velocity_x = 0.8333f;
}

FrameEdit vertical(float accel_y)
{
    return [accel_y](TelemetryFrame& f) { f.accel_y = accel_y; };
}

TEST(ImpactSide, VerticalBumpsAreRejected)
{
    // A higher rejection refuses smaller jolts. A jolt of 5 fails at the default and passes at 0;
    // one of 4 passes at the default and fails at 10. A rejection of 20 has to act as 10, so a
    // jolt of 2.5 still gets through there.
    const DetailsMap lenient{{"bump_rejection", std::int64_t{0}}};
    const DetailsMap strict{{"bump_rejection", std::int64_t{10}}};
    const DetailsMap beyond_strict{{"bump_rejection", std::int64_t{20}}};
    // The jolt is the change between the frames: -2.5 to 2.5 counts as 5, though neither value
    // exceeds 2.5. For a small push over a loaded suspension, the step from 7 to 12 is rejected by
    // default and the one from 7 to 10.5 is not. A push of 3 km/h outweighs the step of 5 by
    // default, but at rejection 10 even the step of 3.5 stops it.
    const SideCase cases[] = {
        {.what = "lateral onset", .both = lateral_onset_before, .after = lateral_onset},
        {.what = "lateral onset with a vertical jolt of 5", .both = lateral_onset_before,
         .after = then(lateral_onset, vertical(5.0f)), .reported = false},
        {.what = "a jolt counts by its change, not its sign",
         .both = then(lateral_onset_before, vertical(-2.5f)), .after = then(lateral_onset, vertical(2.5f)),
         .reported = false},
        {.what = "a jolt of 4 at the default rejection", .both = lateral_onset_before,
         .after = then(lateral_onset, vertical(4.0f))},
        {.what = "a jolt of 4 at rejection 10", .both = lateral_onset_before,
         .after = then(lateral_onset, vertical(4.0f)), .details = strict, .reported = false},
        {.what = "a jolt of 2.5 at rejection 20 (as 10)", .both = lateral_onset_before,
         .after = then(lateral_onset, vertical(2.5f)), .details = beyond_strict},
        {.what = "a jolt of 5 at rejection 0", .both = lateral_onset_before,
         .after = then(lateral_onset, vertical(5.0f)), .details = lenient},
        {.what = "a jolt of 5 with a yaw change of 0.2 is no bump", .both = lateral_onset_before,
         .after = then(then(lateral_onset, vertical(5.0f)), [](TelemetryFrame& f) { f.angular_velocity_y = 0.2f; })},
        {.what = "a pure vertical jolt",
         .after = [](TelemetryFrame& f) { f.accel_x = 1.0f; f.angular_velocity_y = 0.05f; f.accel_y = 5.0f; },
         .reported = false},
        {.what = "small push", .both = loaded_suspension, .after = small_push},
        {.what = "small push over a suspension step", .both = loaded_suspension,
         .after = then(small_push, vertical(12.0f)), .reported = false},
        {.what = "small push over a step of 3.5 up to 10.5", .both = loaded_suspension,
         .after = then(small_push, vertical(10.5f))},
        {.what = "small push over a step of 3.5 up to 10.5 at rejection 10", .both = loaded_suspension,
         .after = then(small_push, vertical(10.5f)), .details = strict, .reported = false},
        {.what = "small push over a suspension step at rejection 0", .both = loaded_suspension,
         .after = then(small_push, vertical(12.0f)), .details = lenient},
        {.what = "a larger push over a suspension step", .both = loaded_suspension,
         .after = then(then(small_push, larger_push), vertical(12.0f))},
        {.what = "a larger push over a step of 3.5 up to 10.5 at rejection 10", .both = loaded_suspension,
         .after = then(then(small_push, larger_push), vertical(10.5f)), .details = strict, .reported = false},
    };
    expect_side_cases(cases);
}

struct SteerAgeCase {
    const char* what;
    // Time from the one steered frame to the swipe.
    double steer_age_seconds;
    bool side_enabled;
    // Refers to the source events, so it can be true while the effect is off.
    bool detected;
};

TEST(ImpactSide, RemembersTheSteeringOfTheLastHalfSecondEvenWhileOff)
{
    const SteerAgeCase cases[] = {
        {"steered 0.45 s before", 0.45, true, true},
        {"steered 0.55 s before", 0.55, true, false},
        {"steered 0.45 s before, effect off", 0.45, false, true},
    };
    for (const SteerAgeCase& c : cases) {
        HapticEngineHarness harness;
        // Everything goes off first, then the side effect is set per row. One source event is
        // expected at most: speed stays at 80 and the swipe's acceleration of 9 is far below the
        // 35 of a wall hit, so no other impact kind joins in.
        harness.enable_only({});
        harness.effect(IMPACT_SIDE).enabled = c.side_enabled;
        FrameSequence seq(START_SECONDS);
        frame_at(seq, START_SECONDS, cruising);
        // Frames with the wheel straight every 0.05 s keep neighbours close enough for a side
        // impact, which a single gap of 0.45 s would not. The margin of 0.01 keeps rounding in
        // `at` from adding a frame at the time of the swipe: for 0.45 the last one is at 0.40.
        for (double at = START_SECONDS + 0.05; at < START_SECONDS + c.steer_age_seconds - 0.01; at += 0.05) {
            frame_at(seq, at, [](TelemetryFrame& f) { f.steer = 0.0f; });
        }
        // The swipe does not touch steer, which is still 0 from the frames before, so a reported
        // recentSteer of 40 must come from the first frame.
        frame_at(seq, START_SECONDS + c.steer_age_seconds, side_swipe);

        // Reads the sources because a switched-off effect returns nothing; its source event shows
        // up with volume 0.
        const std::vector<OutputEventPayload> sources = all_impact_sources(harness.run(seq));

        ASSERT_EQ(sources.size(), c.detected ? 1u : 0u) << c.what;
        if (c.detected) {
            expect_params(sources[0], {{"recentSteer", 40.0}, {"volume", c.side_enabled ? 10.0 : 0.0}}, c.what);
        }
    }
}

// ---------------------------------------------------------------------------
// Smashable impact

struct SmashCase {
    const char* what;
    // The sign is the direction of the hit and does not affect the power.
    float velocity_diff;
    // No value clears the field in the frame; the hit is then expected to be as strong as with a
    // mass of 0.
    std::optional<float> mass;
    std::optional<float> speed;
    DetailsMap details;
    std::optional<double> power;  // absent: no event
};

// A hit has to exceed a threshold, 0.01 by default, and one just above it is raised to a least
// power of 0.05. Without that floor 0.0101 would give about 0.0001 / 0.19 = 0.0005, too weak to
// notice.
TEST(ImpactSmashable, PowerFollowsVelocityMassAndSpeedAboveTheThreshold)
{
    // Raising the sensitivity lowers the threshold: 10 lets 0.005 through, while 0 refuses 0.015.
    // Values off the scale run into bounds: at 30 a hit of 0.0015 stays below 0.002, and at -20
    // one of 0.035 still exceeds 0.03.
    const DetailsMap sensitivity_10{{"smash_sensitivity", std::int64_t{10}}};
    // The expected power is a velocity gain times 0.55 + 0.45 x mass share times 0.65 + 0.35 x
    // speed share. A gain of 0.5 fits (0.105 - 0.01) / (0.2 - 0.01), and at sensitivity 10 (0.102
    // - 0.004) / (0.2 - 0.004). The mass share is 1 at 80, 0.5 at 8 and 0.35 without a mass. The
    // speed share grows from 0 at 20 km/h to 1 at 140, so 80 km/h gives 60 / 120 = 0.5.
    const SmashCase cases[] = {
        {"0.105 at 80 mass and 140 km/h", 0.105f, 80.0f, 140.0f, {}, 0.5},
        {"a hit in the other direction", -0.105f, 80.0f, 140.0f, {}, 0.5},
        {"at the threshold", 0.01f, 80.0f, 140.0f, {}, std::nullopt},
        {"just above the threshold", 0.0101f, 80.0f, 140.0f, {}, 0.05},
        {"no mass plays as light-to-medium", 0.105f, 0.0f, 140.0f, {}, 0.5 * (0.55 + 0.45 * 0.35)},
        {"absent mass", 0.105f, std::nullopt, 140.0f, {}, 0.5 * (0.55 + 0.45 * 0.35)},
        {"negative mass by magnitude", 0.105f, -80.0f, 140.0f, {}, 0.5},
        {"mass 8 is half way", 0.105f, 8.0f, 140.0f, {}, 0.5 * (0.55 + 0.45 * 0.5)},
        {"huge mass", 0.105f, 1e30f, 140.0f, {}, 0.5},
        {"at 20 km/h", 0.105f, 80.0f, 20.0f, {}, 0.5 * 0.65},
        {"absent speed", 0.105f, 80.0f, std::nullopt, {}, 0.5 * 0.65},
        {"at 80 km/h", 0.105f, 80.0f, 80.0f, {}, 0.5 * (0.65 + 0.35 * 0.5)},
        {"full velocity", 0.3f, 80.0f, 140.0f, {}, 1.0},
        {"sensitivity 10 lowers the threshold", 0.005f, 80.0f, 140.0f, sensitivity_10, 0.05},
        {"and rescales the velocity gain", 0.102f, 80.0f, 140.0f, sensitivity_10, 0.5},
        {"sensitivity 0 raises the threshold", 0.015f, 80.0f, 140.0f, {{"smash_sensitivity", std::int64_t{0}}},
         std::nullopt},
        {"sensitivity 30 still needs 0.002", 0.0015f, 80.0f, 140.0f, {{"smash_sensitivity", std::int64_t{30}}},
         std::nullopt},
        {"sensitivity -20 needs no more than 0.03", 0.035f, 80.0f, 140.0f,
         {{"smash_sensitivity", std::int64_t{-20}}}, 0.05},
        {"unreadable sensitivity", 0.105f, 80.0f, 140.0f, {{"smash_sensitivity", std::string("high")}}, 0.5},
        {"nothing hit", 0.0f, 80.0f, 140.0f, {}, std::nullopt},
    };
    for (const SmashCase& c : cases) {
        HapticEngineHarness harness;
        harness.enable_only({IMPACT_SMASHABLE});
        harness.effect(IMPACT_SMASHABLE).details = c.details;
        const auto hit = [&c](TelemetryFrame& f) {
            f.smashable_vel_diff = c.velocity_diff;
            f.smashable_mass = c.mass;
            f.speed = c.speed;
        };

        const std::vector<OutputEventPayload> smash =
            last_returned(run_pair(harness, no_change, hit), "IMPACT_SMASHABLE");

        ASSERT_EQ(smash.size(), c.power ? 1u : 0u) << c.what;
        if (c.power) {
            EXPECT_NEAR(param_number(smash[0], "power"), *c.power, WIRE_ROUNDING_TOLERANCE) << c.what;
        }
    }
}

TEST(ImpactSmashable, CarriesTheHitAndItsFeelDetails)
{
    HapticEngineHarness harness;
    harness.enable_only({IMPACT_SMASHABLE});
    // Mixes values that pass with values that do not: punch 8 and 40 Hz come out unchanged, rattle
    // 12.5 is held at 10, 175 Hz at 160, and the unreadable length falls back to 5.
    harness.effect(IMPACT_SMASHABLE).details = {
        {"smash_punch", std::int64_t{8}},     {"rattle_strength", 12.5},
        {"smash_length", std::string("x")},   {"light_object_hz", std::int64_t{175}},
        {"heavy_object_hz", std::int64_t{40}},
    };

    const std::vector<OutputEventPayload> smash =
        last_returned(run_pair(harness, no_change, then(smash_calm, smash_hit)), "IMPACT_SMASHABLE");

    ASSERT_EQ(smash.size(), 1u);
    expect_params(smash[0], {{"mass", 80.0}, {"smashVelDiff", 0.105}, {"speed", 140.0}, {"punch", 8.0},
                             {"rattle", 10.0}, {"length", 5.0}, {"lightHz", 160.0}, {"heavyHz", 40.0},
                             {"volume", 10.0}});
}

// ---------------------------------------------------------------------------
// Wall impact

struct WallCase {
    const char* what;
    FrameEdit before;
    FrameEdit after;  // on top of before
    double gap;
    DetailsMap details;
    std::optional<double> power;  // absent: no event
};

FrameEdit speed(float kmh)
{
    return [kmh](TelemetryFrame& f) { f.speed = kmh; };
}

FrameEdit accel(float x, float y, float z)
{
    return [x, y, z](TelemetryFrame& f) {
        f.accel_x = x;
        f.accel_y = y;
        f.accel_z = z;
    };
}

// By default a hit takes a drop of 18 km/h or an acceleration of 35, from at least 15 km/h in the
// frame before. Frames may be 75 ms apart but not 90. Slip strengthens a drop but makes no hit by
// itself. An absent speed counts as 0, so losing the field at 120 km/h is a drop of 120 and gives
// full power.
TEST(ImpactWall, ASpeedDropOrAccelerationSpikeBetweenCloseFramesIsAHit)
{
    // Measured from the 120 km/h of wall_calm. It gives the slip rows a hit to strengthen, worth
    // 20 / 80 = 0.25 by itself.
    const FrameEdit drop_of_20 = speed(100.0f);
    // The inner lambda copies slip, because the outer parameter is gone by the time the edit runs.
    const auto slip_fl = [](float slip) { return [slip](TelemetryFrame& f) { f.tire_combined_slip_fl = slip; }; };
    constexpr double P = FRAME_PERIOD_SECONDS;
    // The expected power is the largest of three shares, not their sum. A drop gives drop / 80,
    // held at 1. An acceleration gives (a - 25) / 120 on the length of its vector: 60 gives 35 /
    // 120, and (30, 20, 0), of length 36.06, gives 11.06 / 120 = 0.0921. Slip by magnitude fits
    // (slip - 8) / 32: 24 gives 0.5 and beats the 0.25 of its drop, while 16 gives 0.25, doubled
    // to 0.5 at influence 10.
    const WallCase cases[] = {
        {"120 to 90 km/h", wall_calm, wall_hit, P, {}, 30.0 / 80.0},
        {"frames 75 ms apart", wall_calm, wall_hit, 0.075, {}, 30.0 / 80.0},
        {"frames 90 ms apart", wall_calm, wall_hit, 0.09, {}, std::nullopt},
        {"a drop of 17", wall_calm, speed(103.0f), P, {}, std::nullopt},
        {"a drop of 18", wall_calm, speed(102.0f), P, {}, 18.0 / 80.0},
        {"speeding up", wall_hit, wall_calm, P, {}, std::nullopt},
        {"from 14.9 km/h", speed(14.9f), accel(0, 0, 60), P, {}, std::nullopt},
        {"from 15 km/h", speed(15.0f), accel(0, 0, 60), P, {}, 35.0 / 120.0},
        {"an acceleration of 34", wall_calm, accel(0, 0, -34), P, {}, std::nullopt},
        {"an acceleration of 35 backwards", wall_calm, accel(0, 0, -35), P, {}, 10.0 / 120.0},
        {"an acceleration vector of 36.06", wall_calm, accel(30, 20, 0), P, {}, 0.0921293},
        {"a drop beyond 80", speed(200.0f), speed(0.0f), P, {}, 1.0},
        {"speed lost with the field", wall_calm, [](TelemetryFrame& f) { f.speed.reset(); }, P, {}, 1.0},
        {"slip of 40 on a drop", wall_calm, then(drop_of_20, slip_fl(-40.0f)), P, {}, 1.0},
        {"slip of 24 on a drop", wall_calm,
         then(drop_of_20, [](TelemetryFrame& f) { f.tire_combined_slip_rr = 24.0f; }), P, {}, 0.5},
        {"slip without a drop", wall_calm, slip_fl(40.0f), P, {}, std::nullopt},
        {"slip ignored", wall_calm, then(drop_of_20, slip_fl(40.0f)), P, {{"slip_influence", std::int64_t{0}}},
         20.0 / 80.0},
        {"slip doubled", wall_calm, then(drop_of_20, slip_fl(16.0f)), P, {{"slip_influence", std::int64_t{10}}}, 0.5},
        {"a lower drop threshold", wall_calm, speed(114.0f), P, {{"speed_drop_threshold", std::int64_t{5}}},
         6.0 / 80.0},
        {"an unreadable drop threshold", wall_calm, speed(103.0f), P,
         {{"speed_drop_threshold", std::string("abc")}}, std::nullopt},
        {"a low g threshold alone gives no power", wall_calm, accel(20, 0, 0), P,
         {{"g_force_threshold", std::int64_t{10}}}, std::nullopt},
    };
    for (const WallCase& c : cases) {
        HapticEngineHarness harness;
        harness.enable_only({IMPACTS});
        // A threshold decides whether a hit is considered, not how strong it is: with a g
        // threshold of 10 an acceleration of 20 qualifies, but 20 - 25 is negative, and without
        // power there is no event. An unreadable drop threshold leaves the default of 18 in force,
        // so a drop of 17 is no hit.
        harness.effect(IMPACTS).details = c.details;

        const std::vector<OutputEventPayload> wall =
            last_returned(run_pair(harness, c.before, c.after, c.gap), "IMPACT");

        ASSERT_EQ(wall.size(), c.power ? 1u : 0u) << c.what;
        if (c.power) {
            EXPECT_NEAR(param_number(wall[0], "power"), *c.power, WIRE_ROUNDING_TOLERANCE) << c.what;
        }
    }
}

TEST(ImpactWall, CarriesTheHitAndItsFeelDetails)
{
    HapticEngineHarness harness;
    harness.enable_only({IMPACTS});
    // The length of -3 comes out as 0, and the text 170 is read as a number and then held at 160.
    // Punch 9 and 30 Hz lie within range and pass unchanged.
    harness.effect(IMPACTS).details = {
        {"impact_punch", std::int64_t{9}}, {"impact_length", std::int64_t{-3}},
        {"low_impact_hz", std::int64_t{30}}, {"high_impact_hz", std::string("170")},
    };
    // Inputs are negative and reported as magnitudes. The power stays at the drop's 30 / 80 =
    // 0.375, since the acceleration gives 5 / 120 = 0.042 and the slip 4 / 32 = 0.125.
    const FrameEdit hit = then(wall_hit, [](TelemetryFrame& f) {
        f.accel_z = -30.0f;
        f.tire_combined_slip_rl = -12.0f;
        f.smashable_mass = -5.0f;
        f.smashable_vel_diff = -0.02f;
    });

    const std::vector<OutputEventPayload> wall = last_returned(run_pair(harness, wall_calm, hit), "IMPACT");

    ASSERT_EQ(wall.size(), 1u);
    expect_params(wall[0], {{"power", 0.375}, {"speedDrop", 30.0}, {"accelG", 30.0}, {"slip", 12.0},
                            {"mass", 5.0}, {"smashVelDiff", 0.02}, {"punch", 9.0}, {"length", 0.0},
                            {"lowHz", 30.0}, {"highHz", 160.0}, {"volume", 10.0}});
}

// ---------------------------------------------------------------------------
// The three together

struct CooldownCase {
    const char* what;
    // The setting to enable. It is kept apart from the event name because the two differ for the
    // wall, IMPACTS against IMPACT.
    std::string_view effect;
    const char* event;
    FrameEdit calm;
    FrameEdit hit;
    // Seconds after the first hit, in rising order because frames are appended as the list is
    // read.
    std::vector<double> hit_offsets;
    DetailsMap details;
    // Counted over the whole run, not in the last frame.
    std::size_t events;
};

// Each hit frame follows a calm frame 20 ms before it, so every hit is seen
// against a calm frame.
TEST(Impacts, EachKindHasItsOwnCooldown)
{
    // cruising leaves velocity_x, accel_x and the yaw rate alone, so it cannot clear a swipe by
    // itself.
    const FrameEdit swipe_calm = then(cruising, calm_after_swipe);
    // The pairs bracket each cooldown: side between 0.2 and 0.26 s, wall between 0.2 and 0.24 s,
    // smash between 50 and 70 ms. The repeat_cooldown detail is in milliseconds and moves the
    // smash's: 20 lets both hits 30 ms apart through, 200 blocks the second one after 150 ms.
    const CooldownCase cases[] = {
        {"side 0.2 s apart", IMPACT_SIDE, "IMPACT_SIDE", swipe_calm, side_swipe, {0.0, 0.2}, {}, 1},
        {"side 0.26 s apart", IMPACT_SIDE, "IMPACT_SIDE", swipe_calm, side_swipe, {0.0, 0.26}, {}, 2},
        {"wall 0.2 s apart", IMPACTS, "IMPACT", wall_calm, wall_hit, {0.0, 0.2}, {}, 1},
        {"wall 0.24 s apart", IMPACTS, "IMPACT", wall_calm, wall_hit, {0.0, 0.24}, {}, 2},
        {"smash 50 ms apart", IMPACT_SMASHABLE, "IMPACT_SMASHABLE", smash_calm, smash_hit, {0.0, 0.05}, {}, 1},
        {"smash 70 ms apart", IMPACT_SMASHABLE, "IMPACT_SMASHABLE", smash_calm, smash_hit, {0.0, 0.07}, {}, 2},
        {"smash 30 ms apart, 20 ms cooldown", IMPACT_SMASHABLE, "IMPACT_SMASHABLE", smash_calm, smash_hit,
         {0.0, 0.03}, {{"repeat_cooldown", std::int64_t{20}}}, 2},
        {"smash 0.15 s apart, 200 ms cooldown", IMPACT_SMASHABLE, "IMPACT_SMASHABLE", smash_calm, smash_hit,
         {0.0, 0.15}, {{"repeat_cooldown", std::int64_t{200}}}, 1},
        {"smash three frames in a row", IMPACT_SMASHABLE, "IMPACT_SMASHABLE", smash_calm, smash_hit,
         {0.0, 0.0167, 0.0333}, {}, 1},
    };
    for (const CooldownCase& c : cases) {
        HapticEngineHarness harness;
        harness.enable_only({c.effect});
        harness.effect(c.effect).details = c.details;
        FrameSequence seq(START_SECONDS);
        frame_at(seq, START_SECONDS, c.calm);
        double last_at = START_SECONDS;
        for (const double offset : c.hit_offsets) {
            const double hit_at = START_SECONDS + 0.1 + offset;
            // The calm frame goes in if it falls more than 1 ms after the last frame. With hits 30
            // ms apart it lands 10 ms after the earlier hit. With hits 16.7 ms apart it would lie
            // 3.3 ms before that hit, out of order, so it is left out and the hits follow each
            // other directly.
            if (hit_at - 0.02 > last_at + 0.001) {
                frame_at(seq, hit_at - 0.02, c.calm);
            }
            frame_at(seq, hit_at, c.hit);
            last_at = hit_at;
        }

        EXPECT_EQ(events_named(all_payloads(harness.run(seq)), c.event).size(), c.events) << c.what;
    }
}

TEST(Impacts, AHitRightAfterTheClocksOriginIsNotTakenForARepeat)
{
    // The receivers start with the clock near 0 while a game may already be
    // streaming: the very first hit must come through.
    const FrameEdit swipe_calm = then(cruising, calm_after_swipe);
    // The offsets and details stay empty because this test does not read them.
    const CooldownCase cases[] = {
        {"side", IMPACT_SIDE, "IMPACT_SIDE", swipe_calm, side_swipe, {}, {}, 1},
        {"wall", IMPACTS, "IMPACT", wall_calm, wall_hit, {}, {}, 1},
        {"smash", IMPACT_SMASHABLE, "IMPACT_SMASHABLE", smash_calm, smash_hit, {}, {}, 1},
    };
    for (const CooldownCase& c : cases) {
        HapticEngineHarness harness;
        harness.enable_only({c.effect});
        // The calm frame is at 0 and the hit one period later. If the time of the last hit simply
        // started at 0, side and wall would take this hit for a repeat within their cooldown of
        // over 0.2 s.
        FrameSequence seq(0.0);
        seq.edit(c.calm).frames(1).edit(c.hit).frames(1);

        EXPECT_EQ(events_named(all_payloads(harness.run(seq)), c.event).size(), c.events) << c.what;
    }
}

TEST(Impacts, OneFrameReportsSideSmashAndWallInThatOrder)
{
    HapticEngineHarness harness;
    harness.enable_only({IMPACTS, IMPACT_SIDE, IMPACT_SMASHABLE});
    harness.effect(IMPACT_SMASHABLE).value = 6;

    // Copied by value, because back() refers into a vector that is gone after this statement. The
    // spec pointers taken below point into this copy.
    const HapticFrameResult hit = run_pair(harness, cruising, all_three_hits).back();

    const std::vector<OutputEventPayload> returned = impact_events(hit.payloads);
    // Comparing the vectors checks the order as well as the names.
    EXPECT_EQ(event_names(returned), (std::vector<std::string>{"IMPACT_SIDE", "IMPACT_SMASHABLE", "IMPACT"}));
    EXPECT_EQ(impact_events(hit.source_payloads), returned);
    ASSERT_EQ(returned.size(), 3u);
    expect_params(returned[0], {{"power", 0.3368}});
    // The speed of the hit frame counts: (60 - 20) / 120 = 1/3, so the power is 0.5 x 0.7667 =
    // 0.3833. The wall's 0.25 below is the drop of 80 - 60 = 20 over 80.
    expect_params(returned[1], {{"power", 0.5 * (0.65 + 0.35 * 40.0 / 120.0)}, {"volume", 6.0}});
    expect_params(returned[2], {{"power", 0.25}, {"speedDrop", 20.0}});

    const HapticOutputSpec* side = hit.specs.get(IMPACT_SIDE);
    const HapticOutputSpec* smash = hit.specs.get(IMPACT_SMASHABLE);
    const HapticOutputSpec* wall = hit.specs.get(IMPACTS);
    // get() returns pointers, and the checks below dereference them, so a missing spec has to end
    // the test here.
    ASSERT_TRUE(side && smash && wall);
    // A level is the event's power times a scale of its kind: 100 for side and wall, 60 for the
    // smash. That makes 0.3368 x 100 = 33.68, 0.3833 x 60 = 23 and 0.25 x 100 = 25.
    EXPECT_NEAR(side->level, 33.68, 1e-3);
    EXPECT_NEAR(smash->level, param_number(returned[1], "power") * 60.0, 1e-9);
    EXPECT_NEAR(wall->level, 25.0, 1e-9);
    EXPECT_EQ(side->frequency, 0.0);
    EXPECT_EQ(smash->frequency, 115.0);
    EXPECT_EQ(wall->frequency, 78.0);
}

struct SwitchCase {
    const char* what;
    std::function<void(HapticEngineHarness&)> configure;
    std::vector<std::string> returned;
    std::vector<double> source_volumes;  // side, smash, wall
};

TEST(Impacts, EveryDetectedImpactReachesTheTriggerEngineWhateverItsSwitch)
{
    // The switch decides whether an impact is returned, while the value only sets its volume: the
    // side effect on at value 0 is still returned, with volume 0. An effect that is off or has no
    // entry stays out of the returned events but keeps its source event, also at volume 0.
    const SwitchCase cases[] = {
        {"all on", [](HapticEngineHarness&) {}, {"IMPACT_SIDE", "IMPACT_SMASHABLE", "IMPACT"}, {10.0, 10.0, 10.0}},
        {"all off", [](HapticEngineHarness& h) { h.enable_only({}); }, {}, {0.0, 0.0, 0.0}},
        {"all missing",
         [](HapticEngineHarness& h) {
             // Erased directly, as harness.effect() would create the entry again.
             h.effects.erase(IMPACTS);
             h.effects.erase(IMPACT_SIDE);
             h.effects.erase(IMPACT_SMASHABLE);
         },
         {},
         {0.0, 0.0, 0.0}},
        {"only the wall off", [](HapticEngineHarness& h) { h.effect(IMPACTS).enabled = false; },
         {"IMPACT_SIDE", "IMPACT_SMASHABLE"}, {10.0, 10.0, 0.0}},
        {"side on at value 0",
         [](HapticEngineHarness& h) {
             h.enable_only({IMPACT_SIDE});
             h.effect(IMPACT_SIDE).value = 0;
         },
         {"IMPACT_SIDE"},
         {0.0, 0.0, 0.0}},
    };
    for (const SwitchCase& c : cases) {
        HapticEngineHarness harness;
        c.configure(harness);

        const HapticFrameResult hit = run_pair(harness, cruising, all_three_hits).back();

        EXPECT_EQ(event_names(impact_events(hit.payloads)), c.returned) << c.what;
        const std::vector<OutputEventPayload> sources = impact_events(hit.source_payloads);
        // Must hold before the loop, which pairs the sources by index with the volumes in the
        // order side, smash, wall.
        ASSERT_EQ(sources.size(), 3u) << c.what;
        for (std::size_t index = 0; index < sources.size(); ++index) {
            EXPECT_EQ(param_number(sources[index], "volume"), c.source_volumes[index]) << c.what;
        }
    }
}

TEST(Impacts, TheFirstFrameAfterAnInterruptionOnlyPrimes)
{
    // Sends one cruising frame with a flag switched off. The clock is not moved, so it shares the
    // time of the frame before, and its driving data are the same as in that frame.
    const auto off_frame = [](bool parsed, bool race_on) {
        return [parsed, race_on](HapticEngineHarness& h) {
            h.step(FrameSequence().edit(cruising).with_parsed(parsed).with_race_on(race_on).current());
        };
    };
    const InterruptionCase cases[] = {
        {"reset", [](HapticEngineHarness& h) { h.engine.reset(); }},
        {"race off", off_frame(true, false)},
        {"not parsed", off_frame(false, true)},
    };
    for (const InterruptionCase& c : cases) {
        HapticEngineHarness harness;
        // The frames are stepped by hand so that the interruption can fall between two of them;
        // the test therefore has to set and advance the clock itself.
        harness.clock.set_seconds(START_SECONDS);
        harness.step(FrameSequence().edit(cruising).current());
        c.interrupt(harness);

        harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
        // Against the cruising frame from before the interruption this would be three hits.
        // Getting none shows that the earlier frame no longer serves as a baseline.
        const HapticFrameResult first = harness.step(FrameSequence().edit(cruising).edit(all_three_hits).current());
        harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
        // A calm frame has to come between: a second hit frame straight after the first would show
        // no speed drop and no new push.
        harness.step(FrameSequence().edit(cruising).current());
        harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
        const HapticFrameResult second = harness.step(FrameSequence().edit(cruising).edit(all_three_hits).current());

        EXPECT_TRUE(impact_events(first.source_payloads).empty()) << c.what;
        EXPECT_EQ(impact_events(second.source_payloads).size(), 3u) << c.what;
    }
}

TEST(Impacts, HostileFramesAndDetailsNeverCrashOrSendNonFiniteText)
{
    // NaN, infinities, numbers close to the largest float, and a bare frame. With 3e38 and -3e38
    // in neighbouring frames or fields, a difference or a square overflows in float arithmetic,
    // and infinity minus infinity gives NaN.
    const FrameEdit hostile_frames[] = {
        [](TelemetryFrame& f) {
            f.speed = FLOAT_NAN;
            f.steer = FLOAT_NAN;
            f.brake = FLOAT_NAN;
            f.velocity_x = FLOAT_NAN;
            f.accel_x = FLOAT_NAN;
            f.accel_y = FLOAT_NAN;
            f.angular_velocity_y = FLOAT_NAN;
            f.smashable_vel_diff = FLOAT_NAN;
            f.smashable_mass = FLOAT_NAN;
            f.tire_combined_slip_fl = FLOAT_NAN;
        },
        [](TelemetryFrame& f) {
            f.speed = FLOAT_INF;
            f.steer = -FLOAT_INF;
            f.velocity_z = FLOAT_INF;
            f.accel_z = -FLOAT_INF;
            f.angular_velocity_y = FLOAT_INF;
            f.smashable_vel_diff = FLOAT_INF;
            f.smashable_mass = -FLOAT_INF;
            f.tire_combined_slip_rr = FLOAT_INF;
        },
        [](TelemetryFrame& f) {
            f.speed = 3e38f;
            f.steer = 3e38f;
            f.velocity_x = -3e38f;
            f.velocity_y = 3e38f;
            f.velocity_z = -3e38f;
            f.accel_x = 3e38f;
            f.accel_y = -3e38f;
            f.accel_z = 3e38f;
            f.angular_velocity_y = -3e38f;
            f.smashable_vel_diff = 3e38f;
            f.smashable_mass = 3e38f;
            f.tire_combined_slip_fr = -3e38f;
        },
        [](TelemetryFrame& f) {
            // Throws away the earlier edits, those of cruising included, so the fields are back at
            // their defaults and parsed is the one thing set.
            f = TelemetryFrame{};
            f.parsed = true;
        },
    };
    const DetailValue hostile_values[] = {NaN, INF, -INF, 1e308, -1e308, std::string("nan"), false};
    const char* const detail_keys[] = {
        "speed_drop_threshold", "g_force_threshold", "slip_influence", "impact_punch", "impact_length",
        "low_impact_hz", "high_impact_hz", "side_sensitivity", "bump_rejection", "scrape_strength", "side_length",
        "smash_sensitivity", "repeat_cooldown", "smash_punch", "rattle_strength", "smash_length",
        "light_object_hz", "heavy_object_hz",
    };
    for (const DetailValue& value : hostile_values) {
        DetailsMap details;
        for (const char* key : detail_keys) {
            // The same value goes under every key, and each of the three effects gets the whole
            // set. With seven values and four frames this makes 28 runs.
            details.insert_or_assign(key, value);
        }
        for (const FrameEdit& hostile : hostile_frames) {
            HapticEngineHarness harness;
            for (const std::string_view name : {IMPACTS, IMPACT_SIDE, IMPACT_SMASHABLE}) {
                harness.effect(name).details = details;
            }
            FrameSequence seq(START_SECONDS);
            // The hostile frame is played twice, so it is compared with a good frame and then with
            // itself. The last frame is only partly repaired: cruising and all_three_hits do not
            // set brake, accel_y, accel_z or the slips, so hostile values remain there next to a
            // detectable hit.
            seq.edit(cruising).frames(1).edit(hostile).frames(2).edit(cruising).edit(all_three_hits).frames(1);

            for (const HapticFrameResult& result : harness.run(seq)) {
                EXPECT_FALSE(any_non_finite_text(result.payloads));
                EXPECT_FALSE(any_non_finite_text(result.source_payloads));
                // The specs hold plain numbers rather than text, so they need their own check.
                for (const auto& [name, spec] : result.specs) {
                    EXPECT_TRUE(std::isfinite(spec.level) && std::isfinite(spec.left) && std::isfinite(spec.right) &&
                                std::isfinite(spec.frequency))
                        << name;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Steer history

TEST(ImpactSteerHistory, GivesTheLargestMagnitudeOfTheLastHalfSecond)
{
    struct Step {
        double at;
        double magnitude;
        double largest;
    };
    // The times are binary fractions, so an age such as 0.75 - 0.25 is exactly 0.5 and rounding
    // cannot blur the edge of the window. They only move forward, as a monotonic clock does.
    const Step steps[] = {
        {0.0, 10.0, 10.0},
        {0.25, 30.0, 30.0},
        {0.375, 20.0, 30.0},
        {0.75, 5.0, 30.0},  // the 30 of 0.25 is exactly half a second old: kept
        {0.875, 0.0, 20.0},  // the 30 expired, the 20 of 0.375 is left
        {1.0, 20.0, 20.0},  // an equal, newer sample outlives the 20 of 0.375
        {1.125, 0.0, 20.0},
        {2.0, 0.0, 0.0},
    };
    SteerHistory history;
    // Without samples the largest magnitude is 0, so steering counts as absent before the first
    // frame.
    EXPECT_EQ(history.largest(), 0.0);
    for (const Step& step : steps) {
        history.add(step.at, step.magnitude);
        EXPECT_EQ(history.largest(), step.largest) << "at " << step.at;
        // Looks at the stored samples too: an expired one has to leave the history, not merely be
        // skipped by largest(), or the store would keep growing while a game streams.
        for (const SteerSample& sample : history.samples()) {
            EXPECT_LE(step.at - sample.at_seconds, SteerHistory::WINDOW_SECONDS) << "at " << step.at;
        }
    }
}

}  // namespace
}  // namespace orv::test
