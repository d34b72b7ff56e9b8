// The trigger engine's frame loop and the rules every trigger effect shares:
// detail reading, pulse styles, time steps, hysteresis, gains, soft onset,
// pulse merging and debug specs.

#include "engines/event_lookup.h"
#include "engines/event_param_reading.h"
#include "engines/trigger/trigger_debug_specs.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_force_rules.h"
#include "engines/trigger/trigger_pulse_output.h"
#include "engines/trigger/trigger_pulse_style.h"
#include "engines/trigger_test_support.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace orv {
namespace {

using test::braking_frame;
using test::INF;
using test::NaN;
using test::TriggerEngineHarness;

// Fallback 70, limits 0 and 100. The fallback lies well inside the range, so a row that expects 70
// can't be mistaken for one that was clamped to 0 or 100.
constexpr IntegerDetail PERCENT{"force_percent", 70, 0, 100};

// ---- detail reading -------------------------------------------------------

struct IntegerDetailCase {
    const char* label;
    // No value means the key is left out of the map altogether. That is a different case from a
    // null map, which is checked after the loop.
    std::optional<DetailValue> stored;
    std::int64_t expected;
};

// Two kinds of bad input are kept apart. A value that is no finite number, such as NaN, infinity,
// a toggle or unreadable text, gives the fallback 70, while a finite number outside the range
// moves to the nearer limit. So infinity reads as 70 but 1e300 reads as 100. As 1e300 doesn't fit
// in a 64-bit integer, the limit has to be applied before the conversion. Halves go to the even
// neighbour: 2.5 gives 2, 3.5 gives 4 and the text "42.5" gives 42.
TEST(TriggerDetailReading, IntegerDetailRoundsHalfToEvenClampsAndFallsBack)
{
    const std::vector<IntegerDetailCase> cases = {
        {"absent", std::nullopt, 70},
        {"integer", DetailValue{std::int64_t{55}}, 55},
        {"half rounds down to even", DetailValue{2.5}, 2},
        {"half rounds up to even", DetailValue{3.5}, 4},
        {"numeric text", DetailValue{std::string(" 55 ")}, 55},
        {"decimal text", DetailValue{std::string("42.5")}, 42},
        {"text that is no number", DetailValue{std::string("abc")}, 70},
        {"empty text", DetailValue{std::string()}, 70},
        {"toggle", DetailValue{true}, 70},
        {"NaN", DetailValue{NaN}, 70},
        {"infinity", DetailValue{INF}, 70},
        {"infinity as text", DetailValue{std::string("inf")}, 70},
        {"above range", DetailValue{std::int64_t{400}}, 100},
        {"below range", DetailValue{-3.0}, 0},
        {"huge", DetailValue{1e300}, 100},
    };
    for (const IntegerDetailCase& entry : cases) {
        DetailsMap details;
        if (entry.stored) {
            details.insert_or_assign("force_percent", *entry.stored);
        }
        EXPECT_EQ(read_integer_detail(&details, PERCENT), entry.expected) << entry.label;
    }
    EXPECT_EQ(read_integer_detail(nullptr, PERCENT), 70) << "missing effect";
    // The fallback 500 lies above the maximum, so 100 comes back. A caller gets a value within the
    // limits even when the detail's own default is out of range.
    EXPECT_EQ(read_integer_detail(nullptr, {"k", 500, 0, 100}), 100) << "the fallback is clamped too";
}

TEST(TriggerDetailReading, DecimalDetailKeepsFractionsAndClamps)
{
    constexpr DecimalDetail threshold{"slip_threshold", 1.6, 0.1, 5.0};
    const std::vector<std::pair<DetailValue, double>> cases = {
        {DetailValue{2.35}, 2.35},
        {DetailValue{std::string("0.75")}, 0.75},
        {DetailValue{std::int64_t{9}}, 5.0},
        {DetailValue{0.0}, 0.1},
        {DetailValue{NaN}, 1.6},
        {DetailValue{-INF}, 1.6},
        {DetailValue{false}, 1.6},
    };
    for (const auto& [stored, expected] : cases) {
        DetailsMap details{{"slip_threshold", stored}};
        EXPECT_DOUBLE_EQ(read_decimal_detail(&details, threshold), expected) << detail_value_text(stored);
    }
}

// Text is trimmed and compared without regard to case, and a word that isn't a switch word reads
// as false instead of giving the fallback. Numbers follow a different rule from text: the number
// -2.5 is true because it isn't zero, while the text "2" is false.
TEST(TriggerDetailReading, BooleanDetailFollowsTheSwitchWords)
{
    const std::vector<std::pair<DetailValue, bool>> cases = {
        {DetailValue{std::string("yes")}, true},
        {DetailValue{std::string(" ON ")}, true},
        {DetailValue{std::string("1")}, true},
        {DetailValue{std::string("True")}, true},
        {DetailValue{std::string("false")}, false},
        {DetailValue{std::string("maybe")}, false},
        {DetailValue{std::string("")}, false},
        {DetailValue{std::string("2")}, false},
        {DetailValue{true}, true},
        {DetailValue{false}, false},
        {DetailValue{std::int64_t{1}}, true},
        {DetailValue{std::int64_t{0}}, false},
        {DetailValue{0.0}, false},
        {DetailValue{-2.5}, true},
    };
    for (const auto& [stored, expected] : cases) {
        // The map holds just this one key, so the value under test is the one thing that can
        // decide the result.
        DetailsMap details{{"slip_pulse_enabled", stored}};
        // The fallback passed in is the opposite of the expected answer. A reading that wrongly
        // fell back would therefore fail on every row, instead of passing by luck.
        EXPECT_EQ(read_boolean_detail(&details, "slip_pulse_enabled", !expected), expected) << detail_value_text(stored);
    }
    DetailsMap nan_details{{"slip_pulse_enabled", DetailValue{NaN}}};
    EXPECT_TRUE(read_boolean_detail(&nan_details, "slip_pulse_enabled", true)) << "NaN carries no value";
    EXPECT_FALSE(read_boolean_detail(nullptr, "slip_pulse_enabled", false));
    EXPECT_TRUE(read_boolean_detail(nullptr, "slip_pulse_enabled", true));
}

// The fallback stands in for an absent key or a null map, not for a value of the wrong type. The
// number 3 stored under a text key gives an empty string, so callers must be ready for empty text
// even when they pass a fallback.
TEST(TriggerDetailReading, TextDetailGivesTheTextTheFallbackOrNothing)
{
    DetailsMap details{{"style", DetailValue{std::string("Strong Pulse")}}, {"number", DetailValue{std::int64_t{3}}}};
    EXPECT_EQ(read_text_detail(&details, "style", "Soft Pulse"), "Strong Pulse");
    EXPECT_EQ(read_text_detail(&details, "absent", "Soft Pulse"), "Soft Pulse");
    EXPECT_EQ(read_text_detail(&details, "number", "Soft Pulse"), "");
    EXPECT_EQ(read_text_detail(nullptr, "style", "Off"), "Off");
}

// ---- pulse styles ---------------------------------------------------------

TEST(TriggerPulseStyleTest, BrakeStylesAreMatchedLoosely)
{
    // Case and outer spaces don't matter, and one underscore or hyphen may stand between the
    // words. Nothing further is forgiven: two spaces inside "strong  pulse" or a leading
    // underscore in "_kick" stop the match. Text that matches nothing, the empty string included,
    // gives the soft pulse.
    const std::vector<std::pair<std::string, TriggerPulseStyle>> cases = {
        {"Soft Pulse", TriggerPulseStyle::SOFT_PULSE},
        {"wave", TriggerPulseStyle::SOFT_PULSE},
        {"", TriggerPulseStyle::SOFT_PULSE},
        {"Strong Pulse", TriggerPulseStyle::STRONG_PULSE},
        {"strong_pulse", TriggerPulseStyle::STRONG_PULSE},
        {" Rumble ", TriggerPulseStyle::STRONG_PULSE},
        {"STRONG", TriggerPulseStyle::STRONG_PULSE},
        {"strong  pulse", TriggerPulseStyle::SOFT_PULSE},
        {"Kick", TriggerPulseStyle::PULSE_KICK},
        {"pulse-kick", TriggerPulseStyle::PULSE_KICK},
        {"Pulse_Kick", TriggerPulseStyle::PULSE_KICK},
        {"_kick", TriggerPulseStyle::SOFT_PULSE},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(brake_slip_pulse_style(text), expected) << '"' << text << '"';
    }
}

// ---- force rules ----------------------------------------------------------

TEST(TriggerForceRules, TimeStepStartsAtZeroAndNeverJumpsMoreThanATenth)
{
    // One state runs through the whole test, so the order of the checks matters: each call
    // measures from the time the call before it stored.
    TriggerForceState state;
    EXPECT_EQ(advance_time_step(state, 10.0), 0.0) << "first use";
    EXPECT_NEAR(advance_time_step(state, 10.0 + 1.0 / 60.0), 1.0 / 60.0, 1e-12);
    // The gap is almost five seconds (15.0 - 10.0167) but counts as exactly 0.1, so a force that
    // rises with time can't leap to its target after a stall.
    EXPECT_EQ(advance_time_step(state, 15.0), 0.1) << "a stalled stream";
    EXPECT_EQ(advance_time_step(state, 14.0), 0.0) << "a clock going back";
    // The stored time follows the clock backwards. Had it stayed at 15.0, steps would remain zero
    // until the clock passed that point again.
    EXPECT_EQ(state.previous_at, 14.0);
    // The NaN is stored as well and wipes out the earlier time. That is why the next call, at
    // 20.0, yields 0 like a first use and not the capped 0.1.
    EXPECT_EQ(advance_time_step(state, NaN), 0.0);
    EXPECT_EQ(advance_time_step(state, 20.0), 0.0) << "a NaN time counts as never";
}

TEST(TriggerForceRules, HysteresisEngagesAtTheStartAndHoldsToTheReleasePoint)
{
    struct Case {
        bool was_active;
        double pedal;
        double start;
        bool active;
        // The release point lies 4 below the start and no lower than 0: a start of 20 gives 16,
        // and a start of 3 gives 0 rather than -1.
        double release_point;
    };
    // Both edges belong to the active side: 20.0 engages and 16.0 still holds. Inside the band the
    // earlier state decides, so a pedal at 17 that wasn't active stays inactive. With a start of 0
    // the effect is active even with the pedal untouched.
    const std::vector<Case> cases = {
        {false, 19.9, 20.0, false, 16.0}, {false, 20.0, 20.0, true, 16.0}, {true, 16.0, 20.0, true, 16.0},
        {true, 15.9, 20.0, false, 16.0},  {false, 17.0, 20.0, false, 16.0}, {false, 0.0, 0.0, true, 0.0},
        {true, 0.0, 3.0, true, 0.0},
    };
    for (const Case& entry : cases) {
        const PedalHysteresis result = pedal_hysteresis(entry.was_active, entry.pedal, entry.start);
        EXPECT_EQ(result.active, entry.active) << entry.was_active << " " << entry.pedal << " " << entry.start;
        EXPECT_EQ(result.release_point, entry.release_point);
    }
}

TEST(TriggerForceRules, GainScalesAForceButNeverSilencesAFadedOne)
{
    // The gain is held to 0..1 and the result to 0..255, so a gain of 2 leaves 178 as it is and a
    // force of 300 gives 255. A positive force with a positive gain yields at least 1: 178 x 0.001
    // is 0.178, which would otherwise round to silence. Zero, negative or NaN on either side gives
    // 0.
    const std::vector<std::tuple<double, double, int>> cases = {
        {178, 1.0, 178}, {178, 0.5, 89}, {1, 0.1, 1},   {178, 0.001, 1}, {178, 0.0, 0}, {0, 0.5, 0},
        {178, 2.0, 178}, {178, -1.0, 0}, {178, NaN, 0}, {300, 1.0, 255}, {NaN, 1.0, 0}, {-20, 1.0, 0},
    };
    for (const auto& [force, gain, expected] : cases) {
        EXPECT_EQ(apply_force_gain(force, gain), expected) << force << " x " << gain;
    }
}

TEST(TriggerForceRules, SmoothingRisesSoftlyAndFallsAtOnce)
{
    // The state carries the last force from call to call, so the climb and the fall after it are
    // one sequence and can't be reordered.
    TriggerForceState state;
    const double frame = 1.0 / 60.0;
    std::vector<int> climb;
    for (int index = 0; index < 6; ++index) {
        climb.push_back(smooth_force(state, 178, frame, 80));
    }
    // Each frame may rise by target x frame time / smoothing time: 178 x 16.67 / 80 is about 37.
    // The fifth step would reach 185 and is cut to the target 178, and the sixth shows that the
    // force then stays there.
    EXPECT_EQ(climb, (std::vector<int>{37, 74, 111, 148, 178, 178}));
    EXPECT_EQ(smooth_force(state, 20, frame, 80), 20) << "falls at once";

    TriggerForceState tiny;
    // The share for one frame is 10 x 16.67 / 300, about 0.56. If such a share were cut to zero, a
    // weak force with a long onset would never start to rise.
    EXPECT_EQ(smooth_force(tiny, 10, frame, 300), 1) << "rises at least one step per frame";

    const std::vector<std::tuple<double, double, double, int>> at_once = {
        {178, 0.0, 80, 178},  // first use
        {178, frame, 0, 178},  // no soft onset
        {999, 0.0, 80, 255},
        {NaN, frame, 80, 0},
        {-5, frame, 80, 0},
    };
    for (const auto& [target, dt, smooth_ms, expected] : at_once) {
        // Every row needs its own state, because a force left over from the row before would
        // change where the rise begins.
        TriggerForceState fresh;
        EXPECT_EQ(smooth_force(fresh, target, dt, smooth_ms), expected) << target << " " << dt << " " << smooth_ms;
    }
}

// ---- pulse rules ----------------------------------------------------------

TEST(TriggerPulseRules, PercentToSoftAmplitude)
{
    // The values fit percent x 8 / 100, rounded, with a floor of 1 from one percent up: 19 gives
    // 1.52 and so 2, 65 gives 5.2 and so 5, and 1 gives 0.08 but is lifted to 1. Below one percent
    // the amplitude is 0. Infinity counts as the maximum here, unlike in detail reading, where it
    // gives the fallback.
    const std::vector<std::pair<double, int>> cases = {
        {0, 0}, {0.9, 0}, {1, 1}, {6.9, 1}, {19, 2}, {65, 5}, {100, 8}, {150, 8}, {-5, 0}, {NaN, 0}, {INF, 8},
    };
    for (const auto& [percent, expected] : cases) {
        EXPECT_EQ(percent_to_soft_amplitude(percent), expected) << percent;
    }
}

TEST(TriggerPulseRules, SoftPulseStartZoneFromAWall)
{
    // The wall is a percentage and the margin is counted in zones of ten percent. Wall 50 lies in
    // zone 5, and a margin of 2 moves the start to zone 3. The zone is cut down, not rounded, so
    // 59.9 is still zone 5, and the result is held to 0..9, so 100 gives 9. A NaN wall gives zone
    // 0, while a NaN margin counts as no margin.
    const std::vector<std::tuple<double, double, int>> cases = {
        {50, 0, 5}, {59.9, 0, 5}, {99, 0, 9}, {100, 0, 9}, {250, 0, 9}, {50, 2, 3},
        {10, 5, 0}, {50, 20, 0}, {-5, 0, 0}, {NaN, 0, 0}, {50, NaN, 5},
    };
    for (const auto& [wall, margin, expected] : cases) {
        EXPECT_EQ(soft_pulse_start_zone(wall, margin), expected) << wall << " - " << margin;
    }
}

TEST(TriggerPulseRules, GainFadesAmplitudesAndDropsOrphanedRates)
{
    const TriggerPulseOutput both{
        .display = 200, .pulse = 80, .pulse_rate = 60, .vibrate_amp = 4, .vibrate_freq = 40, .vibrate_start_zone = 3};
    EXPECT_EQ(apply_pulse_gain(both, 1.0), both);
    // The gain scales strengths but not rates or positions: display, pulse and vibrate_amp are
    // halved, while pulse_rate, vibrate_freq and vibrate_start_zone stay as they are.
    EXPECT_EQ(apply_pulse_gain(both, 0.5), (TriggerPulseOutput{.display = 100, .pulse = 40, .pulse_rate = 60,
                                                               .vibrate_amp = 2, .vibrate_freq = 40,
                                                               .vibrate_start_zone = 3}));
    // Both amplitudes would fall below one (80 x 0.01 = 0.8 and 4 x 0.01 = 0.04) and are kept at
    // 1, so a faint pulse can still be felt.
    EXPECT_EQ(apply_pulse_gain(both, 0.01), (TriggerPulseOutput{.display = 2, .pulse = 1, .pulse_rate = 60,
                                                                .vibrate_amp = 1, .vibrate_freq = 40,
                                                                .vibrate_start_zone = 3}));
    EXPECT_EQ(apply_pulse_gain(both, 0.0), TriggerPulseOutput{});
    EXPECT_EQ(apply_pulse_gain(both, NaN), TriggerPulseOutput{});
    EXPECT_EQ(apply_pulse_gain(both, 3.0), both);
    // A rate, frequency or start zone means nothing without an amplitude. They are cleared even at
    // full gain, so the result equals an empty output and compares as "no pulse".
    const TriggerPulseOutput rate_without_pulse{.pulse_rate = 60, .vibrate_freq = 40, .vibrate_start_zone = 3};
    EXPECT_EQ(apply_pulse_gain(rate_without_pulse, 1.0), TriggerPulseOutput{});
}

// The strong part (pulse with its rate) and the soft part (vibrate_amp with its frequency and
// zone) are chosen separately, and each is taken whole from one winner. Values from two outputs
// are never mixed within a part.
TEST(TriggerPulseRules, MergeTakesTheStrongestOfEachPart)
{
    const TriggerPulseOutput strong{.display = 80, .pulse = 80, .pulse_rate = 70};
    const TriggerPulseOutput weaker_strong{.display = 90, .pulse = 50, .pulse_rate = 20};
    const TriggerPulseOutput soft{.display = 64, .vibrate_amp = 2, .vibrate_freq = 40, .vibrate_start_zone = 5};
    const TriggerPulseOutput tie_soft{.display = 96, .vibrate_amp = 2, .vibrate_freq = 90, .vibrate_start_zone = 1};
    const TriggerPulseOutput display_only{.display = 255};

    EXPECT_EQ(merge_pulse_outputs({}), TriggerPulseOutput{});
    EXPECT_EQ(merge_pulse_outputs({TriggerPulseOutput{}, soft}), soft) << "nothing is chosen over nothing";
    // The display goes with the winning pulse: 80 is expected although the weaker output shows 90.
    // Taking the largest display would report a strength that isn't being played.
    EXPECT_EQ(merge_pulse_outputs({weaker_strong, strong}), strong);
    // Both amplitudes are 2, so the order of the list decides, and the higher display of 96
    // doesn't break the tie. Reordering the outputs passed in can therefore change the result.
    EXPECT_EQ(merge_pulse_outputs({soft, tie_soft}), soft) << "ties keep the earlier output";
    EXPECT_EQ(merge_pulse_outputs({strong, soft}),
              (TriggerPulseOutput{.display = 80, .pulse = 80, .pulse_rate = 70, .vibrate_amp = 2, .vibrate_freq = 40,
                                  .vibrate_start_zone = 5}));
    EXPECT_EQ(merge_pulse_outputs({display_only, soft}), soft) << "a display alone is no pulse";
}

// ---- debug specs ----------------------------------------------------------

TEST(TriggerDebugSpecs, SpecClampsOrdersWallsAndScalesTheZone)
{
    const TriggerPulseOutput pulse{.display = 64, .pulse = 80, .pulse_rate = 70, .vibrate_amp = 2,
                                   .vibrate_freq = 40, .vibrate_start_zone = 5};
    // Force 300 is cut to 255. The wall end points 120 and 30 are limited to 0..100 and then put
    // in order, giving 30 to 100. The strong pulse starts where the wall starts, at 30, and soft
    // zone 5 becomes 50 percent. The time passes through unchanged.
    const TriggerOutputSpec spec = make_trigger_output_spec(300, {.start = 120, .end = 30}, pulse, 12.5);
    EXPECT_EQ(spec, (TriggerOutputSpec{.force = 255, .wall_start = 30, .wall_end = 100, .pulse_amp = 80,
                                       .pulse_rate = 70, .pulse_start = 30, .vibrate_amp = 2, .vibrate_freq = 40,
                                       .vibrate_start = 50, .updated_at = 12.5}));
    // An empty wall gives the full range 0 to 100, a NaN force gives 0, and the negative zone is
    // raised to 0 before it is scaled, so it can't become -30.
    const TriggerOutputSpec defaults = make_trigger_output_spec(NaN, {}, {.vibrate_start_zone = -3}, 0);
    EXPECT_EQ(defaults.force, 0);
    EXPECT_EQ(defaults.wall_start, 0);
    EXPECT_EQ(defaults.wall_end, 100);
    EXPECT_EQ(defaults.vibrate_start, 0);
}

// ---- the frame loop -------------------------------------------------------

TEST(TriggerEngineCore, TriggerInputIsClampedAndSurvivesReset)
{
    TriggerEngineHarness harness;
    // Pedals are held to 0..100, and infinity goes to the nearer limit. Time is treated
    // differently: a negative, NaN or infinite time becomes 0.
    const std::vector<std::tuple<double, double, double, TriggerInputState>> cases = {
        {30, 70, 5, {30, 70, 5}},
        {-5, 150, -1, {0, 100, 0}},
        {NaN, INF, NaN, {0, 100, 0}},
        {-INF, NaN, INF, {0, 0, 0}},
    };
    for (const auto& [left, right, at, expected] : cases) {
        harness.engine.update_trigger_input(left, right, at);
        EXPECT_EQ(harness.engine.trigger_input(), expected) << left << " " << right << " " << at;
    }
    harness.engine.update_trigger_input(40, 60, 3);
    harness.engine.reset();
    EXPECT_EQ(harness.engine.trigger_input(), (TriggerInputState{40, 60, 3}));
}

TEST(TriggerEngineCore, NoEnabledEffectSendsNothing)
{
    TriggerEngineHarness harness;
    harness.enable_only({});
    EXPECT_TRUE(harness.step(braking_frame(50)).empty()) << "all disabled";
    harness.effects = {};
    EXPECT_TRUE(harness.step(braking_frame(50)).empty()) << "an empty map";
}

// A live channel is let go once when the stream pauses, whatever pauses it,
// and the engine starts over.
TEST(TriggerEngineCore, PausedStreamReleasesOnceAndStartsOver)
{
    struct Case {
        const char* label;
        TelemetryFrame paused;
    };
    TelemetryFrame race_off = braking_frame(50);
    race_off.is_race_on = false;
    TelemetryFrame not_parsed = braking_frame(50);
    not_parsed.parsed = false;
    TelemetryFrame not_parsed_race_flag_absent = braking_frame(50);
    // An absent race flag counts as racing, so in the third case below the pause can come from the
    // failed parse alone.
    not_parsed_race_flag_absent.parsed = false;
    not_parsed_race_flag_absent.is_race_on.reset();
    const std::vector<Case> cases = {
        {"race off", race_off}, {"not parsed", not_parsed}, {"not parsed, no race flag", not_parsed_race_flag_absent}};

    for (const Case& entry : cases) {
        TriggerEngineHarness harness;
        harness.enable_only({BRAKE_RESISTANCE});
        ASSERT_EQ(test::brake_force(harness.step(braking_frame(50))), 178) << entry.label;
        // The specs must be filled at this point, or the later check that the pause empties them
        // would prove nothing.
        ASSERT_FALSE(harness.engine.last_trigger_output_specs().empty());

        // Letting go takes a single event with force 0 and no "start" parameter. After it the
        // channel state equals a fresh one, which is why the next paused frame has nothing left to
        // send.
        const std::vector<OutputEventPayload> release = harness.step_after(0.016, entry.paused);
        ASSERT_EQ(test::event_names(release), std::vector<std::string>{"TRIGGER_BRAKE"}) << entry.label;
        EXPECT_EQ(test::brake_force(release), 0) << entry.label;
        EXPECT_FALSE(has_event_param(release.front(), "start")) << entry.label;
        EXPECT_EQ(harness.engine.last_payloads(), release);
        EXPECT_TRUE(harness.engine.last_trigger_output_specs().empty()) << entry.label;
        EXPECT_EQ(harness.engine.brake, BrakeChannelState{}) << entry.label;

        EXPECT_TRUE(harness.step_after(0.016, entry.paused).empty()) << entry.label << ": released once";
        EXPECT_EQ(test::brake_force(harness.step_after(0.016, braking_frame(50))), 178)
            << entry.label << ": a restarted engine takes its first target at once";
    }
}

TEST(TriggerEngineCore, AbsentRaceFlagCountsAsRacing)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    TelemetryFrame frame = braking_frame(50);
    frame.is_race_on.reset();
    EXPECT_EQ(test::brake_force(harness.step(frame)), 178);
}

