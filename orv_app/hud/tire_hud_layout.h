#pragma once

#include "state/telemetry_last_fields.h"

#include <QRectF>

#include <array>
#include <optional>

namespace orv {

// One tyre of the Tire HUD: its corner name for `tire_temperature_f`, its
// combined slip reading, and its rounded rectangle in design units
// (112 × 160): two columns centred side by side, front row on top.
struct TireCorner {
    const char* name;
    std::optional<float> TelemetryLastFields::*combined_slip;
    QRectF rect;
};

// Front-left, front-right, rear-left, rear-right.
const std::array<TireCorner, 4>& tire_hud_corners();

// Corner radius of every tyre's rounded rectangle.
double tire_hud_corner_radius();

}  // namespace orv
