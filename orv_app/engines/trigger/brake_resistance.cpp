/*
 * Computes the target of the fixed brake wall: the configured force while slip does not count,
 * otherwise what the shared slip response makes of that force. It keeps no state between frames.
 */
#include "engines/trigger/brake_resistance.h"

#include "common/numeric.h"
#include "engines/trigger/front_slip_level.h"
#include "engines/trigger/trigger_effect_names.h"
#include "engines/trigger/trigger_force_rules.h"
#include "engines/trigger/trigger_frame_readings.h"

namespace orv {

namespace {

constexpr IntegerDetail RESISTANCE_FORCE_PERCENT{"force_percent", 70, 0, 100};
// A resting foot does not brake: below this the wall ignores slip.
constexpr double SLIP_RESPONSE_MIN_PEDAL_PERCENT = 10.0;

bool slip_response_applies(const TriggerFrameContext& context, const DetailsMap* details)
{
    return brake_slip_release_enabled(details)
        && pedal_percent(context.frame.brake) >= SLIP_RESPONSE_MIN_PEDAL_PERCENT
        && frame_value(context.frame.speed) >= BRAKE_SLIP_RESPONSE_MIN_SPEED_KMH;
}

}  // namespace

bool brake_slip_release_enabled(const DetailsMap* details)
{
    // One switch is enough. With only the pulses on, the wall still gives way at the drop level,
    // because apply_slip_response tests that level before the pulse setting.
    return read_boolean_detail(details, "slip_off", false)
        || read_text_detail(details, "slip_response_mode", SLIP_RESPONSE_OFF) != SLIP_RESPONSE_OFF
        || read_boolean_detail(details, "slip_pulse_enabled", false);
}

BrakeWallTarget brake_resistance_target(const TriggerFrameContext& context, const DetailsMap* details)
{
    const double full_force = percent_of_full_force(details, RESISTANCE_FORCE_PERCENT);
    // Returning here skips the drop as well as the pulses, so a pedal below 10 % meets the plain
    // wall however much the tyres slip.
    if (!slip_response_applies(context, details)) {
        return {.force = static_cast<int>(round_half_even_to_int(full_force)), .pulse = {}};
    }
    const double slip_level = front_slip_level(context.frame, read_decimal_detail(details, SLIP_THRESHOLD));
    const auto wall_percent = static_cast<double>(read_integer_detail(details, BRAKE_RESISTANCE_START_PERCENT));
    return rounded_wall_target(apply_slip_response(details, full_force, slip_level, wall_percent, context.now_seconds));
}

}  // namespace orv
