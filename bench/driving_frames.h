#pragma once

#include "telemetry/telemetry_frame.h"

#include <cstddef>
#include <vector>

namespace orv::bench {

inline constexpr std::size_t FRAME_COUNT = 10000;
inline constexpr double FRAME_PERIOD_SECONDS = 1.0 / 60.0;

// A lap-like drive at 60 Hz in which every effect of both engines has work.
TelemetryFrame driving_frame(std::size_t index);
std::vector<TelemetryFrame> driving_frames(std::size_t count = FRAME_COUNT);

}  // namespace orv::bench
