/*
 * Reads optional telemetry fields through the shared frame_number, so callers get a plain number
 * even from an empty field.
 */
#include "engines/trigger/trigger_frame_readings.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_engine_helpers.h"

#include <cmath>

namespace orv {

namespace {


}  // namespace

double pedal_percent(const std::optional<float>& pedal_byte)
{
    // The clamp keeps an out-of-range pedal reading within 0 to 100.
    return clamp_finite(frame_number(pedal_byte) / PEDAL_BYTE_MAX * 100.0, 0.0, 100.0);
}

double frame_value(const std::optional<float>& field)
{
    return frame_number(field);
}

double frame_magnitude(const std::optional<float>& field)
{
    return std::abs(frame_number(field));
}

}  // namespace orv