TEST(TriggerEngineCore, ResetForgetsEverythingButTheTriggerInput)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_RESISTANCE});
    harness.step(braking_frame(50));
    // A reset sends no release event for the live brake channel, unlike a pause. The payloads are
    // empty right after it, and the default frame that follows brings no late release either.
    harness.engine.reset();
    EXPECT_TRUE(harness.engine.last_payloads().empty());
    EXPECT_TRUE(harness.engine.last_trigger_output_specs().empty());
    EXPECT_EQ(harness.engine.brake, BrakeChannelState{});
    EXPECT_EQ(harness.engine.throttle, ThrottleChannelState{});
    EXPECT_FALSE(harness.engine.kerb_wave_active);
    EXPECT_TRUE(harness.step(TelemetryFrame{}).empty()) << "nothing left to release after a reset";
}

TEST(TriggerEngineCore, ReturnedEventsAreTheLastPayloadsAndCarryTheWallClock)
{
    TriggerEngineHarness harness;
    harness.enable_only({BRAKE_PRESSURE});
    harness.wall_clock.set_ms(1'234'567);
    const std::vector<OutputEventPayload>& events =
        harness.engine.process_frame(braking_frame(50), harness.effects, {}, nullptr);
    // The addresses are compared, not the contents: the caller gets a reference to the engine's
    // own list. Anyone who needs the events after the next frame has to copy them first.
    EXPECT_EQ(&events, &harness.engine.last_payloads());
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(test::param_number(events.front(), "ts"), 1'234'567);
}

