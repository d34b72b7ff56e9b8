/*
 * Builds the footer text of one frame, testing each number against its display range before
 * formatting it, so one bad value leaves the others readable.
 */
#include "state/telemetry_frame_summary.h"

#include "common/numeric.h"
#include "state/telemetry_display_ranges.h"
#include "state/telemetry_item_values.h"

namespace orv {

namespace {

std::string summary_speed_text(double speed_kmh)
{
    return SPEED_KMH_RANGE.contains(speed_kmh) ? format_fixed(speed_kmh, 1) : "--";
}

std::string summary_whole_text(double value, DisplayRange range)
{
    // The range test must come first: it also rejects NaN and the infinities, which have no
    // integer to round to.
    return range.contains(value) ? std::to_string(round_half_even_to_int(value)) : "--";
}

}  // namespace

std::string telemetry_frame_summary(const TelemetryFrame& frame)
{
    if (!frame.parsed) {
        return frame.source_note;
    }
    return "speed=" + summary_speed_text(frame.speed.value_or(0.0F)) + " km/h, rpm="
        + summary_whole_text(frame.rpm.value_or(0.0F), ENGINE_RPM_RANGE) + "/"
        + summary_whole_text(frame.max_rpm.value_or(0.0F), ENGINE_RPM_RANGE)
        + ", gear=" + summary_whole_text(static_cast<double>(frame.gear.value_or(0)), GEAR_RANGE);
}

}  // namespace orv
