// The one-shot trigger effects read from the haptic engine's source payloads:
// gear shift kick, collision kick, impact tick and kerb wave. The sources are
// built with the haptic engine's own builders, so what is read back is the
// text the haptic engine really sends.

#include "engines/event_lookup.h"
#include "engines/event_param_reading.h"
#include "engines/trigger/gear_shift_kick.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger_test_support.h"
#include "output/haptic_event_builders.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {
namespace {

using test::event_names;
using test::events_named;
using test::FRAME;
using test::INF;
using test::integer;
using test::NaN;
using test::param_number;
using test::text;
using test::TriggerEngineHarness;

// The harness's wall clock: the `ts` every event carries.
const std::string TS = "ts=1700000000000";

// The engine treats a frame as live only when it is parsed and the race is on; with either flag
// false it only lets go of a running buzz, as the release tests below show. Both must therefore be
// true here, or the kick and buzz tests would get no events.
TelemetryFrame racing_frame()
{
    TelemetryFrame frame;
    frame.parsed = true;
    frame.is_race_on = true;
    return frame;
}

// An empty optional stands for a frame that carries no lateral acceleration, which the collision
// kick must tell apart from NaN and infinity without failing on any of them.
TelemetryFrame frame_with_accel_x(std::optional<float> accel_x)
{
    TelemetryFrame frame = racing_frame();
    frame.accel_x = accel_x;
    return frame;
}

// The source goes through the builder, so the kick sees the direction as text in the payload's
// parameters and not as a number.
OutputEventPayload upshift()
{
    return gear_shift({.direction = 1});
}

// Same path as an upshift but with a negative direction, which selects the downshift details and
// the left trigger as the fallback side.
OutputEventPayload downshift()
{
    return gear_shift({.direction = -1});
}

// Only the front left wheel gets a level. A level of 0 therefore means no contact at all, while a
// positive one is enough to buzz both triggers. The speed picks the place in the amplitude and
// frequency band and has no say in whether there is contact.
OutputEventPayload kerb(double level, double speed_kmh)
{
    return rumble_kerbs({.front_left = level, .front_right = 0.0, .speed = speed_kmh});
}

// A harness in which only `effects` are on, so that no other trigger effect
// adds events to what is checked.
struct TransientHarness : TriggerEngineHarness {
    // An empty list is allowed and leaves all effects off, which the test for disabled effects
    // relies on.
    explicit TransientHarness(std::initializer_list<std::string_view> enabled_effects)
    {
        enable_only(enabled_effects);
    }

