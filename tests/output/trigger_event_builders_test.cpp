/*
 * Checks the exact text that the trigger event builders put on the wire: a message name, then
 * `ts`, then `key=value` fields in a fixed order, joined by `|`. Each test hands a builder an
 * options struct and a manually driven clock, then compares `to_message()` with a literal string,
 * so a renamed, reordered or differently rounded field fails. Together the cases fix the defaults,
 * the optional `start` and `end` fields, rounding and clamping, text cleaning, and the handling of
 * NaN and infinities.
 */
#include "output/trigger_event_builders.h"

#include "output/wire_text_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orv {
namespace {

// Larger than a 32-bit integer can hold, so a timestamp narrowed on its way to the message would
// show. The expected strings repeat it as text and must change with it.
constexpr std::int64_t NOW_MS = 1700000000123;

// The builders take different option types, so each row wraps its call in a lambda with one common
// signature. `builder` is only the label printed when a row fails.
struct TriggerBuilderCase {
    const char* builder;
    std::function<OutputEventPayload(const WallClock&)> build;
    const char* expected;
};

// The gear shift is the one message here whose defaults are not all zero. No `start` or `end`
// field appears, because an unset bound is left out rather than sent as 0.
TEST(TriggerEventBuilders, DefaultsGiveTheFullMessageWithTheTimestampFirst)
{
    const ManualWallClock clock(NOW_MS);
    const TriggerBuilderCase cases[] = {
        {"trigger_brake", [](const WallClock& c) { return trigger_brake({}, c); },
         "TRIGGER_BRAKE|ts=1700000000123|force=0|mode=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0"
         "|vibrateStartZone=0"},
        {"trigger_throttle", [](const WallClock& c) { return trigger_throttle({}, c); },
         "TRIGGER_THROTTLE|ts=1700000000123|force=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0"
         "|vibrateStartZone=0"},
        {"trigger_gear_shift", [](const WallClock& c) { return trigger_gear_shift({}, c); },
         "TRIGGER_GEAR_SHIFT|ts=1700000000123|side=R|strength=70|durationMs=45|dir=0|releaseStrength=0"
         "|releaseMs=45|softness=7"},
        {"trigger_reset", [](const WallClock& c) { return trigger_reset(c); }, "TRIGGER_RESET|ts=1700000000123"},
    };
    for (const TriggerBuilderCase& c : cases) {
        EXPECT_EQ(c.build(clock).to_message(), c.expected) << c.builder;
    }
}

TEST(TriggerEventBuilders, TimestampFollowsTheInjectedClock)
{
    ManualWallClock clock(0);
    EXPECT_EQ(trigger_reset(clock).to_message(), "TRIGGER_RESET|ts=0");
    // The clock is not const here because it is moved between two builds. The second message shows
    // 16, so the time is read anew for each build.
    clock.advance_ms(16);
    EXPECT_EQ(trigger_reset(clock).to_message(), "TRIGGER_RESET|ts=16");
}

TEST(TriggerEventBuilders, BrakeStartAndEndAreOptionalAndOrdered)
{
    const ManualWallClock clock(5);
    const std::string prefix = "TRIGGER_BRAKE|ts=5|force=90|mode=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0"
                               "|vibrateStartZone=0";
    struct Case {
        std::optional<double> start;
        std::optional<double> end;
        const char* tail;
    };
    // Bounds are clamped to 0..255, rounded and put in ascending order, while a lone bound keeps
    // its own name. So 200 and 100 swap, 300 and 280 both become 255, and 120.5 and 119.5 both
    // round to the even 120.
    const Case cases[] = {
        {std::nullopt, std::nullopt, ""},
        {200.0, 100.0, "|start=100|end=200"},
        {100.0, 200.0, "|start=100|end=200"},
        {50.0, std::nullopt, "|start=50"},
        {std::nullopt, 30.0, "|end=30"},
        {300.0, 280.0, "|start=255|end=255"},
        {-4.0, 600.0, "|start=0|end=255"},
        {120.5, 119.5, "|start=120|end=120"},
    };
    for (const Case& c : cases) {
        const OutputEventPayload payload = trigger_brake({.force = 90.0, .start = c.start, .end = c.end}, clock);
        EXPECT_EQ(payload.to_message(), prefix + c.tail);
    }
}

TEST(TriggerEventBuilders, ValuesAreRoundedHalfToEvenAndClamped)
{
    const ManualWallClock clock(1);
    const TriggerBuilderCase cases[] = {
        {"brake",
         [](const WallClock& c) {
             // Ties go to the even neighbour: 254.5 gives 254 and 2.5 gives 2. The upper limits
             // differ by field: pulse 300 stops at 255, amplitude 9 at 8, and start zone 9.5 at 9.
             return trigger_brake({.force = 254.5, .mode = "wall", .pulse = 300.0, .pulse_rate = 2.5,
                                   .vibrate_amp = 9.0, .vibrate_freq = -1.0, .vibrate_start_zone = 9.5},
                                  c);
         },
         "TRIGGER_BRAKE|ts=1|force=254|mode=wall|pulse=255|pulseRate=2|vibrateAmp=8|vibrateFreq=0|vibrateStartZone=9"},
        {"brake numeric mode",
         [](const WallClock& c) { return trigger_brake({.force = 3.5, .mode = 2}, c); },
         "TRIGGER_BRAKE|ts=1|force=4|mode=2|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0|vibrateStartZone=0"},
        {"throttle",
         [](const WallClock& c) {
             return trigger_throttle({.force = 128.4, .pulse = 12.0, .pulse_rate = 33.0, .vibrate_amp = 4.0,
                                      .vibrate_freq = 40.0, .vibrate_start_zone = 3.0, .start = 124.0},
                                     c);
         },
         "TRIGGER_THROTTLE|ts=1|force=128|pulse=12|pulseRate=33|vibrateAmp=4|vibrateFreq=40|vibrateStartZone=3"
         "|start=124"},
        {"gear shift",
         [](const WallClock& c) {
             // The side text is trimmed and its `|` becomes `/`, since a raw `|` would split the
             // field in two. The limits are not all zero-based: a duration of 10 is raised to 20,
             // a release of 500 is cut to 120, and direction -4 becomes -1.
             return trigger_gear_shift({.side = " left|x ", .strength = 120.0, .duration_ms = 10.0, .direction = -4,
                                        .release_strength = 50.5, .release_ms = 500.0, .softness = -2.0,
                                        .start = 256.0},
                                       c);
         },
         "TRIGGER_GEAR_SHIFT|ts=1|side=left/x|strength=100|durationMs=20|dir=-1|releaseStrength=50|releaseMs=120"
         "|softness=0|start=255"},
        {"gear shift numeric side",
         [](const WallClock& c) { return trigger_gear_shift({.side = 2, .direction = 1}, c); },
         "TRIGGER_GEAR_SHIFT|ts=1|side=2|strength=70|durationMs=45|dir=1|releaseStrength=0|releaseMs=45|softness=7"},
    };
    for (const TriggerBuilderCase& c : cases) {
        EXPECT_EQ(c.build(clock).to_message(), c.expected) << c.builder;
    }
}

TEST(TriggerEventBuilders, NonFiniteInputsTakeTheBottomOfTheirRange)
{
    const ManualWallClock clock(7);
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, so an ordinary clamp would let it through. A NaN bound
    // still counts as set: `start=0` and `end=0` are sent, not omitted.
    const OutputEventPayload nan_brake = trigger_brake(
        {.force = nan, .pulse = nan, .pulse_rate = nan, .vibrate_amp = nan, .vibrate_freq = nan,
         .vibrate_start_zone = nan, .start = nan, .end = nan},
        clock);
    EXPECT_EQ(nan_brake.to_message(),
              "TRIGGER_BRAKE|ts=7|force=0|mode=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0|vibrateStartZone=0"
              "|start=0|end=0");

    // These rows fill the options by position, so adding or moving a field in an options struct
    // changes which field receives `x`.
    for (const double x : {nan, inf, -inf}) {
        const std::vector<OutputEventPayload> payloads = {
            trigger_brake({x, std::int64_t{0}, x, x, x, x, x, x, x}, clock),
            trigger_throttle({x, x, x, x, x, x, x}, clock),
            trigger_gear_shift({"R", x, x, 0, x, x, x, x}, clock),
        };
        for (const OutputEventPayload& payload : payloads) {
            EXPECT_FALSE(test::has_non_finite_text(payload.to_message())) << payload.to_message();
        }
    }
    // Infinities clamp like other out-of-range numbers, unlike NaN: positive infinity gives the
    // top value 255, negative infinity gives 0.
    EXPECT_EQ(trigger_throttle({.force = inf, .start = -inf}, clock).to_message(),
              "TRIGGER_THROTTLE|ts=7|force=255|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0|vibrateStartZone=0"
              "|start=0");
}

}  // namespace
}  // namespace orv
