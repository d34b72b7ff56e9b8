#pragma once

namespace orv {

// m/s² per g: the telemetry's accelerations are in m/s², the screens and the
// effects speak of g.
inline constexpr double STANDARD_GRAVITY = 9.80665;

// A pedal's telemetry byte at full press.
inline constexpr double PEDAL_BYTE_MAX = 255.0;

}  // namespace orv