    // One frame, one period after the last, carrying `sources`.
    std::vector<OutputEventPayload> feed(
        std::vector<OutputEventPayload> sources, const TelemetryFrame& frame = racing_frame())
    {
        // The list is replaced and not added to, so a payload from an earlier feed does not
        // linger. Feeding an empty list is thus a frame without sources, which is different from a
        // kerb payload with level 0.
        source_payloads = std::move(sources);
        // The clock moves on before the frame runs. Tests that need an exact input age advance the
        // clock themselves and call step instead.
        return step_after(FRAME, frame);
    }
};

// The wire texts of the events: name, keys, order and values at once.
std::vector<std::string> messages(const std::vector<OutputEventPayload>& events)
{
    std::vector<std::string> texts;
    for (const OutputEventPayload& event : events) {
        // Comparing whole messages makes a test fail on a renamed key, a changed order or an extra
        // parameter, which a check of single values would let through.
        texts.push_back(event.to_message());
    }
    return texts;
}

// The text of the parameter `key`, or "" when the event has none.
std::string sent_text(const OutputEventPayload& event, std::string_view key)
{
    // The first match wins. This returns the raw text, for parameters such as the side that are
    // words; numeric ones are read with param_number.
    for (const auto& [param_key, value] : event.params) {
        if (param_key == key) {
            return value;
        }
    }
    // A missing parameter and one sent with an empty value look the same to the caller, so use
    // this only where an empty text would be wrong anyway.
    return {};
}

// The one event called `name`; fails the test when there is not exactly one.
OutputEventPayload single_event(const std::vector<OutputEventPayload>& events, std::string_view name)
{
    const std::vector<OutputEventPayload> named = events_named(events, name);
    // Both none and several count as a failure, so callers also prove that the effect did not fire
    // twice in the frame.
    if (named.size() != 1) {
        // ADD_FAILURE marks the test as failed but lets it run on. The fatal ASSERT macros cannot
        // be used here, because they need a function that returns void. The caller goes on with an
        // empty payload and has to cope with that.
        ADD_FAILURE() << "expected one " << name << ", got " << named.size();
        return {};
    }
    return named.front();
}

// ---- the transient step -----------------------------------------------------

TEST(TransientStep, MapsEverySourceInItsOrderAndIgnoresOthers)
{
    // All four effects are on, so a source that ended up at the wrong effect would show as a wrong
    // or an extra name in the list.
    TransientHarness harness({GEAR_SHIFT_KICK, COLLISION_KICK, IMPACT_TICK, KERB_WAVE});
    // The power of 0.5 lies above both thresholds, 0.14 for the collision kick and 0.08 for the
    // impact tick, so each impact sends something. The road bumps and the wheelspin buzz belong to
    // none of the four effects and leave no trace.
    const std::vector<OutputEventPayload> events = harness.feed({
        upshift(),
        kerb(0.5, 100),
        road_bumps({.left = 1.0, .right = 1.0}),
        impact_side({.power = 0.5}),
        impact_smashable({.power = 0.5}),
        impact({.power = 0.5}),
        wheelspin_buzz({.left = 1.0, .right = 1.0}),
    });
    // The order is that of the sources, not grouped by effect: the tick from the smash sits
    // between the two collision kicks. Seven sources give five events.
    EXPECT_EQ(event_names(events), (std::vector<std::string>{"TRIGGER_GEAR_SHIFT", "TRIGGER_KERB_BUZZ",
                                        "TRIGGER_COLLISION_KICK", "TRIGGER_IMPACT_TICK", "TRIGGER_COLLISION_KICK"}));
}

// With all effects on and no buzz running, a live frame alone must not produce anything.
TEST(TransientStep, NoSourcesNoEvents)
{
    TransientHarness harness({GEAR_SHIFT_KICK, COLLISION_KICK, IMPACT_TICK, KERB_WAVE});
    EXPECT_TRUE(harness.feed({}).empty());
}

// An effect can be switched off or be absent from the settings altogether. Both must behave alike,
// so a lookup that finds nothing has to end quietly and must not fall back to default details.
TEST(TransientStep, MissingOrDisabledEffectsSendNothing)
{
    const std::vector<OutputEventPayload> sources = {
        upshift(), kerb(0.5, 100), impact_side({.power = 1.0}), impact_smashable({.power = 1.0})};
    TransientHarness disabled({});
    EXPECT_TRUE(disabled.feed(sources).empty());
    TransientHarness missing({});
    // Removes the effect entries themselves, whereas the harness above still has them with enabled
    // set to false.
    missing.effects.clear();
    EXPECT_TRUE(missing.feed(sources).empty());
    // A kerb payload that was not played must not set the flag, or a later payload would send an
    // end for a buzz that never started.
    EXPECT_FALSE(missing.engine.kerb_wave_active);
}

// ---- gear shift kick --------------------------------------------------------

TEST(GearShiftKick, UpshiftAtTheFallbacksKicksTheRightTrigger)
{
    // No details are set, so the expected message pins the fallbacks: 70 % strength, 45 ms for
    // kick and release, and softness 7. The start parameter is absent because the late position is
    // off.
    TransientHarness harness({GEAR_SHIFT_KICK});
    EXPECT_EQ(messages(harness.feed({upshift()})),
              std::vector<std::string>{"TRIGGER_GEAR_SHIFT|" + TS
                                       + "|side=right|strength=70|durationMs=45|dir=1|releaseStrength=0"
                                         "|releaseMs=45|softness=7"});
}

// With the howl effect enabled, the downshift belongs to it and the kick stays silent; otherwise
// both would want the trigger for the same shift. The kick looks at whether the howl is enabled.
TEST(GearShiftKick, DownshiftGivesWayToTheHowl)
{
    // Two effects are on here, so the events are filtered by name: whatever the howl itself may
    // send is not part of this check.
    TransientHarness with_howl({GEAR_SHIFT_KICK, SHIFT_DOWN_HOWL});
    EXPECT_TRUE(events_named(with_howl.feed({downshift()}), "TRIGGER_GEAR_SHIFT").empty());
    // The howl only replaces downshifts.
    EXPECT_EQ(events_named(with_howl.feed({upshift()}), "TRIGGER_GEAR_SHIFT").size(), 1U);

    // With the howl off, the same downshift does kick, and on the left trigger by default.
    TransientHarness without_howl({GEAR_SHIFT_KICK});
    EXPECT_EQ(messages(without_howl.feed({downshift()})),
              std::vector<std::string>{"TRIGGER_GEAR_SHIFT|" + TS
                                       + "|side=left|strength=70|durationMs=45|dir=-1|releaseStrength=0"
                                         "|releaseMs=45|softness=7"});
}

// The direction is parsed from text, rounded half to even, and then reduced to its sign: above 0
// is an upshift, anything else a downshift. Text 1.5 becomes 2 and is sent as 1; text 0.5 becomes
// 0 and is sent as -1. Missing, unreadable and infinite values are read as 0 and so end as
// downshifts.
TEST(GearShiftKick, DirectionIsReadFromThePayloadText)
{
    struct Case {
        const char* label;
        OutputEventPayload source;
        // The expected value is the normalised direction of the kick, 1 or -1, even where the
        // source carries something else.
        double dir;
    };
    const std::vector<Case> cases = {
        {"upshift", upshift(), 1},
        {"downshift", downshift(), -1},
        {"the builder sends no change as up", gear_shift({.direction = 0}), 1},
        {"missing dir is 0, a downshift", {"GEAR_SHIFT", {}}, -1},
        {"unreadable dir", {"GEAR_SHIFT", {{"dir", "up"}}}, -1},
        {"non-finite dir", {"GEAR_SHIFT", {{"dir", "inf"}}}, -1},
        {"half rounds to even 0", {"GEAR_SHIFT", {{"dir", "0.5"}}}, -1},
        {"one and a half rounds to 2", {"GEAR_SHIFT", {{"dir", "1.5"}}}, 1},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({GEAR_SHIFT_KICK});
        // A new harness for each row keeps state from an earlier shift out of the result.
        const OutputEventPayload kick = single_event(harness.feed({entry.source}), "TRIGGER_GEAR_SHIFT");
        EXPECT_EQ(param_number(kick, "dir"), entry.dir) << entry.label;
    }
}

// Stored words are compared without regard to case or surrounding blanks. Anything unknown,
// including an empty text, yields the caller's fallback. Note that "left right" without a plus
// sign is not a known word and does not mean both.
TEST(GearShiftKick, SideWordsAreNormalised)
{
    struct Case {
        const char* stored;
        // In the rows with a known word the fallback differs from the expected side, so a word
        // that was not recognised cannot pass by luck.
        KickSide fallback;
        KickSide expected;
    };
    const std::vector<Case> cases = {
        {"left+right", KickSide::RIGHT, KickSide::BOTH},
        {" L+R ", KickSide::RIGHT, KickSide::BOTH},
        {"Both", KickSide::LEFT, KickSide::BOTH},
        {"lr", KickSide::RIGHT, KickSide::BOTH},
        {"B", KickSide::RIGHT, KickSide::BOTH},
        {"1", KickSide::RIGHT, KickSide::LEFT},
        {"Left", KickSide::RIGHT, KickSide::LEFT},
        {"\tl ", KickSide::RIGHT, KickSide::LEFT},
        {"r", KickSide::LEFT, KickSide::RIGHT},
        {"2", KickSide::LEFT, KickSide::RIGHT},
        {"RIGHT", KickSide::LEFT, KickSide::RIGHT},
        {"", KickSide::RIGHT, KickSide::RIGHT},
        {"", KickSide::LEFT, KickSide::LEFT},
        {"left right", KickSide::RIGHT, KickSide::RIGHT},
        {"3", KickSide::LEFT, KickSide::LEFT},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(kick_side_from_text(entry.stored, entry.fallback), entry.expected) << '"' << entry.stored << '"';
    }
}

// Strength, duration and side are separate for each direction, while softness and release duration
// are shared by both. Each value differs from its fallback, so a key that is not read shows up in
// the message.
TEST(GearShiftKick, EachDirectionUsesItsOwnDetails)
{
    TransientHarness harness({GEAR_SHIFT_KICK});
    harness.set_detail(GEAR_SHIFT_KICK, "upshift_strength_percent", integer(90));
    harness.set_detail(GEAR_SHIFT_KICK, "upshift_duration_ms", integer(100));
    harness.set_detail(GEAR_SHIFT_KICK, "upshift_sides", text("Both"));
    harness.set_detail(GEAR_SHIFT_KICK, "downshift_strength_percent", integer(30));
    harness.set_detail(GEAR_SHIFT_KICK, "downshift_duration_ms", integer(60));
    harness.set_detail(GEAR_SHIFT_KICK, "downshift_sides", text("Right"));
    harness.set_detail(GEAR_SHIFT_KICK, "kick_softness", integer(3));
    harness.set_detail(GEAR_SHIFT_KICK, "release_duration_ms", integer(80));
    // Two shifts in one frame give two kicks in source order; the second neither replaces the
    // first nor picks up its details.
    EXPECT_EQ(messages(harness.feed({upshift(), downshift()})),
              (std::vector<std::string>{
                  "TRIGGER_GEAR_SHIFT|" + TS
                      + "|side=both|strength=90|durationMs=100|dir=1|releaseStrength=0|releaseMs=80|softness=3",
                  "TRIGGER_GEAR_SHIFT|" + TS
                      + "|side=right|strength=30|durationMs=60|dir=-1|releaseStrength=0|releaseMs=80|softness=3",
              }));
}

// A stored number is read through its digits, so 1 and 2 name a side just as the texts "1" and "2"
// do. A toggle or an unknown number leaves the upshift fallback, which is the right trigger.
TEST(GearShiftKick, SideDetailsThatAreNotTextsFallBackOrReadTheirDigits)
{
    struct Case {
        const char* label;
        DetailValue stored;
        const char* side;
    };
    const std::vector<Case> cases = {
        {"number 1 is the left trigger", integer(1), "left"},
        {"number 2 is the right trigger", integer(2), "right"},
        {"a toggle names no side", DetailValue{true}, "right"},
        {"unknown number", integer(7), "right"},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({GEAR_SHIFT_KICK});
        harness.set_detail(GEAR_SHIFT_KICK, "upshift_sides", entry.stored);
        const OutputEventPayload kick = single_event(harness.feed({upshift()}), "TRIGGER_GEAR_SHIFT");
        EXPECT_EQ(sent_text(kick, "side"), entry.side) << entry.label;
    }
}

// Readable numbers outside the range move to the nearest limit: strength at most 100, duration 20
// to 180 ms, softness 0 to 10, release 0 to 120 ms. Values that are no usable number, such as a
// word or NaN, take the fallback instead of a limit, so "strong" gives 70 and not 0 or 100.
TEST(GearShiftKick, DetailsAreClampedToWhatTheTriggerCanPlay)
{
    struct Case {
        const char* key;
        DetailValue stored;
        const char* param;
        double expected;
    };
    const std::vector<Case> cases = {
        {"upshift_strength_percent", integer(150), "strength", 100},
        {"upshift_strength_percent", text("strong"), "strength", 70},
        {"upshift_strength_percent", DetailValue{NaN}, "strength", 70},
        {"upshift_duration_ms", integer(5), "durationMs", 20},
        {"upshift_duration_ms", integer(900), "durationMs", 180},
        {"kick_softness", integer(-3), "softness", 0},
        {"kick_softness", integer(30), "softness", 10},
        {"release_duration_ms", integer(500), "releaseMs", 120},
        {"release_duration_ms", integer(-5), "releaseMs", 0},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({GEAR_SHIFT_KICK});
        harness.set_detail(GEAR_SHIFT_KICK, entry.key, entry.stored);
        const OutputEventPayload kick = single_event(harness.feed({upshift()}), "TRIGGER_GEAR_SHIFT");
        EXPECT_EQ(param_number(kick, entry.param), entry.expected) << entry.key;
    }
}

// A strength of 0 is the way to mute one direction. No event is sent, rather than one with
// strength 0, and the other direction keeps its own strength.
TEST(GearShiftKick, ZeroStrengthSendsNothing)
{
    TransientHarness harness({GEAR_SHIFT_KICK});
    harness.set_detail(GEAR_SHIFT_KICK, "downshift_strength_percent", integer(0));
    EXPECT_TRUE(harness.feed({downshift()}).empty());
    EXPECT_EQ(harness.feed({upshift()}).size(), 1U);
}

// The start parameter exists only for a position above 0. Zero and negative values leave it out
// altogether, and values above 100 are held at 100, so 250 sends the same 204 as 100 does.
TEST(GearShiftKick, LatePositionSendsTheCalibratedStartByte)
{
    struct Case {
        DetailValue late_position;
        std::optional<double> start;
    };
    const std::vector<Case> cases = {
        {integer(0), std::nullopt},
        {integer(-20), std::nullopt},
        {integer(50), 124},
        {integer(100), 204},
        {integer(250), 204},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({GEAR_SHIFT_KICK});
        harness.set_detail(GEAR_SHIFT_KICK, "kick_late_position", entry.late_position);
        const OutputEventPayload kick = single_event(harness.feed({upshift()}), "TRIGGER_GEAR_SHIFT");
        // Both sides are optionals, so a row with nullopt passes only if the parameter is absent;
        // a start of 0 would fail.
        EXPECT_EQ(event_param_number(kick, "start"), entry.start);
        // The start is the last parameter, after the builder's fixed ones.
        if (entry.start && !kick.params.empty()) {
            // Calling back() on an empty list is undefined, and single_event hands out an empty
            // payload after a failure, hence the check for empty parameters in the condition.
            EXPECT_EQ(kick.params.back().first, "start");
        }
    }
}

// ---- gear shift kick: early input softening ---------------------------------

struct EarlyInputCase {
    // Shown when a row fails, since several rows expect the same strength.
    const char* label;
    std::int64_t soft_zone;
    const char* sides;  // upshift_sides
    // Trigger positions in percent, L2 first. Which of them counts depends on the side that is
    // kicked, not on which one is pressed further, except when both are kicked.
    double left_percent;
    double right_percent;
    // Seconds between the input report and the kick. A negative age puts the report in the future.
    double input_age_seconds;
    double strength;
};

// Strength is scaled by 0.35 + 0.65 x position / zone, with the quotient at most 1. Position 10 in
// a zone of 20 gives 0.675, and 70 x 0.675 = 47.25 is sent as 47. At rest only the 0.35 is left. A
// report older than one second is ignored and the kick keeps its full 70.
TEST(GearShiftKickEarlyInput, ATriggerInsideTheSoftZoneGetsASofterKick)
{
    const std::vector<EarlyInputCase> cases = {
        {"R2 half way into the zone", 20, "Right", 0, 10, 0.2, 47},
        {"input too old to count", 20, "Right", 0, 10, 1.5, 70},
        {"input exactly one second old still counts", 20, "Right", 0, 10, 1.0, 47},
        {"soft zone off", 0, "Right", 0, 10, 0.2, 70},
        {"trigger at rest gets 35 %", 20, "Right", 0, 0, 0.2, 24},  // round(24.5)
        {"trigger past the zone gets it all", 20, "Right", 0, 40, 0.2, 70},
        {"left kick reads L2", 20, "Left", 10, 100, 0.2, 47},
        {"both reads the larger trigger", 20, "Both", 10, 5, 0.2, 47},
        {"zone 1 with the trigger at 0.5 %", 1, "Right", 0, 0.5, 0.2, 47},
        {"position out of range is clamped", 20, "Right", 0, 400, 0.2, 70},
        {"NaN position counts as 0", 20, "Right", 0, NaN, 0.2, 24},
        {"position received in the future counts as fresh", 20, "Right", 0, 10, -0.5, 47},
    };
    // In the row for the left kick, reading R2 at 100 % by mistake would give 70 instead of 47. In
    // the row for both, taking the smaller trigger at 5 % would give 36.
    for (const EarlyInputCase& entry : cases) {
        TransientHarness harness({GEAR_SHIFT_KICK});
        harness.set_detail(GEAR_SHIFT_KICK, "early_input_soft_zone", integer(entry.soft_zone));
        harness.set_detail(GEAR_SHIFT_KICK, "upshift_sides", text(entry.sides));
        // The clock is advanced first and step is used in place of feed, so the age at the moment
        // of the kick is exactly the one in the table. Feed would add another frame period and
        // push the row with exactly one second over the limit.
        harness.clock.advance_seconds(FRAME);
        harness.engine.update_trigger_input(
            entry.left_percent, entry.right_percent, harness.clock.now_seconds() - entry.input_age_seconds);
        harness.source_payloads = {upshift()};
        const OutputEventPayload kick = single_event(harness.step(racing_frame()), "TRIGGER_GEAR_SHIFT");
        EXPECT_EQ(param_number(kick, "strength"), entry.strength) << entry.label;
    }
}

// The check for an empty kick has to come after the softening, because a strength that started
// above 0 can still round down to 0. This differs from the collision kick, which is raised to at
// least 1.
TEST(GearShiftKickEarlyInput, AKickSoftenedToZeroIsNotSent)
{
    TransientHarness harness({GEAR_SHIFT_KICK});
    harness.set_detail(GEAR_SHIFT_KICK, "early_input_soft_zone", integer(60));
    harness.set_detail(GEAR_SHIFT_KICK, "upshift_strength_percent", integer(1));
    harness.clock.advance_seconds(FRAME);
    harness.engine.update_trigger_input(0, 0, harness.clock.now_seconds());
    harness.source_payloads = {upshift()};
    // round(1 x 0.35) = 0
    EXPECT_TRUE(harness.step(racing_frame()).empty());
}

// No report at all is not the same as a trigger at rest. If the missing input counted as position
// 0, the kick would drop to 24.
TEST(GearShiftKickEarlyInput, NeverReportedInputLeavesTheKickAlone)
{
    TransientHarness harness({GEAR_SHIFT_KICK});
    harness.set_detail(GEAR_SHIFT_KICK, "early_input_soft_zone", integer(20));
    const OutputEventPayload kick = single_event(harness.feed({upshift()}), "TRIGGER_GEAR_SHIFT");
    EXPECT_EQ(param_number(kick, "strength"), 70);
}

// ---- collision kick ---------------------------------------------------------

TEST(CollisionKick, StrengthFollowsTheImpactPower)
{
    struct Case {
        double power;
        std::int64_t force_percent;
        // Empty means that no event is expected, which is not the same as a strength of 0.
        std::optional<double> strength;
    };
    const std::vector<Case> cases = {
        {0.5, 80, 40},
        {0.1, 80, std::nullopt},
        {0.1399, 80, std::nullopt},
        {0.14, 80, 16},  // the weakest kick still gets a fifth
        {0.15, 80, 16},
        {1.0, 80, 80},
        {1.0, 100, 100},
        {0.5, 0, 1},  // a kick is never sent empty
        {0.625, 100, 62},  // 62.5 rounds to even
    };
    for (const Case& entry : cases) {
        // Side impacts and plain impacts share one formula, so each row runs through both
        // builders.
        for (const OutputEventPayload& source : {impact_side({.power = entry.power}), impact({.power = entry.power})}) {
            TransientHarness harness({COLLISION_KICK});
            harness.set_detail(COLLISION_KICK, "force_percent", integer(entry.force_percent));
            const std::vector<OutputEventPayload> events = harness.feed({source});
            // Rows without an expected kick must leave the loop here, since single_event reports a
            // failure when it finds no event.
            if (!entry.strength) {
                EXPECT_TRUE(events.empty()) << source.to_message();
                continue;
            }
            const OutputEventPayload kick = single_event(events, "TRIGGER_COLLISION_KICK");
            EXPECT_EQ(param_number(kick, "strength"), *entry.strength) << source.to_message();
        }
    }
}

// Only a finite negative acceleration kicks the left trigger. Zero, a missing value and NaN go
// right. So does negative infinity, which means the value is checked for being finite before its
// sign is used.
TEST(CollisionKick, SideFollowsTheLateralAcceleration)
{
    struct Case {
        std::optional<float> accel_x;
        const char* side;
    };
    const std::vector<Case> cases = {
        {-3.0F, "left"},
        {3.0F, "right"},
        {0.0F, "right"},
        {std::nullopt, "right"},
        {std::numeric_limits<float>::quiet_NaN(), "right"},
        {-std::numeric_limits<float>::infinity(), "right"},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({COLLISION_KICK});
        const std::vector<OutputEventPayload> events =
            harness.feed({impact_side({.power = 0.5})}, frame_with_accel_x(entry.accel_x));
        // The strength of 40 comes from power 0.5 and the fallback force of 80 %, the 80 ms from
        // the fallback onset time.
        EXPECT_EQ(messages(events), std::vector<std::string>{"TRIGGER_COLLISION_KICK|" + TS + "|side=" + entry.side
                                                             + "|strength=40|durationMs=80"});
    }
}

// The range is 40 to 300 ms, and a value that cannot be read gives the fallback of 80. A stored 0
// therefore means the shortest kick, not no kick.
TEST(CollisionKick, DurationIsTheClampedOnsetTime)
{
    struct Case {
        DetailValue smooth_start_ms;
        double duration;
    };
    const std::vector<Case> cases = {{integer(120), 120}, {integer(0), 40}, {integer(1000), 300}, {text("x"), 80}};
    for (const Case& entry : cases) {
        TransientHarness harness({COLLISION_KICK});
        harness.set_detail(COLLISION_KICK, "smooth_start_ms", entry.smooth_start_ms);
        const OutputEventPayload kick = single_event(harness.feed({impact({.power = 1.0})}), "TRIGGER_COLLISION_KICK");
        EXPECT_EQ(param_number(kick, "durationMs"), entry.duration);
    }
}

// Impacts in one frame are not merged and the stronger one does not win. Each has its own
// strength, 0.5 x 80 = 40 and 1.0 x 80 = 80, while the side comes from the frame and is the same
// for both.
TEST(CollisionKick, ASideAndAWallImpactInOneFrameKickTwice)
{
    TransientHarness harness({COLLISION_KICK});
    const std::vector<OutputEventPayload> events =
        harness.feed({impact_side({.power = 0.5}), impact({.power = 1.0})}, frame_with_accel_x(-1.0F));
    EXPECT_EQ(messages(events), (std::vector<std::string>{
                                    "TRIGGER_COLLISION_KICK|" + TS + "|side=left|strength=40|durationMs=80",
                                    "TRIGGER_COLLISION_KICK|" + TS + "|side=left|strength=80|durationMs=80",
                                }));
}

// ---- impact tick ------------------------------------------------------------

TEST(ImpactTick, AtItsFallbacksAFullSmashTicksAtTwoAndFortyHertz)
{
    TransientHarness harness({IMPACT_TICK});
    EXPECT_EQ(messages(harness.feed({impact_smashable({.power = 1.0})})),
              std::vector<std::string>{"TRIGGER_IMPACT_TICK|" + TS + "|amp=2|freq=40|startZone=0|durationMs=80"});
}

TEST(ImpactTick, AmplitudeFollowsTheSmashPower)
{
    struct Case {
        double power;
        std::int64_t amplitude;
        std::optional<double> sent;
    };
    const std::vector<Case> cases = {
        {0.05, 2, std::nullopt},
        {0.0799, 8, std::nullopt},
        {0.08, 8, 1},  // round(8 x 0.15) = 1
        {0.5, 8, 4},
        {0.5, 5, 2},  // 2.5 rounds to even
        {0.5, 1, 1},  // never below 1
        {1.0, 8, 8},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({IMPACT_TICK});
        harness.set_detail(IMPACT_TICK, "slip_soft_pulse_amplitude", integer(entry.amplitude));
        const std::vector<OutputEventPayload> events = harness.feed({impact_smashable({.power = entry.power})});
        if (!entry.sent) {
            EXPECT_TRUE(events.empty()) << entry.power;
            continue;
        }
        EXPECT_EQ(param_number(single_event(events, "TRIGGER_IMPACT_TICK"), "amp"), *entry.sent) << entry.power;
    }
}

// Amplitude is held to 1 to 8, frequency to 1 to 180 Hz, the start zone to at most 9 and the
// duration to 40 to 300 ms. The duration uses the same key name and limits as the collision kick,
// but is stored with this effect.
TEST(ImpactTick, DetailsAreClamped)
{
    struct Case {
        const char* key;
        std::int64_t stored;
        const char* param;
        double expected;
    };
    const std::vector<Case> cases = {
        {"slip_soft_pulse_amplitude", 20, "amp", 8},
        {"slip_soft_pulse_amplitude", 0, "amp", 1},
        {"slip_soft_pulse_frequency", 500, "freq", 180},
        {"slip_soft_pulse_frequency", 0, "freq", 1},
        {"slip_soft_pulse_start_zone", 12, "startZone", 9},
        {"slip_soft_pulse_start_zone", 4, "startZone", 4},
        {"smooth_start_ms", 10, "durationMs", 40},
        {"smooth_start_ms", 400, "durationMs", 300},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({IMPACT_TICK});
        harness.set_detail(IMPACT_TICK, entry.key, integer(entry.stored));
        // Full power keeps the scaling out of it, so what arrives is the clamped detail.
        const OutputEventPayload tick =
            single_event(harness.feed({impact_smashable({.power = 1.0})}), "TRIGGER_IMPACT_TICK");
        EXPECT_EQ(param_number(tick, entry.param), entry.expected) << entry.key << " " << entry.stored;
    }
}

// Full power rules out the thresholds as the reason for the silence; only the kind of source can
// be.
TEST(ImpactTick, OnlySmashesTickAndOnlyHitsKick)
{
    TransientHarness tick_only({IMPACT_TICK});
    EXPECT_TRUE(tick_only.feed({impact_side({.power = 1.0}), impact({.power = 1.0})}).empty());
    TransientHarness kick_only({COLLISION_KICK});
    EXPECT_TRUE(kick_only.feed({impact_smashable({.power = 1.0})}).empty());
}

// ---- kerb wave --------------------------------------------------------------

std::string kerb_buzz_message(const std::string& values)
{
    return "TRIGGER_KERB_BUZZ|" + TS + "|" + values;
}

// The band runs from 5 to 330 km/h, and speeds outside it are held at its ends. In between both
// values grow in a straight line: 167.5 km/h is half way, which gives 2 + 0.5 x 3 = 3.5 for the
// amplitude and 24 + 0.5 x 46 = 47 for the frequency.
TEST(KerbWave, BuzzGrowsWithSpeedOverAFixedBand)
{
    struct Case {
        double speed_kmh;
        const char* values;
    };
    const std::vector<Case> cases = {
        {0, "left=1|right=1|leftAmp=2|leftFreq=24|leftStartZone=0|rightAmp=2|rightFreq=24|rightStartZone=0"},
        {5, "left=1|right=1|leftAmp=2|leftFreq=24|leftStartZone=0|rightAmp=2|rightFreq=24|rightStartZone=0"},
        // Mid band: amplitude 3.5 rounds to even, frequency 47.
        {167.5, "left=1|right=1|leftAmp=4|leftFreq=47|leftStartZone=0|rightAmp=4|rightFreq=47|rightStartZone=0"},
        {330, "left=1|right=1|leftAmp=5|leftFreq=70|leftStartZone=0|rightAmp=5|rightFreq=70|rightStartZone=0"},
        {500, "left=1|right=1|leftAmp=5|leftFreq=70|leftStartZone=0|rightAmp=5|rightFreq=70|rightStartZone=0"},
    };
    for (const Case& entry : cases) {
        // The active flag outlasts a frame, so with a shared harness the check on it below would
        // hold from the second row on without proving anything.
        TransientHarness harness({KERB_WAVE});
        EXPECT_EQ(messages(harness.feed({kerb(0.4, entry.speed_kmh)})),
                  std::vector<std::string>{kerb_buzz_message(entry.values)})
            << entry.speed_kmh;
        EXPECT_TRUE(harness.engine.kerb_wave_active);
    }
}

// The levels only decide whether there is contact. They are not mapped to their own side: a wheel
// on the left also buzzes the right trigger, provided that side is switched on.
TEST(KerbWave, EitherFrontWheelOnAKerbBuzzesBothTriggers)
{
    for (const OutputEventPayload& source : {rumble_kerbs({.front_left = 0.3, .front_right = 0.0}),
                                             rumble_kerbs({.front_left = 0.0, .front_right = 0.3})}) {
        TransientHarness harness({KERB_WAVE});
        const OutputEventPayload buzz = single_event(harness.feed({source}), "TRIGGER_KERB_BUZZ");
        EXPECT_EQ(param_number(buzz, "left"), 1) << source.to_message();
        EXPECT_EQ(param_number(buzz, "right"), 1) << source.to_message();
    }
}

// A side that is switched off still has its keys in the message, with amplitude and frequency 0,
// so the set of parameters does not depend on the settings. Only the start zone keeps its value.
TEST(KerbWave, ASwitchedOffSideSendsNothingButItsStartZone)
{
    struct Case {
        bool left_enabled;
        bool right_enabled;
        const char* values;
    };
    // kerb_l_start_percent 50: round(4.5) = 4, the shared zone of both sides.
    const std::vector<Case> cases = {
        {true, false, "left=1|right=0|leftAmp=2|leftFreq=24|leftStartZone=4|rightAmp=0|rightFreq=0|rightStartZone=4"},
        {false, true, "left=0|right=1|leftAmp=0|leftFreq=0|leftStartZone=4|rightAmp=2|rightFreq=24|rightStartZone=4"},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({KERB_WAVE});
        harness.set_detail(KERB_WAVE, "kerb_l_enabled", DetailValue{entry.left_enabled});
        harness.set_detail(KERB_WAVE, "kerb_r_enabled", DetailValue{entry.right_enabled});
        harness.set_detail(KERB_WAVE, "kerb_l_start_percent", integer(50));
        EXPECT_EQ(messages(harness.feed({kerb(0.4, 5)})), std::vector<std::string>{kerb_buzz_message(entry.values)});
    }
}

// The switches are also read from other kinds of values: the text "off" and the number 0 both
// count as off. With no side left there is nothing to start, so the flag must stay false too, or
// the end of contact would send a needless event.
TEST(KerbWave, BothSidesSwitchedOffSendNothing)
{
    TransientHarness harness({KERB_WAVE});
    harness.set_detail(KERB_WAVE, "kerb_l_enabled", text("off"));
    harness.set_detail(KERB_WAVE, "kerb_r_enabled", integer(0));
    EXPECT_TRUE(harness.feed({kerb(0.4, 100)}).empty());
    EXPECT_FALSE(harness.engine.kerb_wave_active);
}

// The speeds 5 and 330 are the two ends of the band, so the parameter equals the low or the high
// setting with nothing mixed in. For the frequencies the shared key goes first, then the older
// left one, then the fallback. A shared key that cannot be read is passed over like a missing one.
TEST(KerbWave, DetailsShapeTheBuzz)
{
    struct Case {
        const char* label;
        // Only the details a row names are set; the others stay at their fallbacks. For example, a
        // stored high amplitude of 20 is cut to 8 while the low end remains 2.
        std::vector<std::pair<const char*, DetailValue>> details;
        double speed_kmh;
        const char* param;
        double expected;
    };
    const std::vector<Case> cases = {
        {"shared low frequency", {{"kerb_low_hz", integer(50)}}, 5, "leftFreq", 50},
        {"older left key fills in", {{"kerb_l_low_hz", integer(30)}}, 5, "leftFreq", 30},
        {"shared key wins over the older one", {{"kerb_low_hz", integer(50)}, {"kerb_l_low_hz", integer(30)}}, 5,
         "rightFreq", 50},
        {"older high key fills in", {{"kerb_l_high_hz", integer(100)}}, 330, "leftFreq", 100},
        {"frequency clamped", {{"kerb_high_hz", integer(900)}}, 330, "leftFreq", 180},
        {"unreadable shared key uses the older one", {{"kerb_low_hz", text("fast")}, {"kerb_l_low_hz", integer(30)}},
         5, "leftFreq", 30},
        {"low above high are swapped", {{"kerb_l_low_amp", integer(7)}, {"kerb_l_high_amp", integer(3)}}, 5,
         "leftAmp", 3},
        {"swapped at the top", {{"kerb_l_low_amp", integer(7)}, {"kerb_l_high_amp", integer(3)}}, 330, "leftAmp", 7},
        {"amplitude clamped", {{"kerb_l_high_amp", integer(20)}}, 330, "rightAmp", 8},
        {"amplitude at least 1", {{"kerb_l_low_amp", integer(0)}}, 5, "leftAmp", 1},
        {"full start percent is zone 9", {{"kerb_l_start_percent", integer(100)}}, 5, "leftStartZone", 9},
        {"start percent clamped", {{"kerb_l_start_percent", integer(300)}}, 5, "rightStartZone", 9},
        {"start percent 30 is zone 3", {{"kerb_l_start_percent", integer(30)}}, 5, "leftStartZone", 3},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({KERB_WAVE});
        for (const auto& [key, value] : entry.details) {
            harness.set_detail(KERB_WAVE, key, value);
        }
        // The start percent is turned into a zone as round(percent x 9 / 100), so 30 gives 2.7 and
        // is sent as 3. A low value above the high one is swapped with it, so 7 and 3 give 3 at 5
        // km/h and 7 at 330.
        const OutputEventPayload buzz = single_event(harness.feed({kerb(0.4, entry.speed_kmh)}), "TRIGGER_KERB_BUZZ");
        EXPECT_EQ(param_number(buzz, entry.param), entry.expected) << entry.label;
    }
}

// The buzz is a state that spans frames: kerb payloads with a level renew it, the first one with
// level 0 ends it, and frames without any kerb payload change nothing. The end is sent once,
// because sending it clears the flag.
TEST(KerbWave, ContactEndsWithOneBuzzWithBothSidesOff)
{
    TransientHarness harness({KERB_WAVE});
    harness.set_detail(KERB_WAVE, "kerb_l_start_percent", integer(30));
    EXPECT_EQ(harness.feed({kerb(0.4, 100)}).size(), 1U);
    EXPECT_EQ(harness.feed({kerb(0.6, 100)}).size(), 1U);
    // A frame without a kerb payload leaves the buzz as it is.
    EXPECT_TRUE(harness.feed({}).empty());
    // The missing payload must not count as the end of contact, or the buzz would stop whenever a
    // frame happens to carry no kerb source.
    EXPECT_TRUE(harness.engine.kerb_wave_active);

    // This end is an ordinary kerb event with both sides off, so it still carries the configured
    // zone: 30 % gives 3.
    EXPECT_EQ(messages(harness.feed({kerb(0.0, 100)})),
              std::vector<std::string>{kerb_buzz_message(
                  "left=0|right=0|leftAmp=0|leftFreq=0|leftStartZone=3|rightAmp=0|rightFreq=0|rightStartZone=3")});
    EXPECT_FALSE(harness.engine.kerb_wave_active);
    // A further level of 0 finds no running buzz and sends nothing.
    EXPECT_TRUE(harness.feed({kerb(0.0, 100)}).empty());
    // The next kerb starts a new buzz.
    EXPECT_EQ(harness.feed({kerb(0.2, 100)}).size(), 1U);
}

// Disabling the effect must not leave the triggers buzzing. The payload still reports contact at
// level 0.4, yet the event has both sides off, since the running buzz is checked even when the
// effect may no longer play.
TEST(KerbWave, SwitchingTheEffectOffEndsTheBuzzOnTheNextKerbPayload)
{
    TransientHarness harness({KERB_WAVE});
    harness.feed({kerb(0.4, 100)});
    harness.effect(KERB_WAVE).enabled = false;
    const OutputEventPayload buzz = single_event(harness.feed({kerb(0.4, 100)}), "TRIGGER_KERB_BUZZ");
    EXPECT_EQ(param_number(buzz, "left"), 0);
    EXPECT_EQ(param_number(buzz, "right"), 0);
    EXPECT_FALSE(harness.engine.kerb_wave_active);
    // The flag was cleared with the end event, so the disabled effect is silent from here on.
    EXPECT_TRUE(harness.feed({kerb(0.4, 100)}).empty());
}

// Either condition on its own makes the frame not live: the race being off, or the frame not being
// parsed. Each is tried with the other one still good.
TEST(KerbWave, ReleaseOnRaceOffOrUnparsedFrameSendsOneAllZeroBuzz)
{
    const std::string all_zero = kerb_buzz_message(
        "left=0|right=0|leftAmp=0|leftFreq=0|leftStartZone=0|rightAmp=0|rightFreq=0|rightStartZone=0");
    TelemetryFrame race_off = racing_frame();
    race_off.is_race_on = false;
    TelemetryFrame unparsed = racing_frame();
    unparsed.parsed = false;
    for (const TelemetryFrame& frame : {race_off, unparsed}) {
        TransientHarness harness({KERB_WAVE});
        // A start percent of 100 would give zone 9 in a normal kerb event. The release expects 0
        // there, which shows that it does not use the settings.
        harness.set_detail(KERB_WAVE, "kerb_l_start_percent", integer(100));
        harness.feed({kerb(0.4, 100)});
        // Even with a kerb payload in hand, a frame that is not live only lets go.
        EXPECT_EQ(messages(harness.feed({kerb(0.4, 100)}, frame)), std::vector<std::string>{all_zero});
        EXPECT_FALSE(harness.engine.kerb_wave_active);
        // The first release cleared the flag, so staying off the race does not repeat the event
        // with each frame.
        EXPECT_TRUE(harness.feed({}, frame).empty());
    }
}

// The release depends on the active flag. Without a buzz before it, a frame with the race off must
// not send a needless stop.
TEST(KerbWave, ReleaseWithoutABuzzSendsNothing)
{
    TransientHarness harness({KERB_WAVE});
    TelemetryFrame race_off = racing_frame();
    race_off.is_race_on = false;
    EXPECT_TRUE(harness.feed({}, race_off).empty());
}

// After a reset the engine no longer knows of the buzz, so the level of 0 that would otherwise end
// it sends nothing.
TEST(KerbWave, EngineResetForgetsTheBuzz)
{
    TransientHarness harness({KERB_WAVE});
    harness.feed({kerb(0.4, 100)});
    harness.engine.reset();
    EXPECT_FALSE(harness.engine.kerb_wave_active);
    EXPECT_TRUE(harness.feed({kerb(0.0, 100)}).empty());
}

// ---- damaged sources --------------------------------------------------------

TEST(TransientSources, UnreadableOrNonFiniteParametersTakeTheirDefaults)
{
    struct Case {
        const char* label;
        OutputEventPayload source;
        // An empty list means that the source is dropped without any event. In the kerb rows this
        // also holds because no buzz is running that would have to be ended.
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"impact without power", {"IMPACT", {}}, {}},
        {"impact with NaN power", {"IMPACT_SIDE", {{"power", "nan"}}}, {}},
        {"impact with infinite power", {"IMPACT", {{"power", "inf"}}}, {}},
        {"smash with unreadable power", {"IMPACT_SMASHABLE", {{"power", "hard"}}}, {}},
        {"kerb without levels", {"RUMBLE_KERBS", {{"speed", "100"}}}, {}},
        {"kerb with NaN level", {"RUMBLE_KERBS", {{"fl", "nan"}, {"fr", "0"}}}, {}},
        {"kerb with negative levels", {"RUMBLE_KERBS", {{"fl", "-1"}, {"fr", "-0.5"}}}, {}},
        {"kerb with infinite speed", {"RUMBLE_KERBS", {{"fl", "0.5"}, {"speed", "inf"}}}, {"TRIGGER_KERB_BUZZ"}},
        {"kerb with negative speed", {"RUMBLE_KERBS", {{"fl", "0.5"}, {"speed", "-50"}}}, {"TRIGGER_KERB_BUZZ"}},
    };
    for (const Case& entry : cases) {
        TransientHarness harness({GEAR_SHIFT_KICK, COLLISION_KICK, IMPACT_TICK, KERB_WAVE});
        const std::vector<OutputEventPayload> events = harness.feed({entry.source});
        EXPECT_EQ(event_names(events), entry.names) << entry.label;
        EXPECT_FALSE(test::any_non_finite_text(events)) << entry.label;
    }
}

