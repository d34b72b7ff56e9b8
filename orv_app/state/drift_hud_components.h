#pragma once

#include "state/drift_hud_state.h"
#include "state/telemetry_last_fields.h"

namespace orv {

// Updates the Drift HUD's oversteer component and its five components
// ("over", "angle", "drive", "wheel", "grip") from one parsed race frame, with
// the drift detector's measures. Below 18 km/h all read 0.
void update_drift_hud_components(DriftHudState& drift_hud, const TelemetryLastFields& last);

// Per recorded frame: the components for a parsed frame with race-on, else a
// reset of the whole drift HUD state.
void record_drift_hud_frame(DriftHudState& drift_hud, const TelemetryLastFields& last, bool parsed);

}  // namespace orv
