/*
 * Drives the haptic engine with hand-built telemetry and checks the events and state of two
 * effects, rumble kerbs and road bumps. The tests enable just the effects they study, build frames
 * with a FrameSequence, then either run the whole sequence through the harness or step frames by
 * hand where settings or levels must change midway. Kerb level and pitch come straight from speed
 * while a front wheel is in contact, whereas a bump is measured against the previous frame and
 * feeds an envelope kept in the engine. The bump tests therefore supply a priming frame first.
 * Payloads and source payloads are checked separately, because a silenced kerb effect still fills
 * the second list.
 */
#include "engines/event_lookup.h"
#include "engines/frame_sequence.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic_engine_harness.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <algorithm>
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

using FrameEdit = std::function<void(TelemetryFrame&)>;
using HarnessEdit = std::function<void(HapticEngineHarness&)>;

// A named change to a harness, for table-driven tests. The text in `what` is printed on failure,
// so it tells which row broke.
struct HarnessChange {
    const char* what;
    HarnessEdit apply;
};

// The events called `name` of each frame of a run, frame by frame.
std::vector<std::vector<OutputEventPayload>> per_frame(const std::vector<HapticFrameResult>& results,
                                                       std::string_view name, bool sources = false)
{
    // Frames without a matching event keep an empty entry, so an index here is also the index of
    // the frame in the run.
    std::vector<std::vector<OutputEventPayload>> frames;
    for (const HapticFrameResult& result : results) {
        // `sources` chooses the source payloads, which a kerb effect keeps filling while it is
        // disabled or missing, instead of the ordinary payloads.
        frames.push_back(events_named(sources ? result.source_payloads : result.payloads, name));
    }
    return frames;
}

// Reduces a run to its event pattern. Three frames on a kerb, one closing event and two quiet
// frames read as {1, 1, 1, 1, 0, 0}, which one comparison can check.
std::vector<std::size_t> counts(const std::vector<std::vector<OutputEventPayload>>& frames)
{
    std::vector<std::size_t> sizes;
    for (const auto& events : frames) {
        sizes.push_back(events.size());
    }
    return sizes;
}

// ---------------------------------------------------------------------------
// Rumble kerbs

constexpr double KERB_VALUE = 7.0;  // the default strength of "Rumble Kerbs"
// smoothstep(5, 330, 100) with the default speed curve, and its pitch.
constexpr double KERB_LEVEL_AT_100 = 0.2063786;
constexpr double KERB_HZ_AT_100 = 18.0 + 64.0 * KERB_LEVEL_AT_100;

// Hands back the harness it was given, so an effect or detail can be changed in the same
// statement. It takes an lvalue reference, so the harness must be a named object that outlives the
// chain.
HapticEngineHarness& kerbs_only(HapticEngineHarness& harness)
{
    harness.enable_only({RUMBLE_KERBS});
    return harness;
}

// Sets the front-left flag and the speed but adds no frame. The caller chooses how many with
// frames(), or takes the prepared frame with current().
FrameSequence on_kerb_at(double speed)
{
    FrameSequence seq;
    seq.with(&TelemetryFrame::speed, speed).with(&TelemetryFrame::wheel_on_rumble_strip_fl, 1);
    return seq;
}

// Clears just the front-left flag, the one on_kerb_at sets. The speed stays as it was, so the end
// of contact comes from the flag and not from the speed curve.
FrameSequence& leave_kerb(FrameSequence& seq)
{
    return seq.with(&TelemetryFrame::wheel_on_rumble_strip_fl, 0);
}

// The reference case with default details: one wheel in contact gives one event, the other wheel
// stays at 0, and speed, sharpness and volume are passed along with it.
TEST(RumbleKerbs, FrontLeftFlagAt100KmhGivesTheSpeedCurveLevelAndPitch)
{
    HapticEngineHarness harness;
    kerbs_only(harness);

    const HapticFrameResult result = harness.run(on_kerb_at(100.0).frames(1)).back();

    ASSERT_EQ(result.payloads.size(), 1u);
    const OutputEventPayload& kerb = result.payloads[0];
    EXPECT_EQ(kerb.name, "RUMBLE_KERBS");
    EXPECT_NEAR(param_number(kerb, "fl"), KERB_LEVEL_AT_100, WIRE_TOLERANCE);
    EXPECT_EQ(param_number(kerb, "fr"), 0.0);
    EXPECT_NEAR(param_number(kerb, "hz"), KERB_HZ_AT_100, WIRE_TOLERANCE);
    EXPECT_EQ(param_number(kerb, "speed"), 100.0);
    EXPECT_EQ(param_number(kerb, "sharpness"), 5.0);
    EXPECT_EQ(param_number(kerb, "volume"), KERB_VALUE);
    // An enabled effect puts the same event in both lists. The two differ once the effect is
    // silenced.
    EXPECT_EQ(events_named(result.source_payloads, "RUMBLE_KERBS"), result.payloads);
    EXPECT_TRUE(harness.engine.rumble_kerbs.active);
}

// One way of setting up the front wheels. `left` and `right` say which of them must count as being
// on a kerb.
struct KerbContactCase {
    const char* what;
    FrameEdit set;
    bool left;
    bool right;
};

