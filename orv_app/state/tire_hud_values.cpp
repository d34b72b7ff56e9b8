/*
 * Derives per-axle slip figures and single-corner tyre temperatures from the last received
 * telemetry fields, using one set of drift readings per slip call.
 */
#include "state/tire_hud_values.h"

#include "engines/drift/drift_signals.h"
#include "state/hud_readings.h"

#include <algorithm>
#include <cmath>

namespace orv {

AxleSlip brake_slip_values(const TelemetryLastFields& last)
{
    const DriftFrameReadings readings = hud_drift_readings(last);
    // The sign is dropped before comparing, so ratios of -0.8 and 0.3 give 0.8; a plain maximum
    // would give 0.3 and miss the locking wheel.
    return {
        .ratio = std::max(std::abs(readings.slip_ratio.front_left), std::abs(readings.slip_ratio.front_right)),
        .combined =
            std::max(std::abs(readings.combined_slip.front_left), std::abs(readings.combined_slip.front_right)),
    };
}

AxleSlip throttle_driven_slip_values(const TelemetryLastFields& last)
{
    const DriftFrameReadings readings = hud_drift_readings(last);
    return {.ratio = driven_slip_ratio(readings), .combined = driven_combined_slip(readings)};
}

double tire_temperature_f(const TelemetryLastFields& last, std::string_view corner)
{
    if (corner == "fl") {
        return hud_number(last.last_tire_temp_fl);
    }
    if (corner == "fr") {
        return hud_number(last.last_tire_temp_fr);
    }
    if (corner == "rl") {
        return hud_number(last.last_tire_temp_rl);
    }
    // The last corner is tested here, so an unknown name ends as 0.0, the same as a reading of
    // zero.
    return corner == "rr" ? hud_number(last.last_tire_temp_rr) : 0.0;
}

}  // namespace orv
