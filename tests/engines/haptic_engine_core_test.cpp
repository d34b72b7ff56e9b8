/*
 * Checks the parts of the haptic engine that its effects share: the release step on paused frames,
 * the per-frame outputs, the debug specs and the small reading helpers. The engine tests run
 * telemetry frames through a harness, often after switching an effect's state on by hand, and
 * compare the returned events with the state left behind. A paused frame turns each sounding
 * effect into one silent event and clears the states, so a second one gives nothing. The debug
 * spec tests skip the engine and pass hand-written events straight to the conversion, which reads
 * their text parameters back into levels, sides and pitch. The helper tests fix the fallbacks and
 * clamps for absent, unreadable and out-of-range values.
 */
#include "engines/effect_gains.h"
#include "engines/event_lookup.h"
#include "engines/frame_sequence.h"
#include "engines/haptic/haptic_debug_specs.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "engines/haptic_engine_harness.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orv::test {
namespace {

// ---------------------------------------------------------------------------
// Release step: a frame that is not parsed or has the race off.

struct SoundingFamily {
    const char* family;
    // Puts the engine into the state it has while the effect sounds, without the telemetry that
    // would lead there.
    std::function<void(HapticEffectEngine&)> make_sounding;
    // The full wire text of the silent event, so a change in parameter order, number format or
    // default shows up as a failure.
    const char* release_message;
};

const std::vector<SoundingFamily>& sounding_families()
{
    // Most effects hold a flag, but the acceleration punch counts as sounding while its last level
    // is above 0, and 0.01 is enough. Each message carries volume=0. For the rev limit that is
    // what silences it, since its left and right stay at 1.
    static const std::vector<SoundingFamily> cases = {
        {"rumble kerbs", [](HapticEffectEngine& e) { e.rumble_kerbs.active = true; },
         "RUMBLE_KERBS|fl=0|fr=0|hz=24|speed=0|sharpness=5|volume=0"},
        {"tire limit", [](HapticEffectEngine& e) { e.tire_limit.active = true; },
         "TIRE_LIMIT_LOAD|left=0|right=0|leftHz=35|rightHz=35|volume=0"},
        {"wheelspin", [](HapticEffectEngine& e) { e.wheelspin_buzz.active = true; },
         "WHEELSPIN_BUZZ|left=0|right=0|hz=70|noiseRange=0|volume=0"},
        {"accel g punch", [](HapticEffectEngine& e) { e.accel_g_punch_haptic.last_level = 0.01; },
         "ACCEL_G_PUNCH_HAPTIC|left=0|right=0|hz=62|volume=0"},
        {"rev limit", [](HapticEffectEngine& e) { e.rev_limit.output_active = true; },
         "REV_LIMIT|rpm=0|maxRpm=0|idleRpm=800|volume=0|left=1|right=1|rpmPosition=96|fadeRange=10|tone=5"
         "|pulseRate=5|punch=5|vehicleRpmScaling=1|strengthScale=1|observedMaxGear=0|isMaxGear=0|riseKind=0"
         "|rpmRisePerS=0"},
        {"road bumps", [](HapticEffectEngine& e) { e.road_bumps.active = true; },
         "ROAD_BUMPS|left=0|right=0|hz=65|volume=0"},
    };
    return cases;
}

// Both kinds of pause must behave alike, so each release case runs once with either.
struct PauseCase {
    const char* kind;
    std::function<void(FrameSequence&)> make_pause_frame;
};

const PauseCase PAUSES[] = {
    {"race off", [](FrameSequence& seq) { seq.with_race_on(false); }},
    {"not parsed", [](FrameSequence& seq) { seq.with_parsed(false); }},
};

TEST(HapticEngineRelease, EachSoundingEffectGetsOneSilentEventThenNothing)
{
    for (const PauseCase& pause : PAUSES) {
        for (const SoundingFamily& c : sounding_families()) {
            HapticEngineHarness harness;
            c.make_sounding(harness.engine);
            FrameSequence seq;
            pause.make_pause_frame(seq);
            // The first paused frame releases the effect and clears its state. The second finds
            // nothing sounding and must stay empty, or the silent event would repeat for as long
            // as the pause lasts.
            seq.frames(2);

            const std::vector<HapticFrameResult> results = harness.run(seq);

            // Stops the test before payloads[0] is read from an empty list.
            ASSERT_EQ(results[0].payloads.size(), 1u) << pause.kind << ", " << c.family;
            EXPECT_EQ(results[0].payloads[0].to_message(), c.release_message) << pause.kind;
            EXPECT_TRUE(results[1].payloads.empty()) << pause.kind << ", " << c.family;
        }
    }
}

TEST(HapticEngineRelease, AllSoundingEffectsReleaseInTheFixedOrderAndTheStateStartsOver)
{
    HapticEngineHarness harness;
    for (const SoundingFamily& c : sounding_families()) {
        c.make_sounding(harness.engine);
    }
    // The gear shift has no release event, so it is missing from the expected names below, but its
    // remembered gear must be dropped too.
    harness.engine.gear_shift.previous_gear = 3;

    const HapticFrameResult result = harness.step(FrameSequence().with_race_on(false).current());

    // The order is fixed by the engine and not by which effect started first, so whole frames can
    // be compared.
    EXPECT_EQ(event_names(result.payloads),
              (std::vector<std::string>{"RUMBLE_KERBS", "TIRE_LIMIT_LOAD", "WHEELSPIN_BUZZ", "ACCEL_G_PUNCH_HAPTIC",
                                        "REV_LIMIT", "ROAD_BUMPS"}));
    // The engine's own accessor must show the same events as the result handed back for the frame.
    EXPECT_EQ(harness.engine.last_payloads(), result.payloads);
    EXPECT_FALSE(harness.engine.rumble_kerbs.active);
    EXPECT_FALSE(harness.engine.tire_limit.active);
    EXPECT_FALSE(harness.engine.wheelspin_buzz.active);
    EXPECT_EQ(harness.engine.accel_g_punch_haptic.last_level, 0.0);
    EXPECT_FALSE(harness.engine.rev_limit.output_active);
    EXPECT_FALSE(harness.engine.road_bumps.active);
    EXPECT_FALSE(harness.engine.gear_shift.previous_gear.has_value());
}

TEST(HapticEngineRelease, DebugSpecsDescribeTheReleaseAndSourcePayloadsAreEmpty)
{
    HapticEngineHarness harness;
    // A shift fills the source payloads; the pause frame must drop them.
    FrameSequence seq(2.0);
    // The change from 2 to 3 on the second frame leaves one source payload and the shift's debug
    // specs behind, old output that the pause has to replace.
    seq.with_gear(2).frames(1).with_gear(3).frames(1);
    harness.run(seq);
    ASSERT_EQ(harness.engine.last_source_payloads().size(), 1u);

    harness.engine.rumble_kerbs.active = true;
    // Later than both frames of the run, so the 7.5 expected in the spec can only come from the
    // release frame and not from a kept one.
    harness.clock.set_seconds(7.5);
    const HapticFrameResult result = harness.step(FrameSequence().with_parsed(false).current());

    EXPECT_TRUE(result.source_payloads.empty());
    // One spec means that the three gear shift layers of the earlier frame are gone and the kerb
    // release is all that is described.
    ASSERT_EQ(result.specs.size(), 1u);
    const HapticOutputSpec* kerbs = result.specs.get(RUMBLE_KERBS);
    ASSERT_NE(kerbs, nullptr);
    EXPECT_EQ(*kerbs,
              (HapticOutputSpec{.level = 0.0, .left = 0.0, .right = 0.0, .frequency = 24.0, .updated_at = 7.5}));
}

TEST(HapticEngineFrameLoop, AnAbsentRaceFlagCountsAsRacing)
{
    HapticEngineHarness harness;
    FrameSequence seq;
    // The template starts with the race on, so the flag has to be removed. Were an absent flag
    // read as a pause, gear 2 would be forgotten and the step to 3 would fire nothing.
    seq.without(&TelemetryFrame::is_race_on).with_gear(2).frames(1).with_gear(3).frames(1);

    EXPECT_EQ(events_named(all_payloads(harness.run(seq)), "GEAR_SHIFT").size(), 1u);
}

TEST(HapticEngineFrameLoop, OutputsStartEmptyAndResetEmptiesThemAndTheStates)
{
    HapticEngineHarness harness;
    EXPECT_TRUE(harness.engine.last_payloads().empty());
    EXPECT_TRUE(harness.engine.last_source_payloads().empty());
    EXPECT_TRUE(harness.engine.last_haptic_output_specs().empty());

    FrameSequence seq;
    seq.with_gear(2).frames(1).with_gear(3).frames(1);
    harness.run(seq);
    ASSERT_FALSE(harness.engine.last_payloads().empty());
    // The shift fills the outputs but does not touch the kerbs, so their flag is set by hand to
    // give reset() an effect state to clear.
    harness.engine.rumble_kerbs.active = true;

    harness.engine.reset();

    EXPECT_TRUE(harness.engine.last_payloads().empty());
    EXPECT_TRUE(harness.engine.last_source_payloads().empty());
    EXPECT_TRUE(harness.engine.last_haptic_output_specs().empty());
    EXPECT_FALSE(harness.engine.rumble_kerbs.active);
    EXPECT_FALSE(harness.engine.gear_shift.previous_gear.has_value());
}

TEST(HapticEngineFrameLoop, EachFrameStartsWithFreshOutputs)
{
    HapticEngineHarness harness;
    FrameSequence seq(1.0);
    // Three frames with gears 2, 3 and 3: the middle one fires, and the last holds the gear, so
    // anything in its outputs would be left over from the frame before.
    seq.with_gear(2).frames(1).with_gear(3).frames(2);

    const std::vector<HapticFrameResult> results = harness.run(seq);

    ASSERT_EQ(results[1].payloads.size(), 1u);
    // The sequence starts at 1 second, so the second frame and its specs are stamped one period
    // later.
    EXPECT_EQ(results[1].specs.get(GEAR_SHIFT_CORE)->updated_at, 1.0 + FRAME_PERIOD_SECONDS);
    EXPECT_TRUE(results[2].payloads.empty());
    EXPECT_TRUE(results[2].source_payloads.empty());
    EXPECT_TRUE(results[2].specs.empty());
}

TEST(HapticEngineFrameLoop, AnEmptyEffectsMapStillReportsShiftsToTheTriggerEngine)
{
    HapticEngineHarness harness;
    // With no settings at all there is no layer to play, so no frame returns a payload. The shift
    // must still be reported to the trigger engine through the source payloads.
    harness.effects.clear();
    FrameSequence seq;
    seq.with_gear(2).frames(1).with_gear(3).frames(1);

    const std::vector<HapticFrameResult> results = harness.run(seq);

    EXPECT_TRUE(all_payloads(results).empty());
    EXPECT_EQ(results[1].source_payloads.size(), 1u);
}

// ---------------------------------------------------------------------------
// Debug specs.

struct SpecCase {
    const char* what;
    OutputEventPayload event;
    // The name under which the spec is looked up. It differs from the event's own name, as with
    // IMPACT and "Impacts".
    const char* effect;
    HapticOutputSpec expected;
};

// Parameter values are given as text, just as the conversion receives them, which lets a case hold
// unreadable ones such as "abc".
OutputEventPayload payload(std::string name, std::vector<std::pair<std::string, std::string>> params)
{
    return {std::move(name), std::move(params)};
}

TEST(HapticDebugSpecs, EachEventKindGivesItsEffectsSpec)
{
    constexpr double AT = 3.25;
    // The level is volume times ten times the louder side, or times the power for impacts: kerbs
    // give 7 * 10 * 0.5 = 35, a side impact 8 * 10 * 0.25 = 20. The rev limit also multiplies by
    // its scale, 5 * 10 * 0.835 = 41.75, where a missing scale counts 1 but an unreadable one
    // counts 0. Levels stay within 0 to 100 and sides within 0 to 1, and a negative pitch becomes
    // 0. Impacts have no sides of their own and report 1 on both.
    const SpecCase cases[] = {
        {"kerbs", payload("RUMBLE_KERBS", {{"fl", "0.5"}, {"fr", "0.25"}, {"hz", "31.2"}, {"volume", "7"}}),
         "Rumble Kerbs", {35.0, 0.5, 0.25, 31.2, AT}},
        {"tire limit uses the left pitch",
         payload("TIRE_LIMIT_LOAD", {{"left", "0.2"}, {"right", "0.8"}, {"leftHz", "40"}, {"rightHz", "15"},
                                     {"volume", "9"}}),
         "Tire Limit Load", {72.0, 0.2, 0.8, 40.0, AT}},
        {"wheelspin", payload("WHEELSPIN_BUZZ", {{"left", "1"}, {"right", "0"}, {"hz", "70"}, {"volume", "4"}}),
         "Wheelspin Buzz", {40.0, 1.0, 0.0, 70.0, AT}},
        {"accel punch",
         payload("ACCEL_G_PUNCH_HAPTIC", {{"left", "0.6"}, {"right", "0.6"}, {"hz", "69.2"}, {"volume", "6"}}),
         "Acceleration G Punch - Haptic", {36.0, 0.6, 0.6, 69.2, AT}},
        {"rev limit scaled",
         payload("REV_LIMIT", {{"left", "1"}, {"right", "0.5"}, {"volume", "5"}, {"strengthScale", "0.835"}}),
         "Rev Limit", {41.75, 1.0, 0.5, 0.0, AT}},
        {"rev limit without a scale counts 1", payload("REV_LIMIT", {{"left", "1"}, {"right", "1"}, {"volume", "5"}}),
         "Rev Limit", {50.0, 1.0, 1.0, 0.0, AT}},
        {"rev limit with an unreadable scale counts 0",
         payload("REV_LIMIT", {{"left", "1"}, {"right", "1"}, {"volume", "5"}, {"strengthScale", "x"}}),
         "Rev Limit", {0.0, 1.0, 1.0, 0.0, AT}},
        {"road bumps", payload("ROAD_BUMPS", {{"left", "0.3"}, {"right", "0.4"}, {"hz", "50"}, {"volume", "10"}}),
         "Road Bumps", {40.0, 0.3, 0.4, 50.0, AT}},
        {"wall impact takes the higher pitch",
         payload("IMPACT", {{"power", "0.5"}, {"lowHz", "44"}, {"highHz", "78"}, {"volume", "10"}}), "Impacts",
         {50.0, 1.0, 1.0, 78.0, AT}},
        {"side impact has no pitch", payload("IMPACT_SIDE", {{"power", "0.25"}, {"volume", "8"}}), "Impact - Side",
         {20.0, 1.0, 1.0, 0.0, AT}},
        {"smashable takes the higher pitch",
         payload("IMPACT_SMASHABLE", {{"power", "1"}, {"lightHz", "115"}, {"heavyHz", "58"}, {"volume", "10"}}),
         "Impact - Smashable", {100.0, 1.0, 1.0, 115.0, AT}},
        {"unreadable and missing values count 0",
         payload("ROAD_BUMPS", {{"left", "abc"}, {"right", "0.5"}, {"volume", "10"}}), "Road Bumps",
         {50.0, 0.0, 0.5, 0.0, AT}},
        {"level, sides and pitch are clamped",
         payload("ROAD_BUMPS", {{"left", "3"}, {"right", "-1"}, {"hz", "-5"}, {"volume", "10"}}), "Road Bumps",
         {100.0, 1.0, 0.0, 0.0, AT}},
        {"a negative level is 0", payload("IMPACT_SIDE", {{"power", "-1"}, {"volume", "10"}}), "Impact - Side",
         {0.0, 1.0, 1.0, 0.0, AT}},
    };
    for (const SpecCase& c : cases) {
        const HapticOutputSpecMap specs = haptic_debug_specs_from_payloads(std::vector{c.event}, AT);
        ASSERT_EQ(specs.size(), 1u) << c.what;
        const HapticOutputSpec* spec = specs.get(c.effect);
        // get() gives a null pointer for an unknown name, so this has to stop the test before the
        // fields are read.
        ASSERT_NE(spec, nullptr) << c.what;
        EXPECT_DOUBLE_EQ(spec->level, c.expected.level) << c.what;
        EXPECT_DOUBLE_EQ(spec->left, c.expected.left) << c.what;
        EXPECT_DOUBLE_EQ(spec->right, c.expected.right) << c.what;
        EXPECT_DOUBLE_EQ(spec->frequency, c.expected.frequency) << c.what;
        // The time is passed through without arithmetic, so it must match exactly, while the
        // computed numbers above are allowed a rounding difference.
        EXPECT_EQ(spec->updated_at, c.expected.updated_at) << c.what;
    }
}

TEST(HapticDebugSpecs, AGearShiftGivesOneSpecPerLayer)
{
    // Unlike the other sided events, a layer's level does not depend on its sides: core volume 9
    // gives 90 although its louder side is 0.7. The particles have volume 0 and still get a spec,
    // and no layer has a pitch.
    const OutputEventPayload shift = payload(
        "GEAR_SHIFT", {{"coreVolume", "9"}, {"highHzVolume", "6"}, {"particlesVolume", "0"}, {"coreLeft", "0.3"},
                       {"coreRight", "0.7"}, {"highHzLeft", "0.5"}, {"highHzRight", "0.5"}, {"particlesLeft", "1"},
                       {"particlesRight", "0"}});

    const HapticOutputSpecMap specs = haptic_debug_specs_from_payloads(std::vector{shift}, 1.0);

    EXPECT_EQ(specs.keys(), (std::vector<std::string>{std::string(GEAR_SHIFT_CORE), std::string(GEAR_SHIFT_HIGH_HZ),
                                                      std::string(GEAR_SHIFT_PARTICLES)}));
    EXPECT_EQ(*specs.get(GEAR_SHIFT_CORE), (HapticOutputSpec{90.0, 0.3, 0.7, 0.0, 1.0}));
    EXPECT_EQ(*specs.get(GEAR_SHIFT_HIGH_HZ), (HapticOutputSpec{60.0, 0.5, 0.5, 0.0, 1.0}));
    EXPECT_EQ(*specs.get(GEAR_SHIFT_PARTICLES), (HapticOutputSpec{0.0, 1.0, 0.0, 0.0, 1.0}));
}

TEST(HapticDebugSpecs, TheLoudestEventOfAnEffectWinsAndTheEarlierAmongEquals)
{
    // The side impacts reach 50 and 25, so the earlier one stays. The wall impacts reach 20, 40
    // and 40: the second replaces the first, and the third only equals it and is dropped. The
    // pitch of 20 checked below tells the two equal ones apart. With highHz missing, lowHz is the
    // higher pitch.
    const std::vector<OutputEventPayload> events = {
        payload("IMPACT_SIDE", {{"power", "0.5"}, {"volume", "10"}, {"marker", "first"}}),
        payload("IMPACT_SIDE", {{"power", "0.25"}, {"volume", "10"}}),
        payload("IMPACT", {{"power", "0.2"}, {"lowHz", "10"}, {"volume", "10"}}),
        payload("IMPACT", {{"power", "0.4"}, {"lowHz", "20"}, {"volume", "10"}}),
        payload("IMPACT", {{"power", "0.4"}, {"lowHz", "30"}, {"volume", "10"}}),
    };

    const HapticOutputSpecMap specs = haptic_debug_specs_from_payloads(events, 0.0);

    EXPECT_DOUBLE_EQ(specs.get(IMPACT_SIDE)->level, 50.0);
    EXPECT_DOUBLE_EQ(specs.get(IMPACTS)->level, 40.0);
    EXPECT_DOUBLE_EQ(specs.get(IMPACTS)->frequency, 20.0);
}

TEST(HapticDebugSpecs, UnknownEventsAreSkippedAndTheMapIsRebuiltEachCall)
{
    HapticOutputSpecMap specs;
    rebuild_haptic_debug_specs(std::vector{payload("ROAD_BUMPS", {{"left", "1"}, {"volume", "10"}})}, 1.0, specs);
    ASSERT_EQ(specs.size(), 1u);

    // The same map is passed again. Neither event name is known to the conversion, so the map ends
    // up empty only if the road bumps entry of the first call was cleared.
    rebuild_haptic_debug_specs(std::vector{payload("TRIGGER_BRAKE", {{"force", "100"}}), payload("HAPTIC_TEST", {})},
                               2.0, specs);

    EXPECT_TRUE(specs.empty());
}

// ---------------------------------------------------------------------------
// Shared helpers.

TEST(HapticHelpers, ReadDetailFallsBackForAnythingThatIsNotAFiniteNumber)
{
    // Text is accepted when it spells a finite number, even with spaces around it. A toggle is not
    // read as 0 or 1, and NaN and infinity are refused both as numbers and, for "inf", as text.
    const DetailsMap details{
        {"integer", std::int64_t{7}}, {"decimal", 2.5},         {"number_text", std::string(" 4.5 ")},
        {"word", std::string("high")}, {"toggle", true},         {"nan", NaN},
        {"inf", INF},                  {"inf_text", std::string("inf")},
    };
    // The fallback of -1 matches none of the stored values, so a result of -1 shows that the
    // fallback was taken.
    const std::pair<const char*, double> cases[] = {
        {"integer", 7.0}, {"decimal", 2.5}, {"number_text", 4.5}, {"word", -1.0},
        {"toggle", -1.0}, {"nan", -1.0},    {"inf", -1.0},        {"inf_text", -1.0}, {"absent", -1.0},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(read_detail(&details, key, -1.0), expected) << key;
    }
    EXPECT_EQ(read_detail(nullptr, "integer", 3.0), 3.0);
    // No clamp on reading: each rule clamps.
    EXPECT_EQ(read_detail(&details, "integer", 0.0) * 10.0, 70.0);
}

TEST(HapticHelpers, PanGainsCentreAtFiveAndSilenceTheFarSide)
{
    struct PanCase {
        DetailValue pan;
        double left;
        double right;
    };
    // The near side stays at 1 and the far side fades with the distance from 5: pan 2 gives right
    // 2 / 5 = 0.4, and pan 8 gives left (10 - 8) / 5 = 0.4. Halves round to the even number, so
    // 2.5 becomes 2, where rounding up would give 3 and 0.6. Values outside 0 to 10 act like the
    // nearest end, and unreadable ones like the centre.
    const PanCase cases[] = {
        {std::int64_t{5}, 1.0, 1.0},  {std::int64_t{0}, 1.0, 0.0}, {std::int64_t{10}, 0.0, 1.0},
        {std::int64_t{2}, 1.0, 0.4},  {std::int64_t{8}, 0.4, 1.0}, {2.5, 1.0, 0.4},  // 2.5 rounds to 2
        {7.5, 0.4, 1.0},  // 7.5 rounds to 8
        {std::int64_t{-3}, 1.0, 0.0}, {std::int64_t{15}, 0.0, 1.0}, {std::string("x"), 1.0, 1.0},
        {NaN, 1.0, 1.0},
    };
    for (const PanCase& c : cases) {
        const DetailsMap details{{"pan", c.pan}};
        const PanGains gains = effect_pan_gains(&details);
        EXPECT_DOUBLE_EQ(gains.left, c.left) << detail_value_text(c.pan);
        EXPECT_DOUBLE_EQ(gains.right, c.right) << detail_value_text(c.pan);
    }
    const PanGains missing = effect_pan_gains(nullptr);
    EXPECT_EQ(missing.left, 1.0);
    EXPECT_EQ(missing.right, 1.0);
}

TEST(HapticHelpers, StrengthIsTheValueOnlyWhileEnabled)
{
    const EffectSetting on{.value = 7, .enabled = true, .details = {}};
    // A disabled effect keeps its stored value of 7, so callers have to go through
    // effect_strength() and not read the value themselves.
    const EffectSetting off{.value = 7, .enabled = false, .details = {}};
    EXPECT_EQ(effect_strength(&on), 7.0);
    EXPECT_EQ(effect_strength(&off), 0.0);
    EXPECT_EQ(effect_strength(nullptr), 0.0);
    EXPECT_FALSE(effect_enabled(nullptr));
    EXPECT_EQ(effect_details(nullptr), nullptr);
}

TEST(HapticHelpers, LayerDetailsCarryTheStrengthAsVolume)
{
    const EffectSetting layer{.value = 6, .enabled = true, .details = {{"volume", std::int64_t{2}}, {"punch", 8.0}}};
    // The helper returns a copy in which the strength of 6 takes the place of the stored volume of
    // 2. The other details pass through unchanged.
    const DetailsMap with_volume = layer_details_with_volume(&layer);
    EXPECT_EQ(read_detail(&with_volume, "volume", -1.0), 6.0);
    EXPECT_EQ(read_detail(&with_volume, "punch", -1.0), 8.0);
    EXPECT_EQ(read_detail(&layer.details, "volume", -1.0), 2.0);  // the setting itself is untouched

    // A missing layer still gives a map with a volume of 0, so whoever reads it finds a silent
    // layer and not an absent volume.
    const DetailsMap missing = layer_details_with_volume(nullptr);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(read_detail(&missing, "volume", -1.0), 0.0);
}

TEST(HapticHelpers, FrameValuesAreFiniteAndPedalsAFraction)
{
    // A pedal arrives on a scale of 0 to 255, so 127.5 gives 0.5. Values beyond either end are
    // clamped, and absent, NaN and infinite ones count as not pressed.
    const std::pair<std::optional<float>, double> pedals[] = {
        {std::nullopt, 0.0}, {0.0f, 0.0}, {127.5f, 0.5}, {255.0f, 1.0}, {300.0f, 1.0}, {-5.0f, 0.0},
        {std::numeric_limits<float>::quiet_NaN(), 0.0}, {std::numeric_limits<float>::infinity(), 0.0},
    };
    for (const auto& [byte, expected] : pedals) {
        // The number -999 is printed for an absent pedal, because an empty optional must not be
        // dereferenced for the message.
        EXPECT_DOUBLE_EQ(pedal_fraction(byte), expected) << (byte ? *byte : -999.0f);
    }
    // The fallback replaces a value that is not finite. A finite one is returned as it is, even
    // when negative, so limits are left to the caller.
    EXPECT_EQ(frame_number(std::numeric_limits<float>::infinity(), 4.0), 4.0);
    EXPECT_EQ(frame_number(-2.5f, 4.0), -2.5);
    EXPECT_DOUBLE_EQ(acceleration_in_g(9.80665), 1.0);
}

TEST(EffectGains, MissingMeansUnfadedAndValuesAreClamped)
{
    // A missing map or name means full gain, so an effect nobody fades plays unchanged. A stored
    // NaN gives 0 instead: a broken gain mutes its effect and does not spread into the volume.
    const EffectGainsMap gains{{"Wheelspin Buzz", 0.2}, {"High", 3.0}, {"Low", -1.0}, {"Broken", NaN}};
    EXPECT_EQ(effect_gain(nullptr, "Wheelspin Buzz"), 1.0);
    EXPECT_EQ(effect_gain(&gains, "Absent"), 1.0);
    EXPECT_EQ(effect_gain(&gains, "Wheelspin Buzz"), 0.2);
    EXPECT_EQ(effect_gain(&gains, "High"), 1.0);
    EXPECT_EQ(effect_gain(&gains, "Low"), 0.0);
    EXPECT_EQ(effect_gain(&gains, "Broken"), 0.0);
}

}  // namespace
}  // namespace orv::test