// A front wheel is on a kerb when its flag is non-zero or the magnitude of its surface rumble lies
// in that wheel's own window. The windows differ, so the same rumble can count on the right and
// not on the left.
TEST(RumbleKerbs, EachFrontWheelHasItsOwnRumbleWindowOrItsFlag)
{
    // The rows place the left window at 0.21 to 0.25 and the right one at 0.20 to 0.29, ends
    // included. A rumble of 0.26 therefore counts on the right alone, while 0.22 counts on both
    // sides. The rows just outside lie 0.0005 beyond an end, so widening a window by a thousandth
    // would make them fail.
    const KerbContactCase cases[] = {
        {"front-left flag", [](TelemetryFrame& f) { f.wheel_on_rumble_strip_fl = 1; }, true, false},
        {"front-right flag", [](TelemetryFrame& f) { f.wheel_on_rumble_strip_fr = 1; }, false, true},
        {"any non-zero flag", [](TelemetryFrame& f) { f.wheel_on_rumble_strip_fl = -3; }, true, false},
        {"zero flags", [](TelemetryFrame& f) { f.wheel_on_rumble_strip_fl = 0; f.wheel_on_rumble_strip_fr = 0; },
         false, false},
        {"rear wheels are not used",
         [](TelemetryFrame& f) {
             // Both rear flags are set and 0.23 lies inside both front windows, so reading a rear
             // field by mistake would produce an event here.
             f.wheel_on_rumble_strip_rl = 1;
             f.wheel_on_rumble_strip_rr = 1;
             f.surface_rumble_rl = 0.23F;
             f.surface_rumble_rr = 0.23F;
         },
         false, false},
        {"0.26 is outside the left window", [](TelemetryFrame& f) { f.surface_rumble_fl = 0.26F; }, false, false},
        {"0.26 is inside the right window", [](TelemetryFrame& f) { f.surface_rumble_fr = 0.26F; }, false, true},
        {"left window low end", [](TelemetryFrame& f) { f.surface_rumble_fl = 0.21F; }, true, false},
        {"left window high end", [](TelemetryFrame& f) { f.surface_rumble_fl = 0.25F; }, true, false},
        {"just below the left window", [](TelemetryFrame& f) { f.surface_rumble_fl = 0.2095F; }, false, false},
        {"just above the left window", [](TelemetryFrame& f) { f.surface_rumble_fl = 0.2505F; }, false, false},
        {"0.20 is outside the left window", [](TelemetryFrame& f) { f.surface_rumble_fl = 0.20F; }, false, false},
        {"left by magnitude", [](TelemetryFrame& f) { f.surface_rumble_fl = -0.23F; }, true, false},
        {"right window low end", [](TelemetryFrame& f) { f.surface_rumble_fr = 0.20F; }, false, true},
        {"right window high end", [](TelemetryFrame& f) { f.surface_rumble_fr = 0.29F; }, false, true},
        {"just below the right window", [](TelemetryFrame& f) { f.surface_rumble_fr = 0.1995F; }, false, false},
        {"just above the right window", [](TelemetryFrame& f) { f.surface_rumble_fr = 0.2905F; }, false, false},
        {"right by magnitude", [](TelemetryFrame& f) { f.surface_rumble_fr = -0.29F; }, false, true},
        {"NaN rumble is no kerb",
         [](TelemetryFrame& f) { f.surface_rumble_fl = FLOAT_NAN; f.surface_rumble_fr = FLOAT_NAN; }, false, false},
        {"infinite rumble is no kerb",
         [](TelemetryFrame& f) { f.surface_rumble_fl = FLOAT_INF; f.surface_rumble_fr = -FLOAT_INF; }, false, false},
        {"flag wins over an outside rumble",
         [](TelemetryFrame& f) { f.surface_rumble_fr = 0.9F; f.wheel_on_rumble_strip_fr = 1; }, false, true},
        {"both wheels", [](TelemetryFrame& f) { f.surface_rumble_fl = 0.22F; f.surface_rumble_fr = 0.22F; }, true,
         true},
    };
    for (const KerbContactCase& c : cases) {
        HapticEngineHarness harness;
        kerbs_only(harness);
        FrameSequence seq;
        // The speed is needed because the level follows it: without a speed the level is 0 and
        // even a real contact would give no event.
        seq.with(&TelemetryFrame::speed, 100.0).edit(c.set).frames(1);

        const HapticFrameResult result = harness.run(seq).back();

        const std::vector<OutputEventPayload> kerbs = events_named(result.payloads, "RUMBLE_KERBS");
        // No contact means no event in either list, not an event with zero levels. A zero event is
        // owed after an earlier contact, and this harness is new for each row.
        if (!c.left && !c.right) {
            EXPECT_TRUE(kerbs.empty()) << c.what;
            EXPECT_TRUE(result.source_payloads.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(kerbs.size(), 1u) << c.what;
        // The wheel that is off the kerb is reported as 0 in the same event. It must not take over
        // the level of the wheel in contact.
        EXPECT_NEAR(param_number(kerbs[0], "fl"), c.left ? KERB_LEVEL_AT_100 : 0.0, WIRE_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(kerbs[0], "fr"), c.right ? KERB_LEVEL_AT_100 : 0.0, WIRE_TOLERANCE) << c.what;
    }
}

// One setting of the speed and pitch curves. An empty `speed` leaves the frame's field unset,
// which differs from a speed of 0. When `level` is 0 no event is expected and `hz` is not looked
// at.
struct KerbCurveCase {
    const char* what;
    DetailsMap details;
    std::optional<float> speed;
    double level;  // 0: no kerb contact, so no event at all
    double hz;
};

// The level is a smoothstep of speed between two details, and the pitch moves linearly with that
// level between two more. Unusable speeds give level 0, which counts as no contact even though
// both flags are set.
TEST(RumbleKerbs, LevelAndPitchRiseWithSpeedBetweenTheDetailEnds)
{
    // Half way between 5 and 330 is 167.5, giving level 0.5 and 18 + 64 x 0.5 = 50 Hz. With
    // crossed ends 100 and 50 the curve turns into a step at 50, so 49 is off. Text " 30 " is read
    // as 30 while a toggle falls back to 82, so half way is 30 + 52 x 0.5 = 56 Hz. The distance
    // from -1e308 to 1e308 overflows a double, yet the result must still be the midpoint 0, raised
    // to the 1 Hz floor.
    const KerbCurveCase cases[] = {
        {"absent speed", {}, std::nullopt, 0.0, 0.0},
        {"NaN speed", {}, FLOAT_NAN, 0.0, 0.0},
        {"reversing", {}, -50.0F, 0.0, 0.0},
        {"at the low end", {}, 5.0F, 0.0, 0.0},
        {"half way", {}, 167.5F, 0.5, 50.0},
        {"at the high end", {}, 330.0F, 1.0, 82.0},
        {"beyond the high end", {}, 400.0F, 1.0, 82.0},
        {"own speed range", {{"speed_low_start", 50.0}, {"speed_high_max", 150.0}}, 100.0F, 0.5, 50.0},
        {"own pitch range", {{"low_speed_hz", 30.0}, {"high_speed_hz", 130.0}}, 167.5F, 0.5, 80.0},
        {"crossed speed ends are a step, on", {{"speed_low_start", 100.0}, {"speed_high_max", 50.0}}, 50.0F, 1.0,
         82.0},
        {"crossed speed ends are a step, off", {{"speed_low_start", 100.0}, {"speed_high_max", 50.0}}, 49.0F, 0.0,
         0.0},
        {"pitch clamped at 1 Hz", {{"low_speed_hz", -100.0}, {"high_speed_hz", 0.0}}, 167.5F, 0.5, 1.0},
        {"pitch clamped at 160 Hz", {{"high_speed_hz", 500.0}}, 330.0F, 1.0, 160.0},
        {"numeric text read, toggle falls back", {{"low_speed_hz", std::string(" 30 ")}, {"high_speed_hz", true}},
         167.5F, 0.5, 56.0},
        {"far apart pitch ends stay finite", {{"low_speed_hz", -1e308}, {"high_speed_hz", 1e308}}, 167.5F, 0.5,
         1.0},
    };
    for (const KerbCurveCase& c : cases) {
        HapticEngineHarness harness;
        // The whole details map is replaced, so any detail a row does not name takes its default.
        kerbs_only(harness).effect(RUMBLE_KERBS).details = c.details;
        FrameSequence seq;
        // Both wheels are in contact, so both levels must equal the curve's value and an error in
        // one side's path shows up.
        seq.with(&TelemetryFrame::wheel_on_rumble_strip_fl, 1).with(&TelemetryFrame::wheel_on_rumble_strip_fr, 1);
        if (c.speed) {
            seq.with(&TelemetryFrame::speed, *c.speed);
        }

        const HapticFrameResult result = harness.run(seq.frames(1)).back();

        if (c.level == 0.0) {
            EXPECT_TRUE(result.payloads.empty()) << c.what;
            EXPECT_TRUE(result.source_payloads.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(result.payloads.size(), 1u) << c.what;
        EXPECT_NEAR(param_number(result.payloads[0], "fl"), c.level, WIRE_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(result.payloads[0], "fr"), c.level, WIRE_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(result.payloads[0], "hz"), c.hz, WIRE_TOLERANCE) << c.what;
    }
}

// Sharpness is held between 0 and 10, so 12 becomes 10 and -3 becomes 0. Integer details are
// accepted as well as floating ones, and text that is no number gives the default 5.
TEST(RumbleKerbs, SharpnessIsPassedOnWithinItsRange)
{
    const std::pair<DetailValue, double> cases[] = {
        {DetailValue{7.0}, 7.0},
        {DetailValue{std::int64_t{12}}, 10.0},
        {DetailValue{-3.0}, 0.0},
        {DetailValue{std::string("sharp")}, 5.0},
    };
    for (const auto& [sharpness, expected] : cases) {
        HapticEngineHarness harness;
        kerbs_only(harness).set_detail(RUMBLE_KERBS, "bump_sharpness", sharpness);

        const HapticFrameResult result = harness.run(on_kerb_at(100.0).frames(1)).back();

        ASSERT_EQ(result.payloads.size(), 1u) << expected;
        EXPECT_EQ(param_number(result.payloads[0], "sharpness"), expected);
    }
}

// The receiver has to be told once that the kerb has ended, so the first frame off sends an event
// with zero levels and volume. Later frames send nothing, because the contact has been dropped
// from the state.
TEST(RumbleKerbs, LeavingTheKerbSendsOneSilentEventThenNothing)
{
    // An enabled effect at value 0 is silent on the kerb yet still owes the
    // closing event.
    for (const std::int64_t value : {7, 0}) {
        HapticEngineHarness harness;
        kerbs_only(harness).effect(RUMBLE_KERBS).value = value;
        FrameSequence seq = on_kerb_at(100.0);
        seq.frames(3);
        leave_kerb(seq).frames(3);

        const std::vector<HapticFrameResult> results = harness.run(seq);

        const auto returned = per_frame(results, "RUMBLE_KERBS");
        // Three frames on the kerb, the closing event in the fourth, then two quiet frames. The
        // value 0 run must give the same pattern, since value 0 mutes the volume but does not
        // switch the effect off.
        EXPECT_EQ(counts(returned), (std::vector<std::size_t>{1, 1, 1, 1, 0, 0})) << value;
        EXPECT_EQ(per_frame(results, "RUMBLE_KERBS", true), returned) << value;
        for (std::size_t frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(param_number(returned[frame][0], "volume"), static_cast<double>(value)) << value;
        }
        // Index 3 is the first frame after the three on the kerb. The checks above have already
        // shown that it holds an event.
        const OutputEventPayload& closing = returned[3][0];
        EXPECT_EQ(param_number(closing, "fl"), 0.0) << value;
        EXPECT_EQ(param_number(closing, "fr"), 0.0) << value;
        EXPECT_EQ(param_number(closing, "volume"), 0.0) << value;
        EXPECT_FALSE(harness.engine.rumble_kerbs.active) << value;
    }
}

// Contact needs a level above 0, not just the flag. At 4 km/h the speed is under the curve's low
// end of 5, so the contact ends although the wheel flag is still set, with the usual single
// closing event.
TEST(RumbleKerbs, SlowingBelowTheSpeedCurveEndsTheContact)
{
    HapticEngineHarness harness;
    kerbs_only(harness);
    FrameSequence seq = on_kerb_at(100.0);
    seq.frames(1).with(&TelemetryFrame::speed, 4.0).frames(2);

    const auto returned = per_frame(harness.run(seq), "RUMBLE_KERBS");

    EXPECT_EQ(counts(returned), (std::vector<std::size_t>{1, 1, 0}));
    EXPECT_EQ(param_number(returned[1][0], "fl"), 0.0);
    EXPECT_EQ(param_number(returned[1][0], "volume"), 0.0);
}

// An effect that is disabled or absent from the settings sends no ordinary event, but its source
// events go on with true levels at volume 0. The first frame off the kerb adds one source event
// with zero levels, after which the sources stop too.
TEST(RumbleKerbs, SilencedEffectStillFeedsTheKerbWaveUntilTheFirstFrameOff)
{
    const HarnessChange cases[] = {
        {"disabled", [](HapticEngineHarness& h) { h.effect(RUMBLE_KERBS).enabled = false; }},
        {"missing", [](HapticEngineHarness& h) { h.effects.erase(RUMBLE_KERBS); }},
    };
    for (const HarnessChange& c : cases) {
        HapticEngineHarness harness;
        kerbs_only(harness);
        // The effect is silenced before the first frame, so no sounding event has gone out and no
        // ordinary closing event is owed. Compare the next test, which silences it in mid-contact.
        c.apply(harness);
        FrameSequence seq = on_kerb_at(100.0);
        seq.frames(2);
        leave_kerb(seq).frames(3);

        const std::vector<HapticFrameResult> results = harness.run(seq);

        EXPECT_EQ(counts(per_frame(results, "RUMBLE_KERBS")), (std::vector<std::size_t>{0, 0, 0, 0, 0})) << c.what;
        const auto sources = per_frame(results, "RUMBLE_KERBS", true);
        ASSERT_EQ(counts(sources), (std::vector<std::size_t>{1, 1, 1, 0, 0})) << c.what;
        // The level and the speed are still the real ones. The volume alone is zeroed, so whoever
        // reads the sources can follow the contact.
        EXPECT_NEAR(param_number(sources[1][0], "fl"), KERB_LEVEL_AT_100, WIRE_TOLERANCE) << c.what;
        EXPECT_EQ(param_number(sources[1][0], "speed"), 100.0) << c.what;
        EXPECT_EQ(param_number(sources[1][0], "volume"), 0.0) << c.what;
        EXPECT_EQ(param_number(sources[2][0], "fl"), 0.0) << c.what;
        EXPECT_EQ(param_number(sources[2][0], "fr"), 0.0) << c.what;
        EXPECT_FALSE(harness.engine.rumble_kerbs.active) << c.what;
    }
}

// Switching off in mid-contact owes one ordinary closing event, and switching on again must resume
// sound without the wheel leaving the kerb. The frames are stepped by hand because the setting
// changes between them.
TEST(RumbleKerbs, DisablingWhileOnTheKerbSendsOneClosingEvent)
{
    HapticEngineHarness harness;
    kerbs_only(harness);
    const TelemetryFrame on_kerb = on_kerb_at(100.0).current();
    // The sequence needs a name because leave_kerb takes a non-const reference, which cannot bind
    // to the temporary that on_kerb_at returns.
    FrameSequence off_kerb_seq = on_kerb_at(100.0);
    const TelemetryFrame off_kerb = leave_kerb(off_kerb_seq).current();

    const HapticFrameResult sounding = harness.step(on_kerb);
    harness.effect(RUMBLE_KERBS).enabled = false;
    const HapticFrameResult closing = harness.step(on_kerb);
    const HapticFrameResult silent_on_kerb = harness.step(on_kerb);
    harness.effect(RUMBLE_KERBS).enabled = true;
    const HapticFrameResult back_on = harness.step(on_kerb);

    EXPECT_EQ(param_number(sounding.payloads.at(0), "volume"), KERB_VALUE);
    ASSERT_EQ(closing.payloads.size(), 1u);
    EXPECT_EQ(param_number(closing.payloads[0], "volume"), 0.0);
    // This closing event comes from the setting and not from the wheel, so the level stays at the
    // kerb's value and just the volume drops to 0.
    EXPECT_NEAR(param_number(closing.payloads[0], "fl"), KERB_LEVEL_AT_100, WIRE_TOLERANCE);
    EXPECT_EQ(closing.source_payloads, closing.payloads);
    // The closing event must not be repeated while the effect stays off. The source list still
    // gets its event, because the contact itself goes on.
    EXPECT_TRUE(silent_on_kerb.payloads.empty());
    EXPECT_EQ(silent_on_kerb.source_payloads.size(), 1u);
    ASSERT_EQ(back_on.payloads.size(), 1u);
    EXPECT_EQ(param_number(back_on.payloads[0], "volume"), KERB_VALUE);

    // The last sounding step left a closing event owed, so the next step pays it, and as the wheel
    // is off the kerb by then the contact ends in that same step. The frame after it must be quiet
    // in both lists.
    harness.effect(RUMBLE_KERBS).enabled = false;
    harness.step(off_kerb);  // closing event, contact ends
    const HapticFrameResult after = harness.step(off_kerb);
    EXPECT_TRUE(after.payloads.empty());
    EXPECT_TRUE(after.source_payloads.empty());
}

// A frame with the race off clears the remembered contact. Had it survived, the first frame after
// the pause, which is off the kerb, would add a second source event with zero levels.
TEST(RumbleKerbs, PauseForgetsTheContactSoNothingIsOwedAfterIt)
{
    HapticEngineHarness harness;
    // With the effect disabled, the source list alone shows the contact, so the counts below
    // depend on the pause and not on ordinary closing events.
    kerbs_only(harness).effect(RUMBLE_KERBS).enabled = false;
    FrameSequence seq = on_kerb_at(100.0);
    seq.frames(1).with_race_on(false).frames(1).with_race_on(true);
    leave_kerb(seq).frames(1);

    const std::vector<HapticFrameResult> results = harness.run(seq);

    EXPECT_EQ(counts(per_frame(results, "RUMBLE_KERBS", true)), (std::vector<std::size_t>{1, 0, 0}));
    EXPECT_TRUE(all_payloads(results).empty());
}

// ---------------------------------------------------------------------------
// Road bumps

constexpr double BUMP_VALUE_SCALE = 0.9;  // default "Road Bumps" strength 9, over 10
// The share of the gap to its target that a rising level covers in one frame at the default
// attack. From 0 towards a target of 0.5 it reaches 0.82 x 0.5 = 0.41.
constexpr double DEFAULT_ATTACK_SHARE = 0.82;
// With the default thresholds on asphalt a suspension rate of 6.85/s is half
// way up the rate curve (1.5 to 12.2), so its target is exactly 0.5.
constexpr double HALF_BUMP_RATE = (1.5 + 12.2) / 2.0;
// Lies well above the 12.2/s at which the default asphalt curve is full, so the rate gives a
// target of 1 before the speed gate and the strengths act on it.
constexpr double FULL_BUMP_RATE = 20.0;

// Leaves road bumps as the one enabled effect, so an event in the ordinary payloads must come from
// it. The harness must be a named object, as with kerbs_only.
HapticEngineHarness& bumps_only(HapticEngineHarness& harness)
{
    harness.enable_only({ROAD_BUMPS});
    return harness;
}

// A still car at 100 km/h on asphalt.
FrameSequence still_road()
{
    FrameSequence seq;
    seq.with(&TelemetryFrame::speed, 100.0)
        .with(&TelemetryFrame::norm_suspension_travel_fl, 0.0)
        .with(&TelemetryFrame::norm_suspension_travel_fr, 0.0)
        .with(&TelemetryFrame::accel_y, 0.0);
    return seq;
}

// A frame that primes the effect, then one `gap` seconds later that moves the
// front-left suspension at `rate` per second (or as `bump` says).
struct BumpRun {
    // Applied before the priming frame. The sequence carries its values forward, so it holds for
    // the bump frame too.
    FrameEdit road = [](TelemetryFrame&) {};
    double rate = 0.0;
    // Applied to the bump frame alone, after the suspension has been moved, so it can add a jolt
    // or override the travel that `rate` produced.
    FrameEdit bump = [](TelemetryFrame&) {};
    double gap = FRAME_PERIOD_SECONDS;
};

// The road bumps events of the bump frame (none or one).
std::vector<OutputEventPayload> bump_events(HapticEngineHarness& harness, const BumpRun& run)
{
    // Starts from zero travel and zero vertical acceleration, so the second frame's values are
    // themselves the change since the first.
    FrameSequence seq = still_road();
    seq.edit(run.road).frames(1).every(run.gap);
    // The engine divides the travel by a frame step held between 0.008 and 0.08 s. The same limits
    // are applied here, so that the measured rate is `rate` whatever gap is chosen.
    seq.with(&TelemetryFrame::norm_suspension_travel_fl, run.rate * std::clamp(run.gap, 0.008, 0.08))
        .edit(run.bump)
        .frames(1);
    // Just the last frame is returned, because the first one only primes. The harness keeps its
    // state, so callers can go on stepping it or read the envelope levels afterwards.
    return events_named(harness.run(seq).back().payloads, "ROAD_BUMPS");
}

// A rate needs two frames, so the first frame after any break must be stored without making a
// bump. Otherwise the movement during the break would be felt as one jolt when driving resumes.
TEST(RoadBumps, FirstFrameAfterStartEnablingOrAPauseOnlyPrimes)
{
    // Each case runs the frames before the one that must only prime.
    const HarnessChange cases[] = {
        {"start", [](HapticEngineHarness&) {}},
        {"re-enabled",
         [](HapticEngineHarness& h) {
             h.step(still_road().current());
             h.effect(ROAD_BUMPS).enabled = false;
             h.step(still_road().current());
             h.effect(ROAD_BUMPS).enabled = true;
         }},
        {"reset",
         [](HapticEngineHarness& h) {
             h.step(still_road().current());
             h.engine.reset();
         }},
        {"race off",
         [](HapticEngineHarness& h) {
             h.step(still_road().current());
             h.step(still_road().with_race_on(false).current());
         }},
        {"not parsed",
         [](HapticEngineHarness& h) {
             h.step(still_road().current());
             h.step(still_road().with_parsed(false).current());
         }},
    };
    for (const HarnessChange& c : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        c.apply(harness);
        harness.clock.advance_seconds(1.0);

        // The travel jumps by 1.0 against the earlier still frame. If that frame had survived, the
        // one-second gap would be cut to 0.08 s and the rate would be 12.5/s, enough for a full
        // bump.
        const HapticFrameResult first =
            harness.step(still_road().with(&TelemetryFrame::norm_suspension_travel_fl, 1.0).current());
        harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
        // Swinging back to 0 must now give a bump, which proves that the previous frame was stored
        // and not merely ignored.
        const HapticFrameResult second = harness.step(still_road().current());

        EXPECT_TRUE(first.payloads.empty()) << c.what;
        EXPECT_TRUE(first.source_payloads.empty()) << c.what;
        EXPECT_EQ(events_named(second.payloads, "ROAD_BUMPS").size(), 1u) << c.what;
        EXPECT_TRUE(second.source_payloads.empty()) << c.what;
    }
}

// A gap between two frames and the step expected to be used for the rate. `right_side` moves the
// other front wheel, to show that the sides do not mix.
struct FrameStepCase {
    const char* what;
    double gap;
    double step;  // what the rate is measured over
    bool right_side;
};

// The time between frames is held between 0.008 and 0.08 s before it divides the travel. A late
// frame then keeps its bump, and frames that arrive together neither divide by zero nor exaggerate
// the rate.
TEST(RoadBumps, SuspensionRateIsMeasuredOverTheClampedFrameStep)
{
    const FrameStepCase cases[] = {
        {"one period", FRAME_PERIOD_SECONDS, FRAME_PERIOD_SECONDS, false},
        {"half a second late", 0.5, 0.08, false},
        {"bunched datagrams", 0.001, 0.008, false},
        {"same instant", 0.0, 0.008, false},
        {"right side on its own", FRAME_PERIOD_SECONDS, FRAME_PERIOD_SECONDS, true},
    };
    // A target of 0.5 rises to 0.41 with the default attack.
    const double level = DEFAULT_ATTACK_SHARE * 0.5;
    for (const FrameStepCase& c : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        FrameSequence seq = still_road();
        seq.frames(1).every(c.gap);
        // The travel is scaled by the clamped step, so each row should measure 6.85/s. For the
        // late row it is 6.85 x 0.08 = 0.548; divided by the true 0.5 s that would be about 1.1/s,
        // below the threshold of 1.5, and no bump would start.
        seq.with(c.right_side ? &TelemetryFrame::norm_suspension_travel_fr : &TelemetryFrame::norm_suspension_travel_fl,
                 HALF_BUMP_RATE * c.step)
            .frames(1);

        const std::vector<OutputEventPayload> bumps = events_named(harness.run(seq).back().payloads, "ROAD_BUMPS");

        ASSERT_EQ(bumps.size(), 1u) << c.what;
        // The effect's strength is folded into the side levels: 0.41 x 0.9 = 0.369. The volume
        // therefore stays at 10 and does not show the strength a second time.
        const double expected_left = c.right_side ? 0.0 : level * BUMP_VALUE_SCALE;
        const double expected_right = c.right_side ? level * BUMP_VALUE_SCALE : 0.0;
        EXPECT_NEAR(param_number(bumps[0], "left"), expected_left, WIRE_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(bumps[0], "right"), expected_right, WIRE_TOLERANCE) << c.what;
        // The pitch falls from 60 Hz as the bump grows and uses the level before the strength is
        // applied: 60 - 26 x 0.41 = 49.34 Hz.
        EXPECT_NEAR(param_number(bumps[0], "hz"), 60.0 - 26.0 * level, WIRE_TOLERANCE) << c.what;
        EXPECT_EQ(param_number(bumps[0], "volume"), 10.0) << c.what;
    }
}

// Settings and surface with the excitation at which a bump must begin. `threshold` is a suspension
// rate in one test and a jolt in the other, depending on the `excite` callback.
struct ThresholdCase {
    const char* what;
    std::optional<std::int64_t> car_class;
    DetailsMap details;
    bool rough;
    double threshold;  // suspension rate, or jolt, where bumps start
};

// Puts a row's settings into the harness and its class and surface into the run. It sets `road`
// and leaves `rate` and `bump` to the caller's callback, so the two can be combined without
// overwriting each other.
void apply_threshold_case(HapticEngineHarness& harness, const ThresholdCase& c, BumpRun& run)
{
    harness.effect(ROAD_BUMPS).details = c.details;
    const std::optional<std::int64_t> car_class = c.car_class;
    const bool rough = c.rough;
    // The class and the surface flag are captured by value, so the stored edit does not depend on
    // the table row staying alive.
    run.road = [car_class, rough](TelemetryFrame& f) {
        f.car_class = car_class;
        if (rough) {
            f.surface_rumble_fl = 0.5F;
        }
    };
}

// Just below the threshold nothing moves; just above, a bump starts.
void expect_threshold(const ThresholdCase& c, const std::function<void(BumpRun&, double)>& excite)
{
    // Probing 2 percent either side pins the threshold without exact equality, which rounding
    // could tip. For the default 1.5 the rates are 1.47 and 1.53. So close to the start a bump is
    // very weak, so the number of events is checked and not their level.
    for (const double factor : {0.98, 1.02}) {
        HapticEngineHarness harness;
        bumps_only(harness);
        BumpRun run;
        apply_threshold_case(harness, c, run);
        // The callback comes after apply_threshold_case and uses the threshold times the factor,
        // since a single table serves both probes.
        excite(run, c.threshold * factor);

        const std::size_t bumps = bump_events(harness, run).size();

        EXPECT_EQ(bumps, factor > 1.0 ? 1u : 0u) << c.what << " at " << factor << " of the threshold";
    }
}

constexpr std::int64_t CLASS_D = 0;
constexpr std::int64_t CLASS_C = 1;
constexpr std::int64_t CLASS_B = 2;
constexpr std::int64_t CLASS_A = 3;

// The threshold is a surface base, 1.5 on asphalt and 2.2 on a rough surface, times a scale made
// from the car class and the sensitivity. For the rate that scale cannot fall below 0.55.
TEST(RoadBumps, SuspensionRateThresholdFollowsClassSensitivityAndSurface)
{
    // Sensitivity 0 scales by 1.45, the default by 1 and 10 by 0.55; values outside 0 to 10 act
    // like the nearer end. Class 0 gives 0.82 by default and reaches the floor at full correction,
    // while class 1 goes from 0.9 to two thirds. With both at their finest the product would be
    // 0.55 x 0.55 = 0.3025, but the floor keeps 0.55 and the threshold at 0.825.
    const ThresholdCase cases[] = {
        {"defaults", std::nullopt, {}, false, 1.5},
        {"class 3", CLASS_A, {}, false, 1.5},
        {"class 7", 7, {}, false, 1.5},
        {"class 2 keeps its thresholds", CLASS_B, {}, false, 1.5},
        {"class 1", CLASS_C, {}, false, 1.5 * 0.9},
        {"class 0", CLASS_D, {}, false, 1.5 * 0.82},
        {"negative class counts as 0", -4, {}, false, 1.5 * 0.82},
        {"full correction reaches the floor", CLASS_D, {{"low_class_correction", 10.0}}, false, 1.5 * 0.55},
        {"correction beyond its range", CLASS_D, {{"low_class_correction", 40.0}}, false, 1.5 * 0.55},
        {"class 1 full correction", CLASS_C, {{"low_class_correction", 10.0}}, false, 1.5 * (1.0 - 1.0 / 3.0)},
        {"negative correction does nothing", CLASS_D, {{"low_class_correction", -3.0}}, false, 1.5},
        {"lowest sensitivity", std::nullopt, {{"bump_sensitivity", 0.0}}, false, 1.5 * 1.45},
        {"highest sensitivity", std::nullopt, {{"bump_sensitivity", 10.0}}, false, 1.5 * 0.55},
        {"sensitivity beyond its range", std::nullopt, {{"bump_sensitivity", 30.0}}, false, 1.5 * 0.55},
        {"negative sensitivity", std::nullopt, {{"bump_sensitivity", -30.0}}, false, 1.5 * 1.45},
        {"unreadable sensitivity", std::nullopt, {{"bump_sensitivity", std::string("high")}}, false, 1.5},
        {"combined scale is clamped for the rate", CLASS_D,
         {{"low_class_correction", 10.0}, {"bump_sensitivity", 10.0}}, false, 1.5 * 0.55},
        {"rough surface", std::nullopt, {}, true, 2.2},
        {"rough surface, lowest sensitivity", std::nullopt, {{"bump_sensitivity", 0.0}}, true, 2.2 * 1.45},
    };
    for (const ThresholdCase& c : cases) {
        expect_threshold(c, [](BumpRun& run, double rate) { run.rate = rate; });
    }
}

// The jolt threshold has bases of 0.15 and 0.9 and takes the scale without the floor used for the
// rate. In the last row it goes down to 0.15 x 0.3025, about 0.045, where a floor of 0.55 would
// have stopped it at 0.0825.
TEST(RoadBumps, JoltThresholdUsesTheUnclampedScale)
{
    const ThresholdCase cases[] = {
        {"asphalt", std::nullopt, {}, false, 0.15},
        {"rough surface", std::nullopt, {}, true, 0.9},
        {"class 0", CLASS_D, {}, false, 0.15 * 0.82},
        {"lowest sensitivity", std::nullopt, {{"bump_sensitivity", 0.0}}, true, 0.9 * 1.45},
        {"finest combined scale", CLASS_D, {{"low_class_correction", 10.0}, {"bump_sensitivity", 10.0}}, false,
         0.15 * 0.55 * 0.55},
    };
    for (const ThresholdCase& c : cases) {
        expect_threshold(c, [](BumpRun& run, double jolt) {
            // A negative acceleration is used on purpose: the size of the jolt counts, not its
            // direction. `rate` stays 0, so the suspension cannot start the bump.
            run.bump = [jolt](TelemetryFrame& f) { f.accel_y = static_cast<float>(-jolt); };
        });
    }
}

// The front wheels alone decide whether the surface is rough, by the magnitude of their rumble,
// and NaN counts as smooth. Rear values of 0.5 must leave the asphalt thresholds in force.
TEST(RoadBumps, SurfaceIsRoughOnceEitherFrontRumbleReachesAThousandth)
{
    const std::pair<FrameEdit, bool> cases[] = {
        {[](TelemetryFrame& f) { f.surface_rumble_fl = 0.0009F; f.surface_rumble_fr = -0.0009F; }, false},
        {[](TelemetryFrame& f) { f.surface_rumble_fr = 0.0011F; }, true},
        {[](TelemetryFrame& f) { f.surface_rumble_fl = -0.3F; }, true},
        {[](TelemetryFrame& f) { f.surface_rumble_rl = 0.5F; f.surface_rumble_rr = 0.5F; }, false},
        {[](TelemetryFrame& f) { f.surface_rumble_fl = FLOAT_NAN; }, false},
    };
    for (const auto& [surface, rough] : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        // 2.0/s is above the asphalt threshold (1.5) and below the rough one (2.2).
        const std::size_t bumps = bump_events(harness, {.road = surface, .rate = 2.0}).size();
        // A bump here means that the asphalt threshold was used, so the expected count is the
        // inverse of `rough`.
        EXPECT_EQ(bumps, rough ? 0u : 1u) << "rough " << rough;
    }
}

// A jolt has no side, so both levels get the same target. It is capped below a full suspension
// bump: 0.7 on asphalt, reached by 3.8, and 0.62 on a rough surface, reached by 5. A jolt of 40
// still gives 0.7.
TEST(RoadBumps, FullJoltShakesBothSidesBySurface)
{
    const struct {
        bool rough;
        double jolt;
        double target;
    } cases[] = {{false, 3.8, 0.7}, {true, 5.0, 0.62}, {false, 40.0, 0.7}};
    for (const auto& c : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        const BumpRun run{
            .road = [rough = c.rough](TelemetryFrame& f) { f.surface_rumble_fr = rough ? 0.6F : 0.0F; },
            .bump = [jolt = c.jolt](TelemetryFrame& f) { f.accel_y = static_cast<float>(jolt); },
        };

        const std::vector<OutputEventPayload> bumps = bump_events(harness, run);

        ASSERT_EQ(bumps.size(), 1u) << c.jolt;
        // On asphalt this is 0.82 x 0.7 x 0.9 = 0.5166.
        const double expected = DEFAULT_ATTACK_SHARE * c.target * BUMP_VALUE_SCALE;
        EXPECT_NEAR(param_number(bumps[0], "left"), expected, WIRE_TOLERANCE) << c.jolt;
        EXPECT_NEAR(param_number(bumps[0], "right"), expected, WIRE_TOLERANCE) << c.jolt;
    }
}

// A gate scales the target by speed: a smoothstep up from 8 to 28 km/h and another down from 230
// to 310. At 13 km/h a quarter of the rise is done, and 0.25 x 0.25 x (3 - 0.5) = 0.15625. An
// absent or NaN speed closes the gate.
TEST(RoadBumps, SpeedGateSilencesCrawlingAndFadesAtHighSpeed)
{
    const std::pair<std::optional<float>, double> cases[] = {
        {std::nullopt, 0.0}, {FLOAT_NAN, 0.0}, {0.0F, 0.0}, {8.0F, 0.0}, {13.0F, 0.15625},
        {18.0F, 0.5}, {28.0F, 1.0}, {230.0F, 1.0}, {270.0F, 0.5}, {310.0F, 0.0}, {400.0F, 0.0},
    };
    for (const auto& [speed, gate] : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        const BumpRun run{
            .road = [case_speed = speed](TelemetryFrame& f) { f.speed = case_speed; },
            .rate = FULL_BUMP_RATE,
        };

        const std::vector<OutputEventPayload> bumps = bump_events(harness, run);

        const std::string what = speed ? std::to_string(*speed) : "absent";
        // With the gate closed the target is 0 and the envelope has not begun, so no silent event
        // is owed either.
        if (gate == 0.0) {
            EXPECT_TRUE(bumps.empty()) << what;
            continue;
        }
        ASSERT_EQ(bumps.size(), 1u) << what;
        EXPECT_NEAR(param_number(bumps[0], "left"), DEFAULT_ATTACK_SHARE * gate * BUMP_VALUE_SCALE, WIRE_TOLERANCE)
            << what;
    }
}

// Strength settings for small and large bumps with the target they should give. `target` is the
// envelope's goal before the attack share is applied.
struct StrengthCase {
    const char* what;
    double small;
    double large;
    float speed;  // scales the full bump's target through the speed gate
    double target;
};

// Each strength is a gain of a fifth of its value, so 5 is neutral, 10 doubles and negative values
// mute. The bump's size decides how the two gains are mixed, and the result stops at 1.
TEST(RoadBumps, SmallAndLargeBumpsHaveTheirOwnStrength)
{
    // In the last row the small gain is 2 and the large gain 0, so the target is 0.5 x 2 x
    // 0.68359375 = 0.68359375. The speed of 18 km/h is there to halve the full bump and place it
    // between small and large.
    const StrengthCase cases[] = {
        {"neutral strengths", 5.0, 5.0, 100.0F, 1.0},
        {"small bump doubled", 10.0, 5.0, 13.0F, 2.0 * 0.15625},
        {"large bump ignores the small strength", 10.0, 5.0, 100.0F, 1.0},
        {"large bump halved", 5.0, 2.5, 100.0F, 0.5},
        {"large bump muted", 5.0, 0.0, 100.0F, 0.0},
        {"gain clamped to full", 10.0, 10.0, 100.0F, 1.0},
        {"negative strength mutes", -5.0, -5.0, 100.0F, 0.0},
        // target 0.5 lies 0.375 of the way into the large range: large mix
        // 0.31640625, gain 2 x (1 - mix).
        {"between small and large", 10.0, 0.0, 18.0F, 0.5 * 2.0 * (1.0 - 0.31640625)},
    };
    for (const StrengthCase& c : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        harness.set_detail(ROAD_BUMPS, "small_bump_strength", c.small);
        harness.set_detail(ROAD_BUMPS, "large_bump_strength", c.large);
        const BumpRun run{.road = [speed = c.speed](TelemetryFrame& f) { f.speed = speed; }, .rate = FULL_BUMP_RATE};

        const std::vector<OutputEventPayload> bumps = bump_events(harness, run);

        if (c.target == 0.0) {
            EXPECT_TRUE(bumps.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(bumps.size(), 1u) << c.what;
        // The level is read from the engine and not from the event, which avoids the output
        // strength and allows a much tighter tolerance than the wire values do.
        EXPECT_NEAR(harness.engine.road_bumps.left_level, DEFAULT_ATTACK_SHARE * c.target, 1e-9) << c.what;
    }
}

// A class and correction with the output gain they should give. An empty `car_class` stands for
// telemetry without a class.
struct ClassGainCase {
    const char* what;
    std::optional<std::int64_t> car_class;
    double correction;
    double gain;
};

// The gain is 1 plus a tenth of the correction, weighted by how far the class lies below 3. With
// correction 3, class 0 adds 0.3, class 1 two thirds of that and class 2 one third. Class 3 and
// above, or an absent class, add nothing, and negative classes count as 0.
TEST(RoadBumps, LowClassesGetMoreGain)
{
    const ClassGainCase cases[] = {
        {"class 0", CLASS_D, 3.0, 1.3},
        {"negative class", -1, 3.0, 1.3},
        {"class 1", CLASS_C, 3.0, 1.2},
        {"class 2", CLASS_B, 3.0, 1.1},
        {"class 3", CLASS_A, 3.0, 1.0},
        {"class 9", 9, 3.0, 1.0},
        {"absent class", std::nullopt, 3.0, 1.0},
        {"class 0 full correction", CLASS_D, 10.0, 2.0},
        {"class 0 no correction", CLASS_D, 0.0, 1.0},
    };
    for (const ClassGainCase& c : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        harness.set_detail(ROAD_BUMPS, "low_class_correction", c.correction);
        // Halved large bumps keep the level (0.41) low enough that no gain saturates.
        harness.set_detail(ROAD_BUMPS, "large_bump_strength", 2.5);
        const BumpRun run{.road = [car_class = c.car_class](TelemetryFrame& f) { f.car_class = car_class; },
                          .rate = FULL_BUMP_RATE};

        const std::vector<OutputEventPayload> bumps = bump_events(harness, run);

        ASSERT_EQ(bumps.size(), 1u) << c.what;
        // The gain acts on the output, both on the side level and on the level that sets the
        // pitch. With gain 1.3 the base is 0.533 and the pitch about 46.1 Hz.
        const double base = DEFAULT_ATTACK_SHARE * 0.5 * c.gain;
        EXPECT_NEAR(param_number(bumps[0], "left"), base * BUMP_VALUE_SCALE, WIRE_TOLERANCE) << c.what;
        EXPECT_NEAR(param_number(bumps[0], "hz"), 60.0 - 26.0 * base, WIRE_TOLERANCE) << c.what;
        // The stored envelope must stay at 0.41 whatever the gain. If the gain were written back,
        // it would be applied again in each later frame.
        EXPECT_NEAR(harness.engine.road_bumps.left_level, DEFAULT_ATTACK_SHARE * 0.5, 1e-9) << c.what;
    }
}

TEST(RoadBumps, AttackSetsHowFastTheEnvelopeRises)
{
    const std::pair<double, std::vector<double>> cases[] = {
        {0.0, {0.42, 0.42 + 0.58 * 0.42}},
        {2.5, {0.62, 0.62 + 0.38 * 0.62}},
        {5.0, {0.82, 0.82 + 0.18 * 0.82}},
        {7.5, {0.885, 0.885 + 0.115 * 0.885}},
        {10.0, {0.95, 0.95 + 0.05 * 0.95}},
        // The share passes 1 and the level stops at full; a target equal to
        // the level is not rising, so the next frame already falls.
        {20.0, {1.0, 0.62 + 0.14}},
        {-20.0, {0.0, 0.0}},  // a negative share cannot pull the level below 0
    };
    for (const auto& [attack, levels] : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        harness.set_detail(ROAD_BUMPS, "attack", attack);
        // The suspension swings every frame, so each frame's target is full.
        FrameSequence seq = still_road();
        // Three frames with the travel at 0, 0.5 and 0 again. The first primes and the other two
        // move by the same amount in opposite directions, so falling travel must count as much as
        // rising travel.
        seq.frames(1)
            .with(&TelemetryFrame::norm_suspension_travel_fl, 0.5)
            .frames(1)
            .with(&TelemetryFrame::norm_suspension_travel_fl, 0.0)
            .frames(1);

        std::vector<double> seen;
        // Plays the sequence frame by frame on the harness clock, because the envelope has to be
        // read after each step and the engine keeps just the latest level.
        seq.play(harness.clock, [&](const TelemetryFrame& frame) {
            harness.step(frame);
            seen.push_back(harness.engine.road_bumps.left_level);
        });

        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0], 0.0) << attack;
        EXPECT_NEAR(seen[1], levels[0], 1e-9) << attack;
        EXPECT_NEAR(seen[2], levels[1], 1e-9) << attack;
    }
}

// A decay setting with the share of the level expected to remain after a frame. `silent_below` is
// the level under which the envelope is cut to 0 instead of fading for ever.
struct DecayCase {
    const char* what;
    bool rough;
    double decay;
    double keep;  // share of the level kept per frame with no new bump
    double silent_below;
};

// Without a new bump the level is multiplied by a fixed share per frame until it would fall below
// the cut-off. That frame sets it to 0 and sends one silent event, and the following frame sends
// nothing.
TEST(RoadBumps, EnvelopeDecaysPerFrameThenSendsOneSilentEvent)
{
    // On asphalt the settings 0, 5 and 10 keep 0.372, 0.62 and 0.868, which is 0.6, 1 and 1.4
    // times the default share. Outside that range the share is held between 0.1 and 0.92, or at
    // most 0.88 on a rough surface, so a level cannot grow or last without end.
    const DecayCase cases[] = {
        {"asphalt, default decay", false, 5.0, 0.62, 0.018},
        {"asphalt, slowest decay setting", false, 0.0, 0.372, 0.018},
        {"asphalt, highest decay setting", false, 10.0, 0.868, 0.018},
        {"asphalt, beyond the range", false, 30.0, 0.92, 0.018},
        {"asphalt, below the range", false, -30.0, 0.1, 0.018},
        {"rough, default decay", true, 5.0, 0.48, 0.035},
        {"rough, highest decay setting", true, 10.0, 0.672, 0.035},
        {"rough, beyond the range", true, 30.0, 0.88, 0.035},
    };
    for (const DecayCase& c : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        harness.set_detail(ROAD_BUMPS, "decay", c.decay);
        // Standing still: no new bump, whatever the suspension does.
        FrameSequence seq = still_road();
        seq.with(&TelemetryFrame::speed, 0.0).with(&TelemetryFrame::surface_rumble_fl, c.rough ? 0.4F : 0.0F);
        // This step primes the effect. The levels are set after it, so the next step works as an
        // ordinary frame that decays from known values.
        harness.step(seq.current());
        harness.engine.road_bumps.left_level = 1.0;
        // The right side starts lower, so it reaches 0 no later than the left. The closing event
        // must still wait until the left side has finished.
        harness.engine.road_bumps.right_level = 0.5;

        std::vector<double> levels;
        std::vector<std::vector<OutputEventPayload>> events;
        // Runs until a frame has both a zero level and no event, which takes one step past the
        // closing event. The limit of 80 stops a level that does not die away; the slowest row,
        // with 0.92 kept, needs about 50 frames.
        for (int frame = 0; frame < 80 && (levels.empty() || levels.back() > 0.0 || !events.back().empty()); ++frame) {
            harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
            events.push_back(events_named(harness.step(seq.current()).payloads, "ROAD_BUMPS"));
            levels.push_back(harness.engine.road_bumps.left_level);
        }

        double expected = 1.0;
        std::size_t frame = 0;
        // Repeats the decay independently of the engine. By default 0.62 to the eighth power is
        // about 0.0218, still above 0.018, and the ninth is about 0.0135, so eight frames sound
        // and the ninth is silent.
        for (; expected * c.keep >= c.silent_below; ++frame) {
            expected *= c.keep;
            ASSERT_LT(frame, levels.size()) << c.what;
            EXPECT_NEAR(levels[frame], expected, 1e-9) << c.what << " frame " << frame;
            ASSERT_EQ(events[frame].size(), 1u) << c.what << " frame " << frame;
            EXPECT_NEAR(param_number(events[frame][0], "left"), expected * BUMP_VALUE_SCALE, WIRE_TOLERANCE)
                << c.what << " frame " << frame;
        }
        // The sounding frames, the silent event and one empty frame. It is asserted before the
        // indexing below, which reads both frames after the last sounding one.
        ASSERT_EQ(levels.size(), frame + 2) << c.what;
        EXPECT_EQ(levels[frame], 0.0) << c.what;
        ASSERT_EQ(events[frame].size(), 1u) << c.what;
        EXPECT_EQ(param_number(events[frame][0], "left"), 0.0) << c.what;
        EXPECT_EQ(param_number(events[frame][0], "right"), 0.0) << c.what;
        EXPECT_EQ(param_number(events[frame][0], "volume"), 0.0) << c.what;
        EXPECT_TRUE(events[frame + 1].empty()) << c.what;
        EXPECT_FALSE(harness.engine.road_bumps.active) << c.what;
    }
}

// When the new target is lower than the level, the decayed level gets a small part of the target
// added: 0.14 of it on asphalt and 0.10 on a rough surface. From 1 towards 0.5 that gives 0.62 +
// 0.07 = 0.69, or 0.48 + 0.05 = 0.53.
TEST(RoadBumps, FallingTowardsASmallerBumpBlendsIntoIt)
{
    const struct {
        bool rough;
        double rate;  // half way up the surface's rate curve: target 0.5
        double level;
    } cases[] = {{false, HALF_BUMP_RATE, 0.62 + 0.14 * 0.5}, {true, (2.2 + 8.5) / 2.0, 0.48 + 0.10 * 0.5}};
    for (const auto& c : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        FrameSequence seq = still_road();
        seq.with(&TelemetryFrame::surface_rumble_fl, c.rough ? 0.4F : 0.0F).frames(1);
        seq.with(&TelemetryFrame::norm_suspension_travel_fl, c.rate * FRAME_PERIOD_SECONDS).frames(1);
        // The two frames are taken out of the sequence and stepped by hand, because the level has
        // to be raised to 1 between them. The clock must then be advanced by hand too, or the rate
        // would be measured over the shortest step.
        harness.step(seq.timed_frames()[0].frame);
        harness.engine.road_bumps.left_level = 1.0;
        harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);

        harness.step(seq.timed_frames()[1].frame);

        EXPECT_NEAR(harness.engine.road_bumps.left_level, c.level, 1e-6) << c.rough;
    }
}

// Value 0 silences the sides and the volume, but the effect still runs: the envelope rises, the
// pitch follows it to 60 - 26 x 0.82 = 38.68 Hz, and the state stays active. It is not the same as
// disabling the effect, which clears the state.
TEST(RoadBumps, ValueZeroStillSendsSilentEventsWhileBumping)
{
    HapticEngineHarness harness;
    bumps_only(harness).effect(ROAD_BUMPS).value = 0;

    const std::vector<OutputEventPayload> bumps = bump_events(harness, {.rate = FULL_BUMP_RATE});

    ASSERT_EQ(bumps.size(), 1u);
    EXPECT_EQ(param_number(bumps[0], "left"), 0.0);
    EXPECT_EQ(param_number(bumps[0], "right"), 0.0);
    EXPECT_EQ(param_number(bumps[0], "volume"), 0.0);
    EXPECT_NEAR(param_number(bumps[0], "hz"), 60.0 - 26.0 * DEFAULT_ATTACK_SHARE, WIRE_TOLERANCE);
    EXPECT_TRUE(harness.engine.road_bumps.active);
}

// A stronger bump is lower in pitch, and a full level lands exactly on the low detail: 120 - (120
// - 20) x 1 = 20. One detail is given as an integer to show that both number types are read.
TEST(RoadBumps, PitchRunsFromTheHighToTheLowDetail)
{
    HapticEngineHarness harness;
    bumps_only(harness);
    harness.set_detail(ROAD_BUMPS, "low_bump_hz", 20.0);
    harness.set_detail(ROAD_BUMPS, "high_bump_hz", std::int64_t{120});
    harness.set_detail(ROAD_BUMPS, "attack", 20.0);  // straight to full

    const std::vector<OutputEventPayload> bumps = bump_events(harness, {.rate = FULL_BUMP_RATE});

    ASSERT_EQ(bumps.size(), 1u);
    EXPECT_EQ(param_number(bumps[0], "hz"), 20.0);
}

// Turning the effect off drops the envelope at once, without a fade, and also forgets the previous
// frame. That is why a later re-enable has to prime again.
TEST(RoadBumps, SwitchingOffWhileSoundingSendsOneSilentEventAndForgets)
{
    const HarnessChange cases[] = {
        {"disabled", [](HapticEngineHarness& h) { h.effect(ROAD_BUMPS).enabled = false; }},
        {"missing", [](HapticEngineHarness& h) { h.effects.erase(ROAD_BUMPS); }},
    };
    for (const HarnessChange& c : cases) {
        HapticEngineHarness harness;
        bumps_only(harness);
        ASSERT_EQ(bump_events(harness, {.rate = FULL_BUMP_RATE}).size(), 1u) << c.what;
        c.apply(harness);
        harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);

        // This frame brings the travel back to 0, which would be a full bump with the effect on.
        // The single event must be silent all the same.
        const HapticFrameResult closing = harness.step(still_road().current());
        harness.clock.advance_seconds(FRAME_PERIOD_SECONDS);
        const HapticFrameResult after = harness.step(still_road().current());

        ASSERT_EQ(closing.payloads.size(), 1u) << c.what;
        EXPECT_EQ(closing.payloads[0].name, "ROAD_BUMPS") << c.what;
        EXPECT_EQ(param_number(closing.payloads[0], "left"), 0.0) << c.what;
        EXPECT_EQ(param_number(closing.payloads[0], "volume"), 0.0) << c.what;
        EXPECT_TRUE(after.payloads.empty()) << c.what;
        const RoadBumpsState& state = harness.engine.road_bumps;
        EXPECT_FALSE(state.active) << c.what;
        EXPECT_FALSE(state.previous_frame.has_value()) << c.what;
        EXPECT_EQ(state.left_level, 0.0) << c.what;
    }
}

// A pause has to send the release itself, since there may be no driving frame for a long time and
// the last bump would go on sounding. A second paused frame must not repeat it.
TEST(RoadBumps, PauseWhileSoundingReleasesTheBump)
{
    HapticEngineHarness harness;
    bumps_only(harness);
    ASSERT_EQ(bump_events(harness, {.rate = FULL_BUMP_RATE}).size(), 1u);

    const HapticFrameResult paused = harness.step(still_road().with_race_on(false).current());
    const HapticFrameResult still_paused = harness.step(still_road().with_race_on(false).current());

    ASSERT_EQ(paused.payloads.size(), 1u);
    EXPECT_EQ(paused.payloads[0].name, "ROAD_BUMPS");
    EXPECT_EQ(param_number(paused.payloads[0], "left"), 0.0);
    EXPECT_EQ(param_number(paused.payloads[0], "volume"), 0.0);
    EXPECT_TRUE(still_paused.payloads.empty());
}

// ---------------------------------------------------------------------------
// Both effects against hostile input

TEST(RoadSurfaceEffects, HostileFramesAndDetailsKeepEveryEventFinite)
{
    // The first set is empty, so the hostile frames also meet the default details. The next two
    // push the limits in opposite directions, so that differences between details can overflow,
    // and the last uses text and a toggle where numbers are expected.
    const DetailsMap detail_sets[] = {
        {},
        {{"speed_low_start", 1e308}, {"speed_high_max", -1e308}, {"low_speed_hz", -1.7e308},
         {"high_speed_hz", 1.7e308}, {"bump_sensitivity", 1.7e308}, {"low_class_correction", -1.7e308},
         {"small_bump_strength", 1.7e308}, {"large_bump_strength", 1.7e308}, {"low_bump_hz", -1.7e308},
         {"high_bump_hz", 1.7e308}, {"attack", 1.7e308}, {"decay", 1.7e308}},
        {{"speed_low_start", -1.7e308}, {"speed_high_max", 1.7e308}, {"bump_sensitivity", -1.7e308},
         {"low_class_correction", 1.7e308}, {"small_bump_strength", -1.7e308}, {"attack", -1.7e308},
         {"decay", -1.7e308}, {"low_bump_hz", 1.7e308}, {"high_bump_hz", -1.7e308}},
        {{"speed_low_start", std::string("nan")}, {"low_speed_hz", std::string("inf")}, {"attack", true},
         {"decay", std::string("")}, {"bump_sensitivity", std::string("-inf")}},
    };
    // The last frame is an ordinary strong bump on a kerb. It follows extreme values, so NaN or
    // infinity left behind in the previous frame or the envelope can show up in its events.
    const FrameEdit hostile_frames[] = {
        [](TelemetryFrame&) {},
        [](TelemetryFrame& f) {
            f.speed = FLOAT_NAN;
            f.norm_suspension_travel_fl = FLOAT_NAN;
            f.accel_y = FLOAT_NAN;
            f.surface_rumble_fr = FLOAT_NAN;
        },
        [](TelemetryFrame& f) {
            f.speed = 120.0F;
            f.norm_suspension_travel_fl = FLOAT_INF;
            f.norm_suspension_travel_fr = -FLOAT_INF;
            f.accel_y = FLOAT_INF;
            f.wheel_on_rumble_strip_fl = 1;
            f.car_class = std::numeric_limits<std::int64_t>::min();
        },
        [](TelemetryFrame& f) {
            f.speed = std::numeric_limits<float>::max();
            f.norm_suspension_travel_fl = std::numeric_limits<float>::max();
            f.norm_suspension_travel_fr = -std::numeric_limits<float>::max();
            f.accel_y = -std::numeric_limits<float>::max();
            f.surface_rumble_fl = 0.22F;
            f.car_class = std::numeric_limits<std::int64_t>::max();
        },
        [](TelemetryFrame& f) {
            f.speed = 60.0F;
            f.norm_suspension_travel_fl = 0.9F;
            f.accel_y = 30.0F;
            f.wheel_on_rumble_strip_fr = 1;
            f.car_class = 0;
        },
    };
    for (std::size_t set = 0; set < std::size(detail_sets); ++set) {
        HapticEngineHarness harness;
        harness.enable_only({RUMBLE_KERBS, ROAD_BUMPS});
        harness.effect(RUMBLE_KERBS).details = detail_sets[set];
        harness.effect(ROAD_BUMPS).details = detail_sets[set];
        FrameSequence seq;
        // Three rounds also put the last frame before the first, so the harsh values are met with
        // state already built up and not just on a new engine.
        for (int round = 0; round < 3; ++round) {
            for (const FrameEdit& hostile : hostile_frames) {
                seq.edit([&hostile](TelemetryFrame& f) {
                       // Begins from a fresh default frame, because the sequence carries values
                       // forward and an earlier edit would otherwise leak into this one.
                       f = FrameSequence().current();
                       hostile(f);
                   })
                    .frames(1);
            }
        }

        const std::vector<HapticFrameResult> results = harness.run(seq);

        for (const HapticFrameResult& result : results) {
            EXPECT_FALSE(any_non_finite_text(result.payloads)) << "detail set " << set;
            EXPECT_FALSE(any_non_finite_text(result.source_payloads)) << "detail set " << set;
        }
        // The stored levels are checked as well as the events. A NaN kept there would feed the
        // next frame's blend, even if clamping hid it from the output.
        EXPECT_TRUE(std::isfinite(harness.engine.road_bumps.left_level)) << "detail set " << set;
        EXPECT_TRUE(std::isfinite(harness.engine.road_bumps.right_level)) << "detail set " << set;
    }
}

}  // namespace
}  // namespace orv::test
