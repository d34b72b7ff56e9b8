/*
 * Rebuilds drift readings from the last telemetry fields, takes the HUD slip angle and multiplies
 * it by 20, so 0.5 becomes 10.
 */
#include "state/body_slip_angle.h"

#include "engines/drift/drift_signals.h"
#include "state/hud_readings.h"

namespace orv {

namespace {

constexpr double SLIP_ANGLE_TO_DEGREES = 20.0;

}  // namespace

double hud_slip_angle_value(const TelemetryLastFields& last)
{
    return hud_slip_angle(hud_drift_readings(last));
}

double hud_slip_angle_degrees(const TelemetryLastFields& last)
{
    return hud_slip_angle_value(last) * SLIP_ANGLE_TO_DEGREES;
}

}  // namespace orv