// The unusable speed is replaced before the band is worked out, so the buzz has amplitude 2 and 24
// Hz, as at 5 km/h. Otherwise the NaN would run through the sums into both values.
TEST(TransientSources, ANonFiniteKerbSpeedPlaysTheLowEnd)
{
    TransientHarness harness({KERB_WAVE});
    const OutputEventPayload buzz = single_event(
        harness.feed({{"RUMBLE_KERBS", {{"fl", "0.5"}, {"fr", "0"}, {"speed", "nan"}}}}), "TRIGGER_KERB_BUZZ");
    EXPECT_EQ(param_number(buzz, "leftAmp"), 2);
    EXPECT_EQ(param_number(buzz, "leftFreq"), 24);
}

// Settings, trigger input, impact power and acceleration are all bad or missing at once, so a
// value that slips through in one effect is found even when the others handle theirs.
TEST(TransientSources, NonFiniteSettingsAndInputsNeverReachTheWire)
{
    TransientHarness harness({GEAR_SHIFT_KICK, COLLISION_KICK, IMPACT_TICK, KERB_WAVE});
    // Each key is set on each effect, including those that do not use it, which saves a separate
    // table of keys per effect.
    for (const std::string_view name : {GEAR_SHIFT_KICK, COLLISION_KICK, IMPACT_TICK, KERB_WAVE}) {
        for (const char* key : {"upshift_strength_percent", "early_input_soft_zone", "kick_late_position",
                                "force_percent", "smooth_start_ms", "slip_soft_pulse_amplitude",
                                "slip_soft_pulse_frequency", "kerb_low_hz", "kerb_l_high_amp",
                                "kerb_l_start_percent"}) {
            harness.set_detail(name, key, DetailValue{INF});
        }
    }
    harness.clock.advance_seconds(FRAME);
    harness.engine.update_trigger_input(NaN, INF, NaN);
    // The two impacts with unusable power drop out. The shift, the kerb and the last impact have
    // usable sources, so the bad settings do get as far as building events.
    harness.source_payloads = {upshift(), kerb(0.5, 100), impact_side({.power = INF}),
                               impact_smashable({.power = NaN}), impact({.power = 0.5})};
    const std::vector<OutputEventPayload> events = harness.step(frame_with_accel_x(std::nullopt));
    // Without this the next check could pass on an empty list and prove nothing.
    EXPECT_FALSE(events.empty());
    EXPECT_FALSE(test::any_non_finite_text(events));
}

}  // namespace
}  // namespace orv
