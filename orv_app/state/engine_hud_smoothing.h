#pragma once

namespace orv {

class TelemetryState;

// The Engine HUD's power and boost, eased per car ordinal (0 when the car is
// unknown) so the needles do not jitter; each car keeps its own last value for
// the whole run. A jump beyond the limit (a car change, a respawn) is shown at
// once. A non-finite reading is ignored and the last value returned (0 when
// none). Advances the car's smoothing on every call.
double smoothed_engine_hud_power(TelemetryState& state, double watts);
double smoothed_engine_hud_boost(TelemetryState& state, double psi);

}  // namespace orv
