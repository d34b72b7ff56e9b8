#pragma once

#include "state/app_state.h"

namespace orv::fuzz {

// Takes every reading the telemetry page and the HUD windows take from the
// state after a datagram: each telemetry item's value, display text and
// graph value, each output graph item, and the RPM, engine, G-force, tyre,
// pedal and steer HUD derivations in every unit. The values are dropped;
// what matters is that reading them is defined for any datagram.
void take_hud_readings(AppState& state, double now_seconds);

}  // namespace orv::fuzz
