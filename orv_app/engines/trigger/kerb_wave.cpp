#include "engines/trigger/kerb_wave.h"

#include "common/numeric.h"
#include "engines/event_param_reading.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_effect_names.h"
#include "output/event_builders.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace orv {

namespace {

constexpr IntegerDetail LOW_AMPLITUDE{"kerb_l_low_amp", 2, 1, 8};
constexpr IntegerDetail HIGH_AMPLITUDE{"kerb_l_high_amp", 5, 1, 8};
// Older presets store the frequencies per trigger; the left trigger's keys
// are the fallbacks of the shared ones.
constexpr IntegerDetail LEGACY_LOW_FREQUENCY{"kerb_l_low_hz", 24, 1, 180};
constexpr IntegerDetail LEGACY_HIGH_FREQUENCY{"kerb_l_high_hz", 70, 1, 180};
constexpr IntegerDetail KERB_START_PERCENT{"kerb_l_start_percent", 0, 0, 100};
constexpr std::int64_t FREQUENCY_MIN = 1;
constexpr std::int64_t FREQUENCY_MAX = 180;
constexpr std::int64_t AMPLITUDE_MAX = 8;
constexpr std::int64_t START_ZONE_MAX = 9;

// The buzz grows from its low to its high values over this speed band. It is
// the trigger's own and does not follow the haptic kerb details.
constexpr double LOW_SPEED_KMH = 5.0;
constexpr double HIGH_SPEED_KMH = 330.0;

// What one buzz plays; both triggers share the values.
struct KerbBuzz {
    bool left = false;
    bool right = false;
    std::int64_t amplitude = 0;
    std::int64_t frequency = 0;
    std::int64_t start_zone = 0;
};

std::int64_t value_at_speed(std::int64_t low, std::int64_t high, double speed_kmh)
{
    if (low > high) {
        std::swap(low, high);
    }
    const double mix = smoothstep(LOW_SPEED_KMH, HIGH_SPEED_KMH, speed_kmh);
    return round_half_even_to_int(static_cast<double>(low) + static_cast<double>(high - low) * mix);
}

std::int64_t shared_frequency_detail(const DetailsMap* details, std::string_view key, const IntegerDetail& legacy)
{
    const IntegerDetail shared{key, read_integer_detail(details, legacy), FREQUENCY_MIN, FREQUENCY_MAX};
    return read_integer_detail(details, shared);
}

std::int64_t start_zone(const DetailsMap* details)
{
    const double percent = static_cast<double>(read_integer_detail(details, KERB_START_PERCENT));
    return std::clamp<std::int64_t>(round_half_even_to_int(percent / 100.0 * 9.0), 0, START_ZONE_MAX);
}

std::int64_t amplitude_at_speed(const DetailsMap* details, double speed_kmh)
{
    const std::int64_t amplitude = value_at_speed(
        read_integer_detail(details, LOW_AMPLITUDE), read_integer_detail(details, HIGH_AMPLITUDE), speed_kmh);
    return std::clamp<std::int64_t>(amplitude, 0, AMPLITUDE_MAX);
}

std::int64_t frequency_at_speed(const DetailsMap* details, double speed_kmh)
{
    return value_at_speed(shared_frequency_detail(details, "kerb_low_hz", LEGACY_LOW_FREQUENCY),
        shared_frequency_detail(details, "kerb_high_hz", LEGACY_HIGH_FREQUENCY), speed_kmh);
}

// The higher of the two front wheels' kerb levels; the end of contact comes
// as a payload with both at 0.
double kerb_level(const OutputEventPayload& source)
{
    return std::max({0.0, event_param_number_or(source, "fl", 0.0), event_param_number_or(source, "fr", 0.0)});
}

// The buzz for a kerb source payload, with the sides the settings allow on.
KerbBuzz kerb_buzz(const TriggerFrameContext& context, const OutputEventPayload& source)
{
    const DetailsMap* details = context.details(KERB_WAVE);
    const bool kerb_on = context.enabled(KERB_WAVE) && kerb_level(source) > 0.0;
    const double speed = std::max(0.0, event_param_number_or(source, "speed", 0.0));
    const std::int64_t amplitude = amplitude_at_speed(details, speed);
    // A side without amplitude plays nothing.
    return {
        .left = kerb_on && amplitude > 0 && read_boolean_detail(details, "kerb_l_enabled", true),
        .right = kerb_on && amplitude > 0 && read_boolean_detail(details, "kerb_r_enabled", true),
        .amplitude = amplitude,
        .frequency = frequency_at_speed(details, speed),
        .start_zone = start_zone(details),
    };
}

OutputEventPayload kerb_buzz_event(const KerbBuzz& buzz, const WallClock& wall_clock)
{
    const auto played = [](bool on, std::int64_t value) { return on ? value : std::int64_t{0}; };
    return trigger_event("TRIGGER_KERB_BUZZ",
        {
            {"left", std::int64_t{buzz.left ? 1 : 0}},
            {"right", std::int64_t{buzz.right ? 1 : 0}},
            {"leftAmp", played(buzz.left, buzz.amplitude)},
            {"leftFreq", played(buzz.left, buzz.frequency)},
            {"leftStartZone", buzz.start_zone},
            {"rightAmp", played(buzz.right, buzz.amplitude)},
            {"rightFreq", played(buzz.right, buzz.frequency)},
            {"rightStartZone", buzz.start_zone},
        },
        wall_clock);
}

}  // namespace

// While a side is on every kerb payload refreshes the buzz (the output server
// lets a buzz lapse on its own); the first payload with no side on sends one
// buzz with both sides off, then nothing until the next kerb.
std::optional<OutputEventPayload> kerb_wave_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source, bool& kerb_wave_active)
{
    const KerbBuzz buzz = kerb_buzz(context, source);
    if (!buzz.left && !buzz.right && !kerb_wave_active) {
        return std::nullopt;
    }
    kerb_wave_active = buzz.left || buzz.right;
    return kerb_buzz_event(buzz, context.wall_clock);
}

void append_kerb_wave_release(bool& kerb_wave_active, const WallClock& wall_clock, TriggerFrameOutput& out)
{
    if (!kerb_wave_active) {
        return;
    }
    kerb_wave_active = false;
    out.events.push_back(kerb_buzz_event({}, wall_clock));
}

}  // namespace orv
