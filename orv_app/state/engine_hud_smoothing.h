#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// How many cars the Engine HUD remembers: peaks and smoothing of the cars
// seen most recently. A real session sees a handful; a broken or hostile
// sender naming a new car in every datagram would otherwise grow the maps
// without end.
inline constexpr std::size_t ENGINE_HUD_REMEMBERED_CARS = 64;

class TelemetryState;

// The key the Engine HUD files a car under: its ordinal when above 0, else 0
// (the unknown car).
std::int64_t engine_hud_car_key(const TelemetryState& state);

// Notes the current car as the one seen last. Beyond ENGINE_HUD_REMEMBERED_CARS
// the car seen longest ago loses its peaks and its smoothing, so a car that
// comes back after many others starts afresh. Call whenever the car's
// readings are read; a repeat for the same car changes nothing.
void remember_engine_hud_car(TelemetryState& state);

// The Engine HUD's power and boost, eased per car (engine_hud_car_key) so the
// needles do not jitter; each remembered car keeps its own last value. A jump
// beyond the limit (a car change, a respawn) is shown at once. A non-finite
// reading is ignored and the last value returned (0 when none). Advances the car's smoothing on every call.
double smoothed_engine_hud_power(TelemetryState& state, double watts);
double smoothed_engine_hud_boost(TelemetryState& state, double psi);

}  // namespace orv
