/*
 * Drives a haptic engine with short scripts of gears and checks the GEAR_SHIFT event that a change
 * of gear produces. A list of gears becomes one telemetry frame per entry, a harness runs the
 * frames, and each frame's result holds the returned payloads, the source payloads meant for the
 * trigger engine and the debug specs. The engine remembers the last usable gear and its rpm
 * between frames, so a shift needs at least two frames and shows in the result of the later one.
 * Table-driven tests build a new harness for each case, which keeps that memory from leaking into
 * the next.
 */
#include "engines/event_lookup.h"
#include "engines/frame_sequence.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic_engine_harness.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {
namespace {

using Gear = std::optional<std::int64_t>;

// One frame is appended per list entry, so a position in `gears` is also the index of its result.
// The frame indices expected in the tables rely on this.
FrameSequence gear_frames(const std::vector<Gear>& gears)
{
    FrameSequence seq;
    for (const Gear& gear : gears) {
        if (gear) {
            seq.with_gear(*gear);
        } else {
            // The template keeps its gear from one frame to the next. Without this reset, an
            // absent entry would repeat the gear before it: {2, nullopt, 3} would run as 2, 2, 3.
            seq.without(&TelemetryFrame::gear);
        }
        seq.frames(1);
    }
    return seq;
}

// (frame index, dir) of every GEAR_SHIFT the run returned.
std::vector<std::pair<std::size_t, double>> shifts_of(const std::vector<HapticFrameResult>& results)
{
    std::vector<std::pair<std::size_t, double>> shifts;
    for (std::size_t index = 0; index < results.size(); ++index) {
        // Every matching event of a frame is recorded, so a shift sent twice gives two pairs with
        // the same index and fails the comparison. A missing `dir` reads as NaN, which equals no
        // expected value.
        for (const OutputEventPayload& shift : events_named(results[index].payloads, "GEAR_SHIFT")) {
            shifts.emplace_back(index, param_number(shift, "dir"));
        }
    }
    return shifts;
}

// `shifts` lists the expected frame index and direction, 1 for up and -1 for down. An empty list
// means the run must give no GEAR_SHIFT at all.
struct GearRunCase {
    const char* what;
    std::vector<Gear> gears;
    std::vector<std::pair<std::size_t, double>> shifts;
};

TEST(GearShiftBite, FiresOnceOnEveryChangeBetweenUsableGears)
{
    // In {3, 11, 4}, frame 0 remembers 3, frame 1 leaves that memory alone because 11 is the
    // transient gear, and frame 2 compares 4 with 3, giving {2, 1.0}. Negative and absent gears
    // are passed over the same way, so {2, -3, 2} ends on the remembered gear and stays quiet. The
    // direction is a sign and not a difference: 2 to 4 gives 1, and so does 0 to INT_MAX64.
    const GearRunCase cases[] = {
        {"upshift", {2, 3}, {{1, 1.0}}},
        {"downshift", {3, 2}, {{1, -1.0}}},
        {"through the transient gear", {3, 11, 4}, {{2, 1.0}}},
        {"back to the same gear through the transient gear", {3, 11, 3}, {}},
        {"skipped gear is reduced to its sign", {2, 4}, {{1, 1.0}}},
        {"skipped gear down", {5, 2}, {{1, -1.0}}},
        {"reverse is a gear", {0, 1, 0}, {{1, 1.0}, {2, -1.0}}},
        {"holding a gear", {4, 4, 4}, {}},
        {"first frame only remembers", {5}, {}},
        {"negative gear is skipped", {-1, 2, 3}, {{2, 1.0}}},
        {"absent gear keeps the remembered one", {2, std::nullopt, 3}, {{2, 1.0}}},
        {"negative gear between keeps the remembered one", {2, -3, 2}, {}},
        {"gears above the transient one count", {12, 13, 255}, {{1, 1.0}, {2, 1.0}}},
        {"extreme gears", {0, INT_MAX64, 0}, {{1, 1.0}, {2, -1.0}}},
        {"most negative gear is skipped", {INT_MIN64, 2}, {}},
    };
    for (const GearRunCase& c : cases) {
        HapticEngineHarness harness;
        EXPECT_EQ(shifts_of(harness.run(gear_frames(c.gears))), c.shifts) << c.what;
    }
}

// An interruption must forget the remembered gear, so the next usable gear counts as a first one.
TEST(GearShiftBite, NoBiteOnTheFirstUsableGearAfterAnInterruption)
{
    const InterruptionCase cases[] = {
        {"reset", [](HapticEngineHarness& h) { h.engine.reset(); }},
        {"race off",
         [](HapticEngineHarness& h) { h.step(FrameSequence().with_gear(3).with_race_on(false).current()); }},
        {"not parsed",
         [](HapticEngineHarness& h) { h.step(FrameSequence().with_gear(3).with_parsed(false).current()); }},
    };
    for (const InterruptionCase& c : cases) {
        HapticEngineHarness harness;
        // Gear 3 is remembered here. If it survived the interruption, the step to gear 4 below
        // would count as an upshift and `first` would not be empty.
        harness.step(FrameSequence().with_gear(3).current());
        c.interrupt(harness);

        const HapticFrameResult first = harness.step(FrameSequence().with_gear(4).current());
        // The change from 4 to 5 proves that the frame after the interruption was remembered
        // although it fired nothing, and that the engine has not gone quiet for good.
        const HapticFrameResult second = harness.step(FrameSequence().with_gear(5).current());

        EXPECT_TRUE(first.payloads.empty()) << c.what;
        EXPECT_TRUE(first.source_payloads.empty()) << c.what;
        EXPECT_EQ(events_named(second.payloads, "GEAR_SHIFT").size(), 1u) << c.what;
    }
}

// `returned` tells whether the shift is also among the frame's own payloads. The three volumes are
// expected in the source payload in either case.
struct LayerSwitchCase {
    const char* what;
    std::function<void(HapticEngineHarness&)> configure;
    bool returned;
    double core_volume;
    double high_hz_volume;
    double particles_volume;
};

TEST(GearShiftBite, TheShiftReachesTheTriggerEngineWhateverTheLayers)
{
    // Whether the shift is returned depends on a layer being present and enabled, not on its
    // volume: particles enabled at value 0 still return an event with three zero volumes. A
    // disabled or missing layer contributes volume 0, and with none enabled the event goes to the
    // source payloads alone.
    const LayerSwitchCase cases[] = {
        {"defaults", [](HapticEngineHarness&) {}, true, 9.0, 6.0, 6.0},
        {"all layers disabled",
         [](HapticEngineHarness& h) {
             h.effect(GEAR_SHIFT_CORE).enabled = false;
             h.effect(GEAR_SHIFT_HIGH_HZ).enabled = false;
             h.effect(GEAR_SHIFT_PARTICLES).enabled = false;
         },
         false, 0.0, 0.0, 0.0},
        {"all layers missing",
         [](HapticEngineHarness& h) {
             h.effects.erase(GEAR_SHIFT_CORE);
             h.effects.erase(GEAR_SHIFT_HIGH_HZ);
             h.effects.erase(GEAR_SHIFT_PARTICLES);
         },
         false, 0.0, 0.0, 0.0},
        {"only particles enabled, at value 0",
         [](HapticEngineHarness& h) {
             h.enable_only({GEAR_SHIFT_PARTICLES});
             h.effect(GEAR_SHIFT_PARTICLES).value = 0;
         },
         true, 0.0, 0.0, 0.0},
        {"only high hz present",
         [](HapticEngineHarness& h) {
             h.effects.erase(GEAR_SHIFT_CORE);
             h.effects.erase(GEAR_SHIFT_PARTICLES);
             h.effect(GEAR_SHIFT_HIGH_HZ).value = 3;
         },
         true, 0.0, 3.0, 0.0},
    };
    for (const LayerSwitchCase& c : cases) {
        HapticEngineHarness harness;
        c.configure(harness);
        // The shift happens on the second of the two frames, so the last result is the one that
        // holds it.
        const HapticFrameResult shift = harness.run(gear_frames({2, 3})).back();

        ASSERT_EQ(shift.source_payloads.size(), 1u) << c.what;
        const OutputEventPayload& source = shift.source_payloads[0];
        EXPECT_EQ(source.name, "GEAR_SHIFT") << c.what;
        EXPECT_EQ(param_number(source, "coreVolume"), c.core_volume) << c.what;
        EXPECT_EQ(param_number(source, "highHzVolume"), c.high_hz_volume) << c.what;
        EXPECT_EQ(param_number(source, "particlesVolume"), c.particles_volume) << c.what;
        if (c.returned) {
            // When the event is returned, both lists must match in full, so the trigger engine
            // sees the same parameters as the haptic output.
            EXPECT_EQ(shift.payloads, shift.source_payloads) << c.what;
        } else {
            EXPECT_TRUE(shift.payloads.empty()) << c.what;
        }
    }
}

TEST(GearShiftBite, OnlyTheEnabledCoreLayerIsLoudInTheEventAndTheDebugMap)
{
    HapticEngineHarness harness;
    harness.enable_only({GEAR_SHIFT_CORE});
    harness.effect(GEAR_SHIFT_CORE).value = 9;

    const HapticFrameResult shift = harness.run(gear_frames({2, 3})).back();

    ASSERT_EQ(shift.payloads.size(), 1u);
    EXPECT_EQ(param_number(shift.payloads[0], "coreVolume"), 9.0);
    EXPECT_EQ(param_number(shift.payloads[0], "highHzVolume"), 0.0);
    EXPECT_EQ(param_number(shift.payloads[0], "particlesVolume"), 0.0);
    // Silent layers keep their entry in the debug map. All three specs exist and the two disabled
    // ones stand at level 0.
    ASSERT_EQ(shift.specs.size(), 3u);
    // A layer's level is its volume times ten, so volume 9 gives 90.
    EXPECT_DOUBLE_EQ(shift.specs.get(GEAR_SHIFT_CORE)->level, 90.0);
    EXPECT_DOUBLE_EQ(shift.specs.get(GEAR_SHIFT_HIGH_HZ)->level, 0.0);
    EXPECT_DOUBLE_EQ(shift.specs.get(GEAR_SHIFT_PARTICLES)->level, 0.0);
}

// `set` fills in the template frame before the gears are added, and `key` names the one event
// parameter that the case compares.
struct FrameValueCase {
    const char* what;
    std::function<void(TelemetryFrame&)> set;
    const char* key;
    double expected;
};

TEST(GearShiftBite, FrameValuesAreScaledAndMissingOnesTakeTheirDefaults)
{
    // Rpm is divided by a max rpm of at least 1: 6000 / 8000 gives 0.75, while 0.25 with a max of
    // 0.5 gives 0.25 / 1 and not 0.5. Without a max rpm, 6000 / 1 is clamped to 1. Throttle is a
    // share of 255, so 127.5 gives 0.5. Torque counts by magnitude against 900, so -450 gives 0.5
    // and 1800 is clamped to 1. NaN and infinity act like an absent field.
    const FrameValueCase cases[] = {
        {"rev ratio", [](TelemetryFrame& f) { f.rpm = 6000.0f; f.max_rpm = 8000.0f; }, "rpmRatio", 0.75},
        {"max rpm passed on", [](TelemetryFrame& f) { f.max_rpm = 8000.0f; }, "maxRpm", 8000.0},
        {"absent rpm", [](TelemetryFrame& f) { f.max_rpm = 8000.0f; }, "rpmRatio", 0.0},
        {"negative rpm", [](TelemetryFrame& f) { f.rpm = -100.0f; f.max_rpm = 8000.0f; }, "rpmRatio", 0.0},
        {"absent max rpm is 1", [](TelemetryFrame& f) { f.rpm = 6000.0f; }, "maxRpm", 1.0},
        {"ratio over 1 is clamped", [](TelemetryFrame& f) { f.rpm = 6000.0f; }, "rpmRatio", 1.0},
        {"zero max rpm is 1", [](TelemetryFrame& f) { f.max_rpm = 0.0f; }, "maxRpm", 1.0},
        {"negative max rpm is 1", [](TelemetryFrame& f) { f.max_rpm = -500.0f; }, "maxRpm", 1.0},
        {"tiny max rpm is at least 1", [](TelemetryFrame& f) { f.rpm = 0.25f; f.max_rpm = 0.5f; }, "rpmRatio", 0.25},
        {"NaN rpm counts as absent", [](TelemetryFrame& f) { f.rpm = FLOAT_NAN; f.max_rpm = 8000.0f; }, "rpmRatio",
         0.0},
        {"infinite rpm counts as absent", [](TelemetryFrame& f) { f.rpm = FLOAT_INF; f.max_rpm = 8000.0f; },
         "rpmRatio", 0.0},
        {"NaN max rpm counts as absent", [](TelemetryFrame& f) { f.max_rpm = FLOAT_NAN; }, "maxRpm", 1.0},
        {"infinite max rpm counts as absent", [](TelemetryFrame& f) { f.max_rpm = FLOAT_INF; }, "maxRpm", 1.0},
        {"half throttle", [](TelemetryFrame& f) { f.throttle = 127.5f; }, "throttle", 0.5},
        {"throttle over the byte", [](TelemetryFrame& f) { f.throttle = 400.0f; }, "throttle", 1.0},
        {"absent throttle", [](TelemetryFrame&) {}, "throttle", 0.0},
        {"negative torque by magnitude", [](TelemetryFrame& f) { f.torque = -450.0f; }, "torque", 0.5},
        {"torque over full", [](TelemetryFrame& f) { f.torque = 1800.0f; }, "torque", 1.0},
        {"NaN torque", [](TelemetryFrame& f) { f.torque = FLOAT_NAN; }, "torque", 0.0},
        {"absent performance index", [](TelemetryFrame&) {}, "pi", 700.0},
        {"performance index", [](TelemetryFrame& f) { f.car_performance_index = 812; }, "pi", 812.0},
    };
    for (const FrameValueCase& c : cases) {
        HapticEngineHarness harness;
        // Other effects react to the same throttle and rpm; keep only the bite.
        harness.enable_only({GEAR_SHIFT_CORE, GEAR_SHIFT_HIGH_HZ, GEAR_SHIFT_PARTICLES});
        FrameSequence seq;
        // The edit comes first and stays in the template, so both frames carry the same values and
        // the gear is the one thing that changes between them.
        seq.edit(c.set).with_gear(2).frames(1).with_gear(3).frames(1);

        const HapticFrameResult shift = harness.run(seq).back();

        ASSERT_EQ(shift.payloads.size(), 1u) << c.what;
        EXPECT_DOUBLE_EQ(param_number(shift.payloads[0], c.key), c.expected) << c.what;
    }
}

// The engine's stored state is read directly here, since the remembered rpm is checked across
// frames that send no shift.
TEST(GearShiftBite, RemembersTheRpmWithEveryUsableGearOnly)
{
    HapticEngineHarness harness;
    harness.run(FrameSequence().with_gear(2).with(&TelemetryFrame::rpm, 4000).frames(1));
    EXPECT_EQ(harness.engine.gear_shift.previous_rpm, 4000.0);

    // The transient gear must leave both memories alone: 7000 rpm is not taken over, and the gear
    // stays 2.
    harness.step(FrameSequence().with_gear(11).with(&TelemetryFrame::rpm, 7000).current());
    EXPECT_EQ(harness.engine.gear_shift.previous_rpm, 4000.0);
    EXPECT_EQ(harness.engine.gear_shift.previous_gear, 2);

    // The gear is unchanged, yet the rpm is stored again, because each usable gear updates it and
    // not just a shift. The negative reading is stored as 0.
    harness.step(FrameSequence().with_gear(2).with(&TelemetryFrame::rpm, -50).current());
    EXPECT_EQ(harness.engine.gear_shift.previous_rpm, 0.0);
}

// `details` belong to the one layer named by `layer`. `expected` may also name parameters of
// another layer, to show that those keep their defaults.
struct LayerDetailCase {
    const char* what;
    std::string_view layer;
    DetailsMap details;
    std::vector<Gear> gears;
    std::vector<std::pair<const char*, double>> expected;
};

TEST(GearShiftBite, EachLayerIsShapedByItsOwnDetails)
{
    // Balance 10 puts an upshift fully on the right, and a downshift swaps the sides. For the
    // shape details, punch 12 is clamped to 10, the text "8" is read as 8, and the toggle is no
    // number, so tail falls back to 5. The core punch stays at 5 because the details were given to
    // the particles. A stored volume of 2 loses to the layer's strength of 9.
    const LayerDetailCase cases[] = {
        {"balance right on an upshift", GEAR_SHIFT_CORE, {{"balance", std::int64_t{10}}}, {2, 3},
         {{"coreLeft", 0.0}, {"coreRight", 1.0}, {"highHzLeft", 0.5}, {"highHzRight", 0.5}}},
        {"balance mirrored on a downshift", GEAR_SHIFT_CORE, {{"balance", std::int64_t{10}}}, {3, 2},
         {{"coreLeft", 1.0}, {"coreRight", 0.0}}},
        {"unreadable balance falls back to centre", GEAR_SHIFT_HIGH_HZ, {{"balance", std::string("wide")}}, {2, 3},
         {{"highHzLeft", 0.5}, {"highHzRight", 0.5}}},
        {"shape details of one layer", GEAR_SHIFT_PARTICLES,
         {{"punch", std::int64_t{12}}, {"length", 2.5}, {"tail", true}, {"tone", std::string("8")}}, {2, 3},
         {{"particlesPunch", 10.0}, {"particlesLength", 2.5}, {"particlesTail", 5.0}, {"particlesTone", 8.0},
          {"corePunch", 5.0}}},
        {"a stored volume gives way to the strength", GEAR_SHIFT_CORE, {{"volume", std::int64_t{2}}}, {2, 3},
         {{"coreVolume", 9.0}}},
    };
    for (const LayerDetailCase& c : cases) {
        HapticEngineHarness harness;
        // The whole map is replaced, so a detail the case does not list is absent and takes its
        // default.
        harness.effect(c.layer).details = c.details;

        const HapticFrameResult shift = harness.run(gear_frames(c.gears)).back();

        ASSERT_EQ(shift.payloads.size(), 1u) << c.what;
        for (const auto& [key, expected] : c.expected) {
            EXPECT_DOUBLE_EQ(param_number(shift.payloads[0], key), expected) << c.what << ": " << key;
        }
    }
}

TEST(GearShiftBite, HostileFramesAndDetailsNeverCrashOrSendNonFiniteText)
{
    const std::function<void(TelemetryFrame&)> hostile_frames[] = {
        [](TelemetryFrame& f) {
            f.rpm = FLOAT_NAN;
            f.max_rpm = FLOAT_NAN;
            f.torque = FLOAT_NAN;
            f.throttle = FLOAT_NAN;
        },
        [](TelemetryFrame& f) {
            f.rpm = FLOAT_INF;
            f.max_rpm = FLOAT_INF;
            f.torque = -FLOAT_INF;
            f.throttle = FLOAT_INF;
        },
        [](TelemetryFrame& f) { f.rpm = 3e38f; f.max_rpm = -3e38f; f.car_performance_index = INT_MIN64; },
        [](TelemetryFrame& f) { f.rpm = -FLOAT_INF; f.max_rpm = 1e-30f; f.car_performance_index = INT_MAX64; },
        [](TelemetryFrame& f) {
            // Everything is cleared, the race flag included. Setting `parsed` again keeps the
            // frame on the normal path, because an absent race flag counts as racing and an
            // unparsed frame would just release the effects.
            f = TelemetryFrame{};
            f.parsed = true;
        },
    };
    const DetailsMap hostile_details{
        {"balance", std::numeric_limits<double>::quiet_NaN()}, {"punch", std::numeric_limits<double>::infinity()},
        {"length", std::string("nan")}, {"tail", std::string("-inf")}, {"tone", false},
        {"volume", std::string("loud")},
    };
    // Both runs fire shifts, so the bad values reach the event: the first on frames 1 and 3, the
    // second on frames 1, 2 and 4.
    const std::vector<Gear> gear_runs[] = {{2, 3, 11, 2}, {0, 12, INT_MAX64, -1, 1}};
    for (const auto& hostile_frame : hostile_frames) {
        for (const std::vector<Gear>& gears : gear_runs) {
            HapticEngineHarness harness;
            for (const std::string_view layer : {GEAR_SHIFT_CORE, GEAR_SHIFT_HIGH_HZ, GEAR_SHIFT_PARTICLES}) {
                harness.effect(layer).details = hostile_details;
            }
            FrameSequence seq;
            seq.edit(hostile_frame);
            for (const Gear& gear : gears) {
                // The optional is assigned as a whole through edit(), after the hostile change, so
                // a frame that was cleared completely still gets its gear.
                seq.edit([gear](TelemetryFrame& f) { f.gear = gear; }).frames(1);
            }

            for (const HapticFrameResult& result : harness.run(seq)) {
                EXPECT_FALSE(any_non_finite_text(result.payloads));
                EXPECT_FALSE(any_non_finite_text(result.source_payloads));
                for (const auto& [name, spec] : result.specs) {
                    // Specs hold numbers and not text, so the text search above cannot cover them
                    // and each field is tested on its own.
                    EXPECT_TRUE(std::isfinite(spec.level) && std::isfinite(spec.left) && std::isfinite(spec.right) &&
                                std::isfinite(spec.frequency))
                        << name;
                }
            }
        }
    }
}

}  // namespace
}  // namespace orv::test
