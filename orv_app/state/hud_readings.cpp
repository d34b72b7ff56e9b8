#include "state/hud_readings.h"

#include <cmath>

namespace orv {

namespace {

// The last fields back as a frame, so the drift detector's own reader applies
// unchanged.
TelemetryFrame frame_from_last_fields(const TelemetryLastFields& last)
{
    TelemetryFrame frame;
#define ORV_RESTORE_FRAME_FIELD(type, name) frame.name = last.last_##name;
    ORV_TELEMETRY_LAST_FIELDS(ORV_RESTORE_FRAME_FIELD)
#undef ORV_RESTORE_FRAME_FIELD
    return frame;
}

}  // namespace

DriftFrameReadings hud_drift_readings(const TelemetryLastFields& last)
{
    return read_drift_frame(frame_from_last_fields(last));
}

double hud_number(const std::optional<float>& field)
{
    return field && std::isfinite(*field) ? static_cast<double>(*field) : 0.0;
}

std::int64_t hud_integer(const std::optional<std::int64_t>& field, std::int64_t absent_value)
{
    return field.value_or(absent_value);
}

}  // namespace orv
