/*
 * Turns the last telemetry fields into the Drift HUD components, or clears the HUD state when the
 * frame is not a parsed race frame. Only the oversteer value depends on earlier frames: it is
 * smoothed from the stored oversteer_component, while the other four are computed afresh.
 */
#include "state/drift_hud_components.h"

#include "common/numeric.h"
#include "engines/drift/drift_signals.h"
#include "engines/drift/drift_smoothing.h"
#include "state/hud_readings.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

void set_components(DriftHudState& drift_hud, double over, double angle, double drive, double wheel, double grip)
{
    drift_hud.oversteer_component = over;
    drift_hud.components.insert_or_assign("over", over);
    drift_hud.components.insert_or_assign("angle", angle);
    drift_hud.components.insert_or_assign("drive", drive);
    drift_hud.components.insert_or_assign("wheel", wheel);
    drift_hud.components.insert_or_assign("grip", grip);
}

}  // namespace

void update_drift_hud_components(DriftHudState& drift_hud, const TelemetryLastFields& last)
{
    const DriftFrameReadings readings = hud_drift_readings(last);
    // Zeroing here also clears the stored oversteer, so smoothing starts again from 0 once the car
    // is faster.
    if (smoothstep(18.0, 55.0, readings.speed_kmh) == 0.0) {
        set_components(drift_hud, 0.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    const OversteerBalance balance = oversteer_balance(readings);
    const double over =
        smooth_oversteer_component(drift_hud.oversteer_component, drift_oversteer_signal(readings, balance));
    const double driven_ratio = driven_slip_ratio(readings);
    const double driven_combined = driven_combined_slip(readings);
    // The larger of the two slip measures decides drive and wheel. The factor 0.8 means combined
    // slip alone lifts wheel to 0.8 at most; reaching 1 takes a driven ratio of 1.55.
    set_components(drift_hud, over,
        smoothstep(0.28, 0.95, std::abs(hud_slip_angle(readings))),
        std::max(smoothstep(1.1, 1.95, driven_ratio), smoothstep(0.7, 1.65, driven_combined)),
        std::max(smoothstep(1.12, 1.55, driven_ratio), smoothstep(0.75, 1.65, driven_combined) * 0.8),
        smoothstep(0.18, 0.65, balance.grip_loss));
}

void record_drift_hud_frame(DriftHudState& drift_hud, const TelemetryLastFields& last, bool parsed)
{
    if (parsed && last.last_is_race_on == true) {
        update_drift_hud_components(drift_hud, last);
    } else {
        drift_hud.reset();
    }
}

}  // namespace orv
