#include "engines/haptic/gear_shift_bite.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv {

namespace {

constexpr double FULL_TORQUE_NM = 900.0;
constexpr double DEFAULT_PERFORMANCE_INDEX = 700.0;

// Reverse (0) counts; the transient gear between two gears does not, so it
// neither fires nor replaces the gear remembered before it.
std::optional<std::int64_t> usable_gear(const TelemetryFrame& frame)
{
    if (!frame.gear || *frame.gear < 0 || *frame.gear == TRANSIENT_GEAR_VALUE) {
        return std::nullopt;
    }
    return frame.gear;
}

double frame_rpm(const TelemetryFrame& frame)
{
    return std::max(0.0, frame_number(frame.rpm));
}

// A missing or zero maximum would divide by nothing; 1 keeps the ratio finite
// and the builder clamps it to 1.
double frame_max_rpm(const TelemetryFrame& frame)
{
    const double max_rpm = frame_number(frame.max_rpm);
    return std::max(1.0, max_rpm == 0.0 ? 1.0 : max_rpm);
}

double performance_index(const TelemetryFrame& frame)
{
    return frame.car_performance_index ? static_cast<double>(*frame.car_performance_index)
                                       : DEFAULT_PERFORMANCE_INDEX;
}

bool any_layer_enabled(const HapticEffectContext& context)
{
    return effect_enabled(context.effect(GEAR_SHIFT_CORE)) || effect_enabled(context.effect(GEAR_SHIFT_HIGH_HZ)) ||
           effect_enabled(context.effect(GEAR_SHIFT_PARTICLES));
}

// Shifts are rare, so copying the three layers' details here costs nothing
// per frame.
OutputEventPayload bite_event(const HapticEffectContext& context, std::int64_t direction)
{
    const TelemetryFrame& frame = context.frame;
    const double max_rpm = frame_max_rpm(frame);
    const DetailsMap core = layer_details_with_volume(context.effect(GEAR_SHIFT_CORE));
    const DetailsMap high_hz = layer_details_with_volume(context.effect(GEAR_SHIFT_HIGH_HZ));
    const DetailsMap particles = layer_details_with_volume(context.effect(GEAR_SHIFT_PARTICLES));
    return gear_shift({
        .direction = direction,
        .rpm_ratio = frame_rpm(frame) / max_rpm,
        .throttle = pedal_fraction(frame.throttle),
        .torque = clamp_finite(std::abs(frame_number(frame.torque)) / FULL_TORQUE_NM, 0.0, 1.0),
        .performance_index = performance_index(frame),
        .max_rpm = max_rpm,
        .core = &core,
        .high_hz = &high_hz,
        .particles = &particles,
    });
}

}  // namespace

void append_gear_shift_events(const HapticEffectContext& context, GearShiftState& state, HapticEventSink& out)
{
    const std::optional<std::int64_t> gear = usable_gear(context.frame);
    if (!gear) {
        return;
    }
    const std::optional<std::int64_t> previous_gear = std::exchange(state.previous_gear, gear);
    state.previous_rpm = frame_rpm(context.frame);
    if (!previous_gear || *previous_gear == *gear) {
        return;
    }
    out.record_source(bite_event(context, *gear - *previous_gear), any_layer_enabled(context));
}

}  // namespace orv