// The wall clock only stamps the events. Set back during a race (a time sync,
// the user changing the date, even to before 1970) it changes the stamps and
// nothing else: no force, no timing, no event comes or goes.
TEST(TriggerEngineCore, AWallClockSetBackMidRaceChangesOnlyTheStamps)
{
    // Two engines get the same frames and the same time steps and differ in their wall clocks
    // alone, so any other difference in their events comes from reading the wall clock.
    TriggerEngineHarness steady;
    TriggerEngineHarness set_back;
    // In milliseconds since 1970: an hour before a recent moment, the epoch itself, and one day
    // before it, where the stamp is negative.
    const std::int64_t set_back_to[] = {1'700'000'000'000 - 3'600'000, 0, -86'400'000};
    std::size_t events_seen = 0;
    for (int frame = 0; frame < 90; ++frame) {
        // The brake climbs from 0 to 88 over the first 45 frames, then the throttle does the same,
        // so both channels are in use while the clock jumps.
        const TelemetryFrame input =
            frame < 45 ? braking_frame(frame * 2.0) : test::throttle_frame((frame - 45) * 2.0);
        steady.wall_clock.advance_ms(16);
        set_back.wall_clock.advance_ms(16);
        // True at frames 15, 45 and 75, and dividing by 30 turns these into indexes 0, 1 and 2 of
        // set_back_to. Running more than 90 frames would need more entries there.
        if (frame % 30 == 15) {
            set_back.wall_clock.set_ms(set_back_to[frame / 30]);
        }
        const std::vector<OutputEventPayload> expected = steady.step_after(1.0 / 60.0, input);
        const std::vector<OutputEventPayload> actual = set_back.step_after(1.0 / 60.0, input);
        // This has to stop the test on a mismatch, because the loop below uses the same index for
        // both lists.
        ASSERT_EQ(actual.size(), expected.size()) << "frame " << frame;
        for (std::size_t index = 0; index < actual.size(); ++index) {
            // The stamp is first checked against the engine's own clock and then replaced in a
            // copy by the steady one. After that the whole events can be compared, so every
            // parameter but the stamp must match exactly.
            OutputEventPayload restamped = actual[index];
            for (auto& [key, value] : restamped.params) {
                if (key == "ts") {
                    EXPECT_EQ(value, std::to_string(set_back.wall_clock.now_ms())) << "frame " << frame;
                    value = std::to_string(steady.wall_clock.now_ms());
                }
            }
            EXPECT_EQ(restamped, expected[index]) << "frame " << frame;
        }
        events_seen += actual.size();
    }
    // Without events the comparisons above would never run and the test would pass empty.
    EXPECT_GT(events_seen, 0U);
}

}  // namespace
}  // namespace orv
