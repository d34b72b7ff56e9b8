#include "engines/trigger/impact_kicks.h"

#include "common/numeric.h"
#include "engines/event_param_reading.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_frame_readings.h"
#include "output/event_builders.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace orv {

namespace {

constexpr IntegerDetail COLLISION_FORCE_PERCENT{"force_percent", 80, 0, 100};
constexpr IntegerDetail TICK_AMPLITUDE{"slip_soft_pulse_amplitude", 2, 1, 8};
constexpr IntegerDetail TICK_FREQUENCY{"slip_soft_pulse_frequency", 40, 1, 180};
constexpr IntegerDetail TICK_START_ZONE{"slip_soft_pulse_start_zone", 0, 0, 9};
// Both one-shots reuse the soft onset key as their length; unlike a force's
// onset it cannot be 0, a kick needs time to be felt.
constexpr IntegerDetail IMPACT_KICK_DURATION_MS{"smooth_start_ms", 80, 40, 300};

// Below these powers an impact is a brush the trigger should not report.
constexpr double COLLISION_MIN_POWER = 0.14;
constexpr double TICK_MIN_POWER = 0.08;

// The share of the full strength an impact's power gives: weak impacts that
// pass the threshold are still felt, none is more than full.
constexpr double COLLISION_MIN_SHARE = 0.2;
constexpr double TICK_MIN_SHARE = 0.15;

double impact_power(const OutputEventPayload& source)
{
    return event_param_number_or(source, "power", 0.0);
}

std::int64_t scaled_by_power(std::int64_t full, double power, double min_share, std::int64_t lo, std::int64_t hi)
{
    const double share = std::clamp(power, min_share, 1.0);
    return std::clamp<std::int64_t>(round_half_even_to_int(static_cast<double>(full) * share), lo, hi);
}

// A negative lateral acceleration pushes the car to the left.
std::string collision_side(const TelemetryFrame& frame)
{
    return frame_value(frame.accel_x) < 0.0 ? "left" : "right";
}

}  // namespace

std::optional<OutputEventPayload> collision_kick_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source)
{
    const double power = impact_power(source);
    if (!context.enabled(COLLISION_KICK) || power < COLLISION_MIN_POWER) {
        return std::nullopt;
    }
    const DetailsMap* details = context.details(COLLISION_KICK);
    const std::int64_t strength =
        scaled_by_power(read_integer_detail(details, COLLISION_FORCE_PERCENT), power, COLLISION_MIN_SHARE, 1, 100);
    return trigger_event("TRIGGER_COLLISION_KICK",
        {
            {"side", collision_side(context.frame)},
            {"strength", strength},
            {"durationMs", read_integer_detail(details, IMPACT_KICK_DURATION_MS)},
        },
        context.wall_clock);
}

std::optional<OutputEventPayload> impact_tick_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source)
{
    const double power = impact_power(source);
    if (!context.enabled(IMPACT_TICK) || power < TICK_MIN_POWER) {
        return std::nullopt;
    }
    const DetailsMap* details = context.details(IMPACT_TICK);
    const std::int64_t amplitude =
        scaled_by_power(read_integer_detail(details, TICK_AMPLITUDE), power, TICK_MIN_SHARE, 1, 8);
    return trigger_event("TRIGGER_IMPACT_TICK",
        {
            {"amp", amplitude},
            {"freq", read_integer_detail(details, TICK_FREQUENCY)},
            {"startZone", read_integer_detail(details, TICK_START_ZONE)},
            {"durationMs", read_integer_detail(details, IMPACT_KICK_DURATION_MS)},
        },
        context.wall_clock);
}

}  // namespace orv
